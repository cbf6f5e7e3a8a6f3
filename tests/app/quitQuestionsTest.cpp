// Quitting the running console from the top bar's Exit: the questions match
// the unsaved work. A live look and a new preset are no sequence; steps a
// tool wrote into a loaded playback are asked about once, and Yes saves them
// into that playback's file.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "effects/ui/frmRGBEditor.h"
#include "masters/ui/frmTop.h"
#include "playback/sequenceFile.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/shutdown.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString sequenceQuestion = QStringLiteral("A Sequence was created, Do you want to save sequence?");

int storedSteps(const QString& file) {
    QByteArray bytes;
    sequenceFile::SequenceFileData data;
    return sequenceFile::readFile(file, bytes, 1) && sequenceFile::decode(bytes, data) ? data.stepCount : -1;
}

} // namespace

TEST(QuitQuestions, TheFirstExitAsksAboutExactlyTheUnsavedWorkAndYesSavesTheStepsWhereTheyBelong) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Quit.YCF")));
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    runningDesk::attachInterface(s);
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    QPushButton* exitButton = top->cmdTop[0];
    auto exitOnce = [&](std::initializer_list<int> answers) {
        prompts.messages.clear();
        prompts.answers.assign(answers.begin(), answers.end());
        exitButton->click();
        QApplication::processEvents();
        return prompts.messages.join(QLatin1Char('|')).toStdString();
    };
    auto asked = [](const QStringList& questions) { return questions.join(QLatin1Char('|')).toStdString(); };

    // Two heads patched, set live with a wheel and kept as a preset: nothing recorded.
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 13, 2);
    s.patch().selectFixtures({head, head + 1}, false);
    c->mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
    QApplication::processEvents();
    frmPalettes& palette = *loadedForm<frmPalettes>();
    palette.tabButtons[frmPalettes::fadersTab]->click();
    auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
    ASSERT_GT(live.bank().count(), 0);
    runningDesk::click(live.wheelWidget(1)->LBL255, QPoint(2, 2));
    runningDesk::runTicks(s, 2);
    palette.cmdColor_Click();
    QAction* add = runningDesk::menuBarEntry(palette.menuBar, QStringLiteral("Add Preset on Current Palette From CURRENT Look"));
    ASSERT_TRUE(add && add->isEnabled());
    add->trigger();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->txtPresetName->setText(QStringLiteral("Up"));
    dialog->cmdCreatePreset->click();
    QApplication::processEvents();

    // The patch saved the show: the first click only asks to quit (No: the console stays).
    EXPECT_EQ(exitOnce({msgBox::No}), asked({shutdown::confirmText}));

    // A look filed as a button, played, and a colour chase created on its playback.
    const int32_t par = runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 30, 2);
    runningDesk::showFirstPage(s);
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 1, QStringLiteral("Look"), {200}));
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    s.shortcuts().showPage(1);
    const int32_t button = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Look"));
    ASSERT_GT(button, 0);
    QPushButton* face = loadedForm<frmSequenceShortcuts>()->pageButton(button);
    runningDesk::click(face, QPoint(face->width() / 2, 3));
    runningDesk::runTicks(s, 3);
    const int32_t playback = s.state.currentPlayback;
    int32_t number = playback;
    const QString file = s.playback().getCurrentSequence(playback, number);
    ASSERT_FALSE(file.isEmpty()) << "the button's playback is loaded";
    ASSERT_EQ(storedSteps(file), 1);
    ASSERT_TRUE(s.show().saveConfiguration(false, false, false));
    s.patch().selectFixtures({par, par + 1}, false);
    QAction* editorEntry = c->mainWindow().menuEntry(QStringLiteral("L.E.D. / RGB Editor"));
    ASSERT_TRUE(editorEntry && editorEntry->isEnabled());
    editorEntry->trigger();
    frmRGBEditor* editor = loadedForm<frmRGBEditor>();
    ASSERT_NE(editor, nullptr);
    for (const int32_t colour : {0x0000FF, 0xFF0000}) {
        prompts.colours.push_back(colour);
        editor->cmdAddColor->click();
    }
    editor->cmdCreateChase->click();
    const int32_t steps = s.playback().getMaxSteps(playback);
    ASSERT_GT(steps, 1);

    // Asked once about the sequence; Cancel keeps the console running.
    EXPECT_EQ(exitOnce({msgBox::Cancel}), asked({sequenceQuestion}));
    EXPECT_EQ(storedSteps(file), 1);
    // Yes saves the chase into the button's file (the save asks before it
    // replaces the button's sequence), then the console asks to quit.
    prompts.files.push_back(file);
    const QString replace =
        QStringLiteral("Button Name Already Exists, would you like to replace the current Button Sequence");
    EXPECT_EQ(exitOnce({msgBox::Yes, msgBox::Yes, msgBox::No}), asked({sequenceQuestion, replace, shutdown::confirmText}));
    EXPECT_EQ(storedSteps(file), steps);
    // Saved, nothing is left to ask about.
    EXPECT_EQ(exitOnce({msgBox::No}), asked({shutdown::confirmText}));
}
