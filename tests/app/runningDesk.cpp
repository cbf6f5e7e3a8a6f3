/*
 * Runs a whole console inside the test process and works it as an operator would, by clicks, keys,
 * menus and recorded steps. startFresh builds the desk on fake platform services; attachInterface
 * then gives it a fake DMX interface, whose frames lastLevel reads back. Time in the console moves
 * on when runTicks steps the fake clock and fires the refresh tick, so an action shows on the wire
 * once ticks have run. The recording helpers write channelOwner and channelOutput in the shell's
 * state directly and then press the band's record button, which makes a step of them. Windows are
 * found with loadedForm after the click that opens them, and a missing one is reported by the
 * return value or a failed assertion.
 */
#include "runningDesk.h"
#include "support/progressWait.h"

#include "app/console.h"
#include "audio/ui/BeatDetect.h"
#include "effects/ui/frmFogControl.h"
#include "masters/ui/Submaster.h"
#include "masters/ui/frmPageSubmasters.h"
#include "matrix/matrixPixels.h"
#include "matrix/ui/frmBrumalMatrix.h"
#include "output/ui/frmDmxOutDisplay.h"
#include "scheduler/ui/Scheduler.h"
#include "shell/ui/Main.h"
#include "visualizer/ui/pellamVisualizerForm.h"
#include "console/ui/ConsoleBand.h"
#include "output/DmxOutput.h"
#include "patch/patchCommit.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/ftdiPort.h"
#include "platform/outputClock.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "platform/waveInput.h"
#include "playback/playbackFrame.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/NewWhat.h"
#include "presets/ui/frmPalettes.h"
#include "profiles/ui/Light_Editor.h"
#include "profiles/ClsFixture.h"
#include "profiles/profileFile.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/dmxInputService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/profilesService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/supportService.h"
#include "shell/services/visualizerService.h"
#include "shell/services/webRemoteService.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "shell/services/showService.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMediaPlayer.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"
#include "support/fakeSystemPower.h"
#include "support/mouseInput.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QThread>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace runningDesk {

// Waits in real time, which leaves the fake clock where it is. The short sleep keeps the loop from
// taking a whole processor while no events are pending. With 0 or less it returns without handling
// a single event.
void letRun(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Position first, then size: QRect(10, 20, 300, 40) gives "10,20 300x40".
std::string rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Starts from the desktop's services and swaps in the fakes. Other helpers cast the prompts,
// timers, clock and FTDI driver to these fake classes with static_cast, so a test that passes its
// own services to startFresh must keep those types wherever it uses such a helper.
PlatformServices scriptedServices() {
    PlatformServices services = console::desktopServices();
    services.prompts = std::make_unique<FakePrompts>();
    services.placement = std::make_unique<FakePlacementStore>();
    services.timers = std::make_unique<FakeTimerFactory>();
    services.clock = std::make_unique<FakeClock>();
    services.ftdi = std::make_unique<FakeFtdiDriver>();
    // A reset service is a null pointer, so the console under test starts with no port I/O, device
    // arrival, Art-Net or wave input at all.
    services.portIo.reset();
    services.deviceArrival.reset();
    services.artNet.reset();
    services.waveInput.reset(); // no sound card in a test run
    services.media = std::make_unique<FakeMediaPlayerFactory>();
    services.power = std::make_unique<FakeSystemPower>();
    services.midi = std::make_unique<FakeMidiPorts>(); // no devices of the computer's own
    services.outputClock.reset(); // the tests fire the refresh tick themselves
    return services;
}

// Needs a desk started with the fake FTDI driver. The device is attached and its user area filled
// before the console's own dongle handler runs, so the handler meets a finished device.
FakeFtdiDevice& attachInterface(Shell& s) {
    FakeFtdiDevice& port = static_cast<FakeFtdiDriver&>(*s.ftdi()).attach();
    const char universeRecord[] = "0001";
    // Copies the four characters without the literal's closing null.
    std::copy(universeRecord, universeRecord + 4, port.userArea.begin());
    s.engine<DmxOutput>().clkCorvellDmxDongle_Click();
    return port;
}

void forgetWrites(FakeFtdiDevice& port) {
    port.writes.clear();
    // clear() keeps the vector's capacity; this asks for the memory back too.
    port.writes.shrink_to_fit();
}

// One tick is 50 ms of console time, so 20 ticks make a second. Only the refresh timer is fired
// here, and Qt's event queue is not pumped: a caller that relies on queued events or on other
// timers has to see to them itself.
void runTicks(Shell& s, int ticks) {
    auto& tick = static_cast<FakeTickTimer&>(s.engine<PlaybackFrame>().HiResTimer1());
    auto& clock = static_cast<FakeClock&>(s.clock());
    for (int i = 0; i < ticks; ++i) {
        // The clock moves before the tick fires, so the tick's handler already reads the new time.
        clock.ms += 50;
        tick.fire(true);
    }
}

// Channels count from 1 and their levels begin at index 3 of a frame, so channel 1 is read at 3
// and channel 6 at 8. With no frame sent yet the answer is -1, which no dark channel (0) can be
// mistaken for.
int lastLevel(const FakeFtdiDevice& port, int channel) {
    const auto frames = port.frames();
    return frames.empty() ? -1 : int(frames.back()[size_t(2 + channel)]);
}

bool choosePlayback(ConsoleBand& band, int n) {
    // The menu is never opened on screen, so its signal is emitted by hand to let the band bring
    // the entries up to date before they are read.
    emit band.playbackMenu->aboutToShow();
    // An entry without a number in its data converts to 0, so n has to be 1 or more to mean a
    // playback.
    for (QAction* a : band.playbackMenu->actions())
        if (a->data().toInt() == n) {
            a->trigger();
            return true;
        }
    return false;
}

namespace {
template <typename S> RegisteredService registered(Shell& s, const char* name) {
    // For a polymorphic service the second typeid looks through the reference and yields the class
    // of the object that really answers, while the first names the interface asked for. Type
    // information lives as long as the program, so the pointers stay good after the desk is gone.
    return {QString::fromLatin1(name), &typeid(S), &typeid(s.service<S>())};
}
} // namespace

// The list is kept by hand: a service added to the console shows up here once it gets its own
// line.
std::vector<RegisteredService> registeredServices(Shell& s) {
    return {
        registered<AudioService>(s, "AudioService"),
        registered<ConsoleService>(s, "ConsoleService"),
        registered<ControlService>(s, "ControlService"),
        registered<DmxInputService>(s, "DmxInputService"),
        registered<EffectsService>(s, "EffectsService"),
        registered<MainWindowService>(s, "MainWindowService"),
        registered<MastersService>(s, "MastersService"),
        registered<MatrixService>(s, "MatrixService"),
        registered<OutputService>(s, "OutputService"),
        registered<PatchService>(s, "PatchService"),
        registered<PlaybackService>(s, "PlaybackService"),
        registered<PresetsService>(s, "PresetsService"),
        registered<ProfilesService>(s, "ProfilesService"),
        registered<SchedulerService>(s, "SchedulerService"),
        registered<ShortcutsService>(s, "ShortcutsService"),
        registered<ShowService>(s, "ShowService"),
        registered<SupportService>(s, "SupportService"),
        registered<VisualizerService>(s, "VisualizerService"),
        registered<WebRemoteService>(s, "WebRemoteService"),
    };
}

// The folder must be filled with the program's resources before the desk is built on it. A failed
// preparation is recorded as a test failure but does not stop the start. Without services given,
// the scripted ones are used. The caller owns the desk, and events queued by start() are handled
// before it is handed over.
std::unique_ptr<console::Desk> startFresh(const QString& folder, std::optional<PlatformServices> services) {
    EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder), QString());
    auto c = std::make_unique<console::Desk>(folder, services ? std::move(*services) : scriptedServices());
    c->start();
    QApplication::processEvents();
    return c;
}

std::unique_ptr<console::Desk> startWithSavedShow(const QString& folder, const QString& showFile,
                                                  std::optional<PlatformServices> services) {
    auto c = startFresh(folder, std::move(services));
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    // The fake prompts answer the file question from this list, so the name has to be waiting
    // there before the save asks for it.
    prompts.files.push_back(showFile);
    EXPECT_TRUE(s.show().saveConfiguration(false, true, false)) << prompts.messages.join('|').toStdString();
    return c;
}

// Leaves a button's playback holding one step more than was saved, after a CLEAR ALL. The button
// must have been filed with a single step, as the last check wants two. The ASSERT macros return
// from the function at once, which is why it is void and hands the playback number back through
// `kept`; callers should look for a fatal failure before using it.
void keepButtonWithUnsavedStep(Shell& s, ConsoleBand& band, QWidget* face, int32_t& kept) {
    ASSERT_NE(face, nullptr);
    click(face, QPoint(face->width() / 2, 3));
    runTicks(s, 20);
    kept = s.state.currentPlayback;
    // Channel 2 is given to the playback at level 90, so that the new step has something of its
    // own to record.
    s.state.channelOwner[2] = int16_t(kept);
    s.state.channelOutput[2] = 90;
    band.cmdRecordAndAddScene->click();
    band.cmdCreateNew[2]->click();
    runTicks(s, 20);
    // The clear must have left this playback, and no other, with its unsaved step.
    ASSERT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{kept});
    ASSERT_EQ(s.playback().getMaxSteps(kept), 2);
}

// Patches through the same commit the patch window's request goes to, without opening the window.
// A profile that cannot be read or a wrong count is recorded as a failure, with the prompts'
// messages as the reason, and the function still returns; callers take a result below 1 as not
// patched.
int32_t patchShipped(Shell& s, const QString& file, int32_t start, int32_t count) {
    profileFile::ProfileData data;
    QString error;
    EXPECT_TRUE(profileFile::readFile(s.programPath(QStringLiteral("Fixtures\\Generic\\") + file), 36, data, &error))
        << error.toStdString();
    ClsFixture edited;
    profileFile::applyToProfile(data, edited);
    patchCommit::Request r;
    r.editor.profileName = data.profileName;
    r.editor.channelsText = QString::number(data.channelCount);
    // Captions count from 1 and the profile's channels from 0: "Channel 1:" is paired with
    // channels[0].
    for (int c = 1; c <= data.channelCount; ++c)
        r.editor.rows.emplace_back(QStringLiteral("Channel %1:").arg(c), data.channels[size_t(c - 1)].typeName);
    // The request keeps a pointer, so `edited` must stay alive until commit() has returned.
    r.editor.edited = &edited;
    r.startText = QString::number(start);
    r.countText = QString::number(count);
    const patchCommit::Outcome out = patchCommit::commit(r);
    EXPECT_EQ(out.added, count) << file.toStdString() << " "
                                << static_cast<FakePrompts&>(s.prompts()).messages.join(QLatin1Char('|')).toStdString();
    return out.first;
}

// Wants a show whose playback 1 holds no steps yet. Four pars of three channels from address 1
// fill channels 1-12, and two moving heads start at 40, clear of them. With `play` false the chase
// is recorded but not started.
bool startChaseOnPlaybackOne(Shell& s, ConsoleBand& band, bool play) {
    if (patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 4) < 1) return false;
    if (patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 40, 2) < 1) return false;
    showFirstPage(s);
    if (s.playback().visiblePlaybackCaptions().empty()) band.cmdCreateNew[0]->click();
    if (!choosePlayback(band, 1)) return false;
    // Fade up and down 0.2 s; no delays, no hold.
    const char* const times[6] = {"0.2", "0.2", "0", "0", "0", "0"};
    for (size_t i = 0; i < 6; ++i) band.txtfadeTime[i]->setText(QString::fromLatin1(times[i]));
    ChannelModel& m = s.state;
    for (int step = 0; step < 3; ++step) {
        // The pars' red, green and blue in turn.
        for (int ch = 1; ch <= 12; ++ch) {
            m.channelOwner[size_t(ch)] = 1;
            // In step 0 channels 1, 4, 7 and 10 get 255, as (4 - 1) % 3 is 0; in step 1 it is 2,
            // 5, 8 and 11. The rest are recorded at 0, still owned by the playback.
            m.channelOutput[size_t(ch)] = (ch - 1) % 3 == step ? 255 : 0;
        }
        band.cmdRecordAndAddScene->click();
    }
    // Any other count means that a record did not take, or that the playback had steps before.
    if (s.playback().getMaxSteps(1) != 3) return false;
    if (play) {
        band.BTON->click();
        band.cmdAutoFollow->click();
    }
    QApplication::processEvents();
    return true;
}

namespace {
// The console's timers other than the refresh tick, each fired as often as
// its interval comes round in the time that passes.
class OtherTimers {
public:
    explicit OtherTimers(Shell& s)
        : factory(static_cast<FakeTimerFactory&>(s.timers())), refresh(&s.engine<PlaybackFrame>().HiResTimer1()) {}
    void pass(int ms) {
        // A copy of the list, because a tick may create or destroy timers while it is walked. A
        // timer created during this pass starts counting in the next one.
        const std::vector<FakeTickTimer*> now = factory.alive();
        std::map<FakeTickTimer*, int> kept; // time waited by the timers alive
        // Carries over the counts of timers still alive and drops those of timers that are gone; a
        // new timer starts at 0.
        for (FakeTickTimer* t : now) kept[t] = waited.count(t) ? waited[t] : 0;
        waited = std::move(kept);
        for (FakeTickTimer* t : now) {
            // runTicks fires the refresh tick itself, so firing it here would run it twice for the
            // same 50 ms.
            if (t == refresh) continue;
            int& w = waited[t];
            // The remainder is kept between passes: a timer of 20 ms given 50 fires twice and
            // keeps 10, and the next 50 make 60, so it fires three times.
            w += ms;
            // A tick may stop or destroy this timer or another one.
            while (alive(t) && t->enabled() && w >= std::max(1, t->interval())) {
                // Taken off before firing, since the timer may no longer exist afterwards to be
                // asked its interval. The floor of 1 keeps an interval of 0 from looping for ever.
                w -= std::max(1, t->interval());
                t->fire();
            }
            // A timer found stopped loses its part-waited time and waits a full interval once it
            // runs again.
            if (alive(t) && !t->enabled()) w = 0;
        }
    }

private:
    // Compares addresses and never reads through the pointer, so it can be asked about a timer
    // already destroyed.
    bool alive(const FakeTickTimer* t) const { return std::ranges::find(factory.alive(), t) != factory.alive().end(); }
    FakeTimerFactory& factory;
    const TickTimer* refresh;
    std::map<FakeTickTimer*, int> waited;
};
} // namespace

// Watches playback 1 and returns once its step number has changed `changes` times. It gives up
// when 401 ticks in a row, about 20 seconds of console time, bring no change, so a stopped or
// one-step sequence ends in false instead of hanging the test. A step left and returned to within
// one tick is not counted.
bool playStepChanges(Shell& s, int changes, Ticking ticking) {
    int last = s.playback().returnCurrentStep(1);
    std::optional<OtherTimers> others;
    if (ticking == Ticking::everyTimer) others.emplace(s);
    for (int seen = 0, still = 0; seen < changes;) {
        runTicks(s, 1);
        // Must match the 50 ms by which runTicks moves the clock, or the other timers drift from
        // the refresh tick.
        if (others) others->pass(50);
        QApplication::processEvents();
        const int now = s.playback().returnCurrentStep(1);
        if (now != last) {
            ++seen;
            still = 0;
            last = now;
        } else if (++still > 400) {
            return false;
        }
    }
    return true;
}

bool triggerMainMenuEntry(console::Desk& desk, const char* entry, QString& failed) {
    Main& main = desk.mainWindow();
    // Enabled states are refreshed first, so that the check below judges the entry by the desk's
    // present state. `failed` is written only when the result is false.
    main.updateMenuStates();
    QAction* a = main.menuEntry(QString::fromLatin1(entry));
    if (!a || !a->isEnabled()) {
        failed = QStringLiteral("the menu entry \"%1\" is missing or disabled").arg(QLatin1String(entry));
        return false;
    }
    a->trigger();
    QApplication::processEvents();
    return true;
}

namespace {
// A window opened from its entry in the main window's menus; null, with why
// in `failed`, when the entry is missing or disabled or opened no window.
template <typename W> W* openFromMainMenu(console::Desk& desk, const char* entry, QString& failed) {
    if (!triggerMainMenuEntry(desk, entry, failed)) return nullptr;
    W* w = loadedForm<W>();
    // A form can be loaded without being on screen, so both are checked.
    if (!w || !w->isVisible()) {
        failed = QStringLiteral("\"%1\" opened no window").arg(QLatin1String(entry));
        return nullptr;
    }
    return w;
}
} // namespace

// Needs fixtures 1-4 patched. The matrix is set playing on playback 2 and playback 1 is chosen
// again afterwards, so a chase on playback 1 stays the current one. Returns an empty string when
// everything opened, else the reason for the first failure.
QString openEveryWindowATimerRepaints(console::Desk& desk, ConsoleBand& band) {
    Shell& s = desk.shell();
    ChannelModel& m = s.state;
    for (int32_t f = 1; f <= 4; ++f) {
        m.fixtureMatrixMarker[f] = matrixPixels::marker;
        m.fixtureMatrixName[f] = QStringLiteral("Stage");
        // Places the four fixtures in a two by two grid: fixture 3 gets column 2 % 2 + 1 = 1 and
        // row 2 / 2 + 1 = 2.
        m.fixtureMatrixColumn[size_t(f)] = (f - 1) % 2 + 1;
        m.fixtureMatrixRow[size_t(f)] = (f - 1) / 2 + 1;
    }
    while (s.playback().visiblePlaybackCaptions().size() < 2) band.cmdCreateNew[0]->click();
    if (!choosePlayback(band, 2)) return QStringLiteral("playback 2 cannot be chosen");
    QString failed;
    frmBrumalMatrix* matrix = openFromMainMenu<frmBrumalMatrix>(desk, "Brumal Matrix ", failed);
    if (!matrix) return failed;
    QMenu* matrices = matrix->cmboMatrixList->menu();
    emit matrices->aboutToShow();
    // The four fixtures share one matrix name, so they must come out as a single entry; a show
    // with another matrix fails here.
    if (matrices->actions().size() != 1) return QStringLiteral("the matrix window lists no one matrix \"Stage\"");
    matrices->actions().front()->trigger();
    matrix->cmdColor->click();
    matrix->cmdOption->click();
    matrix->cmdPlay->click();
    if (!choosePlayback(band, 1)) return QStringLiteral("playback 1 cannot be chosen");

    Scheduler* scheduler = openFromMainMenu<Scheduler>(desk, "TimeLine Button Scheduler", failed);
    if (!scheduler) return failed;
    scheduler->startButton->click(); // its clock runs, its start button lit
    BeatDetect* trigger = openFromMainMenu<BeatDetect>(desk, "Audio Trigger", failed);
    if (!trigger) return failed;
    trigger->cmdBPM->click(); // a tap: the beat is emulated at the tempo from now on
    if (!openFromMainMenu<pellamVisualizerForm>(desk, "3D Viewer", failed) ||
        !openFromMainMenu<frmDmxOutDisplay>(desk, "Dmx Output Window", failed) ||
        !openFromMainMenu<Submaster>(desk, "Playback Submasters", failed))
        return failed;
    s.masters().showPageSubmasters();
    if (!loadedForm<frmPageSubmasters>()) return QStringLiteral("the group submaster window did not open");
    frmFogControl* fog = openFromMainMenu<frmFogControl>(desk, "Fog Controller", failed);
    if (!fog) return failed;
    fog->cmdEnableFogTimer->click();
    if (!openFromMainMenu<frmPalettes>(desk, "Palettes", failed)) return failed;
    return {};
}

// Returns the current page as the shortcuts service reports it; an empty answer is treated by
// fileLookAndClearAll as no page to file on.
QString showFirstPage(Shell& s) {
    s.shortcuts().showShortcutPages();
    s.shortcuts().loadPageButtons();
    s.shortcuts().showPage(1);
    return s.shortcuts().currentPage();
}

// Files the look on playback 1, clears everything and returns the index of its button, or 0 when
// there was no page or the save window did not open. levels[0] is channel 1.
int32_t fileLookAndClearAll(Shell& s, ConsoleBand& band, const QString& name, const std::vector<int>& levels) {
    if (showFirstPage(s).isEmpty() || !fileLookAsButton(band, 1, name, levels)) return 0;
    band.cmdCreateNew[2]->click();
    runTicks(s, 20);
    s.shortcuts().showPage(1);
    return s.engine<ShortcutPages>().buttonIndex(name);
}

// Follows the operator's way: the first entry of the top bar's Patch Menu opens the editor, and
// loading a shipped profile there brings up the patch window. Null as soon as one link of that
// chain is absent.
NewWhat* openPatchWindow(Shell& s, const QString& profile) {
    frmTop* top = loadedForm<frmTop>();
    if (!top) return nullptr;
    QMenu* patchMenu = nullptr;
    for (QMenu* m : top->findChildren<QMenu*>())
        if (m->title() == QStringLiteral("Patch Menu")) patchMenu = m;
    if (!patchMenu || patchMenu->actions().isEmpty()) return nullptr;
    patchMenu->actions().front()->trigger();
    Light_Editor* editor = loadedForm<Light_Editor>();
    if (!editor) return nullptr;
    editor->loadFixtureSub(s.programPath(QStringLiteral("Fixtures\\Generic\\") + profile));
    return loadedForm<NewWhat>();
}

bool fileLookAsButton(ConsoleBand& band, int n, const QString& name, const std::vector<int>& levels) {
    return fileStepsAsButton(band, n, name, {levels}, 2); // "Manual Start": the look holds until released
}

// A channel belongs to a look when at least one of its steps raises it above 0. Steps may be
// shorter than the channel asked for; what they leave out counts as dark.
bool holds(const FiledLook& l, int ch) {
    for (const auto& step : l.steps)
        if (size_t(ch - 1) < step.size() && step[size_t(ch - 1)] > 0) return true;
    return false;
}

// Files each look on its own playback number, creating playbacks until that number is shown, then
// clears the stage. An empty result means all were filed; otherwise it names the step and the look
// that failed, and the looks after it are not filed.
std::string fileLooks(Shell& s, ConsoleBand& band, std::span<const FiledLook> looks, int channels) {
    ChannelModel& m = s.state;
    for (const FiledLook& l : looks) {
        while (int(s.playback().visiblePlaybackCaptions().size()) < l.playback) band.cmdCreateNew[0]->click();
        if (!runningDesk::choosePlayback(band, l.playback)) return std::string("choose playback for ") + l.name;
        const QString fade = QString::number(double(l.fade));
        band.txtfadeTime[0]->setText(fade);
        band.txtfadeTime[1]->setText(fade);
        for (size_t i = 2; i < band.txtfadeTime.size(); ++i) band.txtfadeTime[i]->setText(QStringLiteral("0"));
        // setText() does not emit editingFinished, so it is emitted here for whatever listens to
        // the end of an edit.
        for (QLineEdit* box : band.txtfadeTime) emit box->editingFinished();
        for (const auto& step : l.steps) {
            for (int ch = 1; ch <= channels; ++ch) {
                const int level = size_t(ch - 1) < step.size() ? step[size_t(ch - 1)] : 0;
                // Ownership is the same for all steps of a look. With steps {255} and {0, 128},
                // channel 2 is held at 0 in the first and at 128 in the second, so it can fade
                // between them. Channels outside the look go to owner 0, so nothing set for the
                // previous look is recorded into this one.
                m.channelOwner[size_t(ch)] = int16_t(holds(l, ch) ? l.playback : 0);
                m.channelOutput[size_t(ch)] = holds(l, ch) ? level : 0;
            }
            band.cmdRecordAndAddScene->click();
        }
        band.cmdSaveChanges->click();
        sequenceProperties* properties = loadedForm<sequenceProperties>();
        if (!properties) return std::string("properties of ") + l.name;
        properties->optPlayStart[size_t(l.start)]->click();
        // Its steps fade into each other over their own times.
        if (!properties->chkUseMotionfade->isChecked()) properties->chkUseMotionfade->click();
        // Clicked rather than set, so that the handlers of a real click run; a click toggles,
        // hence the look at the state first.
        if (!properties->chkUseSeqqFadetime->isChecked()) properties->chkUseSeqqFadetime->click();
        // A negative fadeIn leaves the window's fade settings as they are, and the look's release
        // time is then ignored too.
        if (l.fadeIn >= 0) {
            if (!properties->fadeInCheck->isChecked()) properties->fadeInCheck->click();
            properties->txtFadeInTimeValue->setText(QString::number(double(l.fadeIn)));
            properties->txtFadeOutTime->setText(QString::number(double(l.release)));
        }
        properties->txtButtonName->setText(QLatin1String(l.name));
        properties->saveButton->click();
        // Unloaded so that loadedForm cannot find this look's window when the next one is filed.
        unloadForm<sequenceProperties>();
    }
    band.cmdCreateNew[2]->click(); // CLEAR ALL
    runTicks(s, 20);
    return {};
}

// Works on the desk that shell() returns, so the band must belong to that one. Unlike fileLooks,
// it decides ownership step by step: with {255, 0} and {0, 255}, channel 1 is the playback's in
// the first step only. Channels beyond the end of `levels` keep what they had.
bool fileStepsAsButton(ConsoleBand& band, int n, const QString& name, const std::vector<std::vector<int>>& steps,
                       int start) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    for (QLineEdit* box : band.txtfadeTime) box->setText(QStringLiteral("0"));
    while (int(s.playback().visiblePlaybackCaptions().size()) < n) band.cmdCreateNew[0]->click();
    if (!choosePlayback(band, n)) return false;
    for (const std::vector<int>& levels : steps) {
        for (size_t i = 0; i < levels.size(); ++i) {
            const size_t ch = i + 1;
            // Type and fade flag are set by hand, so the channels are fading dimmers without a
            // fixture patched on them.
            m.channelType[int(ch)] = QStringLiteral("dimmer");
            m.channelFades[ch] = 1;
            // Each look holds the channels it lights.
            m.channelOwner[ch] = int16_t(levels[i] > 0 ? n : 0);
            m.channelOutput[ch] = levels[i];
        }
        band.cmdRecordAndAddScene->click();
    }
    return saveChangesAsButton(band, name, start);
}

// Saves the band's current playback. `start` is the index of the start option, 2 being "Manual
// Start". True means that the window opened and was filled in and saved, not that a button was
// found afterwards; recordAndRelease looks the button up itself.
bool saveChangesAsButton(ConsoleBand& band, const QString& name, int start) {
    band.cmdSaveChanges->click();
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    if (!properties) return false;
    properties->optPlayStart[start]->click();
    properties->txtButtonName->setText(name);
    properties->saveButton->click();
    unloadForm<sequenceProperties>();
    return true;
}

// Looks one level deep, at the direct entries of each menu on the bar, and returns the first
// match. Captions are compared in the form wholeCaptions::shownText gives, so `text` has to be
// written that way.
QAction* menuBarEntry(QMenuBar* bar, const QString& text) {
    for (QAction* top : bar->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (wholeCaptions::shownText(a->text()) == text) return a;
    return nullptr;
}

// Flattens submenus in place and drops separators: A, a submenu of B and C, a separator and D give
// A, B, C, D. Menus are read as they stand, without the signal that lets them fill themselves.
QList<QAction*> menuEntries(QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (a->menu()) out << menuEntries(a->menu());
        else if (!a->isSeparator()) out << a;
    }
    return out;
}

// The point is in the widget's own coordinates. The widget must survive its press, since the
// release goes to the same pointer.
void click(QWidget* w, QPoint at) {
    mouseInput::send(w, QEvent::MouseButtonPress, Qt::LeftButton, at);
    mouseInput::send(w, QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

// If the handler runs its menu with exec(), this call does not return until the menu closes, so
// chooseFromNextMenu has to be called before it, as learnKey does.
void rightClick(QWidget* w) {
    mouseInput::send(w, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
    mouseInput::send(w, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
}

// Sends press and release straight to the widget, whether or not it has the focus, with no
// modifiers held.
void typeKey(QWidget* w, int qtKey, const QString& text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
}

// Call it before the action that opens the menu: the timer fires inside the menu's own event loop,
// while the opening call is still waiting. The entry is captured by value because this function
// has long returned by then.
void chooseFromNextMenu(const QString& entry, int triesLeft) {
    QTimer::singleShot(triesLeft == menuTries ? 0 : 10, [entry, triesLeft] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Events run before the menu opens (a page being built) fire this
        // early: look again until the menu is up, for about two seconds.
        if (!menu) {
            // When the tries run out it gives up without a report, so the test has to notice by
            // the missing effect.
            if (triesLeft > 0) chooseFromNextMenu(entry, triesLeft - 1);
            return;
        }
        for (QAction* a : menu->actions())
            if (wholeCaptions::shownText(a->text()) == entry && a->isEnabled()) {
                a->trigger();
                break;
            }
        // Closes the menu even when the entry was absent or disabled, so that a waiting exec()
        // returns and the test goes on.
        menu->close();
    });
}

// The condition is tested before the first pump and once more at the end, so it must bear being
// asked repeatedly; one that comes true just as time runs out still counts.
bool pumpUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer limit(ms);
    while (!done() && !limit.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Listening on port 0 lets the system pick a free port. The probe closes on return and nothing
// reserves the number after that, so start the server on it straight away. 0 means that no port
// could be had.
int32_t freeLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? int32_t(probe.serverPort()) : 0;
}

// Pumps events while it waits, so that a server on this same thread can accept and answer. The
// result is the whole answer, status line and headers included, and is empty when no connection
// came up within five seconds. `target` is sent as given, so it must already be escaped.
QByteArray httpGet(quint16 port, const QByteArray& target) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; }, 5000)) return {};
    s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // As long as the answer still comes: a loaded machine sends it slowly.
    progressWait::pumpWhileMoving([&] {
        answer += s.readAll();
        // The answer is complete once the body has its announced length: with the blank line at 60
        // and a length of 12, that is 60 + 4 + 12 = 76 bytes.
        const qsizetype head = answer.indexOf("\r\n\r\n");
        if (head < 0) return false;
        // The header's name, colon and space take 16 characters. Found at 40, its number starts at
        // 56; with the line ending at 58, 58 - 40 - 16 = 2 digits are read.
        const qsizetype at = answer.indexOf("Content-Length: ");
        return answer.size() >= head + 4 + answer.mid(at + 16, answer.indexOf('\r', at) - at - 16).toLongLong();
    }, [&] { return answer.size(); });
    return answer;
}

// Returns the path written, or an empty string when the folder could not be made or the file not
// written. mkpath() also succeeds on a folder that is already there.
QString storeShape(Shell& s, const QString& name, const shapeFile::Shape& shape) {
    const QString folder = s.programPath(QStringLiteral("Shapes"));
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".YSH");
    return QDir().mkpath(folder) && writeWholeFile(path, shapeFile::encode(shape)) ? path : QString();
}

// Tiles and their tags sit in two parallel lists, matched by index, and the shorter one bounds the
// search. Null when no tag equals the name.
PaletteButton* shapeTile(frmPalettes& palette, const QString& name) {
    for (size_t i = 0; i < palette.pageButtons.size() && i < palette.presetButtons.size(); ++i)
        if (palette.pageButtons[i].tag == name) return palette.presetButtons[i];
    return nullptr;
}

// Records and plays playback 1 first and checks that it stands on a step, because the event is
// then sent for its step 1. An early assertion returns with `sent` untouched, so callers check for
// a fatal failure before reading it.
void swingOnPlaybackOne(Shell& s, int32_t fixture, clsEvent* sent) {
    s.playback().clkAddPlaybackControl(1, false, true, false);
    s.state.currentPlayback = 1;
    s.playback().pressRecord(1, true);
    s.playback().playLoadedSequence(1, false, false, false);
    runTicks(s, 2);
    ASSERT_GE(s.playback().returnCurrentStep(1), 1);
    shapeFile::Shape swing;
    swing.steps = {{100, 50}, {200, 150}};
    ASSERT_FALSE(storeShape(s, QStringLiteral("Swing"), swing).isEmpty());
    clsEvent e;
    e.eventType = QStringLiteral("m-fx");
    e.eventName = QStringLiteral("Swing");
    // The fixture numbers are a list in which a comma follows the number: fixture 3 is written
    // "3,".
    e.eventFixtureNumbers = QString::number(fixture) + QLatin1Char(',');
    e.eventStepNumber = 1;
    e.shapeSpeed = 50;
    e.theXSize = e.theYSize = 100;
    e.shortcutTop = -1;
    s.presets().sendEventToPlayback(1, e);
    if (sent) *sent = e;
}

} // namespace runningDesk
