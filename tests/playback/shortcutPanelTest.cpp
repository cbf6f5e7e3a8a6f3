/*
 * Checks the panel of buttons through which a playback window offers the sequences saved for its
 * playback: which files get a button, where the buttons stand, and what a release, a drag or a key
 * does to them. Most tests first write sequence files with saveFor, then open the window and send
 * Qt events straight to its widgets. Results are read back from the engine, the shared shell state
 * or a recording service put in place of the usual one. The files have to exist before the panel
 * is filled, since the buttons come from them.
 */
#include "playback/shortcutPanel.h"

#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/sequenceFileIo.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "playback/ui/toolbarIcons.h"
#include "platform/ui/keyCodes.h"
#include "playbackTestSupport.h"
#include "shell/services/consoleService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/scrollCheck.h"
#include "windowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace playbackTest;

namespace {

// Saves a one-step sequence for playback `number` as Sequences\Club\<name>.
void saveFor(int number, const QString& name, bool perStepTimes = true, bool motionFade = true) {
    // The engine is a local one that the playback frame does not know, so saving a file for
    // playback 5 does not create playback 5. The level differs by number: playback 5's file holds
    // 105 on channel 1.
    PlaybackEngine e;
    program(e, number, 1);
    e.state.stepCount = 1;
    own(e, 1, 1, 100 + number);
    e.state.useSequenceFadeTime = perStepTimes;
    e.state.useMotionfade = motionFade;
    ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, number, "1", -1, name));
    // The channels are let go again, so that a later load does not find them held by a playback
    // that existed just for the save.
    for (int c = 1; c <= shell().state.totalChannels; ++c) shell().state.channelOwner[size_t(c)] = 0;
}

// Gives each test a one-fixture show named Club, the folder name that the entries such as
// Club\Two.YSQ start with.
class ShortcutPanel : public ::testing::Test {
protected:
    // Built with the fixture object, so it is there before SetUp first calls shell(), and it
    // outlives the test body.
    TestShell t;
    void SetUp() override {
        makeShow(1);
        shell().state.showFileName = QStringLiteral("C:\\Shows\\Club.YLC");
        // Gives valid indexes 0 to 512. Tests assign slots such as 1 and 4 directly, and indexing
        // a QStringList does not make it grow.
        shell().state.masterShortcutFiles = QStringList(513, QString());
    }
    // Playback n's window in the shown frame, its panel on.
    frmPlayBackControl* panelOf(int32_t n) {
        // The playback is added before its window is asked for, and the action then switches the
        // panel on. A test that needs the panel off repeats these steps without the trigger.
        form<frmPlayBackManager>().show();
        playbackFrame().clkAddPlaybackControl(n, false, true, false);
        frmPlayBackControl* w = form<frmPlayBackManager>().playbackWindow(n);
        w->clkShowShortcuts->trigger();
        return w;
    }
};

// The sequences the MASTER buttons were recoloured for.
struct RecordingShortcuts : ShortcutsService {
    // The override just notes the sequence and recolours nothing, so the list shows which calls
    // came and in what order.
    QStringList recoloured;
    void checkActivePlaybacks(const QString& sequence) override { recoloured << sequence; }
};

// The key codes the main window's key handling (the console's) received.
struct RecordingKeys : ConsoleService {
    // One entry per call, as direction, code and shift state: End pressed alone becomes "down
    // 35/0". A key delivered twice would show as two entries.
    QStringList keys;
    void Keyshortcuts(int32_t code, int32_t shift) override { keys << QStringLiteral("down %1/%2").arg(code).arg(shift); }
    void keyshortcutsup(int32_t code, int32_t shift) override { keys << QStringLiteral("up %1/%2").arg(code).arg(shift); }
};

// QIcon has no comparison of its own, so both icons are drawn at 32 pixels and their images
// compared.
bool showsIcon(const QWidget& w, int image) {
    return w.windowIcon().pixmap(32).toImage() == toolbarIcon(image).pixmap(32).toImage();
}

// The position is local to the target and turned into a global one from where the target stands at
// that moment, which matters once a drag has moved it. On a release no button counts as held any
// more, as in a real Qt event. sendEvent delivers at once, so the effect can be checked on the
// next line.
void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

// With repeat set, the event looks like one the keyboard makes while a key is held down; Qt sends
// such repeats as releases as well as presses.
void key(QWidget* target, QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(type, qtKey, mods, QString(), repeat);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

TEST(ShortcutPanelPlaces, tenButtonsFillARowOfEightAndStartASecond) {
    // Buttons in a row are 900 apart, so the eighth stands at 75 + 900 * 7 = 6375. The ninth goes
    // back to 75, one row pitch of 716.25 further down: 60 + 716.25 = 776.25.
    const auto places = shortcutPanel::buttonPlaces(10);
    ASSERT_EQ(places.size(), 10u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(places[size_t(k)].left, 75 + 900 * k);
        EXPECT_DOUBLE_EQ(places[size_t(k)].top, 60);
    }
    EXPECT_DOUBLE_EQ(places[8].left, 75);
    EXPECT_DOUBLE_EQ(places[8].top, 776.25);
    EXPECT_DOUBLE_EQ(places[9].left, 975);
    EXPECT_DOUBLE_EQ(places[9].top, 776.25);
}

TEST_F(ShortcutPanel, listsTheSequencesOfItsPlaybackOnly) {
    saveFor(3, "Three");
    saveFor(2, "Two");
    saveFor(3, "Master");
    shell().state.masterShortcutFiles[1] = "Club\\Two.YSQ";   // slot 1 is never shown
    shell().state.masterShortcutFiles[4] = "Club\\Master.YSQ";
    // The copy has the same content as playback 3's Three.YSQ, but it is not listed, and
    // checkPlaybackNumber gives 0 for it below, just as for a file that does not exist.
    QFile::copy(shell().programPath("Sequences\\Club\\Three.YSQ"), QDir(shell().programPath("Sequences\\Club")).filePath("lower.ysq"));
    // Master.YSQ is in slot 4 as well as in the folder, yet it appears once.
    EXPECT_EQ(shortcutPanel::panelEntries(3), QStringList({"Club\\Master.YSQ", "Club\\Three.YSQ"}));
    EXPECT_TRUE(shortcutPanel::panelEntries(2).isEmpty()) << "a sequence in MASTER slot 1 is on no panel";
    // With the slot emptied the same file is back on playback 2's panel, so it was the slot that
    // kept it off and not the file.
    shell().state.masterShortcutFiles[1].clear();
    EXPECT_EQ(shortcutPanel::panelEntries(2), QStringList({"Club\\Two.YSQ"}));
    EXPECT_EQ(shortcutPanel::checkPlaybackNumber(QDir(shell().programPath("Sequences\\Club")).filePath("lower.ysq")), 0);
    EXPECT_EQ(shortcutPanel::checkPlaybackNumber(shell().programPath("Sequences\\Club\\Nothing.YSQ")), 0);
}

TEST_F(ShortcutPanel, aPressMakesThePlaybackFirstThenGivesItTheFilesFlags) {
    // Both flags are saved as false, the opposite of saveFor's defaults, to show that they are
    // taken from the file.
    saveFor(5, "Five", false, false);
    PlaybackFrame& frame = playbackFrame();
    ASSERT_EQ(frame.playback(5), nullptr);
    ASSERT_TRUE(shortcutPanel::loadShortcutSequence("Club\\Five.YSQ"));
    PlaybackEngine* five = frame.playback(5);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->state.useSequenceFadeTime);
    EXPECT_FALSE(five->state.useMotionfade);
    EXPECT_EQ(five->state.stepCount, 1);
    EXPECT_EQ(shell().state.currentPlayback, 5);
}

// The file names playback 5, which holds steps of its own nobody saved: the
// load goes to another playback, which takes the file's modes and is the
// current one after; playback 5 keeps its steps and its modes.
TEST_F(ShortcutPanel, aLoadThatGoesElsewhereMakesThatPlaybackCurrentAndLeavesTheNamedOneAlone) {
    saveFor(5, "Five", false, false);
    PlaybackFrame& frame = playbackFrame();
    frame.clkAddPlaybackControl(5, false, true, false);
    PlaybackEngine& five = *frame.playback(5);
    // Two steps against the file's one, and modes opposite to the file's, make it visible if the
    // load touches playback 5 after all. The unsaved mark is what sends the load elsewhere.
    program(five, 5, 2);
    five.state.stepsUnsaved = true;
    five.state.useSequenceFadeTime = true;
    five.state.useMotionfade = true;
    ASSERT_TRUE(shortcutPanel::loadShortcutSequence("Club\\Five.YSQ"));
    // Filled in by the lookup below; staying at 0 would mean that no playback holds the file.
    int32_t took = 0;
    frame.returnIfFilenameIsLoaded("Club\\Five.YSQ", took);
    ASSERT_GT(took, 0);
    ASSERT_NE(took, 5);
    EXPECT_EQ(shell().state.currentPlayback, took);
    const PlaybackState& loaded = frame.playback(took)->state;
    EXPECT_FALSE(loaded.useSequenceFadeTime);
    EXPECT_FALSE(loaded.useMotionfade);
    EXPECT_EQ(five.giveMeMaxStep(), 2);
    EXPECT_TRUE(five.state.useSequenceFadeTime);
    EXPECT_TRUE(five.state.useMotionfade);
}

TEST_F(ShortcutPanel, theWindowsPanelShowsItsButtonsAndAReleaseLoads) {
    saveFor(2, "Intro");
    saveFor(2, "Finale");
    form<frmPlayBackManager>().show();
    playbackFrame().clkAddPlaybackControl(2, false, true, false);
    frmPlayBackControl* w = form<frmPlayBackManager>().playbackWindow(2);
    w->clkShowShortcuts->trigger();
    // The buttons are in name order, not in the order of saving: Finale was saved last and comes
    // first. The caption drops folder and extension, while the tooltip keeps the whole entry.
    // Panel units are divided by 15 for pixels, so the second button is at 975 / 15 = 65.
    ASSERT_EQ(w->cmdShortcut.size(), 2u);
    EXPECT_EQ(w->cmdShortcut[0]->text(), QString("Finale"));
    EXPECT_EQ(w->cmdShortcut[1]->toolTip(), QString("Club\\Intro.YSQ"));
    EXPECT_EQ(w->cmdShortcut[1]->x(), 975 / 15);
    // Called directly here, without a mouse event. A sequence that has no button on this panel is
    // answered with false, and one that has a button is loaded.
    EXPECT_FALSE(w->checkForShortcut("Club\\Other.YSQ", true));
    EXPECT_TRUE(w->checkForShortcut("Club\\Intro.YSQ", true));
    EXPECT_EQ(w->engine().state.theSequenceFilename, shell().programPath("Sequences\\Club\\Intro.YSQ"));
}

TEST_F(ShortcutPanel, theRunningSequencesButtonIsBlueAndTheWindowShowsTheLitLamp) {
    // Put in place before the window opens and the sequence is played, so that the recolouring
    // call reaches the recorder.
    auto& master = t.get().provide<ShortcutsService>(std::make_unique<RecordingShortcuts>());
    saveFor(2, "Intro");
    saveFor(2, "Finale");
    frmPlayBackControl* w = panelOf(2);
    ASSERT_EQ(w->cmdShortcut.size(), 2u);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(showsIcon(*sub, 21)) << "a stopped playback shows the dark lamp";

    // A release without a press before it is enough to play the sequence. Index 1 is Intro, as the
    // buttons are in name order.
    mouse(w->cmdShortcut[1], QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    ASSERT_TRUE(w->engine().state.running());
    EXPECT_TRUE(w->cmdShortcut[1]->styleSheet().contains("rgb(0,0,255)")) << w->cmdShortcut[1]->styleSheet().toStdString();
    EXPECT_TRUE(w->cmdShortcut[0]->styleSheet().contains("rgb(255,128,0)"));
    EXPECT_TRUE(showsIcon(*sub, 22));
    EXPECT_TRUE(showsIcon(*w, 22));
    EXPECT_EQ(master.recoloured, QStringList({"Club\\Intro.YSQ"})) << "the MASTER buttons are recoloured first";

    w->engine().cmdClear_Click();
    // Asked about the same sequence again, now that its playback is cleared: the blue goes back to
    // orange and the dark lamp returns.
    w->checkActivePlaybacks("Club\\Intro.YSQ");
    for (QPushButton* b : w->cmdShortcut) EXPECT_TRUE(b->styleSheet().contains("rgb(255,128,0)"));
    EXPECT_TRUE(showsIcon(*sub, 21));
}

TEST_F(ShortcutPanel, aMovedButtonIsRedAndIsDraggedNotPlayed) {
    saveFor(2, "Intro");
    saveFor(2, "Finale");
    frmPlayBackControl* w = panelOf(2);
    ASSERT_EQ(w->cmdShortcut.size(), 2u);
    QPushButton* finale = w->cmdShortcut[0];
    mouse(finale, QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
    // The right press stores the button's index in cmdShortcut, and the menu's action then applies
    // to that button alone.
    EXPECT_EQ(w->shortcutMenuButton, 0);
    w->clkButtonMenu->close();
    QAction* move = entry(w->clkButtonMenu, "Move Sequence Shortcut");
    ASSERT_NE(move, nullptr);
    move->trigger();
    EXPECT_TRUE(finale->styleSheet().contains("rgb(255,0,0)"));
    EXPECT_TRUE(w->isMovable(finale));
    EXPECT_FALSE(w->isMovable(w->cmdShortcut[1]));

    const QPoint start = finale->pos();
    mouse(finale, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    mouse(finale, QEvent::MouseMove, Qt::LeftButton, {10 + 200, 10 + 120});
    // The move has already shifted the button by (200, 120), so its local point (10, 10) is now
    // the same place on the screen as the move's (210, 130). The release therefore adds no further
    // distance.
    mouse(finale, QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    EXPECT_EQ(finale->pos(), start + QPoint(200, 120));
    EXPECT_GE(finale->parentWidget()->height(), finale->geometry().bottom()) << "the panel scrolls to the moved button";
    EXPECT_TRUE(w->engine().state.theSequenceFilename.isEmpty()) << "dragging played the sequence";

    // Never off the panel's corner.
    mouse(finale, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    // Far beyond the top left corner: the position is held at (0, 0) instead of going negative.
    mouse(finale, QEvent::MouseMove, Qt::LeftButton, {-2000, -2000});
    mouse(finale, QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    EXPECT_EQ(finale->pos(), QPoint(0, 0));

    // The other button still plays; a rebuilt panel moves nothing.
    mouse(w->cmdShortcut[1], QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    EXPECT_EQ(w->engine().state.theSequenceFilename, shell().programPath("Sequences\\Club\\Intro.YSQ"));
    // Rebuilding drops both the movable mark and the dragged place, so Finale is back at (5, 4).
    // The button is read from cmdShortcut again rather than through the earlier pointer.
    w->loadShortcutsOnFrame();
    EXPECT_FALSE(w->isMovable(w->cmdShortcut[0]));
    EXPECT_EQ(w->cmdShortcut[0]->pos(), QPoint(75 / 15, 60 / 15));
}

// More shortcut buttons than the panel shows: its own scroll bar, a key and
// the wheel move them, and the last one comes into view.
TEST_F(ShortcutPanel, aPanelWithMoreButtonsThanItShowsScrollsToTheLast) {
    // The numbers are padded to two digits, Look 00 to Look 39. At eight to a row they fill five
    // rows, more than the window shows once it is cut to a height of 200.
    for (int i = 0; i < 40; ++i) saveFor(3, QStringLiteral("Look %1").arg(i, 2, 10, QLatin1Char('0')));
    frmPlayBackControl* w = panelOf(3);
    ASSERT_EQ(w->cmdShortcut.size(), 40u);
    QWidget* sub = w->parentWidget(); // the frame's window around it
    ASSERT_NE(sub, nullptr);
    sub->show();
    sub->resize(sub->width(), 200);
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QPushButton* last = w->cmdShortcut.back();
    // Looks for the lowest button by its place instead of relying on the order of the vector;
    // among equals the current choice stays.
    for (const QPushButton* b : w->cmdShortcut)
        if (b->geometry().bottom() > last->geometry().bottom()) last = b;
    // Comparing the returned text with an empty one makes a failure print what the scroll check
    // reported.
    EXPECT_EQ(scrollCheck::farContentReached(*area, *last, false).toStdString(), "");
}

TEST_F(ShortcutPanel, keysInThePlaybackWindowReachTheMainWindowOnce) {
    auto& main = t.get().provide<ConsoleService>(std::make_unique<RecordingKeys>());
    saveFor(2, "Intro");
    frmPlayBackControl* w = panelOf(2);
    ASSERT_EQ(w->cmdShortcut.size(), 1u);
    QPushButton* button = w->cmdShortcut[0];
    // Eight events go in and six come out. The auto-repeat release is dropped because the key is
    // still held, while the repeated press is passed on, hence "down 32/0" twice. Tab leaves no
    // entry.
    key(w, QEvent::KeyPress, Qt::Key_End);
    key(w, QEvent::KeyRelease, Qt::Key_End);
    key(button, QEvent::KeyPress, Qt::Key_Space);
    key(button, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true); // auto-repeat: still held
    key(button, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    key(button, QEvent::KeyRelease, Qt::Key_Space);
    key(button, QEvent::KeyRelease, Qt::Key_Escape, Qt::ShiftModifier);
    key(button, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(main.keys, QStringList({"down 35/0", "up 35/0", "down 32/0", "down 32/0", "up 32/0", "up 27/1"}));
    // A QPushButton normally takes Space as a click, so the key must be caught before the button
    // acts on it.
    EXPECT_TRUE(w->engine().state.theSequenceFilename.isEmpty()) << "Space on a button played it";
}

TEST(KeyCodes, qtKeysBecomeTheCodesTheHandlersCompare) {
    struct Case { int qtKey; Qt::KeyboardModifiers mods; int code, shift; };
    // The keypad modifier changes the code but not the shift state: 7 is 55 on the main keys and
    // 103 on the keypad, minus is 189 and 109. Shift gives 1, and Control with Alt gives 6. A key
    // without a code, such as MediaPlay, gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, 0},         {Qt::Key_7, Qt::NoModifier, 55, 0},
        {Qt::Key_7, Qt::KeypadModifier, 103, 0},    {Qt::Key_Space, Qt::NoModifier, 32, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},       {Qt::Key_Insert, Qt::NoModifier, 45, 0},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},    {Qt::Key_Pause, Qt::NoModifier, 19, 0},
        {Qt::Key_Escape, Qt::ShiftModifier, 27, 1}, {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, 116, 6},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, 0}, {Qt::Key_Minus, Qt::NoModifier, 189, 0},
        {Qt::Key_MediaPlay, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods);
        EXPECT_EQ(keyCodes::keyCode(e), c.code) << c.qtKey;
        EXPECT_EQ(keyCodes::shiftState(e), c.shift) << c.qtKey;
    }
}

TEST_F(ShortcutPanel, theFramesRebuildLeavesAPanelThatIsOffOutOfTheWindow) {
    saveFor(2, "Intro");
    form<frmPlayBackManager>().show();
    playbackFrame().clkAddPlaybackControl(2, false, true, false);
    frmPlayBackControl* w = form<frmPlayBackManager>().playbackWindow(2);
    const int width = w->width();
    // The rebuild creates the buttons even while the panel is off, but must neither show it nor
    // widen the window for it.
    playbackFrame().refreshShortcuts(0, true); // as after a show load
    EXPECT_EQ(w->cmdShortcut.size(), 1u);
    EXPECT_FALSE(w->frmShorstcuts->isVisible());
    EXPECT_EQ(w->width(), width);
    w->clkShowShortcuts->trigger();
    // isVisibleTo asks about the panel relative to its window, so the answer does not depend on
    // the window itself being on screen.
    EXPECT_TRUE(w->frmShorstcuts->isVisibleTo(w));
}

TEST_F(ShortcutPanel, aFocusedButtonShowsItsCaptionInBold) {
    saveFor(2, "Intro");
    QPushButton* b = panelOf(2)->cmdShortcut.at(0);
    // The focus events are sent by hand because real focus depends on which window the platform
    // has made active.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(b, &in);
    EXPECT_TRUE(b->font().bold());
    QCoreApplication::sendEvent(b, &out);
    EXPECT_FALSE(b->font().bold());
}
