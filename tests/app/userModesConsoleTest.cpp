// The user modes through the running console: "Playback Only", chosen in the
// options window or stored in ylc.ini for the start, locks the top bar's
// saving and editing commands and its "Programming Mode", the pages' and the
// palette's deleting controls and the main window's saving; "Programmer/User"
// gives them back. Programming Mode itself hides the Sequence Shortcuts window.

#include "app/console.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmTop.h"
#include "output/ui/frmDmxOutDisplay.h"
#include "patch/ui/fixture.h"
#include "patch/ui/layoutWindowService.h"
#include "presets/ui/frmPalettes.h"
#include "runningDesk.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "show/ui/Options.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UserModesConsole : public ::testing::Test {
protected:
    // Starts the console; `storedMode` is written to [Status] currentMode first.
    void start(const QString& storedMode = QString()) {
        ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        running = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
        if (!storedMode.isEmpty()) settingsKeys::write(settingsKeys::currentMode, storedMode);
        running->start();
        QApplication::processEvents();
        top = loadedForm<frmTop>();
        ASSERT_NE(top, nullptr);
    }
    Shell& s() { return running->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(s().prompts()); }

    // The mode chosen in the options window, opened by the top bar's
    // Settings, with the lock code typed in.
    void choose(const QString& mode) {
        pick(mode, QStringLiteral("tulipvex"));
        ASSERT_EQ(s().mainWindow().userMode(), mode);
    }
    // The same with `code` typed in; the options window stays open.
    void pick(const QString& mode, const QString& code) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(top->cmdTop[8], &press);
        Options* options = loadedForm<Options>();
        ASSERT_NE(options, nullptr);
        prompts().inputs.push_back(code);
        const int index = options->cmbSelectMode->findText(mode);
        ASSERT_GE(index, 0);
        options->cmbSelectMode->setCurrentIndex(index);
        emit options->cmbSelectMode->activated(index);
        QApplication::processEvents();
    }

    // Every control the modes lock, by a name for the messages.
    std::vector<std::pair<QString, bool>> locks() {
        std::vector<std::pair<QString, bool>> out;
        for (int i : {1, 2, 3, 4, 5, 7}) out.emplace_back(top->cmdTop[size_t(i)]->text(), top->cmdTop[size_t(i)]->isEnabled());
        for (QPushButton* b : {top->cmdCreateButtonGroup, top->cmdResetPage, top->cmdButtonMode, top->cmdButtonWizard})
            out.emplace_back(b->objectName(), b->isEnabled());
        out.emplace_back(QStringLiteral("Delete View"), top->deleteView->isEnabled());
        s().shortcuts().showShortcutPages();
        frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        const auto* pressMode = pages ? pages->findChild<QPushButton*>(QStringLiteral("cmdLockorStack")) : nullptr;
        out.emplace_back(QStringLiteral("page press mode"), pressMode && pressMode->isEnabled());
        // The palette window made now (not shown) starts with the locks in force.
        frmPalettes& palette = form<frmPalettes>();
        out.emplace_back(QStringLiteral("Delete Preset"), palette.deletePreset->isEnabled());
        out.emplace_back(QStringLiteral("Delete Group"), palette.deleteGroup->isEnabled());
        ConsoleBand* band = ConsoleBand::shown();
        out.emplace_back(QStringLiteral("Save Sequence As Button"), band && band->cmdSaveChanges->isEnabled());
        out.emplace_back(QStringLiteral("fixture removal"), s().mainWindow().canRemoveFixtures());
        return out;
    }

    void expectLocked(bool locked) {
        for (const auto& [name, enabled] : locks()) EXPECT_EQ(enabled, !locked) << name.toStdString();
    }

    bool paletteShown() {
        const frmPalettes* palette = loadedForm<frmPalettes>();
        return palette && palette->isVisible();
    }
    bool layoutShown() {
        const fixture* layout = dynamic_cast<LayoutWindowService&>(s().patch()).loadedLayoutWindow();
        return layout && layout->isVisible();
    }
    bool pagesShown() {
        const frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        return pages && pages->isVisible();
    }

    QTemporaryDir dir;
    std::unique_ptr<console::Desk> running;
    frmTop* top = nullptr;
};

} // namespace

TEST_F(UserModesConsole, playbackOnlyLocksProgrammingUntilProgrammerUserIsChosen) {
    start();
    expectLocked(false);
    choose(QStringLiteral("Playback Only"));
    expectLocked(true);
    // The desk is in playback mode, and Programming Mode cannot leave it.
    EXPECT_TRUE(pagesShown());
    EXPECT_FALSE(top->cmdProgramingMode->isEnabled());
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    EXPECT_FALSE(paletteShown());
    EXPECT_FALSE(layoutShown());

    choose(QStringLiteral("Programmer/User"));
    expectLocked(false);
    EXPECT_TRUE(top->cmdProgramingMode->isEnabled());
}

// A refused code changes nothing, and the list goes on showing the mode in
// force, not the one refused.
TEST_F(UserModesConsole, aWrongCodeLeavesTheModeAndItsListAsTheyWere) {
    start();
    pick(QStringLiteral("User Only"), QStringLiteral("not the code"));
    EXPECT_EQ(s().mainWindow().userMode(), QStringLiteral("Programmer/User"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::currentMode), QStringLiteral("Programmer/User"));
    const Options* options = loadedForm<Options>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->cmbSelectMode->currentText(), QStringLiteral("Programmer/User"));
    expectLocked(false);
}

TEST_F(UserModesConsole, aStoredPlaybackOnlyIsInForceFromTheStart) {
    start(QStringLiteral("Playback Only"));
    EXPECT_EQ(s().mainWindow().userMode(), QStringLiteral("Playback Only"));
    expectLocked(true);
    EXPECT_FALSE(top->cmdProgramingMode->isEnabled());
}

TEST_F(UserModesConsole, programmingModeHidesTheSequenceShortcutsAndShowsPaletteAndLayout) {
    start();
    top->cmdPlaybackMode->click();
    QApplication::processEvents();
    ASSERT_TRUE(pagesShown());
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    EXPECT_FALSE(pagesShown());
    EXPECT_TRUE(paletteShown());
    EXPECT_TRUE(layoutShown());
    top->cmdPlaybackMode->click();
    QApplication::processEvents();
    EXPECT_TRUE(pagesShown());
}

TEST_F(UserModesConsole, toolsPopsUpTheWindowMenuWhoseDmxOutputWindowOpens) {
    start();
    top->cmdTop[1]->click();
    QMenu* tools = top->findChild<QMenu*>(QStringLiteral("Prefrences"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isVisible());
    tools->hide();
    QAction* output = nullptr;
    for (QAction* a : tools->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Dmx Output Window")) output = a;
    ASSERT_NE(output, nullptr);
    output->trigger();
    const frmDmxOutDisplay* monitor = loadedForm<frmDmxOutDisplay>();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
}
