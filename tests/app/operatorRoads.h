#pragma once
// Random and written roads of operator actions on the running console: eight
// looks filed as buttons on a page (two chases and six looks stacked over
// them on shared channels, most with fade in and release times), pressed
// with the mouse, MIDI (a key struck and held a tick, or held down and let
// go as two actions) and the web remote, driven with the band, the
// playback windows, the top bar, the main menu, the grand master and the
// programmer at random moments (mid-fade, paused, mid-release, with three
// and four releases stacked). After every tick the wire is read and held to
// what an operator expects of a stage (see Checker in operatorRoads.cpp):
//   (a) no channel moves in one tick more than the largest step of the fades
//       acting on it at that moment (its owner's look, and, where that look
//       fades in or is released, the looks beneath it), unless the operator
//       asked for a jump on that tick;
//   (b) a blacked-out playback lights nothing, nor does the grand blackout
//       but for a playback whose own B/O the operator turned off under it;
//       and (with "=" among the rules) once no B/O stands, the wire is
//       exactly that of the same road played on a second desk beside it
//       without the B/O presses, until an action acts on another playback
//       on each desk (a release held dark at its end by its B/O keeps the
//       band and its place in view; without the B/O it ended);
//   (c) a button that reads on has its look on stage, a press lights the
//       look of the button pressed, no look lights with its button off, a
//       paused look never moves unless acted on, and nothing plays once
//       every button is off;
//   (d) the band shows the playback GO acts on: its number, its step, its
//       PAUSE and its B/O.
// A road that breaks a rule is reported with its seed, its actions and the
// last ticks of the wire, and is played again from the seed:
//   VARNEL_ROADS_SEED=<first road> VARNEL_ROADS_COUNT=<roads> appRoadsTests
// Every road after the first starts on the same desk, emptied: the roads of
// one run are played again exactly by the same seed and count, and one road
// alone by its own seed with count 1. tools/roads.sh runs many.

#include "runningDesk.h"

#include <QByteArray>

#include <array>
#include <map>
#include <optional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ConsoleBand;
class FakeMidiPorts;
class QProcess;
class QTemporaryDir;
struct FakeFtdiDevice;
class FakePrompts;
class frmSequenceShortcuts;
class QPushButton;
namespace console {
class Desk;
}

namespace roads {

constexpr int channels = 12;
constexpr int ticksPerSecond = 20;

using Look = runningDesk::FiledLook;
constexpr size_t lookCount = 8;
// The show's buttons, by the index the roads' presses name them with.
extern const std::array<Look, lookCount> looks;
constexpr size_t snapLook = 3;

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
    clearCurrent,
    newPlayback,
    grandMaster,
    programmingMode,
    playbackMode,
    program,
    saveAsButton,
    releaseProgrammer,
    // A learnt MIDI key struck and held down (velocity 100), and let go
    // (velocity 0), as two actions: the look plays at the key's velocity
    // for as long as the key is held.
    keyDownMidi,
    keyUpMidi,
    count
};

// A MIDI press's argument from this on holds its key down for its
// hundreds in ticks (the look is the argument's rest, as for any press).
constexpr int midiHeldTicks = 100;

// A window's Pause from this argument on is a mouse click where its Pause
// shows, the playback windows maximized (the playback is the argument's
// rest by position in view, as for any window's action).
constexpr int byMouseInMaximizedWindows = 100;

struct Action {
    Act act;
    int arg = 0;  // the button, the playback (by position), the step, the dimmer, the fixtures
    int wait = 0; // ticks after it
};

// The road of one seed.
std::vector<Action> roadOf(uint32_t seed);
// The road numbered and described, one action a line.
std::string describe(const std::vector<Action>& road);
// The road as VARNEL_ROADS_ROAD takes it: action:argument:wait,...
std::string writtenOut(const std::vector<Action>& road);
// The road written out as above; empty when it is not one.
std::vector<Action> readRoad(const std::string& written);

int envNumber(const char* name, int fallback);

class DeskBeside;

// The running console with the buttons filed on page 1 (Stack mode), each
// learnt on a MIDI note, the web remote serving on loopback and a
// USB-to-DMX interface whose frames are the wire.
class RoadDesk {
public:
    // `beside`: a second desk in a process of its own plays every road
    // beside this one, without the B/O presses (rule b).
    RoadDesk(const QString& folder, bool beside);
    ~RoadDesk();
    Shell& shell();
    FakePrompts& prompts();
    frmSequenceShortcuts& pages();
    QPushButton* buttonNamed(const QString& name);
    QPushButton* button(size_t look);
    int32_t index(size_t look);
    // The number the web remote gives the look's button; empty when it
    // shows none of that name.
    QByteArray webButtonId(size_t look);
    // Patches, records, files and learns; empty when all went, else the step
    // that failed.
    std::string prepare();
    // Everything let go of, as between two roads: every playback unloaded
    // (steps nobody saved given up), the buttons the roads saved deleted,
    // the grand blackout off, the grand master full, Playback Mode, page 1.
    void empty();
    void tick(int n);
    // The levels of the last frame on the wire (channels 1..12; 0 unused).
    std::array<int, channels + 1> wire();

    QString folder;
    std::unique_ptr<console::Desk> desk;
    FakeMidiPorts* ports = nullptr;
    FakeFtdiDevice* port = nullptr;
    ConsoleBand* band = nullptr;
    int32_t webPort = 0;
    int saves = 0;       // configurations saved under a new name
    int savedButtons = 0; // buttons saved by "Save Sequence As Button"
    bool programmed = false; // the programmer set levels since the last emptying
    int32_t freshPause = 0, freshBlackout = 0;
    int heldNote = 0, heldTicks = 0; // a MIDI key held down, and the ticks till it lets go
    std::unique_ptr<DeskBeside> beside;
};

// A desk on a fresh program folder of its own, prepared; `failed` holds the
// step of the preparation that failed, empty when all went.
struct FreshRoadDesk {
    explicit FreshRoadDesk(bool beside);
    ~FreshRoadDesk();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<RoadDesk> desk;
    std::string failed;
};

struct RoadResult {
    bool clean = true;
    std::string rule;   // the first rule broken, "(a)" .. "(d)", and its first words
    std::string report; // what broke it, the road and the wire before
};

// Plays a road on the desk from an emptied stage (and beside it, when the
// desk has a second one and "=" is among the rules); the first tick that
// broke a rule is reported. `rules` narrows the rules checked (all,
// "abcd=", unless given or VARNEL_ROADS_RULES narrows them).
RoadResult playRoad(RoadDesk& d, const std::vector<Action>& road, const char* rules = nullptr);
// The shortest road left of a failing one that still breaks the same rule.
RoadResult shortestRoad(RoadDesk& d, std::vector<Action> road, const std::string& rule);
// A road that breaks a rule on today's console for a fault known and not
// mended yet: the rule it breaks ("(b)") and what it finds. Played as any
// road and expected to break that rule; once the fault is mended it runs
// clean and the run says so, and the mark goes.
struct KnownFault {
    const char* rule;
    const char* fault;
};
// Plays `count` roads from `seed` on the desk, each failing road reported
// (with the shortest road left of it when `shorten`), the seeds in `known`
// held to their known fault; answers how many ran clean.
int playRun(RoadDesk& d, uint32_t seed, int count, bool shorten, const std::map<uint32_t, KnownFault>& known = {});

struct WrittenRoad {
    const char* road;
    std::vector<Action> actions;
    std::optional<KnownFault> known = std::nullopt;
};
// Plays each road once on one desk, held to the rules named (a road with a
// known fault to that fault).
void expectWrittenRoadsClean(const char* rules, const std::vector<WrittenRoad>& roads);

// The second desk's side: plays each road it is given without the B/O
// presses and answers with its wire, tick by tick, until its input ends.
void serveBeside();

} // namespace roads
