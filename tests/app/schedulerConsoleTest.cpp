// A show run by the clock on the running console: a dimmer patched and a
// look filed as a page button; a three-row schedule built in the scheduler's
// editor (the look at +1 s, its blackout at +2 s, the blackout released at
// +3 s) runs on simulated time and the levels follow at a USB-to-DMX
// interface; saved as a time-line button, a press on that button runs it again.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "platform/clock.h"
#include "platform/tickTimer.h"
#include "scheduler/mediaWindowEngine.h"
#include "scheduler/scheduleEngine.h"
#include "scheduler/schedulerSubsystem.h"
#include "scheduler/ui/Scheduler.h"
#include "scheduler/ui/frmTimeLine.h"
#include "shell/ui/Main.h"
#include "shortcuts/ui/masterShortcutWindows.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/ui/mainCommands.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/stepCommands.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMediaPlayer.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Desk {
    explicit Desk(const QString& folder) {
        running = std::make_unique<console::Desk>(folder, runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        port = &runningDesk::attachInterface(running->shell());
    }
    Shell& shell() { return running->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
    int slot(int ch) const { return runningDesk::lastLevel(*port, ch); }
    // Simulated time in 50 ms steps: the schedule's tick, then the refresh tick.
    void run(int ms) {
        auto& clock = static_cast<FakeClock&>(shell().clock());
        auto& scheduleTick = static_cast<FakeTickTimer&>(scheduler::schedule().timer());
        for (int done = 0; done < ms; done += 50) {
            clock.time = clock.time.addMSecs(50);
            runningDesk::runTicks(shell(), 1);
            scheduleTick.fire();
        }
        runningDesk::runTicks(shell(), 1);
    }
    std::unique_ptr<console::Desk> running;
    FakeFtdiDevice* port = nullptr;
};

// Picks the item of the editor's list for a cell, as the operator does.
void pick(Scheduler& w, int row, int column, const QString& item) {
    w.ScheduleGrid_Click(row, column);
    const int index = w.Combo1->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    w.Combo1_Click(index);
}

void time(Scheduler& w, int row, const QString& text) {
    w.ScheduleGrid_Click(row, 4);
    ASSERT_TRUE(w.DTPicker1->isVisible());
    w.DTPicker1->setText(text);
    w.DTPicker1_Change(w.DTPicker1->text());
}

// A console on a fresh program folder with the scheduler opened from its menu entry.
class SchedulerWindowOnTheRunningConsole : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prepared);
        ASSERT_NE(w, nullptr);
    }
    static Scheduler* open() {
        mainCommands::run(mainCommands::Command::Scheduler);
        return loadedForm<Scheduler>();
    }
    QTemporaryDir dir;
    bool prepared = console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()).isEmpty();
    Desk d{dir.path()};
    Scheduler* w = open();
    ScheduleEngine& schedule = scheduler::schedule();
};

} // namespace

TEST(SchedulerOnTheRunningConsole, aScheduleBuiltInTheEditorRunsTheLightsAndItsTimeLineButtonRunsItAgain) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    Shell& s = d.shell();
    QDir().mkpath(dir.filePath(QStringLiteral("Configurations")));
    d.prompts().files.push_back(dir.filePath(QStringLiteral("Configurations/Clock.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false)) << d.prompts().messages.join('|').toStdString();
    ASSERT_GT(runningDesk::patchShipped(s, QStringLiteral("Dimmer 1ch.fix"), 1, 1), 0);
    const QString page = runningDesk::showFirstPage(s);
    ASSERT_FALSE(page.isEmpty());
    const qsizetype messagesOfTheSetUp = d.prompts().messages.size();

    // A look of the dimmer at 200 on playback 1, filed as the page button "Look".
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ChannelModel& m = s.state;
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    while (s.playback().visiblePlaybackCaptions().empty()) band->cmdCreateNew[0]->click();
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    m.channelOwner[1] = 1;
    m.channelOutput[1] = 200;
    band->cmdRecordAndAddScene->click();
    // "Manual Start": the look holds until released.
    ASSERT_TRUE(runningDesk::saveChangesAsButton(*band, QStringLiteral("Look"), 2));
    band->cmdCreateNew[2]->click();
    d.run(500);
    ASSERT_EQ(d.slot(1), 0);

    // The schedule, built in the editor opened from its menu entry.
    mainCommands::run(mainCommands::Command::Scheduler);
    Scheduler* w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ScheduleEngine& schedule = scheduler::schedule();
    const QString look = m.showName + QLatin1Char('\\') + page + QStringLiteral("\\Look.YSQ");
    pick(*w, 1, 0, QStringLiteral("Sequence Button"));
    pick(*w, 1, 1, look); // the button as its path under Sequences
    time(*w, 1, QStringLiteral("00:00:01.00"));
    schedule.addEvent();
    pick(*w, 2, 0, QStringLiteral("Blackout Playback"));
    pick(*w, 2, 2, QStringLiteral("Relative Time"));
    time(*w, 2, QStringLiteral("00:00:02.00"));
    schedule.addEvent();
    pick(*w, 3, 0, QStringLiteral("Restore Blackout"));
    pick(*w, 3, 2, QStringLiteral("Relative Time"));
    time(*w, 3, QStringLiteral("00:00:03.00"));
    ASSERT_EQ(w->ScheduleGrid->rowCount(), 3);
    EXPECT_EQ(schedule.cell(1, 1), look);
    EXPECT_EQ(w->ScheduleGrid->item(0, 1)->text(), look);
    EXPECT_EQ(w->ScheduleGrid->item(0, 2)->text(), QStringLiteral("Relative Time"));
    EXPECT_EQ(w->ScheduleGrid->item(1, 6)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->ScheduleGrid->item(2, 4)->text(), QStringLiteral("00:00:03.00"));
    // As opened from the menu, the event types, the headings and the names
    // are whole.
    QApplication::processEvents();
    EXPECT_EQ(layoutCheck::problems(*w).join(QLatin1Char('\n')).toStdString(), "");

    // Run on simulated time: the look, its blackout, the blackout released.
    w->startButton->click();
    // The running schedule's green start button carries a black caption
    // (white on pure green hardly shows).
    EXPECT_TRUE(w->startButton->styleSheet().contains(QStringLiteral("background-color: #00ff00; color: #000000")))
        << w->startButton->styleSheet().toStdString();
    d.run(800);
    EXPECT_EQ(d.slot(1), 0) << "nothing before its second";
    d.run(700);
    EXPECT_EQ(d.slot(1), 200) << "the look at +1 s";
    d.run(1000);
    EXPECT_EQ(d.slot(1), 0) << "blacked out at +2 s";
    d.run(1000);
    EXPECT_EQ(d.slot(1), 200) << "the blackout released at +3 s";
    EXPECT_EQ(schedule.statusLabel, QStringLiteral("Event 3 Active"));
    w->stopButton->click();
    band->cmdCreateNew[2]->click();
    d.run(500);
    ASSERT_EQ(d.slot(1), 0);

    // Saved into the page folder, it becomes the time-line button "Night".
    const QString pageFolder = s.programPath(QStringLiteral("Sequences\\") + m.showName + QLatin1Char('\\') + page);
    // A title the page's settings files cannot keep is refused before anything is written.
    schedule.scheduleEdited = true;
    d.prompts().files.push_back(pageFolder + QStringLiteral("/Night=1.YSC"));
    w->savescheduleclick_Click();
    EXPECT_FALSE(QFileInfo::exists(pageFolder + QStringLiteral("/Night=1.YSC")));
    ASSERT_FALSE(d.prompts().messages.isEmpty());
    EXPECT_EQ(d.prompts().messages.takeLast(),
              QStringLiteral("Error saving file The name \"Night=1\" cannot hold \"=\" or \"]\", nor start with \";\" or \"[\"."));
    EXPECT_TRUE(schedule.scheduleEdited) << "the edits are still unsaved";
    d.prompts().files.push_back(pageFolder + QStringLiteral("/Night.YSC"));
    w->savescheduleclick_Click();
    ASSERT_TRUE(QFileInfo::exists(pageFolder + QStringLiteral("/Night.YSC")))
        << d.prompts().messages.join('|').toStdString();
    EXPECT_FALSE(schedule.scheduleEdited);
    schedule.clearScheduler();
    w->close();

    s.shortcuts().showPage(1);
    frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(pages, nullptr);
    const int32_t index = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Night"));
    ASSERT_GT(index, 0);
    QPushButton* night = pages->pageButton(index);
    runningDesk::click(night, QPoint(night->width() / 2, 3));
    EXPECT_EQ(night->property("state").toString(), QStringLiteral("timeline on"));
    w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << "the press opens the scheduler";
    EXPECT_EQ(schedule.currentScheduleFile, pageFolder + QStringLiteral("/Night.YSC"));
    EXPECT_EQ(schedule.rows(), 4);
    EXPECT_TRUE(schedule.relativetimego);
    d.run(1500);
    EXPECT_EQ(d.slot(1), 200);
    d.run(1000);
    EXPECT_EQ(d.slot(1), 0);
    d.run(1000);
    EXPECT_EQ(d.slot(1), 200);

    // A second press stops the schedule and releases what it started.
    runningDesk::click(night, QPoint(night->width() / 2, 3));
    EXPECT_EQ(night->property("state").toString(), QStringLiteral("timeline off"));
    EXPECT_FALSE(schedule.relativetimego);
    d.run(500);
    EXPECT_EQ(d.slot(1), 0);
    EXPECT_EQ(d.prompts().messages.size(), messagesOfTheSetUp) << d.prompts().messages.join('|').toStdString();
}

// Presses of a MASTER button recorded into a schedule, one row each (the
// load's own following of the grand blackout is no row of its own), replay
// the look; shown in the timeline view opened from its menu entry: one box
// per row at its start (a hundredth of a second is a twip) carrying the
// sequence; a start edited in the scheduler and saved moves the box when the
// view is opened again.
TEST(SchedulerOnTheRunningConsole, recordedPressesShowInTheTimeLineEditorAndAnEditedStartMovesItsBox) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    Shell& s = d.shell();
    Main& main = d.running->mainWindow();
    QDir().mkpath(dir.filePath(QStringLiteral("Configurations")));
    d.prompts().files.push_back(dir.filePath(QStringLiteral("Configurations/Record.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false)) << d.prompts().messages.join('|').toStdString();
    const QString page = runningDesk::showFirstPage(s);
    ASSERT_FALSE(page.isEmpty());
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 1, QStringLiteral("Look"), {200}));
    const QString look = s.state.showName + QLatin1Char('\\') + page + QStringLiteral("\\Look.YSQ");
    s.state.masterShortcutFiles[2] = look; // MASTER button 1

    // Record mode on in the scheduler; MASTER button 1 pressed at once and 10 s later.
    mainCommands::run(mainCommands::Command::Scheduler);
    Scheduler* w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    w->cmdRealTimeRecord->click();
    mainCommands::run(mainCommands::Command::MasterShortcuts);
    Shortcuts* master = loadedForm<Shortcuts>();
    ASSERT_NE(master, nullptr);
    runningDesk::click(master->ShortcutCommand(1), QPoint(3, 3));
    d.run(10000);
    runningDesk::click(master->ShortcutCommand(1), QPoint(3, 3));
    w->cmdRealTimeRecord->click();
    ScheduleEngine& schedule = scheduler::schedule();
    ASSERT_EQ(schedule.rows(), 4) << "headings, the two presses, the empty row after them";
    for (int row : {1, 2}) {
        EXPECT_EQ(schedule.cell(row, 0), QStringLiteral("Sequence Button")) << row;
        EXPECT_EQ(schedule.cell(row, 1), look) << row;
    }
    EXPECT_EQ(schedule.cell(2, 4), QStringLiteral("00:00:10.00"));

    // Replayed after CLEAR ALL, the schedule gives what the operator did:
    // the look, lit at both presses.
    band->cmdCreateNew[2]->click();
    d.run(500);
    ASSERT_EQ(d.slot(1), 0);
    w->startButton->click();
    d.run(1000);
    EXPECT_EQ(d.slot(1), 200) << "the first press";
    d.run(10000);
    EXPECT_EQ(d.slot(1), 200) << "the second press";
    w->stopButton->click();
    band->cmdCreateNew[2]->click();
    d.run(500);
    const QString file = dir.filePath(QStringLiteral("Configurations/Record.YSC"));
    d.prompts().files.push_back(file);
    w->savescheduleclick_Click();
    ASSERT_TRUE(QFileInfo::exists(file)) << d.prompts().messages.join('|').toStdString();

    // The timeline view from its menu entry asks for the schedule and shows it.
    QAction* entry = main.menuEntry(QStringLiteral("TimeLine Editor"));
    ASSERT_NE(entry, nullptr);
    d.prompts().files.push_back(file);
    entry->trigger();
    frmTimeLine* view = loadedForm<frmTimeLine>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(d.prompts().fileRequests.back().title, QStringLiteral("Open Schedule File"));
    ASSERT_EQ(view->cmdTrack.size(), 3u) << "one box per row, the empty one too";
    EXPECT_EQ(view->cmdTrack[0]->toolTip(), look);
    EXPECT_EQ(view->cmdTrack[0]->text(), look);
    EXPECT_EQ(view->cmdTrack[0]->x(), 0);
    EXPECT_EQ(view->cmdTrack[1]->toolTip(), look);
    EXPECT_EQ(view->cmdTrack[1]->x(), 1000 / 15) << "10 s is 1000 twips along";
    EXPECT_EQ(view->cmdTrack[1]->width(), 2000 / 15) << "every box spans 20 s";
    // Opened again while open, it comes forward as it is, without asking.
    const size_t asked = d.prompts().fileRequests.size();
    entry->trigger();
    EXPECT_EQ(d.prompts().fileRequests.size(), asked);
    EXPECT_EQ(loadedForm<frmTimeLine>(), view);

    // The second press moved to 30 s in the scheduler and saved; the view,
    // closed by its close box and opened again, asks again and shows it there
    // (there is no reload: closing is the way to another or a newer schedule).
    time(*w, 2, QStringLiteral("00:00:30.00"));
    d.prompts().files.push_back(file);
    w->savescheduleclick_Click();
    view->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedForm<frmTimeLine>(), nullptr) << "closed, the view is unloaded";
    d.prompts().files.push_back(file);
    const size_t before = d.prompts().fileRequests.size();
    entry->trigger();
    EXPECT_EQ(d.prompts().fileRequests.size(), before + 1) << "the next opening asks for the schedule";
    view = loadedForm<frmTimeLine>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->cmdTrack.size(), 3u);
    EXPECT_EQ(view->cmdTrack[1]->x(), 3000 / 15);
    EXPECT_EQ(view->cmdTrack[1]->toolTip(), look);
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the menu entry keeps it above the others";

    // The scheduler's own button shows the view, asking for the schedule,
    // without keeping it above the other windows.
    view->close();
    QCoreApplication::processEvents();
    d.prompts().files.push_back(file);
    w->cmdOpenTimeLine->click();
    view = loadedForm<frmTimeLine>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->cmdTrack.size(), 3u);
    EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

namespace {

// A one-step look on playback 1 (channel 1 at 200) whose step starts `clip`
// (the step command "play a file for the sequence"), filed with "Auto Start"
// as the button `name` of the shown page; false when a window of the road is missing.
bool fileClipLook(Shell& s, const QString& name, const QString& clip) {
    ConsoleBand* band = ConsoleBand::shown();
    if (!band) return false;
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    while (s.playback().visiblePlaybackCaptions().empty()) band->cmdCreateNew[0]->click();
    if (!runningDesk::choosePlayback(*band, 1)) return false;
    s.state.channelType[1] = QStringLiteral("dimmer");
    s.state.channelFades[1] = 1;
    s.state.channelOwner[1] = 1;
    s.state.channelOutput[1] = 200;
    band->cmdRecordAndAddScene->click();
    s.playback().setSceneStringLong(1, stepCommands::encode(stepCommands::positionOf(8), clip, QStringLiteral("100"),
                                                            QStringLiteral("Clip")), 1);
    // "Auto Start": the step runs, and with it its command.
    return runningDesk::saveChangesAsButton(*band, name, 0);
}

} // namespace

// The clip a button's first step starts plays while the button is pressed and
// stops when it is released, fade and all; a button released beside it stops nothing.
TEST(SchedulerOnTheRunningConsole, releasingAButtonStopsTheClipItsFirstStepStarted) {
    QTemporaryDir dir;
    const auto running = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Clips.YCF")));
    Shell& s = running->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    const QString clip = dir.filePath(QStringLiteral("intro.avi"));
    ASSERT_TRUE(writeWholeFile(clip, "not really a film"));
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(fileClipLook(s, QStringLiteral("Intro"), clip));
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 2, QStringLiteral("Wash"), {0, 150}));
    band->cmdCreateNew[2]->click(); // everything cleared
    runningDesk::runTicks(s, 20);
    s.shortcuts().showPage(1);
    frmSequenceShortcuts& pages = *loadedForm<frmSequenceShortcuts>();
    ShortcutPages& engine = s.engine<ShortcutPages>();
    auto face = [&](const char* name) { return pages.pageButton(engine.buttonIndex(QLatin1String(name))); };
    ASSERT_NE(face("Intro"), nullptr) << prompts.messages.join('|').toStdString();
    ASSERT_NE(face("Wash"), nullptr);
    // Low on the face: the press stacks, so neither button releases the other.
    auto press = [&](const char* name) {
        runningDesk::click(face(name), QPoint(face(name)->width() / 2, face(name)->height() - 3));
    };

    auto& media = static_cast<FakeMediaPlayerFactory&>(*s.media());
    press("Intro");
    runningDesk::runTicks(s, 5);
    ASSERT_EQ(media.made.size(), 2u) << "the clip opened the media window's players";
    FakeMediaPlayer& player = *media.made[0];
    EXPECT_EQ(player.url(), clip);
    EXPECT_EQ(player.playState(), MediaPlayer::playing);

    press("Wash");
    runningDesk::runTicks(s, 5);
    press("Wash");
    runningDesk::runTicks(s, 40);
    EXPECT_EQ(player.playState(), MediaPlayer::playing) << "another button's release leaves the clip";

    player.calls.clear();
    press("Intro");
    EXPECT_TRUE(player.calls.startsWith("stop")) << player.calls.join('|').toStdString();
    EXPECT_NE(player.playState(), MediaPlayer::playing);
    // Through the fade-out and after it the clip stays stopped.
    for (int i = 0; i < 200 && face("Intro")->property("state").toString() != "off"; ++i) runningDesk::runTicks(s, 1);
    EXPECT_EQ(face("Intro")->property("state").toString(), "off");
    runningDesk::runTicks(s, 20);
    EXPECT_NE(player.playState(), MediaPlayer::playing);
    EXPECT_TRUE(player.url().isEmpty());
    EXPECT_NE(media.made[1]->playState(), MediaPlayer::playing);
}

// The figures typed into the time box fill it from the hours, whatever the
// box showed and wherever its cursor was: 040530 is 04:05:30.
TEST(SchedulerOnTheRunningConsole, theTypedFiguresOfATimeFillTheBoxFromTheHours) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    mainCommands::run(mainCommands::Command::Scheduler);
    Scheduler* w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    ScheduleEngine& schedule = scheduler::schedule();
    schedule.addEvent();
    struct Case {
        const char* typed;
        const char* expected;
    };
    for (const Case& c : {Case{"040530", "04:05:30.00"}, Case{"12", "12:00:00.00"}, Case{"00001525", "00:00:15.25"}}) {
        SCOPED_TRACE(c.typed);
        // A time already in the cell: the box opens on it, the typing replaces it.
        schedule.setCell(1, 4, QStringLiteral("23:59:58.99"));
        w->DTPicker1->setCursorPosition(1); // left after the minutes' first figure last time
        w->ScheduleGrid_Click(1, 4);
        ASSERT_TRUE(w->DTPicker1->isVisible());
        for (const char* k = c.typed; *k; ++k) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*k - '0'), Qt::NoModifier, QString(QLatin1Char(*k)));
            QApplication::sendEvent(w->DTPicker1, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (*k - '0'), Qt::NoModifier, QString(QLatin1Char(*k)));
            QApplication::sendEvent(w->DTPicker1, &release);
        }
        EXPECT_EQ(schedule.cell(1, 4), QLatin1String(c.expected));
        EXPECT_EQ(w->ScheduleGrid->item(0, 4)->text(), QLatin1String(c.expected));
        // Away and back: the box opens again on what is now in the cell.
        w->ScheduleGrid_Click(1, 5);
        w->ScheduleGrid_Click(1, 4);
        EXPECT_EQ(w->DTPicker1->text(), QLatin1String(c.expected));
        w->ScheduleGrid_Click(1, 5);
    }
    schedule.clearScheduler();
    w->close();
}

// Clear Scheduler empties the grid and sets the window up again as its load
// did: a schedule paused before it ticks again.
TEST(SchedulerOnTheRunningConsole, clearSchedulerSetsTheWindowUpAgain) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    mainCommands::run(mainCommands::Command::Scheduler);
    Scheduler* w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    ScheduleEngine& schedule = scheduler::schedule();
    schedule.addEvent();
    schedule.setCell(1, 0, QStringLiteral("Stop All Playbacks"));
    ASSERT_TRUE(schedule.timer().enabled());
    schedule.pauseSchedule();
    ASSERT_FALSE(schedule.timer().enabled());
    schedule.recordTrigger = QStringLiteral("Manual");
    QAction* clear = nullptr;
    for (QAction* a : w->editMenu->actions())
        if (a->text() == QStringLiteral("Clear Scheduler")) clear = a;
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(schedule.rows(), 2);
    EXPECT_TRUE(schedule.cell(1, 0).isEmpty());
    EXPECT_TRUE(schedule.timer().enabled());
    EXPECT_EQ(schedule.recordTrigger, QStringLiteral("Relative Time"));
    w->close();
}

// Closing the scheduler (its close box, or "Exit Scheduler") ends the
// schedule it runs: a row due a second later never fires, the media window
// is unloaded, and the window opened again ticks with the rows it had. The
// question about unsaved changes comes first: its Cancel, or a save whose
// dialog is cancelled, leaves the window open and the schedule running.
TEST_F(SchedulerWindowOnTheRunningConsole, closingEndsTheScheduleAndACancelAtItsQuestionChangesNothing) {
    MediaWindowEngine& media = scheduler::mediaWindow();
    pick(*w, 1, 0, QStringLiteral("Stop All Playbacks"));
    pick(*w, 1, 2, QStringLiteral("Relative Time"));
    time(*w, 1, QStringLiteral("00:00:01.00"));
    ASSERT_TRUE(schedule.scheduleEdited);
    w->startButton->click();
    ASSERT_TRUE(media.loaded);
    QAction* save = nullptr;
    QAction* exit = nullptr;
    for (QAction* a : w->fileMenu->actions()) {
        if (a->text() == QStringLiteral("Save Schedule")) save = a;
        if (a->text() == QStringLiteral("Exit Scheduler")) exit = a;
    }
    ASSERT_TRUE(save && exit);

    // Save Schedule with its dialog cancelled: nothing said, the edits still unsaved.
    save->trigger();
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.prompts().messages.join('|').toStdString();
    EXPECT_TRUE(schedule.scheduleEdited);

    struct Answer {
        const char* name;
        std::deque<int> answers;
    };
    for (const Answer& a : {Answer{"Cancel at the question", {msgBox::Cancel}},
                            Answer{"Yes, then the save dialog cancelled", {msgBox::Yes}}}) {
        SCOPED_TRACE(a.name);
        d.prompts().messages.clear();
        d.prompts().answers = a.answers;
        w->close();
        ASSERT_EQ(d.prompts().messages.size(), 1) << d.prompts().messages.join('|').toStdString();
        EXPECT_EQ(d.prompts().messages[0],
                  QStringLiteral("Changes have been made to the schedule, Would you like to save them?"));
        EXPECT_EQ(d.prompts().messageButtons.back() & 7, msgBox::YesNoCancel);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(schedule.relativetimego);
        EXPECT_TRUE(media.loaded);
        EXPECT_TRUE(schedule.scheduleEdited);
    }

    // "Exit Scheduler", the changes not kept: the window goes and the
    // schedule with it; the row due at +1 s never fires.
    d.prompts().messages.clear();
    d.prompts().answers = {msgBox::No};
    exit->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(schedule.scheduleRunning);
    EXPECT_FALSE(media.loaded);
    d.run(2000);
    EXPECT_FALSE(schedule.fired(1));
    EXPECT_EQ(schedule.statusLabel, QStringLiteral("No Events Active"));
    EXPECT_EQ(d.prompts().messages.size(), 1);

    // Opened again, the window ticks and keeps the rows; a start runs them.
    mainCommands::run(mainCommands::Command::Scheduler);
    w = loadedForm<Scheduler>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(schedule.timer().enabled());
    EXPECT_EQ(w->ScheduleGrid->item(0, 0)->text(), QStringLiteral("Stop All Playbacks"));
    w->startButton->click();
    d.run(1500);
    EXPECT_TRUE(schedule.fired(1));
    w->stopButton->click();
    schedule.clearScheduler();
    w->close();
}

// A file dialog of a Load Schedule or Start Media File row that is cancelled
// keeps the row's file.
TEST_F(SchedulerWindowOnTheRunningConsole, aCancelledFileDialogKeepsTheRowsFile) {
    for (const char* type : {"Load Schedule", "Start Media File"}) {
        SCOPED_TRACE(type);
        const QString file = dir.filePath(QStringLiteral("kept.file"));
        schedule.setCell(1, 0, QLatin1String(type));
        schedule.setCell(1, 1, file);
        const size_t asked = d.prompts().fileRequests.size();
        w->ScheduleGrid_Click(1, 1);
        ASSERT_EQ(d.prompts().fileRequests.size(), asked + 1) << "the row's file dialog opened";
        EXPECT_EQ(schedule.cell(1, 1), file);
        EXPECT_EQ(w->ScheduleGrid->item(0, 1)->text(), file);
    }
    schedule.clearScheduler();
    w->close();
}

// The cell editor's list writes only an item chosen from it: text typed into
// its field and entered is not written. The console's keys come first, also
// while the list's field has the focus (Delete is the grand blackout). A
// start or a stop of the schedule hides the list and the time box.
TEST_F(SchedulerWindowOnTheRunningConsole, theListWritesOnlyChosenItemsTheConsolesKeysComeFirstAndAStartHidesTheEditors) {
    Shell& s = d.shell();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();

    w->ScheduleGrid_Click(1, 0);
    ASSERT_TRUE(w->Combo1->isVisible());
    QLineEdit* field = w->Combo1->lineEdit();
    ASSERT_NE(field, nullptr);
    // Typing goes to the list, which hands it to its field.
    w->Combo1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->Combo1);
    auto key = [&](int code) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent k(type, code, Qt::NoModifier);
            QApplication::sendEvent(w->Combo1, &k);
        }
    };
    field->setText(QStringLiteral("Nonsense"));
    key(Qt::Key_Return);
    EXPECT_TRUE(schedule.cell(1, 0).isEmpty()) << schedule.cell(1, 0).toStdString();
    EXPECT_FALSE(schedule.scheduleEdited);

    const bool dark = s.mastersLevels().returnGrandBlackoutState();
    key(Qt::Key_Delete);
    EXPECT_NE(s.mastersLevels().returnGrandBlackoutState(), dark) << "Delete reached the console";
    s.mastersLevels().cmdBlackOut_Click();
    ASSERT_EQ(s.mastersLevels().returnGrandBlackoutState(), dark);

    ASSERT_TRUE(w->Combo1->isVisible());
    w->startButton->click();
    EXPECT_FALSE(w->Combo1->isVisible());
    w->stopButton->click();
    w->ScheduleGrid_Click(1, 4);
    ASSERT_TRUE(w->DTPicker1->isVisible());
    w->startButton->click();
    EXPECT_FALSE(w->DTPicker1->isVisible());
    w->stopButton->click();
    w->close();
}

// Another page shown while the scheduler is up: its list offers that page's
// buttons, and the row being edited takes playback 1 when it names none (a
// playback given to the row stays).
TEST_F(SchedulerWindowOnTheRunningConsole, anotherPageShownFillsTheListWithItsButtons) {
    Shell& s = d.shell();
    const QString first = runningDesk::showFirstPage(s);
    ASSERT_FALSE(first.isEmpty());
    const QString two = QDir(shortcutFiles::showFolder()).filePath(QStringLiteral("Two"));
    ASSERT_TRUE(QDir().mkpath(two));
    ASSERT_TRUE(writeWholeFile(two + QStringLiteral("/Look.YSQ"), QByteArray()));
    s.shortcuts().loadPageButtons();
    ShortcutPages& pages = s.engine<ShortcutPages>();
    const int32_t tab = int32_t(pages.pages.indexOf(QStringLiteral("Two"))) + 1;
    ASSERT_GT(tab, 0);
    schedule.addEvent();
    schedule.setCell(1, 6, QStringLiteral("5"));
    w->ScheduleGrid_Click(1, 3); // the Day of row 1: the row being edited
    const bool edited = schedule.scheduleEdited;
    pages.cmdPages_Click(tab);
    const QString look = s.state.showName + QStringLiteral("\\Two\\Look.YSQ");
    ASSERT_EQ(w->Combo1->count(), 1);
    EXPECT_EQ(w->Combo1->itemText(0), look);
    EXPECT_EQ(w->Combo1->currentText(), look);
    EXPECT_EQ(schedule.cell(1, 6), QStringLiteral("5")) << "the row's playback stays";
    w->ScheduleGrid_Click(2, 3);
    pages.cmdPages_Click(int32_t(pages.pages.indexOf(first)) + 1);
    EXPECT_EQ(w->Combo1->count(), 0) << "the first page holds no button";
    EXPECT_EQ(schedule.cell(2, 6), QStringLiteral("1"));
    EXPECT_EQ(schedule.scheduleEdited, edited) << "a default the editor writes is no edit";
    schedule.clearScheduler();
    w->close();
}
