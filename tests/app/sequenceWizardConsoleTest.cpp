// The sequence wizard on the running console: opened from the frame's
// toolbar with a moving head selected, it lights the head (levels at a
// USB-to-DMX interface), opens the palette pages of its steps, records the
// look and saves it through Sequence Properties as a button of the shown
// page; the start wizard's chooser opens it afresh.

#include "app/console.h"
#include "effects/rgbChase.h"
#include "effects/rgbChaseFile.h"
#include "runningDesk.h"
#include "masters/ui/frmTop.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmPalettes.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/supportService.h"
#include "shell/shapeFile.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/sequenceWizard.h"
#include "shortcuts/ui/frmAutoPilotWizard.h"
#include "shortcuts/ui/frmSequenceWizard.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/mouseInput.h"
#include "support/ui/frmStartWizard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// What the window shows of its step after the layouts settle: an empty text
// when the instructions and the shown fade-time readouts are whole, else what
// was cut short.
std::string cutShort(frmSequenceWizard& w) {
    QApplication::processEvents();
    QStringList cut;
    const QLabel* text = w.lblInstuctions;
    if (text->height() < text->heightForWidth(text->width())) cut << QStringLiteral("instructions");
    for (const QLabel* readout : {w.lblFadeTime, w.lblBPM})
        if (readout->isVisibleTo(&w) && readout->height() < readout->sizeHint().height()) cut << readout->objectName();
    return cut.join(QLatin1Char(' ')).toStdString();
}

// The console on a fresh program folder with its show saved, one shipped
// moving head patched at channel 20 and selected.
class SequenceWizardOnTheRunningConsole : public ::testing::Test {
protected:
    void SetUp() override {
        c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Wizard.YCF")));
        ASSERT_NE(c, nullptr);
        head = runningDesk::patchShipped(c->shell(), QStringLiteral("Moving Head Spot.fix"), 20, 1);
        ASSERT_GT(head, 0);
        c->shell().patch().setSelected(head, true);
    }
    // The palette window from the main window's menu.
    frmPalettes* openPalette() {
        c->mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
        QApplication::processEvents();
        return loadedForm<frmPalettes>();
    }
    // The wizard from the frame's toolbar, on its welcome.
    frmSequenceWizard* openWizard() {
        QAction* toolbar = c->frame().toolbarButton(18);
        if (!toolbar || !toolbar->isEnabled()) return nullptr;
        toolbar->trigger();
        QApplication::processEvents();
        return loadedForm<frmSequenceWizard>();
    }
    // Next, up to the step that waits for a movement (7); false when it is not reached.
    static bool nextToMovementStep(frmSequenceWizard& w) {
        for (int i = 0; i < 8 && w.wizard().wizardStep < 7; ++i) w.cmdNext->click();
        return w.wizard().wizardStep == 7;
    }
    // A left click on a palette button with `keys` held.
    static void clickHolding(QWidget* tile, Qt::KeyboardModifiers keys) {
        mouseInput::send(tile, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5), keys);
        mouseInput::send(tile, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5), keys);
        QApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c;
    int32_t head = 0;
};

} // namespace

TEST_F(SequenceWizardOnTheRunningConsole, buildsALitLookOnAFreePlaybackAndFilesItAsAPageButton) {
    Shell& s = c->shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());

    frmSequenceWizard* w = openWizard();
    ASSERT_NE(w, nullptr) << "toolbar button 18 opens the wizard";
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sequence Wizard"));
    EXPECT_TRUE(w->lblInstuctions->text().startsWith(QStringLiteral("Welcome")));
    // Programming mode: the palette window is up.
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());

    w->cmdNext->click();
    const int32_t taken = s.state.currentPlayback;
    EXPECT_EQ(w->lblInstuctions->text(), SequenceWizard::groupText);
    EXPECT_EQ(palette->markedTab(), 8); // Groups

    // The head is lit: shutter open, dimmer up, pan and tilt centred.
    w->cmdNext->click();
    EXPECT_EQ(palette->markedTab(), frmPalettes::fadersTab);
    runningDesk::runTicks(s, 3);
    const ChannelModel& m = s.state;
    const int32_t dimmer = m.fixtureDimmerChannel[size_t(head)], shutter = m.fixtureShutterChannel[size_t(head)];
    const int32_t pan = m.fixturePanChannel[size_t(head)], tilt = m.fixtureTiltChannel[size_t(head)];
    ASSERT_GT(dimmer, 0);
    ASSERT_GT(shutter, 0);
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer), SequenceWizard::rangeStart(head, "full on", "dimmer"));
    EXPECT_GT(runningDesk::lastLevel(port, dimmer), 0);
    EXPECT_EQ(runningDesk::lastLevel(port, shutter), SequenceWizard::rangeStart(head, "Open", "Shutter"));
    EXPECT_GT(runningDesk::lastLevel(port, shutter), 0);
    EXPECT_EQ(runningDesk::lastLevel(port, pan), 128);
    EXPECT_EQ(runningDesk::lastLevel(port, tilt), 128);

    for (int step = 4; step <= 6; ++step) w->cmdNext->click();
    EXPECT_FALSE(w->Shape1->isHidden());
    EXPECT_EQ(w->lblFadeTime->text(), QStringLiteral("1:00 Seconds"));
    // The longer instructions and the fade-time controls are shown whole.
    EXPECT_EQ(cutShort(*w), "");
    w->cmdNext->click(); // a head with pan: the shape page
    EXPECT_EQ(palette->markedTab(), 9);
    EXPECT_TRUE(w->Shape1->isHidden());
    w->cmdNext->click();
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Save"));
    EXPECT_EQ(w->cmdBack->text(), QStringLiteral("Retry"));
    EXPECT_FALSE(w->cmdAddVideoFile->isHidden());
    EXPECT_EQ(cutShort(*w), "") << "the question to save is read whole";
    EXPECT_EQ(s.playback().getMaxSteps(taken), 1);

    // Save: the wizard goes, Sequence Properties files the wizard's playback.
    w->cmdNext->click();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isVisible());
    properties->txtButtonName->setText(QStringLiteral("Wizard Look"));
    properties->saveButton->click();
    s.shortcuts().showPage(1);
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    EXPECT_GT(s.shortcuts().buttonIndex(QStringLiteral("Wizard Look")), 0) << prompts.messages.join('|').toStdString();

    // The start wizard's chooser opens it again from the welcome.
    s.support().showStartWizard();
    frmStartWizard* chooser = loadedForm<frmStartWizard>();
    ASSERT_NE(chooser, nullptr);
    chooser->optWizardType[frmStartWizard::sequenceButton]->click();
    chooser->cmdStart->click();
    QApplication::processEvents();
    w = loadedForm<frmSequenceWizard>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->wizard().wizardStep, 0);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Next"));
}

TEST_F(SequenceWizardOnTheRunningConsole, TheShapeOffsetArrowsStoreTheShiftAndMoveOnlyAnOpenWizardToItsPreview) {
    Shell& s = c->shell();
    shapeFile::Shape swing;
    swing.steps = {{100, 50}, {200, 150}, {150, 100}};
    swing.shiftSteps = 2;
    const QString shapePath = runningDesk::storeShape(s, QStringLiteral("Swing"), swing);
    ASSERT_FALSE(shapePath.isEmpty());
    auto storedShift = [&] {
        QFile f(shapePath);
        shapeFile::Shape read;
        return f.open(QIODevice::ReadOnly) && shapeFile::decode(f.readAll(), read) ? int(read.shiftSteps) : -1;
    };

    frmPalettes* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    auto pressSwing = [&] {
        palette->tabButtons[9]->click(); // M FX
        PaletteButton* tile = runningDesk::shapeTile(*palette, QStringLiteral("Swing"));
        ASSERT_NE(tile, nullptr);
        runningDesk::click(tile, QPoint(5, 5));
        ASSERT_NE(palette->txtOffsetValue, nullptr);
    };

    // No wizard open: the arrows store the shift and no wizard is made behind the operator's back.
    ASSERT_NO_FATAL_FAILURE(pressSwing());
    EXPECT_EQ(palette->txtOffsetValue->value(), 2);
    palette->txtOffsetValue->stepBy(1);
    QApplication::processEvents();
    EXPECT_EQ(storedShift(), 3);
    palette->txtOffsetValue->stepBy(-2);
    QApplication::processEvents();
    EXPECT_EQ(storedShift(), 1);
    EXPECT_EQ(loadedForm<frmSequenceWizard>(), nullptr);

    // The open wizard, resting on its group step, goes on to its preview.
    frmSequenceWizard* w = openWizard();
    ASSERT_NE(w, nullptr);
    w->cmdNext->click();
    ASSERT_EQ(w->wizard().wizardStep, 2);
    ASSERT_NO_FATAL_FAILURE(pressSwing());
    EXPECT_EQ(palette->txtOffsetValue->value(), 1);
    palette->txtOffsetValue->stepBy(1);
    QApplication::processEvents();
    EXPECT_EQ(storedShift(), 2);
    EXPECT_EQ(w->wizard().wizardStep, 8);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Save"));

    // Closed again, the wizard stays where it was left.
    w->close();
    QApplication::processEvents();
    w->wizard().wizardStep = 2;
    palette->txtOffsetValue->stepBy(1);
    QApplication::processEvents();
    EXPECT_EQ(storedShift(), 3);
    EXPECT_EQ(w->wizard().wizardStep, 2);
}

// The top bar's button wizard opens the chooser: its sequence choice starts
// a wizard afresh even while one is open mid-way; its auto-pilot choice
// brings the desk to playback mode, where the pages are, as the multi does.
TEST_F(SequenceWizardOnTheRunningConsole, TheChooserRestartsAnOpenWizardAndAutoPilotSwitchesToPlaybackMode) {
    Shell& s = c->shell();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    auto choose = [&](int type) {
        top->cmdButtonWizard->click();
        frmStartWizard* chooser = loadedForm<frmStartWizard>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->isVisible());
        chooser->optWizardType[type]->click();
        chooser->cmdStart->click();
        QApplication::processEvents();
    };

    c->mainWindow().menuEntry(QStringLiteral("Sequence Wizard"))->trigger();
    QPointer<frmSequenceWizard> open = loadedForm<frmSequenceWizard>();
    ASSERT_FALSE(open.isNull());
    open->cmdNext->click();
    ASSERT_GT(open->wizard().wizardStep, 0) << "mid-way";
    ASSERT_NO_FATAL_FAILURE(choose(frmStartWizard::sequenceButton));
    EXPECT_TRUE(open.isNull()) << "the open wizard was closed";
    frmSequenceWizard* fresh = loadedForm<frmSequenceWizard>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->wizard().wizardStep, 0);

    top->cmdProgramingMode->click();
    ASSERT_TRUE(s.masters().programingMode());
    ASSERT_NO_FATAL_FAILURE(choose(frmStartWizard::autoPilotButton));
    ASSERT_NE(loadedForm<frmAutoPilotWizard>(), nullptr);
    EXPECT_TRUE(loadedForm<frmAutoPilotWizard>()->isVisible());
    EXPECT_FALSE(s.masters().programingMode()) << "playback mode";
}

// Step 7 waits for a movement: picking a stored shape on the palette's M FX
// page takes the wizard to its preview (step 8), its playback holding the
// shape's own steps laid about where the head points, a modifier held
// (append) or not: no still step of the live look. With no wizard open the
// same press makes none.
TEST_F(SequenceWizardOnTheRunningConsole, aShapePickedOnThePaletteTakesTheWizardFromItsMovementStepToItsPreview) {
    Shell& s = c->shell();
    shapeFile::Shape swing;
    swing.steps = {{100, 50}, {200, 150}, {150, 100}};
    ASSERT_FALSE(runningDesk::storeShape(s, QStringLiteral("Swing"), swing).isEmpty());
    frmPalettes* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    frmSequenceWizard* w = openWizard();
    ASSERT_NE(w, nullptr);
    const ChannelModel& m = s.state;
    const int32_t pan = m.fixturePanChannel[size_t(head)], tilt = m.fixtureTiltChannel[size_t(head)];
    const int32_t dimmer = m.fixtureDimmerChannel[size_t(head)];
    std::vector<std::pair<int, int>> points;
    for (const shapeFile::Step& p : swing.steps) points.emplace_back(p.pan, p.tilt);
    std::sort(points.begin(), points.end());
    using Keys = Qt::KeyboardModifiers;
    for (const Keys keys : {Keys(Qt::NoModifier), Keys(Qt::ShiftModifier)}) {
        SCOPED_TRACE(keys == Qt::NoModifier ? "plain press" : "Shift held");
        if (w->cmdBack->text() == QLatin1String("Retry")) w->cmdBack->click(); // again, on a free playback
        ASSERT_TRUE(nextToMovementStep(*w));
        ASSERT_EQ(palette->markedTab(), 9) << "the moving head's step shows the shapes";
        EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Next"));
        const int32_t taken = s.state.currentPlayback;
        ASSERT_EQ(s.playback().getMaxSteps(taken), 0);
        PaletteButton* tile = runningDesk::shapeTile(*palette, QStringLiteral("Swing"));
        ASSERT_NE(tile, nullptr);
        clickHolding(tile, keys);
        EXPECT_EQ(w->wizard().wizardStep, 8);
        EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Save"));
        EXPECT_EQ(w->cmdBack->text(), QStringLiteral("Retry"));
        ASSERT_EQ(s.playback().getMaxSteps(taken), 3) << "the shape's steps, no extra look recorded";
        // The three points, moved together to where the head points; the lit head stays lit on each.
        std::vector<std::pair<int, int>> stored;
        for (int step = 1; step <= 3; ++step) {
            stored.emplace_back(s.playback().sendChaserValueFromPlayback(pan, step, taken),
                                s.playback().sendChaserValueFromPlayback(tilt, step, taken));
            EXPECT_GT(s.playback().sendChaserValueFromPlayback(dimmer, step, taken), 0) << "step " << step;
        }
        std::sort(stored.begin(), stored.end());
        const int dx = stored[0].first - points[0].first, dy = stored[0].second - points[0].second;
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(stored[i], std::make_pair(points[i].first + dx, points[i].second + dy)) << i;
    }

    w->close();
    unloadForm<frmSequenceWizard>();
    palette->tabButtons[9]->click(); // M FX
    ASSERT_NE(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), nullptr);
    runningDesk::click(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmSequenceWizard>(), nullptr) << "no wizard is made behind the operator's back";
}

// With RGB pars (no pan or tilt) step 7 opens the RGB page. A colour chase
// picked there takes the wizard to its preview, its playback holding the
// chase's own steps: on each par the profile's colours in turn, over the
// colour set live before the pick, with no still step of that colour left.
TEST_F(SequenceWizardOnTheRunningConsole, aColourChasePickedAtTheMovementStepIsTheSequenceWithTheWizardAtItsPreview) {
    Shell& s = c->shell();
    const int32_t par = runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 2);
    ASSERT_GT(par, 0);
    s.patch().setSelected(head, false);
    for (const int32_t f : {par, par + 1}) s.patch().setSelected(f, true);
    const std::vector<int32_t> colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF}; // red, green, blue, yellow
    QDir().mkpath(RgbChase::profileFolder());
    QFile profile(RgbChase::profileFolder() + QStringLiteral("/Club.YCP"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(rgbChaseFile::encode({colours, 4, 0, 0}));
    profile.close();

    frmPalettes* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    frmSequenceWizard* w = openWizard();
    ASSERT_NE(w, nullptr);
    ChannelModel& m = s.state;
    for (int i = 0; i < 4 && w->wizard().wizardStep < 4; ++i) w->cmdNext->click();
    ASSERT_EQ(w->wizard().wizardStep, 4);
    // At the colour step the pars are set to an orange by hand, live on the
    // wizard's playback as the faders set levels; no step is recorded yet.
    const int32_t taken = s.state.currentPlayback;
    for (const int32_t f : {par, par + 1})
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t ch = m.fixtureStartChannel[size_t(f)] + k, level = k == 0 ? 250 : k == 1 ? 120 : 10;
            m.channelOutput[size_t(ch)] = level;
            m.channelOwner[size_t(ch)] = int16_t(taken);
            s.playback().adjustPlayBackValuesInRealTime(taken, ch, level);
        }
    ASSERT_TRUE(nextToMovementStep(*w));
    ASSERT_EQ(palette->markedTab(), 10) << "RGB pars: the colour chases";
    ASSERT_EQ(s.state.currentPlayback, taken);
    ASSERT_EQ(s.playback().getMaxSteps(taken), 0);
    PaletteButton* tile = runningDesk::shapeTile(*palette, QStringLiteral("Club"));
    ASSERT_NE(tile, nullptr);
    clickHolding(tile, Qt::NoModifier);

    EXPECT_EQ(w->wizard().wizardStep, 8);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Save"));
    EXPECT_EQ(w->cmdBack->text(), QStringLiteral("Retry"));
    ASSERT_EQ(s.playback().getMaxSteps(taken), 4) << "the chase's own steps";
    EXPECT_TRUE(s.playback().getChaserFlag(taken)) << "the chase runs";
    for (const int32_t f : {par, par + 1}) {
        // The par's colour on each step, red in the lowest byte as the profile keeps it.
        std::vector<int32_t> onSteps;
        const int32_t red = m.fixtureStartChannel[size_t(f)];
        for (int32_t step = 1; step <= 4; ++step)
            onSteps.push_back(s.playback().sendChaserValueFromPlayback(red, step, taken) |
                              s.playback().sendChaserValueFromPlayback(red + 1, step, taken) << 8 |
                              s.playback().sendChaserValueFromPlayback(red + 2, step, taken) << 16);
        bool inTurn = false;
        for (size_t k = 0; k < colours.size() && !inTurn; ++k) {
            std::vector<int32_t> turned = colours;
            std::rotate(turned.begin(), turned.begin() + long(k), turned.end());
            inTurn = onSteps == turned;
        }
        EXPECT_TRUE(inTurn) << "fixture " << f << ": " << ::testing::PrintToString(onSteps);
    }
}
