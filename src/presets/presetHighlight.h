#pragma once
// The control wing's highlight on a palette page: one preset framed yellow
// (border 65535, width 4) that the wing's step keys move from shown preset
// to shown preset, wrapping round. Frame 0 is the page's "Create New
// Preset" button and never highlighted; a preset is shown when its frame is
// drawn (the selection can use it).

#include <cstdint>
#include <vector>

namespace presetHighlight {

constexpr int32_t highlightColour = 65535; // yellow
constexpr int32_t normalColour = 33023;    // orange

struct Frame {
    bool shown = false;
    int32_t colour = normalColour;
    int width = 3;
};

// Index of the highlighted preset (1..n-1), 0 when none.
int getHighlightedPreset(const std::vector<Frame>& frames);
// The next shown preset after the highlight (from 1 without one); 0 when none.
int getNextPreset(const std::vector<Frame>& frames);
// The shown preset before the highlight; 0 when none (or no highlight).
int getLast(const std::vector<Frame>& frames);
int returnFirst(const std::vector<Frame>& frames);
int returnLast(const std::vector<Frame>& frames);
// Every frame back to orange, width 3.
void resetPresetHighlights(std::vector<Frame>& frames);
// The step keys: forward (wrapping to the first) and back (wrapping to the
// last; without a highlight frame 1 turns yellow and keeps its width).
void moveNextHighLight(std::vector<Frame>& frames);
void movePreviousHighLight(std::vector<Frame>& frames);
// The presets pad keys 1.. recall: the shown presets in order.
std::vector<int> shownPresets(const std::vector<Frame>& frames);

} // namespace presetHighlight
