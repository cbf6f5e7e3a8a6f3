// Facade commands that reach a playback by its number or its file title:
// the page crossfader, the multi-button save, the fade-in flag of the file,
// the main window's times and display, step commands, shortcut panels and
// sound to matrix.

#include "playback/playbackFrame.h"

#include "playback/playbackEngine.h"
#include "fakeServices.h"
#include "playback/sequenceFile.h"
#include "playback/sequenceFileIo.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/afterTick.h"
#include "playbackTestSupport.h"
#include "support/fakePlatform.h"
#include "support/storedSequence.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace playbackTest;

namespace {

class FrameFacade : public ::testing::Test {
protected:
    void SetUp() override {
        makeShow(1);
        shell().state.showFileName = QStringLiteral("C:\\Shows\\Club.YLC");
        fake<ShortcutsService, FakeShortcuts>();
        frame().HiResTimer1().setInterval(50);
    }
    PlaybackFrame& frame() { return playbackFrame(); }
    PlaybackEngine& add(int number, bool visible = true) {
        frame().clkAddPlaybackControl(number, false, visible, false);
        return *frame().playback(number);
    }
    // Two steps on one channel (0, then 200) with one-second fades.
    void rising(PlaybackEngine& e, int channel = 1) {
        program(e, e.myPlaybackNumber(), 2);
        own(e, channel, 1, 0);
        own(e, channel, 2, 200);
        times(e, 1, 1.0f, 1.0f);
        times(e, 2, 1.0f, 1.0f);
    }
    QString sequenceFileWithFadeIn(const QString& name, bool fadeIn) {
        sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(1, 2);
        d.masks[0].fadeFromCurrentScene = fadeIn;
        d.masks[0].triggerText = QStringLiteral("1");
        const QString path = QDir(shell().programFolder()).filePath(name);
        safeFile::writeWhole(path, sequenceFile::encode(d));
        return path;
    }
    TestShell t;
};

TEST_F(FrameFacade, crossfaderDrivesEveryPlaybackWithThatFileTitle) {
    PlaybackEngine& a = add(1);
    PlaybackEngine& b = add(2);
    rising(a, 1);
    rising(b, 2);
    a.state.theSequenceFilename = QStringLiteral("/seq/Intro.YSQ");
    b.state.theSequenceFilename = QStringLiteral("/seq/Other.YSQ");
    for (PlaybackEngine* e : {&a, &b}) {
        e->state.currentStep = 1;
        e->state.nextStep = 2;
        e->calculateStepFadeValues();
    }
    frame().setCrossFade(0.5f, QStringLiteral("I")); // one letter: ignored
    EXPECT_FALSE(a.state.manualCrossfade);
    frame().setCrossFade(0.5f, QStringLiteral("Intro"));
    EXPECT_TRUE(a.state.manualCrossfade);
    EXPECT_EQ(shell().state.channelOutput[1], 100);
    EXPECT_FALSE(b.state.manualCrossfade);
    EXPECT_EQ(shell().state.channelOutput[2], 0);
}

// The three ways of setting the fade-from-current times: a time that counts
// sets both times and the override; one that does not only ends the override.
TEST_F(FrameFacade, crossfadeTimeCommandsSetOrEndTheOverride) {
    PlaybackEngine& e = add(1);
    rising(e);
    struct Case {
        const char* name;
        std::function<void()> command;
        bool overrides;
        float up, down;
    };
    const Case cases[] = {
        {"fade-in times 2/3", [&] { frame().setfadeInStatusfadeTimes(2.0f, 3.0f, 1); }, true, 2.0f, 3.0f},
        {"fade-in times 0/0", [&] { frame().setfadeInStatusfadeTimes(0.0f, 0.0f, 1); }, false, 7.0f, 8.0f},
        {"crossfade time 4", [&] { frame().setCurrentCrossfadeTime(1, 4.0f); }, true, 4.0f, 4.0f},
        {"crossfade time 0", [&] { frame().setCurrentCrossfadeTime(1, 0.0f); }, false, 7.0f, 8.0f},
        {"override 5", [&] { frame().fadeFromCurrentOverride(1, 2, 5.0f); }, true, 5.0f, 5.0f},
        {"override -1", [&] { frame().fadeFromCurrentOverride(1, 2, -1.0f); }, false, 7.0f, 8.0f},
    };
    for (const Case& c : cases) {
        e.state.overRideCrossFadeTimes = true;
        e.state.fadeFromCurrentFadeUpTime = 7.0f;
        e.state.fadeFromCurrentFadeDownTime = 8.0f;
        c.command();
        EXPECT_EQ(e.state.overRideCrossFadeTimes, c.overrides) << c.name;
        EXPECT_EQ(e.state.fadeFromCurrentFadeUpTime, c.up) << c.name;
        EXPECT_EQ(e.state.fadeFromCurrentFadeDownTime, c.down) << c.name;
    }
}

TEST_F(FrameFacade, fadeInStatusComesFromTheLoadedFile) {
    PlaybackEngine& e = add(1);
    EXPECT_FALSE(frame().getFadeInStatus(1)); // nothing loaded
    e.state.theSequenceFilename = sequenceFileWithFadeIn(QStringLiteral("in.YSQ"), true);
    EXPECT_TRUE(frame().getFadeInStatus(1));
    EXPECT_FALSE(e.state.fadeFromCurrentScene); // the query changes nothing
    e.state.theSequenceFilename = QDir(shell().programFolder()).filePath(QStringLiteral("gone.YSQ"));
    EXPECT_FALSE(frame().getFadeInStatus(1));
    EXPECT_FALSE(frame().getFadeInStatus(9));
}

TEST_F(FrameFacade, multiSaveWritesEveryVisiblePlaybackUnderItsNumber) {
    const std::vector<QString>& collection = static_cast<FakeShortcuts&>(shell().shortcuts()).collection;
    rising(add(1));
    add(2, false);
    add(3); // no steps yet: a first step is recorded
    ASSERT_TRUE(frame().saveMultiSequences(QStringLiteral("1"), QStringLiteral("Show")));
    EXPECT_EQ(collection, (std::vector<QString>{QStringLiteral("Show 1"), QStringLiteral("Show 3")}));
    const QDir show(sequenceFileIo::showFolder());
    EXPECT_TRUE(QFileInfo(show.filePath(QStringLiteral("Show 1.YSQ"))).isFile());
    EXPECT_TRUE(QFileInfo(show.filePath(QStringLiteral("Show 3.YSQ"))).isFile());
    EXPECT_FALSE(QFileInfo(show.filePath(QStringLiteral("Show 2.YSQ"))).exists());
    EXPECT_EQ(frame().playback(3)->giveMeMaxStep(), 1);
}

TEST_F(FrameFacade, startingAPlaybackTakesTheMainWindowsTimesIntoItsStep) {
    FakeMainWindow& main = fake<MainWindowService, FakeMainWindow>();
    main.boxesShown = true;
    std::map<int, QString>& boxes = main.boxes;
    boxes = {{0, "2"}, {1, "3"}, {2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}};
    PlaybackEngine& e = add(1);
    rising(e);
    e.state.currentStep = 2;
    frame().playLoadedSequence(1, false, false, false);
    EXPECT_TRUE(e.timerRunning());
    EXPECT_EQ(e.state.fadeUpTimes[2], 2.0f);
    boxes[0] = QStringLiteral("4");
    EXPECT_TRUE(frame().SendMefadeTimeFromMain(1, true));
    EXPECT_EQ(e.state.fadeUpTimes[0], 4.0f);
    EXPECT_EQ(e.state.fadeUpTimes[1], 4.0f);
    boxes[0] = QStringLiteral("soon");
    EXPECT_FALSE(frame().SendMefadeTimeFromMain(1, false));
}

TEST_F(FrameFacade, mainDisplayIsWrittenOnlyByTheCurrentPlayback) {
    FakeMainWindow& main = fake<MainWindowService, FakeMainWindow>();
    const QStringList& steps = main.stepTexts;
    PlaybackEngine& one = add(1);
    PlaybackEngine& two = add(2);
    rising(one);
    rising(two);
    one.state.currentStep = 1;
    two.state.currentStep = 2;
    shell().state.currentPlayback = 2;
    const bool& buttonsRecoloured = main.buttonsRecoloured;
    frame().UpdateMainDisplay(0);
    EXPECT_EQ(steps, QStringList{QStringLiteral("2:2")});
    EXPECT_TRUE(buttonsRecoloured);
}

// A handler of a batch of input that asks a question (a wing key's save
// asking about a name) holds the batch's bracket open while the operator
// reads; the stage runs on in the question's loop, and so do the windows:
// what a tick marks reaches them at the tick's end, not only after the
// answer.
TEST_F(FrameFacade, theWindowsFollowTheStageWhileAQuestionOfABatchWaits) {
    FakeMainWindow& main = fake<MainWindowService, FakeMainWindow>();
    sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(1, 2);
    d.levels[0][0] = char(100);
    d.levels[1][0] = char(200);
    d.masks[0].bytes[0] = char(255);
    d.masks[0].triggerText = QStringLiteral("1"); // runs on from step to step
    d.useSequenceFadeTime = true;
    for (auto& step : d.steps) step.fadeUp = step.fadeDown = 0.5f;
    const QString file = QDir(shell().programFolder()).filePath(QStringLiteral("Chase.YSQ"));
    ASSERT_TRUE(safeFile::writeWhole(file, sequenceFile::encode(d)));
    int32_t doc = 1;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 1);
    shell().state.currentPlayback = 1;
    frame().playLoadedSequence(1, false, false, false);

    AfterTick& after = shell().engine<AfterTick>();
    QStringList shownWhileAsked;
    t.prompts().whileOpen = [&] {
        main.stepTexts.clear();
        for (int i = 0; i < 60 && main.stepTexts.isEmpty(); ++i) frame().HiResTimer1_Timer();
        shownWhileAsked = main.stepTexts;
    };
    {
        AfterTick::Scope batch(after);
        t.prompts().messageBox(QStringLiteral("Button Name Already Exists"), msgBox::YesNo, {});
        EXPECT_FALSE(shownWhileAsked.isEmpty()) << "the step the stage went on to was shown only after the answer";
        // The batch's own bracket holds again once the question is answered.
        after.mark(this, 0, [&main] { main.stepTexts << QStringLiteral("batch"); });
        EXPECT_FALSE(main.stepTexts.contains(QStringLiteral("batch")));
    }
    EXPECT_TRUE(main.stepTexts.contains(QStringLiteral("batch")));
}

TEST_F(FrameFacade, gridRefreshReachesOnlyAVisiblePlaybackAndTheCommandEditorEvery) {
    PlaybackEngine& hidden = add(4, false);
    FakeView view;
    hidden.setView(&view);
    const int& refills = view.refills;
    const int& editors = view.editors;
    frame().updateDisplayData(4);
    frame().ShowEditCommandDialog(4);
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(editors, 1);
    frame().showPlayback(4);
    frame().updateDisplayData(4);
    EXPECT_EQ(refills, 1);
    hidden.setView(nullptr);
}

TEST_F(FrameFacade, stepCommandsAreWrittenOnlyInsideTheSequence) {
    PlaybackEngine& e = add(2);
    rising(e);
    shell().state.currentPlayback = 1;
    frame().setSceneStringLong(2, QStringLiteral("4,1"), 2);
    frame().setSceneStringLong(2, QStringLiteral("ignored"), 3);
    EXPECT_EQ(e.state.stepCommands[2], QLatin1String("4,1"));
    EXPECT_TRUE(e.state.stepCommands[3].isEmpty());
    EXPECT_EQ(shell().state.currentPlayback, 2);
    e.state.currentStep = 2;
    EXPECT_EQ(frame().getSceneStringLong(2), QLatin1String("4,1"));
}

TEST_F(FrameFacade, shortcutAndSoundToMatrixCallsReachTheirPlaybacks) {
    PlaybackEngine& e = add(5);
    FakeView view;
    e.setView(&view);
    const QStringList& calls = view.calls;
    const std::vector<int32_t>& received = fake<MatrixService, FakeMatrix>().received;
    frame().refreshShortcuts(0, true);
    frame().checkForActivePlaybacks(5, QStringLiteral("Intro"));
    EXPECT_TRUE(frame().checkForShortcut(5, QStringLiteral("Intro"), false));
    EXPECT_FALSE(frame().checkForShortcut(6, QStringLiteral("Intro"), true));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("load"), QStringLiteral("active Intro"),
                                  QStringLiteral("check Intro play")}));
    frame().sendAudioDataToPlaybacks({1, 2});
    EXPECT_TRUE(received.empty()); // sound to matrix is off
    frame().startAudioMatrix(QStringLiteral("M"), 255, 0, 1, 5);
    frame().sendAudioDataToPlaybacks({1, 2});
    EXPECT_EQ(received, (std::vector<int32_t>{1, 2}));
    frame().stopAudioMatrix(5);
    EXPECT_FALSE(e.returnAudioToMatrixStatus());
    e.setView(nullptr);
}

} // namespace

TEST_F(FrameFacade, aRecordingTakesTheLookLeftOnAPlaybackWithoutStepsAndNothingElse) {
    // Playback 8 carries a look set live and nothing recorded (channels 1-3);
    // playback 2 plays a recorded step (channel 4); playback 9, locked,
    // carries a live look too (channel 5). Playback 1 was opened to record.
    ChannelModel& m = shell().state;
    PlaybackEngine& bare = add(8);
    PlaybackEngine& playing = add(2);
    PlaybackEngine& locked = add(9);
    PlaybackEngine& recorder = add(1);
    program(playing, 2, 1);
    own(playing, 4, 1, 90);
    for (const int c : {1, 2, 3}) m.channelOwner[size_t(c)] = 8;
    m.channelOwner[5] = 9;
    frame().setPlaybackPriority(9, 10, false);
    const int levels[] = {0, 255, 148, 135, 90, 60};
    for (int c = 1; c <= 5; ++c) m.channelOutput[size_t(c)] = levels[c];
    m.currentPlayback = 1;

    for (int step = 1; step <= 2; ++step) {
        frame().pressRecord(1, true);
        ASSERT_EQ(recorder.giveMeMaxStep(), step);
        for (const int c : {1, 2, 3}) {
            EXPECT_EQ(recorder.state.stepValues(c, step), m.channelOutput[size_t(c)]) << "step " << step << " channel " << c;
            EXPECT_EQ(m.channelOwner[size_t(c)], 1) << c;
        }
        EXPECT_EQ(recorder.state.stepValues(4, step), 0) << "a recorded step stays its playback's";
        EXPECT_EQ(m.channelOwner[4], 2);
        EXPECT_EQ(recorder.state.stepValues(5, step), 0) << "a locked playback keeps its channels";
        EXPECT_EQ(m.channelOwner[5], 9);
        m.channelOutput[1] = 10; // the next look
    }
    EXPECT_EQ(recorder.state.stepValues(1, 1), 255) << "the first step kept its look";
    EXPECT_EQ(recorder.state.stepValues(1, 2), 10);
    EXPECT_EQ(bare.giveMeMaxStep(), 0);
    EXPECT_EQ(locked.giveMeMaxStep(), 0);
}

TEST_F(FrameFacade, thePlaybacksWithUnsavedStepsAreThoseWrittenSinceTheirLoadOrSave) {
    ChannelModel& m = shell().state;
    add(1);
    add(2);
    m.currentPlayback = 1;
    m.channelOwner[1] = 1;
    m.channelOutput[1] = 200;
    using List = std::vector<int32_t>;
    auto unsaved = [&] { return frame().playbacksWithUnsavedSteps(); };

    // A live look that nothing recorded is no sequence.
    frame().updateSceneValues(1);
    EXPECT_EQ(unsaved(), List{});
    // Recorded: unsaved until saved.
    frame().pressRecord(1, true);
    EXPECT_EQ(unsaved(), List{1});
    const QString file = QDir(shell().programFolder()).filePath(QStringLiteral("Look.YSQ"));
    t.prompts().files.push_back(file);
    ASSERT_TRUE(frame().saveTheSequence(1, true));
    EXPECT_EQ(unsaved(), List{});
    // A tool (a colour or channel chase) writes steps into the saved playback,
    // and a step is recorded on the other one.
    frame().recieveChaserValueData(1, 3, 120, 1);
    m.currentPlayback = 2;
    m.channelOwner[2] = 2;
    frame().pressRecord(2, true);
    EXPECT_EQ(unsaved(), (List{1, 2}));
    // A load of its file plays playback 1 as it stands: its steps stay
    // unsaved, and no second playback holds the file.
    int32_t doc = 1;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 1);
    EXPECT_EQ(frame().playback(1)->state.stepValues(1, 3), 120);
    EXPECT_EQ(frame().DocumentCount(), 2);
    EXPECT_EQ(unsaved(), (List{1, 2}));
    // Loaded again from its file by its own window, playback 1 holds nothing
    // unsaved; cleared, neither does 2.
    t.prompts().files.push_back(file);
    ASSERT_TRUE(sequenceFileIo::loadSequenceFromDialog(*frame().playback(1)));
    frame().clearSequenceInChaser(2);
    EXPECT_EQ(unsaved(), List{});
}


// A playback let go of for good (its window closed, every playback let go
// of before a show changes), its recorded steps given up, leaves no channel
// under its number, nor its B/O's hold on one: a playback opened later
// under that number holds nothing, so REC on another playback takes none
// of those channels as a look set live there (recorded dark, they put that
// look out when it played again).
TEST_F(FrameFacade, aPlaybackLetGoOfLeavesNoChannelUnderItsNumber) {
    struct Road {
        const char* name;
        int32_t letGo;   // the playback let go of, 0 for every one
        bool blackedOut; // its B/O on when it went
    };
    for (const Road& r : {Road{"its window closed", 1, false}, Road{"every playback", 0, false},
                          Road{"its window closed in its B/O", 1, true}}) {
        SCOPED_TRACE(r.name);
        ChannelModel& m = shell().state;
        PlaybackEngine& gone = add(1);
        m.currentPlayback = 1;
        for (const int c : {1, 2, 3}) {
            m.channelOwner[size_t(c)] = 1;
            m.channelOutput[size_t(c)] = 120;
        }
        frame().pressRecord(1, true);
        ASSERT_EQ(gone.giveMeMaxStep(), 1);
        // As its B/O leaves its channels: dark and held, nothing held before.
        for (const int c : {1, 2, 3})
            if (r.blackedOut) {
                gone.state.heldBeforeBlackout[size_t(c)] = 0;
                m.channelHold[size_t(c)] = m.channelBlackoutHold[size_t(c)] = 1;
                m.channelOutput[size_t(c)] = 0;
            }
        t.prompts().answers.push_back(msgBox::No);
        ASSERT_TRUE(frame().letGoOfPlaybacks(r.letGo, UnsavedSteps::offer, PlaybackFrame::LetGo::unload));
        ASSERT_EQ(frame().playback(1), nullptr);
        for (const int c : {1, 2, 3}) {
            EXPECT_EQ(m.channelOwner[size_t(c)], 0) << c;
            EXPECT_FALSE(m.channelHold[size_t(c)] || m.channelBlackoutHold[size_t(c)]) << c;
        }

        add(1);
        PlaybackEngine& recorder = add(2);
        m.channelOwner[10] = 2;
        m.channelOutput[10] = 200;
        m.currentPlayback = 2;
        frame().pressRecord(2, true);
        EXPECT_EQ(recorder.state.stepValues(10, 1), 200);
        for (const int c : {1, 2, 3}) EXPECT_EQ(m.channelOwner[size_t(c)], 0) << "REC took channel " << c;
        // The next road starts with no playback.
        t.prompts().answers.push_back(msgBox::No);
        ASSERT_TRUE(frame().letGoOfPlaybacks(0, UnsavedSteps::offer, PlaybackFrame::LetGo::unload));
        ASSERT_EQ(frame().DocumentCount(), 0);
    }
}

// REC + records the look the programmer gave the playback; once the playback
// is kept for those steps (CLEAR ALL), a button's load takes one of its
// channels. The save still writes that channel as recorded, in every step
// and in the mask.
TEST_F(FrameFacade, aSaveWritesTheChannelsItsStepsRecordedThoughAnotherPlaybackTookOne) {
    ChannelModel& m = shell().state;
    PlaybackEngine& recorder = add(1);
    m.currentPlayback = 1;
    for (const int c : {1, 2, 3}) m.channelOwner[size_t(c)] = 1;
    m.channelOutput[1] = 255;
    m.channelOutput[2] = 128;
    frame().pressRecord(1, true);
    m.channelOutput[2] = 40;
    frame().pressRecord(1, true);
    ASSERT_FALSE(frame().letGoOfPlaybacks(1, UnsavedSteps::keep)) << "kept, not cleared";
    ASSERT_EQ(recorder.giveMeMaxStep(), 2);

    sequenceFile::SequenceFileData button = sequenceFile::SequenceFileData::sized(1, 1);
    button.levels[0][0] = char(90);
    button.masks[0].bytes[0] = char(255);
    button.masks[0].triggerText = QStringLiteral("1");
    const QString buttonFile = QDir(shell().programFolder()).filePath(QStringLiteral("Button.YSQ"));
    ASSERT_TRUE(safeFile::writeWhole(buttonFile, sequenceFile::encode(button)));
    int32_t doc = 0;
    const int32_t took = frame().loadSequenceInDoc(doc, buttonFile, true, false, 100);
    ASSERT_GT(took, 1);
    ASSERT_EQ(m.channelOwner[1], took);

    const QString saved = QDir(shell().programFolder()).filePath(QStringLiteral("Kept.YSQ"));
    t.prompts().files.push_back(saved);
    ASSERT_TRUE(frame().saveTheSequence(1, true));
    const sequenceFile::SequenceFileData d = storedSequence(saved);
    ASSERT_EQ(d.stepCount, 2);
    const int expected[2][3] = {{255, 128, 0}, {255, 40, 0}};
    for (int step = 1; step <= 2; ++step)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(uint8_t(d.levels[size_t(step - 1)][c - 1]), expected[step - 1][c - 1]) << "step " << step << " channel " << c;
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(uint8_t(d.masks[0].bytes[c - 1]), 255) << c;
    EXPECT_EQ(uint8_t(d.masks[0].bytes[3]), 0);
    EXPECT_EQ(m.channelOwner[1], took) << "the save takes no channel back";
}

// A save nobody chose a trigger for (the quit's and the offers' save through
// the dialog, the palette engine's silent re-save) writes the playback's own
// trigger and per-step times, and leaves the playback as it was: loaded
// again, the file plays the same way.
TEST_F(FrameFacade, aSaveWithoutATriggerChoiceKeepsThePlaybacksOwnTriggerAndTimes) {
    struct Case { int trigger; bool perStep; const char* text; };
    for (const bool dialog : {true, false}) {
        for (const Case c : {Case{1, true, "1"}, Case{1, false, "1"}, Case{0, true, "0"}, Case{2, false, "2"}}) {
            const std::string at = std::string(dialog ? "dialog, " : "silent, ") + c.text + (c.perStep ? ", per step" : "");
            const QString file =
                QDir(shell().programFolder()).filePath(QStringLiteral("Own %1.YSQ").arg(QString::fromStdString(at)));
            PlaybackEngine& e = add(1);
            rising(e);
            e.setTriggerType(c.trigger);
            e.setUseSequenceFadetime(c.perStep);
            e.state.stepsUnsaved = true;
            const int32_t triggerType = e.getTriggerType();
            if (dialog) t.prompts().files.push_back(file);
            else ASSERT_TRUE(safeFile::writeWhole(file, QByteArray())) << at; // its own file
            e.state.theSequenceFilename = file;
            t.prompts().answers.push_back(msgBox::Yes); // the silent save replaces its own file
            ASSERT_TRUE(frame().saveTheSequence(1, dialog)) << at;
            EXPECT_EQ(e.getTriggerType(), triggerType) << at;
            EXPECT_EQ(e.state.useSequenceFadeTime, c.perStep) << at;
            const sequenceFile::SequenceFileData d = storedSequence(file);
            EXPECT_EQ(d.triggerText().trimmed(), QString::fromLatin1(c.text)) << at;
            EXPECT_EQ(d.useSequenceFadeTime, c.perStep) << at;

            PlaybackEngine& again = add(2);
            ASSERT_TRUE(sequenceFileIo::loadSeqenceIntoMemory(again, file, 0)) << at;
            EXPECT_EQ(again.getTriggerType(), triggerType) << at;
            EXPECT_EQ(again.state.useSequenceFadeTime, c.perStep) << at;
            frame().reDimAllPlaybackControls();
        }
    }
}

// Released on its second step, a playback fades out from the look on stage.
// A save in the meantime (the quit's, or an offer's) writes the step as
// recorded, not that look or the release's time, and the end of the fade
// loses nothing: the file holds the steps.
TEST_F(FrameFacade, aSaveDuringAReleaseFadeWritesTheStepsAsRecorded) {
    ChannelModel& m = shell().state;
    PlaybackEngine& e = add(1);
    program(e, 1, 2);
    own(e, 1, 1, 40);
    own(e, 1, 2, 200);
    times(e, 1, 1.0f, 1.0f);
    times(e, 2, 2.0f, 2.0f);
    e.state.stepsUnsaved = true;
    e.state.currentStep = 2;
    e.state.setRunning(true);
    m.channelOutput[1] = 120; // where the look stands when the button is let go
    e.state.fadeFromCurrentScene = true;
    e.state.fadeFromCurrentFadeDownTime = 0.6f;
    frame().fadeOutSequence(1);
    ASSERT_TRUE(e.state.releasing());
    ASSERT_TRUE(e.state.fadeFromLiveLook);

    const QString file = QDir(shell().programFolder()).filePath(QStringLiteral("Released.YSQ"));
    t.prompts().files.push_back(file);
    ASSERT_TRUE(frame().saveTheSequence(1, true));
    sequenceFile::SequenceFileData d = storedSequence(file);
    ASSERT_EQ(d.stepCount, 2);
    EXPECT_EQ(uint8_t(d.levels[0][0]), 40);
    EXPECT_EQ(uint8_t(d.levels[1][0]), 200);
    EXPECT_FLOAT_EQ(d.steps[1].fadeUp, 2.0f);
    EXPECT_FLOAT_EQ(d.steps[1].fadeDown, 2.0f);

    for (int i = 0; i < 40 && e.state.releasing(); ++i) frame().HiResTimer1_Timer();
    EXPECT_FALSE(e.state.releasing()) << "the fade ran out";
    d = storedSequence(file);
    EXPECT_EQ(uint8_t(d.levels[1][0]), 200);
}
