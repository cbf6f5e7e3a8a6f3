/*
 * Checks the channel model's resizing, its priority rule for writing a channel, and the sizing of
 * the step tables. Each test makes a TestShell first, because the channelModel functions take no
 * shell and work on the state of the current one. Where a function asks the playbacks or effects
 * something, a fake service is handed to that shell before the call. Channel arrays hold one entry
 * more than the channel count, so the highest channel number is a valid index.
 */
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/effectsService.h"
#include "shell/services/playbackService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>
#include <QMap>
#include <stdexcept>

TEST(ChannelModel, GrowKeepsValuesAndDefaultsNewUniverse) {
    TestShell t;
    auto& m = t.get().state;
    m.channelOutput[512] = 200;
    m.channelType[100] = QStringLiteral("pan");
    // The count is already at its new value when the resize runs. The playback test further down
    // leaves it alone and finds it set by the call, so both ways of calling are covered.
    m.totalChannels = 1024;
    channelModel::redimForMoreUniverses(1024);
    EXPECT_EQ(m.channelOutput[512], 200);
    EXPECT_EQ(m.channelType[100], QStringLiteral("pan"));
    // Channel 513 is the first of the added universe. It starts as "none" with fader memory at
    // 100, while its output starts at 0.
    EXPECT_EQ(m.channelType[513], QStringLiteral("none"));
    EXPECT_EQ(m.masterFaderMemory[1024], 100);
    EXPECT_EQ(m.channelOutput[1024], 0);
    EXPECT_EQ(m.channelHold.size(), 1025u);
}

namespace {
struct Counter {
    int value = 0;
};
} // namespace

TEST(ShellScope, EnginesAreSingletonsPerShell) {
    {
        // The inner scope ends the first shell, and its engines with it, before the next one is
        // made.
        TestShell t;
        shell().engine<Counter>().value = 5;
        EXPECT_EQ(shell().engine<Counter>().value, 5);
    }
    TestShell fresh;
    // loadedEngine only looks an engine up. Calling engine here would create a Counter and could
    // not show that none was carried over.
    EXPECT_EQ(shell().loadedEngine<Counter>(), nullptr);
}

TEST(ChannelModel, ResizeUnloadsThePlaybacksAndResizesTheFogList) {
    TestShell t;
    // The door's answer: false, as after the operator's Cancel of the offer.
    struct Playbacks : PlaybackService {
        std::vector<std::pair<int32_t, UnsavedSteps>> doors;
        bool goOn = false;
        bool letGoOfPlaybacks(int32_t n, UnsavedSteps how) override {
            // The call is noted before the answer is given, so a refused resize leaves an entry
            // too.
            doors.emplace_back(n, how);
            return goOn;
        }
    };
    struct Fog : EffectsService {
        int32_t fogSize = 0;
        void redimFoggers(int32_t n) override { fogSize = n; }
    };
    // The shell owns the fake from here on. The returned reference stays usable for as long as t
    // lives, which lets the test change the answer and read the calls later.
    Playbacks& playbacks = t.get().provide<PlaybackService>(std::make_unique<Playbacks>());
    const int32_t& fogSize = t.get().provide<EffectsService>(std::make_unique<Fog>()).fogSize;
    auto& m = t.get().state;
    // Every playback goes first, the operator asked about unsaved steps: a
    // Cancel leaves the show at its size.
    const int32_t before = m.totalChannels;
    const auto namesBefore = m.fixtureName.size();
    // The playbacks are asked before anything is resized, so a refusal leaves the count, the
    // arrays and the fog list as they were. A fogSize of 0 shows that redimFoggers was not
    // reached.
    EXPECT_FALSE(channelModel::redimForMoreUniverses(1536));
    EXPECT_EQ(m.totalChannels, before);
    EXPECT_EQ(m.fixtureName.size(), namesBefore);
    EXPECT_EQ(fogSize, 0);
    playbacks.goOn = true;
    EXPECT_TRUE(channelModel::redimForMoreUniverses(1536));
    const std::pair<int32_t, UnsavedSteps> everyOneOffered{0, UnsavedSteps::offer};
    // One entry comes from the refused call and one from the accepted call, both with number 0 and
    // the offer.
    EXPECT_EQ(playbacks.doors, (std::vector{everyOneOffered, everyOneOffered}));
    EXPECT_EQ(m.totalChannels, 1536);
    EXPECT_EQ(fogSize, 1536);
    // New entries start empty, apart from the three that the resize sets.
    EXPECT_TRUE(m.channelFixtureLabel[1000].isEmpty());
    EXPECT_EQ(m.channelInvert[1000], 0);
    EXPECT_EQ(m.channelType[1000], QStringLiteral("none"));
    EXPECT_EQ(m.submasterMemory[1000], 100);
    EXPECT_EQ(m.fixtureName.size(), 1537);
    EXPECT_EQ(m.viewNames.size(), 1537);
    EXPECT_EQ(m.fixtureGoboAngle.size(), 1537u);
}

TEST(ChannelModel, ResizeToTheSameSizeResetsOnlyTheLastUniversesTypesAndMemories) {
    TestShell t;
    auto& m = t.get().state;
    m.totalChannels = 1024;
    channelModel::redimForMoreUniverses(1024);
    // Channel 10 lies in the first universe and channel 600 in the last, 513 to 1024, which is the
    // range the second resize resets.
    for (int c : {10, 600}) {
        m.channelType[c] = QStringLiteral("pan");
        m.masterFaderMemory[size_t(c)] = 5;
        m.submasterMemory[size_t(c)] = 6;
        m.channelOutput[size_t(c)] = 7;
        m.channelFixtureLabel[c] = QStringLiteral("Spot");
    }
    channelModel::redimForMoreUniverses(1024);
    EXPECT_EQ(m.channelType[10], QStringLiteral("pan"));
    EXPECT_EQ(m.masterFaderMemory[10], 5);
    EXPECT_EQ(m.channelType[600], QStringLiteral("none"));
    EXPECT_EQ(m.masterFaderMemory[600], 100);
    EXPECT_EQ(m.submasterMemory[600], 100);
    // Output and label are outside that reset, so they survive even in the last universe.
    EXPECT_EQ(m.channelOutput[600], 7);
    EXPECT_EQ(m.channelFixtureLabel[600], QStringLiteral("Spot"));
}

TEST(ChannelModel, ClearingABiggerShowDropsTheUpperUniverses) {
    TestShell t;
    auto& m = t.get().state;
    m.totalChannels = 1024;
    channelModel::redimForMoreUniverses(1024);
    m.channelType[5] = QStringLiteral("dimmer");
    m.channelOutput[5] = 9;
    // 700 fits while there are 1024 channels but exceeds the 512 that follow, so the resize has to
    // lower it.
    m.fixtureCount = 700;
    m.totalChannels = 512;
    channelModel::redimForMoreUniverses(512);
    EXPECT_EQ(m.channelOutput.size(), 513u);
    EXPECT_EQ(m.channelHold.size(), 513u);
    EXPECT_EQ(m.channelType.size(), 513);
    // After the shrink, channels 1 to 512 are the last universe. The type of channel 5 is
    // therefore reset, while its output of 9 stays.
    EXPECT_EQ(m.channelType[5], QStringLiteral("none"));
    EXPECT_EQ(m.channelOutput[5], 9);
    EXPECT_EQ(m.fixtureCount, 512); // the fixture arrays end at totalChannels
}

namespace {
// Playback windows faked through the playback service: number -> priority
// and loaded sequence.
struct FakePlaybackWindows : PlaybackService {
    // A number that is not in the map reports priority 0 and an empty sequence, as a playback
    // without a window. The lookups are const and add no entry.
    QMap<int, std::pair<int, QString>> windows;
    int32_t reportPlayBackPriority(int32_t n) const override { return windows.contains(n) ? windows[n].first : 0; }
    QString getCurrentSequence(int32_t n, int32_t&) const override { return windows.contains(n) ? windows[n].second : QString(); }
};
// Installs the fake on construction and keeps a reference to its map. The map lives in the service
// the shell owns, so this object must be made after the shell and not be used beyond it.
struct FakePlaybacks {
    QMap<int, std::pair<int, QString>>& windows;
    explicit FakePlaybacks(Shell& s) : windows(s.provide<PlaybackService>(std::make_unique<FakePlaybackWindows>()).windows) {}
};
} // namespace

TEST(CheckPriorities, ResultAndSwitchOfTheCurrentPlayback) {
    struct Case {
        const char* what;
        // Owner 0 means no playback holds the channel. Otherwise playback 2 holds it, or playback
        // 1 itself in the last case, and playback 1 is always current at the start.
        int owner, currentPriority, ownerPriority;
        bool currentHasSequence;
        bool expected;
        int currentAfter;
    } cases[] = {
        {"free channel", 0, 1, 0, true, true, 1},
        {"lower than the owner, busy: switch to the owner", 2, 5, 10, true, false, 2},
        {"lower than the owner, no sequence: no switch", 2, 5, 10, false, false, 1},
        {"equal priority may write", 2, 5, 5, true, true, 2},
        {"higher priority", 2, 7, 5, false, true, 1},
        {"own channel", 1, 5, 5, true, true, 1},
    };
    // Each case gets its own shell, since the check can change currentPlayback. With priorities 5
    // against 10 the write is refused, and playback 2 becomes current only if playback 1 has a
    // sequence. With 5 against 5 the write is allowed, yet playback 2 still becomes current.
    for (const Case& c : cases) {
        TestShell t;
        FakePlaybacks playbacks(t.get());
        auto& m = t.get().state;
        playbacks.windows[1] = {c.currentPriority, c.currentHasSequence ? QStringLiteral("Intro") : QString()};
        playbacks.windows[2] = {c.ownerPriority, QStringLiteral("Chase")};
        m.currentPlayback = 1;
        m.channelOwner[100] = int16_t(c.owner);
        EXPECT_EQ(channelModel::checkPriorities(100), c.expected) << c.what;
        EXPECT_EQ(m.currentPlayback, c.currentAfter) << c.what;
    }
}

TEST(CheckPriorities, AfterTheSwitchTheOwnersNextChannelIsWritable) {
    TestShell t;
    FakePlaybacks playbacks(t.get());
    auto& m = t.get().state;
    playbacks.windows[1] = {5, QStringLiteral("Intro")};
    playbacks.windows[3] = {10, QStringLiteral("Chase")};
    m.currentPlayback = 1;
    m.channelOwner[10] = 3;
    m.channelOwner[11] = 3;
    // The refusal makes playback 3 current, so channel 11, which it also owns, passes as its own
    // channel. Only the first channel of such a run is refused.
    EXPECT_FALSE(channelModel::checkPriorities(10));
    EXPECT_EQ(m.currentPlayback, 3);
    EXPECT_TRUE(channelModel::checkPriorities(11));
}

TEST(CheckPriorities, ChannelOutsideTheArraysGoesToTheCaller) {
    TestShell t;
    // Entry 0 exists in the arrays but is no channel, so it is rejected just like 513.
    EXPECT_THROW(channelModel::checkPriorities(0), std::out_of_range);
    EXPECT_THROW(channelModel::checkPriorities(513), std::out_of_range);
    EXPECT_NO_THROW(channelModel::checkPriorities(512));
}

TEST(CheckForLargestChaser, LargestStepCountPlusOne) {
    TestShell t;
    // Without playbacks the result is plain 0; the one is added only to a step count that was
    // found.
    EXPECT_EQ(channelModel::checkForLargestChaser(), 0);
    struct Windows : PlaybackService {
        // The largest count stands in the middle, so taking the first or last playback would give
        // 1 or 8 instead of 12 + 1 = 13.
        const std::vector<int> steps = {0, 12, 7};
        int32_t DocumentCount() const override { return int32_t(steps.size()); }
        // Playbacks are numbered from 1, and at() throws for a number outside 1 to 3.
        int32_t maxStepsAtPosition(int32_t n) const override { return steps.at(size_t(n - 1)); }
    };
    t.get().provide<PlaybackService>(std::make_unique<Windows>());
    EXPECT_EQ(channelModel::checkForLargestChaser(), 13);
}

TEST(ReDimMyVariables, ResizesAllNineTablesKeepingContents) {
    TestShell t;
    auto& d = t.get().state.deskStepTables;
    channelModel::reDimMyVariables(30);
    // Step 30 is the last index after sizing to 30, and the entry below uses step 0, so growing to
    // 40 must keep both ends of the old range.
    d.fadeUp[3][30] = 2.5f;
    d.nextScene[8][0] = 4;
    channelModel::reDimMyVariables(40);
    EXPECT_EQ(d.fadeUp[3][30], 2.5f);
    EXPECT_EQ(d.nextScene[8][0], 4);
    for (const auto* table : {&d.spareTime, &d.fadeUp, &d.fadeDown, &d.delayUp, &d.delayDown, &d.follow})
        EXPECT_EQ(table->at(8).size(), 41u);
    EXPECT_EQ(d.flag[1].size(), 41u);
    EXPECT_EQ(d.stepNames[1].size(), 41u); // steps 1..40
    EXPECT_TRUE(d.stepNames[8][40].isEmpty());
}
