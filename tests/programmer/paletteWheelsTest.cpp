// The attribute wheels on the palette window, offscreen: the Faders tab
// builds them for the selection, the operator's clicks reach the channels,
// another tab takes them away, and the page passes the layout check.

#include "programmerDesk.h"

#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/colourPictures.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/colourPicture.h"
#include "programmer/ui/encoderStrip.h"
#include "programmer/ui/frmProperties.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/ui/windowRegistry.h"
#include "support/ui/supportServiceImpl.h"
#include "support/layoutCheck.h"
#include "support/mouseInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using mouseInput::send;

struct PaletteDesk : programmerTest::Desk {
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    PaletteProgrammer* live = nullptr;
    PaletteDesk() {
        // The wheel reaches the window through the support subsystem's hook.
        ts.get().provide<SupportService>(std::make_unique<SupportServiceImpl>());
        attachLiveControls(ts.get());
        live = static_cast<PaletteProgrammer*>(service.liveControls());
        profile(1, {{"dimmer", {{"Closed", 0, 9}, {"Open", 10, 255}}}, {"pan", {}}, {"tilt", {}}, {"gobo1 rotation", {}}});
        profile(2, {{"red", {}}, {"green", {}}, {"blue", {}}});
        patch(1, 1, 1);
        patch(2, 20, 1);
        patch(3, 40, 2);
        roleResolution::getFixtureDimmersandFoggers();
        service.regeneratePalettes();
    }
    frmPalettes& window() {
        service.showPalettes();
        return *service.loadedWindow();
    }
};

void notch(QWidget* w, int rotation, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, rotation), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void move(QWidget* w, Qt::MouseButtons held = Qt::NoButton, QPoint at = QPoint(2, 2)) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    send(w, QEvent::MouseButtonPress, button);
    send(w, QEvent::MouseButtonRelease, button);
}

} // namespace

TEST(PaletteWheels, TheFadersTabShowsAWheelPerChannelAndTheirClicksReachTheChannels) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    ASSERT_NE(d.live, nullptr);
    d.select({1, 2, 3});
    w.tabButtons[frmPalettes::fadersTab]->click();
    EXPECT_EQ(w.paletteCurrentlyActive, "Faders");
    EXPECT_EQ(d.service.currentTypeName(), "Faders");
    ASSERT_EQ(d.live->bank().count(), 7);
    Wheel* dimmer = d.live->wheelWidget(1);
    ASSERT_NE(dimmer, nullptr);
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_EQ(dimmer->parentWidget(), w.page);
    EXPECT_EQ(dimmer->ButtonPlus1->text(), "dimmer");
    EXPECT_EQ(d.live->wheelWidget(4)->ButtonPlus1->text(), "gobo1 rotation");

    click(dimmer->LBL255);
    EXPECT_EQ(d.level(1), 255);
    EXPECT_EQ(d.level(20), 255) << "the second head's dimmer follows";
    EXPECT_EQ(dimmer->lblValue->text(), "255");
    EXPECT_EQ(dimmer->lblChannel->text(), "Open");
    EXPECT_EQ(d.plays.aliases.last(), "Fader : dimmer|1|fader");

    // The tick brings a wheel to a level a playback set.
    d.m.channelOutput[41] = 77;
    d.service.updateDMXValueDisplay(false);
    EXPECT_EQ(d.live->wheelWidget(6)->lblValue->text(), "77");

    // A new selection rebuilds the bank; another tab clears it.
    d.select({3});
    d.service.refreshButtons();
    EXPECT_EQ(d.live->bank().count(), 3);
    w.tabButtons[1]->click();
    EXPECT_EQ(d.live->bank().count(), 0);
    EXPECT_EQ(d.live->wheelWidget(1), nullptr);
    d.m.channelOutput[41] = 5;
    d.service.updateDMXValueDisplay(false); // nothing to follow off the Faders page
}

// Counts the style changes a widget goes through.
struct StyleChanges : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++count;
        return false;
    }
};

TEST(PaletteWheels, TheTickRestylesAWheelOnlyWhenItsLookChanges) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1});
    w.tabButtons[frmPalettes::fadersTab]->click();
    Wheel* dimmer = d.live->wheelWidget(1);
    ASSERT_NE(dimmer, nullptr);
    StyleChanges label, button;
    dimmer->lblChannel->installEventFilter(&label);
    dimmer->ButtonPlus1->installEventFilter(&button);
    for (int level : {100, 120, 5}) {
        d.m.channelOutput[1] = level;
        d.service.updateDMXValueDisplay(false);
        EXPECT_EQ(dimmer->lblValue->text(), QString::number(level));
    }
    EXPECT_EQ(dimmer->lblChannel->text(), "Closed");
    EXPECT_EQ(label.count, 0);
    EXPECT_EQ(button.count, 0);
    // A range limit shows the label in yellow.
    d.live->bank().wheel(1)->updateMinMax(10, 255);
    EXPECT_GT(label.count, 0);
    EXPECT_TRUE(dimmer->lblChannel->styleSheet().contains("#ffff00")) << dimmer->lblChannel->styleSheet().toStdString();
}

TEST(PaletteWheels, HoldingTheFaderStepsOnTheTimerAndOffWithTheRightButtonFreesTheChannel) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({3});
    w.tabButtons[frmPalettes::fadersTab]->click();
    Wheel* red = d.live->wheelWidget(1);
    ASSERT_NE(red, nullptr);
    FakeTickTimer* timer = nullptr;
    for (FakeTickTimer* t : d.ts.timers().created)
        if (&red->engine().tmrScroll() == t) timer = t;
    ASSERT_NE(timer, nullptr);
    send(red->frmFader, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 2));
    timer->fire();
    timer->fire();
    EXPECT_EQ(d.level(40), 2);
    send(red->frmFader, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 2));
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(d.m.channelOwner[40], 1);
    click(red->LBL0, Qt::RightButton);
    EXPECT_EQ(d.level(40), 0);
    EXPECT_EQ(d.m.channelOwner[40], 0);
}

TEST(PaletteWheels, TheFadersPageKeepsItsLayoutAt9And14Points) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1, 3});
    w.resize(900, 700);
    w.tabButtons[frmPalettes::fadersTab]->click();
    for (const int points : {9, 14}) {
        layoutCheck::problemsAtFontSize(w, points);
        w.tabButtons[frmPalettes::fadersTab]->click(); // the bank is built for the font shown
        EXPECT_EQ(layoutCheck::problems(w).join(QLatin1Char('\n')).toStdString(), "") << points << " pt";
        EXPECT_EQ(d.live->bank().count(), 7);
    }
}

TEST(PaletteWheels, TheEncoderStripFollowsTheCategoryPageAndItsEntryBoxSetsTheChannels) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    EncoderStrip& strip = *d.live->encoders();
    d.select({1, 2});
    w.tabButtons[2]->click(); // Shutter
    ASSERT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.bank.encoderNames[5], "dimmer");
    EXPECT_EQ(strip.bank.tags[5], "0");
    EXPECT_EQ(strip.bank.tags[0], "") << "no shutter channel";

    // A double-click opens the box on the dimmer; Enter sets both heads.
    const QPointF at(3, 3);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, strip.oneWheel[5]->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(strip.oneWheel[5], &dbl);
    ASSERT_TRUE(strip.txtDirectWheelValue->isVisible());
    strip.txtDirectWheelValue->setText("300");
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(strip.txtDirectWheelValue, &enter);
    EXPECT_FALSE(strip.txtDirectWheelValue->isVisible());
    EXPECT_EQ(strip.bank.tags[5], "255");
    EXPECT_EQ(d.level(1), 255);
    EXPECT_EQ(d.level(20), 255);

    // A notch towards the operator over the dimmer encoder (stamped by the pointer) lowers it one step.
    move(strip.oneWheel[5]);
    notch(strip.oneWheel[5], -120);
    EXPECT_EQ(strip.bank.tags[5], "254");
    EXPECT_EQ(d.level(20), 254);

    // The Faders and Matrix tabs hide the strip.
    w.tabButtons[frmPalettes::fadersTab]->click();
    EXPECT_FALSE(strip.isVisible());
    w.tabButtons[13]->click();
    EXPECT_FALSE(strip.isVisible());
}

TEST(PaletteWheels, AReleaseOnAPresetPagesButtonMapsTheEncoderStripAnew) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    EncoderStrip& strip = *d.live->encoders();
    d.select({1, 2});
    w.tabButtons[2]->click(); // Shutter
    ASSERT_EQ(strip.bank.tags[5], "0");
    d.m.channelOutput[20] = 77; // the dimmer of the highest selected head, moved by the press
    w.imgProperty_MouseUp(0, Qt::LeftButton);
    EXPECT_EQ(strip.bank.tags[5], "77");
    EXPECT_TRUE(strip.isVisible());
}

TEST(PaletteWheels, NotchesGoToTheHoveredWheelOrTheFineAdjustSliderElseToThePage) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1});
    w.tabButtons[8]->click(); // Groups: no wheels, no slider
    const QString title = w.windowTitle();
    notch(w.page, 120);
    notch(w.page, -120);
    EXPECT_EQ(w.windowTitle(), title) << "the notches scroll the page; the window keeps its title";

    w.tabButtons[frmPalettes::fadersTab]->click();
    Wheel* pan = d.live->wheelWidget(2);
    ASSERT_NE(pan, nullptr);
    d.m.channelOutput[2] = 100;
    d.service.updateDMXValueDisplay(false);
    move(pan->frmFader); // hovered
    notch(w.page, -120);
    EXPECT_EQ(d.level(2), 99);
    notch(pan, 120);
    notch(pan, 120);
    EXPECT_EQ(d.level(2), 101);
    EXPECT_EQ(pan->lblValue->text(), "101");
}

TEST(PaletteWheels, ThePropertyButtonOpensThePickerAndAnItemLimitsTheWheel) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2});
    w.tabButtons[frmPalettes::fadersTab]->click();
    Wheel* dimmer = d.live->wheelWidget(1);
    send(dimmer->ButtonPlus1, QEvent::MouseButtonPress, Qt::LeftButton);
    frmProperties* picker = loadedForm<frmProperties>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), "dimmer");
    ASSERT_EQ(picker->imgProperty.size(), 3u) << "Closed, Open and the FX item";
    EXPECT_EQ(picker->imgProperty[1]->text(), "Open");
    click(picker->imgProperty[1]);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(d.level(1), 10);
    EXPECT_EQ(d.level(20), 10);
    EXPECT_EQ(dimmer->engine().minValue, 10);
    EXPECT_EQ(dimmer->lblValue->text(), "10");
}

TEST(PaletteWheels, TheColourPicturePicksOntoTheSelectionAndCyclesItsPictures) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    w.resize(1000, 600);
    d.select({3});
    w.tabButtons[0]->click();
    ColourPicture* picture = d.live->colourPicture();
    ASSERT_TRUE(picture->isVisible());
    EXPECT_EQ(d.live->btnChangeColorMode()->text(), "Normal");
    for (const char* next : {"RGB", "Rosco", "Lee", "Normal"}) {
        d.live->btnChangeColorMode()->click();
        EXPECT_EQ(d.live->btnChangeColorMode()->text(), next);
    }
    d.live->btnChangeColorMode()->click(); // RGB
    // The middle of the first swatch is red; a press there recalls it on the par.
    const QSize native = colourPictures::pictureSize(colourPictures::rgb);
    const int x = (colourPictures::swatchLeft(colourPictures::rgb, 0) + 45) * picture->width() / native.width();
    const int y = 90 * picture->height() / native.height();
    send(picture, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(x, y));
    EXPECT_EQ(d.level(40), 255);
    EXPECT_EQ(d.level(41), 0);
    EXPECT_TRUE(picture->Shape1->isVisible());
    send(picture, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(x, y));
    EXPECT_EQ(d.plays.aliases.last(), "255|1|color");
    // A cancelled colour dialog changes nothing; a chosen one is recalled.
    d.m.channelOutput[40] = 3;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(x, y), picture->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &dbl);
    EXPECT_EQ(d.level(40), 3);
    d.ts.prompts().colours.push_back(65280);
    QApplication::sendEvent(picture, &dbl);
    EXPECT_EQ(d.level(41), 255);
    EXPECT_EQ(d.level(40), 0);

    w.tabButtons[1]->click();
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(d.live->btnChangeColorMode()->isVisible());
}

TEST(PaletteWheels, TheColourAndShutterPagesWithTheirLiveControlsKeepTheirLayoutAt9And14Points) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1, 3});
    for (const int tab : {0, 2}) {
        w.tabButtons[size_t(tab)]->click();
        for (const int points : {9, 14}) {
            layoutCheck::problemsAtFontSize(w, points);
            w.tabButtons[size_t(tab)]->click(); // laid out again for the font shown
            EXPECT_EQ(layoutCheck::problems(w).join(QLatin1Char('\n')).toStdString(), "") << tab << " " << points << " pt";
        }
    }
}

namespace {

// A control wing on the palette window in programming mode: every lamp is
// recorded as "91 5A 7F" (status, note, velocity).
struct Wing : ControlService {
    bool controlWingAttached() override { return true; }
    // The sends take the MIDI channel index; the lamp is written as the wire's bytes.
    void sendWingNoteOn(int32_t channel, int32_t n, int32_t v) override { lamp(0x90 + channel, n, v); }
    void sendWingNoteOff(int32_t channel, int32_t n, int32_t v) override { lamp(0x80 + channel, n, v); }
    void lamp(int32_t s, int32_t n, int32_t v) {
        lamps << QStringLiteral("%1 %2 %3")
                     .arg(s, 2, 16, QLatin1Char('0'))
                     .arg(n, 2, 16, QLatin1Char('0'))
                     .arg(v, 2, 16, QLatin1Char('0'))
                     .toUpper();
    }
    // The keys above the pads lit with velocity 127 on channel 2, in order.
    QList<int> litOnChannel2() const {
        QList<int> out;
        for (const QString& l : lamps) {
            const int note = l.mid(3, 2).toInt(nullptr, 16);
            if (l.startsWith(QLatin1String("91 ")) && l.endsWith(QLatin1String(" 7F")) && note >= 16) out << note;
        }
        return out;
    }
    QStringList lamps;
};

struct Programming : MastersService {
    bool programingMode() override { return true; }
};

struct WingDesk : PaletteDesk {
    Wing& wing = ts.get().provide<ControlService>(std::make_unique<Wing>());
    WingDesk() { ts.get().provide<MastersService>(std::make_unique<Programming>()); }
    bool key(int note, int velocity = 127) {
        return service.recieveMidiNote(QStringLiteral("1"), QString::number(note), QString::number(velocity));
    }
};

} // namespace

TEST(PaletteWing, StripKeysTurnTheEncodersOfAnAttributePageAndTheCursorKeysPanAndTilt) {
    WingDesk d;
    frmPalettes& w = d.window();
    EncoderStrip& strip = *d.live->encoders();
    d.select({1, 2});
    w.tabButtons[2]->click(); // Shutter: encoder 5 is the dimmer, 0 has no channel
    ASSERT_EQ(strip.bank.tags[5], "0");

    // Strip 6's next key (76) raises encoder 5 one step on both heads; its
    // previous key (75) lowers it and stops at 0.
    EXPECT_TRUE(d.key(76));
    EXPECT_EQ(strip.bank.tags[5], "1");
    EXPECT_EQ(d.level(1), 1);
    EXPECT_EQ(d.level(20), 1);
    EXPECT_TRUE(d.key(75));
    EXPECT_TRUE(d.key(75));
    EXPECT_EQ(strip.bank.tags[5], "0");
    EXPECT_EQ(d.level(1), 0);
    EXPECT_FALSE(d.key(76, 1)) << "velocity 1 is no press";
    EXPECT_FALSE(d.key(77)) << "the pause key does nothing here";
    EXPECT_EQ(strip.bank.tags[5], "0");
    EXPECT_TRUE(d.key(51));
    EXPECT_EQ(strip.bank.tags[0], "") << "an encoder without a channel stays without";

    // With shift the step fans the dimmers apart instead of setting them alike.
    d.key(47);
    EXPECT_TRUE(d.key(76));
    d.key(47, 0);
    EXPECT_EQ(strip.bank.tags[5], "1");
    EXPECT_EQ(d.level(1), 2);
    EXPECT_EQ(d.level(20), 3);

    // The cursor keys turn pan (91 down, 92 up) and tilt (94 down, 95 up)...
    for (const int note : {92, 92, 91, 95}) EXPECT_TRUE(d.key(note)) << note;
    EXPECT_EQ(d.level(2), 1);
    EXPECT_EQ(d.level(21), 1);
    EXPECT_EQ(d.level(3), 1);
    // ...unless the main window's wheel mode has them.
    d.console.wheelMode = true;
    EXPECT_FALSE(d.key(92));
    EXPECT_EQ(d.level(2), 1);
}

TEST(PaletteWing, OnTheFadersPageTheStripKeysWorkTheWheelsOfTheChosenBank) {
    WingDesk d;
    // A third profile of six channels: thirteen wheels for fixtures 1, 3 and 4.
    d.profile(3, {{"zoom", {}}, {"focus", {}}, {"iris", {}}, {"frost", {}}, {"prism", {}}, {"strobe rate", {}}});
    d.patch(4, 60, 3);
    frmPalettes& w = d.window();
    d.select({1, 2, 3, 4});
    d.console.wheelMode = true;
    w.tabButtons[frmPalettes::fadersTab]->click();
    ASSERT_EQ(d.live->bank().count(), 13);
    EXPECT_FALSE(d.console.wheelMode) << "the Faders tab takes the cursor keys back";
    ASSERT_EQ(d.live->bankNumbers().size(), 8u);
    EXPECT_EQ(d.live->bankNumbers()[0]->text(), "1");

    // Strip 1: next raises the dimmer wheel (the other head follows), previous lowers it.
    EXPECT_TRUE(d.key(51));
    EXPECT_TRUE(d.key(51));
    EXPECT_TRUE(d.key(50));
    EXPECT_EQ(d.level(1), 1);
    EXPECT_EQ(d.level(20), 1);

    // Bank key 115 on release: bank 2 (wheels 9..13, numbered 1..5), only 115 lit of the three.
    d.wing.lamps.clear();
    EXPECT_FALSE(d.key(115)) << "the press is not the bank key's";
    EXPECT_TRUE(d.key(115, 0));
    for (const char* lamp : {"81 72 00", "81 74 00", "91 73 7F"}) EXPECT_TRUE(d.wing.lamps.contains(lamp)) << lamp;
    EXPECT_FALSE(d.wing.lamps.contains("91 72 7F"));
    ASSERT_EQ(d.live->bankNumbers().size(), 5u);
    const Wheel* ninth = d.live->wheelWidget(9);
    EXPECT_NEAR(d.live->bankNumbers()[0]->x() + d.live->bankNumbers()[0]->width() / 2, ninth->x() + ninth->width() / 2, 1);

    // Strip 3's pause key (62) steps wheel 11 (frost, channel 63): 40 -> 127 -> 255 -> off and free.
    Wheel* frost = d.live->wheelWidget(11);
    frost->engine().updateValue(40);
    for (const int expected : {127, 255, 0}) {
        EXPECT_TRUE(d.key(62));
        EXPECT_EQ(d.level(63), expected);
    }
    EXPECT_EQ(d.m.channelOwner[63], 0);
    EXPECT_TRUE(d.key(87)) << "strip 8 has no wheel in this bank: nothing happens";

    // The bank keys belong to the Faders page; back there the first bank is chosen again.
    w.tabButtons[1]->click();
    EXPECT_FALSE(d.key(116, 0));
    w.tabButtons[frmPalettes::fadersTab]->click();
    EXPECT_EQ(w.faderBank, 1);
    EXPECT_EQ(d.live->bankNumbers().size(), 8u);
}

TEST(PaletteWing, TheModeLampsShowPresetPagesAndThePositionPad) {
    WingDesk d;
    frmPalettes& w = d.window();
    d.select({1});
    const QList<int> pauseKeys = {52, 57, 62, 67, 72, 77, 82, 87};
    struct Case {
        const char* what;
        std::function<void()> act;
        QList<int> lit;
    };
    const std::vector<Case> cases = {
        {"a preset page", [&] { w.tabButtons[1]->click(); }, {90}},
        {"the groups page", [&] { w.tabButtons[8]->click(); }, {90}},
        {"the Position pad", [&] { w.tabButtons[frmPalettes::fadersTab + 1]->click(); }, QList<int>{93, 96} + pauseKeys},
        {"the main window's wheel mode on the Position pad",
         [&] {
             d.console.wheelMode = true;
             d.service.showActiveWheels(QString());
         },
         QList<int>{93, 96} + pauseKeys},
        {"the Faders page", [&] { w.tabButtons[frmPalettes::fadersTab]->click(); }, {}},
    };
    for (const Case& c : cases) {
        d.wing.lamps.clear();
        c.act();
        EXPECT_EQ(d.wing.litOnChannel2(), c.lit) << c.what;
        for (const int n : {90, 93, 96}) {
            if (c.lit.contains(n)) continue;
            EXPECT_TRUE(d.wing.lamps.contains(QStringLiteral("81 %1 00").arg(n, 2, 16).toUpper())) << c.what << " " << n;
        }
    }
}
