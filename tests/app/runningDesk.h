#pragma once
// What the running-console tests share: the desktop's services with the
// operator's questions scripted, and a fake USB-to-DMX interface whose
// frames the tests read while they fire the refresh tick by hand.

#include "shell/shapeFile.h"
#include "shell/shell.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <typeinfo>
#include <vector>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class ConsoleBand;
class NewWhat;
class PaletteButton;
class frmPalettes;
struct clsEvent;
struct FakeFtdiDevice;
namespace console {
class Desk;
}

namespace runningDesk {

// Lets the console and the window manager work for ms milliseconds, as time
// passes for an operator who waits.
void letRun(int ms);

// A rectangle as "x,y wxh", for failure messages.
std::string rectText(const QRect& r);

// The desktop's services with scripted questions, a placement store of its
// own, timers that tick when told, a clock that moves when told, a fake USB
// driver, MIDI ports with no devices, no port I/O, device arrival, Art-Net
// or output clock, and a power layer that never reaches the computer.
PlatformServices scriptedServices();

// Plugs a fake interface set to universe 1 into the running console and
// opens the interfaces.
FakeFtdiDevice& attachInterface(Shell& s);
// The fake interface keeps every frame written to it; a run that reads the
// heap lets them go first, so that it measures the console, not the fake.
void forgetWrites(FakeFtdiDevice& port);

// Fires the refresh tick `ticks` times, 50 ms apart on the fake clock.
void runTicks(Shell& s, int ticks);

// The level the interface last sent on a channel of universe 1; -1 before
// any frame.
int lastLevel(const FakeFtdiDevice& port, int channel);

// Picks playback n from the console band's playback drop-down.
bool choosePlayback(ConsoleBand& band, int n);

// The running console started on a fresh program folder `folder` (seeded
// from resources) with `services` (scripted ones when none are given); a
// failed seeding is a failed expectation.
std::unique_ptr<console::Desk> startFresh(const QString& folder, std::optional<PlatformServices> services = std::nullopt);

// The running console started on a fresh program folder `folder` (seeded
// from resources) with `services` (scripted ones when none are given), its
// empty show saved as `showFile`; a failed step is a failed expectation.
std::unique_ptr<console::Desk> startWithSavedShow(const QString& folder, const QString& showFile,
                                                  std::optional<PlatformServices> services = std::nullopt);

// Plays the page button `face` with a click, adds a step with REC + (channel
// 2 at 90) on its playback while it plays, and clears all: the playback,
// kept with two steps nobody saved, is left in `kept`. Use with
// ASSERT_NO_FATAL_FAILURE.
void keepButtonWithUnsavedStep(Shell& s, ConsoleBand& band, QWidget* face, int32_t& kept);

// Patches `count` fixtures of a shipped profile (resources/Fixtures/Generic)
// at `start` as the patch window does; the first fixture's number.
int32_t patchShipped(Shell& s, const QString& file, int32_t start, int32_t count);

// The long-show road: four RGB pars and two moving heads patched, the
// button pages shown, a three-step chase recorded on playback 1 with the
// band (fades of 0.2 s, no hold) and started with GO and Auto GO when
// `play`; false when a step of the road failed.
bool startChaseOnPlaybackOne(Shell& s, ConsoleBand& band, bool play = true);

// What ticks as playStepChanges lets time pass: the refresh tick alone, or
// every running timer of the console as on the desk (the refresh tick, then
// each other one as often as its interval comes round: the schedule's clock,
// the audio trigger's, the windows' own).
enum class Ticking { refreshOnly, everyTimer };

// Fires the refresh tick (and lets the windows update) until playback 1 has
// changed step `changes` times; false when it stood still for 400 ticks.
bool playStepChanges(Shell& s, int changes, Ticking ticking = Ticking::refreshOnly);

// Triggers the entry of that caption in the main window's menus and lets
// the window it opens come up; false, with why in `failed`, when the entry
// is missing or disabled.
bool triggerMainMenuEntry(console::Desk& desk, const char* entry, QString& failed);

// Every window that a timer or the refresh tick repaints, open as the
// operator opens them: the scheduler with its clock started, the audio
// trigger with its beat emulated at the tempo (one tap), the pars as a
// 2 x 2 pixel matrix in the matrix window with a colour effect playing on
// playback 2, the 3D view, the DMX output monitor, both submaster windows,
// the fog controller with timed fog on and the palettes (the top bar's clock
// and the console band are always shown). Needs the long-show road's pars
// (startChaseOnPlaybackOne); the step that failed, empty when all opened.
QString openEveryWindowATimerRepaints(console::Desk& desk, ConsoleBand& band);

// Shows the button pages with their buttons loaded and page 1 in front; that
// page's name, empty when the show has none.
QString showFirstPage(Shell& s);

// Records a one-step look on playback n with the band (dimmer channels
// 1..levels.size() at those levels, playback n owning the lit ones) and files
// it as a "Manual Start" button of the shown page; false when a window of
// the road is missing.
bool fileLookAsButton(ConsoleBand& band, int n, const QString& name, const std::vector<int>& levels);
// The same with several steps, each a look as above, filed with the
// properties window's start option `start` (0 "Auto Start", 2 "Manual Start").
bool fileStepsAsButton(ConsoleBand& band, int n, const QString& name, const std::vector<std::vector<int>>& steps,
                       int start);

// A look as the operator files it: its steps recorded on its playback with
// the band, then its properties set and saved as a page button.
struct FiledLook {
    const char* name;
    int playback;                        // the playback it is recorded on
    std::vector<std::vector<int>> steps; // levels of dimmer channels 1.. per step
    float fade;                          // step fade up and down, seconds
    float fadeIn, release;               // from the properties window; < 0: none
    int start;                           // 0 "Auto Start", 2 "Manual Start"
    int note;                            // its learnt MIDI note
};
// The channels a look holds (a level above 0 in some step).
bool holds(const FiledLook& l, int ch);
// Records and files each look on dimmer channels 1..channels, then CLEAR
// ALL; empty when all went, else the step that failed.
std::string fileLooks(Shell& s, ConsoleBand& band, std::span<const FiledLook> looks, int channels);

// The pages shown, a one-step look filed as the button `name` of page 1 (as
// fileLookAsButton on playback 1), then CLEAR ALL and page 1 shown again;
// the button's index on the page, 0 when a step failed.
int32_t fileLookAndClearAll(Shell& s, ConsoleBand& band, const QString& name, const std::vector<int>& levels);

// The patch window as the top bar's Patch menu opens it, with the shipped
// profile `profile` (resources/Fixtures/Generic) loaded in the profile
// editor; null when a window of the road is missing.
NewWhat* openPatchWindow(Shell& s, const QString& profile);

// The band's "Save Changes as Button" for the playback shown: the button
// named `name`, started as the properties window's start option `start`
// (0 "Auto Start", 2 "Manual Start"); false when that window is missing.
bool saveChangesAsButton(ConsoleBand& band, const QString& name, int start);

// Every service of src/shell/services as the running wiring holds it: its
// class name, the base's type and the type of what is registered (the base
// itself when nothing is).
struct RegisteredService {
    QString name;
    const std::type_info* base;
    const std::type_info* registered;
};
std::vector<RegisteredService> registeredServices(Shell& s);

// A left click (press and release) at a point of a widget.
void click(QWidget* w, QPoint at);
// A right click (press and release) near a widget's top left corner.
void rightClick(QWidget* w);
// A key typed (pressed and let go) on a widget.
void typeKey(QWidget* w, int qtKey, const QString& text);
// Chooses the enabled entry of that text in the next context menu that pops up.
constexpr int menuTries = 200;
void chooseFromNextMenu(const QString& entry, int triesLeft = menuTries);

// Lets the console's events run until `done` answers true or ms milliseconds
// passed; the last answer.
bool pumpUntil(const std::function<bool()>& done, int ms);
// A port on 127.0.0.1 that nothing listens on now; 0 when none was found.
int32_t freeLoopbackPort();
// One HTTP GET of `target` on 127.0.0.1:port, on a fresh connection; the
// whole answer, empty when none came while the bytes still came.
QByteArray httpGet(quint16 port, const QByteArray& target);

// The entry of a menu bar's menus with that text; null when there is none.
QAction* menuBarEntry(QMenuBar* bar, const QString& text);

// Every entry of a menu, those of its submenus included; no separators.
QList<QAction*> menuEntries(QMenu* menu);

// Stores `shape` as Shapes/<name>.YSH in the program folder; its path, or the
// empty text when it could not be written.
QString storeShape(Shell& s, const QString& name, const shapeFile::Shape& shape);

// The tile of the stored shape `name` on the palette window's shown M FX
// page (among the shipped shapes); null when the page shows none.
PaletteButton* shapeTile(frmPalettes& palette, const QString& name);

// Playback 1 records and plays a step of its own, then runs the stored shape
// "Swing" (two points, speed 50, full size) as a movement macro on `fixture`.
// The event sent is left in `sent` when given. Use with ASSERT_NO_FATAL_FAILURE.
void swingOnPlaybackOne(Shell& s, int32_t fixture, clsEvent* sent = nullptr);

} // namespace runningDesk
