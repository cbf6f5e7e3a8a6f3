#pragma once
// Mouse input sent straight to a widget, as the window system would deliver
// it: the button is held during a press or move and let go by a release.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace mouseInput {

// A press, move or release of `button` at `at` (the widget's pixels), with
// `keys` (Shift, Ctrl, Alt) held.
inline void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = QPoint(2, 2),
                 Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, keys);
    QApplication::sendEvent(w, &e);
}

// The pointer moved over `at`, then the wheel turned `notches` notches up
// (down when negative) there, one event a notch.
inline void wheel(QWidget* w, int notches, QPoint at = QPoint(3, 3)) {
    send(w, QEvent::MouseMove, Qt::NoButton, at);
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace mouseInput
