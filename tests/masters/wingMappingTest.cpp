// The control wing's keys and faders on the page submaster strips, the grand
// master, the blackout and the cross-faders, as messages arrive at the MIDI
// input.

#include "mastersFixture.h"

#include "shell/miscGlobalFunctions.h"
#include "support/fakePlatform.h"

namespace {

// These tests play wing messages into the masters engine and read back what it did. The class adds
// nothing to RecordedMastersTest beyond a suite name. A test attaches the wing if it needs one,
// loads groups to get strips, then sends keys and controllers through the MIDI input or calls a
// receiver directly. Results are read from the engine's strips and from the calls recorded for the
// pages, the playback and the MIDI output.
class WingMapping : public RecordedMastersTest {};

} // namespace

TEST_F(WingMapping, faderControllersScaleVelocityToPercentAndRememberTheOldValue) {
    attachWing();
    loadGroups(3);
    struct Case {
        int controller, raw, strip, expected;
    };
    // 0.787 per step, rounded half to even: 127 gives 100, 64 gives 50.
    const Case cases[] = {{53, 64, 2, 50}, {58, 127, 3, 100}, {53, 0, 2, 0}, {58, 1, 3, 1}};
    for (const Case& c : cases) {
        // Strips 2 and 3 come up twice, so the old value is read afresh: the third case moves
        // strip 2 from 50 to 0 and must leave 50 in its bump memory.
        const int before = m.submasters.strip(c.strip).groupFader;
        controller(c.controller, c.raw);
        EXPECT_EQ(m.submasters.strip(c.strip).groupFader, c.expected) << c.controller << " " << c.raw;
        EXPECT_EQ(m.submasters.bumpMemory[size_t(c.strip)], before) << c.controller;
    }
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("dimmer 2 50")));
}

// A single store would leave the old 30 in the bump memory. The second store takes the 50 just
// written as the old value, unlike controllers 53 and 58, which keep the value before the move.
TEST_F(WingMapping, controller48StoresStripOneTwiceSoItsBumpMemoryHoldsTheNewValue) {
    attachWing();
    loadGroups(1);
    m.setGroupSubmaster(1, 30);
    controller(48, 64);
    EXPECT_EQ(m.submasters.strip(1).groupFader, 50);
    EXPECT_EQ(m.submasters.bumpMemory[1], 50);
}

TEST_F(WingMapping, grandMasterControllerAppliesTheValue) {
    attachWing();
    controller(1, 64);
    EXPECT_EQ(m.grandMaster(), 50);
    controller(1, 127);
    EXPECT_EQ(m.grandMaster(), 100);
}

TEST_F(WingMapping, fadeTimeKnobRunsBackwardsAndHasAFloor) {
    attachWing();
    struct Case {
        int raw, expected;
    };
    // The fall is not linear: 64 is about half of the knob's way, yet 1290 is a quarter of 5160.
    // The floor of 11 is already reached at 126.
    const Case cases[] = {{0, 5160}, {127, 11}, {126, 11}, {64, 1290}};
    for (const Case& c : cases) {
        // Cleared per case, so the comparison with a one-entry list also proves that a knob
        // message sets the fade time exactly once.
        playback.calls.clear();
        controller(2, c.raw);
        EXPECT_EQ(playback.calls, QStringList{QStringLiteral("fadeTime 0 %1").arg(c.expected)}) << c.raw;
    }
}

TEST_F(WingMapping, faderKeyBumpsAndReleasesBack) {
    attachWing();
    loadGroups(3);
    m.setGroupSubmaster(3, 30);
    // The key bumps to full whatever its velocity: scaled like a fader, 100 would give 79.
    // Velocity 0 is the release and brings back the 30 from before the press.
    note(58, 100);
    EXPECT_EQ(m.submasters.strip(3).groupFader, 100);
    note(58, 0);
    EXPECT_EQ(m.submasters.strip(3).groupFader, 30);
}

TEST_F(WingMapping, shiftWithGoReleasesTheGroupInsteadOfStarting) {
    attachWing();
    loadGroups(1);
    // Key 47 acts as shift and is still held when the GO key 49 arrives; the timer must then fire,
    // because the GO is acted on after a delay.
    note(47, 100);
    note(49, 100);
    goTimerFires();
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("release 101")));
    EXPECT_FALSE(pages.calls.filter(QStringLiteral("go ")).size() > 0);
}

TEST_F(WingMapping, goKeysPressOnlyExistingVisibleStrips) {
    // No wing is attached, as the receiver is called directly. The go is then recorded at once,
    // without the timer that the same key needs when it arrives as a MIDI message.
    loadGroups(2);
    struct Case {
        int note;
        bool pressed;
    };
    // 94 names strip 10 and 119 strip 15 by the key rule: no such strips
    // here; 119 is the blackout key, not a GO.
    const Case cases[] = {{49, true}, {54, true}, {59, false}, {94, false}, {119, false}, {124, false}};
    for (const Case& c : cases) {
        pages.calls.clear();
        EXPECT_EQ(m.recieveMidiGO(c.note, 1, 100), c.pressed) << c.note;
        EXPECT_EQ(!pages.calls.filter(QStringLiteral("go ")).isEmpty(), c.pressed) << c.note;
    }
    // An unloaded strip's GO key goes back to unhandled, although 54 was accepted in the loop
    // above.
    m.unloadNewSubmaster(2);
    EXPECT_FALSE(m.recieveMidiGO(54, 1, 100));
}

TEST_F(WingMapping, goWorksFromAnyMidiKeyboardWithoutAWing) {
    // The name in the ini file has to match an input port, or initMidi would have no keyboard to
    // listen to and the GO below would prove nothing.
    ports.inputs = QStringList{QStringLiteral("Keys")};
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), QStringLiteral("Keys"));
    wing.initMidi();
    ASSERT_FALSE(wing.controlWingAttached());
    loadGroups(1);
    note(49, 100);
    EXPECT_TRUE(pages.calls.filter(QStringLiteral("go ")).isEmpty()); // not before the 20 ms
    goTimerFires();
    EXPECT_EQ(pages.calls.filter(QStringLiteral("go ")).size(), 1);
    m.setGroupSubmaster(1, 30);
    note(48, 100); // the bump key needs a wing
    EXPECT_EQ(m.submasters.strip(1).groupFader, 30);
}

TEST_F(WingMapping, repeatedNextKeyMovesTheCursorOnEveryThirdMessage) {
    attachWing();
    loadGroups(1);
    pages.buttons = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    m.updateNextSequence(1, QStringLiteral("A"));
    // Two messages leave the cursor on A and the third moves it to B, so a repeating key doesn't
    // race through the page's buttons.
    note(51, 100);
    note(51, 100);
    EXPECT_EQ(m.submasters.strip(1).next, QStringLiteral("A"));
    note(51, 100);
    EXPECT_EQ(m.submasters.strip(1).next, QStringLiteral("B"));
}

TEST_F(WingMapping, notesBeyondTheStripsAreNotHandledButTheNextHiddenFaderMoves) {
    attachWing();
    loadGroups(2);
    // Strip keys lie five apart from 48, so 63 to 67 would belong to strip 4. Two groups are
    // loaded, yet strip 3 behind them still takes its bump key 58 while hidden.
    for (int n = 63; n <= 67; ++n) EXPECT_FALSE(m.submasters.recieveMidiNote(n, 1, 100)) << n;
    EXPECT_TRUE(m.submasters.recieveMidiNote(58, 1, 100));
    EXPECT_EQ(m.submasters.strip(3).groupFader, 100);
    EXPECT_FALSE(m.submasters.strip(3).visible);
}

TEST_F(WingMapping, blackoutKeyTogglesOnReleaseAndLightsTheLed) {
    attachWing();
    note(119, 100);
    EXPECT_FALSE(m.returnGrandBlackoutState());
    note(119, 0);
    EXPECT_TRUE(m.returnGrandBlackoutState());
    // Stops the test here if nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(ports.sent.empty());
    // 145 is a note-on and 129 a note-off, both on MIDI channel 2, so the LED is lit and put out
    // on another channel than the 144 of the keys.
    EXPECT_EQ(ports.sent.back().status, 145);
    EXPECT_EQ(ports.sent.back().data1, 119);
    EXPECT_EQ(ports.sent.back().data2, 64);
    // A second release without a press in between still toggles: the velocity 0 message alone does
    // the work.
    note(119, 0);
    EXPECT_FALSE(m.returnGrandBlackoutState());
    EXPECT_EQ(ports.sent.back().status, 129);
    EXPECT_EQ(ports.sent.back().data2, 0);
}

TEST_F(WingMapping, crossFaderKeyAndKnobMoveTheVisibleCrossFaders) {
    attachWing();
    loadGroups(2);
    m.updateNextSequence(1, QStringLiteral("B"));
    m.setGroupsCurrrentSequence(1, QStringLiteral("A"));
    playback.loaded[QStringLiteral("\\Page1\\A.YSQ")] = 4;
    note(120, 1); // 0.787: neither a press nor a release
    EXPECT_FALSE(m.submasters.wingCrossFaderHeld);
    note(120, 100);
    EXPECT_TRUE(m.submasters.wingCrossFaderHeld);
    // Controller 2 is otherwise the fade time knob; while key 120 is held it drives the
    // cross-faders instead. At 64 the incoming B and the outgoing A both stand at 0.5.
    controller(2, 64);
    EXPECT_EQ(m.submasters.strip(1).crossFader, 50);
    EXPECT_EQ(m.submasters.strip(2).crossFader, 50);
    EXPECT_TRUE(playback.calls.contains(QStringLiteral("cross 0.5 B")));
    EXPECT_TRUE(playback.calls.contains(QStringLiteral("cross 0.5 A")));
    // Letting go ends the crossfade: the fader returns to 0 and the next sequence B becomes the
    // current one.
    note(120, 0);
    EXPECT_FALSE(m.submasters.wingCrossFaderHeld);
    EXPECT_EQ(m.submasters.strip(1).crossFader, 0);
    EXPECT_EQ(m.submasters.strip(1).current, QStringLiteral("B"));
}

TEST_F(WingMapping, layerKeysSwitchToProgrammingModeAndStepOnRelease) {
    attachWing();
    shell().state.viewNames[1] = QStringLiteral("Stage");
    shell().state.viewNames[2] = QStringLiteral("Floor");
    // The press switches the mode but leaves the layer at 0; the release does the stepping.
    note(112, 100);
    EXPECT_TRUE(m.programingMode());
    EXPECT_EQ(m.top.currentLayer, 0);
    note(112, 0);
    EXPECT_EQ(m.top.currentLayer, 1);
    // With two named views the releases lead from layer 1 to 0 and from there round to 2.
    note(105, 0);
    note(105, 0);
    EXPECT_EQ(m.top.currentLayer, 2); // View 1 wraps back to the last visible layer
    note(107, 0);
    EXPECT_EQ(m.top.shownLayer, QStringLiteral("Stage"));
}

namespace {
// What the master windows were asked to show, and when.
struct WatchingView final : MastersView {
    explicit WatchingView(MastersEngine& engine) : m(engine) {}
    // Reads the fader at the moment of the update, so the list shows both how often the windows
    // were told and what they would have drawn.
    void mastersChanged() override { shownFaders.push_back(m.submasters.strip(2).groupFader); }
    MastersEngine& m;
    std::vector<int> shownFaders; // strip 2's fader at each update
};
} // namespace

TEST_F(WingMapping, aBurstActsOnEveryMessageInOrderAndTheWindowsFollowOnce) {
    attachWing();
    loadGroups(3);
    WatchingView view(m);
    m.attach(&view);
    pages.calls.clear();
    // A fader swept on the wing, with a key that no receiver claims between
    // its moves; they arrive together as one batch.
    ports.receive(MidiBatch{{176, 53, 64}, {144, 84, 10}, {176, 53, 127}, {176, 53, 0}, {144, 84, 20}, {176, 53, 1}});
    QStringList faderCalls = pages.calls.filter(QStringLiteral("dimmer 2 "));
    EXPECT_EQ(faderCalls, (QStringList{QStringLiteral("dimmer 2 50"), QStringLiteral("dimmer 2 100"),
                                       QStringLiteral("dimmer 2 0"), QStringLiteral("dimmer 2 1")}));
    EXPECT_EQ(m.submasters.bumpMemory[2], 0); // the value before the last move
    // The unclaimed key 84 is sent on to the output, both times and in order: 54 is 84 in hex, 0A
    // and 14 are the velocities 10 and 20.
    EXPECT_EQ(ports.sentText(), (QStringList{QStringLiteral("90 54 0A"), QStringLiteral("90 54 14")}));
    // The windows are shown the end of the batch once, not each message.
    EXPECT_EQ(view.shownFaders, std::vector<int>{1});
    EXPECT_EQ(wing.noteCaption(), QStringLiteral("53:1"));
    // A message on its own is a batch of one, shown at once.
    controller(53, 127);
    EXPECT_EQ(view.shownFaders, (std::vector<int>{1, 100}));
    // The engine was given a pointer to a local object, so it must let go of it before the view is
    // destroyed at the end of the test.
    m.detach(&view);
}

TEST_F(WingMapping, layerKeysGoDarkWithNoteOffsAndTheChosenOneLights) {
    attachWing();
    // Drops whatever attaching the wing sent, so the list below holds the layer change alone.
    ports.sent.clear();
    m.top.cmdLayers_MouseUp(2, 1);
    QStringList sent;
    for (const MidiMessage& s : ports.sent)
        sent << QStringLiteral("%1 %2 %3").arg(s.status, 2, 16, QLatin1Char('0')).arg(s.data1).arg(s.data2);
    // Layer n has key 106 + n, so layer 2 lights 108. The note-offs for the five other keys come
    // first and the note-on last.
    EXPECT_EQ(sent, (QStringList{"80 106 0", "80 107 0", "80 109 0", "80 110 0", "80 111 0", "90 108 127"}));
}
