#include "support/ui/modMouseWheel.h"

#include "shell/shell.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

namespace {

class WheelFilter final : public QObject {
public:
    struct Hooked {
        QPointer<QWidget> window;
        WheelTarget* target;
        bool keepTurn;
    };
    std::vector<Hooked> hooked;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A turn that a control leaves is offered to its parents in turn and
        // comes by again for each of them: it is heard once, at the first.
        const Turn turn{wheel->timestamp(), wheel->globalPosition(), wheel->angleDelta()};
        if (turn == last && lastWidget && widget != lastWidget && widget->isAncestorOf(lastWidget)) return false;
        last = turn;
        lastWidget = widget;
        bool keep = false;
        // A target may unhook while it hears the turn.
        const std::vector<Hooked> now = hooked;
        for (const Hooked& h : now) {
            if (!h.window || widget->window() != h.window) continue;
            keep = keep || h.keepTurn;
            int32_t rotation = wheel->angleDelta().y();
            if (rotation == 0) continue; // a sideways turn is no notch of the wheel
            int32_t keys = 0;
            const Qt::KeyboardModifiers mods = wheel->modifiers();
            const Qt::MouseButtons buttons = wheel->buttons();
            if (buttons & Qt::LeftButton) keys |= modMouseWheel::mkLButton;
            if (buttons & Qt::RightButton) keys |= modMouseWheel::mkRButton;
            if (buttons & Qt::MiddleButton) keys |= modMouseWheel::mkMButton;
            if (mods & Qt::ShiftModifier) keys |= modMouseWheel::mkShift;
            if (mods & Qt::ControlModifier) keys |= modMouseWheel::mkControl;
            int32_t x = int32_t(wheel->globalPosition().x()), y = int32_t(wheel->globalPosition().y());
            if (modMouseWheel::isPointInWindow(h.window->frameGeometry(), x, y))
                h.target->mouseWheel(keys, rotation, x, y);
        }
        // Unless its window keeps it, the turn goes on to the control under the pointer.
        return keep;
    }

private:
    struct Turn {
        quint64 time = 0;
        QPointF at;
        QPoint delta;
        bool operator==(const Turn&) const = default;
    };
    Turn last;
    QPointer<QWidget> lastWidget;
};

// The one filter on the application, kept by the shell while it lives.
class WheelHooks {
public:
    WheelHooks() { qApp->installEventFilter(&filter); }
    ~WheelHooks() {
        if (qApp) qApp->removeEventFilter(&filter);
    }
    WheelFilter filter;
};

WheelFilter* filter() { return &shell().engine<WheelHooks>().filter; }

} // namespace

namespace modMouseWheel {

void WheelHook(QWidget* window, WheelTarget& target, bool keepTurn) {
    if (!window || !qApp || !hasShell()) return;
    WheelUnHook(window);
    filter()->hooked.push_back({window, &target, keepTurn});
}

void WheelUnHook(QWidget* window) {
    if (!qApp || !hasShell()) return;
    // With no hooks (none made yet, or gone with the shell) there is nothing to take off.
    WheelHooks* hooks = shell().loadedEngine<WheelHooks>();
    if (!hooks) return;
    auto& list = hooks->filter.hooked;
    std::erase_if(list, [window](const WheelFilter::Hooked& h) { return !h.window || h.window == window; });
}

bool isPointInWindow(const QRect& frame, int32_t x, int32_t y) {
    // QRect's right and bottom are the last pixels inside; the edge beyond counts too.
    return x >= frame.left() && x <= frame.right() + 1 && y >= frame.top() && y <= frame.bottom() + 1;
}

} // namespace modMouseWheel
