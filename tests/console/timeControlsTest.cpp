/*
 * Drives the console's time controls on playback 2 and checks what reaches the screen and the
 * playback. Each case builds a fresh TimeDesk, which puts recording fakes into a test shell, then
 * calls the controls or the console and compares fields, text boxes and the joined call log. The
 * log keeps call order, and an exact match also shows that nothing else was logged. Entries pile
 * up within a test unless it clears them.
 */
#include "console/console.h"
#include "console/consoleFakes.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/schedulerService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

// Logs the playback first in each entry, although setDimmerValue takes the value first:
// setDimmerValue(100, 2) becomes dimmer(2,100). Flags print as 0 or 1.
struct Times : FakePlaybacks {
    void setDimmerValue(int32_t v, int32_t p) override { calls << QStringLiteral("dimmer(%1,%2)").arg(p).arg(v); }
    void setUseSequenceFadetime(int32_t p, bool v) override { calls << QStringLiteral("useSeq(%1,%2)").arg(p).arg(v); }
    void setUseMotionfade(int32_t p, bool v) override { calls << QStringLiteral("motion(%1,%2)").arg(p).arg(v); }
    void setFadeTimeSliderValue(int32_t p, int32_t v) override { calls << QStringLiteral("fade(%1,%2)").arg(p).arg(v); }
    bool setAllStepsFadeTime(int32_t p, int32_t box) override {
        calls << QStringLiteral("allSteps(%1,%2)").arg(p).arg(box);
        return true;
    }
};
struct Boxes : MainWindowService {
    // setMainFadeTimeText indexes this directly, so box numbers must stay within 0 to 5.
    QString box[6];
    void setMainFadeTimeText(int32_t i, const QString& t) override { box[i] = t; }
};

// Members initialise in declaration order, so both fakes are in the shell before the console is
// fetched from it.
struct TimeDesk {
    TestShell ts;
    Times& pb = ts.get().provide<PlaybackService>(std::make_unique<Times>());
    Boxes& boxes = ts.get().provide<MainWindowService>(std::make_unique<Boxes>());
    Console& console = ts.get().engine<Console>();
    TimeControls& t = console.times;
    TimeDesk() { ts.get().state.currentPlayback = 2; }
};

TEST(TimeControls, DimmerLabelAndGreyAndOnlyADragReachesThePlayback) {
    const struct {
        int v;
        bool scroll;
        const char* label;
        int grey;
    } cases[] = {{100, true, "Playback Dimmer: 100%", 250}, {0, true, "Playback Dimmer: 0%", 0},
                 {50, false, "Playback Dimmer: 50%", 125}, {1, true, "Playback Dimmer: 1%", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        TimeDesk d;
        d.t.dimmerChanged(c.v, c.scroll);
        EXPECT_EQ(d.t.dimmerLabel, c.label);
        // Grey is two and a half times the value with the fraction dropped, so 1 gives 2. The
        // multiplication repeats that byte in all three colour channels: 250 becomes 0xFAFAFA.
        EXPECT_EQ(d.t.dimmerColour, c.grey * 0x010101);
        EXPECT_EQ(d.pb.calls.join(","), c.scroll ? QStringLiteral("dimmer(2,%1)").arg(c.v) : QString());
    }
}

TEST(TimeControls, PressingTheSliderTicksTheOverrideOnlyWhileRunning) {
    TimeDesk d;
    d.t.fadeTimeMouseDown();
    EXPECT_FALSE(d.t.useFadetimeTicked);
    EXPECT_TRUE(d.t.mouseDownOnFade);
    d.t.fadeTimeMouseUp();
    d.pb.runningSet = {2};
    d.t.fadeTimeMouseDown();
    EXPECT_TRUE(d.t.useFadetimeTicked);
    // One entry after two presses and a release: the idle press and the release sent nothing.
    EXPECT_EQ(d.pb.calls.join(","), "useSeq(2,0)");
}

TEST(TimeControls, SetFadeTimeSliderKeepsTheOperatorsHoldAndTicksTheOverride) {
    for (bool held : {false, true}) {
        TimeDesk d;
        d.t.mouseDownOnFade = held;
        // Playback 2 is not running here, yet the override is still switched; the running check
        // belongs to the mouse press.
        d.console.setFadeTimeSlider(300);
        EXPECT_EQ(d.console.mouseDownOnFade(), held);
        EXPECT_EQ(d.pb.calls.join(","), "fade(2,300),useSeq(2,0)");
    }
}

TEST(TimeControls, KeypadEntryGoesIntoItsBoxAndEveryStepOnlyWhileRunning) {
    TimeDesk d;
    d.t.keypadEntry(2, 1.239);
    EXPECT_EQ(d.boxes.box[2], "1.24");
    EXPECT_EQ(d.boxes.box[3], "");
    EXPECT_EQ(d.pb.calls.join(","), "SendMefadeTimeFromMain(2,0)");
    d.pb.runningSet = {2};
    d.pb.calls.clear();
    // Box 0 fills box 1 as well and sends the time to all steps once for each, whereas box 2 above
    // left box 3 empty.
    d.t.keypadEntry(0, 3);
    EXPECT_EQ(d.boxes.box[0], "3");
    EXPECT_EQ(d.boxes.box[1], "3");
    EXPECT_EQ(d.pb.calls.join(","), "SendMefadeTimeFromMain(2,0),allSteps(2,0),allSteps(2,1)");
}

TEST(TimeControls, CheckBoxesSwitchSequenceTimesAndMotionFade) {
    TimeDesk d;
    // This flag is inverted on its way: unticking the override turns the sequence's own times on,
    // hence the 1.
    d.t.setUseFadetime(false);
    d.t.setFadeScenes(true);
    EXPECT_EQ(d.pb.calls.join(","), "useSeq(2,1),motion(2,1)");
}

struct RecordingScheduler : SchedulerService {
    bool recording = false;
    QStringList heard;
    bool schedulerRecording() override { return recording; }
    void recordEvent(const QString& eventToExecute, const QString& eventType) override {
        heard << eventToExecute + QLatin1Char('|') + eventType;
    }
};

TEST(TimeControls, FadeScenesIsHeardByTheSchedulerOnlyWhileItRecords) {
    TimeDesk d;
    // Provided after the console exists, so the controls must reach a scheduler that was added
    // later.
    RecordingScheduler& s = d.ts.get().provide<SchedulerService>(std::make_unique<RecordingScheduler>());
    d.t.setFadeScenes(true);
    EXPECT_TRUE(s.heard.isEmpty());
    s.recording = true;
    d.t.setFadeScenes(false);
    d.t.setFadeScenes(true);
    // The event text before the bar is empty; the type after it carries the new state.
    EXPECT_EQ(s.heard.join(","), "|MotionFade Off,|MotionFade On");
}

} // namespace
