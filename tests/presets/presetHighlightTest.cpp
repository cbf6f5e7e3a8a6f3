// The control wing's highlight on a palette page: stepping from shown preset
// to shown preset with wrap-around.

#include "presets/presetHighlight.h"

#include <gtest/gtest.h>

using namespace presetHighlight;

namespace {
// Frame 0 (create new) and presets 1..n; `hidden` are not shown.
std::vector<Frame> page(int n, std::vector<int> hidden) {
    // One frame more than there are presets, so that a preset's number is also its index; frame 0
    // keeps its default state.
    std::vector<Frame> frames(size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        frames[size_t(i)].shown = std::find(hidden.begin(), hidden.end(), i) == hidden.end();
    return frames;
}
} // namespace

TEST(PresetHighlight, stepsOverHiddenPresetsAndWrapsRound) {
    std::vector<Frame> f = page(5, {2, 4});
    std::vector<int> forward;
    // Shown are 1, 3 and 5. The first move starts with no highlight and lands on 1; the fourth
    // wraps from 5 back to 1.
    for (int i = 0; i < 4; ++i) {
        moveNextHighLight(f);
        forward.push_back(getHighlightedPreset(f));
    }
    EXPECT_EQ(forward, (std::vector<int>{1, 3, 5, 1}));
    EXPECT_EQ(f[1].width, 4);
    EXPECT_EQ(f[5].colour, normalColour) << "one highlight at a time";
    // Backwards the wrap goes from 1 to the last shown preset, 5.
    movePreviousHighLight(f);
    EXPECT_EQ(getHighlightedPreset(f), 5);
    movePreviousHighLight(f);
    EXPECT_EQ(getHighlightedPreset(f), 3);
    EXPECT_EQ(shownPresets(f), (std::vector<int>{1, 3, 5}));
}

TEST(PresetHighlight, backWithoutAHighlightMarksTheFirstFrameAsItIs) {
    // Preset 1 is hidden, yet stepping back marks it, and its width is 3 instead of the 4 a
    // forward step gives.
    std::vector<Frame> f = page(3, {1});
    movePreviousHighLight(f);
    EXPECT_EQ(getHighlightedPreset(f), 1);
    EXPECT_EQ(f[1].width, 3);
    // With frame 0 alone neither direction has a target, and 0 means no highlight.
    std::vector<Frame> empty = page(0, {});
    moveNextHighLight(empty);
    movePreviousHighLight(empty);
    EXPECT_EQ(getHighlightedPreset(empty), 0);
    EXPECT_EQ(empty[0].colour, normalColour);
}
