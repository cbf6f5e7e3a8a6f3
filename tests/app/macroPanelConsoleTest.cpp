// The M FX page's movement-macro panel through the running console: the
// page shows the panel, a movement macro running on the selected head moves
// its dot to the levels at the USB-to-DMX interface, the wheel over the
// panel's sliders moves nothing, and the sequence wizard's fade slider sets
// the macro speed.

#include "app/console.h"
#include "runningDesk.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/macroPanelView.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shapeFile.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/ui/frmSequenceWizard.h"
#include "show/showTestSupport.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/mouseInput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

TEST(MacroPanelConsole, TheMfxPageShowsWhereTheMacroPutsTheHeadAndTakesTheWizardsSpeed) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Macro.YCF")));
    Shell& s = c->shell();
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 1);
    s.patch().selectFixtures({head}, false);
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    const int32_t pan = s.state.fixturePanChannel[size_t(head)], tilt = s.state.fixtureTiltChannel[size_t(head)];
    ASSERT_GT(pan, 0);

    c->mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
    QApplication::processEvents();
    frmPalettes& palette = *loadedForm<frmPalettes>();
    palette.tabButtons[9]->click(); // M FX
    auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
    MacroPanelView* panel = live.macroPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->lblOffset->text(), "1");

    // A macro swinging the head between two points on playback 1.
    ASSERT_NO_FATAL_FAILURE(runningDesk::swingOnPlaybackOne(s, head));

    MacroDisplayFrame* display = panel->frmShapeDisplay;
    auto expected = [&](int level, int span) { return int(std::abs(level - 255) * span * 15 / 265.0) / 15; };
    std::set<int> lefts;
    for (int t = 0; t < 40; ++t) {
        runningDesk::runTicks(s, 1);
        const QRect dot = display->dotRect(head);
        if (dot.isEmpty() && runningDesk::lastLevel(port, pan) == 0) continue; // not started yet
        ASSERT_FALSE(dot.isEmpty()) << t;
        EXPECT_EQ(dot.left(), expected(runningDesk::lastLevel(port, pan), display->width())) << t;
        EXPECT_EQ(dot.top(), expected(runningDesk::lastLevel(port, tilt), display->height())) << t;
        lefts.insert(dot.left());
    }
    EXPECT_GE(lefts.size(), 10u) << "the dot follows the head";

    // The head deselected: its dot goes.
    s.patch().selectFixtures({}, false);
    runningDesk::runTicks(s, 1);
    EXPECT_TRUE(display->dotRect(head).isEmpty());

    // The wheel over the offset slider moves nothing on it: the page scrolls
    // and the window keeps its title.
    palette.scroll->ensureWidgetVisible(panel->sldrOffset);
    QScrollBar* bar = palette.scroll->verticalScrollBar();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0) << "the slider lies below the page's first view";
    const QString title = palette.windowTitle();
    mouseInput::wheel(panel->sldrOffset, 1);
    EXPECT_EQ(panel->sldrOffset->value(), 1);
    EXPECT_LT(bar->value(), scrolled);
    EXPECT_EQ(palette.windowTitle(), title);
    panel->sldrOffset->setValue(7);
    EXPECT_EQ(panel->lblOffset->text(), "7");

    // The sequence wizard's fade slider, with the M FX page open: 500 of 5000 is speed 90.
    s.patch().selectFixtures({head}, false);
    runningDesk::showFirstPage(s);
    QAction* wizardButton = c->frame().toolbarButton(18);
    ASSERT_TRUE(wizardButton && wizardButton->isEnabled());
    wizardButton->trigger();
    QApplication::processEvents();
    frmSequenceWizard* wizard = loadedForm<frmSequenceWizard>();
    ASSERT_NE(wizard, nullptr);
    for (int step = 1; step <= 5; ++step) wizard->cmdNext->click();
    ASSERT_FALSE(wizard->Shape1->isHidden()) << "the fade step";
    palette.tabButtons[9]->click();
    panel = live.macroPanel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_NE(panel->sldrSpeed->value(), 90) << "the speed is the slider's doing";
    wizard->HSlider1->setSliderDown(true);
    wizard->HSlider1->setSliderPosition(500);
    wizard->HSlider1->setSliderDown(false);
    EXPECT_EQ(panel->sldrSpeed->value(), 90);
    EXPECT_EQ(live.macro().sldrSpeed, 90);
}

TEST(MacroPanelConsole, AShapeTileRunsTheShapeOnTheSelectedHeadsAndTheWheelScrollsThePage) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Tile.YCF")));
    Shell& s = c->shell();
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 13, 2);
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    shapeFile::Shape swing;
    swing.steps = {{100, 50}, {200, 150}, {150, 250}};
    ASSERT_FALSE(runningDesk::storeShape(s, QStringLiteral("Swing"), swing).isEmpty());
    s.patch().selectFixtures({head, head + 1}, false);

    c->mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
    QApplication::processEvents();
    frmPalettes& palette = *loadedForm<frmPalettes>();
    palette.tabButtons[9]->click(); // M FX
    PaletteButton* tile = runningDesk::shapeTile(palette, QStringLiteral("Swing"));
    ASSERT_NE(tile, nullptr);
    const QWidget* view = palette.scroll->viewport();
    EXPECT_TRUE(QRect(view->mapToGlobal(QPoint()), view->size())
                    .contains(QRect(tile->mapToGlobal(QPoint()), tile->size())))
        << "the shape's tile is shown whole";

    // Pressed: the shape's points become the current playback's steps for
    // both heads, recorded as its "@Swing" m-fx event, and the playback runs
    // them as a chase: pan and tilt move on the refresh ticks.
    const std::array<int32_t, 4> channels = {
        s.state.fixturePanChannel[size_t(head)], s.state.fixtureTiltChannel[size_t(head)],
        s.state.fixturePanChannel[size_t(head + 1)], s.state.fixtureTiltChannel[size_t(head + 1)]};
    runningDesk::runTicks(s, 2);
    for (const int32_t ch : channels) ASSERT_EQ(runningDesk::lastLevel(port, ch), 0);
    const int32_t current = s.state.currentPlayback;
    runningDesk::click(tile, QPoint(5, 5));
    ASSERT_EQ(s.playback().getMaxSteps(current), 3);
    EXPECT_TRUE(s.playback().getChaserFlag(current)) << "the playback runs as a chase";
    bool recorded = false;
    const SharedEvents events = s.presetsEvents().eventCollection();
    for (const clsEvent& e : *events)
        if (e.eventName == QStringLiteral("@Swing") && e.eventType == QStringLiteral("m-fx"))
            recorded = e.eventFixtureNumbers == QStringLiteral("%1,%2,").arg(head).arg(head + 1);
    EXPECT_TRUE(recorded) << "the shape's event names both heads";
    // The Joystick page's shape panel works on the shape started, at full size.
    auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
    EXPECT_EQ(live.shapes().shapeCaption, "@Swing");
    EXPECT_EQ(live.shapes().sizeX, 255);
    EXPECT_EQ(live.shapes().sizeY, 255);
    std::array<std::set<int>, 4> seen;
    for (int t = 0; t < 400; ++t) {
        runningDesk::runTicks(s, 1);
        for (size_t i = 0; i < channels.size(); ++i) seen[i].insert(runningDesk::lastLevel(port, channels[i]));
    }
    for (size_t i = 0; i < channels.size(); ++i) EXPECT_GE(seen[i].size(), 3u) << "channel " << channels[i];
    // Around where the heads pointed (0): the points less the middle, kept within the range.
    EXPECT_EQ(*seen[0].rbegin(), 73) << "pan reaches the furthest point";
    EXPECT_EQ(*seen[1].rbegin(), 123) << "and tilt";

    // A second plain press replaces the steps rather than adding to them.
    runningDesk::click(tile, QPoint(5, 5));
    EXPECT_EQ(s.playback().getMaxSteps(current), 3);

    // The wheel over the page scrolls it, down and back; the window keeps its title.
    QScrollBar* bar = palette.scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    const QString title = palette.windowTitle();
    mouseInput::wheel(palette.page, -1, QPoint(2, 2));
    EXPECT_GT(bar->value(), 0);
    mouseInput::wheel(palette.page, 1, QPoint(2, 2));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(palette.windowTitle(), title);

    // With a modifier held the press adds the shape's points after the playback's steps.
    const int32_t steps = s.playback().getMaxSteps(current);
    ASSERT_GE(steps, 1);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ShiftModifier);
        QApplication::sendEvent(tile, &e);
    }
    EXPECT_EQ(s.playback().getMaxSteps(current), steps + 3);
}
