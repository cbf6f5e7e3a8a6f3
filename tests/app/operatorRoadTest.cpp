// The operator's whole road on the running console, through its windows:
// a first start on a fresh program folder opens without a dialog; four RGB
// pars are patched from the top bar's Patch menu and coloured with the
// palette window's colour picture while the band shows the programmer's
// playback (the Color page's encoders and the Faders wheels follow the
// picked levels); a new playback records that look and then a blue one as
// two steps, saved as a button on the page "Main" and read back from its
// file; after CLEAR ALL the button plays both steps at a USB-to-DMX
// interface, the grand master halves them and blackout darkens them; a step
// added with REC + outlives the button's stop and CLEAR ALL and is offered at
// quit; two moving heads run a stored shape from the M FX page; quitting asks about
// the unsaved steps; the show is saved, the console starts again on the
// same folder, and the button plays the same levels.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/NewWhat.h"
#include "playback/sequenceFile.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/colourPictures.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/colourPicture.h"
#include "programmer/ui/encoderStrip.h"
#include "programmer/ui/paletteProgrammer.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/shapeFile.h"
#include "shell/ui/Main.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "platform/safeFile.h"
#include "shortcuts/masterShortcuts.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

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
                if (wholeCaptions::shownText(a->text()) == text && a->isEnabled()) return a;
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
        // A first start asks for a show; cancelled, it opens into the
        // console on a show with a name, where the pages below are made.
        ASSERT_EQ(d.prompts().fileRequests.size(), 1u);
        EXPECT_EQ(d.prompts().fileRequests[0].title, QStringLiteral("Load Show / Configuration"));
        EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.messages().toStdString();
        ASSERT_FALSE(s.state.showName.isEmpty());

        // Four RGB pars from channel 1: Patch menu, the profile, the patch window.
        NewWhat* patch = runningDesk::openPatchWindow(s, QStringLiteral("RGB Par.fix"));
        ASSERT_NE(patch, nullptr);
        patch->Text1[0]->setText(QStringLiteral("1"));
        patch->Text1[1]->setText(QStringLiteral("4"));
        ASSERT_TRUE(patch->newOKbutton->isEnabled());
        patch->newOKbutton->click();
        ASSERT_EQ(s.state.fixtureCount, 4) << d.messages().toStdString();

        // The four pars coloured with the Color page's picture, on the
        // playback the band shows when the console starts.
        ConsoleBand* band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->cmdAllPlaybacks->text().startsWith(QStringLiteral("Programmer - ")))
            << band->cmdAllPlaybacks->text().toStdString();
        s.patch().selectFixtures({1, 2, 3, 4}, false);
        QAction* palettes = mainMenuEntry(*d.running, QStringLiteral("Palettes"));
        ASSERT_NE(palettes, nullptr);
        palettes->trigger();
        QApplication::processEvents();
        frmPalettes* palette = loadedForm<frmPalettes>();
        ASSERT_NE(palette, nullptr);
        palette->tabButtons[0]->click(); // Color
        auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
        ColourPicture& picture = *live.colourPicture();
        ASSERT_TRUE(picture.isVisible());
        click(&picture, QPoint(picture.width() / 12, picture.height() / 3));
        d.run(3);
        const std::vector<int> first = d.levels();
        ASSERT_GT(first[0], 0);
        for (size_t ch = 3; ch < 12; ++ch) EXPECT_EQ(first[ch], first[ch % 3]) << "all four pars";
        EXPECT_NE(first[0], first[2]) << "a colour, not white";

        // The Color page's encoders and the Faders page's wheels read the picked levels.
        const EncoderStrip& strip = *live.encoders();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(strip.bank.tags[size_t(k)], QString::number(first[size_t(k)])) << k;
        palette->tabButtons[frmPalettes::fadersTab]->click();
        for (int i = 1; i <= live.bank().count(); ++i) {
            const AttributeWheel& w = *live.bank().wheel(i);
            if (w.myFixtureNumber != 1 || w.myChannelNumber > 3) continue;
            EXPECT_EQ(live.wheelWidget(i)->lblValue->text(), QString::number(first[size_t(w.myChannelNumber - 1)]))
                << w.channelName.toStdString();
        }

        // A new playback records that look (fade up 3 s), then a blue one.
        band->cmdCreateNew[0]->click();
        for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
        band->txtfadeTime[0]->setText(QStringLiteral("3"));
        band->cmdRecordAndAddScene->click();
        palette->tabButtons[0]->click();
        live.btnChangeColorMode()->click(); // the RGB swatches
        const QSize native = colourPictures::pictureSize(colourPictures::rgb);
        click(&picture, QPoint((colourPictures::swatchLeft(colourPictures::rgb, 8) + 45) * picture.width() / native.width(),
                               90 * picture.height() / native.height()));
        d.run(3);
        const std::vector<int> blue = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
        EXPECT_EQ(d.levels(), blue);
        band->cmdRecordAndAddScene->click();
        const int32_t recorded = s.state.currentPlayback;
        ASSERT_EQ(s.playback().getMaxSteps(recorded), 2);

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

        // The saved file holds each step's own look.
        int32_t number = recorded;
        const QString file = s.playback().getCurrentSequence(recorded, number);
        ASSERT_TRUE(file.endsWith(buttonName + QStringLiteral(".YSQ"))) << file.toStdString();
        QByteArray bytes;
        sequenceFile::SequenceFileData stored;
        ASSERT_TRUE(sequenceFile::readFile(file, bytes, 1) && sequenceFile::decode(bytes, stored));
        ASSERT_EQ(stored.stepCount, 2);
        auto storedLevels = [&](int step) {
            std::vector<int> out;
            for (int ch = 1; ch <= 12; ++ch) out.push_back(uint8_t(stored.levels[size_t(step - 1)][ch - 1]));
            return out;
        };
        EXPECT_EQ(storedLevels(1), first);
        EXPECT_EQ(storedLevels(2), blue);

        // CLEAR ALL: dark. The button's press fades the first step in; the
        // next step is the blue one.
        band->cmdCreateNew[2]->click();
        d.run(20);
        EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
        s.shortcuts().showPage(1);
        ASSERT_NE(d.button(buttonName), nullptr) << d.messages().toStdString();
        d.press(buttonName);
        d.run(70);
        played = d.levels();
        EXPECT_EQ(played, first);
        band->StepFoward->click();
        d.run(70);
        EXPECT_EQ(d.levels(), blue);
        band->StepPrevious->click();
        d.run(70);
        EXPECT_EQ(d.levels(), first);

        // The grand master at half halves them; blackout darkens them.
        s.masters().showPageSubmasters();
        frmPageSubmasters* masters = loadedForm<frmPageSubmasters>();
        ASSERT_NE(masters, nullptr);
        masters->sldrGrandMaster->setValue(50);
        d.run(3);
        EXPECT_NEAR(d.slot(1), (first[0] + 1) / 2, 1);
        EXPECT_NEAR(d.slot(4), (first[0] + 1) / 2, 1);
        masters->cmdBlackOut->click();
        d.run(3);
        EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
        masters->cmdBlackOut->click();
        masters->sldrGrandMaster->setValue(100);

        // On its last step, REC + on the playing button's playback adds a
        // step nobody saved. The button's next press stops it: the playback
        // keeps its three steps, in view; the top bar's Exit asks about them
        // and offers them by the button's name where its file is (the
        // operator cancels).
        const int32_t buttonPlayback = s.state.currentPlayback;
        band->StepFoward->click();
        d.run(70);
        ASSERT_EQ(d.levels(), blue);
        band->cmdRecordAndAddScene->click();
        d.run(3);
        ASSERT_EQ(s.playback().getMaxSteps(buttonPlayback), 3) << d.messages().toStdString();
        d.press(buttonName);
        d.run(100);
        EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
        EXPECT_EQ(s.playback().getMaxSteps(buttonPlayback), 3);
        const auto shown = s.playback().visiblePlaybackCaptions();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& w) { return w.first == buttonPlayback; }));
        EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{buttonPlayback});
        {
            ASSERT_TRUE(s.show().saveConfiguration(false, false, false)) << d.messages().toStdString();
            frmTop* topBar = loadedForm<frmTop>();
            ASSERT_NE(topBar, nullptr);
            d.prompts().messages.clear();
            d.prompts().fileRequests.clear();
            d.prompts().answers = {msgBox::Yes};
            d.prompts().files = {QString()};
            topBar->cmdTop[0]->click();
            QApplication::processEvents();
            EXPECT_EQ(d.messages(), QStringLiteral("A Sequence was created, Do you want to save sequence?"));
            ASSERT_EQ(d.prompts().fileRequests.size(), 1u);
            EXPECT_EQ(d.prompts().fileRequests[0].fileName, buttonName + QStringLiteral(".YSQ"));
            EXPECT_EQ(QDir::cleanPath(d.prompts().fileRequests[0].folder), QFileInfo(file).absolutePath());
            EXPECT_EQ(s.playback().getMaxSteps(buttonPlayback), 3);
            EXPECT_EQ(stored.stepCount, 2) << "the button's file is as it was saved";
        }

        // CLEAR ALL clears the stage, not those steps; the next work goes to
        // another playback.
        band->cmdCreateNew[2]->click();
        d.run(20);
        EXPECT_EQ(s.playback().getMaxSteps(buttonPlayback), 3);
        EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{buttonPlayback});
        EXPECT_NE(s.state.currentPlayback, buttonPlayback);

        // Two moving heads run a stored shape from the M FX page: their pan
        // and tilt move through its points as the playback steps.
        const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 13, 2);
        shapeFile::Shape swing;
        swing.steps = {{60, 40}, {200, 220}};
        ASSERT_FALSE(runningDesk::storeShape(s, QStringLiteral("Swing"), swing).isEmpty());
        s.patch().selectFixtures({head, head + 1}, false);
        palette->tabButtons[9]->click(); // M FX
        PaletteButton* swingTile = runningDesk::shapeTile(*palette, QStringLiteral("Swing"));
        ASSERT_NE(swingTile, nullptr);
        click(swingTile, QPoint(5, 5));
        std::set<int> pans, tilts;
        for (int t = 0; t < 400; ++t) {
            d.run(1);
            pans.insert(d.slot(s.state.fixturePanChannel[size_t(head + 1)]));
            tilts.insert(d.slot(s.state.fixtureTiltChannel[size_t(head + 1)]));
        }
        // From where the head pointed (0) to the points less the middle.
        EXPECT_TRUE(pans.count(0) && pans.count(200 - 127)) << pans.size();
        EXPECT_TRUE(tilts.count(0) && tilts.count(220 - 127)) << tilts.size();

        // The shape's playback holds a step nobody saved: the top bar's Exit
        // asks about it, once; Cancel keeps the console running.
        frmTop* topBar = loadedForm<frmTop>();
        ASSERT_NE(topBar, nullptr);
        d.prompts().messages.clear();
        d.prompts().answers = {msgBox::Cancel};
        topBar->cmdTop[0]->click();
        QApplication::processEvents();
        EXPECT_EQ(d.messages(), QStringLiteral("A Sequence was created, Do you want to save sequence?"));

        // Everything released, the show saved under its name; the console quits.
        d.prompts().messages.clear();
        band->cmdCreateNew[2]->click();
        d.run(20);
        ASSERT_TRUE(s.show().saveConfiguration(false, false, false)) << d.messages().toStdString();
    }
    // A start on the same folder: the show, the page "Main" and its button.
    Desk d(dir.path());
    Shell& s = d.shell();
    EXPECT_TRUE(d.prompts().fileRequests.empty());
    EXPECT_EQ(s.state.fixtureCount, 6);
    runningDesk::showFirstPage(s);
    EXPECT_EQ(s.engine<ShortcutPages>().currentPage, QStringLiteral("Main"));
    ASSERT_NE(d.button(buttonName), nullptr);
    d.run(3);
    EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
    d.press(buttonName);
    d.run(70);
    EXPECT_EQ(d.levels(), played);
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.messages().toStdString();
}

namespace {

// On a fresh show, before any page exists: a look on the four pars recorded
// on a new playback and saved through the band's "Save Changes as Button";
// the number of the playback that recorded it.
int32_t saveLookOnAFreshShow(Desk& d, const std::vector<int>& look) {
    Shell& s = d.shell();
    ConsoleBand* band = ConsoleBand::shown();
    if (!band) return 0;
    band->cmdCreateNew[0]->click(); // NEW playback
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    const int32_t recorded = s.state.currentPlayback;
    for (size_t ch = 1; ch <= look.size(); ++ch) {
        s.state.channelOwner[ch] = int16_t(recorded);
        s.state.channelOutput[ch] = look[ch - 1];
    }
    band->cmdRecordAndAddScene->click();
    band->cmdRecordAndAddScene->click();
    // "Manual Start": the look holds until released.
    return runningDesk::saveChangesAsButton(*band, buttonName, 2) ? recorded : 0;
}

// The kept-button roads start from a saved show with the interface attached
// and a look filed as the button "Look" on the shown page, the stage cleared.
void fileTheLook(Shell& s, ConsoleBand*& band, int32_t& index) {
    runningDesk::attachInterface(s);
    band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    index = runningDesk::fileLookAndClearAll(s, *band, QStringLiteral("Look"), {200});
    ASSERT_GT(index, 0);
}

} // namespace

// A button saved before the show has any page lands on the page made for
// it; played at half the page's Master Dimmer, blacked out from the top bar
// and back, it gives the half levels again, not the full ones.
TEST(OperatorRoad, aButtonSavedOnAFreshShowComesBackFromBlackoutAtTheMastersLevel) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    Shell& s = d.shell();
    ShortcutPages& pages = s.engine<ShortcutPages>();
    ASSERT_TRUE(pages.pages.isEmpty()) << "a fresh show has no page yet";
    ASSERT_EQ(runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 4), 1);
    d.prompts().messages.clear(); // the patch's own question and notice
    std::vector<int> look;
    for (int par = 0; par < 4; ++par) look.insert(look.end(), {255, 178, 64});
    ASSERT_GT(saveLookOnAFreshShow(d, look), 0);
    EXPECT_EQ(pages.currentPage, QStringLiteral("Page 1")) << d.messages().toStdString();
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().toStdString();

    // CLEAR ALL; the page shows the button, whose press plays the look.
    ConsoleBand::shown()->cmdCreateNew[2]->click();
    d.run(20);
    runningDesk::showFirstPage(s);
    ASSERT_NE(d.button(buttonName), nullptr);
    d.press(buttonName);
    d.run(40);
    ASSERT_EQ(d.levels(), look);

    // The page's Master Dimmer at half, the top bar's blackout on and off.
    frmSequenceShortcuts* page = loadedForm<frmSequenceShortcuts>();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_TRUE(page && top);
    page->sldrGrandMaster->setValue(50);
    d.run(3);
    std::vector<int> half;
    for (int par = 0; par < 4; ++par) half.insert(half.end(), {128, 89, 32});
    EXPECT_EQ(d.levels(), half);
    top->cmdBlackOut->click();
    d.run(3);
    EXPECT_EQ(d.levels(), std::vector<int>(12, 0));
    top->cmdBlackOut->click();
    d.run(3);
    EXPECT_EQ(d.levels(), half);
    EXPECT_EQ(page->sldrGrandMaster->value(), 50);
}

// A fresh program folder ships movement shapes: the M FX page shows each with
// its preview, and a plain press of one writes it into the current playback
// for two moving heads and runs it, so their pan and tilt move at the
// interface on the next ticks.
TEST(OperatorRoad, aShippedShapeFromTheMfxPageMovesTwoHeads) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    Desk d(dir.path());
    Shell& s = d.shell();
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 1, 2);
    ASSERT_GT(head, 0);
    d.prompts().messages.clear(); // the patch's own questions
    s.patch().selectFixtures({head, head + 1}, false);
    QAction* palettes = d.running->mainWindow().menuEntry(QStringLiteral("Palettes"));
    ASSERT_NE(palettes, nullptr);
    palettes->trigger();
    QApplication::processEvents();
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    palette->tabButtons[9]->click(); // M FX

    QStringList shown;
    PaletteButton* circle = nullptr;
    for (size_t i = 0; i < palette->pageButtons.size(); ++i) {
        const QString tag = palette->pageButtons[i].tag;
        shown << tag;
        EXPECT_FALSE(palette->presetButtons[i]->face->pixmap().isNull()) << "the preview of " << tag.toStdString();
        if (tag == QStringLiteral("Circle")) circle = palette->presetButtons[i];
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Circle"), QStringLiteral("Figure Eight"), QStringLiteral("Pan Sweep"),
                                  QStringLiteral("Square"), QStringLiteral("Tilt Sweep")}));
    ASSERT_NE(circle, nullptr);

    const std::array<int32_t, 4> channels = {
        s.state.fixturePanChannel[size_t(head)], s.state.fixtureTiltChannel[size_t(head)],
        s.state.fixturePanChannel[size_t(head + 1)], s.state.fixtureTiltChannel[size_t(head + 1)]};
    d.run(2);
    click(circle, QPoint(5, 5));
    const int32_t current = s.state.currentPlayback;
    EXPECT_EQ(s.playback().getMaxSteps(current), 16) << "the circle's points are the playback's steps";
    // The chase steps at the playback's own pace: within 20 s both heads have
    // passed through several of the circle's points.
    std::array<std::set<int>, 4> seen;
    for (int t = 0; t < 400; ++t) {
        d.run(1);
        for (size_t i = 0; i < channels.size(); ++i) seen[i].insert(d.slot(channels[i]));
    }
    for (size_t i = 0; i < channels.size(); ++i) {
        QStringList levels;
        for (const int v : seen[i]) levels << QString::number(v);
        EXPECT_GE(seen[i].size(), 5u) << "channel " << channels[i] << ": " << levels.join(',').toStdString();
    }
    EXPECT_TRUE(d.prompts().messages.isEmpty()) << d.messages().toStdString();
}

// A button whose playback holds a step nobody saved (REC + on it while it
// plays) is kept by CLEAR ALL, and stays its button's: ten presses from each
// source (a click, its learnt key and MIDI note through the MIDI input, the
// web remote over its socket, a step command through the scheduler) play
// those steps again in that one playback and let it go again; no press reads
// the file into a second playback.
TEST(OperatorRoad, aKeptButtonPressedTenTimesFromEverySourceStaysOnePlayback) {
    QTemporaryDir dir;
    PlatformServices services = runningDesk::scriptedServices();
    auto midi = std::make_unique<FakeMidiPorts>();
    FakeMidiPorts& ports = *midi;
    ports.inputs = QStringList{QStringLiteral("Keys")};
    services.midi = std::move(midi);
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Kept.YCF")), std::move(services));
    Shell& s = c->shell();
    ConsoleBand* band = nullptr;
    int32_t index = 0;
    ASSERT_NO_FATAL_FAILURE(fileTheLook(s, band, index));
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ShortcutPages& pages = s.engine<ShortcutPages>();
    frmSequenceShortcuts& window = *loadedForm<frmSequenceShortcuts>();
    const QString file = shortcutFiles::buttonFile(pages.currentPage, QStringLiteral("Look"), shortcutFiles::ButtonKind::sequence);

    // K and note 60 learnt through the button's menu; the web remote on loopback.
    const auto learn = [&](const QString& entry, const std::function<void()>& input) {
        runningDesk::chooseFromNextMenu(entry);
        runningDesk::rightClick(window.pageButton(index));
        frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
        ASSERT_NE(dialog, nullptr) << entry.toStdString();
        input();
        dialog->cmdSaveShortcut->click();
        QApplication::processEvents();
    };
    learn(QStringLiteral("Assign/Delete  Keyboard Shortcut"),
          [&] { runningDesk::typeKey(loadedForm<frmAssignKeyboardShortcut>(), Qt::Key_K, QStringLiteral("k")); });
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                       QStringLiteral("Keys"));
    s.control().closeMIDI();
    s.control().initMidi();
    ASSERT_EQ(ports.openIn, QStringLiteral("Keys"));
    learn(QStringLiteral("Assign/Delete Midi Note."), [&] { ports.receive(0x90, 60, 100); });
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    int32_t port = runningDesk::freeLoopbackPort();
    ASSERT_GT(port, 0);
    s.control().StartServer(port);
    ASSERT_TRUE(runningDesk::httpGet(quint16(port), "/CGI/GETDATA.ASP").contains("sCaption: \"Look\""));

    // The playbacks holding the button's file.
    const auto holders = [&] {
        std::vector<int32_t> out;
        PlaybackFrameControl& frame = s.playbackFrameControl();
        for (int32_t i = 1; i <= frame.DocumentCount(); ++i) {
            int32_t n = frame.playbackNumberAtPosition(i);
            if (s.playbackQueries().getCurrentSequence(n, n) == file) out.push_back(n);
        }
        return out;
    };
    // Pressed, a step added with REC + while it plays, CLEAR ALL: kept.
    int32_t kept = 0;
    ASSERT_NO_FATAL_FAILURE(runningDesk::keepButtonWithUnsavedStep(s, *band, window.pageButton(index), kept));
    ASSERT_EQ(holders(), std::vector<int32_t>{kept});

    struct Source {
        const char* what;
        std::function<void()> press;
    };
    const Source sources[] = {
        {"a click", [&] { runningDesk::click(window.pageButton(index), QPoint(window.pageButton(index)->width() / 2, 3)); }},
        {"its key", [&] { runningDesk::typeKey(&window, Qt::Key_K, QStringLiteral("k")); }},
        {"its MIDI note",
         [&] {
             ports.receive(0x90, 60, 100);
             runningDesk::runTicks(s, 10);
             ports.receive(0x90, 60, 0);
         }},
        {"the web remote",
         [&] {
             runningDesk::httpGet(quint16(port), QByteArray("/CGI/BUTTONCLICK.ASP?PageID=1&ButtonAction=Click&ButtonID=") +
                                                     QByteArray::number(index));
         }},
        {"a step command", [&] { s.scheduler().readAndExecuteEventString(QStringLiteral("3,") + file + QStringLiteral(",5"), 0, file); }},
    };
    for (const Source& source : sources) {
        // A step command makes the playback it names, empty, the first time.
        int32_t playbacks = 0;
        for (int press = 1; press <= 10; ++press) {
            source.press();
            runningDesk::runTicks(s, 30);
            EXPECT_EQ(holders(), std::vector<int32_t>{kept}) << source.what << ", press " << press;
            if (press == 1) playbacks = s.playbackFrameControl().DocumentCount();
        }
        EXPECT_EQ(s.playbackFrameControl().DocumentCount(), playbacks) << source.what;
        EXPECT_EQ(s.playback().getMaxSteps(kept), 2) << source.what;
        EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{kept}) << source.what;
        band->cmdCreateNew[2]->click();
        runningDesk::runTicks(s, 20);
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// A MASTER button's file names the playback it plays on. When that playback
// is kept for steps nobody saved (of another button), the press loads the
// file into another playback, which takes the file's modes and becomes the
// current one, so the next recording or tool goes there; the kept playback
// keeps its steps, its file and its modes.
TEST(OperatorRoad, aMasterPressWhoseFileNamesAKeptPlaybackPlaysElsewhereAndMakesThatOneCurrent) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Kept.YCF")));
    Shell& s = c->shell();
    ConsoleBand* band = nullptr;
    int32_t index = 0;
    ASSERT_NO_FATAL_FAILURE(fileTheLook(s, band, index));
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    frmSequenceShortcuts& window = *loadedForm<frmSequenceShortcuts>();
    int32_t kept = 0;
    ASSERT_NO_FATAL_FAILURE(runningDesk::keepButtonWithUnsavedStep(s, *band, window.pageButton(index), kept));
    PlaybackQueries& queries = s.playbackQueries();
    int32_t home = kept;
    const QString keptFile = queries.getCurrentSequence(kept, home);
    const bool keptMotionFade = queries.getUseMotionfade(kept);

    // The file names the kept playback and asks for the other motion fade.
    sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(1, 1);
    d.playbackText = QStringLiteral(" %1").arg(kept);
    d.useMotionfade = !keptMotionFade;
    d.levels[0][2] = char(150);
    d.masks[0].bytes[2] = char(255);
    d.masks[0].triggerText = QStringLiteral("1");
    const QString file = s.programPath(QStringLiteral("Sequences\\Band\\Named.YSQ"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(safeFile::writeWhole(file, sequenceFile::encode(d)));
    s.engine<MasterShortcuts>().dropFiles(1, {file});
    s.state.currentPlayback = kept;

    s.engine<MasterShortcuts>().pressLeft(1, false);
    int32_t receiver = 0;
    ASSERT_TRUE(queries.returnIfFilenameIsLoaded(QStringLiteral("Band\\Named.YSQ"), receiver));
    EXPECT_NE(receiver, kept);
    EXPECT_EQ(s.state.currentPlayback, receiver);
    runningDesk::runTicks(s, 20);
    EXPECT_EQ(queries.getUseMotionfade(receiver), !keptMotionFade);
    EXPECT_EQ(s.playback().getMaxSteps(receiver), 1);
    home = kept;
    EXPECT_EQ(queries.getCurrentSequence(kept, home), keptFile);
    EXPECT_EQ(queries.getUseMotionfade(kept), keptMotionFade);
    EXPECT_EQ(s.playback().getMaxSteps(kept), 2);
    EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{kept});
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}
