// The Joystick page through the running console: the palette window opened
// from the main window, two moving heads selected, the pad dragged, the
// dimmers opened by Init, the heads fanned apart with an arrow and a circle placed on them; the pan and
// tilt levels reach a USB-to-DMX interface and move over the ticks.

#include "app/console.h"
#include "runningDesk.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"
#include "support/mouseInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

using mouseInput::send;

TEST(JoystickConsole, TwoHeadsAreAimedFannedAndCircledAtTheInterface) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Joy.YCF")));
    Shell& s = c->shell();
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 2);
    s.playback().clkAddPlaybackControl(1, false, true, false);
    s.state.currentPlayback = 1;
    s.patch().selectFixtures({head, head + 1}, false);
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    const int32_t pan1 = s.state.fixturePanChannel[size_t(head)], pan2 = s.state.fixturePanChannel[size_t(head + 1)];
    const int32_t tilt1 = s.state.fixtureTiltChannel[size_t(head)];
    ASSERT_GT(pan1, 0);
    ASSERT_GT(pan2, 0);

    QAction* entry = c->mainWindow().menuEntry(QStringLiteral("Palettes"));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmPalettes& palette = *loadedForm<frmPalettes>();
    palette.tabButtons[12]->click();
    auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
    JoystickPage* page = live.joystick();
    ASSERT_TRUE(page && page->isVisible());
    ASSERT_EQ(live.pad().markers.size(), 2u);
    for (const int points : {9, 14}) {
        layoutCheck::problemsAtFontSize(palette, points);
        palette.tabButtons[12]->click(); // laid out for the font shown
        EXPECT_EQ(layoutCheck::problems(palette).join(QLatin1Char('\n')).toStdString(), "") << points << " pt";
    }
    page = live.joystick();

    // Init: the sequence wizard's lights-on opens the heads' dimmers.
    palette.Init->click();
    runningDesk::runTicks(s, 2);
    const int32_t dimmer = s.state.fixtureDimmerChannel[size_t(head)];
    ASSERT_GT(dimmer, 0);
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer), 255);

    // A drag to the pad's upper left quarter aims both heads there.
    JoystickPad* pad = page->frmJoystick;
    const QPoint quarter(pad->width() / 4, pad->height() / 4);
    send(pad, QEvent::MouseButtonPress, Qt::LeftButton, quarter);
    send(pad, QEvent::MouseButtonRelease, Qt::LeftButton, quarter);
    runningDesk::runTicks(s, 2);
    const int aimed = runningDesk::lastLevel(port, pan1);
    EXPECT_EQ(aimed, PanTiltPad::levelAt(quarter.x() * 15, pad->width() * 15 - 300).coarse);
    EXPECT_GT(aimed, 128);
    EXPECT_EQ(runningDesk::lastLevel(port, pan2), aimed);
    EXPECT_EQ(runningDesk::lastLevel(port, tilt1), PanTiltPad::levelAt(quarter.y() * 15, pad->height() * 15 - 300).coarse);

    // "Fan Start" and the left arrow at step 255: the first tick carries the
    // fine channel into pan, one level more on the second head than the first.
    page->FanButton->click();
    page->FanButton->click();
    ASSERT_EQ(page->FanButton->text(), "Fan Start");
    page->cLeft->pressed();
    auto& moveTimer = static_cast<FakeTickTimer&>(live.pad().moveTimer());
    for (int tick = 0; tick < 2; ++tick) {
        moveTimer.fire();
        runningDesk::runTicks(s, 1);
    }
    page->cLeft->released();
    const int first = runningDesk::lastLevel(port, pan1), second = runningDesk::lastLevel(port, pan2);
    EXPECT_EQ(first - aimed, 2);
    EXPECT_EQ(second - aimed, 3) << "fanned apart";

    // A circle on both heads: the playback runs it and pan sweeps over the ticks.
    QAction* circle = nullptr;
    for (QAction* a : page->lstPrecaluculatedShapes->menu()->actions())
        if (a->text() == QStringLiteral("Circle")) circle = a;
    ASSERT_NE(circle, nullptr);
    circle->trigger();
    EXPECT_EQ(page->lstPrecaluculatedShapes->text(), "Circle");
    EXPECT_TRUE(s.playback().getChaserFlag(1));
    std::set<int> pans, tilts;
    for (int i = 0; i < 400; ++i) {
        runningDesk::runTicks(s, 1);
        pans.insert(runningDesk::lastLevel(port, pan1));
        tilts.insert(runningDesk::lastLevel(port, tilt1));
    }
    EXPECT_GE(pans.size(), 4u) << "pan moves round the circle";
    EXPECT_GE(tilts.size(), 4u);
}
