#pragma once
// The engine of the shortcut assignment dialog ("Assign Keyboard
// Shortcut"): binds a key, a MIDI message or a control-wing control to a
// shortcut button, a page or a page-submaster target, latch or bump, and
// removes such a binding. It learns keys from its window and MIDI from the
// dispatcher while shown; nothing is written until Save, which also takes
// the item's present key, and the binding of an owner the operator agreed to
// overwrite, off the page. The window mirrors the fields below.

#include <QString>
#include <cstdint>

class ShortcutTriggers;

class AssignShortcut {
public:
    explicit AssignShortcut(ShortcutTriggers& triggers) : triggers(triggers) {}

    // The item (a button, a target such as "GO,3", or empty for the page),
    // the page, the item's present shortcut, the mode ("keyboard", "midi",
    // anything else: no learning) and the present trigger text.
    void setParamaters(const QString& theShortcutName, const QString& theCurrentPage, const QString& theCurrentShortcut,
                       const QString& theMyMode, const QString& latch);
    // Captions and fields by mode, as the window loads.
    void load();

    // A key pressed in the window (key code as keyCodes gives it).
    void keyDown(int32_t keyCode);
    // A MIDI message while shown; may rewrite the channel text. True when a
    // wing control was assigned and the window closes.
    bool recieveMidi(QString& thenote, QString& theChannel, QString& theVelocity);
    // Ticking one trigger box clears the other.
    void setLatch(bool ticked);
    void setBump(bool ticked);
    // The two buttons; the window closes after either.
    void save();
    void deleteShortcut();

    // ---- What the window shows ----
    QString caption = QStringLiteral("Assign Keyboard Shortcut");
    QString instructions = QStringLiteral("Press The Button or Move the Slider To Assign");
    QString saveCaption = QStringLiteral("Save Keyboard Shortcut");
    QString deleteCaption = QStringLiteral("DELETE Keyboard Shortcut");
    QString sequenceName = QStringLiteral("Sequence Name");
    QString keyText = QStringLiteral("K");
    int32_t keyFontSize = 0; // 0: as designed; 22 once a key is learnt
    QString noteText, channelText;
    bool keyVisible = true, noteVisible = true, triggersVisible = true;
    bool latchTicked = true, bumpTicked = false;

    QString shortcutName() const { return theShortcutName; }
    QString page() const { return theCurrentPage; }
    QString mode() const { return theMyMode; }

private:
    void setFromLatch(const QString& latch);
    QString presentKey() const;
    void finishAfterSave();
    ShortcutTriggers& triggers;
    QString theShortcutName, theCurrentPage, theCurrentShortcut, theMyMode, latch;
    bool shift = false;
    // The button whose binding of the key learnt Save takes off (the
    // operator answered Yes to overwrite it); empty when none.
    QString overwrittenOwner;
};
