/*
 * Exercises the beat detector from captured samples to emitted beats, without real sound hardware
 * or real time. A test builds a Fixture, optionally stores settings, and then asks it for the
 * detector, which loads those settings. Ticks hand sample blocks to the detector: they are
 * transformed to a spectrum, a band of it becomes a level, and a level over the threshold may
 * become a beat. The tests read results from the detector's public captions and colours and from
 * the recording pages, scheduler, playbacks and wave input. Settings must be stored before the
 * load that is meant to see them.
 */
#include "audioFixture.h"
#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace audioTest;

namespace {
// The cast is unchecked, so it holds only while the shell's timers are FakeTickTimer objects,
// which can be fired by hand.
FakeTickTimer& fake(TickTimer& t) { return static_cast<FakeTickTimer&>(t); }
QString setting(const Fixture& f, const char* key) {
    return miscGlobalFunctions::readIniValue(f.ini(), QStringLiteral("Audio Trigger"), QLatin1String(key),
                                             QStringLiteral("<none>"));
}
// Call this before f.detector(): a value stored later is not seen until the detector is unloaded
// and loaded again.
void store(const Fixture& f, const char* key, const char* value) {
    miscGlobalFunctions::writeIniValue(f.ini(), QStringLiteral("Audio Trigger"), QLatin1String(key),
                                       QLatin1String(value));
}
} // namespace

// ---- Capture -------------------------------------------------------------------------------------------

TEST(AudioCapture, startAndStopSwitchTheDeviceTheTimersAndTheWindow) {
    Fixture f;
    BeatDetector& d = f.detector();
    EXPECT_EQ(d.deviceItems, QStringList{QStringLiteral("Line In")});
    EXPECT_EQ(d.devicesCaption, QStringLiteral("Sound Device"));
    d.DevicesBox_MenuClick(0);
    EXPECT_EQ(setting(f, "SoundCard"), QStringLiteral("Line In")) << "written at once";
    // Switched on by hand because a fresh load leaves emulation off. Otherwise the check after the
    // start would pass even if starting capture never touched this timer.
    d.hiTime1().setEnabled(true);
    d.StartButton_Click();
    EXPECT_TRUE(f.engine->listening());
    EXPECT_FALSE(d.hiTime1().enabled());
    EXPECT_EQ(d.startCaption, QStringLiteral("Stop Audio In"));
    EXPECT_EQ(d.startColour, beatColours::green);
    EXPECT_FALSE(d.devicesEnabled);
    EXPECT_TRUE(d.skipEnabled);
    d.startForMatrix(); // already running: nothing
    // The count of opens, not just the open state, shows that the second start did not reopen the
    // device.
    EXPECT_EQ(f.wave.opens, 1);

    d.StartButton_Click();
    EXPECT_FALSE(f.wave.isOpen());
    EXPECT_FALSE(d.timer1().enabled());
    EXPECT_TRUE(d.hiTime1().enabled()) << "beat emulation takes over";
    EXPECT_EQ(d.startCaption, QStringLiteral("Start Audio In"));
    EXPECT_EQ(d.startColour, beatColours::red);
    EXPECT_TRUE(d.devicesEnabled);
    EXPECT_FALSE(d.skipEnabled);

    d.startForMatrix();
    EXPECT_TRUE(f.engine->listening());
    d.DoStop(); // from elsewhere: the skip buttons stay as they were
    EXPECT_TRUE(d.skipEnabled);
}

TEST(AudioCapture, aDeviceThatDoesNotOpenWarnsAndTheNextTickStopsTheTimer) {
    Fixture f;
    // Must be set before the start, because the device is opened during the click.
    f.wave.refuseOpen = true;
    BeatDetector& d = f.detector();
    d.DevicesBox_MenuClick(0);
    d.StartButton_Click();
    ASSERT_EQ(f.t.prompts().messages.size(), 1u);
    EXPECT_EQ(f.t.prompts().messages[0], QStringLiteral("Wave input device didn't open. Souncard may be busy with "
                                                         "another apllication.   Index: 0 Device Name: Line In"));
    EXPECT_EQ(d.startCaption, QStringLiteral("Start Audio In"));
    // A failed open still leaves the capture timer running. The following tick finds no open
    // device and switches it off before any spectrum is sent, hence the count of 0 below.
    EXPECT_TRUE(d.timer1().enabled());
    f.tick(loud());
    EXPECT_FALSE(d.timer1().enabled());
    EXPECT_EQ(f.playbacks.spectra, 0);
}

TEST(AudioCapture, aSavedSoundCardThatMatchesNoDeviceLeavesTheCaption) {
    Fixture f;
    store(f, "SoundCard", "USB Mic");
    EXPECT_EQ(f.detector().devicesCaption, QStringLiteral("Sound Device"));
    Fixture g;
    // Blanks around the stored name do not prevent the match, and the caption shows the device's
    // name without them.
    store(g, "SoundCard", "  Line In ");
    EXPECT_EQ(g.detector().devicesCaption, QStringLiteral("Line In"));
}

TEST(AudioCapture, eachCompletedBlockIsTransformedOnceAndHandedOn) {
    Fixture f;
    BeatDetector& d = f.listening(); // its first tick queued a block, nothing recorded yet
    EXPECT_EQ(f.playbacks.spectra, 1);
    // The list handed on has 1025 entries, one more than the 1024 values of the transform. That
    // extra entry, index 1024, stays 0, as checked below.
    EXPECT_EQ(f.playbacks.lastSize, 1025u);
    EXPECT_TRUE(d.isBufferQueued());
    f.tick(cosineAtBin(20, 10000));
    EXPECT_EQ(f.playbacks.spectra, 2);
    const std::vector<float> s = d.spectrum();
    // A cosine on its own bin sums to about 512 x 10000 / 2 = 2,560,000, so 1e6 is passed with
    // room to spare.
    EXPECT_GT(std::fabs(s[20]), 1e6);
    EXPECT_EQ(s[1024], 0.0f);
    // Still being recorded: the last spectrum stands, nothing is sent.
    fake(d.timer1()).fire();
    // Firing the timer directly, unlike f.tick, completes no block, so the detector has nothing
    // new to transform.
    EXPECT_EQ(f.playbacks.spectra, 2);
    EXPECT_EQ(d.spectrum(), s);
    // Capture fills just the first 512 of the 1024 samples. The second half must stay zero,
    // because the level figures in the band tests depend on that padding.
    for (size_t i = 512; i < 1024; ++i) ASSERT_EQ(d.samples()[i], 0) << i;
    EXPECT_EQ(f.engine->spectrum(), s) << "the service hands out the same spectrum";
}

TEST(AudioCapture, aReenteredTickReturnsAndAFailingCalleeDoesNotStopListening) {
    Fixture f;
    BeatDetector& d = f.listening();
    int reentered = 0;
    // The callback runs inside the tick that found the beat, so the busy flag is still set when
    // the timer fires again.
    f.pages.onBeat = [&] {
        ++reentered;
        fake(d.timer1()).fire(); // a callee that lets the timer in again
    };
    f.tick(loud());
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(f.pages.beats.size(), 1u) << "the inner tick did nothing";
    EXPECT_TRUE(d.timer1().enabled());
    EXPECT_FALSE(d.isTickBusy());

    // The exception leaves the callee in the middle of a tick. The busy flag must be cleared on
    // that path too, or each later tick would return at once as if re-entered and the detector
    // would go deaf.
    f.pages.onBeat = [] { throw std::runtime_error("page gone"); };
    // 500 ms lies beyond the 400 ms lockout, so this loud block counts as a new beat and really
    // reaches the throwing callback.
    f.tick(loud(), 500);
    EXPECT_EQ(f.pages.beats.size(), 2u);
    EXPECT_TRUE(d.timer1().enabled());
    EXPECT_FALSE(d.isTickBusy());
    EXPECT_EQ(d.startCaption, QStringLiteral("Stop Audio In"));
    f.tick(loud(), 500);
    EXPECT_EQ(f.pages.beats.size(), 3u) << "the next tick still analyses";
}

// ---- Band, level and threshold -----------------------------------------------------------------------

TEST(BeatBand, theLevelIsTheScaledMeanOfTheBandsBins) {
    // A constant c gives c in every odd bin and 0 in the even ones.
    struct Case { int32_t start, width, sensitivity; double level; };
    // The band includes both ends, so a width of 8 covers nine bins. For the first case the mean
    // is 4 x 900 / 9 = 400, and the level is 200 / 300 x 2 x 400, about 533, which the meter shows
    // as 5.
    for (const Case c : {Case{6, 8, 200, 200.0 / 300 * 2 * (4 * 900.0 / 9)},     // bins 6..14: 4 odd of 9
                         Case{7, 1, 300, 300.0 / 300 * 2 * (900.0 / 2)},           // 7 and 8
                         Case{8, 2, 600, 600.0 / 300 * 2 * (900.0 / 3)},           // 8..10
                         Case{110, 15, 1000, 1000.0 / 300 * 2 * (8 * 900.0 / 16)}}) { // 110..125
        Fixture f;
        BeatDetector& d = f.listening();
        d.setBandStart(c.start);
        d.setBandWidth(c.width);
        d.setSensitivity(c.sensitivity);
        f.tick(constant(900));
        EXPECT_NEAR(d.level(), c.level, c.level * 0.01) << c.start;
        EXPECT_EQ(d.volBar, int32_t(std::lround(d.level() / 100)));
        EXPECT_EQ(d.thresholdInUse(), 2500);
    }
}

// A band that sums to nothing leaves the results of the previous tick in place rather than
// dropping them to 0. The new threshold of 7000 is therefore stored but not yet used for
// detection.
TEST(BeatBand, aSilentBandKeepsTheLevelMeterAndThreshold) {
    Fixture f;
    BeatDetector& d = f.listening();
    f.tick(constant(900));
    const double level = d.level();
    const int32_t meter = d.volBar;
    d.setThreshold(7000);
    f.tick(silence());
    EXPECT_EQ(d.level(), level);
    EXPECT_EQ(d.volBar, meter);
    EXPECT_EQ(d.thresholdInUse(), 2500) << "taken only with a level";
}

TEST(BeatBand, theMeterClipsAt20000AndTheLightGoesOutAgain) {
    Fixture f;
    BeatDetector& d = f.listening();
    d.setSensitivity(1000);
    // The meter shows a hundredth of the level, here around 60,000, which is far over its limit.
    // It stops at 19999 and the clip light turns red.
    f.tick(cosineAtBin(10, 30000)); // about 6 million
    EXPECT_EQ(d.volBar, 19999);
    EXPECT_EQ(d.clipColour, beatColours::red);
    // At this sensitivity the level is 1000 / 300 x 2 x 400, about 2667, so the meter falls to 27
    // and the light is reset.
    f.tick(constant(900));
    EXPECT_LT(d.volBar, 100);
    EXPECT_EQ(d.clipColour, beatColours::black);
}

TEST(BeatBand, theAutomaticThresholdFollowsTheLevel) {
    Fixture f;
    // "Threshold" holds the automatic adjustment switch; the number itself is kept under
    // "ThresholdNum".
    store(f, "Threshold", "True");
    BeatDetector& d = f.listening();
    EXPECT_TRUE(d.autoAdjustChecked);
    EXPECT_EQ(d.threshold, 2500);
    // The tone gives a level above one million, while the limit for raising is 2500 x 100 + 200000
    // = 450,000.
    f.tick(cosineAtBin(10, 30000)); // a level above 2500 x 100 + 200000
    EXPECT_EQ(d.threshold, 2555);
    f.tick(cosineAtBin(10, 30000));
    EXPECT_EQ(d.threshold, 2610) << "55 a tick";
    EXPECT_EQ(d.thresholdLabel, QStringLiteral("26.10"));
    d.setThreshold(2500);
    f.tick(constant(1)); // a level near 0: 2500 x 100 - 250000 is not above it
    EXPECT_EQ(d.threshold, 2500);
    // The lower limit is now 3000 x 100 - 250000 = 50,000. A constant of 1 gives a level of about
    // 0.6, which is below it, so the threshold comes down.
    d.setThreshold(3000);
    f.tick(constant(1));
    EXPECT_EQ(d.threshold, 2985) << "15 down a tick";
}

// ---- Beats ---------------------------------------------------------------------------------------------

TEST(Beats, aLoudBandBeatsAtMostEvery400MsAndReachesThePagesAndTheScheduler) {
    Fixture f;
    BeatDetector& d = f.listening();
    // Each tick advances the clock by 20 ms. A gap of exactly 400 ms is still locked out, so beats
    // come 21 ticks apart, on ticks 1, 22, 43, 64 and 85. The last tick of the loop is thus the
    // fifth beat.
    for (int i = 0; i < 85; ++i) f.tick(loud()); // 1.7 seconds, loud throughout
    ASSERT_EQ(f.pages.beats.size(), 5u);
    for (size_t i = 1; i < f.pages.beats.size(); ++i) EXPECT_EQ(f.pages.beats[i] - f.pages.beats[i - 1], 420);
    EXPECT_EQ(f.schedule.triggers, 5);
    EXPECT_EQ(d.bpmColour, beatColours::blue) << "the last tick was a beat";
    // The button goes black after more than 5 ticks without a candidate.
    for (int i = 0; i < 5; ++i) f.tick(quiet());
    EXPECT_EQ(d.bpmColour, beatColours::blue);
    // This is the sixth quiet tick, the first one that makes the count greater than 5.
    f.tick(quiet());
    EXPECT_EQ(d.bpmColour, beatColours::black);
}

TEST(Beats, aQuietBandOrABlockNotQueuedIsNoCandidate) {
    Fixture f;
    BeatDetector& d = f.listening();
    for (int i = 0; i < 30; ++i) f.tick(quiet());
    EXPECT_TRUE(f.pages.beats.empty());
    f.tick(loud());
    EXPECT_EQ(f.pages.beats.size(), 1u);
    f.wave.close(); // the device lost its block: nothing is being recorded
    // The 1000 ms step puts the lockout out of the question: the missing beat can come only from
    // the block that was not queued.
    f.tick(loud(), 1000);
    EXPECT_FALSE(d.isBufferQueued());
    EXPECT_EQ(f.pages.beats.size(), 1u);
}

TEST(Beats, theSkipLetsEveryTargetThCandidateTickThrough) {
    struct Case { int button; int32_t target; int64_t gap; };
    // With target 0 every candidate tick is a beat; after a beat the next
    // comes at the target-th candidate tick (ticks after the 400 ms lockout).
    for (const Case c : {Case{0, 0, 420}, Case{1, 16, 420 + 15 * 20}, Case{2, 32, 420 + 31 * 20}}) {
        // With button 1 the lockout ends at 420 ms and that tick counts as the first candidate.
        // Fifteen more ticks reach the sixteenth, so the gap is 420 + 300 = 720 ms.
        Fixture f;
        BeatDetector& d = f.listening();
        d.cmdSkip_Click(c.button);
        EXPECT_EQ(d.skipTargetValue(), c.target);
        EXPECT_EQ(d.skipColours[size_t(c.button)], beatColours::red);
        EXPECT_EQ(d.skipColours[size_t((c.button + 1) % 5)], beatColours::darkGrey);
        // The longest gap is 1040 ms, or 52 ticks, so 200 ticks leave room for the three beats
        // needed below.
        for (int i = 0; i < 200; ++i) f.tick(loud());
        ASSERT_GE(f.pages.beats.size(), 3u) << c.target;
        EXPECT_EQ(f.pages.beats[2] - f.pages.beats[1], c.gap) << c.target;
    }
}

// The text and the target in use are separate. Typing changes the text, and a click turns it into
// a target: 4 becomes 32, and text that is no number becomes 0. A key press resets the text but
// leaves the target alone.
TEST(Beats, theSkipBoxAppliesOnlyWhenClicked) {
    Fixture f;
    BeatDetector& d = f.detector();
    d.setSkipText(QStringLiteral("4"));
    EXPECT_EQ(d.skipTargetValue(), 0);
    d.Combo1_Click();
    EXPECT_EQ(d.skipTargetValue(), 32);
    d.Combo1_KeyDown();
    EXPECT_EQ(d.skipText, QStringLiteral("0"));
    EXPECT_EQ(d.skipTargetValue(), 32);
    d.setSkipText(QStringLiteral("lots"));
    d.Combo1_Click();
    EXPECT_EQ(d.skipTargetValue(), 0);
}

// ---- Tempo ---------------------------------------------------------------------------------------------

TEST(Tempo, theRingOfEightAveragesTheIntervalsBetweenBeats) {
    Fixture f;
    BeatDetector& d = f.listening();
    // Beats every 600 ms (100 per minute): a loud tick, then quiet ones.
    auto beatAfter = [&](int64_t ms) {
        // For 600 ms this runs 29 quiet ticks, and the loud one is the thirtieth, so the beat
        // falls exactly ms after the previous one.
        for (int64_t t = 20; t < ms; t += 20) f.tick(quiet());
        f.tick(loud());
    };
    f.tick(loud());
    EXPECT_EQ(d.bpmCaption, QStringLiteral("120 BPM")) << "the first beat stores no interval";
    EXPECT_EQ(d.getBpm(), 120.0f);
    beatAfter(600);
    // Slot 1 takes 100; slots 2..7 hold 120 and slot 0 holds 0, over 8.
    EXPECT_FLOAT_EQ(d.getBpm(), (100.0f + 6 * 120.0f) / 8);
    // The average is 820 / 8 = 102.5, and its two uses round differently: the caption goes up to
    // 103, while the fade time goes to the even 102.
    EXPECT_EQ(d.bpmCaption, QStringLiteral("103 BPM"));
    EXPECT_EQ(f.playbacks.fadeTimes.back(), 102) << "step trigger: the tempo at every beat, rounded to even";
    for (int i = 0; i < 7; ++i) beatAfter(600);
    EXPECT_FLOAT_EQ(d.getBpm(), 100.0f) << "slot 0 is written by the eighth interval";
    // 500 ms is 120 per minute. It overwrites slot 1, the oldest of the eight values of 100.
    beatAfter(500);
    EXPECT_FLOAT_EQ(d.getBpm(), (7 * 100.0f + 120.0f) / 8);
}

TEST(Tempo, averagingSendsTheTempoEveryEighthInterval) {
    Fixture f;
    store(f, "Trigger Type", "bpmWithEmulation");
    f.listening();
    f.tick(loud());
    // Sixteen intervals go round the ring twice. Starting at slot 1, slot 7 is written by the 7th
    // and the 15th interval, which gives the two sends expected below.
    for (int i = 0; i < 16; ++i) {
        for (int t = 0; t < 29; ++t) f.tick(quiet());
        f.tick(loud());
    }
    EXPECT_EQ(f.pages.beats.size(), 17u);
    EXPECT_EQ(f.playbacks.fadeTimes.size(), 2u) << "at ring slot 7 only";
}

TEST(Tempo, bpmAdjustDecaysATenthPerTickWhenBeatsStop) {
    Fixture f;
    store(f, "Trigger Type", "bpmAdjust");
    BeatDetector& d = f.listening();
    f.tick(loud());
    // No beat since the load: the two ticks so far decayed before the beat.
    EXPECT_FLOAT_EQ(d.getBpm(), 120.0f * 0.9f * 0.9f);
    const float atBeat = d.getBpm();
    // Drops the tempos sent by the decay before the beat, so that the checks below see only what
    // follows it.
    f.playbacks.fadeTimes.clear();
    for (int t = 0; t < 32; ++t) f.tick(quiet()); // 640 ms after the beat: not yet
    EXPECT_TRUE(f.playbacks.fadeTimes.empty());
    // This tick comes 660 ms after the beat and is the first to decay. 97.2 falls to 87.48 and
    // then 78.73, sent as 87 and 79.
    f.tick(quiet());
    EXPECT_FLOAT_EQ(d.getBpm(), atBeat * 0.9f);
    f.tick(quiet());
    EXPECT_FLOAT_EQ(d.getBpm(), atBeat * 0.9f * 0.9f);
    EXPECT_EQ(f.playbacks.fadeTimes, (std::vector<int32_t>{87, 79}));
    EXPECT_EQ(d.bpmCaption, QStringLiteral("79 BPM"));
    // The value passes below 10 at the 22nd decay, at about 9.57, and stays there. The sending
    // does not stop with it: 2 + 40 ticks give 42 sends.
    for (int t = 0; t < 40; ++t) f.tick(quiet());
    EXPECT_LE(d.getBpm(), 10.0f);
    EXPECT_GT(d.getBpm(), 9.0f) << "stops at 10 or less";
    EXPECT_EQ(f.playbacks.fadeTimes.size(), 42u) << "the tempo is sent at every decaying tick";

    Fixture skipping;
    store(skipping, "Trigger Type", "bpmAdjust");
    // The skip is set before listening starts. Otherwise the ticks before the first beat would
    // already have lowered the 120 expected below.
    skipping.detector().cmdSkip_Click(1);
    BeatDetector& s = skipping.listening();
    skipping.tick(loud());
    for (int t = 0; t < 50; ++t) skipping.tick(quiet());
    EXPECT_EQ(s.getBpm(), 120.0f) << "no decay with a skip";
}

TEST(Tempo, emulatedBeatsFollowTheTempoInStepsOf60Ms) {
    struct Case { int32_t tempo; int ticksPerBeat; };
    // 120: 0.48 s < 0.5 s, so the ninth tick; 100: exactly the tenth.
    for (const Case c : {Case{120, 9}, Case{100, 10}, Case{225, 5}}) {
        Fixture f;
        BeatDetector& d = f.detector();
        d.hsldrTempo_Scroll(c.tempo);
        EXPECT_EQ(d.bpmCaption, QString::number(c.tempo) + QStringLiteral(" BPM"));
        EXPECT_TRUE(d.hiTime1().enabled());
        // For 225 per minute the period is about 267 ms: four steps of 60 ms make 240, too early,
        // so the beat waits for the fifth at 300 ms.
        for (int i = 0; i < c.ticksPerBeat * 3; ++i) f.emulationTick();
        ASSERT_EQ(f.pages.beats.size(), 3u) << c.tempo;
        EXPECT_EQ(f.pages.beats[1] - f.pages.beats[0], 60 * c.ticksPerBeat);
        EXPECT_EQ(f.schedule.triggers, 3);
        EXPECT_EQ(f.playbacks.fadeTimes.back(), c.tempo);
        // At 120 the emulated beats are 540 ms apart, about 111 per minute. Were they measured
        // like captured beats, the tempo would drift away from the one that was set.
        EXPECT_FLOAT_EQ(d.getBpm(), float(c.tempo)) << "emulation leaves the tempo";
    }
}

// The mouse button frames the tap: pressing it halts emulation, and releasing it stops capture and
// lets emulation run. The first tap just marks the time, so the caption still reads 120.
TEST(Tempo, aTapStopsCaptureAndEmulationFollowsTheTappedTempo) {
    Fixture f;
    BeatDetector& d = f.listening();
    d.cmdBPM_MouseDown();
    EXPECT_EQ(d.bpmColour, beatColours::darkBlue);
    EXPECT_FALSE(d.hiTime1().enabled());
    f.engine->tapTempo();
    d.cmdBPM_MouseUp();
    EXPECT_FALSE(f.engine->listening());
    EXPECT_TRUE(d.hiTime1().enabled());
    EXPECT_EQ(d.bpmCaption, QStringLiteral("120 BPM"));
    for (int i = 0; i < 10; ++i) f.emulationTick(); // 600 ms later
    f.engine->tapTempo();
    // 600 ms between the taps is 100 per minute, stored in the same ring as captured intervals,
    // with slot 0 still holding 0. The emulated beats in between add nothing to it.
    EXPECT_FLOAT_EQ(d.getBpm(), (100.0f + 6 * 120.0f) / 8);
    f.engine->stopBeatEmulation();
    EXPECT_FALSE(d.hiTime1().enabled());
    const size_t beats = f.pages.beats.size();
    for (int i = 0; i < 30; ++i) f.emulationTick();
    EXPECT_EQ(f.pages.beats.size(), beats) << "Stop Beat";
    Fixture g;
    // The period is 3 s, so the beat comes at the 50th step, and the ten steps left do not reach a
    // second one.
    g.detector().hsldrTempo_Scroll(20);
    for (int i = 0; i < 60; ++i) g.emulationTick();
    EXPECT_EQ(g.pages.beats.size(), 1u) << "20 per minute: one beat in 3.6 s";
}

// ---- Settings ------------------------------------------------------------------------------------------

TEST(AudioSettings, aMissingSectionGivesTheDefaults) {
    Fixture f;
    BeatDetector& d = f.detector();
    EXPECT_EQ(d.timer1().interval(), 15);
    EXPECT_EQ(d.responseChecked, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(d.triggerTypeChecked, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(d.manualAdjustChecked);
    EXPECT_FALSE(d.autoAdjustChecked);
    EXPECT_TRUE(d.styleChecked[0]);
    EXPECT_EQ(d.bandStart, 6);
    EXPECT_EQ(d.bandWidth, 8);
    EXPECT_EQ(d.threshold, 2500);
    EXPECT_EQ(d.sensitivity, 200);
    EXPECT_EQ(d.skipText, QStringLiteral("0"));
    EXPECT_EQ(d.bandLabel, QStringLiteral("60 Hz"));
    // Labels count 10 Hz to a bin: the start is 6 x 10 = 60 Hz, and the end is (6 + 8) x 10 = 140
    // Hz.
    EXPECT_EQ(d.rangeLabel, QStringLiteral("--- 140 Hz"));
    EXPECT_EQ(d.thresholdLabel, QStringLiteral("25.00"));
    EXPECT_EQ(d.bpmCaption, QStringLiteral("120 BPM"));
    EXPECT_TRUE(d.loadSucceeded());
}

TEST(AudioSettings, storedValuesAreReadAndWrittenBack) {
    Fixture f;
    for (auto [k, v] : {std::pair{"Response", "lowTimer"}, {"Trigger Type", "bpmAdjust"}, {"Threshold", "True"},
                        {"Music Style", "rStyle"}, {"Range", "3"}, {"Frequency", "20"}, {"ThresholdNum", "9000"},
                        {"Sensitivity", "700"}, {"SoundCard", "Line In"}})
        store(f, k, v);
    BeatDetector& d = f.detector();
    EXPECT_EQ(d.timer1().interval(), 30);
    EXPECT_TRUE(d.triggerTypeChecked[1]);
    EXPECT_TRUE(d.autoAdjustChecked);
    EXPECT_TRUE(d.styleChecked[2]) << "Rap";
    // Choosing this style from the menu would set a band start of 4 and a skip target of 16.
    // Loading it only ticks the item, so the stored start of 20 survives and the skip stays 0.
    EXPECT_EQ(d.bandStart, 20) << "the band comes from Frequency, not the style";
    EXPECT_EQ(d.skipTargetValue(), 0);
    EXPECT_EQ(d.bandWidth, 3);
    EXPECT_EQ(d.threshold, 9000);
    EXPECT_EQ(d.sensitivity, 700);
    EXPECT_EQ(d.devicesCaption, QStringLiteral("Line In"));
    d.setBandWidth(5);
    d.responseClick(3);
    EXPECT_EQ(d.timer1().interval(), 3);
    EXPECT_EQ(setting(f, "Response"), QStringLiteral("lowTimer")) << "not saved at once";
    EXPECT_TRUE(d.Form_Unload());
    EXPECT_EQ(setting(f, "Response"), QStringLiteral("xtremeTimer"));
    EXPECT_EQ(setting(f, "Range"), QStringLiteral("5"));
    EXPECT_EQ(setting(f, "Music Style"), QStringLiteral("rStyle"));
    EXPECT_EQ(setting(f, "SoundCard"), QStringLiteral("Line In"));
}

TEST(AudioSettings, anUnknownResponseTicksNothingAndIsWrittenBackUnchanged) {
    Fixture f;
    store(f, "Response", "warpTimer");
    BeatDetector& d = f.detector();
    EXPECT_EQ(d.responseChecked, (std::array<bool, 4>{}));
    // No item matched, so none set its interval; a missing key would have given 15. The unload
    // must write back the name that was read, since the ticks no longer say which it was.
    EXPECT_EQ(d.timer1().interval(), 20);
    d.Form_Unload();
    EXPECT_EQ(setting(f, "Response"), QStringLiteral("warpTimer"));
}

TEST(AudioSettings, aSliderValueThatIsNoNumberTakesTheFallback) {
    for (const char* key : {"Range", "Frequency", "ThresholdNum", "Sensitivity"}) {
        Fixture f;
        // The response is applied before the sliders are parsed. When a bad number triggers the
        // fallback, Medium is already ticked with its 20 ms; the fallback adds a tick at High but
        // changes neither the timer nor the name.
        store(f, "Response", "medTimer");
        store(f, key, "loud");
        BeatDetector& d = f.detector();
        EXPECT_FALSE(d.loadSucceeded()) << key;
        EXPECT_EQ(d.bandStart, 60) << key;
        EXPECT_EQ(d.threshold, 500) << key;
        EXPECT_EQ(d.bandWidth, 8) << key << ": within the slider's range";
        EXPECT_TRUE(d.responseChecked[2] && d.responseChecked[1]) << "ticks only: Medium stays";
        EXPECT_EQ(d.timer1().interval(), 20);
        EXPECT_TRUE(d.styleChecked[4] && d.triggerTypeChecked[1] && d.autoAdjustChecked);
        EXPECT_EQ(d.responseName, QStringLiteral("medTimer"));
        EXPECT_TRUE(f.t.prompts().messages.isEmpty());
    }
}

TEST(AudioSettings, menuItemsSaveAtOnceOnlyWhereMarked) {
    struct Case { const char* what; std::function<void(BeatDetector&)> click; bool saved; };
    const Case cases[] = {
        {"bpmAdjust", [](BeatDetector& d) { d.triggerTypeClick(1); }, true},
        {"bpmWithEmulation", [](BeatDetector& d) { d.triggerTypeClick(2); }, true},
        {"stepTrigger", [](BeatDetector& d) { d.triggerTypeClick(0); }, false},
        {"autoAdjust", [](BeatDetector& d) { d.autoAdjust_Click(); }, true},
        {"manualAdjust", [](BeatDetector& d) { d.manualAdjust_Click(); }, false},
        {"Brumal", [](BeatDetector& d) { d.styleClick(5); }, true},
        {"Country", [](BeatDetector& d) { d.styleClick(6); }, true},
        {"House", [](BeatDetector& d) { d.styleClick(3); }, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.click(f.detector());
        // The presence of "Response" serves as the sign of a save, because a saving menu item
        // writes it even when another setting was clicked.
        EXPECT_EQ(setting(f, "Response") != QStringLiteral("<none>"), c.saved) << c.what;
        EXPECT_EQ(setting(f, "Range"), QStringLiteral("<none>")) << c.what << ": the sliders wait for the unload";
    }
}

TEST(AudioSettings, musicStylesSetTheBandStartAndTheSkip) {
    struct Case { int item; int32_t start; int32_t target; };
    for (const Case c : {Case{0, 6, 0}, Case{1, 9, 0}, Case{2, 4, 16}, Case{3, 8, 0}, Case{4, 6, 0}, Case{5, 9, 0},
                         Case{6, 5, 8}, Case{7, 5, 0}}) {
        Fixture f;
        BeatDetector& d = f.detector();
        // A width that differs from the default of 8 shows that a style leaves the width alone.
        d.setBandWidth(12);
        d.styleClick(c.item);
        EXPECT_EQ(d.bandStart, c.start) << c.item;
        EXPECT_EQ(d.skipTargetValue(), c.target) << c.item;
        EXPECT_EQ(d.bandWidth, 12);
        EXPECT_EQ(d.musicStyleName, BeatDetector::styleItems[c.item]);
        EXPECT_EQ(std::count(d.styleChecked.begin(), d.styleChecked.end(), true), 1);
        EXPECT_EQ(d.bandLabel, QString::number(c.start * 10) + QStringLiteral(" Hz"));
    }
}

// The window's controls and timers go with it: a load after an unload starts
// from the window as built, whatever the last one left, and the unloaded
// window emulates no beats.
TEST(AudioSettings, aReloadStartsFromTheBuiltWindowAndTheUnloadStopsItsTimers) {
    Fixture f;
    store(f, "Response", "lowTimer");
    store(f, "Sensitivity", "700");
    BeatDetector& d = f.detector();
    d.DevicesBox_MenuClick(0);
    d.StartButton_Click();
    d.StartButton_Click(); // stopped: beats are emulated
    ASSERT_TRUE(d.hiTime1().enabled());
    ASSERT_TRUE(d.Form_Unload());
    EXPECT_FALSE(d.hiTime1().enabled()) << "no beats from a window that is gone";
    EXPECT_FALSE(d.timer1().enabled());
    const size_t beats = f.pages.beats.size();
    for (int i = 0; i < 20; ++i) fake(d.hiTime1()).fire();
    EXPECT_EQ(f.pages.beats.size(), beats);

    // This name ticks no item by itself, so a tick at High can come only from the fallback, and
    // one at Low only from state left by the previous load.
    store(f, "Response", "warpTimer");
    store(f, "SoundCard", "USB Mic");
    store(f, "Frequency", "loud");
    BeatDetector& again = f.detector();
    EXPECT_FALSE(again.loadSucceeded());
    EXPECT_EQ(again.responseChecked, (std::array<bool, 4>{false, false, true, false}))
        << "Low is no longer ticked; the fallback ticks High";
    EXPECT_EQ(again.timer1().interval(), 20);
    EXPECT_FALSE(again.hiTime1().enabled());
    // The file still holds 700, so 200 shows both that the old slider value is gone and that
    // loading gave up at "Frequency" before it reached this key.
    EXPECT_EQ(again.sensitivity, 200) << "not read before the fallback: as built";
    EXPECT_EQ(again.devicesCaption, QStringLiteral("Sound Device"));
    EXPECT_EQ(again.startColour, beatColours::none);
}

// The program's shutdown unloads a loaded window, shown or not: a detector
// loaded for a playback's tempo writes its settings at the quit as well,
// here mending the band start the fallback replaced.
TEST(AudioSettings, theQuitWritesTheSettingsOfADetectorLoadedWithoutItsWindow) {
    Fixture f;
    store(f, "Frequency", "loud");
    {
        // The inner scope stands for one run of the program. The settings are written when this
        // engine is destroyed at the closing brace, so the checks have to come after it.
        AudioEngine quitting;
        // Asking for the tempo is what loads the detector here; nothing opens its window.
        EXPECT_DOUBLE_EQ(shell().audio().beatDetectorBpm(), 120.0);
    }
    EXPECT_EQ(setting(f, "Frequency"), QStringLiteral("60"));
    EXPECT_EQ(setting(f, "Response"), QStringLiteral("highTimer"));
    EXPECT_EQ(setting(f, "SoundCard"), QStringLiteral("Sound Device"));
}

// Unloading while listening takes two calls. The first saves the settings, stops capture and
// returns false with the detector still loaded; the second finds capture stopped and completes.
TEST(AudioSettings, closingWhileListeningStopsAndStaysThenUnloads) {
    Fixture f;
    BeatDetector& d = f.listening();
    EXPECT_FALSE(d.Form_Unload());
    EXPECT_FALSE(f.wave.isOpen());
    EXPECT_TRUE(d.loaded());
    EXPECT_EQ(setting(f, "Range"), QStringLiteral("8")) << "every key, even when the close is refused";
    // Spoils the saved value so that the last check proves the second unload writes again.
    store(f, "Range", "2");
    EXPECT_TRUE(d.Form_Unload());
    EXPECT_FALSE(d.loaded());
    EXPECT_EQ(setting(f, "Range"), QStringLiteral("8"));
}
