// The channels a playback's tick visits: those its sequence uses and those
// it owns, kept up to date through loading, recording, clearing and owner
// changes, with the same output as visiting every channel of the show.

#include "engineFixture.h"

using namespace engineTest;

namespace {

class TickChannelsTest : public EngineTest {
protected:
    void patchDimmer(int32_t c) {
        m.channelType[c] = QStringLiteral("dimmer");
        m.channelFades[size_t(c)] = 1;
        m.channelIsIntensity[size_t(c)] = 1;
    }
    std::vector<int32_t> list() { return eng.tickChannelList(); }
};

TEST_F(TickChannelsTest, theListFollowsTheSequenceThroughLoadRecordingAndClearingAcrossUniverses) {
    m.resize(1536); // three universes
    eng.ensureChannelCapacity();
    for (const int32_t c : {20, 600, 1100}) patchDimmer(c);
    load({{255, 0, 128, 128, 0, 0, 10, 0}, {0, 255, 128, 128, 0, 0, 0, 20}});
    ASSERT_TRUE(eng.claimStepChannel(1, 600, 200));  // universe 2
    ASSERT_TRUE(eng.claimStepChannel(2, 1100, 50));  // universe 3
    startStep(1, 2);
    EXPECT_EQ(list(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 600, 1100}));

    // Fading over the three universes writes them all.
    ticks(10);
    EXPECT_EQ(out(600), 100); // 200 falling by 10 a tick
    EXPECT_EQ(out(1100), 25); // 0 rising by 2.5 a tick

    // Recording a new channel into the sequence adds it.
    eng.updateChaserValue(20, 1, 90, 1);
    EXPECT_EQ(list(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 20, 600, 1100}));

    // Clearing lets every channel go, from the next step computation on, but
    // pan and tilt, which rest at their centre.
    eng.clearsequence();
    eng.calculateStepFadeValues();
    EXPECT_EQ(list(), (std::vector<int32_t>{pan, tilt}));
    EXPECT_EQ(out(600), 0);
    EXPECT_EQ(out(1100), 0);
}

TEST_F(TickChannelsTest, ownerChangesDuringAStepAreSeenOnTheNextTick) {
    patchDimmer(9);
    load({{0}, {200}}, 1.0f, 1.0f); // 20 ticks of fade
    startStep(1, 2);
    ticks(5);
    EXPECT_EQ(out(dim1), 50);

    // A channel given to the playback mid-step (a fixture take-over) is
    // written with its level from the next tick on: 0, it has none.
    m.channelOwner[9] = 1;
    m.channelOutput[9] = 77;
    ticks(1);
    EXPECT_EQ(out(9), 0);

    // A channel taken away keeps fading in the playback but is not written;
    // given back, it is written at the level it reached.
    m.channelOwner[dim1] = 2;
    m.channelOutput[dim1] = 33;
    ticks(4);
    EXPECT_EQ(out(dim1), 33);
    EXPECT_FLOAT_EQ(eng.state.currentLevels[dim1], 100.0f);
    m.channelOwner[dim1] = 1;
    ticks(1);
    EXPECT_EQ(out(dim1), 110);
}

TEST_F(TickChannelsTest, aChannelThatJoinsDuringAStepStandsStillUntilTheFadeEnds) {
    patchDimmer(10);
    load({{0}, {200}}, 1.0f, 1.0f);
    startStep(1, 2);
    ticks(5);
    // A level recorded into the target step mid-fade: the step's increments
    // were computed without it, so the channel arrives only when the fade ends.
    eng.claimMaskChannel(10);
    eng.state.stepValues(10, 2) = 180;
    ticks(5);
    EXPECT_EQ(out(10), 0);
    EXPECT_EQ(out(dim1), 100);
    ticks(9);
    EXPECT_EQ(out(10), 0);
    ticks(1); // the fade's last tick, and the step's end
    EXPECT_EQ(out(10), 180);
    EXPECT_EQ(out(dim1), 200);
}

TEST_F(TickChannelsTest, aStepChangeHandsItsLevelsToTheValueMemories) {
    auto& masters = playbackTest::fake<MastersService, playbackTest::FakeMasters>();
    load({{10, 20}, {30, 0, 128}});
    startStep(1, 2);
    eng.advanceToNextStep(false);
    EXPECT_EQ(masters.stepMemoryTotal, m.totalChannels);
    // Every used channel is listed with the new step's level; the others take 0.
    std::map<int32_t, int16_t> expected;
    for (int32_t c = 1; c <= 8; ++c) expected[c] = int16_t(eng.state.stepValues(c, 2));
    EXPECT_EQ(masters.stepMemories, expected);
    EXPECT_EQ(masters.stepMemories.at(pan), 128);
}

} // namespace

TEST_F(TickChannelsTest, aPlaybackHoldsMemoryForTheUniversesItUsesNotForTheShow) {
    m.resize(64 * 512);
    eng.ensureChannelCapacity();
    patchDimmer(600);
    load({{255, 0, 128, 128, 0, 0, 10, 0}, {0, 255, 128, 128, 0, 0, 0, 20}});
    ASSERT_TRUE(eng.claimStepChannel(1, 600, 200)); // universe 2
    startStep(1, 2);
    ticks(10);
    EXPECT_EQ(out(600), 100); // fading as in a small show
    EXPECT_EQ(out(dim2), 127);
    const PlaybackState& st = eng.state;
    // Universes 1 and 2 of the 64, in the steps that hold levels there.
    EXPECT_EQ(st.stepValues.heldBytes(), size_t(3 * 512));
    EXPECT_EQ(st.currentLevels.pagesMade(), 2u);
    EXPECT_EQ(st.sequenceChannels.pagesMade(), 2u); // the mask of channels 1..8 and 600
    EXPECT_EQ(st.fadeOutChannels.pagesMade(), 0u);
    EXPECT_EQ(st.liveLook.heldBytes(), 0u);
    // The whole show is still there to write into.
    eng.updateChaserValue(30000, 2, 90, 1);
    EXPECT_EQ(st.stepValues(30000, 2), 90);
    EXPECT_EQ(st.stepValues.heldBytes(), size_t(4 * 512));
}

TEST_F(TickChannelsTest, aFadeOverTheEdgesOfUniversesMovesEveryChannelStraightFromStepToStep) {
    const auto& masters = playbackTest::fake<MastersService, playbackTest::FakeMasters>();
    m.resize(3 * 512 + 1); // channel 1537 opens a fourth universe
    eng.ensureChannelCapacity();
    load({{0}, {0}, {0}}, 0.5f, 1.0f); // rising 10 ticks, falling 20
    eng.state.continuousRun = true;
    // Rising, falling and still channels on both sides of every edge, so the
    // lanes of each direction cross universes (the rising ones from the last
    // universe back to the first).
    struct Channel {
        int32_t c;
        int32_t steps[3];
    };
    const std::vector<Channel> fading = {
        {511, {0, 200, 40}},   {512, {200, 0, 100}},  {513, {100, 100, 0}}, {1023, {40, 240, 240}},
        {1024, {240, 40, 0}},  {1025, {0, 100, 200}}, {1535, {160, 0, 60}}, {1536, {20, 220, 20}},
        {1537, {60, 60, 160}},
    };
    for (const Channel& ch : fading) {
        patchDimmer(ch.c);
        m.channelOwner[size_t(ch.c)] = 1;
        ASSERT_TRUE(eng.claimMaskChannel(ch.c));
        for (int32_t s = 1; s <= 3; ++s) eng.state.stepValues(ch.c, s) = ch.steps[s - 1];
    }
    // Between them, channels the tick must leave alone or only move: held,
    // patched as none, owned by another playback.
    const int32_t held = 600, none = 700, othersOwn = 900;
    for (const int32_t c : {held, none, othersOwn}) {
        patchDimmer(c);
        ASSERT_TRUE(eng.claimMaskChannel(c));
        eng.state.stepValues(c, 2) = 200;
        m.channelOutput[size_t(c)] = 77;
        m.channelOwner[size_t(c)] = 1;
    }
    m.channelHold[held] = 1;
    m.channelType[none] = QStringLiteral("none");
    m.channelOwner[othersOwn] = 2;
    // A channel that does not fade, whose level in step 3 holds that step at
    // two bytes a level: it is written at the step changes only.
    const int32_t jumps = 1100;
    patchDimmer(jumps);
    m.channelFades[jumps] = 0;
    m.channelOwner[jumps] = 1;
    ASSERT_TRUE(eng.claimMaskChannel(jumps));
    eng.state.stepValues(jumps, 3) = 300;
    ASSERT_EQ(eng.state.stepValues.bytesPerLevel(3), 2);

    startStep(1, 2);
    for (int t = 1; t <= 40; ++t) {
        ticks(1);
        // Ticks 1..20 fade step 1 to 2, ticks 21..40 step 2 to 3; the last
        // tick of each changes step, which writes the step's levels.
        const int from = t <= 20 ? 0 : 1, into = (t - 1) % 20 + 1;
        for (const Channel& ch : fading) {
            const int32_t a = ch.steps[from], b = ch.steps[from + 1];
            const int n = b > a ? 10 : 20;
            const int32_t expected = into < n ? a + (b - a) * into / n : b;
            ASSERT_EQ(out(ch.c), expected) << "channel " << ch.c << " after tick " << t;
        }
        for (const int32_t c : {held, none, othersOwn}) ASSERT_EQ(out(c), 77) << "channel " << c << " after tick " << t;
        ASSERT_EQ(out(jumps), t < 40 ? 0 : 255) << "after tick " << t;
        if (t == 5) {
            EXPECT_FLOAT_EQ(eng.state.currentLevels[othersOwn], 100.0f) << "it fades, unwritten";
        }
    }
    EXPECT_FLOAT_EQ(eng.state.currentLevels[held], 0.0f);
    EXPECT_FLOAT_EQ(eng.state.currentLevels[jumps], 300.0f);
    EXPECT_EQ(masters.stepMemories.at(jumps), 300);
    EXPECT_EQ(masters.stepMemories.at(1537), 160);
    EXPECT_EQ(masters.stepMemories.at(511), 40);
}

TEST_F(TickChannelsTest, channelsAFewApartFadeAndTheStillOnesBetweenThemHoldTheirLevels) {
    load({{0}, {0}}, 0.5f, 1.0f); // rising 10 ticks, falling 20
    // Moving channels 1, 2, 3, 4 and 5 channels apart, of both directions,
    // in the first universe and across into the second; every channel
    // between them is owned and stays at 50, but for three the tick leaves
    // at what they show: one patched as none, one that does not fade, one held.
    struct Channel {
        int32_t c, from, to;
    };
    const std::vector<Channel> moving = {{20, 0, 200},  {21, 200, 0}, {23, 0, 100},  {26, 100, 0}, {30, 40, 240},
                                         {35, 240, 40}, {41, 0, 255}, {508, 10, 90}, {512, 90, 10}};
    std::vector<int32_t> still;
    for (int32_t c = 20; c <= 512; ++c) {
        patchDimmer(c);
        m.channelOwner[size_t(c)] = 1;
        ASSERT_TRUE(eng.claimMaskChannel(c));
        eng.state.stepValues(c, 1) = eng.state.stepValues(c, 2) = 50;
        if (c <= 41 || c >= 508) still.push_back(c);
    }
    for (const Channel& ch : moving) {
        eng.state.stepValues(ch.c, 1) = ch.from;
        eng.state.stepValues(ch.c, 2) = ch.to;
        std::erase(still, ch.c);
    }
    const int32_t none = 24, jumps = 33, held = 37;
    m.channelType[none] = QStringLiteral("none");
    m.channelFades[jumps] = 0;
    m.channelHold[held] = 1;
    for (const int32_t c : {none, jumps, held}) std::erase(still, c);
    startStep(1, 2);
    for (const int32_t c : {none, jumps, held}) m.channelOutput[size_t(c)] = 77;
    for (int t = 1; t < 20; ++t) {
        ticks(1);
        for (const Channel& ch : moving) {
            const int n = ch.to > ch.from ? 10 : 20;
            const int32_t expected = t < n ? ch.from + (ch.to - ch.from) * t / n : ch.to;
            ASSERT_EQ(out(ch.c), expected) << "channel " << ch.c << " after tick " << t;
        }
        for (const int32_t c : still) {
            ASSERT_EQ(out(c), 50) << "channel " << c << " after tick " << t;
            ASSERT_EQ(eng.state.currentLevels[size_t(c)], 50.0f) << "channel " << c << " after tick " << t;
        }
        for (const int32_t c : {none, jumps, held}) ASSERT_EQ(out(c), 77) << "channel " << c << " after tick " << t;
    }
}
