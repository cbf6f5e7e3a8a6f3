#include "platform/folderSwap.h"
#include "platform/safeFile.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Files = std::map<QString, QByteArray>;

// Every file below `folder`, hidden ones included, by its path there.
Files filesBelow(const QString& folder) {
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readWholeFile(path);
    }
    return files;
}

// A show Club in a program folder, and a new Club staged beside it: its
// file, and pages and presets where the layout has them.
struct Layout {
    const char* what;
    bool oldPages, newPages, oldPresets, newPresets;
};

struct Stage {
    QTemporaryDir dir, trashDir;
    QString root = dir.path();
    folderSwap::Change change;
    Files oldShow, newShow; // what the program folder holds before and after the change
    Files trashedOld;       // what the trash holds after it
    int trashed = 0;

    explicit Stage(const Layout& l) {
        const QString file = root + QStringLiteral("/Configurations/Club.YCF");
        put(QStringLiteral("Configurations/Club.YCF"), "old show", oldShow);
        put(QStringLiteral("Configurations/Gig.YCF"), "gig", oldShow);
        newShow[QStringLiteral("Configurations/Gig.YCF")] = "gig";
        change.file = file;
        change.stagedFile = safeFile::stagedName(file);
        writeWholeFile(change.stagedFile, "new show");
        newShow[QStringLiteral("Configurations/Club.YCF")] = "new show";
        folder(QStringLiteral("Sequences"), l.oldPages, l.newPages, {"Page 1/Over.YSQ", "keys.ini"});
        folder(QStringLiteral("Palettes"), l.oldPresets, l.newPresets, {"Color/Red.USF"});
    }
    void put(const QString& relative, const QByteArray& bytes, Files& into) {
        QDir(root).mkpath(QFileInfo(relative).path());
        writeWholeFile(root + QLatin1Char('/') + relative, bytes);
        into[relative] = bytes;
    }
    void folder(const QString& kind, bool hadOld, bool hasNew, std::initializer_list<const char*> names) {
        const QString target = root + QLatin1Char('/') + kind + QStringLiteral("/Club");
        const QString staged = safeFile::stagedName(target);
        for (const char* name : names) {
            const QString relative = kind + QStringLiteral("/Club/") + QLatin1String(name);
            if (hadOld) {
                put(relative, "old " + QByteArray(name), oldShow);
                trashedOld[QStringLiteral("Club/") + QLatin1String(name)] = "old " + QByteArray(name);
            }
            if (hasNew) {
                const QString path = staged + QLatin1Char('/') + QLatin1String(name);
                QDir().mkpath(QFileInfo(path).path());
                writeWholeFile(path, "new " + QByteArray(name));
                newShow[relative] = "new " + QByteArray(name);
            }
        }
        if (hadOld || hasNew) change.folders.push_back({target, staged});
    }
    folderSwap::Trash trash() {
        // The trash keeps each folder under a name of its own, as the desktop's does.
        return [this](const QString& path) {
            const QString to = trashDir.path() + QLatin1Char('/') + QString::number(++trashed);
            QDir().mkpath(to);
            return QDir().rename(path, to + QStringLiteral("/Club"));
        };
    }
    Files inTrash() const {
        Files named;
        for (const auto& [path, bytes] : filesBelow(trashDir.path())) named[path.section(QLatin1Char('/'), 1)] = bytes;
        return named;
    }
};

const Layout layouts[] = {
    {"pages and presets replaced by copies", true, true, true, true},
    {"the new show has no presets", true, true, true, false},
    {"the name had no pages yet", false, true, true, true},
};

} // namespace

// A kill at every step of the change: after the next start the name holds
// the old show whole, or the new one whole with the old pages and presets in
// the trash; nothing of the console's own is left, whatever the layout.
TEST(FolderSwap, AChangeCutOffAtAnyStepIsTheOldShowOrTheNewOneAfterTheStart) {
    for (const Layout& l : layouts) {
        int steps = 0;
        {
            Stage whole(l);
            QString error;
            ASSERT_TRUE(folderSwap::apply(folderSwap::journalIn(whole.root), whole.change, whole.trash(), &error, nullptr,
                                          [&] { return ++steps > 0; }))
                << error.toStdString();
            EXPECT_EQ(filesBelow(whole.root), whole.newShow) << l.what;
        }
        bool sawOld = false, sawNew = false;
        for (int cutAt = 0; cutAt < steps; ++cutAt) {
            SCOPED_TRACE(std::string(l.what) + ", cut before step " + std::to_string(cutAt));
            Stage stage(l);
            const QString journal = folderSwap::journalIn(stage.root);
            int step = 0;
            QString error;
            EXPECT_FALSE(folderSwap::apply(journal, stage.change, stage.trash(), &error, nullptr,
                                           [&] { return step++ < cutAt; }));
            ASSERT_TRUE(folderSwap::recover(journal, stage.trash()));
            // The start removes the console's own temporaries after the recovery.
            safeFile::removeStaleTemporaries(stage.root);
            const Files now = filesBelow(stage.root);
            if (now == stage.oldShow) {
                sawOld = true;
                EXPECT_TRUE(stage.inTrash().empty());
            } else {
                sawNew = true;
                EXPECT_EQ(now, stage.newShow);
                EXPECT_EQ(stage.inTrash(), stage.trashedOld);
            }
        }
        EXPECT_TRUE(sawOld && sawNew) << l.what;
    }
}

// The file's rename is refused (a folder bears its name): the folders
// already moved go back, nothing staged is left, and the error names it.
TEST(FolderSwap, ARefusedRenameOfTheFilePutsEveryFolderBack) {
    Stage stage(layouts[0]);
    const QString file = stage.change.file;
    ASSERT_TRUE(QFile::remove(file));
    stage.oldShow.erase(QStringLiteral("Configurations/Club.YCF"));
    stage.put(QStringLiteral("Configurations/Club.YCF/inside"), "in the way", stage.oldShow);
    QString error;
    QStringList kept;
    EXPECT_FALSE(folderSwap::apply(folderSwap::journalIn(stage.root), stage.change, stage.trash(), &error, &kept));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_EQ(filesBelow(stage.root), stage.oldShow);
    EXPECT_TRUE(stage.inTrash().empty());
}

// A trash that refuses leaves the old folders under their names aside,
// named to the caller, and the new show stands; a start keeps them.
TEST(FolderSwap, FoldersTheTrashRefusesAreKeptAsideAndNamed) {
    Stage stage(layouts[0]);
    QString error;
    QStringList kept;
    ASSERT_TRUE(folderSwap::apply(folderSwap::journalIn(stage.root), stage.change,
                                  [](const QString&) { return false; }, &error, &kept));
    ASSERT_EQ(kept.size(), 2);
    safeFile::removeStaleTemporaries(stage.root);
    Files expected = stage.newShow;
    for (const QString& aside : kept) {
        EXPECT_TRUE(QFileInfo(aside).isDir()) << aside.toStdString();
        for (const auto& [path, bytes] : filesBelow(aside))
            expected[QDir(stage.root).relativeFilePath(aside) + QLatin1Char('/') + path] = bytes;
    }
    EXPECT_EQ(filesBelow(stage.root), expected);
}
