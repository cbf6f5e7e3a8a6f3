#pragma once
// The engine of the MASTER shortcuts window (Shortcuts): 511 buttons bound to
// the show's MASTER table (shell().state.masterShortcutFiles), button n to
// entry n + 1. An entry is a sequence path relative to the Sequences folder.
// One per shell: shell().engine<MasterShortcuts>().

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

// Where the MASTER window puts a button, in twips inside the window; an
// unset coordinate stays as it was.
struct MasterPlace {
    std::optional<int32_t> left, top;
};

// The MASTER window laid out for its size (all twips): the buttons by
// columns, filled top to bottom, and the slider of a one-column window.
struct MasterLayout {
    int32_t rows = 1;                 // buttons a column
    std::vector<MasterPlace> places;  // buttons 1..511 (0 unused)
    std::optional<int32_t> sliderHeight, sliderLeft, sliderLargeChange, windowWidth;
    std::optional<bool> sliderShown;
};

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
    // A right press chooses the button for the console's entry commands and
    // names its sequence in the preset-data window.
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
    // Arrangements of the buttons' entries (2..512): by name, of every entry
    // of the table (the first emptied), or by the playback each file names.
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

    // The buttons' width and height in twips: the size read at start-up, or
    // 1800 by 465, kept from then on, when either is not above 0.
    std::pair<int32_t, int32_t> buttonSize();
    // The layout for a window of that size, its slider that wide: the
    // buttons in columns of as many rows as the height holds, top to bottom,
    // as many columns (at most 16) as start inside the width, the last
    // taking any buttons past it; a button of no column goes out of sight.
    // A one-column window is widened to hold the slider beside it.
    static MasterLayout layOut(int32_t windowWidth, int32_t windowHeight, int32_t sliderWidth, int32_t buttonWidth,
                               int32_t buttonHeight);
    // The slider at `first`: every button out of sight, then `first` and the
    // ones after it that the height holds stacked in one column.
    static std::vector<MasterPlace> stackFrom(int32_t first, int32_t windowHeight, int32_t buttonHeight);
    static constexpr int32_t outOfSight = -1000; // a button's top before it is placed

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
