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
#include "shell/services/effectsService.h"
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
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

using mouseInput::send;

namespace {

// The running console with shipped moving heads patched from channel 20 and
// selected, playback 1 current, a fake interface attached, and the palette
// window opened from the main window's menu.
struct HeadsOnTheDesk {
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c =
        runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Joy.YCF")));
    Shell& s = c->shell();
    int32_t head = 0;
    FakeFtdiDevice& port;
    frmPalettes* palette = nullptr;
    PaletteProgrammer& live =
        *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());

    explicit HeadsOnTheDesk(int heads)
        : head(runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, heads)),
          port(runningDesk::attachInterface(s)) {
        s.playback().clkAddPlaybackControl(1, false, true, false);
        s.state.currentPlayback = 1;
        std::vector<int32_t> chosen;
        for (int i = 0; i < heads; ++i) chosen.push_back(head + i);
        s.patch().selectFixtures(chosen, false);
        QAction* entry = c->mainWindow().menuEntry(QStringLiteral("Palettes"));
        EXPECT_TRUE(entry && entry->isEnabled());
        if (entry) entry->trigger();
        QApplication::processEvents();
        palette = loadedForm<frmPalettes>();
    }
    int32_t pan(int i = 0) const { return s.state.fixturePanChannel[size_t(head + i)]; }
    int32_t tilt(int i = 0) const { return s.state.fixtureTiltChannel[size_t(head + i)]; }
};

} // namespace

TEST(JoystickConsole, TwoHeadsAreAimedFannedAndCircledAtTheInterface) {
    HeadsOnTheDesk d(2);
    Shell& s = d.s;
    const int32_t head = d.head;
    FakeFtdiDevice& port = d.port;
    const int32_t pan1 = d.pan(0), pan2 = d.pan(1), tilt1 = d.tilt(0);
    ASSERT_GT(pan1, 0);
    ASSERT_GT(pan2, 0);
    ASSERT_NE(d.palette, nullptr);
    frmPalettes& palette = *d.palette;
    palette.tabButtons[12]->click();
    PaletteProgrammer& live = d.live;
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

TEST(JoystickConsole, TheArrowsTakeAnyMouseButtonAndTheWheelSizesTheRunningShape) {
    HeadsOnTheDesk d(1);
    Shell& s = d.s;
    FakeFtdiDevice& port = d.port;
    const int32_t pan = d.pan(), tilt = d.tilt();
    ASSERT_GT(pan, 0);
    ASSERT_GT(tilt, 0);
    ASSERT_NE(d.palette, nullptr);
    d.palette->tabButtons[12]->click();
    PaletteProgrammer& live = d.live;
    JoystickPage* page = live.joystick();
    ASSERT_TRUE(page && page->isVisible());
    JoystickPad* pad = page->frmJoystick;
    const QPoint middle(pad->width() / 2, pad->height() / 2);
    send(pad, QEvent::MouseButtonPress, Qt::LeftButton, middle);
    send(pad, QEvent::MouseButtonRelease, Qt::LeftButton, middle);
    runningDesk::runTicks(s, 2);

    // The right button on "right" lowers pan and the middle one on "up" raises tilt, as the left button would.
    auto& moveTimer = static_cast<FakeTickTimer&>(live.pad().moveTimer());
    const std::tuple<QPushButton*, Qt::MouseButton, int, int> nudges[] = {
        {page->cRight, Qt::RightButton, -1, 0}, {page->cUp, Qt::MiddleButton, 0, 1}};
    for (const auto& [arrow, button, panWay, tiltWay] : nudges) {
        const int panBefore = runningDesk::lastLevel(port, pan), tiltBefore = runningDesk::lastLevel(port, tilt);
        send(arrow, QEvent::MouseButtonPress, button, QPoint(2, 2));
        EXPECT_TRUE(arrow->isDown());
        for (int tick = 0; tick < 2; ++tick) {
            moveTimer.fire();
            runningDesk::runTicks(s, 1);
        }
        send(arrow, QEvent::MouseButtonRelease, button, QPoint(2, 2));
        EXPECT_FALSE(arrow->isDown());
        EXPECT_FALSE(moveTimer.enabled()) << "released with the same button";
        const int panMoved = runningDesk::lastLevel(port, pan) - panBefore;
        const int tiltMoved = runningDesk::lastLevel(port, tilt) - tiltBefore;
        EXPECT_EQ(panMoved == 0 ? 0 : panMoved > 0 ? 1 : -1, panWay) << panMoved;
        EXPECT_EQ(tiltMoved == 0 ? 0 : tiltMoved > 0 ? 1 : -1, tiltWay) << tiltMoved;
    }

    // A running circle 40 wide, then twenty notches up over the size slider: 60 wide at the interface.
    page->imgShape[0]->click();
    ASSERT_TRUE(s.playback().getChaserFlag(1));
    page->sizeX->setValue(40);
    auto panSpan = [&] {
        int low = 255, high = 0;
        for (int i = 0; i < 400; ++i) {
            runningDesk::runTicks(s, 1);
            low = std::min(low, runningDesk::lastLevel(port, pan));
            high = std::max(high, runningDesk::lastLevel(port, pan));
        }
        return high - low;
    };
    const int narrow = panSpan();
    mouseInput::wheel(page->sizeX, 20);
    EXPECT_EQ(page->sizeX->value(), 60);
    EXPECT_EQ(live.shapes().sizeX, 60);
    const int wide = panSpan();
    EXPECT_GT(wide, narrow + 10) << narrow << " then " << wide;
    EXPECT_FALSE(s.effects().sizingShape()) << "each notch is a whole drag";
}
