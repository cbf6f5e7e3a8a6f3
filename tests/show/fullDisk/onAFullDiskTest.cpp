// A save and a start on a full disk, for real: each says that the disk is
// full, in those words, and changes nothing. Run by
// tests/platform/onSmallDisk.sh, with the temporary folders on a small file
// system of their own that the test fills.

#include "platform/prompts.h"
#include "shell/startupSequence.h"
#include "show/showEngine.h"
#include "support/fakePlatform.h"
#include "support/fullDisk.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

struct Filled {
    const QString filler = QDir::tempPath() + QStringLiteral("/filler");
    Filled() { EXPECT_TRUE(fullDisk::fill(filler)); }
    ~Filled() { QFile::remove(filler); }
};

} // namespace

// A start on a full disk cannot make its lock: it says the disk is full,
// not that another console runs, whether a crashed console's lock is there
// or none.
TEST(ConsoleOnAFullDisk, TheStartSaysTheDiskIsFullNotThatAnotherConsoleRuns) {
    ASSERT_TRUE(fullDisk::temporaryFolderOnASmallDisk()) << qPrintable(QDir::tempPath());
    for (const bool crashedLock : {false, true}) {
        SCOPED_TRACE(crashedLock ? "a crashed console's lock there" : "no lock there");
        TestShell t;
        if (crashedLock) {
            ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/varneldmx.lock"), "2147480000\nvarneldmx\n\n"));
        }
        const Filled full;
        StartupSequence road;
        EXPECT_EQ(road.start(), StartupSequence::Outcome::FolderRefused);
        EXPECT_EQ(t.prompts().messages.join(QLatin1Char('|')).toStdString(),
                  QStringLiteral("VarnelDMX cannot start: the program folder %1 cannot be written: the disk is full.")
                      .arg(t.folder())
                      .toStdString());
    }
}

// A save the full disk refuses, on each road that writes a show: its
// message names the show and says the disk is full, never the console's
// hidden names nor "Unknown error", and every file is as it was.
TEST(ConsoleOnAFullDisk, AFailedSaveSaysTheDiskIsFullAndChangesNothing) {
    ASSERT_TRUE(fullDisk::temporaryFolderOnASmallDisk()) << qPrintable(QDir::tempPath());
    const struct {
        const char* what;
        const char* said; // the message's first line, %1 the program folder
        std::function<bool(TestShell&, ShowEngine&)> save;
    } roads[] = {
        {"under its own name", "error saving file %1/Configurations/Club.YCF: the disk is full",
         [](TestShell&, ShowEngine& show) { return show.saveConfiguration(false, false, false); }},
        {"under a new name, its pages copied",
         "error saving file Show Not Fully Copied and Renamed: %1/Sequences/Club could not be copied to "
         "%1/Sequences/Gig: the disk is full",
         [](TestShell& t, ShowEngine& show) {
             t.prompts().files = {t.folder() + QStringLiteral("/Configurations/Gig")};
             return show.saveConfiguration(true, true, true);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        TestShell t;
        ShowEngine show;
        t.get().state.showFileName = QStringLiteral("Club.YCF");
        ASSERT_TRUE(show.saveConfiguration(false, false, false));
        ASSERT_TRUE(QDir(t.folder()).mkpath(QStringLiteral("Sequences/Club/Page 1")));
        ASSERT_TRUE(writeWholeFile(t.folder() + QStringLiteral("/Sequences/Club/Page 1/Over.YSQ"), QByteArray(8192, 'o')));
        const auto before = filesBelow(t.folder());
        {
            const Filled full;
            EXPECT_FALSE(road.save(t, show));
        }
        EXPECT_EQ(t.prompts().messages.join(QLatin1Char('|')).toStdString(),
                  (QString::fromUtf8(road.said).replace(QStringLiteral("%1"), t.folder()) +
                   QStringLiteral("\nNothing was saved: the show files, button pages and presets are as they were."))
                      .toStdString());
        EXPECT_TRUE(filesBelow(t.folder()) == before);
    }
}
