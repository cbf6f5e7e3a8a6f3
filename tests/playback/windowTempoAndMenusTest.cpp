#include "audio/audioEngine.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "playback/sequenceFileIo.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "fakeServices.h"
#include "playbackTestSupport.h"
#include "windowTestSupport.h"
#include "scheduler/eventEngine.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/presetsService.h"
#include "shell/services/supportService.h"
#include "shell/ui/shellMainWindowService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QGroupBox>
#include <QSlider>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace playbackTest;

namespace {

// A one-universe show with the frame window shown and playback n's window in it.
frmPlayBackControl* shownWindow(int32_t n) {
    makeShow(1);
    form<frmPlayBackManager>().show();
    playbackFrame().clkAddPlaybackControl(n, false, true, false);
    return form<frmPlayBackManager>().playbackWindow(n);
}

} // namespace

TEST(PlaybackWindowTempo, beatButtonSetsTheTempoAndTheFadeSlider) {
    struct Case { int64_t intervalMs; const char* bpm; int slider; };
    // The keeper starts with 120 in all eight slots: one interval moves it an eighth of the way.
    for (const Case c : {Case{500, "120", 833}, Case{2000, "109", 917}, Case{4000, "107", 935}}) {
        TestShell t;
        shell().engine<AudioEngine>();
        frmPlayBackControl* w = shownWindow(1);
        ASSERT_NE(w, nullptr);
        t.clock().ms = 10'000;
        w->cmbBeatSync->click();
        t.clock().ms += c.intervalMs;
        w->cmbBeatSync->click();
        EXPECT_EQ(w->lblBPM->text(), QString::fromLatin1(c.bpm)) << c.intervalMs;
        EXPECT_EQ(w->vsliderFadeTime->value(), c.slider) << c.intervalMs;
        EXPECT_EQ(w->engine().state.vsliderFadeTime, c.slider);
    }
}

TEST(PlaybackStepCommands, aStoredCommandRunsWhenARunningPlaybackEntersItsStep) {
    struct Case { int trigger; bool otherStillRuns; };
    // Auto Trigger runs on into the step and runs its command; Play Trigger
    // stops at the step and leaves it.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        TestShell t;
        makeShow(1);
        shell().engine<EventEngine>();
        PlaybackFrame& frame = playbackFrame();
        frame.clkAddPlaybackControl(1, false, true, false);
        frame.clkAddPlaybackControl(2, false, true, false);
        PlaybackEngine& first = *frame.playback(1);
        PlaybackEngine& other = *frame.playback(2);
        program(first, 1, 2);
        first.state.stepCount = 2;
        first.state.stepCommands[2] = QStringLiteral("0,,2");
        first.setTriggerType(c.trigger);
        other.state.setRunning(true);
        first.state.currentStep = 1;
        first.state.setRunning(true);
        first.advanceToNextStep(false);
        EXPECT_EQ(first.state.currentStep, 2);
        EXPECT_EQ(other.state.running(), c.otherStillRuns) << c.trigger;
    }
}

TEST(PlaybackWindowGrid, showsTheStepsAfterALoadAndTwoRowsAfterAClear) {
    TestShell t;
    frmPlayBackControl* w = shownWindow(1);
    PlaybackEngine& e = w->engine();
    program(e, 1, 3);
    e.state.stepCount = 3;
    for (int j = 1; j <= 3; ++j) own(e, 1, j, 40 * j);
    e.state.sceneNames[2] = QStringLiteral("Warm");
    ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 1, "1", 0, "grid"));
    const QString file = e.state.theSequenceFilename;

    e.clearLoadedSequence();
    EXPECT_EQ(w->msfgSequenceDetail->rowCount(), 2);
    EXPECT_EQ(w->msfgSequenceDetail->item(1, 1)->text(), QString());
    EXPECT_TRUE(e.state.theSequenceFilename.isEmpty());

    ASSERT_TRUE(sequenceFileIo::loadSeqenceIntoMemory(e, file, 0));
    EXPECT_EQ(w->msfgSequenceDetail->rowCount(), 4);
    EXPECT_EQ(w->msfgSequenceDetail->item(2, 1)->text(), QString("[2] Warm"));
}

TEST(PlaybackWindowMenus, entriesAndTheirCommands) {
    TestShell t;
    frmPlayBackControl* w = shownWindow(3);
    QStringList captions;
    for (QAction* a : w->clkMenu->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"Load Seqence Cuelist", "Clear Current Sequence/ Start New Sequence",
                                     "Save Changes to current Sequence Cuelist", "Rename/Name Playback Alias",
                                     "Hide Playback Control", "Exit Program"}));
    captions.clear();
    for (QAction* a : w->clkRemoteMenu->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"Load Sequence Cuelist", "Play", "Stop"}));

    PlaybackEngine& e = w->engine();
    program(e, 3, 2);
    e.state.stepCount = 2;
    own(e, 1, 1, 200);
    shell().state.channelType[2] = QStringLiteral("pan");
    own(e, 2, 1, 10);
    e.state.setRunning(true);
    entry(w->clkRemoteMenu, "Stop")->trigger();
    EXPECT_FALSE(e.state.running());
    EXPECT_EQ(shell().state.channelOwner[1], 3) << "Stop keeps the channels";

    entry(w->clkMenu, "Hide Playback Control")->trigger();
    EXPECT_FALSE(form<frmPlayBackManager>().subWindowOf(3)->isVisible());
    EXPECT_EQ(shell().state.channelOwner[1], 0);
    EXPECT_EQ(shell().state.channelOutput[2], 128);

    // The clear asks in the confirmation window, whose OK clears (the
    // console's road, tests/app/unsavedStepsRoadsTest): nothing is cleared
    // before it is answered.
    struct Confirmation final : SupportService {
        void confirmClearSequence() override { ++asked; }
        int asked = 0;
    };
    auto& confirmation = shell().provide<SupportService>(std::make_unique<Confirmation>());
    shell().provide<MainWindowService>(std::make_unique<ShellMainWindowService>());
    shell().state.currentPlayback = 3;
    entry(w->clkMenu, "Clear Current Sequence/ Start New Sequence")->trigger();
    EXPECT_EQ(confirmation.asked, 1);
    EXPECT_EQ(e.state.stepCount, 2);
    EXPECT_TRUE(t.prompts().messages.isEmpty()) << t.prompts().messages.join('|').toStdString();
}

// "Load Seqence Cuelist" captions the window with the file's name.
TEST(PlaybackWindowMenus, aSequenceLoadedFromTheMenuNamesTheWindow) {
    TestShell t;
    frmPlayBackControl* w = shownWindow(2);
    PlaybackEngine& e = w->engine();
    program(e, 2, 1);
    own(e, 1, 1, 120);
    ASSERT_TRUE(sequenceFileIo::saveSequence(e, true, 2, "1", 0, "Warm Wash"));
    const QString file = e.state.theSequenceFilename;
    e.clearLoadedSequence();
    t.prompts().files.push_back(file);
    t.prompts().answers.push_back(msgBox::No);
    entry(w->clkMenu, "Load Seqence Cuelist")->trigger();
    ASSERT_EQ(e.state.theSequenceFilename, file);
    EXPECT_EQ(form<frmPlayBackManager>().subWindowOf(2)->windowTitle(), QString("Warm Wash"));
}

// A live playback the palette makes is captioned "Live:" and its name, and
// keeps that name when its window is made the active one.
TEST(PlaybackWindowMenus, aLivePlaybackKeepsItsNameWhenActivated) {
    TestShell t;
    struct Palette : PresetsService {
        bool paletteLiveMode() override { return true; }
    };
    fake<PresetsService, Palette>();
    frmPlayBackControl* one = shownWindow(1);
    program(one->engine(), 1, 1);
    own(one->engine(), 1, 1, 80);
    int32_t number = 0;
    playbackFrame().setPlaybackAlias(QStringLiteral("Warm wash"), number, QString());
    ASSERT_EQ(number, 2);
    auto& frameWindow = form<frmPlayBackManager>();
    EXPECT_EQ(frameWindow.subWindowOf(2)->windowTitle(), QString("Live:Warm wash"));
    frameWindow.mdiArea()->setActiveSubWindow(frameWindow.subWindowOf(1));
    frameWindow.mdiArea()->setActiveSubWindow(frameWindow.subWindowOf(2));
    EXPECT_EQ(frameWindow.subWindowOf(2)->windowTitle(), QString("Live:Warm wash : "));
}

namespace {
// The Sequence Properties dialog as the pages open it: for which playback.
struct PropertiesOpened : ShortcutsService {
    std::vector<int32_t> playbacks;
    void showSequenceProperties(int32_t playbackNumber) override { playbacks.push_back(playbackNumber); }
};
} // namespace

// "Save Changes to current Sequence Cuelist" opens the Sequence Properties
// dialog for the window's own playback, whichever playback the band names;
// nothing is written before its Save.
TEST(PlaybackWindowMenus, saveChangesOpensSequencePropertiesForThisPlayback) {
    TestShell t;
    shell().state.showFileName = QStringLiteral("C:\\Shows\\Club.YLC");
    PropertiesOpened& pages = fake<ShortcutsService, PropertiesOpened>();
    frmPlayBackControl* w = shownWindow(2);
    playbackFrame().clkAddPlaybackControl(5, false, true, false);
    shell().state.currentPlayback = 5;
    PlaybackEngine& e = w->engine();
    program(e, 2, 1);
    e.state.stepCount = 1;
    own(e, 1, 1, 99);
    entry(w->clkMenu, "Save Changes to current Sequence Cuelist")->trigger();
    EXPECT_EQ(pages.playbacks, std::vector<int32_t>{2});
    EXPECT_TRUE(t.prompts().fileRequests.empty());
    EXPECT_TRUE(e.state.theSequenceFilename.isEmpty());
}

TEST(PlaybackWindowStyle, theActiveColourIsNamedForThatWindowOnly) {
    TestShell t;
    makeShow(1);
    auto& frameWindow = form<frmPlayBackManager>();
    frameWindow.show();
    playbackFrame().clkAddPlaybackControl(3, false, true, false);
    playbackFrame().clkAddPlaybackControl(4, false, true, false);
    frameWindow.mdiArea()->setActiveSubWindow(frameWindow.subWindowOf(3));
    frmPlayBackControl* w = frameWindow.playbackWindow(3);
    EXPECT_EQ(w->objectName(), QString("playback3"));
    EXPECT_TRUE(w->styleSheet().startsWith("frmPlayBackControl#playback3 {")) << w->styleSheet().toStdString();
    EXPECT_EQ(w->cmdGo->palette().color(QPalette::Button), frameWindow.playbackWindow(4)->cmdGo->palette().color(QPalette::Button));
}

// The active playback window, its shortcut panel and its grid's area
// beyond the cells are 16576 (red 192, green 64); every other playback
// window is dark grey in those three places. The cells stay white.
TEST(PlaybackWindowStyle, theActiveColourFillsThePanelAndTheGridsEmptyArea) {
    TestShell t;
    makeShow(1);
    auto& frameWindow = form<frmPlayBackManager>();
    frameWindow.show();
    PlaybackFrame& frame = playbackFrame();
    for (const int32_t n : {3, 4}) {
        frame.clkAddPlaybackControl(n, false, true, false);
        frameWindow.playbackWindow(n)->clkShowShortcuts->trigger(); // the panel beside the grid
        frame.showPlayback(n);
    }
    frameWindow.mdiArea()->setActiveSubWindow(frameWindow.subWindowOf(3));
    struct Case { int32_t n; QColor colour; };
    for (const Case c : {Case{3, QColor(192, 64, 0)}, Case{4, QColor(64, 64, 64)}}) {
        SCOPED_TRACE(c.n);
        frmPlayBackControl* w = frameWindow.playbackWindow(c.n);
        QTableWidget* grid = w->msfgSequenceDetail;
        ASSERT_TRUE(grid->isVisibleTo(w));
        const QImage gridImage = grid->grab().toImage();
        // Below the last row (the headings and one blank row), and inside a cell.
        const QRect area = grid->viewport()->geometry();
        EXPECT_EQ(gridImage.pixelColor(area.left() + 4, area.bottom() - 4), c.colour);
        const QRect cell = grid->visualRect(grid->model()->index(1, 0)).translated(area.topLeft());
        EXPECT_EQ(gridImage.pixelColor(cell.center()), QColor(Qt::white));
        const QImage panel = w->frmShorstcuts->grab().toImage();
        EXPECT_EQ(panel.pixelColor(panel.width() / 2, panel.height() / 2), c.colour);
    }
}

// The grid stands in "Display Sequence/Cuelist Data" and beside the
// shortcut panel in the other modes; the panel, switched on in a mode,
// takes the grid's place in the data mode and widens the window to 11600
// twips in every mode. Every mode fits a screen 1024 pixels wide.
TEST(PlaybackWindowView, theGridAndThePanelStandWhereEachModePutsThem) {
    struct Case {
        const char* mode;
        bool panel, grid;
    };
    const Case cases[] = {{"Display Sequence/Cuelist Data", false, true}, {"Default View", false, false},
                          {"Micro Mode", false, false},                    {"Micro Mode", true, true},
                          {"Compact View", true, true},                    {"Display Sequence/Cuelist Data", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.panel ? " with the panel" : ""));
        TestShell t;
        frmPlayBackControl* w = shownWindow(3);
        entry(w->mnuView, c.mode)->trigger();
        if (c.panel) w->clkShowShortcuts->trigger();
        EXPECT_EQ(w->msfgSequenceDetail->isVisibleTo(w), c.grid);
        EXPECT_EQ(w->frmShorstcuts->isVisibleTo(w), c.panel);
        if (c.panel) {
            EXPECT_GE(form<frmPlayBackManager>().subWindowOf(3)->width(), 11600 / 15);
        }
        EXPECT_LE(form<frmPlayBackManager>().subWindowOf(3)->width(), 1024);
    }
}

// "Display Sequence/Cuelist Data" chosen while the shortcut panel stands
// there puts the step grid in view: the panel goes, its entry unticked.
TEST(PlaybackWindowView, displaySequenceDataShowsTheGridInPlaceOfThePanel) {
    TestShell t;
    frmPlayBackControl* w = shownWindow(3);
    w->clkShowShortcuts->trigger();
    ASSERT_TRUE(w->frmShorstcuts->isVisibleTo(w));
    entry(w->mnuView, "Display Sequence/Cuelist Data")->trigger();
    EXPECT_TRUE(w->msfgSequenceDetail->isVisibleTo(w));
    EXPECT_FALSE(w->frmShorstcuts->isVisibleTo(w));
    EXPECT_FALSE(w->engine().state.showPlaybackShortcuts);
    EXPECT_FALSE(w->clkShowShortcuts->isChecked());
    EXPECT_TRUE(w->clkDisplaySequence->isChecked());
    EXPECT_EQ(form<frmPlayBackManager>().subWindowOf(3)->width(), 11600 / 15) << "no room kept for the panel";
}

// A window that was painted writes itself "Visible" with its settings; one
// never in view writes "False".
TEST(PlaybackWindowView, aWindowThatWasInViewWritesItselfVisible) {
    struct Case { bool shown; const char* visible; };
    for (const Case c : {Case{true, "True"}, Case{false, "False"}}) {
        TestShell t;
        makeShow(1);
        form<frmPlayBackManager>().show();
        playbackFrame().clkAddPlaybackControl(3, false, c.shown, false);
        frmPlayBackControl* w = form<frmPlayBackManager>().playbackWindow(3);
        QApplication::processEvents();
        w->repaint();
        w->clkCompactView->trigger();
        EXPECT_EQ(miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("PlayBack  3"),
                                                    QStringLiteral("Visible"), QString()),
                  QString::fromLatin1(c.visible));
    }
}

TEST(PlaybackWindowView, compactViewWritesTheSettingsSectionInItsOrder) {
    TestShell t;
    frmPlayBackControl* w = shownWindow(3);
    auto& frameWindow = form<frmPlayBackManager>();
    w->engine().state.PlaybackAlias = QStringLiteral("Stage");
    w->engine().state.wasIVisible = true;
    frameWindow.subWindowOf(3)->move(20, 80);
    w->clkCompactView->trigger();
    EXPECT_TRUE(w->clkCompactView->isChecked());
    EXPECT_FALSE(w->clkDefaultView->isChecked());
    EXPECT_FALSE(frameWindow.subWindowOf(3)->isVisible()) << "a stopped playback stays hidden";
    QFile ini(shell().iniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    // The settings writer keeps no blanks around a value.
    const QString expected = "[PlayBack  3]\ntest=1\nMode=Compact\nX=1200\nY=300\nVisible=True\n"
                             "ShowShortcuts=False\nName=Stage\n";
    EXPECT_TRUE(QString(text).remove('\r').contains(expected))
        << text.toStdString();
}

TEST(PlaybackWindowView, theLoadedPlaybacksListKeepsEachEntrysPlaybackNumber) {
    TestShell t;
    makeShow(1);
    auto& frameWindow = form<frmPlayBackManager>();
    frameWindow.show();
    PlaybackFrame& frame = playbackFrame();
    frame.clkAddPlaybackControl(1, false, false, false); // hidden, before the others
    frame.clkAddPlaybackControl(2, false, true, false);
    frame.clkAddPlaybackControl(3, false, true, false);
    frmPlayBackControl* w = frameWindow.playbackWindow(3);
    w->clkView_Click();
    w->clkView_Click();
    const auto entries = w->mlstPlayback->actions();
    ASSERT_EQ(entries.size(), 2) << "visible windows only, never twice";
    frame.hidePlayback(3);
    entries[1]->trigger();
    EXPECT_TRUE(frameWindow.subWindowOf(3)->isVisible());
    EXPECT_FALSE(frameWindow.subWindowOf(1)->isVisible());
}
