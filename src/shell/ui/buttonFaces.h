#pragma once
// The colours of a page button's face, by what it stands for and whether it
// runs: the page paints its buttons with them, and the button wizard's
// chooser shows each kind of button as the page will show it running.

namespace buttonFaces {
inline constexpr const char* off = "#404040";
inline constexpr const char* fading = "#808080";
inline constexpr const char* sequenceOn = "#00a000";
// An auto pilot, multi or time-line button that runs.
inline constexpr const char* otherOn = "#0000c0";
} // namespace buttonFaces
