// Keys and MIDI on the shortcut pages: the bindings written per page, key
// latch and bump, notes and controllers onto buttons, dimmers and the page
// submasters' targets, the wing's page and strip keys.

#include "controlFixture.h"
#include "support/fileWatch.h"

namespace sa = shortcutAssignments;

using AssignmentFiles = ControlTest;

TEST_F(AssignmentFiles, aKeyIsStoredForwardAndReverseForItsPageOnly) {
    sa::assignKey(QStringLiteral("Page 1"), QStringLiteral("Strobe"), QStringLiteral("A"), false);
    sa::assignKey(QStringLiteral("Page 2"), QStringLiteral("Smoke"), QStringLiteral("A"), true);
    EXPECT_EQ(read(kbd(), QStringLiteral("A"), QStringLiteral("Page 1")), QStringLiteral("Strobe"));
    EXPECT_EQ(read(kbd(), QStringLiteral("A"), QStringLiteral("StrobeTrigger")), QStringLiteral("0"));
    EXPECT_EQ(read(kbd(), QStringLiteral("Strobe"), QStringLiteral("Page 1")), QStringLiteral("A"));
    EXPECT_EQ(sa::getMyKeyboardShortcutLatch(QStringLiteral("A"), QStringLiteral("Smoke")), QStringLiteral("1"));
    sa::deleteKeyboardShortcut(QStringLiteral("Page 1"), QStringLiteral("Strobe"));
    EXPECT_TRUE(sa::returnIfShortcutIsAssigned(QStringLiteral("Page 1"), QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(read(kbd(), QStringLiteral("A"), QStringLiteral("StrobeTrigger")).isEmpty());
    EXPECT_EQ(sa::returnIfShortcutIsAssigned(QStringLiteral("Page 2"), QStringLiteral("A")), QStringLiteral("Smoke"));
    // A page's own key; section names compare without case.
    sa::assignKey(QStringLiteral("Page 2"), {}, QStringLiteral("p"), true);
    EXPECT_EQ(read(kbd(), QStringLiteral("P"), QStringLiteral("PageName")), QStringLiteral("Page 2"));
    EXPECT_EQ(sa::getPageShortcut(QStringLiteral("Page 2")), QStringLiteral("p"));
}

TEST_F(AssignmentFiles, aMidiKeyTakesOverFromItsOwnerAndLeavesTheOldKey) {
    const QString page = QStringLiteral("Page 1");
    sa::midiAssign(page, {}, QStringLiteral("Strobe"), QStringLiteral("1"), QStringLiteral("60"), true);
    sa::midiAssign(page, {}, QStringLiteral("Smoke"), QStringLiteral("1"), QStringLiteral("62"), false);
    EXPECT_EQ(sa::getMyKeyboardShortcut(page, QStringLiteral("Strobe")), QStringLiteral("60,1"));
    EXPECT_EQ(read(midi(), QStringLiteral("60,1"), QStringLiteral("Channel")), QStringLiteral("1"));
    // Smoke moves to 60,1, which Strobe owned.
    sa::midiAssign(page, QStringLiteral("62,1"), QStringLiteral("Smoke"), QStringLiteral("1"), QStringLiteral("60"), true);
    EXPECT_EQ(sa::returnIfMidiIsAssigned(page, QStringLiteral("60,1")), QStringLiteral("Smoke"));
    EXPECT_TRUE(sa::returnIfMidiIsAssigned(page, QStringLiteral("62,1")).isEmpty());
    EXPECT_TRUE(sa::getMyKeyboardShortcut(page, QStringLiteral("Strobe")).isEmpty());
    EXPECT_EQ(sa::getMyKeyboardShortcut(page, QStringLiteral("Smoke")), QStringLiteral("60,1"));
    // A page moved to another MIDI key no longer answers the old one.
    sa::midiAssign(page, {}, {}, QStringLiteral("1"), QStringLiteral("70"), true);
    sa::midiAssign(page, QStringLiteral("70,1"), {}, QStringLiteral("1"), QStringLiteral("71"), true);
    EXPECT_TRUE(read(midi(), QStringLiteral("70,1"), QStringLiteral("PageName")).isEmpty());
    EXPECT_EQ(sa::getPageShortcut(page), QStringLiteral("71,1"));
}

using KeyTriggers = ControlTest;

TEST_F(KeyTriggers, latchTogglesAtKeyDownAndBumpFollowsTheKey) {
    button(QStringLiteral("Strobe"));
    button(QStringLiteral("Smoke"));
    sa::assignKey(QStringLiteral("Page 1"), QStringLiteral("Strobe"), QStringLiteral("A"), true);
    sa::assignKey(QStringLiteral("Page 1"), QStringLiteral("Smoke"), QStringLiteral("B"), false);
    control.shortcutKeyDown('A', 0);
    control.shortcutKeyUp('A', 0);
    control.shortcutKeyDown('A', 1); // with Shift: stacks
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("press 1 y0"), QStringLiteral("press 1 y1200")}));
    pages.calls.clear();
    control.shortcutKeyDown('B', 0);
    control.shortcutKeyDown('B', 0); // already on: a bump key only switches on
    control.shortcutKeyUp('B', 0);
    control.shortcutKeyUp('B', 0); // already off
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("press 2 y0"), QStringLiteral("press 2 y1600")}));
    EXPECT_TRUE(console.calls.isEmpty());
}

TEST_F(KeyTriggers, keysAliasByCodeAndUnboundKeysGoToTheConsole) {
    button(QStringLiteral("Strobe"));
    sa::assignKey(QStringLiteral("Page 1"), QStringLiteral("Strobe"), QStringLiteral("P"), true);
    control.shortcutKeyDown(112, 0); // F1 is the code of "p"
    control.shortcutKeyDown(97, 0);  // keypad 1 is "a": not bound
    control.shortcutKeyUp(97, 0);
    EXPECT_EQ(pages.calls, QStringList{QStringLiteral("press 1 y0")});
    EXPECT_EQ(console.calls, (QStringList{QStringLiteral("console down 97 0"), QStringLiteral("console up 97 0")}));
}

TEST_F(KeyTriggers, aPageKeySelectsItsPageAndASpaceBarIsNamed) {
    sa::assignKey(QStringLiteral("Page 3"), {}, QStringLiteral("spaceBar"), true);
    control.shortcutKeyDown(32, 0);
    control.shortcutKeyUp(32, 0);
    EXPECT_EQ(pages.calls, QStringList{QStringLiteral("page 3")});
    EXPECT_TRUE(console.calls.isEmpty());
}

using NoteTriggers = ControlTest;

TEST_F(NoteTriggers, aNoteSwitchesItsButtonAndScalesItsPlayback) {
    openKeyboard();
    button(QStringLiteral("Strobe"));
    pages.playing[QStringLiteral("Strobe")] = 4;
    sa::midiAssign(QStringLiteral("Page 1"), {}, QStringLiteral("Strobe"), QStringLiteral("1"), QStringLiteral("60"), true);
    note(60, 100, 3); // any channel reads as 1
    EXPECT_EQ(pages.calls, QStringList{QStringLiteral("press 1 y600")});
    EXPECT_EQ(playback.calls, QStringList{QStringLiteral("dimmer 4 79")});
    // Handled: the page submasters did not see it.
    EXPECT_TRUE(masters.calls.filter(QStringLiteral("submasters 60")).isEmpty());
    send(0x80, 60, 64); // a note-off with velocity: stays on, dimmer at half
    note(60, 0);        // velocity 0 releases
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("press 1 y600"), QStringLiteral("press 1 y600")}));
    EXPECT_EQ(playback.calls.mid(1), (QStringList{QStringLiteral("dimmer 4 50"), QStringLiteral("dimmer 4 0")}));
    note(61, 100); // unbound: goes on down the chain
    EXPECT_EQ(masters.calls.filter(QStringLiteral("submasters 61")).size(), 1);
}

TEST_F(NoteTriggers, anAutoPilotButtonIsReleasedByVelocityZero) {
    openKeyboard();
    button(QStringLiteral("Pilot"), QStringLiteral("auto off"));
    sa::midiAssign(QStringLiteral("Page 1"), {}, QStringLiteral("Pilot"), QStringLiteral("1"), QStringLiteral("20"), true);
    note(20, 100);
    note(20, 0);
    EXPECT_EQ(pages.calls.size(), 2);
    EXPECT_EQ(pages.buttons[0].tag, QStringLiteral("auto off"));
}

TEST_F(NoteTriggers, pageSubmasterTargetsWithTheTriggerLevel) {
    openKeyboard();
    const QString page = QStringLiteral("Page 1");
    auto bind = [&](const QString& target, const QString& n, const QString& channel) {
        sa::midiAssign(page, {}, target, channel, n, true);
    };
    bind(QStringLiteral("Sub,2"), QStringLiteral("20"), QStringLiteral("33"));
    bind(QStringLiteral("GrandMMAASSTTEERR,0"), QStringLiteral("21"), QStringLiteral("33"));
    bind(QStringLiteral("BlackOOUUTT,0"), QStringLiteral("40"), QStringLiteral("1"));
    bind(QStringLiteral("GO,3"), QStringLiteral("41"), QStringLiteral("1"));
    bind(QStringLiteral("Fwd,1"), QStringLiteral("22"), QStringLiteral("33"));
    controller(20, 127);
    controller(20, 0);
    controller(20, 63);
    controller(21, 64);
    EXPECT_EQ(masters.calls.filter(QRegularExpression(QStringLiteral("^(sub|grand) "))),
              (QStringList{QStringLiteral("sub 2 100"), QStringLiteral("sub 2 0"), QStringLiteral("sub 2 49"),
                           QStringLiteral("grand 50")}));
    masters.calls.clear();
    note(40, 100); // toggles blackout at every press above the level
    note(40, 0);   // the release does nothing
    note(40, 100);
    note(41, 2);   // not above the level + 3
    note(41, 4);
    EXPECT_EQ(masters.calls.filter(QRegularExpression(QStringLiteral("^(blackout|GO)"))),
              (QStringList{QStringLiteral("blackout"), QStringLiteral("blackout"), QStringLiteral("GO 3")}));
    masters.calls.clear();
    // Forward fires, then again only once the fader rose more than 3 past
    // where it fired, or past where it fell back to.
    for (int v : {10, 12, 13, 30, 20, 24}) controller(22, v);
    EXPECT_EQ(masters.calls.filter(QStringLiteral("fwd")).size(), 3);
}

using WingTriggers = ControlTest;

TEST_F(WingTriggers, padKeysFollowTheirTriggerAndShiftIsTheSecondLayer) {
    attachWing();
    button(QStringLiteral("Latched"));
    button(QStringLiteral("Bumped"));
    button(QStringLiteral("Shifted"));
    const QString page = QStringLiteral("Page 1");
    sa::midiAssign(page, {}, QStringLiteral("Latched"), QStringLiteral("1"), QStringLiteral("3"), true);
    sa::midiAssign(page, {}, QStringLiteral("Bumped"), QStringLiteral("1"), QStringLiteral("4"), false);
    sa::midiAssign(page, {}, QStringLiteral("Shifted"), QStringLiteral("2"), QStringLiteral("2"), true);
    note(3, 127);
    note(3, 0); // a latched pad key ignores its release
    note(4, 127);
    note(4, 0); // a bumped one presses again
    note(47, 127);
    note(2, 127); // pad 3 with shift is 2,2
    note(47, 0);
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("press 1 y600"), QStringLiteral("press 2 y600"),
                                        QStringLiteral("press 2 y600"), QStringLiteral("press 3 y600")}));
}

TEST_F(WingTriggers, controlNamesOfTheWing) {
    struct Case {
        const char *key, *name;
    };
    const Case cases[] = {{"48,33", "F::1"}, {"53,33", "F::2"}, {"83,33", "F::8"}, {"15,1", "A::16"},
                          {"0,2", "A::17"},  {"49,33", ""},     {"16,1", ""},     {"048,33", ""}};
    for (const Case& c : cases) EXPECT_TRUE(control.returnMidiWingString(QString::fromLatin1(c.key)).isEmpty());
    attachWing();
    for (const Case& c : cases)
        EXPECT_EQ(control.returnMidiWingString(QString::fromLatin1(c.key)), QString::fromLatin1(c.name)) << c.key;
}

TEST_F(WingTriggers, pageKeysActOnReleaseAndWrapRound) {
    attachWing();
    masters.programming = true;
    note(100, 127); // the press does nothing
    EXPECT_TRUE(pages.calls.isEmpty());
    note(100, 0);
    EXPECT_EQ(pages.calls, QStringList{QStringLiteral("page 3")});
    EXPECT_TRUE(masters.calls.contains(QStringLiteral("playbackMode")));
    note(104, 0); // next from the last page: the first
    note(97, 0);  // previous from the first: the last
    note(103, 0); // page 6 does not exist
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("page 3"), QStringLiteral("page 1"), QStringLiteral("page 3")}));
}

TEST_F(WingTriggers, releaseAndStripKeysActOnTheFaderBoundButtonsPlayback) {
    attachWing();
    button(QStringLiteral("Chase"));
    pages.playing[QStringLiteral("Chase")] = 5;
    playback.loaded[QStringLiteral("Club\\Page 1\\Chase.YSQ")] = 5;
    sa::midiAssign(QStringLiteral("Page 1"), {}, QStringLiteral("Chase"), QStringLiteral("33"), QStringLiteral("53"), true);
    note(46, 127);
    EXPECT_EQ(pages.calls, (QStringList{QStringLiteral("releaseMultis 0 0"), QStringLiteral("releaseAll -1"),
                                        QStringLiteral("autoPilotOff"), QStringLiteral("releaseTimelines")}));
    note(55, 127); // strip 2 previous: fade time up, on press and release
    note(55, 0);
    note(56, 127); // next: down
    note(57, 127); // pause
    note(57, 0);
    note(54, 127); // GO
    note(59, 127); // strip 3 GO: nothing bound, nothing started
    EXPECT_EQ(playback.calls, (QStringList{QStringLiteral("fade+ 5"), QStringLiteral("fade+ 5"), QStringLiteral("fade- 5"),
                                           QStringLiteral("pause 5"), QStringLiteral("play 5")}));
}

// A burst of notes, as a fader or the wing's keys send them, does not go to
// the disk for every note: the assignment file is read again only once it
// has changed, and a binding made or taken away meanwhile acts on the next
// note. Both with the file there and before the first binding made it.
TEST_F(WingTriggers, aBurstOfNotesReadsTheAssignmentsOnlyWhenTheyChange) {
    const QString page = QStringLiteral("Page 1");
    const QString show = t.folder() + QStringLiteral("/Sequences/Club");
    attachWing();
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "assignment file there" : "no assignment file yet");
        pages.buttons.clear();
        button(QStringLiteral("Strobe"));
        QFile::remove(midi());
        if (fileThere) write(midi(), QStringLiteral("10,1"), page, QStringLiteral("Smoke"));
        waitUntilTimesTell({t.folder(), t.folder() + QStringLiteral("/Sequences"), show, midi()});
        ASSERT_FALSE(HasFatalFailure());
        FileOpens opens({t.folder(), t.folder() + QStringLiteral("/Sequences"), show});
        ASSERT_TRUE(opens.watching());
        note(84, 1); // strip 8's GO key and a key of the pages: both read the bindings
        opens.take();
        for (int i = 0; i < 200; ++i) note(84, i % 2 == 0 ? 100 : 0);
        EXPECT_EQ(opens.take(), 0);
        pages.calls.clear();
        sa::midiAssign(page, {}, QStringLiteral("Strobe"), QStringLiteral("1"), QStringLiteral("60"), true);
        note(60, 100);
        EXPECT_EQ(pages.calls, QStringList{QStringLiteral("press 1 y600")});
        sa::deleteMidi(page, QStringLiteral("Strobe"), QStringLiteral("60,1"));
        note(60, 100);
        EXPECT_EQ(pages.calls, QStringList{QStringLiteral("press 1 y600")});
    }
}
