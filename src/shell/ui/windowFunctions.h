#pragma once
// The small routines on windows: their stored placement, unloading them
// all, and their colours. The rest of the small routines are in
// shell/miscGlobalFunctions.h.

#include <QString>
#include <Qt>

class QAbstractButton;
class QWidget;

namespace miscGlobalFunctions {

// mode "GET" (any case) restores the window's stored position and returns
// the stored text; any other mode stores the position and returns "". An
// empty section means "Startup". Without a usable stored position, or when
// storing fails, the window moves to its default place: centred in the room
// below the top bar and the console band (windowPlaces::toolArea).
QString windowPlacement(QWidget* window, const QString& mode, const QString& section = QString());
// The same under a given name instead of the window's own (its object name,
// else its class name).
QString windowPlacement(QWidget* window, const QString& mode, const QString& section, const QString& name);
// The name a window's place is stored under.
QString placementName(const QWidget* window);

// The top-level window of this object name, or null when none is loaded.
QWidget* topLevelWindow(const QString& name);

// True when a window of this name has a stored position.
bool hasStoredPlacement(const QString& windowName);

// Sets or clears one of a window's hints to the window manager (kept above
// the others, no title bar and borders) in place: QWidget::setWindowFlag
// would hide the window and make its native window anew (another X window,
// placed afresh by the window manager, while winId() keeps naming the old
// one) and would reread a place set before showing as the frame's, not the
// client area's. The widget records the hint, and a native window that
// exists is told through its QWindow, which the window system applies to
// the shown window (on X11 the window manager's _NET_WM_STATE and Motif
// hints), so callers may set it before or after showing and before or
// after reading a stored place. The xcb platform would still make such a
// window anew at its next showing, behind the widget's back, so once it is
// hidden its native window is let go and the widget makes the next one
// itself (winId() stays true).
void setWindowHintInPlace(QWidget* window, Qt::WindowType hint, bool on);

// Unloads every loaded window whose name is neither keepName nor
// "frmPalettes".
void unloadAllForms(const QString& keepName);

// Sets a widget's style sheet only when it differs: setting the same sheet
// again re-polishes the widget, which windows redrawn often cannot afford.
void setStyleSheetIfChanged(QWidget* widget, const QString& sheet);

// A check box or option button on a dark window: its caption white, its box
// and mark as the style draws them. A style sheet's colour would paint the
// mark white on the white box, and which choice is made could not be seen.
void whiteCaption(QAbstractButton* button);

} // namespace miscGlobalFunctions
