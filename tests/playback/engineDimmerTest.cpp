// Playback dimmer and grand master: the factor and the immediate rewrite of
// owned dimmer and colour channels.

#include "engineFixture.h"

#include "profiles/ClsFixture.h"

using namespace engineTest;

namespace {

class DimmerTest : public EngineTest {
protected:
    // Fixture 1: a dimmer fixture at channel 1 (profile 1, dimmer role 1).
    // Fixture 2: an RGB fixture without dimmer at channels 7.. (profile 2,
    // red 1, green 2, blue 3 -> channels 7, 8, 9).
    DimmerTest() {
        ClsFixture& dimmerProfile = m.lightClass(1);
        dimmerProfile.ChannelsUsed = 1;
        dimmerProfile.setDimmmerChannel(1);
        colourProfile(2);
        m.lightClassCount = 2;
        m.fixtureCount = 2;
        patch(1, 1, 1);
        m.fixtureDimmerChannel[1] = 1;
        patch(2, 2, 7);
        m.channelType[9] = QStringLiteral("blue");
        load({{255}});
        m.channelOwner[9] = 1;
        eng.state.currentStep = 1;
    }
    void levels(float dimmer, float r, float g, float b) {
        eng.state.currentLevels[1] = dimmer;
        eng.state.currentLevels[7] = r;
        eng.state.currentLevels[8] = g;
        eng.state.currentLevels[9] = b;
    }
};

TEST_F(DimmerTest, DimmerRewritesOwnedChannelsHalvesToEven) {
    struct Case { int32_t dimmer; float level; int32_t expected; };
    // A level between two (a fade stopped there) counts whole, as the tick
    // writes it: 79.5 at 79 % is 62, not 63.
    for (const Case c : {Case{50, 255, 128}, Case{50, 253, 126}, Case{50, 1, 0}, Case{30, 255, 77},
                         Case{70, 255, 178}, Case{100, 255, 255}, Case{0, 255, 0}, Case{79, 79.5f, 62}}) {
        levels(c.level, c.level, c.level, c.level);
        eng.setTheSliderValue(c.dimmer);
        EXPECT_EQ(out(1), c.expected) << c.dimmer << " " << c.level;
        for (int ch : {7, 8, 9}) EXPECT_EQ(out(ch), c.expected) << c.dimmer << " channel " << ch;
    }
}

TEST_F(DimmerTest, NoRewriteWithoutCurrentStep) {
    eng.state.currentStep = 0;
    levels(255, 255, 255, 255);
    m.channelOutput[1] = 17;
    eng.setTheSliderValue(50);
    EXPECT_EQ(out(1), 17);
    EXPECT_FLOAT_EQ(eng.getSliderValue(), 0.5f);
    EXPECT_EQ(eng.getDimmerValue(), 50);
    // The grand master rewrites even without a current step.
    grandMaster = 40;
    eng.changeGrandMaster();
    EXPECT_EQ(out(1), 51); // 255 x 0.2
}

TEST_F(DimmerTest, ChannelsOfOthersAreLeftAlone) {
    m.channelOwner[1] = 2;
    m.channelOwner[8] = 3;
    m.channelOutput[1] = 11;
    m.channelOutput[8] = 12;
    levels(255, 255, 255, 255);
    eng.setTheSliderValue(50);
    EXPECT_EQ(out(1), 11);
    EXPECT_EQ(out(8), 12);
    EXPECT_EQ(out(7), 128);
}

TEST_F(DimmerTest, StoredLevelsAboveFullSaturate) {
    levels(400, 0, 0, 0);
    eng.setTheSliderValue(100);
    EXPECT_EQ(out(1), 255);
}

TEST_F(DimmerTest, ProfileOutsideTableStillRescalesDimmer) {
    m.fixtureLightClass[1] = 0;
    levels(200, 0, 0, 0);
    eng.setTheSliderValue(50);
    EXPECT_EQ(out(1), 100);
    m.fixtureLightClass[1] = 99;
    eng.setTheSliderValue(25);
    EXPECT_EQ(out(1), 50);
}

// A colour role that lands beyond the last channel ends the colour rewrite
// without touching anything outside the channels.
TEST_F(DimmerTest, ColourRoleBeyondTheChannelsIsChecked) {
    m.fixtureStartChannel[2] = 511; // red 511, green 512, blue 513
    m.channelOwner[511] = m.channelOwner[512] = 1;
    eng.state.currentLevels[511] = 200;
    eng.state.currentLevels[512] = 200;
    eng.setTheSliderValue(50);
    EXPECT_EQ(out(511), 100);
    EXPECT_EQ(out(512), 0); // blue came before green and ended the rewrite
}

TEST_F(DimmerTest, FactorFromGrandMasterAndDimmer) {
    grandMaster = 80;
    eng.changeDimmerValue(50);
    EXPECT_FLOAT_EQ(eng.getSliderValue(), 0.4f);
    const int32_t& shownOnMain = playbackTest::fake<MainWindowService, playbackTest::FakeMainWindow>().dimmer;
    m.currentPlayback = 1;
    eng.setTheSliderValue(60);
    EXPECT_EQ(shownOnMain, -1); // set from code: the main slider stays
    eng.changeDimmerValue(70);
    EXPECT_EQ(shownOnMain, 70);
}

// Leaving a blackout gives the levels the masters make of the step, not the
// step's full levels: the pars come back at what the dimmer and grand
// master give them, as before the blackout.
TEST_F(DimmerTest, BlackoutRestoreGivesTheMastersLevels) {
    // The patch counts a dimmerless fixture's colour channels as intensity.
    for (const int ch : {7, 8, 9}) m.channelIsIntensity[size_t(ch)] = 1;
    struct Case { int32_t dimmer, grand; std::vector<int32_t> expected; };
    for (const Case& c : {Case{50, 100, {128, 128, 89, 32}}, Case{100, 50, {128, 128, 89, 32}},
                          Case{100, 100, {255, 255, 178, 64}}, Case{0, 100, {0, 0, 0, 0}}}) {
        for (const auto& [ch, level] : {std::pair{1, 255}, {7, 255}, {8, 178}, {9, 64}}) {
            eng.state.stepValues(ch, 1) = level;
            eng.state.currentLevels[size_t(ch)] = float(level);
        }
        grandMaster = c.grand;
        eng.setTheSliderValue(c.dimmer);
        const std::vector<int32_t> before{out(1), out(7), out(8), out(9)};
        EXPECT_EQ(before, c.expected) << c.dimmer << " " << c.grand;
        eng.blackOutMyControlledShutters(true, true, false, false);
        EXPECT_EQ((std::vector<int32_t>{out(1), out(7), out(8), out(9)}), std::vector<int32_t>(4, 0));
        eng.blackOutMyControlledShutters(true, false, false, false);
        EXPECT_EQ((std::vector<int32_t>{out(1), out(7), out(8), out(9)}), before) << c.dimmer << " " << c.grand;
    }
}

// A release goes out from the look on stage as it stands, the dimmer it was
// released under in it, and its tick writes it unscaled: a dimmer moved
// during it leaves its dimmer and colour channels where they stand, playing
// or paused, and the release goes on from there with its own slope. (They
// were rewritten at the new factor and the release's next tick wrote them
// back in one frame: 0 -> 224.)
TEST_F(DimmerTest, aDimmerMovedDuringAReleaseLeavesItsLevelsAsTheyGoOut) {
    struct Row {
        const char* what;
        int32_t dimmer;
        bool paused;
    };
    const Row rows[] = {
        {"to 0 %, paused", 0, true},
        {"to 0 %, playing", 0, false},
        {"to 50 %, paused", 50, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        load({{255}});
        eng.state.currentStep = 1;
        eng.setTheSliderValue(100);
        levels(255, 255, 255, 255);
        for (const int ch : {1, 7, 8, 9}) m.channelOutput[size_t(ch)] = 255;
        eng.state.fadeFromCurrentScene = true;
        eng.state.fadeFromCurrentFadeDownTime = 1.0f;
        bool realFade = true;
        eng.fadeOutFromCurrent(realFade, 0);
        ticks(5);
        if (r.paused) eng.setTimerStatus();
        // The dimmer fixture's channel and the dimmerless fixture's red and
        // green, the channels the dimmer rewrites.
        const std::vector<int32_t> before{out(1), out(7), out(8)};
        ASSERT_EQ(before, std::vector<int32_t>(3, 191)); // a quarter of the way to nothing
        eng.setTheSliderValue(r.dimmer);
        EXPECT_EQ((std::vector<int32_t>{out(1), out(7), out(8)}), before);
        if (r.paused) eng.setTimerStatus();
        ticks(1);
        for (const int ch : {1, 7, 8}) EXPECT_NEAR(out(ch), 191 - 13, 1) << "channel " << ch;
    }
}

// A level taken from the wire into the look (a live change, the re-record
// of its step) is taken back by the factor it went out with: the masters
// moved since its last write (a paused look, a playing one before its next
// tick) left it on stage where it was written. Taken back by the masters'
// factor now, 200 written at full was stored as 400 at 50 %, and the look
// stood undimmed once it ran on. Channel 2 is an intensity channel the
// dimmer's rewrite does not cover.
TEST_F(DimmerTest, aLevelTakenFromTheWireIsTakenBackByTheFactorItWentOutWith) {
    enum class Take { liveChange, reRecord };
    struct Row {
        const char* what;
        bool paused;
        Take take;
    };
    const Row rows[] = {
        {"paused, a live change", true, Take::liveChange},
        {"playing, before the next tick, a live change", false, Take::liveChange},
        {"paused, the step re-recorded", true, Take::reRecord},
        {"playing, before the next tick, the step re-recorded", false, Take::reRecord},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        load({{255, 200}});
        grandMaster = 100;
        eng.setTheSliderValue(100);
        startStep(1, 1);
        ticks(1);
        ASSERT_EQ(out(2), 200);
        if (r.paused) eng.setTimerStatus();
        grandMaster = 50;
        eng.changeGrandMaster();
        ASSERT_EQ(out(2), 200) << "written at full, not rewritten";
        if (r.take == Take::liveChange) eng.adjustChaserValuesInRealTime(2, 0);
        else eng.updateCurrentSceneValues();
        EXPECT_FLOAT_EQ(eng.state.currentLevels[2], 200.0f);
        if (!r.paused || r.take == Take::reRecord) {
            EXPECT_EQ(eng.state.stepValues(2, 1), 200);
        }
        if (r.paused) eng.setTimerStatus();
        ticks(1);
        EXPECT_EQ(out(2), 100) << "the grand master dims it once it runs on";
    }
}

} // namespace
