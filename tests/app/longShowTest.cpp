// A console left playing a chase for hours: what each step change and each
// tick does leaves the heap flat and the windows' style sheets alone, with
// every window that a timer repaints open, and a closed window's timer does
// no window work.

#include "app/console.h"
#include "audio/audioEngine.h"
#include "audio/ui/BeatDetect.h"
#include "console/ui/ConsoleBand.h"
#include "effects/ui/frmFogControl.h"
#include "runningDesk.h"
#include "platform/tickTimer.h"
#include "scheduler/scheduleEngine.h"
#include "scheduler/schedulerSubsystem.h"
#include "scheduler/ui/Scheduler.h"
#include "shell/services/audioService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"

#include "support/heapWatch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using runningDesk::Ticking;

namespace {

// The running console playing a three-step chase with Auto GO on playback 1.
class LongShow : public ::testing::Test {
protected:
    void SetUp() override {
        desk = runningDesk::startFresh(dir.path());
        s = &desk->shell();
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        port = &runningDesk::attachInterface(*s);
        ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(*s, *band));
        // Warm-up: the first step changes fill what is built once (fonts,
        // glyphs, the pictures of every face shown).
        ASSERT_TRUE(runningDesk::playStepChanges(*s, 300)) << "the chase stands still";
    }

    // Opens a window from its entry in the main window's menus.
    template <typename W> W* openFromMenu(const char* entry) {
        QString failed;
        if (!runningDesk::triggerMainMenuEntry(*desk, entry, failed)) {
            ADD_FAILURE() << failed.toStdString();
            return nullptr;
        }
        W* w = loadedForm<W>();
        if (!w || !w->isVisible()) ADD_FAILURE() << "\"" << entry << "\" opened no window";
        return w;
    }

    void openEveryWindowATimerRepaints() {
        const QString failed = runningDesk::openEveryWindowATimerRepaints(*desk, *band);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk;
    Shell* s = nullptr;
    ConsoleBand* band = nullptr;
    FakeFtdiDevice* port = nullptr;
};

} // namespace

TEST_F(LongShow, aChaseThroughThousandsOfStepChangesKeepsTheHeapFlat) {
    // Three thousand step changes, each about five ticks: at the pace of a
    // chase with 1 s fades about an hour of a show. Growth of a few bytes
    // per step change is what a day-long show cannot afford; the bound
    // leaves room for the allocator's own bookkeeping. The fake interface's
    // record of every frame is let go before each reading.
    runningDesk::forgetWrites(*port);
    const long long before = heapInUse();
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 3000));
    runningDesk::forgetWrites(*port);
    const long long grown = heapInUse() - before;
    EXPECT_LT(grown, 64 * 1024) << "heap in use grew by " << grown << " bytes over 3000 step changes";
}

TEST_F(LongShow, noStyleSheetIsSetAgainAtAStepChangeOrATick) {
    RepolishCounter counter;
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 30));
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
}

// Every timer of the console runs as on the desk, each window that one
// repaints open: a window sets only what changed, so no widget is
// re-polished with the style sheet it already had.
TEST_F(LongShow, withEveryWindowATimerRepaintsOpenNoStyleSheetIsSetAgain) {
    ASSERT_NO_FATAL_FAILURE(openEveryWindowATimerRepaints());
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 100, Ticking::everyTimer)) << "the chase stands still";
    // A face that changes (the BPM button's beat flash, the fog button's
    // burst) is set anew; one set again as it was is a sheet for nothing.
    RepolishCounter counter;
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 30, Ticking::everyTimer));
    EXPECT_EQ(counter.again, 0) << "re-polished with the sheet it had: " << counter.widgetsAgain().toStdString();
}

// The same hour of a show with every window that a timer repaints open and
// every timer ticking: what the windows draw and mirror leaves the heap
// flat too. The beat flashes the BPM button about twice a step change and
// timed fog turns its button red and orange: a face that kept a picture per
// flash in Qt's pixmap cache would grow it by megabytes here.
TEST_F(LongShow, withEveryWindowATimerRepaintsOpenTheHeapStaysFlat) {
    ASSERT_NO_FATAL_FAILURE(openEveryWindowATimerRepaints());
    // Warm-up for what the newly opened windows build once.
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 300, Ticking::everyTimer)) << "the chase stands still";
    runningDesk::forgetWrites(*port);
    const long long before = heapInUse();
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 3000, Ticking::everyTimer));
    runningDesk::forgetWrites(*port);
    const long long grown = heapInUse() - before;
    EXPECT_LT(grown, 64 * 1024) << "heap in use grew by " << grown << " bytes over 3000 step changes";
}

// The scheduler and the fog controller closed and the audio trigger hidden
// (as the pages' trigger settings button hides it), the beat still emulated
// and timed fog on while their engines tick on (closing the scheduler ends
// its schedule and rests its tick): no window changes; shown again, each
// shows its engine's state.
TEST_F(LongShow, aClosedWindowStaysStillWhileItsEngineTicksOn) {
    Scheduler* scheduler = openFromMenu<Scheduler>("TimeLine Button Scheduler");
    ASSERT_NE(scheduler, nullptr);
    scheduler->startButton->click();
    BeatDetect* trigger = openFromMenu<BeatDetect>("Audio Trigger");
    ASSERT_NE(trigger, nullptr);
    trigger->cmdBPM->click();
    frmFogControl* fog = openFromMenu<frmFogControl>("Fog Controller");
    ASSERT_NE(fog, nullptr);
    fog->cmdEnableFogTimer->click();
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 10, Ticking::everyTimer));

    scheduler->close();
    fog->close();
    s->audio().hideAudioTrigger();
    for (QWidget* w : {static_cast<QWidget*>(scheduler), static_cast<QWidget*>(fog), static_cast<QWidget*>(trigger)})
        ASSERT_FALSE(w->isVisible()) << w->objectName().toStdString();
    ASSERT_EQ(loadedForm<Scheduler>(), scheduler) << "a closed scheduler stays loaded";
    ASSERT_EQ(loadedForm<frmFogControl>(), fog) << "a closed fog controller stays loaded";
    const QString clockShown = scheduler->clockLabels[2]->text(); // the time since the start
    {
        RepolishCounter counter;
        ASSERT_TRUE(runningDesk::playStepChanges(*s, 30, Ticking::everyTimer));
        EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
    }
    ScheduleEngine& schedule = scheduler::schedule();
    EXPECT_FALSE(schedule.scheduleRunning) << "closing the scheduler ended its schedule";
    EXPECT_FALSE(schedule.timer().enabled());
    EXPECT_EQ(scheduler->clockLabels[2]->text(), clockShown) << "the closed scheduler changed";

    ASSERT_NE(openFromMenu<Scheduler>("TimeLine Button Scheduler"), nullptr);
    EXPECT_EQ(scheduler->clockLabels[2]->text(), schedule.relativeClockLabel);
    ASSERT_NE(openFromMenu<frmFogControl>("Fog Controller"), nullptr);
    EXPECT_EQ(fog->prgNextFogStatus->value(), fog->engine.progressValue);
    s->audio().showAudioTrigger();
    const BeatDetector& beat = s->engine<AudioEngine>().beatDetect();
    EXPECT_EQ(trigger->cmdBPM->text(), beat.bpmCaption);
    const QColor face(beat.bpmColour & 0xFF, (beat.bpmColour >> 8) & 0xFF, (beat.bpmColour >> 16) & 0xFF);
    EXPECT_EQ(trigger->cmdBPM->styleSheet().contains(face.name()), beat.bpmColour >= 0)
        << trigger->cmdBPM->styleSheet().toStdString();
}
