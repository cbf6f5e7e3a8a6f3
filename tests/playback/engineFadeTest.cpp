// The tick-by-tick work of a playback: timing phases, fades, scaling of
// intensity channels, fine pan and tilt, saturation of the output.

#include "engineFixture.h"

#include <QDir>
#include <QFile>
#include <limits>

using namespace engineTest;

namespace {

class FadeTest : public EngineTest {};

TEST_F(FadeTest, TicksPerSecondRoundsHalfToEven) {
    struct Case { int32_t interval, tps; };
    for (const Case c : {Case{50, 20}, Case{33, 30}, Case{40, 25}, Case{45, 22}, Case{125, 8}}) {
        interval = c.interval;
        load({{0}});
        eng.calculateStepFadeValues();
        EXPECT_EQ(eng.state.ticksPerSecond, c.tps) << c.interval;
    }
}

// 2 s at 50 ms: 40 ticks; the rising channel moves by 255/40 = 6.375 per
// tick, is written truncated, and sits at its target on the 40th tick, when
// the step ends.
TEST_F(FadeTest, FadeUpOverFortyTicksArrivesOnTheFortieth) {
    load({{0, 0, 0}, {255, 0, 255}}, 2.0f, 2.0f);
    eng.state.currentStep = 1;
    eng.state.nextStep = 2;
    eng.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(eng.state.fadeUpTicks, 40.0f);
    eng.state.setRunning(true);

    const std::vector<std::pair<int, int32_t>> expected = {{1, 6}, {2, 12}, {3, 19}, {20, 127}, {39, 248}, {40, 255}};
    int done = 0;
    for (const auto& [tick, level] : expected) {
        ticks(tick - done);
        done = tick;
        EXPECT_EQ(out(dim1), level) << "tick " << tick;
        EXPECT_EQ(out(pan), level) << "tick " << tick;
        if (tick < 40) { EXPECT_EQ(eng.state.currentStep, 1) << "tick " << tick; }
    }
    EXPECT_EQ(eng.state.currentStep, 2); // the step ended on tick 40
}

TEST_F(FadeTest, ZeroFadeTimesLastOneSecondAndFollowHoldsFirst) {
    load({{0}, {200}}, 0.0f, 0.0f);
    eng.state.followTimes[1] = 1.0f;
    eng.state.currentStep = 1;
    eng.state.nextStep = 2;
    eng.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(eng.state.fadeUpTicks, 20.0f);
    EXPECT_FLOAT_EQ(eng.state.fadeDownTicks, 20.0f);
    eng.state.setRunning(true);
    ticks(20); // the hold time: nothing moves
    EXPECT_EQ(out(dim1), 0);
    ticks(1);
    EXPECT_EQ(out(dim1), 10);
    ticks(18);
    EXPECT_EQ(out(dim1), 190);
    EXPECT_EQ(eng.state.currentStep, 1);
    ticks(1);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(eng.state.currentStep, 2);
}

TEST_F(FadeTest, DelaysHoldEachDirectionSeparately) {
    // Channel 1 rises after a 0.5 s delay, channel 2 falls after none.
    load({{0, 200}, {200, 0}}, 1.0f, 1.0f);
    eng.state.delayUpTimes[1] = 0.5f;
    startStep(1, 2);
    ticks(10);
    EXPECT_EQ(out(dim1), 0);   // still in its delay
    EXPECT_EQ(out(dim2), 100); // 10 of 20 ticks down
    ticks(10);
    EXPECT_EQ(out(dim1), 100);
    EXPECT_EQ(out(dim2), 0);
    EXPECT_EQ(eng.state.currentStep, 1); // the rise is not over yet
    ticks(10);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(eng.state.currentStep, 2);
}

TEST_F(FadeTest, WithoutSequenceTimesDelayAndFollowCountZero) {
    load({{0}, {200}}, 1.0f, 1.0f);
    eng.state.followTimes[1] = 5.0f;
    eng.state.delayUpTimes[1] = 5.0f;
    eng.state.useSequenceFadeTime = false;
    startStep(1, 2);
    ticks(1);
    EXPECT_EQ(out(dim1), 10);
}

// Dimmer 50, grand master 100, 8 ticks per step (125 ms, 1 s): intensity
// channels are written as their truncated level times 0.5, halves to even;
// pan is written unscaled.
TEST_F(FadeTest, IntensityScaledByDimmerAfterTruncation) {
    interval = 125;
    load({{0, 0, 0}, {203, 206, 206}}, 1.0f, 1.0f);
    eng.changeDimmerValue(50);
    startStep(1, 2);
    ticks(4);
    EXPECT_FLOAT_EQ(eng.state.currentLevels[dim1], 101.5f);
    EXPECT_EQ(out(dim1), 50); // 101 x 0.5 = 50.5
    EXPECT_EQ(out(dim2), 52); // 103 x 0.5 = 51.5
    EXPECT_EQ(out(pan), 103);
    ticks(4);
    EXPECT_EQ(out(dim1), 102); // 203 x 0.5 = 101.5
    EXPECT_EQ(out(dim2), 103);
    EXPECT_EQ(out(pan), 206);
}

TEST_F(FadeTest, GrandMasterScalesIntensityOnTheNextPass) {
    interval = 125;
    load({{0, 0, 0}, {200, 0, 200}}, 1.0f, 1.0f);
    grandMaster = 25;
    startStep(1, 2);
    ticks(8);
    EXPECT_EQ(out(dim1), 50);
    EXPECT_EQ(out(pan), 200);
}

TEST_F(FadeTest, FinePanFollowsFractionOfCoarseLevel) {
    interval = 125;
    m.fixtureCount = 1;
    m.fixturePanChannel[1] = pan;
    m.fixturePanFineChannel[1] = panFine;
    m.fixtureTiltChannel[1] = tilt;
    m.fixtureTiltFineChannel[1] = tiltFine;
    m.channelFades[panFine] = m.channelFades[tiltFine] = 0; // fine channels are derived only
    load({{0, 0, 0, 0}, {0, 0, 201, 200}}, 1.0f, 1.0f);
    m.channelOutput[tiltFine] = 77;
    startStep(1, 2);
    ticks(4);
    EXPECT_FLOAT_EQ(eng.state.currentLevels[pan], 100.5f);
    EXPECT_EQ(out(panFine), 128); // 100.5 x 255 = 25627.5 -> 25628 mod 255
    EXPECT_EQ(out(tiltFine), 77); // tilt at 100.0: 25500 mod 255 = 0 leaves it
}

TEST_F(FadeTest, ChannelOfAnotherPlaybackMovesButIsNotWritten) {
    load({{0, 0}, {200, 200}}, 1.0f, 1.0f);
    m.channelOwner[dim2] = 2;
    m.channelOutput[dim2] = 33;
    startStep(1, 2);
    ticks(10);
    EXPECT_EQ(out(dim1), 100);
    EXPECT_FLOAT_EQ(eng.state.currentLevels[dim2], 100.0f);
    EXPECT_EQ(out(dim2), 33);
}

TEST_F(FadeTest, HeldAndTouchedChannelsAreLeftAlone) {
    load({{0, 0, 0}, {200, 200, 200}}, 1.0f, 1.0f);
    m.channelHold[dim2] = 1;
    m.channelTouched[pan] = 1;
    m.channelOutput[dim2] = 9;
    m.channelOutput[pan] = 8;
    startStep(1, 2);
    ticks(20);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(out(dim2), 9);
    EXPECT_EQ(out(pan), 8);
}

// Stored levels are not limited to 0..255 (a scene recorded at a low dimmer
// stores more); the output is.
TEST_F(FadeTest, OutputSaturatesWhileStoredLevelsStay) {
    load({{0, 0}, {400, 300}}, 1.0f, 1.0f);
    startStep(1, 2);
    ticks(20);
    EXPECT_EQ(out(dim1), 255);
    EXPECT_EQ(out(dim2), 255);
    EXPECT_EQ(eng.state.stepValues(dim1, 2), 400);
    for (int c = 1; c <= 8; ++c) EXPECT_LE(out(c), 255);
}

// A level that leaves -1..256 is not written, and the step's increments are
// computed again at once: the channels after it in the same tick move with
// the new ones, those before it moved with the old. The road: half way
// through a rise the playback moves on to step 2 without its levels, and a
// live edit then records the look on stage over step 2, whose stored levels
// the increments toward step 3 were computed from (2 s, 40 ticks). Dimmer 1
// then falls past 0 on the 21st tick after the press; computed from the
// recorded look, dimmer 2 rises from 150 by 50 / 40 and pan falls from 225
// by 215 / 40 from that channel on.
TEST_F(FadeTest, ALevelLeavingTheRangeRecomputesTheIncrementsBeforeTheNextChannelMoves) {
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> steps; // dim1, dim2, pan in steps 1..3
        // After the 20th .. 23rd tick after the press.
        std::vector<int32_t> dim1, dim2, pan;
    };
    const Case cases[] = {
        {"dimmer 1 leaves it first",
         {{0, 100, 200}, {200, 200, 250}, {0, 200, 10}},
         {0, 0, 0, 0},
         {150, 151, 152, 153},
         {105, 99, 94, 88}},
        // Pan leaves it last: the dimmers still move with the old increments
        // in that tick, and with the new ones from the next.
        {"pan leaves it after the dimmers",
         {{100, 200, 0}, {200, 250, 200}, {200, 10, 0}},
         {150, 150, 151, 152},
         {105, 99, 93, 88},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.steps);
        eng.state.fadeUpTimes[2] = eng.state.fadeDownTimes[2] = 2.0f;
        eng.state.fadeUpCount = eng.state.fadeDownCount = 0; // the step starts afresh
        startStep(1, 2);
        ticks(10);
        eng.advanceToNextStep(true);
        eng.updateCurrentSceneValues();
        ASSERT_EQ(eng.state.currentStep, 2);
        ASSERT_EQ(eng.state.stepValues(dim2, 2), c.steps[0][1] + (c.steps[1][1] - c.steps[0][1]) / 2);
        ticks(19);
        for (size_t k = 0; k < 4; ++k) {
            ticks(1);
            EXPECT_EQ(out(dim1), c.dim1[k]) << "tick " << 20 + k;
            EXPECT_EQ(out(dim2), c.dim2[k]) << "tick " << 20 + k;
            EXPECT_EQ(out(pan), c.pan[k]) << "tick " << 20 + k;
        }
    }
}

// A channel that does not move but whose level lies outside -1..256 (written
// there from outside the tick) leaves the range as a moving one does: the
// step's increments are computed again before the channels after it move.
// The road: dimmer 2 rises 0 -> 200 over 20 ticks (+10 a tick); 5 ticks in,
// its step 2 is edited to 100 (the increments stay until computed again) and
// the level of dimmer 1, still at 50, is written.
TEST_F(FadeTest, AStillLevelOutsideTheRangeRecomputesTheIncrementsBeforeTheChannelsAfterIt) {
    const struct {
        const char* what;
        float stillLevel;
        int32_t dim2; // after the next tick
    } cases[] = {
        {"outside: computed again at once, 100 / 20 a tick", 300.0f, 55},
        {"inside: the old increments", 120.0f, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load({{50, 0}, {50, 200}});
        startStep(1, 2);
        ticks(5);
        ASSERT_EQ(out(dim2), 50);
        eng.state.stepValues(dim2, 2) = 100;
        eng.state.currentLevels[dim1] = c.stillLevel;
        ticks(1);
        EXPECT_EQ(out(dim2), c.dim2);
    }
}

TEST_F(FadeTest, MotionfadeOffJumpsAtTheStepChange) {
    load({{0}, {200}}, 1.0f, 1.0f);
    eng.state.useMotionfade = false;
    startStep(1, 2);
    ticks(19);
    EXPECT_EQ(out(dim1), 0);
    ticks(1);
    EXPECT_EQ(out(dim1), 200);
}

TEST_F(FadeTest, ErrorInTheFadeIsLoggedNotShown) {
    load({{0}, {200}}, 1.0f, 1.0f);
    eng.state.theSequenceFilename = QStringLiteral("/show/Warm.YSQ");
    startStep(1, 2);
    eng.state.nextStep = 1000; // beyond the tables
    ticks(1);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    QFile log(QDir(t.folder()).filePath(QStringLiteral("fadeErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromLocal8Bit(log.readLine());
    EXPECT_TRUE(line.startsWith(QStringLiteral("1 ,/show/Warm.YSQ,"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(",100,VarnelDMX\n"))) << line.toStdString();
}

} // namespace

namespace {

class TickErrorTest : public engineTest::EngineTest {};

// A step advance that fails inside the tick stops the playback, is logged
// once and shows no modal box; Back outside the tick still shows it.
TEST_F(TickErrorTest, FailedAdvanceInTheTickNeverBlocks) {
    load({{0}, {200}}, 0.5f, 0.5f);
    startStep(1, 2);
    eng.state.nextScenes.resize(1); // tables out of step with each other
    ticks(30);
    EXPECT_FALSE(eng.state.running());
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    QFile log(QDir(t.folder()).filePath(QStringLiteral("fadeErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    EXPECT_EQ(lines.size(), 2); // one line and the final line end
    EXPECT_TRUE(lines[0].contains("Error in Sequence Step, Sequence Data has an Error"));
}

TEST_F(TickErrorTest, RepeatedFadeErrorIsLoggedOnce) {
    load({{0}, {200}}, 1.0f, 1.0f);
    startStep(1, 2);
    eng.state.nextStep = 1000;
    ticks(10);
    QFile log(QDir(t.folder()).filePath(QStringLiteral("fadeErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 1);
}

TEST_F(TickErrorTest, GrownShowIsPickedUpByTheTick) {
    load({{0}, {200}}, 1.0f, 1.0f);
    startStep(1, 2);
    m.resize(1024);
    ticks(20);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(eng.state.channelSlots(), 1024);
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(QStringLiteral("fadeErrorLog.txt"))));
}

} // namespace

namespace {

class DamagedTimesTest : public engineTest::EngineTest {};

// Times that are not numbers count as 0: the step fades over one second and
// ends instead of holding for ever.
TEST_F(DamagedTimesTest, NonFiniteTimesCountAsZero) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f};
    for (const float time : bad) {
        load({{0}, {200}}, time, time);
        eng.state.followTimes[1] = time;
        eng.state.delayUpTimes[1] = time;
        startStep(1, 2);
        ticks(20);
        EXPECT_EQ(eng.state.currentStep, 2) << time;
        EXPECT_EQ(out(dim1), 200) << time;
    }
}

} // namespace

namespace {

TEST(RoundingTest, HalvesToEvenAndTruncation) {
    struct Case { double value; int32_t expected; };
    for (const Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{50.5, 50}, Case{51.5, 52}, Case{-0.5, 0},
                         Case{-1.5, -2}, Case{76.50000304, 77}, Case{178.49999696, 178}, Case{1.0e12, 2147483647},
                         Case{-1.0e12, -2147483647 - 1}, Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
    EXPECT_EQ(PlaybackEngine::roundDown(12.7f), 12.0f);
    EXPECT_EQ(PlaybackEngine::roundDown(-0.5f), 0.0f);
    EXPECT_EQ(PlaybackEngine::roundDown(3.0f), 3.0f);
}

} // namespace
