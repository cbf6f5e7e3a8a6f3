// The control wing on the palette window's Joystick page, its keys arriving
// on a fake MIDI port through the control engine's dispatch: the page key
// opens the page and lights its lamps, the cursor and nudge keys move pan
// and tilt, the strip keys size the shape, step the shape list (behind the
// repeat filter), the step shift and the fixture offset within their
// bounds, and the init key with shift releases the selection.

#include "programmerDesk.h"

#include "control/controlEngine.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/mastersService.h"
#include "support/fakeMidiPorts.h"
#include "support/ui/supportServiceImpl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The top bar's mode: the wing's page keys switch to programming mode.
struct Mode : MastersService {
    bool programming = false;
    bool programingMode() override { return programming; }
    void cmdProgramingMode_Click() override { programming = true; }
};

// A 16-bit head (pan, pan fine, tilt, tilt fine, dimmer) at 1 and an 8-bit
// head (pan, tilt, dimmer) at 20, both selected; the wing plugged in.
struct WingDesk : programmerTest::Desk {
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    Mode& mode = ts.get().provide<MastersService>(std::make_unique<Mode>());
    ControlEngine& control = ts.get().provide<ControlService>(std::make_unique<ControlEngine>());
    FakeMidiPorts& ports = static_cast<FakeMidiPorts&>(*ts.get().midi());
    PaletteProgrammer* live = nullptr;

    WingDesk() {
        ts.get().provide<SupportService>(std::make_unique<SupportServiceImpl>());
        attachLiveControls(ts.get());
        live = static_cast<PaletteProgrammer*>(service.liveControls());
        profile(1, {{"pan", {}}, {"panfine", {}}, {"tilt", {}}, {"tiltfine", {}}, {"dimmer", {}}});
        profile(2, {{"pan", {}}, {"tilt", {}}, {"dimmer", {}}});
        patch(1, 1, 1);
        patch(2, 20, 2);
        for (int f : {1, 2}) roleResolution::findPanandTilt(f);
        select({1, 2});
        ports.inputs = ports.outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
        miscGlobalFunctions::writeIniValue(ts.get().iniFile(), QStringLiteral("Midi Input Device"),
                                           QStringLiteral("Device Name"), QStringLiteral("Disable MIDI Input"));
        control.initMidi();
        service.showPalettes();
    }
    frmPalettes& window() { return *service.loadedWindow(); }
    JoystickPage& page() { return *live->joystick(); }
    // A wing key pressed (or with velocity 0 released) on MIDI channel 1.
    void key(int note, int velocity = 127) { ports.receive(0x90, uint8_t(note), uint8_t(velocity)); }
    void press(int note, int times) {
        for (int i = 0; i < times; ++i) key(note);
    }
    // The messages sent to the wing since the last look, as "91 5D 7F".
    QStringList lamps() {
        const QStringList out = ports.sentText();
        ports.sent.clear();
        return out;
    }
    // The palette window's answer to a key, straight from its receiver.
    bool handled(int note, int velocity = 127) {
        return service.recieveMidiNote(QStringLiteral("1"), QString::number(note), QString::number(velocity));
    }
    // Opens the Joystick page with the wing's page key 28 (on its release).
    void openPad() {
        key(28);
        key(28, 0);
    }
};

} // namespace

TEST(JoystickWing, ThePageKeyOpensThePadAndTheCursorKeysStepPanAndTilt) {
    WingDesk d;
    d.m.channelOutput[1] = 128; // pan, fine 0
    d.m.channelOutput[20] = 128;
    d.m.channelOutput[3] = 100; // tilt
    d.lamps();
    d.openPad();
    ASSERT_TRUE(d.mode.programming) << "a page key switches to programming mode";
    ASSERT_EQ(d.window().markedTab(), frmPalettes::joystickTab);
    ASSERT_TRUE(d.live->joystickShown());
    const QStringList opened = d.lamps();
    // The page key lit, the step-size keys and the eight pause keys lit on channel 2.
    for (const char* lamp : {"90 1C 7F", "91 5D 7F", "91 60 7F", "91 34 7F", "91 57 7F"})
        EXPECT_TRUE(opened.contains(QLatin1String(lamp))) << lamp;
    EXPECT_FALSE(opened.contains(QStringLiteral("90 1B 7F"))) << "one page key lit";

    // Left at the step 255: the fine channel takes it; the 8-bit head's pan one level.
    const int records = d.console.autoRecords;
    d.key(91);
    EXPECT_EQ(d.level(2), 255);
    EXPECT_EQ(d.level(1), 128);
    EXPECT_EQ(d.level(20), 129);
    EXPECT_EQ(d.console.autoRecords, records + 1) << "each step is recorded live";
    EXPECT_TRUE(d.lamps().contains(QStringLiteral("90 5B 7F"))) << "the key echoed back";
    // Step key 93 moves the mark to 32: the fine channel carries into pan.
    d.key(93);
    EXPECT_EQ(d.live->pad().greenStep, 0);
    d.key(91);
    EXPECT_EQ(d.level(1), 129);
    EXPECT_EQ(d.level(2), 0);
    EXPECT_EQ(d.level(20), 130);
    // Up raises tilt; velocity 1 and releases are no presses.
    d.key(95);
    EXPECT_EQ(d.level(4), 32);
    d.key(95, 1);
    d.key(95, 0);
    EXPECT_EQ(d.level(4), 32);
    EXPECT_EQ(d.level(21), 1);

    // In a running playback the step is touched and kept in the playback.
    d.plays.running.insert(1);
    d.plays.calls.clear();
    d.key(92);
    EXPECT_EQ(d.m.channelTouched[1], 1);
    EXPECT_EQ(d.adjusts(), QStringList{QStringLiteral("adjust(1,1)")});
    EXPECT_EQ(d.level(20), 129);

    // The main window's wheel mode keeps the cursor keys off the pad.
    d.console.wheelMode = true;
    EXPECT_FALSE(d.handled(92));
    EXPECT_EQ(d.level(20), 129);
    d.console.wheelMode = false;
    EXPECT_TRUE(d.handled(92));
    EXPECT_EQ(d.level(20), 128);
}

TEST(JoystickWing, TheStripKeysNudgeSizeAndFanAndTheStepKeysCycle) {
    WingDesk d;
    d.m.channelOutput[20] = 128;
    d.m.channelOutput[21] = 128;
    d.openPad();
    JoystickPage& page = d.page();

    // Strip 3's previous / next keys nudge pan left / right, strip 4's tilt up / down, as the arrows do.
    const struct {
        int note, channel, level;
    } nudges[] = {{60, 20, 129}, {61, 20, 128}, {65, 21, 129}, {66, 21, 128}, {66, 21, 127}};
    for (const auto& n : nudges) {
        EXPECT_TRUE(d.handled(n.note)) << n.note;
        EXPECT_EQ(d.level(n.channel), n.level) << n.note;
    }
    for (bool red : d.live->pad().arrowRed) EXPECT_FALSE(red) << "the arrows are back at rest";
    for (bool held : d.live->pad().held) EXPECT_FALSE(held);

    // Strips 1 and 2 size the shape; the sliders follow and stop at their ends.
    d.key(51);
    d.key(55);
    EXPECT_EQ(page.sizeX->value(), 129);
    EXPECT_EQ(d.live->shapes().sizeX, 129);
    EXPECT_EQ(page.sizeY->value(), 126);
    page.sizeX->setValue(255);
    d.key(51);
    EXPECT_EQ(page.sizeX->value(), 255);
    EXPECT_EQ(d.live->shapes().sizeX, 255);

    // Notes 86 and 87 work the fan button; 93 and 96 step the step size round.
    d.key(86);
    d.key(87);
    EXPECT_EQ(page.FanButton->text(), "Fan Start");
    for (const int expected : {0, 1, 2}) {
        d.key(expected == 1 ? 96 : 93);
        EXPECT_EQ(d.live->pad().greenStep, expected);
    }
    // The strips' GO and pause keys are not the pad's.
    EXPECT_FALSE(d.handled(49));
    EXPECT_FALSE(d.handled(52));
}

TEST(JoystickWing, TheShapeListAndTheShapeBoxesStepBehindTheRepeatFilterWithinTheirBounds) {
    WingDesk d;
    d.openPad();
    JoystickPage& page = d.page();
    // Two presses the filter holds back; the third steps.
    auto thirdPress = [&](int note) {
        EXPECT_FALSE(d.handled(note));
        EXPECT_FALSE(d.handled(note));
        return d.handled(note);
    };
    // From no shape, on to the first; back from the first stays there.
    EXPECT_TRUE(thirdPress(71));
    EXPECT_EQ(page.lstPrecaluculatedShapes->text(), "Circle");
    EXPECT_TRUE(thirdPress(70));
    EXPECT_EQ(page.lstPrecaluculatedShapes->text(), "Circle");
    EXPECT_TRUE(thirdPress(72)) << "72 steps on like 71";
    EXPECT_EQ(d.live->shapes().shapeCaption, "Figure Eight");

    struct Case {
        QLineEdit* box;
        const char* before;
        int note;
        const char* after;
        bool handled;
    };
    page.txtTotalSteps->setText(QStringLiteral("20"));
    const Case cases[] = {
        {page.txtFixtureOffset, "511", 81, "512", true},
        {page.txtFixtureOffset, "512", 81, "512", false}, // at the top
        {page.txtFixtureOffset, "0", 80, "-1", true},
        {page.txtFixtureOffset, "-1", 80, "-1", false}, // at the bottom
        {page.txtStepShift, "1", 75, "0", true},
        {page.txtStepShift, "0", 75, "0", false},
        {page.txtStepShift, "19", 76, "20", true},
        {page.txtStepShift, "20", 76, "20", false}, // no more than the steps
        {page.txtStepShift, "1e30", 75, "999999999", true}, // a typed figure past int is held, not wrapped
        {page.txtStepShift, "", 76, "1", true},     // an empty box counts as 0
    };
    for (const Case& c : cases) {
        c.box->setText(QLatin1String(c.before));
        // A bound reached leaves the filter untouched: one press tells.
        const bool answer = c.handled ? thirdPress(c.note) : d.handled(c.note);
        EXPECT_EQ(answer, c.handled) << c.before << " " << c.note;
        EXPECT_EQ(c.box->text(), QLatin1String(c.after)) << c.before << " " << c.note;
    }
    EXPECT_EQ(d.live->shapes().txtFixtureOffset, "-1") << "the box's change reached the shape";
    EXPECT_EQ(d.live->shapes().txtStepShift, "1");
}

TEST(JoystickWing, TheInitKeyInitialisesAndWithShiftReleasesToInit) {
    WingDesk d;
    d.openPad();
    frmPalettes& w = d.window();
    for (int ch : {1, 3, 5, 20, 22}) d.m.channelOutput[size_t(ch)] = 200;
    d.m.channelOwner[5] = 1;

    // Without shift: Init on the press, its button down while the key is held.
    EXPECT_TRUE(d.handled(33));
    EXPECT_TRUE(w.Init->isDown());
    EXPECT_TRUE(d.plays.aliases.contains(QStringLiteral("Init|1|Init")));
    EXPECT_TRUE(d.handled(33, 0));
    EXPECT_FALSE(w.Init->isDown());
    EXPECT_EQ(d.level(5), 200);

    // With shift: pan and tilt to the middle, the rest to 0, nobody owns them.
    d.key(47);
    EXPECT_TRUE(d.handled(33));
    for (int ch : {1, 3, 20}) EXPECT_EQ(d.level(ch), 128) << ch;
    for (int ch : {5, 22}) EXPECT_EQ(d.level(ch), 0) << ch;
    EXPECT_EQ(d.m.channelOwner[5], 0);
    d.m.channelOutput[5] = 90;
    EXPECT_FALSE(d.handled(33, 0)) << "the release releases again but leaves the key to others";
    EXPECT_EQ(d.level(5), 0);
    d.key(47, 0);
}
