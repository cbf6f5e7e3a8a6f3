#include "operatorRoads.h"

#include "app/console.h"
#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/paletteProgrammer.h"
#include "programmer/wheelBank.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace roads {

// Lower and Wave are Auto Start chases (Lower on every channel, Wave on 4-12
// with a fade in and a release); the others are looks of one step that
// stack over them. Over, Top, Still, Rise and Mid fade in from what stands
// and are released over their own times; channels 4-6 are held by six of
// them, so releases stack three and four deep there. Snap has no times at
// all (its channels jump, as the operator asked).
const std::array<Look, lookCount> looks = {{
    {"Lower", 1, {{40, 200, 100, 40, 200, 100, 40, 200, 100, 40, 200, 100},
                  {120, 120, 240, 120, 120, 240, 120, 120, 240, 120, 120, 240},
                  {200, 40, 160, 200, 40, 160, 200, 40, 160, 200, 40, 160}},
     2.0f, -1, -1, 0, 60},
    {"Over", 2, {{220, 60, 90, 180, 30, 250}}, 2.0f, 2.0f, 2.0f, 2, 61},
    {"Top", 3, {{10, 250, 130}}, 1.5f, 1.5f, 1.5f, 2, 62},
    {"Snap", 4, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 128, 64}}, 0.0f, -1, -1, 2, 63},
    {"Still", 5, {{200, 200, 200, 200, 200, 200}}, 1.0f, 1.0f, 4.0f, 2, 64},
    {"Rise", 6, {{0, 0, 0, 150, 150, 150}}, 1.0f, 3.0f, 2.0f, 2, 65},
    {"Mid", 7, {{0, 0, 0, 100, 100, 100, 100, 100, 100}}, 1.0f, 0.5f, 2.0f, 2, 66},
    {"Wave", 8, {{0, 0, 0, 180, 40, 120, 200, 60, 30, 90, 160, 30}, {0, 0, 0, 60, 200, 30, 40, 180, 120, 20, 90, 200}},
     1.0f, 1.0f, 3.0f, 0, 67},
}};

using runningDesk::holds;

namespace {

// The most a fade of this look moves a channel in one tick: from anywhere
// (0..255) to its level over its shortest time. Snap has no time: its
// channels may jump whenever it is touched; and where its own fade runs
// (PAUSE or GO starting it again from a stop), a time of 0 s lasts one
// second, as every step's time of 0 does (there is no instant fade through
// the times): up to 13 levels a tick on its channels, on every tick of it.
// So does the start of a look with no fade in (Lower, Snap) that PAUSE runs
// again after STOP: it fades from the dark into its first step over its
// start's time, 0 s, so one second.
double largestStep(const Look& l) {
    float shortest = l.fadeIn < 0 ? std::min(l.fade, 1.0f) : l.fade;
    for (const float t : {l.fadeIn, l.release})
        if (t >= 0) shortest = std::min(shortest, t);
    return 255.0 / (double(shortest > 0 ? shortest : 1.0f) * ticksPerSecond);
}

// A level of rounding for each look, one for the tick.
int allowanceOf(const std::set<size_t>& acting) {
    double sum = 0;
    for (const size_t i : acting) sum += largestStep(looks[i]);
    return int(std::ceil(sum)) + int(acting.size()) + 1;
}

const char* actName(Act a) {
    static const char* const names[] = {"press (mouse)", "press (MIDI)", "press (web)", "GO", "STOP", "PAUSE (band)",
                                        "Pause (window)", "B/O (band)", "B/O (window)", "Playback Dimmer",
                                        "Release Page", "CLEAR ALL (band)", "Clear All (top bar)", "grand blackout",
                                        "Beat right click", "go to step", "step forward", "REC", "REC +",
                                        "choose playback", "save as (top bar)", "save as (main menu)",
                                        "Clear Current PB", "NEW Playback", "grand master", "Programming Mode",
                                        "Playback Mode", "the programmer's levels", "Save Sequence As Button",
                                        "the programmer's Release", "key down (MIDI)", "key up (MIDI)"};
    static_assert(std::size(names) == size_t(Act::count));
    return names[size_t(a)];
}

bool isPress(Act a) {
    return a == Act::pressMouse || a == Act::pressMidi || a == Act::pressWeb || a == Act::keyDownMidi || a == Act::keyUpMidi;
}
bool isBlackout(Act a) { return a == Act::blackoutBand || a == Act::blackoutWindow; }
// What records or keeps the look on stage as it stands.
bool recordsTheStage(Act a) { return a == Act::rec || a == Act::recPlus || a == Act::saveAsButton; }

// The fixtures the programmer's actions select (dimmer fixtures 1..12, one
// channel each), from the action's argument: a run of one to four.
std::vector<int32_t> fixturesOf(int arg) {
    const int first = arg % channels + 1;
    const int n = 1 + (arg / channels) % 4;
    std::vector<int32_t> out;
    for (int f = first; f < first + n && f <= channels; ++f) out.push_back(f);
    return out;
}

// How often each action comes up: the transport and the buttons often, the
// saves, clears and the programmer now and then.
// The programmer comes in spells of its own (see roadOf); a key held down
// and let go as two actions only in written roads (a random MIDI press
// holds its key one tick).
constexpr std::array<int, size_t(Act::count)> weights = {10, 5, 5, 6, 2, 5, 3, 6, 4, 3, 2, 1, 1, 2, 3, 3, 2, 2, 2, 4, 1, 1,
                                                          1, 1, 2, 0, 1, 0, 0, 0, 0, 0};

// The looks that share channels 4-6, where releases stack.
constexpr std::array<int, 5> stacking = {1, 4, 5, 6, 7};

} // namespace

// The road of one seed: a few actions, each followed by a wait that lands at
// a random moment of what it started (at once, a tick or two on, mid-fade,
// at a fade's end, past it), with runs an operator makes: a look pressed and
// released again soon, GO or a step pick during a fade in, B/O or PAUSE
// undone on the same playback, looks stacked and released one after the
// other so that their releases overlap, and a spell of programming (levels
// set, recorded, saved as a button, NEW Playback, the programmer's Release).
std::vector<Action> roadOf(uint32_t seed) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    int total = 0;
    for (const int w : weights) total += w;
    const auto waitAny = [&](bool short_) {
        switch (below(short_ ? 3 : 6)) {
        case 0: return below(3);
        case 1: return 3 + below(10);
        case 2: return 15 + below(20);
        case 3: return 28 + below(16); // about a fade's or a release's end
        case 4: return 40 + below(40);
        default: return 1 + below(60);
        }
    };
    std::vector<Action> road;
    const int steps = 6 + below(14);
    for (int k = 0; k < steps; ++k) {
        const Action last = road.empty() ? Action{Act::count, 0, 0} : road.back();
        const int burst = below(30);
        if (burst == 0 || burst == 4) {
            // Looks stacked on channels 4-6, then released one after the other.
            std::vector<int> chosen(stacking.begin(), stacking.end());
            std::shuffle(chosen.begin(), chosen.end(), random);
            chosen.resize(size_t(3 + below(2)));
            for (const int l : chosen) road.push_back({Act(below(3)), l, 10 + below(40)});
            std::shuffle(chosen.begin(), chosen.end(), random);
            for (const int l : chosen) road.push_back({Act(below(2) == 0 ? 0 : 2), l, below(25)});
            road.back().wait = 20 + below(80);
            continue;
        }
        if (burst == 1) {
            // A spell of programming: levels set on a new playback (now and
            // then on the one the band names), recorded, mostly saved as a
            // button, once or twice; then often the programmer's Release and
            // back to Playback Mode.
            for (int looksRecorded = 1 + below(2), n = 0; n < looksRecorded; ++n) {
                if (n > 0 || below(10) < 7) road.push_back({Act::newPlayback, 0, below(3)});
                road.push_back({Act::program, below(1000), below(4)});
                if (below(3) == 0) road.push_back({Act::program, below(1000), below(4)});
                road.push_back({below(3) == 0 ? Act::recPlus : Act::rec, 0, below(4)});
                if (below(4) != 0) road.push_back({Act::saveAsButton, 0, below(4)});
            }
            if (below(2) == 0) road.push_back({Act::releaseProgrammer, below(1000), below(10)});
            if (below(3) != 0) road.push_back({Act::playbackMode, 0, waitAny(false)});
            continue;
        }
        if (burst <= 3) {
            // A B/O over a moment of a look: pressed, blacked out (band or
            // window), acted on in the dark, and lit again.
            const int l = below(int(looks.size()));
            const Act bo = below(3) == 0 ? Act::blackoutWindow : Act::blackoutBand;
            road.push_back({Act(below(3)), l, 5 + below(60)});
            const size_t blackedOut = road.size();
            road.push_back({bo, below(4), below(30)});
            static const Act inTheDark[] = {Act::pressMouse, Act::pressWeb,  Act::pressMidi,   Act::pauseBand,
                                            Act::pauseWindow, Act::go,       Act::goToStep,    Act::stepForward,
                                            Act::stop,       Act::releasePage, Act::clearCurrent, Act::dimmer};
            for (int n = 1 + below(2); n > 0; --n) {
                const Act act = inTheDark[below(int(std::size(inTheDark)))];
                road.push_back({act, isPress(act) && below(2) == 0 ? l : below(100), below(50)});
            }
            road.push_back({bo, road[blackedOut].arg, 5 + below(60)});
            continue;
        }
        Action a;
        int pick = below(total), i = 0;
        while (pick >= weights[size_t(i)]) pick -= weights[size_t(i++)];
        a.act = Act(i);
        a.arg = below(100);
        // An operator who blacks out or pauses a playback often undoes it
        // next, on the same playback.
        const bool undone = road.size() >= 2 && road[road.size() - 2].act == last.act && road[road.size() - 2].arg == last.arg;
        const bool undoable = (isBlackout(last.act) || last.act == Act::pauseBand || last.act == Act::pauseWindow) && !undone;
        if (undoable && below(10) < 4) {
            a.act = last.act;
            a.arg = last.arg;
        }
        const bool pressed = isPress(last.act);
        // A look pressed is often released again soon after, by any road,
        // and the next action lands in its release; or the band's GO, a step
        // pick, PAUSE, STOP or B/O lands in its fade in.
        const int after = pressed ? below(10) : 10;
        if (after < 3) {
            a.act = Act(below(3));
            a.arg = last.arg;
        } else if (after < 5) {
            static const Act inFadeIn[] = {Act::go, Act::goToStep, Act::pauseBand, Act::pauseWindow, Act::stop,
                                           Act::blackoutBand, Act::stepForward};
            a.act = inFadeIn[below(int(std::size(inFadeIn)))];
            if (road.size() >= 1) road.back().wait = 2 + below(30);
        }
        a.wait = waitAny(after < 3);
        road.push_back(a);
    }
    return road;
}

namespace {

std::string describe(const Action& a) {
    std::ostringstream out;
    out << actName(a.act);
    switch (a.act) {
    case Act::pressMouse:
    case Act::pressMidi:
    case Act::keyDownMidi:
    case Act::keyUpMidi:
    case Act::pressWeb:
        out << " " << looks[size_t(a.arg) % looks.size()].name;
        if (a.act == Act::pressMidi && a.arg >= midiHeldTicks) out << " held " << a.arg / midiHeldTicks << " ticks";
        break;
    case Act::dimmer:
    case Act::grandMaster: out << " " << (a.arg % 5) * 25 << "%"; break;
    case Act::goToStep: out << " " << a.arg % 3 + 1; break;
    case Act::pauseWindow:
    case Act::blackoutWindow:
    case Act::choosePlayback:
        out << " (the " << a.arg % 4 + 1 << ". in view)";
        if (a.act == Act::pauseWindow && a.arg >= byMouseInMaximizedWindows) out << " by mouse, the windows maximized";
        break;
    case Act::program: {
        const std::vector<int32_t> f = fixturesOf(a.arg);
        out << " " << (a.arg % 7 == 0 ? "0" : "Full") << " on " << f.front() << "-" << f.back();
        break;
    }
    case Act::releaseProgrammer: out << (a.arg % 3 == 0 ? " of every fixture" : " of the fixtures selected"); break;
    default: break;
    }
    out << ", then " << a.wait << " ticks";
    return out.str();
}

} // namespace

std::string writtenOut(const std::vector<Action>& road) {
    std::string out;
    for (const Action& a : road)
        out += (out.empty() ? "" : ",") + std::to_string(int(a.act)) + ":" + std::to_string(a.arg) + ":" + std::to_string(a.wait);
    return out;
}

std::vector<Action> readRoad(const std::string& written) {
    std::vector<Action> road;
    for (const QString& part : QString::fromStdString(written).split(QLatin1Char(','))) {
        const QStringList f = part.split(QLatin1Char(':'));
        if (f.size() == 3 && f[0].toInt() >= 0 && f[0].toInt() < int(Act::count))
            road.push_back({Act(f[0].toInt()), f[1].toInt(), f[2].toInt()});
    }
    return road;
}

std::string describe(const std::vector<Action>& road) {
    std::string out;
    for (size_t i = 0; i < road.size(); ++i) out += "\n  " + std::to_string(i + 1) + ". " + describe(road[i]);
    return out;
}

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// ---- The second desk ---------------------------------------------------------------------------

// The same test program, started once per desk on a desk of its own
// (serveBeside), plays every road this desk plays, in the same order, with
// its B/O presses left out: what it puts on the wire is what the road gives
// without them.
class DeskBeside {
public:
    DeskBeside() {
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments({QStringLiteral("--gtest_filter=OperatorRoads.DISABLED_theDeskBesideIt"),
                              QStringLiteral("--gtest_also_run_disabled_tests")});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        started = process.waitForStarted(20000) && readUntil("@ready").has_value();
    }
    ~DeskBeside() {
        process.closeWriteChannel();
        if (!process.waitForFinished(20000)) process.kill();
    }
    // Hands the road over; it plays while this desk plays its own.
    void play(const std::vector<Action>& road) {
        const std::string line = "@road " + writtenOut(road) + "\n";
        process.write(line.data(), qint64(line.size()));
    }
    // Its wire on every tick of the road last handed over, and the playback
    // each action acted on (see actedOn); empty when it broke off.
    struct Played {
        std::vector<std::array<int, channels + 1>> wire;
        std::vector<std::string> actedOn;
    };
    Played played() {
        Played out;
        for (;;) {
            const std::optional<std::string> line = readUntil("@");
            if (!line || *line == "@end") return out;
            if (line->rfind("@a", 0) == 0) {
                out.actedOn.push_back(line->substr(2));
                continue;
            }
            std::istringstream in(line->substr(2));
            std::array<int, channels + 1> levels{};
            for (int ch = 1; ch <= channels; ++ch) in >> levels[size_t(ch)];
            out.wire.push_back(levels);
        }
    }
    bool started = false;

private:
    // The next line that starts with `prefix`; none when the process ends.
    std::optional<std::string> readUntil(const char* prefix) {
        for (;;) {
            while (!process.canReadLine())
                if (!process.waitForReadyRead(120000)) return std::nullopt;
            const std::string line = process.readLine().trimmed().toStdString();
            if (line.rfind(prefix, 0) == 0) return line;
        }
    }
    QProcess process;
};

// ---- The desk ----------------------------------------------------------------------------------

namespace {

// The palette window, in Programming Mode as the operator opens it for the
// programmer.
frmPalettes* programmer() {
    frmPalettes* palette = loadedForm<frmPalettes>();
    if (!palette || !palette->isVisible()) {
        loadedForm<frmTop>()->cmdProgramingMode->click();
        QApplication::processEvents();
        palette = loadedForm<frmPalettes>();
    }
    return palette && palette->isVisible() ? palette : nullptr;
}

} // namespace

RoadDesk::RoadDesk(const QString& f, bool besideIt) : folder(f) {
    PlatformServices services = runningDesk::scriptedServices();
    auto midi = std::make_unique<FakeMidiPorts>();
    ports = midi.get();
    ports->inputs = QStringList{QStringLiteral("Keys")};
    services.midi = std::move(midi);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("Configurations")));
    desk = runningDesk::startWithSavedShow(folder, QDir(folder).filePath(QStringLiteral("Configurations/Roads.YCF")),
                                           std::move(services));
    if (besideIt) beside = std::make_unique<DeskBeside>();
}

RoadDesk::~RoadDesk() = default;

FreshRoadDesk::FreshRoadDesk(bool beside) : dir(std::make_unique<QTemporaryDir>()) {
    failed = console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir->path()).toStdString();
    if (!failed.empty()) return;
    desk = std::make_unique<RoadDesk>(dir->path(), beside);
    failed = desk->prepare();
}

FreshRoadDesk::~FreshRoadDesk() = default;

Shell& RoadDesk::shell() { return desk->shell(); }
FakePrompts& RoadDesk::prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
frmSequenceShortcuts& RoadDesk::pages() { return *loadedForm<frmSequenceShortcuts>(); }

QPushButton* RoadDesk::buttonNamed(const QString& name) {
    const int32_t i = shell().engine<ShortcutPages>().buttonIndex(name);
    return i > 0 && loadedForm<frmSequenceShortcuts>() ? pages().pageButton(i) : nullptr;
}
QPushButton* RoadDesk::button(size_t look) { return buttonNamed(QLatin1String(looks[look].name)); }
int32_t RoadDesk::index(size_t look) { return shell().engine<ShortcutPages>().buttonIndex(QLatin1String(looks[look].name)); }

QByteArray RoadDesk::webButtonId(size_t look) {
    const QByteArray data = runningDesk::httpGet(quint16(webPort), "/CGI/GETDATA.ASP");
    const QByteArray caption = QByteArray("sCaption: \"") + looks[look].name + "\"";
    const qsizetype at = data.indexOf(caption);
    const QByteArray key = "sButtonID: \"";
    const qsizetype id = at < 0 ? -1 : data.lastIndexOf(key, at);
    if (id < 0) return {};
    const qsizetype from = id + key.size();
    return data.mid(from, data.indexOf('"', from) - from);
}

std::string RoadDesk::prepare() {
    Shell& s = shell();
    port = &runningDesk::attachInterface(s);
    band = ConsoleBand::shown();
    if (!band) return "no band";
    if (beside && !beside->started) return "the desk beside it did not start";
    if (runningDesk::showFirstPage(s).isEmpty()) return "no page";
    if (runningDesk::patchShipped(s, QStringLiteral("Dimmer 1ch.fix"), 1, channels) != 1) return "patch";
    prompts().messages.clear();
    ChannelModel& m = s.state;
    // The dimmers fade (a channel that does not jumps at each step change).
    for (int ch = 1; ch <= channels; ++ch) m.channelFades[size_t(ch)] = 1;
    if (std::string failed = runningDesk::fileLooks(s, *band, looks, channels); !failed.empty()) return failed;
    s.shortcuts().showPage(1);
    for (size_t i = 0; i < looks.size(); ++i)
        if (!button(i)) return std::string("no button ") + looks[i].name + ": " + prompts().messages.join('|').toStdString();
    while (pages().modeButton()->text() != "Stack Mode") pages().modeButton()->click();

    // Each button learns its note through its menu, as the operator teaches it.
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                       QStringLiteral("Keys"));
    s.control().closeMIDI();
    s.control().initMidi();
    if (ports->openIn != QStringLiteral("Keys")) return "MIDI input";
    for (size_t i = 0; i < looks.size(); ++i) {
        runningDesk::chooseFromNextMenu(QStringLiteral("Assign/Delete Midi Note."));
        runningDesk::rightClick(button(i));
        frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
        if (!dialog) return std::string("MIDI learn of ") + looks[i].name;
        ports->receive(0x90, uint8_t(looks[i].note), 100);
        QApplication::processEvents();
        dialog->cmdSaveShortcut->click();
        QApplication::processEvents();
    }
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    webPort = runningDesk::freeLoopbackPort();
    if (webPort <= 0) return "no free port";
    s.control().StartServer(webPort);
    if (!runningDesk::httpGet(quint16(webPort), "/CGI/GETDATA.ASP").contains("sCaption: \"Lower\"")) return "web remote";
    // The grand master's window, as the top bar's Submasters opens it.
    s.masters().showPageSubmasters();
    if (!loadedForm<frmPageSubmasters>()) return "no grand master";
    freshPause = ConsoleBand::faceColour(band->cmdPause);
    freshBlackout = ConsoleBand::faceColour(band->cmdBlackOut);
    return {};
}

void RoadDesk::empty() {
    Shell& s = shell();
    for (QMdiSubWindow* sub : desk->frame().mdiArea()->subWindowList())
        if (sub->isMaximized()) sub->showNormal();
    if (heldTicks > 0) {
        heldTicks = 0;
        ports->receive(0x90, uint8_t(heldNote), 0);
        QApplication::processEvents();
    }
    frmTop* top = loadedForm<frmTop>();
    if (s.mastersLevels().returnGrandBlackoutState()) top->cmdBlackOut->click();
    if (frmPageSubmasters* masters = loadedForm<frmPageSubmasters>()) masters->sldrGrandMaster->setValue(100);
    // The programmer's levels go with its Release of every fixture.
    if (programmed) {
        if (frmPalettes* palette = programmer()) {
            std::vector<int32_t> every;
            for (int32_t f = 1; f <= channels; ++f) every.push_back(f);
            s.patch().selectFixtures(every, false);
            palette->release->click();
        }
        programmed = false;
    }
    top->cmdPlaybackMode->click();
    s.patchSelection().clearSelection();
    band->cmdCreateNew[2]->click();
    for (int i = 0; i < 16; ++i) prompts().answers.push_back(msgBox::No);
    s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer);
    prompts().answers.clear();
    band->cmdCreateNew[2]->click();
    // The buttons the road saved go, with their files: the next road finds
    // the page as the show filed it.
    if (savedButtons > 0) {
        const QString file = shortcutFiles::buttonFile(s.shortcuts().currentPage(), QStringLiteral("Rec 1"),
                                                       shortcutFiles::ButtonKind::sequence);
        QDir page = QFileInfo(file).absoluteDir();
        for (const QFileInfo& f : page.entryInfoList(QDir::Files))
            if (f.completeBaseName().startsWith(QStringLiteral("Rec "))) QFile::remove(f.absoluteFilePath());
        savedButtons = 0;
        s.control().updateWebInterface();
    }
    s.shortcuts().showPage(1);
    tick(30);
    // With no playback left nobody paints the band's PAUSE and B/O
    // faces: they read as on a fresh start, as the next road expects.
    s.mainWindowDisplays().mainPauseColour(freshPause);
    s.mainWindowDisplays().mainBlackOutColour(freshBlackout);
    prompts().messages.clear();
}

void RoadDesk::tick(int n) {
    for (int i = 0; i < n; ++i) {
        runningDesk::runTicks(shell(), 1);
        QApplication::processEvents();
        if (heldTicks > 0 && --heldTicks == 0) {
            ports->receive(0x90, uint8_t(heldNote), 0);
            QApplication::processEvents();
        }
    }
}

std::array<int, channels + 1> RoadDesk::wire() {
    std::array<int, channels + 1> out{};
    std::lock_guard lock(port->mutex);
    for (auto w = port->writes.rbegin(); w != port->writes.rend(); ++w)
        if (w->size() == 515 && (*w)[0] == 0x02) {
            for (int ch = 1; ch <= channels; ++ch) out[size_t(ch)] = (*w)[size_t(2 + ch)];
            break;
        }
    if (port->writes.size() > 64) port->writes.erase(port->writes.begin(), port->writes.end() - 2);
    return out;
}

namespace {

// ---- The rules ---------------------------------------------------------------------------------

PlaybackEngine* engineOf(Shell& s, int32_t n) { return n > 0 ? s.engine<PlaybackFrame>().playback(n) : nullptr; }

// Every loaded playback, by number.
std::vector<int32_t> loadedPlaybacks(Shell& s) {
    std::vector<int32_t> out;
    PlaybackFrameControl& frame = s.playbackFrameControl();
    for (int32_t i = 1; i <= frame.DocumentCount(); ++i) out.push_back(frame.playbackNumberAtPosition(i));
    return out;
}

// The look whose file the playback holds, in its release too (where the
// frame names no file for it); none for a playback of no look's (the
// programmer's, a button the road saved, one emptied).
std::optional<size_t> lookOf(Shell& s, int32_t n) {
    const PlaybackEngine* e = engineOf(s, n);
    if (!e) return std::nullopt;
    const QString file = QFileInfo(e->returnCurrentSequence(true)).completeBaseName();
    for (size_t i = 0; i < looks.size(); ++i)
        if (file == QLatin1String(looks[i].name)) return i;
    return std::nullopt;
}

// The playback holding each look's file (0 when none).
std::array<int32_t, lookCount> holdersOfLooks(Shell& s) {
    std::array<int32_t, lookCount> out{};
    for (const int32_t n : loadedPlaybacks(s))
        if (const std::optional<size_t> l = lookOf(s, n); l && out[*l] == 0) out[*l] = n;
    return out;
}

// What each rule found on one tick; empty when the stage is as it must be.
struct Checker {
    explicit Checker(RoadDesk& desk) : d(desk) {
        if (const char* only = std::getenv("VARNEL_ROADS_RULES"); only && *only) rules = only;
    }
    RoadDesk& d;
    // The rules checked, by letter (VARNEL_ROADS_RULES narrows them, to
    // look past a fault already known).
    std::string rules = "abcd=";
    std::string missedPause; // a window's Pause that did not act on its playback (rule d)
    bool checks(char rule) const { return rules.find(rule) != std::string::npos; }
    std::array<int, channels + 1> before{};
    std::array<int16_t, channels + 1> ownerBefore{};
    bool first = true;
    int tickNumber = 0;
    // Ticks left in which the operator's own jump may still land: on every
    // channel, and on Snap's channels alone.
    int jumpAll = 0, jumpSnap = 0;
    // The playback that held Snap's look on the last tick.
    int32_t snapHolderBefore = 0;
    // ... and on the channels of each look a press started without fade in,
    // by look: a key struck on it and let go after the press's last tick
    // drops it in the next action's first tick, whatever that action starts.
    std::array<int, lookCount> jumpStart{};
    // ... and on the channels of one playback (those it held when the
    // operator acted, or holds now).
    int jumpOwn = 0;
    int32_t jumpOwner = 0;
    std::array<bool, channels + 1> ownedAtJump{};
    // ... and on the channels the playbacks of these looks hold.
    std::array<bool, lookCount> jumpLooks{};
    std::array<bool, channels + 1> lookChannelsAtJump{};
    // ... and on channels the programmer set or released.
    int jumpProgrammed = 0;
    std::array<bool, channels + 1> programmed{};
    // The playback that holds each channel the programmer set a level on,
    // while it still holds it: the operator's own level there, blackout or
    // grand master or not (it is learnt on the tick after the action). The
    // programmer writes the wire itself: a level set live stands over the
    // look that holds the channel, or over the look its playback took it
    // from, and that look stays on stage beneath it, its button on, until a
    // playback writes the channel again.
    struct Programmed {
        bool set = false, pending = false;
        int32_t owner = 0;
    };
    std::array<Programmed, channels + 1> programmerSet{};
    // The playback a REC, REC + or Save Sequence As Button records into: a
    // look set live on a playback with no steps and no file goes over to
    // the playback that records it (the operator set it, then opened a new
    // playback to record it), and the level the operator set stands on as
    // that playback's.
    int32_t recordingInto = 0;
    bool programmerHolds(int ch, int32_t owner) const {
        const Programmed& p = programmerSet[size_t(ch)];
        return p.set && (p.pending || p.owner == owner || (owner > 0 && owner == recordingInto));
    }
    // The playbacks whose fades the Beat box has timed.
    std::vector<int32_t> tempoTimed;
    // The playbacks the operator recorded into, and those the band or a
    // window played by its own transport.
    std::vector<int32_t> recordedInto, transportPlayed;
    // The playbacks whose dimmer the operator moved while they were paused:
    // a paused playback keeps its channels where they were written until it
    // runs again, and the dimmer lands then, at once.
    std::set<int32_t> dimmedPaused;
    // How long each button has read on (not fading out), how long it has
    // read off, and how long on with its playback not paused.
    std::array<int, lookCount> onFor{}, offFor{}, runFor{};
    int allOffFor = 0;
    // A press of a button that read off, to be on on the next tick.
    std::optional<size_t> pressedOff;
    int ticksSinceAction = 0;
    int grandMasterBefore = 100;
    // The playbacks the operator's own B/O (band or window) gave back their
    // look under the grand blackout: the B/O is a toggle of that playback's
    // blackout, which the grand blackout had set, and lights it on purpose.
    std::set<int32_t> litUnderGrand;
    // Whether a B/O (a playback's, or the grand blackout) stood on this tick:
    // the desk beside it is compared only on ticks without one.
    bool blackoutStands = false;

    PlaybackEngine* engine(int32_t n) { return engineOf(d.shell(), n); }
    bool paused(int32_t n) {
        PlaybackEngine* e = engine(n);
        return e && e->state.pausedByToggle && !e->state.running();
    }

    // A release crossfades from where it began to the live look of the
    // playback beneath: where that playback's look jumps (its B/O on or
    // off, its cut at Release Page, its dimmer, GO starting it again), its
    // share of the release's channels jumps with it, as the operator asked
    // of it. So does a fade from the look on stage that began over that
    // playback's blackout: it shows its fade from the dark until the B/O
    // goes, then the levels it took from what stood beneath the mask.
    bool showsThrough(int32_t n, int ch) {
        const int32_t owner = d.shell().state.channelOwner[size_t(ch)];
        PlaybackEngine* beneath = engine(n);
        PlaybackEngine* above = owner > 0 && owner != n ? engine(owner) : nullptr;
        if (!beneath || !above) return false;
        if (const PlaybackState::OverMask* o = above->state.overMasks.find(ch); o && o->maskedBy == n) return true;
        return above->state.releasing() && above->state.fadeFromLiveLook &&
               d.shell().engine<PlaybackFrame>().standsBeneath(n, owner, ch);
    }

    // Before an action: what the rules must know of the moment.
    void before_(const Action& a, int32_t target) {
        Shell& s = d.shell();
        ticksSinceAction = 0;
        // CLEAR ALL, the grand blackout and the grand master change the
        // whole stage at once; anything done with Snap (a press, or an
        // action on the playback that holds its channels), whose times are
        // 0 s, its channels. Two ticks, as a press lands on the next.
        if (a.act == Act::clearAllBand || a.act == Act::clearAllTop || a.act == Act::grandBlackout ||
            a.act == Act::grandMaster)
            jumpAll = 2;
        const bool press = isPress(a.act);
        bool onSnap = (press && size_t(a.arg) % looks.size() == snapLook) || a.act == Act::releasePage;
        for (int ch = 1; ch <= channels && target > 0; ++ch)
            onSnap |= holds(looks[snapLook], ch) && s.state.channelOwner[size_t(ch)] == target;
        if (onSnap) jumpSnap = 2;
        // The programmer's levels and its Release land at once on the
        // fixtures selected (each dimmer fixture one channel).
        if (a.act == Act::program || a.act == Act::releaseProgrammer) {
            programmed = {};
            std::vector<int32_t> chosen = a.act == Act::program ? fixturesOf(a.arg) : std::vector<int32_t>{};
            if (a.act == Act::releaseProgrammer)
                for (int f = 1; f <= channels; ++f)
                    if (a.arg % 3 == 0 || s.patchSelection().isSelected(f) || s.patchSelection().returnSelectCount() == 0)
                        chosen.push_back(f);
            for (const int32_t f : chosen) programmed[size_t(f)] = true;
            jumpProgrammed = 2;
            if (a.act == Act::program)
                for (const int32_t f : chosen) programmerSet[size_t(f)] = {true, true, 0};
        }
        // These change at once only the channels of the playback they act
        // on: a STOP, a B/O (on or off), its dimmer moved, a step forward,
        // the Beat's right click (it steps on as a step forward does), REC
        // (it records the step and moves on to the next one's levels, as a
        // step forward does, unless the playback is in its release, where
        // it only moves on), Clear Current PB, and GO on a playback that has
        // not started or stands on its last step (it starts again from the
        // first step's levels, not a fade; during its own release GO lets
        // the release run on, so no jump there either).
        jumpOwner = 0;
        PlaybackEngine* e = target ? engine(target) : nullptr;
        // A click on the Beat box taps the tempo, and the playback's fades
        // take their time from it from then on (its own step times are
        // switched off while it runs): a fade as quick as the tempo asks.
        if (a.act == Act::beatRightClick && target > 0) tempoTimed.push_back(target);
        // REC and REC + record what stands, a blacked-out or dimmed look
        // included: the steps of that playback need not light any more.
        if ((a.act == Act::rec || a.act == Act::recPlus || a.act == Act::program) && target > 0)
            recordedInto.push_back(target);
        recordingInto = recordsTheStage(a.act) ? target : 0;
        const bool transport = a.act == Act::go || a.act == Act::stepForward || a.act == Act::goToStep ||
                               a.act == Act::beatRightClick || a.act == Act::pauseBand || a.act == Act::pauseWindow ||
                               a.act == Act::rec || a.act == Act::recPlus;
        if (transport && target > 0) transportPlayed.push_back(target);
        // A look without a release time goes at once when its button lets
        // it go; Release Page lets go of every button on the page.
        jumpLooks = {};
        if (a.act == Act::releasePage)
            for (size_t i = 0; i < looks.size(); ++i) jumpLooks[i] = looks[i].release < 0;
        // So does a button the road saved (it has no release time).
        std::vector<int32_t> letGoAtOnce;
        if (a.act == Act::releasePage)
            for (const int32_t n : loadedPlaybacks(s)) {
                int32_t number = n;
                if (QFileInfo(s.playbackQueries().getCurrentSequence(n, number)).completeBaseName().startsWith(QStringLiteral("Rec ")))
                    letGoAtOnce.push_back(n);
            }
        // A learnt MIDI note also sets the dimmer of its button's playback
        // from its velocity (key down, then 0 at key up), as a fader would.
        // A key struck on a button that reads on only moves that dimmer (the
        // key does not press it); struck on one that reads off it presses
        // it, and the look fades in from the stage at the key's velocity.
        // Let go, it sets the dimmer to 0 (a release goes on unscaled).
        if (a.act == Act::keyUpMidi) jumpLooks[size_t(a.arg) % looks.size()] = true;
        if (a.act == Act::pressMidi || a.act == Act::keyDownMidi) {
            QPushButton* face = d.button(size_t(a.arg) % looks.size());
            jumpLooks[size_t(a.arg) % looks.size()] = !face || face->property("state").toString() != QStringLiteral("off");
        }
        const bool releasing = e && e->state.releasing();
        // PAUSE (the band's or the window's) on a playback stopped dark runs
        // it again as GO does: it stands beneath a release from then on, and
        // the release's share of it shows through at once.
        const bool pause = a.act == Act::pauseBand || a.act == Act::pauseWindow;
        // Not in a fade in from the look on stage (a press's fade in, a go
        // to step's crossfade): GO there goes on from where the fade
        // stands, as an operator's GO in a fade does. A look stopped dark
        // on its step stands ready to fade in from the dark, but GO from no
        // step or the last starts it at its first step at once.
        const bool fading = e && e->state.fadeFromLiveLook && !e->state.stopped();
        const bool restart =
            e && !releasing &&
            ((a.act == Act::go && !fading && (e->state.currentStep == 0 || e->state.currentStep == e->state.stepCount)) ||
             (pause && e->state.stopped()));
        if (a.act == Act::dimmer && e && !e->state.running()) dimmedPaused.insert(target);
        const bool dimmerLands = transport && e && !e->state.running() && dimmedPaused.erase(target) > 0;
        const bool ownSnap = a.act == Act::stop || isBlackout(a.act) || a.act == Act::dimmer ||
                             a.act == Act::stepForward || a.act == Act::beatRightClick || a.act == Act::clearCurrent ||
                             (a.act == Act::rec && !releasing) || restart || dimmerLands;
        for (int ch = 1; ch <= channels; ++ch) lookChannelsAtJump[size_t(ch)] = ownedAtJump[size_t(ch)] = false;
        for (size_t i = 0; i < looks.size(); ++i)
            if (jumpLooks[i]) letGoAtOnce.push_back(s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name)));
        for (const int32_t n : letGoAtOnce)
            for (int ch = 1; ch <= channels && n > 0; ++ch)
                if (s.state.channelOwner[size_t(ch)] == n || showsThrough(n, ch)) {
                    lookChannelsAtJump[size_t(ch)] = true;
                    jumpOwn = 2;
                }
        if (ownSnap && target > 0) {
            jumpOwner = target;
            jumpOwn = 2;
            for (int ch = 1; ch <= channels; ++ch)
                ownedAtJump[size_t(ch)] = s.state.channelOwner[size_t(ch)] == target || showsThrough(target, ch);
        }
        // A press that starts a look with no fade in puts its first step
        // up at once (its first step is played, not faded to).
        if (press && looks[size_t(a.arg) % looks.size()].fadeIn < 0) {
            jumpStart[size_t(a.arg) % looks.size()] = 2;
        }
        // A press of a button that reads off turns it on (a MIDI key's
        // note-off lets it go again at once).
        pressedOff.reset();
        if ((a.act == Act::pressMouse || a.act == Act::pressWeb)) {
            QPushButton* face = d.button(size_t(a.arg) % looks.size());
            const bool reachable = a.act == Act::pressWeb || (face && face->isVisible());
            if (reachable && face && face->property("state").toString() == QStringLiteral("off"))
                pressedOff = size_t(a.arg) % looks.size();
        }
        if (a.act == Act::grandBlackout) litUnderGrand.clear();
        if (isBlackout(a.act) && s.mastersLevels().returnGrandBlackoutState()) {
            if (s.playbackQueries().playbackBlackedOut(target)) litUnderGrand.insert(target);
            else litUnderGrand.erase(target);
        }
    }

    // What a fade timed by the Beat box may add in a tick on a channel of
    // this playback: a level at its quickest step time.
    int tempoStep(int32_t owner) {
        PlaybackEngine* e = owner > 0 && std::find(tempoTimed.begin(), tempoTimed.end(), owner) != tempoTimed.end()
                                ? engine(owner)
                                : nullptr;
        if (!e) return 0;
        const PlaybackState& st = e->state;
        float shortest = 1e9f;
        for (int32_t n = 1; n <= std::min(st.stepCount + 1, st.lastStepSlot()); ++n)
            shortest = std::min({shortest, st.fadeUpTimes[size_t(n)], st.fadeDownTimes[size_t(n)]});
        return shortest > 0 ? int(std::ceil(255.0 / (double(shortest) * ticksPerSecond))) + 1 : 255;
    }

    // What a crossfade from the look on stage into a step (a go to step,
    // PAUSE or GO starting a look again from dark) may add in a tick on a
    // channel of this playback: a level at its quickest time. Its times are
    // the crossfade's own, not the look's filed ones, and a time of 0 runs
    // over a second: Snap's channels fade there too.
    std::array<int, channels + 1> crossfadeBefore{};
    // The channels holding a level set live under a playback in its release,
    // on the last tick.
    std::array<bool, channels + 1> touchedInRelease{};
    // The playback in its release under which the operator set a level live
    // on each channel, while that release runs, a look since pressed over
    // it or not: that look's release follows the level set live beneath
    // it, which goes at once at the end of that release.
    std::array<int32_t, channels + 1> setLiveInRelease{};
    bool releasingNow(int32_t owner) {
        PlaybackEngine* e = owner > 0 ? engine(owner) : nullptr;
        return e && e->state.releasing();
    }
    int crossfadeStep(int32_t owner) {
        PlaybackEngine* e = owner > 0 ? engine(owner) : nullptr;
        if (!e || !e->state.fadeFromLiveLook || e->state.releasing()) return 0;
        const float shortest = std::min(e->state.fadeUpTicks, e->state.fadeDownTicks);
        return shortest > 0 ? int(std::ceil(255.0 / double(shortest))) + 1 : 255;
    }
    // ... on a channel: the crossfade of the playback that holds it, or of
    // one standing beneath a release over it, which that release follows
    // (PAUSE run on it stopped dark there, a go to step on it): the
    // release's share of the crossfade moves as the crossfade does.
    int crossfadeOn(int ch) {
        const int32_t owner = d.shell().state.channelOwner[size_t(ch)];
        int most = crossfadeStep(owner);
        if (!releasingNow(owner) || !engine(owner)->state.fadeFromLiveLook) return most;
        for (const int32_t n : loadedPlaybacks(d.shell()))
            if (n != owner && d.shell().engine<PlaybackFrame>().standsBeneath(n, owner, ch))
                most = std::max(most, crossfadeStep(n));
        return most;
    }

    // The playback of each look that stood on stage, ran or was released
    // on the last tick (0 where none did): a fade beneath that ended on
    // this tick moved its channels on it, as far as on any tick before.
    std::array<int32_t, lookCount> underwayBefore{};
    bool underway(int32_t n) {
        PlaybackEngine* e = n > 0 ? engine(n) : nullptr;
        return e && (e->playsOnStage() || e->state.releasing() || e->state.running());
    }

    // The looks whose fades act on a channel now: the look of each playback
    // that held it on this tick or the last, and, where that playback fades
    // from the look on stage (its fade in, a release, a crossfade), every
    // look standing beneath it there on this tick or the last, which that
    // fade follows. A playback of no look's (the programmer's, a saved
    // button's, an emptied one) may carry any look's levels: every look that
    // holds the channel acts.
    std::set<size_t> actingOn(int ch, const std::array<int32_t, lookCount>& holders) {
        Shell& s = d.shell();
        std::set<size_t> acting;
        const auto everyHolder = [&] {
            for (size_t i = 0; i < looks.size(); ++i)
                if (holds(looks[i], ch)) acting.insert(i);
        };
        for (const int32_t o : {int32_t(s.state.channelOwner[size_t(ch)]), int32_t(ownerBefore[size_t(ch)])}) {
            if (o <= 0) continue;
            const std::optional<size_t> l = lookOf(s, o);
            if (!l) {
                everyHolder();
                continue;
            }
            acting.insert(*l);
            PlaybackEngine* e = engine(o);
            if (!e || !(e->state.fadeFromLiveLook || e->state.releasing())) continue;
            for (size_t i = 0; i < looks.size(); ++i) {
                if (!holds(looks[i], ch)) continue;
                const int32_t n = holders[i];
                const int32_t m = underwayBefore[i];
                if ((n != o && underway(n)) || (m > 0 && m != o)) acting.insert(i);
            }
        }
        return acting;
    }

    std::string check() {
        Shell& s = d.shell();
        const std::array<int, channels + 1> now = d.wire();
        const std::array<int32_t, lookCount> holders = holdersOfLooks(s);
        const bool grandDark = s.mastersLevels().returnGrandBlackoutState();
        const int grandMaster = s.mastersLevels().grandMaster();
        std::ostringstream out;
        // (a) no jump the operator did not ask for.
        if (checks('a') && !first && jumpAll == 0) {
            for (int ch = 1; ch <= channels; ++ch) {
                // Snap's fade acts on every channel its playback holds: a
                // press loads it into the playback that holds the
                // programmer's levels, and those it does not hold go out
                // over its time, 0 s, as a look with times fades them out.
                // Let go at once (it has no release time), it hands the
                // channels its playback held on the last tick back to the
                // look beneath them at once too.
                const bool snapHolds =
                    (holders[snapLook] > 0 && s.state.channelOwner[size_t(ch)] == holders[snapLook]) ||
                    (snapHolderBefore > 0 && ownerBefore[size_t(ch)] == snapHolderBefore);
                if (jumpSnap > 0 && (holds(looks[snapLook], ch) || snapHolds)) continue;
                bool started = false;
                for (size_t i = 0; i < looks.size(); ++i) started |= jumpStart[i] > 0 && holds(looks[i], ch);
                if (started) continue;
                if (jumpProgrammed > 0 && programmed[size_t(ch)]) continue;
                // A level set live (the programmer's) is its owner's, and
                // that playback's fades leave it where it was set: its
                // release does not fade it, and at the release's end it goes
                // with the playback at once, as every channel the release
                // still holds then goes to the look beneath or out.
                if (touchedInRelease[size_t(ch)] && !releasingNow(ownerBefore[size_t(ch)])) continue;
                // So does its share in a release over it that follows it.
                if (setLiveInRelease[size_t(ch)] > 0 && !releasingNow(setLiveInRelease[size_t(ch)]) &&
                    releasingNow(s.state.channelOwner[size_t(ch)]))
                    continue;
                // A playback stopped dark stands beneath no release until GO
                // starts it again: its share shows through from then on.
                if (jumpOwn > 0 && (ownedAtJump[size_t(ch)] || lookChannelsAtJump[size_t(ch)] ||
                                    (jumpOwner > 0 && (s.state.channelOwner[size_t(ch)] == jumpOwner ||
                                                       showsThrough(jumpOwner, ch)))))
                    continue;
                // A channel taken dark by a blackout that stands (a press of a
                // look whose playback keeps its B/O, the grand blackout) goes
                // out as the operator's blackout asks.
                const int32_t owner = s.state.channelOwner[size_t(ch)];
                const bool blackedOut = grandDark || (owner > 0 && engine(owner) && s.playbackQueries().playbackBlackedOut(owner));
                if (now[size_t(ch)] == 0 && blackedOut) continue;
                // The grand master scales what the playbacks put out, not the
                // programmer's own levels: a look that takes a channel from
                // them fades from their level at the grand master's.
                if (grandMaster < 100 && programmerHolds(ch, ownerBefore[size_t(ch)]) && owner != ownerBefore[size_t(ch)]) continue;
                const int moved = std::abs(now[size_t(ch)] - before[size_t(ch)]);
                // The crossfade's last tick lands after it has ended: its
                // allowance holds for the tick after too.
                const int crossfade = std::max(crossfadeOn(ch), crossfadeBefore[size_t(ch)]);
                const std::set<size_t> acting = actingOn(ch, holders);
                const int limit = allowanceOf(acting);
                if (moved > limit + tempoStep(owner) + crossfade) {
                    out << "(a) channel " << ch << " jumped " << before[size_t(ch)] << " -> " << now[size_t(ch)] << " ("
                        << moved << " levels, at most " << limit << " in a tick from";
                    for (const size_t i : acting) out << " " << looks[i].name;
                    out << "). ";
                }
            }
        }
        // (b) a blacked-out playback lights nothing it holds, the grand
        // blackout nothing but what a B/O turned off under it gave back.
        blackoutStands = grandDark;
        for (const int32_t n : loadedPlaybacks(s)) blackoutStands |= s.playbackQueries().playbackBlackedOut(n);
        for (int ch = 1; ch <= channels && checks('b'); ++ch) {
            const int32_t owner = s.state.channelOwner[size_t(ch)];
            // The programmer's own levels stand where the operator set them.
            if (programmerHolds(ch, owner)) continue;
            const bool givenBack = owner > 0 && litUnderGrand.count(owner) > 0;
            if (grandDark && now[size_t(ch)] != 0 && !givenBack)
                out << "(b) channel " << ch << " at " << now[size_t(ch)] << " under the grand blackout. ";
            else if (owner > 0 && engine(owner) && s.playbackQueries().playbackBlackedOut(owner) && now[size_t(ch)] != 0)
                out << "(b) channel " << ch << " at " << now[size_t(ch)] << ", held by playback " << owner
                    << " in its blackout. ";
        }
        // (c) a button that reads on plays; a press lights its look; no look
        // lights with its button off; a paused look stands still; nothing
        // plays once all are off.
        const std::vector<int32_t> unsaved = s.playbackFiles().playbacksWithUnsavedSteps();
        const auto unsavedSteps = [&unsaved](int32_t n) { return std::find(unsaved.begin(), unsaved.end(), n) != unsaved.end(); };
        const auto listed = [](const std::vector<int32_t>& v, int32_t n) { return std::find(v.begin(), v.end(), n) != v.end(); };
        bool anyOn = false;
        std::array<bool, lookCount> faceOff{};
        for (size_t i = 0; i < looks.size(); ++i) {
            QPushButton* face = d.button(i);
            const bool fading = face && face->text().startsWith(QStringLiteral("FADING OUT"));
            const bool on = face && face->property("state").toString() == QStringLiteral("on");
            faceOff[i] = !on && !fading;
            // A look being released is on its way out: not yet off, no longer on.
            onFor[i] = on && !fading ? onFor[i] + 1 : 0;
            offFor[i] = faceOff[i] ? offFor[i] + 1 : 0;
            anyOn |= on || fading;
            const int32_t playing = on ? s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name)) : 0;
            runFor[i] = on && !paused(playing) ? runFor[i] + 1 : 0;
            if (checks('c') && pressedOff == i && !on)
                out << "(c) " << looks[i].name << " read off, was pressed and reads " << (fading ? "FADING OUT" : "off")
                    << ". ";
            // Once a look has had time to fade in, its button on says it
            // stands: its playback plays on stage, holds some of the look's
            // channels (or stands beneath a look over them), and each channel
            // it holds is lit, unless a blackout or a dimmer keeps it dark.
            const int settle = std::max(3 * ticksPerSecond, int(std::max(looks[i].fadeIn, 0.0f) * ticksPerSecond) + 20);
            if (checks('c') && onFor[i] > settle && !grandDark) {
                const int32_t n = s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name));
                if (n <= 0 || !engine(n)) {
                    out << "(c) " << looks[i].name << " reads on and no playback holds it. ";
                } else if (!s.playbackQueries().playsOnStage(n)) {
                    out << "(c) " << looks[i].name << " reads on and its playback " << n << " plays nothing. ";
                } else if (!s.playbackQueries().playbackBlackedOut(n) && s.playbackQueries().getDimmerValue(n) > 0 &&
                           grandMaster > 0 && !unsavedSteps(n) && !listed(recordedInto, n)) {
                    // REC and REC + rewrite the look: what a step holds then
                    // is what the stage held. So may a look the operator
                    // recorded into and saved since, and one paused before it
                    // had lit until it has run long enough to fade in again.
                    const bool fadedIn = runFor[i] > settle;
                    bool standsThere = false;
                    for (int ch = 1; ch <= channels; ++ch) {
                        if (!holds(looks[i], ch)) continue;
                        const int32_t owner = s.state.channelOwner[size_t(ch)];
                        // The programmer's own level covers the look there
                        // (set on its channel, or on a channel the
                        // programmer gave to another playback or to nobody,
                        // the first fixture's owner going with the others):
                        // the look stands beneath it.
                        const bool setLive = programmerHolds(ch, owner);
                        standsThere |= owner == n ||
                                       (setLive && owner != n && d.shell().engine<PlaybackFrame>().standsBeneath(n, owner, ch)) ||
                                       (owner > 0 && engine(owner) &&
                                        (s.playbackQueries().playsOnStage(owner) || listed(transportPlayed, owner) ||
                                         engine(owner)->state.releasing()));
                        if (fadedIn && owner == n && now[size_t(ch)] == 0 && !setLive)
                            out << "(c) " << looks[i].name << " reads on, its playback " << n << " holds channel " << ch
                                << " and it is dark. ";
                    }
                    if (!standsThere)
                        out << "(c) " << looks[i].name << " reads on and none of its channels stands on stage, its own or beneath another look. ";
                }
            }
        }
        pressedOff.reset();
        for (int ch = 1; ch <= channels && checks('c'); ++ch) {
            if (now[size_t(ch)] == 0) continue;
            const int32_t owner = s.state.channelOwner[size_t(ch)];
            const std::optional<size_t> l = lookOf(s, owner);
            // A look lit with its button off: only the band or a window
            // playing it by its own transport, or steps nobody saved, light
            // it; a level the programmer set on a channel it holds (the
            // programmer writes into the playback that holds the channel)
            // is the operator's own, not the look's.
            if (l && offFor[*l] > 2 && !listed(transportPlayed, owner) && !unsavedSteps(owner) && !listed(recordedInto, owner) &&
                !programmerHolds(ch, owner))
                out << "(c) channel " << ch << " at " << now[size_t(ch)] << ", lit by " << looks[*l].name
                    << " (playback " << owner << ") with its button off. ";
            // A paused look moves only when the operator acts on it.
            if (owner > 0 && owner == ownerBefore[size_t(ch)] && paused(owner) && ticksSinceAction >= 2 &&
                grandMaster == grandMasterBefore && now[size_t(ch)] != before[size_t(ch)] && !first)
                out << "(c) channel " << ch << " moved " << before[size_t(ch)] << " -> " << now[size_t(ch)]
                    << " under playback " << owner << ", paused, with nothing done to it. ";
        }
        allOffFor = anyOn ? 0 : allOffFor + 1;
        // Every button off for longer than the longest release, and no
        // playback kept for steps nobody saved (GO plays those again): dark.
        // A playback the band or its window played itself (GO, a step, the
        // Beat) plays on the operator's word, whatever its button reads, as
        // do the programmer's levels.
        if (checks('c') && allOffFor > 5 * ticksPerSecond && unsaved.empty())
            for (int ch = 1; ch <= channels; ++ch) {
                const int32_t owner = s.state.channelOwner[size_t(ch)];
                if (now[size_t(ch)] != 0 && !listed(transportPlayed, owner) && !listed(recordedInto, owner) &&
                    !programmerHolds(ch, owner))
                    out << "(c) channel " << ch << " at " << now[size_t(ch)] << " with every button off. ";
            }
        if (checks('d') && !missedPause.empty()) out << missedPause;
        missedPause.clear();
        // (d) the band shows the playback GO acts on, and its state.
        const int32_t current = s.state.currentPlayback;
        if (Console* console = ConsoleBand::engine(); checks('d') && console && engine(current)) {
            const QString caption = console->run.allPlaybacksCaption;
            const int dash = caption.indexOf(QStringLiteral(" - "));
            bool numbered = false;
            const int named = dash > 0 ? caption.left(dash).toInt(&numbered) : 0;
            if (numbered && named != current)
                out << "(d) the band names " << caption.toStdString() << ", GO acts on playback " << current << ". ";
            // "Programmer - n" names playback n as holding no file (a
            // release's playback reads so too): not one that plays its file.
            if (caption.startsWith(QStringLiteral("Programmer - "))) {
                int32_t number = current;
                const QString file = s.playbackQueries().getCurrentSequence(current, number);
                if (caption.mid(13).toInt() != current || !file.isEmpty())
                    out << "(d) the band reads " << caption.toStdString() << ", playback " << current << " holds "
                        << QFileInfo(file).fileName().toStdString() << ". ";
            }
            const int32_t steps = s.playback().getMaxSteps(current);
            const int32_t at = s.playbackQueries().returnCurrentStep(current);
            const QString step = QStringLiteral("%1:%2").arg(at).arg(steps);
            // Before its first step (new, stopped or cleared) it reads "0";
            // while it fades into a step it may name that step.
            const QString next = QStringLiteral("%1:%2").arg(s.playbackQueries().theNextStep(current)).arg(steps);
            const QString shown = d.band->stepNumber->text();
            const bool stepShown = shown == step || (at == 0 && shown == "0") || shown == next;
            if (steps > 0 && !stepShown)
                out << "(d) the band's step reads " << d.band->stepNumber->text().toStdString() << ", playback "
                    << current << " stands at " << step.toStdString() << ". ";
            // Lit while its Pause holds a look on stage.
            const bool pausedNow = engine(current)->state.pausedByToggle && !s.playbackQueries().getChaserFlag(current) &&
                                   s.playbackQueries().playsOnStage(current);
            if ((ConsoleBand::faceColour(d.band->cmdPause) == 255) != pausedNow)
                out << "(d) the band's PAUSE reads " << (pausedNow ? "off" : "on") << ", playback " << current << " is "
                    << (pausedNow ? "" : "not ") << "paused. ";
            const bool dark = s.playbackQueries().playbackBlackedOut(current);
            if ((ConsoleBand::faceColour(d.band->cmdBlackOut) == 0) != dark)
                out << "(d) the band's B/O reads " << (dark ? "lit" : "dark") << ", playback " << current << " is "
                    << (dark ? "" : "not ") << "blacked out. ";
        }
        // (d) every playback window's B/O reads its playback's blackout, as
        // the band's does: white while it holds the channels dark.
        for (const int32_t n : checks('d') ? loadedPlaybacks(s) : std::vector<int32_t>{})
            if (const frmPlayBackControl* w = d.desk->frame().playbackWindow(n)) {
                const bool dark = s.playbackQueries().playbackBlackedOut(n);
                if (w->blackOutFaceShowsDark() != dark)
                    out << "(d) playback " << n << "'s window B/O reads " << (dark ? "lit" : "dark") << ", playback "
                        << n << " is " << (dark ? "" : "not ") << "blacked out. ";
            }
        before = now;
        for (int ch = 1; ch <= channels; ++ch) {
            Programmed& p = programmerSet[size_t(ch)];
            const int32_t owner = s.state.channelOwner[size_t(ch)];
            if (p.pending) p = {true, false, owner};
            else if (p.set && p.owner != owner && owner > 0 && owner == recordingInto) p.owner = owner;
            else if (p.set && p.owner != owner) p = {};
            ownerBefore[size_t(ch)] = s.state.channelOwner[size_t(ch)];
            crossfadeBefore[size_t(ch)] = crossfadeOn(ch);
            touchedInRelease[size_t(ch)] =
                s.state.channelTouched[size_t(ch)] && releasingNow(s.state.channelOwner[size_t(ch)]);
            if (touchedInRelease[size_t(ch)]) setLiveInRelease[size_t(ch)] = s.state.channelOwner[size_t(ch)];
            else if (!releasingNow(setLiveInRelease[size_t(ch)])) setLiveInRelease[size_t(ch)] = 0;
        }
        grandMasterBefore = grandMaster;
        snapHolderBefore = holders[snapLook];
        for (size_t i = 0; i < looks.size(); ++i) underwayBefore[i] = underway(holders[i]) ? holders[i] : 0;
        first = false;
        ++tickNumber;
        ++ticksSinceAction;
        jumpAll = std::max(0, jumpAll - 1);
        jumpSnap = std::max(0, jumpSnap - 1);
        for (int& t : jumpStart) t = std::max(0, t - 1);
        jumpOwn = std::max(0, jumpOwn - 1);
        jumpProgrammed = std::max(0, jumpProgrammed - 1);
        return out.str();
    }
};

// The playbacks in view, in the band's list order.
std::vector<int32_t> inView(Shell& s) {
    std::vector<int32_t> out;
    for (const auto& [n, caption] : s.playback().visiblePlaybackCaptions()) out.push_back(n);
    return out;
}

PaletteProgrammer& liveControls(Shell& s) {
    return *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
}

// Whether the action acts on one playback the band names or the list in
// view picks (not a press of a button, a B/O, or the whole stage).
bool actsOnAPlayback(Act a) {
    switch (a) {
    case Act::go:
    case Act::stop:
    case Act::pauseBand:
    case Act::pauseWindow:
    case Act::dimmer:
    case Act::beatRightClick:
    case Act::goToStep:
    case Act::stepForward:
    case Act::rec:
    case Act::recPlus:
    case Act::choosePlayback:
    case Act::clearCurrent:
        return true;
    default:
        return false;
    }
}

// The playback an action acts on, by the look whose file it holds (its
// number where it holds none; empty for none, or for an action that acts on
// no one playback): the two desks compare what they act on by it.
std::string actedOnText(Shell& s, const Action& a, int32_t target, int32_t listed) {
    if (!actsOnAPlayback(a.act)) return {};
    const int32_t n = a.act == Act::choosePlayback ? listed : target;
    if (n <= 0) return {};
    if (const std::optional<size_t> l = lookOf(s, n)) return looks[*l].name;
    return "playback " + std::to_string(n);
}

// A key struck for a MIDI press is held down one tick, as a finger strikes
// it (the look plays that tick at the key's velocity), then let go.
void letGoOfStruckKey(RoadDesk& d, const Action& a, int tick) {
    if (a.act != Act::pressMidi || a.arg >= midiHeldTicks || tick != 0) return;
    d.ports->receive(0x90, uint8_t(looks[size_t(a.arg) % looks.size()].note), 0);
    QApplication::processEvents();
}

// Does one action on the running console, as the operator does it; the
// playback it acts on (0 for none) is told to the checker before it acts,
// and what it acts on (actedOnText) to `actedOn`.
// `withoutBlackouts`: the B/O presses are left out (the desk beside it).
void perform(RoadDesk& d, Checker* checker, const Action& a, bool withoutBlackouts, std::string* actedOn = nullptr) {
    Shell& s = d.shell();
    ConsoleBand& band = *d.band;
    const size_t look = size_t(a.arg) % looks.size();
    const std::vector<int32_t> view = inView(s);
    const int32_t listed = view.empty() ? 0 : view[size_t(a.arg) % view.size()];
    int32_t target = s.state.currentPlayback;
    if (a.act == Act::pauseWindow || a.act == Act::blackoutWindow) target = listed;
    if (actedOn) *actedOn = actedOnText(s, a, target, listed);
    if (checker) checker->before_(a, target);
    if (withoutBlackouts && isBlackout(a.act)) return;
    switch (a.act) {
    case Act::pressMouse:
        // Only a button the operator sees: in Programming Mode the page is put away.
        if (QPushButton* face = d.button(look); face && face->isVisible())
            runningDesk::click(face, QPoint(face->width() / 2, 3));
        break;
    case Act::pressMidi:
        d.ports->receive(0x90, uint8_t(looks[look].note), 100);
        QApplication::processEvents();
        // A key held (an argument of 100 and more: its hundreds are the
        // ticks) lets go on a later tick, as a hand on a keyboard does; one
        // struck lets go after the next tick (letGoOfStruckKey).
        if (const int held = a.arg / midiHeldTicks; held > 0) {
            d.heldNote = looks[look].note;
            d.heldTicks = held;
        }
        break;
    case Act::keyDownMidi:
    case Act::keyUpMidi:
        d.ports->receive(0x90, uint8_t(looks[look].note), a.act == Act::keyUpMidi ? 0 : 100);
        QApplication::processEvents();
        break;
    case Act::pressWeb:
        // The button the remote shows under the look's name, as the phone presses it.
        if (const QByteArray id = d.webButtonId(look); !id.isEmpty())
            runningDesk::httpGet(quint16(d.webPort), "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonAction=Click&ButtonID=" + id);
        break;
    case Act::go: band.BTON->click(); break;
    case Act::stop: band.BT_OFf->click(); break;
    case Act::pauseBand: band.cmdPause->click(); break;
    case Act::pauseWindow:
        if (frmPlayBackControl* w = target ? d.desk->frame().playbackWindow(target) : nullptr) {
            if (a.arg >= byMouseInMaximizedWindows) {
                // As on a small screen: the playback windows fill the area,
                // and the operator's mouse clicks where the window's Pause
                // shows, in whatever window takes the click there.
                QMdiArea* area = d.desk->frame().mdiArea();
                for (QMdiSubWindow* sub : area->subWindowList())
                    if (sub->isVisible()) sub->showMaximized();
                QApplication::processEvents();
                const QPoint at = w->cmdPause->mapTo(area->window(), w->cmdPause->rect().center());
                const QPointer<frmPlayBackControl> shown(w);
                const bool wasRunning = w->engine().state.running();
                if (QWidget* under = area->window()->childAt(at)) runningDesk::click(under, under->mapFrom(area->window(), at));
                // The Pause of the window in view pauses or runs that
                // window's playback, whatever other window stands behind it.
                if (checker && shown && shown->engine().state.running() == wasRunning)
                    checker->missedPause = "(d) the Pause of playback " + std::to_string(target) + "'s window (" +
                                           actedOnText(s, a, target, listed) + ") left it as it was. ";
            } else {
                w->cmdPause->click();
            }
        }
        break;
    case Act::blackoutBand: band.cmdBlackOut->click(); break;
    case Act::blackoutWindow:
        if (frmPlayBackControl* w = target ? d.desk->frame().playbackWindow(target) : nullptr) w->cmdBlackOut->click();
        break;
    case Act::dimmer: band.sldrDimmer->setValue((a.arg % 5) * 25); break;
    case Act::releasePage: loadedForm<frmTop>()->cmdReleasePage->click(); break;
    case Act::clearAllBand: band.cmdCreateNew[2]->click(); break;
    case Act::clearAllTop: loadedForm<frmTop>()->cmdClealAll->click(); break;
    case Act::grandBlackout: loadedForm<frmTop>()->cmdBlackOut->click(); break;
    case Act::beatRightClick:
        if (frmPlayBackControl* w = target ? d.desk->frame().playbackWindow(target) : nullptr) {
            runningDesk::rightClick(w->cmbBeatSync);
            // The tempo a tap measures averages the window's taps of earlier
            // roads too (a clear keeps its window and its tap history). Both
            // desks tap at the same moment of the generator's clock, but
            // where an earlier road's band named another playback on each
            // desk, they tapped other windows then, and the same tap now
            // gives each its own tempo: the roads differ from then on.
            if (actedOn) *actedOn += " tapped to " + std::to_string(w->engine().state.bpm) + " bpm";
        }
        break;
    case Act::goToStep:
        emit band.sceneMenu->aboutToShow();
        if (!band.sceneMenu->actions().isEmpty())
            band.sceneMenu->actions()[a.arg % band.sceneMenu->actions().size()]->trigger();
        break;
    case Act::stepForward: band.StepFoward->click(); break;
    case Act::rec: band.bt_store->click(); break;
    case Act::recPlus: band.cmdRecordAndAddScene->click(); break;
    case Act::choosePlayback:
        if (listed) runningDesk::choosePlayback(band, listed);
        break;
    case Act::saveTopBar:
    case Act::saveMainMenu: {
        const QString name = QStringLiteral("Configurations/Road %1.YCF").arg(++d.saves);
        d.prompts().files.push_back(QDir(d.folder).filePath(name));
        if (a.act == Act::saveTopBar) {
            loadedForm<frmTop>()->cmdTop[4]->click();
        } else {
            QString failed;
            runningDesk::triggerMainMenuEntry(*d.desk, "Save Configuration", failed);
        }
        d.prompts().files.clear();
        break;
    }
    case Act::clearCurrent: band.cmdCreateNew[1]->click(); break;
    case Act::newPlayback: band.cmdCreateNew[0]->click(); break;
    case Act::grandMaster:
        if (frmPageSubmasters* masters = loadedForm<frmPageSubmasters>()) masters->sldrGrandMaster->setValue((a.arg % 5) * 25);
        break;
    case Act::programmingMode: loadedForm<frmTop>()->cmdProgramingMode->click(); break;
    case Act::playbackMode: loadedForm<frmTop>()->cmdPlaybackMode->click(); break;
    case Act::program:
        d.programmed = true;
        if (frmPalettes* palette = programmer()) {
            s.patch().selectFixtures(fixturesOf(a.arg), false);
            palette->tabButtons[frmPalettes::fadersTab]->click();
            PaletteProgrammer& live = liveControls(s);
            if (live.bank().count() > 0 && live.wheelWidget(1))
                runningDesk::click(a.arg % 7 == 0 ? live.wheelWidget(1)->LBL0 : live.wheelWidget(1)->LBL255, QPoint(2, 2));
        }
        break;
    case Act::saveAsButton:
        runningDesk::saveChangesAsButton(band, QStringLiteral("Rec %1").arg(++d.savedButtons), 2);
        break;
    case Act::releaseProgrammer:
        if (frmPalettes* palette = programmer()) {
            if (a.arg % 3 == 0 || s.patchSelection().returnSelectCount() == 0) {
                std::vector<int32_t> every;
                for (int32_t f = 1; f <= channels; ++f) every.push_back(f);
                s.patch().selectFixtures(every, false);
            }
            palette->release->click();
        }
        break;
    case Act::count: break;
    }
    QApplication::processEvents();
}

// The wire of one tick, for a report.
std::string levelsText(const std::array<int, channels + 1>& w) {
    std::string out;
    for (int ch = 1; ch <= channels; ++ch) out += " " + std::to_string(w[size_t(ch)]);
    return out;
}

} // namespace

RoadResult playRoad(RoadDesk& d, const std::vector<Action>& road, const char* rules) {
    d.empty();
    Checker checker(d);
    if (rules) checker.rules = rules;
    DeskBeside* beside = d.beside && checker.checks('=') ? d.beside.get() : nullptr;
    if (d.beside) d.beside->play(road);
    // What the desk beside it is held to: this desk's wire on every tick,
    // whether a B/O stood, and whether the stage was recorded or saved as
    // a button while a B/O stood (what it recorded differs from then on).
    struct Tick {
        std::array<int, channels + 1> wire;
        bool blackout = false;
        size_t action = 0; // the action before it
        int tick = 0;      // its number after that action
        bool afterRecording = false;
    };
    std::vector<Tick> ticks;
    std::vector<std::string> actedOn(road.size());
    RoadResult found;
    const auto failAt = [&](size_t action, int t, const std::string& what) {
        std::ostringstream out;
        out << "broke a rule " << t << " ticks after action " << action + 1 << ": " << what << "\nthe road:" << describe(road)
            << "\nthe wire, channels 1-12, on the last ticks:";
        for (size_t k = ticks.size() >= 7 ? ticks.size() - 7 : 0; k + 1 < ticks.size(); ++k)
            out << "\n  action " << ticks[k].action + 1 << " tick " << ticks[k].tick << ":" << levelsText(ticks[k].wire);
        return RoadResult{false, what.substr(0, 20), out.str()};
    };
    checker.check();
    ticks.push_back({checker.before, checker.blackoutStands, 0, 0, false});
    // The whole road is played, past a broken rule too: the desk beside it
    // plays all of it, and the next road finds both desks as this one left them.
    for (size_t i = 0; i < road.size(); ++i) {
        perform(d, &checker, road[i], false, &actedOn[i]);
        for (int t = 0; t < std::max(1, road[i].wait); ++t) {
            d.tick(1);
            const std::string broken = checker.check();
            ticks.push_back({checker.before, checker.blackoutStands, i, t + 1, t == 0 && recordsTheStage(road[i].act)});
            if (!broken.empty() && found.clean) found = failAt(i, t + 1, broken);
            letGoOfStruckKey(d, road[i], t);
        }
    }
    if (!beside) return found;
    // (b) once no B/O stands, the wire is the one the road gives without them.
    const DeskBeside::Played played = beside->played();
    const std::vector<std::array<int, channels + 1>>& without = played.wire;
    if (without.size() != ticks.size() || played.actedOn.size() != road.size())
        return RoadResult{false, "(b) the desk beside", "the desk beside it played " + std::to_string(without.size()) +
                                                            " ticks of " + std::to_string(ticks.size())};
    for (size_t k = 1; k < ticks.size(); ++k) {
        if (!found.clean && found.report.find("broke a rule " + std::to_string(ticks[k].tick) + " ticks after action " +
                                              std::to_string(ticks[k].action + 1) + ":") == 0)
            break;
        // An action on the playback the band names (or the list in view
        // picks) acted on another playback on each desk: a release held dark
        // at its end by its B/O keeps the band and its place in view, where
        // without the B/O it ended and the band turned to the look beneath.
        // The two roads differ from then on. So do they where the Beat's
        // tap measured another tempo on each (perform).
        const size_t a = ticks[k].action;
        if (ticks[k].tick == 1 && actedOn[a] != played.actedOn[a]) break;
        // Recorded, or saved as a button, while the two stages differed:
        // the two roads hold different steps from then on.
        if (ticks[k].afterRecording && ticks[k - 1].wire != without[k - 1]) break;
        if (ticks[k].blackout || ticks[k].wire == without[k]) continue;
        std::ostringstream what;
        what << "(b) with no B/O standing the wire reads" << levelsText(ticks[k].wire) << ", the same road without the B/O presses"
             << levelsText(without[k]) << ". ";
        RoadResult r;
        ticks.resize(k + 1);
        r = failAt(ticks[k].action, ticks[k].tick, what.str());
        r.report += "\n  without the B/O presses, the same ticks:";
        for (size_t j = k >= 6 ? k - 6 : 0; j <= k; ++j) r.report += "\n    " + levelsText(without[j]);
        return r;
    }
    return found;
}

RoadResult shortestRoad(RoadDesk& d, std::vector<Action> road, const std::string& rule) {
    RoadResult last;
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < road.size() && road.size() > 1; ++i) {
            std::vector<Action> candidate = road;
            candidate.erase(candidate.begin() + std::ptrdiff_t(i));
            const RoadResult r = playRoad(d, candidate);
            if (!r.clean && r.rule == rule) {
                road = std::move(candidate);
                last = r;
                shorter = true;
                --i;
            }
        }
    }
    RoadResult out = last.clean ? playRoad(d, road) : last;
    out.report += "\nwritten out: VARNEL_ROADS_ROAD=\"" + writtenOut(road) + "\"";
    return out;
}

int playRun(RoadDesk& d, uint32_t seed, int count, bool shorten, const std::map<uint32_t, KnownFault>& known) {
    int clean = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t road = seed + uint32_t(i);
        const RoadResult r = playRoad(d, roadOf(road));
        if (const auto k = known.find(road); k != known.end()) {
            EXPECT_FALSE(r.clean) << "road " << road << " runs clean: " << k->second.fault << " is mended, unmark the road";
            EXPECT_EQ(r.rule.substr(0, 3), k->second.rule) << "road " << road << " (" << k->second.fault << ") " << r.report;
            continue;
        }
        if (r.clean) {
            ++clean;
            continue;
        }
        std::string shortest;
        if (shorten) shortest = "\nthe shortest road that breaks it too " + shortestRoad(d, roadOf(road), r.rule).report;
        // The roads before it on this desk may have left something behind:
        // the run up to it plays it as it failed here.
        std::string before;
        if (i > 0)
            before = "\nplayed again after the roads before it with VARNEL_ROADS_SEED=" + std::to_string(seed) +
                     " VARNEL_ROADS_COUNT=" + std::to_string(i + 1) + ", after the one before it with VARNEL_ROADS_ROAD=\"" +
                     writtenOut(roadOf(road - 1)) + ";" + writtenOut(roadOf(road)) + "\"";
        ADD_FAILURE() << "road " << road << " " << r.report << shortest << "\nplayed again with VARNEL_ROADS_SEED=" << road
                      << " VARNEL_ROADS_COUNT=1" << before;
    }
    return clean;
}

void expectWrittenRoadsClean(const char* rules, const std::vector<WrittenRoad>& roads) {
    FreshRoadDesk fresh(std::string(rules).find('=') != std::string::npos);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    for (const WrittenRoad& c : roads) {
        const RoadResult r = playRoad(d, c.actions, rules);
        if (c.known) {
            EXPECT_FALSE(r.clean) << c.road << " runs clean: " << c.known->fault << " is mended, unmark the road";
            EXPECT_EQ(r.rule.substr(0, 3), c.known->rule) << c.road << " (" << c.known->fault << "): " << r.report;
            continue;
        }
        EXPECT_TRUE(r.clean) << c.road << ": " << r.report;
    }
}

void serveBeside() {
    FreshRoadDesk fresh(false);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    std::printf("@ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("@road ", 0) != 0) continue;
        const std::vector<Action> road = readRoad(line.substr(6));
        d.empty();
        std::string out = "@w" + levelsText(d.wire()) + "\n";
        for (const Action& a : road) {
            std::string actedOn;
            perform(d, nullptr, a, true, &actedOn);
            out += "@a" + actedOn + "\n";
            for (int t = 0; t < std::max(1, a.wait); ++t) {
                d.tick(1);
                out += "@w" + levelsText(d.wire()) + "\n";
                letGoOfStruckKey(d, a, t);
            }
        }
        out += "@end\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
}

} // namespace roads
