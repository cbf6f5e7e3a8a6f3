#pragma once
// The wheel hook: a hooked window hears of every wheel turn over it through
// its mouseWheel; the turn then still reaches the control under the pointer,
// unless the window keeps it. (Device arrival is the output's, over udev.)

#include "shell/services/supportService.h"

#include <QRect>
#include <cstdint>

class QWidget;

namespace modMouseWheel {

// The key flags of MouseKeys.
enum : int32_t { mkLButton = 1, mkRButton = 2, mkShift = 4, mkControl = 8, mkMButton = 16 };

// Hooks a window (once; a second hook of the same window replaces the first).
void WheelHook(QWidget* window, WheelTarget& target, bool keepTurn = false);
void WheelUnHook(QWidget* window);
// All four edges count as inside.
bool isPointInWindow(const QRect& frame, int32_t x, int32_t y);

} // namespace modMouseWheel
