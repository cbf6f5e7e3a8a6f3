#include "platform/folderSwap.h"
#include "platform/safeFile.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using Files = std::map<QString, QByteArray>;

// Files as their paths and bytes, when a comparison fails.
std::string shown(const Files& files) {
    std::string out;
    for (const auto& [path, bytes] : files) out += path.toStdString() + " = " + bytes.toStdString() + "\n";
    return out;
}

// Everything below `folder` as it stands: files with their bytes, folders,
// and links with where they point (never followed).
Files everythingBelow(const QString& folder) {
    Files all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString at = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink()) all[at] = "link to " + QFile::encodeName(entry.symLinkTarget());
        else if (entry.isDir()) all[at] = "folder";
        else all[at] = readWholeFile(entry.filePath());
    }
    return all;
}

// A show Club in a program folder, and a new Club staged beside it: its
// file, and pages and presets where the layout has them. The program folder
// lies on a disk (a folder) that also holds the operator's own files.
struct Layout {
    const char* what;
    bool oldPages, newPages, oldPresets, newPresets;
    bool fileElsewhere = false; // the show file kept outside the program folder
};

struct Stage {
    QTemporaryDir disk, trashDir;
    QString root = disk.path() + QStringLiteral("/VarnelDMX");
    QString shows = disk.path() + QStringLiteral("/Shows"); // where a show kept elsewhere lies
    folderSwap::Change change;
    Files oldShow, newShow; // what the program folder holds before and after the change
    Files outside;          // what lies outside it, by its path from there (a show kept elsewhere too)
    Files trashedOld;       // what the trash holds after it
    int trashed = 0;

    explicit Stage(const Layout& l) {
        put(QStringLiteral("Configurations/Gig.YCF"), "gig", oldShow);
        newShow[QStringLiteral("Configurations/Gig.YCF")] = "gig";
        put(QStringLiteral("../Documents/setlist.txt"), "the operator's", outside);
        if (l.fileElsewhere) {
            change.file = shows + QStringLiteral("/Club.YCF");
            put(QStringLiteral("../Shows/Club.YCF"), "old show", outside);
        } else {
            change.file = root + QStringLiteral("/Configurations/Club.YCF");
            put(QStringLiteral("Configurations/Club.YCF"), "old show", oldShow);
            newShow[QStringLiteral("Configurations/Club.YCF")] = "new show";
        }
        change.stagedFile = safeFile::stagedName(change.file);
        writeWholeFile(change.stagedFile, "new show");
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
        // The trash keeps each folder under the name it was given, in a
        // place of its own, as the desktop's does.
        return [this](const QString& path) {
            const QString to = trashDir.path() + QLatin1Char('/') + QString::number(++trashed);
            QDir().mkpath(to);
            return QDir().rename(path, to + QLatin1Char('/') + QFileInfo(path).fileName());
        };
    }
    Files inTrash() const {
        Files named;
        for (const auto& [path, bytes] : filesBelow(trashDir.path())) named[path.section(QLatin1Char('/'), 1)] = bytes;
        return named;
    }
    // The show file and what else lies outside the program folder, by its
    // path from there.
    Files outsideNow() const {
        Files now;
        for (const auto& [path, bytes] : filesBelow(disk.path()))
            if (!path.startsWith(QStringLiteral("VarnelDMX")) && !path.startsWith(QStringLiteral("Moved")) &&
                !path.startsWith(QStringLiteral("Copy")))
                now[QStringLiteral("../") + path] = bytes;
        return now;
    }
};

const Layout layouts[] = {
    {"pages and presets replaced by copies", true, true, true, true},
    {"the new show has no presets", true, true, true, false},
    {"the name had no pages yet", false, true, true, true},
    {"the show file kept outside the program folder", true, true, true, true, true},
};

// What happens to the program folder between the cut and the next start.
enum class Then { staysPut, staysPutWrittenByAnEarlierBuild, moved, copied };
const struct {
    const char* what;
    Then then;
} afterTheCut[] = {
    {"the folder stays", Then::staysPut},
    {"the folder stays, its journal of whole paths", Then::staysPutWrittenByAnEarlierBuild},
    {"the folder is moved", Then::moved},
    {"the folder is copied", Then::copied},
};

// The journal as an earlier build wrote it: every path whole.
void writeWithWholePaths(const QString& journal) {
    const QString folder = QFileInfo(journal).absolutePath();
    QList<QByteArray> lines = readWholeFile(journal).split('\n');
    ASSERT_EQ(lines[0], QByteArray("VarnelDMX swap 2"));
    lines[0] = "VarnelDMX swap 1";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> fields = lines[i].split('\t');
        for (qsizetype f = 1; f < fields.size() && f < 4; ++f) {
            const QString path = QUrl::fromPercentEncoding(fields[f]);
            if (!path.isEmpty() && !QDir::isAbsolutePath(path))
                fields[f] = QUrl::toPercentEncoding(folder + QLatin1Char('/') + path, " ");
        }
        lines[i] = fields.join('\t');
    }
    ASSERT_TRUE(writeWholeFile(journal, lines.join('\n')));
}

} // namespace

// A kill at every step of the change, and the program folder left, moved or
// copied before the next start: after it the folder holds the old show
// whole, or the new one whole with the old pages and presets in the trash
// under their own name; nothing of the console's own is left, a copy's
// original is as the kill left it, and nothing outside the program folder
// changed but the show file's own rename.
TEST(FolderSwap, AChangeCutOffAtAnyStepIsTheOldShowOrTheNewOneAfterTheStartWhereverTheFolderWent) {
    for (const Layout& l : layouts) {
        int steps = 0;
        {
            Stage whole(l);
            QString error;
            ASSERT_TRUE(folderSwap::apply(folderSwap::journalIn(whole.root), whole.change, whole.trash(), &error, nullptr,
                                          [&] { return ++steps > 0; }))
                << error.toStdString();
            EXPECT_EQ(shown(filesBelow(whole.root)), shown(whole.newShow)) << l.what;
        }
        for (const auto& then : afterTheCut) {
            bool sawOld = false, sawNew = false;
            for (int cutAt = 0; cutAt < steps; ++cutAt) {
                SCOPED_TRACE(std::string(l.what) + ", " + then.what + ", cut before step " + std::to_string(cutAt));
                Stage stage(l);
                int step = 0;
                QString error;
                EXPECT_FALSE(folderSwap::apply(folderSwap::journalIn(stage.root), stage.change, stage.trash(), &error,
                                               nullptr, [&] { return step++ < cutAt; }));
                const Files left = everythingBelow(stage.root);
                QString folder = stage.root;
                namespace fs = std::filesystem;
                if (then.then == Then::staysPutWrittenByAnEarlierBuild && QFileInfo::exists(folderSwap::journalIn(folder))) {
                    ASSERT_NO_FATAL_FAILURE(writeWithWholePaths(folderSwap::journalIn(folder)));
                }
                if (then.then == Then::moved) {
                    folder = stage.disk.path() + QStringLiteral("/Moved");
                    ASSERT_TRUE(QDir().rename(stage.root, folder));
                } else if (then.then == Then::copied) {
                    folder = stage.disk.path() + QStringLiteral("/Copy");
                    fs::copy(stage.root.toStdString(), folder.toStdString(),
                             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
                }
                const folderSwap::Recovery r = folderSwap::recover(folderSwap::journalIn(folder), stage.trash());
                EXPECT_TRUE(r.settled) << r.message.toStdString();
                EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
                // The start removes the console's own temporaries after the recovery.
                safeFile::removeStaleTemporaries(folder);
                const Files now = filesBelow(folder);
                const Files outside = stage.outsideNow();
                const bool fileIsNew = l.fileElsewhere ? outside.at(QStringLiteral("../Shows/Club.YCF")) == "new show"
                                                       : now == stage.newShow;
                if (!fileIsNew) {
                    sawOld = true;
                    EXPECT_EQ(shown(now), shown(stage.oldShow));
                    EXPECT_TRUE(stage.inTrash().empty());
                } else {
                    sawNew = true;
                    EXPECT_EQ(shown(now), shown(stage.newShow));
                    EXPECT_EQ(shown(stage.inTrash()), shown(stage.trashedOld));
                }
                if (then.then == Then::copied) {
                    EXPECT_EQ(shown(everythingBelow(stage.root)), shown(left)) << "the original of the copy was touched";
                }
                // Outside: the operator's own file, and the show kept
                // elsewhere, old or new; a start leaves the new show file
                // staged beside it alone.
                Files expected = stage.outside;
                if (l.fileElsewhere && fileIsNew) expected[QStringLiteral("../Shows/Club.YCF")] = "new show";
                if (l.fileElsewhere && !fileIsNew)
                    expected[QStringLiteral("../Shows/") + QFileInfo(stage.change.stagedFile).fileName()] = "new show";
                EXPECT_EQ(shown(outside), shown(expected));
            }
            EXPECT_TRUE(sawOld && sawNew) << l.what << ", " << then.what;
        }
    }
}

// A move that fails half-way through the change (here a folder another
// program took away meanwhile) puts back every folder already moved: the
// old show stands whole, nothing staged is left, and the error names the
// show's folder, not the console's hidden names.
TEST(FolderSwap, AFailedMoveHalfWayPutsEveryFolderBack) {
    const struct {
        const char* what;
        int failingStep;      // before it the folder it moves is taken away
        bool takesTheTarget;  // the presets in place, or the staged ones
    } cases[] = {
        {"the presets could not be moved aside", 3, true},
        {"the new presets could not be put in place", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(layouts[0]);
        const folderSwap::Folder presets = stage.change.folders[1];
        const QString takenFrom = c.takesTheTarget ? presets.target : presets.staged;
        const QString takenTo = stage.disk.path() + QStringLiteral("/taken");
        int step = 0;
        QString error;
        EXPECT_FALSE(folderSwap::apply(folderSwap::journalIn(stage.root), stage.change, stage.trash(), &error, nullptr,
                                       [&] {
                                           if (step++ == c.failingStep) QDir().rename(takenFrom, takenTo);
                                           return true;
                                       }));
        EXPECT_EQ(error.toStdString(), (presets.target + QStringLiteral(" could not be replaced: No such file or directory")).toStdString());
        // What was taken comes back for the comparison.
        if (c.takesTheTarget) {
            ASSERT_TRUE(QDir().rename(takenTo, takenFrom));
        }
        EXPECT_EQ(shown(filesBelow(stage.root)), shown(stage.oldShow));
        EXPECT_TRUE(stage.inTrash().empty());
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
    EXPECT_EQ(shown(filesBelow(stage.root)), shown(stage.oldShow));
    EXPECT_TRUE(stage.inTrash().empty());
}

// A trash that refuses leaves the old folders under their names aside,
// named to the caller, and the new show stands; a start keeps them. So does
// a start that finishes a change cut off, and it tells where they are.
TEST(FolderSwap, FoldersTheTrashRefusesAreKeptAsideAndNamed) {
    for (const bool atTheStart : {false, true}) {
        SCOPED_TRACE(atTheStart ? "finished by the start" : "the change itself");
        Stage stage(layouts[0]);
        const auto refuse = [](const QString&) { return false; };
        QString error;
        QStringList kept;
        const QString journal = folderSwap::journalIn(stage.root);
        if (atTheStart) {
            int step = 0;
            // Cut after the file's rename, before the trash.
            EXPECT_FALSE(folderSwap::apply(journal, stage.change, refuse, &error, &kept, [&] { return step++ < 6; }));
            const folderSwap::Recovery r = folderSwap::recover(journal, refuse);
            EXPECT_TRUE(r.settled);
            kept = r.kept;
            EXPECT_EQ(r.message, QStringLiteral("A save cut off at the last run was finished, but the button pages and "
                                                "presets of the show it replaced could not be moved to the trash; "
                                                "they are kept in:\n") +
                                     kept.join(QLatin1Char('\n')));
        } else {
            ASSERT_TRUE(folderSwap::apply(journal, stage.change, refuse, &error, &kept));
        }
        ASSERT_EQ(kept.size(), 2);
        safeFile::removeStaleTemporaries(stage.root);
        Files expected = stage.newShow;
        for (const QString& aside : kept) {
            EXPECT_TRUE(QFileInfo(aside).isDir()) << aside.toStdString();
            EXPECT_EQ(QFileInfo(aside).fileName(), QStringLiteral("Club"));
            for (const auto& [path, bytes] : filesBelow(aside))
                expected[QDir(stage.root).relativeFilePath(aside) + QLatin1Char('/') + path] = bytes;
        }
        EXPECT_EQ(shown(filesBelow(stage.root)), shown(expected));
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// A start that cannot take a step of a change cut off (a folder made where
// the new pages go) keeps the journal for the next start and tells why.
TEST(FolderSwap, AStepTheStartCannotTakeKeepsTheJournalAndIsTold) {
    Stage stage(layouts[2]);
    const QString journal = folderSwap::journalIn(stage.root);
    int step = 0;
    QString error;
    // Cut once the journal stands; the show file's rename is then made by
    // hand, and a folder stands where the new pages go.
    EXPECT_FALSE(folderSwap::apply(journal, stage.change, stage.trash(), &error, nullptr, [&] { return step++ < 1; }));
    ASSERT_TRUE(safeFile::renameOver(stage.change.stagedFile, stage.change.file));
    const QString pages = stage.change.folders[0].target;
    ASSERT_TRUE(QDir().mkpath(pages));
    const QByteArray text = readWholeFile(journal);

    const folderSwap::Recovery r = folderSwap::recover(journal, stage.trash());

    EXPECT_FALSE(r.settled);
    EXPECT_EQ(r.message.toStdString(),
              QStringLiteral("A save cut off at the last run could not be finished: %1 is in the way. Its record %2 "
                             "is kept, and the next start tries again.")
                  .arg(pages, journal)
                  .toStdString());
    EXPECT_EQ(readWholeFile(journal), text);
}

namespace {

// A program folder with two shows, Club and Gig, each with pages and
// presets, on a disk that holds the operator's own files beside it; a
// journal written by hand.
struct Hostile {
    QTemporaryDir disk, trashDir;
    QString root = disk.path() + QStringLiteral("/VarnelDMX");
    bool trashed = false;

    Hostile() {
        for (const char* file :
             {"VarnelDMX/Configurations/Club.YCF", "VarnelDMX/Configurations/Gig.YCF",
              "VarnelDMX/Sequences/Club/Page 1/Over.YSQ", "VarnelDMX/Sequences/Gig/Page 1/Warm.YSQ",
              "VarnelDMX/Palettes/Club/Color/Red.USF", "VarnelDMX/Palettes/Gig/Color/Blue.USF",
              "home/Documents/setlist.txt", "home/Music/song.mp3", "Original/Sequences/Club/Page 1/Over.YSQ",
              "Original/Palettes/Club/Color/Red.USF"}) {
            const QString path = disk.path() + QLatin1Char('/') + QLatin1String(file);
            QDir().mkpath(QFileInfo(path).path());
            writeWholeFile(path, QByteArray("the bytes of ") + file);
        }
    }
    folderSwap::Trash trash() {
        return [this](const QString& path) {
            trashed = true;
            return QDir().rename(path, trashDir.path() + QLatin1Char('/') + QFileInfo(path).fileName());
        };
    }
};

} // namespace

// A journal that names what no save of the console writes (a damaged disk,
// a folder put together by hand) is kept, nothing on the disk is touched,
// inside the program folder or out, and the operator is told why.
TEST(FolderSwap, AJournalNamingWhatNoSaveWritesIsKeptAndNothingIsTouched) {
    const QString club = QStringLiteral("file\tConfigurations/Club.YCF\tConfigurations/.Club.YCF.~vdmxsave.abcdef\n");
    const struct {
        const char* what;
        QString journal;      // %1 stands for the disk (the folder above the program folder)
        const char* said;     // in the message, %1 as above
        const char* link = nullptr;   // a link made in the program folder first,
        const char* linkTo = nullptr; // to this folder of the operator's
    } cases[] = {
        {"the operator's music, a whole path, as the show's pages",
         QStringLiteral("VarnelDMX swap 2\n") + club +
             "folder\t%1/home/Music\t%1/home/.Music.~vdmxsave.abcdef\t%1/home/.Music.~vdmxold.abcdef/Music\t1\t0\n",
         "%1/home/Music lies outside the program folder"},
        {"the operator's document, a whole path, as the staged show file",
         "VarnelDMX swap 2\nfile\t%1/home/Documents/notes.txt\t%1/home/Documents/setlist.txt\n",
         "%1/home/Documents/setlist.txt is not a name the console gives the show file %1/home/Documents/notes.txt"},
        {"the operator's music through ..",
         QStringLiteral("VarnelDMX swap 2\n") + club +
             "folder\tSequences/../../home/Music\tSequences/.Club.~vdmxsave.abcdef\tSequences/.Club.~vdmxold.abcdef/Club\t1\t0\n",
         "Sequences/../../home/Music lies outside the program folder"},
        {"the operator's document through .. as the staged show file",
         "VarnelDMX swap 2\nfile\tConfigurations/../../home/Documents/x\tConfigurations/../../home/Documents/.x.~vdmxsave.abcdef\n",
         "Configurations/../../home/Documents/x lies outside the program folder"},
        {"the pages a link to the operator's music",
         "VarnelDMX swap 2\nfile\tConfigurations/Music.YCF\tConfigurations/.Music.YCF.~vdmxsave.abcdef\n"
         "folder\tSequences/Music\tSequences/.Music.~vdmxsave.abcdef\tSequences/.Music.~vdmxold.abcdef/Music\t1\t0\n",
         "Sequences/Music is reached through a link", "Sequences/Music", "home/Music"},
        {"the folder aside a link to the operator's",
         "VarnelDMX swap 2\nfile\tConfigurations/Music.YCF\tConfigurations/.Music.YCF.~vdmxsave.abcdef\n"
         "folder\tSequences/Music\tSequences/.Music.~vdmxsave.abcdef\tSequences/.Music.~vdmxold.abcdef/Music\t1\t0\n",
         "Sequences/.Music.~vdmxold.abcdef/Music is reached through a link", "Sequences/.Music.~vdmxold.abcdef", "home"},
        {"another show's file as the staged show file",
         "VarnelDMX swap 2\nfile\tConfigurations/Club.YCF\tConfigurations/Gig.YCF\n",
         "Configurations/Gig.YCF is not a name the console gives the show file Configurations/Club.YCF"},
        {"all of Sequences as the show's pages",
         QStringLiteral("VarnelDMX swap 2\n") + club +
             "folder\tSequences\t.Sequences.~vdmxsave.abcdef\t.Sequences.~vdmxold.abcdef/Sequences\t1\t0\n",
         "Sequences is not a folder of the show Club"},
        {"both shows' presets",
         QStringLiteral("VarnelDMX swap 2\n") + club +
             "folder\tPalettes/Club\tPalettes/.Club.~vdmxsave.abcdef\tPalettes/.Club.~vdmxold.abcdef/Club\t1\t0\n"
             "folder\tPalettes/Gig\tPalettes/.Gig.~vdmxsave.abcdef\tPalettes/.Gig.~vdmxold.abcdef/Gig\t1\t0\n",
         "Palettes/Gig is not a folder of the show Club"},
        {"another show's pages as the folder aside",
         QStringLiteral("VarnelDMX swap 2\n") + club +
             "folder\tSequences/Club\tSequences/.Club.~vdmxsave.abcdef\tSequences/Gig\t1\t1\n",
         "Sequences/Gig is not a name the console gives Sequences/Club"},
        {"whole paths of another program folder (this one was copied from it)",
         "VarnelDMX swap 1\nfile\t%1/Original/Configurations/Club.YCF\t%1/Original/Configurations/.Club.YCF.~vdmxsave.abcdef\n"
         "folder\t%1/Original/Sequences/Club\t%1/Original/Sequences/.Club.~vdmxsave.abcdef\t"
         "%1/Original/Sequences/.Club.~vdmxold.abcdef/Club\t1\t0\n",
         "%1/Original/Sequences/Club lies outside the program folder (the folder was moved or copied after the save "
         "was cut off)"},
        {"a damaged line", QStringLiteral("VarnelDMX swap 2\n") + club + "folder\tSequences/Club\t1\n", "it is damaged"},
        {"no journal of the console's", "#!/bin/sh\nrm -rf ~\n", "it is not a record this console writes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hostile h;
        if (c.link) {
            ASSERT_TRUE(QFile::link(h.disk.path() + QLatin1Char('/') + QLatin1String(c.linkTo),
                                    h.root + QLatin1Char('/') + QLatin1String(c.link)));
        }
        const QString journal = folderSwap::journalIn(h.root);
        const QByteArray text = QString(c.journal).replace(QStringLiteral("%1"), h.disk.path()).toUtf8();
        ASSERT_TRUE(writeWholeFile(journal, text));
        const Files before = everythingBelow(h.disk.path());

        const folderSwap::Recovery r = folderSwap::recover(journal, h.trash());

        EXPECT_FALSE(r.settled);
        EXPECT_EQ(shown(everythingBelow(h.disk.path())), shown(before));
        EXPECT_FALSE(h.trashed);
        EXPECT_EQ(r.message.toStdString(),
                  QStringLiteral("A save was cut off at the last run, and its record %1 cannot be followed: %2. "
                                 "Nothing was changed and the record is kept: look over the show's files, then "
                                 "remove the record.")
                      .arg(journal, QString::fromUtf8(c.said).replace(QStringLiteral("%1"), h.disk.path()))
                      .toStdString());
    }
}
