/*
 * Carries one shortcut assignment from the opening of the dialog to its saving or deletion.
 * setParamaters resets the fields and must run before load, which adapts them to the mode and the
 * present shortcut. keyDown then puts a learnt key in keyText, or recieveMidi puts a message in
 * noteText and channelText, and save reads those same fields, so what is shown is also what is
 * written. With a control wing attached, an assignable control saves at once from recieveMidi.
 */
#include "control/assignShortcut.h"

#include "control/midiEngine.h"
#include "control/shortcutAssignments.h"
#include "control/shortcutTriggers.h"
#include "platform/prompts.h"
#include "shell/services/controlService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

namespace sa = shortcutAssignments;

namespace {
int32_t number(const QString& text) { return midiEngine::wholeNumber(text); }
// The match is exact and respects case; a mode that is neither word makes save and deleteShortcut
// do nothing.
bool keyboardMode(const QString& mode) { return mode == QLatin1String("keyboard"); }
bool midiMode(const QString& mode) { return mode == QLatin1String("midi"); }
// The page's buttons or tabs show the new binding.
void refreshPages(bool forPage) {
    // Callers pass true when the shortcut name is empty, which means the binding belongs to the
    // page itself.
    if (forPage) shell().shortcutsPages().loadPageButtons();
    else shell().shortcutsPages().refreshPageOnly();
}
} // namespace

void AssignShortcut::setParamaters(const QString& name, const QString& page, const QString& current,
                                   const QString& mode, const QString& latchText) {
    theShortcutName = name;
    theCurrentPage = page;
    theCurrentShortcut = current;
    theMyMode = mode;
    latch = latchText;
    shift = false;
    // Consent to overwrite belongs to one dialog session; kept, it would let the next item's save
    // take off a binding nobody was asked about.
    overwrittenOwner.clear();
    // The window opens afresh: its fields as designed.
    caption = QStringLiteral("Assign Keyboard Shortcut");
    instructions = QStringLiteral("Press The Button or Move the Slider To Assign");
    saveCaption = QStringLiteral("Save Keyboard Shortcut");
    deleteCaption = QStringLiteral("DELETE Keyboard Shortcut");
    sequenceName = QStringLiteral("Sequence Name");
    keyText = QStringLiteral("K");
    keyFontSize = 0;
    noteText.clear();
    channelText.clear();
    keyVisible = noteVisible = triggersVisible = true;
    latchTicked = true;
    bumpTicked = false;
}

// The item's key on the page as the file holds it now (a page's own key
// for the page).
QString AssignShortcut::presentKey() const {
    return sa::getMyKeyboardShortcut(theCurrentPage, theShortcutName.isEmpty() ? theCurrentPage : theShortcutName);
}

// Only "1" means latch, and any other text, even an empty one, means bump. load therefore skips
// this call for an empty text, which leaves the default latch tick in place.
void AssignShortcut::setFromLatch(const QString& latchText) {
    latchTicked = latchText == QLatin1String("1");
    bumpTicked = !latchTicked;
}

void AssignShortcut::load() {
    const bool wing = shell().control().controlWingAttached();
    if (keyboardMode(theMyMode)) {
        keyVisible = true;
        keyText = theCurrentShortcut;
        noteVisible = false;
        if (!latch.isEmpty()) setFromLatch(latch);
    } else if (midiMode(theMyMode)) {
        keyVisible = false;
        // A MIDI shortcut is "note,channel": "60,1" gives note 60 and channel 1. Without a comma
        // the channel stays empty, and save writes nothing until a message has been learnt.
        noteText = theCurrentShortcut.section(QLatin1Char(','), 0, 0);
        channelText = theCurrentShortcut.section(QLatin1Char(','), 1, 1);
        if (wing) {
            const QString name = triggers.returnMidiWingString(noteText + QLatin1Char(',') + channelText);
            // Latch or bump is offered only for a named wing control below note 16 that already
            // has a trigger text. "5,1" can qualify, while "50,33" cannot, since 50 is not below
            // 16.
            triggersVisible = number(noteText) < 16 && !name.isEmpty() && !latch.isEmpty();
            if (triggersVisible) setFromLatch(latch);
            noteVisible = false;
            keyVisible = true;
            keyText = name;
        } else {
            // A generic MIDI binding is saved as latch.
            triggersVisible = false;
            noteVisible = true;
        }
    }
    // The name falls back to the page, and with both empty the designed text stays. recieveMidi
    // later hands this text to autoAssignPosition.
    if (!theShortcutName.isEmpty()) sequenceName = theShortcutName;
    else if (!theCurrentPage.isEmpty()) sequenceName = theCurrentPage;
    if (keyboardMode(theMyMode)) {
        caption = instructions = QStringLiteral("Press The Key");
        saveCaption = QStringLiteral("Save Keyboard Shortcut");
        deleteCaption = QStringLiteral("Delete Keyboard Shortcut");
    } else if (midiMode(theMyMode) && wing) {
        caption = instructions = QStringLiteral("Press The Assignable Button or Move the Fader On the Control Wing");
        saveCaption = QStringLiteral("Save Assignment");
        deleteCaption = QStringLiteral("Delete Assignment");
    } else if (midiMode(theMyMode)) {
        caption = instructions = QStringLiteral("Press The MIDI Note");
        saveCaption = QStringLiteral("Save MIDI Shortcut");
        deleteCaption = QStringLiteral("Delete MIDI Shortcut");
    }
}

void AssignShortcut::keyDown(int32_t keyCode) {
    // Only the keyboard mode learns keys: a key pressed while a MIDI note is
    // awaited asks nothing and changes nothing.
    if (!keyboardMode(theMyMode)) return;
    const QString k = sa::keyName(keyCode);
    if (k.isEmpty()) return;
    QString owner = sa::returnIfShortcutIsAssigned(theCurrentPage, k);
    // The item's own key is no other button's.
    if (!theShortcutName.isEmpty() && owner == theShortcutName) owner.clear();
    // Any answer but Yes returns before a field changes, so an earlier learnt key and its owner
    // still belong together. A free key goes on with an empty owner, which clears the consent
    // given for a key learnt before it.
    if (!owner.isEmpty()) {
        // Only the question shows the space key (code 32) as a blank; k keeps its name for saving.
        const QString shown = keyCode == 32 ? QStringLiteral(" ") : k;
        if (shell().prompts().messageBox(QStringLiteral(" Would you like to overwrite, ") + shown +
                                             QStringLiteral(" is assigned to ") + owner,
                                         msgBox::YesNo) != msgBox::Yes)
            return;
    }
    // Nothing is written before Save: the item's present key and the owner's
    // binding of the key learnt come off then, so a dialog closed without
    // Save leaves every binding as it was.
    overwrittenOwner = owner;
    keyText = k;
    keyFontSize = 22;
}

bool AssignShortcut::recieveMidi(QString& thenote, QString& theChannel, QString& theVelocity) {
    const int32_t note = number(thenote);
    // Note 47 acts as a shift key: a velocity above 0 holds it, 0 releases it. While it is held,
    // channel 1 becomes 2; otherwise every channel but 33 becomes 1. After 47 with velocity 127,
    // note 5 on channel 1 is learnt as "5,2"; after 47 with velocity 0, as "5,1". The caller's
    // channel text changes too, in every mode.
    if (note == 47) shift = number(theVelocity) > 0;
    if (shift && number(theChannel) == 1) theChannel = QStringLiteral("2");
    else if (!shift && number(theChannel) != 33) theChannel = QStringLiteral("1");
    if (midiMode(theMyMode)) {
        noteText = QString::number(note);
        channelText = theChannel;
        const QString name = triggers.returnMidiWingString(noteText + QLatin1Char(',') + channelText);
        // A control with a name is shown by it in the key field, wing or no wing; the hidden note
        // and channel fields still hold the numbers that save writes.
        if (!name.isEmpty()) {
            keyVisible = true;
            keyText = name;
            noteVisible = false;
        }
    }
    // Without a wing the message is only learnt: it waits for Save, and a later message replaces
    // it.
    if (!shell().control().controlWingAttached()) return false;
    const int32_t channel = number(theChannel);
    // The channel tested is the rewritten one. Note 60 passes on channel 33 but not on channel 1,
    // and note 47 lies in neither range, so pressing shift alone assigns nothing.
    const bool assignable = (note >= 0 && note <= 15 && (channel == 1 || channel == 2)) ||
                            (note >= 48 && note <= 83 && channel == 33);
    if (!assignable) {
        instructions = QStringLiteral("Cannot Assign to Wing, please try assignable buttons or faders");
        return false;
    }
    save();
    shell().shortcutsPages().autoAssignPosition(sequenceName);
    shift = false;
    return true;
}

// Unticking leaves the other box alone, so both can be clear. save reads only latchTicked, so that
// state is stored like bump.
void AssignShortcut::setLatch(bool ticked) {
    latchTicked = ticked;
    if (ticked) bumpTicked = false;
}

void AssignShortcut::setBump(bool ticked) {
    bumpTicked = ticked;
    if (ticked) latchTicked = false;
}

void AssignShortcut::save() {
    if (keyboardMode(theMyMode)) {
        const QString k = keyText.trimmed();
        if (k.isEmpty()) return;
        // The old bindings come off before the new one goes on. If the item keeps the same key and
        // only changes its trigger, deleting afterwards would remove the binding just written.
        if (const QString present = presentKey(); !present.isEmpty())
            sa::deleteKey(theCurrentPage, theShortcutName, present);
        if (!overwrittenOwner.isEmpty()) sa::deleteKeyboardShortcut(theCurrentPage, overwrittenOwner);
        sa::assignKey(theCurrentPage, theShortcutName, k, latchTicked);
        refreshPages(theShortcutName.isEmpty());
    } else if (midiMode(theMyMode)) {
        // Nothing learnt and nothing bound: there is nothing to save.
        if (noteText.trimmed().isEmpty() || channelText.trimmed().isEmpty()) return;
        const bool wing = shell().control().controlWingAttached();
        // With a wing the binding to replace is looked up at this moment; without one it is the
        // shortcut given when the dialog opened.
        const QString current = wing ? sa::getMyKeyboardShortcut(theCurrentPage, theShortcutName) : theCurrentShortcut;
        // Hidden trigger boxes force latch whatever their ticks say; visible ones pass
        // latchTicked, so a ticked bump gives false.
        sa::midiAssign(theCurrentPage, current, theShortcutName, channelText, noteText,
                       !triggersVisible || latchTicked);
        refreshPages(theShortcutName.isEmpty());
    }
}

void AssignShortcut::deleteShortcut() {
    if (keyboardMode(theMyMode)) {
        // The item's own key as it stands; a key learnt meanwhile was never its own.
        sa::deleteKey(theCurrentPage, theShortcutName, presentKey());
        refreshPages(theShortcutName.isEmpty());
    } else if (midiMode(theMyMode)) {
        // Joins the two fields into the same "note,channel" form that load took apart.
        sa::deleteMidi(theCurrentPage, theShortcutName, noteText + QLatin1Char(',') + channelText);
        refreshPages(theShortcutName.isEmpty());
    }
}
