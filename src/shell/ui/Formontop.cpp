#include "shell/ui/Formontop.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Formontop {

namespace {

// The window system may make a native window whose stay-on-top flag changed
// anew the next time it is shown (the xcb platform does), behind the
// widget's back: winId() would then name a dead window. So once such a
// window is hidden its native window is let go; the widget makes a new one,
// with the flags it records, when it is shown again.
void releaseNativeWindow(QWidget* window) {
    QWindow* native = window->windowHandle();
    if (!window->isVisible() && native && native->handle()) native->destroy();
}

// Lets go of a window's native window the next time the window is hidden.
class ReleaseWhenHidden final : public QObject {
public:
    static constexpr const char* name = "releaseWhenHidden";

    explicit ReleaseWhenHidden(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(name));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the hide has run its course, not inside it.
        if (watched == window_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] {
                if (window_->isVisible()) return;
                releaseNativeWindow(window_);
                deleteLater();
            });
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void setFormOnTop(QWidget* window, int position) {
    if (!window) return;
    switch (position) {
    case -1:
    case -2: {
        const bool onTop = position == -1;
        Qt::WindowFlags flags = window->windowFlags();
        if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        // QWidget::setWindowFlag would hide the window and make its native
        // window anew (placed afresh by the window manager, winId() left
        // naming the dead one), and would reread a place set before showing
        // as the frame's rather than the client area's. This one flag needs
        // neither: the widget records it, and a shown native window is told
        // through its QWindow, which the window system applies in place (on
        // X11 as the window manager's _NET_WM_STATE_ABOVE). A window not made
        // yet takes the recorded flags when it is.
        window->overrideWindowFlags(flags);
        QWindow* native = window->windowHandle();
        if (!native) break;
        native->setFlags(flags);
        if (!native->handle()) break;
        if (window->isVisible() &&
            !window->findChild<QObject*>(QString::fromLatin1(ReleaseWhenHidden::name), Qt::FindDirectChildrenOnly))
            new ReleaseWhenHidden(window);
        releaseNativeWindow(window);
        break;
    }
    case 0: window->raise(); break;
    case 1: window->lower(); break;
    default: break;
    }
}

} // namespace Formontop
