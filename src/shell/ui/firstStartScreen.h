#pragma once
// The screen of a first start, and the tool windows a start brings back.
//
// A console that was never placed opens with the top bar, the main window's
// console band, the playback frame and the fixture layout side by side on
// the screen (the button pages in the layout's place in playback mode), none
// covering another, each with its title bar on the screen. Tool windows
// (palettes, strobe, audio trigger, fog, the fixture list) open at a start
// only when they were open when the console was last quit.

#include <QRect>
#include <QStringList>

class QObject;
class QWidget;

namespace firstStartScreen {

// The object names of the two bars across the screen's top: the top bar
// and, under it, the main window's console band.
const QStringList& barWindows();

// The object names of the windows of the first-start screen, the bars first.
const QStringList& screenWindows();

// True when none of those windows has a stored place (a first start).
bool neverPlaced();

// Places those windows (the ones that exist) inside `area`, frames
// included: the top bar and the main window across the top at their own
// heights, below them the frame on the left and, on the right, the layout
// or the button pages with the fixture list beside them. A window named in
// `keep` stays where it is (it took its stored place) and the others are
// placed around the share it would have had, unless it would cover one of
// them there: then it takes its share too.
void arrange(const QRect& area, const QStringList& keep = {});

// Places one window of that screen (by its name) where arrange() would
// put it among the others.
void placeInShare(QWidget* w, const QRect& area);

// arrange() now, and again once the window manager has framed the windows
// (their title bars and borders are known only then); `context` ends the
// wait. Its end is the arrangement windowPlaces::screenArranged() reports.
void arrangeOnceFramed(const QRect& area, const QStringList& keep, QObject* context);

// The windows of that screen that took a stored place of their own at this
// start; a later start arranges the others around them, since they have no
// stored place to go back to and would open on top of the console.
QStringList restoredPlaces();

// Writes, for every tool window, whether it is open now; read back by the
// next start.
void rememberToolWindows();

} // namespace firstStartScreen
