#pragma once
// A window's own menu bar shown whole: the window is kept at least as wide
// as the bar's entries need, so none hides behind the bar's overflow button.

class QMenuBar;
class QWidget;

namespace wholeMenuBar {

// Now, and again whenever the bar's entries or font change.
void keep(QWidget* window, QMenuBar* bar);

} // namespace wholeMenuBar
