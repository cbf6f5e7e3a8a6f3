// Quitting the running console from the top bar's Exit: the questions match
// the unsaved work. A live look and a new preset are no sequence; steps a
// tool wrote into a loaded playback are asked about once, and Yes saves them
// into that playback's file. Load and New Show ask the quit's question about
// the show's changes.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "effects/ui/frmRGBEditor.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/FixtureList.h"
#include "playback/sequenceFile.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/shutdown.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/pageSettings.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "show/showFile.h"
#include "support/ui/DialogConfirm.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/storedSequence.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString sequenceQuestion = QStringLiteral("A Sequence was created, Do you want to save sequence?");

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
    const QString page = s.shortcuts().currentPage();
    ASSERT_FALSE(page.isEmpty());
    const int32_t button = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Look"));
    ASSERT_GT(button, 0);
    QPushButton* face = loadedForm<frmSequenceShortcuts>()->pageButton(button);
    runningDesk::click(face, QPoint(face->width() / 2, 3));
    runningDesk::runTicks(s, 3);
    const int32_t playback = s.state.currentPlayback;
    int32_t number = playback;
    const QString file = s.playback().getCurrentSequence(playback, number);
    ASSERT_FALSE(file.isEmpty()) << "the button's playback is loaded";
    ASSERT_EQ(storedSequence(file).stepCount, 1);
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
    EXPECT_EQ(storedSequence(file).stepCount, 1);
    // Yes saves the chase into the button's file (the save dialog has asked
    // before it answered that file: no second question), then the console
    // asks to quit.
    prompts.files.push_back(file);
    EXPECT_EQ(exitOnce({msgBox::Yes, msgBox::No}), asked({sequenceQuestion, shutdown::confirmText}));
    EXPECT_EQ(storedSequence(file).stepCount, steps);
    // Saved, nothing is left to ask about.
    EXPECT_EQ(exitOnce({msgBox::No}), asked({shutdown::confirmText}));
}

namespace {

// Gives the current playback the channels of `look` (channel, level) as the
// programmer does, so that the next REC + records them.
void setLook(Shell& s, const std::vector<std::pair<int, int>>& look) {
    for (const auto& [channel, level] : look) {
        s.state.channelType[channel] = QStringLiteral("dimmer");
        s.state.channelFades[size_t(channel)] = 1;
        s.state.channelOwner[size_t(channel)] = int16_t(s.state.currentPlayback);
        s.state.channelOutput[size_t(channel)] = level;
    }
}

// The trigger text a file stores for a playback's trigger code.
QString triggerTextOf(int32_t chaseType) {
    return chaseType == 1 ? QStringLiteral("1") : chaseType == 3 ? QStringLiteral("0") : QStringLiteral("2");
}

} // namespace

// Three playbacks kept for their unsaved steps by CLEAR ALL: a button's
// (Auto Start, its sequence's times) with a step added by REC +, and two new
// ones recorded with REC +, one of them set to Play Trigger without its
// sequence's times; then a second button's press takes a channel of one of
// them. Exit asks once; Yes saves each through its own dialog, which names
// its playback, under its own name, with no second question where the
// button's file is replaced; the new buttons stand clear of the page's
// others. Each file holds its playback's trigger, times, levels and
// channels.
TEST(QuitQuestions, threeKeptPlaybacksAreSavedAtExitEachAsItWasMade) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Quit.YCF")));
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    runningDesk::attachInterface(s);
    runningDesk::showFirstPage(s);
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    ShortcutPages& pages = s.engine<ShortcutPages>();

    // "Colours" (channels 1-3, Auto Start) and "Other" (channel 4) as buttons.
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 1, QStringLiteral("Other"), {0, 0, 0, 90}));
    band->cmdCreateNew[2]->click(); // CLEAR ALL
    runningDesk::runTicks(s, 20);
    band->cmdCreateNew[0]->click();
    setLook(s, {{1, 255}, {2, 128}, {3, 30}});
    band->cmdRecordAndAddScene->click();
    ASSERT_TRUE(runningDesk::saveChangesAsButton(*band, QStringLiteral("Colours"), 0));
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    s.shortcuts().showPage(1);
    const QString page = s.shortcuts().currentPage();
    ASSERT_FALSE(page.isEmpty());

    // Colours played, a step added with REC +, CLEAR ALL: kept.
    auto press = [&](const QString& name) {
        QPushButton* face = loadedForm<frmSequenceShortcuts>()->pageButton(pages.buttonIndex(name));
        ASSERT_NE(face, nullptr) << name.toStdString();
        runningDesk::click(face, QPoint(face->width() / 2, 3));
        runningDesk::runTicks(s, 40);
    };
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Colours")));
    const int32_t colours = s.state.currentPlayback;
    ASSERT_EQ(s.playback().getMaxSteps(colours), 1);
    int32_t number = colours;
    const QString coloursFile = s.playback().getCurrentSequence(colours, number);
    ASSERT_EQ(QFileInfo(coloursFile).fileName(), QStringLiteral("Colours.YSQ"));
    ASSERT_EQ(storedSequence(coloursFile).triggerText().trimmed(), QStringLiteral("1"));
    setLook(s, {{2, 60}});
    band->cmdRecordAndAddScene->click();
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);

    // Two new playbacks, two steps each with REC +; the second on Play Trigger.
    auto recordNew = [&](const std::vector<std::pair<int, int>>& first, const std::vector<std::pair<int, int>>& second) {
        band->cmdCreateNew[0]->click();
        setLook(s, first);
        band->cmdRecordAndAddScene->click();
        setLook(s, second);
        band->cmdRecordAndAddScene->click();
        return s.state.currentPlayback;
    };
    const int32_t wash = recordNew({{4, 10}, {5, 20}}, {{4, 40}, {5, 50}});
    const int32_t played = recordNew({{7, 70}}, {{7, 170}});
    s.playback().setChaseMode(played, 0, false);
    s.playback().setUseSequenceFadetime(played, false); // "Use Fadetime" unticked
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    std::vector<int32_t> kept{colours, wash, played};
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), kept);
    std::map<int32_t, std::pair<QString, bool>> triggers; // as each playback runs
    for (const int32_t p : kept)
        triggers[p] = {triggerTextOf(s.playback().returnChaseType(p)), s.playback().getSequencefadetimeStatus(p)};
    EXPECT_EQ(triggers[played], std::make_pair(QStringLiteral("0"), false));

    // "Other" takes channel 4 from the second playback.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Other")));
    ASSERT_NE(s.state.channelOwner[4], wash);

    // Exit: one question; each dialog answered with the name it proposes.
    ASSERT_TRUE(s.show().saveConfiguration(false, false, false));
    prompts.messages.clear();
    prompts.fileRequests.clear();
    prompts.saveAsProposed = true;
    prompts.answers = {msgBox::Yes, msgBox::No};
    loadedForm<frmTop>()->cmdTop[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages, (QStringList{sequenceQuestion, shutdown::confirmText}));
    ASSERT_EQ(prompts.fileRequests.size(), 3u);
    std::map<int32_t, QString> files;
    for (const FileDialogRequest& r : prompts.fileRequests) {
        const int32_t p = r.title.section(QLatin1Char(' '), 4, 4).toInt();
        EXPECT_TRUE(r.title.startsWith(QStringLiteral("Save Sequence File: Playback %1 ").arg(p))) << r.title.toStdString();
        files[p] = QDir(r.folder).filePath(r.fileName);
    }
    ASSERT_EQ(files.size(), 3u) << "one dialog for each playback";
    EXPECT_EQ(QFileInfo(files[colours]).canonicalFilePath(), QFileInfo(coloursFile).canonicalFilePath());
    EXPECT_EQ(QFileInfo(files[wash]).fileName(), QStringLiteral("Playback %1.YSQ").arg(wash));
    EXPECT_EQ(QFileInfo(files[played]).fileName(), QStringLiteral("Playback %1.YSQ").arg(played));
    EXPECT_TRUE(s.playbackFiles().playbacksWithUnsavedSteps().empty());

    // Each file as its playback was made.
    struct Expected { int32_t playback; std::vector<std::vector<int>> levels; std::vector<int> channels; };
    for (const Expected& e : {Expected{colours, {{255, 128, 30}, {255, 60, 30}}, {1, 2, 3}},
                              Expected{wash, {{0, 0, 0, 10, 20}, {0, 0, 0, 40, 50}}, {4, 5}},
                              Expected{played, {{0, 0, 0, 0, 0, 0, 70}, {0, 0, 0, 0, 0, 0, 170}}, {7}}}) {
        const sequenceFile::SequenceFileData d = storedSequence(files[e.playback]);
        const std::string at = "playback " + std::to_string(e.playback);
        EXPECT_EQ(d.triggerText().trimmed(), triggers[e.playback].first) << at;
        EXPECT_EQ(d.useSequenceFadeTime, triggers[e.playback].second) << at;
        ASSERT_EQ(d.stepCount, 2) << at;
        for (size_t step = 0; step < 2; ++step)
            for (size_t ch = 0; ch < e.levels[step].size(); ++ch)
                EXPECT_EQ(uint8_t(d.levels[step][ch]), e.levels[step][ch]) << at << " step " << step + 1 << " channel " << ch + 1;
        std::vector<int> masked;
        for (int ch = 1; ch <= 12; ++ch)
            if (uint8_t(d.masks[0].bytes[ch - 1]) == 255) masked.push_back(ch);
        EXPECT_EQ(masked, e.channels) << at;
    }
    EXPECT_EQ(triggers[colours], std::make_pair(QStringLiteral("1"), true)) << "Auto Start, its sequence's times";

    // The two new buttons stand clear of each other and of the page's buttons.
    auto placeOf = [&](const QString& name) {
        float x = 0, y = 0;
        EXPECT_TRUE(pageSettings::readButtonPosition(page, name, x, y)) << name.toStdString();
        return std::make_pair(x, y);
    };
    const QStringList newButtons{QStringLiteral("Playback %1").arg(wash), QStringLiteral("Playback %1").arg(played)};
    for (const QString& name : newButtons) {
        const auto [x, y] = placeOf(name);
        for (const QString& other : QStringList{QStringLiteral("Colours"), QStringLiteral("Other")} + newButtons) {
            if (other == name) continue;
            const auto [top, left] = placeOf(other);
            EXPECT_FALSE(std::abs(top - x) < pages.buttonHeight && std::abs(left - y) < pages.buttonWidth)
                << name.toStdString() << " covers " << other.toStdString();
        }
    }
}

// REC + records into the step after the one the playback stands on, or into
// a new one after the last, whether the playback runs or is paused: the step
// the operator stands on, and every other, keeps the look its file held
// through the quit's save. A live change made first on a one-step scene that
// plays is a live record of the step it stands on (the programmer's tools
// rewrite a stopped playback's step, or a one-step scene's, as they change
// it): that is what rewrote such a step's look before a REC +, not REC +.
TEST(QuitQuestions, recPlusKeepsTheLookOfTheStepItStandsOnThroughTheQuitsSave) {
    struct Case {
        const char* what;
        std::vector<int> steps;  // channel 1 in each step of the button's file
        int32_t standOn;
        bool paused;
        bool liveChangeFirst;    // the new look set through the live record, then REC +
        std::vector<int> saved;  // channel 1 in each step of the file after the quit's save
    };
    const Case cases[] = {
        {"first step, running", {10, 20, 30}, 1, false, false, {10, 99, 30}},
        {"first step, paused", {10, 20, 30}, 1, true, false, {10, 99, 30}},
        {"middle step, running", {10, 20, 30}, 2, false, false, {10, 20, 99}},
        {"middle step, paused", {10, 20, 30}, 2, true, false, {10, 20, 99}},
        {"last step, running", {10, 20, 30}, 3, false, false, {10, 20, 30, 99}},
        {"last step, paused", {10, 20, 30}, 3, true, false, {10, 20, 30, 99}},
        {"a one-step scene, running", {10}, 1, false, false, {10, 99}},
        {"a one-step scene, running, changed live first", {10}, 1, false, true, {99, 99}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir dir;
        auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Quit.YCF")));
        Shell& s = c->shell();
        auto& prompts = static_cast<FakePrompts&>(s.prompts());
        runningDesk::attachInterface(s);
        runningDesk::showFirstPage(s);
        ConsoleBand* band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        std::vector<std::vector<int>> looks;
        for (const int level : k.steps) looks.push_back({level});
        ASSERT_TRUE(runningDesk::fileStepsAsButton(*band, 1, QStringLiteral("Green"), looks, 2));
        band->cmdCreateNew[2]->click(); // CLEAR ALL
        runningDesk::runTicks(s, 20);
        s.shortcuts().showPage(1);
        const int32_t button = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Green"));
        ASSERT_GT(button, 0);
        QPushButton* face = loadedForm<frmSequenceShortcuts>()->pageButton(button);
        ASSERT_NE(face, nullptr);
        runningDesk::click(face, QPoint(face->width() / 2, 3));
        runningDesk::runTicks(s, 5);
        const int32_t playback = s.state.currentPlayback;
        int32_t number = playback;
        const QString file = s.playback().getCurrentSequence(playback, number);
        ASSERT_EQ(QFileInfo(file).fileName(), QStringLiteral("Green.YSQ"));
        for (int32_t step = 1; step < k.standOn; ++step) {
            band->StepFoward->click();
            runningDesk::runTicks(s, 5);
        }
        // The button's manual start leaves its chase held on its step: PAUSE
        // lets it run from there (no tick passes before REC +).
        if (!k.paused) band->cmdPause->click();
        ASSERT_EQ(s.playbackQueries().thecurrentStep(playback), k.standOn);
        ASSERT_EQ(s.playbackQueries().getChaserFlag(playback), !k.paused);
        setLook(s, {{1, 99}});
        if (k.liveChangeFirst) s.console().autoRecord();
        band->cmdRecordAndAddScene->click();

        prompts.messages.clear();
        prompts.saveAsProposed = true;
        prompts.answers = {msgBox::Yes, msgBox::No};
        loadedForm<frmTop>()->cmdTop[0]->click();
        QApplication::processEvents();
        ASSERT_EQ(prompts.messages.value(0), sequenceQuestion);
        const sequenceFile::SequenceFileData saved = storedSequence(file);
        std::vector<int> levels;
        for (const QByteArray& step : saved.levels) levels.push_back(uint8_t(step.at(0)));
        EXPECT_EQ(levels, k.saved);
    }
}

namespace {

// A group "Front" of fixtures 1 and 2 made from the fixture list's menu:
// the show has changes nobody saved.
void makeGroupOfTheFirstTwo(Shell& s, FakePrompts& prompts) {
    s.patch().showFixtureList();
    s.patch().selectFixtures({1, 2}, false);
    QMenuBar* groups = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FixtureList*>(w) && w->isVisible()) groups = w->findChild<QMenuBar*>();
    ASSERT_NE(groups, nullptr) << "the fixture list is not shown";
    prompts.inputs = {QStringLiteral("Front")};
    runningDesk::menuBarEntry(groups, QStringLiteral("Create New Group from Selected Fixtures"))->trigger();
    const QString group = s.state.tables.groupMembers.value(0);
    ASSERT_TRUE(group.startsWith(QStringLiteral("1,2"))) << group.toStdString();
    ASSERT_TRUE(s.state.showChanged);
}

// What changed between two listings of a folder's files, by path.
std::string differences(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after) {
    std::string d;
    for (const auto& [path, bytes] : before)
        if (!after.count(path)) d += "gone: " + path.toStdString() + "\n";
        else if (after.at(path) != bytes) d += "changed: " + path.toStdString() + "\n";
    for (const auto& [path, bytes] : after)
        if (!before.count(path)) d += "new: " + path.toStdString() + "\n";
    return d;
}

} // namespace

// Load from the top bar and from the main menu, and New Show from both,
// ask about the show's changes first, as Exit does: a group made since the
// show was saved. Yes saves it into the show's file and the command goes
// on; No goes on and the group is gone; Cancel (a question closed without
// an answer, Escape, the close box) asks nothing more and changes nothing:
// every file of the program folder, the show and its group as they were.
TEST(QuitQuestions, loadAndNewShowAskAboutTheShowsChangesAsTheQuitDoes) {
    QTemporaryDir dir;
    const QString showFile = dir.filePath(QStringLiteral("Program/Configurations/Main.YCF"));
    auto c = runningDesk::startWithSavedShow(dir.filePath(QStringLiteral("Program")), showFile);
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    const QString folder = dir.filePath(QStringLiteral("Program"));
    const QString question = QStringLiteral("Changes were made, Do you want to save changes");
    runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 2);
    ASSERT_TRUE(s.show().saveConfiguration(false, false, false));
    const QString other = s.programPath(QStringLiteral("Configurations\\Other.YCF"));
    ASSERT_TRUE(QFile::copy(showFile, other));
    const QByteArray mainSaved = readWholeFile(showFile);
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);

    struct Road {
        const char* what;
        std::vector<int> before;                 // answers to what comes before the question
        std::function<void()> take;
        std::function<bool()> wentOn;
    };
    int named = 0;
    auto confirmNewShow = [] {
        DialogConfirm* confirm = loadedForm<DialogConfirm>();
        ASSERT_NE(confirm, nullptr);
        confirm->OKButton->click();
    };
    auto newShow = [&] {
        prompts.files = {s.programPath(QStringLiteral("Configurations\\Next%1.YCF").arg(++named))};
    };
    const Road roads[] = {
        {"the top bar's Load", {msgBox::OK},
         [&] {
             prompts.files = {other};
             top->cmdTop[3]->click();
         },
         [&] { return s.state.showName == QStringLiteral("Other"); }},
        {"the main menu's Load Configuration", {},
         [&] {
             prompts.files = {other};
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Load Configuration"))->trigger();
         },
         [&] { return s.state.showName == QStringLiteral("Other"); }},
        {"the top bar's New", {},
         [&] {
             newShow();
             top->cmdTop[2]->click();
             ASSERT_NO_FATAL_FAILURE(confirmNewShow());
         },
         [&] { return s.state.showName.startsWith(QStringLiteral("Next")); }},
        {"the main menu's Clear Configuration / Start New Show", {},
         [&] {
             newShow();
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger();
             ASSERT_NO_FATAL_FAILURE(confirmNewShow());
         },
         [&] { return s.state.showName.startsWith(QStringLiteral("Next")); }},
    };
    for (const Road& road : roads)
        for (const int answer : {msgBox::Yes, msgBox::No, msgBox::Cancel}) {
            SCOPED_TRACE(std::string(road.what) +
                         (answer == msgBox::Yes ? ", Yes" : answer == msgBox::No ? ", No" : ", Cancel"));
            // Back on the main show as first saved, a group made of its two pars.
            QFile main(showFile);
            ASSERT_TRUE(main.open(QIODevice::WriteOnly) && main.write(mainSaved) == mainSaved.size());
            main.close();
            ASSERT_TRUE(s.show().loadTheConfiguration(false, showFile));
            ASSERT_EQ(s.state.showName, QStringLiteral("Main"));
            ASSERT_NO_FATAL_FAILURE(makeGroupOfTheFirstTwo(s, prompts));
            const QString group = s.state.tables.groupMembers.value(0);
            const std::map<QString, QByteArray> before = filesBelow(folder);
            const QByteArray mainBefore = readWholeFile(showFile);

            prompts.messages.clear();
            prompts.answers.assign(road.before.begin(), road.before.end());
            prompts.answers.push_back(answer);
            const size_t filesAsked = prompts.fileRequests.size();
            std::optional<size_t> filesAtQuestion;
            prompts.whileOpen = [&] {
                if (!filesAtQuestion && prompts.messages.last() == question)
                    filesAtQuestion = prompts.fileRequests.size();
            };
            ASSERT_NO_FATAL_FAILURE(road.take());
            QApplication::processEvents();
            prompts.whileOpen = nullptr;

            EXPECT_EQ(prompts.messages.count(question), 1) << prompts.messages.join('|').toStdString();
            EXPECT_EQ(filesAtQuestion.value_or(0), filesAsked) << "a file was asked for before the question";
            ChannelModel stored;
            ASSERT_EQ(showFile::decode(readWholeFile(showFile), stored), QString());
            if (answer == msgBox::Cancel) {
                EXPECT_EQ(prompts.fileRequests.size(), filesAsked) << "a file was asked for after Cancel";
                EXPECT_EQ(differences(before, filesBelow(folder)), "");
                EXPECT_EQ(s.state.showName, QStringLiteral("Main"));
                EXPECT_EQ(s.state.tables.groupMembers.value(0), group);
                EXPECT_TRUE(s.state.showChanged);
                EXPECT_FALSE(road.wentOn());
            } else {
                EXPECT_TRUE(road.wentOn());
                EXPECT_EQ(readWholeFile(showFile) == mainBefore, answer == msgBox::No);
                EXPECT_EQ(stored.tables.groupMembers.value(0), answer == msgBox::Yes ? group : QString());
                EXPECT_TRUE(s.state.tables.groupMembers.value(0).isEmpty());
            }
            // The show as it was saved, for the next road.
            s.state.showChanged = false;
        }
}

// A quit given up at any of its questions leaves the show's changes and the
// unsaved steps as they were, whatever was answered before: a No to the
// show's question gives its changes up only with the program. Each road is
// taken on the same console one after the other, so the next Exit asks
// about the show again, and no file of the program folder changes.
TEST(QuitQuestions, aQuitGivenUpAtAnyQuestionKeepsTheShowsChangesToBeAskedAgain) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Program"));
    auto c = runningDesk::startWithSavedShow(folder, dir.filePath(QStringLiteral("Program/Configurations/Main.YCF")));
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 2);
    ASSERT_TRUE(s.show().saveConfiguration(false, false, false));
    runningDesk::showFirstPage(s);
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);

    // Changes to the show (a group) and two steps recorded on a new playback.
    ASSERT_NO_FATAL_FAILURE(makeGroupOfTheFirstTwo(s, prompts));
    const QString group = s.state.tables.groupMembers.value(0);
    band->cmdCreateNew[0]->click();
    setLook(s, {{1, 200}});
    band->cmdRecordAndAddScene->click();
    setLook(s, {{1, 90}});
    band->cmdRecordAndAddScene->click();
    const std::vector<int32_t> unsaved = s.playbackFiles().playbacksWithUnsavedSteps();
    ASSERT_EQ(unsaved.size(), 1u);
    // Every Exit records the interface's state and the main window's place
    // in ylc.ini, whatever it is answered; every other file stays.
    const auto showFiles = [&folder] {
        std::map<QString, QByteArray> sums = filesBelow(folder);
        sums.erase(QStringLiteral("ylc.ini"));
        return sums;
    };
    const std::map<QString, QByteArray> before = showFiles();
    const QString showQuestion = QStringLiteral("Changes were made, Do you want to save changes");

    struct Road {
        const char* what;
        std::vector<int> answers;
        QStringList asked;
    };
    const Road roads[] = {
        {"No to the show, Cancel to the steps", {msgBox::No, msgBox::Cancel}, {showQuestion, sequenceQuestion}},
        {"No to the show, Yes to the steps and their save dialog cancelled", {msgBox::No, msgBox::Yes},
         {showQuestion, sequenceQuestion}},
        {"No to the show and to the steps, No to quitting", {msgBox::No, msgBox::No, msgBox::No},
         {showQuestion, sequenceQuestion, shutdown::confirmText}},
        {"Cancel to the show, No to the steps", {msgBox::Cancel, msgBox::No}, {showQuestion, sequenceQuestion}},
        {"Cancel to both", {msgBox::Cancel, msgBox::Cancel}, {showQuestion, sequenceQuestion}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        prompts.messages.clear();
        prompts.answers.assign(road.answers.begin(), road.answers.end());
        prompts.files.clear(); // a save dialog is cancelled
        loadedForm<frmTop>()->cmdTop[0]->click();
        QApplication::processEvents();
        EXPECT_EQ(prompts.messages.join('|').toStdString(), road.asked.join('|').toStdString());
        EXPECT_TRUE(prompts.answers.empty()) << "a question went unasked";
        EXPECT_TRUE(s.state.showChanged);
        EXPECT_EQ(s.state.tables.groupMembers.value(0), group);
        EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), unsaved);
        EXPECT_EQ(differences(before, showFiles()), "");
    }
}
