// The Joystick page on the palette window, offscreen: the tab lays out the
// pad with a marker per selected head, a drag on the pad and the arrows set
// the heads, the Release button and the fixture menu are live, and the page passes the
// layout check.

#include "programmerDesk.h"

#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/macroPanelView.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/roleResolution.h"
#include "support/layoutCheck.h"
#include "support/mouseInput.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using mouseInput::send;

struct JoystickDesk : programmerTest::Desk {
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    PaletteProgrammer* live = nullptr;
    JoystickDesk() {
        attachLiveControls(ts.get());
        live = static_cast<PaletteProgrammer*>(service.liveControls());
        profile(1, {{"pan", {}}, {"panfine", {}}, {"tilt", {}}, {"tiltfine", {}}, {"dimmer", {}}});
        profile(2, {{"red", {}}, {"green", {}}, {"blue", {}}});
        for (const auto& [f, start, slot] : {std::tuple{1, 1, 1}, std::tuple{2, 20, 1}, std::tuple{3, 40, 2}}) {
            patch(f, start, slot);
            roleResolution::findPanandTilt(f);
        }
    }
    frmPalettes& window() {
        service.showPalettes();
        return *service.loadedWindow();
    }
};

} // namespace

TEST(JoystickPage, TheTabShowsAMarkerPerHeadAndADragAimsThem) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2, 3});
    w.resize(900, 700);
    w.tabButtons[12]->click();
    JoystickPage* page = d.live->joystick();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_EQ(w.paletteCurrentlyActive, "Joystick Shape");
    ASSERT_EQ(d.live->pad().markers.size(), 2u) << "the par has no pan";
    // The page's create button makes a position preset, and says so.
    EXPECT_TRUE(w.createNew->isVisible());
    EXPECT_EQ(w.createNew->toolTip(), "Create New Position Preset");
    EXPECT_EQ(w.createNew->face->text().remove(QChar(0x200B)), "Create New Position Preset");
    // The shape drop-down in its own order (the wing numbers them otherwise).
    QStringList listed;
    for (const QAction* a : page->lstPrecaluculatedShapes->menu()->actions()) listed << a->text();
    EXPECT_EQ(listed, (QStringList{"Circle", "Figure Eight", "Ballyhoo", "Verticle Line", "Horizontal Line", "Atomic",
                                   "Wiggle", "PingPong", "Diagonal", "Random"}));
    EXPECT_EQ(page->lstPrecaluculatedShapes->text(), "Select Shapes");
    EXPECT_FALSE(page->frmJoystick->markerRect(2).isEmpty());

    // A left drag to the pad's upper left corner, then the release.
    JoystickPad* pad = page->frmJoystick;
    EXPECT_EQ(pad->cursor().shape(), Qt::CrossCursor);
    send(pad, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(1, 1));
    EXPECT_EQ(pad->cursor().shape(), Qt::BlankCursor) << "the pointer is hidden while aiming";
    send(pad, QEvent::MouseMove, Qt::LeftButton, QPoint(-5, -5));
    send(pad, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-5, -5));
    EXPECT_EQ(pad->cursor().shape(), Qt::CrossCursor);
    // Past the left edge the pad takes 20 twips in.
    const int edge = PanTiltPad::levelAt(20, pad->width() * JoystickPad::twipsPerPixel - 300).coarse;
    EXPECT_EQ(d.level(1), edge);
    EXPECT_EQ(d.level(20), edge) << "both heads";
    EXPECT_EQ(d.level(22), PanTiltPad::levelAt(20, pad->height() * JoystickPad::twipsPerPixel - 300).coarse);
    EXPECT_TRUE(page->lblPan->text().startsWith(QStringLiteral("%1 :PAN: ").arg(edge)));
    // The tick moves the markers to the new levels.
    d.service.updateDMXValueDisplay(false);
    EXPECT_LT(page->frmJoystick->markerRect(1).left(), 5);

    // The pan lock: a second drag leaves pan alone.
    page->cLockPan->click();
    EXPECT_EQ(page->cLockPan->text(), "Locked");
    send(pad, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(pad->width() + 10, pad->height() + 10));
    send(pad, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(pad->width() + 10, pad->height() + 10));
    EXPECT_EQ(d.level(1), edge);
    EXPECT_EQ(d.level(3), 0);

    // The left arrow on the 50 ms timer: the fine channel steps by 255 and carries.
    d.m.channelOutput[1] = 100;
    page->cLeft->pressed();
    static_cast<FakeTickTimer&>(d.live->pad().moveTimer()).fire();
    page->cLeft->released();
    EXPECT_EQ(d.level(1), 101);
    EXPECT_EQ(d.level(2), 0);

    // Another tab takes the page away.
    w.tabButtons[0]->click();
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(d.live->pad().markers.empty());
}

// The pad is the frame captioned "Movement": the caption stands in its top
// left corner, under the markers.
TEST(JoystickPage, ThePadCarriesItsMovementCaption) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    w.resize(900, 700);
    w.tabButtons[12]->click();
    JoystickPad* pad = d.live->joystick()->frmJoystick;
    const QImage shown = pad->grab().toImage();
    const QColor background = pad->palette().color(QPalette::Window);
    const QRect corner(4, 2, pad->fontMetrics().horizontalAdvance(QStringLiteral("Movement")), pad->fontMetrics().height());
    int inked = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            if (shown.pixelColor(x, y) != background) ++inked;
    EXPECT_GT(inked, 20) << "the caption's letters";
}

// The palette is hidden in playback mode, and a selection changed then does
// not reach it; when it comes back the pad has a marker for each head now
// selected, each on its own head, so a grab aims the head it is drawn for.
TEST(JoystickPage, ASelectionMadeWhileThePaletteWasHiddenIsOnThePadWhenItComesBack) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    d.select({1});
    w.resize(900, 700);
    w.tabButtons[12]->click();
    ASSERT_EQ(d.live->pad().markers.size(), 1u);
    d.service.showPaletteWindow(false);
    d.select({2});
    d.service.refreshButtons();
    d.service.showPaletteWindow(true);
    d.service.updateDMXValueDisplay(false);
    const std::vector<PanTiltPad::Marker>& markers = d.live->pad().markers;
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].fixture, 2);

    d.service.showPaletteWindow(false);
    d.select({1, 2});
    d.service.refreshButtons();
    d.service.showPaletteWindow(true);
    ASSERT_EQ(markers.size(), 2u) << "a head selected while hidden gets its marker";
    EXPECT_EQ(markers[0].fixture, 1);
    EXPECT_EQ(markers[1].fixture, 2);
}

// The M FX page's macro panel shows each selected head where its macro last
// put it, also when the macro moved or stopped while another page was shown;
// a head deselected meanwhile has no dot.
TEST(JoystickPage, TheMacroPanelShowsWhereTheMacrosLeftTheHeadsOnAnotherPage) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2});
    w.resize(900, 700);
    w.tabButtons[9]->click(); // M FX
    MacroPanelView* panel = d.live->macroPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    MacroDisplayFrame* display = panel->frmShapeDisplay;
    auto expected = [&](int level, int span) { return int(std::abs(level - 255) * span * 15 / 265.0) / 15; };
    d.service.positionFixtureMFX(255, 255, 1);
    EXPECT_EQ(display->dotRect(1).topLeft(), QPoint(0, 0));

    w.tabButtons[12]->click(); // the Joystick page meanwhile
    d.service.positionFixtureMFX(0, 0, 1); // head 1's macro stopped
    d.service.positionFixtureMFX(128, 64, 2);
    w.tabButtons[9]->click();
    EXPECT_EQ(display->dotRect(1).topLeft(), QPoint(expected(0, display->width()), expected(0, display->height())));
    EXPECT_EQ(display->dotRect(2).topLeft(), QPoint(expected(128, display->width()), expected(64, display->height())));

    w.tabButtons[12]->click();
    d.select({1});
    d.service.refreshButtons();
    w.tabButtons[9]->click();
    EXPECT_FALSE(display->dotRect(1).isEmpty());
    EXPECT_TRUE(display->dotRect(2).isEmpty()) << "head 2 is no longer selected";

    // Deselected while the palette was hidden (playback mode).
    d.service.showPaletteWindow(false);
    d.select({});
    d.service.refreshButtons();
    d.service.showPaletteWindow(true);
    EXPECT_TRUE(display->dotRect(1).isEmpty()) << "head 1 is no longer selected";
}

TEST(JoystickPage, TheBottomRowReleasesTheSelectionAndTheFixtureMenuPicksOne) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    d.select({1});
    for (int ch = 1; ch <= 5; ++ch) d.m.channelOutput[size_t(ch)] = 200;
    ASSERT_TRUE(w.release->isEnabled());
    w.release->click();
    EXPECT_EQ(d.level(1), 128);
    EXPECT_EQ(d.level(2), 0);
    EXPECT_EQ(d.level(5), 0);
    EXPECT_EQ(w.Init->text(), "Initialize All Selected Fixtures");

    // The fixture popup, opened low on the window and not from its menu
    // bar, picks one fixture alone; its first item, "Fixture List", none.
    d.select({1, 2});
    QMenu* popup = d.live->fixtureListMenu();
    ASSERT_NE(popup, nullptr);
    for (QAction* a : w.menuBar->actions()) EXPECT_NE(a->menu(), popup);
    d.live->popupFixtureList(w.mapToGlobal(QPoint(5, w.height() - 5)));
    EXPECT_TRUE(popup->isVisible());
    ASSERT_GE(popup->actions().size(), 4);
    EXPECT_EQ(popup->actions().at(0)->text(), "Fixture List");
    EXPECT_EQ(popup->actions().at(3)->text(), d.m.fixtureName[3]);
    popup->actions().at(3)->trigger();
    EXPECT_EQ(d.layout.selected, (std::set<int32_t>{3}));
    popup->actions().at(0)->trigger();
    EXPECT_TRUE(d.layout.selected.empty());
    popup->hide();
}

TEST(JoystickPage, TheJoystickPageKeepsItsLayoutAt9And14Points) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2});
    w.resize(900, 700);
    w.tabButtons[12]->click();
    for (const int points : {9, 14}) {
        layoutCheck::problemsAtFontSize(w, points);
        w.tabButtons[12]->click(); // laid out again for the font shown
        EXPECT_EQ(layoutCheck::problems(w).join(QLatin1Char('\n')).toStdString(), "") << points << " pt";
    }
}

// The chosen step button is green: its figure is black, as white on pure
// green hardly shows; the idle arrows (dark orange) carry white.
TEST(JoystickPage, EachButtonsCaptionReadsOnItsFace) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    w.tabButtons[12]->click();
    JoystickPage* page = d.live->joystick();
    ASSERT_NE(page, nullptr);
    const QPushButton* steps[] = {page->c1, page->c128, page->c255};
    const QPushButton* chosen = steps[d.live->pad().greenStep];
    EXPECT_TRUE(chosen->styleSheet().contains(QStringLiteral("background: #00ff00; color: #000000")))
        << chosen->styleSheet().toStdString();
    EXPECT_TRUE(page->cRight->styleSheet().contains(QStringLiteral("color: #ffffff")))
        << page->cRight->styleSheet().toStdString();
}

// The page is taller than the palette's view: the lock buttons under the pad
// lie below its bottom, so the view keeps its vertical scroll bar to reach them.
TEST(JoystickPage, TheLocksUnderThePadAreReachedByTheScrollBar) {
    JoystickDesk d;
    frmPalettes& w = d.window();
    w.resize(683, 384);
    w.tabButtons[12]->click();
    QApplication::processEvents();
    const JoystickPage* page = d.live->joystick();
    const QScrollBar* bar = w.scroll->verticalScrollBar();
    const int viewHeight = w.scroll->viewport()->height();
    const int lockBottom = page->y() + page->cLockPan->geometry().bottom();
    ASSERT_GT(lockBottom, viewHeight) << "the locks start out of view";
    EXPECT_TRUE(bar->isVisibleTo(&w));
    EXPECT_GE(bar->maximum() + viewHeight, lockBottom);
}
