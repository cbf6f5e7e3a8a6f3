// Re-claiming a playback's channels from its sequence file while it plays.

#include "playback/sequenceFileIo.h"

#include "playback/playbackEngine.h"
#include "fakeServices.h"
#include "playbackTestSupport.h"
#include "profiles/ClsFixture.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

using namespace playbackTest;

namespace {

class SequenceFileRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        makeShow(1);
        ChannelModel& m = shell().state;
        m.showFileName = QStringLiteral("C:\\Shows\\Club.YLC");
        m.channelIsIntensity[1] = m.channelIsIntensity[2] = 1;
        m.channelType[3] = QStringLiteral("pan");
        playbackTest::fake<ShortcutsService, playbackTest::FakeShortcuts>();
    }
    TestShell t;
    playbackTest::FakeMasters& masters = playbackTest::fake<MastersService, playbackTest::FakeMasters>();
    int32_t& grandMaster = masters.level;
};

// The file's levels come back into the current step and reach the output
// scaled by the same single-precision factor the fade engine uses: at 30 %
// the factor is 0.30000001, so 255 is written as 77 and 175 as 53 (a
// product taken in single precision would give 76 and 53, one taken from an
// exact 0.3 would give 76 and 52); the pan channel is written unscaled.
TEST_F(SequenceFileRefresh, ReclaimedLevelsAreScaledAsTheFadeEngineScalesThem) {
    PlaybackEngine e;
    program(e, 3, 1);
    own(e, 1, 1, 255);
    own(e, 2, 1, 175);
    own(e, 3, 1, 175);
    ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 3, "1", 0, "refresh"));
    ASSERT_TRUE(t.prompts().messages.isEmpty());

    ChannelModel& m = shell().state;
    for (int c = 1; c <= 3; ++c) {
        e.state.stepValues(c, 1) = 0; // edited away since the save
        m.channelOutput[size_t(c)] = 0;
    }
    e.state.currentStep = 1;
    e.state.setRunning(false);
    e.changeDimmerValue(30);
    ASSERT_TRUE(sequenceFileIo::oldrefreshPlaybackChannels(e));

    // Paused, it writes them at the factor its levels stand at (the drag of
    // its dimmer lands when it runs again).
    EXPECT_EQ(m.channelOutput[1], 255);
    EXPECT_EQ(m.channelOutput[2], 175);
    EXPECT_EQ(m.channelOutput[3], 175);
    EXPECT_EQ(e.state.stepValues(1, 1), 255);
    EXPECT_FLOAT_EQ(e.state.currentLevels[2], 175.0f);
    // Its dimmer's factor lands at its next step, rounded as a single
    // channel's level always is (255 at 30 % is 77, not 76).
    e.state.nextStep = 1;
    e.advanceToNextStep(false);
    EXPECT_EQ(m.channelOutput[1], 77);
    EXPECT_EQ(m.channelOutput[2], 53);
}

// The pages re-claim every pressed playback's channels at each release's
// end and at a press. A paused playback whose dimmer moved keeps the level
// it wrote until it runs again (its fixtures' dimmer channels aside, which
// the move rewrites on a step): the re-claim leaves it as it stands, where
// it put the new dimmer up at once on a look nobody had touched. A running
// playback too stands where its last pass wrote it, and its next pass
// lands the dimmer.
TEST_F(SequenceFileRefresh, aReclaimLeavesAPausedPlaybacksLevelsAtTheDimmerTheyWereWrittenWith) {
    struct Row {
        const char* what;
        int32_t step;
        bool running;
        int expected;
    };
    const Row rows[] = {
        {"paused fading toward its first step", 0, false, 150},
        {"paused on its step", 1, false, 150},
        {"running", 1, true, 150},
    };
    ChannelModel& m = shell().state;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlaybackEngine e;
        program(e, 3, 1);
        own(e, 1, 1, 200);
        ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 3, "1", 0, row.what));
        e.state.lightUp();
        e.state.currentStep = row.step;
        e.state.setRunning(row.running);
        e.state.currentLevels[1] = 150.0f;
        m.channelOutput[1] = 150; // written at full
        e.setTheSliderValue(75);  // the band's Playback Dimmer
        ASSERT_EQ(m.channelOutput[1], 150);
        ASSERT_TRUE(sequenceFileIo::oldrefreshPlaybackChannels(e));
        EXPECT_EQ(m.channelOutput[1], row.expected);
    }
}

// The pages re-claim every pressed playback's channels at each release's
// end. Under the grand blackout a playback stays in the blackout it stands
// in: one the operator's B/O lit there stays lit (another playback's release
// ending put it out again, with no press of the operator's), one in its
// blackout stays dark, the channels it takes again with it.
TEST_F(SequenceFileRefresh, aReclaimUnderTheGrandBlackoutLeavesThePlaybacksOwnBlackoutAsItStands) {
    ChannelModel& m = shell().state;
    // Channels 1 and 2 are a fixture's, which a blackout puts out.
    m.lightClass(1).ChannelsUsed = 2;
    m.lightClassCount = m.fixtureCount = 1;
    m.fixtureLightClass[1] = 1;
    m.fixtureStartChannel[1] = 1;
    for (const bool litByTheOperator : {true, false}) {
        SCOPED_TRACE(litByTheOperator ? "lit by its B/O under the grand blackout" : "in its blackout");
        masters.grandBlackout = false;
        for (int c = 1; c <= 2; ++c) m.channelHold[size_t(c)] = m.channelBlackoutHold[size_t(c)] = 0;
        PlaybackEngine e;
        program(e, 3, 1);
        own(e, 1, 1, 200);
        own(e, 2, 1, 150);
        ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 3, "1", 0, litByTheOperator ? "lit" : "dark"));
        e.state.currentStep = 1;
        e.state.setRunning(false);
        for (int c = 1; c <= 2; ++c) {
            e.state.currentLevels[size_t(c)] = float(e.state.stepValues(c, 1));
            m.channelOutput[size_t(c)] = e.state.stepValues(c, 1);
        }
        masters.grandBlackout = true;
        e.blackOutMyControlledShutters(true, true, false, false); // as the grand blackout does
        ASSERT_EQ(m.channelOutput[1], 0);
        if (litByTheOperator) e.blackOutMyControlledShutters(true, false, false, false); // its B/O turned off
        m.channelOwner[2] = 0; // let go meanwhile, taken again by the re-claim
        ASSERT_TRUE(sequenceFileIo::oldrefreshPlaybackChannels(e));
        EXPECT_EQ(e.blackedOut(), !litByTheOperator);
        EXPECT_EQ(m.channelOwner[2], 3);
        EXPECT_EQ(m.channelOutput[1], litByTheOperator ? 200 : 0);
        EXPECT_EQ(m.channelOutput[2], litByTheOperator ? 150 : 0);
    }
}

// The re-claim takes the mask's channels nobody holds and keeps its own as
// they stand (its tick wrote them, or the operator set a level live there
// since, the programmer's 0 included: written over, it cut back to the
// look, 0 -> 255 at another look's release end or Clear Current PB), but
// leaves one another playback holds with it: the stage shows that
// playback's level there (a release handed it over, or that look took it
// since), and taken at some other release's end it cut to this look.
TEST_F(SequenceFileRefresh, aReclaimTakesOnlyTheChannelsNobodyHolds) {
    ChannelModel& m = shell().state;
    struct Case {
        const char* holder;
        int16_t ownerBefore;
        int outputBefore, level, ownerAfter, outputAfter;
    };
    const Case cases[] = {
        {"nobody (let go meanwhile)", 0, 0, 200, 3, 200},
        {"itself, the operator's 90 set live over it", 3, 90, 150, 3, 90},
        {"itself, set live to 0 over its 150", 3, 0, 150, 3, 0},
        {"another playback, on stage at 40", 7, 40, 100, 7, 40},
    };
    PlaybackEngine e;
    program(e, 3, 1);
    for (int c = 1; c <= 3; ++c) own(e, c, 1, cases[c - 1].level);
    ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 3, "1", 0, "mine"));
    e.state.currentStep = 1;
    e.state.setRunning(false);
    for (int c = 1; c <= 3; ++c) {
        e.state.currentLevels[size_t(c)] = float(cases[c - 1].level);
        m.channelOwner[size_t(c)] = cases[c - 1].ownerBefore;
        m.channelOutput[size_t(c)] = cases[c - 1].outputBefore;
    }
    ASSERT_TRUE(sequenceFileIo::oldrefreshPlaybackChannels(e));
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(cases[c - 1].holder);
        EXPECT_EQ(m.channelOwner[size_t(c)], cases[c - 1].ownerAfter);
        EXPECT_EQ(m.channelOutput[size_t(c)], cases[c - 1].outputAfter);
    }
}

// A sequence longer than the 16-bit step count of the records is refused
// with a message instead of being written as a file no loader accepts.
TEST_F(SequenceFileRefresh, SequenceBeyondTheStoredStepCountIsNotSaved) {
    PlaybackEngine e;
    program(e, 3, 1);
    e.state.stepCount = 40000; // the tables themselves stay small
    shell().state.sequenceChanged = true;
    EXPECT_FALSE(sequenceFileIo::saveSequence(e, true, 3, "1", 0, "huge"));
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages.front().startsWith(QStringLiteral("Sequence Not Recognized ")));
    EXPECT_TRUE(shell().state.sequenceChanged);
}

} // namespace
