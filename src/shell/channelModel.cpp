/*
 * Sizes the show's channel arrays and decides which playback may write a channel. A resize runs
 * from letting the playbacks go, through the paused tick, to the model's arrays and then the
 * foggers, which need the final channel count. Ownership lives in channelOwner: a live level
 * changes it first, and the blackout hold is then judged against the new owner. Tables keep index
 * 0 spare, so loops and range checks start at 1.
 */
#include "shell/channelModel.h"

#include "shell/channelArrays.h"

#include "profiles/ClsFixture.h"
#include "shell/services/effectsService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/tickPause.h"

#include <algorithm>
#include <stdexcept>

ChannelModel::ChannelModel() = default;
// Defaulted here because the header only forward-declares ClsFixture, and destroying the
// unique_ptr slots needs the complete type.
ChannelModel::~ChannelModel() = default;

QString ChannelModel::masterShortcutEntry(int32_t button) const {
    // With three entries, button 1 reads entry 2, while button 2 would need entry 3 and gives an
    // empty text.
    return button >= 1 && button + 1 < masterShortcutFiles.size() ? masterShortcutFiles[button + 1].trimmed() : QString();
}

ClsFixture& ChannelModel::lightClass(int k) {
    if (k < 1) throw std::out_of_range("profile index below 1");
    // Slot 5 in an empty table makes six entries, the others null. Growing moves only the
    // pointers, so references to existing profiles stay valid.
    if (size_t(k) >= lightClasses.size()) lightClasses.resize(size_t(k) + 1);
    auto& slot = lightClasses[size_t(k)];
    if (!slot) slot = std::make_unique<ClsFixture>();
    return *slot;
}

ClsFixture* ChannelModel::profileInSlot(int32_t k) const {
    return k >= 1 && size_t(k) < lightClasses.size() ? lightClasses[size_t(k)].get() : nullptr;
}

int32_t ChannelModel::highestLightClassInUse() const {
    // Counts down and stops after slot 1; an empty table ends the loop at once.
    for (size_t k = lightClasses.size(); k-- > 1;)
        if (lightClasses[k] && lightClasses[k]->taken) return int32_t(k);
    return 0;
}

void ChannelModel::resize(int32_t n) {
    // Keeps n - 511 below at 1 or more.
    if (n < 512) n = 512;
    // Must be read before resizeAll, which changes the size it is taken from.
    const int32_t oldTop = int32_t(channelType.size()) - 1;
    channelArrays::resizeAll(*this, n);

    totalChannels = n;
    // A show holds at most totalChannels fixtures: the per-fixture arrays
    // end there.
    if (fixtureCount > n) fixtureCount = n;
    // Every added channel, not only the last universe, starts unpatched with
    // full fader memories: a show load may add several universes at once.
    // The last universe is reset even when it existed already.
    for (int32_t i = std::min(n - 511, std::max(oldTop + 1, 1)); i <= n; ++i) {
        channelType[i] = QStringLiteral("none");
        masterFaderMemory[size_t(i)] = 100;
        submasterMemory[size_t(i)] = 100;
    }
}

namespace channelModel {

bool redimForMoreUniverses(int32_t numberOfChannels) {
    // The playbacks go while the arrays still have the sizes they know.
    if (!shell().playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer)) return false;
    resizeChannels(numberOfChannels);
    return true;
}

void resizeChannels(int32_t numberOfChannels) {
    Shell& s = shell();
    const TickPause tickOff;
    s.state.resize(numberOfChannels);
    // Takes totalChannels, not the argument: a request for 100 has become 512 by now.
    s.effectsStrobeAndFog().redimFoggers(s.state.totalChannels);
}

bool checkPriorities(int32_t theChannel) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    if (theChannel < 1 || theChannel > m.totalChannels) throw std::out_of_range("channel out of range");
    const int32_t owner = m.channelOwner[size_t(theChannel)];
    auto priorityOf = [&](int32_t playback) -> int32_t {
        if (playback <= 0) return 0;
        return s.playbackQueries().reportPlayBackPriority(playback);
    };
    const int32_t ownerPriority = priorityOf(owner);
    const int32_t currentPriority = priorityOf(m.currentPlayback);
    // Equal priorities pass. The result is settled before currentPlayback may switch below, so it
    // answers for the playback selected at the call.
    const bool result = currentPriority >= ownerPriority;
    int32_t number = m.currentPlayback;
    if (owner > 0 && owner != m.currentPlayback && !s.playbackQueries().getCurrentSequence(m.currentPlayback, number).isEmpty())
        m.currentPlayback = owner;
    return result;
}

void takeChannelLive(int32_t channel, int32_t owner) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    if (channel < 1 || channel > m.totalChannels) return;
    const size_t c = size_t(channel);
    const int32_t before = m.channelOwner[c];
    m.channelOwner[c] = int16_t(owner);
    // Runs after the new owner is stored, since the hold is tested against channelOwner. An
    // unchanged owner leaves the holds alone.
    if (before != owner) letLiveLevelOutOfBlackout(channel);
}

void letLiveLevelOutOfBlackout(int32_t channel) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    if (channel < 1 || channel > m.totalChannels) return;
    const size_t c = size_t(channel);
    const int32_t owner = m.channelOwner[c];
    // With owner 0 no playback is asked, and the hold is released.
    if (!m.channelBlackoutHold[c] || (owner > 0 && s.playbackQueries().playbackBlackedOut(owner))) return;
    m.channelHold[c] = 0;
    m.channelBlackoutHold[c] = 0;
}

int32_t checkForLargestChaser() {
    Shell& s = shell();
    const PlaybackFrameControl& playbacks = s.playbackFrameControl();
    int32_t largest = 0;
    const int32_t count = playbacks.DocumentCount();
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t steps = playbacks.maxStepsAtPosition(n);
        // Playbacks of 12 and 30 steps give 31.
        if (steps + 1 >= largest) largest = steps + 1;
    }
    return largest;
}

void reDimMyVariables(int32_t sizeToExpand) {
    DeskStepTables& t = shell().state.deskStepTables;
    const int32_t k = std::max<int32_t>(sizeToExpand, 0);
    auto grow = [k](auto& table, size_t extra) {
        // Nine rows let playbacks 1 to 8 index directly; a size of 10 gives each row entries
        // 0..10.
        table.resize(9);
        for (auto& row : table) row.resize(size_t(k) + extra);
    };
    grow(t.stepNames, 1);
    grow(t.spareTime, 1);
    grow(t.fadeUp, 1);
    grow(t.fadeDown, 1);
    grow(t.delayUp, 1);
    grow(t.delayDown, 1);
    grow(t.follow, 1);
    grow(t.nextScene, 1);
    grow(t.flag, 1);
}

} // namespace channelModel
