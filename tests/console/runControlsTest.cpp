/*
 * Presses the console's transport, clear, lock, blackout and record buttons and checks which
 * playbacks they touch. The playback fake holds state that the tests set beforehand, such as
 * running, locked or blacked out, and lists the calls it receives as text. RunDesk serves the run
 * controls with playback 2 of 3 current; the recording tests build a shell of their own around a
 * fake that also notes records and scene updates. Captions, colours and latches are then read from
 * the console's own parts.
 */
#include "console/console.h"
#include "console/consoleFakes.h"
#include "shell/services/effectsService.h"
#include "shell/services/presetsService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

struct RunDesk {
    // Stays first, since the members below are drawn from it in declaration order, and run in turn
    // from console.
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    Console& console = ts.get().engine<Console>();
    RunControls& run = console.run;

    RunDesk() {
        ts.get().state.resize(64);
        pb.documents = 3;
        ts.get().state.currentPlayback = 2;
    }
    ChannelModel& m() { return ts.get().state; }
};

TEST(RunControls, GoStartsTheCurrentPlaybackOnPlayTriggerEightTimesWhenLocked) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        RunDesk d;
        if (locked) d.run.toggleLock();
        // Locking makes calls of its own, so the list is emptied to leave just what GO does.
        d.pb.calls.clear();
        d.run.go();
        EXPECT_EQ(d.pb.calls.filter("play(2)").size(), locked ? 8 : 1);
        // The wider filter counts plays of any playback; equal sizes mean that none but playback 2
        // was started.
        EXPECT_EQ(d.pb.calls.filter("play(").size(), d.pb.calls.filter("play(2)").size());
        EXPECT_EQ(d.pb.calls.filter("mode(2,1)").size(), locked ? 8 : 1);
        EXPECT_EQ(d.run.stepNumberColour, RunControls::green);
    }
}

// GO gives the FX tool's step range the whole of the current playback,
// every time the playback is played.
TEST(RunControls, GoSetsTheFxToolsStepRangeToTheWholePlayback) {
    struct FxTool final : EffectsService {
        void activateShapeTool() override { ++ranges; }
        // One activation is one setting of the range, so the counter must go up by one for each
        // play, whichever road started it.
        int ranges = 0;
    };
    RunDesk d;
    auto& fx = d.ts.get().provide<EffectsService>(std::make_unique<FxTool>());
    d.run.go();
    EXPECT_EQ(fx.ranges, 1);
    d.console.play(2, false); // a playback window's own GO: the step display and the range
    EXPECT_EQ(fx.ranges, 2);
}

TEST(RunControls, ReleaseStopsTheCurrentUnlessLockedAndWithTheLockEveryRunningOne) {
    RunDesk d;
    d.pb.runningSet = {1, 2, 3};
    // 10 is the value toggleLock gives a locked playback, so the current one refuses the first
    // release.
    d.pb.priority[2] = 10;
    d.run.release(); // lock not latched, current locked: nothing
    EXPECT_EQ(d.pb.runningSet.size(), 3u);
    // Latched directly, because toggleLock would also write the priority of playback 2.
    d.run.lockLatched = true;
    d.run.release();
    // The stops run from the highest number down and pass over locked playback 2, which is still
    // running afterwards.
    EXPECT_EQ(d.pb.calls.filter("stop").join(","), "stop(3),stop(1)");
    EXPECT_EQ(d.pb.runningSet, std::set<int32_t>{2});
}

TEST(RunControls, PauseAndStepsActOnTheCurrentPlayback) {
    RunDesk d;
    d.run.pause();
    d.run.stepForward();
    d.run.stepBack();
    EXPECT_EQ(d.pb.calls.join(","), "pause(2),StepFoward(2),stepBackWards(2)");
}

TEST(RunControls, NewClearAndClearAll) {
    RunDesk d;
    d.console.cmdCreateNew_Click(0);
    // Three playbacks exist, so the new one becomes number 4 and current.
    EXPECT_EQ(d.m().currentPlayback, 4);
    EXPECT_EQ(d.run.allPlaybacksCaption, "New Sequence");
    d.m().currentPlayback = 2;
    // Button 1 acts on the current playback and fades it out; button 2 further down clears them
    // all except the locked.
    d.console.cmdCreateNew_Click(1);
    EXPECT_TRUE(d.pb.calls.contains("fadeOut(2)"));
    EXPECT_EQ(d.run.allPlaybacksCaption, "Programmer - 2");

    d.pb.priority[3] = 10;
    d.pb.files = {{1, "a.YSQ"}, {3, "b.YSQ"}};
    d.sel.selected = {5};
    d.run.lockLatched = true;
    d.pb.calls.clear();
    d.console.cmdCreateNew_Click(2);
    // Number 4 is the playback created at the start of this test; number 3 is locked and stays,
    // file and all.
    EXPECT_EQ(d.pb.calls.filter("clear").join(","), "clear(1),clear(2),clear(4)");
    EXPECT_FALSE(d.pb.calls.contains("hide(3)"));
    EXPECT_EQ(d.m().currentPlayback, 3); // the locked playback is the first left
    EXPECT_EQ(d.run.allPlaybacksCaption, "Empty Playback");
    EXPECT_TRUE(d.sel.selected.empty());
    // The latch goes off even though a locked playback remains.
    EXPECT_FALSE(d.run.lockLatched);
}

TEST(RunControls, ClearAllStopsAPlaybackWithUnsavedStepsButLeavesItsStepsInView) {
    RunDesk d;
    d.pb.unsavedSet = {2};
    d.pb.runningSet = {1, 2, 3};
    d.console.cmdCreateNew_Click(2);
    EXPECT_EQ(d.pb.calls.filter("clear").join(","), "clear(1),clear(3)");
    // Playback 2 gets "keep" in place of clear and hide, so its unsaved steps survive while its
    // output stops with the others.
    EXPECT_TRUE(d.pb.calls.contains("keep(2)"));
    EXPECT_EQ(d.pb.calls.filter("hide").join(","), "hide(1),hide(3)");
    EXPECT_TRUE(d.pb.runningSet.empty()) << "the stage is cleared all the same";
}

TEST(RunControls, CaptionAndTheLockAndBlackoutFacesFollowThePlayback) {
    const struct {
        QString file;
        int32_t priority;
        QString caption;
        // The latch starts true in each row, so priority 5 must turn it off, while 10 and 7 leave
        // it on.
        bool lockAfter;
    } cases[] = {
        {"C:\\Shows\\Intro.YSQ", 10, "2 - Intro", true},
        {"", 5, "Programmer - 2", false},
        {"", 7, "Programmer - 2", true}, // priority 7 leaves the face as it was
    };
    for (const auto& c : cases) {
        for (const bool blackedOut : {false, true}) {
            SCOPED_TRACE(c.caption.toStdString() + std::to_string(c.priority) + (blackedOut ? " dark" : " lit"));
            RunDesk d;
            d.run.lockLatched = true;
            // Starts as the opposite of the playback's real state, so the check passes only if the
            // call below refreshes the face.
            d.run.blackoutLatched = !blackedOut;
            d.pb.files[2] = c.file;
            d.pb.priority[2] = c.priority;
            if (blackedOut) d.pb.blackedOut.insert(2);
            // Besides returning the caption this call updates the lock and blackout faces, so it
            // has to come before the checks on them. The caption takes the file title without
            // folder and extension, as in "2 - Intro".
            EXPECT_EQ(d.console.returnSequenceNameForCurrentChaser(), c.caption);
            EXPECT_EQ(d.run.lockLatched, c.lockAfter);
            EXPECT_EQ(d.run.blackoutLatched, blackedOut);
            EXPECT_EQ(d.run.blackoutColour, blackedOut ? RunControls::black : RunControls::white);
        }
    }
}

// B/O turns over the blackout of the playback it is for: after playback 1
// went dark, the first press for playback 2 darkens playback 2 too.
TEST(RunControls, EachPlaybackHasItsOwnBlackout) {
    RunDesk d;
    const struct {
        int32_t playback;
        const char* call;
        // The face follows the playback just pressed: after the third press playback 2 is still
        // dark, yet the latch is off because playback 1 is lit again.
        bool latchedAfter;
    } presses[] = {{1, "blackOut(1,1)", true}, {2, "blackOut(2,1)", true}, {1, "blackOut(1,0)", false},
                   {2, "blackOut(2,0)", false}};
    for (const auto& p : presses) {
        d.m().currentPlayback = p.playback;
        d.pb.calls.clear();
        d.run.toggleBlackout();
        // Comparing the whole list also shows that no other playback was touched by the press.
        EXPECT_EQ(d.pb.calls.join(','), QString::fromLatin1(p.call));
        EXPECT_EQ(d.run.blackoutLatched, p.latchedAfter) << p.call;
    }
    EXPECT_TRUE(d.pb.blackedOut.empty());
}

TEST(RunControls, LockAndAutoGoToggle) {
    RunDesk d;
    d.run.toggleLock();
    EXPECT_EQ(d.pb.priority[2], 10);
    EXPECT_EQ(d.run.lockColour, RunControls::red);
    d.run.toggleLock();
    // The second press puts the priority to 5, the value that turns the lock face off in the
    // caption test.
    EXPECT_EQ(d.pb.priority[2], 5);
    EXPECT_EQ(d.run.lockColour, RunControls::darkGrey);

    d.run.toggleAutoGo();
    d.run.toggleAutoGo();
    // The first press sends 0 and the second sends 1, so two presses come back to the starting
    // state and the black face.
    EXPECT_EQ(d.pb.calls.filter("waitForGO").join(","), "waitForGO(2,0),waitForGO(2,1)");
    EXPECT_EQ(d.run.autoGoColour, RunControls::black);
}

TEST(RunControls, SelectingThePlaybacksFixturesIncludesTheLastFixture) {
    RunDesk d;
    d.m().fixtureCount = 3;
    d.m().fixtureView[3] = QStringLiteral("View 2");
    d.m().channelOwner[10] = 2;
    d.m().channelFixture[10] = 3; // the last fixture
    // Three channels try one rule each: 10 belongs to playback 2 and to fixture 3, the last; 11
    // names fixture 4 where only 3 exist; 12 belongs to playback 1.
    d.m().channelOwner[11] = 2;
    d.m().channelFixture[11] = 4; // beyond the fixtures
    d.m().channelOwner[12] = 1;
    d.m().channelFixture[12] = 1;
    // An earlier selection that must be replaced and not added to; the layer then follows the view
    // of fixture 3.
    d.sel.selected = {2};
    d.console.selectCurrentChaserActiveFixtures();
    EXPECT_EQ(d.sel.selected, std::set<int32_t>{3});
    EXPECT_EQ(d.sel.layer, "View 2");
}

TEST(RunControls, StopFreesTheUnheldChannelsOfTheCurrentPlayback) {
    // Both roads free the same channels; only a stop from the chase also
    // stops the loaded sequence.
    for (const bool fromChase : {true, false}) {
        RunDesk d;
        for (int c : {3, 4, 5}) d.m().channelTouched[size_t(c)] = 1;
        d.m().channelOwner[3] = 2;
        d.m().channelOwner[4] = 2;
        // Channel 3 is owned by playback 2 and free, 4 is owned but held, and 5 belongs to
        // playback 1. Only 3 may lose its touched mark.
        d.m().channelHold[4] = 1;
        d.m().channelOwner[5] = 1;
        d.pb.runningSet = {2};
        d.console.stopchase(1, fromChase);
        EXPECT_EQ(d.m().channelTouched[3], 0) << fromChase;
        EXPECT_EQ(d.m().channelTouched[4], 1) << fromChase;
        EXPECT_EQ(d.m().channelTouched[5], 1) << fromChase;
        // The stop call is the one difference between the two roads, so it must be present for one
        // and absent for the other.
        EXPECT_EQ(d.pb.calls.contains("stop(2)"), fromChase);
    }
}

} // namespace

namespace {

struct Recorder : FakePlaybacks {
    bool recordPlusLast = false;
    // The second number is the add flag: record(2,0) records over the step and record(2,1) adds
    // one.
    void pressRecord(int32_t p, bool add) override { calls << QStringLiteral("record(%1,%2)").arg(p).arg(add); }
    void updateSceneValues(int32_t p) override { calls << QStringLiteral("update(%1)").arg(p); }
    // Answers from the same steps map as getMaxSteps, so a test sets the step count in one place.
    void giveMeMaxStepsInDoc(int32_t p, int32_t& n) const override { n = getMaxSteps(p); }
    bool getRecordPlusLast(int32_t) const override { return recordPlusLast; }
};
struct Presets : PresetsService {
    // Step numbers in call order, so a test can tell which step lost its event and that it
    // happened once.
    std::vector<int32_t> dropped;
    void removeEventIfInCurrentStep(int32_t step, bool) override { dropped.push_back(step); }
};

TEST(SceneRecording, RecordOverAndRecordAndAddMarkTheSequenceChanged) {
    TestShell ts;
    Recorder& pb = ts.get().provide<PlaybackService>(std::make_unique<Recorder>());
    Console& console = ts.get().engine<Console>();
    ts.get().state.currentPlayback = 2;
    console.bt_store_Click();
    EXPECT_TRUE(ts.get().state.sequenceChanged);
    EXPECT_EQ(console.recording.saveChangesCaption, "Save Changes As Button");
    // Reset so that the second check sees the change made by record-and-add and not the one left
    // by REC.
    ts.get().state.sequenceChanged = false;
    console.cmdRecordAndAddScene_Click();
    EXPECT_TRUE(ts.get().state.sequenceChanged);
    EXPECT_EQ(pb.calls.join(","), "record(2,0),record(2,1)");
}

// With no playback chosen (a button's menu or release that found none
// leaves 0) REC and REC + record nowhere: each says so and changes nothing,
// where the frame would have been handed playback 0.
TEST(SceneRecording, WithNoPlaybackChosenRecNeitherRecordsNorKeepsSilent) {
    TestShell ts;
    Recorder& pb = ts.get().provide<PlaybackService>(std::make_unique<Recorder>());
    Console& console = ts.get().engine<Console>();
    ts.get().state.currentPlayback = 0;
    console.cmdRecordAndAddScene_Click();
    console.bt_store_Click();
    EXPECT_TRUE(pb.calls.isEmpty()) << pb.calls.join(",").toStdString();
    EXPECT_FALSE(ts.get().state.sequenceChanged);
    // Two equal messages, one for each button.
    EXPECT_EQ(ts.prompts().messages, QStringList(2, noPlaybackToRecordInto));
    EXPECT_EQ(ts.get().state.currentPlayback, 0);
}

TEST(SceneRecording, LiveRecordLeavesARunningChaseAloneAndRewritesAStaticScene) {
    const struct {
        int32_t steps;
        bool running, plusLast;
        int32_t current;
        // A step is rewritten when the playback is stopped or has a single step; a running one
        // with 4 steps is left alone.
        bool rewritten;
        // Normally the current step. Right after record-and-add it is one further, so current step
        // 3 gives 4. The value is checked in rewritten rows only.
        int32_t droppedStep;
    } cases[] = {
        {4, true, false, 2, false, 0}, // a running chase
        {4, false, false, 2, true, 2}, // stopped
        {1, true, false, 1, true, 1},  // a running one-step scene
        {3, false, true, 3, true, 4},  // right after record-and-add: the step after
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps * 10 + c.current);
        TestShell ts;
        Recorder& pb = ts.get().provide<PlaybackService>(std::make_unique<Recorder>());
        Presets& presets = ts.get().provide<PresetsService>(std::make_unique<Presets>());
        Console& console = ts.get().engine<Console>();
        // The current playback is left as the new shell has it, and the rows expect autoRecord to
        // work on playback 1, so the state is set under that number.
        pb.steps[1] = c.steps;
        pb.currentStep[1] = c.current;
        if (c.running) pb.runningSet = {1};
        pb.recordPlusLast = c.plusLast;
        console.autoRecord();
        EXPECT_EQ(pb.calls.contains("update(1)"), c.rewritten);
        EXPECT_EQ(ts.get().state.sequenceChanged, c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(presets.dropped, std::vector<int32_t>{c.droppedStep});
            // Live record writes a small "as" here, where REC writes "As"; the comparison is
            // case-sensitive.
            EXPECT_EQ(console.recording.saveChangesCaption, "Save Changes as Button");
        }
    }
}

} // namespace
