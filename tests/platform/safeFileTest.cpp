#include "platform/safeFile.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SafeFile, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.ini"));
    ASSERT_TRUE(writeWholeFile(path, "old content that is longer"));
    QString error;
    ASSERT_TRUE(safeFile::writeWhole(path, "new", &error)) << error.toStdString();
    QByteArray read;
    ASSERT_TRUE(safeFile::readWhole(path, read));
    EXPECT_EQ(read, QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("show.ini")});
}

// A file that opens but whose bytes fail to come (a link to the process's
// own memory, whose first page is never mapped, root included) is no empty
// file: the read fails with a reason.
TEST(SafeFile, AReadThatFailsPartWayIsAFailureNotAShorterFile) {
    QTemporaryDir dir;
    const QString failing = dir.filePath(QStringLiteral("failing.UQF"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), failing));
    QByteArray read("left over");
    QString error;
    EXPECT_FALSE(safeFile::readWhole(failing, read, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(read.isEmpty());
}

TEST(SafeFile, WriteIntoAMissingFolderFailsWithAReason) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(safeFile::writeWhole(dir.filePath(QStringLiteral("no/such/a.ini")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SafeFile, FolderSyncSucceedsOnAFolderAndNamesAMissingOne) {
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(safeFile::syncFolder(dir.path(), &error)) << error.toStdString();
    const QString missing = dir.filePath(QStringLiteral("gone"));
    EXPECT_FALSE(safeFile::syncFolder(missing, &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}

// What a killed save or copy leaves goes at the next start, and only that:
// the exact names the console makes, where it makes them. Names like them
// that are not hidden, end in other characters, lie in the operator's own
// folders, or are folders where the console stages none, are the
// operator's; a link is followed nowhere and stays.
TEST(SafeFile, AStartAfterAKilledSaveRemovesOnlyTheSavesOwnTemporaries) {
    QTemporaryDir disk;
    const QString program = disk.filePath(QStringLiteral("VarnelDMX"));
    QDir root(program);
    auto inProgram = [&](const QString& target) { return root.relativeFilePath(safeFile::stagedName(root.filePath(target))); };
    // What a save killed between writing and renaming leaves (writeWhole's
    // temporaries, beside the settings, a page, a preset, the save's
    // journal), what a copy of a file or of a show's pages killed the same
    // way leaves.
    const QString stagedPages = inProgram(QStringLiteral("Sequences/Gig"));
    const QString stagedPresets = inProgram(QStringLiteral("palettes/Gig"));
    const QStringList stale = {
        QStringLiteral(".ylc.ini.~vdmxsave.a1B2c3"),
        QStringLiteral("..~vdmxswap.~vdmxsave.Zz09aA"),
        QStringLiteral("Sequences/Club/Page 1/.Intro.YSQ.~vdmxsave.ZZZZZZ"),
        inProgram(QStringLiteral("Palettes/S2/Shutter/Open.USF")),
        inProgram(QStringLiteral("Backup/Club/Configurations/Club.YCF")),
        inProgram(QStringLiteral("Configurations/Club.YCF")),
        stagedPages + QStringLiteral("/Page 1/Look.YSQ"),
        stagedPages + QStringLiteral("/keys.ini"),
        stagedPresets + QStringLiteral("/Color/Red.USF"),
    };
    const QString aside = root.relativeFilePath(safeFile::asideName(root.filePath(QStringLiteral("Sequences/Old"))));
    const QStringList kept = {
        QStringLiteral("ylc.ini"), QStringLiteral("Sequences/Club/Page 1/Intro.YSQ"),
        // not hidden, as an earlier build named them
        QStringLiteral("ylc.ini.~vdmxsave.a1B2c3"), QStringLiteral("Sequences/Club/Intro.YSQ.~vdmxsave.ZZZZZZ"),
        // other characters, or more or fewer of them
        QStringLiteral(".notes.~vdmxsave.ab cd!"), QStringLiteral(".notes.~vdmxsave.abcdefg"),
        QStringLiteral(".notes.~vdmxsave.abcde"), QStringLiteral(".~vdmxsave.abcdef"),
        QStringLiteral(".notes.copying"), QStringLiteral("Sequences/.notes.copying"),
        // the operator's own folders, in the program folder and beside it
        QStringLiteral("My Notes/.setlist.txt.~vdmxsave.abcdef"),
        QStringLiteral("My Notes/.Archive.~vdmxsave.abcdef/old.YSQ"),
        QStringLiteral("Sequences/Club/.Page 2.~vdmxsave.abcdef/Look.YSQ"),
        QStringLiteral("Images/.Stars.~vdmxsave.abcdef/star.png"),
        QStringLiteral("../Documents/.setlist.txt.~vdmxsave.abcdef"),
        QStringLiteral("../Documents/.Archive.~vdmxsave.abcdef/old.YSQ"),
        // what a save moved aside
        aside + QStringLiteral("/Page 1/Look.YSQ"),
    };
    for (const QString& name : stale + kept) {
        ASSERT_TRUE(root.mkpath(QFileInfo(name).path()));
        ASSERT_TRUE(writeWholeFile(root.filePath(name), "x")) << name.toStdString();
    }
    // Links into the operator's folder: one of the program folder's own, and
    // one named like a staged folder.
    const QString documents = disk.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QFile::link(documents, root.filePath(QStringLiteral("Shapes"))));
    ASSERT_TRUE(QFile::link(documents, root.filePath(QStringLiteral("Sequences/.Linked.~vdmxsave.abcdef"))));
    ASSERT_TRUE(QFile::link(documents + QStringLiteral("/.setlist.txt.~vdmxsave.abcdef"),
                            root.filePath(QStringLiteral(".linked.~vdmxsave.abcdef"))));

    EXPECT_EQ(safeFile::removeStaleTemporaries(program), 8); // six files, two staged folders
    for (const QString& name : stale) EXPECT_FALSE(QFile::exists(root.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.filePath(stagedPages)));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(stagedPresets)));
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(root.filePath(name))) << name.toStdString();
    for (const char* link : {"Shapes", "Sequences/.Linked.~vdmxsave.abcdef", ".linked.~vdmxsave.abcdef"})
        EXPECT_TRUE(QFileInfo(root.filePath(QLatin1String(link))).isSymLink()) << link;
}

// The console's own temporaries are hidden and bear the mark and six
// letters or digits; the names a save gives a show's folders are told from
// any other.
TEST(SafeFile, TheConsolesOwnNamesAreExact) {
    const QString target = QStringLiteral("/f/Sequences/Club");
    const QString staged = QFileInfo(safeFile::stagedName(target)).fileName();
    const QString aside = QFileInfo(safeFile::asideName(target)).fileName();
    EXPECT_TRUE(safeFile::isOwnTemporary(staged)) << staged.toStdString();
    EXPECT_TRUE(safeFile::isStagedNameOf(staged, QStringLiteral("Club")));
    EXPECT_FALSE(safeFile::isStagedNameOf(staged, QStringLiteral("Gig")));
    EXPECT_FALSE(safeFile::isStagedNameOf(aside, QStringLiteral("Club")));
    EXPECT_TRUE(safeFile::isAsideNameOf(aside, QStringLiteral("Club"))) << aside.toStdString();
    EXPECT_FALSE(safeFile::isAsideNameOf(staged, QStringLiteral("Club")));
    EXPECT_FALSE(safeFile::isOwnTemporary(aside));
    // A write's temporary is one of them, hidden beside its target.
    QTemporaryDir dir;
    const QString temporary = safeFile::writeTemporary(dir.filePath(QStringLiteral("ylc.ini")), "x");
    EXPECT_TRUE(safeFile::isStagedNameOf(QFileInfo(temporary).fileName(), QStringLiteral("ylc.ini")))
        << temporary.toStdString();
}

TEST(SafeFile, AWriteKeepsTheTargetsPermissionsAndRefusesAFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.ini"));
    ASSERT_TRUE(writeWholeFile(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(safeFile::writeWhole(path, "new"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions{});
    // A target that is a folder is refused and left as it was.
    const QString folder = dir.filePath(QStringLiteral("Sequences"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    EXPECT_FALSE(safeFile::writeWhole(folder, "x", &error));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("show.ini")});
}

// A fresh user (or a service account) may have no ~/.local/share yet; the
// trash is made there all the same, and nothing lands in the working folder.
TEST(SafeFile, TheTrashIsTheUsersEvenWhenItsDataFolderIsMissing) {
    QTemporaryDir home, work;
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    const QString oldWork = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    QDir::setCurrent(work.path());
    const QString shape = work.filePath(QStringLiteral("Sweep.YSH"));
    ASSERT_TRUE(writeWholeFile(shape, "shape"));

    QString error;
    const bool moved = safeFile::moveToTrash(shape, &error);

    QDir::setCurrent(oldWork);
    qputenv("HOME", oldHome);
    if (!oldData.isNull()) qputenv("XDG_DATA_HOME", oldData);
    EXPECT_TRUE(moved) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(shape));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share/Trash/files/Sweep.YSH"))));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// A trash the desktop would place below the working folder (a relative data
// folder) is none anybody looks in: the file stays where it was and the
// move answers false.
TEST(SafeFile, ATrashBelowTheWorkingFolderIsRefused) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    const QString oldWork = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", "relative-data");
    QDir::setCurrent(home.path());
    const QString shape = home.filePath(QStringLiteral("Sweep.YSH"));
    ASSERT_TRUE(writeWholeFile(shape, "shape"));

    QString error;
    const bool moved = safeFile::moveToTrash(shape, &error);

    QDir::setCurrent(oldWork);
    qputenv("HOME", oldHome);
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", oldData);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(error.contains(shape)) << error.toStdString();
    EXPECT_EQ(readWholeFile(shape), QByteArray("shape"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("relative-data/Trash/files/Sweep.YSH"))));
}
