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

TEST(SafeFile, AStartAfterAKilledSaveRemovesOnlyTheSavesOwnTemporaries) {
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Sequences/Club")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Sequences/S2/Page 1")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Palettes/S2/Shutter")));
    // What a save killed between writing and renaming leaves, what a copy of
    // a file or of a show's pages killed the same way leaves, and look-alikes
    // that belong to the operator (an operator's ".notes.copying" among them).
    const QString stagedPages = QDir(dir.path()).relativeFilePath(safeFile::stagedName(root.filePath(QStringLiteral("Sequences/Gig"))));
    const QStringList stale = {
        QStringLiteral("ylc.ini.~vdmxsave.a1B2c3"), QStringLiteral("Sequences/Club/Intro.YSQ.~vdmxsave.ZZZZZZ"),
        QDir(dir.path()).relativeFilePath(safeFile::stagedName(root.filePath(QStringLiteral("Sequences/S2/Page 1/Look 17.YSQ")))),
        QDir(dir.path()).relativeFilePath(safeFile::stagedName(root.filePath(QStringLiteral("Palettes/S2/Shutter/Open.USF")))),
        stagedPages + QStringLiteral("/Page 1/Look.YSQ"), stagedPages + QStringLiteral("/keys.ini")};
    const QString aside = QDir(dir.path()).relativeFilePath(safeFile::asideName(root.filePath(QStringLiteral("Sequences/Old"))));
    const QStringList kept = {QStringLiteral("ylc.ini"), QStringLiteral("Sequences/Club/Intro.YSQ"),
                              QStringLiteral("Sequences/Club/Intro.YSQ.a1B2c3"),
                              QStringLiteral("notes.~vdmxsave.toolongname"), QStringLiteral(".~vdmxsave.abcdef"),
                              QStringLiteral(".notes.copying"), QStringLiteral("Sequences/.notes.copying"),
                              QStringLiteral("Sequences/S2/Page 1/.Look 17.YSQ.copying"), QStringLiteral(".copying"),
                              aside + QStringLiteral("/Page 1/Look.YSQ")};
    EXPECT_TRUE(stale[2].startsWith(QStringLiteral("Sequences/S2/Page 1/.Look 17.YSQ.~vdmxsave."))) << stale[2].toStdString();
    for (const QString& name : stale + kept) {
        ASSERT_TRUE(root.mkpath(QFileInfo(name).path()));
        ASSERT_TRUE(writeWholeFile(root.filePath(name), "x")) << name.toStdString();
    }
    // Each staged name is free when it is given.
    EXPECT_NE(safeFile::stagedName(root.filePath(QStringLiteral("Sequences/Gig"))), root.filePath(stagedPages));
    EXPECT_EQ(safeFile::removeStaleTemporaries(dir.path()), 5);
    for (const QString& name : stale) EXPECT_FALSE(QFile::exists(root.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.filePath(stagedPages)));
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(root.filePath(name))) << name.toStdString();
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
