/*
 * Copies one fixture's channel values, either the live output or each step of the current
 * playback, and writes them to the current fixture through the playback recorder. Values are held
 * by their position within the fixture, not by channel number, which is what lets them land on a
 * fixture with another start channel. A paste therefore compares the target's profile number with
 * the one last copied and writes no values when they differ. Pasting also takes ownership of the
 * channels for the playback where the priority check allows it.
 */
#include "console/fixtureClipboard.h"

#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <algorithm>

namespace {

// The current fixture: its profile and its channels (first, count); count 0 when none.
struct Current {
    int32_t cls = 0, start = 0, count = 0;
};

Current currentFixture() {
    ChannelModel& m = shell().state;
    const int32_t f = shell().patchSelection().currentFixtureNumber();
    Current c;
    if (f < 1 || f > m.fixtureCount || size_t(f) >= m.fixtureLightClass.size()) return c;
    c.cls = m.fixtureLightClass[size_t(f)];
    c.start = m.fixtureStartChannel[size_t(f)];
    if (c.cls < 1 || c.start < 1 || c.start > m.totalChannels) {
        // Callers test cls for "no fixture", so it is reset when the start channel is out of
        // range.
        c.cls = 0;
        return c;
    }
    // A fixture running past the last channel is cut short: with 512 channels, start 510 and 8
    // channels used, the count is 512 - 510 + 1 = 3.
    c.count = std::clamp<int32_t>(m.lightClass(c.cls).ChannelsUsed, 0, m.totalChannels - c.start + 1);
    return c;
}

} // namespace

bool fixtureClipboard::isPanOrTilt(int32_t ch) {
    const QStringList& t = shell().state.channelType;
    // A channel beyond the end of the type list gets an empty type and so counts as neither pan
    // nor tilt.
    const QString type = ch < t.size() ? t[ch].trimmed() : QString();
    return type.startsWith(QLatin1String("pan")) || type.startsWith(QLatin1String("tilt"));
}

void FixtureClipboard::copyFixtureScene() {
    const Current c = currentFixture();
    if (c.cls < 1) return;
    ChannelModel& m = shell().state;
    sceneValues.assign(size_t(c.count), 0);
    for (int32_t i = 0; i < c.count; ++i) sceneValues[size_t(i)] = m.channelOutput[size_t(c.start + i)];
    // A profile without channels leaves the remembered profile alone.
    if (c.count > 0) clipboardFixtureClass = c.cls;
}

void FixtureClipboard::copyFixtureSequence() {
    const Current c = currentFixture();
    if (c.cls < 1) return;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    const int32_t current = shell().state.currentPlayback;
    // A playback of 350 steps is copied only up to step 300.
    const int32_t steps = std::clamp(frameControl.getMaxSteps(current), 0, maxSteps);
    sequenceValues.assign(size_t(steps), std::vector<int32_t>(size_t(c.count), 0));
    for (int32_t i = 0; i < c.count; ++i)
        for (int32_t s = 1; s <= steps; ++s)
            sequenceValues[size_t(s - 1)][size_t(i)] = queries.sendChaserValueFromPlayback(c.start + i, s, current);
    clipboardFixtureClass = c.cls;
    clipboardStepCount = steps;
}

void FixtureClipboard::pasteFixtureScene(bool withPanTilt) {
    const Current c = currentFixture();
    ChannelModel& m = shell().state;
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    PlaybackTransport& transport = shell().playbackTransport();
    const int32_t current = m.currentPlayback;
    if (c.cls >= 1 && c.cls == clipboardFixtureClass) {
        // Takes the smaller of both widths, as the same profile can be cut to different lengths at
        // the end of the channel range; channels beyond the copied ones keep their values.
        const int32_t n = std::min<int32_t>(c.count, int32_t(sceneValues.size()));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t ch = c.start + i;
            if (!withPanTilt && fixtureClipboard::isPanOrTilt(ch)) continue;
            const int32_t value = sceneValues[size_t(i)];
            // The step receives the value even when the priority check refuses the channel; that
            // check governs only the live output and the ownership.
            recording.recieveChaserValueData(ch, queries.thecurrentStep(current), value, current);
            const bool mayWrite = channelModel::checkPriorities(ch);
            // Without pan and tilt the live output always takes the value.
            if (mayWrite || !withPanTilt) m.channelOutput[size_t(ch)] = value;
            if (mayWrite) m.channelOwner[size_t(ch)] = int16_t(current);
        }
    }
    if (c.cls >= 1) shell().presetsEvents().removeEventIfInCurrentStep(queries.thecurrentStep(current), true);
    // Only the full paste moves a step on and back; the paste without pan and tilt has already put
    // its values on the live output in the loop.
    if (withPanTilt) {
        transport.StepFoward(current);
        transport.stepBackWards(current);
    }
}

void FixtureClipboard::pasteFixtureSequence(bool withPanTilt) {
    const Current c = currentFixture();
    if (c.cls < 1) return;
    ChannelModel& m = shell().state;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    const int32_t answer = shell().prompts().messageBox(
        QStringLiteral("Would you like to paste Sequence starting on current step?"), msgBox::YesNo);
    const int32_t current = m.currentPlayback;
    // Another profile's data is never pasted, and the steps stay as they are.
    if (c.cls != clipboardFixtureClass) return;
    // With Yes and a returned step of 4, copied step 1 lands on step 5; with No it lands on step
    // 1. A negative step counts as 0.
    const int32_t offset = answer == msgBox::Yes ? std::max(0, queries.returnCurrentStep(current)) : 0;
    const int32_t before = frameControl.getMaxSteps(current);
    const int32_t copied = std::min<int32_t>(clipboardStepCount, int32_t(sequenceValues.size()));
    for (int32_t i = 0; i < c.count; ++i) {
        const int32_t ch = c.start + i;
        if (!withPanTilt && fixtureClipboard::isPanOrTilt(ch)) continue;
        for (int32_t s = 1; s <= copied; ++s) {
            const auto& row = sequenceValues[size_t(s - 1)];
            // A copied row narrower than this fixture gives 0 for the channels it lacks.
            recording.recieveChaserValueData(ch, s + offset, i < int32_t(row.size()) ? row[size_t(i)] : 0, current);
        }
        if (channelModel::checkPriorities(ch)) m.channelOwner[size_t(ch)] = int16_t(current);
    }
    // The playback can grow but not shrink: 10 steps with offset 4 and 8 copied become 12, while 3
    // copied steps leave it at 10.
    const int32_t after = std::max(before, offset + copied);
    if (after != before) recording.setMaxStepsValue(current, after);
}
