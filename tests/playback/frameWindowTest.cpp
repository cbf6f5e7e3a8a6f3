/*
 * Tests of the window that frames the playback windows, run on a fresh TestShell with fakes
 * standing in for the neighbouring services. Playbacks are added through the PlaybackFrame, and
 * each appears as a sub-window in the manager's MDI area. Activating a sub-window changes the
 * shell's current playback and from there the captions and the lit strip, while closing one may
 * ask about unsaved steps, then unloads the playback and stores window placements. The shell must
 * exist, with its fakes provided, before the window is first asked for.
 */
#include "playback/ui/frmPlayBackManager.h"

#include "playback/ui/frmPlayBackControl.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playbackTestSupport.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"

#include <gtest/gtest.h>

namespace {
// A main window whose every toolbar command can run, so each button is live.
class AllCommandsMainWindow final : public MainWindowService {
public:
    bool toolbarButtonAvailable(int32_t) override { return true; }
};
// The frame window shown with playbacks 3 and 4 visible in it.
frmPlayBackManager& frameShowingPlaybacks3And4() {
    // The caller must already hold a TestShell, because the show, the window and the frame used
    // here are all reached through the shell.
    playbackTest::makeShow(1);
    auto& window = form<frmPlayBackManager>();
    window.show();
    playbackFrame().clkAddPlaybackControl(3, false, true, false);
    playbackFrame().clkAddPlaybackControl(4, false, true, false);
    return window;
}
} // namespace

TEST(FrameWindow, showsEveryPlaybackOffscreen) {
    TestShell t;
    t.get().provide<MainWindowService>(std::make_unique<AllCommandsMainWindow>());
    playbackTest::makeShow(1);
    auto& window = form<frmPlayBackManager>();
    window.show();
    EXPECT_EQ(window.windowTitle(), QString("DMX Lighting Software"));
    const auto actions = window.Toolbar1->actions();
    // Stops the test on a wrong count, since the indexes up to 20 below would otherwise run past
    // the list.
    ASSERT_EQ(actions.size(), 21);
    EXPECT_EQ(actions[0]->toolTip(), QString("Start New Sequence on current Playback"));
    EXPECT_EQ(actions[20]->toolTip(), QString("Blackout"));
    int clicked = 0;
    QObject::connect(&window, &frmPlayBackManager::toolbarButtonClicked, [&](int index) { clicked = index; });
    // Buttons are reported counting from 1, so the action at index 3 arrives as 4. A disabled
    // QAction ignores trigger(), which is why the main window fake makes every command available.
    actions[3]->trigger();
    EXPECT_EQ(clicked, 4);

    PlaybackFrame& frame = playbackFrame();
    frame.clkAddPlaybackControl(1, false, true, false);
    // The third argument decides whether the window starts visible: playback 2 gets a sub-window,
    // counted below, but it stays hidden until showPlayback.
    frame.clkAddPlaybackControl(2, false, false, false);
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 2);
    ASSERT_NE(window.playbackWindow(1), nullptr);
    EXPECT_EQ(&window.playbackWindow(1)->engine(), frame.playback(1));
    EXPECT_TRUE(window.subWindowOf(1)->isVisible());
    EXPECT_FALSE(window.subWindowOf(2)->isVisible());
    EXPECT_EQ(window.subWindowOf(2)->windowTitle(), QString("  Playback #: 2"));

    frame.showPlayback(2);
    EXPECT_TRUE(window.subWindowOf(2)->isVisible());
    frame.hidePlayback(1);
    EXPECT_FALSE(window.subWindowOf(1)->isVisible());

    // Closing a playback window unloads the playback.
    window.subWindowOf(2)->close();
    // No event loop runs in a test, so whatever the close has posted is delivered here before the
    // checks.
    QCoreApplication::processEvents();
    // The one left is playback 1, which hidePlayback took out of view without unloading.
    EXPECT_EQ(frame.DocumentCount(), 1);
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(frame.playback(2), nullptr);
}

TEST(FrameWindow, activatingAPlaybackWindowMakesItTheCurrentPlayback) {
    TestShell t;
    auto& window = frameShowingPlaybacks3And4();
    // Starts from a number that neither window has, so the 3 read below can only come from the
    // activation.
    shell().state.currentPlayback = 1;
    window.mdiArea()->setActiveSubWindow(window.subWindowOf(3));
    EXPECT_EQ(shell().state.currentPlayback, 3);
    window.mdiArea()->setActiveSubWindow(window.subWindowOf(4));
    EXPECT_EQ(shell().state.currentPlayback, 4);
    EXPECT_NE(window.playbackWindow(4)->styleSheet(), window.playbackWindow(3)->styleSheet());
}

TEST(FrameWindow, activationCaptionsTheMainWindowsButtonLightsTheStripAndEndsTheCaption) {
    struct Main final : MainWindowService {
        QStringList captions;
        // Built from the current playback at the moment of the call, so a caption of "3 - Warm"
        // also proves that the number was changed before the name was asked for.
        QString returnSequenceNameForCurrentChaser() override {
            return QStringLiteral("%1 - Warm").arg(shell().state.currentPlayback);
        }
        void setAllPlaybacksCaption(const QString& caption) override { captions << caption; }
    };
    struct Strips final : MastersService {
        std::vector<int32_t> lit;
        void showActivePlayback(int32_t number) override { lit.push_back(number); }
    };
    TestShell t;
    Main& main = t.get().provide<MainWindowService>(std::make_unique<Main>());
    Strips& strips = t.get().provide<MastersService>(std::make_unique<Strips>());
    auto& window = frameShowingPlaybacks3And4();
    PlaybackFrame& frame = playbackFrame();
    // Only playback 4 gets a file. Its title must end in "Warm", without folder or extension,
    // while playback 3's ends after the bare separator.
    frame.playback(4)->state.theSequenceFilename = shell().programPath("Sequences\\Club\\Warm.YSQ");
    // Showing and adding the windows may already have recorded activations; only the two below
    // should count.
    main.captions.clear();
    strips.lit.clear();
    window.mdiArea()->setActiveSubWindow(window.subWindowOf(3));
    window.mdiArea()->setActiveSubWindow(window.subWindowOf(4));
    EXPECT_EQ(main.captions, QStringList({"3 - Warm", "4 - Warm"})) << "the caption follows the new current playback";
    EXPECT_EQ(strips.lit, (std::vector<int32_t>{3, 4}));
    const QString heading = frame.playback(4)->state.originalHeading;
    // An empty heading would let the title checks pass without showing that the heading is kept.
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_EQ(window.subWindowOf(3)->windowTitle(), frame.playback(3)->state.originalHeading + " : ");
    EXPECT_EQ(window.subWindowOf(4)->windowTitle(), heading + " : Warm");

    // The window taking the focus lights its strip too.
    QFocusEvent focus(QEvent::FocusIn);
    // Sent straight to the window, so the test does not depend on the platform granting real
    // focus. The last strip lit was 4, so a 3 must come from this event.
    QCoreApplication::sendEvent(window.playbackWindow(3), &focus);
    EXPECT_EQ(strips.lit.back(), 3);
}

TEST(FrameWindow, closingAWindowWithStepsNobodySavedAsksFirstAndCancelKeepsIt) {
    TestShell t;
    auto& window = frameShowingPlaybacks3And4();
    PlaybackEngine& e = *playbackFrame().playback(4);
    playbackTest::program(e, 4, 2);
    // This flag makes the close ask; playback 3 is left without it and closes silently at the end.
    e.state.stepsUnsaved = true;
    t.prompts().answers = {msgBox::Cancel};
    window.subWindowOf(4)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.prompts().messages, QStringList{PlaybackFiles::unsavedStepsQuestion});
    ASSERT_NE(playbackFrame().playback(4), nullptr);
    EXPECT_EQ(playbackFrame().playback(4)->giveMeMaxStep(), 2);
    // No gives them up: the window closes.
    t.prompts().answers = {msgBox::No};
    window.subWindowOf(4)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(playbackFrame().playback(4), nullptr);
    // A window holding nothing unsaved closes without a word.
    t.prompts().messages.clear();
    window.subWindowOf(3)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(playbackFrame().playback(3), nullptr);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST(FrameWindow, anUnloadingPlaybackWindowStoresItsPlacementThenTheFrames) {
    // Closed by the operator, or unloaded by the frame (channel count change,
    // shutdown): either way the window's last place is kept.
    for (const bool byOperator : {true, false}) {
        // A new shell for each pass empties the stored placements, so the second pass cannot read
        // what the first one wrote.
        TestShell t;
        auto& window = frameShowingPlaybacks3And4();
        // move() places the outer frame while geometry() gives the client area, so the expected
        // text is read back from the window rather than worked out from 40 and 60.
        window.move(40, 60);
        // The client area is what is kept (it is what a restore places).
        const QString frameKept = QStringLiteral("%1,%2,").arg(window.geometry().x() * 15).arg(window.geometry().y() * 15);
        QMdiSubWindow* sub = window.subWindowOf(4);
        sub->move(20, 30);
        sub->resize(400, 250);
        // Position 20,30 is stored times 15, as 300,450. The size is read back in case the window
        // did not take exactly 400 by 250, and before the close, after which the sub-window may be
        // gone.
        const QString stored = QStringLiteral("300,450,%1,%2").arg(sub->width() * 15).arg(sub->height() * 15);
        // Nothing is stored while the window is open, so the value found later was written by the
        // unload.
        EXPECT_FALSE(t.placement().values.contains(QStringLiteral("varneldmx/Startup/frmPlayBackControl")));
        if (byOperator) {
            sub->close();
            QCoreApplication::processEvents();
        } else {
            playbackFrame().unloadPlayback(*playbackFrame().findPlayback(4));
        }
        ASSERT_EQ(playbackFrame().playback(4), nullptr) << byOperator;
        EXPECT_EQ(t.placement().values.value(QStringLiteral("varneldmx/Startup/frmPlayBackControl")), stored)
            << byOperator;
        // Only the position is compared; the trailing comma in the expected text keeps a longer
        // number from matching.
        EXPECT_TRUE(t.placement().values.value(QStringLiteral("varneldmx/Startup/frmPlayBackManager"))
                        .startsWith(frameKept))
            << byOperator;
    }
}
