// Multi button files, the multi-button wizard filing every running playback
// as one multi button, and the "Enter Time" keypad: typing, its limit and
// what Enter writes for each target.

#include "platform/byteRecord.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/multiButtons.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"
#include "shortcuts/timeKeypad.h"
#include "shortcuts/ui/frmKeyPad.h"
#include "shortcuts/ui/frmMultiWizard.h"
#include "shortcuts/ui/shortcutsServiceImpl.h"
#include "support/layoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The playback engine's part of a multi from all playbacks: playbacks 1 and
// 3 are shown, each saved as "<name> <n>" into the show folder.
class MultiPlayback final : public PlaybackService {
public:
    explicit MultiPlayback(QString folder) : showFolder(std::move(folder)) {}
    // Stands in for the engine by filling the collection that the multi file is built from. Name
    // "Look" writes Look 1.YSQ and Look 3.YSQ into the show folder and adds the members "Look 1"
    // and "Look 3". The log entry joins both arguments, as in "True|Look".
    bool saveMultiSequences(const QString& autoPlay, const QString& name) override {
        calls << autoPlay + QLatin1Char('|') + name;
        ShortcutsService& pages = shell().shortcuts();
        // Emptied first, so that members left from an earlier save cannot end up in the new multi.
        pages.setMultiCollectionToNothing();
        for (int n : {1, 3}) {
            const QString member = QStringLiteral("%1 %2").arg(name).arg(n);
            writeWholeFile(showFolder + QLatin1Char('/') + member + QStringLiteral(".YSQ"), QByteArray("seq"));
            pages.addToMultiCollection(member);
        }
        return true;
    }
    QString showFolder;
    QStringList calls;
};

class Recorder final : public MastersService {
public:
    void cmdPlaybackMode_Click() override { calls << QStringLiteral("playbackMode"); }
    void updateCrossFadeTime(int32_t group, float time) override {
        // arg prints a double with up to six significant digits, so the widened float 2.5 is
        // logged as plain "2.5".
        calls << QStringLiteral("crossFade(%1,%2)").arg(group).arg(double(time));
    }
    // The log belongs to the test. The shell takes over the recorder itself through its
    // unique_ptr, and the test still reads the calls from its own list.
    QStringList& calls;
    explicit Recorder(QStringList& log) : calls(log) {}
};

class TimeBoxes final : public ConsoleService {
public:
    void timeBoxEntry(int32_t box, double value) override { calls << QStringLiteral("box(%1,%2)").arg(box).arg(value); }
    QStringList& calls;
    explicit TimeBoxes(QStringList& log) : calls(log) {}
};

// The active playback window's grid as the keypad fills it.
class GridWindow final : public PlaybackService {
public:
    // Column 5 is the refusing case: nothing is logged and false comes back, which the keypad must
    // answer with a message while staying open.
    bool enterGridValue(int32_t column, double value) override {
        if (column == 5) return false; // as with no active playback window
        calls << QStringLiteral("grid(%1,%2)").arg(column).arg(value);
        return true;
    }
    QStringList& calls;
    explicit GridWindow(QStringList& log) : calls(log) {}
};

// A shell with its pages started and the fake services in place. t must stay the first member,
// because playback and pages are references obtained from it in the initialiser list.
struct WizardDesk {
    PagesShell t;
    MultiPlayback& playback;
    QStringList calls;
    ShortcutPages& pages;
    WizardDesk()
        : playback(t.get().provide<PlaybackService>(std::make_unique<MultiPlayback>(t.showFolder()))),
          pages(t.get().engine<ShortcutPages>()) {
        // The page folder Main gets its file before start() below runs, and Main is the page the
        // wizard tests then save into.
        t.put("Main", "Chase.YSQ");
        t.get().provide<MastersService>(std::make_unique<Recorder>(calls));
        registerShortcuts(t.get());
        EXPECT_TRUE(pages.start());
    }
    // The destructor body runs before the members are destroyed, so the wizard goes while the
    // shell it was opened from still exists.
    ~WizardDesk() { unloadForm<frmMultiWizard>(); }
    frmMultiWizard* open() {
        t.get().shortcuts().showMultiWizard(QStringLiteral("multiPlaybackMode"));
        return loadedForm<frmMultiWizard>();
    }
};

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// its effects can be checked on the next line. No text is passed, so the receiver has only the key
// code and modifiers to go by.
void send(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(type, key, modifiers);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Encodes three members, checks the raw bytes, then decodes them again. Each member takes one
// record of 768 bytes, so the file has no header and its size alone gives the number of members.
TEST(MultiButtonFile, RecordsKeepTheirFieldsAndTheReservedBytesStayZero) {
    std::vector<multiButtons::Member> members(3);
    members[0].theName = QStringLiteral("Look 1");
    members[1].theName = QStringLiteral("Wash");
    members[1].myPage = QStringLiteral("Main");
    members[2].theName = QStringLiteral("Step");
    members[2].beatBool = members[2].releaseActive = true;
    members[2].theBeat = 32;
    members[2].theTime = 1.5f;
    // The flag applies to the whole file: each record must carry the same kind, 99 when hidden and
    // 0 otherwise.
    for (bool hidden : {true, false}) {
        const QByteArray bytes = multiButtons::encode(members, hidden);
        ASSERT_EQ(bytes.size(), 3 * 768);
        for (int r = 0; r < 3; ++r) {
            // The kind is a 32-bit integer at offset 712 of its record; for the third record that
            // is byte 2 * 768 + 712 = 2248.
            ByteReader kind(bytes, r * 768 + 712);
            EXPECT_EQ(kind.i32(), hidden ? 99 : 0);
            for (auto [from, to] : {std::pair{512, 552}, std::pair{680, 700}, std::pair{716, 766}})
                for (int b = from; b < to; ++b) ASSERT_EQ(bytes[r * 768 + b], '\0') << r << " " << b;
        }
        // A tail shorter than a record is no member.
        const auto back = multiButtons::decode(bytes + QByteArray(100, 'x'));
        // 2304 bytes of records plus 100 stray ones still give three members, since the rest does
        // not fill a fourth record.
        ASSERT_EQ(back.size(), 3u);
        // Text fields come back at their full fixed width, 512 characters for the name and 128 for
        // the page. "Wash" therefore carries 508 padding characters, and callers must trim before
        // comparing.
        EXPECT_EQ(back[0].theName.size(), 512);
        EXPECT_EQ(back[1].myPage.size(), 128);
        EXPECT_EQ(back[1].theName.trimmed(), "Wash");
        EXPECT_EQ(back[1].myPage.trimmed(), "Main");
        // The flags are independent of the values: theTime is 1.5 here while timeBool stays false.
        EXPECT_TRUE(back[2].beatBool && back[2].releaseActive && !back[2].timeBool);
        // 32 and 1.5 are exact in a float, so the round trip can be compared without a tolerance.
        EXPECT_EQ(back[2].theBeat, 32.0f);
        EXPECT_EQ(back[2].theTime, 1.5f);
    }
    EXPECT_TRUE(multiButtons::decode(QByteArray()).empty());
}

TEST(MultiWizard, AllPlaybacksAreFiledAsOneMultiButtonOfTheShownPage) {
    WizardDesk d;
    frmMultiWizard* w = d.open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Multi Button Wizard");
    EXPECT_EQ(w->lblTitle->text(), "Multi From all Playbacks");
    EXPECT_TRUE(w->lblInstuctions->text().startsWith("All active sequences on all playbacks will be saved"));
    EXPECT_EQ(w->txtFileName->text(), "Enter Multi Button Name Here");

    // A click into the placeholder empties it; Enter in the box saves.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w->txtFileName, &press);
    EXPECT_EQ(w->txtFileName->text(), "");
    w->txtFileName->setText(QStringLiteral("Look"));
    send(w->txtFileName, QEvent::KeyPress, Qt::Key_Return);

    // One entry proves that Enter started exactly one save.
    EXPECT_EQ(d.playback.calls, QStringList{"True|Look"});
    const QString multi = d.t.showFolder() + "/Main/Look.MUL";
    // Read back from disk with the same decoder, so this covers the written file and not just the
    // collection in memory.
    const auto members = multiButtons::decode(readWholeFile(multi));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].theName.trimmed(), "Look 1");
    EXPECT_EQ(members[1].theName.trimmed(), "Look 3");
    for (const auto& m : members) {
        // The page stays blank because the sequences lie in the show folder itself and not in a
        // page's folder, as the check for Look 3.YSQ below confirms.
        EXPECT_EQ(m.myPage.trimmed(), "");
        EXPECT_EQ(m.kind, 99);
    }
    EXPECT_TRUE(QFileInfo::exists(d.t.showFolder() + "/Look 3.YSQ"));
    EXPECT_EQ(d.calls, QStringList{"playbackMode"});
    // The page shows the new multi button, flashing until it is placed.
    EXPECT_TRUE(d.pages.flashButton);
    // The page also holds Chase, so the loop looks for one button that matches in visibility, name
    // and kind together.
    bool shown = false;
    for (const PageButton& b : d.pages.buttons)
        shown = shown || (b.visible && b.name == "Look" && b.kind == shortcutFiles::ButtonKind::multi);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d.t.prompts().messages.isEmpty());
}

TEST(MultiWizard, ANameThatCannotNameAButtonIsRefusedBeforeAnythingIsWritten) {
    WizardDesk d;
    frmMultiWizard* w = d.open();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"", "  ", "..\\..\\evil", "a/b", "C:x", "3", "ReleaseorStack", "A=B", "X]"}) {
        // Cleared for each name, so a count of 1 means that this very name was refused, and
        // refused once.
        d.t.prompts().messages.clear();
        w->txtFileName->setText(QString::fromLatin1(name));
        w->cmdNext->click();
        EXPECT_EQ(d.t.prompts().messages.size(), 1) << name;
        EXPECT_TRUE(w->isVisible()) << name;
    }
    // The fake writes its sequence files only when called, so an empty log also means that no .YSQ
    // file was made.
    EXPECT_TRUE(d.playback.calls.isEmpty());
    EXPECT_EQ(QDir(d.t.showFolder() + "/Main").entryList(QStringList{"*.MUL"}, QDir::Files), QStringList());
}

TEST(MultiWizard, CancelSavesNothing) {
    WizardDesk d;
    frmMultiWizard* w = d.open();
    ASSERT_NE(w, nullptr);
    w->txtFileName->setText(QStringLiteral("Look"));
    w->cmdBack->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d.playback.calls.isEmpty());
    // The wizard is still read after Cancel, so closing must hide it without deleting it at once.
    // Its mode is reset as well.
    EXPECT_TRUE(w->mode().isEmpty());
}

// The limit is checked after each key and 1000 itself is allowed. 1, 0, 0, 0 gives "1000"; one
// more 0 would make 10000, so the text falls back to "0". "1000." still passes, but the 5 after it
// makes 1000.5 and gives "0" too.
TEST(TimeKeypad, TypingNeverKeepsAValueAbove1000) {
    struct Case {
        std::vector<int> buttons; // 0..8 "1".."9", 9 "0", 10 ".", -1 Back
        const char* text;
    } cases[] = {
        {{0, 9, 9, 9}, "1000"},
        {{0, 9, 9, 9, 9}, "0"},
        {{0, 9, 9, 9, 10, 4}, "0"},
        {{1, 10, 4}, "2.5"},
        {{-1}, ""},
        {{0, 1, -1}, "1"},
        {{0, 10, 1, 10, 2}, "1.2.3"},
    };
    // "1.2.3" is kept as typed, since text that is no number has no value to hold against the
    // limit; Enter is what refuses it.
    for (const Case& c : cases) {
        TimeKeypad k;
        // Button index b types the digit b + 1, with 9 and 10 for "0" and ".". Back on an empty
        // text must leave it empty.
        for (int b : c.buttons) b < 0 ? k.cmdBackSpace_Click() : k.cmdButton_Click(b);
        EXPECT_EQ(k.text, QString::fromLatin1(c.text));
    }
}

// Values are rounded to two decimals, so 1.239 is written as 1.24 and 2.456 as 2.46. Text that is
// no number and a value above 1000 get different messages, and a grid that refuses the value gets
// the same one as bad text. Targets that take no value, such as "scroll", close silently even when
// the text is empty.
TEST(TimeKeypad, EnterWritesTheRoundedValueIntoItsTargetOrSaysWhy) {
    struct Case {
        const char* target;
        int index;
        const char* text;
        const char* written; // "" none
        const char* message; // "" none
        bool closes;
    } cases[] = {
        {"txtfadeTime", 2, "1.239", "box(2,1.24)", "", true},
        {"txtfadeTime", 0, "2.5", "box(0,2.5)", "", true},
        {"crossFade", 3, "2.5", "crossFade(3,2.5)", "", true},
        {"theGrid", 2, "2.456", "grid(2,2.46)", "", true},
        {"theGrid", 6, "3", "grid(6,3)", "", true},
        {"theGrid", 7, "1.2.3", "", "Not a numerical Value, Please Try Again", false},
        {"theGrid", 5, "2", "", "Not a numerical Value, Please Try Again", false},
        {"theGrid", 4, "1000.01", "", "Invalid value, please try again", false},
        {"txtfadeTime", 1, "", "", "Not a numerical Value, Please Try Again", false},
        {"crossFade", 1, "1.2.3", "", "Not a numerical Value, Please Try Again", false},
        {"scroll", 0, "", "", "", true},
        {"theOther", 0, "7", "", "", true},
        {"txtfadeTime", 1, "1000.5", "", "Invalid value, please try again", false},
    };
    for (const Case& c : cases) {
        // A new shell and log for each case, so that the joined strings below hold this case's
        // calls and messages alone.
        TestShell t;
        QStringList calls;
        t.get().provide<MastersService>(std::make_unique<Recorder>(calls));
        t.get().provide<ConsoleService>(std::make_unique<TimeBoxes>(calls));
        t.get().provide<PlaybackService>(std::make_unique<GridWindow>(calls));
        TimeKeypad k;
        // The fields are set directly, past the limit that typing enforces; otherwise 1000.01 and
        // 1000.5 could never reach Enter.
        k.textBoxName = QString::fromLatin1(c.target);
        k.theTxtIndex = c.index;
        k.text = QString::fromLatin1(c.text); // as it stood in the box
        EXPECT_EQ(k.cmdEnter_Click(), c.closes) << c.target << " " << c.text;
        EXPECT_EQ(calls.join(','), QString::fromLatin1(c.written)) << c.text;
        EXPECT_EQ(t.prompts().messages.join(','), QString::fromLatin1(c.message)) << c.text;
        // The text is cleared only when the keypad closes. After a refusal it stays, so the user
        // can correct it.
        EXPECT_EQ(k.text, c.closes ? QString() : QString::fromLatin1(c.text));
    }
}

TEST(TimeKeypad, TheWindowTypesFromTheNumericBlockOnlyAndClosesOnEnter) {
    PagesShell t;
    QStringList calls;
    t.get().provide<ConsoleService>(std::make_unique<TimeBoxes>(calls));
    registerShortcuts(t.get());
    t.get().shortcuts().showTimeKeypad(QStringLiteral("txtfadeTime"), 4, 900, 700);
    frmKeyPad* w = loadedForm<frmKeyPad>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Enter Time");
    // The keypad's bottom right corner goes to the given point. QRect's right() and bottom() name
    // the last pixel inside, hence the + 1.
    EXPECT_EQ(w->frameGeometry().right() + 1, 900);
    EXPECT_EQ(w->frameGeometry().bottom() + 1, 700);

    send(w->cmdButton[0], QEvent::KeyPress, Qt::Key_3); // the main keyboard's digits type nothing
    // From here the keys go partly to a button and partly to the window, and both must type. 3,
    // ".", 7, 5 and Backspace leave "3.7"; Backspace works without the keypad modifier.
    send(w->cmdButton[0], QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier);
    w->cmdButton[10]->click();
    send(w, QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier);
    send(w, QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier);
    send(w, QEvent::KeyPress, Qt::Key_Backspace);
    EXPECT_EQ(w->txtValue->text(), "3.7");
    // Opened again for another box: same window, the text stays.
    t.get().shortcuts().showTimeKeypad(QStringLiteral("txtfadeTime"), 2, 900, 700);
    EXPECT_EQ(loadedForm<frmKeyPad>(), w);
    EXPECT_EQ(w->txtValue->text(), "3.7");
    send(w, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    // The second opening replaced the target, so the value goes to box 2 and not to box 4.
    EXPECT_EQ(calls, QStringList{"box(2,3.7)"});
    EXPECT_FALSE(w->isVisible());
    // The window is hidden at once but is unloaded only when pending events run. After this w must
    // not be used until it is fetched again.
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmKeyPad>(), nullptr);

    // Opened from a playback grid: its top left corner at the pointer.
    t.get().provide<PlaybackService>(std::make_unique<GridWindow>(calls));
    t.get().shortcuts().showTimeKeypadAt(QStringLiteral("theGrid"), 3, 120, 80);
    w = loadedForm<frmKeyPad>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(120, 80));
    send(w, QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier);
    send(w, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    // The log still starts with the box entry, so only the last call is checked. The value is 4
    // and not 3.74, as the earlier text is gone.
    EXPECT_EQ(calls.last(), "grid(3,4)");
    EXPECT_FALSE(w->isVisible());

    // Escape closes it and enters nothing.
    t.get().shortcuts().showTimeKeypad(QStringLiteral("txtfadeTime"), 1, 900, 700);
    // Fetched again, since the window that Enter just closed may have been replaced by a new one.
    w = loadedForm<frmKeyPad>();
    ASSERT_NE(w, nullptr);
    send(w, QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier);
    const qsizetype before = calls.size();
    send(w, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(calls.size(), before);
}

TEST(TimeKeypad, WizardAndKeypadLayoutsHoldAtBothFontSizes) {
    WizardDesk d;
    frmMultiWizard* wizard = d.open();
    ASSERT_NE(wizard, nullptr);
    d.t.get().shortcuts().showTimeKeypad(QStringLiteral("txtfadeTime"), 0, 900, 700);
    frmKeyPad* keypad = loadedForm<frmKeyPad>();
    ASSERT_NE(keypad, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(wizard), static_cast<QWidget*>(keypad)})
        for (int points : {9, 14})
            EXPECT_EQ(layoutCheck::problemsAtFontSize(*w, points).join(QLatin1Char('\n')).toStdString(), "")
                << w->objectName().toStdString() << " " << points << " pt";
    // The keypad has to be unloaded here, because WizardDesk's destructor unloads only the wizard.
    unloadForm<frmKeyPad>();
}
