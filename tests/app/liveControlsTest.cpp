// The live controls through the running console: the palette window opened
// from the main window, two moving heads and an RGB par selected, the
// Faders tab's wheels set levels that reach a USB-to-DMX interface.

#include "app/console.h"
#include "effects/ui/ShapeGeneratorWin.h"
#include "runningDesk.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/colourPictures.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/colourPicture.h"
#include "programmer/ui/encoderStrip.h"
#include "programmer/ui/frmProperties.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/effectsService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/showService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QKeyEvent>
#include <QComboBox>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>


// The running console with a saved show: an RGB par at 1 and two moving heads from 20.
class LiveControls : public ::testing::Test {
protected:
    void SetUp() override {
        c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Live.YCF")));
        Shell& s = c->shell();
        par = runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 1);
        head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 2);
        ASSERT_EQ(s.state.fixtureCount, 3);
        s.playback().clkAddPlaybackControl(1, false, true, false);
        s.state.currentPlayback = 1;
        for (const int32_t f : {par, head, head + 1}) s.patch().setSelected(f, true);
    }
    // Opens the palette window from the main window's menu.
    frmPalettes& openPalette() {
        QAction* entry = c->mainWindow().menuEntry(QStringLiteral("Palettes"));
        EXPECT_TRUE(entry && entry->isEnabled());
        if (entry) entry->trigger();
        QApplication::processEvents();
        return *loadedForm<frmPalettes>();
    }
    PaletteProgrammer& live() {
        return *static_cast<PaletteProgrammer*>(
            dynamic_cast<PaletteWindowService&>(c->shell().presets()).liveControls());
    }
    int32_t start(int32_t f) { return c->shell().state.fixtureStartChannel[size_t(f)]; }
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c;
    int32_t par = 0, head = 0;
};

TEST_F(LiveControls, AWheelOnTheFadersPageSetsEverySelectedHeadAtTheInterface) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    frmPalettes& palette = openPalette();
    palette.tabButtons[frmPalettes::fadersTab]->click();
    ASSERT_GT(live().bank().count(), 0);

    // The first head's dimmer wheel: Full, then two notches down.
    int dimmer = 0;
    for (int i = 1; i <= live().bank().count(); ++i)
        if (live().bank().wheel(i)->myFixtureNumber == head && live().bank().wheel(i)->channelName == "dimmer") dimmer = i;
    ASSERT_GT(dimmer, 0);
    runningDesk::click(live().wheelWidget(dimmer)->LBL255, QPoint(2, 2));
    const int32_t channel = live().bank().wheel(dimmer)->myChannelNumber;
    const int32_t other = channel - start(head) + start(head + 1);
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, channel), 255);
    EXPECT_EQ(runningDesk::lastLevel(port, other), 255) << "the second head follows";
    live().bank().faderMouseMove(dimmer);
    live().bank().stepWheelUnderPointer(-120);
    live().bank().stepWheelUnderPointer(-120);
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, channel), 253);
    EXPECT_EQ(runningDesk::lastLevel(port, other), 253);
    EXPECT_EQ(live().wheelWidget(dimmer)->lblValue->text(), "253");

    // The par's red wheel.
    runningDesk::click(live().wheelWidget(1)->LBL255, QPoint(2, 2));
    ASSERT_EQ(live().bank().wheel(1)->channelName, "red");
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, start(par)), 255);
}

TEST_F(LiveControls, MouseWheelNotchesOverThePaletteStepTheHoveredWheelAndLeaveThePageWhereItIs) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    frmPalettes& palette = openPalette();
    palette.tabButtons[frmPalettes::fadersTab]->click();
    ASSERT_GT(live().bank().count(), 0);
    runningDesk::click(live().wheelWidget(1)->LBL255, QPoint(2, 2));
    ASSERT_EQ(live().bank().wheel(1)->channelName, "red");
    // Small enough for the page to scroll, and scrolled a little.
    palette.resize(360, 260);
    QApplication::processEvents();
    QScrollBar* bar = palette.scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(10);
    QWidget* fader = live().wheelWidget(1)->frmFader;
    QMouseEvent hover(QEvent::MouseMove, QPointF(2, 2), fader->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(fader, &hover);
    for (int i = 0; i < 2; ++i) { // two notches towards the operator, over the page
        QWheelEvent towards(QPointF(2, 2), palette.page->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(palette.page, &towards);
    }
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, start(par)), 253);
    EXPECT_EQ(bar->value(), 10) << "the window kept the notches: its page did not scroll";
}

TEST_F(LiveControls, AnEncoderAndAColourPickSetTheSelectionAtTheInterface) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    frmPalettes& palette = openPalette();
    palette.tabButtons[3]->click(); // Beam...: encoder 0 is the dimmer
    EncoderStrip& strip = *live().encoders();
    ASSERT_TRUE(strip.isVisible());
    ASSERT_EQ(strip.bank.encoderNames[0], "dimmer");
    ASSERT_EQ(strip.bank.tags[0], "0");
    strip.bank.tags[0] = "120";
    strip.bank.encoderLastDelta = 120; // what a notch away from the operator leaves
    strip.oneWheel_MouseMove(0, 0);    // one step up
    runningDesk::runTicks(s, 3);
    const int32_t dimmer = start(head) + 4;
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer), 121);
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer + 8), 121) << "the second head";

    // The Color page's RGB picture: the blue swatch onto the par.
    palette.tabButtons[0]->click();
    live().btnChangeColorMode()->click();
    ColourPicture& picture = *live().colourPicture();
    ASSERT_TRUE(picture.isVisible());
    const QSize native = colourPictures::pictureSize(colourPictures::rgb);
    const int x = (colourPictures::swatchLeft(colourPictures::rgb, 8) + 45) * picture.width() / native.width();
    const int y = 90 * picture.height() / native.height();
    picture.CheckColor(x, y);
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, start(par)), 0);
    EXPECT_EQ(runningDesk::lastLevel(port, start(par) + 2), 255);
}

TEST_F(LiveControls, TheColourPagesEncodersFollowTheLevelsWhoeverSetsThemOnTheNextTick) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    frmPalettes& palette = openPalette();
    palette.tabButtons[0]->click(); // Color: encoders 0..2 are red, green and blue
    EncoderStrip& strip = *live().encoders();
    ASSERT_TRUE(strip.isVisible());
    ASSERT_EQ(strip.bank.encoderNames[0], "red");
    runningDesk::runTicks(s, 1);
    ASSERT_EQ(strip.bank.tags[2], "0");
    auto shown = [&] { return QStringList{strip.bank.tags[0], strip.bank.tags[1], strip.bank.tags[2]}; };
    auto sent = [&] {
        QStringList out;
        for (int k = 0; k < 3; ++k) out << QString::number(runningDesk::lastLevel(port, start(par) + k));
        return out;
    };
    ColourPicture& picture = *live().colourPicture();
    const std::vector<std::pair<const char*, std::function<void()>>> sources = {
        {"the colour picture", [&] { picture.CheckColor(picture.width() / 3, picture.height() / 2); }},
        {"a colour recalled as a preset", [&] {
             QString blue = QString::number(16711680);
             s.presets().executePreset(blue, -1, false);
         }},
    };
    for (const auto& [what, set] : sources) {
        const QStringList before = shown();
        set();
        runningDesk::runTicks(s, 1);
        EXPECT_NE(sent(), before) << what << ": the look changed";
        EXPECT_EQ(shown(), sent()) << what;
    }
}

// The palette window is hidden in playback mode and hears no selection change
// then. A selection changed there is the palette's when programming mode
// shows it again: the Faders page's wheels and the preset pages act on and
// offer what suits the fixtures now selected, not those selected before.
TEST_F(LiveControls, ASelectionChangedInPlaybackModeIsThePalettesWhenProgrammingModeComesBack) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    // As every selection road ends: the selection, then the palette told.
    auto select = [&](const std::vector<int32_t>& fixtures) {
        s.patch().selectFixtures(fixtures, false);
        s.presetsPaletteWindow().refreshButtons();
    };
    select({par});
    frmPalettes& palette = openPalette();
    auto selectInPlaybackMode = [&](const std::vector<int32_t>& fixtures) {
        s.masters().cmdPlaybackMode_Click();
        QApplication::processEvents();
        ASSERT_FALSE(palette.isVisible());
        select(fixtures);
        s.masters().cmdProgramingMode_Click();
        QApplication::processEvents();
        ASSERT_TRUE(palette.isVisible());
    };
    const int32_t parRed = start(par);

    // The Faders page: the par's wheels; the head chosen in playback mode.
    palette.tabButtons[frmPalettes::fadersTab]->click();
    ASSERT_GT(live().bank().count(), 0);
    ASSERT_EQ(live().bank().wheel(1)->myFixtureNumber, par);
    ASSERT_NO_FATAL_FAILURE(selectInPlaybackMode({head}));
    runningDesk::runTicks(s, 1);
    for (int i = 1; i <= live().bank().count(); ++i)
        EXPECT_EQ(live().bank().wheel(i)->myFixtureNumber, head) << "wheel " << i;
    ASSERT_NE(live().wheelWidget(1), nullptr);
    runningDesk::click(live().wheelWidget(1)->LBL255, QPoint(2, 2));
    runningDesk::runTicks(s, 3);
    EXPECT_EQ(runningDesk::lastLevel(port, parRed), 0) << "the par, no longer selected, stays dark";
    EXPECT_EQ(runningDesk::lastLevel(port, start(head)), 255) << "the head's first channel is set";

    // The preset pages: what the page offers for the par, then for the heads
    // chosen in playback mode, is what a fresh build of the page offers.
    auto offered = [&] {
        QStringList names;
        for (size_t i = 0; i < palette.presetButtons.size(); ++i)
            if (palette.presetButtons[i]->isVisible()) names << palette.model[i].presetName;
        return names.join(QLatin1Char('|')).toStdString();
    };
    for (const int tab : {0, 1}) { // Color, Gobo
        select({par});
        palette.tabButtons[size_t(tab)]->click();
        const std::string forThePar = offered();
        ASSERT_NO_FATAL_FAILURE(selectInPlaybackMode({head, head + 1}));
        const std::string shown = offered();
        palette.tabButtons[size_t(tab)]->click();
        const std::string forTheHeads = offered();
        EXPECT_NE(forTheHeads, forThePar) << "tab " << tab << ": the par and the heads have presets of their own";
        EXPECT_EQ(shown, forTheHeads) << "tab " << tab;
    }
}

// The FX item of a wheel's range picker opens the Advanced FX Tool loaded
// anew, from its defaults (what was typed into it before is gone), working
// on the wheel's channel type.
TEST_F(LiveControls, ThePickersFxItemOpensTheFxToolAnewOnTheWheelsChannelType) {
    Shell& s = c->shell();
    s.effectsFxTool().showShapeGenerator();
    ShapeGeneratorWin* before = loadedForm<ShapeGeneratorWin>();
    ASSERT_NE(before, nullptr);
    // The operator types a step offset and a rotation into the tool.
    for (const auto& [field, key, text] :
         {std::tuple{before->ShiftTxt, Qt::Key_7, "7"}, std::tuple{before->RotateTXT, Qt::Key_9, "9"}}) {
        field->setFocus();
        field->selectAll();
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(field, &typed);
    }
    ASSERT_EQ(before->engine.fields.ShiftTxt, "7");
    before->hide();

    frmPalettes& palette = openPalette();
    palette.tabButtons[frmPalettes::fadersTab]->click();
    int dimmer = 0;
    for (int i = 1; i <= live().bank().count(); ++i)
        if (live().bank().wheel(i)->myFixtureNumber == head && live().bank().wheel(i)->channelName == "dimmer") dimmer = i;
    ASSERT_GT(dimmer, 0);
    QWidget* property = live().wheelWidget(dimmer)->ButtonPlus1;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), property->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(property, &press);
    frmProperties* picker = loadedForm<frmProperties>();
    ASSERT_TRUE(picker && picker->isVisible());
    ASSERT_FALSE(picker->items.empty());
    ASSERT_EQ(picker->items.back().tag, rangePicker::fxItem);
    runningDesk::click(picker->imgProperty.back(), QPoint(2, 2));
    EXPECT_FALSE(picker->isVisible());

    ShapeGeneratorWin* tool = loadedForm<ShapeGeneratorWin>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->ShiftTxt->text(), "1") << "the step offset typed before is back at its default";
    EXPECT_EQ(tool->RotateTXT->text(), "45");
    EXPECT_EQ(tool->Combo1->currentText(), "dimmer");
}
