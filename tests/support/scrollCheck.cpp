/*
 * Scrolls an area step by step with real events and stops at the first thing that fails, returning
 * it as a sentence. Each step starts from the position the last one left: zero, then moved by the
 * key, then back by the wheel, then set to the far control.
 */
#include "support/scrollCheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace scrollCheck {

QString farContentReached(QScrollArea& area, const QWidget& far, bool horizontal) {
    // Pending layout work must be done first, or the bar's range is still the old one.
    QApplication::processEvents();
    QScrollBar* bar = horizontal ? area.horizontalScrollBar() : area.verticalScrollBar();
    if (!bar->isVisibleTo(&area) || bar->maximum() <= 0) return QStringLiteral("no bar for the content that overflows");
    const QRect viewport = area.viewport()->rect();
    const auto inView = [&] {
        const QRect at(far.mapTo(area.viewport(), QPoint(0, 0)), far.size());
        return viewport.contains(at);
    };
    bar->setValue(0);
    // If it were in view already, finding it there at the end would prove nothing.
    if (inView()) return QStringLiteral("the far control is in view before scrolling");
    // A key on the scroll area (the focus there) moves the content.
    QKeyEvent key(QEvent::KeyPress, horizontal ? Qt::Key_Right : Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&area, &key);
    if (bar->value() <= 0) return QStringLiteral("a key did not scroll");
    // A turn of the wheel on the bar moves it back.
    const int before = bar->value();
    const QPointF at = QRectF(bar->rect()).center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    if (bar->value() >= before) return QStringLiteral("the wheel did not scroll");
    // The bars reach as far as the farthest control: moved there, it is in view.
    const QRect farAt(far.mapTo(area.widget(), QPoint(0, 0)), far.size());
    for (QScrollBar* b : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        const bool across = b == area.horizontalScrollBar();
        // QRect::right() is the last pixel inside, hence the + 1: a control ending at pixel 899 in
        // a viewport 300 wide needs 600, which shows 600 to 899.
        const int needed = (across ? farAt.right() - viewport.width() : farAt.bottom() - viewport.height()) + 1;
        if (needed > b->maximum()) return QStringLiteral("the bar ends before the farthest control");
        b->setValue(std::max(0, needed));
    }
    QApplication::processEvents();
    if (!inView()) return QStringLiteral("the farthest control is not in view where the bar reaches it");
    return {};
}

} // namespace scrollCheck
