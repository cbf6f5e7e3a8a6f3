/*
 * Drives the handlers behind dropped files, the window menu, the toolbar, the program windows and
 * the main window's close, without an operator. A test builds a TestShell, puts recording services
 * into it where it needs them, runs a command and reads back what was recorded. Results come from
 * the services' lists and counters, from the [Windows] settings, and from the prompts, which keep
 * the messages shown and take their answers from a list filled beforehand. Services and answers
 * must therefore be in place before the command that uses them runs.
 */
#include "platform/prompts.h"
#include "shell/fileDrop.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/profilesService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/visualizerService.h"
#include "shell/settingsKeys.h"
#include "shell/shutdown.h"
#include "shell/ui/Main.h"
#include "shell/ui/mainCommands.h"
#include "shell/ui/programWindows.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/windowRegistry.h"
#include "shell/windowMenu.h"
#include "support/fakePlatform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Notes a load as number and file, such as "3:/shows/intro.ysq", and returns the number it was
// given, so the load counts as done in that playback. Plays are noted apart from loads, so a file
// loaded but never started shows up.
struct DropPlayback : PlaybackService {
    QStringList loaded;
    std::vector<int32_t> played;
    int32_t loadSequenceInDoc(int32_t& doc, const QString& file, bool, bool, int32_t) override {
        loaded.append(QString::number(doc) + QLatin1Char(':') + file);
        return doc;
    }
    void playLoadedSequence(int32_t n, bool, bool, bool) override { played.push_back(n); }
    // Reads the list at the time of the call, so a test can change the captions after the menu has
    // been filled.
    std::vector<std::pair<int32_t, QString>> visiblePlaybackCaptions() const override { return captions; }
    std::vector<std::pair<int32_t, QString>> captions;
};

struct DropProfiles : ProfilesService {
    QStringList loaded;
    int editorShown = 0;
    void loadFixtureFile(const QString& path) override { loaded.append(path); }
    void showProfileEditor() override { ++editorShown; }
};

// Both calls go into one list, because the order of unloading and showing is what the test checks.
struct Visualizer : VisualizerService {
    QStringList calls;
    void unloadVisualizer() override { calls.append(QStringLiteral("unload")); }
    void showVisualizer() override { calls.append(QStringLiteral("show")); }
};

} // namespace

// Covers what opens, what is refused with a message and what is ignored. Two files dropped
// together open neither and say nothing, and the same goes for an empty drop.
TEST(FileDrop, OneFileIsOpenedByItsExtensionWithoutRegardToCase) {
    struct Case {
        QStringList files;
        QStringList sequences, profiles, messages;
    };
    const QString notSupported = fileDrop::notSupportedText;
    const std::vector<Case> cases = {
        {{"/shows/intro.ysq"}, {"3:/shows/intro.ysq"}, {}, {}},
        {{"/shows/Intro.YSQ"}, {"3:/shows/Intro.YSQ"}, {}, {}},
        {{"/fixtures/spot.Fix"}, {}, {"/fixtures/spot.Fix"}, {}},
        {{"/shows/gig.ycf"}, {}, {}, {notSupported}},
        {{"/shows/scene.YPR"}, {}, {}, {notSupported}},
        {{"/a.ysq", "/b.ysq"}, {}, {}, {}},
        {{}, {}, {}, {}},
    };
    // A new shell for each case keeps the loads and messages of one drop out of the next.
    for (const Case& c : cases) {
        TestShell t;
        auto& playback = t.get().provide<PlaybackService>(std::make_unique<DropPlayback>());
        auto& profiles = t.get().provide<ProfilesService>(std::make_unique<DropProfiles>());
        // The current playback decides where a dropped sequence goes: 3 here gives the "3:" in the
        // expected loads and the 3 in the expected plays.
        t.get().state.currentPlayback = 3;
        fileDrop::openDroppedFiles(c.files);
        const QString name = c.files.join(QLatin1Char(','));
        EXPECT_EQ(playback.loaded, c.sequences) << name.toStdString();
        // A loaded sequence must also be started, exactly once; a drop that loads no sequence must
        // start nothing.
        EXPECT_EQ(playback.played, c.sequences.isEmpty() ? std::vector<int32_t>{} : std::vector<int32_t>{3})
            << name.toStdString();
        EXPECT_EQ(profiles.loaded, c.profiles) << name.toStdString();
        EXPECT_EQ(t.prompts().messages, c.messages) << name.toStdString();
    }
}

// Only the last extension counts: x.ysq.exe is an .exe and must not load as a sequence. Unlike
// .ycf and .ypr, these files do not even bring up the not-supported message.
TEST(FileDrop, AnyOtherFileIsLeftAloneWithoutAMessage) {
    for (const QString& file : {QStringLiteral("/tmp/notes.txt"), QStringLiteral("/tmp/README"),
                               QStringLiteral("/tmp/x.ysq.exe")}) {
        TestShell t;
        auto& playback = t.get().provide<PlaybackService>(std::make_unique<DropPlayback>());
        fileDrop::openDroppedFiles({file});
        EXPECT_TRUE(playback.loaded.isEmpty()) << file.toStdString();
        EXPECT_TRUE(playback.played.empty()) << file.toStdString();
        EXPECT_TRUE(t.prompts().messages.isEmpty()) << file.toStdString();
    }
}

TEST(WindowMenu, SixCommandsRecordTheirWindowAndAreNoToggles) {
    TestShell t;
    const std::vector<std::pair<void (*)(), const char*>> commands = {
        {&windowMenu::showAudioTrigger, "AudioTrigger"}, {&windowMenu::showPlaybackFaders, "subMaster"},
        {&windowMenu::showFogControl, "frmFogControl"},   {&windowMenu::showPalettes, "frmPalettes"},
        {&windowMenu::showFixtureList, "fixtureList"},    {&windowMenu::showMasterShortcuts, "Shortcuts"}};
    // Each command runs twice because a toggle would pass after one run: the second would take the
    // record back, while here it must still read True.
    for (const auto& [command, key] : commands) {
        command();
        command();
        EXPECT_EQ(settingsKeys::read(settingsKeys::Key{"Windows", key, "", "", ""}), QStringLiteral("True")) << key;
    }
    // The others write nothing.
    windowMenu::lblMaster_Click();
    windowMenu::clkPatchList_Click();
    // Counts the word in the whole settings file: six commands run twice leave six entries, not
    // twelve, and the two clicks above add none. Anything else that wrote True to this file would
    // break the count.
    EXPECT_EQ(readWholeFile(t.get().iniFile()).count("True"), 6);
}

namespace {
// A subsystem counts as running once anything but its base stands in the shell.
template <typename S> struct Running : S {};
// Reports a fog window so that the toolbar's fog button counts as available; pressToolbarButton
// stops before running a command that gives a reason against it.
struct FogWindowEffects : EffectsService {
    bool hasFogWindow() override { return true; }
};
// The switch the save button depends on; the test sets it before the press.
struct SavingPlayback : PlaybackService {
    bool windowActive = false;
    bool playbackWindowActive() const override { return windowActive; }
};
struct SavingConsole : ConsoleService {
    int sequenceSaves = 0;
    void SaveSeq_Click() override { ++sequenceSaves; }
};
// Expects the toolbar's save to ask both for a file name and before overwriting, and returns true
// so that the save counts as done.
struct SavingShow : ShowService {
    int showSaves = 0;
    bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool) override {
        EXPECT_TRUE(askForOverwrite && askForFilename);
        ++showSaves;
        return true;
    }
};
// Takes the same steps as a real press: find the command for the index, make sure nothing makes it
// unavailable, then run it. A failed ASSERT leaves only this function, so the calling test goes on
// to its own checks and fails there as well.
void pressToolbarButton(int index) {
    const auto command = mainCommands::toolbarCommand(index);
    ASSERT_TRUE(command.has_value()) << index;
    ASSERT_EQ(mainCommands::unavailableReason(*command), QString()) << index;
    mainCommands::run(*command);
}
} // namespace

// The toolbar's buttons for these windows record them in [Windows] just as
// the window menu's entries do.
TEST(Toolbar, SixButtonsRecordTheirWindowLikeTheWindowMenu) {
    // All six services stand in the shell before the first press, since a button whose subsystem
    // is not running would be refused.
    TestShell t;
    t.get().provide<AudioService>(std::make_unique<Running<AudioService>>());
    t.get().provide<MastersService>(std::make_unique<Running<MastersService>>());
    t.get().provide<EffectsService>(std::make_unique<FogWindowEffects>());
    t.get().provide<PresetsService>(std::make_unique<Running<PresetsService>>());
    t.get().provide<PatchService>(std::make_unique<Running<PatchService>>());
    t.get().provide<ShortcutsService>(std::make_unique<Running<ShortcutsService>>());
    const std::vector<std::pair<int, const char*>> buttons = {{16, "AudioTrigger"}, {10, "subMaster"},
                                                              {11, "frmFogControl"}, {8, "frmPalettes"},
                                                              {6, "fixtureList"},   {9, "Shortcuts"}};
    // The shell is shared by all six presses, but each key is read right after its own button, so
    // a failure names the button that missed it.
    for (const auto& [index, key] : buttons) {
        pressToolbarButton(index);
        EXPECT_EQ(settingsKeys::read(settingsKeys::Key{"Windows", key, "", "", ""}), QStringLiteral("True"))
            << "button " << index << " " << key;
    }
}

TEST(Toolbar, SaveButtonSavesTheSequenceInAPlaybackWindowAndTheShowElsewhere) {
    // The same button, index 2, is pressed in both rounds; only the active window differs. Both
    // counters are checked each time, so saving the sequence and the show together would fail too.
    for (const bool playbackWindowActive : {false, true}) {
        TestShell t;
        auto& playback = t.get().provide<PlaybackService>(std::make_unique<SavingPlayback>());
        auto& console = t.get().provide<ConsoleService>(std::make_unique<SavingConsole>());
        auto& show = t.get().provide<ShowService>(std::make_unique<SavingShow>());
        playback.windowActive = playbackWindowActive;
        pressToolbarButton(2);
        EXPECT_EQ(console.sequenceSaves, playbackWindowActive ? 1 : 0) << playbackWindowActive;
        EXPECT_EQ(show.showSaves, playbackWindowActive ? 0 : 1) << playbackWindowActive;
    }
}

TEST(WindowMenu, TheVisualizerStartsAfreshAndTheProfileEditorClosesIt) {
    TestShell t;
    auto& visualizer = t.get().provide<VisualizerService>(std::make_unique<Visualizer>());
    auto& profiles = t.get().provide<ProfilesService>(std::make_unique<DropProfiles>());
    windowMenu::pellamVisualizer_Click();
    windowMenu::pellamVisualizer_Click();
    windowMenu::Fixture_Editor_Click();
    // Each visualizer click unloads before it shows, also the first time, which makes four calls
    // for two clicks. The profile editor adds the fifth, an unload with no show after it.
    EXPECT_EQ(visualizer.calls, (QStringList{"unload", "show", "unload", "show", "unload"}));
    EXPECT_EQ(profiles.editorShown, 1);
}

TEST(WindowMenu, TheAdvancedMenuRebuildsItsLoadedPlaybacksWhenItOpens) {
    TestShell t;
    auto& playback = t.get().provide<PlaybackService>(std::make_unique<DropPlayback>());
    QMenu menu;
    windowMenuUi::fillWindowMenu(&menu);
    QStringList captions;
    // The search goes down into submenus, so the captions below may stand at any depth. They are
    // compared whole, including the space that ends "Brumal Matrix ".
    for (QAction* a : menu.findChildren<QAction*>()) captions.append(a->text());
    for (const char* caption : {"Dmx Output Window", "DMX Channel Configuration", "Patch List", "L.E.D. / RGB Editor",
                                "Brumal Matrix ", "Advanced FX Tool", "TimeLine Button Scheduler", "Save Workspace",
                                "Load Workspace"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;

    auto* loaded = menu.findChild<QMenu*>(QStringLiteral("clkShowthePlayback"));
    ASSERT_NE(loaded, nullptr);
    // Filling the menu leaves this submenu empty; its entries come only when the menu is about to
    // show.
    EXPECT_TRUE(loaded->actions().isEmpty());
    playback.captions = {{1, QStringLiteral("Playback 1")}, {4, QStringLiteral("Intro")}, {9, QStringLiteral("Bows")}};
    // Opened twice on purpose: the second opening must replace the entries of the first, so three
    // captions stay three and do not become six.
    emit menu.aboutToShow();
    emit menu.aboutToShow();
    ASSERT_EQ(loaded->actions().size(), 3);
    EXPECT_EQ(loaded->actions()[1]->text(), QStringLiteral("Intro"));
    // An entry carries the playback's number, not its position: the second entry, at index 1,
    // holds 4. The numbers may have gaps, so the position cannot stand for them.
    EXPECT_EQ(loaded->actions()[1]->data().toInt(), 4);
}

TEST(ProgramWindows, TheSplashShowsTheVersionAndComesBackAfterAKey) {
    TestShell t;
    frmSplash& splash = form<frmSplash>();
    // The project's version, as the build sets it.
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version " VARNEL_PROJECT_VERSION));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // sendEvent delivers at once and leaves the event with the caller, so the key can live on the
    // stack. After the loop has run, the splash is no longer loaded and the reference taken above
    // must not be used.
    QApplication::sendEvent(&splash, &key);
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    // form makes the splash again when none is loaded, whereas loadedForm only looks it up. The
    // test never calls show, so setting a stage on the new splash must leave it visible.
    form<frmSplash>().setStage(QStringLiteral("Starting Processes"));
    ASSERT_NE(loadedForm<frmSplash>(), nullptr);
    EXPECT_EQ(loadedForm<frmSplash>()->loadlable->text(), QStringLiteral("Starting Processes"));
    EXPECT_TRUE(loadedForm<frmSplash>()->isVisible());

    frmWorkingDialog& working = form<frmWorkingDialog>();
    EXPECT_EQ(working.Label1->text(), QStringLiteral("Working....... Please Wait."));
    // An empty caption blanks the label; it does not bring the default text back.
    working.setCaption(QString());
    EXPECT_TRUE(working.Label1->text().isEmpty());
    EXPECT_EQ(form<About>().windowTitle(), QStringLiteral("About VarnelDMX"));
}

TEST(MainWindow, ClosingAsksTheConfirmationAndARefusalKeepsItOpen) {
    TestShell t;
    Main& main = form<Main>();
    main.show();
    t.prompts().answers = {msgBox::No};
    // close returns false when the window refuses, so the No must reach the close event and not
    // merely leave the window on the screen.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(t.prompts().messages, QStringList{shutdown::confirmText});
    // Unsaved work asks first; Cancel returns before the confirmation.
    t.get().state.showChanged = true;
    // The messages pile up over the test, so the first confirmation is cleared before the second
    // close is judged.
    t.prompts().messages.clear();
    t.prompts().answers = {msgBox::Cancel};
    main.close();
    EXPECT_EQ(t.prompts().messages, QStringList{"Changes were made, Do you want to save changes"});
    // Cancel must leave the show marked as changed, or the next close would not ask about the
    // unsaved work.
    EXPECT_TRUE(t.get().state.showChanged);
}

TEST(MainWindow, QuittingAsksEachQuestionOnce) {
    TestShell t;
    Main& main = form<Main>();
    main.show();
    t.get().state.showChanged = false;
    // One more Yes than should be needed: a confirmation asked twice would be answered and then
    // show as a second message in the check at the end.
    t.prompts().answers = {msgBox::Yes, msgBox::Yes};
    // The close runs inside the event loop, as the operator's would; the
    // loop must end after one confirmation.
    QTimer::singleShot(0, &main, [&main] { main.close(); });
    // Ends the loop with code 1 after ten seconds, so a close that fails to quit makes the check
    // for 0 fail instead of hanging the run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(t.prompts().messages, QStringList{shutdown::confirmText});
}
