// The RGB editor, the strobe controller and fog on the running console,
// followed at a USB-to-DMX interface.

#include "app/console.h"
#include "effects/rgbChase.h"
#include "effects/ui/frmFogControl.h"
#include "effects/ui/frmRGBEditor.h"
#include "effects/ui/frmStrobe.h"
#include "shell/services/consoleService.h"
#include "profiles/ClsFixture.h"
#include "runningDesk.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "support/ui/DialogConfirm.h"
#include "show/showTestSupport.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// The running console with an interface on universe 1 and playback 1 open.
struct Desk {
    // Declared before the console so that it is destroyed after it: members go in reverse order,
    // and the console runs on this folder until its own destructor has finished.
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c;
    // Borrowed from the running console and set at the end of the constructor; it must not be used
    // once `c` is gone.
    Shell* s = nullptr;
    FakeFtdiDevice* port = nullptr;

    // The folder must be filled before the console is made on it, and the shell can only be
    // reached once the console exists. The check is an EXPECT because googletest's fatal
    // assertions cannot be used in a constructor, so a failed preparation is recorded and the
    // set-up goes on.
    Desk() {
        EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        c = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
        c->start();
        QApplication::processEvents();
        s = &c->shell();
        port = &runningDesk::attachInterface(*s);
    }
    // The cast is unchecked. It relies on the console having been built with the scripted
    // services.
    FakePrompts& prompts() { return static_cast<FakePrompts&>(s->prompts()); }
    int level(int channel) const { return runningDesk::lastLevel(*port, channel); }
    // Refreshes the menu states first, so that a test reading `isEnabled()` sees the state its own
    // set-up has just produced.
    QAction* menu(const char* caption) {
        Main& main = c->mainWindow();
        main.updateMenuStates();
        return main.menuEntry(QLatin1String(caption));
    }
};

} // namespace

TEST(ColourChase, FourColoursOnThreeLedFixturesStepAtTheInterface) {
    Desk d;
    Shell& s = *d.s;
    ChannelModel& m = s.state;
    patchFixtures(m, 1, QStringLiteral("LED"), {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")},
                  1, 3);
    m.lightClass(1).findColorGoboDimmerChannels();
    for (int f = 1; f <= 3; ++f) {
        // Three channels per fixture, counted from 1: fixtures 1, 2 and 3 start at channels 1, 4
        // and 7.
        m.fixtureStartChannel[size_t(f)] = int16_t(3 * f - 2);
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureIsColourMixer[size_t(f)] = 1;
    }
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    s.playback().clkAddPlaybackControl(1, false, true, false);
    // Playback 1 and the three selected fixtures are in place before the editor opens; the step
    // count and chaser flag checked below are those of playback 1.
    m.currentPlayback = 1;
    s.patch().selectFixtures({1, 2, 3}, false);

    QAction* entry = d.menu("L.E.D. / RGB Editor");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmRGBEditor* editor = loadedForm<frmRGBEditor>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    // Red sits in the lowest byte, so 0x00FFFF unpacks to the levels 255, 255, 0. The comparison
    // at the port below takes the bytes apart in the same order.
    const std::vector<int32_t> colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF}; // red, green, blue, yellow
    for (int32_t c : colours) {
        // The answer is queued before the click, because the click is what asks for a colour. One
        // answer is queued per click, which keeps the engine's list in this order.
        d.prompts().colours.push_back(c);
        editor->cmdAddColor->click();
    }
    ASSERT_EQ(editor->engine.colours, colours);
    editor->cmdCreateChase->click();
    EXPECT_EQ(editor->createMark(), frmRGBEditor::upToDate);
    // Four colours are expected to give eight steps, so the step count is not the colour count.
    EXPECT_EQ(s.playback().getMaxSteps(1), 8);
    EXPECT_TRUE(s.playback().getChaserFlag(1));

    // Saved to the palette: the profile and its 40 x 40 thumbnail.
    const QString profile = RgbChase::profileFolder() + QStringLiteral("/Club.YCP");
    // The file prompt's answer has to be waiting before the save command is triggered.
    d.prompts().files.push_back(profile);
    editor->clkSaveRGBProfile->trigger();
    QFile saved(profile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // 128 bytes in all, which is 32 for each of the four colours.
    EXPECT_EQ(saved.size(), 4 * 32);
    EXPECT_EQ(QImage(RgbChase::thumbnailPath(profile)).size(), QSize(40, 40));

    // Played: the first fixture steps through the four colours at the port.
    std::set<std::tuple<int, int, int>> seen;
    // Stops as soon as all four colours have been seen, and after 600 ticks at the latest. Levels
    // that match no colour exactly are passed over, and the set counts a colour once however often
    // it returns.
    for (int i = 0; i < 600 && seen.size() < 4; ++i) {
        runningDesk::runTicks(s, 1);
        const std::tuple<int, int, int> at{d.level(1), d.level(2), d.level(3)};
        for (int32_t c : colours)
            if (at == std::tuple<int, int, int>{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) seen.insert(at);
    }
    EXPECT_EQ(seen.size(), 4u) << "colours of the chase reached at the port";
}

namespace {
// Sends one half of a click, so that a test can run ticks while the button is held. A release
// carries `Qt::NoButton` as its held buttons, as Qt itself reports it. `sendEvent` delivers before
// it returns, so the event can live on the stack.
void click(QWidget* w, Qt::MouseButton button, bool press) {
    QMouseEvent e(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                  button, press ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(ColourChase, StrobeChaseRunsAndEveryLevelComesBack) {
    Desk d;
    Shell& s = *d.s;
    ChannelModel& m = s.state;
    // Four strobes: dimmer (a strobe-intensity channel) and shutter (rate 0..255) each, from channel 1.
    patchFixtures(m, 1, QStringLiteral("Strobe"), {QStringLiteral("dimmer"), QStringLiteral("shutter")}, 1, 4);
    for (int f = 1; f <= 4; ++f) {
        // Two channels per fixture: dimmers fall on 1, 3, 5 and 7, shutters on 2, 4, 6 and 8. The
        // checks on the running chase depend on this split.
        const int start = 2 * f - 1;
        m.fixtureStartChannel[size_t(f)] = int16_t(start);
        m.fixtureLightClass[size_t(f)] = 1;
        m.channelFixture[size_t(start)] = m.channelFixture[size_t(start + 1)] = int16_t(f);
        m.channelStrobeIntensityFlags[size_t(start)] = 1;
        m.channelStrobeRateFlags[size_t(start + 1)] = 1;
        m.channelStrobeHigh[size_t(start + 1)] = 255;
    }
    // A different level on each channel, 5 to 40, so that a level restored to the wrong channel
    // would show in the comparison at the end.
    for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = 5 * c;
    runningDesk::runTicks(s, 2);
    std::vector<int> before;
    for (int c = 1; c <= 8; ++c) before.push_back(d.level(c));
    ASSERT_EQ(before, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));

    QAction* entry = d.menu("Strobe Controller");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmStrobe* w = loadedForm<frmStrobe>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Strobe Controller"));
    // At the screen's right edge, under the fixture list, or as low as the
    // screen allows when the list reaches down to its bottom.
    const QWidget* list = miscGlobalFunctions::topLevelWindow(QStringLiteral("FixtureList"));
    ASSERT_NE(list, nullptr);
    const QRect screen = w->screen()->availableGeometry();
    // The integer division 100 / 15 gives 6, and `bottom()` is the last row inside the list's
    // frame, so the window starts 7 pixels below that row. The smaller value wins, which moves the
    // window up when it would run off the screen.
    EXPECT_EQ(w->pos().y(), std::min(list->frameGeometry().bottom() + 1 + 100 / 15,
                                     screen.y() + screen.height() - w->frameGeometry().height()));
    EXPECT_TRUE(screen.contains(w->frameGeometry()));

    // Blackout while strobing, full intensity, then the chase.
    QMouseEvent blackout(QEvent::MouseButtonPress, QPointF(1, 1), w->blackOutLabel->mapToGlobal(QPointF(1, 1)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->blackOutLabel, &blackout);
    w->intensity->setValue(255);
    // A press and release together switch the strobe on; the same pair further down switches it
    // off.
    click(w->StrobeButton[0], Qt::LeftButton, true);
    click(w->StrobeButton[0], Qt::LeftButton, false);
    // The test fires this timer by hand, so the chase moves only where the loop says.
    auto& chaseTimer = static_cast<FakeTickTimer&>(w->engine.timer());
    ASSERT_TRUE(chaseTimer.enabled());
    // The rate runs (the console's default kind): intensities held at full, one shutter at a time at full rate.
    std::set<int> lit;
    for (int i = 0; i < 12; ++i) {
        // The chase step comes first and the tick then carries its levels to the port; the other
        // way round, the port would still show the step before.
        chaseTimer.fire();
        runningDesk::runTicks(s, 1);
        int atFull = 0;
        for (int c : {2, 4, 6, 8})
            if (d.level(c) == 255) lit.insert(c), ++atFull;
        // At most one, not exactly one: a step with no shutter at 255 is accepted here, and the
        // set checked after the loop proves that each of the four had its turn.
        EXPECT_LE(atFull, 1) << "tick " << i;
        // Channel 3 is the second fixture's dimmer, lifted from 15 to full for as long as the
        // chase runs.
        EXPECT_EQ(d.level(3), 255);
    }
    EXPECT_EQ(lit, (std::set<int>{2, 4, 6, 8}));

    click(w->StrobeButton[0], Qt::LeftButton, true);
    click(w->StrobeButton[0], Qt::LeftButton, false);
    EXPECT_FALSE(chaseTimer.enabled());
    runningDesk::runTicks(s, 2);
    std::vector<int> after;
    for (int c = 1; c <= 8; ++c) after.push_back(d.level(c));
    EXPECT_EQ(after, before);

    // The console's Space strobes while held.
    s.console().Keyshortcuts(32, 0);
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(1), 255);
    s.console().keyshortcutsup(32, 0);
    runningDesk::runTicks(s, 1);
    // Back to 5, the level channel 1 was given before any strobing.
    EXPECT_EQ(d.level(1), 5);
}

TEST(ColourChase, ResetStrobeMinimumsFromPreferencesAsksFirst) {
    Desk d;
    Shell& s = *d.s;
    d.menu("Strobe Controller")->trigger();
    frmStrobe* w = loadedForm<frmStrobe>();
    ASSERT_NE(w, nullptr);
    // Minimums made by the right press on the sliders, confirmed.
    d.prompts().answers = {msgBox::OK, msgBox::OK};
    // The sliders are moved first, because the two calls below turn their present positions into
    // the minimums.
    w->rate->setValue(60);
    w->intensity->setValue(80);
    w->engine.setSliderMinimum(false);
    w->engine.setSliderMinimum(true);
    ASSERT_EQ(w->rate->minimum(), 60);
    ASSERT_EQ(w->intensity->minimum(), 80);
    // Cleared after the minimums are made, so that a set flag later can only come from the reset.
    s.state.showChanged = false;

    QAction* entry = d.menu("Reset Strobe Minimums");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    // Cancel has to come before OK: once the minimums are 0, a Cancel that wrongly reset them
    // could not be told from one that left them alone.
    for (const bool ok : {false, true}) {
        entry->trigger();
        DialogConfirm* confirm = loadedForm<DialogConfirm>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(confirm->isVisible());
        EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Strobe Control"));
        EXPECT_EQ(confirm->Dialoglabel->text(),
                  QStringLiteral("Are you sure you want to reset both Intensity and Rate Minimums to 0"));
        (ok ? confirm->OKButton : confirm->CancelButton)->click();
        // Rate first, then intensity: 60 and 80 after Cancel, 0 and 0 after OK.
        const int expected[2] = {ok ? 0 : 60, ok ? 0 : 80};
        EXPECT_EQ(w->rate->minimum(), expected[0]) << ok;
        EXPECT_EQ(w->intensity->minimum(), expected[1]) << ok;
        // The minimums live in the show's tables as well as on the sliders, and both must agree
        // after either answer.
        EXPECT_EQ(s.state.tables.strobeRateMinimum, expected[0]) << ok;
        EXPECT_EQ(s.state.tables.strobeIntensityMinimum, expected[1]) << ok;
        EXPECT_EQ(s.state.showChanged, ok);
    }
}

TEST(ColourChase, FogBurstFromTheFogWindowAndTheInsertKey) {
    Desk d;
    Shell& s = *d.s;
    ChannelModel& m = s.state;
    patchFixtures(m, 1, QStringLiteral("Hazer"), {QStringLiteral("haze"), QStringLiteral("haze fan")}, 20, 1);
    m.fixtureStartChannel[1] = 20;
    m.fixtureLightClass[1] = 1;
    // The hazer starts at channel 20, so its haze is on 20 and its fan on 21.
    m.fixtureFogChannel[1] = 20;
    m.fixtureHazeFanChannel[1] = 21;

    QAction* entry = d.menu("Fog Controller");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QApplication::processEvents();
    frmFogControl* w = loadedForm<frmFogControl>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->sldrFogIntensity->setValue(200);
    w->sldrFanSpeed->setValue(60);

    click(w->cmdFogIt, Qt::LeftButton, true);
    // The tick runs between press and release, so the port shows the levels while the button is
    // down.
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(20), 200);
    EXPECT_EQ(d.level(21), 60);
    click(w->cmdFogIt, Qt::LeftButton, false);
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(20), 0);

    // Insert on the console fogs while held.
    s.console().Keyshortcuts(45, 0);
    runningDesk::runTicks(s, 1);
    // The key takes its level from the window's intensity slider, still at 200.
    EXPECT_EQ(d.level(20), 200);
    s.console().keyshortcutsup(45, 0);
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(20), 0);

    // A timed burst.
    w->cmdEnableFogTimer->click();
    auto& fogTimer = static_cast<FakeTickTimer&>(w->engine.timer());
    // The clock is moved on 500 ms before the timer fires, so that the time has already passed
    // when the tick is handled.
    static_cast<FakeClock&>(s.clock()).ms += 500;
    fogTimer.fire();
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(20), 200);
    // A second click on the same button ends the timed fog, and the next tick brings the channel
    // back to 0.
    w->cmdEnableFogTimer->click();
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(d.level(20), 0);
}
