/*
 * Holds a window's minimum width to what its menu bar needs. A keeper object, child of the bar and
 * deleted with it, measures once when made and again after each change of the bar's font or
 * entries.
 */
#include "shell/ui/wholeMenuBar.h"

#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

namespace wholeMenuBar {

namespace {

class Keeper final : public QObject {
public:
    Keeper(QWidget* window, QMenuBar* bar) : QObject(bar), window(window), bar(bar) {
        bar->installEventFilter(this);
        widen();
    }

protected:
    // The call is queued because a filter runs before the bar handles the event; returning false
    // then lets the bar have it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Measured once the bar itself has taken the change.
        if (watched == bar && (event->type() == QEvent::FontChange || event->type() == QEvent::ActionAdded ||
                               event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionRemoved))
            QMetaObject::invokeMethod(this, &Keeper::widen, Qt::QueuedConnection);
        return false;
    }

private:
    // The window may be destroyed before the bar, which leaves the pointer null. A window already
    // wide enough keeps its size: only the minimum changes, while a narrower one is widened at its
    // present height.
    void widen() {
        if (!window) return;
        const QLayout* layout = window->layout();
        const int least = std::max(bar->sizeHint().width(), layout ? layout->totalMinimumSize().width() : 0);
        if (window->minimumWidth() != least) window->setMinimumWidth(least);
        if (window->width() < least) window->resize(least, window->height());
    }

    QPointer<QWidget> window;
    QMenuBar* bar;
};

} // namespace

void keep(QWidget* window, QMenuBar* bar) { new Keeper(window, bar); }

} // namespace wholeMenuBar
