// The sequence wizard on the running console: opened from the frame's
// toolbar with a moving head selected, it lights the head (levels at a
// USB-to-DMX interface), opens the palette pages of its steps, records the
// look and saves it through Sequence Properties as a button of the shown
// page; the start wizard's chooser opens it afresh.

#include "app/console.h"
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
#include <gtest/gtest.h>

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
// page takes the wizard to its preview (step 8). With the wizard closed the
// same press makes no wizard.
TEST_F(SequenceWizardOnTheRunningConsole, aShapePickedOnThePaletteTakesTheWizardFromItsMovementStepToItsPreview) {
    Shell& s = c->shell();
    shapeFile::Shape swing;
    swing.steps = {{100, 50}, {200, 150}, {150, 100}};
    ASSERT_FALSE(runningDesk::storeShape(s, QStringLiteral("Swing"), swing).isEmpty());
    frmPalettes* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    palette->tabButtons[9]->click(); // M FX
    ASSERT_NE(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), nullptr);
    runningDesk::click(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmSequenceWizard>(), nullptr) << "no wizard is made behind the operator's back";

    frmSequenceWizard* w = openWizard();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 6 && w->wizard().wizardStep < 7; ++i) w->cmdNext->click();
    ASSERT_EQ(w->wizard().wizardStep, 7);
    ASSERT_EQ(palette->markedTab(), 9) << "the moving head's step shows the shapes";
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Next"));
    const int32_t taken = s.state.currentPlayback;
    ASSERT_NE(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), nullptr);
    runningDesk::click(runningDesk::shapeTile(*palette, QStringLiteral("Swing")), QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(w->wizard().wizardStep, 8);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Save"));
    EXPECT_EQ(w->cmdBack->text(), QStringLiteral("Retry"));
    EXPECT_EQ(s.playback().getMaxSteps(taken), 3) << "the shape's steps, no extra look recorded";
}
