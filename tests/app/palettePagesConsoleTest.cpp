// The palette's Add Preset dialog and special pages through the running
// console: a preset made from the live look shows on its page, survives the
// removal of a fixture renumbered, and recalls onto the right fixtures at a
// USB-to-DMX interface.

#include "app/console.h"
#include "runningDesk.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/showService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(PalettePagesConsole, APresetAddedFromTheDialogFollowsAFixtureRemoval) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    console::Desk c(dir.path(), runningDesk::scriptedServices());
    c.start();
    QApplication::processEvents();
    Shell& s = c.shell();
    ChannelModel& m = s.state;
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    prompts.files.push_back(dir.filePath(QStringLiteral("Looks.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 3), 1);
    ASSERT_EQ(m.fixtureCount, 3);
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    s.playback().clkAddPlaybackControl(1, false, true, false);
    m.currentPlayback = 1;

    // The third par is selected and set to a deep red by hand.
    s.patch().setSelected(3, true);
    const int32_t red3 = m.fixtureStartChannel[3];
    m.channelOutput[size_t(red3)] = 180;

    s.presets().showPalettes();
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    palette->cmdColor_Click();
    QAction* add = runningDesk::menuBarEntry(palette->menuBar, QStringLiteral("Add Preset on Current Palette From CURRENT Look"));
    ASSERT_TRUE(add && add->isEnabled());
    add->trigger();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    for (QCheckBox* b : dialog->chkPreset) b->setChecked(b->text() == QStringLiteral("red"));
    dialog->txtPresetName->setText(QStringLiteral("Deep Red"));
    dialog->cmdCreatePreset->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmAddPreset>(), nullptr) << prompts.messages.join('|').toStdString();
    int shown = -1;
    for (size_t i = 0; i < palette->model.size(); ++i)
        if (palette->model[i].presetName == QStringLiteral("Deep Red") && palette->presetButtons[i]->isVisible()) shown = int(i);
    ASSERT_GE(shown, 0) << "the new preset is on the Color page";
    // Its picture carries a label: the first channel it sets.
    const QLabel* label = nullptr;
    for (const QPointer<QLabel>& l : palette->presetLabels)
        if (l && l->parentWidget() == palette->presetButtons[size_t(shown)]->face) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "red");

    // The first par leaves the patch: the preset's par 3 is par 2 now.
    s.patch().selectFixtures({1}, false);
    prompts.answers.push_back(msgBox::Yes);
    s.patch().removeSelectedFixtures();
    ASSERT_EQ(m.fixtureCount, 2) << prompts.messages.join('|').toStdString();
    for (int32_t c2 = 1; c2 <= 6; ++c2) m.channelOutput[size_t(c2)] = 0;

    // Recalled onto both remaining pars, it lands on the renumbered one only.
    s.patch().selectFixtures({1, 2}, false);
    s.presets().setFilenameToLoadPresets(QStringLiteral("Color"));
    QString name = QStringLiteral("Deep Red");
    s.presets().executePreset(name, -1, false);
    runningDesk::runTicks(s, 5);
    EXPECT_EQ(runningDesk::lastLevel(port, m.fixtureStartChannel[2]), 180);
    EXPECT_EQ(runningDesk::lastLevel(port, m.fixtureStartChannel[1]), 0);
}

// A right press on the palette's create-new button shows its menu; a choice
// made there runs, then the create-new action (the Add Preset dialog), once.
// A choice that asks a question is followed too: the question waits for its
// answer in an event loop of its own, and the follow was let go of there by
// what the menu's closing had queued. Escape, or a second right press while
// the menu stands, runs nothing.
TEST(PalettePagesConsole, aChoiceThatAsksAQuestionIsFollowedByTheCreateNewAction) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    console::Desk c(dir.path(), runningDesk::scriptedServices());
    c.start();
    QApplication::processEvents();
    Shell& s = c.shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    prompts.whileOpen = [] { QApplication::processEvents(); };
    s.presets().showPalettes();
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    QMenu* menu = palette->clkPresetMenuButton;
    const auto rightPress = [&] {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
        QApplication::sendEvent(palette->createNew, &e);
    };
    const auto item = [&](const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    };
    const auto choose = [&](QAction* a) {
        const QPointF on = menu->actionGeometry(a).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, on, menu->mapToGlobal(on), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &e);
        }
    };
    enum class Do { choose, escape, pressAgain };
    const struct {
        const char* what;
        Do act;
        QString item;
        int answer;
        bool follows;
    } rows[] = {
        {"Reset Preset Button Positions, answered OK", Do::choose, QStringLiteral("Reset Preset Button Positions"),
         msgBox::OK, true},
        {"Auto Regenerate All Presets, answered Cancel", Do::choose,
         QStringLiteral("Auto Regenerate All Presets from Fixture Profile Information"), msgBox::Cancel, true},
        {"Escape", Do::escape, QString(), msgBox::OK, false},
        {"a second right press", Do::pressAgain, QString(), msgBox::OK, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        unloadForm<frmAddPreset>();
        palette->cmdColor_Click();
        QApplication::processEvents();
        ASSERT_TRUE(palette->createNew->isVisible());
        const qsizetype asked = prompts.messages.size();
        prompts.answers = {r.answer};
        QAction* chosen = r.act == Do::choose ? item(r.item) : nullptr;
        if (r.act == Do::choose) {
            ASSERT_NE(chosen, nullptr);
        }
        bool shown = false;
        QTimer::singleShot(0, menu, [&] {
            if (!menu->isVisible()) return;
            shown = true;
            if (r.act == Do::choose) {
                choose(chosen);
            } else if (r.act == Do::escape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(menu, &escape);
            } else {
                rightPress();
            }
            if (menu->isVisible()) menu->hide(); // never left waiting
        });
        rightPress();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(prompts.messages.size() - asked, r.act == Do::choose ? 1 : 0) << prompts.messages.join('|').toStdString();
        const frmAddPreset* add = loadedForm<frmAddPreset>();
        EXPECT_EQ(add && add->isVisible(), r.follows);
    }
}
