// A show played from its button pages on the running console: two sequences
// recorded with the band and filed as page buttons, pressed with the mouse
// (levels at a USB-to-DMX interface), the second in Release mode so the first
// fades out, both filed as a multi button and pressed; then the console quits
// and starts again on the same program folder and the buttons that were on
// are on again with their levels.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmTop.h"
#include "output/DmxOutput.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/fileSystem.h"
#include "platform/ftdiPort.h"
#include "platform/midiPorts.h"
#include "platform/monitors.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "presets/presetEventFile.h"
#include "presets/ui/frmShowPresetData.h"
#include "shell/services/mastersService.h"
#include "platform/prompts.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// One run of the console on a program folder, with its interface open.
struct Desk {
    explicit Desk(const QString& folder) {
        running = std::make_unique<console::Desk>(folder, runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        port = &runningDesk::attachInterface(running->shell());
    }
    Shell& shell() { return running->shell(); }
    void run(int ticks) { runningDesk::runTicks(shell(), ticks); }
    int slot(int ch) const { return runningDesk::lastLevel(*port, ch); }
    frmSequenceShortcuts& pages() { return *loadedForm<frmSequenceShortcuts>(); }
    QPushButton* button(const QString& name) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(name);
        return i > 0 ? pages().pageButton(i) : nullptr;
    }
    QString state(const QString& name) { return button(name)->property("state").toString(); }
    // A left click near the top of the face (a releasing height in Default mode).
    void press(const QString& name) { runningDesk::click(button(name), QPoint(button(name)->width() / 2, 3)); }
    // Ticks until the button reads the state, at most ten seconds of them.
    bool waitFor(const QString& name, const QString& wanted) {
        for (int i = 0; i < 200 && state(name) != wanted; ++i) run(1);
        return state(name) == wanted;
    }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
    // The show saved as Configurations/Band.YCF, the pages shown, and two
    // one-step looks (channel 1 at 200, channel 2 at 150) recorded on
    // playbacks 1 and 2 with "Manual Start" and filed as the buttons
    // names[0] and names[1] of page 1, both off.
    void fileTwoLooks(const QString& folder) {
        ConsoleBand* band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        // Saved in Configurations, where the next start looks for its show.
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("Configurations")));
        prompts().files.push_back(QDir(folder).filePath(QStringLiteral("Configurations/Band.YCF")));
        ASSERT_TRUE(shell().show().saveConfiguration(false, true, false)) << prompts().messages.join('|').toStdString();
        ASSERT_FALSE(runningDesk::showFirstPage(shell()).isEmpty());

        // Two one-step looks recorded on playbacks 1 and 2 and filed as buttons.
        ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 1, names[0], {200, 0}));
        ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 2, names[1], {0, 150}));
        // Everything cleared; the page shows both buttons off.
        band->cmdCreateNew[2]->click();
        run(20);
        shell().shortcuts().showPage(1);
        ASSERT_NE(button(names[0]), nullptr) << prompts().messages.join('|').toStdString();
        ASSERT_NE(button(names[1]), nullptr);
    }
    static inline const QString names[2] = {QStringLiteral("Look A"), QStringLiteral("Look B")};
    // A right click on the button and the entry picked once its menu is up.
    void chooseFromMenu(const QString& name, const QString& entry) {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (wholeCaptions::shownText(a->text()) == entry) a->trigger();
            menu->close();
        });
        QPushButton* face = button(name);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(5, 5), face->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(face, &e);
        }
    }

    std::unique_ptr<console::Desk> running;
    FakeFtdiDevice* port = nullptr;
};

// Each test's own program folder, seeded from resources, with the console
// running on it.
class ButtonPagesOnTheRunningConsole : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        desk.emplace(dir.path());
    }
    // The console quits and starts again on the same program folder.
    Desk& restart() {
        desk.reset();
        return desk.emplace(dir.path());
    }
    QTemporaryDir dir;
    std::optional<Desk> desk;
};

} // namespace

TEST_F(ButtonPagesOnTheRunningConsole, pressReleaseMultiAndTheStatesComeBackAfterARestart) {
    {
        Desk& d = *desk;
        Shell& s = d.shell();
        ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
        const QString* names = Desk::names;
        ASSERT_EQ(d.state(names[0]), "off");

        d.press(names[0]);
        EXPECT_EQ(d.state(names[0]), "on");
        d.run(20);
        EXPECT_EQ(d.slot(1), 200);
        EXPECT_EQ(d.slot(2), 0);

        // Release mode, chosen on the top bar: the second press fades the first out.
        frmTop* top = loadedForm<frmTop>();
        ASSERT_NE(top, nullptr);
        for (int i = 0; i < 3 && d.pages().modeButton()->text() != "Release Mode"; ++i) top->cmdButtonMode->click();
        ASSERT_EQ(d.pages().modeButton()->text(), "Release Mode");
        EXPECT_EQ(top->cmdButtonMode->text(), "Release Mode");
        d.press(names[1]);
        EXPECT_EQ(d.state(names[1]), "on");
        EXPECT_TRUE(d.button(names[0])->text().startsWith("FADING OUT"));
        EXPECT_TRUE(d.waitFor(names[0], "off"));
        d.run(20);
        EXPECT_EQ(d.slot(1), 0);
        EXPECT_EQ(d.slot(2), 150);

        // Stack mode: both on, filed as one multi button and pressed.
        while (d.pages().modeButton()->text() != "Stack Mode") d.pages().modeButton()->click();
        d.press(names[0]);
        d.run(20);
        EXPECT_EQ(d.slot(1), 200);
        EXPECT_EQ(d.slot(2), 150);
        ASSERT_TRUE(s.shortcuts().saveMultiButtonClicked(QStringLiteral("Both")));
        ASSERT_NE(d.button(QStringLiteral("Both")), nullptr);
        d.press(QStringLiteral("Both"));
        EXPECT_EQ(d.state(QStringLiteral("Both")), "multi on");
        d.run(20);
        EXPECT_EQ(d.slot(1), 200);
        EXPECT_EQ(d.slot(2), 150);
    }
    // The console quits and starts again on the same program folder.
    Desk& d = restart();
    Shell& s = d.shell();
    ASSERT_NE(loadedForm<frmSequenceShortcuts>(), nullptr);
    ShortcutPages& pages = s.engine<ShortcutPages>();
    ASSERT_TRUE(pages.holdTimer().enabled()) << "the replay waits for the first tick";
    static_cast<FakeTickTimer&>(pages.holdTimer()).fire();
    EXPECT_FALSE(pages.holdTimer().enabled());
    EXPECT_EQ(d.state(QStringLiteral("Look A")), "on");
    EXPECT_EQ(d.state(QStringLiteral("Look B")), "on");
    EXPECT_EQ(d.state(QStringLiteral("Both")), "multi on");
    d.run(20);
    EXPECT_EQ(d.slot(1), 200);
    EXPECT_EQ(d.slot(2), 150);
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.prompts().messages.join('|').toStdString();
}

// The operator's own quit: the show changed, "Yes" to saving it and "Yes"
// to quitting. The buttons on at the quit are on again after the next
// start's replay, and the fixture list, open at the quit, opens again.
TEST_F(ButtonPagesOnTheRunningConsole, aQuitWithYesBringsBackTheButtonsOnAndTheFixtureListOpen) {
    {
        Desk& d = *desk;
        Shell& s = d.shell();
        ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
        // Stack mode: the second press leaves the first on.
        while (d.pages().modeButton()->text() != "Stack Mode") d.pages().modeButton()->click();
        for (const QString& name : Desk::names) d.press(name);
        d.run(20);
        for (const QString& name : Desk::names) ASSERT_EQ(d.state(name), "on") << name.toStdString();
        s.patchLayout().showFixtureList();
        QApplication::processEvents();
        ASSERT_TRUE(miscGlobalFunctions::topLevelWindow(QStringLiteral("FixtureList"))->isVisible());
        s.state.showChanged = true;
        d.prompts().answers = {msgBox::Yes, msgBox::Yes};
        EXPECT_TRUE(s.mainWindowFrame().closeProgram(QString())) << d.prompts().messages.join('|').toStdString();
    }
    Desk& d = restart();
    Shell& s = d.shell();
    static_cast<FakeTickTimer&>(s.engine<ShortcutPages>().holdTimer()).fire();
    for (const QString& name : Desk::names) EXPECT_EQ(d.state(name), "on") << name.toStdString();
    d.run(20);
    EXPECT_EQ(d.slot(1), 200);
    EXPECT_EQ(d.slot(2), 150);
    const QWidget* list = miscGlobalFunctions::topLevelWindow(QStringLiteral("FixtureList"));
    EXPECT_TRUE(list && list->isVisible()) << "the fixture list open at the quit did not come back";
}

#include "shortcuts/ui/frmAutoPilotWizard.h"
#include "support/ui/frmStartWizard.h"

#include <functional>

namespace {

// An auto pilot `name` over the two looks (names[0], then names[1], both
// releasing) built with its wizard, reached from the top bar's button wizard
// through the chooser; `interval` sets the wizard's wait before the presses.
// Everything is released afterwards.
void buildAutoPilot(Desk& d, const QString& name, const std::function<void(frmAutoPilotWizard&)>& interval) {
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    top->cmdButtonWizard->click();
    frmStartWizard* chooser = loadedForm<frmStartWizard>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isVisible());
    chooser->optWizardType[frmStartWizard::autoPilotButton]->click();
    chooser->cmdStart->click();
    frmAutoPilotWizard* wizard = loadedForm<frmAutoPilotWizard>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->isVisible());
    interval(*wizard);
    wizard->cmdNext->click();
    d.press(Desk::names[0]);
    d.press(Desk::names[1]);
    wizard->cmdNext->click();
    wizard->txtFileName->setText(name);
    wizard->cmdNext->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmAutoPilotWizard>(), nullptr);
    ASSERT_NE(d.button(name), nullptr) << d.prompts().messages.join('|').toStdString();
    top->cmdReleasePage->click();
    ASSERT_TRUE(d.waitFor(Desk::names[0], "off"));
    ASSERT_TRUE(d.waitFor(Desk::names[1], "off"));
}

} // namespace

// A release over a paused playback ends on that playback's look and hands
// it its channels back; the paused playback is still its button's and on:
// the button reads "on" after the end, and a press on it releases it, as a
// press on a paused playback's button does, where the end showed it off and
// the press started it again from its first step.
TEST_F(ButtonPagesOnTheRunningConsole, aPausedButtonStaysOnAfterAReleaseOverItAndAPressReleasesIt) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    const QString lower = QStringLiteral("Lower"), over = QStringLiteral("Over");
    // Lower: an Auto Start chase of two looks; Over: one look on its channels.
    ASSERT_TRUE(runningDesk::fileStepsAsButton(*band, 1, lower, {{200, 0}, {100, 0}}, 0));
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 2, over, {90, 150}));
    band->cmdCreateNew[2]->click(); // CLEAR ALL
    d.run(20);
    s.shortcuts().showPage(1);
    ASSERT_NE(d.button(lower), nullptr) << d.prompts().messages.join('|').toStdString();
    while (d.pages().modeButton()->text() != "Stack Mode") d.pages().modeButton()->click();

    d.press(lower);
    d.run(10);
    const int32_t n = s.shortcuts().findPlaybackOfButton(lower);
    PlaybackEngine* below = s.engine<PlaybackFrame>().playback(n);
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(below->state.running());
    below->cmdPause_Click(); // its window's Pause: the look stays on stage
    const int32_t look = d.slot(1);
    EXPECT_GT(look, 0);
    d.press(over);
    d.run(20);
    EXPECT_EQ(d.slot(1), 90);
    // The band turned to Over shows its step and PAUSE off, not the paused
    // playback's.
    ASSERT_EQ(s.state.currentPlayback, s.shortcuts().findPlaybackOfButton(over));
    EXPECT_EQ(band->stepNumber->text(), QStringLiteral("1:1"));
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause), 8421504);
    d.press(over);
    ASSERT_TRUE(d.waitFor(over, "off"));
    d.run(5);
    EXPECT_EQ(d.slot(1), look) << "the paused playback's look";
    EXPECT_FALSE(below->state.running()) << "still paused";
    EXPECT_EQ(d.state(lower), "on");
    EXPECT_EQ(s.shortcuts().findPlaybackOfButton(lower), n);
    // The band turned to it shows its step and its PAUSE lit, where it kept
    // the released playback's "0" and whatever PAUSE showed before.
    ASSERT_EQ(s.state.currentPlayback, n);
    EXPECT_EQ(band->stepNumber->text(), QStringLiteral("%1:2").arg(below->state.currentStep));
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause), 255);

    d.press(lower);
    EXPECT_TRUE(s.playbackQueries().returnFadeOutStatus(n)) << "the press releases it";
    EXPECT_TRUE(d.waitFor(lower, "off"));
    d.run(5);
    EXPECT_EQ(d.slot(1), 0);
    // Nothing paused stands on stage: PAUSE is off again.
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause), 8421504);
}

TEST_F(ButtonPagesOnTheRunningConsole, anAutoPilotBuiltWithItsWizardStepsThroughTwoButtonsOnTheClock) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    const QString* names = Desk::names;
    // A minute per step.
    ASSERT_NO_FATAL_FAILURE(buildAutoPilot(d, QStringLiteral("Tour"), [](frmAutoPilotWizard& w) { w.cmdTime->click(); }));

    // The auto pilot takes over.
    d.press(QStringLiteral("Tour"));
    EXPECT_EQ(d.state(QStringLiteral("Tour")), "auto on");
    EXPECT_EQ(d.state(names[0]), "on");
    d.run(20);
    EXPECT_EQ(d.slot(1), 200);
    ShortcutPages& pages = s.engine<ShortcutPages>();
    auto& lapse = static_cast<FakeTickTimer&>(pages.lapseTimer());
    auto& clock = static_cast<FakeClock&>(s.clock());
    const struct {
        int on, off;
        int channelOn, levelOn;
    } rounds[] = {{1, 0, 2, 150}, {0, 1, 1, 200}};
    for (const auto& r : rounds) {
        clock.ms += 30000;
        lapse.fire();
        EXPECT_EQ(d.state(names[r.off]), "on") << "half a minute is not yet the step's wait";
        clock.ms += 30000;
        lapse.fire();
        EXPECT_EQ(d.state(names[r.on]), "on");
        ASSERT_TRUE(d.waitFor(names[r.off], "off"));
        d.run(20);
        EXPECT_EQ(d.slot(r.channelOn), r.levelOn);
        EXPECT_EQ(d.slot(r.channelOn == 1 ? 2 : 1), 0);
    }
    // Its button stops it.
    d.press(QStringLiteral("Tour"));
    EXPECT_EQ(d.state(QStringLiteral("Tour")), "auto off");
    EXPECT_FALSE(pages.autoPilotRunning);
    // The lapse tick goes on only for the new button that still flashes.
    EXPECT_EQ(pages.lapseTimer().enabled(), pages.flashButton);
}

#include "shortcuts/ui/frmAddTimer.h"

#include <QCheckBox>
#include <QTimeEdit>

TEST_F(ButtonPagesOnTheRunningConsole, aDailyTimerSetFromTheButtonMenuSwitchesTheButtonAtItsTime) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    const QString look = Desk::names[1];

    d.chooseFromMenu(look, QStringLiteral("Set To Timer"));
    frmAddTimer* dialog = loadedForm<frmAddTimer>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Add timer to: ") + look);
    dialog->chkDailyOn[0]->setChecked(true); // Daily
    dialog->DTPickerON->setTime(QTime(21, 30));
    dialog->chkDailyOff[5]->setChecked(true); // Thursday
    dialog->DTPickeroff->setTime(QTime(23, 0));
    dialog->cmdAddTimer->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmAddTimer>(), nullptr);
    EXPECT_TRUE(d.button(look)->text().contains(QStringLiteral("[timer]")));

    auto& clock = static_cast<FakeClock&>(s.clock());
    clock.time = QDateTime(QDate(2026, 12, 10), QTime(21, 29, 58)); // a Thursday
    d.run(30);
    EXPECT_EQ(d.state(look), "off");
    clock.time = QDateTime(QDate(2026, 12, 10), QTime(21, 30, 1));
    d.run(30); // the timers are looked up every 26th tick
    EXPECT_EQ(d.state(look), "on");
    d.run(20);
    EXPECT_EQ(d.slot(2), 150);
    clock.time = QDateTime(QDate(2026, 12, 10), QTime(23, 0, 0));
    d.run(30);
    EXPECT_TRUE(d.waitFor(look, "off"));
    d.run(20);
    EXPECT_EQ(d.slot(2), 0);
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.prompts().messages.join('|').toStdString();
}

// The page's Master Dimmer is the grand master: moved there, what holds
// still dims at once; the grand master moved elsewhere (the page
// submasters' fader, the top bar, MIDI and the web remote all set it so),
// the Master Dimmer stands and greys at it.
TEST_F(ButtonPagesOnTheRunningConsole, thePagesMasterDimmerDimsAHeldLookAtOnce) {
    Desk& d = *desk;
    Shell& s = d.shell();
    // Two dimmers on channels 1 and 2, whose levels a master scales.
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("Dimmer 1ch.fix"), 1, 2), 1);
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    d.press(Desk::names[0]);
    d.run(20);
    ASSERT_EQ(d.slot(1), 200);

    QSlider* master = d.pages().sldrGrandMaster;
    ASSERT_TRUE(master->isVisibleTo(&d.pages()));
    EXPECT_EQ(d.pages().lblGrandMaster->text(), QStringLiteral("Master Dimmer"));
    // The look holds still (manual start): the dimmer still reaches it, and the grand master follows.
    // Then moved elsewhere: the Master Dimmer follows it.
    const std::tuple<bool, int, int, int> moves[] = {
        {true, 50, 100, 125}, {true, 0, 0, 0}, {true, 100, 200, 250},
        {false, 30, 60, 75},  {false, 0, 0, 0}, {false, 100, 200, 250},
    };
    for (const auto& [onThePage, value, level, grey] : moves) {
        if (onThePage) master->setValue(value);
        else s.mastersLevels().setGrandMaster(value);
        d.run(1);
        EXPECT_EQ(d.slot(1), level) << value;
        EXPECT_EQ(s.masters().grandMaster(), value);
        EXPECT_EQ(master->value(), value);
        EXPECT_TRUE(master->styleSheet().contains(QStringLiteral("rgb(%1, %1, %1)").arg(grey)))
            << onThePage << " " << value << " " << master->styleSheet().toStdString();
    }
}

TEST_F(ButtonPagesOnTheRunningConsole, theButtonMenuShowsThePresetsEmbeddedInItsSequence) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    // Look A carries two colour events beside its sequence; Look B none.
    clsEvent red, blue;
    red.eventName = QStringLiteral("255");
    red.eventType = blue.eventType = QStringLiteral("Color");
    blue.eventName = QStringLiteral("16711680");
    red.eventStepNumber = 1;
    blue.eventStepNumber = 1;
    red.eventFixtureNumbers = blue.eventFixtureNumbers = QStringLiteral("1,");
    const QString folder =
        s.programPath(QStringLiteral("Sequences\\") + s.state.showName + QLatin1Char('\\') + s.shortcuts().currentPage());
    QFile events(folder + QLatin1Char('/') + Desk::names[0] + QStringLiteral(".UQF"));
    ASSERT_TRUE(events.open(QIODevice::WriteOnly));
    events.write(presetEventFile::encode({red, blue}, 1));
    events.close();

    d.chooseFromMenu(Desk::names[1], QStringLiteral("Show Embedded Preset Data"));
    EXPECT_EQ(d.prompts().messages.value(d.prompts().messages.size() - 1),
              QStringLiteral(" No Presets Embedded Into This Sequence Button "));
    EXPECT_EQ(loadedForm<frmShowPresetData>(), nullptr);

    d.chooseFromMenu(Desk::names[0], QStringLiteral("Show Embedded Preset Data"));
    frmShowPresetData* data = loadedForm<frmShowPresetData>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isVisible());
    EXPECT_EQ(data->msfgShowStepProperties->rowCount(), 2);
    // Beside the button, inside the page window; raised where the screen
    // would cut it at the button's height.
    const QPoint face = d.button(Desk::names[0])->mapToGlobal(QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(data->pos().y(), face.y());
    EXPECT_TRUE(screen.contains(data->frameGeometry()));
    EXPECT_LE(data->pos().x() + data->frameGeometry().width(), d.pages().mapToGlobal(QPoint(d.pages().width(), 0)).x());
}

#include "audio/audioEngine.h"
#include "audio/ui/BeatDetect.h"

// Beats from the pages' own Tap Sync button: the tapped tempo is emulated by
// the audio trigger and each emulated beat reaches the auto pilot.
TEST_F(ButtonPagesOnTheRunningConsole, tapSyncTapsATempoWhoseBeatsStepAnAutoPilotInBeatsMode) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    const QString* names = Desk::names;

    // Four beats a step.
    ASSERT_NO_FATAL_FAILURE(buildAutoPilot(d, QStringLiteral("Groove"),
                                           [](frmAutoPilotWizard& w) { w.txtBeats->setText(QStringLiteral("4")); }));
    d.press(QStringLiteral("Groove"));
    ASSERT_EQ(d.state(names[0]), "on");
    d.run(20);
    EXPECT_EQ(d.slot(1), 200);

    // Nine taps 400 ms apart: 150 beats a minute, a beat every seventh 60 ms
    // tick of the emulation (at the untapped 120 it would be every ninth).
    frmSequenceShortcuts& w = d.pages();
    auto& clock = static_cast<FakeClock&>(s.clock());
    for (int i = 0; i < 9; ++i) {
        clock.ms += 400;
        w.cmdTap->click();
    }
    EXPECT_DOUBLE_EQ(s.audio().beatDetectorBpm(), 150.0);
    auto& emulation = static_cast<FakeTickTimer&>(s.engine<AudioEngine>().beatDetect().hiTime1());
    ASSERT_TRUE(emulation.enabled());
    ShortcutPages& pages = s.engine<ShortcutPages>();
    auto fire = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            clock.ms += 60;
            emulation.fire();
        }
    };
    fire(4 * 7);
    EXPECT_EQ(pages.beatCount, 4);
    EXPECT_EQ(w.cmdBeats->text(), "Beats:4");
    EXPECT_EQ(d.state(names[1]), "off");
    fire(6);
    EXPECT_EQ(d.state(names[1]), "off") << "the fifth beat is not there yet";
    fire(1);
    EXPECT_EQ(d.state(names[1]), "on");
    EXPECT_EQ(w.cmdBeats->text(), "Beats:0") << "the count the beat that moved it on left";
    ASSERT_TRUE(d.waitFor(names[0], "off"));
    d.run(20);
    EXPECT_EQ(d.slot(2), 150);
    EXPECT_EQ(d.slot(1), 0);
    // Five more beats: back to the first step.
    fire(5 * 7);
    EXPECT_EQ(d.state(names[0]), "on");

    // Trigger Settings shows the audio trigger window and hides it again.
    w.cmdSettings->click();
    BeatDetect* trigger = loadedForm<BeatDetect>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isVisible());
    EXPECT_EQ(w.cmdSettings->text(), "Press to Hide");
    w.cmdSettings->click();
    EXPECT_FALSE(trigger->isVisible());
    EXPECT_EQ(w.cmdSettings->text(), "Trigger Settings");
    EXPECT_EQ(w.cmdTap->toolTip(), "Tap to the Beat or press the END key on your keyboard to activate");

    // The new button waits in the new-button area, which the lapse tick
    // flashes until a click on the page places it.
    ASSERT_TRUE(pages.flashButton);
    auto& lapse = static_cast<FakeTickTimer&>(pages.lapseTimer());
    auto colour = [&] { return w.lblNewButton->property("backColour").toInt(); };
    for (const int expected : {ShortcutPages::newButtonYellow, ShortcutPages::newButtonGrey}) {
        clock.ms += 150;
        lapse.fire();
        EXPECT_EQ(colour(), expected);
    }
    runningDesk::click(w.pageArea(), QPoint(5, 5));
    EXPECT_FALSE(pages.flashButton);
    EXPECT_EQ(colour(), ShortcutPages::newButtonGrey);
    EXPECT_TRUE(lapse.enabled()) << "the auto pilot still runs";
    d.press(QStringLiteral("Groove"));
    EXPECT_FALSE(lapse.enabled());
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.prompts().messages.join('|').toStdString();
}

// A new button waits flashing in the new-button area until the operator
// places it: held, dragged over the page and let go (the release reaches the
// button, which holds the mouse since the press). Then the area stops
// flashing, the button stands where it was dropped, and it was not played.
TEST_F(ButtonPagesOnTheRunningConsole, theNewButtonAreaStopsFlashingOnceTheNewButtonIsPlaced) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    ShortcutPages& pages = s.engine<ShortcutPages>();
    auto& hold = static_cast<FakeTickTimer&>(pages.holdTimer());
    hold.fire(true); // the hold timer's first tick, the start-up replay
    QApplication::processEvents();
    ASSERT_TRUE(pages.flashButton) << "the last button filed waits to be placed";
    const QString newest = Desk::names[1];
    QPushButton* face = d.button(newest);
    ASSERT_NE(face, nullptr);
    QWidget* page = face->parentWidget();
    auto mouse = [](QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    mouse(face, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    for (int tick = 0; tick < 5; ++tick) hold.fire(); // held: the button follows the mouse
    ASSERT_GT(pages.movingButtonIndex, 0);
    const QPoint drop(page->width() / 4, page->height() / 4);
    mouse(page, QEvent::MouseMove, drop, Qt::LeftButton);
    mouse(face, QEvent::MouseButtonRelease, face->mapFrom(page, QPointF(drop)), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(pages.movingButtonIndex, 0) << "let go, the button is placed";
    EXPECT_FALSE(pages.flashButton);
    EXPECT_FALSE(pages.lapseTimer().enabled());
    EXPECT_EQ(pages.newButtonColour, ShortcutPages::newButtonGrey);
    EXPECT_EQ(d.state(newest), "off") << "placing a button does not play it";
    const QPoint placed = d.button(newest)->pos();
    EXPECT_LT((placed - drop).manhattanLength(), d.button(newest)->width()) << placed.x() << "," << placed.y();
}

#include "console/console.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"

#include <array>

namespace {

// Lower, an Auto Start chase on dimmers 1..4 (each lit in both steps), and
// Over, one look on dimmers 1 and 2 that fades in from the look on stage and
// is released over 2 s, filed on page 1 of a show with four dimmers patched;
// everything cleared after, the page shown in Stack mode.
void fileLowerAndOver(Desk& d, ConsoleBand& band) {
    Shell& s = d.shell();
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("Dimmer 1ch.fix"), 1, 4), 1);
    ASSERT_TRUE(runningDesk::fileStepsAsButton(band, 1, QStringLiteral("Lower"), {{200, 180, 160, 140}, {100, 90, 80, 70}}, 0));
    // Over's look, recorded with the band and filed with its release time.
    ChannelModel& m = s.state;
    while (s.playback().visiblePlaybackCaptions().size() < 2) band.cmdCreateNew[0]->click();
    ASSERT_TRUE(runningDesk::choosePlayback(band, 2));
    const int over[4] = {90, 150, 0, 0};
    for (int ch = 1; ch <= 4; ++ch) {
        m.channelOwner[size_t(ch)] = int16_t(over[ch - 1] > 0 ? 2 : 0);
        m.channelOutput[size_t(ch)] = over[ch - 1];
    }
    band.cmdRecordAndAddScene->click();
    band.cmdSaveChanges->click();
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_NE(properties, nullptr);
    properties->optPlayStart[2]->click(); // "Manual Start"
    if (!properties->fadeInCheck->isChecked()) properties->fadeInCheck->click();
    properties->txtFadeInTimeValue->setText(QStringLiteral("1"));
    properties->txtFadeOutTime->setText(QStringLiteral("2"));
    properties->txtButtonName->setText(QStringLiteral("Over"));
    properties->saveButton->click();
    unloadForm<sequenceProperties>();
    band.cmdCreateNew[2]->click(); // CLEAR ALL
    d.run(20);
    s.shortcuts().showPage(1);
    ASSERT_NE(d.button(QStringLiteral("Lower")), nullptr) << d.prompts().messages.join('|').toStdString();
    ASSERT_NE(d.button(QStringLiteral("Over")), nullptr);
    while (d.pages().modeButton()->text() != "Stack Mode") d.pages().modeButton()->click();
}

// Names playback n on the band from its Playback menu, which lists the
// playbacks in view: its window is shown first, where a button's press hid it.
bool nameOnBand(Shell& s, ConsoleBand& band, int32_t n) {
    s.playbackViews().showPlayback(n);
    return runningDesk::choosePlayback(band, n);
}

// The band's B/O face reads dark (black) exactly where the playback it
// names is blacked out.
bool bandFaceAgrees(Shell& s, ConsoleBand& band) {
    const bool dark = s.playbackQueries().playbackBlackedOut(s.state.currentPlayback);
    return (ConsoleBand::faceColour(band.cmdBlackOut) == 0) == dark;
}

// Lower and Over filed on page 1 of the running console (fileLowerAndOver).
class LowerAndOverOnTheRunningConsole : public ButtonPagesOnTheRunningConsole {
protected:
    void SetUp() override {
        ButtonPagesOnTheRunningConsole::SetUp();
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        ASSERT_NO_FATAL_FAILURE(fileLowerAndOver(*desk, *band));
    }
    ConsoleBand* band = nullptr;
    const QString lower = QStringLiteral("Lower"), over = QStringLiteral("Over");
};

} // namespace

// A release's end never lights a playback in its own blackout, whichever
// B/O blacked it out (the band's or its window's), before or after the
// release's playback came in, playing or paused beneath it: read on the
// interface through the release's end and 10 s after, its dimmers 3 and 4
// stay at 0 and 1 and 2 fall to 0 without a rise; the band's and its
// window's B/O faces show it dark (the window white, the band black), and
// its B/O off brings its look back. At the release's end the pages claim
// every pressed button's channels again, which made the blacked-out
// playback follow the grand blackout (off) and lit its whole look.
TEST_F(ButtonPagesOnTheRunningConsole, aReleasesEndNeverLightsAPlaybackInItsOwnBlackout) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_NO_FATAL_FAILURE(fileLowerAndOver(d, *band));
    const QString lower = QStringLiteral("Lower"), over = QStringLiteral("Over");
    enum class By { band, window };
    const struct {
        const char* road;
        By by;
        bool beforeOver;
        bool paused;
    } cases[] = {
        {"the band's B/O after Over, Lower playing", By::band, false, false},
        {"the band's B/O after Over, Lower paused", By::band, false, true},
        {"its window's B/O before Over, Lower playing", By::window, true, false},
        {"its window's B/O before Over, Lower paused", By::window, true, true},
        {"its window's B/O after Over, Lower playing", By::window, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        d.press(lower);
        d.run(10);
        const int32_t n = s.shortcuts().findPlaybackOfButton(lower);
        ASSERT_GT(n, 0);
        frmPlayBackControl* window = d.running->frame().playbackWindow(n);
        ASSERT_NE(window, nullptr);
        if (c.paused) window->cmdPause->click();
        auto blackOut = [&] {
            if (c.by == By::window) {
                window->cmdBlackOut->click();
            } else {
                ASSERT_TRUE(nameOnBand(s, *band, n));
                band->cmdBlackOut->click();
            }
        };
        if (c.beforeOver) blackOut();
        d.press(over);
        d.run(40);
        if (!c.beforeOver) {
            // (Over takes dimmers 1 and 2 from a blackout too, which holds them dark.)
            EXPECT_EQ(d.slot(1), 90);
            EXPECT_EQ(d.slot(2), 150);
            blackOut();
        }
        d.run(2);
        EXPECT_EQ(d.slot(3), 0);
        EXPECT_EQ(d.slot(4), 0);
        ASSERT_TRUE(s.playbackQueries().playbackBlackedOut(n));
        // Over released; the wire read tick by tick through its end and 10 s after.
        d.press(over);
        std::array<int, 2> last{d.slot(1), d.slot(2)};
        int endedAt = -1;
        for (int i = 0; i < 60 + 200; ++i) {
            d.run(1);
            for (int ch = 3; ch <= 4; ++ch) ASSERT_EQ(d.slot(ch), 0) << "dimmer " << ch << ", tick " << i + 1;
            for (int ch = 1; ch <= 2; ++ch) {
                EXPECT_LE(d.slot(ch), last[size_t(ch - 1)]) << "dimmer " << ch << " rises on tick " << i + 1;
                last[size_t(ch - 1)] = d.slot(ch);
            }
            if (endedAt < 0 && d.state(over) == QStringLiteral("off")) endedAt = i;
        }
        EXPECT_GE(endedAt, 0) << "the release ended";
        EXPECT_EQ(d.slot(1), 0);
        EXPECT_EQ(d.slot(2), 0);
        EXPECT_TRUE(s.playbackQueries().playbackBlackedOut(n)) << "its blackout holds";
        EXPECT_TRUE(window->cmdBlackOut->styleSheet().contains(QStringLiteral("rgb(255,255,255)")))
            << "its window's B/O shows it dark: " << window->cmdBlackOut->styleSheet().toStdString();
        EXPECT_TRUE(bandFaceAgrees(s, *band)) << "the band names playback " << s.state.currentPlayback;
        ASSERT_TRUE(nameOnBand(s, *band, n));
        EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0) << "the band shows it dark";
        // B/O off from the band: its look comes back whole.
        band->cmdBlackOut->click();
        d.run(4);
        EXPECT_FALSE(s.playbackQueries().playbackBlackedOut(n));
        EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0xFFFFFF);
        for (int ch = 1; ch <= 4; ++ch) EXPECT_GT(d.slot(ch), 0) << "dimmer " << ch << " back";
        // Lower released for the next road.
        d.press(lower);
        ASSERT_TRUE(d.waitFor(lower, "off"));
        d.run(10);
    }
}

// A look blacked out during its own release, or before it: the release's
// time runs out while its B/O holds it dark (it ends when the B/O is
// undone), and its button goes off with that time as every released button
// does. Over released over Lower, B/O from the band or from Over's own
// window 1 s into the release or 1 s before it, then 10 s: Over's button
// reads off (it read "on" with no "FADING OUT" and no playback behind it,
// for as long as the B/O held), dimmers 1 and 2 stay dark, Lower's 3 and 4
// play on. B/O off: Lower's look stands on 1 and 2, Over stays off, and its
// next press plays it again. Blacked out before its release, the release
// ended at its time and gave its dark channels to nobody: Lower stayed dark
// there with its button on, and the next release's end, any button's, put
// its look up there in one frame.
TEST_F(LowerAndOverOnTheRunningConsole, aLookBlackedOutInItsReleaseHasItsButtonOffWhenTheReleaseTimeIsOver) {
    Desk& d = *desk;
    Shell& s = d.shell();
    for (const bool before : {false, true})
        for (const bool fromWindow : {false, true}) {
            SCOPED_TRACE(std::string(fromWindow ? "Over's window B/O" : "the band's B/O") +
                         (before ? " before its release" : " in its release"));
            d.press(lower);
            d.run(10);
            d.press(over);
            d.run(40);
            const int32_t n = s.shortcuts().findPlaybackOfButton(over);
            ASSERT_GT(n, 0);
            ASSERT_EQ(d.slot(1), 90);
            const auto blackOut = [&] {
                if (fromWindow) {
                    frmPlayBackControl* window = d.running->frame().playbackWindow(n);
                    ASSERT_NE(window, nullptr);
                    window->cmdBlackOut->click();
                } else {
                    ASSERT_EQ(s.state.currentPlayback, n) << "the band names Over";
                    band->cmdBlackOut->click();
                }
            };
            if (before) {
                ASSERT_NO_FATAL_FAILURE(blackOut());
                d.run(20);
                ASSERT_EQ(d.slot(1), 0);
            }
            d.press(over); // its 2 s release
            d.run(20);
            ASSERT_TRUE(d.button(over)->text().startsWith("FADING OUT"));
            if (!before) {
                ASSERT_NO_FATAL_FAILURE(blackOut());
            }
            ASSERT_TRUE(s.playbackQueries().playbackBlackedOut(n));
            d.run(20 + 200); // the rest of the release and 10 s
            EXPECT_EQ(d.state(over), "off");
            EXPECT_FALSE(d.button(over)->text().startsWith("FADING OUT"));
            EXPECT_EQ(d.slot(1), 0);
            EXPECT_EQ(d.slot(2), 0);
            EXPECT_GT(d.slot(3), 0);
            EXPECT_EQ(d.state(lower), "on");
            EXPECT_TRUE(s.playbackQueries().playbackBlackedOut(n)) << "its B/O holds";
            EXPECT_TRUE(bandFaceAgrees(s, *band)) << "the band names playback " << s.state.currentPlayback;
            // B/O off where it was made: the release ends on what stands beneath.
            if (!fromWindow) {
                EXPECT_EQ(s.state.currentPlayback, n) << "the band still names Over";
            }
            ASSERT_NO_FATAL_FAILURE(blackOut());
            d.run(10);
            EXPECT_FALSE(s.playbackQueries().playbackBlackedOut(n));
            const int32_t beneath = s.shortcuts().findPlaybackOfButton(lower);
            for (int ch = 1; ch <= 2; ++ch) {
                EXPECT_GT(d.slot(ch), 0) << "dimmer " << ch << " back to Lower";
                EXPECT_EQ(s.state.channelOwner[size_t(ch)], beneath) << ch;
            }
            EXPECT_EQ(d.state(over), "off");
            d.press(over);
            d.run(40);
            EXPECT_EQ(d.state(over), "on");
            EXPECT_EQ(d.slot(1), 90);
            EXPECT_EQ(d.slot(2), 150);
            for (const QString& name : {over, lower}) {
                d.press(name);
                ASSERT_TRUE(d.waitFor(name, "off")) << name.toStdString();
            }
            d.run(20);
        }
}

// STOP on a playing button's playback, from the band or the playback's
// window: the button's face follows what its playback now is. Stopped, a
// look is gone from the stage, whether it steps by itself (Lower, a chase)
// or waits for GO (Over): its button reads off at once (it read "on" over a
// dark stage, and its next press only released what had gone), and one
// press plays it again, as do its window's Pause and GO, which turn its
// button on again.
TEST_F(LowerAndOverOnTheRunningConsole, aStoppedButtonReadsWhatItsPlaybackNowIs) {
    Desk& d = *desk;
    Shell& s = d.shell();
    enum class Again { press, windowPause, go };
    const struct {
        const char* road;
        const QString& name;
        bool fromWindow;
        Again again; // what plays it again
        int lit;     // dimmer 1 as it plays (0: lit, as the chase stands)
    } cases[] = {
        {"Lower stopped by the band's STOP, pressed", lower, false, Again::press, 0},
        {"Lower stopped by its window's Stop, its Pause", lower, true, Again::windowPause, 0},
        {"Over stopped by the band's STOP, GO", over, false, Again::go, 90},
        {"Over stopped by its window's Stop, pressed", over, true, Again::press, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        d.press(c.name);
        d.run(40);
        const int32_t n = s.shortcuts().findPlaybackOfButton(c.name);
        ASSERT_GT(n, 0);
        if (c.fromWindow) {
            frmPlayBackControl* window = d.running->frame().playbackWindow(n);
            ASSERT_NE(window, nullptr);
            window->cmdClear->click();
        } else {
            ASSERT_EQ(s.state.currentPlayback, n);
            band->BT_OFf->click();
        }
        d.run(2);
        EXPECT_EQ(d.slot(1), 0);
        EXPECT_EQ(d.state(c.name), "off");
        if (c.again == Again::windowPause) {
            d.running->frame().playbackWindow(n)->cmdPause->click();
        } else if (c.again == Again::press) {
            d.press(c.name);
        } else {
            ASSERT_EQ(s.state.currentPlayback, n);
            band->BTON->click();
        }
        d.run(60);
        EXPECT_EQ(d.state(c.name), "on");
        if (c.lit > 0) EXPECT_EQ(d.slot(1), c.lit);
        else EXPECT_GT(d.slot(1), 0);
        d.press(c.name);
        ASSERT_TRUE(d.waitFor(c.name, "off"));
        d.run(20);
        EXPECT_EQ(d.slot(1), 0);
    }
}

// The band names the playback GO, REC and B/O act on, also where a
// playback of the same number held another sequence before: Over pressed
// alone and released, then Lower pressed into the same playback. The band
// reads Lower's name, its B/O face is white while Lower is lit (a load
// turned it black, as the load's own blackout pass painted it with the
// window's colour from before), and a click on the face blacks Lower out
// and shows it black, another brings it back and shows it white.
TEST_F(ButtonPagesOnTheRunningConsole, theBandNamesThePlaybackItActsOn) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_NO_FATAL_FAILURE(fileLowerAndOver(d, *band));
    const QString lower = QStringLiteral("Lower"), over = QStringLiteral("Over");
    Console* console = ConsoleBand::engine();
    ASSERT_NE(console, nullptr);
    d.press(over);
    d.run(40);
    const int32_t first = s.state.currentPlayback;
    EXPECT_TRUE(console->run.allPlaybacksCaption.contains(over)) << console->run.allPlaybacksCaption.toStdString();
    d.press(over);
    ASSERT_TRUE(d.waitFor(over, "off"));
    d.run(10);
    d.press(lower);
    d.run(10);
    const int32_t n = s.shortcuts().findPlaybackOfButton(lower);
    ASSERT_EQ(n, first) << "Lower took the playback Over left";
    ASSERT_EQ(s.state.currentPlayback, n);
    EXPECT_EQ(console->run.allPlaybacksCaption, QStringLiteral("%1 - Lower").arg(n));
    EXPECT_EQ(band->stepNumber->text(), QStringLiteral("%1:2").arg(s.playbackQueries().returnCurrentStep(n)));
    EXPECT_GT(d.slot(3), 0);
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0xFFFFFF) << "Lower is lit";
    band->cmdBlackOut->click();
    d.run(2);
    EXPECT_EQ(d.slot(3), 0);
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0) << "Lower is dark";
    band->cmdBlackOut->click();
    d.run(2);
    EXPECT_GT(d.slot(3), 0);
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0xFFFFFF) << "Lower is lit again";
}

// GO on the band during a release starts the playback the band names, as it
// does with no release running: Lower stopped dark with the band's STOP and
// named on the band, Over pressed and released by its button, the band's GO
// 1.4 s into the release starts Lower, and Over's dimmers do not cut to 0
// (they were cut at once where the release's press, and then the playback
// windows' activation handed on as Over's window was hidden, turned the
// band to Over and GO ended its release).
TEST_F(ButtonPagesOnTheRunningConsole, goDuringAReleaseStartsThePlaybackTheBandNames) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_NO_FATAL_FAILURE(fileLowerAndOver(d, *band));
    const QString lower = QStringLiteral("Lower"), over = QStringLiteral("Over");
    d.press(lower);
    d.run(10);
    const int32_t n = s.shortcuts().findPlaybackOfButton(lower);
    ASSERT_GT(n, 0);
    ASSERT_EQ(s.state.currentPlayback, n);
    band->BT_OFf->click(); // the band's STOP
    d.run(5);
    EXPECT_EQ(d.slot(3), 0);
    d.press(over);
    d.run(40);
    ASSERT_TRUE(nameOnBand(s, *band, n));
    ASSERT_EQ(s.state.currentPlayback, n);
    d.press(over);
    EXPECT_EQ(s.state.currentPlayback, n) << "the band stays on Lower";
    d.run(28);
    const int before = d.slot(2);
    EXPECT_GT(before, 0) << "the release runs";
    band->BTON->click(); // GO
    d.run(1);
    EXPECT_TRUE(s.playbackQueries().getChaserFlag(n)) << "Lower runs";
    for (int i = 0; i < 6; ++i) {
        d.run(1);
        EXPECT_GT(d.slot(2), 0) << "no cut to black, tick " << i + 2;
    }
    d.run(60 + 200);
    EXPECT_EQ(d.state(over), QStringLiteral("off"));
    for (int ch = 3; ch <= 4; ++ch) EXPECT_GT(d.slot(ch), 0) << "Lower lit on dimmer " << ch;
}

// A playback paused with its window's Pause and started again with a right
// click on its window's Beat runs on, and the band's PAUSE, which names it,
// turns off with the window's: seen on the running console, the band's
// PAUSE stayed red while the chase ran on (the one place a playback runs
// again cleared the mark and left the band's face as it was).
TEST_F(ButtonPagesOnTheRunningConsole, theBandsPauseGoesOffWhenTheBeatStartsAPausedPlaybackAgain) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_NO_FATAL_FAILURE(fileLowerAndOver(d, *band));
    const QString lower = QStringLiteral("Lower");
    d.press(lower);
    d.run(10);
    const int32_t n = s.shortcuts().findPlaybackOfButton(lower);
    ASSERT_GT(n, 0);
    ASSERT_EQ(s.state.currentPlayback, n);
    frmPlayBackControl* window = d.running->frame().playbackWindow(n);
    ASSERT_NE(window, nullptr);
    constexpr int32_t red = 255, grey = 8421504;
    window->cmdPause->click();
    d.run(2);
    ASSERT_EQ(ConsoleBand::faceColour(band->cmdPause), red) << "paused";
    const int pausedAt = d.slot(3);
    d.run(20);
    ASSERT_EQ(d.slot(3), pausedAt) << "paused";
    runningDesk::rightClick(window->cmbBeatSync);
    d.run(2);
    EXPECT_TRUE(s.playbackQueries().getChaserFlag(n)) << "it runs again";
    EXPECT_FALSE(window->cmdPause->styleSheet().contains(QStringLiteral("rgb(255,0,0)")))
        << window->cmdPause->styleSheet().toStdString();
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause), grey) << "the band's PAUSE is off";
    // It runs on, and the band's face stays off through its steps.
    int moved = 0;
    for (int i = 0; i < 60; ++i) {
        const int before = d.slot(3);
        d.run(1);
        moved += d.slot(3) != before;
        ASSERT_EQ(ConsoleBand::faceColour(band->cmdPause), grey) << "tick " << i + 1;
    }
    EXPECT_GT(moved, 0) << "the chase runs on";
}

// Two looks on, then the show saved under another name with the top bar's
// Save or the main menu's "Save Configuration": the pages are copied under
// the new name, and what plays goes on as the copy's. So the button's own
// press, Release Page and Clear All each put out every look, no button says
// "FADING OUT" once nothing fades, and the buttons' states are written into
// the new show's page. Before, the playbacks kept the old show's files: a
// press left its button "FADING OUT" for good while the look played on,
// Release Page turned the buttons grey and left the looks on stage, and the
// top bar's Clear All did nothing; after the main menu's save the new name
// had no pages at all, and the states had nowhere to go.
TEST_F(ButtonPagesOnTheRunningConsole, aShowSavedUnderAnotherNameStillReleasesWhatPlays) {
    Desk& d = *desk;
    Shell& s = d.shell();
    ASSERT_NO_FATAL_FAILURE(d.fileTwoLooks(dir.path()));
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    const QString* names = Desk::names;
    const QString page = s.shortcuts().currentPage();
    while (d.pages().modeButton()->text() != "Stack Mode") d.pages().modeButton()->click();
    struct Road {
        const char* what;
        std::function<void()> save;
    };
    const Road roads[] = {{"the top bar's Save", [&] { top->cmdTop[4]->click(); }},
                          {"the main menu's Save Configuration", [&] {
                               QString failed;
                               ASSERT_TRUE(runningDesk::triggerMainMenuEntry(*d.running, "Save Configuration", failed))
                                   << failed.toStdString();
                           }}};
    struct Case {
        const char* release;
        const char* show;
        std::function<void()> putOut;
    };
    const Case cases[] = {{"a press of each button", "Gig", [&] {
                               d.press(names[0]);
                               d.press(names[1]);
                           }},
                          {"Release Page", "Club", [&] { top->cmdReleasePage->click(); }},
                          {"Clear All", "Tour", [&] { top->cmdClealAll->click(); }}};
    for (const Road& road : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.what) + ", " + c.release);
            const QString show = QLatin1String(c.show) + QString::number(&road - roads);
            d.press(names[0]);
            d.press(names[1]);
            d.run(20);
            ASSERT_EQ(d.slot(1), 200);
            ASSERT_EQ(d.slot(2), 150);
            d.prompts().files.push_back(dir.filePath(QStringLiteral("Configurations/%1.YCF").arg(show)));
            road.save();
            ASSERT_EQ(s.state.showName, show) << d.prompts().messages.join('|').toStdString();
            EXPECT_EQ(d.state(names[0]), "on");
            EXPECT_EQ(d.state(names[1]), "on");
            c.putOut();
            for (const QString& name : {names[0], names[1]}) {
                EXPECT_TRUE(d.waitFor(name, "off")) << name.toStdString();
                EXPECT_FALSE(d.button(name)->text().startsWith("FADING OUT")) << name.toStdString();
            }
            d.run(20);
            EXPECT_EQ(d.slot(1), 0);
            EXPECT_EQ(d.slot(2), 0);
            EXPECT_EQ(s.shortcuts().findPlaybackOfButton(names[0]), 0);
            EXPECT_EQ(s.shortcuts().findPlaybackOfButton(names[1]), 0);
            EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Sequences/%1/%2").arg(show, page))).isDir());
            // Both off in the new show's states, on the disk.
            const QString states = dir.filePath(QStringLiteral("Sequences/%1/shortcutsStatus.ini").arg(show));
            EXPECT_TRUE(runningDesk::pumpUntil(
                [&] {
                    const QByteArray text = readWholeFile(states);
                    return text.count("=off") == 2 && !text.contains("=on");
                },
                5000))
                << readWholeFile(states).toStdString();
        }
    }
}
