// Crossfade from the live output and fade-out on release.

#include "engineFixture.h"

#include <cstdlib>
#include <map>

using namespace engineTest;

namespace {

class CrossfadeTest : public EngineTest {};

TEST_F(CrossfadeTest, FadeFromLiveOutputIntoStepOne) {
    load({{200, 0, 100}, {0, 0, 0}});
    eng.state.fadeFromCurrentFadeUpTime = 1.0f;
    eng.state.fadeFromCurrentFadeDownTime = 0.5f;
    m.channelOutput[dim1] = 0;
    m.channelOutput[dim2] = 100;
    m.channelOutput[pan] = 20;
    eng.fadeFromCurrent(1, true, 0);
    EXPECT_TRUE(eng.state.running());
    EXPECT_TRUE(eng.state.fadeFromLiveLook);
    EXPECT_FLOAT_EQ(eng.state.fadeUpTicks, 20.0f);
    EXPECT_FLOAT_EQ(eng.state.fadeDownTicks, 10.0f);
    ticks(5);
    EXPECT_EQ(out(dim1), 50);  // rising over 20 ticks
    EXPECT_EQ(out(dim2), 50);  // falling over 10 ticks
    EXPECT_EQ(out(pan), 40);   // 20 -> 100 over 20 ticks
    ticks(15);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(eng.state.currentStep, 1); // then continues with step 1
    EXPECT_EQ(eng.state.nextStep, 2);
    EXPECT_EQ(eng.state.stepValues(dim2, 0), 0); // the look was never written into the slot
    EXPECT_FALSE(eng.state.fadeFromLiveLook);
}

TEST_F(CrossfadeTest, CutWhenNotARealFade) {
    load({{200, 30, 100}});
    m.channelOutput[dim1] = 7;
    eng.fadeFromCurrent(1, false, 0);
    ticks(1);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(out(dim2), 30);
    EXPECT_EQ(out(pan), 100);
}

// The snapshot divides intensity back by the factor so that the scaled
// output continues from where it was; a factor of 0 starts from 0.
TEST_F(CrossfadeTest, SnapshotUndoesTheIntensityFactor) {
    struct Case { int32_t dimmer, gm; int32_t live; float expectLevel; int32_t expectStored; };
    for (const Case c : {Case{50, 100, 100, 200.0f, 200}, Case{100, 100, 77, 77.0f, 77}, Case{0, 100, 100, 0.0f, 0},
                         Case{100, 0, 100, 0.0f, 0}, Case{40, 100, 101, 252.5f, 252}}) {
        load({{0}, {0}});
        eng.changeDimmerValue(c.dimmer);
        grandMaster = c.gm;
        m.channelOutput[dim1] = c.live;
        eng.state.setRunning(false);
        eng.fadeFromCurrent(1, true, 0);
        EXPECT_FLOAT_EQ(eng.state.currentLevels[dim1], c.expectLevel) << c.dimmer << "/" << c.gm;
        EXPECT_EQ(eng.state.liveLook(dim1, 0), c.expectStored) << c.dimmer << "/" << c.gm;
        grandMaster = 100;
    }
}

TEST_F(CrossfadeTest, OverrideIntoAStepLandsOnIt) {
    load({{10}, {20}, {30}});
    eng.state.overRideCrossFadeTimes = true;
    eng.state.fadeFromCurrentFadeUpTime = 0.5f;
    eng.state.fadeFromCurrentFadeDownTime = 0.5f;
    m.channelOutput[dim1] = 0;
    eng.fadeFromCurrentOveride(3);
    EXPECT_EQ(eng.state.currentStep, 2);
    EXPECT_EQ(eng.state.nextStep, 3);
    ticks(5);
    EXPECT_EQ(out(dim1), 15);
    EXPECT_EQ(eng.state.stepValues(dim1, 2), 20); // the fade starts from the look, not from the step
    EXPECT_FLOAT_EQ(eng.state.fadeUpTimes[2], 1.0f);
    ticks(5);
    EXPECT_EQ(eng.state.currentStep, 3);
    EXPECT_EQ(eng.state.stepValues(dim1, 2), 20);
}

// The band's go to step crossfades from the look on stage into the step over
// the playback's own times, whatever the playback was doing: a playing one's
// step ended at once made it a cut.
TEST_F(CrossfadeTest, GoToStepCrossfadesFromTheLookOnStageWhetherPlayingOrNot) {
    enum class Was { playingMidFade, pausedMidFade, fadingInFromTheLook, stoppedOnAStep };
    const struct {
        const char* what;
        Was was;
    } cases[] = {
        {"playing, mid-fade from step 1 to 2", Was::playingMidFade},
        {"paused mid-fade", Was::pausedMidFade},
        {"fading in from the look on stage", Was::fadingInFromTheLook},
        {"stopped on step 1", Was::stoppedOnAStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load({{40, 0, 10}, {120, 0, 240}, {200, 0, 100}}, 1.0f, 1.0f);
        eng.state.fadeFromCurrentFadeUpTime = eng.state.fadeFromCurrentFadeDownTime = 1.0f;
        startStep(1, 2);
        if (c.was == Was::fadingInFromTheLook) {
            m.channelOutput[dim1] = 0;
            m.channelOutput[pan] = 0;
            eng.state.setRunning(false); // as a press starts it
            eng.fadeFromCurrent(1, true, 0);
        }
        if (c.was == Was::stoppedOnAStep) eng.state.setRunning(false);
        ticks(8);
        if (c.was == Was::pausedMidFade) eng.state.setRunning(false);
        const int32_t from = out(dim1), fromPan = out(pan);
        eng.goToStep(3); // from step 2's slot, over step 2's second
        EXPECT_TRUE(eng.state.running());
        int32_t last = from, lastPan = fromPan;
        for (int i = 1; i <= 20; ++i) {
            ticks(1);
            const int32_t most = (std::abs(200 - from) + 19) / 20 + 1, mostPan = (std::abs(100 - fromPan) + 19) / 20 + 1;
            ASSERT_LE(std::abs(out(dim1) - last), most) << "tick " << i << ": " << last << " -> " << out(dim1);
            ASSERT_LE(std::abs(out(pan) - lastPan), mostPan) << "tick " << i << ": " << lastPan << " -> " << out(pan);
            last = out(dim1);
            lastPan = out(pan);
        }
        EXPECT_EQ(out(dim1), 200);
        EXPECT_EQ(out(pan), 100);
        EXPECT_EQ(eng.state.currentStep, 3);
    }
}

class FadeOutTest : public EngineTest {
protected:
    std::map<int32_t, int32_t>& below = frame.below; // channel -> level held by a playback below
    playbackTest::FakeHost host;
    void SetUp() override { eng.setHost(&host); }
};

TEST_F(FadeOutTest, ReleaseFadesToWhatLiesBelowThenClears) {
    load({{255, 255, 100, 100, 0, 0, 90}});
    eng.state.currentStep = 1;
    for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = eng.state.stepValues(c, 1);
    below = {{dim2, 200}, {tilt, 40}};
    eng.state.fadeFromCurrentScene = true;
    eng.state.fadeFromCurrentFadeDownTime = 1.0f;
    const bool& hidden = host.hidden;
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    EXPECT_TRUE(realFade);
    EXPECT_TRUE(eng.state.releasing());
    EXPECT_TRUE(eng.returnCurrentSequence(false).isEmpty());
    ticks(10);
    EXPECT_EQ(out(dim1), 127); // 255 -> 0, halfway, written unscaled
    EXPECT_EQ(out(dim2), 227); // 255 -> 200
    EXPECT_EQ(out(pan), 100);  // nothing below: stays
    EXPECT_EQ(out(tilt), 70);  // 100 -> 40
    EXPECT_EQ(out(red), 45);   // nothing below: fades out with the release, as its end leaves it at 0
    ticks(9);
    EXPECT_FALSE(hidden);
    ticks(1);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(eng.state.releasing());
    EXPECT_EQ(eng.returnMyPlayBackPriority(), 5);
    EXPECT_EQ(eng.state.stepCount, 0);
    EXPECT_EQ(m.channelOwner[dim1], 0); // released
    EXPECT_EQ(m.currentPlayback, 1);
    for (int c = 1; c <= 8; ++c) EXPECT_GE(out(c), 0) << c;
}

TEST_F(FadeOutTest, WithoutFadeTimesTheReleaseIsACut) {
    load({{255, 255, 100}});
    eng.state.currentStep = 1;
    for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = eng.state.stepValues(c, 1);
    below = {{dim2, 200}, {pan, 40}};
    eng.changeDimmerValue(50);
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    EXPECT_FALSE(realFade); // the caller sees the change
    ticks(1);
    EXPECT_EQ(eng.state.stepCount, 0);
    EXPECT_FALSE(eng.state.running());
}

TEST_F(FadeOutTest, TargetsOfTheRelease) {
    load({{255, 255, 100, 100, 0, 0, 90, 60}});
    eng.state.currentStep = 1;
    for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = eng.state.stepValues(c, 1);
    below = {{dim2, 200}, {pan, 40}, {tilt, 0}, {green, 10}};
    eng.changeDimmerValue(50);
    bool realFade = true;
    eng.state.fadeFromCurrentScene = true;
    eng.fadeOutFromCurrent(realFade, 0);
    const int32_t spare = eng.state.stepCount + 1;
    EXPECT_EQ(eng.state.nextStep, spare);
    EXPECT_EQ(eng.state.stepValues(dim1, spare), 0);   // nothing below
    EXPECT_EQ(eng.state.stepValues(dim2, spare), 200); // what the playback below writes: this one's dimmer has no part
    EXPECT_EQ(eng.state.stepValues(pan, spare), 40);
    EXPECT_EQ(eng.state.stepValues(tilt, spare), 100); // a level of 0 below: stays
    EXPECT_EQ(eng.state.stepValues(red, spare), 0);    // nothing below: out, as the end leaves it, never -1
    EXPECT_EQ(eng.state.stepValues(green, spare), 10);
    EXPECT_EQ(eng.state.fadeOutChannels[green], 1);
    EXPECT_EQ(eng.state.fadeOutChannels[tilt], 1); // held beneath, at 0
    EXPECT_EQ(eng.state.fadeOutChannels[red], 0);
}

// Each tick of a release moves a channel toward what stands beneath it
// then, by the share of its direction's own time gone (the crossfade
// override gives the two directions their times: up 1 s, down 2 s): one
// rising to a level held beneath (dim1), one falling to 0 over nothing
// (dim2); where the playback beneath goes away on tick 10, an intensity
// channel turns and fades out (red) and a tilt stays where it stands; a
// channel another playback takes is left to it (green).
TEST_F(FadeOutTest, EachTickFollowsWhatStandsBeneathThen) {
    load({{100, 200, 0, 100, 0, 0, 90, 60}});
    m.channelIsIntensity[red] = 1;
    eng.state.currentStep = 1;
    for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = eng.state.stepValues(c, 1);
    below = {{dim1, 180}, {tilt, 40}, {red, 150}, {green, 10}};
    eng.state.overRideCrossFadeTimes = true;
    eng.state.fadeFromCurrentFadeUpTime = 1.0f;
    eng.state.fadeFromCurrentFadeDownTime = 2.0f;
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    m.channelOwner[green] = 9;
    m.channelOutput[green] = 77;
    struct Row { int tick; Ch channel; int32_t level; const char* what; };
    const Row rows[] = {
        {9, tilt, 86, "100 -> 40 over 2 s"},
        {10, dim1, 140, "100 -> 180 over 1 s: half way"},
        {10, dim2, 150, "200 -> 0 over 2 s: a quarter"},
        {10, tilt, 86, "nothing beneath any more: stays where it stands"},
        {20, dim1, 180, "up: its time is over"},
        {20, dim2, 100, "down: half way"},
        {20, tilt, 86, "stays"},
        {20, red, 45, "nothing beneath any more: 90 -> 0 by the down share"},
        {30, red, 22, "on its way out"},
        {39, red, 2, "on its way out"},
        {39, green, 77, "another playback's"},
    };
    int done = 0;
    for (const Row& r : rows) {
        for (; done < r.tick; ++done) {
            if (done == 9) below = {{dim1, 180}, {green, 10}}; // before tick 10
            ticks(1);
        }
        EXPECT_EQ(out(r.channel), r.level) << "tick " << r.tick << ", channel " << r.channel << ": " << r.what;
    }
    EXPECT_TRUE(eng.state.releasing());
    ticks(1);
    EXPECT_FALSE(eng.state.releasing()) << "ends on the longer direction's time";
    EXPECT_EQ(out(red), 0);
    EXPECT_EQ(out(tilt), 86) << "given up at the end where it stands, not centred";
    ticks(10);
    EXPECT_EQ(out(tilt), 86) << "and it stays there";
}

// A go to step during a release moves a tilt held at 0 beneath as its
// level moves: the output is where the level stands on every tick.
TEST_F(FadeOutTest, AGoToStepDuringAReleaseWritesAHeadHeldAtZeroBeneath) {
    load({{0, 0, 0, 124}, {0, 0, 0, 40}});
    eng.state.currentStep = 1;
    m.channelOutput[tilt] = 124;
    below = {{tilt, 0}};
    eng.state.fadeFromCurrentScene = true;
    eng.state.fadeFromCurrentFadeDownTime = 2.0f;
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    eng.state.overRideCrossFadeTimes = true;
    eng.state.fadeFromCurrentFadeUpTime = eng.state.fadeFromCurrentFadeDownTime = 0.5f;
    eng.fadeFromCurrentOveride(2);
    for (int i = 1; i <= 8; ++i) {
        ticks(1);
        const float level = eng.state.currentLevels[tilt];
        EXPECT_EQ(out(tilt), int32_t(level)) << "tick " << i;
    }
    EXPECT_LT(out(tilt), 124) << "it moved";
}

TEST_F(FadeOutTest, StopFadeoutClearsAtOnce) {
    load({{255}});
    eng.state.currentStep = 1;
    m.channelOutput[dim1] = 255;
    eng.state.fadeFromCurrentScene = true;
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    const bool& hidden = host.hidden;
    eng.stopFadeout();
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(eng.state.running());
    EXPECT_EQ(out(dim1), 0);
    EXPECT_EQ(m.channelOwner[dim1], 0);
}

// Steps nobody saved (recorded, or written by a tool) outlive the release:
// the fade ends, or is cut short, with the playback stopped, in view and
// holding every step as it was, the step the fade started from included.
// Steps that are saved go as before.
TEST_F(FadeOutTest, AReleaseKeepsStepsNobodySavedStoppedAndInView) {
    enum class End { fadeRunsOut, cutShort };
    struct Case { bool unsaved; End end; };
    for (const Case c : {Case{true, End::fadeRunsOut}, Case{true, End::cutShort}, Case{false, End::fadeRunsOut},
                         Case{false, End::cutShort}}) {
        load({{255, 90}, {30, 60, 0, 0, 0, 0, 40}});
        m.channelOwner[red] = 2; // another playback plays it now
        eng.state.fadeUpTimes[2] = 2.0f;
        eng.state.fadeDownTimes[2] = 3.0f;
        eng.state.stepsUnsaved = c.unsaved;
        eng.state.currentStep = 2;
        m.channelOutput[dim1] = 120; // the live look, not step 2's
        m.channelOutput[dim2] = 60;
        eng.state.fadeFromCurrentScene = true;
        eng.state.fadeFromCurrentFadeDownTime = 1.0f;
        bool realFade = true;
        eng.fadeOutFromCurrent(realFade, 0);
        host.hidden = c.unsaved; // a button hides it at once; the end must show or hide it
        if (c.end == End::fadeRunsOut) ticks(25);
        else eng.stopFadeout();
        const std::string at = std::string(c.unsaved ? "unsaved" : "saved") + (c.end == End::cutShort ? ", cut" : ", ran out");
        EXPECT_FALSE(eng.state.releasing()) << at;
        EXPECT_FALSE(eng.state.running()) << at;
        EXPECT_EQ(out(dim1), 0) << at;
        if (!c.unsaved) {
            EXPECT_EQ(eng.state.stepCount, 0) << at;
            EXPECT_TRUE(host.hidden) << at;
            EXPECT_FALSE(eng.state.heldForUnsavedSteps) << at;
            continue;
        }
        EXPECT_EQ(eng.state.stepCount, 2) << at;
        EXPECT_TRUE(eng.holdsUnsavedSteps()) << at;
        EXPECT_TRUE(eng.state.heldForUnsavedSteps) << at;
        EXPECT_FALSE(host.hidden) << at;
        EXPECT_EQ(eng.state.stepValues(dim1, 1), 255) << at;
        EXPECT_EQ(eng.state.stepValues(dim2, 1), 90) << at;
        EXPECT_EQ(eng.state.stepValues(dim1, 2), 30) << at; // the step the fade started from
        EXPECT_EQ(eng.state.stepValues(dim2, 2), 60) << at;
        EXPECT_EQ(eng.state.stepValues(red, 2), 40) << at;
        EXPECT_FLOAT_EQ(eng.state.fadeUpTimes[2], 2.0f) << at;
        EXPECT_FLOAT_EQ(eng.state.fadeDownTimes[2], 3.0f) << at;
    }
}

// A fade from the live look starts from the look on stage, not from the
// step it starts on: that step keeps its levels and times while the fade
// runs and after a stop that keeps the steps, as the step a release started
// from does.
TEST_F(FadeOutTest, AFadeFromTheLiveLookLeavesTheStepItStartsFromAsRecorded) {
    load({{255, 90}, {30, 60}});
    eng.state.fadeUpTimes[2] = 2.0f;
    eng.state.fadeDownTimes[2] = 3.0f;
    eng.state.stepsUnsaved = true;
    eng.state.overRideCrossFadeTimes = false;
    eng.state.fadeFromCurrentScene = true;
    eng.state.fadeFromCurrentFadeDownTime = 0.5f;
    // Released on step 2 and cut short: kept, step 2 as recorded.
    eng.state.currentStep = 2;
    m.channelOutput[dim1] = 120;
    bool realFade = true;
    eng.fadeOutFromCurrent(realFade, 0);
    EXPECT_EQ(eng.state.stepValues(dim1, 2), 30);
    EXPECT_FLOAT_EQ(eng.state.fadeUpTimes[2], 2.0f);
    eng.stopFadeout();
    ASSERT_TRUE(eng.state.heldForUnsavedSteps);
    // Played again from the look on stage into step 2 (the step's own times,
    // 1 s on step 1), then stopped (CLEAR ALL) while that fade runs.
    m.channelOutput[dim1] = 10;
    eng.fadeFromCurrent(2, true, 1);
    ticks(5);
    EXPECT_EQ(out(dim1), 15) << "10 towards 30 over step 1's second";
    EXPECT_EQ(eng.state.stepValues(dim1, 1), 255);
    EXPECT_TRUE(eng.clearOrKeepUnsaved());
    EXPECT_EQ(eng.state.stepValues(dim1, 1), 255);
    EXPECT_EQ(eng.state.stepValues(dim2, 1), 90);
    EXPECT_FLOAT_EQ(eng.state.fadeUpTimes[1], 1.0f);
    EXPECT_FLOAT_EQ(eng.state.fadeDownTimes[1], 1.0f);
    EXPECT_FLOAT_EQ(eng.state.fadeUpTimes[2], 2.0f);
    // The fade it stood in ended with the stop: what it runs next starts
    // from where its levels stand, dark, not from the look it had taken.
    EXPECT_EQ(eng.state.fadeStartLevel(dim1), 0);
    EXPECT_EQ(eng.state.fadeStartLevel(dim2), 0);
}

} // namespace
