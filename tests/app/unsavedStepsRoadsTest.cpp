// The operator's commands that unload or clear the playback holding steps
// nobody saved, on the running console: Patch > Add Universe, renaming the
// button whose file it holds, Create Button from Preset, "Clear Loaded
// Sequence", closing its playback window, Load Configuration and Clear
// Configuration / Start New Show each ask the quit's question first. Cancel
// leaves the console as it was (mode, windows, selection, playbacks); No
// lets the steps go and the command goes on; Yes saves them, and a button
// the save made shows on its page at once (New Show's in the show being
// left, the new show opening on an empty page of its own). The stage runs
// on while any question of these roads waits.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "patch/ui/NewWhat.h"
#include "playback/playbackFrame.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmPalettes.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const QString stepsQuestion = PlaybackFiles::unsavedStepsQuestion;
const QString showQuestion = QStringLiteral("Changes were made, Do you want to save changes");

// What the operator has in front of him, compared whole before and after a
// road he cancelled.
struct DeskState {
    bool programmingMode = false;
    QStringList windows; // shown top-level windows, by object name
    std::vector<std::pair<int32_t, QString>> shownPlaybacks;
    std::vector<int32_t> selection;
    int32_t currentPlayback = 0;
    std::vector<std::pair<int32_t, int32_t>> playbacks; // number and steps, in window order
    std::vector<int32_t> unsaved;
    int32_t totalChannels = 0;
    QString showName;
    bool operator==(const DeskState&) const = default;
};

DeskState deskState(Shell& s) {
    DeskState d;
    d.programmingMode = s.masters().programingMode();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            d.windows << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    d.windows.sort();
    d.shownPlaybacks = s.playback().visiblePlaybackCaptions();
    d.selection = s.patch().selectedFixtures();
    d.currentPlayback = s.state.currentPlayback;
    for (int32_t i = 1; i <= s.playback().DocumentCount(); ++i)
        d.playbacks.emplace_back(s.playback().playbackNumberAtPosition(i), s.playback().maxStepsAtPosition(i));
    d.unsaved = s.playbackFiles().playbacksWithUnsavedSteps();
    d.totalChannels = s.state.totalChannels;
    d.showName = s.state.showName;
    return d;
}

std::string text(const DeskState& d) {
    std::ostringstream o;
    o << (d.programmingMode ? "programming" : "playback") << " mode; windows " << d.windows.join(',').toStdString()
      << "; shown playbacks";
    for (const auto& [n, caption] : d.shownPlaybacks) o << ' ' << n << " '" << caption.toStdString() << "'";
    o << "; selected";
    for (const int32_t f : d.selection) o << ' ' << f;
    o << "; current " << d.currentPlayback << "; playbacks";
    for (const auto& [n, steps] : d.playbacks) o << ' ' << n << '/' << steps;
    o << "; unsaved";
    for (const int32_t n : d.unsaved) o << ' ' << n;
    o << "; " << d.totalChannels << " channels; show " << d.showName.toStdString();
    return o.str();
}

// Fires the refresh tick as its timer would (only while it runs) and tells
// whether the send stage ran: a level written to a channel nobody holds is
// what it sent.
bool stageRuns(Shell& s) {
    ChannelModel& m = s.state;
    const auto k = size_t(m.totalChannels);
    const int32_t level = m.channelLastSent[k] == 77 ? 78 : 77;
    m.channelOutput[k] = level;
    static_cast<FakeClock&>(s.clock()).ms += 50;
    static_cast<FakeTickTimer&>(s.engine<PlaybackFrame>().HiResTimer1()).fire();
    return m.channelLastSent[k] == level;
}

// Every question asked while it is set, and whether the stage ran while it
// was open.
struct QuestionsWatch {
    explicit QuestionsWatch(Shell& s) : prompts(static_cast<FakePrompts&>(s.prompts())) {
        prompts.whileOpen = [this, &s] {
            // A file dialog adds no message: its title names it.
            const bool message = prompts.messages.size() > messagesSeen;
            messagesSeen = prompts.messages.size();
            const QString what = message ? prompts.messages.last() : prompts.fileRequests.back().title;
            if (!stageRuns(s)) stoodStill << what;
        };
    }
    ~QuestionsWatch() { prompts.whileOpen = nullptr; }
    QuestionsWatch(const QuestionsWatch&) = delete;
    QuestionsWatch& operator=(const QuestionsWatch&) = delete;
    void restart() {
        messagesSeen = prompts.messages.size();
        stoodStill.clear();
    }
    FakePrompts& prompts;
    qsizetype messagesSeen = 0;
    QStringList stoodStill; // the questions the stage stood still for
};

void clickToolbarButton(int index) {
    frmPlayBackManager* frame = loadedForm<frmPlayBackManager>();
    ASSERT_NE(frame, nullptr);
    frame->Toolbar1->actions().at(index - 1)->trigger();
}

bool playbackExists(Shell& s, int32_t n) {
    for (int32_t i = 1; i <= s.playback().DocumentCount(); ++i)
        if (s.playback().playbackNumberAtPosition(i) == n) return true;
    return false;
}

bool playbackShown(Shell& s, int32_t n) {
    const auto shown = s.playback().visiblePlaybackCaptions();
    return std::any_of(shown.begin(), shown.end(), [n](const auto& p) { return p.first == n; });
}

void closePlaybackWindow(int32_t n) {
    frmPlayBackManager* frame = loadedForm<frmPlayBackManager>();
    ASSERT_NE(frame, nullptr);
    QMdiSubWindow* sub = frame->subWindowOf(n);
    ASSERT_NE(sub, nullptr);
    sub->close();
    QApplication::processEvents(); // the close goes on once its event is done
}

// Clear Configuration / Start New Show from the main menu, its question
// confirmed. Use with ASSERT_NO_FATAL_FAILURE.
void startNewShowFromTheMenu(console::Desk& c) {
    c.mainWindow().updateMenuStates();
    c.mainWindow().menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger();
    DialogConfirm* confirm = loadedForm<DialogConfirm>();
    ASSERT_NE(confirm, nullptr);
    confirm->OKButton->click();
    QApplication::processEvents();
}

// The running console on a saved show, the button "Look" filed on its
// first page and all cleared.
class UnsavedStepsRoads : public ::testing::Test {
protected:
    void SetUp() override {
        c = runningDesk::startWithSavedShow(dir.path(), showFile);
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        ASSERT_GT(runningDesk::fileLookAndClearAll(c->shell(), *band, QStringLiteral("Look"), {200}), 0);
    }
    QTemporaryDir dir;
    const QString showFile = dir.filePath(QStringLiteral("Roads.YCF"));
    std::unique_ptr<console::Desk> c;
    ConsoleBand* band = nullptr;
};

} // namespace

TEST_F(UnsavedStepsRoads, everyCommandThatLetsThePlaybackGoAsksFirstAndCancelChangesNothing) {
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    // Four pars the saved show does not have: a load of it takes them away.
    // They stand clear of the look's channels, which hold its levels.
    const int32_t par = runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 101, 4);
    ASSERT_EQ(par, 1);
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
        std::function<void()> ready; // what the operator had done before: part of the state compared
        std::function<void()> take;
        std::function<bool()> went; // what the command does took place
        bool dropsTheShow = false;  // the show's own changes are asked about first (No: the road goes on)
    };
    int32_t channelsBefore = 0;
    const Road roads[] = {
        {"Patch > Add Universe",
         [&] {
             channelsBefore = s.state.totalChannels;
             ASSERT_NE(runningDesk::openPatchWindow(s, QStringLiteral("RGB Par.fix")), nullptr);
         },
         [&] { loadedForm<NewWhat>()->cmdAddUniverse->click(); },
         [&] { return s.state.totalChannels == channelsBefore + 512; }},
        {"renaming the button", [] {},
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
             ASSERT_NE(loadedForm<frmPalettes>(), nullptr);
         },
         [&] { loadedForm<frmPalettes>()->clkCreateButtonFromPreset_Click(); },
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
        {"Clear Loaded Sequence",
         [&] { ASSERT_TRUE(runningDesk::choosePlayback(*band, kept)); },
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickToolbarButton(1));
             DialogConfirm* confirm = loadedForm<DialogConfirm>();
             ASSERT_NE(confirm, nullptr);
             confirm->OKButton->click();
         },
         [&] { return !playbackShown(s, kept); }},
        {"a playback window's Clear Current Sequence",
         [&] { ASSERT_TRUE(runningDesk::choosePlayback(*band, kept)); },
         [&] {
             frmPlayBackControl* w = c->frame().playbackWindow(kept);
             ASSERT_NE(w, nullptr);
             QAction* entry = nullptr;
             for (QAction* a : w->clkMenu->actions())
                 if (a->text() == QStringLiteral("Clear Current Sequence/ Start New Sequence")) entry = a;
             ASSERT_NE(entry, nullptr);
             entry->trigger();
             // The confirmation window of the toolbar's button, named after the playback.
             DialogConfirm* confirm = loadedForm<DialogConfirm>();
             ASSERT_NE(confirm, nullptr);
             EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Playback %1").arg(kept));
             confirm->OKButton->click();
         },
         [&] { return !playbackShown(s, kept); }},
        {"closing the playback window", [] {}, [&] { ASSERT_NO_FATAL_FAILURE(closePlaybackWindow(kept)); },
         [&] { return !playbackExists(s, kept); }},
        {"Load Configuration",
         [&] {
             // A name only the desk holds: a load gives fixture 1 its stored one.
             s.state.fixtureName[1] = QStringLiteral("Not loaded yet");
         },
         [&] {
             prompts.files = {showFile};
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Load Configuration"))->trigger();
         },
         [&] { return s.state.fixtureName.value(1) != QStringLiteral("Not loaded yet"); }, true},
        {"Clear Configuration / Start New Show", [] {},
         [&] {
             // The new show is named before the steps are asked about.
             QDir().mkpath(s.programPath(QStringLiteral("Configurations")));
             prompts.files = {s.programPath(QStringLiteral("Configurations\\Next.YCF"))};
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger();
             DialogConfirm* confirm = loadedForm<DialogConfirm>();
             ASSERT_NE(confirm, nullptr);
             confirm->OKButton->click();
         },
         [&] { return s.state.showName == QStringLiteral("Next"); }, true},
    };
    QuestionsWatch watch(s);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(runningDesk::keepButtonWithUnsavedStep(s, *band, face(), kept));
        for (const int answer : {msgBox::Cancel, msgBox::No}) {
            const bool cancelled = answer == msgBox::Cancel;
            SCOPED_TRACE(cancelled ? "Cancel" : "No");
            ASSERT_NO_FATAL_FAILURE(road.ready());
            // The operator has the fixture list open and a fixture picked,
            // in playback mode, as he works on the show.
            s.masters().cmdPlaybackMode_Click();
            s.patch().showFixtureList();
            if (s.state.fixtureCount >= par) s.patch().selectFixtures({par}, false);
            QApplication::processEvents();
            const DeskState before = deskState(s);
            prompts.messages.clear();
            // The pars patched are changes of the show nobody saved.
            const bool showAsked = road.dropsTheShow && s.state.showChanged;
            prompts.answers = {answer};
            if (showAsked) prompts.answers.push_front(msgBox::No);
            watch.restart();
            ASSERT_NO_FATAL_FAILURE(road.take());
            // Asked once, before the command does anything (what the
            // command itself says after a No is its own business).
            EXPECT_EQ(prompts.messages.count(stepsQuestion), 1) << prompts.messages.join('|').toStdString();
            if (cancelled) {
                prompts.messages.removeAll(QStringLiteral("Please Enter New Name For Sequence Button"));
                if (showAsked) prompts.messages.removeOne(showQuestion);
                EXPECT_EQ(prompts.messages, QStringList{stepsQuestion});
            }
            EXPECT_TRUE(watch.stoodStill.isEmpty())
                << "the stage stood still while these were asked: " << watch.stoodStill.join('|').toStdString();
            EXPECT_EQ(road.went(), !cancelled);
            EXPECT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(),
                      cancelled ? std::vector<int32_t>{kept} : std::vector<int32_t>{});
            if (cancelled) {
                QApplication::processEvents();
                const DeskState after = deskState(s);
                EXPECT_TRUE(after == before) << "before: " << text(before) << "\nafter:  " << text(after);
                EXPECT_EQ(s.playback().getMaxSteps(kept), 2);
            }
        }
    }
}

// Steps nobody saved on a playback of no file: Yes saves them as a new
// button of the shown page, and the road goes on. The button is on the page
// as soon as the road is done, without the page being loaded again.
TEST_F(UnsavedStepsRoads, aButtonTheRoadsSaveMakesShowsOnItsPageAtOnce) {
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ShortcutPages& pages = s.engine<ShortcutPages>();
    const QString pageFolder = QDir(shortcutFiles::pageFolder(pages.currentPage)).absolutePath();

    struct Road {
        const char* what;
        std::function<void(int32_t playback)> take;
        bool dropsTheShow = false; // the show's own changes are asked about first (No: the road goes on)
    };
    const Road roads[] = {
        {"Patch > Add Universe",
         [&](int32_t) {
             NewWhat* patch = runningDesk::openPatchWindow(s, QStringLiteral("RGB Par.fix"));
             ASSERT_NE(patch, nullptr);
             patch->cmdAddUniverse->click();
         }},
        {"closing the playback window", [&](int32_t n) { ASSERT_NO_FATAL_FAILURE(closePlaybackWindow(n)); }},
        {"Load Configuration (the same show)",
         [&](int32_t) {
             prompts.files.push_front(showFile);
             c->mainWindow().updateMenuStates();
             c->mainWindow().menuEntry(QStringLiteral("Load Configuration"))->trigger();
         },
         true},
    };
    int made = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // A new playback, a step recorded on it and never saved.
        s.shortcuts().showPage(1);
        band->cmdCreateNew[0]->click();
        const int32_t n = s.state.currentPlayback;
        s.state.channelOwner[3] = int16_t(n);
        s.state.channelOutput[3] = 120;
        band->cmdRecordAndAddScene->click();
        ASSERT_EQ(s.playbackFiles().playbacksWithUnsavedSteps(), std::vector<int32_t>{n});
        const int32_t buttonsBefore = pages.currentPageButtonCount;
        const QString name = QStringLiteral("Saved %1").arg(++made);
        prompts.messages.clear();
        prompts.answers = {msgBox::Yes};
        // The universe added is a change of the show nobody saved.
        if (road.dropsTheShow && s.state.showChanged) prompts.answers.push_front(msgBox::No);
        prompts.files = {pageFolder + QLatin1Char('/') + name + QStringLiteral(".YSQ")};
        ASSERT_NO_FATAL_FAILURE(road.take(n));
        EXPECT_EQ(prompts.messages.count(stepsQuestion), 1) << prompts.messages.join('|').toStdString();
        EXPECT_TRUE(s.playbackFiles().playbacksWithUnsavedSteps().empty());
        EXPECT_EQ(pages.currentPageButtonCount, buttonsBefore + 1);
        const int32_t i = pages.buttonIndex(name);
        frmSequenceShortcuts* window = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(window, nullptr);
        QPushButton* shown = i > 0 ? window->pageButton(i) : nullptr;
        EXPECT_TRUE(shown && shown->isVisibleTo(window)) << name.toStdString() << " is not on the page";
    }
}

// New Show with a kept playback: Yes saves its steps as a button of the
// show being left, where the operator was; Yes or No, the new show opens on
// a page of its own with no button and no complaint about a page the road
// itself emptied or left behind.
TEST_F(UnsavedStepsRoads, newShowSavesIntoTheShowBeingLeftAndOpensTheNewShowClean) {
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    ShortcutPages& pages = s.engine<ShortcutPages>();
    QDir().mkpath(s.programPath(QStringLiteral("Configurations")));
    struct Case {
        int answer;
        const char* newShow;
    };
    for (const Case& road : {Case{msgBox::Yes, "Fresh"}, Case{msgBox::No, "Fresh 2"}}) {
        const bool yes = road.answer == msgBox::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        if (!yes) {
            // Back to the show with the button, as the operator reopens it.
            ASSERT_TRUE(s.show().loadTheConfiguration(false, showFile));
            s.masters().cmdPlaybackMode_Click();
        }
        s.shortcuts().showPage(1);
        const QString oldPage = QDir(shortcutFiles::pageFolder(pages.currentPage)).absolutePath();
        const QString saved = oldPage + QStringLiteral("/Look kept.YSQ");
        QFile::remove(saved);
        int32_t kept = 0;
        frmSequenceShortcuts* window = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(window, nullptr);
        ASSERT_NO_FATAL_FAILURE(runningDesk::keepButtonWithUnsavedStep(
            s, *band, window->pageButton(pages.buttonIndex(QStringLiteral("Look"))), kept));
        prompts.messages.clear();
        prompts.answers = {road.answer};
        const QString show = s.programPath(QStringLiteral("Configurations\\%1.YCF").arg(QLatin1String(road.newShow)));
        // The new show's name first, then the button's.
        prompts.files = {show};
        if (yes) prompts.files.push_back(saved);
        ASSERT_NO_FATAL_FAILURE(startNewShowFromTheMenu(*c));
        runningDesk::runTicks(s, 20);

        EXPECT_EQ(prompts.messages, QStringList{stepsQuestion}) << prompts.messages.join('|').toStdString();
        EXPECT_TRUE(prompts.files.empty()) << "the button's and the show's names were both asked for";
        // The steps went into the old show's page, beside the button they came from.
        EXPECT_EQ(QFileInfo::exists(saved), yes);
        EXPECT_TRUE(QFileInfo::exists(oldPage + QStringLiteral("/Look.YSQ")));
        // The new show is the one shown, clean.
        EXPECT_EQ(s.state.showName, QLatin1String(road.newShow));
        EXPECT_TRUE(s.playbackFiles().playbacksWithUnsavedSteps().empty());
        EXPECT_EQ(s.shortcuts().pageNames(), QStringList{QStringLiteral("Page 1")});
        const QString newPage = s.programPath(QStringLiteral("Sequences\\%1\\Page 1").arg(QLatin1String(road.newShow)));
        EXPECT_EQ(QDir(shortcutFiles::pageFolder(pages.currentPage)).absolutePath(), QDir(newPage).absolutePath());
        EXPECT_EQ(pages.currentPageButtonCount, 0);
    }
}

// New Show cancelled at its name ("Name and Save Show/Configuration File")
// changes nothing, whatever the show being left is named: a fresh program
// folder's own show, newConfiguration, or another. The pages of every show
// keep their button files and places on the disk, and the console stays as
// it was (mode, windows, show, the page shown with its buttons). Three
// buttons on page 1 of newConfiguration; "Club" is the show saved again
// under that name, its pages copied with it.
TEST(NewShowCancelledAtItsName, leavesThePagesOfEveryShowAndTheConsoleAsTheyWere) {
    for (const QString& leaving : {QStringLiteral("newConfiguration"), QStringLiteral("Club")}) {
        SCOPED_TRACE(leaving.toStdString());
        QTemporaryDir dir;
        auto c = runningDesk::startFresh(dir.path());
        Shell& s = c->shell();
        auto& prompts = static_cast<FakePrompts&>(s.prompts());
        ConsoleBand* band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        ASSERT_EQ(s.state.showName, QStringLiteral("newConfiguration"));
        ASSERT_EQ(runningDesk::showFirstPage(s), QStringLiteral("Page 1"));
        const std::vector<std::vector<int>> looks = {{200}, {0, 150}, {0, 0, 90}};
        for (size_t i = 0; i < looks.size(); ++i)
            ASSERT_TRUE(runningDesk::fileLookAsButton(*band, int(i) + 1, QStringLiteral("Look %1").arg(i + 1), looks[i]));
        band->cmdCreateNew[2]->click(); // CLEAR ALL
        runningDesk::runTicks(s, 20);
        QStringList shows = {QStringLiteral("newConfiguration")};
        if (leaving != shows.front()) {
            prompts.files = {s.programPath(QStringLiteral("Configurations\\") + leaving + QStringLiteral(".YCF"))};
            ASSERT_TRUE(s.show().saveConfiguration(false, true, true)) << prompts.messages.join('|').toStdString();
            ASSERT_EQ(s.state.showName, leaving);
            ASSERT_EQ(runningDesk::showFirstPage(s), QStringLiteral("Page 1"));
            shows << leaving;
        }
        // Every file of page 1 of each show, with its bytes.
        auto pageFiles = [&] {
            std::map<QString, QByteArray> files;
            for (const QString& show : shows) {
                const QDir page(s.programPath(QStringLiteral("Sequences\\") + show + QStringLiteral("\\Page 1")));
                for (const QString& f : page.entryList(QDir::Files | QDir::Hidden))
                    files[show + QLatin1Char('/') + f] = readWholeFile(page.filePath(f));
            }
            return files;
        };
        const std::map<QString, QByteArray> before = pageFiles();
        for (const QString& show : shows) {
            for (const char* f : {"Look 1.YSQ", "Look 2.YSQ", "Look 3.YSQ", "pageSetting.ini"})
                ASSERT_TRUE(before.count(show + QLatin1Char('/') + QLatin1String(f))) << show.toStdString() << '/' << f;
        }
        ShortcutPages& pages = s.engine<ShortcutPages>();
        s.masters().cmdPlaybackMode_Click();
        QApplication::processEvents();
        const DeskState desk = deskState(s);
        ASSERT_EQ(pages.currentPageButtonCount, 3);

        prompts.files.clear();
        prompts.messages.clear();
        const size_t asked = prompts.fileRequests.size();
        ASSERT_NO_FATAL_FAILURE(startNewShowFromTheMenu(*c));
        runningDesk::runTicks(s, 20);

        ASSERT_EQ(prompts.fileRequests.size(), asked + 1);
        EXPECT_EQ(prompts.fileRequests.back().title, QStringLiteral("Name and Save Show/Configuration File"));
        EXPECT_TRUE(pageFiles() == before) << "the files of the pages changed";
        const DeskState after = deskState(s);
        EXPECT_TRUE(after == desk) << "before: " << text(desk) << "\nafter:  " << text(after);
        EXPECT_EQ(pages.currentPage, QStringLiteral("Page 1"));
        EXPECT_EQ(pages.currentPageButtonCount, 3);
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    }
}
