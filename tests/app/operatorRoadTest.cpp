// The operator's whole road on the running console, through its windows:
// a first start on a fresh program folder opens without a dialog; four RGB
// pars are patched from the top bar's Patch menu; two are selected and
// coloured with the palette window's wheels; two steps are recorded with
// the console band and saved as a button on the page "Main"; after CLEAR
// ALL the button plays at a USB-to-DMX interface, the grand master halves
// it and blackout darkens it; the show is saved, the console quits and
// starts again on the same folder, and the button plays the same levels.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/NewWhat.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "profiles/ui/Light_Editor.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

void click(QWidget* w, QPoint at = QPoint(2, 2)) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

const QString buttonName = QStringLiteral("Colours");

// One run of the console on a program folder, its interface open.
struct Desk {
    explicit Desk(const QString& folder) {
        running = std::make_unique<console::Desk>(folder, runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        port = &runningDesk::attachInterface(shell());
    }
    Shell& shell() { return running->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
    void run(int ticks) { runningDesk::runTicks(shell(), ticks); }
    int slot(int ch) const { return runningDesk::lastLevel(*port, ch); }
    // The levels of the four pars' twelve channels.
    std::vector<int> levels() const {
        std::vector<int> out;
        for (int ch = 1; ch <= 12; ++ch) out.push_back(slot(ch));
        return out;
    }
    QPushButton* button(const QString& name) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(name);
        frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        return i > 0 && pages ? pages->pageButton(i) : nullptr;
    }
    void press(const QString& name) { click(button(name), QPoint(button(name)->width() / 2, 3)); }
    QString messages() { return prompts().messages.join(QLatin1Char('|')); }

    std::unique_ptr<console::Desk> running;
    FakeFtdiDevice* port = nullptr;
};

QAction* mainMenuEntry(console::Desk& c, const QString& text) {
    for (QAction* top : c.mainWindow().menuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == text && a->isEnabled()) return a;
    return nullptr;
}

} // namespace

TEST(OperatorRoad, fromAFirstStartToAButtonThatPlaysTheSameAfterARestart) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    std::vector<int> played;
    {
        Desk d(dir.path());
        Shell& s = d.shell();
        // A first start opens straight into the console, on a show with a name.
        EXPECT_TRUE(d.prompts().fileRequests.empty());
        EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.messages().toStdString();
        ASSERT_FALSE(s.state.showName.isEmpty());

        // Four RGB pars from channel 1: Patch menu, the profile, the patch window.
        frmTop* top = loadedForm<frmTop>();
        ASSERT_NE(top, nullptr);
        QMenu* patchMenu = nullptr;
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->title() == QStringLiteral("Patch Menu")) patchMenu = m;
        ASSERT_NE(patchMenu, nullptr);
        patchMenu->actions().front()->trigger();
        Light_Editor* editor = loadedForm<Light_Editor>();
        ASSERT_NE(editor, nullptr);
        editor->loadFixtureSub(s.programPath(QStringLiteral("Fixtures\\Generic\\RGB Par.fix")));
        NewWhat* patch = loadedForm<NewWhat>();
        ASSERT_NE(patch, nullptr);
        patch->Text1[0]->setText(QStringLiteral("1"));
        patch->Text1[1]->setText(QStringLiteral("4"));
        ASSERT_TRUE(patch->newOKbutton->isEnabled());
        patch->newOKbutton->click();
        ASSERT_EQ(s.state.fixtureCount, 4) << d.messages().toStdString();

        // Playback 1 current, steps without fades; pars 1 and 2 selected.
        ConsoleBand* band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        while (s.playback().visiblePlaybackCaptions().empty()) band->cmdCreateNew[0]->click();
        ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
        for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
        s.patch().setSelected(1, true);
        s.patch().setSelected(2, true);

        // The palette window's wheels: red full on both, recorded; then blue.
        QAction* palettes = mainMenuEntry(*d.running, QStringLiteral("Palettes"));
        ASSERT_NE(palettes, nullptr);
        palettes->trigger();
        QApplication::processEvents();
        frmPalettes* palette = loadedForm<frmPalettes>();
        ASSERT_NE(palette, nullptr);
        palette->tabButtons[frmPalettes::fadersTab]->click();
        auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
        auto wheelOf = [&](const char* type) {
            for (int i = 1; i <= live.bank().count(); ++i)
                if (live.bank().wheel(i)->myFixtureNumber == 1 && live.bank().wheel(i)->channelName == type) return i;
            return 0;
        };
        const int red = wheelOf("red"), blue = wheelOf("blue");
        ASSERT_GT(red, 0);
        ASSERT_GT(blue, 0);
        click(live.wheelWidget(red)->LBL255);
        d.run(3);
        EXPECT_EQ(d.levels(), (std::vector<int>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
        band->cmdRecordAndAddScene->click();
        click(live.wheelWidget(blue)->LBL255);
        d.run(3);
        band->cmdRecordAndAddScene->click();
        ASSERT_EQ(s.playback().getMaxSteps(1), 2);

        // The pages shown, the first page named "Main", the steps saved as its button.
        runningDesk::showFirstPage(s);
        ShortcutPages& pages = s.engine<ShortcutPages>();
        d.prompts().inputs.push_back(QStringLiteral("Main"));
        pages.clkRenamePage_Click();
        ASSERT_EQ(pages.currentPage, QStringLiteral("Main")) << d.messages().toStdString();
        band->cmdSaveChanges->click();
        sequenceProperties* properties = loadedForm<sequenceProperties>();
        ASSERT_NE(properties, nullptr);
        properties->optPlayStart[2]->click(); // "Manual Start": the look holds until released
        // A name the page's settings files could not keep is refused; the dialog stays.
        properties->txtButtonName->setText(QStringLiteral("Look=1"));
        properties->saveButton->click();
        ASSERT_FALSE(d.prompts().messages.isEmpty());
        EXPECT_EQ(d.prompts().messages.takeLast(),
                  QStringLiteral("The name \"Look=1\" cannot hold \"=\" or \"]\", nor start with \";\" or \"[\"."));
        EXPECT_TRUE(properties->isVisible());
        properties->txtButtonName->setText(buttonName);
        properties->saveButton->click();
        unloadForm<sequenceProperties>();

        // CLEAR ALL: dark. The button's press plays the first step.
        band->cmdCreateNew[2]->click();
        d.run(20);
        EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
        s.shortcuts().showPage(1);
        ASSERT_NE(d.button(buttonName), nullptr) << d.messages().toStdString();
        d.press(buttonName);
        d.run(3);
        played = d.levels();
        EXPECT_EQ(played, (std::vector<int>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));

        // The grand master at half halves them; blackout darkens them.
        s.masters().showPageSubmasters();
        frmPageSubmasters* masters = loadedForm<frmPageSubmasters>();
        ASSERT_NE(masters, nullptr);
        masters->sldrGrandMaster->setValue(50);
        d.run(3);
        EXPECT_NEAR(d.slot(1), 128, 1);
        EXPECT_NEAR(d.slot(4), 128, 1);
        masters->cmdBlackOut->click();
        d.run(3);
        EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
        masters->cmdBlackOut->click();
        masters->sldrGrandMaster->setValue(100);

        // Everything released, the show saved under its name; the console quits.
        band->cmdCreateNew[2]->click();
        d.run(20);
        ASSERT_TRUE(s.show().saveConfiguration(false, false, false)) << d.messages().toStdString();
    }
    // A start on the same folder: the show, the page "Main" and its button.
    Desk d(dir.path());
    Shell& s = d.shell();
    EXPECT_TRUE(d.prompts().fileRequests.empty());
    EXPECT_EQ(s.state.fixtureCount, 4);
    runningDesk::showFirstPage(s);
    EXPECT_EQ(s.engine<ShortcutPages>().currentPage, QStringLiteral("Main"));
    ASSERT_NE(d.button(buttonName), nullptr);
    d.run(3);
    EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
    d.press(buttonName);
    d.run(3);
    EXPECT_EQ(d.levels(), played);
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.messages().toStdString();
}
