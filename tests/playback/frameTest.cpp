#include "playback/playbackFrame.h"

#include "profiles/ClsFixture.h"
#include "playback/playbackEngine.h"
#include "playback/sequenceFile.h"
#include "playback/sequenceFileIo.h"
#include "fakeServices.h"
#include "output/DmxOutput.h"
#include "playbackTestSupport.h"
#include "shell/services/mastersService.h"
#include "shell/services/presetsService.h"
#include "shell/settingsKeys.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/storedSequence.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace playbackTest;

namespace {

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        makeShow(1);
        shell().engine<DmxOutput>(); // the send stage of the tick
        frame().HiResTimer1().setInterval(50);
    }
    PlaybackFrame& frame() { return playbackFrame(); }
    FakeTickTimer& tick() { return static_cast<FakeTickTimer&>(frame().HiResTimer1()); }
    PlaybackEngine& add(int number, bool visible = true) {
        frame().clkAddPlaybackControl(number, false, visible, false);
        return *frame().playback(number);
    }
    // Two steps on channel 1: 0 then 255, fading up over one second.
    void rising(PlaybackEngine& e) { twoSteps(e, 1, 0, 255); }
    // Two steps on one channel, each fading over one second.
    void twoSteps(PlaybackEngine& e, int channel, int first, int second) {
        program(e, e.myPlaybackNumber(), 2);
        own(e, channel, 1, first);
        own(e, channel, 2, second);
        times(e, 1, 1.0f, 1.0f);
        times(e, 2, 1.0f, 1.0f);
    }
    // A USB-to-DMX interface on the send stage.
    void attachInterface() {
        auto& ftdi = static_cast<FakeFtdiDriver&>(*shell().ftdi());
        port = &ftdi.attach();
        const char record[] = "0001";
        std::copy(record, record + 4, port->userArea.begin());
        shell().engine<DmxOutput>().clkCorvellDmxDongle_Click();
    }
    // Channels 1..3 in the last frame written to the interface.
    std::array<int32_t, 3> sentLevels() {
        const std::vector<std::vector<uint8_t>> writes = port->writesSince(seenWrites);
        seenWrites += writes.size();
        for (auto w = writes.rbegin(); w != writes.rend(); ++w)
            if (w->size() == 515 && (*w)[0] == 2) {
                lastSent = {(*w)[3], (*w)[4], (*w)[5]};
                break;
            }
        return lastSent;
    }
    // Playback `number` takes one step with the channel at `level` on a
    // tick and stands paused on it.
    void pausedOn(PlaybackEngine& e, int number, int channel, int level) {
        program(e, number, 1);
        own(e, channel, 1, level);
        e.state.sequenceChannels[size_t(channel)] = PlaybackState::claimedChannel;
        e.state.currentStep = 1;
        e.state.nextStep = 1;
        e.calculateStepFadeValues();
        e.state.setRunning(true);
        tick().fire();
        e.cmdPause_Click();
    }
    // The levels sent on channels 1..3 with a press are, tick by tick, those
    // the same release sends without it.
    static void expectSameTicks(const std::vector<std::array<int32_t, 3>>& recorded,
                                const std::vector<std::array<int32_t, 3>>& released) {
        ASSERT_EQ(recorded.size(), released.size());
        const auto apart = std::mismatch(recorded.begin(), recorded.end(), released.begin());
        if (apart.first != recorded.end())
            ADD_FAILURE() << "tick " << apart.first - recorded.begin() + 1 << " sends " << (*apart.first)[0] << ", "
                          << (*apart.first)[1] << ", " << (*apart.first)[2] << " where the release sends "
                          << (*apart.second)[0] << ", " << (*apart.second)[1] << ", " << (*apart.second)[2];
    }
    // A one-channel dimmer on channel 1 (which a blackout covers), the
    // interface attached once, and a look of two steps at `level` on it
    // filed in the show's sequence folder under `name`; its path as stored.
    QString dimmerAndLook(const char* name, int level) {
        ChannelModel& m = shell().state;
        if (m.fixtureCount != 1) {
            m.lightClass(1).ChannelsUsed = 1;
            m.fixtureCount = 1;
            m.fixtureLightClass[1] = 1;
            m.fixtureStartChannel[1] = 1;
            attachInterface();
        }
        QDir().mkpath(QDir(shell().programFolder()).filePath("Sequences"));
        writeSequence(QStringLiteral("Sequences/%1.YSQ").arg(QLatin1String(name)), level);
        return shell().programPath(QStringLiteral("Sequences\\%1.YSQ").arg(QLatin1String(name)));
    }
    FakeFtdiDevice* port = nullptr;
    size_t seenWrites = 0;
    std::array<int32_t, 3> lastSent{};
    QString writeSequence(const QString& name, int level) {
        sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(1, 2);
        d.levels[0][0] = char(level);
        d.levels[1][0] = char(level);
        d.masks[0].bytes[0] = char(255);
        d.masks[0].triggerText = QStringLiteral("1");
        d.useSequenceFadeTime = true;
        const QString path = QDir(shell().programFolder()).filePath(name);
        safeFile::writeWhole(path, sequenceFile::encode(d));
        return path;
    }
    TestShell t;
};

} // namespace

TEST_F(Frame, theFrameIsThePlaybackServiceWhileItLives) {
    PlaybackEngine& e = add(3);
    e.setPriority(7);
    int32_t steps = 4;
    e.setMaxSequenceSteps(steps);
    PlaybackService& h = shell().playback();
    ASSERT_EQ(&h, static_cast<PlaybackService*>(&frame()));
    EXPECT_EQ(h.DocumentCount(), 1);
    EXPECT_EQ(h.reportPlayBackPriority(3), 7);
    EXPECT_EQ(h.reportPlayBackPriority(4), 0);
    EXPECT_EQ(h.maxStepsAtPosition(1), 4); // by position
    EXPECT_TRUE(h.letGoOfPlaybacks(0, UnsavedSteps::offer));
    EXPECT_EQ(frame().DocumentCount(), 0);
}

TEST_F(Frame, tickStepsPlaybacksThenSendsThenRefreshes) {
    PlaybackEngine& e = add(1, false);
    rising(e);
    e.cmdGo_Click();
    tick().fire(); // takes step 1; the fade toward step 2 starts with the next tick
    // The hidden running playback was shown by the tick that served it.
    EXPECT_TRUE(frame().findPlayback(1)->visible());
    ChannelModel& m = shell().state;
    std::vector<std::string> calls;
    int sentLevelSeenByPalette = -1;
    struct Palette : PresetsService {
        std::vector<std::string>& calls;
        int& seen;
        Palette(std::vector<std::string>& c, int& s) : calls(c), seen(s) {}
        void updateDMXValueDisplay(bool) override {
            calls.push_back("values");
            seen = shell().state.channelLastSent[1];
        }
        void loadAllSelectedFixturePositions(bool) override { calls.push_back("positions"); }
    };
    struct Matrix : MatrixService {
        std::vector<std::string>& calls;
        explicit Matrix(std::vector<std::string>& c) : calls(c) {}
        bool matrixVisible() override { calls.push_back("matrix"); return false; }
    };
    struct Pages : ShortcutsService {
        std::vector<std::string>& calls;
        explicit Pages(std::vector<std::string>& c) : calls(c) {}
        void checkDoneWithFadeDelay() override { calls.push_back("fadeDone"); }
    };
    shell().provide<PresetsService>(std::make_unique<Palette>(calls, sentLevelSeenByPalette));
    shell().provide<MatrixService>(std::make_unique<Matrix>(calls));
    shell().provide<ShortcutsService>(std::make_unique<Pages>(calls));
    const int before = m.channelOutput[1];
    tick().fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"values", "positions", "matrix", "fadeDone"}));
    // The playback's new level went out before the palette refreshed.
    EXPECT_GT(m.channelOutput[1], before);
    EXPECT_EQ(sentLevelSeenByPalette, m.channelOutput[1]);
}

TEST_F(Frame, aStepCommandThatReplacesTheMastersIsSeenByThePlaybacksAfterItInTheSameTick) {
    // Playback 1's first step runs a command that puts other masters in
    // place (the grand master at 50); playback 2, served next in the same
    // tick, scales its intensity channel by them, not by the ones it replaced.
    fake<MastersService, FakeMasters>();
    struct Commands : SchedulerService {
        void readAndExecuteEventString(const QString&, int32_t, const QString&) override {
            fake<MastersService, FakeMasters>().level = 50;
        }
    };
    shell().provide<SchedulerService>(std::make_unique<Commands>());
    PlaybackEngine& first = add(1);
    rising(first);
    first.state.stepCommands[1] = QStringLiteral("replace the masters");
    PlaybackEngine& second = add(2);
    twoSteps(second, 2, 200, 200);
    shell().state.channelIsIntensity[2] = 1;
    first.cmdGo_Click();
    second.cmdGo_Click();
    tick().fire(); // both take step 1: playback 1 runs its command
    EXPECT_EQ(shell().state.channelOutput[2], 100);
}

TEST_F(Frame, slowWorkRunsOnEvery26thTick) {
    struct TopBar : MastersService {
        int clock = 0;
        void showTime() override { ++clock; }
    };
    struct Pages : ShortcutsService {
        int timers = 0, fadeDone = 0;
        void checkTimers() override { ++timers; }
        void checkDoneWithFadeDelay() override { ++fadeDone; }
    };
    const int& clock = playbackTest::fake<MastersService, TopBar>().clock;
    Pages& pages = playbackTest::fake<ShortcutsService, Pages>();
    const int& timers = pages.timers;
    const int& fadeDone = pages.fadeDone;
    for (int i = 0; i < 25; ++i) tick().fire();
    EXPECT_EQ(clock, 0);
    tick().fire();
    EXPECT_EQ(clock, 1);
    for (int i = 0; i < 26; ++i) tick().fire();
    EXPECT_EQ(clock, 2);
    EXPECT_EQ(timers, 2);
    EXPECT_EQ(fadeDone, 52);
}

TEST_F(Frame, anUnloadedWindowLeavesTheListAndTheLastIsStillServed) {
    add(1);
    add(2);
    PlaybackEngine& third = add(3);
    rising(third);
    third.cmdGo_Click();
    frame().unloadPlayback(*frame().findPlayback(2));
    EXPECT_EQ(frame().DocumentCount(), 2);
    EXPECT_EQ(frame().playback(2), nullptr);
    for (int i = 0; i < 3; ++i) tick().fire();
    EXPECT_GT(shell().state.channelOutput[1], 0);
    // A new playback takes a number no window carries.
    frame().clkAddPlaybackControl(0, false, true, false);
    EXPECT_EQ(frame().DocumentCount(), 3);
    EXPECT_NE(frame().playback(4), nullptr);
}

// A step's command run by one playback's tick unloads the playback the tick
// was to step next: that one is not stepped, and its slot outlives the walk
// (run under valgrind, a slot freed at once is read after it went).
TEST_F(Frame, aPlaybackUnloadedByAnotherInTheTickIsSkippedAndOutlivesTheWalk) {
    struct Unloading : SchedulerService {
        PlaybackFrame* frame = nullptr;
        QStringList run;
        void readAndExecuteEventString(const QString& cmd, int32_t, const QString&) override {
            run << cmd;
            if (PlaybackWindowSlot* w = frame->findPlayback(2)) frame->unloadPlayback(*w);
        }
    };
    Unloading& scheduler = fake<SchedulerService, Unloading>();
    scheduler.frame = &frame();
    PlaybackEngine& first = add(1);
    rising(first);
    first.state.stepCommands[1] = QStringLiteral("unload two");
    PlaybackEngine& second = add(2);
    twoSteps(second, 2, 255, 255);
    first.cmdGo_Click();
    second.cmdGo_Click();
    tick().fire(); // playback 1 takes step 1 and runs its command before playback 2's turn
    ASSERT_EQ(scheduler.run, QStringList{QStringLiteral("unload two")});
    EXPECT_EQ(frame().playback(2), nullptr);
    EXPECT_EQ(frame().DocumentCount(), 1);
    EXPECT_EQ(shell().state.channelOutput[2], 0) << "the unloaded playback was stepped after its unload";
    for (int i = 0; i < 3; ++i) tick().fire();
    EXPECT_EQ(shell().state.channelOutput[2], 0);
}

TEST_F(Frame, anUnloadedWindowClearsItsChannelsButRecordsNoStop) {
    FakeScheduler& scheduler = fake<SchedulerService, FakeScheduler>();
    PlaybackEngine& e = add(2);
    rising(e);
    e.cmdGo_Click();
    for (int i = 0; i < 3; ++i) tick().fire();
    ASSERT_GT(shell().state.channelOutput[1], 0);
    scheduler.recording = true;
    frame().unloadPlayback(*frame().findPlayback(2));
    EXPECT_EQ(shell().state.channelOutput[1], 0);
    EXPECT_TRUE(scheduler.events.empty()) << "an unload is no operator's Stop";
}

TEST_F(Frame, matrixErrorsAreReportedOnceWithoutAMessageBox) {
    ChannelModel& m = shell().state;
    add(1);
    m.currentPlayback = 9; // no such playback
    struct Matrix : MatrixService {
        std::vector<int> drawn;
        bool matrixVisible() override { return true; }
        void drawMatrix(int32_t column, int32_t, int32_t colour, int32_t) override { drawn.push_back(column * 1000 + colour); }
    };
    // The status line shows each error once: the frame's caption.
    struct StatusLine : PlaybackFrameView {
        std::vector<QString> captions;
        void captionChanged(const QString& text) override { captions.push_back(text); }
    } statusLine;
    frame().setView(&statusLine);
    const std::vector<QString>& reported = statusLine.captions;
    const std::vector<int>& drawn = playbackTest::fake<MatrixService, Matrix>().drawn;
    tick().fire();
    tick().fire();
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(t.prompts().messages.isEmpty());

    // A fixture whose colour channel lies outside the channel table is
    // reported; the good one is still drawn.
    m.currentPlayback = 1;
    ClsFixture& profile = m.lightClass(1);
    profile.setRedChannel(1);
    m.fixtureCount = 2;
    for (int f : {1, 2}) {
        m.fixtureMatrixMarker[f] = QStringLiteral("YesMatrix");
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureMatrixColumn[size_t(f)] = f;
        m.fixtureMatrixRow[size_t(f)] = 1;
    }
    m.fixtureStartChannel[1] = 10;
    m.fixtureStartChannel[2] = 600;
    m.channelMixedColour[11] = QStringLiteral("255");
    tick().fire();
    tick().fire();
    EXPECT_EQ(drawn, (std::vector<int>{255, 255}));
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    frame().setView(nullptr);
}

TEST_F(Frame, addingPlaybacks) {
    frame().clkAddPlaybackControl(0, false, false, false);
    ASSERT_EQ(frame().DocumentCount(), 1);
    // A hidden window blocks adding; with makeVisible it is reused as live.
    frame().clkAddPlaybackControl(0, false, false, false);
    EXPECT_EQ(frame().DocumentCount(), 1);
    frame().clkAddPlaybackControl(0, false, true, true);
    EXPECT_EQ(frame().DocumentCount(), 1);
    PlaybackWindowSlot& w = *frame().slotAt(1);
    EXPECT_TRUE(w.visible());
    EXPECT_TRUE(w.engine().state.iAmLivePlayback);
    EXPECT_EQ(w.engine().state.livePlaybackName, QString("Use Presets to Create"));
    EXPECT_EQ(w.engine().state.originalHeading, QString("LIVE Playback:1"));
    // fromMain adds only when there is no playback.
    frame().clkAddPlaybackControl(0, true, true, false);
    EXPECT_EQ(frame().DocumentCount(), 1);
    // An existing number changes only visibility and the live marks.
    frame().clkAddPlaybackControl(1, false, true, false);
    EXPECT_EQ(frame().DocumentCount(), 1);
    EXPECT_FALSE(w.engine().state.iAmLivePlayback);
    struct Faders : MastersService {
        int faders = 0;
        void loadAnotherFader(int32_t number, const QString&, const QString& text) override {
            ++faders;
            EXPECT_EQ(text, QString::number(number));
        }
    };
    const int& faders = playbackTest::fake<MastersService, Faders>().faders;
    frame().clkAddPlaybackControl(12, false, true, false);
    EXPECT_EQ(frame().slotAt(2)->engine().state.originalHeading, QString("  Playback #: 12"));
    EXPECT_EQ(frame().slotAt(2)->Tag, QString("2"));
    EXPECT_EQ(shell().state.currentPlayback, 12);
    EXPECT_EQ(faders, 1);
}

TEST_F(Frame, aNewPlaybackFadesBetweenStepsWithItsOwnTimes) {
    // A fresh window starts as its load leaves it: fading between scenes on,
    // the sequence's own times in use, continuous run on, priority 5.
    PlaybackEngine& e = add(9);
    EXPECT_TRUE(frame().getUseMotionfade(9));
    EXPECT_TRUE(e.state.useSequenceFadeTime);
    EXPECT_TRUE(e.state.continuousRun);
    EXPECT_EQ(frame().reportPlayBackPriority(9), 5);
}

TEST_F(Frame, firstAndEveryMatch) {
    PlaybackEngine& a = add(2);
    add(3);
    PlaybackEngine& b = *frame().playback(3);
    b.setMyPlayBackNumber(2); // two windows carry number 2
    frame().setDimmerValue(40, 2);
    EXPECT_EQ(a.getDimmerValue(), 40);
    EXPECT_EQ(b.getDimmerValue(), 100);
    frame().setMaxStepsValue(2, 6);
    EXPECT_EQ(a.giveMeMaxStep(), 6);
    EXPECT_EQ(b.giveMeMaxStep(), 6);
}

TEST_F(Frame, pauseStopAndPriorityTen) {
    PlaybackEngine& p1 = add(1);
    PlaybackEngine& p5 = add(5);
    PlaybackEngine& p10 = add(10);
    for (auto* e : {&p1, &p5, &p10}) {
        rising(*e);
        e->cmdGo_Click();
    }
    frame().setTimerStatus(5, false);
    EXPECT_TRUE(p1.getTimerStatus());
    EXPECT_FALSE(p5.getTimerStatus());
    frame().setPause(0, true);
    EXPECT_FALSE(p1.getTimerStatus());
    EXPECT_TRUE(p5.getTimerStatus());
    EXPECT_FALSE(p10.getTimerStatus());
    frame().setPause(0, true);
    p10.setPriority(10);
    frame().stopLoadedSequence(10);
    EXPECT_TRUE(p10.getTimerStatus());
    frame().stopLoadedSequence(1);
    EXPECT_FALSE(p1.getTimerStatus());
    EXPECT_EQ(p1.returnMyCurrentStep(), 0);
}

TEST_F(Frame, commandsThatCreateAMissingPlayback) {
    PlaybackEngine& current = add(2);
    rising(current);
    shell().state.currentPlayback = 2;
    frame().StepFoward(7);
    ASSERT_NE(frame().playback(7), nullptr);
    EXPECT_EQ(frame().DocumentCount(), 2);
    frame().playLoadedSequence(9, false, false, false);
    EXPECT_EQ(frame().playback(9), nullptr);
    EXPECT_TRUE(current.getTimerStatus());
    // A command for a number that no window has does nothing.
    frame().setDimmerValue(10, 42);
    EXPECT_EQ(frame().DocumentCount(), 2);
}

TEST_F(Frame, loadSequenceInDocChoosesOrMakesThePlayback) {
    const QString file = writeSequence("Intro.YSQ", 200);
    struct Names : MainWindowService {
        std::optional<QString> playbackNames(int32_t index) override { return QStringLiteral("Name%1").arg(index); }
    };
    playbackTest::fake<MainWindowService, Names>();
    PlaybackEngine& one = add(1);
    PlaybackEngine& two = add(2);
    // doc 0: the first window that is stopped and holds no sequence.
    one.state.theSequenceFilename = QStringLiteral("busy.YSQ");
    int32_t doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 2);
    EXPECT_EQ(doc, 2);
    EXPECT_EQ(two.state.theSequenceFilename, file);
    EXPECT_TRUE(two.getTimerStatus());
    EXPECT_EQ(frame().findPlayback(2)->caption(), QString("Intro  ( Playback 2)'Name1'"));
    // The file again: the playback that holds it.
    doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 2);
    EXPECT_EQ(frame().DocumentCount(), 2);
    // Every window busy, none hidden: a new playback 3.
    doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, writeSequence("Second.YSQ", 100), true, false, 100), 3);
    EXPECT_EQ(frame().DocumentCount(), 3);
    // A busy hidden window blocks reuse: a playback of its own, shown and current.
    frame().setVisible(*frame().findPlayback(3), false);
    doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, writeSequence("Third.YSQ", 100), true, false, 100), 4);
    EXPECT_TRUE(frame().findPlayback(4)->visible());
    EXPECT_EQ(shell().state.currentPlayback, 4);
    // A number that no window has is made once; a high number gets no name.
    doc = 11;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 11);
    EXPECT_EQ(frame().findPlayback(11)->caption(), QString("Intro  ( Playback 11)"));
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// Steps recorded and not saved are never loaded over, and a file is held
// by one playback: a load that names a playback holding steps of another
// file (a scheduler row, a MASTER button's file) goes elsewhere, and the
// loads of the file after it, named or not, go where the file is.
TEST_F(Frame, aLoadNeverReplacesStepsNobodySavedNorCopiesTheFile) {
    const QString file = writeSequence("Intro.YSQ", 200);
    PlaybackEngine& one = add(1);
    add(2);
    shell().state.channelOwner[1] = 1;
    shell().state.channelOutput[1] = 90;
    frame().pressRecord(1, true);
    frame().pressRecord(1, true);
    ASSERT_EQ(one.giveMeMaxStep(), 2);
    ASSERT_EQ(frame().playbacksWithUnsavedSteps(), std::vector<int32_t>{1});
    for (const int32_t named : {1, 0, 1}) {
        int32_t doc = named;
        EXPECT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 2) << named;
        EXPECT_EQ(doc, 2);
        EXPECT_EQ(frame().playback(2)->state.theSequenceFilename, file);
        EXPECT_EQ(frame().DocumentCount(), 2);
        EXPECT_EQ(one.giveMeMaxStep(), 2);
        EXPECT_EQ(one.state.stepValues(1, 2), 90);
        EXPECT_TRUE(one.state.theSequenceFilename.isEmpty());
    }
    EXPECT_EQ(frame().playbacksWithUnsavedSteps(), std::vector<int32_t>{1});
    one.state.stepsUnsaved = false; // saved
    int32_t doc = 1;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 1);
    EXPECT_EQ(one.state.theSequenceFilename, file);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// A button's release that finds unsaved steps keeps them in view; the
// playback stays its button's: every press after, from a button (no
// playback named) or a MASTER button or schedule (another named), plays
// those steps again as they stand, in that playback, the step a release
// fade started from as recorded. Ten presses leave one playback.
TEST_F(Frame, pressesOfAFileAKeptPlaybackHoldsPlayItAsItStandsInThatPlayback) {
    ASSERT_TRUE(QDir().mkpath(QDir(shell().programFolder()).filePath("Sequences")));
    writeSequence("Sequences/Colours.YSQ", 200);
    const QString file = shell().programPath(QStringLiteral("Sequences\\Colours.YSQ"));
    PlaybackEngine& one = add(1);
    add(2);
    auto buttons = [&] {
        int32_t p = 0;
        return frame().returnIfFilenameIsLoaded(QStringLiteral("Colours.YSQ"), p) ? p : 0;
    };
    int32_t doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1);
    // REC + on the playing button's step 2, then the button's release.
    one.state.stepValues(1, 2) = 90;
    one.state.stepsUnsaved = true;
    ChannelModel& m = shell().state;
    for (int press = 0; press <= 10; ++press) {
        one.state.currentStep = 2;
        m.channelOutput[1] = 33; // the live look the release fade starts from
        frame().fadeOutSequence(1);
        if (press % 3 != 2) frame().stopFadeout(1); // else pressed again while it fades out
        if (press == 10) break;
        EXPECT_EQ(buttons(), 1) << press;
        doc = press % 2 ? 2 : 0;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1) << press;
        EXPECT_EQ(doc, 1);
        EXPECT_EQ(m.currentPlayback, 1);
        EXPECT_TRUE(one.state.running()) << press;
        EXPECT_FALSE(one.state.releasing()) << press;
        EXPECT_FALSE(one.state.heldForUnsavedSteps) << press;
        EXPECT_EQ(one.state.stepValues(1, 1), 200) << press;
        EXPECT_EQ(one.state.stepValues(1, 2), 90) << "as it stands: " << press;
    }
    EXPECT_TRUE(one.state.heldForUnsavedSteps);
    EXPECT_EQ(frame().DocumentCount(), 2);
    EXPECT_TRUE(frame().playback(2)->state.theSequenceFilename.isEmpty());
    EXPECT_EQ(frame().playbacksWithUnsavedSteps(), std::vector<int32_t>{1});
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// A playback kept for its steps nobody saved plays them again on its
// button's press and takes its channels back as a load does: under the
// grand blackout, or in a B/O of its own set while it stood kept, it starts
// dark as a load does, and comes back lit when that blackout ends. Its
// channels went out at the step's level, the grand blackout or its B/O
// reading on.
TEST_F(Frame, aKeptPlaybackPlayedAgainStartsDarkUnderTheGrandBlackoutAndItsOwnBO) {
    struct Masters : MastersService {
        bool grand = false;
        bool returnGrandBlackoutState() override { return grand; }
    };
    Masters& masters = fake<MastersService, Masters>();
    ChannelModel& m = shell().state;
    const QString file = dimmerAndLook("Kept", 200);
    const QString otherFile = dimmerAndLook("Other", 90);
    PlaybackEngine& one = add(1);
    add(2);
    const struct {
        const char* blackout;
        std::function<void(bool)> set; // on, then off
    } cases[] = {
        {"the grand blackout",
         [&](bool on) {
             masters.grand = on;
             frame().blackOutPlaybacks(1, on, true, false, false);
         }},
        {"its own B/O", [&](bool) { one.blackOutMyControlledShutters(false, false, false, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blackout);
        int32_t doc = 0;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1);
        for (int i = 0; i < 30; ++i) tick().fire();
        ASSERT_EQ(sentLevels()[0], 200);
        // REC + on its step, then its release: kept, stopped dark.
        one.state.stepsUnsaved = true;
        frame().fadeOutSequence(1);
        frame().stopFadeout(1);
        ASSERT_TRUE(one.state.heldForUnsavedSteps);
        // Another look takes its channel meanwhile and is released.
        int32_t other = 2;
        ASSERT_EQ(frame().loadSequenceInDoc(other, otherFile, false, false, 100), 2);
        tick().fire();
        frame().fadeOutSequence(2);
        frame().stopFadeout(2);
        tick().fire();
        ASSERT_EQ(sentLevels()[0], 0);
        ASSERT_EQ(m.channelOwner[1], 0);
        c.set(true);
        doc = 0;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1);
        ASSERT_TRUE(one.state.running());
        for (int i = 0; i < 30; ++i) {
            tick().fire();
            const int32_t sent = sentLevels()[0];
            if (sent != 0) {
                ADD_FAILURE() << "lit at " << sent << " on tick " << i + 1;
                break;
            }
        }
        EXPECT_TRUE(one.blackedOut());
        c.set(false);
        tick().fire();
        EXPECT_EQ(sentLevels()[0], 200);
        EXPECT_FALSE(one.blackedOut());
        one.state.stepsUnsaved = false;
    }
}

// B/O off gives back what would stand without the B/O: on a playback
// stopped dark (STOP before the B/O or under it, playing or releasing)
// nothing, where the counts of the fade or release it had left lit its look
// again.
TEST_F(Frame, bOOffOnAPlaybackStoppedDarkLeavesItDark) {
    const QString file = dimmerAndLook("Look", 200);
    PlaybackEngine& one = add(1);
    auto blackout = [&] { one.blackOutMyControlledShutters(false, false, false, false); };
    auto stop = [&] { one.cmdClear_Click(); };
    const struct {
        const char* road;
        std::function<void()> first, second;
        int fadeTicks;    // into its fade when the first comes
        int releaseTicks; // into its release (2 s, over nothing), or -1: none
    } cases[] = {
        {"STOP, then B/O", stop, blackout, 30, -1},
        {"B/O mid-fade, then STOP", blackout, stop, 8, -1},
        {"STOP in its release, then B/O", stop, blackout, 30, 10},
        {"B/O in its release, then STOP", blackout, stop, 30, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        int32_t doc = 0;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1);
        for (int i = 0; i < c.fadeTicks; ++i) tick().fire();
        if (c.releaseTicks >= 0) {
            one.state.fadeFromCurrentScene = true;
            one.state.fadeFromCurrentFadeDownTime = 2.0f;
            frame().fadeOutSequence(1);
            for (int i = 0; i < c.releaseTicks; ++i) tick().fire();
        }
        ASSERT_GT(sentLevels()[0], 0);
        c.first();
        tick().fire();
        c.second();
        for (int i = 0; i < 5; ++i) tick().fire();
        ASSERT_EQ(sentLevels()[0], 0);
        blackout(); // off
        ASSERT_FALSE(one.blackedOut());
        for (int i = 0; i < 10; ++i) {
            tick().fire();
            const int32_t sent = sentLevels()[0];
            if (sent != 0) {
                ADD_FAILURE() << "lit at " << sent << " on tick " << i + 1 << " after B/O off";
                break;
            }
        }
    }
}

// A release fades each channel it owns to what the playback below holds
// where that playback claimed the channel (its load, a tool's write into a
// step, the save of what it recorded), and out where nothing below claimed
// it. A look another playback only recorded claims nothing until it is
// saved: the release fades it out. Faded to that look, the channel dropped
// to 0 at the release's end, as the recording playback no longer owned it.
// Saved (as the band's Save Sequence As Button saves it), its file's
// channels are claimed as a load of that file claims them: the release
// faded them out, and the pages' re-claim from that file lit them again at
// some later release's end in one frame. A copy (save mode -1) leaves the
// playback its own file and claims nothing.
TEST_F(Frame, aReleaseFadesToWhatIsClaimedBelowAndOutOverALookOnlyRecorded) {
    enum class Below { recorded, loaded, toolWritten, recordedAndSaved, recordedAndCopied };
    struct Case {
        const char* below;
        Below how;
        int32_t target;
    };
    const Case cases[] = {{"recorded by REC", Below::recorded, 0},
                          {"loaded from its file", Below::loaded, 200},
                          {"written into its step by a tool", Below::toolWritten, 200},
                          {"recorded by REC and saved", Below::recordedAndSaved, 200},
                          {"recorded by REC and saved as a copy", Below::recordedAndCopied, 0}};
    ChannelModel& m = shell().state;
    m.channelIsIntensity[1] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        PlaybackEngine& below = add(1);
        PlaybackEngine& top = add(2);
        switch (c.how) {
        case Below::recorded:
        case Below::recordedAndSaved:
        case Below::recordedAndCopied:
            m.channelOwner[1] = 1;
            m.channelOutput[1] = 200;
            frame().pressRecord(1, false);
            if (c.how == Below::recordedAndSaved) {
                ASSERT_TRUE(sequenceFileIo::saveSequence(below, true, 1, "0", 0, QStringLiteral("Rec 1")));
            } else if (c.how == Below::recordedAndCopied) {
                ASSERT_TRUE(sequenceFileIo::saveSequence(below, true, 1, "0", -1, QStringLiteral("Copy 1")));
            }
            break;
        case Below::loaded: {
            int32_t doc = 1;
            ASSERT_EQ(frame().loadSequenceInDoc(doc, writeSequence("Below.YSQ", 200), true, false, 100), 1);
            break;
        }
        case Below::toolWritten:
            m.currentPlayback = 1; // tools write into the current playback
            frame().recieveChaserValueData(1, 1, 200, 1);
            break;
        }
        below.state.currentStep = 1;
        below.state.currentLevels[1] = float(below.state.stepValues(1, 1)); // as the step change wrote it
        below.state.setRunning(false);
        below.state.lightUp(); // it plays step 1, stopped there
        ASSERT_EQ(below.state.stepValues(1, 1), 200);
        twoSteps(top, 1, 100, 100); // the top playback takes the channel
        top.state.currentStep = 1;
        top.state.setRunning(true);
        m.channelOutput[1] = 100;
        top.state.fadeFromCurrentScene = true;
        top.state.fadeFromCurrentFadeDownTime = 1.0f;
        frame().fadeOutSequence(2);
        EXPECT_EQ(top.state.stepValues(1, top.state.stepCount + 1), c.target);
        std::vector<int32_t> levels;
        for (int i = 0; i < 25; ++i) {
            tick().fire();
            levels.push_back(m.channelOutput[1]);
        }
        EXPECT_EQ(levels[9], (100 + c.target) / 2) << "halfway";
        if (c.target == 0) {
            EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << "falls, never rises";
            EXPECT_EQ(levels.back(), 0);
        }
        EXPECT_EQ(below.state.stepValues(1, 1), 200);
        frame().reDimAllPlaybackControls();
        for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
    }
}

// A release fades to what the playbacks that play beneath it hold, and to 0
// where none does. A playback that puts nothing on stage holds nothing up,
// whatever step it stands on: one kept stopped for its unsaved steps, one
// stopped dark, one released itself. Read on the interface tick by tick:
// the released look (199, 21, 96) falls over its 6 s to 0 without rising
// and ends without a jump, or fades to the look of the playback that plays.
TEST_F(Frame, aReleaseFadesToWhatPlaysBeneathItNeverToALookNobodyPlays) {
    enum class Road { keptOnAStep, keptOnNoStep, stoppedOnAStep, releasedToo, playing, keptOverOneThatPlays };
    struct Case {
        const char* road;
        Road how;
        std::array<int32_t, 3> target;
    };
    const std::array<int32_t, 3> dark{0, 0, 0}, belowLook{147, 98, 216}, deepLook{120, 60, 30};
    const Case cases[] = {
        {"kept for its steps, on step 1 after REC + in its window", Road::keptOnAStep, dark},
        {"kept for its steps, before any REC +", Road::keptOnNoStep, dark},
        {"stopped dark, on step 1 after REC + in its window", Road::stoppedOnAStep, dark},
        // Released itself over the same time a moment before: the release
        // follows its look as it fades, and both end dark together.
        {"released itself a moment before", Road::releasedToo, dark},
        {"playing its step 1, paused there", Road::playing, belowLook},
        {"kept on a step, over a playback that plays", Road::keptOverOneThatPlays, deepLook},
    };
    const std::array<int32_t, 3> released{199, 21, 96};
    ChannelModel& m = shell().state;
    attachInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        for (int32_t ch = 1; ch <= 3; ++ch) m.channelIsIntensity[size_t(ch)] = 1;
        // Playback 1 plays deepest; playback 2 stands on the released one's
        // channels; playback 3 is released.
        PlaybackEngine& deep = add(1);
        PlaybackEngine& below = add(2);
        PlaybackEngine& top = add(3);
        auto plays = [&](PlaybackEngine& e, const std::array<int32_t, 3>& look) {
            program(e, e.myPlaybackNumber(), 3);
            for (int32_t s = 1; s <= 3; ++s)
                for (int32_t ch = 1; ch <= 3; ++ch) {
                    own(e, ch, s, look[size_t(ch - 1)]);
                    e.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
                }
            e.state.currentStep = 1;
            e.state.nextStep = 2;
            for (int32_t ch = 1; ch <= 3; ++ch) e.state.currentLevels[size_t(ch)] = float(look[size_t(ch - 1)]);
            e.calculateStepFadeValues();
            e.state.setRunning(true);
            tick().fire();
        };
        if (c.how == Road::keptOverOneThatPlays) {
            plays(deep, deepLook);
            // It stands on a channel of its own too: a look left standing
            // nowhere once the kept one stops dark over it goes with it.
            own(deep, 5, 1, 80);
            deep.state.sequenceChannels[5] = PlaybackState::claimedChannel;
            deep.cmdPause_Click();
        }
        plays(below, belowLook);
        switch (c.how) {
        case Road::keptOnAStep:
        case Road::keptOnNoStep:
        case Road::keptOverOneThatPlays:
            below.state.stepsUnsaved = true;
            ASSERT_FALSE(frame().letGoOfPlaybacks(2, UnsavedSteps::keep));
            ASSERT_TRUE(below.state.heldForUnsavedSteps);
            break;
        case Road::stoppedOnAStep: below.cmdClear_Click(); break;
        case Road::playing: below.cmdPause_Click(); break;
        case Road::releasedToo: break;
        }
        // The released playback takes the channels and plays its look.
        program(top, 3, 2);
        for (int32_t ch = 1; ch <= 3; ++ch) {
            own(top, ch, 1, released[size_t(ch - 1)]);
            own(top, ch, 2, released[size_t(ch - 1)]);
            m.channelOutput[size_t(ch)] = released[size_t(ch - 1)];
        }
        top.state.currentStep = 1;
        top.state.setRunning(true);
        if (c.how != Road::keptOnNoStep && c.how != Road::releasedToo && c.how != Road::playing) {
            below.recordScene(true); // REC + in its window: it moves on to step 1
            ASSERT_EQ(below.state.currentStep, 1);
            ASSERT_EQ(below.state.stepValues(1, 1), belowLook[0]) << "recorded nothing it does not own";
        }
        if (c.how == Road::releasedToo) {
            below.state.fadeFromCurrentScene = true;
            below.state.fadeFromCurrentFadeDownTime = 6.0f;
            frame().fadeOutSequence(2);
        }
        top.state.fadeFromCurrentScene = true;
        top.state.fadeFromCurrentFadeDownTime = 6.0f; // 120 ticks
        frame().fadeOutSequence(3);
        std::array<std::vector<int32_t>, 3> levels;
        for (int i = 0; i < 121; ++i) {
            tick().fire();
            const std::array<int32_t, 3> sent = sentLevels();
            for (size_t k = 0; k < 3; ++k) levels[k].push_back(sent[k]);
        }
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("channel " + std::to_string(k + 1));
            const std::vector<int32_t>& l = levels[k];
            const int32_t from = released[k], to = c.target[k];
            if (c.how == Road::releasedToo) {
                // Half of the way to where that look stands half faded.
                EXPECT_NEAR(l[59], (2 * from + belowLook[k]) / 4, 2) << "half way";
                const auto jump = std::adjacent_find(l.begin(), l.end(), [](int32_t a, int32_t b) { return std::abs(b - a) > 5; });
                EXPECT_TRUE(jump == l.end()) << "a jump at tick " << jump - l.begin() << ": " << jump[0] << " -> " << jump[1];
            } else {
                EXPECT_NEAR(l[59], (from + to) / 2, 1) << "half way";
                const bool falls = to < from;
                const auto away = std::adjacent_find(l.begin(), l.begin() + 119, [falls](int32_t a, int32_t b) {
                    return falls ? b > a : b < a;
                });
                EXPECT_EQ(away - l.begin(), 119) << "it turns back on its way";
            }
            EXPECT_NEAR(l[118], to, 2) << "at the end of the fade";
            if (to == 0) {
                EXPECT_EQ(l[119], 0) << "ends dark, without a jump";
                EXPECT_EQ(l[120], 0);
            }
        }
        frame().reDimAllPlaybackControls();
        for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
    }
}

// REC and REC + while a release fades the playback out record the look on
// stage, as they do at any time (REC over the step it stands on, REC + over
// the next), and move on as they do, and the release goes on: the interface
// gets, tick by tick, what the same release sends without the press, and it
// ends as a release of unsaved steps ends (kept, stopped dark, in view; a
// playback with no steps is cleared). Until then the band stays on the
// playback and shows the step it stands on. A new step holds only what the
// playback recorded: a channel it recorded once but another playback plays
// now (150), or one whose level the release keeps where it is (55), is 0
// there and in the save; REC leaves them as the step held them.
TEST_F(Frame, recordingDuringAReleaseRecordsTheLookAndTheReleaseGoesOn) {
    enum class Press { windowRecPlus, bandRecPlus, windowRec, bandRec, paletteLiveRec };
    struct Case {
        const char* road;
        Press press;
        int32_t had;       // the step count before, each step on channels 1..5
        int32_t from;      // the step the playback stands on
        bool playTrigger;
        int32_t recorded;  // the step recorded into
        int32_t standsOn;  // the step it stands on after the press
        int32_t steps;     // the step count after the press
        std::array<int32_t, 2> others; // channels 4 and 5 in the recorded step
    };
    const Case cases[] = {
        {"REC + in its window on the last step", Press::windowRecPlus, 5, 5, false, 6, 6, 6, {0, 0}},
        {"the band's REC + on the last step", Press::bandRecPlus, 5, 5, false, 6, 6, 6, {0, 0}},
        {"REC + in its window on step 4", Press::windowRecPlus, 5, 4, false, 5, 5, 5, {80, 55}},
        {"REC + in its window on the last step, Play Trigger", Press::windowRecPlus, 5, 5, true, 6, 6, 6, {0, 0}},
        {"REC in its window on the last step", Press::windowRec, 5, 5, false, 5, 1, 5, {80, 55}},
        {"the band's REC on the last step", Press::bandRec, 5, 5, false, 5, 1, 5, {80, 55}},
        {"REC in its window on step 4", Press::windowRec, 5, 4, false, 4, 5, 5, {80, 55}},
        {"the band's REC on step 4, Play Trigger", Press::bandRec, 5, 4, true, 4, 5, 5, {80, 55}},
        {"the palette's live REC on step 3", Press::paletteLiveRec, 5, 3, false, 3, 4, 5, {80, 55}},
        {"REC in its window on a playback with no steps", Press::windowRec, 0, 1, false, 1, 1, 0, {0, 0}},
    };
    struct Palette : PresetsService {
        bool paletteLiveMode() override { return true; }
    };
    fake<PresetsService, Palette>();
    ChannelModel& m = shell().state;
    FakeMainWindow& band = fake<MainWindowService, FakeMainWindow>();
    attachInterface();
    const int32_t looks[6][3] = {{}, {10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {100, 150, 200}, {230, 28, 33}};
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        const bool plus = c.press == Press::windowRecPlus || c.press == Press::bandRecPlus;
        const bool kept = c.steps > 0;
        struct Run {
            std::vector<std::array<int32_t, 3>> levels; // channels 1..3, tick by tick
        };
        // The road, with the press 4.6 s into the release or without it.
        auto road = [&](bool press) -> Run {
            Run run;
            for (int32_t ch = 1; ch <= 3; ++ch) m.channelIsIntensity[size_t(ch)] = 1;
            PlaybackEngine& p = add(1);
            pausedOn(add(2), 2, 4, 150); // playback 2 plays channel 4 at 150
            // Playback 1: its steps on channels 1..3, and channels 4 and 5
            // it recorded once; channel 4 is playback 2's now, 5 nobody's.
            // With no steps, it owns the look on stage.
            program(p, 1, c.had);
            for (int32_t s = 1; s <= c.had; ++s) {
                for (int32_t ch = 1; ch <= 3; ++ch) own(p, ch, s, looks[s][ch - 1]);
                p.state.stepValues(4, s) = 80;
                p.state.stepValues(5, s) = 55;
            }
            for (int32_t ch = 1; ch <= 3; ++ch) m.channelOwner[size_t(ch)] = 1;
            for (int32_t ch = 1; ch <= 5; ++ch) p.state.markRecorded(ch);
            if (c.playTrigger) p.setTriggerType(0);
            if (c.press == Press::paletteLiveRec) p.state.iAmLivePlayback = true; // the palette's live playback
            p.state.currentStep = c.from;
            p.state.setRunning(true);
            const int32_t* look = looks[c.had > 0 ? c.from : 5];
            for (int32_t ch = 1; ch <= 3; ++ch) m.channelOutput[size_t(ch)] = look[ch - 1];
            m.currentPlayback = 1;
            p.state.fadeFromCurrentScene = true;
            p.state.fadeFromCurrentFadeDownTime = 6.0f; // 120 ticks
            frame().fadeOutSequence(1);
            for (int i = 0; i < 125; ++i) {
                if (press && i == 92) {
                    const std::array<int32_t, 3> onStage{m.channelOutput[1], m.channelOutput[2], m.channelOutput[3]};
                    switch (c.press) {
                    case Press::windowRecPlus: p.recordScene(true); break;
                    case Press::bandRecPlus: frame().pressRecord(1, true); break;
                    case Press::windowRec: p.recordScene(false); break;
                    case Press::bandRec: frame().pressRecord(1, false); break;
                    case Press::paletteLiveRec: frame().pressRecordInLiveMode(1); break;
                    }
                    EXPECT_EQ(p.state.stepCount, c.steps);
                    EXPECT_EQ(p.state.currentStep, c.standsOn);
                    for (int32_t ch = 1; ch <= 3; ++ch)
                        EXPECT_EQ(p.state.stepValues(ch, c.recorded), onStage[size_t(ch - 1)]) << "channel " << ch;
                    EXPECT_EQ(p.state.stepValues(4, c.recorded), c.others[0]) << "channel 4";
                    EXPECT_EQ(p.state.stepValues(5, c.recorded), c.others[1]) << "channel 5";
                    EXPECT_EQ(m.currentPlayback, 1) << "the band stays";
                    const QString step = QStringLiteral("%1:%2").arg(c.standsOn).arg(c.steps);
                    EXPECT_EQ(band.stepTexts.value(band.stepTexts.size() - 1), step);
                    if (!plus) {
                        EXPECT_EQ(p.state.stepNumberText, step) << "its window";
                    }
                }
                tick().fire();
                run.levels.push_back(sentLevels());
                if (press && i == 118) {
                    EXPECT_EQ(m.currentPlayback, 1) << "the band stays to the end";
                }
            }
            if (press) {
                EXPECT_FALSE(p.state.releasing()) << "the release ended";
                EXPECT_EQ(p.state.heldForUnsavedSteps, kept);
                EXPECT_EQ(frame().findPlayback(1)->visible(), kept);
                EXPECT_EQ(p.state.stepCount, c.steps);
            }
            if (press && kept) {
                const QString file = QDir(shell().programFolder()).filePath(QStringLiteral("Rec%1.YSQ").arg(++saves));
                t.prompts().files.push_back(file);
                EXPECT_TRUE(frame().saveTheSequence(1, true));
                const sequenceFile::SequenceFileData d = storedSequence(file);
                EXPECT_EQ(d.stepCount, c.steps);
                if (d.stepCount == c.steps) {
                    const QByteArray& saved = d.levels[size_t(c.recorded - 1)];
                    for (int32_t ch = 1; ch <= 3; ++ch)
                        EXPECT_EQ(uint8_t(saved[ch - 1]), p.state.stepValues(ch, c.recorded)) << "saved channel " << ch;
                    EXPECT_EQ(uint8_t(saved[3]), c.others[0]) << "saved channel 4";
                    EXPECT_EQ(uint8_t(saved[4]), c.others[1]) << "saved channel 5";
                }
            }
            frame().reDimAllPlaybackControls();
            for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
            band.stepTexts.clear();
            return run;
        };
        const Run released = road(false);
        const Run recorded = road(true);
        expectSameTicks(recorded.levels, released.levels);
        EXPECT_EQ(released.levels[119], (std::array<int32_t, 3>{0, 0, 0})) << "the release ends dark";
    }
}

// At a release's end each channel goes back to the playback whose look the
// release faded it to, at that playback's level, on the last tick and on
// every tick after; only a channel no playing playback holds goes dark. A
// playback paused on stage holds its look up beneath the release whether its
// window is in view or hidden. A playback that puts nothing on stage (kept,
// stopped dark, fading out itself, loaded or written into and never played)
// holds nothing up and changes nothing of the release: a colour channel (3)
// fades out over the release with the light, as over no playback at all.
// REC and REC + during the release leave it as it runs without them, tick by
// tick, even where a step with delays becomes current and a channel another
// playback took (4, falling from a level the releasing playback never
// reached) makes its fade be computed again every tick.
TEST_F(Frame, aReleaseHandsItsChannelsBackToWhatStillPlaysAndRecordingKeepsItsTime) {
    enum class Beneath { none, playing, paused, pausedHidden, kept, stoppedDark, fadingOut, loaded, writtenInto };
    enum class Press { none, rec, recPlus };
    struct Case {
        const char* road;
        Beneath beneath;
        Press press;
        int32_t atTick;  // the press, into the release
        int32_t standsOn; // the releasing playback's step (of 2) when it is released
    };
    const Case cases[] = {
        {"over nothing", Beneath::none, Press::none, 0, 1},
        {"over one that plays, REC", Beneath::playing, Press::rec, 20, 1},
        {"over one that plays, REC + on the last step", Beneath::playing, Press::recPlus, 30, 2},
        {"over one paused, REC +", Beneath::paused, Press::recPlus, 40, 1},
        {"over one paused, REC on its last tick but one", Beneath::paused, Press::rec, 58, 1},
        {"over one paused, REC + on the last step", Beneath::paused, Press::recPlus, 10, 2},
        {"over one kept for its steps, REC", Beneath::kept, Press::rec, 20, 1},
        {"over one stopped dark, REC +", Beneath::stoppedDark, Press::recPlus, 40, 1},
        // Released over 20 s just before: the release fades to where that
        // look stands as it fades, and hands it back to it.
        {"over one fading out itself, REC", Beneath::fadingOut, Press::rec, 5, 1},
        {"over one loaded and never played, REC +", Beneath::loaded, Press::recPlus, 20, 1},
        {"over one written into and never played, REC", Beneath::writtenInto, Press::rec, 30, 1},
        {"over nothing, REC + on the last step", Beneath::none, Press::recPlus, 30, 2},
        {"over one paused and hidden", Beneath::pausedHidden, Press::none, 0, 1},
    };
    const std::array<int32_t, 3> released{199, 21, 120}, belowLook{150, 60, 40};
    constexpr int releaseTicks = 60, after = 15;
    ChannelModel& m = shell().state;
    const QString file = writeSequence("Below.YSQ", belowLook[0]);
    attachInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        const bool plays = c.beneath == Beneath::playing || c.beneath == Beneath::paused || c.beneath == Beneath::pausedHidden;
        struct Run {
            std::vector<std::array<int32_t, 3>> levels; // channels 1..3, tick by tick
            int endedOn = -1;                            // the tick the release ended on
        };
        auto road = [&](bool press) -> Run {
            for (int32_t ch : {1, 2, 4}) m.channelIsIntensity[size_t(ch)] = 1;
            m.channelType[3] = QStringLiteral("color");
            // Playback 1 lies beneath on channels 1..3, in the case's state.
            if (c.beneath != Beneath::none) {
                PlaybackEngine& below = add(1);
                if (c.beneath == Beneath::loaded) {
                    int32_t doc = 0;
                    EXPECT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 1); // loaded, not started
                } else if (c.beneath == Beneath::writtenInto) {
                    program(below, 1, 2);
                    for (int32_t ch = 1; ch <= 3; ++ch) frame().recieveChaserValueData(ch, 1, belowLook[size_t(ch - 1)], 1);
                } else {
                    program(below, 1, 2);
                    for (int32_t s = 1; s <= 2; ++s) {
                        times(below, s, 1.0f, 1.0f);
                        for (int32_t ch = 1; ch <= 3; ++ch) {
                            own(below, ch, s, belowLook[size_t(ch - 1)]);
                            below.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
                        }
                    }
                    below.setTriggerType(1);
                    below.cmdGo_Click();
                    for (int i = 0; i < 5; ++i) tick().fire();
                }
                switch (c.beneath) {
                case Beneath::paused: below.cmdPause_Click(); break;
                case Beneath::pausedHidden:
                    // Its look stays on stage, and so beneath the release: the
                    // window hides nothing of what the stage shows.
                    below.cmdPause_Click();
                    frame().setVisible(*frame().findPlayback(1), false);
                    break;
                case Beneath::kept:
                    below.state.stepsUnsaved = true;
                    EXPECT_FALSE(frame().letGoOfPlaybacks(1, UnsavedSteps::keep));
                    EXPECT_TRUE(below.state.heldForUnsavedSteps);
                    break;
                case Beneath::stoppedDark: below.cmdClear_Click(); break;
                case Beneath::fadingOut:
                    below.state.fadeFromCurrentScene = true;
                    below.state.fadeFromCurrentFadeDownTime = 20.0f; // on past the end of the other
                    frame().fadeOutSequence(1);
                    break;
                default: break;
                }
                EXPECT_EQ(below.state.running(), c.beneath == Beneath::playing || c.beneath == Beneath::fadingOut);
            }
            // Playback 3 took channel 4 and stands paused on it.
            pausedOn(add(3), 3, 4, 150);
            // Playback 2 took channels 1..3 and plays its look; its steps
            // hold channel 4 at 200, which it played before playback 3
            // took it. Its step 2 waits 0.3 s before it fades.
            PlaybackEngine& top = add(2);
            program(top, 2, 2);
            for (int32_t s = 1; s <= 2; ++s) {
                times(top, s, 1.0f, 1.0f, s == 2 ? 0.3f : 0.0f, s == 2 ? 0.3f : 0.0f);
                for (int32_t ch = 1; ch <= 3; ++ch) own(top, ch, s, released[size_t(ch - 1)]);
                top.state.stepValues(4, s) = 200;
            }
            for (int32_t ch = 1; ch <= 3; ++ch) m.channelOutput[size_t(ch)] = released[size_t(ch - 1)];
            top.state.currentStep = c.standsOn;
            top.state.setRunning(true);
            top.state.fadeFromCurrentScene = true;
            top.state.fadeFromCurrentFadeDownTime = float(releaseTicks) / 20.0f;
            frame().fadeOutSequence(2);
            Run run;
            for (int i = 0; i < releaseTicks + after; ++i) {
                if (press && i == c.atTick) top.recordScene(c.press == Press::recPlus);
                tick().fire();
                run.levels.push_back(sentLevels());
                if (run.endedOn < 0 && !top.state.releasing()) run.endedOn = i;
            }
            frame().reDimAllPlaybackControls();
            for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
            return run;
        };
        const Run alone = road(false);
        EXPECT_EQ(alone.endedOn, releaseTicks - 1) << "the release ends on its own time";
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("channel " + std::to_string(k + 1));
            const int32_t from = released[k], to = plays ? belowLook[k] : 0;
            if (c.beneath == Beneath::fadingOut) {
                // That look stands at 1 - 3 s / 20 s of itself at the end, and fades on.
                const int32_t there = belowLook[k] * 17 / 20;
                EXPECT_NEAR(alone.levels[size_t(releaseTicks - 1)][k], there, 2) << "at the end";
                for (int i = 1; i < releaseTicks + after; ++i)
                    EXPECT_LE(std::abs(alone.levels[size_t(i)][k] - alone.levels[size_t(i - 1)][k]), 3) << "tick " << i + 1;
                EXPECT_LT(alone.levels.back()[k], alone.levels[size_t(releaseTicks - 1)][k] + 1) << "and fades on";
                continue;
            }
            for (int i = 0; i < releaseTicks + after; ++i) {
                const int32_t l = alone.levels[size_t(i)][k];
                if (i >= releaseTicks - 1) {
                    EXPECT_EQ(l, to) << "tick " << i + 1 << ", at the end and after it";
                } else {
                    const int32_t last = i == 0 ? from : alone.levels[size_t(i - 1)][k];
                    EXPECT_TRUE(from < to ? last <= l && l <= to : to <= l && l <= last)
                        << "tick " << i + 1 << " sends " << l << " after " << last;
                }
            }
            EXPECT_NEAR(alone.levels[size_t(releaseTicks / 2 - 1)][k], (from + to) / 2, 1) << "half way";
        }
        if (c.press == Press::none) continue;
        const Run recorded = road(true);
        EXPECT_EQ(recorded.endedOn, alone.endedOn);
        expectSameTicks(recorded.levels, alone.levels);
    }
}

// A release ends where the playback beneath it stands, whatever that
// playback does meanwhile: it plays a chase (listed before or after the
// released one), crossfades, is paused mid-fade, between steps or with its
// rise over and its fall on its way, has a dimmer of its own or has it
// moved (playing, or paused: then only the fixtures' dimmer channels
// take the new dimmer until it runs again), goes to another step by GO or
// by the band, is started by GO only during the release, begins its own release (ending before the
// release over it, or after it: it takes the channels back and fades them
// on), is cleared, is blacked out (and its blackout ends later), or holds
// a pan at 0. A release without motion fade holds its look and cuts to
// that playback's at its end, with that playback's dimmer; a channel the
// strobe holds stays as it holds it, and is handed back to nobody. Read on
// the interface every tick through the release's end and 30 ticks after
// it, beside the same road without the released playback: no tick moves
// further than the release's own step and what the playback beneath moves,
// the last tick and those after it included, and from the last tick on the
// stage is what that playback writes on its own (after its blackout too,
// its look comes back whole; a channel nothing holds any more ends dark).
TEST_F(Frame, aReleaseEndsWhereThePlaybackBeneathStandsWhateverItDoes) {
    enum class Beneath { chase, crossfade, pausedMidFade, pausedBetweenSteps, pausedRiseDone, dimmerMoved, go, bandGoTo,
                         startedByGo, released, cleared, pausedDimmerMoved, blackedOut, pausedBlackedOut };
    struct Case {
        const char* road;
        Beneath beneath;
        bool listedAfter = false; // the playback beneath ticks after the released one
        int32_t dimmer = 100;     // the playback beneath's
        bool releaseFades = true; // without motion fade the release holds its look and cuts at its end
        bool strobeHolds3 = false; // the strobe holds channel 3 through the release: nobody takes it
        float releasedFor = 0;    // Beneath::released: its own release's time, from tick 20
        bool panAtZero = false;   // channel 3 is a pan the playback beneath holds at 0
        bool priority10 = false;  // the playback beneath plays at priority 10: its blackout holds nothing
        // Its look comes from a sequence file, and the release's end makes the
        // pages re-claim its channels from it (as for a pressed button).
        bool reclaimedAtEnd = false;
        bool dimmerChannel1 = false; // channel 1 is the fixture's dimmer channel, which a dimmer move rewrites
    };
    const Case cases[] = {
        {"a chase", Beneath::chase},
        {"a chase, listed after the released playback", Beneath::chase, true},
        {"a crossfade by the band's go to step", Beneath::crossfade},
        {"paused mid-fade", Beneath::pausedMidFade},
        {"paused between steps", Beneath::pausedBetweenSteps},
        {"paused with its rise over and its fall on its way", Beneath::pausedRiseDone, true},
        {"at dimmer 50", Beneath::chase, false, 50},
        {"paused mid-fade at dimmer 50, the release without motion fade", Beneath::pausedMidFade, false, 50, false},
        {"paused mid-fade, channel 3 held by the strobe", Beneath::pausedMidFade, false, 100, true, true},
        {"its dimmer moved during the release", Beneath::dimmerMoved},
        {"GO to its next step, Play Trigger", Beneath::go},
        {"the band's go to step 3", Beneath::bandGoTo, true},
        {"blacked out, and its blackout ended after", Beneath::blackedOut},
        {"started by GO during the release", Beneath::startedByGo},
        {"started by GO during the release, listed after", Beneath::startedByGo, true},
        {"beginning its own 0.5 s release", Beneath::released, false, 100, true, false, 0.5f},
        {"beginning its own 0.5 s release, listed after", Beneath::released, true, 100, true, false, 0.5f},
        {"beginning its own 5 s release, which outlasts this one", Beneath::released, false, 100, true, false, 5.0f},
        {"cleared", Beneath::cleared},
        {"holding a pan at 0", Beneath::chase, false, 100, true, false, 0, true},
        {"blacked out at priority 10", Beneath::blackedOut, false, 100, true, false, 0, false, true},
        {"blacked out, the pages re-claiming it at the end", Beneath::blackedOut, false, 100, true, false, 0, false, false, true},
        {"paused, then blacked out, re-claimed at the end", Beneath::pausedBlackedOut, true, 100, true, false, 0, false, false, true},
        // Paused, a dimmer move rewrites only the fixtures' dimmer channels
        // (here none, then channel 1); the others keep what it wrote before.
        {"paused mid-fade, its dimmer moved to 50 during the release", Beneath::pausedDimmerMoved},
        {"paused mid-fade, its dimmer moved to 50 during the release, listed after", Beneath::pausedDimmerMoved,
         true},
        {"paused mid-fade, its dimmer moved to 50 during the release, channel 1 the fixture's dimmer",
         Beneath::pausedDimmerMoved, false, 100, true, false, 0, false, false, false, true},
    };
    // The pages at a release's end: every pressed button's playback claims
    // its sequence's channels again (here playback 1's).
    struct PagesReclaim : ShortcutsService {
        void doneWithFade(bool) override { shell().playbackTransport().refreshPlaybackChannels(1); }
    };
    const std::array<std::array<int32_t, 3>, 3> looks{{{120, 200, 40}, {200, 60, 180}, {60, 140, 250}}};
    const std::array<int32_t, 3> released{199, 21, 120};
    constexpr int warmUp = 8, releaseTicks = 60, after = 30, ticks = releaseTicks + after;
    ChannelModel& m = shell().state;
    // One fixture on channels 1..3, for the blackout.
    m.lightClass(1).ChannelsUsed = 3;
    m.fixtureCount = 1;
    m.fixtureLightClass[1] = 1;
    m.fixtureStartChannel[1] = 1;
    for (int32_t ch = 1; ch <= 3; ++ch) m.channelIsIntensity[size_t(ch)] = 1;
    const QString type3 = m.channelType[3];
    attachInterface();
    // Playback 1's three looks as a file.
    sequenceFile::SequenceFileData file = sequenceFile::SequenceFileData::sized(1, 3);
    for (int32_t s = 1; s <= 3; ++s)
        for (int32_t ch = 1; ch <= 3; ++ch) file.levels[size_t(s - 1)][ch - 1] = char(looks[size_t(s - 1)][size_t(ch - 1)]);
    for (int32_t ch = 1; ch <= 3; ++ch) file.masks[0].bytes[ch - 1] = char(255);
    file.masks[0].triggerText = QStringLiteral("1");
    const QString belowFile = QDir(shell().programFolder()).filePath(QStringLiteral("Below.YSQ"));
    ASSERT_TRUE(safeFile::writeWhole(belowFile, sequenceFile::encode(file)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        if (c.panAtZero) {
            m.channelType[3] = QStringLiteral("pan");
            m.channelIsIntensity[3] = 0;
        }
        if (c.reclaimedAtEnd) fake<ShortcutsService, PagesReclaim>();
        else fake<ShortcutsService, ShortcutsService>();
        m.fixtureDimmerChannel[1] = c.dimmerChannel1 ? 1 : 0;
        // The road, with the released playback or without it; the levels
        // sent from the release's first tick on.
        auto road = [&](bool withRelease, int& endedOn) {
            std::vector<std::array<int32_t, 3>> sent;
            PlaybackEngine* top = c.listedAfter ? &add(2) : nullptr;
            PlaybackEngine& below = add(1);
            if (!top) top = &add(2);
            program(below, 1, 3);
            if (c.priority10) below.setPriority(10);
            const bool between = c.beneath == Beneath::pausedBetweenSteps, riseDone = c.beneath == Beneath::pausedRiseDone;
            for (int32_t s = 1; s <= 3; ++s) {
                times(below, s, riseDone ? 0.4f : 0.7f, riseDone ? 1.6f : 0.7f, 0, 0, between ? 0.8f : 0.0f);
                for (int32_t ch = 1; ch <= 3; ++ch) {
                    own(below, ch, s, c.panAtZero && ch == 3 ? 0 : looks[size_t(s - 1)][size_t(ch - 1)]);
                    below.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
                }
            }
            if (c.reclaimedAtEnd) {
                // Loaded from it: its B/O follows the grand blackout, off.
                below.state.theSequenceFilename = belowFile;
                below.blackOutMyControlledShutters(true, false, false, false);
            }
            below.setTriggerType(c.beneath == Beneath::go ? 0 : 1);
            frame().setDimmerValue(c.dimmer, 1);
            if (c.beneath != Beneath::startedByGo) below.cmdGo_Click();
            for (int i = -warmUp; i < 0; ++i) {
                if (c.beneath == Beneath::crossfade && i == -3) frame().fadeFromCurrentOverride(1, 3, 5.0f);
                tick().fire();
            }
            if (withRelease) {
                // The released playback took channels 1..3 and plays its look.
                program(*top, 2, 2);
                for (int32_t ch = 1; ch <= 3; ++ch) {
                    own(*top, ch, 1, released[size_t(ch - 1)]);
                    own(*top, ch, 2, released[size_t(ch - 1)]);
                    m.channelOutput[size_t(ch)] = released[size_t(ch - 1)];
                }
                top->state.currentStep = 1;
                top->state.setRunning(true);
                top->state.useMotionfade = c.releaseFades;
                top->state.fadeFromCurrentScene = true;
                top->state.fadeFromCurrentFadeDownTime = float(releaseTicks) / 20.0f;
                frame().fadeOutSequence(2);
            }
            if (c.strobeHolds3) {
                m.channelHold[3] = 1;
                m.channelOutput[3] = 77;
            }
            sent.push_back({m.channelOutput[1], m.channelOutput[2], m.channelOutput[3]}); // before the first tick
            bool paused = false, dimmed = false;
            for (int i = 0; i < ticks; ++i) {
                const PlaybackState& b = below.state;
                const bool following = b.followTicks > float(b.followCount);
                const bool midFade = !following && b.fadeUpCount >= 3 && b.fadeUpTicks > float(b.fadeUpCount + 3);
                const bool rising = b.fadeUpTicks <= float(b.fadeUpCount) && b.fadeDownTicks > float(b.fadeDownCount + 3);
                const bool pausesMidFade = c.beneath == Beneath::pausedMidFade || c.beneath == Beneath::pausedDimmerMoved;
                const bool pause = (pausesMidFade && midFade) ||
                                   (c.beneath == Beneath::pausedBetweenSteps && following && b.followCount >= 2) ||
                                   (c.beneath == Beneath::pausedRiseDone && rising && b.fadeUpCount >= 1);
                if (!paused && i >= 10 && pause) {
                    below.cmdPause_Click();
                    paused = true;
                }
                if (c.beneath == Beneath::dimmerMoved && i == 20) frame().setDimmerValue(30, 1);
                if (c.beneath == Beneath::pausedDimmerMoved && paused && !dimmed && i >= 20 && i < releaseTicks - 10) {
                    frame().setDimmerValue(50, 1);
                    dimmed = true;
                }
                if (c.beneath == Beneath::startedByGo && i == 15) below.cmdGo_Click();
                if (c.beneath == Beneath::released && i == 20) {
                    below.state.fadeFromCurrentScene = true;
                    below.state.fadeFromCurrentFadeDownTime = c.releasedFor;
                    frame().fadeOutSequence(1);
                }
                if (c.beneath == Beneath::cleared && i == 20) frame().clearSequenceInChaser(1);
                if (c.beneath == Beneath::go && i == 15) below.cmdGo_Click();
                if (c.beneath == Beneath::bandGoTo && i == 25) frame().fadeFromCurrentOverride(1, 3, 0);
                if (c.beneath == Beneath::pausedBlackedOut && i == 5) below.cmdPause_Click();
                // Its window's B/O (a toggle), or the band's (the frame's).
                if (c.beneath == Beneath::pausedBlackedOut && i == 10) below.blackOutMyControlledShutters(false, false, false, false);
                if (c.beneath == Beneath::blackedOut && i == 10) {
                    frame().blackOutPlaybacks(1, true, false, false, false);
                    EXPECT_TRUE(below.blackedOut()) << "its blackout is on";
                }
                const bool blackedOut = c.beneath >= Beneath::blackedOut;
                if (blackedOut && i == releaseTicks + 15) frame().blackOutPlaybacks(1, false, false, false, false);
                tick().fire();
                sent.push_back(sentLevels());
                if (endedOn < 0 && !top->state.releasing()) endedOn = i;
            }
            if ((c.beneath >= Beneath::pausedMidFade && c.beneath <= Beneath::pausedRiseDone) ||
                c.beneath == Beneath::pausedDimmerMoved) {
                EXPECT_TRUE(paused) << "the road paused the playback beneath";
            }
            if (c.beneath == Beneath::pausedDimmerMoved) {
                EXPECT_TRUE(dimmed) << "its dimmer moved during the release";
            }
            if (c.strobeHolds3) {
                if (withRelease) {
                    EXPECT_NE(m.channelOwner[3], 1) << "a held channel is not handed back";
                }
                m.channelHold[3] = 0;
            }
            frame().reDimAllPlaybackControls();
            for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
            return sent;
        };
        int endedOn = -1, alone = -1;
        const std::vector<std::array<int32_t, 3>> beneath = road(false, alone);
        const std::vector<std::array<int32_t, 3>> sent = road(true, endedOn);
        ASSERT_EQ(endedOn, releaseTicks - 1) << "the release ends on its own time";
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("channel " + std::to_string(k + 1));
            // The release's own step: the widest way to what it fades to, over its ticks.
            // Tick i's levels; tick -1: those before the first.
            auto at = [&](const std::vector<std::array<int32_t, 3>>& l, int i) { return l[size_t(std::max(i + 1, 0))][k]; };
            int32_t widest = 0;
            for (int i = 0; i <= endedOn; ++i) widest = std::max(widest, std::abs(at(beneath, i) - at(sent, -1)));
            const int32_t ownStep = (widest + releaseTicks - 1) / releaseTicks;
            // Through the end and the ticks after it; a release without
            // motion fade cuts on its last tick, and is read after it.
            for (int i = c.releaseFades ? 0 : endedOn + 1; i < ticks; ++i) {
                // What the playback beneath moved on this tick; one listed
                // after the released one ticks after it, so the release may
                // read it a tick late: the tick before's too.
                int32_t moved = std::abs(at(beneath, i) - at(beneath, i - 1));
                if (c.listedAfter) moved += std::abs(at(beneath, i - 1) - at(beneath, i - 2));
                const int32_t jump = std::abs(at(sent, i) - at(sent, i - 1));
                EXPECT_LE(jump, ownStep + moved + 1)
                    << (i == endedOn ? "the last tick" : "tick " + std::to_string(i + 1)) << " goes from "
                    << at(sent, i - 1) << " to " << at(sent, i);
            }
            for (int i = endedOn; i < ticks; ++i)
                EXPECT_EQ(at(sent, i), at(beneath, i)) << "tick " << i + 1 << ": what the playback beneath writes";
        }
        if (c.panAtZero) {
            m.channelType[3] = type3;
            m.channelIsIntensity[3] = 1;
        }
    }
    m.fixtureDimmerChannel[1] = 0;
}

// A playback whose channels another playback's blackout holds goes on with
// its own fade underneath them: when they come back to it (the B/O undone
// during the release above, or undone and the look above released after),
// it stands where it would have stood alone, and its next step change lands
// without a jump.
TEST_F(Frame, aPlaybackBeneathAnotherOnesBlackoutGoesOnWithItsFade) {
    enum class Road { blackoutInRelease, blackoutThenRelease };
    const struct {
        const char* what;
        Road road;
    } cases[] = {
        {"B/O during the release above, undone later", Road::blackoutInRelease},
        {"B/O on the look above, undone, then the look released", Road::blackoutThenRelease},
    };
    const std::array<std::array<int32_t, 3>, 3> looks{{{120, 200, 40}, {200, 60, 180}, {60, 140, 250}}};
    ChannelModel& m = shell().state;
    m.lightClass(1).ChannelsUsed = 3; // one fixture on channels 1..3, for the blackout
    m.fixtureCount = 1;
    m.fixtureLightClass[1] = 1;
    m.fixtureStartChannel[1] = 1;
    for (int32_t ch = 1; ch <= 3; ++ch) m.channelIsIntensity[size_t(ch)] = 1;
    attachInterface();
    constexpr int ticks = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The levels sent tick by tick, and the tick the look above ended on.
        auto road = [&](bool withAbove, int& endedOn) {
            std::vector<std::array<int32_t, 3>> sent;
            PlaybackEngine& below = add(1);
            PlaybackEngine& above = add(2);
            program(below, 1, 3);
            for (int32_t s = 1; s <= 3; ++s) {
                times(below, s, 0.7f, 0.7f);
                for (int32_t ch = 1; ch <= 3; ++ch) {
                    own(below, ch, s, looks[size_t(s - 1)][size_t(ch - 1)]);
                    below.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
                }
            }
            below.setTriggerType(1);
            below.cmdGo_Click();
            for (int i = 0; i < 8; ++i) tick().fire();
            if (withAbove) {
                program(above, 2, 1);
                for (int32_t ch = 1; ch <= 3; ++ch) {
                    own(above, ch, 1, 230);
                    m.channelOutput[size_t(ch)] = 230;
                }
                above.state.currentStep = above.state.nextStep = 1;
                above.state.setRunning(true);
                above.state.fadeFromCurrentScene = true;
                above.state.fadeFromCurrentFadeDownTime = 1.0f;
            }
            const bool inRelease = c.road == Road::blackoutInRelease;
            const int releaseAt = inRelease ? 0 : 50;
            for (int i = 0; i < ticks; ++i) {
                if (withAbove) {
                    if (i == releaseAt) frame().fadeOutSequence(2);
                    if (i == (inRelease ? 5 : 0)) frame().blackOutPlaybacks(2, true, false, false, false);
                    if (i == (inRelease ? 63 : 47)) frame().blackOutPlaybacks(2, false, false, false, false);
                }
                tick().fire();
                sent.push_back(sentLevels());
                if (withAbove && endedOn < 0 && i >= releaseAt && !above.state.releasing()) endedOn = i;
            }
            frame().reDimAllPlaybackControls();
            for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
            return sent;
        };
        int alone = -1, endedOn = -1;
        const std::vector<std::array<int32_t, 3>> beneath = road(false, alone);
        const std::vector<std::array<int32_t, 3>> sent = road(true, endedOn);
        ASSERT_GT(endedOn, 0) << "the look above ended";
        ASSERT_LT(endedOn, ticks - 40);
        // From the end on the stage is the playback beneath's, as it plays
        // alone (a level for the rounding of where its fade stands).
        for (int i = endedOn + 1; i < ticks; ++i)
            for (size_t k = 0; k < 3; ++k)
                ASSERT_LE(std::abs(sent[size_t(i)][k] - beneath[size_t(i)][k]), 1)
                    << "tick " << i + 1 << ", channel " << k + 1 << ": " << sent[size_t(i)][k] << " where alone "
                    << beneath[size_t(i)][k];
    }
}

// A sequence's own preset events and movement macros write their levels into
// its steps as it loads: that is the file, not work nobody saved, so a press
// and its release leave nothing behind to keep.
TEST_F(Frame, whatTheLoadOfAFileWritesIntoItsStepsIsNotUnsaved) {
    struct StepWritingPresets : PresetsService {
        void loadPresetEvents(const QString&, int32_t n) override {
            shell().playbackRecording().recieveChaserValueData(1, 1, 99, n);
        }
    };
    t.get().provide<PresetsService>(std::make_unique<StepWritingPresets>());
    const QString file = writeSequence("Intro.YSQ", 200);
    PlaybackEngine& one = add(1);
    int32_t doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, file, false, false, 100), 1);
    EXPECT_EQ(one.state.stepValues(1, 1), 99) << "the event's level";
    EXPECT_FALSE(one.holdsUnsavedSteps());
    frame().fadeOutSequence(1);
    for (int i = 0; i < 40 && one.state.releasing(); ++i) tick().fire();
    EXPECT_FALSE(one.state.releasing());
    EXPECT_TRUE(one.state.theSequenceFilename.isEmpty()) << "cleared, not kept";
    EXPECT_TRUE(frame().playbacksWithUnsavedSteps().empty());
}

// CLEAR ALL clears each playback through this: steps nobody saved are
// stopped dark and kept in view; saved ones are cleared as before.
TEST_F(Frame, clearingAllKeepsStepsNobodySavedStoppedDarkInView) {
    PlaybackEngine& kept = add(1);
    PlaybackEngine& saved = add(2);
    twoSteps(kept, 1, 40, 200);
    twoSteps(saved, 2, 50, 150);
    kept.state.stepsUnsaved = true;
    for (PlaybackEngine* e : {&kept, &saved}) {
        e->state.setRunning(true);
        e->state.currentStep = 2;
    }
    ChannelModel& m = shell().state;
    m.channelOutput[1] = 120; // the look on stage, which the release's fade starts from
    kept.state.fadeFromCurrentFadeDownTime = 0.6f; // and its time
    frame().fadeOutSequence(1); // a release under way: CLEAR ALL cuts it short
    ASSERT_TRUE(kept.state.releasing());
    EXPECT_FALSE(frame().letGoOfPlaybacks(1, UnsavedSteps::keep));
    EXPECT_TRUE(frame().letGoOfPlaybacks(2, UnsavedSteps::keep));
    EXPECT_EQ(kept.giveMeMaxStep(), 2);
    EXPECT_EQ(kept.state.stepValues(1, 1), 40);
    EXPECT_EQ(kept.state.stepValues(1, 2), 200) << "the step the fade started from, as recorded";
    EXPECT_FLOAT_EQ(kept.state.fadeUpTimes[2], 1.0f);
    EXPECT_FALSE(kept.state.running());
    EXPECT_FALSE(kept.state.releasing());
    EXPECT_EQ(m.channelOutput[1], 0) << "the stage goes dark";
    EXPECT_TRUE(kept.state.heldForUnsavedSteps);
    EXPECT_TRUE(frame().findPlayback(1)->visible());
    EXPECT_EQ(saved.giveMeMaxStep(), 0);
    EXPECT_EQ(frame().playbacksWithUnsavedSteps(), std::vector<int32_t>{1});
}

// A fade from the look on stage (the band's go to step, a release's fade
// out, GO on the last step) never leaves that look in a step, whatever else
// overlaps it: another such fade, a step forward or back, a save, a stop or
// a clear. Every step ends with the levels and times it was recorded with,
// and every save in between writes them. The playback holds steps nobody
// saved, so a release keeps it rather than clearing it.
TEST_F(Frame, fadesFromTheLookOnStageLeaveEveryStepAsRecordedWhateverOverlaps) {
    enum class Do { goTo2, goTo3, goTo3Timed, release, go, forward, back, save, fiveTicks, stop, clear };
    struct Case {
        const char* road;
        int32_t from; // the step it stands on
        bool running; // a stopped playback fades to the chosen step over its step's times
        std::vector<Do> steps;
    };
    const Case cases[] = {
        {"release during go to step 3", 2, false, {Do::goTo3, Do::fiveTicks, Do::release}},
        {"release during a timed go to step 3", 1, true, {Do::goTo3Timed, Do::fiveTicks, Do::release}},
        {"go to step 2 during a release", 3, true, {Do::release, Do::fiveTicks, Do::goTo2}},
        {"GO during a release", 3, true, {Do::release, Do::fiveTicks, Do::go}},
        {"step forward during a release", 3, true, {Do::release, Do::fiveTicks, Do::forward}},
        {"step back during a release", 3, true, {Do::release, Do::fiveTicks, Do::back}},
        {"two releases", 2, true, {Do::release, Do::fiveTicks, Do::release}},
        {"a timed go to step, a release and a stop", 1, true, {Do::goTo3Timed, Do::release, Do::fiveTicks, Do::stop}},
        {"a clear during a timed go to step", 1, true, {Do::goTo3Timed, Do::fiveTicks, Do::clear}},
        {"a save during go to step, then a release", 2, false, {Do::goTo3, Do::save, Do::release, Do::fiveTicks}},
        {"a save during a release, then GO", 3, true, {Do::release, Do::fiveTicks, Do::save, Do::go}},
    };
    const int32_t recorded[3][2] = {{40, 10}, {100, 20}, {200, 30}}; // channels 1 and 2 of steps 1..3
    const float recordedTimes[3][2] = {{1.0f, 1.0f}, {2.0f, 2.5f}, {1.0f, 1.5f}};
    ChannelModel& m = shell().state;
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        PlaybackEngine& e = add(1);
        add(2);
        program(e, 1, 3);
        for (int32_t s = 1; s <= 3; ++s) {
            own(e, 1, s, recorded[s - 1][0]);
            own(e, 2, s, recorded[s - 1][1]);
            times(e, s, recordedTimes[s - 1][0], recordedTimes[s - 1][1]);
        }
        e.state.sequenceChannels[1] = e.state.sequenceChannels[2] = 1;
        m.channelOwner[2] = 2; // another playback took channel 2 since it was recorded
        e.state.stepsUnsaved = true;
        e.state.fadeFromCurrentScene = true;
        e.state.fadeFromCurrentFadeDownTime = 0.6f;
        e.state.currentStep = c.from;
        e.state.setRunning(c.running);
        auto expectRecorded = [&](const char* when) {
            ASSERT_EQ(e.state.stepCount, 3) << when;
            for (int32_t s = 1; s <= 3; ++s) {
                EXPECT_EQ(e.state.stepValues(1, s), recorded[s - 1][0]) << when << ", step " << s;
                EXPECT_EQ(e.state.stepValues(2, s), recorded[s - 1][1]) << when << ", step " << s;
                EXPECT_FLOAT_EQ(e.state.fadeUpTimes[size_t(s)], recordedTimes[s - 1][0]) << when << ", step " << s;
                EXPECT_FLOAT_EQ(e.state.fadeDownTimes[size_t(s)], recordedTimes[s - 1][1]) << when << ", step " << s;
            }
        };
        bool saved = false;
        for (const Do d : c.steps) {
            m.channelOutput[1] = 33; // the look on stage
            m.channelOutput[2] = 77;
            switch (d) {
            case Do::goTo2: frame().fadeFromCurrentOverride(1, 2, 0); break;
            case Do::goTo3: frame().fadeFromCurrentOverride(1, 3, 0); break;
            case Do::goTo3Timed: frame().fadeFromCurrentOverride(1, 3, 0.8f); break;
            case Do::release: frame().fadeOutSequence(1); break;
            case Do::go: frame().playLoadedSequence(1, false, false, false); break;
            case Do::forward: frame().StepFoward(1); break;
            case Do::back: frame().stepBackWards(1); break;
            case Do::fiveTicks:
                for (int i = 0; i < 5; ++i) tick().fire();
                break;
            case Do::stop: frame().stopFadeout(1); break;
            case Do::clear: frame().letGoOfPlaybacks(1, UnsavedSteps::keep); break;
            case Do::save: {
                const QString file = QDir(shell().programFolder()).filePath(QStringLiteral("Road%1.YSQ").arg(++saves));
                t.prompts().files.push_back(file);
                ASSERT_TRUE(frame().saveTheSequence(1, true));
                const sequenceFile::SequenceFileData d = storedSequence(file);
                ASSERT_EQ(d.stepCount, 3);
                for (int32_t s = 1; s <= 3; ++s) {
                    EXPECT_EQ(uint8_t(d.levels[size_t(s - 1)][0]), recorded[s - 1][0]) << "saved step " << s;
                    EXPECT_EQ(uint8_t(d.levels[size_t(s - 1)][1]), recorded[s - 1][1]) << "saved step " << s;
                    EXPECT_FLOAT_EQ(d.steps[size_t(s - 1)].fadeUp, recordedTimes[s - 1][0]) << "saved step " << s;
                    EXPECT_FLOAT_EQ(d.steps[size_t(s - 1)].fadeDown, recordedTimes[s - 1][1]) << "saved step " << s;
                }
                expectRecorded("after the save");
                saved = true;
                break;
            }
            }
        }
        // Whatever still fades runs out; then the playback is stopped.
        for (int i = 0; i < 80; ++i) tick().fire();
        frame().letGoOfPlaybacks(1, UnsavedSteps::keep);
        if (!saved) {
            EXPECT_TRUE(e.state.heldForUnsavedSteps);
            expectRecorded("at the end");
        }
        frame().reDimAllPlaybackControls();
        for (int32_t ch = 1; ch <= m.totalChannels; ++ch) m.channelOwner[size_t(ch)] = 0;
    }
}

// Every road that clears a playback or unloads them all goes through one
// door: where nobody can be asked, steps nobody saved are kept, stopped dark
// in view; where the operator is at the keyboard, the quit's question comes
// first, and a Cancel leaves every playback as it was.
TEST_F(Frame, theDoorThatClearsOrUnloadsKeepsOrOffersStepsNobodySaved) {
    struct Case {
        const char* what;
        int32_t number; // 0: every playback
        UnsavedSteps how;
        std::deque<int> answers;
        bool wentAll;
        int32_t playbacksAfter;
        bool unsavedStay;
        bool savedStays;
    };
    const Case cases[] = {
        {"keep one", 1, UnsavedSteps::keep, {}, false, 2, true, true},
        {"keep, every one: the other unloads", 0, UnsavedSteps::keep, {}, false, 1, true, false},
        {"offer one, No", 1, UnsavedSteps::offer, {msgBox::No}, true, 2, false, true},
        {"offer one, Cancel", 1, UnsavedSteps::offer, {msgBox::Cancel}, false, 2, true, true},
        {"offer every one, No", 0, UnsavedSteps::offer, {msgBox::No}, true, 0, false, false},
        {"offer every one, Cancel", 0, UnsavedSteps::offer, {msgBox::Cancel}, false, 2, true, true},
        {"offer one with nothing unsaved: no question", 2, UnsavedSteps::offer, {}, true, 2, true, false},
    };
    for (const Case& c : cases) {
        frame().reDimAllPlaybackControls();
        PlaybackEngine& unsaved = add(1);
        PlaybackEngine& saved = add(2);
        twoSteps(unsaved, 1, 40, 200);
        twoSteps(saved, 2, 50, 150);
        unsaved.state.stepsUnsaved = true;
        unsaved.state.setRunning(true);
        t.prompts().messages.clear();
        t.prompts().answers = c.answers;
        EXPECT_EQ(frame().letGoOfPlaybacks(c.number, c.how), c.wentAll) << c.what;
        EXPECT_EQ(frame().DocumentCount(), c.playbacksAfter) << c.what;
        const PlaybackEngine* one = frame().playback(1);
        EXPECT_EQ(one && one->giveMeMaxStep() == 2 && one->state.stepValues(1, 2) == 200, c.unsavedStay) << c.what;
        const PlaybackEngine* two = frame().playback(2);
        EXPECT_EQ(two && two->giveMeMaxStep() == 2, c.savedStays) << c.what;
        EXPECT_EQ(t.prompts().messages, c.answers.empty() ? QStringList() : QStringList{PlaybackFiles::unsavedStepsQuestion})
            << c.what;
        if (c.how == UnsavedSteps::keep && one) {
            EXPECT_FALSE(one->state.running()) << c.what;
            EXPECT_TRUE(one->state.heldForUnsavedSteps) << c.what;
            EXPECT_TRUE(frame().findPlayback(1)->visible()) << c.what;
        }
    }
}

// NEW Playback reuses a hidden playback, cleared, but never one holding steps
// nobody saved (a hidden button playback after a REC +): it gets a new one.
TEST_F(Frame, aNewPlaybackNeverReusesAHiddenOneHoldingStepsNobodySaved) {
    PlaybackEngine& hidden = add(1, false);
    twoSteps(hidden, 1, 40, 200);
    hidden.state.stepsUnsaved = true;
    frame().clkAddPlaybackControl(0, false, true, false);
    EXPECT_EQ(frame().DocumentCount(), 2);
    EXPECT_EQ(shell().state.currentPlayback, 2);
    EXPECT_EQ(hidden.giveMeMaxStep(), 2);
    EXPECT_EQ(hidden.state.stepValues(1, 2), 200);
    EXPECT_FALSE(frame().findPlayback(1)->visible());
    // Once they are saved, it is reused as before.
    hidden.state.stepsUnsaved = false;
    frame().setVisible(*frame().findPlayback(2), false);
    frame().clkAddPlaybackControl(0, false, true, false);
    EXPECT_EQ(frame().DocumentCount(), 2);
    EXPECT_EQ(shell().state.currentPlayback, 1);
    EXPECT_EQ(hidden.giveMeMaxStep(), 0);
}

// The playback the band turns to after a release or CLEAR ALL is one to work
// in: a playback kept for its unsaved steps only when nothing else is there.
TEST_F(Frame, theNextPlaybackToWorkInIsNeverOneKeptForItsStepsWhileAnotherIsThere) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, bool>> visibleKept; // playbacks 1, 2, 3
        int32_t first;
    };
    const Case cases[] = {
        {"a visible one after the kept", {{true, true}, {true, false}, {false, false}}, 2},
        {"only the kept in view: the first hidden one", {{false, false}, {true, true}, {false, false}}, 1},
        {"the kept first, hidden ones after", {{true, true}, {false, false}, {false, false}}, 2},
        {"nothing in view", {{false, false}, {false, false}, {false, false}}, 1},
        {"every one kept", {{true, true}, {true, true}, {false, true}}, 1},
        {"no kept one", {{false, false}, {false, false}, {true, false}}, 3},
    };
    for (const Case& c : cases) {
        frame().reDimAllPlaybackControls();
        for (int32_t n = 1; n <= 3; ++n) {
            PlaybackEngine& e = add(n, c.visibleKept[size_t(n - 1)].first);
            e.state.heldForUnsavedSteps = c.visibleKept[size_t(n - 1)].second;
        }
        EXPECT_EQ(frame().returnFirstPlayback(), c.first) << c.what;
    }
}

// Clear Loaded Sequence and closing a playback window ask first, as the quit
// does, when the playback holds steps nobody saved.
TEST_F(Frame, droppingUnsavedStepsAsksFirstAndYesSavesThem) {
    ASSERT_TRUE(QDir().mkpath(QDir(shell().programFolder()).filePath("Sequences")));
    const QString file = writeSequence("Sequences/Colours.YSQ", 200);
    struct Case {
        const char* what;
        bool unsaved;
        std::deque<int> answers; // the question's, then the replace question's
        bool savedThere;         // the save dialog names the file (else it is cancelled)
        bool goOn;
        bool asked;
        int storedAfter; // channel 1 of step 1 in the file
    };
    const Case cases[] = {
        {"Yes saves them", true, {msgBox::Yes, msgBox::Yes}, true, true, true, 77},
        {"Yes, then the save is cancelled: kept", true, {msgBox::Yes}, false, false, true, 200},
        {"No gives them up", true, {msgBox::No}, false, true, true, 200},
        {"Cancel keeps them", true, {msgBox::Cancel}, false, false, true, 200},
        {"nothing unsaved: no question", false, {msgBox::Cancel}, false, true, false, 200},
    };
    for (const Case& c : cases) {
        writeSequence("Sequences/Colours.YSQ", 200);
        frame().reDimAllPlaybackControls();
        PlaybackEngine& e = add(1);
        int32_t doc = 1;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, file, true, false, 100), 1) << c.what;
        e.state.stepValues(1, 1) = 77;
        e.state.stepsUnsaved = c.unsaved;
        t.prompts().messages.clear();
        t.prompts().answers = c.answers;
        t.prompts().files = {c.savedThere ? file : QString()};
        EXPECT_EQ(frame().offerUnsavedSteps(1), c.goOn) << c.what;
        EXPECT_EQ(t.prompts().messages.value(0), c.asked ? PlaybackFiles::unsavedStepsQuestion : QString()) << c.what;
        QByteArray bytes;
        sequenceFile::SequenceFileData stored;
        ASSERT_TRUE(sequenceFile::readFile(file, bytes, 1) && sequenceFile::decode(bytes, stored)) << c.what;
        EXPECT_EQ(uint8_t(stored.levels[0][0]), c.storedAfter) << c.what;
        EXPECT_EQ(e.giveMeMaxStep(), 2) << "the caller drops them, never the question";
    }
}

TEST_F(Frame, aSequenceHandedOverAsBytesIsLoadedFromThemWithoutReadingTheFileAgain) {
    // The caller read the file already: what it read is what plays, even when
    // the file changed or went meanwhile; the playback still names the file.
    const QString file = writeSequence("Intro.YSQ", 200);
    const QByteArray bytes = readWholeFile(file);
    writeSequence("Intro.YSQ", 17);
    PlaybackEngine& one = add(1);
    int32_t doc = 1;
    EXPECT_EQ(frame().loadReadSequenceInDoc(doc, file, bytes, true, false, 100), 1);
    EXPECT_EQ(one.state.stepValues(1, 1), 200);
    EXPECT_EQ(one.state.theSequenceFilename, file);
    ASSERT_TRUE(QFile::remove(file));
    one.state.stepValues(1, 1) = 0;
    EXPECT_EQ(frame().loadReadSequenceInDoc(doc, file, bytes, true, false, 100), 1);
    EXPECT_EQ(one.state.stepValues(1, 1), 200);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    // Bytes that are no sequence are refused as such a file would be.
    EXPECT_EQ(frame().loadReadSequenceInDoc(doc, file, QByteArray(700, '\0'), true, false, 100), 0);
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith("Sequence Not Recognized "));
}

TEST_F(Frame, loadSequenceInDocWithABadFileStartsNothing) {
    PlaybackEngine& one = add(1);
    const QString bad = QDir(shell().programFolder()).filePath("bad.YSQ");
    safeFile::writeWhole(bad, QByteArray(700, '\0'));
    int32_t doc = 1;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, bad, false, false, 100), 0);
    EXPECT_FALSE(one.getTimerStatus());
    EXPECT_TRUE(one.state.theSequenceFilename.isEmpty());
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith("Sequence Not Recognized "));
}

TEST_F(Frame, queries) {
    PlaybackEngine& one = add(1);
    PlaybackEngine& two = add(2);
    EXPECT_EQ(frame().reportPlayBackPriority(0), 0);
    EXPECT_EQ(frame().getPlaybackAlias(1), QString("No"));
    EXPECT_EQ(frame().getPlaybackAlias(5), QString());
    two.state.iAmLivePlayback = true;
    two.state.livePlaybackName = QStringLiteral("Warm");
    frame().setVisible(*frame().findPlayback(1), false);
    const auto live = frame().returnLivePlaybacks();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].myPlaybackNumber, 2);
    EXPECT_EQ(live[0].myPlaybackName, QString("Warm"));
    EXPECT_EQ(frame().returnFirstPlayback(), 2);
    frame().setVisible(*frame().findPlayback(2), false);
    EXPECT_EQ(frame().returnFirstPlayback(), 1);
    EXPECT_EQ(frame().returnDocNumberWithCaption("nothing like it"), 1);

    const QString file = shell().programPath("Sequences\\Club\\a.YSQ");
    one.state.theSequenceFilename = file;
    int32_t chaser = 0;
    EXPECT_FALSE(frame().returnIfFilenameIsRunning("Club\\a.YSQ", chaser));
    EXPECT_TRUE(frame().returnIfFilenameIsLoaded("Club\\a.YSQ", chaser));
    EXPECT_EQ(chaser, 1);

    frame().setVisible(*frame().findPlayback(1), true);
    bool stacked = true;
    EXPECT_EQ(frame().returnValueforStep1(1, 1, stacked), -1);
    one.setTriggerType(0);
    EXPECT_EQ(frame().returnChaseType(1), 3);
    EXPECT_TRUE(frame().returnGoMode(1));
}

// A new playback takes the priority its settings section gives it (the
// operator's "PlayBack Priority"), 5 without one; a clear sets 5 again.
TEST_F(Frame, aNewPlaybackTakesThePriorityItsSettingsGive) {
    struct Case { int number; const char* stored; int32_t priority; };
    const Case cases[] = {{6, "7", 7}, {7, " 10", 10}, {8, nullptr, 5}, {9, "high", 5}};
    for (const Case& c : cases)
        if (c.stored)
            settingsKeys::write(settingsKeys::playbackPriority, QString::fromLatin1(c.stored),
                                settingsKeys::playbackSection(c.number));
    for (const Case& c : cases) EXPECT_EQ(add(c.number).returnMyPlayBackPriority(), c.priority) << c.number;
    PlaybackEngine& six = *frame().playback(6);
    six.clearLoadedSequence();
    EXPECT_EQ(six.returnMyPlayBackPriority(), 5);
}

TEST_F(Frame, startupRefreshRate) {
    struct T { const char* value; int interval; };
    for (T c : {T{"50", 50}, T{"25", 25}, T{"99", 99}, T{"1", 1}, T{"0", 33}, T{"100", 33}, T{"fast", 33}, T{"", 33}}) {
        frame().applyStartupRefreshRate(c.value);
        EXPECT_EQ(frame().refreshIntervalMs(), c.interval) << c.value;
    }
}

TEST_F(Frame, livePlaybacksFromThePalette) {
    struct Palette : PresetsService {
        bool liveMode = false;
        bool paletteLiveMode() override { return liveMode; }
    };
    bool& liveMode = playbackTest::fake<PresetsService, Palette>().liveMode;
    PlaybackEngine& one = add(1);
    rising(one);
    int32_t number = 0;
    frame().setPlaybackAlias("Warm wash", number, "");
    EXPECT_EQ(number, 0); // not in live mode
    EXPECT_EQ(frame().DocumentCount(), 1);
    liveMode = true;
    frame().setPlaybackAlias("Warm wash", number, "");
    ASSERT_EQ(number, 2);
    PlaybackWindowSlot& live = *frame().findPlayback(2);
    EXPECT_TRUE(live.visible());
    EXPECT_EQ(live.caption(), QString("Live:Warm wash"));
    EXPECT_EQ(frame().getPlaybackAlias(2), QString("Warm wash"));
    EXPECT_EQ(live.engine().giveMeMaxStep(), 1); // a first step was recorded
    // A one-letter sequence name is ignored by the crossfade flag.
    one.state.theSequenceFilename = QStringLiteral("/x/Intro.YSQ");
    frame().setLiveCrossFadeFlag(true, "I", 2.0f);
    EXPECT_FALSE(one.state.manualCrossfade);
    frame().setLiveCrossFadeFlag(true, "Intro", 2.0f);
    EXPECT_TRUE(one.state.manualCrossfade);
    EXPECT_EQ(one.state.fadeFromCurrentFadeUpTime, 2.0f);
}

namespace {

// One run of the refresh tick on a fresh console: a playback fading channel 1
// from 0 to 255 over one second at a 50 ms period, and the tick fired after
// each of the given gaps on the monotonic clock. Answers channel 1's level,
// the step and the fade's tick count after the last tick.
struct TickRun {
    int level, step, fadeUpCount;
    bool operator==(const TickRun&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TickRun& r) {
    return os << "level " << r.level << ", step " << r.step << ", fade count " << r.fadeUpCount;
}

TickRun runTicks(const std::vector<int>& gapsMs) {
    TestShell t;
    makeShow(1);
    shell().engine<DmxOutput>();
    PlaybackFrame& frame = playbackFrame();
    frame.HiResTimer1().setInterval(50);
    frame.clkAddPlaybackControl(1, false, true, false);
    PlaybackEngine& e = *frame.playback(1);
    program(e, 1, 2);
    own(e, 1, 1, 0);
    own(e, 1, 2, 255);
    times(e, 1, 1.0f, 1.0f);
    times(e, 2, 1.0f, 1.0f);
    e.cmdGo_Click();
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    for (int gap : gapsMs) {
        t.clock().ms += gap;
        tick.fire();
    }
    return {shell().state.channelOutput[1], e.state.currentStep, e.state.fadeUpCount};
}

} // namespace

// A tick that comes late steps the playbacks for every period that passed
// (at most maxCatchUpPeriods), so a fade keeps to wall-clock time; ticks on
// time, a little early or a little late step once, as they always did.
TEST(FrameCatchUp, lateTicksStepForThePeriodsThatPassed) {
    const int most = PlaybackFrame::maxCatchUpPeriods;
    struct Case {
        const char* name;
        std::vector<int> late, regular;
    } cases[] = {
        {"three periods late", {50, 50, 150}, {50, 50, 50, 50, 50}},
        {"jitter is no lateness", {50, 48, 53, 49, 51}, {50, 50, 50, 50, 50}},
        {"late by half a period twice", {50, 75, 75}, {50, 50, 50, 50}},
        {"bounded", {50, 50 * (most + 12)}, std::vector<int>(size_t(most) + 1, 50)},
        {"a stopped clock steps once per tick", {0, 0, 0}, {50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTicks(c.late), runTicks(c.regular));
    }
    // The fade is under way in every case, so the counts above are its own.
    EXPECT_GT(runTicks({50, 50, 50}).level, runTicks({50, 50}).level);
}
