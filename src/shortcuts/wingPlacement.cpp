// The control wing and new buttons: the offer to bind a newly saved button
// to a wing control, and a button bound to a wing fader placed in that
// fader's column.

#include "shortcuts/shortcutPages.h"

#include "shell/services/controlService.h"
#include "shell/shell.h"

namespace {

// Twips above the window's bottom edge where fader-bound buttons stand, and
// between the columns beside the button width.
constexpr double faderRowFromBottom = 2400, columnGap = 70, columnShift = 100;
// The right edge of a tool strip along the bottom of the buttons' area,
// which the fader columns start from; the tap tools sit in the panel beside
// the area, not on it, so the columns start from the area's left edge.
constexpr double bottomStripRight = 0;

} // namespace

void ShortcutPages::assignTessalyWing(const QString& buttonName) {
    ControlService& control = shell().control();
    if (!control.getMyKeyboardShortcut(currentPage, buttonName).isEmpty()) return;
    if (!groups.empty() || !control.controlWingAttached()) return;
    // With a wing the dialog takes only wing controls; the one it learns
    // binds the button and places it (autoAssignPosition).
    control.assignShortcut(buttonName, QStringLiteral("midi"));
}

void ShortcutPages::autoAssignPosition(const QString& buttonName) {
    ControlService& control = shell().control();
    if (!control.controlWingAttached()) return;
    // The last button of the page with that name.
    int32_t index = 0;
    for (int32_t i = 1; i <= currentPageButtonCount && size_t(i) < buttons.size(); ++i)
        if (buttons[size_t(i)].name == buttonName) index = i;
    if (index == 0) return;
    // A button the operator has placed already keeps its place.
    const PageButton& b = buttons[size_t(index)];
    if (b.top != windowHeight - newButtonInset && b.left != windowWidth - newButtonInset) return;
    const QString name = control.returnMidiWingString(control.getMyKeyboardShortcut(currentPage, buttonName));
    // Only fader bindings ("F::1" .. "F::8") are placed; pad keys keep the place.
    if (!name.startsWith(QLatin1Char('F'))) return;
    const int fader = name.right(1).toInt();
    const double top = windowHeight - faderRowFromBottom;
    const double left = (buttonWidth + columnGap) * fader + bottomStripRight - columnShift;
    savePosition(buttonName, float(top), float(left));
    refreshCurrentPage();
    // As a left click on the bare page: a move or flash the reload left open ends.
    dropMove();
    endFlash();
}
