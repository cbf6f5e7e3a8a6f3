// The band while a chase plays: at every step change and every tick the
// playback engine's displays land on it again, mostly with what it already
// shows. A style sheet is set only when it changed (setting one again
// re-polishes the widget and feeds Qt's pixmap cache new keys), and
// thousands of step changes leave the heap flat.

#include "console/console.h"
#include "console/consoleFakes.h"
#include "console/ui/ConsoleBand.h"
#include "console/ui/consoleMainWindowService.h"
#include "shell/services/mainWindowService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/heapWatch.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The main window shown with its band, over a fake playback set.
struct ShownBand {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    Console& console = ts.get().engine<Console>();
    ConsoleBand* band = nullptr;

    ShownBand() {
        ts.get().state.resize(64);
        pb.documents = 1;
        ts.get().state.currentPlayback = 1;
        attachConsoleBand(ts.get());
        band = ConsoleBand::shown();
        if (Main* m = loadedForm<Main>()) m->show();
        QApplication::processEvents();
    }
    ~ShownBand() { unloadForm<Main>(); }

    // What a playback shows on the band at a step change of a three-step
    // chase (its step number, times, Auto GO face, command, scene, BPM and
    // fade bars) and at the ticks of the fade that follows; then the window
    // paints.
    void stepChange(int step) {
        MainWindowDisplays& d = ts.get().mainWindowDisplays();
        MainWindowProgramming& p = ts.get().mainWindowProgramming();
        d.mainStepNumber(QStringLiteral("%1:3").arg(step), 65280);
        for (int box = 0; box < 5; ++box) p.setMainFadeTimeText(box, QStringLiteral("0.2"));
        p.setMainFadeTimeText(5, QStringLiteral("0"));
        d.mainAutoFollowColour(255);
        d.mainCommandCaption(QStringLiteral("Command"));
        d.updateSequenceDetails(QStringLiteral("Scene %1").arg(step));
        d.mainBpmCaption(QStringLiteral(" 120 BPM"));
        d.mainProgressValue(4, 0);
        for (int bar = 0; bar < 4; ++bar) d.mainProgressMaximum(bar, 5);
        for (int tick = 1; tick <= 4; ++tick) {
            d.mainProgressValue(0, float(tick));
            d.mainProgressValue(1, float(tick));
            d.mainFollowProgress(25 * tick);
            QApplication::processEvents();
        }
    }
};

} // namespace

TEST(BandStepChange, noStyleSheetIsSetAgainUnlessItChanged) {
    ShownBand d;
    ASSERT_NE(d.band, nullptr);
    for (int step = 1; step <= 3; ++step) d.stepChange(step);
    {
        RepolishCounter counter;
        for (int n = 0; n < 30; ++n) d.stepChange(n % 3 + 1);
        EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
    }
    // A face that does change is still painted, and only once.
    MainWindowDisplays& displays = d.ts.get().mainWindowDisplays();
    RepolishCounter counter;
    displays.mainAutoFollowColour(0);
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdAutoFollow), 0);
    EXPECT_GE(counter.count, 1);
    const int painted = counter.count;
    displays.mainAutoFollowColour(0);
    EXPECT_EQ(counter.count, painted);
    displays.mainStepNumber(QStringLiteral("1:3"), 255);
    EXPECT_EQ(d.band->stepNumber->styleSheet(), QStringLiteral("QLabel#stepNumber { color: #ff0000; }"));
    EXPECT_GT(counter.count, painted);
}

TEST(BandStepChange, thousandsOfStepChangesLeaveTheHeapFlat) {
    ShownBand d;
    ASSERT_NE(d.band, nullptr);
    // Warm-up: fonts, glyphs and the pictures of the faces shown.
    for (int n = 0; n < 300; ++n) d.stepChange(n % 3 + 1);
    const long long before = heapInUse();
    for (int n = 0; n < 3000; ++n) d.stepChange(n % 3 + 1);
    const long long grown = heapInUse() - before;
    RecordProperty("heapGrownBytes", std::to_string(grown));
    // A few bytes per step change is what a show running for days cannot
    // afford; the bound leaves room for the allocator's own bookkeeping.
    EXPECT_LT(grown, 64 * 1024) << "heap in use grew by " << grown << " bytes over 3000 step changes";
}
