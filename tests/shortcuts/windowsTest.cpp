// The windows offscreen: a show of two pages, pressing a button, the MASTER
// window and the key list, each opened through the pages' service.

#include "shell/services/shortcutsService.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/pressDesk.h"
#include "shortcuts/shortcutsTestSupport.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/masterShortcutWindows.h"
#include "shortcuts/ui/shortcutsServiceImpl.h"
#include "support/heapWatch.h"
#include "support/layoutCheck.h"
#include "support/scrollCheck.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/mainWindowService.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/steadyPaletteStyle.h"
#include "shell/ui/windowRegistry.h"

#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A mouse press and release at a point of a widget.
void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

TEST(ShortcutWindows, TwoPagesOpenAndMouseClicksPressLockAndReleaseAButton) {
    PressDesk d;
    d.button("Act 1", "Intro", 585, 30);
    d.button("Act 1", "Wash", 585, 1185);
    d.button("Act 2", "Finale", 585, 30);
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Sequence Shortcuts");
    EXPECT_EQ(w->tab(0)->text(), "Add New Page");
    EXPECT_EQ(w->tab(1)->text(), "Act 1()");
    EXPECT_EQ(w->tab(2)->text(), "Act 2()");
    EXPECT_EQ(w->modeButton()->text(), "Default Mode");
    QPushButton* button = w->pageButton(1);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(), "Intro");
    EXPECT_TRUE(w->pageButton(2)->isVisible());
    EXPECT_FALSE(w->pageButton(3)->isVisible());

    click(button, QPoint(button->width() / 2, 2));
    ASSERT_EQ(d.pb->loads.size(), 1u);
    EXPECT_EQ(d.pb->loads[0].path, d.t.showFolder() + "/Act 1/Intro.YSQ");
    EXPECT_EQ(button->property("state").toString(), "on");
    EXPECT_TRUE(w->tab(1)->property("playing").toBool());
    const int32_t p = d.pb->loads[0].playback;
    // The lower right corner of the face is the lock.
    click(button, QPoint(button->width() * 9 / 10, button->height() * 9 / 10));
    EXPECT_EQ(d.pb->run(p).priority, 10);
    EXPECT_TRUE(button->text().contains("[locked]"));
    click(button, QPoint(button->width() * 9 / 10, button->height() * 9 / 10));
    EXPECT_EQ(d.pb->run(p).priority, 5);

    w->tab(2)->click();
    EXPECT_EQ(w->pageButton(1)->toolTip(), "Finale");
    EXPECT_FALSE(w->pageButton(2)->isVisible());
    w->tab(1)->click();
    EXPECT_EQ(w->pageButton(1)->property("state").toString(), "on"); // still playing when the page comes back
    click(w->pageButton(1), QPoint(5, 5));
    EXPECT_EQ(d.pb->fadedOut, std::vector<int32_t>{p});
    EXPECT_TRUE(w->pageButton(1)->text().startsWith("FADING OUT"));
    d.pb->finishFade(p);
    EXPECT_EQ(w->pageButton(1)->property("state").toString(), "off");
    EXPECT_FALSE(w->tab(1)->property("playing").toBool());
}

class UserMode final : public MainWindowService {
public:
    QString userMode() override { return mode; }
    QString mode = QStringLiteral("Programmer/User");
};

// A press held past the hold-to-move time makes the button follow the
// mouse; let go where it stood, it moved nothing and was a press: the button
// plays. Dragged elsewhere first, it is placed there, its place is stored,
// and it is not played. The user modes lock the layout: there the held
// button stays where it stands however far it is dragged, and its release is
// the press. The mouse goes through the page's window as the desktop
// delivers it: a button pressed holds the mouse, so the moves and the
// release reach the button, not the page under the pointer.
TEST(ShortcutWindows, AHeldButtonFollowsTheMouseAndIsPlacedWhereItIsLetGoUnlessTheLayoutIsLocked) {
    struct Case {
        const char* mode;
        bool dragged, moves;
    };
    for (const Case c : {Case{"Programmer/User", false, false}, Case{"Programmer/User", true, true},
                         Case{"User Only", true, false}, Case{"Playback Only", true, false}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.dragged ? ", dragged" : ", let go where it stood"));
        PressDesk d;
        d.t.get().provide<MainWindowService>(std::make_unique<UserMode>()).mode = QString::fromLatin1(c.mode);
        d.button("Act 1", "Intro", 585, 30);
        d.t.get().shortcuts().showShortcutPages();
        frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(w, nullptr);
        ShortcutPages& pages = d.t.get().engine<ShortcutPages>();
        auto& hold = static_cast<FakeTickTimer&>(pages.holdTimer());
        hold.fire(true); // the first tick: the start-up replay
        QPushButton* button = w->pageButton(1);
        QWidget* page = button->parentWidget();
        QWindow* window = w->windowHandle();
        ASSERT_NE(window, nullptr);
        auto inWindow = [w](QWidget* from, QPoint p) { return from->mapTo(w, p); };
        const QPoint stood = button->pos();
        const QPoint grip(button->width() / 2, 2);
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(button, grip));
        for (int tick = 0; tick < 20; ++tick) hold.fire(); // two seconds held
        ASSERT_GT(pages.movingButtonIndex, 0) << "held long enough to move";
        QPoint release = inWindow(button, grip);
        if (c.dragged) {
            // 300 pixels to the right and a little down, in a few moves.
            const QPoint to = stood + QPoint(300, 40) + grip;
            ASSERT_LT(to.x(), page->width());
            for (int part = 1; part <= 3; ++part)
                QTest::mouseMove(window, inWindow(page, stood + grip + (to - stood - grip) * part / 3), 20);
            QApplication::processEvents();
            if (c.moves) // its corner on the pointer, to the page's grid of 58 twips (4 pixels)
                EXPECT_LE((button->pos() - to).manhattanLength(), 8) << "the held button follows the mouse";
            else
                EXPECT_EQ(button->pos(), stood) << "a locked layout does not follow the mouse";
            release = inWindow(page, to);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, release, 20);
        QApplication::processEvents();
        EXPECT_EQ(pages.movingButtonIndex, 0);
        EXPECT_EQ(d.pb->loads.size(), c.moves ? 0u : 1u);
        EXPECT_EQ(button->property("state").toString(), c.moves ? "off" : "on");
        EXPECT_EQ(w->pageButton(1)->pos() == stood, !c.moves);
        // The page's layout keeps the place the button was let go in: the
        // page shown again puts it there.
        const QPoint placed = w->pageButton(1)->pos();
        pages.refreshCurrentPage();
        QApplication::processEvents();
        EXPECT_EQ(w->pageButton(1)->pos(), placed);
    }
}

// Page "Main" in its window: group 1 (top 500, left 0, 4000 x 1500 twips)
// holding Kept at (580, 58), on the 58-twip grid, and Added outside it at
// (3000, 58), made before Kept and so beneath it; the start-up replay done.
struct MovePage {
    MovePage() {
        d.group("Main", 1, 500, 0, 4000, 1500);
        d.button("Main", "Kept", 580, 58, 1);
        d.button("Main", "Added", 3000, 58, 0);
        d.t.get().shortcuts().showShortcutPages();
        w = loadedForm<frmSequenceShortcuts>();
        window = w ? w->windowHandle() : nullptr;
        pages = &d.t.get().engine<ShortcutPages>();
        hold().fire(true);
        if (w) {
            added = button("Added");
            dimmer = w->groupDimmer(1);
        }
    }
    FakeTickTimer& hold() { return static_cast<FakeTickTimer&>(pages->holdTimer()); }
    QPushButton* button(const char* name) const { return w->pageButton(pages->buttonIndex(QString::fromLatin1(name))); }
    // A point of the page in the window, as QTest takes it.
    QPoint onPage(QPoint p) const { return w->pageArea()->mapTo(w, p); }
    PressDesk d;
    frmSequenceShortcuts* w = nullptr;
    QWindow* window = nullptr; // the window's desktop window, which QTest drives
    ShortcutPages* pages = nullptr;
    QPushButton* added = nullptr; // the button the tests move
    QSlider* dimmer = nullptr;    // group 1's
};

// While a held button moves, the pointer is hidden and the page alone takes
// the mouse: the page tabs and the group dimmers wait for the drop. Over a
// group the button shows where the group's cursor goes: just right of a
// button it takes the cursor's frame; elsewhere in the group the frame
// hides. Dropped, the pointer comes back on the button's top-left corner.
TEST(ShortcutWindows, AMovingButtonHidesThePointerLocksTabsAndDimmersAndShowsTheGroupsCursor) {
    MovePage p;
    ASSERT_NE(p.window, nullptr);
    QFrame* frame = p.w->groupHighlight(1);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry().center(), p.button("Kept")->geometry().center());
    auto tabsEnabled = [&p] { return p.w->tab(0)->isEnabled() && p.w->tab(1)->isEnabled(); };
    auto pointerHidden = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::BlankCursor;
    };
    ASSERT_TRUE(tabsEnabled());
    ASSERT_TRUE(p.dimmer->isEnabled());

    QTest::mousePress(p.window, Qt::LeftButton, {}, p.added->mapTo(p.w, QPoint(p.added->width() / 2, 2)));
    for (int tick = 0; tick < 5; ++tick) p.hold().fire(); // held past four ticks
    ASSERT_GT(p.pages->movingButtonIndex, 0);
    EXPECT_TRUE(pointerHidden());
    EXPECT_FALSE(tabsEnabled());
    EXPECT_FALSE(p.dimmer->isEnabled());
    // Just right of Kept: the pointer at (81, 39) pixels puts Added's corner
    // on (1218, 580) twips, Kept's row, 1160 twips right of Kept.
    QTest::mouseMove(p.window, p.onPage(QPoint(81, 39)), 20);
    QApplication::processEvents();
    EXPECT_EQ(p.pages->returnButtonIndexForGroup(1), p.pages->buttonIndex("Added"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry().center(), p.added->geometry().center());
    // Further along the row nobody is at its left: the frame hides.
    QTest::mouseMove(p.window, p.onPage(QPoint(162, 39)), 20);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());

    QTest::mouseRelease(p.window, Qt::LeftButton, {}, p.onPage(QPoint(162, 39)), 20);
    QApplication::processEvents();
    EXPECT_EQ(p.pages->movingButtonIndex, 0);
    EXPECT_FALSE(pointerHidden());
    EXPECT_TRUE(tabsEnabled());
    EXPECT_TRUE(p.dimmer->isEnabled());
    EXPECT_EQ(QCursor::pos(), p.added->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(p.added->pos(), QPoint(162, 38)); // (2436, 580) twips
}

// A group's dimmer on the page is grey by its level, and the group's fader
// on the page submasters window follows it while it moves.
TEST(ShortcutWindows, AGroupDimmerIsGreyByItsLevelAndTheGroupsSubmasterFaderFollowsItsMoves) {
    struct StripFaders final : MastersService {
        void setGroupSubmaster(int32_t group, int32_t value) override { faders[group] = value; }
        std::map<int32_t, int32_t> faders;
    };
    MovePage p;
    ASSERT_NE(p.window, nullptr);
    auto& strips = p.d.t.get().provide<MastersService>(std::make_unique<StripFaders>());
    p.dimmer->setSliderDown(true);
    p.dimmer->setSliderPosition(40);
    QApplication::processEvents();
    EXPECT_EQ(p.pages->groupDimmer[1], 40);
    EXPECT_TRUE(p.dimmer->styleSheet().contains(QStringLiteral("background-color: #646464")))
        << p.dimmer->styleSheet().toStdString();
    EXPECT_EQ(strips.faders, (std::map<int32_t, int32_t>{{1, 40}})) << "the strip's fader follows while it moves";
    p.dimmer->setSliderPosition(70);
    QApplication::processEvents();
    EXPECT_EQ(p.pages->groupDimmer[1], 70);
    EXPECT_EQ(strips.faders, (std::map<int32_t, int32_t>{{1, 70}}));
    p.dimmer->setSliderDown(false);
    EXPECT_EQ(strips.faders, (std::map<int32_t, int32_t>{{1, 70}}));
    p.pages->adjustCurrentPageGroup(1, 0);
    QApplication::processEvents();
    EXPECT_TRUE(p.dimmer->styleSheet().contains(QStringLiteral("background-color: #000000")))
        << p.dimmer->styleSheet().toStdString();
}

// Started from the button menu, a move holds no mouse button: the page
// takes the pointer wherever it is, over the other buttons and the group's
// dimmer too, and a click there drops the button without touching the
// group's level.
TEST(ShortcutWindows, AMoveFromTheMenuFollowsThePointerOverOtherControlsAndAClickThereDropsIt) {
    MovePage p;
    ASSERT_NE(p.window, nullptr);
    // "Move Button Position" on Added.
    p.pages->currentButtonIndex = p.pages->buttonIndex("Added");
    p.pages->clkMoveButton_Click();
    ASSERT_GT(p.pages->movingButtonIndex, 0);
    // Over Kept's face: Added's corner follows to the pointer, on the
    // 58-twip grid, and Added is drawn in front of Kept.
    QPushButton* kept = p.button("Kept");
    const QPoint overKept = kept->geometry().center();
    QTest::mouseMove(p.window, p.onPage(overKept), 20);
    QApplication::processEvents();
    EXPECT_LE((p.added->pos() - overKept).manhattanLength(), 8);
    const QObjectList stacking = p.w->pageArea()->children(); // back to front
    EXPECT_GT(stacking.indexOf(p.added), stacking.indexOf(kept));
    // Over the dimmer, and a click there.
    const QPoint onDimmer = p.dimmer->geometry().center();
    QTest::mouseMove(p.window, p.onPage(onDimmer), 20);
    QApplication::processEvents();
    EXPECT_LE((p.added->pos() - onDimmer).manhattanLength(), 8);
    QTest::mouseClick(p.window, Qt::LeftButton, {}, p.onPage(onDimmer), 20);
    QApplication::processEvents();
    EXPECT_EQ(p.pages->movingButtonIndex, 0);
    EXPECT_EQ(p.dimmer->value(), 100);
    EXPECT_LE((p.added->pos() - onDimmer).manhattanLength(), 8);
    const QString stored = p.d.t.page("Main") + "/pageSetting.ini";
    EXPECT_EQ(miscGlobalFunctions::readIniValue(stored, "Added", "group", "<none>").toStdString(), "1") << "dropped in the group";
}

// Where the pointer leaves the page while a button or group is dragged,
// and where the dragged corner is dropped.
struct PastTheEdge {
    const char* where;
    QPoint pointer; // on the page, in pixels
    QPoint dropped; // where the corner lands, within the grid's step
};
const PastTheEdge pastTheEdge[] = {{"above the page", {100, -30}, {100, 0}},
                                   {"left of the page", {-40, 60}, {0, 60}},
                                   {"past the window's corner", {-200, -200}, {0, 0}}};

// The pointer leaves the page above it, left of it or past the window's
// corner while a held button follows it: the button stays on the page's
// edge there and is dropped and stored on it, where the page's scroll area
// reaches it, never above or left of the page.
TEST(ShortcutWindows, AButtonDraggedPastThePagesTopOrLeftEdgeIsDroppedOnThatEdge) {
    for (const PastTheEdge& c : pastTheEdge) {
        SCOPED_TRACE(c.where);
        MovePage p;
        ASSERT_NE(p.window, nullptr);
        const QPoint grip(p.added->width() / 2, 2);
        const QPoint from = p.added->pos() + grip;
        QTest::mousePress(p.window, Qt::LeftButton, {}, p.onPage(from));
        for (int tick = 0; tick < 5; ++tick) p.hold().fire(); // held past four ticks
        ASSERT_GT(p.pages->movingButtonIndex, 0);
        for (int part = 1; part <= 3; ++part) QTest::mouseMove(p.window, p.onPage(from + (c.pointer - from) * part / 3), 20);
        QTest::mouseRelease(p.window, Qt::LeftButton, {}, p.onPage(c.pointer), 20);
        QApplication::processEvents();
        ASSERT_EQ(p.pages->movingButtonIndex, 0);
        EXPECT_LE((p.added->pos() - c.dropped).manhattanLength(), 8) << "dropped at " << p.added->x() << "," << p.added->y();
        EXPECT_GE(p.added->x(), 0);
        EXPECT_GE(p.added->y(), 0);
        const QString stored = p.d.t.page("Main") + "/pageSetting.ini";
        for (const char* key : {"x", "y"}) {
            const QString value = miscGlobalFunctions::readIniValue(stored, "Added", key, "<none>");
            EXPECT_GE(value.toDouble(), 0) << key << " stored as " << value.toStdString();
        }
        // The page shown again: the button is where the scroll area reaches it.
        p.pages->refreshCurrentPage();
        QApplication::processEvents();
        QPushButton* added = p.button("Added");
        EXPECT_TRUE(p.w->pageArea()->rect().contains(added->geometry()))
            << "at " << added->x() << "," << added->y() << " on a page of " << p.w->pageArea()->width() << "x"
            << p.w->pageArea()->height();
    }
}

// A group dragged by its corner grip past the page's top or left edge
// stops on that edge like a button, and so do the buttons it carries; both
// are stored there.
TEST(ShortcutWindows, AGroupDraggedPastThePagesTopOrLeftEdgeIsDroppedOnThatEdgeWithItsButtons) {
    for (const PastTheEdge& c : pastTheEdge) {
        SCOPED_TRACE(c.where);
        MovePage p;
        ASSERT_NE(p.window, nullptr);
        QFrame* group = p.w->findChild<QFrame*>(QStringLiteral("shpGroup1"));
        ASSERT_NE(group, nullptr);
        QPushButton* kept = p.button("Kept");
        const QPoint carried = kept->pos() - group->pos();
        const QPoint from = group->pos() + QPoint(1, 2); // inside the move grip, left of Kept
        // The window is active before the press: its activation lets go of a group's drag.
        p.w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.w));
        QTest::mousePress(p.window, Qt::LeftButton, {}, p.onPage(from));
        for (int part = 1; part <= 3; ++part) QTest::mouseMove(p.window, p.onPage(from + (c.pointer - from) * part / 3), 20);
        QTest::mouseRelease(p.window, Qt::LeftButton, {}, p.onPage(c.pointer), 20);
        QApplication::processEvents();
        EXPECT_LE((group->pos() - c.dropped).manhattanLength(), 8) << "dropped at " << group->x() << "," << group->y();
        EXPECT_LE((kept->pos() - group->pos() - carried).manhattanLength(), 8)
            << "Kept at " << kept->x() << "," << kept->y();
        const QString stored = p.d.t.page("Main") + "/pageSetting.ini";
        for (const auto& [section, key] : {std::pair{"1", "top"}, {"1", "left"}, {"Kept", "x"}, {"Kept", "y"}}) {
            const QString value = miscGlobalFunctions::readIniValue(stored, section, key, "<none>");
            EXPECT_GE(value.toDouble(), 0) << section << " " << key << " stored as " << value.toStdString();
        }
    }
}

// A place stored above or left of the page (an older file, a hand edit) is
// shown on the page's edge, where the scroll area reaches the button or the
// group; the file keeps what it holds until the operator moves it. The
// group is taken by its grip where it is shown.
TEST(ShortcutWindows, AButtonStoredAboveOrLeftOfThePageIsShownOnItsEdgeAndTheFileKeepsItsPlace) {
    PressDesk d;
    d.button("Main", "Above", -600, 1200);
    d.button("Main", "Left", 900, -45);
    d.button("Main", "Both", -3000, -1500);
    d.group("Main", 1, -900, 3000, 3000, 1500);
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    ShortcutPages& pages = d.t.get().engine<ShortcutPages>();
    static_cast<FakeTickTimer&>(pages.holdTimer()).fire(true); // the start-up replay
    const QString stored = d.t.page("Main") + "/pageSetting.ini";
    const struct {
        const char* name;
        QPoint shown;
        const char *top, *left;
    } cases[] = {{"Above", {80, 0}, "-600", "1200"}, {"Left", {0, 60}, "900", "-45"}, {"Both", {0, 0}, "-3000", "-1500"}};
    for (int shown = 0; shown < 2; ++shown) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shown ? ", the page shown again" : ""));
            QPushButton* b = w->pageButton(pages.buttonIndex(QString::fromLatin1(c.name)));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(b->pos(), c.shown) << "at " << b->x() << "," << b->y();
            EXPECT_TRUE(w->pageArea()->rect().contains(b->geometry()));
            EXPECT_EQ(miscGlobalFunctions::readIniValue(stored, c.name, "x", "<none>").toStdString(), c.top);
            EXPECT_EQ(miscGlobalFunctions::readIniValue(stored, c.name, "y", "<none>").toStdString(), c.left);
        }
        SCOPED_TRACE(shown ? "the group, the page shown again" : "the group");
        QFrame* group = w->findChild<QFrame*>(QStringLiteral("shpGroup1"));
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->isVisible());
        EXPECT_EQ(group->geometry(), QRect(200, 0, 200, 100)) << "at " << group->x() << "," << group->y();
        EXPECT_TRUE(w->pageArea()->rect().contains(w->groupDimmer(1)->geometry()));
        EXPECT_EQ(miscGlobalFunctions::readIniValue(stored, "1", "top", "<none>").toStdString(), "-900");
        EXPECT_EQ(miscGlobalFunctions::readIniValue(stored, "1", "left", "<none>").toStdString(), "3000");
        pages.refreshCurrentPage();
        QApplication::processEvents();
    }
    // Moved by its grip on the page's edge, the group is stored where it was let go.
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint to(260, 40);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mousePress(window, Qt::LeftButton, {}, w->pageArea()->mapTo(w, QPoint(205, 5)));
    QTest::mouseMove(window, w->pageArea()->mapTo(w, to), 20);
    QTest::mouseRelease(window, Qt::LeftButton, {}, w->pageArea()->mapTo(w, to), 20);
    QApplication::processEvents();
    EXPECT_LE((w->findChild<QFrame*>(QStringLiteral("shpGroup1"))->pos() - to).manhattanLength(), 8);
    EXPECT_NEAR(miscGlobalFunctions::readIniValue(stored, "1", "top", "<none>").toDouble(), to.y() * 15, 60);
    EXPECT_NEAR(miscGlobalFunctions::readIniValue(stored, "1", "left", "<none>").toDouble(), to.x() * 15, 60);
}

// A fresh program folder: the show has neither its file nor its button
// folder yet when the page window loads, and its first button is saved
// later. The window's load starts the hold timer all the same, so its first
// tick (the replay of the saved states, page 1 shown again) has come and
// gone when the operator presses the new button: the first press, held
// past a tick of the hold timer, plays.
TEST(ShortcutWindows, TheFirstPressOnAButtonSavedAfterTheWindowLoadedWithoutItsFolderPlays) {
    PressDesk d;
    ASSERT_TRUE(QFile::remove(d.t.get().state.showFileName));
    ASSERT_TRUE(QDir(d.t.showFolder()).removeRecursively());
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    ShortcutPages& pages = d.t.get().engine<ShortcutPages>();
    auto& hold = static_cast<FakeTickTimer&>(pages.holdTimer());
    hold.fire(); // 100 ms after the load, when the timer runs
    // Saved as the Sequence Properties save does it: the show's first page,
    // the file, the page shown again and the new button flashing.
    pages.loadPageButtons();
    ASSERT_EQ(pages.currentPage, "Page 1");
    d.t.put("Page 1", "Intro.YSQ");
    pages.saveNewButtonPosition("Intro", false);
    pages.refreshCurrentPage();
    pages.setFlashButton();
    QApplication::processEvents();
    QPushButton* button = w->pageButton(1);
    ASSERT_TRUE(button->isVisible());
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    // A click on the page's background places the flashing button; then
    // the press, held for two ticks of the hold timer.
    QTest::mouseClick(window, Qt::LeftButton, {}, w->pageArea()->mapTo(w, QPoint(5, 60)));
    const QPoint at = button->mapTo(w, QPoint(button->width() / 2, 2));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    hold.fire();
    hold.fire();
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 20);
    QApplication::processEvents();
    ASSERT_EQ(d.pb->loads.size(), 1u) << "the first press plays";
    EXPECT_EQ(d.pb->loads[0].path, d.t.showFolder() + "/Page 1/Intro.YSQ");
    EXPECT_EQ(w->pageButton(1)->property("state").toString(), "on");
}

// A button saved anew waits on the New Button Area, which flashes beneath
// it until the operator places it: for hours, when the show plays on
// without that. Each flash paints the face over it again, and a face keeps
// nothing at a paint, waiting, playing or fading (a picture kept in Qt's
// pixmap cache at each paint grew the console's heap by 45 kB a second).
// The console's style, as the running console installs it.
TEST(ShortcutWindows, AFaceOverTheFlashingNewButtonAreaKeepsNothingAtEachFlash) {
    SteadyPaletteStyle::install();
    PressDesk d;
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    ShortcutPages& pages = d.t.get().engine<ShortcutPages>();
    pages.loadPageButtons();
    d.t.put(pages.currentPage, "Intro.YSQ");
    pages.saveNewButtonPosition("Intro", false);
    pages.refreshCurrentPage();
    pages.setFlashButton();
    QApplication::processEvents();
    QPushButton* face = w->pageButton(pages.buttonIndex("Intro"));
    ASSERT_TRUE(face && face->isVisible());
    ASSERT_TRUE(face->geometry().intersects(w->lblNewButton->geometry()));

    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    face->installEventFilter(&paints);
    auto& lapse = static_cast<FakeTickTimer&>(pages.lapseTimer());
    const auto flash = [&](int times) {
        for (int i = 0; i < times; ++i) {
            d.t.clock().ms += 150;
            lapse.fire();
            QApplication::processEvents();
        }
    };
    struct Face {
        const char* name;
        const char* tag;
        bool fading;
        int fadePercent;
    };
    for (const Face& f : {Face{"waiting", "off", false, 0}, Face{"playing", "on", false, 0},
                          Face{"fading", "off", true, 40}}) {
        PageButton& b = pages.buttons[size_t(pages.buttonIndex("Intro"))];
        b.tag = QString::fromLatin1(f.tag);
        b.fading = f.fading;
        b.fadePercent = f.fadePercent;
        pages.onChanged();
        flash(10); // what the first paints of a face fill once
        paints.count = 0;
        const long long before = heapInUse();
        flash(200);
        EXPECT_GE(paints.count, 200) << f.name << ": the flash paints the face";
        EXPECT_LT(heapInUse() - before, 64 * 1024) << f.name << ": kept at 200 flashes";
    }
}

TEST(ShortcutWindows, MasterWindowListsTheTableAndTheKeyListItsRows) {
    PagesShell t;
    registerShortcuts(t.get());
    t.get().state.masterShortcutFiles = QStringList(513, QString());
    t.get().state.masterShortcutFiles[2] = "Club\\Act 1\\Intro.YSQ";
    t.get().shortcuts().showMasterShortcuts();
    Shortcuts* master = loadedForm<Shortcuts>();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->windowTitle(), "MASTER Shortcuts");
    EXPECT_EQ(master->ShortcutCommand(1)->text(), "Intro");
    EXPECT_EQ(master->ShortcutCommand(1)->toolTip(), "Club\\Act 1\\Intro.YSQ");
    EXPECT_EQ(master->ShortcutCommand(511)->text(), "Sequence 511");

    t.get().shortcuts().showKeyList();
    ShortcutsDefined* keys = loadedForm<ShortcutsDefined>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->List1->count(), 67);
    EXPECT_EQ(keys->List1->item(66)->text(), "F12 = Stop Schedule");
}

TEST(ShortcutWindows, ServiceAnswersTheCurrentPageAndPlacesNewButtons) {
    PagesShell t;
    registerShortcuts(t.get());
    t.put("Main", "A.YSQ");
    t.get().shortcuts().showShortcutPages();
    ShortcutsService& service = t.get().shortcuts();
    EXPECT_EQ(service.currentPage(), "Main");
    service.saveNewButtonPosition("Saved", false);
    float x = 0, y = 0;
    EXPECT_TRUE(pageSettings::readButtonPosition("Main", "Saved", x, y));
}

// A new button is put in from the page's lower right corner: it must stand
// on the page area, in the new-button area, not under the auto pilot's
// panel below the page, at the window's first size and after a resize.
TEST(ShortcutWindows, ANewButtonStandsOnThePageInTheNewButtonArea) {
    PagesShell t;
    registerShortcuts(t.get());
    t.put("Main", "A.YSQ");
    t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    const QSize first = w->size();
    for (const QSize size : {first, first + QSize(200, 300)}) {
        w->resize(size);
        QApplication::processEvents();
        const QString name = QStringLiteral("New%1").arg(size.height());
        t.put("Main", name + ".YSQ");
        t.get().shortcuts().saveNewButtonPosition(name, false);
        pages.refreshCurrentPage();
        const int index = pages.buttonIndex(name);
        ASSERT_GT(index, 0) << name.toStdString();
        const QRect face = w->pageButton(index)->geometry();
        EXPECT_TRUE(w->pageArea()->rect().contains(face)) << name.toStdString();
        EXPECT_TRUE(face.intersects(w->lblNewButton->geometry())) << name.toStdString();
    }
}

// A page laid out in a larger window keeps its places in a smaller one: at
// 1024x768 the page window is 422 pixels wide, and a button that waited in
// the new-button area of the larger window (x=3135, y=6195: 413 pixels
// from the page's left) lies past its right edge. The page scrolls to it;
// where everything fits there is no bar.
TEST(ShortcutWindows, EveryButtonOfAPageLaidOutInALargerWindowCanBeScrolledTo) {
    struct Case {
        QSize window;
        bool scrolls;
    };
    for (const Case& c : {Case{{422, 368}, true}, Case{{1019, 480}, false}}) {
        SCOPED_TRACE(c.window.width());
        PagesShell t;
        registerShortcuts(t.get());
        t.put("Page 1", "Corner.YSQ");
        miscGlobalFunctions::writeIniValue(t.page("Page 1") + "/pageSetting.ini", "Corner", "x", "3135");
        miscGlobalFunctions::writeIniValue(t.page("Page 1") + "/pageSetting.ini", "Corner", "y", "6195");
        t.get().shortcuts().showShortcutPages();
        frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(w, nullptr);
        w->resize(c.window);
        QApplication::processEvents();
        QPushButton* corner = w->pageButton(t.get().engine<ShortcutPages>().buttonIndex("Corner"));
        ASSERT_NE(corner, nullptr);
        ASSERT_EQ(corner->pos(), QPoint(413, 209));
        QScrollArea& scroller = *w->pageScroller();
        if (c.scrolls) {
            EXPECT_EQ(scrollCheck::farContentReached(scroller, *corner, true).toStdString(), "");
        } else {
            EXPECT_FALSE(scroller.horizontalScrollBar()->isVisible());
            EXPECT_FALSE(scroller.verticalScrollBar()->isVisible());
            EXPECT_TRUE(scroller.viewport()->rect().contains(QRect(corner->mapTo(scroller.viewport(), QPoint(0, 0)), corner->size())));
        }
    }
}

// A show of many pages, or with a long page name, leaves the window in its
// share of a 1024x768 screen (422 pixels wide, as above): the page tabs
// scroll sideways in their row, every caption whole and the last tab
// reached by the row's bar, "Add New Page" in sight all the while; a click
// on the far tab shows its page.
TEST(ShortcutWindows, ManyPagesOrALongPageNameScrollTheTabsAndTheWindowKeepsItsShare) {
    const QStringList six = {"Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 6"};
    struct Case {
        const char* what;
        QStringList pages;
    };
    for (const Case& c : {Case{"six pages", six},
                          Case{"six pages and a long name", six + QStringList{"Saturday Night Main Stage Looks"}}}) {
        SCOPED_TRACE(c.what);
        PagesShell t;
        registerShortcuts(t.get());
        for (const QString& page : c.pages) t.put(page, "A.YSQ");
        t.get().shortcuts().showShortcutPages();
        frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(w, nullptr);
        w->resize(422, 368);
        QApplication::processEvents();
        EXPECT_LE(w->minimumSizeHint().width(), 422);
        EXPECT_EQ(w->size(), QSize(422, 368)) << w->width() << "x" << w->height();
        EXPECT_EQ(layoutCheck::problems(*w).join(QLatin1Char('\n')).toStdString(), "");
        QPushButton* add = w->tab(0);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->text(), QStringLiteral("Add New Page"));
        EXPECT_TRUE(w->rect().contains(QRect(add->mapTo(w, QPoint(0, 0)), add->size())));
        QPushButton* last = w->tab(int(c.pages.size()));
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->text().startsWith(c.pages.last()));
        EXPECT_EQ(scrollCheck::farContentReached(*w->tabScroller(), *last, true).toStdString(), "");
        last->click();
        QApplication::processEvents();
        EXPECT_EQ(t.get().engine<ShortcutPages>().currentPage, c.pages.last());
        EXPECT_TRUE(add->isVisible());
        // Whole, not scrolled away with the tabs it stands beside.
        EXPECT_EQ(add->visibleRegion().boundingRect(), add->rect());
        // A page shown another way (a key, a note) brings its tab, outlined
        // in bold, whole into sight.
        QScrollArea& row = *w->tabScroller();
        t.get().engine<ShortcutPages>().cmdPages_Click(1);
        QApplication::processEvents();
        row.horizontalScrollBar()->setValue(0);
        t.get().engine<ShortcutPages>().cmdPages_Click(int(c.pages.size()));
        QApplication::processEvents();
        EXPECT_TRUE(row.viewport()->rect().contains(QRect(last->mapTo(row.viewport(), QPoint(0, 0)), last->size())))
            << "the tab at " << last->mapTo(row.viewport(), QPoint(0, 0)).x() << ", " << last->width() << " wide, in "
            << row.viewport()->width();
    }
}

// The page tab of that name; null when there is none.
QPushButton* tabOf(frmSequenceShortcuts& w, const QString& page) {
    for (int i = 1; QPushButton* tab = w.tab(i); ++i)
        if (tab->isVisible() && tab->toolTip() == page) return tab;
    return nullptr;
}

// Whether a tab is drawn with the shown page's outline: its edge green.
bool outlined(QPushButton& tab) {
    const QImage face = tab.grab().toImage();
    return face.pixelColor(1, face.height() / 2) == QColor(0, 255, 0);
}

// "Add New Page" shows no other page: the shown page keeps its buttons and
// its tab keeps the outline and stays in sight, wherever the new tab sorts,
// in the window's share of a 1024x768 screen and with a long page name.
TEST(ShortcutWindows, AddingAPageKeepsTheShownPagesTabOutlinedAndInSight) {
    const QStringList six = {"Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 6"};
    const QString added = QStringLiteral("Saturday Night Main Stage Looks");
    struct Case {
        const char* what;
        QStringList pages;
        QString shown;
    };
    for (const Case& c : {Case{"the new tab before the shown one, at the row's end", six + QStringList{"Wash"}, "Wash"},
                          Case{"the new tab after the shown one, at the row's end", six, "Page 6"},
                          Case{"the new tab far after the shown one", six, "Page 1"}}) {
        SCOPED_TRACE(c.what);
        PagesShell t;
        registerShortcuts(t.get());
        for (const QString& page : c.pages) {
            t.put(page, "A.YSQ");
            if (page == c.shown) t.put(page, "B.YSQ");
        }
        t.get().shortcuts().showShortcutPages();
        frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(w, nullptr);
        w->resize(422, 368);
        ShortcutPages& pages = t.get().engine<ShortcutPages>();
        pages.cmdPages_Click(int(c.pages.indexOf(c.shown)) + 1);
        QApplication::processEvents();
        ASSERT_EQ(pages.currentPageButtonCount, 2);

        t.prompts().inputs.push_back(added);
        w->tab(0)->click();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_EQ(pages.pages.size(), c.pages.size() + 1) << t.prompts().messages.join('|').toStdString();
        EXPECT_EQ(pages.currentPage, c.shown);
        EXPECT_EQ(pages.currentPageButtonCount, 2);
        QPushButton* shown = tabOf(*w, c.shown);
        QPushButton* fresh = tabOf(*w, added);
        ASSERT_TRUE(shown && fresh);
        EXPECT_TRUE(outlined(*shown));
        EXPECT_FALSE(outlined(*fresh));
        QScrollArea& row = *w->tabScroller();
        EXPECT_TRUE(row.viewport()->rect().contains(QRect(shown->mapTo(row.viewport(), QPoint(0, 0)), shown->size())))
            << "the tab at " << shown->mapTo(row.viewport(), QPoint(0, 0)).x() << ", " << shown->width()
            << " wide, in " << row.viewport()->width();
    }
}

// ---- The window's own tools ---------------------------------------------------------------------

// The show "Club" with a page, the page window opened through the service.
struct OpenPageWindow {
    explicit OpenPageWindow(const std::function<void(PagesShell&)>& before = {}) {
        registerShortcuts(t.get());
        main = &t.get().provide<MainWindowService>(std::make_unique<UserMode>());
        t.put("Main", "A.YSQ");
        if (before) before(t);
        t.get().shortcuts().showShortcutPages();
        w = loadedForm<frmSequenceShortcuts>();
    }
    QString setting(const char* section) {
        return miscGlobalFunctions::readIniValue(t.get().iniFile(), QString::fromLatin1(section), "value", "<none>");
    }
    PagesShell t;
    UserMode* main = nullptr;
    frmSequenceShortcuts* w = nullptr;
};

int screenShare(double share) { return int(QGuiApplication::primaryScreen()->availableSize().height() * share); }

TEST(ShortcutWindows, ThePagesOwnToolsStayHiddenAndTheTapToolsShow) {
    OpenPageWindow p;
    ASSERT_NE(p.w, nullptr);
    for (QWidget* tool : std::initializer_list<QWidget*>{p.w->lstSequences, p.w->cmdStart, p.w->cmdTime, p.w->cmdBeats,
                                                         p.w->txtTime, p.w->txtBeats, p.w->UdTimeUp, p.w->UdBeatDown,
                                                         p.w->modeButton()})
        EXPECT_FALSE(tool->isVisible()) << tool->objectName().toStdString();
    EXPECT_TRUE(p.w->frmTapSync->isVisible());
    EXPECT_TRUE(p.w->cmdShowHideBottom->isVisible());
    EXPECT_TRUE(p.w->cmdSizeUpDown->isVisible());
}

TEST(ShortcutWindows, TheArrowExpandsAndShrinksTheWindowAndRemembersIt) {
    OpenPageWindow p;
    ASSERT_EQ(p.w->height(), screenShare(0.625));
    p.w->cmdSizeUpDown->click();
    EXPECT_EQ(p.w->height(), screenShare(0.84));
    EXPECT_EQ(p.setting("expandShortcutWindow"), "True");
    p.w->cmdSizeUpDown->click();
    EXPECT_EQ(p.w->height(), screenShare(0.625));
    EXPECT_EQ(p.setting("expandShortcutWindow"), "False");
    // The arrow stays centred on the page's bottom edge.
    const QRect arrow = p.w->cmdSizeUpDown->geometry();
    EXPECT_LE(std::abs(arrow.center().x() - p.w->pageArea()->width() / 2), 1);
    EXPECT_EQ(arrow.bottom(), p.w->pageArea()->height() - 1);
    // The play-only modes change nothing.
    p.main->mode = "Playback Only";
    p.w->cmdSizeUpDown->click();
    EXPECT_EQ(p.w->height(), screenShare(0.625));
    EXPECT_EQ(p.setting("expandShortcutWindow"), "False");
    // A window made anew opens at the remembered size.
    miscGlobalFunctions::writeIniValue(p.t.get().iniFile(), "expandShortcutWindow", "value", "True");
    unloadForm<frmSequenceShortcuts>();
    p.t.get().shortcuts().showShortcutPages();
    EXPECT_EQ(loadedForm<frmSequenceShortcuts>()->height(), screenShare(0.84));
}

TEST(ShortcutWindows, TheBottomArrowHidesAndShowsTheTapToolsAndARemadeWindowKeepsThem) {
    OpenPageWindow p;
    frmSequenceShortcuts* w = p.w;
    w->cmdShowHideBottom->click();
    EXPECT_FALSE(w->frmTapSync->isVisible());
    EXPECT_EQ(p.setting("HideBottomTools"), "True");
    QApplication::processEvents();
    EXPECT_LE(w->cmdShowHideBottom->mapTo(w, QPoint(0, 0)).x(), w->layout()->contentsMargins().left());
    unloadForm<frmSequenceShortcuts>();
    p.t.get().shortcuts().showShortcutPages();
    w = loadedForm<frmSequenceShortcuts>();
    EXPECT_FALSE(w->frmTapSync->isVisible());
    p.main->mode = "User Only";
    w->cmdShowHideBottom->click();
    EXPECT_FALSE(w->frmTapSync->isVisible());
    p.main->mode = "Programmer/User";
    w->cmdShowHideBottom->click();
    EXPECT_TRUE(w->frmTapSync->isVisible());
    EXPECT_EQ(p.setting("HideBottomTools"), "False");
}

// "Move/Copy Button " opens its dialog by the button it copies: at the
// button's left, a dialog's height below the button's top. A button low on
// a page low on the screen would put it past the screen's bottom: it stands
// as low as the screen allows.
TEST(ShortcutWindows, TheCopyMoveDialogOpensByItsButtonAndStaysOnTheScreen) {
    struct Case {
        const char* name;
        int windowTop; // pixels
        double buttonTop; // twips
    };
    for (const Case& c : {Case{"High", 0, 30}, Case{"Low", 300, 4200}}) {
        SCOPED_TRACE(c.name);
        PressDesk d;
        d.button("Main", c.name, c.buttonTop, 30);
        d.t.get().shortcuts().showShortcutPages();
        frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(w, nullptr);
        w->move(0, c.windowTop);
        QApplication::processEvents();
        ShortcutPages& pages = d.t.get().engine<ShortcutPages>();
        pages.currentButtonIndex = pages.buttonIndex(c.name);
        pages.currentButtonName = c.name;
        ASSERT_GT(pages.currentButtonIndex, 0);
        QObject rules; // the console's placing of the windows it shows
        windowPlaces::install(&rules);
        w->clkMoveShortcutPage_Click();
        auto* dialog = w->findChild<frmSequencePageOptions*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtSequenceName->text(), c.name);
        const QRect frame = windowPlaces::frameOf(dialog), area = windowPlaces::availableArea();
        const QPoint button = w->pageButton(pages.currentButtonIndex)->mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(area.contains(frame)) << frame.top() << ".." << frame.bottom() << " on " << area.bottom();
        // Placed before it is framed, with a framed window's borders for its
        // own: its corner may lie a border's width from the point.
        const QPoint wanted(button.x(), std::min(button.y() + frame.height(), area.bottom() + 1 - frame.height()));
        EXPECT_LE((frame.topLeft() - wanted).manhattanLength(), 10)
            << frame.left() << "," << frame.top() << " for " << wanted.x() << "," << wanted.y();
        dialog->close();
    }
}

TEST(ShortcutWindows, TheBackgroundPictureIsTheProgramFoldersJpegElseItsBitmap) {
    auto picture = [](PagesShell& t, const char* name, Qt::GlobalColor colour) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(t.folder() + "/" + name));
    };
    struct Case {
        bool bitmap, jpeg;
        QColor expected; // none: no picture
    };
    for (const Case& c : {Case{true, false, QColor(Qt::red)}, Case{true, true, QColor(Qt::blue)}, Case{false, false, {}}}) {
        OpenPageWindow p([&](PagesShell& t) {
            if (c.bitmap) picture(t, "background.bmp", Qt::red);
            if (c.jpeg) picture(t, "background.jpg", Qt::blue);
        });
        ASSERT_NE(p.w, nullptr);
        EXPECT_EQ(p.w->background().isNull(), !c.expected.isValid());
        if (!c.expected.isValid()) continue;
        const QColor seen = p.w->pageArea()->grab().toImage().pixelColor(10, 10);
        EXPECT_LE(std::abs(seen.red() - c.expected.red()) + std::abs(seen.blue() - c.expected.blue()), 8)
            << seen.name().toStdString();
    }
}

TEST(ButtonFaces, ALongNameTakesTwoLinesSplitAtItsHalfAndAShortOneLosesItsDottedEnd) {
    const struct {
        const char* name;
        bool fits;
        QStringList lines;
    } cases[] = {
        {"Intro.v2", true, {"Intro"}},
        {"Intro", true, {"Intro"}},
        {"ABCDE", false, {"AB", "CDE"}},       // 2.5 goes down to 2
        {"ABCDEFG", false, {"ABCD", "EFG"}},   // 3.5 goes up to 4
        {"ABCDEFGHI", false, {"ABCD", "EFGHI"}},
        {"ABCDEFGHIJK", false, {"ABCDEF", "GHIJK"}},
        {"Big.Chase", false, {"Big.", "Chase"}}, // two lines show the whole name
    };
    for (const auto& c : cases) EXPECT_EQ(buttonFace::nameLines(c.name, c.fits), c.lines) << c.name;
    EXPECT_EQ(buttonFace::shortcutPointSize("K"), 10);
    EXPECT_EQ(buttonFace::shortcutPointSize("F::3"), 7);
    EXPECT_EQ(buttonFace::shortcutPointSize("60,1"), 7);
}

// Bindings as the control side stores them: a key, or a note with its
// channel that a wing control may stand for.
class Bindings final : public ControlService {
public:
    std::map<QString, QString> bound; // button -> key or "note,channel"
    QString getMyKeyboardShortcut(const QString&, const QString& name) override {
        const auto it = bound.find(name);
        return it == bound.end() ? QString() : it->second;
    }
    QString returnMidiWingString(const QString& key) override {
        return key == "58,33" ? QStringLiteral("F::3") : QString();
    }
};

TEST(ButtonFaces, TheFaceShowsItsNameOnOneOrTwoLinesAndItsShortcutUntilItIsRemoved) {
    PagesShell t;
    auto& bindings = t.get().provide<ControlService>(std::make_unique<Bindings>());
    registerShortcuts(t.get());
    for (const char* name : {"Intro.v2", "Spotlight Chase Big Finale", "Wash", "Strobe"})
        t.put("Main", QString(name) + ".YSQ");
    bindings.bound = {{"Intro.v2", "K"}, {"Wash", "58,33"}, {"Strobe", "60,1"}};
    t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    auto face = [&](const char* name) { return w->pageButton(pages.buttonIndex(name)); };
    auto key = [&](const char* name) {
        return face(name)->findChild<QLabel*>(QStringLiteral("lblShortcut"), Qt::FindDirectChildrenOnly);
    };
    EXPECT_EQ(face("Intro.v2")->text(), "Intro");
    EXPECT_EQ(face("Spotlight Chase Big Finale")->text(), "Spotlight Cha\nse Big Finale");
    const struct {
        const char* name;
        const char* label;
        int points;
    } labels[] = {{"Intro.v2", "K", 10}, {"Wash", "F::3", 7}, {"Strobe", "60,1", 7}};
    for (const auto& c : labels) {
        ASSERT_NE(key(c.name), nullptr);
        EXPECT_TRUE(key(c.name)->isVisible()) << c.name;
        EXPECT_EQ(key(c.name)->text(), c.label);
        EXPECT_EQ(key(c.name)->font().pointSize(), c.points) << c.name;
        EXPECT_TRUE(face(c.name)->rect().contains(key(c.name)->geometry())) << c.name;
    }
    EXPECT_FALSE(key("Spotlight Chase Big Finale")->isVisible());

    // The assignment dialog refreshes the page when it saves or deletes a binding.
    bindings.bound.erase("Intro.v2");
    bindings.bound["Spotlight Chase Big Finale"] = "Q";
    t.get().shortcuts().refreshPageOnly();
    EXPECT_FALSE(key("Intro.v2")->isVisible());
    EXPECT_TRUE(key("Spotlight Chase Big Finale")->isVisible());
    EXPECT_EQ(key("Spotlight Chase Big Finale")->text(), "Q");
}

} // namespace
