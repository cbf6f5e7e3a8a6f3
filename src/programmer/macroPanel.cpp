/*
 * Keeps a dot for each selected head whose levels are reported, drops it once the head is
 * deselected or beyond the fixture count, and holds the slider values within their ranges.
 */
#include "programmer/macroPanel.h"

#include "shell/services/patchService.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

// The scale runs backwards: on a span of 2700, level 255 lands at 0 and level 0 at 255 x 2700 /
// 265, about 2598.
double MacroPanel::placeOf(int32_t level, double span) {
    // 265 rather than 256 keeps a dot at level 0 inside the display.
    return std::abs(std::clamp(level, 0, 255) - 255) * span / 265.0;
}

void MacroPanel::positionFixtureMFX(int32_t pan, int32_t tilt, int32_t index) {
    Shell& s = shell();
    const bool known = index >= 1 && index <= s.state.fixtureCount;
    if (!known || !s.patchSelection().isSelected(index)) {
        markers.erase(index);
        return;
    }
    // The first report for a head creates its dot here.
    Marker& m = markers[index];
    m.left = placeOf(pan, displayWidth);
    m.top = placeOf(tilt, displayHeight);
}

void MacroPanel::dropUnselected() {
    Shell& s = shell();
    std::erase_if(markers, [&](const auto& entry) {
        return entry.first > s.state.fixtureCount || !s.patchSelection().isSelected(entry.first);
    });
}

void MacroPanel::sldrOffset_Scroll(int32_t value) {
    sldrOffset = std::clamp(value, 0, offsetMax);
    lblOffset = QString::number(sldrOffset);
}

void MacroPanel::setSpeed(int32_t value) { sldrSpeed = std::clamp(value, 0, sliderMax); }
