// What a playback puts on the main window (step, times, lock, command,
// scene), the times it takes from there, and the manual crossfade through
// the fade progress sliders.

#include "engineFixture.h"

#include <map>

using namespace engineTest;

namespace {

class MainDisplayTest : public EngineTest {
protected:
    playbackTest::FakeMainWindow& main = playbackTest::fake<MainWindowService, playbackTest::FakeMainWindow>();
    std::map<int, QString>& boxes = main.boxes;     // the main window's time boxes
    std::map<int, float>& barMaxima = main.barMaxima; // its progress bars
    QString& command = main.command;
    QString& scene = main.scene;
    bool& programmingEnabled = main.programmingEnabled;
    int& lockCalls = main.lockCalls;
    QString stepText() const { return main.stepTexts.isEmpty() ? QString() : main.stepTexts.back(); }

    MainDisplayTest() {
        main.boxesShown = true;
        load({{0}, {0}, {0}}, 2.0f, 0.5f);
        m.currentPlayback = 1;
    }
    void mainBoxes(std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* t : texts) boxes[i++] = QString::fromLatin1(t);
    }
};

TEST_F(MainDisplayTest, currentDeskPlaybackShowsItsStepOnTheMainWindow) {
    eng.state.currentStep = 2;
    eng.state.nextScenes[2] = 3;
    eng.state.stepCommands[2] = QStringLiteral("4,2");
    eng.showFadetimeOnMain();
    EXPECT_EQ(stepText(), QLatin1String("2:3"));
    EXPECT_EQ(boxes[0], QLatin1String("2"));
    EXPECT_EQ(boxes[1], QLatin1String("0.5"));
    EXPECT_EQ(boxes[5], QLatin1String("3"));
    EXPECT_EQ(command, QLatin1String("Goto Step"));
    EXPECT_EQ(scene, QLatin1String("Scene 2"));
}

TEST_F(MainDisplayTest, otherPlaybacksAndHighNumbersLeaveTheTimeBoxesAlone) {
    eng.state.currentStep = 1;
    m.currentPlayback = 2;
    eng.showFadetimeOnMain();
    EXPECT_TRUE(stepText().isEmpty());
    // Playback 9 is current but not one of the desk rows.
    eng.setMyPlayBackNumber(9);
    for (int c = 1; c <= 8; ++c) m.channelOwner[size_t(c)] = 9;
    m.currentPlayback = 9;
    eng.showFadetimeOnMain();
    EXPECT_EQ(stepText(), QLatin1String("1:3"));
    EXPECT_TRUE(boxes.empty());
}

// Auto GO is red while the step runs on by itself, black while it waits for
// GO, and the plain face while no step stands (nothing played yet, or
// released): a red face there told of a run that nothing makes.
TEST_F(MainDisplayTest, autoGoShowsWhetherTheStepStandingRunsOnByItself) {
    struct Case {
        int32_t step;
        bool stops;
        bool recorded; // a scene was just recorded
        std::vector<int32_t> faces;
    };
    const Case cases[] = {
        {1, false, false, {255}},
        {2, true, false, {0}},
        {0, false, false, {0x404040}},
        {0, false, true, {}}, // right after a recording it keeps what it showed
    };
    for (const Case& c : cases) {
        main.autoGoFaces.clear();
        eng.state.currentStep = c.step;
        eng.state.stepStops[size_t(std::max(c.step, 1))] = c.stops;
        eng.state.sceneJustRecorded = c.recorded;
        eng.showFadetimeOnMain();
        EXPECT_EQ(main.autoGoFaces, c.faces) << "step " << c.step;
    }
}

TEST_F(MainDisplayTest, priorityTenLocksTheProgrammingButtonsOnce) {
    eng.setPriority(10);
    eng.showFadetimeOnMain();
    eng.showFadetimeOnMain();
    EXPECT_FALSE(programmingEnabled);
    EXPECT_EQ(lockCalls, 1);
    eng.setPriority(5);
    eng.showFadetimeOnMain();
    EXPECT_TRUE(programmingEnabled);
}

TEST_F(MainDisplayTest, progressBarsNeverGetAZeroMaximum) {
    eng.state.currentStep = 1;
    eng.state.nextStep = 2;
    eng.calculateStepFadeValues();
    eng.refreshFadeProgress();
    EXPECT_EQ(barMaxima[0], 41.0f); // 2 s at 20 ticks a second, + 1
    EXPECT_EQ(barMaxima[2], 1.0f);  // no delay
    EXPECT_EQ(eng.state.pbFadeInMax, 40.0f);
}

TEST_F(MainDisplayTest, allStepsTakeTheMainTimesIncludingStepZero) {
    mainBoxes({"1.5", "2", "0.25", "0", "3", "2"});
    EXPECT_TRUE(eng.setFadeTimesFromMainDesk(true));
    for (int s = 0; s <= 3; ++s) {
        EXPECT_EQ(eng.state.fadeUpTimes[size_t(s)], 1.5f) << s;
        EXPECT_EQ(eng.state.sequenceFadeDownTimes[size_t(s)], 2.0f) << s;
        EXPECT_EQ(eng.state.followTimes[size_t(s)], 3.0f) << s;
        EXPECT_EQ(eng.state.nextScenes[size_t(s)], 2) << s;
    }
    EXPECT_EQ(eng.state.sceneNames[3], QLatin1String("Scene  3"));
    EXPECT_EQ(eng.state.fadeUpTimes[4], 0.0f);
}

TEST_F(MainDisplayTest, nextSceneIsKeptForMinusOneAndWhileRunning) {
    eng.state.currentStep = 1;
    eng.state.nextScenes[1] = 3;
    mainBoxes({"1", "1", "0", "0", "0", "-1"});
    eng.setFadeTimesFromMainDesk(false);
    EXPECT_EQ(eng.state.nextScenes[1], 3);
    mainBoxes({"1", "1", "0", "0", "0", "2"});
    eng.state.setRunning(true);
    eng.setFadeTimesFromMainDesk(false);
    EXPECT_EQ(eng.state.nextScenes[1], 3);
}

TEST_F(MainDisplayTest, aBoxThatIsNotANumberStopsThereAndSaysSo) {
    eng.state.currentStep = 1;
    mainBoxes({"4", "x", "0", "0", "0", "0"});
    EXPECT_FALSE(eng.setFadeTimesFromMainDesk(false));
    EXPECT_EQ(eng.state.fadeUpTimes[1], 4.0f);
    EXPECT_EQ(eng.state.fadeDownTimes[1], 0.5f);
}

TEST_F(MainDisplayTest, recordingAStepTakesTheMainTimesAndMarksTheSequenceChanged) {
    mainBoxes({"0.5", "0.75", "0", "0", "1", "0"});
    eng.state.currentStep = 3;
    m.sequenceChanged = false;
    eng.recordScene(true);
    EXPECT_TRUE(m.sequenceChanged);
    EXPECT_EQ(eng.state.stepCount, 4);
    EXPECT_EQ(eng.state.fadeUpTimes[4], 0.5f);
    EXPECT_EQ(eng.state.followTimes[4], 1.0f);
    // The main window's step tables grow to hold the new step.
    ASSERT_EQ(m.deskStepTables.fadeUp.size(), 9u);
    EXPECT_EQ(m.deskStepTables.fadeUp[1].size(), 6u);
    EXPECT_EQ(m.deskStepTables.nextScene[8].size(), 6u);
}

// A time box that is not a number does not stop REC + halfway, after the
// step was added and before its levels were stored: the look is recorded,
// the operator is told, and the step keeps the times read before the bad box.
TEST_F(MainDisplayTest, aTimeThatIsNotANumberStillRecordsTheLookAndSaysSo) {
    mainBoxes({"0.5", "x", "0", "0", "1", "0"});
    eng.state.currentStep = 3;
    m.channelOwner[dim1] = 1;
    m.channelOutput[dim1] = 180;
    eng.recordScene(true);
    EXPECT_EQ(eng.state.stepCount, 4);
    EXPECT_EQ(eng.state.stepValues(dim1, 4), 180);
    EXPECT_EQ(eng.state.fadeUpTimes[4], 0.5f);
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_EQ(t.prompts().messages[0], "A time on the main window is not a number; the step keeps its other times");
}

TEST_F(MainDisplayTest, fadeTimeSliderShowsItsTimeAndRestartsTheStepsTicks) {
    eng.state.currentStep = 1;
    eng.state.nextStep = 2;
    eng.setFadeTimeSliderValue(2500);
    EXPECT_EQ(boxes[0], QLatin1String("1.5"));
    EXPECT_EQ(boxes[1], QLatin1String("1.5"));
    EXPECT_EQ(eng.state.fadeUpTimes[1], 1.5f);
    EXPECT_EQ(eng.state.pbFadeInMax, 30.0f); // 1.5 s at 20 ticks a second
    EXPECT_EQ(eng.state.bpmText, QLatin1String(" 40")) << "the tempo label: a blank and 60 / 1.5";
    EXPECT_EQ(eng.state.bpm, 40);
    // While the main window's slider is held, a running playback's own
    // times follow as well.
    bool& held = main.fadeHeld;
    held = true;
    eng.state.setRunning(true);
    eng.state.useSequenceFadeTime = false;
    eng.setFadeTimeSliderValue(5000);
    EXPECT_EQ(eng.state.sequenceFadeUpTimes[3], 3.0f);
}

// The band's tempo button reads the window's tempo label with " BPM" after
// it: the fade-time slider's tempo (a blank before it) or a tapped one.
TEST_F(MainDisplayTest, theTempoButtonReadsTheWindowsTempoLabel) {
    auto& audio = playbackTest::fake<AudioService, playbackTest::FakeAudio>();
    eng.state.currentStep = 1;
    eng.setFadeTimeSliderValue(2500);
    EXPECT_EQ(main.bpmCaption, QLatin1String(" 40 BPM"));
    audio.tempo = 120;
    eng.recieveTheBeat(true);
    EXPECT_EQ(eng.state.bpmText, QLatin1String("120"));
    EXPECT_EQ(main.bpmCaption, QLatin1String("120 BPM"));
}

// Channel 1 rises 0 -> 200 over 2 s (40 ticks); channel 2 falls 200 -> 100 over 0.5 s (10 ticks).
class CrossfadeDragTest : public MainDisplayTest {
protected:
    CrossfadeDragTest() {
        eng.state.stepValues(dim1, 1) = 0;
        eng.state.stepValues(dim1, 2) = 200;
        eng.state.stepValues(dim2, 1) = 200;
        eng.state.stepValues(dim2, 2) = 100;
        startStep(1, 2);
        eng.state.setRunning(false);
    }
};

TEST_F(CrossfadeDragTest, draggingHalfwayPutsChannelsHalfwayAndScalesIntensity) {
    eng.pbFadeIn_Scroll(20);
    eng.pbFadeOut_Scroll(5);
    EXPECT_EQ(out(dim1), 100);
    EXPECT_EQ(out(dim2), 150);
    EXPECT_EQ(eng.state.fadeUpCount, 20);
    grandMaster = 50;
    eng.state.intensityFactor = eng.computeIntensityFactor();
    eng.pbFadeIn_Scroll(40);
    EXPECT_EQ(out(dim1), 100); // 200 x 0.5
}

// A drag that leaves a channel between two levels writes it as the tick and
// B/O off write it: the whole level, then the grand master. 0 -> 201 over
// 40 ticks, one tick in: 5.025, whole 5, at 50 % 2 (half to even); rounded
// as a fraction it went out at 3, a level off what B/O off gave back.
TEST_F(CrossfadeDragTest, aDragBetweenTwoLevelsWritesTheWholeLevelAtTheFactor) {
    eng.state.stepValues(dim1, 2) = 201;
    startStep(1, 2);
    eng.state.setRunning(false);
    grandMaster = 50;
    eng.state.intensityFactor = eng.computeIntensityFactor();
    eng.state.wroteAt(eng.state.intensityFactor);
    eng.pbFadeIn_Scroll(1);
    EXPECT_EQ(out(dim1), 2);
    EXPECT_EQ(out(dim1), eng.levelWriter(false)(dim1));
}

TEST_F(CrossfadeDragTest, crossfaderPositionScalesBothSlidersAndStopsAtItsEnds) {
    eng.setCrossFadeStatus(0.5f);
    EXPECT_EQ(out(dim1), 100);
    EXPECT_EQ(out(dim2), 150);
    eng.setCrossFadeStatus(7.0f);
    EXPECT_EQ(out(dim1), 200);
    EXPECT_EQ(out(dim2), 100);
}

TEST(TriggerModeTest, switchingToAudioTakesTheTapTempoNotTheBeatDetectors) {
    TestShell t;
    t.get().state.resize(512);
    playbackTest::fake<AudioService, playbackTest::FakeAudio>().detected = 119.6;
    PlaybackEngine e;
    e.setMyPlayBackNumber(2);
    e.state.bpm = 90; // tapped
    e.setUseSequenceFadetime(true);
    e.setAutoTrigger(2, false);
    EXPECT_EQ(e.state.vsliderFadeTime, 1111); // one beat of 90 bpm: 2/3 s, not 120 bpm's 833
    EXPECT_EQ(e.state.bpm, 90);
    EXPECT_TRUE(e.state.fadeFromBpm);
    EXPECT_FALSE(e.state.useSequenceFadeTime);
    // The first tempo after the switch takes the slider even at the same value;
    // the ones after it only when the value changes.
    e.setUseSequenceFadetime(true);
    e.setFadeTimeSlider(120);
    EXPECT_FALSE(e.state.useSequenceFadeTime);
    e.setUseSequenceFadetime(true);
    e.setFadeTimeSlider(120);
    EXPECT_TRUE(e.state.useSequenceFadeTime);
}

} // namespace
