/*
 * Keeps the paged level tables of a playback's steps in the right size and width, and its timing
 * tables in step with one another. A level that misses the one-byte path of StepLevels::set comes
 * to setOutsideByte, which updates the step's counters and lets relayout move the step to another
 * width; resize gets there through recount when channels go. Changes to levels set levelsDirty,
 * from which the next levelStamp call makes a new stamp. For timing, timingToSave prefers a record
 * in keptTimings to the tables that timingAt reads, and the keepEdited methods change that record
 * alone.
 */
#include "playback/playbackState.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace {

// The width a level needs: 1, 2 or 4 bytes.
uint8_t widthFor(int32_t level) {
    // The cast turns a negative level into a large number, so -1 becomes 4294967295 and needs 4
    // bytes; 255 fits in 1 and 256 needs 2.
    if (uint32_t(level) <= 255u) return 1;
    return uint32_t(level) <= 65535u ? 2 : 4;
}

} // namespace

// Fits the steps that stay to the new channel count, then cuts or extends the step list. A
// lastStep of 9 gives 10 slots, -1 gives none.
void StepLevels::resize(int32_t channels, int32_t lastStep) {
    channels = std::max(channels, 0);
    levelsDirty = true;
    const size_t slotCount = size_t(std::max(lastStep + 1, 0));
    const size_t cells = size_t(channels) + 1;
    if (channels != channelCount) {
        const size_t keep = std::min(slotCount, steps.size());
        for (size_t i = 0; i < keep; ++i) {
            Step& s = steps[i];
            s.narrow.resize(s.width == 1 ? cells : 0);
            s.mid.resize(s.width == 2 ? cells : 0);
            s.wide.resize(s.width == 4 ? cells : 0);
            // Levels of the channels that went may have been the wide ones.
            if (channels < channelCount && s.width != 1) recount(s);
        }
        channelCount = channels;
        usedMarks.resize(cells);
        lastUsedChange = nextChangeStamp();
    }
    const size_t before = steps.size();
    steps.resize(slotCount);
    // New steps missed the loop above, so they get their cells here, one byte wide as a fresh Step
    // is.
    for (size_t i = before; i < slotCount; ++i) steps[i].narrow.resize(cells);
}

// Adds up pages by cell width: with pages of 512 cells, a two-byte step with two pages made counts
// 2 * 2 * 512 = 2048 bytes.
size_t StepLevels::heldBytes() const {
    size_t bytes = 0;
    for (const Step& s : steps)
        bytes += (s.narrow.pagesMade() + 2 * s.mid.pagesMade() + 4 * s.wide.pagesMade()) * ChannelPages<Byte>::pageSize;
    return bytes;
}

// Returns a Cell and not a reference, so that an assignment goes through set, which keeps the used
// marks and the step's width right. Channel 0 is out of range too.
StepLevels::Cell StepLevels::at(int32_t channel, int32_t step) {
    if (!contains(channel, step)) throw std::out_of_range("Subscript out of range");
    return (*this)(channel, step);
}

int32_t StepLevels::at(int32_t channel, int32_t step) const {
    if (!contains(channel, step)) throw std::out_of_range("Subscript out of range");
    return (*this)(channel, step);
}

// Width and counters are copied along with the pages. The used marks need no change: a channel
// with a level in the source is marked already, and one that loses its last level here stays
// marked until remarkUsed.
void StepLevels::copyStep(int32_t from, int32_t to) {
    if (from == to) return;
    levelsDirty = true;
    // The target's pages go; it gets copies of the source's.
    steps[size_t(to)] = steps[size_t(from)];
}

void StepLevels::fillZero() {
    levelsDirty = true;
    for (Step& s : steps) {
        s = Step{};
        s.narrow.resize(size_t(channelCount) + 1);
    }
    usedMarks.clear();
    lastUsedChange = nextChangeStamp();
}

// Leaves the used marks as they are, so a channel that had levels only in this step still counts
// as used until remarkUsed runs.
void StepLevels::zeroStep(int32_t step) {
    levelsDirty = true;
    Step& s = steps[size_t(step)];
    s = Step{};
    s.narrow.resize(size_t(channelCount) + 1);
}

void StepLevels::remarkUsed() {
    ChannelPages<uint8_t> marks;
    marks.resize(usedMarks.size());
    // Only pages made can hold a level other than 0.
    auto markFrom = [&](const auto& table) {
        table.forEachPage([&](size_t first, const auto* page) {
            // The last page can reach past the table's end, hence the second bound.
            for (size_t k = 0; k < ChannelPages<Byte>::pageSize && first + k < marks.size(); ++k)
                if (page[k] != std::remove_cvref_t<decltype(page[k])>{}) marks.set(first + k, 1);
        });
    };
    for (const Step& s : steps) {
        markFrom(s.narrow);
        markFrom(s.mid);
        markFrom(s.wide);
    }
    marks.set(0, 0);
    const ChannelPages<uint8_t>::Reader now = usedMarks.reader(), fresh = marks.reader();
    bool same = true;
    // Compares before replacing, so that usedStamp moves only when the set really changed and
    // readers keep what they derived from it.
    for (size_t c = 0; c < marks.size() && same; ++c) same = now[c] == fresh[c];
    if (same) return;
    usedMarks = std::move(marks);
    lastUsedChange = nextChangeStamp();
}

// Reached for a level above 255 or negative, or for any write to a step already wider than a byte.
// Writing 300 over 40 in a one-byte step raises beyondByte from 0 to 1, so the step is widened to
// two bytes and then takes the level. Writing 20 over that 300 brings the counter back to 0, and
// the step narrows again.
void StepLevels::setOutsideByte(Step& s, int32_t channel, int32_t level) {
    const size_t cells = size_t(channelCount) + 1;
    const int32_t old = Row(s)[channel];
    s.beyondByte += int32_t(widthFor(level) > 1) - int32_t(widthFor(old) > 1);
    s.beyondMid += int32_t(widthFor(level) > 2) - int32_t(widthFor(old) > 2);
    const uint8_t needed = s.beyondMid > 0 ? 4 : s.beyondByte > 0 ? 2 : 1;
    // Widening must come before the write, as the present table cannot hold the new level.
    if (needed > s.width) relayout(s, needed, cells);
    switch (s.width) {
    case 1: s.narrow.set(size_t(channel), Byte(level)); break;
    case 2: s.mid.set(size_t(channel), uint16_t(level)); break;
    default: s.wide.set(size_t(channel), level); break;
    }
    if (needed < s.width) relayout(s, needed, cells);
}

void StepLevels::relayout(Step& s, uint8_t width, size_t cells) {
    if (width == s.width) return;
    auto moveInto = [&](auto& target) {
        using Level = typename std::remove_reference_t<decltype(target)>::Value;
        target.clear();
        target.resize(cells);
        auto copyFrom = [&](const auto& source) {
            source.forEachPage([&](size_t first, const auto* page) {
                for (size_t k = 0; k < ChannelPages<Byte>::pageSize && first + k < cells; ++k)
                    target.set(first + k, Level(int32_t(page[k])));
            });
        };
        // s.width still names the old table here, which is why it is set only at the end, after
        // the source has been copied and released.
        if (s.width == 1) copyFrom(s.narrow);
        else if (s.width == 2) copyFrom(s.mid);
        else copyFrom(s.wide);
    };
    if (width == 1) moveInto(s.narrow);
    else if (width == 2) moveInto(s.mid);
    else moveInto(s.wide);
    // Only the table in use keeps its memory.
    if (width != 1) s.narrow = ChannelPages<Byte>();
    if (width != 2) s.mid = ChannelPages<uint16_t>();
    if (width != 4) s.wide = ChannelPages<int32_t>();
    s.width = width;
}

// Counts over the pages made; a page never made holds only zeros, which fit any width. The cell
// count comes from the table, already cut by resize, because channelCount is still the old one at
// that point.
void StepLevels::recount(Step& s) {
    s.beyondByte = s.beyondMid = 0;
    auto count = [&](const auto& table) {
        table.forEachPage([&](size_t first, const auto* page) {
            for (size_t k = 0; k < ChannelPages<Byte>::pageSize && first + k < table.size(); ++k) {
                const uint8_t w = widthFor(int32_t(page[k]));
                s.beyondByte += int32_t(w > 1);
                s.beyondMid += int32_t(w > 2);
            }
        });
    };
    const size_t cells = s.width == 2 ? s.mid.size() : s.wide.size();
    if (s.width == 2) count(s.mid);
    else count(s.wide);
    relayout(s, s.beyondMid > 0 ? 4 : s.beyondByte > 0 ? 2 : 1, cells);
}

// Entries that remain keep their values, and new ones are 0 or empty. Per-channel tables get one
// cell more than there are channels, since index 0 is unused.
void PlaybackState::resize(int32_t channels, int32_t lastStep) {
    const size_t steps = size_t(std::max(lastStep + 1, 0));
    for (auto* v : {&fadeUpTimes, &fadeDownTimes, &delayUpTimes, &delayDownTimes, &followTimes, &sequenceFadeUpTimes,
                    &sequenceFadeDownTimes, &sceneFadeTimes})
        v->resize(steps, 0.0f);
    stepStops.resize(steps, 0);
    nextScenes.resize(steps, 0);
    keptTimings.resize(steps);
    sceneNames.resize(qsizetype(steps));
    stepCommands.resize(qsizetype(steps));
    stepValues.resize(channels, lastStep);

    const size_t ch = size_t(std::max(channels, 0)) + 1;
    currentLevels.resize(ch, 0.0f);
    fadeOutChannels.resize(ch);
    sequenceChannels.resize(ch, 0);
    // The live look is a table with the single step 0.
    liveLook.resize(channels, 0);
    heldBeforeBlackout.resize(ch);
    darkenedListed.resize(ch);
}

PlaybackState::StepTiming PlaybackState::timingAt(int32_t s) const {
    if (s < 0 || s > lastStepSlot()) return {};
    const size_t i = size_t(s);
    return {fadeUpTimes[i],  fadeDownTimes[i], delayUpTimes[i], delayDownTimes[i], followTimes[i], nextScenes[i],
            stepStops[i], s < stepCommands.size() ? stepCommands[s] : QString()};
}

PlaybackState::StepTiming PlaybackState::timingToSave(int32_t s) const {
    if (s >= 0 && size_t(s) < keptTimings.size() && keptTimings[size_t(s)]) return *keptTimings[size_t(s)];
    return timingAt(s);
}

int32_t PlaybackState::fadeStartLevel(int32_t c) const {
    // fadeStartLevels reads unchecked from one of these two tables, so both must hold the channel.
    if (!stepValues.contains(c, currentStep) || !liveLook.contains(c, 0)) return -1;
    return fadeStartLevels()[c];
}

// Leaves keptTimings alone: a record kept for this step is still what timingToSave returns until
// the caller drops it.
void PlaybackState::playTiming(int32_t s, const StepTiming& t) {
    if (s < 0 || s > lastStepSlot()) return;
    const size_t i = size_t(s);
    fadeUpTimes[i] = sequenceFadeUpTimes[i] = t.fadeUp;
    fadeDownTimes[i] = sequenceFadeDownTimes[i] = t.fadeDown;
    delayUpTimes[i] = t.delayUp;
    delayDownTimes[i] = t.delayDown;
    followTimes[i] = t.follow;
    nextScenes[i] = t.nextScene;
    stepStops[i] = t.stop;
    if (s < stepCommands.size()) stepCommands[s] = t.command;
}

namespace {
// Gives null for a step outside the table or without a kept record; the edit then has nothing to
// update, as a save reads the step's own tables. The pointer is good only until the vector is
// resized.
std::optional<PlaybackState::StepTiming>* keptAt(std::vector<std::optional<PlaybackState::StepTiming>>& kept,
                                                 int32_t s) {
    if (s < 0 || size_t(s) >= kept.size() || !kept[size_t(s)]) return nullptr;
    return &kept[size_t(s)];
}
} // namespace

void PlaybackState::keepEditedTime(int32_t s, StepTime which, float v) {
    auto* k = keptAt(keptTimings, s);
    if (!k) return;
    switch (which) {
    case StepTime::fadeUp: (*k)->fadeUp = v; break;
    case StepTime::fadeDown: (*k)->fadeDown = v; break;
    case StepTime::delayUp: (*k)->delayUp = v; break;
    case StepTime::delayDown: (*k)->delayDown = v; break;
    case StepTime::follow: (*k)->follow = v; break;
    }
}

void PlaybackState::keepEditedNextScene(int32_t s, int32_t next) {
    if (auto* k = keptAt(keptTimings, s)) (*k)->nextScene = next;
}

void PlaybackState::keepEditedStop(int32_t s, bool stop) {
    if (auto* k = keptAt(keptTimings, s)) (*k)->stop = stop ? 1 : 0;
}

void PlaybackState::keepEditedCommand(int32_t s, const QString& command) {
    // Trimmed here because the record's command is held without outer blanks.
    if (auto* k = keptAt(keptTimings, s)) (*k)->command = command.trimmed();
}
