// The playback window while its chase runs on Auto Trigger: the window is
// refreshed at every step change and during the fades, and no style sheet
// is set again that did not change.

#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "playbackTestSupport.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/heapWatch.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace playbackTest;

namespace {
// Playback 1's window on the shown frame, whose refresh timer (a fake,
// fired by the test) runs at 50 ms; null when the frame made none.
frmPlayBackControl* playbackOneOnTheFrame() {
    PlaybackFrame& frame = playbackFrame();
    frame.HiResTimer1().setInterval(50);
    auto& frameWindow = form<frmPlayBackManager>();
    frameWindow.show();
    frame.clkAddPlaybackControl(1, false, true, false);
    return frameWindow.playbackWindow(1);
}
} // namespace

TEST(WindowStepChange, aRunningChaseSetsNoStyleSheetAgain) {
    TestShell t;
    makeShow(1);
    frmPlayBackControl* w = playbackOneOnTheFrame();
    ASSERT_NE(w, nullptr);
    auto& tick = static_cast<FakeTickTimer&>(playbackFrame().HiResTimer1());
    PlaybackEngine& e = w->engine();
    ChannelModel& m = shell().state;
    for (int step = 0; step < 3; ++step) {
        for (int c = 1; c <= 3; ++c) {
            m.channelOwner[size_t(c)] = 1;
            m.channelOutput[size_t(c)] = c - 1 == step ? 255 : 0;
        }
        e.recordScene(true);
    }
    ASSERT_EQ(e.state.stepCount, 3);
    for (int j = 1; j <= 3; ++j) times(e, j, 0.2f, 0.2f);
    e.optMode_Click(0); // Auto Trigger: the chase runs on
    e.cmdGo_Click();
    auto stepChanges = [&](int changes) {
        int last = e.state.currentStep, seen = 0;
        for (int i = 0; i < 200 * changes && seen < changes; ++i) {
            tick.fire(true);
            QApplication::processEvents();
            if (e.state.currentStep != last) {
                last = e.state.currentStep;
                ++seen;
            }
        }
        return seen;
    };
    ASSERT_EQ(stepChanges(6), 6) << "the chase stands still";

    RepolishCounter counter;
    ASSERT_EQ(stepChanges(30), 30);
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();

    // Paused, the pause face changes: it alone is set.
    e.cmdPause_Click();
    w->refreshFromEngine();
    EXPECT_GE(counter.count, 1);
    const int once = counter.count;
    w->refreshFromEngine();
    EXPECT_EQ(counter.count, once);
    EXPECT_EQ(w->cmdPause->styleSheet(), QStringLiteral("background-color: rgb(255,0,0)"));
}

// A look that stands on its only step is stopped there, not paused: its
// window's Pause stays dark, as the band's PAUSE does, and lights when the
// operator's Pause stops it.
TEST(WindowStepChange, aLookStandingOnItsOnlyStepIsNotShownPaused) {
    TestShell t;
    makeShow(1);
    frmPlayBackControl* w = playbackOneOnTheFrame();
    ASSERT_NE(w, nullptr);
    auto& tick = static_cast<FakeTickTimer&>(playbackFrame().HiResTimer1());
    PlaybackEngine& e = w->engine();
    ChannelModel& m = shell().state;
    m.channelOwner[1] = 1;
    m.channelOutput[1] = 200;
    e.recordScene(true);
    ASSERT_EQ(e.state.stepCount, 1);
    times(e, 1, 0.2f, 0.2f);
    e.optMode_Click(1); // Play Trigger: the look stops on its step
    e.cmdGo_Click();
    for (int i = 0; i < 100; ++i) {
        tick.fire(true);
        QApplication::processEvents();
    }
    ASSERT_FALSE(e.state.running()) << "the look runs on";
    ASSERT_EQ(e.state.currentStep, 1);
    w->refreshFromEngine();
    const QString dark = QStringLiteral("background-color: rgb(128,128,128)");
    EXPECT_EQ(w->cmdPause->styleSheet(), dark);

    e.cmdPause_Click(); // the operator's Pause: it runs again
    w->refreshFromEngine();
    EXPECT_EQ(w->cmdPause->styleSheet(), dark);
    e.cmdPause_Click(); // and stops it: paused
    w->refreshFromEngine();
    EXPECT_EQ(w->cmdPause->styleSheet(), QStringLiteral("background-color: rgb(255,0,0)"));
}
