// The operator's commands that unload or clear the playback holding steps
// nobody saved, on the running console: Patch > Add Universe, renaming the
// button whose file it holds, Create Button from Preset, Load Configuration
// and Clear Configuration / Start New Show each ask the quit's question
// first. Cancel leaves the show,
// the button and the steps as they were; No lets the steps go and the
// command goes on.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "patch/ui/NewWhat.h"
#include "presets/ui/frmPalettes.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakePlatform.h"
#include "support/ui/DialogConfirm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

TEST(UnsavedStepsRoads, everyCommandThatLetsThePlaybackGoAsksFirstAndCancelChangesNothing) {
    QTemporaryDir dir;
    const QString showFile = dir.filePath(QStringLiteral("Roads.YCF"));
    auto c = runningDesk::startWithSavedShow(dir.path(), showFile);
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_GT(runningDesk::fileLookAndClearAll(s, *band, QStringLiteral("Look"), {200}), 0);
    // Four pars the saved show does not have: a load of it takes them away.
    // They stand clear of the look's channels, which hold its levels.
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 101, 4), 1);
    ShortcutPages& pages = s.engine<ShortcutPages>();
    QString name = QStringLiteral("Look");
    auto face = [&] {
        s.shortcuts().showPage(1);
        const int32_t i = pages.buttonIndex(name);
        return i > 0 ? loadedForm<frmSequenceShortcuts>()->pageButton(i) : nullptr;
    };
    int32_t kept = 0;

    struct Road {
        const char* what;
        std::function<void()> take;
        std::function<bool()> went; // what the command does took place
    };
    int32_t channelsBefore = 0;
    const Road roads[] = {
        {"Patch > Add Universe",
         [&] {
             channelsBefore = s.state.totalChannels;
             NewWhat* patch = runningDesk::openPatchWindow(s, QStringLiteral("RGB Par.fix"));
             ASSERT_NE(patch, nullptr);
             patch->cmdAddUniverse->click();
         },
         [&] { return s.state.totalChannels == channelsBefore + 512; }},
        {"renaming the button",
         [&] {
             prompts.inputs = {QStringLiteral("Look 2")};
             QWidget* button = face();
             runningDesk::chooseFromNextMenu(QStringLiteral("Rename Button"));
             runningDesk::rightClick(button);
             QApplication::processEvents();
         },
         [&] {
             const bool renamed = QFileInfo::exists(
                 shortcutFiles::buttonFile(pages.currentPage, QStringLiteral("Look 2"), shortcutFiles::ButtonKind::sequence));
             if (renamed) name = QStringLiteral("Look 2");
             return renamed;
         }},
        {"Create Button from Preset",
         [&] {
             // It builds the button on playback 1.
             ASSERT_EQ(kept, 1);
             unloadForm<sequenceProperties>();
             c->mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
             frmPalettes* palette = loadedForm<frmPalettes>();
             ASSERT_NE(palette, nullptr);
             palette->clkCreateButtonFromPreset_Click();
         },
         [&] {
             const bool shown = loadedForm<sequenceProperties>() != nullptr;
             unloadForm<sequenceProperties>();
             if (shown) {
                 // The preset it recorded on playback 1 is the command's own
                 // new step, not the kept one: it goes unsaved.
                 prompts.answers = {msgBox::No};
                 s.playback().letGoOfPlaybacks(1, UnsavedSteps::offer);
             }
             return shown;
         }},
        {"Load Configuration",
         [&] {
             // A name only the desk holds: a load gives fixture 1 its stored one.
             s.state.fixtureName[1] = QStringLiteral("Not loaded yet");
             prompts.files = {showFile};
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Load Configuration"))->trigger();
         },
         [&] { return s.state.fixtureName.value(1) != QStringLiteral("Not loaded yet"); }},
        {"Clear Configuration / Start New Show",
         [&] {
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger();
             DialogConfirm* confirm = loadedForm<DialogConfirm>();
             ASSERT_NE(confirm, nullptr);
             confirm->OKButton->click();
         },
         [&] { return s.state.showName == QStringLiteral("newConfiguration"); }},
    };
    for (const Road& road : roads) {
        ASSERT_NO_FATAL_FAILURE(runningDesk::keepButtonWithUnsavedStep(s, *band, face(), kept)) << road.what;
        for (const int answer : {msgBox::Cancel, msgBox::No}) {
            prompts.messages.clear();
            prompts.answers = {answer};
            road.take();
            // Asked once, before the command does anything (what the
            // command itself says after a No is its own business).
            const QString question = QStringLiteral("A Sequence was created, Do you want to save sequence?");
            EXPECT_EQ(prompts.messages.count(question), 1) << road.what << ": " << prompts.messages.join('|').toStdString();
            if (answer == msgBox::Cancel) {
                prompts.messages.removeAll(QStringLiteral("Please Enter New Name For Sequence Button"));
                EXPECT_EQ(prompts.messages, QStringList{question}) << road.what;
            }
            const bool cancelled = answer == msgBox::Cancel;
            EXPECT_EQ(road.went(), !cancelled) << road.what << ", " << (cancelled ? "Cancel" : "No");
            EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), cancelled ? std::vector<int32_t>{kept} : std::vector<int32_t>{})
                << road.what;
            if (cancelled) {
                EXPECT_EQ(s.playback().getMaxSteps(kept), 2) << road.what;
            }
        }
    }
}
