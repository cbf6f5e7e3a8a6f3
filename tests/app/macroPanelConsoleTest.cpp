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
#include <QSlider>
#include <QTemporaryDir>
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

    // The wheel over the offset slider moves nothing: the caption reports the turn.
    palette.scroll->ensureWidgetVisible(panel->sldrOffset);
    mouseInput::wheel(panel->sldrOffset, 1);
    EXPECT_EQ(panel->sldrOffset->value(), 1);
    EXPECT_EQ(palette.windowTitle(), "Form Scroll Up");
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
