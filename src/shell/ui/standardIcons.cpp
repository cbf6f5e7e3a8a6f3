/*
 * Keeps one table of icons for the process, filled at the first request for each and emptied when
 * the application's style object is replaced.
 */
#include "shell/ui/standardIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace standardIcons {

QIcon icon(QStyle::StandardPixmap which) {
    // A QPointer clears itself when the style is destroyed, so a later style at the same address
    // still counts as another.
    static QPointer<QStyle> lookedUpIn;
    static QHash<int, QIcon> icons;
    QStyle* style = QApplication::style();
    // Another style (or application) gives its own icons.
    if (lookedUpIn != style) {
        icons.clear();
        lookedUpIn = style;
    }
    const auto found = icons.constFind(int(which));
    if (found != icons.cend()) return *found;
    return *icons.insert(int(which), style->standardIcon(which));
}

void prepare(std::initializer_list<QStyle::StandardPixmap> which) {
    for (const QStyle::StandardPixmap w : which) icon(w);
}

} // namespace standardIcons
