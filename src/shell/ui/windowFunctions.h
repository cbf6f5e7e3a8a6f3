#pragma once
// The small routines on windows: their stored placement, unloading them
// all, and their colours. The rest of the small routines are in
// shell/miscGlobalFunctions.h.

#include <QString>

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
