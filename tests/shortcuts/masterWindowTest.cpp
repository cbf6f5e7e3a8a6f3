// The MASTER shortcuts window offscreen, used as the operator uses it:
// sequence files dropped on its buttons, button numbers typed on the
// keypad, the font-size and sequence-folder entries of its menu, and the
// schedule a press stops.

#include "shell/miscGlobalFunctions.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/masterShortcuts.h"
#include "shortcuts/shortcutsTestSupport.h"
#include "shortcuts/ui/masterShortcutWindows.h"
#include "shortcuts/ui/shortcutsServiceImpl.h"
#include "support/heapWatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class KeysHeard final : public MainWindowService {
public:
    void Keyshortcuts(int keyCode, int shift) override { down << QStringLiteral("%1/%2").arg(keyCode).arg(shift); }
    void keyshortcutsup(int keyCode, int) override { up << QString::number(keyCode); }
    QStringList down, up;
};

class TimedSchedule final : public SchedulerService {
public:
    void stopSchedule() override { ++stops; }
    int stops = 0;
};

// The show "Club" with Intro.YSQ (home playback 3) in page "Main", the
// MASTER window open over an empty table.
struct MasterWindow {
    MasterWindow() {
        registerShortcuts(t.get());
        keys = &t.get().provide<MainWindowService>(std::make_unique<KeysHeard>());
        schedule = &t.get().provide<SchedulerService>(std::make_unique<TimedSchedule>());
        intro = t.put("Main", "Intro.YSQ", PagesShell::sequenceBytes(1, 1, QStringLiteral(" 3")));
        t.get().state.masterShortcutFiles = QStringList(513, QString());
        t.get().shortcuts().showMasterShortcuts();
        window = loadedForm<Shortcuts>();
    }
    MasterShortcuts& master() { return t.get().engine<MasterShortcuts>(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, k, m);
            QApplication::sendEvent(window, &e);
        }
    }
    void keypad(const QString& digits) {
        for (QChar c : digits) key(Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
    }
    QAction* entry(const QString& caption) {
        for (QAction* a : window->findChildren<QAction*>())
            if (wholeCaptions::shownText(a->text()) == caption) return a;
        return nullptr;
    }
    // A mouse button pressed on button n.
    void press(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), button, button, m);
        QApplication::sendEvent(window->ShortcutCommand(n), &e);
    }
    // Files dragged from the desktop and dropped on a button; false when the drag was refused.
    bool drop(int button, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files) urls << (f.contains(QLatin1String("://")) ? QUrl(f) : QUrl::fromLocalFile(f));
        data.setUrls(urls);
        QPushButton* target = window->ShortcutCommand(button);
        QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return true;
    }
    PagesShell t;
    KeysHeard* keys = nullptr;
    TimedSchedule* schedule = nullptr;
    QString intro;
    Shortcuts* window = nullptr;
};

TEST(MasterWindow, SequenceFilesDroppedOnAButtonAreAssignedFromItOn) {
    MasterWindow w;
    ASSERT_NE(w.window, nullptr);
    const QString second = w.t.put("Main", "Outro.YSQ");
    ASSERT_TRUE(w.drop(7, {w.intro, second}));
    EXPECT_EQ(w.master().entry(7), "Club\\Main\\Intro.YSQ");
    EXPECT_EQ(w.master().entry(8), "Club\\Main\\Outro.YSQ");
    EXPECT_EQ(w.window->ShortcutCommand(7)->text(), "Intro");
    EXPECT_EQ(w.window->ShortcutCommand(8)->toolTip(), "Club\\Main\\Outro.YSQ");
    EXPECT_TRUE(w.t.get().state.showChanged);
    // A file of another kind is refused with the message; a web address is no file at all.
    ASSERT_TRUE(w.drop(9, {w.t.put("Main", "notes.txt")}));
    EXPECT_EQ(w.t.prompts().messages.last(),
              "File type cannot be assigned to a Sequence Shortcut, must have a 'YSQ' extension.");
    EXPECT_EQ(w.master().entry(9), "");
    EXPECT_FALSE(w.drop(9, {"https://example.invalid/a.YSQ"}));
    EXPECT_EQ(w.master().entry(9), "");
}

TEST(MasterWindow, KeypadDigitsInTheCaptionThenEnterPressThatButton) {
    MasterWindow w;
    w.t.get().state.masterShortcutFiles[13] = "Club\\Main\\Intro.YSQ"; // button 12
    w.keypad("12");
    EXPECT_EQ(w.window->windowTitle(), "12");
    EXPECT_TRUE(w.t.playback->loads.empty());
    w.key(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(w.t.playback->loads.size(), 1u);
    EXPECT_EQ(w.t.playback->loads[0].playback, 3);
    EXPECT_EQ(w.window->windowTitle(), "MASTER Shortcuts");
    EXPECT_EQ(w.schedule->stops, 1); // an operator's press stops a timed schedule

    // Keypad plus presses too; a number past the channels, or one with no
    // button, is cleared and presses nothing.
    w.keypad("12");
    w.key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.t.playback->loads.size(), 2u);
    ASSERT_EQ(w.t.get().state.totalChannels, 512);
    for (const char* typed : {"600", "512", "0", "511"}) {
        w.keypad(QString::fromLatin1(typed));
        w.key(Qt::Key_Return);
        EXPECT_EQ(w.window->windowTitle(), "MASTER Shortcuts") << typed;
    }
    EXPECT_EQ(w.t.playback->loads.size(), 2u);
    ASSERT_FALSE(w.t.prompts().messages.isEmpty()); // button 511 is empty: the removal's messages
    EXPECT_EQ(w.t.prompts().messages.first(), "Sequence File Does Not Exits, Removing Sequence Shortcut Assignment.");

    // Other keys are the console's; the main keyboard's digits are nobody's.
    // Every key let go is the console's too.
    w.keys->up.clear();
    w.key(Qt::Key_S, Qt::ShiftModifier);
    w.key(Qt::Key_5);
    EXPECT_EQ(w.keys->down, QStringList{"83/1"});
    EXPECT_EQ(w.keys->up, (QStringList{"83", "53"}));
}

// A typed number lives in the window's caption: closing the window, or its
// laying out anew (here the sequence numbers shown), drops it, so the number
// typed next presses its own button, not one of the digits left before.
TEST(MasterWindow, ANumberLeftInTheCaptionGoesWhenTheWindowClosesOrIsLaidOutAnew) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "laid out anew");
        MasterWindow w;
        w.t.get().state.masterShortcutFiles[4] = "Club\\Main\\Intro.YSQ"; // button 3
        w.keypad("12");
        ASSERT_EQ(w.window->windowTitle(), "12");
        if (closed) {
            w.window->close();
            w.t.get().shortcuts().showMasterShortcuts();
            w.window = loadedForm<Shortcuts>();
        } else {
            w.entry("Show Seqeunce Numbers")->trigger();
        }
        EXPECT_EQ(w.window->windowTitle(), "MASTER Shortcuts");
        w.keypad("3");
        w.key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(w.t.playback->loads.size(), 1u); // button 3, not 123
        EXPECT_EQ(w.t.playback->loads.empty() ? 0 : w.t.playback->loads[0].playback, 3);
    }
}

TEST(MasterWindow, TheEventEnginesPressLeavesTheScheduleRunning) {
    MasterWindow w;
    w.t.get().state.masterShortcutFiles[5] = "Club\\Main\\Intro.YSQ"; // button 4
    ASSERT_TRUE(w.t.get().shortcuts().pressMasterShortcut("Club\\Main\\Intro.YSQ"));
    EXPECT_EQ(w.t.playback->loads.size(), 1u);
    EXPECT_EQ(w.schedule->stops, 0);
    w.press(4);
    EXPECT_EQ(w.schedule->stops, 1);
}

TEST(MasterWindow, TheFontSizeMenuStepsTheCaptionsAndIsKept) {
    MasterWindow w;
    EXPECT_EQ(w.window->ShortcutCommand(1)->font().pointSize(), 8);
    QAction* bigger = w.entry("Increase Font Size");
    QAction* smaller = w.entry("Decrease Font Size");
    ASSERT_NE(bigger, nullptr);
    ASSERT_NE(smaller, nullptr);
    ASSERT_NE(bigger->parent(), nullptr);
    EXPECT_EQ(qobject_cast<QMenu*>(bigger->parent())->title(), "Change Font Size");
    bigger->trigger();
    EXPECT_EQ(w.window->ShortcutCommand(511)->font().pointSize(), 9);
    auto stored = [&] {
        return miscGlobalFunctions::readIniValue(w.t.get().iniFile(), "Windows", "ShortcutsFont", "<none>");
    };
    EXPECT_EQ(stored(), "9");
    for (int i = 0; i < 12; ++i) smaller->trigger();
    EXPECT_EQ(stored(), "1"); // the smallest size a button font takes
    // A stored size the window cannot honour reads as 10.
    for (const char* bad : {"0", "30", "big"}) {
        miscGlobalFunctions::writeIniValue(w.t.get().iniFile(), "Windows", "ShortcutsFont", QString::fromLatin1(bad));
        w.window->mirror();
        EXPECT_EQ(w.window->ShortcutCommand(1)->font().pointSize(), 10) << bad;
    }
}

// A window one column wide is widened to hold the slider beside the
// column, and the slider's value is the first button shown; widened, the
// window fills its columns top to bottom and hides the slider.
TEST(MasterWindow, ANarrowWindowShowsOneColumnAndItsSliderAWideOneFillsColumnsTopToBottom) {
    MasterWindow w;
    QSlider* slider = w.window->Slider1;
    const int sliderWidth = slider->sizeHint().width();
    w.window->resize(100, 400); // 6000 twips high: 11 rows
    EXPECT_EQ(w.window->width(), (sliderWidth * 15 + 1800 + 300) / 15);
    EXPECT_TRUE(slider->isVisibleTo(w.window));
    EXPECT_EQ(slider->x(), 2000 / 15);
    EXPECT_EQ(slider->pageStep(), 11);
    const auto at = [&](int n) { return w.window->ShortcutCommand(n)->pos(); };
    const auto seen = [&](int n) { return w.window->ShortcutCommand(n)->isVisibleTo(w.window); };
    EXPECT_EQ(at(1), QPoint(8, 6));
    EXPECT_EQ(at(2), QPoint(8, 6 + 31));
    EXPECT_EQ(at(11), QPoint(8, (100 + 10 * 465) / 15));
    EXPECT_FALSE(seen(12)) << "the second column starts under the slider";
    slider->setValue(100);
    EXPECT_EQ(at(100), QPoint(8, 8));
    EXPECT_EQ(at(101), QPoint(8, (120 + 485) / 15));
    EXPECT_FALSE(seen(1)) << "out of sight";
    EXPECT_FALSE(seen(99)) << "out of sight";
    EXPECT_TRUE(seen(100));

    w.window->resize(1000, 400); // nine columns start inside 15000 twips
    EXPECT_EQ(w.window->width(), 1000);
    EXPECT_FALSE(slider->isVisibleTo(w.window));
    EXPECT_EQ(at(1), QPoint(8, 6));
    EXPECT_EQ(at(12), QPoint(1982 / 15, 6));
    EXPECT_EQ(at(99), QPoint((120 + 8 * 1862) / 15, (100 + 10 * 465) / 15));
    EXPECT_TRUE(seen(12));
    EXPECT_FALSE(seen(100)) << "no tenth column: out of sight";
}

// The buttons take the size ylc.ini gives at start-up; a size not above 0
// gives 1800 by 465 twips, kept from then on.
TEST(MasterWindow, TheButtonsTakeTheSizeReadAtStartUp) {
    MasterWindow w;
    EXPECT_EQ(w.window->ShortcutCommand(1)->size(), QSize(1800 / 15, 465 / 15));
    EXPECT_EQ(w.t.get().state.masterButtonWidth, 1800);
    for (const auto& [width, height, shown] : {std::tuple{3000, 0, QSize(120, 31)},
                                               std::tuple{-5, 600, QSize(120, 31)},
                                               std::tuple{3000, 600, QSize(200, 40)}}) {
        w.t.get().state.masterButtonWidth = width;
        w.t.get().state.masterButtonHeight = height;
        unloadForm<Shortcuts>();
        w.t.get().shortcuts().showMasterShortcuts();
        w.window = loadedForm<Shortcuts>();
        EXPECT_EQ(w.window->ShortcutCommand(511)->size(), shown) << width << "x" << height;
    }
    // 6000 twips high with 600 a button: 8.5 rows, rounded to the even 8.
    w.window->resize(1000, 400);
    EXPECT_EQ(w.window->ShortcutCommand(8)->pos(), QPoint(8, (100 + 7 * 600) / 15));
    EXPECT_EQ(w.window->ShortcutCommand(9)->pos(), QPoint((120 + 3086) / 15, 6));
}

// A right press without Shift chooses the button and names its sequence in
// the preset-data window; with Shift it does nothing.
TEST(MasterWindow, ARightPressChoosesTheButtonAndNamesItsSequenceForThePresetData) {
    class NamedPresetData final : public PresetsService {
    public:
        void namePresetDataSequence(const QString& sequence) override { named << sequence; }
        QStringList named;
    };
    MasterWindow w;
    auto& presets = w.t.get().provide<PresetsService>(std::make_unique<NamedPresetData>());
    w.t.get().state.masterShortcutFiles[8] = "Club\\Main\\Intro.YSQ"; // button 7
    w.t.get().state.showChanged = false;
    w.press(7, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(w.master().selectedMasterShortcut, 0);
    EXPECT_TRUE(presets.named.isEmpty());
    w.press(7, Qt::RightButton);
    EXPECT_EQ(w.master().selectedMasterShortcut, 7);
    EXPECT_EQ(presets.named, QStringList{"Club\\Main\\Intro.YSQ"});
    EXPECT_TRUE(w.t.get().state.showChanged);
    EXPECT_TRUE(w.t.playback->loads.empty()) << "nothing is loaded";
    // A left press plays as the button goes down; Space on the button too.
    w.press(7);
    EXPECT_EQ(w.t.playback->loads.size(), 1u);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(w.window->ShortcutCommand(7), &space);
    EXPECT_EQ(w.t.playback->loads.size(), 2u);
}

// Either arrangement lays the buttons out anew and keeps the window above the others.
TEST(MasterWindow, AnArrangementKeepsTheWindowAboveTheOthers) {
    for (const char* arrangement : {"Arrange Buttons Alphabetically", "Arrange buttons by Chaser"}) {
        MasterWindow w;
        w.t.get().state.masterShortcutFiles[9] = "Club\\Main\\Intro.YSQ"; // button 8
        ASSERT_FALSE(w.window->windowFlags() & Qt::WindowStaysOnTopHint);
        w.entry(QString::fromLatin1(arrangement))->trigger();
        EXPECT_TRUE(w.window->windowFlags() & Qt::WindowStaysOnTopHint) << arrangement;
        EXPECT_EQ(w.window->ShortcutCommand(1)->text(), "Intro") << arrangement;
    }
}

TEST(MasterWindow, ViewSequenceFolderHandsTheFolderToTheDesktop) {
    MasterWindow w;
    QAction* view = w.entry("View Sequence Folder (Drag & Drop)");
    ASSERT_NE(view, nullptr);
    view->trigger();
    ASSERT_EQ(w.t.prompts().opened.size(), 1);
    EXPECT_EQ(w.t.prompts().opened[0], QUrl::fromLocalFile(w.t.folder() + "/Sequences"));
}

} // namespace

// Each button shows its state's colour (the face's lower middle in its hue,
// the style's bevel around), a cleared one as the style draws
// any button; a change mirrored into the window repaints the buttons without
// re-polishing any of them.
TEST(MasterWindow, ButtonsShowTheirStatesColourAndAChangeRepolishesNone) {
    MasterWindow w;
    w.master().trash = [](const QString&) { return true; };
    w.t.get().state.masterShortcutFiles[8] = "Club\\Main\\Intro.YSQ";  // button 7: assigned
    w.t.get().state.masterShortcutFiles[10] = "Club\\Main\\Intro.YSQ"; // button 9: removed below
    w.master().onChanged();
    w.t.prompts().answers.push_back(7); // keep the file
    w.master().removeEntry(9);
    w.window->resize(900, 600);
    w.window->show();
    QApplication::processEvents();

    const auto middle = [&](int n) {
        const QImage face = w.window->ShortcutCommand(n)->grab().toImage();
        return face.pixelColor(face.width() / 2, face.height() - 4);
    };
    // The style's gradient lightens a face: its hue and greyness stay.
    const auto near = [](const QColor& a, const QColor& b) {
        if (b.hsvSaturation() == 0) return a.hsvSaturation() < 16 && std::abs(a.value() - b.value()) <= 40;
        return a.hsvSaturation() > 128 && std::abs(a.hsvHue() - b.hsvHue()) <= 8;
    };
    QPushButton plain(w.window->ShortcutCommand(9)->parentWidget());
    plain.setGeometry(w.window->ShortcutCommand(9)->geometry());
    const QImage plainFace = plain.grab().toImage();
    const QColor plainMiddle = plainFace.pixelColor(plainFace.width() / 2, plainFace.height() - 4);
    ASSERT_FALSE(near(plainMiddle, QColor(255, 128, 0)));
    EXPECT_TRUE(near(middle(6), QColor(192, 192, 192))) << qPrintable(middle(6).name()) << " never assigned";
    EXPECT_TRUE(near(middle(7), QColor(255, 128, 0))) << qPrintable(middle(7).name()) << " assigned";
    EXPECT_EQ(middle(9), plainMiddle) << "cleared";

    RepolishCounter counter;
    w.t.get().state.masterShortcutFiles[12] = "Club\\Main\\Intro.YSQ";
    w.master().onChanged();
    QApplication::processEvents();
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
    EXPECT_TRUE(near(middle(11), QColor(255, 128, 0))) << qPrintable(middle(11).name());
}

// The window shown and hidden, or a face painted again (a hover, a press,
// another window passing over it), keeps nothing: a coloured face handed to
// the style in a palette made anew at each paint was kept in Qt's pixmap
// cache once more each time.
TEST(MasterWindow, AColouredFacePaintedAgainKeepsNothing) {
    MasterWindow w;
    w.t.get().state.masterShortcutFiles[8] = "Club\\Main\\Intro.YSQ"; // button 7: assigned
    w.master().onChanged();
    w.window->resize(900, 600);
    w.window->show();
    QApplication::processEvents();
    QPushButton* face = w.window->ShortcutCommand(7);
    for (int i = 0; i < 10; ++i) face->repaint();
    const long long before = heapInUse();
    for (int i = 0; i < 200; ++i) face->repaint();
    EXPECT_LT(heapInUse() - before, 64 * 1024) << "kept at 200 paints";
}

// The grid made ahead of the first opening, wholly or in part, is the
// window's: every button in its place and number, the captions the table
// gives at the opening (not those of when the grid was made), the window's
// own presses and filter; and nothing is made on once the window holds it.
TEST(MasterWindow, AGridMadeAheadInWholeOrInPartIsTheWindowsOwn) {
    const auto hiddenGrids = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->isVisible() && w->findChild<QPushButton*>(QStringLiteral("ShortcutCommand1"))) ++n;
        return n;
    };
    for (const int slices : {1, 3, 100}) {
        SCOPED_TRACE(slices);
        PagesShell t;
        registerShortcuts(t.get());
        const QString intro = t.put("Main", "Intro.YSQ", PagesShell::sequenceBytes(1, 1, QStringLiteral(" 3")));
        t.get().state.masterShortcutFiles = QStringList(513, QString());
        MasterGridAhead ahead;
        ahead.start();
        for (int i = 0; i < slices && ahead.making(); ++i) {
            QEventLoop wait;
            QTimer::singleShot(15, &wait, &QEventLoop::quit);
            wait.exec();
        }
        EXPECT_EQ(hiddenGrids(), 1);
        t.get().state.masterShortcutFiles[13] = "Club\\Main\\Intro.YSQ"; // button 12, after the grid was begun
        t.get().shortcuts().showMasterShortcuts();
        Shortcuts* window = loadedForm<Shortcuts>();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(ahead.making());
        EXPECT_EQ(hiddenGrids(), 0);
        for (int n = 1; n <= MasterShortcuts::buttonCount; ++n) {
            QPushButton* b = window->ShortcutCommand(n);
            ASSERT_NE(b, nullptr) << n;
            ASSERT_EQ(b->objectName(), QStringLiteral("ShortcutCommand%1").arg(n));
            ASSERT_EQ(b->window(), window) << n;
        }
        window->resize(400, 300);
        EXPECT_EQ(window->ShortcutCommand(2)->geometry().top(), window->ShortcutCommand(1)->geometry().bottom() + 1)
            << "a column of buttons";
        EXPECT_EQ(window->ShortcutCommand(12)->text(), "Intro");
        EXPECT_EQ(window->ShortcutCommand(12)->toolTip(), "Club\\Main\\Intro.YSQ");
        QMouseEvent left(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window->ShortcutCommand(12), &left);
        ASSERT_EQ(t.playback->loads.size(), 1u);
        EXPECT_EQ(t.playback->loads[0].playback, 3);
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window->ShortcutCommand(300), &right);
        EXPECT_EQ(t.get().engine<MasterShortcuts>().selectedMasterShortcut, 300);
        // A new show unloads the window: the next one's grid is made ahead again.
        ahead.start();
        EXPECT_FALSE(ahead.making()) << "the window holds its grid";
        unloadForm<Shortcuts>();
        ahead.start();
        EXPECT_TRUE(ahead.making());
    }
}
