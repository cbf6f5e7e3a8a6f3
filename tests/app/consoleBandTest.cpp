// The operator's programming round on the running console's main window:
// playback 2 chosen from the band's drop-down, levels set, three steps
// recorded with the band's record buttons, the sequence saved and filed in
// the MASTER table, loaded from there and gone through with the band's GO,
// the levels checked at a USB-to-DMX interface. The band's save commands,
// "Save Multi" and the time boxes reach the real dialogs of the button pages.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmTop.h"
#include "output/DmxOutput.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/fileSystem.h"
#include "platform/ftdiPort.h"
#include "platform/midiPorts.h"
#include "platform/monitors.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "platform/httpDownload.h"
#include "platform/systemPower.h"
#include "shell/ui/wholeCaptions.h"
#include "support/fakeSystemPower.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shortcuts/masterShortcuts.h"
#include "shortcuts/multiButtons.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmKeyPad.h"
#include "shortcuts/ui/frmMultiWizard.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "shell/services/supportService.h"
#include "support/fakeFtdiPort.h"
#include "support/ui/DialogConfirm.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <list>
#include <memory>

namespace {

const int recorded[3][2] = {{60, 120}, {180, 30}, {255, 0}};

QAction* menuEntry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (wholeCaptions::shownText(a->text()) == text) return a;
    return nullptr;
}

// Saves playback n's cue list from its window's menu: the Sequence
// Properties dialog it opens files it as the button `name` of the shown
// page. The file's path; empty when the window or the dialog is missing.
QString saveFromWindow(console::Desk& c, int n, const char* name) {
    frmPlayBackControl* window = c.frame().playbackWindow(n);
    if (!window) return {};
    menuEntry(window->clkMenu, QStringLiteral("Save Changes to current Sequence Cuelist"))->trigger();
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    if (!properties || !properties->isVisible() || properties->engine.playback != n) return {};
    properties->txtButtonName->setText(QLatin1String(name));
    properties->saveButton->click();
    unloadForm<sequenceProperties>();
    return shortcutFiles::pageFolder(c.shell().shortcuts().currentPage()) + QLatin1Char('/') + QLatin1String(name) +
           QStringLiteral(".YSQ");
}

} // namespace

// The running console on a fresh program folder, its band on the main window.
class ConsoleBandRound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        running = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
    }
    // At least `n` playbacks in view, made with the band's "NEW Playback".
    void showPlaybacks(size_t n) {
        while (running->shell().playback().visiblePlaybackCaptions().size() < n) band->cmdCreateNew[0]->click();
    }
    // Playback `p` chosen on the band, holding channel 1 as a dimmer at
    // `level`: what the next REC records. False when the band cannot choose it.
    bool holdDimmerIn(int32_t p, int32_t level) {
        if (!runningDesk::choosePlayback(*band, p)) return false;
        ChannelModel& m = running->shell().state;
        m.channelType[1] = QStringLiteral("dimmer");
        m.channelOwner[1] = int16_t(p);
        m.channelOutput[1] = level;
        return true;
    }
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> running;
    ConsoleBand* band = nullptr;
};

TEST_F(ConsoleBandRound, recordSaveFileInMasterTableAndPlayAtTheInterface) {
    console::Desk& c = *running;
    Shell& s = c.shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ASSERT_EQ(band->window(), &c.mainWindow());

    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    auto run = [&](int ticks) { runningDesk::runTicks(s, ticks); };
    auto slot = [&](int ch) { return runningDesk::lastLevel(port, ch); };

    // Two playbacks on the desk; the drop-down makes playback 2 current.
    showPlaybacks(2);
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    EXPECT_EQ(s.state.currentPlayback, 1);
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    ASSERT_EQ(s.state.currentPlayback, 2);

    // Steps without fades, so each GO shows its levels at the next ticks.
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    // Two dimmer channels (unpatched channels are never loaded back).
    ChannelModel& m = s.state;
    for (int ch = 1; ch <= 2; ++ch) {
        m.channelType[ch] = QStringLiteral("dimmer");
        m.channelFades[size_t(ch)] = 1;
    }
    for (int j = 0; j < 3; ++j) {
        for (int ch = 1; ch <= 2; ++ch) {
            m.channelOwner[size_t(ch)] = 2;
            m.channelOutput[size_t(ch)] = recorded[j][ch - 1];
        }
        band->cmdRecordAndAddScene->click();
    }
    // Recording over the last step again keeps the count.
    band->bt_store->click();
    ASSERT_EQ(s.playback().getMaxSteps(2), 3);
    EXPECT_EQ(band->cmdSaveChanges->text(), QStringLiteral("Save Changes As Button"));

    // A new playback fades from scene to scene, and the box says so; one
    // click makes its steps change at once.
    EXPECT_TRUE(band->chkFade->isChecked());
    band->chkFade->click();
    EXPECT_FALSE(band->chkFade->isChecked());
    EXPECT_FALSE(s.playbackQueries().getUseMotionfade(2));
    // GO puts the playback on Play Trigger (one step per GO), which the file keeps.
    band->BTON->click();
    EXPECT_EQ(band->stepNumber->styleSheet(), QStringLiteral("QLabel#stepNumber { color: #00c000; }"));

    // Saved from the playback's window (its Sequence Properties), filed under
    // MASTER button 1 (entry 2).
    const QString file = saveFromWindow(c, 2, "Recorded");
    ASSERT_TRUE(QFile::exists(file)) << prompts.messages.join(QLatin1Char('|')).toStdString() << " "
                                     << file.toStdString();
    MasterShortcuts& master = s.engine<MasterShortcuts>();
    master.dropFiles(1, {file});
    const QString sequences = s.programPath(QStringLiteral("Sequences")) + QLatin1Char('/');
    ASSERT_EQ(m.masterShortcutFiles.value(2), file.mid(sequences.size()).replace(QLatin1Char('/'), QLatin1Char('\\')));

    // Everything cleared, then loaded back from the MASTER button (which starts
    // step 1) and gone through with GO.
    band->cmdCreateNew[2]->click();
    run(10);
    {
        frmPlayBackControl* w2 = c.frame().playbackWindow(2);
        prompts.files.push_back(file);
        prompts.answers.push_back(msgBox::No);
        menuEntry(w2->clkMenu, QStringLiteral("Load Seqence Cuelist"))->trigger();
    }
    master.pressLeft(1, false);
    ASSERT_EQ(s.state.currentPlayback, 2);
    ASSERT_EQ(s.playback().getMaxSteps(2), 3);
    // A MASTER press starts the sequence at dimmer 0: the band's dimmer brings it up.
    EXPECT_EQ(s.playback().getDimmerValue(2), 0);
    band->sldrDimmer->setValue(40);
    band->sldrDimmer->setValue(100);
    EXPECT_EQ(s.playback().getDimmerValue(2), 100);
    EXPECT_EQ(band->lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 100%"));
    for (int j = 1; j <= 3; ++j) {
        if (j > 1) band->BTON->click();
        run(200);
        EXPECT_EQ(slot(1), recorded[j - 1][0]) << "step " << j;
        EXPECT_EQ(slot(2), recorded[j - 1][1]) << "step " << j;
        EXPECT_EQ(band->stepNumber->text(), QStringLiteral("%1:3").arg(j));
    }
    // The band's step keys go back and forth over the recorded steps.
    band->StepPrevious->click();
    run(200);
    EXPECT_EQ(band->stepNumber->text(), QStringLiteral("2:3"));
    EXPECT_EQ(slot(1), recorded[1][0]);
    EXPECT_EQ(slot(2), recorded[1][1]);
    band->StepFoward->click();
    run(200);
    EXPECT_EQ(band->stepNumber->text(), QStringLiteral("3:3"));
    EXPECT_EQ(slot(1), recorded[2][0]);
}

// The band's "  Fade Scenes" box reads the current playback's motion fade:
// when another playback becomes current, when a sequence that fades is
// loaded into the current one, and when its own window's box is clicked.
TEST_F(ConsoleBandRound, fadeScenesShowsTheCurrentPlaybacksMotionFade) {
    console::Desk& c = *running;
    Shell& s = c.shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    PlaybackQueries& queries = s.playbackQueries();
    showPlaybacks(2);

    // Playback 1 fades from scene to scene and is saved so; playback 2 does not.
    ASSERT_TRUE(holdDimmerIn(1, 120));
    band->cmdRecordAndAddScene->click();
    if (!band->chkFade->isChecked()) band->chkFade->click();
    ASSERT_TRUE(queries.getUseMotionfade(1));
    const QString file = saveFromWindow(c, 1, "Fading");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    if (band->chkFade->isChecked()) band->chkFade->click();
    ASSERT_FALSE(queries.getUseMotionfade(2));

    // Each choice of the current playback shows its own.
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    EXPECT_TRUE(band->chkFade->isChecked()) << "playback 1 chosen";
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    EXPECT_FALSE(band->chkFade->isChecked()) << "playback 2 chosen";

    // The fading sequence loaded into playback 2, the current one.
    frmPlayBackControl* two = c.frame().playbackWindow(2);
    ASSERT_NE(two, nullptr);
    prompts.files.push_back(file);
    prompts.answers.push_back(msgBox::No);
    menuEntry(two->clkMenu, QStringLiteral("Load Seqence Cuelist"))->trigger();
    ASSERT_EQ(s.state.currentPlayback, 2);
    ASSERT_TRUE(queries.getUseMotionfade(2)) << prompts.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(band->chkFade->isChecked()) << "the load";
    EXPECT_TRUE(two->chkUseMotionfade->isChecked());

    // The playback window's own box, on the current playback.
    two->chkUseMotionfade->click();
    EXPECT_FALSE(queries.getUseMotionfade(2));
    EXPECT_FALSE(band->chkFade->isChecked()) << "the playback window's box";
}

// A show load or a new show lets every playback go and makes one: that one
// is current when the current one went too, and the band shows its dimmer
// and its "Fade Scenes", not those of a playback no longer there.
TEST_F(ConsoleBandRound, afterALoadTheBandShowsThePlaybackTheLoadMade) {
    Shell& s = running->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    const QString show = dir.filePath(QStringLiteral("Configurations/Gig.YCF"));
    prompts.files.push_back(show);
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    for (const char* road : {"load", "new show"}) {
        if (QLatin1String(road) == QLatin1String("load")) {
            ASSERT_TRUE(s.show().loadTheConfiguration(false, show));
        } else {
            prompts.files.push_back(dir.filePath(QStringLiteral("Configurations/Premiere.YCF")));
            s.support().confirmNewShow();
            DialogConfirm* confirm = loadedForm<DialogConfirm>();
            ASSERT_NE(confirm, nullptr);
            confirm->OKButton->click();
        }
        QApplication::processEvents();
        const int32_t current = s.state.currentPlayback;
        ASSERT_GT(s.playback().getDimmerValue(current), 0) << road << ": the current playback is one there";
        EXPECT_EQ(band->lblPlaybackDimmer->text(),
                  QStringLiteral("Playback Dimmer: %1%").arg(s.playback().getDimmerValue(current)))
            << road;
        EXPECT_EQ(band->sldrDimmer->value(), s.playback().getDimmerValue(current)) << road;
        EXPECT_EQ(band->chkFade->isChecked(), s.playbackQueries().getUseMotionfade(current)) << road;
    }
}

TEST_F(ConsoleBandRound, saveCommandsSaveMultiAndTimeBoxesOpenThePagesOwnWindows) {
    console::Desk& c = *running;
    Shell& s = c.shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    // A saved show, its button pages shown (as playback mode shows them).
    prompts.files.push_back(dir.filePath(QStringLiteral("Band.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false)) << prompts.messages.join(QLatin1Char('|')).toStdString();
    s.shortcuts().showShortcutPages();
    s.shortcuts().loadPageButtons();
    s.engine<ShortcutPages>().cmdPages_Click(1); // the operator picks the first page's tab
    const QString page = s.shortcuts().currentPage();
    ASSERT_FALSE(page.isEmpty()) << s.state.showName.toStdString();
    const QString pageFolder = shortcutFiles::pageFolder(page);
    QDir().mkpath(pageFolder);

    // The three save commands open the Sequence Properties dialog.
    QMenu* sequenceMenu = c.mainWindow().findChild<QMenu*>(QStringLiteral("sequenceMenu"));
    ASSERT_NE(sequenceMenu, nullptr);
    for (const QString& entry : {QStringLiteral("Save Sequence"), QStringLiteral("Save Sequence and View Sequence Information")}) {
        unloadForm<sequenceProperties>();
        QAction* a = menuEntry(sequenceMenu, entry);
        ASSERT_NE(a, nullptr) << entry.toStdString();
        a->trigger();
        ASSERT_NE(loadedForm<sequenceProperties>(), nullptr) << entry.toStdString();
        EXPECT_TRUE(loadedForm<sequenceProperties>()->isVisible()) << entry.toStdString();
    }
    unloadForm<sequenceProperties>();
    band->cmdSaveChanges->click();
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isVisible());
    // Saving from it files a button of the shown page.
    properties->txtButtonName->setText(QStringLiteral("Band Look"));
    properties->saveButton->click();
    EXPECT_TRUE(QFileInfo::exists(pageFolder + QStringLiteral("/Band Look.YSQ")))
        << prompts.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shortcutFiles::kindOf(page, QStringLiteral("Band Look")), shortcutFiles::ButtonKind::sequence);

    // "Save Multi" with two playbacks shown files both as one multi button.
    showPlaybacks(2);
    band->cmdSaveMulti->click();
    frmMultiWizard* wizard = loadedForm<frmMultiWizard>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->lblTitle->text(), QStringLiteral("Multi From all Playbacks"));
    wizard->txtFileName->setText(QStringLiteral("Whole Look"));
    wizard->cmdNext->click();
    QByteArray multi = readWholeFile(pageFolder + QStringLiteral("/Whole Look.MUL"));
    const auto members = multiButtons::decode(multi);
    ASSERT_EQ(members.size(), 2u) << prompts.messages.join(QLatin1Char('|')).toStdString();
    for (const auto& m : members) {
        EXPECT_EQ(m.kind, multiButtons::hiddenMemberKind);
        EXPECT_TRUE(QFileInfo::exists(shortcutFiles::showFolder() + QLatin1Char('/') + m.theName.trimmed() +
                                      QStringLiteral(".YSQ")))
            << m.theName.trimmed().toStdString();
    }
    EXPECT_EQ(shortcutFiles::kindOf(page, QStringLiteral("Whole Look")), shortcutFiles::ButtonKind::multi);

    // A time box opens the keypad; its Enter writes the box.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(band->txtfadeTime[2], &click);
    frmKeyPad* keypad = loadedForm<frmKeyPad>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(keypad->isVisible());
    keypad->cmdButton[0]->click();
    keypad->cmdButton[10]->click();
    keypad->cmdButton[4]->click();
    keypad->cmdEnter->click();
    EXPECT_EQ(band->txtfadeTime[2]->text(), QStringLiteral("1.5"));
    EXPECT_FALSE(keypad->isVisible());

    // A negative time typed into the box is refused with a message; the box
    // keeps its value.
    prompts.messages.clear();
    band->txtfadeTime[2]->selectAll();
    for (const auto& [key, text] : {std::pair{Qt::Key_Minus, "-"}, std::pair{Qt::Key_5, "5"}}) {
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(band->txtfadeTime[2], &typed);
    }
    ASSERT_EQ(band->txtfadeTime[2]->text(), QStringLiteral("-5"));
    emit band->txtfadeTime[2]->editingFinished();
    EXPECT_EQ(band->txtfadeTime[2]->text(), QStringLiteral("1.5"));
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Invalid value, please try again")});
}

#include "shortcuts/ui/frmCommandViewer.h"

#include <QComboBox>
#include <QTableWidget>

// A click in the command column of a playback window's step grid opens the
// Command Builder on that step; its command goes into the step and the grid.
TEST_F(ConsoleBandRound, theStepGridsCommandColumnOpensTheCommandBuilder) {
    console::Desk& c = *running;
    Shell& s = c.shell();
    showPlaybacks(1);
    ASSERT_TRUE(holdDimmerIn(1, 90));
    band->cmdRecordAndAddScene->click();
    band->cmdRecordAndAddScene->click();
    ASSERT_EQ(s.playback().getMaxSteps(1), 2);
    frmPlayBackControl* window = c.frame().playbackWindow(1);
    ASSERT_NE(window, nullptr);
    const int step = s.playback().thecurrentStep(1);
    ASSERT_GE(step, 1);

    s.playback().updateDisplayData(1);
    window->msfgSequenceDetail_Click(step, 8, QPoint(40, 60));
    frmCommandViewer* builder = loadedForm<frmCommandViewer>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(builder->isVisible());
    EXPECT_EQ(builder->cmboCommandType->currentText(), QStringLiteral("None"));
    builder->cmboCommandType->setCurrentIndex(1); // "Start Sequence"
    emit builder->cmboCommandType->activated(1);
    builder->txtParam2->setText(QStringLiteral("2"));
    builder->cmdSave->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmCommandViewer>(), nullptr);
    EXPECT_EQ(s.playback().getSceneStringLong(1), QStringLiteral(" 1,,2,"));
    const QTableWidgetItem* cell = window->msfgSequenceDetail->item(step, 8);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("Start Sequence"));
}

#include "masters/mastersEngine.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/mastersWidgets.h"

// A group strip's name opens the "Enter Time" keypad; its Enter sets the strip's crossfade time.
TEST_F(ConsoleBandRound, aGroupStripsNameTakesItsCrossfadeTimeFromTheKeypad) {
    Shell& s = running->shell();
    s.masters().showPageSubmasters();
    frmPageSubmasters* strips = loadedForm<frmPageSubmasters>();
    ASSERT_NE(strips, nullptr);
    ASSERT_TRUE(strips->strips[2].name->clicked);
    strips->strips[2].name->clicked(2);
    frmKeyPad* pad = loadedForm<frmKeyPad>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    for (int b : {1, 10, 4}) pad->cmdButton[size_t(b)]->click(); // "2.5"
    pad->cmdEnter->click();
    EXPECT_FLOAT_EQ(static_cast<MastersEngine&>(s.masters()).submasters.strips[2].crossfadeTime, 2.5f);
    EXPECT_FALSE(pad->isVisible());
}

// The band's PAUSE and B/O read the state of the playback the band names,
// whatever road left it there: a chase saved on playback 1, played with GO,
// then each road of the table. Seen on the running console: PAUSE stayed red
// after STOP over a stage it had put out, B/O stayed black after either Clear
// All over a playback that was lit (a press on it then blacked it out), both
// kept the colours of a playback that a show load had unloaded, and a Pause
// in another playback's window lit the band's PAUSE over the running one.
// The playback's own window's B/O reads the same state: a clear (Clear All,
// Clear Current PB, Clear Sequence) ended the blackout and left that face
// lit until the next toggle.
TEST_F(ConsoleBandRound, thePauseAndBlackoutFacesReadThePlaybackTheBandNames) {
    enum class Do { bandPause, bandStop, bandBlackout, bandClearAll, bandClearCurrent, topClearAll, clearSequence,
                    unloadAll, newPlayback, windowPause };
    constexpr int32_t red = 255, grey = 8421504, white = 0xFFFFFF, black = 0;
    struct Road {
        const char* name;
        std::vector<Do> road;
        int32_t pause, blackout;
    };
    const Road roads[] = {
        {"PAUSE", {Do::bandPause}, red, white},
        {"PAUSE, STOP", {Do::bandPause, Do::bandStop}, grey, white},
        {"B/O", {Do::bandBlackout}, grey, black},
        {"B/O, the band's CLEAR ALL", {Do::bandBlackout, Do::bandClearAll}, grey, white},
        {"B/O, the top bar's Clear All", {Do::bandBlackout, Do::topClearAll}, grey, white},
        {"B/O, Clear Current PB", {Do::bandBlackout, Do::bandClearCurrent}, grey, white},
        {"B/O, Clear Sequence", {Do::bandBlackout, Do::clearSequence}, grey, white},
        {"PAUSE, B/O, every playback unloaded", {Do::bandPause, Do::bandBlackout, Do::unloadAll}, grey, white},
        {"NEW Playback, Pause in playback 1's window", {Do::newPlayback, Do::windowPause}, grey, white},
    };
    // A fresh console for each road, each on its own folder, which outlives it.
    std::list<QTemporaryDir> folders;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        running.reset();
        const QString folder = folders.emplace_back().path();
        ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder), QString());
        running = std::make_unique<console::Desk>(folder, runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        console::Desk& c = *running;
        Shell& s = c.shell();
        ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(s, *band, false));
        const QString file = saveFromWindow(c, 1, "Chase");
        ASSERT_TRUE(QFile::exists(file)) << static_cast<FakePrompts&>(s.prompts()).messages.join(QLatin1Char(0x7c)).toStdString();
        QPointer<frmPlayBackControl> one = c.frame().playbackWindow(1);
        band->BTON->click();
        runningDesk::runTicks(s, 10);
        ASSERT_TRUE(s.playbackQueries().getChaserFlag(1));

        for (Do d : r.road) {
            switch (d) {
            case Do::bandPause: band->cmdPause->click(); break;
            case Do::bandStop: band->BT_OFf->click(); break;
            case Do::bandBlackout: band->cmdBlackOut->click(); break;
            case Do::bandClearAll: band->cmdCreateNew[2]->click(); break;
            case Do::bandClearCurrent: band->cmdCreateNew[1]->click(); break;
            case Do::topClearAll: loadedForm<frmTop>()->cmdClealAll->click(); break;
            case Do::clearSequence: {
                s.support().confirmClearSequence();
                DialogConfirm* confirm = loadedForm<DialogConfirm>();
                ASSERT_NE(confirm, nullptr);
                confirm->OKButton->click();
                break;
            }
            case Do::unloadAll: s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer); break;
            case Do::newPlayback: band->cmdCreateNew[0]->click(); break;
            case Do::windowPause: one->cmdPause->click(); break;
            }
            runningDesk::runTicks(s, 5);
        }
        EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause), r.pause);
        EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), r.blackout);
        // Where a playback is named, the faces are its state.
        if (PlaybackEngine* named = s.engine<PlaybackFrame>().playback(s.state.currentPlayback)) {
            EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut) == black,
                      s.playbackQueries().playbackBlackedOut(s.state.currentPlayback));
            EXPECT_EQ(ConsoleBand::faceColour(band->cmdPause) == red,
                      named->state.pausedByToggle && named->playsOnStage());
        }
        // Playback 1's window, where it stands: white reads blacked out there.
        if (one && s.engine<PlaybackFrame>().playback(1)) {
            const bool windowDark = one->cmdBlackOut->styleSheet().startsWith(QStringLiteral("background-color: rgb(255,255,255)"));
            EXPECT_EQ(windowDark, s.playbackQueries().playbackBlackedOut(1)) << one->cmdBlackOut->styleSheet().toStdString();
            EXPECT_EQ(windowDark, r.blackout == black);
        }
    }
    running.reset();
}

// A step chosen from the band's scene list is named on the band from the
// crossfade's first tick, as GO names the step it fades into: the band kept
// the step the playback was leaving until the fade had landed.
TEST_F(ConsoleBandRound, aStepChosenFromTheSceneListIsNamedAtOnce) {
    Shell& s = running->shell();
    ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(s, *band, false));
    ASSERT_EQ(band->stepNumber->text(), QStringLiteral("3:3")) << "the last step recorded";
    for (int step : {1, 2}) {
        emit band->sceneMenu->aboutToShow();
        ASSERT_EQ(band->sceneMenu->actions().size(), 3);
        band->sceneMenu->actions()[step - 1]->trigger();
        runningDesk::runTicks(s, 1);
        EXPECT_EQ(band->stepNumber->text(), QStringLiteral("%1:3").arg(step)) << "step " << step << " chosen";
        runningDesk::runTicks(s, 20);
        EXPECT_EQ(s.playbackQueries().returnCurrentStep(1), step);
        EXPECT_EQ(band->stepNumber->text(), QStringLiteral("%1:3").arg(step)) << "landed on step " << step;
    }
}

// A step chosen from the scene list of a running chase is crossfaded into
// and the chase then waits on it for GO: the list sets the trigger code 0,
// which is Play Trigger (reported as 3). GO plays on from there.
TEST_F(ConsoleBandRound, aStepChosenFromTheSceneListOfARunningChaseWaitsForGo) {
    Shell& s = running->shell();
    ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(s, *band, true));
    runningDesk::runTicks(s, 10);
    ASSERT_TRUE(s.playbackQueries().getChaserFlag(1));
    ASSERT_EQ(s.playbackQueries().returnChaseType(1), 1) << "GO runs the chase on Auto Trigger";
    emit band->sceneMenu->aboutToShow();
    ASSERT_EQ(band->sceneMenu->actions().size(), 3);
    band->sceneMenu->actions()[0]->trigger();
    EXPECT_EQ(s.playbackQueries().returnChaseType(1), 3) << "Play Trigger";
    runningDesk::runTicks(s, 60);
    EXPECT_FALSE(s.playbackQueries().getChaserFlag(1)) << "waiting for GO";
    EXPECT_EQ(s.playbackQueries().returnCurrentStep(1), 1) << "on the chosen step";
    runningDesk::runTicks(s, 60);
    EXPECT_EQ(s.playbackQueries().returnCurrentStep(1), 1) << "still waiting";
    band->BTON->click();
    runningDesk::runTicks(s, 10);
    EXPECT_TRUE(s.playbackQueries().getChaserFlag(1)) << "GO plays on";
}

// The band names the playback GO acts on once the operator turns it back
// to the playback the last frame named, after another road turned the band
// away between two frames: the frame area's activation of another window,
// which a release's end hides a window into after the frame went out (the
// area activates the next window and the band names that one). The frame
// took the playback it last captioned itself for the one the band named,
// and left the band on the other.
TEST_F(ConsoleBandRound, theBandNamesThePlaybackChosenAfterAWindowTurnedItBetweenFrames) {
    Shell& s = running->shell();
    showPlaybacks(2);
    frmPlayBackManager& frame = running->frame();
    const auto named = [&] { return band->cmdAllPlaybacks->text(); };
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    runningDesk::runTicks(s, 2);
    const QString two = named();
    ASSERT_TRUE(two.contains(QLatin1Char('2'))) << two.toStdString();
    // Playback 1's window activated after the frame, no frame since.
    frame.mdiArea()->setActiveSubWindow(frame.subWindowOf(1));
    ASSERT_EQ(s.state.currentPlayback, 1);
    ASSERT_NE(named(), two);
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    ASSERT_EQ(s.state.currentPlayback, 2);
    runningDesk::runTicks(s, 1);
    EXPECT_EQ(named().toStdString(), two.toStdString()) << "GO acts on playback 2";
    runningDesk::runTicks(s, 20);
    EXPECT_EQ(named().toStdString(), two.toStdString());
}

// B/O pressed while the band names a playback not made (again) blacks nothing
// out, and its face says so: it stayed black over the playback a step
// forward then made under that number, lit.
TEST_F(ConsoleBandRound, aBlackoutWithNoPlaybackLeavesTheFaceLit) {
    Shell& s = running->shell();
    // Every playback unloaded, as a show load does; the band still names one.
    s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer);
    const int32_t n = s.state.currentPlayback;
    ASSERT_EQ(s.engine<PlaybackFrame>().playback(n), nullptr) << n;
    band->cmdBlackOut->click();
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0xFFFFFF);
    band->StepFoward->click();
    runningDesk::runTicks(s, 2);
    ASSERT_NE(s.engine<PlaybackFrame>().playback(n), nullptr);
    EXPECT_FALSE(s.playbackQueries().playbackBlackedOut(n));
    EXPECT_EQ(ConsoleBand::faceColour(band->cmdBlackOut), 0xFFFFFF);
}
