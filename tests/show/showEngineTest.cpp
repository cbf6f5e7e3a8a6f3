#include "show/showEngine.h"
#include "show/showTestSupport.h"
#include "show/showFile.h"

#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "shell/userModes.h"
#include "support/fakeFileWriter.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>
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

// Load (the operator's, which asks for the file) and New Show ask about
// the show's changes nobody saved first, as the quit does: Yes saves the
// show under its name and the command goes on, No goes on without it,
// Cancel changes nothing and asks nothing more. After a No the changes'
// flag stays until the command goes on: a later Cancel (the file, the new
// show's name) keeps the show's changes to be asked about again. In the
// other modes, as at the quit, nothing is asked.
TEST(ShowEngine, LoadAndNewShowAskAboutTheShowsChangesFirstAsTheQuitDoes) {
    const QString question = QStringLiteral("Changes were made, Do you want to save changes");
    struct Road {
        const char* what;
        const char* file;   // the file the operator chooses (or names), in Configurations
        const char* showAfter; // the show once the command went on
        bool load;
    };
    const Road roads[] = {{"Load", "other.YCF", "other", true}, {"New Show", "Premiere.YCF", "Premiere", false}};
    struct Case {
        const char* what;
        QString mode;
        std::vector<int> answers;
        bool fileChosen;  // the file dialog answers (else it is cancelled)
        bool asked, saved, wentOn;
    };
    const std::vector<Case> cases = {
        {"Yes", UserModes::programmerUser, {msgBox::Yes}, true, true, true, true},
        {"No", UserModes::programmerUser, {msgBox::No}, true, true, false, true},
        {"Cancel", UserModes::programmerUser, {msgBox::Cancel}, true, true, false, false},
        {"No, then the file dialog cancelled", UserModes::programmerUser, {msgBox::No}, false, true, false, false},
        {"User Only", UserModes::userOnly, {}, true, false, false, true},
    };
    for (const Road& road : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.what) + ", " + c.what);
            TestShell t;
            // The question's Yes saves through the show service.
            ShowEngine& show = t.get().provide<ShowService>(std::make_unique<ShowEngine>());
            ChannelModel& m = t.get().state;
            t.get().engine<UserModes>().userMode = c.mode;
            patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 2);
            saveAs(t, show, QStringLiteral("other.YCF"));
            const QByteArray clubBefore = saveAs(t, show, QStringLiteral("club.YCF"));
            const QString club = configurations(t) + QStringLiteral("/club.YCF");
            // A group made since the show was saved.
            m.tables.groupNames[0] = QStringLiteral("Front");
            m.tables.groupMembers[0] = QStringLiteral("1,2");
            m.showChanged = true;
            t.prompts().messages.clear();
            t.prompts().answers.assign(c.answers.begin(), c.answers.end());
            if (c.fileChosen) t.prompts().files = {configurations(t) + QLatin1Char('/') + QLatin1String(road.file)};
            // How many files were asked for when the question was open.
            size_t filesAskedAtTheQuestion = 99;
            t.prompts().whileOpen = [&] {
                if (t.prompts().messages.value(0) == question && filesAskedAtTheQuestion == 99)
                    filesAskedAtTheQuestion = t.prompts().fileRequests.size();
            };
            if (road.load) show.loadTheConfiguration(true, QString());
            else show.startNewShow();

            const std::string asked = t.prompts().messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(t.prompts().messages.value(0) == question, c.asked) << asked;
            EXPECT_EQ(t.prompts().messages.count(question), c.asked ? 1 : 0) << asked;
            if (c.asked) {
                EXPECT_EQ(filesAskedAtTheQuestion, 0u) << "the file was asked for before the question";
            }
            if (c.answers == std::vector<int>{msgBox::Cancel}) {
                EXPECT_TRUE(t.prompts().fileRequests.empty()) << "a file was asked for after Cancel";
            }
            // Saved with the group, or left as it was on the disk.
            QByteArray onDisk = readWholeFile(club);
            EXPECT_EQ(onDisk == clubBefore, !c.saved);
            ChannelModel stored;
            ASSERT_EQ(showFile::decode(onDisk, stored), QString());
            EXPECT_EQ(stored.tables.groupMembers.value(0), c.saved ? QStringLiteral("1,2") : QString());
            if (c.wentOn) {
                EXPECT_EQ(m.showName, QLatin1String(road.showAfter));
                EXPECT_TRUE(m.tables.groupMembers.value(0).isEmpty());
            } else {
                // The show in force, its group and its changes kept.
                EXPECT_EQ(m.showName, QStringLiteral("club"));
                EXPECT_EQ(m.fixtureCount, 2);
                EXPECT_EQ(m.tables.groupMembers.value(0), QStringLiteral("1,2"));
                EXPECT_TRUE(m.showChanged);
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

// A save clears the sequence flag; the quit's question about steps follows
// the playbacks that hold unsaved steps, which a show save leaves alone.
TEST(ShowEngine, SaveNamesTheShowAndClearsTheSequenceFlag) {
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
    EXPECT_FALSE(m.sequenceChanged);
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

// Each folder is copied on its own: one the show lacks is reported and made
// empty for the new show, and the other is still copied and the show saved.
// A show with no name yet has no folders to copy (its name would make the
// source the Sequences folder itself, with every other show in it).
TEST(ShowEngine, SaveUnderANewNameReportsAMissingShowFolderAndGoesOn) {
    const struct {
        const char* showFile;
        const char* message;
        bool sequencesCopied;
    } cases[] = {
        {"club.YCF", "Show Not Fully Copied and Renamed:cannot find the folder ", true},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showFile);
        TestShell t;
        ShowEngine show;
        ChannelModel& m = t.get().state;
        m.showFileName = QLatin1String(c.showFile);
        QDir().mkpath(t.folder() + QStringLiteral("/Sequences/club/Page 1"));
        ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/Sequences/club/Page 1/Intro.YSQ"), "seq"));
        QDir().mkpath(configurations(t));
        t.prompts().files.push_back(configurations(t) + QStringLiteral("/club2.YCF"));
        ASSERT_TRUE(show.saveConfiguration(true, true, true));
        EXPECT_EQ(m.showFileName, QStringLiteral("club2.YCF"));
        EXPECT_EQ(QFileInfo::exists(t.folder() + QStringLiteral("/Sequences/club2/Page 1/Intro.YSQ")),
                  c.sequencesCopied);
        EXPECT_EQ(QFileInfo(t.folder() + QStringLiteral("/Palettes/club2")).isDir(), c.message != nullptr);
        if (!c.message) {
            EXPECT_TRUE(t.prompts().messages.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(t.folder() + QStringLiteral("/Sequences/club2/club")));
            continue;
        }
        ASSERT_EQ(t.prompts().messages.size(), 1);
        EXPECT_TRUE(t.prompts().messages[0].startsWith(QLatin1String(c.message))) << t.prompts().messages[0].toStdString();
        EXPECT_TRUE(t.prompts().messages[0].endsWith(QStringLiteral("Palettes/club")));
    }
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
        if (!c.written)
            said << QStringLiteral("error saving file disk full\nNothing was saved: the show files, button pages and "
                                   "presets are as they were.");
        EXPECT_EQ(t.prompts().messages.join(QLatin1Char('|')).toStdString(), said.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(readWholeFile(configurations(t) + QStringLiteral("/Club.YCF")), club);
        EXPECT_FALSE(QFileInfo::exists(t.folder() + QStringLiteral("/Elsewhere/Club.YCF")));
    }
}

namespace {
// Two shows in one program folder: Club (its file, pages, keys and presets)
// and Gig, the show loaded, with pages and presets of its own.
struct TwoShows {
    TestShell t;
    ShowEngine show;
    QTemporaryDir trashHome; // the desktop's trash of this case alone
    QByteArray clubFile;

    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");

    TwoShows() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(trashHome.path()));
        ChannelModel& m = t.get().state;
        patchFixtures(m, 1, QStringLiteral("Par"), parTypes, 1, 4);
        clubFile = saveAs(t, show, QStringLiteral("Club.YCF"));
        put(QStringLiteral("Sequences/Club/Page 1/Over.YSQ"), "club over");
        put(QStringLiteral("Sequences/Club/Page 1/Solo.YSQ"), "club solo");
        put(QStringLiteral("Sequences/Club/keys.ini"), "club keys");
        put(QStringLiteral("Palettes/Club/Color/Red.USF"), "club red");
        m.fixtureCount = 0;
        m.channelType[1].clear();
        saveAs(t, show, QStringLiteral("Gig.YCF"));
        put(QStringLiteral("Sequences/Gig/Page 1/Over.YSQ"), "gig over");
        put(QStringLiteral("Sequences/Gig/Page 1/Warm.YSQ"), "gig warm");
        put(QStringLiteral("Sequences/Gig/keys.ini"), "gig keys");
        put(QStringLiteral("Palettes/Gig/Color/Blue.USF"), "gig blue");
    }
    ~TwoShows() { qputenv("XDG_DATA_HOME", dataHome); }
    TwoShows(const TwoShows&) = delete;
    TwoShows& operator=(const TwoShows&) = delete;
    void put(const QString& relative, const QByteArray& bytes) {
        ASSERT_TRUE(QDir(t.folder()).mkpath(QFileInfo(relative).path()));
        ASSERT_TRUE(writeWholeFile(t.folder() + QLatin1Char('/') + relative, bytes));
    }
    QString at(const QString& relative) const { return t.folder() + QLatin1Char('/') + relative; }
    std::map<QString, QByteArray> trashed() const { return filesBelow(trashHome.path() + QStringLiteral("/Trash/files")); }
};

// The roads that save the show under a name the operator types.
struct SaveRoad {
    const char* what;
    bool copies; // the show's pages and presets go with it to the new name
    std::function<bool(ShowEngine&, ChannelModel&)> save;
};
const SaveRoad saveRoads[] = {
    {"the main menu's save", true, [](ShowEngine& s, ChannelModel&) { return s.saveConfiguration(true, true, false); }},
    {"the top bar's save", true, [](ShowEngine& s, ChannelModel&) { return s.saveConfiguration(true, true, true); }},
    {"the quit's save of a show with no name", false,
     [](ShowEngine& s, ChannelModel& m) {
         m.showFileName.clear();
         m.showName.clear();
         s.showFilePath.clear();
         return s.saveConfiguration(false, false, false);
     }},
};
} // namespace

// The save dialog compares the text typed, before ".YCF" is added and the
// show's own letter case is found: every name that ends on Club's file is
// asked about, with the other show's pages and presets named; No asks for a
// name again (its Cancel then changes no file), and the dialog adds YCF
// itself to a name typed without it.
TEST(ShowEngine, ASaveUnderANameAsksBeforeItReplacesAShowWhateverTheNameTyped) {
    const QString question = QStringLiteral(
        "Club.YCF already exists.\nDo you want to replace it?\n\n"
        "The button pages and presets of the show Club go to the trash.");
    for (const SaveRoad& road : saveRoads) {
        for (const char* typed : {"Club", "club", "Club.YCF", "club.YCF", "CLUB.ycf"}) {
            SCOPED_TRACE(std::string(road.what) + ", typed " + typed);
            TwoShows two;
            ChannelModel& m = two.t.get().state;
            const auto before = filesBelow(two.t.folder());
            two.t.prompts().files = {configurations(two.t) + QLatin1Char('/') + QLatin1String(typed), QString()};
            two.t.prompts().answers = {msgBox::No};
            EXPECT_FALSE(road.save(two.show, m));
            ASSERT_EQ(two.t.prompts().messages.size(), 1);
            EXPECT_EQ(two.t.prompts().messages[0].toStdString(), question.toStdString());
            EXPECT_EQ(two.t.prompts().messageButtons[0], msgBox::YesNo | msgBox::Exclamation);
            ASSERT_EQ(two.t.prompts().fileRequests.size(), 2u);
            EXPECT_EQ(two.t.prompts().fileRequests[0].defaultSuffix, QStringLiteral("YCF"));
            EXPECT_FALSE(two.t.prompts().fileRequests[0].askBeforeReplacing);
            EXPECT_EQ(two.t.prompts().fileRequests[1].fileName, QStringLiteral("Club.YCF"));
            EXPECT_TRUE(filesBelow(two.t.folder()) == before);
            EXPECT_TRUE(two.trashed().empty());
        }
    }
}

// After Yes the show under the name is the show saved, whole: its file, and
// with the top bar's and the main menu's save its pages, keys and presets,
// nothing of the show replaced, whose pages and presets are in the trash. A
// show with no name yet has no folders to copy: the name then has no pages
// or presets at all. A save of the show under its own name (in any case)
// asks about the file alone and leaves its folders; pages and presets the
// trash refuses are kept aside, and named.
TEST(ShowEngine, AShowReplacedAfterYesGoesWholeToTheTrash) {
    const std::map<QString, QByteArray> clubFolders = {
        {QStringLiteral("Sequences/Club/Page 1/Over.YSQ"), "club over"},
        {QStringLiteral("Sequences/Club/Page 1/Solo.YSQ"), "club solo"},
        {QStringLiteral("Sequences/Club/keys.ini"), "club keys"},
        {QStringLiteral("Palettes/Club/Color/Red.USF"), "club red"}};
    for (const SaveRoad& road : saveRoads) {
        SCOPED_TRACE(road.what);
        TwoShows two;
        ChannelModel& m = two.t.get().state;
        const QByteArray gigFile = readWholeFile(configurations(two.t) + QStringLiteral("/Gig.YCF"));
        ASSERT_NE(gigFile, two.clubFile);
        two.t.prompts().files = {configurations(two.t) + QStringLiteral("/club")};
        two.t.prompts().answers = {msgBox::Yes};
        ASSERT_TRUE(road.save(two.show, m));
        EXPECT_EQ(m.showFileName, QStringLiteral("Club.YCF"));
        EXPECT_EQ(readWholeFile(configurations(two.t) + QStringLiteral("/Club.YCF")), gigFile);
        EXPECT_FALSE(QFileInfo::exists(configurations(two.t) + QStringLiteral("/club.YCF")));
        // Each show's folders, named alike.
        std::map<QString, QByteArray> clubNow, gigNow;
        for (const auto& [path, bytes] : filesBelow(two.t.folder())) {
            QString named = path;
            if (path.contains(QStringLiteral("/Club/"))) clubNow[named.replace(QStringLiteral("/Club/"), QStringLiteral("/-/"))] = bytes;
            if (path.contains(QStringLiteral("/Gig/"))) gigNow[named.replace(QStringLiteral("/Gig/"), QStringLiteral("/-/"))] = bytes;
        }
        EXPECT_EQ(clubNow, (road.copies ? gigNow : std::map<QString, QByteArray>{}));
        EXPECT_EQ(gigNow.size(), 4u);
        // The trash names each folder as it likes: what it holds is compared.
        std::map<QString, QByteArray> trashed, expected;
        for (const auto& [path, bytes] : two.trashed()) trashed[path.section(QLatin1Char('/'), 1)] = bytes;
        for (const auto& [path, bytes] : clubFolders) expected[path.section(QLatin1Char('/'), 2)] = bytes;
        EXPECT_EQ(trashed, expected);
    }
    {
        SCOPED_TRACE("the show under its own name");
        TwoShows two;
        ChannelModel& m = two.t.get().state;
        const auto before = filesBelow(two.t.folder());
        two.t.prompts().files = {configurations(two.t) + QStringLiteral("/gig")};
        two.t.prompts().answers = {msgBox::Yes};
        ASSERT_TRUE(two.show.saveConfiguration(true, true, true));
        EXPECT_EQ(two.t.prompts().messages.join(QLatin1Char('|')),
                  QStringLiteral("Gig.YCF already exists.\nDo you want to replace it?"));
        EXPECT_EQ(m.showFileName, QStringLiteral("Gig.YCF"));
        EXPECT_TRUE(filesBelow(two.t.folder()) == before);
        EXPECT_TRUE(two.trashed().empty());
    }
    {
        SCOPED_TRACE("the trash refuses");
        TwoShows two;
        two.show.trash = [](const QString&) { return false; };
        two.t.prompts().files = {configurations(two.t) + QStringLiteral("/Club")};
        two.t.prompts().answers = {msgBox::Yes};
        EXPECT_TRUE(two.show.saveConfiguration(true, true, true));
        EXPECT_EQ(two.t.get().state.showFileName, QStringLiteral("Club.YCF"));
        ASSERT_EQ(two.t.prompts().messages.size(), 2);
        const QStringList lines = two.t.prompts().messages[1].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << two.t.prompts().messages[1].toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("The button pages and presets of the show replaced could not be moved to the "
                                          "trash; they are kept in:"));
        // Club's own, whole, where the message says.
        std::map<QString, QByteArray> kept;
        for (const QString& folder : lines.mid(1))
            for (const auto& [path, bytes] : filesBelow(folder))
                kept[QDir(two.t.folder()).relativeFilePath(folder).section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + path] = bytes;
        EXPECT_EQ(kept, (std::map<QString, QByteArray>{{QStringLiteral("Sequences/Page 1/Over.YSQ"), "club over"},
                                                       {QStringLiteral("Sequences/Page 1/Solo.YSQ"), "club solo"},
                                                       {QStringLiteral("Sequences/keys.ini"), "club keys"},
                                                       {QStringLiteral("Palettes/Color/Red.USF"), "club red"}}));
        EXPECT_EQ(readWholeFile(two.at(QStringLiteral("Sequences/Club/Page 1/Warm.YSQ"))), "gig warm");
    }
}

// A save over Club cut off by a failure (the write refused, a folder where
// Club's file goes) leaves every file as it
// was, the trash empty and the show loaded unsaved, and its message says
// what failed and that nothing changed.
TEST(ShowEngine, ASaveOverAShowThatFailsChangesNothing) {
    const struct {
        const char* what;
        const char* said; // in the message's first line
        std::function<void(TwoShows&)> breakIt;
    } cases[] = {
        {"the write refused", "disk full",
         [](TwoShows& two) {
             two.show.writeFile = [](const QString&, const QByteArray&, QString* e) {
                 *e = QStringLiteral("disk full");
                 return false;
             };
         }},
        {"a folder where Club's file goes", "Club.YCF: a folder bears the show file's name",
         [](TwoShows& two) {
             ASSERT_TRUE(QFile::remove(configurations(two.t) + QStringLiteral("/Club.YCF")));
             two.put(QStringLiteral("Configurations/Club.YCF/kept.txt"), "in the way");
         }},
    };
    for (const SaveRoad& road : saveRoads) {
        if (!road.copies) continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.what) + ", " + c.what);
            TwoShows two;
            ChannelModel& m = two.t.get().state;
            ASSERT_NO_FATAL_FAILURE(c.breakIt(two));
            m.showChanged = true;
            const auto before = filesBelow(two.t.folder());
            two.t.prompts().files = {configurations(two.t) + QStringLiteral("/Club")};
            two.t.prompts().answers = {msgBox::Yes};
            EXPECT_FALSE(road.save(two.show, m));
            ASSERT_EQ(two.t.prompts().messages.size(), 2);
            const QString said = two.t.prompts().messages[1];
            EXPECT_TRUE(said.startsWith(QStringLiteral("error saving file "))) << said.toStdString();
            EXPECT_TRUE(said.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String(c.said))) << said.toStdString();
            EXPECT_TRUE(said.endsWith(QStringLiteral("\nNothing was saved: the show files, button pages and presets are "
                                                     "as they were.")))
                << said.toStdString();
            EXPECT_TRUE(filesBelow(two.t.folder()) == before);
            EXPECT_TRUE(two.trashed().empty());
            EXPECT_EQ(m.showFileName, QStringLiteral("Gig.YCF"));
            EXPECT_TRUE(m.showChanged);
        }
    }
}

// What the file writer still holds for the show replaced is dropped before
// its folders go: written later, it would land among the pages that took
// their place.
TEST(ShowEngine, WritesWaitingForTheReplacedShowAreDroppedBeforeItGoes) {
    TwoShows two;
    auto& writer =
        static_cast<FakeFileWriter&>(*(two.t.get().platform().fileWriter = std::make_unique<FakeFileWriter>()));
    writer.write(two.at(QStringLiteral("Sequences/Club/Page 1/shortcutsStatus.ini")), "club state");
    writer.write(two.at(QStringLiteral("Sequences/Club/Page 1/Over.YSQ")), "club over, newer");
    writer.write(two.at(QStringLiteral("Sequences/Gig/Page 1/Warm.YSQ")), "gig warm, newer");
    two.t.prompts().files = {configurations(two.t) + QStringLiteral("/Club")};
    two.t.prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(two.show.saveConfiguration(true, true, true));
    writer.writeAll();
    const std::map<QString, QByteArray> clubPages = filesBelow(two.at(QStringLiteral("Sequences/Club")));
    EXPECT_EQ(clubPages, (std::map<QString, QByteArray>{{QStringLiteral("Page 1/Over.YSQ"), "gig over"},
                                                        {QStringLiteral("Page 1/Warm.YSQ"), "gig warm, newer"},
                                                        {QStringLiteral("keys.ini"), "gig keys"}}));
}

// A name whose pages and presets would lie outside their folders is refused
// before any question, and asked again; a Cancel then saves nothing.
TEST(ShowEngine, ANameThatIsNoFolderOfItsOwnIsRefusedBeforeAnyQuestion) {
    for (const char* typed : {"..YCF", "...YCF", ".YCF", "x\\..\\..\\Gone.YCF", ".Club.~vdmxsave.abcdef.YCF"}) {
        for (const SaveRoad& road : saveRoads) {
            SCOPED_TRACE(std::string(road.what) + ", typed " + typed);
            TwoShows two;
            ChannelModel& m = two.t.get().state;
            const auto before = filesBelow(two.t.folder());
            two.t.prompts().files = {configurations(two.t) + QLatin1Char('/') + QLatin1String(typed), QString()};
            EXPECT_FALSE(road.save(two.show, m));
            ASSERT_EQ(two.t.prompts().messages.size(), 1);
            EXPECT_EQ(two.t.prompts().messages[0].toStdString(),
                      (QLatin1Char('"') + QLatin1String(typed) +
                       QStringLiteral("\" cannot be the name of a show: a show's name may not be empty, \".\" or "
                                      "\"..\", nor hold \"/\" or \"\\\", as its button pages and presets are kept "
                                      "in folders of that name. Please give the show another name."))
                          .toStdString());
            EXPECT_EQ(two.t.prompts().fileRequests.size(), 2u);
            EXPECT_TRUE(filesBelow(two.t.folder()) == before);
            EXPECT_TRUE(two.trashed().empty());
        }
    }
    {
        SCOPED_TRACE("New Show");
        TwoShows two;
        two.t.prompts().files = {configurations(two.t) + QStringLiteral("/..YCF"), QString()};
        two.show.startNewShow();
        ASSERT_EQ(two.t.prompts().messages.size(), 1);
        EXPECT_TRUE(two.t.prompts().messages[0].startsWith(QStringLiteral("\"..YCF\" cannot be the name of a show")));
        EXPECT_EQ(two.t.get().state.showName, QStringLiteral("Gig"));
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
