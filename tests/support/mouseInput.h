#pragma once
// Mouse input sent straight to a widget, as the window system would deliver
// it: the button is held during a press or move and let go by a release.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mouseInput {

// A press, move or release of `button` at `at` (the widget's pixels).
inline void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = QPoint(2, 2)) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace mouseInput
