#include "show/showEngine.h"
#include "show/showTestSupport.h"

#include "shell/miscGlobalFunctions.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

const QStringList spotTypes = {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer"),
                               QStringLiteral("shutter"), QStringLiteral("red"), QStringLiteral("green"),
                               QStringLiteral("blue")};
const QStringList parTypes = {QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green"),
                              QStringLiteral("blue")};

// A two-universe rig patched through the shared arrays: several profiles
// (one beyond the 25 fixed slots), views, groups and names.
void buildRig(ChannelModel& m) {
    channelModel::redimForMoreUniverses(1024);
    patchFixtures(m, 1, QStringLiteral("Spot"), spotTypes, 1, 4);
    patchFixtures(m, 2, QStringLiteral("Par"), parTypes, 505, 3, QStringLiteral("Stage"));
    patchFixtures(m, 26, QStringLiteral("Strip"), parTypes, 700, 2);
    m.viewNames[1] = QStringLiteral("Stage");
    m.tables.groupNames[0] = QStringLiteral("Front");
    m.tables.groupMembers[0] = QStringLiteral("1,2");
    m.tables.playbackNames[2] = QStringLiteral("Intro");
    clsThreeDObject truss;
    truss.objectAlias = QStringLiteral("Truss").leftJustified(255, QLatin1Char(' '));
    truss.fileNamePath = QStringLiteral("3dObjects\\truss.obj");
    truss.x = 100;
    truss.ScaleX = 1.5f;
    m.tables.objectList.push_back(truss);
}

QString configurations(TestShell& t) { return t.folder() + QStringLiteral("/Configurations"); }

QByteArray saveAs(TestShell& t, ShowEngine& show, const QString& name) {
    t.get().state.showFileName = name;
    EXPECT_TRUE(show.saveConfiguration(false, false, false));
    return readWholeFile(configurations(t) + QLatin1Char('/') + name);
}

// The file of buildRig's show, saved in a shell of its own.
QByteArray rigFile() {
    TestShell t;
    ShowEngine show;
    buildRig(t.get().state);
    return saveAs(t, show, QStringLiteral("rig.YCF"));
}

TEST(ShowEngine, PatchedRigSavesLoadsIntoAFreshStateAndSavesToTheSameBytes) {
    const QByteArray first = rigFile();
    ASSERT_FALSE(first.isEmpty());
    TestShell t;
    QDir().mkpath(configurations(t));
    ASSERT_TRUE(writeWholeFile(configurations(t) + QStringLiteral("/club.YCF"), first));
    ShowEngine show;
    ASSERT_TRUE(show.loadTheConfiguration(false, configurations(t) + QStringLiteral("/club.YCF")));
    ChannelModel& m = t.get().state;
    EXPECT_EQ(m.totalChannels, 1024);
    EXPECT_EQ(m.fixtureCount, 9);
    EXPECT_EQ(m.showName, QStringLiteral("club"));
    // Start channels, profiles and roles come back from the labels.
    EXPECT_EQ(m.fixtureStartChannel[5], 505);
    EXPECT_EQ(m.fixtureLightClass[5], 2);
    EXPECT_EQ(m.fixtureLightClass[8], 26);
    EXPECT_EQ(m.fixturePanChannel[2], 8);
    EXPECT_EQ(m.fixtureDimmerChannel[6], 509);
    EXPECT_TRUE(m.fixtureIsColourMixer[5]);
    EXPECT_EQ(m.tables.objectList.at(0).ScaleX, 1.5f);
    EXPECT_TRUE(t.prompts().messages.isEmpty()) << t.prompts().messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saveAs(t, show, QStringLiteral("club.YCF")), first);
}

TEST(ShowEngine, DamagedOrTruncatedFileLeavesTheLoadedShowUntouched) {
    TestShell t;
    ShowEngine show;
    buildRig(t.get().state);
    const QByteArray good = saveAs(t, show, QStringLiteral("club.YCF"));
    ChannelModel& m = t.get().state;
    struct Case { const char* name; QByteArray bytes; };
    QByteArray badCount = good;
    putLong(badCount, badCount.size() - 793, 1000);
    for (const Case& c : {Case{"cut.YCF", good.left(good.size() / 2)}, Case{"tiny.YCF", QByteArray(100, 'x')},
                          Case{"count.YCF", badCount}}) {
        SCOPED_TRACE(c.name);
        const QString path = configurations(t) + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(writeWholeFile(path, c.bytes));
        t.prompts().messages.clear();
        EXPECT_FALSE(show.loadTheConfiguration(false, path));
        ASSERT_EQ(t.prompts().messages.size(), 1);
        EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("Error loading Configuration File ")));
        EXPECT_EQ(m.totalChannels, 1024);
        EXPECT_EQ(m.fixtureCount, 9);
        EXPECT_EQ(m.channelFixtureLabel[505], QStringLiteral("Par 1"));
        EXPECT_EQ(m.showFileName, QStringLiteral("club.YCF"));
        EXPECT_EQ(settingsKeys::read(settingsKeys::startupFile), QStringLiteral("club.YCF"));
    }
}

TEST(ShowEngine, LoadingASmallerShowClearsTheLargerOneFirst) {
    TestShell t;
    ShowEngine show;
    {
        ChannelModel& m = t.get().state;
        patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 3);
        saveAs(t, show, QStringLiteral("small.YCF"));
        // A three-universe rig with more fixtures than the small show has
        // channels for some of them.
        channelModel::redimForMoreUniverses(1536);
        patchFixtures(m, 2, QStringLiteral("Dim"), {QStringLiteral("dimmer")}, 600, 700);
    }
    ASSERT_TRUE(show.loadTheConfiguration(false, configurations(t) + QStringLiteral("/small.YCF")));
    const ChannelModel& m = t.get().state;
    EXPECT_EQ(m.totalChannels, 512);
    EXPECT_EQ(m.fixtureCount, 3);
    EXPECT_EQ(m.fixtureDimmerChannel[3], 9);
    EXPECT_EQ(m.fixtureDimmerChannel[4], 0);
}

// The refresh tick as the load switches it, with what the rig's roles were
// at each switch.
struct TickRecorder : PlaybackService {
    QStringList switches;
    void setRefreshTickEnabled(bool on) override {
        const ChannelModel& m = shell().state;
        switches << QStringLiteral("%1 pan %2").arg(on ? "on" : "off").arg(m.fixturePanChannel[1]);
    }
};

TEST(ShowEngine, AFullLoadDerivesTheRolesOnceWithTheTickHeldOffThroughout) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    patchFixtures(m, 1, QStringLiteral("Spot"), spotTypes, 1, 1);
    patchFixtures(m, 2, QStringLiteral("Par"), parTypes, 20, 1);
    m.channelProfileName[20] = QStringLiteral("Ghost"); // a profile the show does not hold
    saveAs(t, show, QStringLiteral("ghost.YCF"));
    auto& tick = shell().provide<PlaybackService>(std::make_unique<TickRecorder>());
    const QString corrupt = QStringLiteral("Show File May Be Corrupt! Fixture:Par 1");
    // Loaded twice: the second load must not find the first one's roles.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        tick.switches.clear();
        t.prompts().messages.clear();
        m.fixturePanChannel[1] = 0;
        ASSERT_TRUE(show.loadTheConfiguration(false, configurations(t) + QStringLiteral("/ghost.YCF")));
        // Off once for the whole load; on again only once the roles are there.
        EXPECT_EQ(tick.switches, QStringList({QStringLiteral("off pan 0"), QStringLiteral("on pan 1")}));
        EXPECT_EQ(t.prompts().messages.count(corrupt), 1) << t.prompts().messages.join('\n').toStdString();
        EXPECT_EQ(m.fixtureLightClass[2], 1);
        EXPECT_EQ(m.fixtureStartChannel[2], 20);
    }
}

// The roads that replace the whole rig let the playbacks go through their
// door once, before the tick stops, and go on only on its answer: asked
// again with the stage held, the operator's Cancel would come too late.
TEST(ShowEngine, ALoadOrNewShowLetsThePlaybacksGoOnceBeforeTheTickStops) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 2);
    saveAs(t, show, QStringLiteral("club.YCF"));
    const QString club = configurations(t) + QStringLiteral("/club.YCF");
    struct Playbacks : PlaybackService {
        QStringList calls;
        bool goOn = true;
        bool letGoOfPlaybacks(int32_t n, UnsavedSteps how) override {
            calls << QStringLiteral("door %1%2").arg(n).arg(how == UnsavedSteps::offer ? " offer" : " keep");
            return goOn;
        }
        void setRefreshTickEnabled(bool on) override {
            calls << (on ? QStringLiteral("tick on") : QStringLiteral("tick off"));
        }
    };
    auto& playbacks = shell().provide<PlaybackService>(std::make_unique<Playbacks>());
    struct Road {
        const char* what;
        std::function<void()> take;
        int32_t fixturesAfter;
    };
    int named = 0;
    const Road roads[] = {
        {"Load Configuration", [&] { show.loadTheConfiguration(false, club); }, 2},
        {"the start-up load", [&] { show.loadConfiguration(club, false); }, 2},
        {"New Show",
         [&] {
             // The new show's name comes first; each time one no show has.
             t.prompts().files.push_back(configurations(t) + QStringLiteral("/fresh%1").arg(++named));
             show.startNewShow();
         },
         0},
    };
    for (const Road& road : roads) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (goOn ? ", the playbacks went" : ", cancelled"));
            // A rig bigger than the show's, so the load shrinks it.
            channelModel::resizeChannels(1024);
            m.fixtureCount = 3;
            playbacks.calls.clear();
            playbacks.goOn = goOn;
            road.take();
            QStringList expected = {QStringLiteral("door 0 offer")};
            if (goOn) expected << QStringLiteral("tick off") << QStringLiteral("tick on");
            EXPECT_EQ(playbacks.calls, expected) << playbacks.calls.join('|').toStdString();
            EXPECT_EQ(m.totalChannels, goOn ? 512 : 1024);
            EXPECT_EQ(m.fixtureCount, goOn ? road.fixturesAfter : 3);
        }
    }
}

TEST(ShowEngine, ShowFromOutsideConfigurationsBecomesTheCurrentShow) {
    TestShell t;
    ShowEngine show;
    patchFixtures(t.get().state, 1, QStringLiteral("Par"), parTypes, 1, 2);
    saveAs(t, show, QStringLiteral("club.YCF"));
    const QByteArray club = readWholeFile(configurations(t) + QStringLiteral("/club.YCF"));
    QDir().mkpath(t.folder() + QStringLiteral("/elsewhere"));
    const QString outside = t.folder() + QStringLiteral("/elsewhere/tour.YCF");
    ASSERT_TRUE(writeWholeFile(outside, club));

    ASSERT_TRUE(show.loadTheConfiguration(false, outside));
    EXPECT_EQ(t.get().state.showName, QStringLiteral("tour"));
    // The start-up looks in Configurations; it keeps naming the show there.
    EXPECT_EQ(settingsKeys::read(settingsKeys::startupFile), QStringLiteral("club.YCF"));

    t.get().state.channelType[40] = QStringLiteral("dimmer");
    ASSERT_TRUE(show.saveConfiguration(false, false, false));
    EXPECT_NE(readWholeFile(outside), club);
    EXPECT_EQ(readWholeFile(configurations(t) + QStringLiteral("/club.YCF")), club);
}

TEST(ShowEngine, StartupShowNamedInTheSettingsLoads) {
    const QByteArray bytes = rigFile();
    TestShell t;
    QDir().mkpath(configurations(t));
    ASSERT_TRUE(writeWholeFile(configurations(t) + QStringLiteral("/gig.YCF"), bytes));
    settingsKeys::write(settingsKeys::startupFile, QStringLiteral("GIG.ycf"));
    ShowEngine show;
    show.loadStartupShow();
    EXPECT_TRUE(show.showLoadOk);
    EXPECT_EQ(t.get().state.totalChannels, 1024);
    EXPECT_EQ(t.get().state.fixtureName[1], QStringLiteral("Spot 1"));
}

TEST(ShowEngine, FailedSaveKeepsTheOldFileAndTheShowState) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 2);
    const QByteArray before = saveAs(t, show, QStringLiteral("club.YCF"));
    const QString path = configurations(t) + QStringLiteral("/club.YCF");

    struct Case { const char* what; std::function<void()> breakIt; std::function<void()> mend; };
    const std::vector<Case> cases = {
        {"a value the format cannot hold", [&] { m.lightClass(1).ChannelsUsed = 300; },
         [&] { m.lightClass(1).ChannelsUsed = 4; }},
        {"the disk refuses the write",
         [&] { show.writeFile = [](const QString&, const QByteArray&, QString* e) { *e = QStringLiteral("disk full"); return false; }; },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        m.showChanged = true;
        t.prompts().messages.clear();
        EXPECT_FALSE(show.saveConfiguration(false, false, false));
        ASSERT_EQ(t.prompts().messages.size(), 1);
        EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("error saving file ")));
        EXPECT_EQ(readWholeFile(path), before);
        EXPECT_TRUE(m.showChanged);
        c.mend();
    }
}

TEST(ShowEngine, CancelledSaveDialogChangesNothing) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    m.showFileName = QStringLiteral("club.YCF");
    m.showChanged = true;
    EXPECT_FALSE(show.saveConfiguration(true, true, false)); // the fake dialog answers cancel
    ASSERT_EQ(t.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(t.prompts().fileRequests[0].title, QStringLiteral("Name and Save Show/Configuration File"));
    EXPECT_TRUE(m.showChanged);
    EXPECT_EQ(m.showFileName, QStringLiteral("club.YCF"));
    EXPECT_FALSE(QDir(configurations(t)).exists(QStringLiteral("club.YCF")));
}

TEST(ShowEngine, SaveNamesTheShowAndLeavesTheSequenceFlag) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    m.showChanged = true;
    m.sequenceChanged = true;
    QDir().mkpath(configurations(t));
    t.prompts().files.push_back(configurations(t) + QStringLiteral("/club2"));
    ASSERT_TRUE(show.saveConfiguration(true, true, false));
    EXPECT_EQ(m.showFileName, QStringLiteral("club2.YCF"));
    EXPECT_EQ(m.showName, QStringLiteral("club2"));
    EXPECT_FALSE(m.showChanged);
    EXPECT_TRUE(m.sequenceChanged);
    EXPECT_EQ(settingsKeys::read(settingsKeys::startupFile), QStringLiteral("club2.YCF"));
    // The least show plus "none" in every channel type.
    EXPECT_EQ(readWholeFile(configurations(t) + QStringLiteral("/club2.YCF")).size(), 215594 + 512 * 4);
}

TEST(ShowEngine, AQuietSaveOfAShowWithoutANameAsksForOneAndALoadCancelSaysSo) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    m.showChanged = true;
    QDir().mkpath(configurations(t));
    t.prompts().files.push_back(configurations(t) + QStringLiteral("/gig"));
    ASSERT_TRUE(show.saveConfiguration(false, false, false));
    ASSERT_EQ(t.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(t.prompts().fileRequests[0].title, QStringLiteral("Name and Save Show/Configuration File"));
    EXPECT_EQ(m.showFileName, QStringLiteral("gig.YCF"));
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    // The open dialog starts in Configurations; a cancel ends as a failed
    // load, with the load's error and the cancel's description, the show in
    // force kept. Both loads, the engine's and the full one the menus run.
    EXPECT_FALSE(show.loadConfiguration(QString(), true));
    ASSERT_EQ(t.prompts().fileRequests.size(), 2u);
    EXPECT_EQ(QDir(t.prompts().fileRequests[1].folder).canonicalPath(), QDir(configurations(t)).canonicalPath());
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Error loading Configuration File Cancel was selected.")});
    EXPECT_EQ(m.showFileName, QStringLiteral("gig.YCF"));
    t.prompts().messages.clear();
    EXPECT_FALSE(show.loadTheConfiguration(true, QString()));
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Error loading Configuration File Cancel was selected.")});
    EXPECT_EQ(m.showFileName, QStringLiteral("gig.YCF"));
}

// A fresh program folder has no Configurations yet: asked for a folder that
// does not exist, the desktop's dialog opens on the one above it with
// "Configurations" typed as the file's name.
TEST(ShowEngine, TheShowDialogsOpenOnConfigurationsAlsoOnAFreshProgramFolder) {
    const std::vector<std::pair<const char*, std::function<void(ShowEngine&)>>> dialogs = {
        {"load", [](ShowEngine& show) { EXPECT_TRUE(show.askForShowFile().isEmpty()); }},
        {"save", [](ShowEngine& show) { EXPECT_FALSE(show.saveConfiguration(true, true, false)); }},
    };
    for (const auto& [name, ask] : dialogs) {
        SCOPED_TRACE(name);
        TestShell t;
        ShowEngine show;
        ASSERT_FALSE(QFileInfo::exists(configurations(t)));
        ask(show); // the fake dialog answers cancel
        ASSERT_EQ(t.prompts().fileRequests.size(), 1u);
        const QFileInfo folder(t.prompts().fileRequests[0].folder);
        EXPECT_TRUE(folder.isDir());
        EXPECT_EQ(folder.canonicalFilePath(), QDir(configurations(t)).canonicalPath());
    }
}

TEST(ShowEngine, SaveUnderANewNameCopiesTheShowFolders) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    m.showFileName = QStringLiteral("club.YCF");
    QDir().mkpath(t.folder() + QStringLiteral("/Sequences/club/Page 1"));
    QDir().mkpath(t.folder() + QStringLiteral("/Palettes/club/Color"));
    ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/Sequences/club/Page 1/Intro.YSQ"), "seq"));
    ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/Palettes/club/Color/Red.pst"), "red"));
    QDir().mkpath(configurations(t));
    t.prompts().files.push_back(configurations(t) + QStringLiteral("/club2.YCF"));
    ASSERT_TRUE(show.saveConfiguration(true, true, true));
    EXPECT_EQ(readWholeFile(t.folder() + QStringLiteral("/Sequences/club2/Page 1/Intro.YSQ")), "seq");
    EXPECT_EQ(readWholeFile(t.folder() + QStringLiteral("/Palettes/club2/Color/Red.pst")), "red");
    EXPECT_EQ(readWholeFile(t.folder() + QStringLiteral("/Sequences/club/Page 1/Intro.YSQ")), "seq");
}

TEST(ShowEngine, ProfileCountNeverFallsBelowTheHighestSlotInUse) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    patchFixtures(m, 3, QStringLiteral("Par"), parTypes, 1, 1);
    m.lightClassCount = 1; // as left by freeing a lower slot
    saveAs(t, show, QStringLiteral("gap.YCF"));
    ASSERT_TRUE(show.loadTheConfiguration(false, configurations(t) + QStringLiteral("/gap.YCF")));
    EXPECT_EQ(m.lightClassCount, 3);
    EXPECT_EQ(m.fixtureLightClass[1], 3);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST(ShowEngine, AreaLimitsAreResetByALoad) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 2);
    m.fixtureAreaMaxX[1] = 100;
    m.fixtureAreaMinY[2] = 40;
    saveAs(t, show, QStringLiteral("area.YCF"));
    ASSERT_TRUE(show.loadTheConfiguration(false, configurations(t) + QStringLiteral("/area.YCF")));
    EXPECT_EQ(m.fixtureAreaMaxX[1], 255);
    EXPECT_EQ(m.fixtureAreaMinY[2], 0);
}

TEST(ShowEngine, NewShowClearsToOneUniverseAndAsksForItsName) {
    TestShell t;
    ShowEngine show;
    ChannelModel& m = t.get().state;
    buildRig(m);
    ASSERT_TRUE(QDir().mkpath(configurations(t)));
    t.prompts().files.push_back(configurations(t) + QStringLiteral("/Premiere"));
    show.startNewShow();
    EXPECT_EQ(m.totalChannels, 512);
    EXPECT_EQ(m.fixtureCount, 0);
    EXPECT_EQ(m.channelType[505], QStringLiteral("none"));
    EXPECT_TRUE(m.tables.groupMembers[0].isEmpty());
    EXPECT_TRUE(m.tables.objectList.empty());
    EXPECT_EQ(m.lightClasses.size(), 26u);
    ASSERT_EQ(t.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(t.prompts().fileRequests[0].title, QStringLiteral("Name and Save Show/Configuration File"));
    EXPECT_EQ(t.prompts().fileRequests[0].fileName, QStringLiteral("newConfiguration.YCF"));
    EXPECT_EQ(m.showFileName, QStringLiteral("Premiere.YCF"));
    EXPECT_TRUE(QFile::exists(configurations(t) + QStringLiteral("/Premiere.YCF")));
    EXPECT_FALSE(m.showChanged);
}

// New Show asks for the new show's name before it changes anything, the
// question about steps nobody saved included: a Cancel leaves the rig, the
// show, its playbacks and its pages as they were, whatever the show is
// named. The pages are emptied only under the name the operator gave, also
// when the new show's file could not be written, and never under a name
// another show holds: its file in Configurations, or its pages or presets in
// the program folder, wherever its own file is kept, in any letter case.
// Such a name is refused with why, and asked for again.
TEST(ShowEngine, NewShowEmptiesPagesOnlyUnderTheNameGivenToIt) {
    struct Pages : ShortcutsService {
        QStringList emptied; // the show each deleteAllPages emptied
        void deleteAllPages() override { emptied << shell().state.showName; }
    };
    struct Playbacks : PlaybackService {
        const FakePrompts* prompts = nullptr;
        std::vector<size_t> doors; // the names asked for when the playbacks were let go
        bool letGoOfPlaybacks(int32_t, UnsavedSteps) override {
            doors.push_back(prompts->fileRequests.size());
            return true;
        }
    };
    const QString exists = QStringLiteral("A show named Club already exists. ");
    const QString holds = QStringLiteral("A show named Gig already has its pages or presets in this program folder. ");
    struct Case {
        const char* what;
        const char* leaving;   // the show New Show leaves, saved beside the show Club
        const char* heldBy;    // a folder of the show Gig, which has no file in Configurations
        QStringList answers;   // the names given, below the program folder; empty for Cancel
        bool written;
        QStringList emptied;
        const char* showAfter;
        QStringList refusals;  // how each refused name was answered
    };
    const Case cases[] = {
        {"cancelled, leaving newConfiguration", "newConfiguration", "", {""}, true, {}, "newConfiguration", {}},
        {"cancelled, leaving another show", "Club", "", {""}, true, {}, "Club", {}},
        {"named", "newConfiguration", "", {"Configurations/Premiere"}, true, {"Premiere"}, "Premiere", {}},
        {"named, the file not written", "newConfiguration", "", {"Configurations/Premiere"}, false, {"Premiere"},
         "Premiere", {}},
        {"named after the show it leaves, then cancelled", "Club", "", {"Configurations/Club", ""}, true, {}, "Club",
         {exists}},
        {"named after another show in another case, then anew", "newConfiguration", "",
         {"Configurations/CLUB.ycf", "Configurations/Premiere"}, true, {"Premiere"}, "Premiere", {exists}},
        {"named after a show in Configurations, kept elsewhere", "newConfiguration", "", {"Elsewhere/club", ""},
         true, {}, "newConfiguration", {exists}},
        {"named after the pages of a show kept elsewhere", "newConfiguration", "Sequences/Gig",
         {"Configurations/gig", "Configurations/Premiere"}, true, {"Premiere"}, "Premiere", {holds}},
        {"named after the presets of a show, elsewhere", "newConfiguration", "Palettes/Gig", {"Elsewhere/GIG", ""},
         true, {}, "newConfiguration", {holds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestShell t;
        ShowEngine show;
        ChannelModel& m = t.get().state;
        buildRig(m);
        const QByteArray club = saveAs(t, show, QStringLiteral("Club.YCF"));
        saveAs(t, show, QLatin1String(c.leaving) + QStringLiteral(".YCF"));
        if (*c.heldBy) {
            ASSERT_TRUE(QDir(t.folder()).mkpath(QLatin1String(c.heldBy)));
        }
        ASSERT_TRUE(QDir(t.folder()).mkpath(QStringLiteral("Elsewhere")));
        auto& pages = t.get().provide<ShortcutsService>(std::make_unique<Pages>());
        auto& playbacks = t.get().provide<PlaybackService>(std::make_unique<Playbacks>());
        playbacks.prompts = &t.prompts();
        if (!c.written) {
            show.writeFile = [](const QString&, const QByteArray&, QString* e) {
                *e = QStringLiteral("disk full");
                return false;
            };
        }
        for (const QString& answer : c.answers)
            t.prompts().files.push_back(answer.isEmpty() ? answer : t.folder() + QLatin1Char('/') + answer);
        show.startNewShow();
        const bool cancelled = c.answers.last().isEmpty();
        EXPECT_EQ(t.prompts().fileRequests.size(), size_t(c.answers.size()));
        // Let go of once, after the name was given, and not at all on a Cancel.
        EXPECT_EQ(playbacks.doors, cancelled ? std::vector<size_t>{} : std::vector<size_t>{size_t(c.answers.size())});
        EXPECT_EQ(pages.emptied.join(QLatin1Char('|')).toStdString(), c.emptied.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(m.showName, QLatin1String(c.showAfter));
        EXPECT_EQ(m.fixtureCount, cancelled ? 9 : 0);
        EXPECT_EQ(m.totalChannels, cancelled ? 1024 : 512);
        EXPECT_EQ(m.showChanged, !c.written);
        QStringList said;
        for (const QString& refusal : c.refusals)
            said << refusal + QStringLiteral("Please give the new show a name of its own.");
        if (!c.written) said << QStringLiteral("error saving file disk full");
        EXPECT_EQ(t.prompts().messages.join(QLatin1Char('|')).toStdString(), said.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(readWholeFile(configurations(t) + QStringLiteral("/Club.YCF")), club);
        EXPECT_FALSE(QFileInfo::exists(t.folder() + QStringLiteral("/Elsewhere/Club.YCF")));
    }
}

TEST(SettingsKeys, UnreadableValueFallsBackToTheDefaultAndKeepsTheFile) {
    TestShell t;
    settingsKeys::write(settingsKeys::dmxRefreshRate, QStringLiteral("abc"));
    settingsKeys::write(settingsKeys::oneConsole, QStringLiteral("maybe"));
    settingsKeys::write(settingsKeys::currentMode, QStringLiteral("User Only"));
    QStringList problems;
    EXPECT_EQ(settingsKeys::readNumber(settingsKeys::dmxRefreshRate, &problems), 50);
    EXPECT_EQ(settingsKeys::readNumber(settingsKeys::dmxRefreshRate, &problems), 50);
    EXPECT_FALSE(settingsKeys::readTruth(settingsKeys::oneConsole, &problems));
    EXPECT_EQ(problems, QStringList({QStringLiteral("[Main] DMX Refresh Rate = \"abc\""),
                                     QStringLiteral("[InterfaceType] oneConsole = \"maybe\"")}));
    EXPECT_EQ(settingsKeys::read(settingsKeys::currentMode), QStringLiteral("User Only"));
}

TEST(SettingsKeys, EveryKeyIsListedOnceWithItsDefault) {
    QStringList seen;
    for (const settingsKeys::Key* k : settingsKeys::all()) {
        const QString name = QString::fromLatin1(k->section) + QLatin1Char('/') + QString::fromLatin1(k->key) +
                             QLatin1Char('/') + QString::fromLatin1(k->readBy);
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.append(name);
        // A key that somebody reads has the default that reader passes.
        if (QString::fromLatin1(k->readBy) != QLatin1String("-")) {
            EXPECT_NE(k->defaultValue, nullptr) << name.toStdString();
        }
    }
    TestShell t;
    EXPECT_EQ(settingsKeys::read(settingsKeys::theThing), QStringLiteral("tulipvex"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::playbackPriority, std::nullopt, settingsKeys::playbackSection(9)),
              QStringLiteral("nop"));
}

} // namespace
