// The assignment dialog's engine: learning keys and MIDI, the overwrite
// question, Save and Delete, and the control wing's own rules.

#include "controlFixture.h"

#include "platform/prompts.h"
#include "platform/ui/keyCodes.h"

namespace sa = shortcutAssignments;

// Fixture with two buttons on Page 1: Strobe, which is button 1, and X. Tests open the dialog
// through control.assignShortcut, feed it keys or MIDI, and read the stored bindings back to see
// what Save or Delete did.
class AssignDialog : public ControlTest {
protected:
    AssignDialog() {
        auto w = std::make_unique<FakeControlWindows>();
        // Take the raw pointer before the move, since w is null afterwards. The control engine
        // then owns the window, and the fixture merely looks at it.
        windows = w.get();
        control.setWindows(std::move(w));
        button(QStringLiteral("Strobe"));
        button(QStringLiteral("X"));
    }
    AssignShortcut& dialog() { return control.assignment(); }
    FakePrompts& prompts() { return t.prompts(); }
    FakeControlWindows* windows = nullptr;
    const QString page = QStringLiteral("Page 1");
};

TEST_F(AssignDialog, learningANewKeyTakesTheOldOneOffAndSavesTheTrigger) {
    // The last argument is the trigger: true stores a latch, which the dialog shows as a ticked
    // latch box, and false stores a bump, written as 0.
    sa::assignKey(page, QStringLiteral("Strobe"), QStringLiteral("A"), true);
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
    ASSERT_TRUE(windows->shown);
    EXPECT_EQ(dialog().caption, QStringLiteral("Press The Key"));
    EXPECT_EQ(dialog().keyText, QStringLiteral("A"));
    EXPECT_FALSE(dialog().noteVisible);
    EXPECT_TRUE(dialog().latchTicked);
    dialog().keyDown('B');
    EXPECT_EQ(dialog().keyText, QStringLiteral("B"));
    EXPECT_EQ(dialog().keyFontSize, 22);
    // The two boxes exclude each other, so ticking bump clears the latch that came with the old
    // key.
    dialog().setBump(true);
    EXPECT_FALSE(dialog().latchTicked);
    dialog().save();
    // Save takes the old key off.
    EXPECT_TRUE(sa::returnIfShortcutIsAssigned(page, QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(read(kbd(), QStringLiteral("A"), QStringLiteral("StrobeTrigger")).isEmpty());
    // A binding is stored in both directions, from key to button and from button to key. Both must
    // change together, or the dialog and the key press would disagree about who owns the key.
    EXPECT_EQ(read(kbd(), QStringLiteral("B"), page), QStringLiteral("Strobe"));
    EXPECT_EQ(read(kbd(), QStringLiteral("B"), QStringLiteral("StrobeTrigger")), QStringLiteral("0"));
    EXPECT_EQ(read(kbd(), QStringLiteral("Strobe"), page), QStringLiteral("B"));
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("refresh")));
}

TEST_F(AssignDialog, aKeyOwnedByAnotherButtonAsksFirst) {
    sa::assignKey(page, QStringLiteral("X"), QStringLiteral("B"), true);
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
    // The answer has to be queued before the key goes down, because the question is asked inside
    // keyDown.
    prompts().answers.push_back(msgBox::No);
    dialog().keyDown('B');
    EXPECT_EQ(prompts().messages, QStringList{QStringLiteral(" Would you like to overwrite, B is assigned to X")});
    EXPECT_EQ(dialog().keyText, QString()) << "no key shown; the item had none";
    EXPECT_EQ(sa::returnIfShortcutIsAssigned(page, QStringLiteral("B")), QStringLiteral("X"));
    prompts().answers.push_back(msgBox::Yes);
    dialog().keyDown('B');
    EXPECT_EQ(dialog().keyText, QStringLiteral("B"));
    dialog().save();
    // Save moves the key: X loses B in the same step that gives it to Strobe, so the key never
    // ends up with two owners on the page.
    EXPECT_TRUE(sa::getMyKeyboardShortcut(page, QStringLiteral("X")).isEmpty());
    EXPECT_EQ(sa::returnIfShortcutIsAssigned(page, QStringLiteral("B")), QStringLiteral("Strobe"));
    // Its own key asks nothing; with both boxes cleared a key saves as bump,
    // the space bar by its name.
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
    dialog().keyDown('B');
    // Still two, one for the No and one for the Yes: pressing B again for the button that already
    // owns it added no question.
    EXPECT_EQ(prompts().messages.size(), 2);
    dialog().keyDown(32);
    dialog().setLatch(false);
    dialog().save();
    EXPECT_EQ(read(kbd(), QStringLiteral("spaceBar"), QStringLiteral("StrobeTrigger")), QStringLiteral("0"));
    // A button holds one key, so saving the space bar has released B.
    EXPECT_TRUE(sa::returnIfShortcutIsAssigned(page, QStringLiteral("B")).isEmpty());
}

// Nothing is written before Save: a dialog closed after keys were learnt,
// an overwrite agreed to among them, leaves every binding as it was; and a
// key pressed while a MIDI note is awaited neither asks nor changes anything.
TEST_F(AssignDialog, aDialogClosedWithoutSaveChangesNoBinding) {
    sa::assignKey(page, QStringLiteral("Strobe"), QStringLiteral("A"), false);
    sa::assignKey(page, QStringLiteral("X"), QStringLiteral("B"), true);
    // Reads the bindings in both directions plus Strobe's trigger, so a change to just one half of
    // a pair would show up as well.
    const auto bindings = [&] {
        return QStringList{read(kbd(), QStringLiteral("A"), page), read(kbd(), QStringLiteral("A"), QStringLiteral("StrobeTrigger")),
                           read(kbd(), QStringLiteral("Strobe"), page), read(kbd(), QStringLiteral("B"), page),
                           read(kbd(), QStringLiteral("X"), page)};
    };
    const QStringList before = bindings();
    ASSERT_EQ(before, (QStringList{QStringLiteral("Strobe"), QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("X"),
                                   QStringLiteral("B")}));
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
    dialog().keyDown('C');
    prompts().answers.push_back(msgBox::Yes);
    dialog().keyDown('B');
    // The dialog already shows B while the file still gives it to X; the agreed overwrite is held
    // in the dialog until Save.
    EXPECT_EQ(dialog().keyText, QStringLiteral("B"));
    EXPECT_EQ(bindings(), before);
    // A key learnt after the overwrite was agreed to leaves the owner its key.
    dialog().keyDown('C');
    dialog().save();
    // The Yes given for B must not outlive the choice of B. Strobe ends up with C and loses A, and
    // X is untouched.
    EXPECT_EQ(read(kbd(), QStringLiteral("B"), page), QStringLiteral("X"));
    EXPECT_EQ(read(kbd(), QStringLiteral("C"), page), QStringLiteral("Strobe"));
    EXPECT_TRUE(read(kbd(), QStringLiteral("A"), page).isEmpty());

    const int asked = int(prompts().messages.size());
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("midi"));
    // A Yes is waiting in case the question is asked; the unchanged message count shows that it
    // was not.
    prompts().answers.push_back(msgBox::Yes);
    dialog().keyDown('B');
    EXPECT_EQ(prompts().messages.size(), asked);
    EXPECT_EQ(read(kbd(), QStringLiteral("B"), page), QStringLiteral("X"));
}

// Takes each key through a full round: learn, save, look up, press, delete. The stored name has to
// lead back to Strobe, and the raw key code has to press it, so the naming used when saving and
// when pressing must agree.
TEST_F(AssignDialog, everyKeyTheKeyTableNamesIsKeptAndPressesItsButton) {
    std::vector<int> qtKeys = {Qt::Key_Tab,    Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Backspace, Qt::Key_Escape,
                               Qt::Key_Space,  Qt::Key_Comma,  Qt::Key_Period, Qt::Key_Slash,     Qt::Key_Equal,
                               Qt::Key_Minus,  Qt::Key_Home,   Qt::Key_Insert, Qt::Key_Delete,    Qt::Key_Pause};
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) qtKeys.push_back(k);
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) qtKeys.push_back(k);
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) qtKeys.push_back(k);
    for (const int qtKey : qtKeys) {
        const int code = keyCodes::keyCode(qtKey);
        ASSERT_NE(code, 0) << qtKey;
        SCOPED_TRACE(code);
        control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
        dialog().keyDown(code);
        // Codes 9 and 13 are Tab and Return. Their rounds end here without a Save, so there is
        // nothing to delete.
        if (code == 9 || code == 13) {
            // Blanks in the file: not offered, so nothing is learnt that would be lost.
            EXPECT_TRUE(dialog().keyText.isEmpty());
            continue;
        }
        ASSERT_FALSE(dialog().keyText.isEmpty());
        dialog().save();
        const QString stored = sa::getMyKeyboardShortcut(page, QStringLiteral("Strobe"));
        EXPECT_EQ(sa::returnIfShortcutIsAssigned(page, stored), QStringLiteral("Strobe"));
        // Save logs calls of its own, such as the refresh, and the exact comparison below must see
        // the press alone.
        pages.calls.clear();
        control.shortcutKeyDown(code, 0);
        EXPECT_EQ(pages.calls, QStringList{QStringLiteral("press 1 y0")});
        // Leaves Strobe without a key for the next round. Otherwise the dialog would open with the
        // previous key already shown, and the check that a refused key leaves the text empty would
        // fail.
        dialog().deleteShortcut();
        ASSERT_TRUE(sa::getMyKeyboardShortcut(page, QStringLiteral("Strobe")).isEmpty());
    }
    // No key was owned by another button in any round, so no overwrite question may have come up.
    EXPECT_TRUE(prompts().messages.isEmpty());
}

TEST_F(AssignDialog, aPagesKeyIsDeletedFromItsTabs) {
    // An empty button name means the key belongs to the page itself. The dialog then shows the
    // page name as its target, and the key is filed under PageName instead of a button.
    sa::assignKey(page, {}, QStringLiteral("K"), true);
    control.assignShortcut({}, QStringLiteral("keyboard"));
    EXPECT_EQ(dialog().sequenceName, page);
    EXPECT_EQ(dialog().keyText, QStringLiteral("K"));
    dialog().deleteShortcut();
    EXPECT_TRUE(sa::getPageShortcut(page).isEmpty());
    EXPECT_TRUE(read(kbd(), QStringLiteral("K"), QStringLiteral("PageName")).isEmpty());
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("tabs")));
}

TEST_F(AssignDialog, midiWithoutAWingLearnsNoteAndChannelOne) {
    openKeyboard();
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("midi"));
    EXPECT_EQ(dialog().caption, QStringLiteral("Press The MIDI Note"));
    EXPECT_FALSE(dialog().triggersVisible);
    // The 5 passed here does not reach the dialog: the channel shown and saved is 1.
    note(60, 100, 5);
    EXPECT_EQ(dialog().noteText, QStringLiteral("60"));
    EXPECT_EQ(dialog().channelText, QStringLiteral("1"));
    EXPECT_TRUE(windows->shown) << "saved by hand without a wing";
    // While the dialog is learning, the note must not press a button as well.
    EXPECT_TRUE(pages.calls.filter(QStringLiteral("press")).isEmpty()) << "still bound to nothing";
    dialog().save();
    EXPECT_EQ(sa::returnIfMidiIsAssigned(page, QStringLiteral("60,1")), QStringLiteral("Strobe"));
    // The trigger boxes are hidden for MIDI, and the binding is saved as a latch, which is 1.
    EXPECT_EQ(read(midi(), QStringLiteral("60,1"), QStringLiteral("StrobeTrigger")), QStringLiteral("1"));
    // Saving with nothing learnt writes nothing.
    control.assignShortcut(QStringLiteral("X"), QStringLiteral("midi"));
    dialog().save();
    EXPECT_TRUE(sa::getMyKeyboardShortcut(page, QStringLiteral("X")).isEmpty());
    // A lone comma is what an empty note and an empty channel would join to, so this catches a
    // blank binding written by mistake.
    EXPECT_TRUE(read(midi(), QStringLiteral(","), page).isEmpty());
}

TEST_F(AssignDialog, theWingBindsAnAssignableControlAndClosesItself) {
    attachWing();
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("midi"));
    EXPECT_EQ(dialog().caption, QStringLiteral("Press The Assignable Button or Move the Fader On the Control Wing"));
    // A control the wing cannot assign leaves the dialog open with a hint, so the operator can try
    // another one straight away.
    controller(90, 64);
    EXPECT_EQ(dialog().instructions, QStringLiteral("Cannot Assign to Wing, please try assignable buttons or faders"));
    EXPECT_TRUE(windows->shown);
    controller(48, 10); // strip fader 1
    EXPECT_FALSE(windows->shown);
    EXPECT_EQ(dialog().keyText, QStringLiteral("F::1"));
    // Controllers are filed under channel 33 and plain notes under 1, which keeps controller 48
    // apart from note 48. No Save was called: with a wing attached, learning stores the binding
    // and closes the dialog.
    EXPECT_EQ(sa::returnIfMidiIsAssigned(page, QStringLiteral("48,33")), QStringLiteral("Strobe"));
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("place Strobe")));
    // Shift and pad key 3 learn 2,2, shown as A::19.
    control.assignShortcut(QStringLiteral("X"), QStringLiteral("midi"));
    // Shift has to be down before the pad key. It is not learnt itself but changes the pair stored
    // for the key that follows.
    note(47, 127);
    note(2, 127);
    EXPECT_EQ(dialog().keyText, QStringLiteral("A::19"));
    EXPECT_EQ(sa::returnIfMidiIsAssigned(page, QStringLiteral("2,2")), QStringLiteral("X"));
}

TEST_F(AssignDialog, aPageSubmasterTargetIsBoundLikeAButton) {
    openKeyboard();
    // The target is a name with an index after the comma instead of a page button, yet it goes
    // through the same learn, save and delete path.
    control.assignShortcut(QStringLiteral("GrandMMAASSTTEERR,0"), QStringLiteral("midi"));
    controller(7, 30);
    dialog().save();
    // Drops what was logged while learning, so the grand master entry below can come only from the
    // bound controller.
    masters.calls.clear();
    controller(7, 127);
    // Full travel of 127 is scaled to 100 percent. The filter is needed because other receivers
    // write to the same log.
    EXPECT_EQ(masters.calls.filter(QStringLiteral("grand")), QStringList{QStringLiteral("grand 100")});
    // The dialog's Delete takes it off again.
    control.assignShortcut(QStringLiteral("GrandMMAASSTTEERR,0"), QStringLiteral("midi"));
    // Reopening the dialog loads the stored pair 7,33 back into its two fields, and Delete then
    // removes that pair.
    EXPECT_EQ(dialog().noteText, QStringLiteral("7"));
    EXPECT_EQ(dialog().channelText, QStringLiteral("33"));
    dialog().deleteShortcut();
    EXPECT_TRUE(sa::returnIfMidiIsAssigned(page, QStringLiteral("7,33")).isEmpty());
}
