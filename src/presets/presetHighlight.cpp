/*
 * Finds and moves the highlight among a page's frames. No index is stored: the highlighted preset
 * is recognised by its frame colour, so whoever recolours a frame also moves the highlight. The
 * searches start at 1, which leaves 0 free to mean that nothing was found.
 */
#include "presets/presetHighlight.h"

namespace presetHighlight {

namespace {
int count(const std::vector<Frame>& frames) { return int(frames.size()); }
} // namespace

int getHighlightedPreset(const std::vector<Frame>& frames) {
    // A hidden frame still counts when it has the colour; with several, the lowest index wins.
    for (int i = 1; i < count(frames); ++i)
        if (frames[size_t(i)].colour == highlightColour) return i;
    return 0;
}

int getNextPreset(const std::vector<Frame>& frames) {
    for (int j = getHighlightedPreset(frames) + 1; j < count(frames); ++j)
        if (frames[size_t(j)].shown) return j;
    return 0;
}

int getLast(const std::vector<Frame>& frames) {
    const int h = getHighlightedPreset(frames);
    // Without a highlight h is 0, so the loop does not run.
    for (int j = h - 1; j >= 1; --j)
        if (frames[size_t(j)].shown) return j;
    return 0;
}

int returnFirst(const std::vector<Frame>& frames) {
    for (int j = 1; j < count(frames); ++j)
        if (frames[size_t(j)].shown) return j;
    return 0;
}

int returnLast(const std::vector<Frame>& frames) {
    for (int j = count(frames) - 1; j >= 1; --j)
        if (frames[size_t(j)].shown) return j;
    return 0;
}

void resetPresetHighlights(std::vector<Frame>& frames) {
    for (Frame& f : frames) {
        f.colour = normalColour;
        f.width = 3;
    }
}

namespace {
void highlight(std::vector<Frame>& frames, int i) {
    // Clearing all frames first keeps the highlight on one frame only.
    resetPresetHighlights(frames);
    frames[size_t(i)].colour = highlightColour;
    frames[size_t(i)].width = 4;
}
} // namespace

void moveNextHighLight(std::vector<Frame>& frames) {
    int a = getNextPreset(frames);
    // With frames 1 and 3 shown and 3 highlighted, the search gives 0 and wraps to 1. If nothing
    // is shown, the frames stay as they are.
    if (a == 0) a = returnFirst(frames);
    if (a != 0) highlight(frames, a);
}

void movePreviousHighLight(std::vector<Frame>& frames) {
    // Frame 1 is written below without a search, so it has to exist.
    if (frames.size() < 2) return;
    if (getHighlightedPreset(frames) == 0) {
        frames[1].colour = highlightColour;
        return;
    }
    int c = getLast(frames);
    if (c == 0) c = returnLast(frames);
    if (c != 0) highlight(frames, c);
}

std::vector<int> shownPresets(const std::vector<Frame>& frames) {
    std::vector<int> out;
    for (int i = 1; i < count(frames); ++i)
        if (frames[size_t(i)].shown) out.push_back(i);
    return out;
}

} // namespace presetHighlight
