#include "platform/folderSwap.h"
#include "platform/safeFile.h"
#include "shell/programSession.h"
#include "shell/services/effectsService.h"
#include "shell/settingsKeys.h"
#include "shell/startupSequence.h"
#include "startupFakes.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The shape previews' start-up check, counted.
struct RecordingEffects : EffectsService {
    int previewChecks = 0;
    void checkShapePreviews() override { ++previewChecks; }
};

struct Road {
    TestShell t;
    RecordingShow& show = t.get().provide<ShowService>(std::make_unique<RecordingShow>());
    RecordingPlayback& playback = t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
    RecordingOutput& output = t.get().provide<OutputService>(std::make_unique<RecordingOutput>());
    RecordingMainWindow& mainWindow = t.get().provide<MainWindowService>(std::make_unique<RecordingMainWindow>());
    RecordingSplash& splash = t.get().provide<SupportService>(std::make_unique<RecordingSplash>());
    RecordingEffects& effects = t.get().provide<EffectsService>(std::make_unique<RecordingEffects>());
    StartupSequence road;

    QString ini() const { return t.folder() + QStringLiteral("/ylc.ini"); }
    void writeIni(const QByteArray& text) { ASSERT_TRUE(writeWholeFile(ini(), text)); }
    void startupShow() {
        QDir().mkpath(t.folder() + QStringLiteral("/Configurations"));
        ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/Configurations/gig.YCF"), "show"));
    }
};

const QByteArray lastRun = "[StartupConfig]\r\nFile=gig.YCF\r\n"
                           "[Main]\r\nDMX Refresh Rate=25\r\n"
                           "[ArtNet]\r\nEnabled=True\r\nTarget=127.0.0.1\r\n"
                           "[Status]\r\ncurrentMode=User Only\r\n"
                           "[PlayBack  8]\r\nPlayBack Priority=5\r\n"
                           "[PlayBack  9]\r\nPlayBack Priority=5\r\nVisible=True\r\n"
                           "[PlayBack  10]\r\nPlayBack Priority=5\r\nVisible=False\r\n"
                           "[PlayBack  11]\r\nPlayBack Priority=5\r\nVisible=True\r\n"
                           "[PlayBack  13]\r\nPlayBack Priority=5\r\nVisible=True\r\n";

} // namespace

TEST(StartupSequence, TheLastRunComesBackInOrderAndTheInterfacesOpenAfterThePause) {
    Road r;
    r.writeIni(lastRun);
    r.startupShow();
    ASSERT_EQ(r.road.start(), StartupSequence::Outcome::Running);

    EXPECT_EQ(r.show.startupLoadCalls, 1);
    EXPECT_EQ(r.show.dialogs, 0);
    // 1..8, then the scan from 8: 9 and 11 are visible, and the first section
    // without a priority (12) ends it, so 13 stays closed.
    EXPECT_EQ(r.playback.created, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(r.playback.refreshText, QStringLiteral("25"));
    EXPECT_EQ(r.mainWindow.mode, QStringLiteral("User Only"));
    EXPECT_EQ(r.splash.stages, (QStringList{"Initializing Values", "Starting Processes", "Loading Default Show File",
                                            "Loading DMX Presets", "Setting Up Fixture Positions"}));
    EXPECT_EQ(r.splash.unloads, 1);
    EXPECT_EQ(r.effects.previewChecks, 1) << "the shape previews are looked after";
    EXPECT_EQ(r.t.get().state.totalChannels, 512);
    EXPECT_TRUE(r.t.prompts().messages.isEmpty());

    // The pause is a timer, not a sleep: nothing is opened until it ticks.
    EXPECT_EQ(r.output.opened, 0);
    FakeTickTimer* pause = r.t.timers().created.back();
    EXPECT_EQ(pause->intervalMs, StartupSequence::pauseBeforeInterfacesMs);
    pause->fire();
    EXPECT_EQ(r.output.opened, 1);
    EXPECT_TRUE(r.road.finished());
    pause->fire(true);
    EXPECT_EQ(r.output.opened, 1);
    EXPECT_EQ(readWholeFile(r.ini()), lastRun);
}

// Every channel starts with a DMX-pilot scene interval of one step at the
// least: one the show stored as 0, and one no show set, take 1; an interval
// the show set stays. The same for the start-up show and a show picked at
// a first start.
TEST(StartupSequence, AChannelWithoutADmxPilotIntervalStartsWithOne) {
    for (const bool startupShow : {true, false}) {
        SCOPED_TRACE(startupShow ? "the start-up show" : "a show picked at a first start");
        Road r;
        ChannelModel& m = r.t.get().state;
        auto stored = [&m] {
            m.channelDmxPilotSteps[1] = 0;
            m.channelDmxPilotSteps[2] = 5;
            m.channelDmxPilotSteps[3] = 1;
        };
        if (startupShow) {
            r.writeIni(lastRun);
            r.startupShow();
            r.show.onStartupLoad = stored;
        } else {
            r.show.dialogAnswer = QStringLiteral("/elsewhere/club.YCF");
            r.show.onLoad = stored;
        }
        ASSERT_EQ(r.road.start(), StartupSequence::Outcome::Running);
        ASSERT_EQ(r.show.startupLoadCalls + r.show.fileLoads.size(), 1);
        EXPECT_EQ(m.channelDmxPilotSteps[1], 1);
        EXPECT_EQ(m.channelDmxPilotSteps[2], 5);
        EXPECT_EQ(m.channelDmxPilotSteps[3], 1);
        for (const int32_t channel : {4, 300, m.totalChannels})
            EXPECT_EQ(m.channelDmxPilotSteps[size_t(channel)], 1) << channel;
    }
}

TEST(StartupSequence, TheRefreshRateTextReachesTheFrameAndANonNumberTakesTheDefault) {
    struct Case {
        QByteArray stored;
        QString passed;
        bool reported;
    };
    for (const Case& c : {Case{"25", "25", false}, Case{"0", "0", false}, Case{"250", "250", false},
                          Case{"fast", "50", true}}) {
        Road r;
        r.writeIni("[Main]\r\nDMX Refresh Rate=" + c.stored + "\r\n");
        r.road.start();
        EXPECT_EQ(r.playback.refreshText, c.passed) << c.stored.constData();
        EXPECT_EQ(r.road.settingsProblems().size(), c.reported ? 1 : 0) << c.stored.constData();
    }
}

TEST(StartupSequence, ABrokenKeyKeepsTheFileTakesItsDefaultAndIsReportedOnce) {
    Road r;
    const QByteArray text = "[InterfaceType]\r\noneConsole=maybe\r\n"
                            "[Fixture Window]\r\nFilename=stage.png\r\n"
                            "[Buttons]\r\nWidth=wide\r\n"
                            "[ArtNet]\r\nEnabled=True\r\nTarget=127.0.0.1\r\n" +
                            lastRun;
    r.writeIni(text);
    r.startupShow();
    r.road.start();
    EXPECT_EQ(readWholeFile(r.ini()), text);
    EXPECT_FALSE(r.t.get().engine<ProgramSession>().oneConsole);
    ASSERT_EQ(r.t.prompts().messages.size(), 1);
    const QString& message = r.t.prompts().messages.front();
    for (const char* key : {"oneConsole", "Filename", "Width"}) EXPECT_TRUE(message.contains(key)) << key;
    EXPECT_EQ(r.t.get().state.masterButtonWidth, 1800) << "the default of a width that is no number";
    // The road goes on: the playbacks and the show still come back.
    EXPECT_EQ(r.show.startupLoadCalls, 1);
    EXPECT_EQ(r.playback.created.size(), 10u);
}

// The MASTER buttons' size is read once, at the start.
TEST(StartupSequence, TheMasterButtonsSizeIsReadAtTheStart) {
    Road r;
    r.writeIni("[Buttons]\r\nWidth=2400\r\nHeigth=500\r\n");
    r.road.start();
    EXPECT_EQ(r.t.get().state.masterButtonWidth, 2400);
    EXPECT_EQ(r.t.get().state.masterButtonHeight, 500);
}

TEST(StartupSequence, AStartupShowThatFailsLeavesAnEmptyShowAndTheFile) {
    Road r;
    r.writeIni(lastRun);
    r.startupShow();
    r.show.startupLoads = false;
    ASSERT_EQ(r.road.start(), StartupSequence::Outcome::Running);
    ASSERT_EQ(r.t.prompts().messages.size(), 1);
    EXPECT_TRUE(r.t.prompts().messages.front().contains(QStringLiteral("default configuration file")));
    EXPECT_EQ(readWholeFile(r.ini()), lastRun);
    EXPECT_EQ(r.playback.created.size(), 10u);
    EXPECT_EQ(r.t.get().state.fixtureCount, 0);
}

TEST(StartupSequence, AFirstStartAsksForAShowAndACancelOpensANewEmptyStartupShow) {
    Road r;
    r.road.start();
    EXPECT_EQ(r.show.dialogs, 1);
    EXPECT_EQ(r.show.startupLoadCalls, 0);
    EXPECT_EQ(r.show.fileLoads, QStringList{});
    EXPECT_EQ(r.show.saves, 1);
    EXPECT_EQ(r.t.get().state.showFileName, QStringLiteral("newConfiguration.YCF"));
    EXPECT_EQ(r.t.get().state.showName, QStringLiteral("newConfiguration"));
    EXPECT_TRUE(r.t.prompts().messages.isEmpty());
    EXPECT_EQ(r.playback.created, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.playback.refreshText, QStringLiteral("50"));
    EXPECT_EQ(r.mainWindow.mode, QStringLiteral("Programmer/User"));
}

// Without its show on the disk (none named: the first start; or the named
// one gone) the start asks for one, loaded after the channels were marked
// free so its patch stays. A cancel loads nothing and keeps the named
// show's name; only a first start's cancel makes a show: the first show is
// loaded when it is there, never overwritten by an empty one.
TEST(StartupSequence, AStartWithoutItsShowAsksForOneAfterTheChannelsAreCleared) {
    const QString first = QStringLiteral("/Configurations/newConfiguration.YCF");
    const QString picked = QStringLiteral("/elsewhere/club.YCF");
    const QByteArray gone = "[StartupConfig]\r\nFile=gone.YCF\r\n";
    const struct {
        const char* what;
        QByteArray ini; // empty: no ylc.ini
        bool firstShowThere;
        bool picks;
        const char* loaded; // "picked", "first" or nothing
    } starts[] = {
        {"first start, a show picked", {}, true, true, "picked"},
        {"first start, cancelled, the first show there", {}, true, false, "first"},
        {"the named show gone, a show picked", gone, false, true, "picked"},
        {"the named show gone, cancelled", gone, true, false, nullptr},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        Road r;
        if (!start.ini.isEmpty()) r.writeIni(start.ini);
        if (start.firstShowThere) {
            QDir().mkpath(r.t.folder() + QStringLiteral("/Configurations"));
            ASSERT_TRUE(writeWholeFile(r.t.folder() + first, "show"));
        }
        if (start.picks) r.show.dialogAnswer = picked;
        r.show.onLoad = [&r] { r.t.get().state.channelType[1] = QStringLiteral("Dimmer"); }; // the loaded show's patch
        r.road.start();
        EXPECT_EQ(r.show.dialogs, 1);
        EXPECT_EQ(r.show.saves, 0);
        const QString loaded = !start.loaded                       ? QString()
                               : QLatin1String(start.loaded) == "first" ? r.t.folder() + first
                                                                       : picked;
        EXPECT_EQ(r.show.fileLoads, loaded.isEmpty() ? QStringList{} : QStringList{loaded});
        EXPECT_EQ(r.t.get().state.channelType[1], loaded.isEmpty() ? QStringLiteral("none") : QStringLiteral("Dimmer"));
        if (start.firstShowThere) {
            EXPECT_EQ(readWholeFile(r.t.folder() + first), QByteArray("show"));
        }
        if (loaded.isEmpty()) {
            EXPECT_EQ(r.t.get().state.showName, QStringLiteral("gone"));
        }
    }
}

TEST(StartupSequence, ASecondConsoleOnTheFolderShowsTheMessageAndDoesNothingElse) {
    Road r;
    ProgramSession running;
    ASSERT_TRUE(programSession::acquireInstanceLock(running, r.t.folder()));
    EXPECT_EQ(r.road.start(), StartupSequence::Outcome::SecondInstance);
    EXPECT_EQ(r.t.prompts().messages,
              QStringList{"Another instance of VarnelDMX is Already running, please close it first to open this "
                          "program."});
    EXPECT_TRUE(r.playback.created.empty());
    EXPECT_TRUE(r.splash.stages.isEmpty());
    EXPECT_FALSE(QFile::exists(r.ini()));
}

TEST(StartupSequence, ALockLeftByACrashedConsoleDoesNotBlockTheStart) {
    Road r;
    // The lock of a process that no longer runs, on this machine.
    const QByteArray stale = "2147480000\nvarneldmx\n\n";
    ASSERT_TRUE(writeWholeFile(r.t.folder() + QStringLiteral("/varneldmx.lock"), stale));
    EXPECT_EQ(r.road.start(), StartupSequence::Outcome::Running);
}

namespace {

// A save of the show Club over its pages, cut off before step `cutAt` (the
// journal, the pages aside, the new ones in place, the show file's rename,
// the trash): the program folder as the kill left it.
void saveCutOff(const QString& folder, int cutAt) {
    QDir root(folder);
    ASSERT_TRUE(root.mkpath(QStringLiteral("Configurations")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Sequences/Club")));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Configurations/Club.YCF")), "old show"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Sequences/Club/Over.YSQ")), "old pages"));
    const folderSwap::Folder pages{root.filePath(QStringLiteral("Sequences/Club")),
                                   safeFile::stagedName(root.filePath(QStringLiteral("Sequences/Club")))};
    ASSERT_TRUE(root.mkpath(pages.staged));
    ASSERT_TRUE(writeWholeFile(pages.staged + QStringLiteral("/Over.YSQ"), "new pages"));
    const folderSwap::Change change{root.filePath(QStringLiteral("Configurations/Club.YCF")),
                                    safeFile::stagedName(root.filePath(QStringLiteral("Configurations/Club.YCF"))),
                                    {pages}};
    ASSERT_TRUE(writeWholeFile(change.stagedFile, "new show"));
    int step = 0;
    QString error;
    ASSERT_FALSE(folderSwap::apply(folderSwap::journalIn(folder), change, [](const QString&) { return true; }, &error,
                                   nullptr, [&] { return step++ < cutAt; }));
}

} // namespace

// What a save cut off left is settled as the console starts, before the
// show loads: the show is the old one or the new one whole, what the console
// left under its own names is gone (nothing else is), and the operator is
// told of what could not be settled: old pages the trash refused, with
// where they are, or a journal naming what no save writes, which is kept
// with everything it names.
TEST(StartupSequence, WhatASaveCutOffLeftIsSettledAndWhatCannotBeIsTold) {
    const struct {
        const char* what;
        int cutAt;          // -1: a journal naming the operator's music instead
        bool trashRefuses;
        const char* show;   // the show file and its pages after the start
        const char* told;   // the message's start, when there is one
    } cases[] = {
        {"cut before the show file's rename", 3, false, "old", nullptr},
        {"cut after it", 4, false, "new", nullptr},
        {"cut after it, the trash refusing", 4, true, "new",
         "A save cut off at the last run was finished, but the button pages and presets of the show it replaced "
         "could not be moved to the trash; they are kept in:\n"},
        {"a journal naming the operator's music", -1, false, "old",
         "A save was cut off at the last run, and its record "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Road r;
        r.writeIni(lastRun);
        r.startupShow();
        const QString folder = r.t.folder();
        QTemporaryDir home, trashHome;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Music")));
        ASSERT_TRUE(writeWholeFile(home.filePath(QStringLiteral("Music/song.mp3")), "song"));
        if (c.cutAt >= 0) {
            ASSERT_NO_FATAL_FAILURE(saveCutOff(folder, c.cutAt));
        } else {
            ASSERT_NO_FATAL_FAILURE(saveCutOff(folder, 0));
            ASSERT_TRUE(writeWholeFile(folderSwap::journalIn(folder),
                                       "VarnelDMX swap 2\nfile\tConfigurations/Club.YCF\tConfigurations/.Club.YCF.~vdmxsave.abcdef\n"
                                       "folder\t" + QFile::encodeName(home.filePath(QStringLiteral("Music"))) +
                                           "\tSequences/.Club.~vdmxsave.abcdef\tSequences/.Club.~vdmxold.abcdef/Club\t1\t0\n"));
        }
        const QByteArray journal = readWholeFile(folderSwap::journalIn(folder));
        // What a kill left under the console's names, and the operator's look-alike.
        const QStringList stale = {QStringLiteral(".ylc.ini.~vdmxsave.abcdef"),
                                   QStringLiteral("Sequences/.Gig.~vdmxsave.abcdef/Page 1/Warm.YSQ")};
        const QString operators = QStringLiteral("My Notes/.setlist.txt.~vdmxsave.abcdef");
        for (const QString& name : stale + QStringList{operators}) {
            ASSERT_TRUE(QDir(folder).mkpath(QFileInfo(name).path()));
            ASSERT_TRUE(writeWholeFile(QDir(folder).filePath(name), "x"));
        }
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QString oldWork = QDir::currentPath();
        // A trash below the working folder (a temporary one) is refused.
        QDir::setCurrent(trashHome.path());
        qputenv("XDG_DATA_HOME", c.trashRefuses ? "relative-data" : QFile::encodeName(trashHome.path()));

        const StartupSequence::Outcome outcome = r.road.start();

        qputenv("XDG_DATA_HOME", dataHome);
        QDir::setCurrent(oldWork);
        EXPECT_EQ(outcome, StartupSequence::Outcome::Running);
        EXPECT_EQ(r.show.startupLoadCalls, 1);
        EXPECT_EQ(readWholeFile(folder + QStringLiteral("/Configurations/Club.YCF")), QByteArray(c.show) + " show");
        EXPECT_EQ(readWholeFile(folder + QStringLiteral("/Sequences/Club/Over.YSQ")), QByteArray(c.show) + " pages");
        for (const QString& name : stale) EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(operators)));
        EXPECT_EQ(readWholeFile(home.filePath(QStringLiteral("Music/song.mp3"))), QByteArray("song"));
        if (!c.told) {
            EXPECT_TRUE(r.t.prompts().messages.isEmpty()) << r.t.prompts().messages.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(QFileInfo::exists(folderSwap::journalIn(folder)));
            continue;
        }
        ASSERT_EQ(r.t.prompts().messages.size(), 1);
        const QString told = r.t.prompts().messages[0];
        EXPECT_TRUE(told.startsWith(QLatin1String(c.told))) << told.toStdString();
        if (c.trashRefuses) {
            // Where the old pages are kept, whole.
            const QString kept = told.section(QLatin1Char('\n'), 1);
            EXPECT_EQ(readWholeFile(kept + QStringLiteral("/Over.YSQ")), QByteArray("old pages")) << told.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folderSwap::journalIn(folder)));
        } else {
            EXPECT_EQ(readWholeFile(folderSwap::journalIn(folder)), journal);
        }
    }
}
