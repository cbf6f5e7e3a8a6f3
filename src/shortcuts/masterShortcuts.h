#pragma once
// The engine of the MASTER shortcuts window (Shortcuts): 511 buttons bound to
// the show's MASTER table (shell().state.masterShortcutFiles), button n to
// entry n + 1. An entry is a sequence path relative to the Sequences folder.
// One per shell: shell().engine<MasterShortcuts>().

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <set>

class MasterShortcuts {
public:
    static constexpr int32_t buttonCount = 511;
    // Button colours, blue-green-red.
    static constexpr int32_t designColour = 0xC0C0C0, clearedColour = int32_t(0x8000000F), assignedColour = 0x80FF,
                             runningColour = 0xFF0000;

    MasterShortcuts();

    // The entry of button n (1..511), trimmed; empty outside.
    QString entry(int32_t button) const;
    // "Sequence n", or the entry's title (with "-n" when numbers are shown).
    QString caption(int32_t button) const;
    int32_t colour(int32_t button) const;
    bool showNumbers() const;
    void setShowNumbers(bool on);

    // A left press: loads the entry's sequence on the playback its header
    // names and starts it; a missing file offers to remove the entry. An
    // operator's press (not byProgram: the event engine's) also stops a
    // schedule that is timing its rows and is recorded into a recording
    // schedule.
    void pressLeft(int32_t button, bool shiftAlone, bool byProgram = false);
    // A right press chooses the button for the console's entry commands.
    void pressRight(int32_t button);
    int32_t selectedMasterShortcut = 0;
    // Recolours the buttons for the entry named (a sequence's running state changed).
    void checkActivePlaybacks(const QString& name);
    // Empties button n's entry, offering to move its file to the trash; saves the show.
    void removeEntry(int32_t button);

    // Files dropped on button n: file k goes to entry n + k. Only .YSQ files
    // below the program's Sequences folder are taken.
    void dropFiles(int32_t button, const QStringList& realPaths);
    // The table form of a sequence path: the part after Sequences\, empty
    // for a path elsewhere.
    QString extractFolderAndSequence(const QString& fullPath) const;
    // Arrangements of entries 2..512.
    void arrangeAlphabetically();
    void arrangeByChaser();

    // Typing a button number (key codes and shift state as keyCodes gives
    // them): keypad digits gather in the window's caption, Enter or keypad
    // plus presses that button; other keys, except the main digits, are the
    // console's keys. A number with no button is cleared.
    void Form_KeyDown(int32_t keyCode, int32_t shift);
    void Form_KeyUp(int32_t keyCode, int32_t shift);
    static inline const QString windowTitle = QStringLiteral("MASTER Shortcuts");
    // The caption: the title, or the number typed so far.
    QString caption() const { return typedNumber.isEmpty() ? windowTitle : typedNumber; }
    // The window closed: the number typed into its caption goes with it, as
    // it goes when the window is laid out anew (an arrangement, a drop, the
    // sequence numbers shown or hidden), so a later number starts afresh.
    void windowClosed();

    // The buttons' caption font size in points (ylc.ini [Windows]
    // ShortcutsFont, 8 when missing; 10 for one that is no number or not
    // within 1..29); a step of one point up or down is stored.
    int32_t fontSize() const;
    void changeFontSize(int32_t step);
    // Hands the program's Sequences folder to the desktop, from where files
    // are dragged onto the buttons.
    void clkDragDrop_Click();

    // The window rebuilds after a change.
    std::function<void()> onChanged;
    std::function<bool(const QString& path)> trash;

private:
    QStringList& table();
    // The window laid out anew from the table: the caption is the title again.
    void rebuilt();
    bool entryPathOk(const QString& entry) const;
    QString entryRealPath(const QString& entry) const;
    bool running(const QString& entry) const;
    QString typedNumber;
    std::set<int32_t> cleared;
    std::set<int32_t> runningButtons;
};

// The built-in keyboard shortcut list, row by row.
QStringList builtInShortcutRows();
