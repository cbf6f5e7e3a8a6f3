// The Joystick page's engines: the pad's position to 16-bit pan and tilt,
// the markers and the grab, the centre cross, the arrows with their step
// sizes and fan modes on the 50 ms timer, the 360 flip, lamp on and off,
// release to init, a movement shape placed, sized, offset and re-centred,
// and the movement-macro panel's dots.

#include "presets/presetDesk.h"

#include "programmer/fixtureCommands.h"
#include "programmer/macroPanel.h"
#include "programmer/shapePanel.h"
#include "programmer/panTiltPad.h"
#include "shell/roleResolution.h"
#include "shell/services/effectsService.h"
#include "shell/services/shortcutsService.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the playback engine. The overrides below write each call as text into the
// inherited calls list and change no channel level, so a level that moves in a test was written by
// the code under test. Tests compare whole lists, which pins the order of calls as well as their
// arguments.
class PadPlaybacks : public presetTest::Playbacks {
public:
    // A fixture without an entry here has no movement centre, and returnXYCenter then leaves the
    // caller's x and y as they were.
    std::map<int32_t, std::pair<int32_t, int32_t>> centres; // fixture -> movement centre
    void setPlaybackAlias(const QString& name, int32_t& playback, const QString& kind) override {
        calls << QStringLiteral("alias(%1,%2,%3)").arg(name).arg(playback).arg(kind);
    }
    void movePanAndTilt(int32_t increment, int32_t channel) override {
        calls << QStringLiteral("move(%1,%2)").arg(increment).arg(channel);
    }
    void returnXYCenter(int32_t, int32_t fixture, int32_t& x, int32_t& y) const override {
        if (!centres.count(fixture)) return;
        x = centres.at(fixture).first;
        y = centres.at(fixture).second;
    }
    // The fade time is dropped from the text. The name differs from the plain fade below so that a
    // test can tell which of the two was used.
    void fadeFromCurrentOverride(int32_t p, int32_t step, float) override {
        calls << QStringLiteral("fadeOverride(%1,%2)").arg(p).arg(step);
    }
    void fadeFromCurrent(int32_t p, int32_t step) override { calls << QStringLiteral("fade(%1,%2)").arg(p).arg(step); }
    void playLoadedSequence(int32_t p, bool, bool, bool) override { calls << QStringLiteral("play(%1)").arg(p); }
    void setChaseMode(int32_t p, int32_t mode, bool) override { calls << QStringLiteral("chase(%1,%2)").arg(p).arg(mode); }
    void stopLoadedSequence(int32_t p) override { calls << QStringLiteral("stop(%1)").arg(p); }
    void setMaxStepsValue(int32_t p, int32_t n) override { calls << QStringLiteral("steps(%1,%2)").arg(p).arg(n); }
    void setCurrentStep(int32_t p, int32_t n) override { calls << QStringLiteral("step(%1,%2)").arg(p).arg(n); }
};

// The FX tool as far as the shape panel drives it.
class Fx : public EffectsService {
public:
    // Separate from the playback fake's list, so the order is recorded within each service but not
    // between the two.
    QStringList calls;
    // Real state and not just a record: code that asks movingCenter() or sizingShape() gets back
    // what was last set, which lets a drag stay open across calls.
    bool moving = false, sizing = false;
    // The comma operator appends the text first and then yields true, so a shape always counts as
    // made here.
    bool makeShape(const QString& entry) override { return calls << QStringLiteral("make(%1)").arg(entry), true; }
    void setShapeCenter(int32_t x, int32_t y) override { calls << QStringLiteral("centre(%1,%2)").arg(x).arg(y); }
    // Kept out of the calls list on purpose of the checks: a press that merely opens a drag must
    // leave that list empty.
    void setMovingCenter(bool on) override { moving = on; }
    bool movingCenter() override { return moving; }
    void setSizingShape(bool on) override { sizing = on; }
    bool sizingShape() override { return sizing; }
    void setShapeSize(bool horizontal, int32_t size) override {
        calls << QStringLiteral("size%1(%2)").arg(horizontal ? "X" : "Y").arg(size);
    }
    void setFixtureOffsetText(const QString& t) override { calls << QStringLiteral("offset(%1)").arg(t); }
    void shiftMovement() override { calls << QStringLiteral("shift"); }
};

// The lights-on of the sequence wizard, recording what it found.
class Lights : public ShortcutsService {
public:
    QStringList calls;
    // Reads the levels at the moment of the call, which proves what ran before it. Channels 1 and
    // 5 are pan and dimmer only for a 16-bit head patched at 1.
    void turnOnLights(bool forceCenter) override {
        const ChannelModel& m = shell().state;
        calls << QStringLiteral("lights(%1) pan %2 dimmer %3").arg(int(forceCenter)).arg(m.channelOutput[1]).arg(m.channelOutput[5]);
    }
};

// Heads on one universe: 16-bit heads (pan, panfine, tilt, tiltfine,
// dimmer) from 1, 8-bit heads (pan, tilt, dimmer) from 101, a par without
// pan or tilt at 200.
struct PadDesk : presetTest::Desk {
    // Members are built in declaration order, so the three fakes are registered before the pad and
    // the shape panel exist. Keep them above pad; shapes in turn takes a reference to pad and must
    // follow it.
    PadPlaybacks& plays = ts.get().provide<PlaybackService>(std::make_unique<PadPlaybacks>());
    Fx& fx = ts.get().provide<EffectsService>(std::make_unique<Fx>());
    Lights& lights = ts.get().provide<ShortcutsService>(std::make_unique<Lights>());
    PanTiltPad pad;
    ShapePanel shapes{pad};
    // The cast relies on the test setup handing out fake timers. Ticks then come from fire() and
    // not from real time.
    FakeTickTimer& moveTimer = static_cast<FakeTickTimer&>(pad.moveTimer());

    PadDesk() {
        profile(1, {{"pan", {}}, {"panfine", {}}, {"tilt", {}}, {"tiltfine", {}}, {"dimmer", {}}});
        profile(2, {{"pan", {}}, {"tilt", {}}, {"dimmer", {}}});
        profile(3, {{"red", {}}, {"green", {}}, {"blue", {}}});
        pad.setShapes(&shapes);
        // The pad is 300 twips larger than the travel each way: 2775 gives 2475 for pan and 2340
        // gives 2040 for tilt. The positions expected in the tests are fractions of those two
        // travels.
        pad.setPadSize(2775, 2340);
        pad.centreCross();
    }
    // Patching alone is not enough for the pad: the pan and tilt channels are looked up per
    // fixture after the patch, so the order of the two calls matters.
    void head(int f, int start, int slot) {
        patch(f, start, slot);
        roleResolution::findPanandTilt(f);
    }
    // Matches by the start of the text, so the prefix "fade" would also pick up "fadeOverride"
    // entries.
    QStringList playCalls(const QString& prefix) const {
        QStringList out;
        for (const QString& c : plays.calls)
            if (c.startsWith(prefix)) out << c;
        return out;
    }
};

} // namespace

// The scale is mirrored: the left edge is the highest level and the right edge is 0. At x = 20 the
// figure is 65536 * (1 - 20/2475) = 65006.4, rounded to 65006; that splits into 253 * 256 = 64768
// and a fine part of 238.
TEST(PanTiltPad, APadPositionGivesCoarseFineAndTheSixteenBitFigure) {
    struct Case {
        double x;
        int coarse, fine, sixteen;
    };
    // The design pad: 2475 twips of travel.
    for (const Case& c : {Case{1, 255, 230, 65510}, Case{20, 253, 238, 65006}, Case{1237.5, 128, 0, 32768},
                          Case{2475, 0, 0, 0}}) {
        const PanTiltPad::Level l = PanTiltPad::levelAt(c.x, 2475);
        EXPECT_EQ(l.coarse, c.coarse) << c.x;
        EXPECT_EQ(l.fine, c.fine) << c.x;
        EXPECT_EQ(l.sixteen, c.sixteen) << c.x;
    }
    // The way back uses the coarse level over 256, not 255: 128 gives 2475 * (1 - 128/256) =
    // 1237.5, exactly half way.
    EXPECT_DOUBLE_EQ(PanTiltPad::positionOf(0, 2475), 2475);
    EXPECT_DOUBLE_EQ(PanTiltPad::positionOf(128, 2475), 1237.5);
}

// One drag writes coarse and fine on the 16-bit head and coarse alone on the 8-bit head, and
// passes over the par. The later moves continue the same press, so each expectation builds on the
// levels left by the step before.
TEST(PanTiltPad, ADragAimsEverySelectedHeadWithAndWithoutFineChannels) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(2, 101, 2);
    d.head(3, 200, 3);
    d.select({1, 2, 3});
    d.m.channelOutput[203] = 77; // untouched: the par has no pan
    // A press at the far left edge clamps to 20 twips; top at the middle.
    d.pad.padMouseDown(PanTiltPad::leftButton, -40, 1020);
    // The stop at 20 twips means that a drag to the left edge ends at 253 and not at 255.
    EXPECT_EQ(d.level(1), 253);
    EXPECT_EQ(d.level(2), 238) << "pan fine";
    EXPECT_EQ(d.level(101), 253);
    // The tilt travel is 2040, so 1020 is the middle and gives coarse 128 with fine 0.
    const PanTiltPad::Level t = PanTiltPad::levelAt(1020, 2040);
    EXPECT_EQ(d.level(3), t.coarse);
    EXPECT_EQ(d.level(4), t.fine);
    EXPECT_EQ(d.level(102), t.coarse);
    // Writing a level also makes playback 1 the owner of the channel.
    EXPECT_EQ(d.m.channelOwner[1], 1);
    EXPECT_EQ(d.pad.lblPan, "253 :PAN: 65006");
    EXPECT_EQ(d.pad.pointer, PanTiltPad::hidden);
    EXPECT_EQ(d.playCalls("alias"), QStringList{"alias(JoyStick,1,Joystick)"});

    // Pan locked: pan and its readout stay, tilt follows; past the far corner gives 0.
    d.pad.cLockPan_Click();
    d.pad.padMouseMove(PanTiltPad::leftButton, 5000, 5000);
    EXPECT_EQ(d.level(1), 253);
    EXPECT_EQ(d.pad.lblPan, "253 :PAN: 65006");
    EXPECT_EQ(d.level(3), 0);
    EXPECT_EQ(d.level(102), 0);

    // A channel a higher-priority playback owns is left alone.
    d.pad.cLockPan_Click();
    // Both lines are needed: the channel must have another owner, and that owner must outrank
    // playback 1, whose level is then refused.
    d.plays.priority[2] = 9;
    d.m.channelOwner[101] = 2;
    d.pad.padMouseMove(PanTiltPad::leftButton, 1237.5, 0);
    EXPECT_EQ(d.level(101), 253);
    EXPECT_EQ(d.level(1), 128);
}

// Markers are placed from the channel levels, and a press close enough to one turns the drag of
// the whole selection into a drag of that head. Marker numbers count from 1 in the selection's
// order and skip heads without pan, so fixture 3 is marker 2 at index 1 of the list.
TEST(PanTiltPad, MarkersFollowTheLevelsAndAGrabbedMarkerAimsItsHeadAlone) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(2, 200, 3); // no pan: no marker, no number
    d.head(3, 101, 2);
    d.select({1, 2, 3});
    d.m.channelOutput[1] = 0;     // pan 0: right edge less the marker
    d.m.channelOutput[3] = 255;   // tilt 255: near the top
    d.m.channelOutput[101] = 128; // pan 128: half way
    d.m.channelTouched[101] = 1;
    d.m.channelHold[101] = 1; // held wins over touched
    d.pad.loadAllSelectedFixturePositions(true);
    EXPECT_TRUE(d.pad.markers.empty()) << "the page is not shown";
    d.pad.pageShown = true;
    d.pad.loadAllSelectedFixturePositions(true);
    ASSERT_EQ(d.pad.markers.size(), 2u);
    const PanTiltPad::Marker first = d.pad.markers[0], second = d.pad.markers[1];
    EXPECT_EQ(first.fixture, 1);
    EXPECT_EQ(second.fixture, 3);
    // Pan 0 lies at the full travel of 2475, and tilt 255 at 2040 * (1 - 255/256), which is one
    // 256th of the travel and not quite the top edge.
    EXPECT_DOUBLE_EQ(first.left, 2475);
    EXPECT_DOUBLE_EQ(first.top, 2040.0 / 256);
    EXPECT_DOUBLE_EQ(second.left, 1237.5);
    EXPECT_EQ(first.picture, 0);
    EXPECT_EQ(second.picture, 1);

    // The grab square is 250 twips from the marker's corner: a press 260 in misses.
    d.pad.padMouseDown(PanTiltPad::leftButton, second.left + 260, second.top + 10);
    EXPECT_EQ(d.pad.grabbedFixture, 0);
    d.pad.padMouseUp(PanTiltPad::leftButton, 0, 0);
    // The press that missed was an ordinary drag of the selection and may have moved these heads.
    // The levels are put back, and the hold lifted, so that the next press starts from the known
    // picture and the grabbed head can move.
    d.m.channelHold[101] = 0;
    d.m.channelOutput[1] = 0;
    d.m.channelOutput[101] = 128;
    d.pad.padMouseDown(PanTiltPad::leftButton, second.left + 100, second.top + 100);
    EXPECT_EQ(d.pad.grabbedFixture, 3);
    EXPECT_EQ(d.pad.grabbedMarker, 2);
    EXPECT_EQ(d.pad.lblFixtureName, " Fixture 3") << "the hover after the grab names it too";
    d.pad.padMouseMove(PanTiltPad::leftButton, 0, 0);
    // The move to 0 is stopped at 20 twips here too, hence 253.
    EXPECT_EQ(d.level(101), 253);
    EXPECT_EQ(d.level(1), 0) << "only the grabbed head moves";
    d.pad.loadAllSelectedFixturePositions(false);
    EXPECT_DOUBLE_EQ(d.pad.markers[0].left, first.left) << "the others stay while one is dragged";
    // Level 253 is three steps short of 256, so the marker stands at 3/256 of the travel, about 29
    // twips.
    EXPECT_DOUBLE_EQ(d.pad.markers[1].left, 3 * 2475.0 / 256);
    EXPECT_EQ(d.pad.padMouseUp(PanTiltPad::leftButton, 0, 0), 2) << "the pointer returns to the grabbed marker";
    // One record for each of the two releases: the press that missed and the grab.
    EXPECT_EQ(d.console.autoRecords, 1 + 1);
    EXPECT_EQ(d.pad.grabbedFixture, 0);
}

// A selection change while a marker is dragged (a wing or keyboard key)
// rebuilds the markers of every selected head; the grab follows its head to
// its new number, only its marker moves until the release, then all follow.
TEST(PanTiltPad, ASelectionChangeDuringADragKeepsEveryMarkerOnItsHead) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(3, 101, 2);
    d.head(4, 111, 2);
    d.select({1, 3});
    // Pan 255 puts the first head's marker near the left edge, well away from the one grabbed
    // below, so the press can hit just one marker.
    d.m.channelOutput[1] = 255;
    d.m.channelOutput[101] = 128;
    d.m.channelOutput[111] = 128;
    d.pad.pageShown = true;
    d.pad.loadAllSelectedFixturePositions(true);
    const PanTiltPad::Marker grabbed = d.pad.markers[1];
    d.pad.padMouseDown(PanTiltPad::leftButton, grabbed.left + 100, grabbed.top + 100);
    ASSERT_EQ(d.pad.grabbedFixture, 3);
    ASSERT_EQ(d.pad.grabbedMarker, 2);

    // Head 3 goes from second to first in the selection. A grab that kept its old number 2 would
    // now drag the marker of head 4.
    d.select({3, 4});
    d.pad.loadAllSelectedFixturePositions(true);
    ASSERT_EQ(d.pad.markers.size(), 2u);
    EXPECT_EQ(d.pad.markers[0].fixture, 3);
    EXPECT_EQ(d.pad.markers[1].fixture, 4);
    EXPECT_EQ(d.pad.grabbedMarker, 1) << "the grab follows its head";
    // Both heads get the same new level, so a marker that stays behind can only be waiting for the
    // drag to end. Passing false below refreshes the positions without rebuilding the list.
    d.m.channelOutput[101] = 0;
    d.m.channelOutput[111] = 0;
    d.pad.loadAllSelectedFixturePositions(false);
    EXPECT_DOUBLE_EQ(d.pad.markers[0].left, 2475) << "the dragged head's marker moves";
    EXPECT_NE(d.pad.markers[1].left, 2475) << "the other waits for the release";

    d.pad.padMouseUp(PanTiltPad::leftButton, 0, 0);
    d.pad.loadAllSelectedFixturePositions(false);
    EXPECT_DOUBLE_EQ(d.pad.markers[1].left, 2475) << "after the release every marker follows its head";
    EXPECT_EQ(d.pad.markers[1].fixture, 4);
}

// Follows one right-button drag through its states: opened with the playback stopped, moving the
// shape while it runs, and closed by the watchdog timer when no release comes. The fake clock is
// set by hand, so the time limit is tested to the millisecond.
TEST(PanTiltPad, TheCentreCrossMovesTheRunningShapeAndTheWatchdogEndsALostDrag) {
    PadDesk d;
    d.head(1, 1, 1);
    d.select({1});
    // The step that the fade is expected to use once the playback runs.
    d.plays.current[1] = 4;
    auto& watchdog = static_cast<FakeTickTimer&>(d.shapes.tmrRelease());
    EXPECT_FALSE(watchdog.enabled()) << "no drag, no watchdog: an idle console wakes for nothing";
    // Stopped playback: a right drag moves nothing.
    d.pad.padMouseDown(PanTiltPad::rightButton, 600, 600);
    EXPECT_TRUE(d.fx.moving);
    EXPECT_TRUE(watchdog.enabled());
    d.pad.padMouseMove(PanTiltPad::rightButton, 600, 600);
    EXPECT_TRUE(d.fx.calls.isEmpty());
    EXPECT_EQ(d.pad.pointer, PanTiltPad::crosshair) << "the centre does not move";
    d.pad.padMouseUp(PanTiltPad::rightButton, 600, 600);
    EXPECT_FALSE(d.fx.moving);

    d.plays.running.insert(1);
    d.shapes.shapeCaption = QStringLiteral("Circle");
    d.pad.padMouseDown(PanTiltPad::rightButton, 150, 150);
    // Set before the move because the watchdog counts from the last move: 1000 is the start of the
    // 150 ms checked further down.
    d.ts.clock().ms = 1000;
    d.pad.padMouseMove(PanTiltPad::rightButton, 150, 150); // the cross's corner at the origin
    // The cross is 300 wide and held by its middle, so a pointer at 150 puts its corner at 0. The
    // mirrored scale then gives 256, one above the highest channel level, and the centre is not
    // cut to 255.
    EXPECT_EQ(d.pad.padCenterX, 256);
    EXPECT_EQ(d.pad.padCenterY, 256);
    EXPECT_EQ(d.pad.pointer, PanTiltPad::sizeAll) << "the moving centre's pointer";
    EXPECT_EQ(d.fx.calls.first(), "centre(256,256)");
    EXPECT_TRUE(d.fx.calls.contains("make(makeCircle)"));
    EXPECT_TRUE(d.fx.calls.contains("shift"));
    // Compared as a whole list before the second move, which could add a fade of its own.
    EXPECT_EQ(d.playCalls("fadeOverride"), QStringList{"fadeOverride(1,4)"});
    d.pad.padMouseMove(PanTiltPad::rightButton, 2475 + 150, 2040 + 150);
    EXPECT_EQ(d.pad.padCenterX, 0);
    EXPECT_EQ(d.pad.padCenterY, 0);

    // No release arrives: the watchdog ends the drag once 150 ms passed, and
    // stops with no drag left.
    d.ts.clock().ms = 1150;
    watchdog.fire();
    EXPECT_TRUE(d.fx.moving);
    EXPECT_TRUE(watchdog.enabled());
    // The limit is strict: at exactly 150 ms the drag lives on, and at 151 ms it ends.
    d.ts.clock().ms = 1151;
    watchdog.fire();
    EXPECT_FALSE(d.fx.moving);
    EXPECT_EQ(d.pad.pointer, PanTiltPad::crosshair) << "the crosshair again";
    EXPECT_FALSE(watchdog.enabled());

    // The centre button puts it back in the middle.
    d.fx.calls.clear();
    d.shapes.lstCenter_Click();
    // The button sends 127, while the cross itself is placed at the exact middle: 2775 / 2 - 150 =
    // 1237.5.
    EXPECT_EQ(d.fx.calls.first(), "centre(127,127)");
    EXPECT_TRUE(d.fx.calls.contains("make(makeCircle)")) << "rebuilt while running";
    EXPECT_DOUBLE_EQ(d.pad.crossLeft, 2775 / 2.0 - 150);
}

// The right arrow lowers pan, because the pad's right edge is 0. With step 127 and a start of
// 100/200, the three ticks give fine 73, then a borrow to 99/255, then 99/128.
TEST(PanTiltPad, ArrowsStepTheFineChannelByTheChosenStepAndCarryIntoCoarse) {
    struct Case {
        int button, step;
    };
    for (const Case c : {Case{0, 32}, Case{1, 127}, Case{2, 255}}) {
        PadDesk d;
        d.head(1, 1, 1);
        d.select({1});
        d.pad.stepButtonClick(c.button);
        EXPECT_EQ(d.pad.getFineStep(), c.step);
        d.m.channelOutput[1] = 100;
        d.m.channelOutput[2] = 200;
        d.pad.pressArrow(PanTiltPad::right);
        EXPECT_TRUE(d.moveTimer.enabled());
        EXPECT_EQ(d.moveTimer.interval(), 50);
        // A small model of the expected result, kept beside the pad and advanced once per tick.
        int fine = 200, coarse = 100;
        for (int tick = 0; tick < 3; ++tick) {
            d.moveTimer.fire();
            // The fine level may not go below 1. When the step would take it lower, coarse drops
            // by one and fine restarts at 255; the remainder is not carried over. With step 255
            // that happens on every tick, since 255 - 255 is 0.
            if (fine - c.step >= 1) fine -= c.step;
            else coarse -= 1, fine = 255;
            EXPECT_EQ(d.level(2), fine) << c.step << " tick " << tick;
            EXPECT_EQ(d.level(1), coarse) << c.step << " tick " << tick;
        }
        // The call for pan carries the direction and the one for tilt carries 0, each addressed to
        // the head's coarse channel.
        EXPECT_EQ(d.playCalls("move").mid(0, 2), (QStringList{"move(-1,1)", "move(0,3)"}));
        d.pad.releaseArrow(PanTiltPad::right);
        EXPECT_FALSE(d.moveTimer.enabled());
        EXPECT_EQ(d.playCalls("alias"), QStringList{"alias(JoyStick,1,Joystick)"});
        EXPECT_EQ(d.console.autoRecords, 3);
    }
}

// A tick moves each head by one plus an offset from its place i in the selection, counted from 1.
// Fan Center uses i - 3.3 for four heads, so the first gets 100 - 1 + 2.3 = 101.3, kept as 101.
// Fan Start uses i, giving 100 + 1 + 1 = 102. Fan End uses 7 - i, giving 100 + 1 + 6 = 107.
TEST(PanTiltPad, EachFanModeSpreadsFourHeadsApart) {
    struct Case {
        const char* mode;
        PanTiltPad::Arrow arrow;
        std::array<int, 4> after; // coarse pan (tilt for up/down) after one tick, from 100
    };
    // Heads 2, 4, 6 and 9 (8-bit): "Fan End" works on fixture numbers (9 - 2 = 7).
    for (const Case& c : {Case{"Fan Off", PanTiltPad::right, {99, 99, 99, 99}},
                          Case{"Fan Center", PanTiltPad::right, {101, 100, 99, 98}},
                          Case{"Fan Start", PanTiltPad::left, {102, 103, 104, 105}},
                          Case{"Fan End", PanTiltPad::up, {107, 106, 105, 104}}}) {
        PadDesk d;
        const int heads[] = {2, 4, 6, 9};
        for (int i = 0; i < 4; ++i) d.head(heads[i], 100 + 10 * i, 2);
        d.select({2, 4, 6, 9});
        // Pan and tilt both start at 100, so the table can hold one figure per head whichever
        // arrow is pressed.
        for (int i = 0; i < 4; ++i) d.m.channelOutput[size_t(100 + 10 * i)] = d.m.channelOutput[size_t(101 + 10 * i)] = 100;
        while (d.pad.fanCaption != QLatin1String(c.mode)) d.pad.FanButton_Click();
        d.pad.pressArrow(c.arrow);
        d.moveTimer.fire();
        d.pad.releaseArrow(c.arrow);
        // Tilt is the channel after pan on an 8-bit head.
        const int offset = c.arrow == PanTiltPad::up ? 1 : 0;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.level(100 + 10 * i + offset), c.after[size_t(i)]) << c.mode << " head " << i;
    }
    PadDesk d;
    d.head(1, 1, 2);
    d.select({1});
    d.pad.initFan();
    // Half the number of selected heads plus 1.3: one head gives 1.8, and an empty selection gives
    // 1.3 below.
    EXPECT_FLOAT_EQ(d.pad.fanMiddle, 1.8f);
    d.select({});
    d.pad.initFan();
    EXPECT_EQ(d.pad.fanFirstFixture, 1) << "kept with nothing selected";
    EXPECT_EQ(d.pad.fanSelectedCount, 0);
    EXPECT_FLOAT_EQ(d.pad.fanMiddle, 1.3f);
    // Levels stay inside 0..255 whatever the fan offset.
    d.select({1});
    // Close to the top, where an offset that outweighs the arrow's own step could push the level
    // past 255.
    d.m.channelOutput[1] = 254;
    while (d.pad.fanCaption != QLatin1String("Fan Center")) d.pad.FanButton_Click();
    d.pad.pressArrow(PanTiltPad::right); // offset 1 - 1.8 = -0.8: v = 254 - 1 + 0.8
    d.moveTimer.fire();
    d.moveTimer.fire();
    EXPECT_LE(d.level(1), 255);
    for (int click = 0; click < 3; ++click) d.pad.FanButton_Click(); // Start, End, Off
    EXPECT_EQ(d.pad.fanCaption, "Fan Off");
    EXPECT_EQ(d.pad.fanColour, 0);
}

// The cycle runs through buttons 0, 1 and 2, whose steps are 32, 127 and 255, and wraps round:
// from 255 at load the next one is 32.
TEST(PanTiltPad, StepSizeCyclesThroughTheThreeButtons) {
    PadDesk d;
    EXPECT_EQ(d.pad.getFineStep(), 255) << "255 at load";
    d.pad.cycleStepSize();
    EXPECT_EQ(d.pad.getFineStep(), 32);
    d.pad.cycleStepSize();
    EXPECT_EQ(d.pad.getFineStep(), 127);
    d.pad.stepButtonClick(-1);
    d.pad.cycleStepSize();
    EXPECT_EQ(d.pad.getFineStep(), 0) << "none green: nothing to cycle";
}

// A full turn on a 540-degree head is 255 * 360 / 540 = 170 levels, so 200 becomes 30 and 42
// becomes 212. At 100 the head stands at about 212 degrees, where a turn either way would leave
// the range. The fine level is worked out anew and may shift by one, as 127 to 128 does.
TEST(PanTiltPad, TheFlipTurnsWidePanHeadsByAFullTurn) {
    struct Case {
        // A fine value of -1 marks an 8-bit case: it selects profile 2, moves tilt to channel 2
        // and skips the checks on fine.
        int range, pan, fine, panAfter, fineAfter;
    };
    // 540 degrees at pan 200 (423.5 degrees) goes down to 64 degrees; at 90
    // degrees (no room below) up to 450; between 180 and 360 it stays; a
    // 360-degree head never flips.
    for (const Case& c : {Case{540, 200, -1, 30, -1}, Case{540, 42, 127, 212, 128}, Case{540, 100, 0, 100, 0},
                          Case{360, 10, 0, 10, 0}}) {
        PadDesk d;
        d.m.lightClass(c.fine < 0 ? 2 : 1).setPanRange(int16_t(c.range));
        d.head(1, 1, c.fine < 0 ? 2 : 1);
        d.select({1});
        d.m.channelOutput[1] = c.pan;
        const int tilt = c.fine < 0 ? 2 : 3;
        d.m.channelOutput[size_t(tilt)] = 33;
        if (c.fine >= 0) d.m.channelOutput[2] = c.fine;
        d.pad.command360Flip_Click();
        EXPECT_EQ(d.level(1), c.panAfter) << c.range << "/" << c.pan;
        if (c.fine >= 0) {
            EXPECT_EQ(d.level(2), c.fineAfter) << c.range << "/" << c.pan;
        }
        EXPECT_EQ(d.level(tilt), 33) << "tilt never changes";
        // Recorded once per click, even in the cases where the head stays where it is.
        EXPECT_EQ(d.console.autoRecords, 1);
    }
}

// The label must match in full but not in case: "Lamp On" counts, while a trailing space, a hyphen
// or an extra word does not. The level written is the low end of the range found.
TEST(FixtureCommands, LampOnAndOffUseOnlyRangesLabelledExactlySo) {
    PadDesk d;
    std::vector<presetTest::Range> lamp = {{"Lamp On", 200, 219}, {"lamp off", 100, 109}, {"lamp on ", 50, 59}};
    // Filler that brings the list to 36 ranges, so that the one added next is number 37. Were it
    // read and the last match used, the level would be 7 instead of 200.
    for (int r = 4; r <= 36; ++r) lamp.push_back({"x", 0, 0});
    lamp.push_back({"lamp on", 7, 7}); // range 37: never looked at
    d.profile(4, {{"dimmer", {}}, {"control", lamp}});
    d.profile(5, {{"control", {{"lamp-on", 1, 1}, {"lamp on now", 2, 2}}}});
    d.patch(1, 10, 4);
    d.patch(2, 20, 4);
    d.patch(3, 30, 5);
    d.patch(4, 40, 4);
    d.m.channelOwner[41] = 2; // another playback's lamp channel
    // Already owned by playback 1 itself, which must not stop the write.
    d.m.channelOwner[21] = 1;
    fixtureCommands::LampOn_Click();
    EXPECT_EQ(d.level(11), 0) << "nothing selected";
    d.select({1, 2, 3, 4});
    fixtureCommands::LampOn_Click();
    EXPECT_EQ(d.level(11), 200);
    EXPECT_EQ(d.level(21), 200) << "the second head on the shared profile";
    EXPECT_EQ(d.m.channelOwner[11], 1);
    EXPECT_EQ(d.level(31), 0) << "no exact label";
    EXPECT_EQ(d.level(41), 0) << "owned by another playback";
    EXPECT_TRUE(d.plays.calls.contains("adjust(1,11)"));

    // Lamp off asks first. The No answer has to leave the level from lamp on in place, which is
    // why both answers are tried on the same desk.
    d.ts.prompts().answers = {msgBox::No};
    fixtureCommands::LampOff_Click();
    EXPECT_EQ(d.level(11), 200);
    d.ts.prompts().answers = {msgBox::Yes};
    fixtureCommands::LampOff_Click();
    EXPECT_EQ(d.level(11), 100);
    EXPECT_EQ(d.level(21), 100);
}

// The first pass sets levels and clears the touched marks, then the callback runs, and the second
// pass clears the owners. Clearing owners in the first pass would hide from the callback which
// playback held each channel.
TEST(FixtureCommands, ReleaseToInitCentresPanTiltZeroesTheRestAndFreesThemInTwoPasses) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(2, 101, 2);
    d.select({1});
    d.m.channelType[2] = QStringLiteral("Pan"); // not exactly "pan": goes to 0
    for (int ch : {1, 2, 3, 4, 5, 101}) {
        d.m.channelOutput[size_t(ch)] = 200;
        d.m.channelOwner[size_t(ch)] = 1;
        d.m.channelTouched[size_t(ch)] = 1;
    }
    d.m.channelHold[5] = 1;
    // Filled from inside the callback, since the owners are already 0 once the call returns.
    std::vector<int> ownersSeen;
    fixtureCommands::releaseToInit([&] { ownersSeen = {d.m.channelOwner[1], d.m.channelOwner[3]}; });
    EXPECT_EQ(d.level(1), 128);
    EXPECT_EQ(d.level(2), 0);
    EXPECT_EQ(d.level(3), 128);
    EXPECT_EQ(d.level(4), 0);
    EXPECT_EQ(d.m.channelTouched[1], 0);
    EXPECT_EQ(d.m.channelOwner[1], 0);
    EXPECT_EQ(ownersSeen, (std::vector<int>{1, 1})) << "the mixers still see the owners";
    EXPECT_TRUE(d.plays.calls.contains("mixers(1)"));
    // Held and unselected channels keep level, touched mark and owner.
    for (int ch : {5, 101}) {
        EXPECT_EQ(d.level(ch), 200) << ch;
        EXPECT_EQ(d.m.channelTouched[size_t(ch)], 1) << ch;
        EXPECT_EQ(d.m.channelOwner[size_t(ch)], 1) << ch;
    }
}

// The fake notes pan and dimmer when the lights are turned on. A pan of 128 there shows that the
// release had already run, because the channel starts at 0.
TEST(FixtureCommands, ReleaseToInitReleasesFirstThenTurnsTheLightsOnCentred) {
    PadDesk d;
    d.head(1, 1, 1);
    d.select({1});
    d.m.channelOutput[5] = 90;
    // Without the hold the release would zero the dimmer, and the 90 could not show up in the
    // recorded text.
    d.m.channelHold[5] = 1;
    fixtureCommands::btnReleaseToInit_Click();
    EXPECT_EQ(d.lights.calls, (QStringList{"lights(1) pan 128 dimmer 90"})) << "after the release, held dimmer kept";
    fixtureCommands::Init_Click();
    // Init asks for the lights without forcing the centre; pan still reads 128 from the release
    // before it.
    EXPECT_EQ(d.lights.calls.last(), "lights(0) pan 128 dimmer 90");
    EXPECT_EQ(d.playCalls("alias"), QStringList{"alias(Init,1,Init)"});
}

// Runs one shape through its life on a single desk. The playback is stopped for the first half and
// running for the second, and the recorded event checked at the end sums up the steps before it.
TEST(ShapePanel, AShapeIsPlacedSizedOffsetAndRecordedOnTwoHeads) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(2, 101, 2);
    d.select({1, 2});
    d.plays.centres[2] = {64, 192};
    const SharedEvents programmed = d.presets.eventCollection();
    programmed->push_back({});
    programmed->back().eventType = QStringLiteral("Position");
    // Two neighbouring events of the same kind catch a removal loop that skips the entry after
    // each one it deletes.
    programmed->push_back(programmed->back());

    d.shapes.lstPrecaluculatedShapes_MenuClick(QStringLiteral("Circle"));
    EXPECT_EQ(d.fx.calls, (QStringList{"make(makeCircle)", "shift"}));
    EXPECT_EQ(d.playCalls("alias"), QStringList{"alias(Circle,1,Joystick Shape)"});
    EXPECT_EQ(d.playCalls("play"), QStringList{"play(1)"});
    EXPECT_EQ(d.playCalls("chase"), QStringList{"chase(1,1)"});
    // The 192 is 256 - 64, the mirrored x centre, and not the y centre that happens to have the
    // same value. The position 1856.25 is rounded to 1856.
    EXPECT_DOUBLE_EQ(d.pad.crossLeft, std::nearbyint(192 * 2475.0 / 256)) << "on the last head's centre";
    EXPECT_TRUE(programmed->empty()) << "both Position events removed";
    // Picture 2 is the drop-down's third entry.
    d.shapes.imgShape_Click(2);
    // The pictures follow the drop-down's order, not the wing's numbering, where this shape is
    // number 7.
    EXPECT_EQ(d.shapes.shapeCaption, "Ballyhoo");
    EXPECT_TRUE(d.fx.calls.contains("make(makeSine)"));

    // Sizing: nothing but the slider while the playback stands; a rebuild while it runs.
    d.fx.calls.clear();
    d.shapes.sizeMouseDown(ShapePanel::axisX);
    d.shapes.sizeScroll(ShapePanel::axisX, 200);
    EXPECT_EQ(d.shapes.sizeX, 200);
    EXPECT_TRUE(d.fx.calls.isEmpty());
    d.plays.running.insert(1);
    // Any step other than 0 will do: a resize fades to step 0 regardless, while the offset change
    // further down fades to this current step.
    d.plays.current[1] = 6;
    d.shapes.changeSize(ShapePanel::axisY, 50);
    // The dialog takes the moved axis alone.
    EXPECT_EQ(d.fx.calls, (QStringList{"sizeY(50)", "make(makeSine)", "shift"}));
    EXPECT_TRUE(d.playCalls("fadeOverride").contains("fadeOverride(1,0)"));
    EXPECT_TRUE(d.shapes.tmrRelease().enabled()) << "a size drag is watched";
    d.shapes.sizeMouseUp(ShapePanel::axisY);
    EXPECT_FALSE(d.fx.sizing);
    // The release clears the sizing flag but leaves the timer on; the tick finds no drag open and
    // switches it off.
    static_cast<FakeTickTimer&>(d.shapes.tmrRelease()).fire();
    EXPECT_FALSE(d.shapes.tmrRelease().enabled()) << "released: the watchdog stops at its next tick";

    // The fixture offset re-applies without a rebuild.
    d.fx.calls.clear();
    d.shapes.txtFixtureOffset_Change(QStringLiteral("3"));
    EXPECT_EQ(d.fx.calls, (QStringList{"offset(3)", "shift"}));
    EXPECT_TRUE(d.plays.calls.contains("fade(1,6)"));

    // The shape is recorded as the current playback's "shapes" event.
    const EventCollection& events = *d.presets.playbackInstance(1).myEventCollection;
    // Several changes were made to the same two heads, yet one event remains: a new record
    // replaces the earlier one for that fixture list instead of piling up.
    ASSERT_EQ(events.size(), 1u) << "one per fixture list";
    EXPECT_EQ(events[0].eventFixtureNumbers, "1,2,");
    const auto shapesEvent = std::find_if(events.begin(), events.end(),
                                          [](const clsEvent& e) { return e.eventType == QLatin1String("shapes"); });
    ASSERT_NE(shapesEvent, events.end());
    EXPECT_EQ(shapesEvent->eventName, "Ballyhoo");
    EXPECT_EQ(shapesEvent->theXSize, 200);
    EXPECT_EQ(shapesEvent->theYSize, 50);
    // This field carries the step shift and not the offset typed above, so it is still 1 after the
    // "3".
    EXPECT_EQ(shapesEvent->fixtureOffset, 1);
}

// Text is checked before anything is touched, so a half-typed figure cannot stop the playback. The
// second half uses the event's name to see whether a record was made.
TEST(ShapePanel, TheStepBoxesIgnoreTextThatIsNotAPositiveNumber) {
    PadDesk d;
    d.head(1, 1, 1);
    d.select({1});
    d.shapes.shapeCaption = QStringLiteral("Circle");
    for (const char* text : {"", "-", "abc", "0", "-4"}) {
        d.shapes.txtTotalSteps_Change(QString::fromUtf8(text));
        EXPECT_TRUE(d.plays.calls.isEmpty()) << text;
        EXPECT_TRUE(d.fx.calls.isEmpty()) << text;
    }
    d.shapes.txtTotalSteps_Change(QStringLiteral("20"));
    // The order matters: the playback is stopped before its step count changes, and then put on
    // step 1, which exists whatever the new count is.
    EXPECT_EQ(d.plays.calls.mid(0, 3), (QStringList{"stop(1)", "steps(1,20)", "step(1,1)"}));
    EXPECT_TRUE(d.fx.calls.contains("make(makeCircle)"));

    // A step shift that is not a number still writes the figure, but records no event.
    const EventCollection& events = *d.presets.playbackInstance(1).myEventCollection;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "Circle");
    d.shapes.txtStepShift_Change(QString());
    EXPECT_EQ(events[0].eventName, "Circle") << "no new event";
    // A missing shape file writes nothing and records the event under its caption.
    d.fx.calls.clear();
    d.shapes.lstPrecaluculatedShapes_MenuClick(QStringLiteral("@gone"));
    EXPECT_EQ(d.fx.calls, QStringList{"shift"});
    // The caption has already changed to the missing shape, but the empty step shift blocks the
    // record. The name changes below, once a valid shift is entered.
    EXPECT_EQ(events[0].eventName, "Circle") << "still no step shift";
    d.shapes.txtStepShift_Change(QStringLiteral("2"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "@gone");
    EXPECT_EQ(events[0].fixtureOffset, 2);
}

// Numbers below 1 become 1 and numbers above 10 become 10, so 12 yields the tenth shape.
TEST(ShapePanel, TheWingsShapeNumbersAreClamped) {
    struct Case {
        int32_t in, clamped;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, "Circle"}, Case{3, 3, "Verticle Line"}, Case{7, 7, "Ballyhoo"},
                          Case{12, 10, "Random"}}) {
        // A copy, because the function takes the number by reference and writes the clamped value
        // back for the caller.
        int32_t index = c.in;
        EXPECT_EQ(ShapePanel::shapeNameForIndex(index), c.name);
        EXPECT_EQ(index, c.clamped);
    }
}

// A dot's position is (255 - level) / 265 of the display. On a width of 2650, level 128 gives 127
// * 10 = 1270 and level 0 gives 2550, which leaves room at the far edge. Levels are limited to
// 0..255 first, so 300 lands where 255 does.
TEST(MacroPanel, AMacroMovesTheDotOfASelectedHeadOnlyAndKeepsItInsideTheDisplay) {
    PadDesk d;
    d.head(1, 1, 1);
    d.head(2, 101, 2);
    d.select({1});
    MacroPanel panel;
    panel.setDisplaySize(2650, 1325);
    struct Case {
        int pan, tilt;
        double left, top;
    };
    // 255 at the near edge, 0 at 255/265 of the span; a level past either end stays at that end.
    for (const Case& c : {Case{255, 255, 0, 0}, Case{0, 0, 2550, 1275}, Case{128, 0, 1270, 1275},
                          Case{300, -40, 0, 1275}, Case{1000, 255, 0, 0}}) {
        panel.positionFixtureMFX(c.pan, c.tilt, 1);
        // Stops the test if the dot is missing, so the lookups below read a dot that the panel
        // placed.
        ASSERT_EQ(panel.markers.count(1), 1u) << c.pan;
        EXPECT_DOUBLE_EQ(panel.markers[1].left, c.left) << c.pan;
        EXPECT_DOUBLE_EQ(panel.markers[1].top, c.top) << c.tilt;
    }
    // A head not selected gets no dot; one deselected loses it at its next position.
    panel.positionFixtureMFX(10, 10, 2);
    EXPECT_EQ(panel.markers.count(2), 0u);
    d.select({2});
    panel.positionFixtureMFX(10, 10, 2);
    EXPECT_EQ(panel.markers.count(2), 1u);
    // Deselecting alone leaves the dot in place; it goes when the macro next positions that head,
    // or through dropUnselected() as at the end.
    panel.positionFixtureMFX(10, 10, 1);
    EXPECT_EQ(panel.markers.count(1), 0u);
    // Fixture numbers the show does not have are ignored.
    for (const int bad : {0, -3, 99}) panel.positionFixtureMFX(10, 10, bad);
    EXPECT_EQ(panel.markers.size(), 1u);
    // A selection change drops the dots of heads no longer selected.
    d.select({1});
    panel.dropUnselected();
    EXPECT_TRUE(panel.markers.empty());
}

// The panel works without a desk here. The offset stops at 25 and allows 0, although it starts at
// 1; the speed is held to 0..100.
TEST(MacroPanel, TheOffsetSliderShowsItsFigureAndTheSpeedStaysInRange) {
    MacroPanel panel;
    EXPECT_EQ(panel.lblOffset, "1");
    for (const auto& [value, shown] : {std::pair{7, "7"}, std::pair{0, "0"}, std::pair{40, "25"}}) {
        panel.sldrOffset_Scroll(value);
        EXPECT_EQ(panel.lblOffset, shown) << value;
    }
    for (const auto& [value, kept] : {std::pair{64, 64}, std::pair{-5, 0}, std::pair{140, 100}}) {
        panel.setSpeed(value);
        EXPECT_EQ(panel.sldrSpeed, kept) << value;
    }
}
