// Random roads of operator actions on the running console: four buttons on
// a page (a chase and three looks that stack over it), pressed with the
// mouse, MIDI and the web remote, and driven with the band, the playback
// windows, the top bar and the main menu at random moments (mid-fade,
// paused, mid-release, with releases stacked). After every tick the wire is
// read and held to what an operator expects of a stage:
//   (a) no channel moves in one tick more than the fades that may act on it
//       move it, unless the operator asked for a jump on that tick;
//   (b) a blacked-out playback lights nothing, nor does the grand blackout
//       but for a playback whose own B/O the operator turned off under it,
//       and B/O off on a playback that stood still and did not run on in
//       the dark brings back the look it had;
//   (c) a button that reads on has its look on stage, and nothing plays
//       once every button is off;
//   (d) the band shows the playback GO acts on: its number, its step, its
//       PAUSE and its B/O.
// A road that breaks a rule prints its seed, its actions and the ticks, and
// is played again from the seed:
//   VARNEL_ROADS_SEED=<first road> VARNEL_ROADS_COUNT=<roads> appRoadsTests
// Every road after the first starts on the same desk, emptied: the roads of
// one run are played again exactly by the same seed and count, and one road
// alone by its own seed with count 1. A road that breaks a rule only after
// the roads before it found something the emptying (CLEAR ALL, every
// playback let go of) left behind: its report also gives the road before
// it, written out, to play the two again (VARNEL_ROADS_ROAD, below).
// tools/roads.sh runs many.

#include "app/console.h"
#include "runningDesk.h"
#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "masters/ui/frmTop.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QCheckBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int channels = 12;
constexpr int ticksPerSecond = 20;

// The show's four buttons. Lower is an Auto Start chase on every channel;
// Over and Top are looks that fade in from what stands and are released
// over their own time; Snap has no times at all (its channels jump, as the
// operator asked).
using Look = runningDesk::FiledLook;
using runningDesk::holds;
const std::array<Look, 4> looks = {{
    {"Lower", 1, {{40, 200, 100, 40, 200, 100, 40, 200, 100, 40, 200, 100},
                  {120, 120, 240, 120, 120, 240, 120, 120, 240, 120, 120, 240},
                  {200, 40, 160, 200, 40, 160, 200, 40, 160, 200, 40, 160}},
     2.0f, -1, -1, 0, 60},
    {"Over", 2, {{220, 60, 90, 180, 30, 250}}, 2.0f, 2.0f, 2.0f, 2, 61},
    {"Top", 3, {{10, 250, 130}}, 1.5f, 1.5f, 1.5f, 2, 62},
    {"Snap", 4, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 128, 64}}, 0.0f, -1, -1, 2, 63},
}};
constexpr size_t snapLook = 3;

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

// What may move a channel in one tick when the operator asked for no jump:
// every fade that may act on it (its own look's, one crossfading or
// releasing over it, the chase beneath that a release follows), each at its
// largest, and a level of rounding for each.
std::array<int, channels + 1> allowedSteps() {
    std::array<int, channels + 1> out{};
    for (int ch = 1; ch <= channels; ++ch) {
        double sum = 0;
        int layers = 0;
        for (size_t i = 0; i < looks.size(); ++i)
            if (holds(looks[i], ch)) {
                sum += largestStep(looks[i]);
                ++layers;
            }
        out[size_t(ch)] = int(std::ceil(sum)) + layers + 1;
    }
    return out;
}

enum class Act {
    pressMouse,
    pressMidi,
    pressWeb,
    go,
    stop,
    pauseBand,
    pauseWindow,
    blackoutBand,
    blackoutWindow,
    dimmer,
    releasePage,
    clearAllBand,
    clearAllTop,
    grandBlackout,
    beatRightClick,
    goToStep,
    stepForward,
    rec,
    recPlus,
    choosePlayback,
    saveTopBar,
    saveMainMenu,
    count
};

const char* actName(Act a) {
    static const char* const names[] = {"press (mouse)", "press (MIDI)", "press (web)", "GO", "STOP", "PAUSE (band)",
                                        "Pause (window)", "B/O (band)", "B/O (window)", "Playback Dimmer",
                                        "Release Page", "CLEAR ALL (band)", "Clear All (top bar)", "grand blackout",
                                        "Beat right click", "go to step", "step forward", "REC", "REC +",
                                        "choose playback", "save as (top bar)", "save as (main menu)"};
    return names[size_t(a)];
}

struct Action {
    Act act;
    int arg = 0;  // the button, the playback (by position), the step, the dimmer
    int wait = 0; // ticks after it
};

// How often each action comes up: the transport and the buttons often, the
// saves and the clears now and then.
constexpr std::array<int, size_t(Act::count)> weights = {10, 5, 5, 6, 2, 5, 3, 6, 4, 3, 2, 1, 1, 2, 3, 3, 2, 2, 2, 4, 1, 1};

// The road of one seed: a few actions, each followed by a wait that lands
// at a random moment of what it started (at once, a tick or two on, mid-fade,
// at a fade's end, past it).
std::vector<Action> roadOf(uint32_t seed) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    int total = 0;
    for (const int w : weights) total += w;
    std::vector<Action> road(size_t(6 + below(14)));
    for (size_t k = 0; k < road.size(); ++k) {
        Action& a = road[k];
        int pick = below(total), i = 0;
        while (pick >= weights[size_t(i)]) pick -= weights[size_t(i++)];
        a.act = Act(i);
        a.arg = below(100);
        // An operator who blacks out or pauses a playback often undoes it
        // next, on the same playback.
        const Act last = k > 0 ? road[k - 1].act : Act::count;
        const bool undoable = last == Act::blackoutBand || last == Act::blackoutWindow || last == Act::pauseBand ||
                              last == Act::pauseWindow;
        if (undoable && below(10) < 4) {
            a.act = last;
            a.arg = road[k - 1].arg;
        }
        // A look pressed is often released again soon after, by any road,
        // and the next action lands in its release.
        const bool pressed = last == Act::pressMouse || last == Act::pressMidi || last == Act::pressWeb;
        const bool release = pressed && below(10) < 3;
        if (release) {
            a.act = Act(below(3));
            a.arg = road[k - 1].arg;
        }
        switch (below(release ? 3 : 6)) {
        case 0: a.wait = below(3); break;
        case 1: a.wait = 3 + below(10); break;
        case 2: a.wait = 15 + below(20); break;
        case 3: a.wait = 28 + below(16); break; // about a fade's or a release's end
        case 4: a.wait = 40 + below(40); break;
        default: a.wait = 1 + below(60); break;
        }
    }
    return road;
}

std::string describe(const Action& a) {
    std::ostringstream out;
    out << actName(a.act);
    switch (a.act) {
    case Act::pressMouse:
    case Act::pressMidi:
    case Act::pressWeb: out << " " << looks[size_t(a.arg) % looks.size()].name; break;
    case Act::dimmer: out << " " << (a.arg % 5) * 25 << "%"; break;
    case Act::goToStep: out << " " << a.arg % 3 + 1; break;
    case Act::pauseWindow:
    case Act::blackoutWindow:
    case Act::choosePlayback: out << " (the " << a.arg % 4 + 1 << ". in view)"; break;
    default: break;
    }
    out << ", then " << a.wait << " ticks";
    return out.str();
}

// The road as VARNEL_ROADS_ROAD takes it: action:argument:wait,...
std::string writtenOut(const std::vector<Action>& road) {
    std::string out;
    for (const Action& a : road)
        out += (out.empty() ? "" : ",") + std::to_string(int(a.act)) + ":" + std::to_string(a.arg) + ":" + std::to_string(a.wait);
    return out;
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

// The running console with the four buttons filed on page 1 (Stack mode),
// each learnt on a MIDI note, the web remote serving on loopback and a
// USB-to-DMX interface whose frames are the wire.
class RoadDesk {
public:
    explicit RoadDesk(const QString& folder) : folder(folder) {
        PlatformServices services = runningDesk::scriptedServices();
        auto midi = std::make_unique<FakeMidiPorts>();
        ports = midi.get();
        ports->inputs = QStringList{QStringLiteral("Keys")};
        services.midi = std::move(midi);
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("Configurations")));
        desk = runningDesk::startWithSavedShow(folder, QDir(folder).filePath(QStringLiteral("Configurations/Roads.YCF")),
                                               std::move(services));
    }
    Shell& shell() { return desk->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
    frmSequenceShortcuts& pages() { return *loadedForm<frmSequenceShortcuts>(); }
    QPushButton* button(size_t look) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(QLatin1String(looks[look].name));
        return i > 0 && loadedForm<frmSequenceShortcuts>() ? pages().pageButton(i) : nullptr;
    }
    int32_t index(size_t look) { return shell().engine<ShortcutPages>().buttonIndex(QLatin1String(looks[look].name)); }

    // Patches, records, files and learns; empty when all went, else the step that failed.
    std::string prepare() {
        Shell& s = shell();
        port = &runningDesk::attachInterface(s);
        band = ConsoleBand::shown();
        if (!band) return "no band";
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
            ports->receive(0x90, looks[i].note, 100);
            QApplication::processEvents();
            dialog->cmdSaveShortcut->click();
            QApplication::processEvents();
        }
        settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
        webPort = runningDesk::freeLoopbackPort();
        if (webPort <= 0) return "no free port";
        s.control().StartServer(webPort);
        if (!runningDesk::httpGet(quint16(webPort), "/CGI/GETDATA.ASP").contains("sCaption: \"Lower\"")) return "web remote";
        freshPause = ConsoleBand::faceColour(band->cmdPause);
        freshBlackout = ConsoleBand::faceColour(band->cmdBlackOut);
        return {};
    }

    // Everything let go of, as between two roads: every playback unloaded
    // (steps nobody saved given up), the grand blackout off, page 1 shown.
    void empty() {
        Shell& s = shell();
        if (s.mastersLevels().returnGrandBlackoutState()) loadedForm<frmTop>()->cmdBlackOut->click();
        band->cmdCreateNew[2]->click();
        for (int i = 0; i < 8; ++i) prompts().answers.push_back(msgBox::No);
        s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer);
        prompts().answers.clear();
        band->cmdCreateNew[2]->click();
        s.shortcuts().showPage(1);
        tick(30);
        // With no playback left nobody paints the band's PAUSE and B/O
        // faces: they read as on a fresh start, as the next road expects.
        s.mainWindowDisplays().mainPauseColour(freshPause);
        s.mainWindowDisplays().mainBlackOutColour(freshBlackout);
        prompts().messages.clear();
    }

    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            runningDesk::runTicks(shell(), 1);
            QApplication::processEvents();
        }
    }
    // The levels of the last frame on the wire (channels 1..12; 0 unused),
    // the frames before it let go.
    std::array<int, channels + 1> wire() {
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

    QString folder;
    std::unique_ptr<console::Desk> desk;
    FakeMidiPorts* ports = nullptr;
    FakeFtdiDevice* port = nullptr;
    ConsoleBand* band = nullptr;
    int32_t webPort = 0;
    int saves = 0;
    int32_t freshPause = 0, freshBlackout = 0;
};

// What each rule found on one tick; empty when the stage is as it must be.
struct Checker {
    explicit Checker(RoadDesk& desk) : d(desk) {
        if (const char* only = std::getenv("VARNEL_ROADS_RULES"); only && *only) rules = only;
    }
    RoadDesk& d;
    // The rules checked, by letter (VARNEL_ROADS_RULES narrows them, to
    // look past a fault already known).
    std::string rules = "abcd";
    bool checks(char rule) const { return rules.find(rule) != std::string::npos; }
    std::array<int, channels + 1> limit = allowedSteps();
    std::array<int, channels + 1> before{};
    bool first = true;
    // Ticks left in which the operator's own jump may still land: on every
    // channel, and on Snap's channels alone.
    int jumpAll = 0, jumpSnap = 0, jumpStart = 0;
    size_t jumpStartLook = 0; // the look a press started without fade in
    // ... and on the channels of one playback (those it held when the
    // operator acted, or holds now).
    int jumpOwn = 0;
    int32_t jumpOwner = 0;
    std::array<bool, channels + 1> ownedAtJump{};
    // ... and on the channels the playbacks of these looks hold.
    std::array<bool, looks.size()> jumpLooks{};
    std::array<bool, channels + 1> lookChannelsAtJump{};
    // The playbacks whose fades the Beat box has timed.
    std::vector<int32_t> tempoTimed;
    // The playbacks the operator recorded into, and those the band or a
    // window played by its own transport.
    std::vector<int32_t> recordedInto, transportPlayed;
    // The playbacks whose dimmer the operator moved while they were paused:
    // a paused playback keeps its channels where they were written until it
    // runs again, and the dimmer lands then, at once.
    std::set<int32_t> dimmedPaused;
    // How long each button has read on, and how long every button has read off.
    std::array<int, looks.size()> onFor{};
    // ... and how long it has read on with its playback not paused.
    std::array<int, looks.size()> runFor{};
    int allOffFor = 0;
    // A B/O on a playback standing still: the look it had, to come back at B/O off.
    struct Held {
        int32_t playback = 0;
        std::array<int, channels + 1> look{};
        std::array<bool, channels + 1> owned{};
        bool still = false;
        // Where its fade stood: a chase that waited on its step may run on
        // in the dark, and B/O off then gives back where it has got to.
        PlaybackState::FadeMoment moment;
    };
    std::optional<Held> held;
    bool backFromBlackout = false;
    int32_t backPlayback = 0;
    std::array<int, channels + 1> backLook{};
    std::array<bool, channels + 1> backOwned{};
    int stillFor = 0; // ticks the wire has not changed
    // The playbacks the operator's own B/O (band or window) gave back their
    // look under the grand blackout: the B/O is a toggle of that playback's
    // blackout, which the grand blackout had set, and lights it on purpose.
    std::set<int32_t> litUnderGrand;

    PlaybackEngine* engine(int32_t n) { return d.shell().engine<PlaybackFrame>().playback(n); }

    // A release crossfades from where it began to the live look of the
    // playback beneath: where that playback's look jumps (its B/O on or
    // off, its cut at Release Page, its dimmer, GO starting it again), its
    // share of the release's channels jumps with it, as the operator asked
    // of it.
    bool showsThroughARelease(int32_t n, int ch) {
        const int32_t owner = d.shell().state.channelOwner[size_t(ch)];
        PlaybackEngine* beneath = engine(n);
        PlaybackEngine* releasing = owner > 0 && owner != n ? engine(owner) : nullptr;
        return beneath && releasing && releasing->state.releasing() && releasing->state.fadeFromLiveLook &&
               d.shell().engine<PlaybackFrame>().standsBeneath(n, owner, ch);
    }

    // Before an action: what the rules must know of the moment.
    void before_(const Action& a, int32_t target) {
        Shell& s = d.shell();
        // CLEAR ALL and the grand blackout change the whole stage at once;
        // anything done with Snap (a press, or an action on the playback
        // that holds its channels), whose times are 0 s, its channels. Two
        // ticks, as a press lands on the next.
        if (a.act == Act::clearAllBand || a.act == Act::clearAllTop || a.act == Act::grandBlackout) jumpAll = 2;
        const bool press = a.act == Act::pressMouse || a.act == Act::pressMidi || a.act == Act::pressWeb;
        bool onSnap = (press && size_t(a.arg) % looks.size() == snapLook) || a.act == Act::releasePage;
        for (int ch = 1; ch <= channels && target > 0; ++ch)
            onSnap |= holds(looks[snapLook], ch) && s.state.channelOwner[size_t(ch)] == target;
        if (onSnap) jumpSnap = 2;
        // These change at once only the channels of the playback they act
        // on: a STOP, a B/O (on or off), its dimmer moved, a step forward,
        // the Beat's right click (it steps on as a step forward does), REC
        // (it records the step and moves on to the next one's levels, as a
        // step forward does, unless the playback is in its release, where
        // it only moves on), and GO on a playback that has not started or
        // stands on its last step (it starts again from the first step's
        // levels, not a fade; during its own release GO lets the release
        // run on, so no jump there either).
        jumpOwner = 0;
        PlaybackEngine* e = target ? engine(target) : nullptr;
        // A click on the Beat box taps the tempo, and the playback's fades
        // take their time from it from then on (its own step times are
        // switched off while it runs): a fade as quick as the tempo asks.
        if (a.act == Act::beatRightClick && target > 0) tempoTimed.push_back(target);
        // REC and REC + record what stands, a blacked-out or dimmed look
        // included: the steps of that playback need not light any more.
        if ((a.act == Act::rec || a.act == Act::recPlus) && target > 0) recordedInto.push_back(target);
        const bool transport = a.act == Act::go || a.act == Act::stepForward || a.act == Act::goToStep ||
                               a.act == Act::beatRightClick || a.act == Act::pauseBand || a.act == Act::pauseWindow ||
                               a.act == Act::rec || a.act == Act::recPlus;
        if (transport && target > 0) transportPlayed.push_back(target);
        // A look without a release time goes at once when its button lets
        // it go; Release Page lets go of every button on the page.
        jumpLooks = {};
        if (a.act == Act::releasePage)
            for (size_t i = 0; i < looks.size(); ++i) jumpLooks[i] = looks[i].release < 0;
        // A learnt MIDI note also sets the dimmer of its button's playback
        // from its velocity (key down, then 0 at key up), as a fader would.
        if (a.act == Act::pressMidi) jumpLooks[size_t(a.arg) % looks.size()] = true;
        const bool releasing = e && e->state.releasing();
        // PAUSE (the band's or the window's) on a playback stopped dark runs
        // it again as GO does: it stands beneath a release from then on, and
        // the release's share of it shows through at once.
        const bool pause = a.act == Act::pauseBand || a.act == Act::pauseWindow;
        const bool restart =
            e && !releasing &&
            ((a.act == Act::go && (e->state.currentStep == 0 || e->state.currentStep == e->state.stepCount)) ||
             (pause && e->state.stopped()));
        if (a.act == Act::dimmer && e && !e->state.running()) dimmedPaused.insert(target);
        const bool dimmerLands = transport && e && !e->state.running() && dimmedPaused.erase(target) > 0;
        const bool ownSnap = a.act == Act::stop || a.act == Act::blackoutBand || a.act == Act::blackoutWindow ||
                             a.act == Act::dimmer || a.act == Act::stepForward || a.act == Act::beatRightClick ||
                             (a.act == Act::rec && !releasing) || restart || dimmerLands;
        for (int ch = 1; ch <= channels; ++ch) lookChannelsAtJump[size_t(ch)] = ownedAtJump[size_t(ch)] = false;
        for (size_t i = 0; i < looks.size(); ++i) {
            const int32_t n = jumpLooks[i] ? s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name)) : 0;
            for (int ch = 1; ch <= channels && n > 0; ++ch)
                if (s.state.channelOwner[size_t(ch)] == n || showsThroughARelease(n, ch)) {
                    lookChannelsAtJump[size_t(ch)] = true;
                    jumpOwn = 2;
                }
        }
        if (ownSnap && target > 0) {
            jumpOwner = target;
            jumpOwn = 2;
            for (int ch = 1; ch <= channels; ++ch)
                ownedAtJump[size_t(ch)] = s.state.channelOwner[size_t(ch)] == target || showsThroughARelease(target, ch);
        }
        // A press that starts a look with no fade in puts its first step
        // up at once (its first step is played, not faded to).
        if (press && looks[size_t(a.arg) % looks.size()].fadeIn < 0) {
            jumpStart = 2;
            jumpStartLook = size_t(a.arg) % looks.size();
        }
        backFromBlackout = false;
        if (a.act == Act::grandBlackout) litUnderGrand.clear();
        if (a.act == Act::blackoutBand || a.act == Act::blackoutWindow) {
            const bool dark = s.playbackQueries().playbackBlackedOut(target);
            if (s.mastersLevels().returnGrandBlackoutState()) {
                if (dark) litUnderGrand.insert(target);
                else litUnderGrand.erase(target);
            }
            if (!dark) {
                Held h;
                h.playback = target;
                h.look = d.wire();
                for (int ch = 1; ch <= channels; ++ch) h.owned[size_t(ch)] = s.state.channelOwner[size_t(ch)] == target;
                // Standing still: paused, or nothing moved on the wire for a
                // second (a held look, a chase at a step that waits).
                PlaybackEngine* e = engine(target);
                h.still = e && (e->state.pausedByToggle || stillFor >= ticksPerSecond);
                if (e) h.moment = e->state.fadeMoment();
                held = h;
            } else if (held && held->playback == target && held->still && engine(target) &&
                       engine(target)->state.fadeMoment() == held->moment) {
                backFromBlackout = true;
                backPlayback = target;
                backLook = held->look;
                backOwned = held->owned;
                held.reset();
            } else {
                held.reset();
            }
        } else if (a.act != Act::choosePlayback) {
            // Anything else done meanwhile may change what would stand.
            held.reset();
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
    int crossfadeStep(int32_t owner) {
        PlaybackEngine* e = owner > 0 ? engine(owner) : nullptr;
        if (!e || !e->state.fadeFromLiveLook || e->state.releasing()) return 0;
        const float shortest = std::min(e->state.fadeUpTicks, e->state.fadeDownTicks);
        return shortest > 0 ? int(std::ceil(255.0 / double(shortest))) + 1 : 255;
    }

    std::string check() {
        Shell& s = d.shell();
        const std::array<int, channels + 1> now = d.wire();
        std::ostringstream out;
        // (a) no jump the operator did not ask for.
        if (checks('a') && !first && jumpAll == 0) {
            for (int ch = 1; ch <= channels; ++ch) {
                if (jumpSnap > 0 && holds(looks[snapLook], ch)) continue;
                if (jumpStart > 0 && holds(looks[jumpStartLook], ch)) continue;
                // A playback stopped dark stands beneath no release until GO
                // starts it again: its share shows through from then on.
                if (jumpOwn > 0 && (ownedAtJump[size_t(ch)] || lookChannelsAtJump[size_t(ch)] ||
                                    (jumpOwner > 0 && (s.state.channelOwner[size_t(ch)] == jumpOwner ||
                                                       showsThroughARelease(jumpOwner, ch)))))
                    continue;
                // A channel taken dark by a blackout that stands (a press of a
                // look whose playback keeps its B/O, the grand blackout) goes
                // out as the operator's blackout asks.
                const int32_t owner = s.state.channelOwner[size_t(ch)];
                const bool blackedOut = s.mastersLevels().returnGrandBlackoutState() ||
                                        (owner > 0 && engine(owner) && s.playbackQueries().playbackBlackedOut(owner));
                if (now[size_t(ch)] == 0 && blackedOut) continue;
                const int moved = std::abs(now[size_t(ch)] - before[size_t(ch)]);
                // The crossfade's last tick lands after it has ended: its
                // allowance holds for the tick after too.
                const int crossfade = std::max(crossfadeStep(owner), crossfadeBefore[size_t(ch)]);
                if (moved > limit[size_t(ch)] + tempoStep(owner) + crossfade)
                    out << "(a) channel " << ch << " jumped " << before[size_t(ch)] << " -> " << now[size_t(ch)] << " ("
                        << moved << " levels, at most " << limit[size_t(ch)] << " in a tick). ";
            }
        }
        // (b) a blacked-out playback lights nothing it holds, the grand
        // blackout nothing but what a B/O turned off under it gave back.
        const bool grandDark = s.mastersLevels().returnGrandBlackoutState();
        for (int ch = 1; ch <= channels && checks('b'); ++ch) {
            const int32_t owner = s.state.channelOwner[size_t(ch)];
            const bool givenBack = owner > 0 && litUnderGrand.count(owner) > 0;
            if (grandDark && now[size_t(ch)] != 0 && !givenBack)
                out << "(b) channel " << ch << " at " << now[size_t(ch)] << " under the grand blackout. ";
            else if (owner > 0 && engine(owner) && s.playbackQueries().playbackBlackedOut(owner) && now[size_t(ch)] != 0)
                out << "(b) channel " << ch << " at " << now[size_t(ch)] << ", held by playback " << owner
                    << " in its blackout. ";
        }
        if (backFromBlackout && checks('b')) {
            // B/O off on a playback that stood still: its look as it was, on the first tick.
            backFromBlackout = false;
            if (!grandDark && engine(backPlayback) && !s.playbackQueries().playbackBlackedOut(backPlayback))
                for (int ch = 1; ch <= channels; ++ch)
                    if (backOwned[size_t(ch)] && s.state.channelOwner[size_t(ch)] == backPlayback &&
                        now[size_t(ch)] != backLook[size_t(ch)])
                        out << "(b) B/O off brought channel " << ch << " back at " << now[size_t(ch)] << ", not at "
                            << backLook[size_t(ch)] << " where it stood. ";
        }
        // (c) a button that reads on plays; nothing plays once all are off.
        const std::vector<int32_t> unsaved = s.playbackFiles().playbacksWithUnsavedSteps();
        const auto unsavedSteps = [&unsaved](int32_t n) { return std::find(unsaved.begin(), unsaved.end(), n) != unsaved.end(); };
        bool anyOn = false;
        for (size_t i = 0; i < looks.size(); ++i) {
            QPushButton* face = d.button(i);
            const bool fading = face && face->text().startsWith(QStringLiteral("FADING OUT"));
            const bool on = face && face->property("state").toString() == QStringLiteral("on");
            // A look being released is on its way out: not yet off, no longer on.
            onFor[i] = on && !fading ? onFor[i] + 1 : 0;
            anyOn |= on || fading;
            const int32_t playing = on ? s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name)) : 0;
            const bool paused = playing > 0 && engine(playing) && engine(playing)->state.pausedByToggle;
            runFor[i] = on && !paused ? runFor[i] + 1 : 0;
            // Once a look has had time to fade in, its button on says it
            // stands: each channel its playback holds is lit, unless a
            // blackout or a dimmer keeps it dark.
            if (checks('c') && onFor[i] > 3 * ticksPerSecond && !grandDark) {
                const int32_t n = s.shortcuts().findPlaybackOfButton(QLatin1String(looks[i].name));
                if (n <= 0 || !engine(n)) {
                    out << "(c) " << looks[i].name << " reads on and no playback holds it. ";
                } else if (!s.playbackQueries().playbackBlackedOut(n) && s.playbackQueries().getDimmerValue(n) > 0 &&
                           // A look that waits for GO stays its button's once
                           // STOP has stopped and cleared it (step 0, dark):
                           // its button stays on, and GO plays it again; GO or
                           // PAUSE then fades it in from dark into its step.
                           s.playbackQueries().returnCurrentStep(n) > 0 &&
                           // REC and REC + rewrite the look: what a step holds
                           // then is what the stage held (dark after a STOP).
                           !unsavedSteps(n)) {
                    // So may a look the operator recorded into and saved
                    // since, and one paused before it had lit until it has
                    // run long enough to fade in again.
                    const bool recorded = std::find(recordedInto.begin(), recordedInto.end(), n) != recordedInto.end();
                    const bool fadedIn = runFor[i] > 3 * ticksPerSecond;
                    for (int ch = 1; ch <= channels && !recorded && fadedIn; ++ch)
                        if (holds(looks[i], ch) && s.state.channelOwner[size_t(ch)] == n && now[size_t(ch)] == 0)
                            out << "(c) " << looks[i].name << " reads on, its playback " << n << " holds channel " << ch
                                << " and it is dark. ";
                    if (!s.playbackQueries().playsOnStage(n))
                        out << "(c) " << looks[i].name << " reads on and its playback " << n << " plays nothing. ";
                }
            }
        }
        allOffFor = anyOn ? 0 : allOffFor + 1;
        // Every button off for longer than the longest release, and no
        // playback kept for steps nobody saved (GO plays those again): dark.
        // A playback the band or its window played itself (GO, a step, the
        // Beat) plays on the operator's word, whatever its button reads.
        if (checks('c') && allOffFor > 3 * ticksPerSecond && unsaved.empty())
            for (int ch = 1; ch <= channels; ++ch)
                if (now[size_t(ch)] != 0 && std::find(transportPlayed.begin(), transportPlayed.end(),
                                                      s.state.channelOwner[size_t(ch)]) == transportPlayed.end())
                    out << "(c) channel " << ch << " at " << now[size_t(ch)] << " with every button off. ";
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
            const bool paused = engine(current)->state.pausedByToggle && !s.playbackQueries().getChaserFlag(current) &&
                                s.playbackQueries().playsOnStage(current);
            if ((ConsoleBand::faceColour(d.band->cmdPause) == 255) != paused)
                out << "(d) the band's PAUSE reads " << (paused ? "off" : "on") << ", playback " << current << " is "
                    << (paused ? "" : "not ") << "paused. ";
            const bool dark = s.playbackQueries().playbackBlackedOut(current);
            if ((ConsoleBand::faceColour(d.band->cmdBlackOut) == 0) != dark)
                out << "(d) the band's B/O reads " << (dark ? "lit" : "dark") << ", playback " << current << " is "
                    << (dark ? "" : "not ") << "blacked out. ";
        }
        stillFor = now == before ? stillFor + 1 : 0;
        before = now;
        for (int ch = 1; ch <= channels; ++ch)
            crossfadeBefore[size_t(ch)] = crossfadeStep(s.state.channelOwner[size_t(ch)]);
        first = false;
        jumpAll = std::max(0, jumpAll - 1);
        jumpSnap = std::max(0, jumpSnap - 1);
        jumpStart = std::max(0, jumpStart - 1);
        jumpOwn = std::max(0, jumpOwn - 1);
        return out.str();
    }
};

// The playbacks in view, in the band's list order.
std::vector<int32_t> inView(Shell& s) {
    std::vector<int32_t> out;
    for (const auto& [n, caption] : s.playback().visiblePlaybackCaptions()) out.push_back(n);
    return out;
}

// Does one action on the running console, as the operator does it; the
// playback it acts on (0 for none) is left in `target` before it acts.
void perform(RoadDesk& d, Checker& checker, const Action& a) {
    Shell& s = d.shell();
    ConsoleBand& band = *d.band;
    const size_t look = size_t(a.arg) % looks.size();
    const std::vector<int32_t> view = inView(s);
    const int32_t listed = view.empty() ? 0 : view[size_t(a.arg) % view.size()];
    int32_t target = s.state.currentPlayback;
    if (a.act == Act::pauseWindow || a.act == Act::blackoutWindow) target = listed;
    checker.before_(a, target);
    switch (a.act) {
    case Act::pressMouse:
        if (QPushButton* face = d.button(look)) runningDesk::click(face, QPoint(face->width() / 2, 3));
        break;
    case Act::pressMidi:
        d.ports->receive(0x90, looks[look].note, 100);
        QApplication::processEvents();
        d.ports->receive(0x90, looks[look].note, 0);
        QApplication::processEvents();
        break;
    case Act::pressWeb:
        runningDesk::httpGet(quint16(d.webPort), QByteArray("/CGI/BUTTONCLICK.ASP?PageID=1&ButtonAction=Click&ButtonID=") +
                                                     QByteArray::number(d.index(look)));
        break;
    case Act::go: band.BTON->click(); break;
    case Act::stop: band.BT_OFf->click(); break;
    case Act::pauseBand: band.cmdPause->click(); break;
    case Act::pauseWindow:
        if (frmPlayBackControl* w = target ? d.desk->frame().playbackWindow(target) : nullptr) w->cmdPause->click();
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
        if (frmPlayBackControl* w = target ? d.desk->frame().playbackWindow(target) : nullptr)
            runningDesk::rightClick(w->cmbBeatSync);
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
    case Act::count: break;
    }
    QApplication::processEvents();
}

struct RoadResult {
    bool clean = true;
    std::string rule;   // the first rule broken, "(a)" .. "(d)", and its first words
    std::string report; // what broke it, the road and the wire before
};

// Plays a road on the desk from an emptied stage; the first tick that
// broke a rule ends it.
RoadResult playRoad(RoadDesk& d, const std::vector<Action>& road, const char* rules = nullptr) {
    d.empty();
    Checker checker(d);
    if (rules) checker.rules = rules;
    std::vector<std::string> recent; // the wire of the last ticks
    checker.check();
    for (size_t i = 0; i < road.size(); ++i) {
        perform(d, checker, road[i]);
        for (int t = 0; t < std::max(1, road[i].wait); ++t) {
            d.tick(1);
            const std::string found = checker.check();
            std::ostringstream levels;
            levels << "action " << i + 1 << " tick " << t + 1 << ":";
            for (int ch = 1; ch <= channels; ++ch) levels << " " << checker.before[size_t(ch)];
            recent.push_back(levels.str());
            if (recent.size() > 6) recent.erase(recent.begin());
            if (!found.empty()) {
                std::ostringstream out;
                out << "broke a rule " << t + 1 << " ticks after action " << i + 1 << ": " << found << "\nthe road:" << describe(road)
                    << "\nthe wire, channels 1-12, on the last ticks:";
                for (const std::string& line : recent) out << "\n  " << line;
                return {false, found.substr(0, 20), out.str()};
            }
        }
    }
    return {};
}

// The shortest road left of a failing one that still breaks the same rule:
// actions taken out one at a time while it still does.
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
    return last.clean ? playRoad(d, road) : last;
}

// Plays `count` roads from `seed` on the desk, each failing road reported
// (with the shortest road left of it when `shorten`); answers how many ran clean.
int playRun(RoadDesk& d, uint32_t seed, int count, bool shorten) {
    int clean = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t road = seed + uint32_t(i);
        const RoadResult r = playRoad(d, roadOf(road));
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

} // namespace

// Roads seeded VARNEL_ROADS_SEED.. (1 unless given), VARNEL_ROADS_COUNT of
// them (40 unless given), on one desk emptied before each. A road that breaks
// a rule is reported with the shortest road left of it that breaks it too
// (VARNEL_ROADS_SHORTEN=0 leaves that out), and the run goes on. Played by
// tools/roads.sh, and by hand with --gtest_also_run_disabled_tests.
TEST(OperatorRoads, DISABLED_everyRoadKeepsTheStageAsTheOperatorLeftIt) {
    const uint32_t seed = uint32_t(envNumber("VARNEL_ROADS_SEED", 1));
    const int count = envNumber("VARNEL_ROADS_COUNT", 40);
    const bool shorten = envNumber("VARNEL_ROADS_SHORTEN", 1) != 0;
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    const std::string failed = d.prepare();
    ASSERT_EQ(failed, "");
    if (const char* written = std::getenv("VARNEL_ROADS_ROAD"); written && *written) {
        // A road written out as action:argument:wait,... (the actions by
        // their number in Act), played once: a shortest road played again.
        // Roads separated by ';' are played one after the other on the
        // same desk, as a run plays them.
        for (const QString& one : QString::fromLatin1(written).split(QLatin1Char(';'))) {
            std::vector<Action> road;
            for (const QString& part : one.split(QLatin1Char(','))) {
                const QStringList f = part.split(QLatin1Char(':'));
                if (f.size() == 3) road.push_back({Act(f[0].toInt()), f[1].toInt(), f[2].toInt()});
            }
            const RoadResult r = playRoad(d, road);
            EXPECT_TRUE(r.clean) << r.report;
        }
        return;
    }
    const int clean = playRun(d, seed, count, shorten);
    std::printf("roads run clean: %d of %d from seed %u\n", clean, count, seed);
}

// A short run of random roads, the same on every machine: seeds 1 to 60 (the
// long runs of tools/roads.sh start at 1000), about half a minute.
TEST(OperatorRoads, aShortRunOfRandomRoadsKeepsTheStage) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    EXPECT_EQ(playRun(d, 1, 60, true), 60);
}

namespace {

struct WrittenRoad {
    const char* road;
    std::vector<Action> actions;
};

// Plays each road once on one desk, held to the rules named.
void expectWrittenRoadsClean(const char* rules, const std::vector<WrittenRoad>& roads) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    for (const WrittenRoad& c : roads) {
        const RoadResult r = playRoad(d, c.actions, rules);
        EXPECT_TRUE(r.clean) << c.road << ": " << r.report;
    }
}

} // namespace

// The roads where releases and blackouts cut before: B/O off on a look
// paused in its fade, GO and go to step during a release (over the chase and
// over nothing, and on the look beneath a release, and on a look kept for
// its REC beneath one), B/O from the band and from the window during a
// release, and two stacked releases; a kept look played again under the
// grand blackout,
// B/O on and off on a look stopped dark, paused, or moved onto a step, and a
// step forward in a release followed by a go to step; a look pressed again in
// its own release, over a blacked-out look, or beside a paused release, a
// release ending after a REC or over two looks stacked in playbacks older
// than their presses, a look released in its blackout and a chase stopped
// under a release, each followed by another release's end; a look lit by
// its own B/O under the grand blackout while another look's release ends;
// a look played again by a window's Pause over a blacked-out look, and a
// look stopped dark over or under the look a release ends onto, each at
// another release's end; a look kept for its steps pressed again over a
// chase blacked out on the band; a release paused near its end while the
// chase beneath moves on, and REC + on a look paused under another look's
// release, each run again by PAUSE; a release held in the dark by its B/O
// under the grand blackout past its time, paused, lit by B/O and run again
// by PAUSE or GO while the chase beneath moved on; and one held before it
// ran past its time in the dark, held again there, lit by B/O at its end and
// run again (it came back at its look of before the blackout).
// Each keeps the stage without a cut and a blackout dark (rules a and b).
TEST(OperatorRoads, releasesAndBlackoutsMovedAtTheirHardestMoments) {
    using A = Act;
    // Over released in its B/O (after what stands before), held, run on
    // past its time in the dark, held again, lit by B/O off, then `last`.
    const auto heldTwice = [](std::vector<Action> road, int fadeIn, Act hold, Action last) {
        for (const Action& a : std::vector<Action>{{A::pressMouse, 1, fadeIn},
                                                   {A::blackoutBand, 0, 16},
                                                   {A::pressMouse, 1, 3},
                                                   {hold, 0, 56},
                                                   {hold, 0, 41},
                                                   {A::pauseBand, 0, 63},
                                                   {A::blackoutBand, 0, 55},
                                                   last})
            road.push_back(a);
        return road;
    };
    expectWrittenRoadsClean("ab", {
        {"B/O on and off in Top's fade in", {{A::pressWeb, 2, 17}, {A::blackoutBand, 0, 7}, {A::blackoutBand, 0, 40}}},
        {"GO in Over's release over nothing", {{A::pressMouse, 1, 45}, {A::pressMouse, 1, 20}, {A::go, 0, 60}}},
        {"band B/O in Over's release over Lower",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 20}, {A::blackoutBand, 0, 80}}},
        {"window B/O in Over's release over Lower",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 20}, {A::blackoutWindow, 1, 80}}},
        {"Top released, then Over, over Lower",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 2, 40}, {A::pressMouse, 2, 18}, {A::pressMouse, 1, 80}}},
        {"go to step in Over's release over Lower",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 10}, {A::goToStep, 0, 80}}},
        {"go to step in Over's release over nothing", {{A::pressMouse, 1, 45}, {A::pressMouse, 1, 10}, {A::goToStep, 0, 80}}},
        {"go to step on Over beneath Top's release, Snap's release going out",
         {{A::pressWeb, 3, 15}, {A::pressMouse, 1, 24}, {A::pressMouse, 2, 1}, {A::pressMouse, 3, 51}, {A::pressWeb, 2, 12},
          {A::goToStep, 2, 40}}},
        {"Lower kept for its REC and let go by Release Page, moved onto step 3, then Over by MIDI",
         {{A::pressMouse, 0, 4}, {A::rec, 0, 27}, {A::releasePage, 0, 16}, {A::goToStep, 2, 29}, {A::pressMidi, 1, 60}}},
        {"Top kept for its REC, pressed again from the web under the grand blackout",
         {{A::pressMouse, 2, 58},
          {A::rec, 0, 51},
          {A::releasePage, 0, 69},
          {A::grandBlackout, 0, 42},
          {A::pressMouse, 0, 39},
          {A::pressWeb, 0, 0},
          {A::pressWeb, 2, 2}}},
        {"Over by MIDI, a step forward in its release, then go to step 1",
         {{A::pressMidi, 1, 28}, {A::stepForward, 0, 54}, {A::goToStep, 0, 80}}},
        {"window B/O on and off on Lower stopped dark",
         {{A::pressMidi, 0, 38}, {A::pressMouse, 0, 20}, {A::stop, 0, 59}, {A::blackoutWindow, 1, 56}, {A::blackoutWindow, 1, 49}}},
        // The generator's seed 7018695: Top paused in its fade in and blacked
        // out in its window, another look's release ending meanwhile, whose
        // pages' re-claim blacked Top out a second time and lost the look
        // its B/O had saved: B/O off landed a level off.
        {"Top paused in its fade in, its window's B/O on and off while Over's release ends",
         {{A::pressMouse, 97, 28},
          {A::blackoutBand, 8, 41},
          {A::pressMidi, 1, 6},
          {A::go, 71, 20},
          {A::pressMouse, 98, 5},
          {A::pauseWindow, 11, 3},
          {A::blackoutWindow, 1, 24},
          {A::blackoutWindow, 1, 0},
          {A::pauseWindow, 71, 50},
          {A::pauseWindow, 71, 34},
          {A::goToStep, 50, 4},
          {A::pressWeb, 56, 24},
          {A::pressMouse, 3, 50},
          {A::pressWeb, 92, 9},
          {A::go, 95, 32}}},
        {"Over pressed again in the release Release Page began in its fade in",
         {{A::pressMouse, 1, 2}, {A::releasePage, 0, 8}, {A::pressMouse, 1, 5}}},
        {"Over pressed in the release its MIDI key's note-off began",
         {{A::pressMidi, 1, 24}, {A::pressMidi, 3, 6}, {A::pressWeb, 1, 12}}},
        {"Over pressed over Top blacked out on the band and Lower beneath",
         {{A::pressWeb, 0, 0}, {A::pressWeb, 2, 2}, {A::blackoutBand, 0, 70}, {A::pressMouse, 1, 17}}},
        {"Snap pressed while Over's release over Top stands paused",
         {{A::pressMouse, 2, 23}, {A::pressMidi, 1, 33}, {A::pauseBand, 0, 3}, {A::pressWeb, 3, 40}}},
        {"Over REC'd in its fade in, then Snap's release ends", {{A::pressMouse, 1, 12}, {A::rec, 0, 22}, {A::pressMidi, 3, 23}}},
        {"Over released over Top pressed again since in the window it had, under Lower",
         {{A::pressMouse, 2, 60}, {A::pressMouse, 0, 4}, {A::pressMouse, 2, 48}, {A::pressMouse, 2, 18}, {A::pressMouse, 1, 31},
          {A::pressMouse, 1, 69}}},
        {"Snap stopped, its channels given up by a release, then moved onto its step",
         {{A::pressMouse, 3, 43},
          {A::pressMouse, 3, 12},
          {A::pressWeb, 3, 6},
          {A::stop, 0, 63},
          {A::pressMidi, 0, 5},
          {A::goToStep, 1, 0},
          {A::pressMidi, 2, 54}}},
        {"GO on Lower emptied by Clear All while Snap's B/O held its channels",
         {{A::pressMouse, 0, 1}, {A::pressMouse, 3, 2}, {A::blackoutBand, 0, 74}, {A::clearAllTop, 0, 39}, {A::go, 0, 0},
          {A::pressMidi, 0, 22}, {A::blackoutWindow, 0, 57}, {A::blackoutWindow, 0, 63}}},
        {"PAUSE on Lower emptied by Clear All while Snap, REC'd in its B/O, is kept dark, then Lower by MIDI",
         {{A::pressMouse, 0, 1},
          {A::pressMouse, 3, 2},
          {A::blackoutBand, 0, 74},
          {A::rec, 0, 61},
          {A::clearAllTop, 0, 39},
          {A::pauseBand, 0, 47},
          {A::pressMidi, 0, 22}}},
        {"PAUSE on Lower emptied by Clear All while Over's B/O held its channels",
         {{A::pressMouse, 0, 9}, {A::pressMouse, 1, 9}, {A::blackoutBand, 0, 39}, {A::clearAllTop, 0, 62}, {A::pauseBand, 0, 34}}},
        {"the Beat on Lower emptied by Clear All under the grand blackout",
         {{A::pressWeb, 0, 34}, {A::pressWeb, 3, 16}, {A::grandBlackout, 0, 8}, {A::clearAllTop, 0, 51}, {A::beatRightClick, 0, 1}}},
        {"B/O on and off on Top paused in its fade in over Over",
         {{A::pressWeb, 1, 28}, {A::pressMouse, 2, 22}, {A::pauseBand, 0, 30}, {A::blackoutBand, 0, 1}, {A::blackoutBand, 0, 4}}},
        {"B/O on and off on Top stopped, then moved onto its step by a go to step",
         {{A::pressMidi, 2, 28}, {A::stop, 0, 28}, {A::goToStep, 1, 29}, {A::blackoutBand, 0, 25}, {A::blackoutBand, 0, 36}}},
        {"B/O on and off on Top stopped, then moved onto a step by REC + under Lower's release",
         {{A::pressMouse, 2, 37},
          {A::stop, 0, 16},
          {A::pressWeb, 0, 52},
          {A::pressMouse, 0, 6},
          {A::recPlus, 0, 11},
          {A::pressWeb, 3, 2},
          {A::pressMouse, 3, 24},
          {A::blackoutBand, 0, 1},
          {A::blackoutWindow, 0, 29}}},
        {"B/O on and off on Lower paused at 75 % after REC +",
         {{A::pressMouse, 0, 31},
          {A::pauseWindow, 2, 3},
          {A::pauseWindow, 2, 50},
          {A::pauseBand, 0, 11},
          {A::dimmer, 3, 0},
          {A::recPlus, 0, 57},
          {A::blackoutWindow, 1, 35},
          {A::blackoutWindow, 3, 31}}},
        {"Lower blacked out in its window and released over Over and Top, then Snap's release ends",
         {{A::pressMouse, 2, 4},
          {A::pressMouse, 1, 39},
          {A::pressMouse, 0, 28},
          {A::blackoutWindow, 2, 55},
          {A::pressMouse, 0, 38},
          {A::pressWeb, 3, 7},
          {A::pressWeb, 3, 1}}},
        {"Lower stopped under Over's release, then Snap's MIDI press",
         {{A::pressMouse, 3, 0},
          {A::pressMouse, 0, 30},
          {A::pressMouse, 0, 15},
          {A::pressWeb, 0, 7},
          {A::pressWeb, 0, 1},
          {A::pressWeb, 0, 7},
          {A::pressWeb, 1, 30},
          {A::pressWeb, 1, 12},
          {A::pressMouse, 3, 10},
          {A::stop, 0, 32},
          {A::pressMidi, 3, 17}}},
        {"GO on an empty playback, Lower paused by its window and blacked out, then Top in the GO's playback",
         {{A::go, 0, 1},
          {A::pressMouse, 0, 33},
          {A::pauseWindow, 0, 17},
          {A::blackoutBand, 0, 47},
          {A::pressMouse, 2, 3}}},
        {"Lower lit by its B/O under the grand blackout, then Top's release ends",
         {{A::grandBlackout, 0, 1},
          {A::pressWeb, 0, 55},
          {A::pressMouse, 0, 1},
          {A::pressMouse, 2, 0},
          {A::pressWeb, 2, 17},
          {A::pressWeb, 3, 2},
          {A::pressWeb, 3, 3},
          {A::pressMouse, 0, 3},
          {A::blackoutBand, 0, 37}}},
        {"Top, then Lower in an older playback over it, then Over's release over both ends",
         {{A::rec, 0, 0},
          {A::pauseBand, 0, 0},
          {A::pressWeb, 2, 1},
          {A::pauseWindow, 2, 12},
          {A::pressMouse, 0, 8},
          {A::pressMidi, 1, 17},
          {A::rec, 0, 76}}},
        {"Lower over Snap blacked out, REC +, let go, played again by a window's Pause, then Top's release ends",
         {{A::pressMouse, 3, 2},
          {A::blackoutWindow, 3, 39},
          {A::pressMouse, 0, 11},
          {A::recPlus, 0, 1},
          {A::pressMouse, 0, 16},
          {A::pauseWindow, 3, 4},
          {A::pressMidi, 2, 12},
          {A::go, 0, 43}}},
        {"Lower pressed over Top and stopped dark, then Over's release ends onto Top",
         {{A::pressMouse, 2, 33},
          {A::blackoutBand, 0, 67},
          {A::blackoutBand, 0, 41},
          {A::pressWeb, 0, 0},
          {A::stop, 0, 32},
          {A::pressMidi, 1, 1},
          {A::go, 0, 65}}},
        {"Top stopped dark over Over and Lower, then Over's release ends",
         {{A::pressMouse, 0, 14}, {A::pressMidi, 1, 29}, {A::pressMouse, 2, 1}, {A::stop, 0, 21}}},
        {"Top kept for its REC +, moved onto its step under Lower's band B/O, then pressed again",
         {{A::pressMouse, 2, 41},
          {A::pressMidi, 2, 20},
          {A::recPlus, 0, 34},
          {A::pressMouse, 0, 0},
          {A::blackoutBand, 0, 21},
          {A::choosePlayback, 0, 36},
          {A::goToStep, 0, 7},
          {A::pressMouse, 2, 12}}},
        {"Top's release paused near its end while Lower chases on, then PAUSE again",
         {{A::pressMouse, 0, 0}, {A::beatRightClick, 0, 1}, {A::pressMidi, 2, 16}, {A::go, 0, 12}, {A::pauseBand, 0, 54},
          {A::pauseBand, 0, 20}}},
        {"Top paused on its way from the dark after STOP, REC + under Over's release, then its window's Pause",
         {{A::pressWeb, 2, 0},
          {A::stop, 0, 2},
          {A::pauseBand, 0, 0},
          {A::pauseBand, 0, 3},
          {A::pressWeb, 1, 22},
          {A::pressWeb, 1, 20},
          {A::pressMidi, 0, 1},
          {A::recPlus, 0, 27},
          {A::pauseWindow, 2, 67}}},
        {"Top released under the grand blackout past its time, paused, lit by B/O, then PAUSE again",
         {{A::grandBlackout, 0, 1},
          {A::pressWeb, 0, 1},
          {A::blackoutBand, 0, 12},
          {A::pressMouse, 2, 37},
          {A::pressMouse, 2, 60},
          {A::pauseBand, 0, 0},
          {A::blackoutBand, 0, 41},
          {A::pauseBand, 0, 10}}},
        {"Top released under the grand blackout past its time, paused, lit by B/O, then GO",
         {{A::grandBlackout, 0, 1},
          {A::pressWeb, 0, 1},
          {A::blackoutBand, 0, 12},
          {A::pressMouse, 2, 37},
          {A::pressMouse, 2, 60},
          {A::pauseBand, 0, 0},
          {A::blackoutBand, 0, 41},
          {A::go, 0, 30}}},
        {"Over released in its B/O, paused, run past its time, paused, lit by B/O, then its window's Pause",
         heldTwice({}, 17, A::pauseWindow, {A::pauseWindow, 0, 33})},
        {"the same, faded in, then GO", heldTwice({}, 40, A::pauseWindow, {A::go, 0, 33})},
        {"the same over Lower, by the band's PAUSE",
         heldTwice({{A::pressMouse, 0, 20}}, 40, A::pauseBand, {A::pauseBand, 0, 60})},
        // Over's release held late and run again, then the look beneath it
        // let go at once: the gap grew, and the few ticks left closed it
        // faster than the release's own slope.
        {"Over's release over Lower held late by MIDI's road, run again, then Release Page",
         {{A::pressWeb, 0, 3}, {A::pressMidi, 1, 33}, {A::pauseBand, 0, 20}, {A::pauseBand, 0, 0}, {A::releasePage, 0, 57}}},
        {"the same, run again by GO", {{A::pressWeb, 0, 3}, {A::pressMidi, 1, 33}, {A::pauseBand, 0, 20}, {A::go, 0, 0}, {A::releasePage, 0, 57}}},
        {"the same, Over pressed and let go with the mouse",
         {{A::pressWeb, 0, 3}, {A::pressMouse, 1, 3}, {A::pressMouse, 1, 33}, {A::pauseBand, 0, 20}, {A::pauseBand, 0, 0},
          {A::releasePage, 0, 57}}},
        {"Over's release from its whole look held late, run again by GO, then Lower let go by its button",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 36}, {A::pauseBand, 0, 20}, {A::go, 0, 0},
          {A::pressMouse, 0, 60}}},
    });
}

// Between two roads the desk is emptied: CLEAR ALL keeps a look that REC +
// wrote steps into, and every playback is let go of, those steps given up,
// as before a show changes. The next road then finds none of its channels
// left to the playback number it had: GO opens a new playback under it,
// and REC on Snap's playback took them as a look set live there, recorded
// dark, so that Snap pressed over Over put Over's channels out (220 -> 0).
// With the look blacked out on the band before its REC +, its B/O's hold
// on them stayed too.
TEST(OperatorRoads, aLookLetGoOfBetweenTwoRoadsLeavesTheNextItsChannels) {
    using A = Act;
    const std::vector<Action> next = {{A::go, 10, 47},        {A::pressWeb, 15, 52},  {A::rec, 21, 0},
                                      {A::pressWeb, 77, 31},  {A::pressMouse, 61, 43}, {A::pressMouse, 61, 16},
                                      {A::choosePlayback, 87, 3}, {A::pressMidi, 11, 15}, {A::pressMouse, 11, 2}};
    expectWrittenRoadsClean("abcd", {
        {"Top pressed, REC + in its fade in", {{A::pressMouse, 2, 9}, {A::recPlus, 0, 22}}},
        {"GO, Snap, REC, Over on, off and on, then Snap by MIDI and mouse", next},
        {"Top pressed, B/O on the band, REC +", {{A::pressMouse, 2, 9}, {A::blackoutBand, 0, 50}, {A::recPlus, 0, 22}}},
        {"the same road after it", next},
    });
}

// The Playback Dimmer scales what a playback puts out once, whatever comes
// after it: moved on a look paused in its fade in, it lands when the look
// runs again, not at another look's press (the pages' re-claim there) nor
// at a Release Page; REC + under it on a look of one step fades the look
// on to the recorded step when it plays again; moved during a release,
// paused or playing, it leaves the release going out as it was, through a
// go to step, GO and a B/O. Each keeps the stage without a cut (rules a
// and b).
TEST(OperatorRoads, aPlaybackDimmerScalesItsPlaybackOnceWhateverFollows) {
    using A = Act;
    expectWrittenRoadsClean("ab", {
        {"Top paused in its window at 75 %, then Snap's MIDI press",
         {{A::pressMouse, 2, 22}, {A::pauseWindow, 3, 20}, {A::dimmer, 3, 18}, {A::pressMidi, 3, 7}}},
        {"Top paused in its window at 75 %, then Over pressed and PAUSE",
         {{A::pressMouse, 2, 22}, {A::pauseWindow, 3, 20}, {A::dimmer, 3, 18}, {A::pressMouse, 1, 30}, {A::pauseBand, 0, 30}}},
        {"Top paused in its window at 50 %, then Release Page",
         {{A::pressMouse, 2, 22}, {A::pauseWindow, 3, 20}, {A::dimmer, 2, 18}, {A::releasePage, 0, 60}}},
        {"Over at 50 %, REC + in its fade in, then its window's Pause",
         {{A::pressWeb, 1, 0}, {A::dimmer, 2, 32}, {A::recPlus, 0, 33}, {A::pauseWindow, 3, 33}}},
        {"Over at 50 %, REC + in its fade in, then GO", {{A::pressWeb, 1, 0}, {A::dimmer, 2, 32}, {A::recPlus, 0, 33}, {A::go, 0, 40}}},
        // A go to step on a look paused before its dimmer moved: its levels
        // on stage were taken back by the new factor and stood above full.
        {"Over paused in its window, at 75 %, then go to step",
         {{A::pressMouse, 1, 38}, {A::pauseWindow, 3, 28}, {A::dimmer, 3, 6}, {A::goToStep, 1, 40}}},
        {"Over paused on the band, at 75 %, then go to step",
         {{A::pressMouse, 1, 38}, {A::pauseBand, 0, 28}, {A::dimmer, 3, 6}, {A::goToStep, 1, 40}}},
        {"Over over Lower, paused in its window, at 75 %, then go to step",
         {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 38}, {A::pauseWindow, 3, 28}, {A::dimmer, 3, 6}, {A::goToStep, 1, 40}}},
        {"Over paused in its window, at 25 %, then go to step",
         {{A::pressMouse, 1, 38}, {A::pauseWindow, 3, 28}, {A::dimmer, 1, 6}, {A::goToStep, 1, 40}}},
        {"Over at 75 %, then paused in its window, then go to step",
         {{A::pressMouse, 1, 38}, {A::dimmer, 3, 6}, {A::pauseWindow, 3, 28}, {A::goToStep, 1, 40}}},
        // Guards: a press takes over levels its own tick did not write (a
        // release's, the look it loads over), and goes on from them at the
        // dimmer it has now, whatever it played at before: a MIDI key's
        // velocity, 25 % on a playback left paused, 0 %.
        {"Over by MIDI, Lower, then Over pressed again",
         {{A::pressMidi, 1, 13}, {A::pressMouse, 0, 50}, {A::pressMouse, 1, 29}}},
        {"GO on nothing, Lower, Snap on and off, 25 %, PAUSE, window B/O twice, then Top",
         {{A::go, 0, 42}, {A::pressMouse, 0, 51}, {A::pressMouse, 3, 11}, {A::pressMouse, 3, 0}, {A::dimmer, 1, 36},
          {A::pauseBand, 0, 8}, {A::blackoutWindow, 1, 34}, {A::blackoutWindow, 1, 7}, {A::pressMouse, 2, 40}}},
        {"GO on nothing at 0 % under the grand blackout, Top, Snap, the grand blackout off, a step, then Over",
         {{A::grandBlackout, 0, 22}, {A::go, 0, 0}, {A::dimmer, 0, 72}, {A::pressMouse, 2, 19}, {A::pressMidi, 3, 16},
          {A::grandBlackout, 0, 2}, {A::stepForward, 0, 0}, {A::pressMouse, 1, 10}}},
        {"Over paused in its window, at 75 %, then GO",
         {{A::pressMouse, 1, 38}, {A::pauseWindow, 3, 28}, {A::dimmer, 3, 6}, {A::go, 0, 40}}},
        {"Over at 50 %, REC + in its fade in, then a step forward",
         {{A::pressWeb, 1, 0}, {A::dimmer, 2, 32}, {A::recPlus, 0, 33}, {A::stepForward, 0, 40}}},
        {"Top's release paused, 0 %, a go to step, then GO",
         {{A::pressMouse, 2, 54}, {A::pressMouse, 2, 2}, {A::pauseWindow, 2, 4}, {A::dimmer, 0, 1}, {A::goToStep, 1, 28}, {A::go, 0, 32}}},
        {"Top's release playing, 0 %, then GO", {{A::pressMouse, 2, 54}, {A::pressMouse, 2, 2}, {A::dimmer, 0, 5}, {A::go, 0, 40}}},
        {"Over's release over Lower at 0 %", {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 10}, {A::dimmer, 0, 40}}},
        {"Over at 50 % released, B/O on and off in its release",
         {{A::pressMouse, 1, 45}, {A::dimmer, 2, 5}, {A::pressMouse, 1, 10}, {A::blackoutBand, 0, 5}, {A::blackoutBand, 0, 40}}},
    });
}

// REC on a look blacked out records the stage as it stands, dark, into the
// step it stands on, and moves onto that step as REC does: B/O off brings
// back that step, dark, and nothing cuts when the look runs again. Given
// back as it stood before the B/O, the look came back lit over a step
// recorded dark, and its step's fade, run again by PAUSE, moved nothing for
// its time and then cut 255 -> 0 (rule a). The same with a window's B/O, a
// window's Pause, GO, REC +, a look with fade times and under a Playback
// Dimmer.
TEST(OperatorRoads, aLookRecordedUnderItsBlackoutComesBackAsItsRecordedStep) {
    using A = Act;
    expectWrittenRoadsClean("ab", {
        {"Snap (web), band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, window B/O, REC, window B/O off, band PAUSE",
         {{A::pressWeb, 63, 30}, {A::blackoutWindow, 68, 56}, {A::rec, 74, 40}, {A::blackoutWindow, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, band B/O, REC, B/O off, window Pause",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseWindow, 9, 61}}},
        {"Snap, band B/O, REC, B/O off, GO",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::go, 9, 61}}},
        {"Snap, band B/O, REC, PAUSE under the B/O, B/O off",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::pauseBand, 9, 10}, {A::blackoutBand, 12, 61}}},
        {"Snap, band B/O, REC +, B/O off, band PAUSE",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::recPlus, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Top, band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 2, 50}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap at 50 %, band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 63, 30}, {A::dimmer, 2, 10}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, band B/O, REC, a dimmer to 50 %, B/O off, band PAUSE",
         {{A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::dimmer, 2, 10}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
    });
}

// A look stepped out of its release in the dark of its own B/O stands on its
// step, its button on again: B/O off brings that step back. Over, pressed by
// MIDI (its note-off begins its release at once), blacked out, stepped on,
// lit and blacked out again by its window, let go by Release Page; Lower,
// pressed and let go, hands Over's channels back to its dark release; the
// Beat's right click (or a step forward) then lands Over on its one step at
// the very moment its B/O began. That read as a look that never moved, and
// B/O off gave back the release's dark: Over's button read on over channels
// 1-6 at 0 for good (rule c). Then the same with window B/O off and PAUSE,
// and on a road with no MIDI key (Top blacked out, let go by Release Page,
// run by PAUSE and stepped on); as guards, with GO, the dimmer, a go to
// step, or the grand blackout between.
TEST(OperatorRoads, aLookSteppedOutOfItsReleaseUnderItsBlackoutComesBackOnItsStep) {
    using A = Act;
    const std::vector<Action> upToTheStep = {{A::pressMidi, 1, 2},       {A::blackoutBand, 0, 0}, {A::stepForward, 0, 1},
                                             {A::blackoutWindow, 0, 7},  {A::blackoutWindow, 0, 2}, {A::releasePage, 0, 0},
                                             {A::pressWeb, 0, 6},        {A::pressMouse, 0, 1}};
    const auto road = [&upToTheStep](std::vector<Action> then) {
        std::vector<Action> all = upToTheStep;
        all.insert(all.end(), then.begin(), then.end());
        return all;
    };
    expectWrittenRoadsClean("abcd", {
        {"the Beat's right click, band B/O off", road({{A::beatRightClick, 0, 19}, {A::blackoutBand, 0, 54}})},
        {"the Beat's right click, window B/O off, band PAUSE",
         road({{A::beatRightClick, 0, 19}, {A::blackoutWindow, 0, 20}, {A::pauseBand, 0, 60}})},
        {"a step forward, band B/O off", road({{A::stepForward, 0, 19}, {A::blackoutBand, 0, 54}})},
        {"Top blacked out on the band, let go by Release Page, PAUSE, a step forward, its window's B/O off",
         {{A::go, 0, 61},
          {A::pressMouse, 2, 15},
          {A::beatRightClick, 0, 7},
          {A::blackoutBand, 0, 51},
          {A::pressMouse, 1, 77},
          {A::choosePlayback, 3, 2},
          {A::releasePage, 0, 38},
          {A::pauseBand, 0, 51},
          {A::stepForward, 0, 43},
          {A::pressMidi, 3, 41},
          {A::beatRightClick, 0, 50},
          {A::blackoutWindow, 1, 57}}},
        {"a step forward, band B/O off, GO", road({{A::stepForward, 0, 19}, {A::blackoutBand, 0, 20}, {A::go, 0, 80}})},
        {"the Beat's right click, dimmer at 50 %, band B/O off",
         road({{A::beatRightClick, 0, 19}, {A::dimmer, 2, 5}, {A::blackoutBand, 0, 60}})},
        {"the Beat's right click, go to step 1, band B/O off",
         road({{A::beatRightClick, 0, 19}, {A::goToStep, 0, 19}, {A::blackoutBand, 0, 60}})},
        {"the Beat's right click, band B/O off under the grand blackout",
         road({{A::beatRightClick, 0, 19}, {A::grandBlackout, 0, 20}, {A::blackoutBand, 0, 20}, {A::grandBlackout, 0, 60}})},
    });
}

// Lower, recorded into and let go by its MIDI key's note-off, is kept
// stopped for its unsaved steps; the operator runs it again from its window
// (or the band's PAUSE, or GO) while Over's release goes out over it, and
// pauses it in its fade in. Paused, it still counted as kept: its button
// went off and Over's release went on toward nothing (channels 1-6 at 0)
// until Lower ran again, when the release's share of it came in at once
// (0 -> 33); with GO, the release's share fell at the pause (61 -> 0). As a
// guard, Lower pressed while it stands paused. The same with Over, kept for
// the steps REC + wrote into it and run again by its window's Pause: standing
// lit on its step, it counted as standing nowhere, so Top's release (MIDI)
// went out toward dark over it, and jumped back up to it (57 -> 214) when
// Over's own press began its release.
TEST(OperatorRoads, aLookKeptForItsStepsAndRunAgainStandsOnStageWhenPaused) {
    using A = Act;
    const std::vector<Action> keptUnderOversRelease = {
        {A::pressMouse, 0, 29}, {A::rec, 0, 28},        {A::pressWeb, 1, 11}, {A::stop, 0, 29},
        {A::pressMidi, 0, 17},  {A::pressMouse, 1, 2}, {A::stop, 0, 2},      {A::releasePage, 0, 1}};
    const auto road = [&keptUnderOversRelease](std::vector<Action> then) {
        std::vector<Action> all = keptUnderOversRelease;
        all.insert(all.end(), then.begin(), then.end());
        return all;
    };
    expectWrittenRoadsClean("abcd", {
        {"its window's Pause three times",
         road({{A::pauseWindow, 0, 7}, {A::pauseWindow, 0, 4}, {A::pauseWindow, 0, 38}})},
        {"the band's PAUSE three times", road({{A::pauseBand, 0, 7}, {A::pauseBand, 0, 4}, {A::pauseBand, 0, 38}})},
        {"GO, then the band's PAUSE twice", road({{A::go, 0, 7}, {A::pauseBand, 0, 4}, {A::pauseBand, 0, 38}})},
        {"its window's Pause twice, then Lower pressed",
         road({{A::pauseWindow, 0, 7}, {A::pauseWindow, 0, 4}, {A::pressMouse, 0, 40}})},
        {"Over kept for its REC + steps, run again by its window's Pause, Top's release over it, Over pressed",
         {{A::pressMouse, 1, 31},
          {A::pressMouse, 2, 10},
          {A::pressMouse, 2, 2},
          {A::pauseWindow, 3, 16},
          {A::pauseWindow, 3, 49},
          {A::recPlus, 0, 7},
          {A::releasePage, 0, 12},
          {A::choosePlayback, 3, 37},
          {A::pauseWindow, 0, 39},
          {A::pressMidi, 2, 22},
          {A::pressMouse, 1, 28}}},
    });
    // And what the operator sees: Lower paused in its fade in stands lit,
    // its button on.
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    const RoadResult r = playRoad(
        d, {{A::pressMouse, 0, 29}, {A::rec, 0, 28}, {A::pressMidi, 0, 17}, {A::pauseWindow, 0, 7}, {A::pauseWindow, 0, 30}},
        "ab");
    ASSERT_TRUE(r.clean) << r.report;
    EXPECT_EQ(d.button(0)->property("state").toString(), QStringLiteral("on"));
    for (int ch = 7; ch <= 12; ++ch) EXPECT_GT(d.wire()[size_t(ch)], 0) << "channel " << ch;
}

// B/O off gives back the levels a playback had when it went dark only where
// it has not moved since. A chase that ran on in the dark can come round to
// the same step and count again, here after the Beat retimed its fades: the
// levels it had at the grand blackout (55, 4 s fades) were given back 5
// ticks into a 0.57 s fade, which went on from them and cut at its end
// (199 -> 240). Lower is pressed on a desk that a road before it (Lower and
// Over from the web, the Beat) left with an emptied playback running, which
// GO takes first: that is what lines the chase up with its old moment.
TEST(OperatorRoads, aChaseComingRoundToTheMomentOfItsBlackoutHasMoved) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Lower and Over from the web, the Beat's right click",
         {{A::pressWeb, 60, 30}, {A::pressWeb, 13, 44}, {A::beatRightClick, 28, 40}}},
        {"GO, Lower, the grand blackout, GO, the Beat's right click, Lower's window B/O off",
         {{A::go, 58, 47},
          {A::pressMouse, 16, 5},
          {A::grandBlackout, 92, 23},
          {A::go, 34, 37},
          {A::beatRightClick, 82, 16},
          {A::blackoutWindow, 49, 31}}},
    });
}

// What the operator sees at B/O off after that REC: the look's recorded
// step, dark, on the first tick and after PAUSE runs it again, and its
// button still on (the look stands, recorded dark).
TEST(OperatorRoads, bOOffAfterRecUnderTheBlackoutShowsTheRecordedStep) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    using A = Act;
    const std::vector<Action> upToBlackoutOff = {
        {A::pressWeb, 63, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 1}};
    RoadResult r = playRoad(d, upToBlackoutOff, "ab");
    ASSERT_TRUE(r.clean) << r.report;
    for (int ch = 10; ch <= 12; ++ch) EXPECT_EQ(d.wire()[size_t(ch)], 0) << "after B/O off, channel " << ch;
    std::vector<Action> thenPause = upToBlackoutOff;
    thenPause.back().wait = 79;
    thenPause.push_back({A::pauseBand, 9, 61});
    r = playRoad(d, thenPause, "ab");
    ASSERT_TRUE(r.clean) << r.report;
    for (int ch = 10; ch <= 12; ++ch) EXPECT_EQ(d.wire()[size_t(ch)], 0) << "after PAUSE, channel " << ch;
    EXPECT_EQ(d.button(snapLook)->property("state").toString(), QStringLiteral("on"));
}

// The band names the playback GO acts on and the step it stands at on the
// tick after the moments that turn it: a release's end that turns the band
// away while a look pressed since is shown by the tick, a release begun in a
// go to step's crossfade, and a choice from the band's list of the playback
// the frame named before a window's activation turned the band away.
TEST(OperatorRoads, theBandNamesItsPlaybackAndStepWhereReleasesTurnIt) {
    using A = Act;
    expectWrittenRoadsClean("d", {
        {"Over on and off by MIDI, then Lower pressed", {{A::pressMidi, 1, 39}, {A::pressMouse, 0, 4}}},
        {"Top released, then Over pressed", {{A::pressMouse, 2, 42}, {A::pressWeb, 2, 29}, {A::pressMouse, 1, 8}}},
        {"Over released in its go to step", {{A::pressMouse, 1, 1}, {A::goToStep, 2, 1}, {A::pressMouse, 1, 8}}},
        {"Lower kept for its REC + and released as Top came in, then Top chosen from the band's list",
         {{A::pressMouse, 1, 10},
          {A::pressMouse, 1, 11},
          {A::pressWeb, 0, 34},
          {A::pressMidi, 0, 20},
          {A::pressMouse, 0, 26},
          {A::recPlus, 0, 27},
          {A::pressMidi, 2, 0},
          {A::pressWeb, 0, 1},
          {A::choosePlayback, 3, 72}}},
        // A step forward took Over out of its release: the band kept the
        // "Programmer - 1" its release had read, over Over standing lit.
        {"Over by MIDI, the Beat's right click, Lower from the web, Release Page, a step forward",
         {{A::pressMidi, 1, 21}, {A::beatRightClick, 0, 5}, {A::pressWeb, 0, 22}, {A::releasePage, 0, 25}, {A::stepForward, 0, 2}}},
        // Over kept for its REC, released by its MIDI key and pressed again
        // from the web: played again, it kept the "Programmer - 1" it read
        // while kept.
        {"Over kept for its REC, Top on and off, Over by MIDI, then from the web",
         {{A::pressWeb, 1, 41}, {A::rec, 0, 63}, {A::pressWeb, 2, 16}, {A::pressWeb, 2, 26}, {A::pressMidi, 1, 34}, {A::pressWeb, 1, 15}}},
        // The emptied playback GO runs moved its step on the tick the MIDI
        // key's note-on and note-off played Snap's kept look and let it go:
        // its step ("1:0") was painted after Snap's, over the band naming Snap.
        {"Snap kept for its REC, GO on the playback Clear All emptied, Snap on and off by MIDI",
         {{A::pressWeb, 3, 29},
          {A::rec, 0, 32},
          {A::pressWeb, 1, 71},
          {A::clearAllBand, 0, 23},
          {A::go, 0, 41},
          {A::dimmer, 2, 6},
          {A::go, 0, 33},
          {A::pressMidi, 3, 6}}},
    });
}

// A step forward in a look's release over the chase puts the look up again
// and it stands there, its own: its button reads on over its look, not over
// the chase's (the pages took the pressed chase's channels again when told
// of the step, and the chase beneath lit them).
TEST(OperatorRoads, aLookSteppedBackOntoInItsReleaseKeepsItsChannels) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    using A = Act;
    const RoadResult r =
        playRoad(d, {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 10}, {A::stepForward, 0, 60}}, "ab");
    EXPECT_TRUE(r.clean) << r.report;
    Shell& s = d.shell();
    const int32_t over = s.shortcuts().findPlaybackOfButton(QStringLiteral("Over"));
    ASSERT_GT(over, 0) << "Over stands on its step, its button's";
    EXPECT_EQ(d.button(1)->property("state").toString(), QStringLiteral("on"));
    EXPECT_FALSE(d.button(1)->text().startsWith(QStringLiteral("FADING OUT")));
    const std::array<int, channels + 1> wire = d.wire();
    for (int ch = 1; ch <= 6; ++ch) {
        EXPECT_EQ(s.state.channelOwner[size_t(ch)], over) << ch;
        EXPECT_EQ(wire[size_t(ch)], looks[1].steps[0][size_t(ch - 1)]) << ch;
    }
}

// The band keeps the playback it names through another look's release: with
// Lower, Over and Top pressed, Over let go of and Top blacked out on the
// band, Over's release ends and the band still names Top with its B/O lit,
// so the next B/O brings Top back. At the release's end the band turned to
// the first playback in view ("1 - Lower", B/O white), and the next press
// blacked out Lower too: the whole stage dark. And a release begun by
// Release Page or Clear Current PB on a look the band names, blacked out
// there, names that look by its file ("2 - Over") while it runs and while
// it is held dark at its end, not "Programmer - 2".
TEST(OperatorRoads, theBandKeepsItsPlaybackThroughAnotherLooksRelease) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    RoadDesk d(dir.path());
    ASSERT_EQ(d.prepare(), "");
    Shell& s = d.shell();
    auto caption = [] { return ConsoleBand::engine()->run.allPlaybacksCaption; };
    using A = Act;
    RoadResult r = playRoad(d, {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 2, 35}}, "ab");
    ASSERT_TRUE(r.clean) << r.report;
    const int32_t top = s.shortcuts().findPlaybackOfButton(QStringLiteral("Top"));
    ASSERT_EQ(s.state.currentPlayback, top);
    runningDesk::click(d.button(1), QPoint(d.button(1)->width() / 2, 3)); // Over's release
    d.tick(2);
    d.band->cmdBlackOut->click();
    d.tick(60); // Over's 2 s release and its end
    EXPECT_EQ(s.state.currentPlayback, top);
    EXPECT_EQ(caption(), QStringLiteral("%1 - Top").arg(top));
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdBlackOut), 0) << "its B/O reads Top's blackout";
    d.band->cmdBlackOut->click();
    d.tick(2);
    const std::array<int, channels + 1> wire = d.wire();
    for (int ch = 1; ch <= 3; ++ch) EXPECT_EQ(wire[size_t(ch)], looks[2].steps[0][size_t(ch - 1)]) << "Top back, channel " << ch;

    struct Road {
        const char* what;
        std::function<void()> release;
    };
    const Road roads[] = {{"Clear Current PB", [&] { d.band->cmdCreateNew[1]->click(); }},
                          {"Release Page", [&] { loadedForm<frmTop>()->cmdReleasePage->click(); }}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        r = playRoad(d, {{A::pressMouse, 1, 45}}, "ab");
        ASSERT_TRUE(r.clean) << r.report;
        const int32_t over = s.shortcuts().findPlaybackOfButton(QStringLiteral("Over"));
        ASSERT_EQ(s.state.currentPlayback, over);
        d.band->cmdBlackOut->click();
        d.tick(2);
        road.release();
        d.tick(5);
        EXPECT_EQ(caption(), QStringLiteral("%1 - Over").arg(over)) << "in its release";
        d.tick(60);
        EXPECT_EQ(caption(), QStringLiteral("%1 - Over").arg(over)) << "held dark at its end";
        EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdBlackOut), 0);
    }
}
