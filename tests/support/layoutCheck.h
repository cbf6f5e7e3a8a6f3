#pragma once
// Checks a window's layout as the operator sees it: no two visible sibling
// controls overlap; no label's, button's or tab's caption, column header or
// table cell is wider than the room it is shown in, nor shortened with an
// ellipsis; no menu bar or tool bar hides entries behind its overflow
// button; no check box or option button draws its mark in its box's
// colour; no label, check box or option button draws its caption, and no
// list, table or tree the text of a cell in sight, in nearly the colour
// drawn behind it (read from the window as drawn). Each finding names the
// controls.

#include <QStringList>

class QWidget;

namespace layoutCheck {

// Findings for the window as it is now laid out (empty when sound).
QStringList problems(QWidget& window);
// Shows the window at `pointSize` (its font and its children's), lets the
// layouts settle and returns the findings.
QStringList problemsAtFontSize(QWidget& window, int pointSize);

} // namespace layoutCheck
