#pragma once
// Checks a window that shows more than fits as the operator scrolls it: its
// scroll area has a bar for the direction that overflows, a key and a turn
// of the wheel on that bar move it, and the bars reach far enough to bring
// the farthest control into view.

#include <QString>

class QScrollArea;
class QWidget;

namespace scrollCheck {

// What does not hold (empty when all does); `far` is a control at the far
// end of the content, `horizontal` the direction that overflows.
QString farContentReached(QScrollArea& area, const QWidget& far, bool horizontal);

} // namespace scrollCheck
