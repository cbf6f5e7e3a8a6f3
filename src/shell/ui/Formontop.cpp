#include "shell/ui/Formontop.h"

#include "shell/ui/windowFunctions.h"

#include <QWidget>

namespace Formontop {

void setFormOnTop(QWidget* window, int position) {
    if (!window) return;
    switch (position) {
    case -1:
    case -2:
        // Only this one hint changes, in place: the window stays the same
        // shown window where it stood.
        miscGlobalFunctions::setWindowHintInPlace(window, Qt::WindowStaysOnTopHint, position == -1);
        break;
    case 0: window->raise(); break;
    case 1: window->lower(); break;
    default: break;
    }
}

} // namespace Formontop
