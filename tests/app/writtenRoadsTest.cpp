// Written roads of operator actions on the running console: the roads where
// releases, blackouts, the Playback Dimmer, REC and the band broke a rule of
// the stage before, each played again and held to it (see operatorRoads.h
// for the show and the rules).

#include "operatorRoads.h"

#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmTop.h"
#include "shell/ui/windowRegistry.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace roads;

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
// run again (it came back at its look of before the blackout); and a
// release over a look paused on its step in a hidden window, that look let go
// in it.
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
    expectWrittenRoadsClean("ab=", {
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
        // Still, struck by MIDI and stepped onto its step, stands paused in a
        // window nobody showed: Over's release over it follows it, and
        // follows it down when Still is let go in that release.
        {"Over's release over Still stepped onto its step, held and run on, then Still let go from the web",
         {{A::pressMidi, 4, 0}, {A::stepForward, 0, 8}, {A::pressMidi, 1, 7}, {A::pauseBand, 0, 11}, {A::pauseBand, 0, 11},
          {A::pressWeb, 4, 31}}},
        {"the same without the hold", {{A::pressMidi, 4, 0}, {A::stepForward, 0, 8}, {A::pressMidi, 1, 20}, {A::pressWeb, 4, 40}}},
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
        // Three and four looks stacked on channels 4-6 and released one
        // after the other: when one release ended, the two left re-paired
        // and one jumped (13 -> 98).
        {"Still, Mid and Rise stacked, then released in the order pressed",
         {{A::pressMouse, 4, 30}, {A::pressMouse, 6, 30}, {A::pressMouse, 5, 70}, {A::pressMouse, 4, 2},
          {A::pressMouse, 6, 2}, {A::pressMouse, 5, 100}}},
        {"Still, Over and Top stacked, then released in the order pressed",
         {{A::pressMouse, 4, 30}, {A::pressMouse, 1, 30}, {A::pressMouse, 2, 40}, {A::pressMouse, 4, 2},
          {A::pressMouse, 1, 2}, {A::pressMouse, 2, 100}}},
    });
}

// A chase paused under three looks whose presses and releases cross it
// stands still: it moved with nothing done to it, as the road that found
// it played.
TEST(OperatorRoads, aChasePausedUnderLooksPressedAndReleasedStandsStill) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Wave, Still, Wave again, Mid and Over, then PAUSE",
         {{A::pressWeb, 7, 40}, {A::pressMouse, 4, 11}, {A::pressWeb, 7, 20}, {A::pressWeb, 6, 11}, {A::pressWeb, 1, 10},
          {A::pauseBand, 9, 55}}},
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
    const std::vector<Action> next = {{A::go, 10, 47},        {A::pressWeb, 3, 52},  {A::rec, 21, 0},
                                      {A::pressWeb, 1, 31},  {A::pressMouse, 1, 43}, {A::pressMouse, 1, 16},
                                      {A::choosePlayback, 87, 3}, {A::pressMidi, 3, 15}, {A::pressMouse, 3, 2}};
    expectWrittenRoadsClean("abcd=", {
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
    expectWrittenRoadsClean("ab=", {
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
    expectWrittenRoadsClean("ab=", {
        {"Snap (web), band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, window B/O, REC, window B/O off, band PAUSE",
         {{A::pressWeb, 3, 30}, {A::blackoutWindow, 68, 56}, {A::rec, 74, 40}, {A::blackoutWindow, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, band B/O, REC, B/O off, window Pause",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseWindow, 9, 61}}},
        {"Snap, band B/O, REC, B/O off, GO",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::go, 9, 61}}},
        {"Snap, band B/O, REC, PAUSE under the B/O, B/O off",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::pauseBand, 9, 10}, {A::blackoutBand, 12, 61}}},
        {"Snap, band B/O, REC +, B/O off, band PAUSE",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::recPlus, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Top, band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 2, 50}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap at 50 %, band B/O, REC, B/O off, band PAUSE",
         {{A::pressWeb, 3, 30}, {A::dimmer, 2, 10}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
        {"Snap, band B/O, REC, a dimmer to 50 %, B/O off, band PAUSE",
         {{A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::dimmer, 2, 10}, {A::blackoutBand, 12, 79}, {A::pauseBand, 9, 61}}},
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
    expectWrittenRoadsClean("abcd=", {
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
    expectWrittenRoadsClean("abcd=", {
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
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    const RoadResult r = playRoad(
        d, {{A::pressMouse, 0, 29}, {A::rec, 0, 28}, {A::pressMidi, 0, 17}, {A::pauseWindow, 0, 7}, {A::pauseWindow, 0, 30}},
        "ab=");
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
    expectWrittenRoadsClean("abcd=", {
        {"Lower and Over from the web, the Beat's right click",
         {{A::pressWeb, 0, 30}, {A::pressWeb, 1, 44}, {A::beatRightClick, 28, 40}}},
        {"GO, Lower, the grand blackout, GO, the Beat's right click, Lower's window B/O off",
         {{A::go, 58, 47},
          {A::pressMouse, 0, 5},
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
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    using A = Act;
    const std::vector<Action> upToBlackoutOff = {
        {A::pressWeb, 3, 30}, {A::blackoutBand, 68, 56}, {A::rec, 74, 40}, {A::blackoutBand, 12, 1}};
    RoadResult r = playRoad(d, upToBlackoutOff, "ab=");
    ASSERT_TRUE(r.clean) << r.report;
    for (int ch = 10; ch <= 12; ++ch) EXPECT_EQ(d.wire()[size_t(ch)], 0) << "after B/O off, channel " << ch;
    std::vector<Action> thenPause = upToBlackoutOff;
    thenPause.back().wait = 79;
    thenPause.push_back({A::pauseBand, 9, 61});
    r = playRoad(d, thenPause, "ab=");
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
    FreshRoadDesk fresh(false);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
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

// STOP on a look stacked over others: the look stopped keeps its channels,
// dark, and a look beneath it that stands nowhere on stage now (every one of
// its channels dark under it) goes with it, its button off, where it read
// on over a dark look. Snap (10-12) under Lower, Top (1-3) under Over, Rise
// (4-6) under Still, the look beneath playing, paused, fading in, blacked
// out or in its own release; and what follows: GO, PAUSE and a press of
// either button, Release Page, Clear Current PB.
TEST(OperatorRoads, aLookStoppedOverAnotherTakesTheLookItHidesWithIt) {
    using A = Act;
    const auto snapUnderLowerStopped = [](std::vector<Action> after) {
        std::vector<Action> road{{A::pressWeb, 67, 31}, {A::pressWeb, 0, 36}, {A::stop, 14, 32}};
        road.insert(road.end(), after.begin(), after.end());
        return road;
    };
    expectWrittenRoadsClean("abcd=", {
        {"Snap, Lower over it from the web, STOP", snapUnderLowerStopped({})},
        {"Top, Over over it from the web, STOP", {{A::pressMouse, 74, 75}, {A::pressWeb, 49, 19}, {A::stop, 94, 10}}},
        {"Rise, Still over it, STOP", {{A::pressWeb, 5, 40}, {A::pressWeb, 4, 30}, {A::stop, 0, 40}}},
        {"Rise fading in, Still over it, STOP", {{A::pressWeb, 5, 8}, {A::pressWeb, 4, 30}, {A::stop, 0, 40}}},
        {"Rise paused, Still over it, STOP",
         {{A::pressWeb, 5, 40}, {A::pauseBand, 0, 5}, {A::pressWeb, 4, 30}, {A::stop, 0, 40}}},
        {"Rise blacked out, Still over it, STOP, Rise's B/O off",
         {{A::pressWeb, 5, 40}, {A::blackoutBand, 0, 5}, {A::pressWeb, 4, 30}, {A::stop, 0, 40}, {A::blackoutWindow, 0, 40}}},
        {"Rise in its release, Still over it, STOP",
         {{A::pressWeb, 5, 40}, {A::pressWeb, 4, 10}, {A::pressMouse, 5, 5}, {A::stop, 0, 60}}},
        {"... then GO", snapUnderLowerStopped({{A::go, 0, 60}})},
        {"... then PAUSE", snapUnderLowerStopped({{A::pauseBand, 0, 60}})},
        {"... then Lower's button", snapUnderLowerStopped({{A::pressMouse, 0, 60}})},
        {"... then Snap's button", snapUnderLowerStopped({{A::pressMouse, 3, 60}})},
        {"... then Snap's button and GO", snapUnderLowerStopped({{A::pressMouse, 3, 20}, {A::go, 0, 60}})},
        {"... then Release Page", snapUnderLowerStopped({{A::releasePage, 0, 60}})},
        {"... then Clear Current PB", snapUnderLowerStopped({{A::clearCurrent, 0, 60}})},
    });
}

// The programmer's levels on a new playback, recorded by REC + and stopped:
// PAUSE runs the look again from the dark over its step's time. REC + from
// no step had left the look in the slot before the first step, and the fade
// from there moved nothing for a second and then landed it (0 -> 255).
TEST(OperatorRoads, aLookRecordedByRecPlusAndStoppedRunsAgainFromTheDark) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"NEW Playback, the programmer's levels Full on 2-5, REC +, STOP, PAUSE",
         {{A::newPlayback, 0, 2}, {A::program, 229, 2}, {A::recPlus, 11, 39}, {A::stop, 57, 30}, {A::pauseBand, 98, 73}}},
    });
}

// A step forward in a look's release over the chase puts the look up again
// and it stands there, its own: its button reads on over its look, not over
// the chase's (the pages took the pressed chase's channels again when told
// of the step, and the chase beneath lit them).
TEST(OperatorRoads, aLookSteppedBackOntoInItsReleaseKeepsItsChannels) {
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    using A = Act;
    const RoadResult r =
        playRoad(d, {{A::pressMouse, 0, 30}, {A::pressMouse, 1, 45}, {A::pressMouse, 1, 10}, {A::stepForward, 0, 60}}, "ab=");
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

// A release held late (PAUSE) and run again goes on at its own slope when
// the look beneath it comes up meanwhile: Lower blacked out on the band,
// Over pressed and let go by its MIDI key over it (its release goes out
// toward Lower's dark), held near its end and run again, then Lower's B/O
// undone in its window. The rest of the release was lengthened only where
// the look beneath fell away; where it rose, the few ticks left closed the
// gap at four times the release's slope (49 -> 75 -> 101 -> 128 on channel
// 1). Held to every rule but the desk beside it: a release held over a
// blacked-out look holds the level it had followed the mask down to, and
// keeps it when the mask goes (49 where 174 without the B/O presses).
TEST(OperatorRoads, aHeldReleaseRunAgainKeepsItsSlopeWhereTheLookBeneathComesUp) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Lower blacked out, Over by MIDI over it, held late, run again, Lower's window B/O off",
         {{A::pressWeb, 0, 3},
          {A::blackoutBand, 0, 10},
          {A::pressMidi, 1, 33},
          {A::pauseBand, 0, 20},
          {A::pauseBand, 0, 0},
          {A::blackoutWindow, 0, 57}}},
    });
}

// A step picked from the Scene List during a look's own release is the step
// the look stands on: a step forward then takes it out of its release onto
// the step after the one picked. Wave (two steps) released, step 1 picked,
// a step forward: Wave stands on step 2. The pick moved only the band's
// step, and the step forward put up step 1 again. Picking step 2 wraps round
// to step 1.
TEST(OperatorRoads, aStepPickedInAReleaseIsTheStepTheLookGoesOnFrom) {
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    using A = Act;
    constexpr size_t wave = 7;
    for (const int picked : {1, 2}) {
        SCOPED_TRACE("step " + std::to_string(picked) + " picked");
        const RoadResult r = playRoad(d,
                                      {{A::pressMouse, int(wave), 40},
                                       {A::pressMouse, int(wave), 5},
                                       {A::goToStep, picked - 1, 5},
                                       {A::stepForward, 0, 30}},
                                      "abcd=");
        EXPECT_TRUE(r.clean) << r.report;
        const std::vector<int>& after = looks[wave].steps[size_t(picked % 2)];
        const std::array<int, channels + 1> wire = d.wire();
        for (int ch = 4; ch <= channels; ++ch) EXPECT_EQ(wire[size_t(ch)], after[size_t(ch - 1)]) << "channel " << ch;
    }
}

// The programmer's Release of every fixture in a look's fade in stops the
// look dark where it stands; run again it fades in from the dark over its
// step's whole time, by PAUSE (the counts of the fade it left ended the new
// one short and cut there, 159 -> 220; or it went on from the levels it had
// before the Release and came down to its step in one frame, 253 -> 220)
// and by GO (the fade from the look on stage it stood in put its step up at
// once, 0 -> 220); and the band's PAUSE, lit over it paused, goes out with
// it. So does a chase stopped so on its step (its next step landed in one
// frame).
TEST(OperatorRoads, aLookTheProgrammersReleaseStoppedRunsAgainFromTheDark) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over, the Release in its fade in, PAUSE", {{A::pressMouse, 1, 10}, {A::releaseProgrammer, 0, 5}, {A::pauseBand, 0, 60}}},
        {"Over, the Release in its fade in, GO", {{A::pressMouse, 1, 10}, {A::releaseProgrammer, 0, 5}, {A::go, 0, 60}}},
        {"Over paused on the band, the Release, PAUSE",
         {{A::pressMouse, 1, 10}, {A::pauseBand, 0, 5}, {A::releaseProgrammer, 0, 5}, {A::pauseBand, 0, 60}}},
        {"Lower, the Release in its fade, PAUSE",
         {{A::pressMouse, 0, 10}, {A::releaseProgrammer, 0, 5}, {A::pauseBand, 0, 60}}},
    });
}

// The programmer's levels in a stack of looks move only with a fade, where
// another look's press, release or step touches them:
// - a look set in the programmer on a new playback, recorded and saved as a
//   button, lies beneath the looks pressed over it, as a look loaded from
//   that file does (a release over it fades to it): a release over it faded
//   its channels out as over a look only recorded, and the pages' re-claim
//   from its file lit them again at a later release's end (Mid's), in one
//   frame (0 -> 255);
// - a level set live on a look's channel stands where it was set until the
//   operator moves it: the pages' re-claim at another look's release end
//   (Over's) wrote the look's level over it (0 -> 190 under Wave);
// - channels the programmer's Release put to rest are no look's until it is
//   loaded again: the re-claim at Over's release end lit Wave's levels there
//   again at once (0 -> 152), and the re-claim of a playback the programmer
//   altered (from its own levels) lit what REC had recorded there at Mid's
//   release end (0 -> 255), and the Full set into Lower at the end of Wave's
//   release, which had faded them to nothing beneath (0 -> 255: the pages
//   re-claim before the release lets go of its channels);
// - the programmer's 0 set over a saved look with a new playback current
//   stands when that playback is cleared: the pages' re-claim of the saved
//   look from its file wrote its level over it (0 -> 255), the channel
//   being marked live only where the current playback runs;
// - a look pressed while the programmer's levels stand in the playback it
//   loads into takes them out over its own time: Snap's 0 s (the checker
//   allowed its jumps on its own channels only);
// - a level set live under a look in its release goes with it at the
//   release's end, at once, as its owner's every channel does then (the
//   release's fade leaves it where it was set).
TEST(OperatorRoads, theProgrammersLevelsInAStackMoveOnlyWithAFade) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Mid, Full on 9-11 recorded on a new playback and saved as a button, Mid again, Snap by MIDI",
         {{A::pressMouse, 6, 16}, {A::newPlayback, 0, 1}, {A::program, 512, 0}, {A::rec, 0, 0}, {A::saveAsButton, 0, 2},
          {A::pressWeb, 6, 23}, {A::pressMidi, 67, 51}}},
        {"Still released, Wave, the programmer's Full on 3-4 and 0 on 7-10, Over by MIDI",
         {{A::pressMouse, 4, 34}, {A::pressMouse, 79, 24}, {A::pressMouse, 4, 24}, {A::program, 62, 1}, {A::program, 42, 3},
          {A::pressMidi, 97, 68}}},
        {"Still released, Wave, the programmer's Full on 3-4, 0 on 7-10 and its Release of them, Over by MIDI",
         {{A::pressMouse, 4, 34}, {A::pressMouse, 79, 24}, {A::pressMouse, 4, 24}, {A::program, 62, 1}, {A::program, 42, 3},
          {A::releaseProgrammer, 731, 2}, {A::pressMidi, 97, 68}}},
        {"Still and Over, both let go, Wave, the programmer's Full on 1-3 recorded and its Release, Mid by MIDI, Rise",
         {{A::pressMouse, 4, 10}, {A::pressMouse, 1, 34}, {A::pressMouse, 4, 19}, {A::pressMouse, 7, 16}, {A::pressWeb, 1, 93},
          {A::program, 312, 1}, {A::rec, 0, 1}, {A::releaseProgrammer, 848, 7}, {A::pressMidi, 6, 18}, {A::pressMouse, 5, 28}}},
        {"Top released, the programmer's Full on 5 in its release, Snap by MIDI",
         {{A::pressWeb, 66, 12}, {A::pressWeb, 66, 3}, {A::program, 100, 3}, {A::pressMidi, 43, 27}}},
        {"Lower, the programmer's Full on 6-9 and its Release, Wave by MIDI, Wave released",
         {{A::pressMouse, 0, 33}, {A::program, 89, 3}, {A::releaseProgrammer, 782, 4}, {A::pressMidi, 15, 50},
          {A::pressMouse, 7, 71}}},
        {"the programmer's Full on 2-5, Snap from the web",
         {{A::program, 517, 3}, {A::pressWeb, 99, 45}}},
        // Snap goes into the playback of the programmer's levels over Over
        // and, let go (no release time), hands channels 1-4 back to Over at
        // once: the operator's cut, on channels Snap's look puts 0 on.
        {"Over, NEW Playback, the programmer's Full on 1-4, Snap struck by MIDI",
         {{A::pressWeb, 33, 39}, {A::newPlayback, 0, 0}, {A::program, 516, 0}, {A::pressMidi, 75, 5}}},
        {"Over, NEW Playback, the programmer's Full on 1-4, Snap pressed and let go from the web",
         {{A::pressWeb, 33, 39}, {A::newPlayback, 0, 0}, {A::program, 516, 0}, {A::pressWeb, 3, 1}, {A::pressWeb, 3, 5}}},
        {"the programmer's Full on 4-5 recorded and saved as a button, NEW Playback, its 0 on 4-5, Clear Current PB",
         {{A::program, 255, 3}, {A::rec, 0, 1}, {A::saveAsButton, 0, 0}, {A::newPlayback, 0, 2}, {A::program, 63, 2},
          {A::clearCurrent, 79, 20}}},
    });
}

// Mid pressed by its MIDI key over Lower (its dimmer at the key's velocity,
// 79 %) and let go at once; the band's B/O in its release holds it dark at
// its end; its button pressed again brings it up from where its levels stand
// beneath the mask. The release writes its levels as they go out, the
// dimmer in them, but the press read them back at the dimmer a second time:
// Mid came up from 44 145 84 where the wire without the B/O stood at 56 184
// 106, and B/O off showed 120 where 137 stood.
TEST(OperatorRoads, aReleaseHeldDarkAndPressedAgainComesUpFromWhereItStands) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Mid by MIDI over Lower, band B/O in its release, pressed again past its time, B/O off",
         {{A::pressMouse, 0, 63}, {A::pressMidi, 6, 33}, {A::blackoutBand, 0, 21}, {A::pressMouse, 6, 21},
          {A::blackoutBand, 0, 40}}},
    });
}

// Over released, the band's B/O in its release, GO letting the release run
// on past its time: held dark at its end, Over keeps the band, where on the
// desk beside it (no B/O) its release ended and the band turned away. The
// Beat's right click then steps Over on, dark, and B/O off lights its step;
// beside it the click found no playback. The two desks are compared until
// an action acts on another playback on each (as the Playback Dimmer moved
// Over's dimmer here and Rise's there).
TEST(OperatorRoads, theDeskBesideIsComparedUntilTheBandActsOnAnotherPlayback) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over released, band B/O, GO, past its time, the Beat's right click, B/O off",
         {{A::pressMouse, 1, 19}, {A::pressMouse, 1, 10}, {A::blackoutBand, 0, 16}, {A::go, 0, 42},
          {A::beatRightClick, 0, 2}, {A::blackoutBand, 0, 20}}},
    });
}

// A look stopped dark and put on stage again by its playback's own controls
// (a step forward, a go to step, the Beat's right click, REC) plays there,
// its button's: the button reads on, and its press lets the look go. The
// button read off over the look, and its press let go of it, dark, where
// the operator asked for it (Snap, and Lower from the web after a go to
// step 3).
TEST(OperatorRoads, aLookStoppedAndSteppedOnStageAgainReadsOnItsButton) {
    using A = Act;
    const auto snapStopped = [](Action back) {
        return std::vector<Action>{{A::pressWeb, 3, 40}, {A::stop, 0, 5}, back, {A::pressMouse, 3, 20}};
    };
    expectWrittenRoadsClean("abcd=", {
        {"Snap, STOP, a step forward, Snap's button", snapStopped({A::stepForward, 0, 20})},
        {"Snap, STOP, go to step 1, Snap's button", snapStopped({A::goToStep, 0, 20})},
        {"Snap, STOP, the Beat's right click, Snap's button", snapStopped({A::beatRightClick, 0, 20})},
        {"Snap, STOP, REC, Snap's button", snapStopped({A::rec, 0, 20})},
        {"Lower, STOP, go to step 3, Lower from the web",
         {{A::pressWeb, 0, 22}, {A::stop, 0, 34}, {A::goToStep, 2, 48}, {A::pressWeb, 0, 31}}},
    });
}

// The programmer writes the wire itself: a level set live on the Faders page
// stands over the look that holds the channel, and the look stays on stage
// beneath it, its button on, until a playback writes the channel again. Off
// on Mid's channels (Mid keeps them, dark); Full on Rise's channels (a new
// playback takes them from it); Off on Snap's and a free channel (the first
// fixture's owner, nobody, goes with the others); Full on Snap's channels
// after its STOP (the programmer writes into Snap's playback, its button
// off). Each keeps its button as the stage holds it (rule c), in
// Programming Mode and back in Playback Mode.
TEST(OperatorRoads, theProgrammersLevelsCoverALookThatStaysOnStageBeneathThem) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Mid, NEW Playback, the programmer's levels 0 on 5-8, Playback Mode",
         {{A::pressWeb, 6, 71}, {A::newPlayback, 0, 0}, {A::program, 952, 10}, {A::playbackMode, 0, 100}}},
        {"Rise, NEW Playback, the programmer's levels Full on 4-7, Playback Mode",
         {{A::pressWeb, 5, 80}, {A::newPlayback, 0, 0}, {A::program, 39, 10}, {A::playbackMode, 0, 100}}},
        {"Snap, NEW Playback, the programmer's levels 0 on 9-12, go to step 3, GO",
         {{A::pressMouse, 27, 21}, {A::newPlayback, 0, 1}, {A::program, 812, 3}, {A::goToStep, 83, 12}, {A::go, 32, 80}}},
        {"Snap, STOP, Rise, the programmer's levels Full on 10-12",
         {{A::pressWeb, 3, 30}, {A::stop, 0, 20}, {A::pressWeb, 5, 60}, {A::program, 33, 80}}},
    });
}

// A look over a blacked-out look takes what that look gives beneath its
// mask, not the dark the mask shows: a look pressed over it fades in from
// its levels (the wire shows the fade from the dark until the B/O goes), and
// a release followed down into its blackout and held by PAUSE holds where it
// would stand without the B/O. Taken from the dark, Still by MIDI over Wave
// blacked out in its window went on from there once Wave's B/O went (44 63
// 26 on channels 4-6 where the road without the B/O presses stands at 85
// 166 48); Still's release followed Lower down into Lower's blackout and,
// held, kept that level once Lower's blackout went with Lower (18 92 46
// where 86 153 172); Rise over Over blacked out stood at 90 90 90 where 140
// 98 152 (by MIDI, its level above full at the key's dimmer, 131 22 181
// where 179 30 250); Wave by MIDI over Mid, held with Mid blacked out, at
// 10 9 10 where 100 99 100.
TEST(OperatorRoads, aLookOverABlackedOutLookShowsItOnceTheBlackoutGoes) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Mid and Wave over Lower, Wave's B/O, Still by MIDI, Wave's B/O off",
         {{A::pressWeb, 0, 29}, {A::pressMouse, 6, 35}, {A::pressMouse, 7, 91}, {A::blackoutWindow, 2, 27},
          {A::pressMidi, 4, 34}, {A::blackoutWindow, 2, 14}}},
        {"Still by MIDI over Lower, Lower's B/O, PAUSE, Release Page",
         {{A::pressMouse, 0, 1}, {A::pressMidi, 4, 37}, {A::blackoutWindow, 0, 6}, {A::pauseBand, 0, 8},
          {A::releasePage, 0, 20}}},
        {"Over, its B/O, Rise over it, Over's B/O off",
         {{A::pressWeb, 1, 16}, {A::blackoutWindow, 0, 12}, {A::pressWeb, 5, 35}, {A::blackoutWindow, 0, 31}}},
        {"Over, its B/O, Wave over it, Over's B/O off at once",
         {{A::pressWeb, 1, 10}, {A::blackoutWindow, 2, 5}, {A::pressMouse, 79, 1}, {A::blackoutWindow, 2, 31}}},
        {"Lower, the band's B/O, Rise over it, Release Page",
         {{A::pressWeb, 0, 36}, {A::blackoutBand, 0, 24}, {A::pressWeb, 77, 4}, {A::releasePage, 60, 21}}},
        {"Over, its B/O, Rise by MIDI over it (pressed at the key's dimmer), Over's B/O off",
         {{A::pressMouse, 1, 39}, {A::blackoutWindow, 0, 28}, {A::pressMidi, 21, 29}, {A::blackoutWindow, 0, 15}}},
        {"Mid, Wave by MIDI over it, Mid's B/O, PAUSE, Mid's B/O off",
         {{A::pressMouse, 6, 14}, {A::pressMidi, 7, 47}, {A::blackoutWindow, 0, 8}, {A::pauseBand, 68, 17},
          {A::blackoutWindow, 0, 51}}},
    });
}

// Under the grand master a release goes out from where its look stood, the
// grand master in it, also on a channel another release above it owns and
// follows it on: Still released over Over, Wave over both, the grand master
// at 75 %, then Over let go. Still's release read Over's step level there
// (its release writes at factor 1) and jumped 187 -> 214 on channel 1.
TEST(OperatorRoads, aReleaseUnderTheGrandMasterGoesOutFromWhereItsLookStood) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Still on and off, Over, Still on and off over it, Wave, the grand master at 75 %, Over let go",
         {{A::pressWeb, 4, 13},
          {A::pressMouse, 4, 0},
          {A::pressWeb, 1, 79},
          {A::pressMouse, 4, 43},
          {A::pressWeb, 4, 0},
          {A::pressMouse, 7, 36},
          {A::grandMaster, 73, 3},
          {A::pressMouse, 1, 41}}},
    });
}

// A window's Pause acts on the playback its window shows. Over struck on its
// MIDI key (held two ticks: its release starts at the key's let-go), the
// band's GO once Over is out (the band's playback 1 runs empty), Top struck,
// its release held by its window's Pause, Over struck again and out, then
// Top's window's Pause clicked by mouse with the playback windows maximized
// (as they stand on a 1024x768 console): the click lands on the window of
// Over's playback, hidden at its release's end and still the area's active
// window, which comes up over Top's; Top stays held on stage (4 2 on
// channels 2-3) with every button off. On the running console the same
// road's click paused the band's playback 1 instead, and Top's 3 1 stood
// for good. Known: the window that takes the click is not the one in view.
TEST(OperatorRoads, aWindowsPauseActsOnThePlaybackItsWindowShows) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over by MIDI, GO, Top by MIDI, Top's window's Pause, Over by MIDI again, Top's window's Pause",
         {{A::pressMidi, 201, 100}, {A::go, 0, 22}, {A::pressMidi, 202, 22},
          {A::pauseWindow, 101, 15}, {A::pressMidi, 201, 186}, {A::pauseWindow, 101, 100}}},
    });
}

// A key struck on a learnt button presses it and sets its playback's dimmer
// from the key's velocity (100: 79 %): the look fades in from what stands on
// stage to its step at that dimmer, as a press by the mouse fades in at its
// own. Top struck over Over (220 60 90 on channels 1-3) and held two ticks:
// the dimmer set after the press took Over's levels, Top's fade start, down
// to 79 % in one frame (220 -> 171), and Top's release at the key's lifting
// climbed back. Held longer, its fade in went on from 171.
TEST(OperatorRoads, aLookStruckByAKeyFadesInFromWhatStands) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over, Top struck and held two ticks", {{A::pressMouse, 1, 60}, {A::keyDownMidi, 2, 2}, {A::keyUpMidi, 2, 40}}},
        {"Over, Top struck and held through its fade in",
         {{A::pressMouse, 1, 60}, {A::keyDownMidi, 2, 40}, {A::keyUpMidi, 2, 40}}},
        {"Lower, Still struck and held", {{A::pressWeb, 0, 50}, {A::keyDownMidi, 4, 30}, {A::keyUpMidi, 4, 90}}},
        // Its key lifted after one tick, Lower (no fade in) drops with the
        // key's dimmer in the first tick of the next press, Snap's, which
        // starts a look without fade in of its own: the operator's drop.
        {"Lower struck, Snap struck as its key lifts",
         {{A::pressMidi, 0, 1}, {A::pressMidi, 3, 40}, {A::stop, 0, 20}}},
    });
}

// A level the operator sets live goes into the current playback as it
// stands on stage, its dimmer and the grand master taken out: every channel
// of the wheel's type that playback holds is handed over, the operator's
// fixtures or not. Taken as they went out, the next tick dimmed them a
// second time: Still at 50 % (100 on channels 1-6), the programmer's Full
// on 4-5: channels 1-3 and 6 cut 100 -> 50; Over and Wave under the grand
// master at 50 %, Full on 12: Wave's 4 and 6 cut 90 -> 45, 118 -> 58.
TEST(OperatorRoads, aLevelSetLiveLeavesTheCurrentLookWhereItStandsUnderItsDimmer) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Still, its dimmer at 50 %, go to step 3, the programmer's Full on 4-5",
         {{A::pressMouse, 60, 28}, {A::dimmer, 52, 72}, {A::goToStep, 92, 42}, {A::program, 687, 10}}},
        {"the grand master at 50 %, Over, Wave, the programmer's Full on 12",
         {{A::grandMaster, 27, 1}, {A::pressWeb, 1, 43}, {A::pressMouse, 7, 6}, {A::program, 599, 10}}},
    });
}

// A look set live on a playback with no steps and no file goes over to the
// playback that records it (NEW Playback, then REC, REC + or Save Sequence
// As Button there): it is still the look the operator set, and stands under
// the grand blackout as the programmer's levels do. The checker dropped it
// as the programmer's when its channels changed playback, and read it as
// lit under the grand blackout.
TEST(OperatorRoads, aLookSetLiveStandsUnderTheGrandBlackoutInThePlaybackThatRecordsIt) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"the grand blackout, Full on 5-8, REC, NEW Playback, Save Sequence As Button",
         {{A::grandBlackout, 34, 10}, {A::program, 40, 3}, {A::rec, 0, 2}, {A::newPlayback, 0, 2}, {A::saveAsButton, 0, 10}}},
        {"the grand blackout, Full on 8, REC, NEW Playback, REC +",
         {{A::grandBlackout, 41, 1}, {A::program, 295, 2}, {A::rec, 0, 3}, {A::newPlayback, 0, 0}, {A::recPlus, 0, 10}}},
    });
}

// The pages' re-claim at another look's release end leaves a fading channel
// its playback holds where it stands: the programmer's Full on 3-6 recorded
// and saved as a button (its REC + leaves the playback's levels alone), its
// 0 on 4-7 set live, Snap pressed and let go: at Snap's end the re-claim of
// the saved look wrote its step's 255 over the operator's 0 on 4-6.
TEST(OperatorRoads, aReclaimLeavesALevelSetLiveOverItsOwnLook) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Full on 3-6, REC, Save Sequence As Button, 0 on 4-7, Snap on and off",
         {{A::program, 38, 3}, {A::rec, 0, 1}, {A::saveAsButton, 0, 1}, {A::program, 903, 2}, {A::pressWeb, 19, 20},
          {A::pressWeb, 19, 20}}},
    });
}

// A level set live on a channel the wheel gives to nobody stays where it was
// set: the programmer's Full on 10 recorded and saved as a button, its 0 on
// 7-10 (fixture 7 is nobody's, so 8-10 go to nobody with it), Over by MIDI,
// PAUSE twice: the saved look's re-claim took channel 10 back from nobody
// and lit its recorded Full over the operator's 0 (0 -> 255).
TEST(OperatorRoads, aLevelSetLiveAndGivenToNobodyStaysWhereItWasSet) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Full on 10, REC, Save Sequence As Button, 0 on 7-10, Over by MIDI, PAUSE, PAUSE",
         {{A::program, 345, 3}, {A::rec, 0, 0}, {A::saveAsButton, 0, 1}, {A::program, 378, 2}, {A::pressMidi, 1, 29},
          {A::pauseBand, 85, 39}, {A::pauseBand, 85, 55}}},
    });
}

// A level set live over the grand master stands at the level set, and a
// B/O of the look it was saved into gives that level back, not the level
// taken back through the grand master and cut at full (255 -> 191 at 75 %,
// 255 -> 64 at 25 %).
TEST(OperatorRoads, aBlackoutGivesBackALevelSetLiveOverTheGrandMaster) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"grand master 75 %, Full on 9, Save Sequence As Button, B/O, B/O",
         {{A::grandMaster, 83, 18}, {A::program, 200, 1}, {A::saveAsButton, 0, 3}, {A::blackoutBand, 28, 9},
          {A::blackoutBand, 3, 29}}},
        {"grand master 25 %, Full on 2-3, Save Sequence As Button, B/O, B/O",
         {{A::grandMaster, 6, 6}, {A::program, 205, 0}, {A::saveAsButton, 0, 0}, {A::blackoutBand, 47, 72},
          {A::blackoutBand, 47, 64}}},
    });
}

// A look set live over a blacked-out look and recorded into a new playback
// stands as it was set: the blackout's hold left on its channels holds them
// for no one once that playback takes them. Over blacked out on the band,
// the programmer's Full on 1-3 on a new playback, REC on another new one,
// saved as a button, Over let go, Rise pressed: at Over's release end the
// saved look's re-claim took the hold for its own and put its channels to
// its step's level, 255 -> 0; so under the grand blackout at Still's
// release end (5-6), and back at 255 four ticks later.
TEST(OperatorRoads, aLookSetLiveOverABlackoutStandsInThePlaybackThatRecordsIt) {
    using A = Act;
    expectWrittenRoadsClean("abcd", {
        {"Over, B/O, NEW Playback, Full on 1-3, NEW Playback, REC, Save Sequence As Button, Over let go, Rise",
         {{A::pressMouse, 73, 36}, {A::blackoutBand, 95, 16}, {A::newPlayback, 0, 2}, {A::program, 744, 2},
          {A::newPlayback, 0, 2}, {A::rec, 0, 3}, {A::saveAsButton, 0, 1}, {A::pressMouse, 65, 27}, {A::pressWeb, 5, 60}}},
        {"Still, the grand blackout, NEW Playback, Full on 5-8, NEW Playback, Save Sequence As Button, Still let go, GO",
         {{A::pressMouse, 4, 21}, {A::grandBlackout, 34, 10}, {A::newPlayback, 0, 2}, {A::program, 40, 3},
          {A::newPlayback, 0, 2}, {A::saveAsButton, 0, 3}, {A::pressWeb, 52, 43}, {A::go, 21, 60}}},
    });
}

// A look let go by its button is hidden with its window until the next tick
// shows it again, its release running on stage meanwhile. A MIDI key struck
// on a look that is on (Mid, over Lower: the key's dimmer, 79 %) lets it go
// at the key's lifting, and the next press came in that moment: the grand
// blackout passed over the hidden window and left Mid's release lit at 77 on
// channels 4-9; NEW Playback took the hidden window as a free one and
// cleared Over's release (struck over Rise) off channels 4-6, 149 -> 3 in
// one frame.
TEST(OperatorRoads, aLookLetGoOfByItsKeyStaysOnStageForTheNextPress) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower, Mid, Mid struck, the grand blackout at the key's lifting",
         {{A::pressWeb, 0, 10}, {A::pressMouse, 6, 40}, {A::pressMidi, 6, 1}, {A::grandBlackout, 0, 30}}},
        {"Rise, Over struck over it, NEW Playback at the key's lifting",
         {{A::pressMouse, 5, 72}, {A::pressMidi, 1, 1}, {A::newPlayback, 0, 20}}},
    });
}

// A look the programmer altered (Mid, the programmer's Full on 3-5 over it)
// is re-claimed by the pages at every other look's release end from its own
// levels, and took every channel of its steps from whoever held it: at
// Wave's release end it took channels 3-6 from Still's release going on over
// it, so Still's level stood on the wire under Mid's name, lit under Mid's
// B/O (6 6 6 7 where dark), and stuck there once Still's release was out
// of them. The same by the web remote's presses and releases.
TEST(OperatorRoads, aLookTheProgrammerAlteredTakesNoChannelFromALookOnStageAtAReleasesEnd) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Mid, the programmer's Full on 3-5, band B/O, Wave struck, Still struck",
         {{A::pressMouse, 6, 54}, {A::program, 554, 2}, {A::blackoutBand, 0, 20}, {A::pressMidi, 7, 42}, {A::pressMidi, 4, 37}}},
        {"Mid, the programmer's Full on 3-5, band B/O, Wave and Still pressed and let go from the web",
         {{A::pressMouse, 6, 54},
          {A::program, 554, 2},
          {A::blackoutBand, 0, 20},
          {A::pressWeb, 7, 1},
          {A::pressWeb, 7, 42},
          {A::pressWeb, 4, 1},
          {A::pressWeb, 4, 37}}},
    });
}

// A key struck sets its look's dimmer (velocity 100: 79 %), and the look
// fades in from what stands at that dimmer; a level on stage above what the
// look can write at it (255 on channel 5, the programmer's Full saved as a
// button and played) is more than a fade's level holds (0..255 before the
// dimmer): Over struck over it cut channel 5 255 -> 201 in one frame, and
// its release climbed back. The re-claim from the saved look's file wrote
// its level over the channel it held already; it leaves it now.
TEST(OperatorRoads, aLookStruckOverALevelAboveItsKeysDimmerFadesFromIt) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over, Rise, Over, Rise, the programmer's Full on 5 saved as a button, GO, Still, Rise and Over struck",
         {{A::pressMouse, 1, 42},
          {A::pressMouse, 5, 25},
          {A::pressMouse, 1, 14},
          {A::pressWeb, 5, 55},
          {A::program, 484, 3},
          {A::saveAsButton, 0, 2},
          {A::go, 71, 36},
          {A::pressMidi, 4, 49},
          {A::pressMidi, 5, 31},
          {A::pressMidi, 1, 21}}},
    });
}

// The same, with the look beneath blacked out: a look struck by its key
// over the programmer's Full in its own new playback starts from the level
// beneath the mask and shows the wire's 255 closing toward it; that 255
// at the key's dimmer (79 %) is 323 in the playback's own terms, and cut at
// 255 before the dimmer it went out at 201 on the first tick (255 -> 201 on
// channels 2-3), where from the web it faded down from 255.
TEST(OperatorRoads, aLookStruckOverAFullAboveItsKeysDimmerShowsItsGapOverABlackoutFromIt) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower, band B/O, Over on and off, Rise, NEW Playback, the programmer's Full, Over struck",
         {{A::pressWeb, 0, 1},
          {A::blackoutBand, 2, 46},
          {A::pressMouse, 1, 22},
          {A::pressWeb, 1, 6},
          {A::pressMouse, 5, 97},
          {A::newPlayback, 0, 1},
          {A::program, 457, 2},
          {A::pressMidi, 1, 54}}},
    });
}

// A look fading in over another look's blackout shows from the dark while
// that blackout stands, and a look struck over it and let go at once (Lower:
// no release time) hands its channels back to it as it shows them. Rise
// over Still blacked out on the band, Lower struck over both: at the key's
// lifting channels 4-6 stood at Rise's level beneath the mask (192) for a
// frame, then dark again; so Over's release (struck over Still blacked out
// from its window) at 148 on channels 1-6.
TEST(OperatorRoads, aLookLetGoOfAtOnceHandsALookFadingOverABlackoutItsDark) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Still, band B/O, Rise, Lower struck",
         {{A::pressMouse, 4, 16}, {A::blackoutBand, 65, 65}, {A::pressMouse, 45, 4}, {A::pressMidi, 0, 14}}},
        {"Wave on and off, Still, its window's B/O, Over struck, Lower struck",
         {{A::pressMouse, 7, 17},
          {A::pressWeb, 7, 9},
          {A::pressMouse, 4, 57},
          {A::blackoutWindow, 2, 7},
          {A::pressMidi, 1, 9},
          {A::pressMidi, 0, 22}}},
    });
}

// A release that follows a blacked-out look beneath follows that look's
// levels beneath the mask, as it would without the B/O; pressed again in its
// release it goes on from there, not from the dark it showed. Wave struck by
// MIDI over Over (its release begins at the key's let-go), Over's B/O, Wave
// pressed again in its release, Over's B/O off: the new release had started
// from the dark Wave followed (1 on channels 4-6) and stood at 51 8 71 where
// the same road without the B/O gave 169 27 235; Rise by MIDI over Still the
// same way stood at 115 where 199.
TEST(OperatorRoads, aReleasePressedAgainOverABlackedOutLookGoesOnFromItsLevelsBeneathTheMask) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over, Wave by MIDI over it, Over's B/O, Wave pressed again in its release, Over's B/O off",
         {{A::pressMouse, 57, 2}, {A::pressMidi, 7, 51}, {A::blackoutWindow, 2, 5}, {A::pressMouse, 7, 16},
          {A::blackoutWindow, 2, 54}}},
        {"Still, the band's B/O on and off, Rise by MIDI over it, Still's B/O, Rise pressed again, Still's B/O off",
         {{A::pressWeb, 65, 2}, {A::pressWeb, 65, 17}, {A::pressMouse, 4, 60}, {A::blackoutBand, 1, 0},
          {A::blackoutBand, 1, 40}, {A::pressMidi, 69, 2}, {A::blackoutWindow, 29, 23}, {A::pressMouse, 5, 11},
          {A::blackoutWindow, 1, 17}}},
    });
}

// A look pressed again in its release held dark at its end by its own
// blackout, where a look struck over it since stands showing that mask's
// dark, starts where that look stands beneath the mask, as without the
// B/O it starts from that look on the wire: Over, its B/O on the band, Over
// released (held dark), Still struck by its key and pressed again, Over
// pressed again, B/O off: it had started from the dark Still showed (4)
// and stood at 139 38 57 114 where without the B/O 175 48 72 143.
TEST(OperatorRoads, aReleaseHeldDarkPressedAgainStartsFromTheLookStruckOverItsMask) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Over, band B/O, Over released, Still by MIDI, Still by mouse, Over again, B/O off",
         {{A::pressWeb, 57, 11},
          {A::blackoutBand, 75, 42},
          {A::pressWeb, 1, 13},
          {A::pressMidi, 4, 18},
          {A::pressMouse, 4, 16},
          {A::pressMouse, 1, 24},
          {A::blackoutBand, 97, 21}}},
    });
}

// A look blacked out beneath a look that already stood over it puts nothing
// of its dark on that look's channels: a go to step there starts from the
// look on stage, as it does without the B/O. Over pressed over Lower,
// Lower's B/O, Over's go to step: its fade started from Lower's levels
// beneath the mask, as if Lower's dark had stood on Over's channels, and
// Lower's B/O off ten ticks later cut to that fade (147 113 115 on channels
// 1-3 where Over stood at 224 50 86).
TEST(OperatorRoads, aLookBlackedOutBeneathALookOverItLeavesThatLooksStepAlone) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower, Over, Lower's B/O, go to step 2, Lower's B/O off",
         {{A::pressWeb, 0, 30}, {A::pressMouse, 1, 60}, {A::blackoutWindow, 0, 5}, {A::goToStep, 1, 10},
          {A::blackoutWindow, 0, 40}}},
    });
}

// A look pressed over a blacked-out look whose own B/O comes and goes while
// its fade from the dark runs on beneath that B/O: B/O off shows where that
// fade stands then (the gap its share gone leaves, or its levels once the
// fade is over), not the level its wire showed when its own B/O came.
TEST(OperatorRoads, bOOffOnALookFadingOverABlackedOutLookShowsWhereItsFadeStandsThen) {
    using A = Act;
    // Lower, its B/O, Top over it; `then` from Top's press on; Lower's B/O off.
    const auto road = [](std::vector<Action> then) {
        std::vector<Action> r = {{A::pressMouse, 0, 20}, {A::blackoutWindow, 0, 10}};
        r.insert(r.end(), then.begin(), then.end());
        r.push_back({A::blackoutWindow, 0, 40});
        return r;
    };
    expectWrittenRoadsClean("abcd=", {
        {"Top's B/O in its fade, off after it",
         road({{A::pressMouse, 2, 10}, {A::blackoutWindow, 1, 50}, {A::blackoutWindow, 1, 20}})},
        {"Top's B/O in its fade, off in it",
         road({{A::pressMouse, 2, 5}, {A::blackoutWindow, 1, 10}, {A::blackoutWindow, 1, 20}})},
        {"Top paused in its fade, its B/O on and off, PAUSE",
         road({{A::pressMouse, 2, 8}, {A::pauseWindow, 1, 2}, {A::blackoutWindow, 1, 10}, {A::blackoutWindow, 1, 10},
               {A::pauseWindow, 1, 40}})},
        {"Top's B/O in its fade, Lower's B/O off, Top's B/O off",
         {{A::pressMouse, 0, 20}, {A::blackoutWindow, 0, 10}, {A::pressMouse, 2, 10}, {A::blackoutWindow, 1, 10},
          {A::blackoutWindow, 0, 40}, {A::blackoutWindow, 1, 40}}},
        {"Top's B/O in its fade, Top released, its B/O off in the release",
         road({{A::pressMouse, 2, 10}, {A::blackoutWindow, 1, 10}, {A::pressMouse, 2, 10}, {A::blackoutWindow, 1, 40}})},
    });
}

// An emptied console records as a fresh one: the band's time boxes read as
// with nothing loaded once the playback it named is unloaded. The first road
// ends with the band naming another playback with the B/O than without it
// (a release held at its end by its B/O keeps the band), so the boxes showed
// another step's time on each desk (1 s and 2 s); the second road's NEW
// Playback recorded the programmer's levels with that time, and a window's
// Pause faded them in at 12 a tick where the road without the B/O gave 6.
// Held to rule = only: the first road breaks rule (a) on its own, a fault
// of its own.
TEST(OperatorRoads, anEmptiedConsoleRecordsWithTheTimesOfAFreshOne) {
    expectWrittenRoadsClean("=", {
        {"GO, CLEAR ALL, the band's B/O, presses, PAUSE, REC +, PAUSEs", readRoad("3:78:26,11:15:0,7:99:2,0:1:40,1:4:15,2:6:27,0:4:24,2:6:13,5:45:0,18:34:48,5:15:18,5:42:30,5:42:30")},
        {"NEW Playback, levels, REC, saved, again, the programmer's Release, a window's Pause, and on",
         readRoad("23:0:0,27:741:1,17:0:0,28:0:1,23:0:2,27:814:2,17:0:0,28:0:1,29:867:9,6:24:29,23:0:0,27:329:3,27:762:1,18:0:2,23:0:1,27:946:3,17:0:0,28:0:2,26:0:7,3:92:43,16:46:17,27:984:1,17:0:0,28:0:0,29:102:8,26:0:2,1:5:27,1:6:11,0:7:35,2:1:21,0:6:13,2:5:12,0:1:7,0:7:50,8:71:1,1:76:47,24:52:4,19:25:50,0:7:41,1:6:40,1:1:28,2:4:24,0:7:18,0:4:19,0:6:14,2:1:24,0:1:10,2:1:6,23:0:0,27:573:3,18:0:2,26:0:30,1:1:49,2:4:44,0:6:32,2:4:15,2:1:11,2:6:58,7:49:34,7:49:41,6:90:2")},
    });
}

// A look pressed over a blacked-out look takes the wire of its channels from
// that blackout's dark: once its fade in has ended, the wire shows its own
// levels there, and a go to step starts from them, as it does without the
// B/O. Lower blacked out, Over pressed over it and faded in, Over's go to
// step, Lower's B/O off: the go to step started from Lower's levels beneath
// the mask (its dark counted as still on Over's channels) and B/O off cut
// to that fade (164 86 125 where Over stood at 220 60 90). The same under
// the grand blackout: Rise and Wave pressed in it, Wave lit by its own B/O,
// its go to step started from Rise's levels beneath the mask on 4-6 and
// the grand blackout's end cut there (156 142 148 where Wave stood at
// 180 40 120).
TEST(OperatorRoads, aLookFadedInOverABlackoutShowsItsOwnLevelsToItsNextStep) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower's B/O, Over over it, go to step, Lower's B/O off",
         {{A::pressMouse, 0, 30}, {A::blackoutWindow, 0, 5}, {A::pressMouse, 1, 60}, {A::goToStep, 1, 10},
          {A::blackoutWindow, 0, 40}}},
        {"grand blackout, Rise, Wave, Wave's B/O, go to step, grand blackout off",
         {{A::grandBlackout, 96, 41}, {A::pressWeb, 5, 71}, {A::pressWeb, 7, 24}, {A::blackoutBand, 0, 10},
          {A::goToStep, 44, 3}, {A::grandBlackout, 84, 3}}},
    });
}

// A dimmer's or the grand master's rewrite of a look's dimmed channels
// writes the level the look gives there, whole as its tick writes it, not
// the fraction its fade stood at. Wave on the band's B/O, paused mid-fade,
// then Wave struck by MIDI (its dimmer at the key's 79 %) and so let go,
// its B/O off in the release: without the B/O the rewrite had put 63 on
// channel 10 (79.5 at 79 %) where the look gave 62, and the release went out
// from there, a level above the release begun beneath the mask (43 where
// 42). The grand master moved on the paused look in place of the key: B/O
// off gave 58 32 59 where the rewrite had put 58 33 60 (75 %), 26 where 27
// (25 %).
TEST(OperatorRoads, aDimmerRewritesALookAtTheLevelsItsTickWrites) {
    expectWrittenRoadsClean("abcd=", {
        {"Wave, the band's B/O, a window's Pause, Wave by MIDI, Wave's B/O off from its window",
         readRoad("2:7:52,7:2:11,6:64:36,1:7:19,8:94:64")},
        {"Wave, the band's B/O, a window's Pause, grand master 75 %, Wave's B/O off from its window",
         readRoad("2:7:52,7:2:11,6:64:36,24:63:19,8:94:64")},
        {"Wave, the band's B/O, a window's Pause, grand master 25 %, Wave's B/O off from its window",
         readRoad("2:7:52,7:2:11,6:64:36,24:61:19,8:94:64")},
    });
}

// A playback that comes into being under the grand blackout stands under it
// as a loaded one does. The programmer's levels set under the grand blackout
// made playback 1 there, outside the blackout: saved as a button and taken
// over by Snap (loaded dark), they came back to it at Snap's release end
// under no blackout of its own, and the band's B/O that lit Snap put them up
// at 255 on a dark stage. The same with Lower pressed over the saved look,
// and with NEW Playback under the grand blackout recording them by REC +
// (its look faded up to 255 once a look above it went).
TEST(OperatorRoads, aPlaybackMadeUnderTheGrandBlackoutStandsUnderIt) {
    expectWrittenRoadsClean("abcd=", {
        {"grand blackout, the programmer's Full, Save As Button, the Beat, Snap by MIDI, the band's B/O",
         readRoad("13:21:35,27:526:1,28:0:2,14:15:56,1:3:38,7:2:43")},
        {"grand blackout, the programmer's Full, Save As Button, Lower, B/O twice, Clear Current PB, Pause, B/O",
         readRoad("13:53:28,27:744:1,28:0:2,2:0:11,7:2:3,7:2:16,22:86:60,6:76:72,7:67:36")},
        {"Still, Top, grand blackout, NEW Playback, the programmer's Full, NEW Playback, REC +, Rise, Wave, B/O",
         readRoad("2:12:4,0:66:79,13:25:57,23:0:0,27:695:3,23:0:2,18:0:2,2:5:44,2:7:36,2:7:12,6:93:1,7:83:72")},
    });
}

// A look pressed over a level the operator set at full under the grand
// master fades from what stands there: the wire's 255 taken back through the
// factor, above 255 in the look's own terms (340 at 75 %, 1020 at 25 %). The
// tick's fade wrote no level above 255 and left the wire at 255 until the
// level came under 256, then cut to what the factor makes of it (255 -> 189
// at 75 %, 255 -> 64 at 25 %): it goes out through the factor from full, as
// the level writer answers it. Wave by web over the programmer's Full, Rise
// by mouse after Playback Mode, and Wave after REC + kept the Full in a look
// of its own.
TEST(OperatorRoads, aLookPressedOverAFullUnderTheGrandMasterFadesFromFull) {
    expectWrittenRoadsClean("abcd=", {
        {"grand master 75 %, the programmer's Full, Wave from the web", readRoad("24:63:40,27:551:3,2:7:19")},
        {"grand master 25 %, the programmer's Full, Playback Mode, Rise", readRoad("24:41:29,27:412:2,26:0:6,0:5:44")},
        {"grand master 75 %, the programmer's Full, REC +, Wave from the web",
         readRoad("24:18:62,27:86:0,18:0:2,2:63:38")},
    });
}

// A release sends the level it keeps, which is what it gives to B/O off, to
// a release above it and to the hand-back. Mid released, blacked out from its
// window, held by the band's PAUSE at 22 ticks of its 40, its B/O off: the
// tick had sent 44 (100 x 0.45 in double, 44.999...) where the release kept
// 45, and B/O off showed 45 where the road without the B/O gave 44. Wave,
// Over and Still released under the band's B/O, which goes while they fade:
// B/O off showed 90 where the road without it gave 89.
TEST(OperatorRoads, aReleaseSendsTheLevelItKeeps) {
    expectWrittenRoadsClean("abcd=", {
        {"Mid, Mid again, its window's B/O, the band's PAUSE, its window's B/O off",
         readRoad("0:14:45,0:6:10,8:3:12,5:0:6,8:3:12")},
        {"Wave twice, Still, Wave, Over twice, Still, Wave, the band's B/O on and off",
         readRoad("0:7:45,0:7:23,0:4:39,2:7:34,2:1:46,2:1:1,0:4:9,2:7:8,7:81:26,7:81:38")},
    });
}

// A release follows what the look beneath it shows. Top on the band's B/O,
// Still struck by MIDI over it (its fade shows Top's dark, and the key let
// go releases it at the key's dimmer of 0), then Over struck over Still's
// release: Over's release followed Still's levels beneath Top's mask, up out
// of the dark to 68 on channel 2, and its end handed the channel back to the
// dark Still showed (60 -> 0). Over let go by a second mouse press, Still
// pressed and let go by the mouse, and Top's B/O off in Over's release, too.
TEST(OperatorRoads, aReleaseFollowsTheDarkALookBeneathItShowsOverABlackout) {
    expectWrittenRoadsClean("abcd=", {
        {"Top, the band's B/O, Still by MIDI, Over by MIDI", readRoad("0:2:32,7:61:25,1:4:21,1:1:48")},
        {"Top, the band's B/O, Still by MIDI, Over pressed twice", readRoad("0:2:32,7:61:25,1:4:21,0:1:10,0:1:48")},
        {"Top, the band's B/O, Still pressed twice, Over by MIDI", readRoad("0:2:32,7:61:25,0:4:21,0:4:3,1:1:48")},
        {"Top, the band's B/O, Still by MIDI, Over by MIDI, B/O off", readRoad("0:2:32,7:61:25,1:4:21,1:1:20,7:61:40")},
    });
}

// A look pressed over a release that follows a blacked-out look down starts
// from where that release would stand without the B/O (its follow toward the
// look's levels beneath the mask), not from its levels following the dark:
// once the blackout goes, the stage is the one the road gives without it.
TEST(OperatorRoads, aLookPressedOverAReleaseFollowingABlackoutStartsFromItsFollowBeneathTheMask) {
    expectWrittenRoadsClean("abcd=", {
        {"Lower, B/O, Over on and off, Rise, Lower off by MIDI", readRoad("2:72:6,7:34:7,0:49:12,2:49:8,0:5:14,1:48:27")},
        {"Lower, B/O, Over on and off, Rise, Lower off by mouse", readRoad("2:72:6,7:34:7,0:49:12,2:49:8,0:5:14,0:48:27")},
        {"Lower, B/O, Over on and off, Rise, B/O off", readRoad("2:72:6,7:34:7,0:49:12,2:49:8,0:5:14,7:34:27")},
    });
}

// A look beneath a release answers where its fade stands as its tick writes
// it: a level above full under the grand master goes out at full as far as
// the factor brings it back there. The programmer's Full recorded under a
// grand master of 25 % (1020 in the look's own terms) and saved as a button,
// Mid by MIDI over it and Rise from the web over Mid: the look-up beneath cut
// the level at 255 before the factor (64), channel 7 followed it down to 68
// and then went back to 255 in a tick.
TEST(OperatorRoads, aLookBeneathAnswersALevelAboveFullUnderTheGrandMasterAsItWritesIt) {
    expectWrittenRoadsClean("abcd=", {
        {"grand master 25 %, REC +, CLEAR ALL, step 1, the programmer's Full, REC, Save As Button, Mid, Rise",
         readRoad("24:66:26,18:4:31,11:31:33,15:69:5,27:113:0,17:0:2,28:0:1,26:0:28,1:6:22,2:5:51")},
    });
}

// A look let go with no release time of its own goes on its next running
// tick, a PAUSE between or not, and its button reads FADING OUT until it
// has gone. Still beneath, Snap struck by its key (let go at once), the
// band's PAUSE before its release had run a tick and PAUSE again: run
// again, the release took a slope of its own toward Still and faded over
// seconds, and its face read on from 99.5 % (rounded to 100) while a third
// PAUSE held it, with no playback behind the button.
TEST(OperatorRoads, aLookWithNoReleaseTimeHeldBeforeItGoesGoesWhenRunAgain) {
    expectWrittenRoadsClean("abcd=", {
        {"Still, Snap by MIDI, PAUSE twice, a third PAUSE", readRoad("0:4:83,1:67:1,5:93:1,5:93:5,5:4:80")},
        {"Wave on and off, Still, Snap by MIDI twice, PAUSE three times",
         readRoad("2:7:35,2:7:18,0:4:23,1:67:21,1:67:1,5:93:15,5:93:29,5:4:30,19:14:21")},
    });
}

// A look set live on a playback with no steps (GO on the empty console, the
// programmer's Full) goes over to the playback that records it (NEW
// Playback, REC) at the levels it stands at: that playback stands on the
// step it recorded. Taken at its own levels (none), run by GO it put out
// nothing and the look went dark in one frame (255 -> 0 on 8-11).
TEST(OperatorRoads, aLookSetLiveRecordedInANewPlaybackStaysWhereItStoodOnceItRuns) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"GO, Full on 8-11, NEW Playback, REC, GO",
         {{A::go, 26, 1}, {A::program, 859, 1}, {A::newPlayback, 0, 0}, {A::rec, 0, 2}, {A::go, 75, 33}}},
    });
}

// A release that shows the dark of a blackout beneath, held or released
// again, goes on showing that dark. Mid's release begun over Still's window
// B/O, held by the band's PAUSE and run again: once its rise had ended, its
// held slope started the release again from the levels standing (beneath
// Still's mask) while the gap to the dark kept its old start, and the wire
// cut from 2 to 151 on channels 4-6; so with Still by MIDI over Top's B/O and
// Over's release held over it. Over's release following Still's, itself
// showing Lower's dark beneath the band's B/O, and Still released again: Still
// started again from its levels beneath that mask on the channels Over
// holds, and Over, following them, cut from 12 to 82; so with Still held by
// its window's Pause instead (12 -> 83).
TEST(OperatorRoads, aReleaseShowingTheDarkOfABlackoutBeneathKeepsItWhenHeldOrReleasedAgain) {
    expectWrittenRoadsClean("abcd=", {
        {"Still, its window's B/O, Mid twice, the band's PAUSE twice", readRoad("2:4:8,8:53:61,0:22:9,2:6:34,5:78:8,5:78:30")},
        {"Top, the band's B/O, Still by MIDI, Over by MIDI, the band's PAUSE twice",
         readRoad("0:2:32,7:61:25,1:4:21,1:1:20,5:0:30,5:0:40")},
        {"Lower, the band's B/O, Still by MIDI, Over twice, Still again",
         readRoad("2:16:36,7:3:33,1:4:37,2:1:13,0:1:18,0:4:16")},
        {"Lower, the band's B/O, Still by MIDI, Over twice, Still's window Pause twice",
         readRoad("2:16:36,7:3:33,1:4:37,2:1:13,0:1:18,6:1:16,6:1:30")},
    });
}

// A level set live over another look's blackout is the playback's that set
// it, lit: that blackout holds the channel no more. Mid blacked out by the
// band's B/O (or its window's), NEW Playback, the programmer's Full on 6-8,
// saved as a button, STOP and PAUSE on it, Over pressed and let go: at the
// end of Over's release the saved look's re-claim read Mid's hold as its own
// and cut 7-8 from 255 to 0 (STOP had put out its levels and left the wire
// lit, held by that B/O).
TEST(OperatorRoads, aLevelSetLiveOverABlackoutIsNoLongerHeldByIt) {
    expectWrittenRoadsClean("abcd=", {
        {"Mid, the band's B/O, NEW Playback, Full on 6-8, saved, STOP, PAUSE, Over twice",
         readRoad("0:6:24,7:3:26,23:0:2,27:365:0,28:0:1,4:19:12,5:83:10,2:1:40,2:17:52")},
        {"Mid, the band's B/O twice, its window's B/O, NEW Playback, Full on 6-8, saved, STOP, PAUSE, Over twice, the dimmer",
         readRoad("0:6:24,7:3:26,7:3:10,8:13:33,23:0:2,27:365:0,28:0:1,4:19:12,5:83:10,2:1:40,2:17:12,9:63:75")},
    });
}

// A look taken back by its button in its own release over a blacked-out
// look starts its fade where the release stands beneath that mask, as it
// would without the B/O, and shows it from the dark the release showed. Mid,
// Rise pressed and let go, Over struck and let go, Mid's window B/O, Clear
// Current PB, Over pressed again: the fade started from the dark the release
// had followed (6 where the road without the B/O stood at 100), and B/O off
// showed 166 28 231 where 174 35 238 stood; so by the web page and MIDI, and
// with Over let go by its button alone.
TEST(OperatorRoads, aLookTakenBackInItsReleaseOverABlackoutStartsWhereTheReleaseStandsBeneathTheMask) {
    expectWrittenRoadsClean("abcd=", {
        {"Mid, Rise twice, Over by MIDI, Mid's window B/O, Clear Current PB, Over, B/O off",
         readRoad("2:6:37,0:5:28,0:5:7,1:1:28,8:0:1,22:0:34,0:1:36,8:0:22")},
        {"the same, Over again by the web page", readRoad("2:6:37,0:5:28,0:5:7,1:1:28,8:0:1,22:0:34,2:1:36,8:0:22")},
        {"the same, Over again by MIDI", readRoad("2:6:37,0:5:28,0:5:7,1:1:28,8:0:1,22:0:34,1:1:36,8:0:22")},
        {"Mid, Rise twice, Over twice, Mid's window B/O, Over again, B/O off",
         readRoad("2:6:37,0:5:28,0:5:7,0:1:28,0:1:5,8:0:1,0:1:30,8:0:22")},
    });
}

// The programmer's Release frees beneath a look's blackout what it frees
// without it: the look runs on beneath its mask. Wave, the band's B/O, the
// Release of every fixture, B/O off: Wave's chase came back (66 192 34 ...)
// where the same road without the B/O leaves the stage dark; so with Wave
// struck by MIDI, held by PAUSE and stepped forward after the Release, and
// under its window's B/O pressed on, off and on again.
TEST(OperatorRoads, theProgrammersReleaseFreesBeneathABlackoutWhatItFreesWithoutIt) {
    expectWrittenRoadsClean("abcd=", {
        {"Wave, the band's B/O, Release of every fixture, B/O off", readRoad("0:7:52,7:1:20,29:564:6,7:0:27")},
        {"Wave by MIDI, the band's B/O, PAUSE, Release of every fixture, step forward, B/O off",
         readRoad("1:7:52,7:1:6,5:67:14,29:564:6,16:15:1,7:0:27")},
        {"Wave by MIDI, its window's B/O, PAUSE, B/O off and on, Release of the fixtures selected, step forward, "
         "the band's B/O off",
         readRoad("1:7:52,8:1:6,5:67:14,8:1:63,8:1:33,29:565:6,16:15:1,7:0:27")},
    });
}

// A level set live over a blacked-out look, for a new playback that records
// it, is that playback's from then on: the look's blackout no longer holds
// the channel. Lower blacked out on the band, NEW Playback, the programmer's
// Full on 1, REC, saved as a button, the grand master at 75 %, Mid and Wave
// struck by MIDI: the hold Lower's blackout had kept there held the new
// playback's channel dark to its own writes (the grand master left the 255
// standing), and its re-claim at Mid's release end took it for a channel
// taken from that blackout and cut it to its level at 75 % (255 -> 191). So
// with Wave blacked out in its window under the grand master at 25 %, the
// programmer's Full on 9-11 recorded into a new playback, at another new
// playback's Full after Over's release (255 -> 64); and with Mid pressed and
// let go by the mouse, Lower blacked out in its window or GO run on the
// playback that recorded.
TEST(OperatorRoads, aLevelSetLiveOverABlackedOutLookIsNoLongerHeldByThatBlackout) {
    expectWrittenRoadsClean("abcd=", {
        {"Lower, its B/O, NEW Playback, Full on 1, REC, saved, grand master 75 %, Mid and Wave by MIDI",
         readRoad("0:0:38,7:0:13,7:0:15,7:0:55,23:0:1,27:720:0,17:0:3,28:0:0,24:93:12,1:6:15,1:7:37")},
        {"Wave's window B/O under the grand master at 25 %, Full on 9-11 recorded, Over twice, Full on 7-10",
         readRoad("0:6:25,0:6:21,2:5:19,0:7:24,24:26:29,8:24:1,23:0:2,27:512:1,17:0:3,28:0:0,2:57:42,2:57:31,23:0:2,27:"
                  "228:3,18:0:0,28:0:0,23:0:0,27:282:1")},
        {"Lower's window B/O, NEW Playback, Full on 1, REC, saved, grand master 75 %, Mid on and off by the mouse",
         readRoad("0:0:38,8:0:13,23:0:1,27:720:0,17:0:3,28:0:0,24:93:12,0:6:15,0:6:50")},
        {"the same on the band's B/O, GO on the recorded playback before Mid",
         readRoad("0:0:38,7:0:13,23:0:1,27:720:0,17:0:3,28:0:0,24:93:12,3:0:20,0:6:15,0:6:50")},
    });
}

// A level set live under a look in its release goes at once at that
// release's end, and a release over it that follows it shows its share of
// that end. Top struck by MIDI (released on the next tick), the programmer's
// Full on 9-12 under it, saved as a button, Wave struck by MIDI over it:
// Wave's release followed the Full beneath it and, at the end of Top's
// release, went on toward nothing (251 -> 175), as the Full without Wave
// over it goes out at once (255 -> 0).
TEST(OperatorRoads, aReleaseOverALevelSetLiveInAnotherReleaseShowsItsEnd) {
    expectWrittenRoadsClean("abcd=", {
        {"Top by MIDI, Full on 9-12, saved, Wave by MIDI", readRoad("1:34:9,27:524:2,28:0:0,1:7:23")},
        {"Top by MIDI, Full on 9-12, Wave by the mouse and let go", readRoad("1:34:9,27:524:2,0:7:10,0:7:30")},
    });
}

// A release that follows another release beneath it moves with it on the
// tick that one ends: the follow closes its own share and the one beneath
// lands. Over struck by its key in the same tick as Top is let go (Lower on
// and cut before): Over's release follows Top's down to the dark, and on
// Top's last tick channel 2 fell 11 levels (81 -> 70), its own 6 and Top's 8
// by their shares; so with Over let go over Wave's release, ending on the
// tick Wave's does (55 -> 45 on channel 4). Neither is a cut: the checker
// counts a fade beneath that ran on the last tick as acting on this one.
TEST(OperatorRoads, aReleaseFollowingAnotherMovesWithItOnTheTickThatOneEnds) {
    expectWrittenRoadsClean("abcd=", {
        {"Lower twice, Top twice, Over by MIDI", readRoad("0:80:14,2:80:5,2:34:34,0:34:0,1:1:45")},
        {"Top, Still, Clear Current PB, window B/O, Wave, Mid, Rise, Over, Mid, Wave, Rise, Over",
         readRoad("0:26:28,2:4:42,22:59:14,8:76:29,0:7:24,0:6:20,2:5:11,0:1:41,0:6:9,0:7:20,2:5:10,0:1:66")},
    });
}

// A look pressed over a blacked-out look fades each channel from the dark
// the operator saw with the share of the direction that channel takes
// toward its step, from the first tick. Still pressed over Over, struck by
// its key at its dimmer's 79 % and blacked out in its release: on channel 6
// Over stood at 197 beneath the mask, and Still's rise to 200 stayed within
// that whole level for six ticks; read from where the level stood, the dark
// closed with the share of Still's fall (4 s) in place of its rise (1 s),
// and cut 15 -> 69 when the level crossed it.
TEST(OperatorRoads, aLookPressedOverABlackoutRisesFromTheDarkAtItsRiseFromTheFirstTick) {
    expectWrittenRoadsClean("abcd=", {
        {"Over, the band's B/O, Over by MIDI, Mid, Wave twice, Mid, Rise, Over twice, Over by MIDI, Still",
         readRoad("0:73:24,7:62:46,1:1:36,0:6:46,0:7:28,2:7:19,0:6:11,2:5:9,0:1:89,0:1:1,1:1:21,2:4:30")},
    });
}

// REC + in a look's fade over a blacked-out look starts that fade again
// from its levels beneath the mask: the wire goes on from the dark the
// operator saw. Over pressed over Lower in Lower's B/O (from the band),
// REC + at once: the move onto the recorded step dropped the dark shown,
// and the fade's first running tick (GO, the band's PAUSE twice, the
// window's Pause twice) put Over's levels beneath the mask on the wire
// (5 -> 146, 2 -> 203); so with Top pressed over Lower, Mid, Still and
// Rise, a window's B/O standing beneath it (4 -> 74).
TEST(OperatorRoads, recPlusInALooksFadeOverABlackoutGoesOnFromTheDark) {
    expectWrittenRoadsClean("abcd=", {
        {"Lower, its B/O, Over, REC +, GO", readRoad("0:16:20,7:25:35,0:49:0,18:37:0,3:67:21")},
        {"Lower, its B/O, Over, REC +, the band's PAUSE twice", readRoad("0:16:20,7:25:35,0:49:0,18:37:0,5:0:11,5:0:30")},
        {"Lower, its B/O, Over, REC + 10 ticks in, GO", readRoad("0:16:20,7:25:35,0:49:10,18:37:0,3:67:40")},
        {"Lower, its B/O, Over, REC +, Over's window Pause twice", readRoad("0:16:20,7:25:35,0:49:0,18:37:0,6:1:11,6:1:30")},
        {"Rise, Still, Mid, Lower, a window's B/O, Top, REC +, the band's PAUSE",
         readRoad("0:5:19,0:4:3,2:6:98,0:88:37,8:3:64,0:50:12,18:66:0,5:84:9")},
    });
}

// A look stopped in its B/O keeps its channels dark under it, but a look it
// stood over and took them from, run again (its window's Pause, GO, a go to
// step), takes them as it does without that B/O: the stopped look has nothing
// there for its blackout to mask. Kept under that blackout, Still ran on
// unlit beneath it and B/O off left Lower's channels dark (0 where 200).
TEST(OperatorRoads, aLookRunAgainUnderTheBlackoutOfALookStoppedOverItTakesItsChannels) {
    expectWrittenRoadsClean("abcd=", {
        {"Still, Lower, Lower's window B/O, STOP, Still's window Pause, Lower's B/O off",
         readRoad("0:4:40,0:0:40,8:1:1,4:0:49,6:0:48,8:1:9")},
        {"Still, Lower, the band's B/O, STOP, Still's window Pause, the band's B/O off",
         readRoad("0:4:40,0:0:40,7:0:1,4:0:49,6:0:48,7:0:9")},
        {"Still, Lower, Lower's window B/O, STOP, Still chosen, go to step 1, Lower's B/O off",
         readRoad("0:4:40,0:0:40,8:1:1,4:0:49,19:0:2,15:0:48,8:1:9")},
        {"Still, Lower, Lower's window B/O, STOP, Still chosen, GO, Lower's B/O off",
         readRoad("0:4:40,0:0:40,8:1:1,4:0:49,19:0:2,3:0:48,8:1:9")},
    });
}

// A go to step on a look that stands on stage starts from the levels it shows
// there, whatever blackout stands beneath it. Top, Still and Over pressed
// one over the other, Still let go (its release follows Top beneath Over's
// channels), Top's window B/O, a go to step on Over: its fade started from
// Still's release's follow toward Top beneath that mask, not from the 220 60
// 90 the wire showed, and Top's B/O off showed that fade (154 144 124). So
// with Still let go by MIDI and the go to step to step 1, and with Over's
// window Pause between.
TEST(OperatorRoads, aGoToStepOnALookOnStageStartsFromWhatItShowsWhateverBlackoutStandsBeneath) {
    expectWrittenRoadsClean("abcd=", {
        {"Top, Still, Over, Still again, Top's window B/O, go to step 2, Top's B/O off",
         readRoad("0:2:63,0:4:40,2:1:61,0:4:46,8:0:0,15:70:19,8:0:18")},
        {"Top, Still, Over, Still by MIDI, Top's window B/O, go to step 1, Top's B/O off",
         readRoad("0:2:63,0:4:40,2:1:61,1:4:46,8:0:0,15:69:19,8:0:18")},
        {"Top, Still, Over, Still again, Top's window B/O, go to step 2, Over's window Pause, Top's B/O off",
         readRoad("0:2:63,0:4:40,2:1:61,0:4:46,8:0:0,15:70:19,6:2:5,8:0:18")},
    });
}

// A look saved from the programmer and put to rest by the programmer's
// Release, blacked out and run again (its window's Pause, a go to step),
// takes its channels as its press does: it lights them and stands beneath a
// look pressed over it there. Taken only as recorded, it answered nothing
// beneath its B/O, Top pressed over it faded up from the dark on channel 3,
// and B/O off showed that fade (56 where 63).
TEST(OperatorRoads, aLookPutToRestAndRunAgainStandsBeneathALookPressedOverItsBlackout) {
    expectWrittenRoadsClean("abcd=", {
        {"Full on 3-4 saved as a button, the programmer's Release, the band's B/O, its window's Pause, Top, B/O off",
         readRoad("27:878:3,28:0:0,29:636:7,7:90:30,6:0:1,2:2:12,8:0:39")},
        {"Full on 3-4 saved as a button, the programmer's Release, the band's B/O, go to step 1, Top, B/O off",
         readRoad("27:878:3,28:0:0,29:636:7,7:90:30,15:0:1,2:2:12,8:0:39")},
    });
}

// A look pressed again in its release held dark at its end by its own B/O
// starts from what that release follows as it stands now, as without the
// B/O the release had ended onto it on the wire. Over released over Wave, its
// B/O on the band, Over struck again by its key, B/O off: its levels, read on
// its last tick, stood a tick behind the chase, and the fade and the release
// after it went on from there (157 67 105 where 162 60 108). So from the
// window's B/O, and with Over pressed by the mouse.
TEST(OperatorRoads, aLookPressedInItsReleaseHeldDarkStartsFromWhatItFollowsNow) {
    expectWrittenRoadsClean("abcd=", {
        {"Over, Wave, Over, Over by MIDI, the band's B/O, Over by MIDI, B/O off",
         readRoad("0:33:2,0:7:11,0:1:40,1:1:24,7:1:22,1:1:3,7:1:1")},
        {"Over, Wave, Over, Over by MIDI, Over's window B/O, Over by MIDI, B/O off",
         readRoad("0:33:2,0:7:11,0:1:40,1:1:24,8:0:22,1:1:3,8:0:1")},
        {"Over, Wave, Over, Over by MIDI, the band's B/O, Over by the mouse, B/O off",
         readRoad("0:33:2,0:7:11,0:1:40,1:1:24,7:1:22,0:1:3,7:1:1")},
    });
}

// A look pressed again in its release held dark at its end, beneath a
// release let go over it, starts where that release stands beneath the
// look's own mask: following the look beneath, as without the B/O. Still,
// Wave, Over and Rise, Rise's B/O on the band, Release Page (Rise held dark at
// its end), Wave and Rise again, Mid pressed and let go over Rise, Wave let
// go, Rise pressed again, PAUSE, B/O off: Mid's release had followed Rise's
// dark (32) where without the B/O it followed Wave (63 133 48), Rise's fade
// started from the dark's follow and B/O off showed 87 87 87 where 103 140 95.
TEST(OperatorRoads, aLookPressedInItsReleaseHeldDarkStartsWhereAReleaseOverItFollowsBeneathItsMask) {
    expectWrittenRoadsClean("abcd=", {
        {"Rise pressed again by the mouse beneath Mid's release",
         readRoad("2:4:33,2:7:49,1:1:15,0:5:5,7:9:2,10:92:13,2:7:13,1:5:49,0:6:46,2:6:12,0:7:15,0:5:28,5:48:40,7:18:79")},
    });
}

// A level set live hands the current playback only the fixtures set: its
// other channels of the same kind stay its own look. The programmer's Full
// on 11-12 over Lower's chase took the chase's passing levels on 1-10 into
// every step, and the chase cut to them at its next step (236 -> 212) and
// stood flat; Full on 10 while Top faded in took Top's passing levels into
// its step, and its fade cut back to them at its end (240 -> 91). Full on
// 10 over Top under its own B/O recorded the dark into Top's step, and Top
// stayed dark at B/O off.
TEST(OperatorRoads, aLevelSetLiveLeavesTheOtherChannelsOfItsKindToTheirLook) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower, Full on 11-12", {{A::pressMouse, 0, 33}, {A::program, 562, 60}}},
        {"Top, Full on 10 in its fade in", {{A::pressMouse, 2, 11}, {A::program, 585, 40}}},
        {"Top, its B/O, Full on 10, B/O off",
         {{A::pressMouse, 2, 40}, {A::blackoutBand, 0, 5}, {A::program, 585, 5}, {A::blackoutBand, 0, 40}}},
    });
}

// The pages' re-claim leaves a level set live where the operator set it:
// Lower's chase, Rise over it, the programmer's 0 on 3-6 (and Full on 8-11)
// set live on the current playback, NEW Playback and its Clear Current PB.
// At that empty playback's release end the re-claim of Rise gave up the
// live 0 on 4-6, channels Lower holds, and that of Lower, altered by the
// programmer, gave up its own: the chase cut back in (0 -> 182).
TEST(OperatorRoads, theReclaimAtAReleaseEndLeavesTheLevelsSetLiveOnTheLooksBeneath) {
    using A = Act;
    expectWrittenRoadsClean("abcd=", {
        {"Lower, Rise, 0 on 3-6, NEW Playback, Clear Current PB",
         {{A::pressWeb, 56, 21}, {A::pressWeb, 5, 48}, {A::program, 854, 1}, {A::newPlayback, 0, 2},
          {A::clearCurrent, 59, 24}}},
        {"Lower, Rise, 0 on 3-6, Full on 8-11, NEW Playback, Clear Current PB",
         {{A::pressWeb, 56, 21}, {A::pressWeb, 5, 48}, {A::program, 854, 1}, {A::program, 475, 0},
          {A::newPlayback, 0, 2}, {A::clearCurrent, 59, 24}}},
    });
}

// A look kept for its unsaved steps at its release's end and put back on stage
// by a Beat or a step forward (no tick of its own between: it lands paused on
// its last step) plays its look: its button reads on over a playback that plays
// it, a look pressed over it stands over that look, and its release ends onto
// it. Over faded in, REC + on it, its release ended (kept for the step REC +
// added), then the Beat's right click lit it with its button on while its
// playback read as playing nothing, and so it stood under Wave and Still. So
// with a step forward, and with the look released and let go again after.
TEST(OperatorRoads, aLookKeptForItsStepsAndLitByTheBeatOrAStepPlaysItsLook) {
    expectWrittenRoadsClean("abcd=", {
        {"Over, REC +, Over let go to its end, the Beat's right click, Wave, Still",
         readRoad("2:33:7,18:42:0,0:73:49,14:15:3,2:7:24,2:4:38")},
        {"Over, REC +, Over let go to its end, step forward, Wave, Still",
         readRoad("2:33:7,18:42:0,0:73:49,16:15:3,2:7:24,2:4:38")},
        {"Over, REC +, Over let go to its end, the Beat's right click, Still, Over let go again",
         readRoad("2:33:7,18:42:0,0:73:49,14:15:3,2:4:70,0:1:60")},
    });
}

// Known and not mended yet: a level set live on a look, recorded by REC under
// a dimmer and the grand master, then taken by another look's press, is cut
// beneath at the end of the recorded look's step. The programmer's Full on
// 7-10 over Mid (MIDI dimmer, grand master at 50 %), REC, Save Sequence As
// Button, the programmer's Release of 4-5, Mid struck again (a new playback
// takes 4-9, its release follows the recorded look beneath): the press ended
// the channels' mark as set live, and the recorded look's step end wrote its
// step's level at its factor into them at once (its fade had left them where
// they were set, its start and its target one row), so the release above
// dropped 250 -> 200 in a tick on 7-9.
TEST(OperatorRoads, aLevelSetLiveRecordedAndTakenByAPressIsNotCutBeneathAtItsStepsEnd) {
    expectWrittenRoadsClean("abcd=", {
        {"Mid by MIDI, grand master 50 %, step forward, GO, B/O on and off, Full on 7-10 and 4-5, REC, Save Sequence "
         "As Button, the programmer's Release, Mid by MIDI",
         readRoad("1:22:0,24:82:28,16:8:62,3:55:49,7:38:7,7:38:1,27:810:2,27:111:2,17:0:1,28:0:1,29:517:4,1:54:40"),
         KnownFault{"(a)", "a level set live and recorded, taken by a press, cut beneath at its look's step end"}},
    });
}

// A playback run again from dark beneath a release crossfades into its step
// over its time (a time of 0 over a second), and the release over it follows
// that crossfade by its share: the wire moves as fast as the two together.
// The programmer's Full on 2-5 recorded into a new playback saved as a
// button and let go by Release Page, Wave, Over pressed and let go by its
// key: the window's Pause on the saved playback in Over's release lifted
// channels 2-5 by 10 and 11 levels a tick, Over's release bringing up its
// share of the crossfade beneath (the checker had allowed the crossfade
// only on a channel its own playback holds); so do the band's PAUSE and a
// go to step on that playback.
TEST(OperatorRoads, aReleaseFollowsACrossfadeStartedBeneathItByItsShare) {
    const std::string savedFullThenOverLetGo = "23:0:1,23:0:0,27:949:3,28:0:0,17:84:42,10:86:21,0:7:14,0:1:41,1:1:31";
    expectWrittenRoadsClean("abcd=", {
        {"the window's Pause", readRoad(savedFullThenOverLetGo + ",6:58:36")},
        {"the band's PAUSE", readRoad(savedFullThenOverLetGo + ",19:58:0,5:0:36")},
        {"go to step", readRoad(savedFullThenOverLetGo + ",19:58:0,15:0:36")},
    });
}

// A look pressed again while it stands beneath a look pressed over it (its
// release running there, or its fade) takes the channels of that look, which
// the wire showed, not its own: where that look is blacked out, the fade
// starts from what it gives beneath its mask, as without the B/O it starts
// from that look on the wire. Rise let go and struck again beneath Over,
// Over's B/O on the band, Rise once more, Over's B/O off in its window: Rise
// took the channels as a look on stage that shows its own levels, its fade
// ran up from the dark, and B/O off showed it there (115 115 115 where 150
// 122 150).
TEST(OperatorRoads, aLookPressedAgainBeneathALookBlackedOutOverItStartsFromThatLookBeneathTheMask) {
    expectWrittenRoadsClean("abcd=", {
        {"Still, Mid, Rise, Over, Still and Mid let go, Rise struck four times, the band's B/O, Rise, Over's window B/O off",
         readRoad("0:4:38,2:6:41,2:5:20,2:1:16,0:4:9,0:6:0,2:5:20,0:5:5,1:5:9,2:5:5,7:10:1,2:5:45,8:1:3")},
    });
}

// A look with no fade from the stage, loaded into a playback that held a
// look with one, keeps none of that look's times: stopped and run again from
// the dark by its window's Pause, it fades in over its own start's time (0 s,
// one second). Snap, loaded where Over had stood, came up over Over's 2 s
// (6 3 1 where 12 6 3 on its first tick); the road without the B/O presses
// loads it into another playback.
TEST(OperatorRoads, aLookLoadedWhereAnotherStoodKeepsNoneOfItsFadeTimes) {
    expectWrittenRoadsClean("abcd=", {
        {"Still, Over, Wave, Over and Wave let go, Still let go, the band's B/O, Snap, Still's window B/O off, STOP, "
         "Snap's window Pause",
         readRoad("0:68:49,0:1:30,0:7:25,2:1:7,2:7:5,0:4:69,7:10:43,2:3:56,8:0:18,4:51:39,6:30:9")},
    });
}

// GO in a look's own release lets the release run on: a level the operator
// set live on its channels in that release stays where it was set until the
// release ends, as the release leaves it. Rise let go, the programmer's Full
// on 5-7 in its release, GO: the GO handed the channels back to the release,
// and 5-6 cut to the release's fade (255 -> 59). So after REC + and Save
// Sequence As Button in the release, and over Lower's chase beneath Over's.
TEST(OperatorRoads, goInAReleaseLeavesALevelSetLiveInItWhereItWasSet) {
    expectWrittenRoadsClean("abcd", {
        {"Rise, Rise let go, Full on 5-7, GO", readRoad("2:37:56,0:37:19,27:796:3,3:96:21")},
        {"Rise, Rise let go, Full on 5-7, REC +, Save Sequence As Button, GO",
         readRoad("2:37:56,0:37:19,27:796:3,18:0:2,28:0:2,3:96:21")},
        {"Lower, Over, Over let go, Full on 5, GO", readRoad("0:0:30,0:1:45,0:1:10,27:4:3,3:0:60")},
    });
}

// The pages' re-claim of a look the programmer altered (at another look's
// release end) leaves a level set live where the operator set it, on its own
// channels and on another playback's, as the re-claim from a look's file
// does. Over let go, Top pressed in its release, the programmer's Full on
// 1-4, REC and Save Sequence As Button on Over's playback: at the end of
// Over's release the re-claim of Top took the mark off 1-3 and Top's fade in
// cut channel 1 to its own level (255 -> 38). So without the REC and the
// save, and with Lower's chase beneath (255 -> 99).
TEST(OperatorRoads, theReclaimOfAnAlteredLookLeavesALevelSetLiveWhereItWasSet) {
    expectWrittenRoadsClean("abcd", {
        {"Over, Over let go, Top, Full on 1-4, REC, Save Sequence As Button",
         readRoad("0:1:46,2:1:32,0:34:4,27:372:0,17:0:0,28:0:30")},
        {"Over, Over let go, Top, Full on 1-4", readRoad("0:1:46,2:1:32,0:34:4,27:372:30")},
        {"Lower, Over, Over let go, Top, Full on 1-4", readRoad("0:0:30,0:1:46,2:1:32,0:34:4,27:372:30")},
    });
}

// GO in the fade of a look run again from the dark (PAUSE, or its window's
// Pause, after a STOP in its fade in) runs that fade on over its own time:
// GO wrote its boxes (the 1 s of a step shown before) into the start the
// fade was timed by and the fade took them, so it ended a third early and cut to the step (187 -> 250), or at once
// where more than that second had gone (165 -> 220, 181 -> 220).
TEST(OperatorRoads, goInAFadeFromTheDarkRunsItOnOverItsOwnTime) {
    expectWrittenRoadsClean("abcd", {
        {"Top, STOP, PAUSE, GO", readRoad("0:82:1,4:56:11,5:6:12,3:99:20")},
        {"Over, STOP, PAUSE, GO past a second", readRoad("0:1:1,4:0:11,5:0:30,3:0:40")},
        {"Top, STOP, its window's Pause, GO", readRoad("0:2:1,4:0:11,6:0:12,3:0:30")},
        {"Over STOPped 12 ticks in, PAUSE, GO 33 ticks into the fade", readRoad("0:81:12,4:31:71,5:36:33,3:58:29")},
        {"Over STOPped 12 ticks in, PAUSE, GO 10 ticks into the fade", readRoad("0:81:12,4:31:71,5:36:10,3:58:29")},
    });
}

// A channel the programmer's Release put to rest after a REC (only recorded,
// nobody holds it) stays at rest when the playback is saved as a button:
// the save claimed every channel of its file's mask, and the pages' re-claim
// at another look's step end took it back at its step's level in one frame.
// Full on 5-8 and 8-11, REC, the Release of 8-11, Save Sequence As Button,
// Over pressed and let go, Still, step forward: 8-11 cut 0 -> 255 at the
// step's end; so with 0 on 7-10 before the save.
TEST(OperatorRoads, aChannelPutToRestBeforeASaveStaysDarkAtAnotherLooksStepEnd) {
    expectWrittenRoadsClean("abcd", {
        {"Full on 5-8 and 8-11, REC, the Release, save, Over pressed and let go, Still, step forward",
         readRoad("27:856:2,27:859:0,17:0:3,29:593:1,28:0:2,2:1:43,0:1:10,2:4:5,16:75:40")},
        {"the same with 0 on 7-10 before the save",
         readRoad("27:856:2,27:859:0,17:0:3,29:593:1,27:42:3,28:0:2,2:1:43,0:1:10,2:4:5,16:75:40")},
    });
}
