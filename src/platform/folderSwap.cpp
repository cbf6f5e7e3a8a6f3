#include "platform/folderSwap.h"

#include "platform/paths.h"
#include "platform/safeFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace folderSwap {

namespace {

// The journal names every path relative to the folder that holds it, so
// that a program folder moved or copied after a cut save recovers itself
// and nothing else. Earlier builds wrote whole paths.
const QByteArray journalHeading = "VarnelDMX swap 2";
const QByteArray wholePathsHeading = "VarnelDMX swap 1";

// One folder of a change as the journal keeps it.
struct Step {
    // aside: where the old folder goes, when there is one: under its own
    // name in a hidden folder of the console's, so that it reaches the
    // trash under that name
    QString target, staged, aside;
    bool hadOld = false;           // the target existed when the change began
    bool hasNew = false;           // a staged folder was to take its place
};

struct Journal {
    QString file, stagedFile;
    std::vector<Step> steps;
};

bool there(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// The hidden folder that holds a folder moved aside; removed once empty.
QString holder(const Step& s) { return QFileInfo(s.aside).path(); }
void dropHolder(const Step& s) {
    if (!s.aside.isEmpty()) QDir().rmdir(holder(s));
}

bool move(const QString& from, const QString& to, const QString& failed, QString* error) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (error) *error = failed + QStringLiteral(": ") + safeFile::diskWords(errno);
    return false;
}

// What failed, named as the operator knows it: the show's folder, never the
// console's hidden names for it.
QString notReplaced(const Step& s) { return s.target + QStringLiteral(" could not be replaced"); }

QByteArray field(const QString& text) { return QUrl::toPercentEncoding(text, " "); }
QString unfield(const QByteArray& bytes) { return QUrl::fromPercentEncoding(bytes); }

// The show's name, which its folders bear: its file's name without the
// extension.
QString showNameOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 1 ? fileName.left(dot) : fileName;
}

// A path as the journal holds it: relative to `folder` when inside it (all
// but a show file the operator keeps elsewhere).
QString stored(const QString& folder, const QString& path) {
    if (path.isEmpty() || !paths::isInside(path, folder)) return path;
    return QDir::cleanPath(path).mid(QDir::cleanPath(folder).size() + 1);
}

QByteArray encode(const QString& folder, const Journal& j) {
    auto at = [&folder](const QString& path) { return field(stored(folder, path)); };
    QByteArray out = journalHeading + '\n';
    out += "file\t" + at(j.file) + '\t' + at(j.stagedFile) + '\n';
    for (const Step& s : j.steps)
        out += "folder\t" + at(s.target) + '\t' + at(s.staged) + '\t' + at(s.aside) + '\t' + (s.hadOld ? "1" : "0") +
               '\t' + (s.hasNew ? "1" : "0") + '\n';
    return out;
}

// The parts of `relative`, a path of the journal below the program folder;
// none when it is whole or a part of it names nothing or leaves the folder
// ("", ".", "..").
std::optional<QStringList> partsWithin(const QString& relative) {
    if (QDir::isAbsolutePath(relative)) return std::nullopt;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    return parts;
}

QString outsideProblem(const QString& relative) {
    return QStringLiteral("%1 lies outside the program folder").arg(relative);
}

// Why `relative`, a path of the journal the start is to act on, is none
// the console acts on in `folder`: outside it, or reached through a link;
// empty when it is inside and no link is on the way.
QString insideProblem(const QString& folder, const QString& relative) {
    const std::optional<QStringList> parts = partsWithin(relative);
    if (!parts) return outsideProblem(relative);
    QString at = folder;
    for (const QString& part : *parts) {
        at += QLatin1Char('/') + part;
        if (QFileInfo(at).isSymLink()) return QStringLiteral("%1 is reached through a link").arg(relative);
    }
    return {};
}

// The journal as read, its paths as it holds them, checked against what a
// save of the console writes: a show file (inside the program folder,
// relative, or anywhere else, whole; the start only looks whether its
// staged file is still there) and its staged file beside it under the
// console's name; for each folder the show's pages or presets,
// Sequences\<show> or Palettes\<show>, its staged folder beside it and the
// hidden folder it goes aside into, under the console's names. Why it is
// not; empty when it is.
QString journalProblem(const QString& folder, const Journal& j) {
    const bool fileInside = !QDir::isAbsolutePath(j.file);
    if (fileInside) {
        if (!partsWithin(j.file)) return outsideProblem(j.file);
    } else if (paths::isInside(j.file, folder) || QDir::cleanPath(j.file) == QDir::cleanPath(folder)) {
        return QStringLiteral("%1 is not written as this console writes it").arg(j.file);
    }
    const QFileInfo file(j.file), staged(j.stagedFile);
    if (file.path() != staged.path() || !safeFile::isStagedNameOf(staged.fileName(), file.fileName()))
        return QStringLiteral("%1 is not a name the console gives the show file %2").arg(j.stagedFile, j.file);
    const QString show = showNameOf(file.fileName());
    QStringList targets;
    for (const Step& s : j.steps) {
        for (const QString& path : {s.target, s.staged})
            if (const QString problem = insideProblem(folder, path); !problem.isEmpty()) return problem;
        const QStringList parts = s.target.split(QLatin1Char('/'));
        const bool showsFolder = parts.size() == 2 &&
                                 (parts[0].compare(QLatin1String("Sequences"), Qt::CaseInsensitive) == 0 ||
                                  parts[0].compare(QLatin1String("Palettes"), Qt::CaseInsensitive) == 0) &&
                                 parts[1].compare(show, Qt::CaseInsensitive) == 0;
        if (!showsFolder) return QStringLiteral("%1 is not a folder of the show %2").arg(s.target, show);
        if (targets.contains(s.target, Qt::CaseInsensitive)) return QStringLiteral("%1 is named twice").arg(s.target);
        targets << s.target;
        const QString name = parts[1];
        if (QFileInfo(s.staged).path() != parts[0] || !safeFile::isStagedNameOf(QFileInfo(s.staged).fileName(), name))
            return QStringLiteral("%1 is not a name the console gives %2").arg(s.staged, s.target);
        if (!s.hadOld) {
            if (!s.aside.isEmpty()) return QStringLiteral("%1 is not a name the console gives %2").arg(s.aside, s.target);
            continue;
        }
        if (const QString problem = insideProblem(folder, s.aside); !problem.isEmpty()) return problem;
        const QFileInfo aside(s.aside);
        if (aside.fileName() != name || QFileInfo(aside.path()).path() != parts[0] ||
            !safeFile::isAsideNameOf(QFileInfo(aside.path()).fileName(), name))
            return QStringLiteral("%1 is not a name the console gives %2").arg(s.aside, s.target);
    }
    return {};
}

// Reads a journal of the program folder `folder` into `j`, its paths whole
// again. False, with why in `problem`, when it is none a save of the
// console wrote there: then the start acts on nothing it names.
bool decode(const QByteArray& bytes, const QString& folder, Journal& j, QString& problem) {
    const QList<QByteArray> lines = bytes.split('\n');
    const bool wholePaths = !lines.isEmpty() && lines[0] == wholePathsHeading;
    if (lines.isEmpty() || (lines[0] != journalHeading && !wholePaths)) {
        problem = QStringLiteral("it is not a record this console writes");
        return false;
    }
    bool sawFile = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        const auto truth = [](const QByteArray& b) { return b == "1" || b == "0"; };
        if (f.size() == 3 && f[0] == "file" && !sawFile) {
            j.file = unfield(f[1]);
            j.stagedFile = unfield(f[2]);
            sawFile = true;
        } else if (f.size() == 6 && f[0] == "folder" && truth(f[4]) && truth(f[5])) {
            j.steps.push_back({unfield(f[1]), unfield(f[2]), unfield(f[3]), f[4] == "1", f[5] == "1"});
        } else if (!lines[i].isEmpty()) {
            problem = QStringLiteral("it is damaged");
            return false;
        }
    }
    if (!sawFile || j.file.isEmpty() || j.stagedFile.isEmpty()) {
        problem = QStringLiteral("it is damaged");
        return false;
    }
    if (wholePaths) {
        // Whole paths of this program folder are taken as the journal's own;
        // any other folder's (this one was moved or copied since) are not.
        for (Step& s : j.steps)
            for (QString* path : {&s.target, &s.staged, &s.aside}) {
                if (path->isEmpty()) continue;
                if (!paths::isInside(*path, folder)) {
                    problem = QStringLiteral("%1 lies outside the program folder (the folder was moved or copied "
                                             "after the save was cut off)")
                                  .arg(*path);
                    return false;
                }
                *path = stored(folder, *path);
            }
        j.file = stored(folder, j.file);
        j.stagedFile = stored(folder, j.stagedFile);
    }
    problem = journalProblem(folder, j);
    if (!problem.isEmpty()) return false;
    auto whole = [&folder](QString& path) {
        if (!path.isEmpty() && !QDir::isAbsolutePath(path)) path = folder + QLatin1Char('/') + path;
    };
    whole(j.file);
    whole(j.stagedFile);
    for (Step& s : j.steps)
        for (QString* path : {&s.target, &s.staged, &s.aside}) whole(*path);
    return true;
}

bool moveAside(const Step& s, QString* error) {
    if (::mkdir(QFile::encodeName(holder(s)).constData(), 0777) != 0 && errno != EEXIST) {
        if (error) *error = notReplaced(s) + QStringLiteral(": ") + safeFile::diskWords(errno);
        return false;
    }
    return move(s.target, s.aside, notReplaced(s), error);
}

// Puts every folder back as it was before the change and removes what was
// staged; the journal goes before the staged file, whose presence tells a
// start that the change was not made. The staged file is left where
// `dropFile` is false.
bool moveBack(const QString& journalPath, const Journal& j, QString* error, bool dropFile = true) {
    bool ok = true;
    for (auto s = j.steps.rbegin(); s != j.steps.rend(); ++s) {
        if (s->hadOld && there(s->aside)) {
            // The target, when there, is the new folder.
            if (there(s->target)) {
                if (!there(s->staged)) ok = move(s->target, s->staged, notReplaced(*s), error) && ok;
                else ok = QDir(s->target).removeRecursively() && ok;
            }
            ok = move(s->aside, s->target, notReplaced(*s), error) && ok;
            dropHolder(*s);
        } else if (!s->hadOld && s->hasNew && there(s->target) && !there(s->staged)) {
            ok = move(s->target, s->staged, notReplaced(*s), error) && ok;
        }
        if (there(s->staged)) ok = QDir(s->staged).removeRecursively() && ok;
        if (s->hadOld && !there(s->aside)) dropHolder(*s);
    }
    if (!ok) return false;
    QFile::remove(journalPath);
    if (dropFile) QFile::remove(j.stagedFile);
    return true;
}

// Finishes the folders' part of a change whose file stands.
bool moveForward(const Journal& j, QString* error) {
    bool ok = true;
    for (const Step& s : j.steps) {
        // The old folder is still in place while the new one waits staged
        // (or none was to come).
        const bool oldInPlace = s.hasNew ? there(s.staged) : true;
        if (s.hadOld && oldInPlace && there(s.target) && !there(s.aside))
            ok = moveAside(s, error) && ok;
        if (s.hasNew && there(s.staged)) {
            if (there(s.target)) {
                if (error) *error = QStringLiteral("%1 is in the way").arg(s.target);
                ok = false;
            } else {
                ok = move(s.staged, s.target, notReplaced(s), error) && ok;
            }
        }
    }
    return ok;
}

QStringList trashAside(const Journal& j, const Trash& trash) {
    QStringList kept;
    for (const Step& s : j.steps) {
        if (s.hadOld && there(s.aside) && !trash(s.aside)) kept << s.aside;
        else dropHolder(s);
    }
    return kept;
}

} // namespace

QString journalIn(const QString& folder) { return QDir(folder).filePath(QStringLiteral(".~vdmxswap")); }

bool apply(const QString& journal, const Change& change, const Trash& trash, QString* error, QStringList* kept,
           const std::function<bool()>& goOn) {
    auto cut = [&] { return goOn && !goOn(); };
    const QString folder = QFileInfo(journal).absolutePath();
    Journal j{change.file, change.stagedFile, {}};
    for (const Folder& f : change.folders) {
        Step s{f.target, f.staged, {}, there(f.target), there(f.staged)};
        if (s.hadOld) s.aside = safeFile::asideName(f.target) + QLatin1Char('/') + QFileInfo(f.target).fileName();
        j.steps.push_back(s);
    }
    auto undo = [&] {
        QString ignored;
        moveBack(journal, j, &ignored);
        return false;
    };
    // What was staged reaches the disk before the journal that names it.
    if (cut()) return false;
    QString why;
    if (!safeFile::syncFileSystem(folder, &why) || !safeFile::writeWhole(journal, encode(folder, j), &why)) {
        // Named as the operator knows it: the program folder, not the journal.
        // (What failed reads "<path>: <why>".)
        if (error)
            *error = QStringLiteral("the program folder %1 could not be written: %2")
                         .arg(folder, why.section(QStringLiteral(": "), -1));
        return undo();
    }
    for (const Step& s : j.steps) {
        if (s.hadOld) {
            if (cut()) return false;
            if (!moveAside(s, error)) return undo();
        }
        if (s.hasNew) {
            if (cut()) return false;
            if (!move(s.staged, s.target, notReplaced(s), error)) return undo();
        }
    }
    if (cut()) return false;
    if (!safeFile::renameOver(change.stagedFile, change.file, error)) return undo();
    QString ignored;
    safeFile::syncFolder(QFileInfo(change.file).absolutePath(), &ignored);
    if (cut()) return false;
    const QStringList left = trashAside(j, trash);
    if (kept) *kept = left;
    QFile::remove(journal);
    return true;
}

Recovery recover(const QString& journal, const Trash& trash) {
    Recovery r;
    if (!there(journal)) return r;
    const QString folder = QFileInfo(journal).absolutePath();
    // Nothing it names is touched: the operator is told, and the journal
    // stays for a look.
    auto keep = [&](const QString& why) {
        qWarning().noquote() << "A save's journal is kept; nothing it names was touched:" << journal << "-" << why;
        r.settled = false;
        r.message = QStringLiteral("A save was cut off at the last run, and its record %1 cannot be followed: %2. "
                                   "Nothing was changed and the record is kept: look over the show's files, then "
                                   "remove the record.")
                        .arg(journal, why);
        return r;
    };
    if (QFileInfo(journal).isSymLink()) return keep(QStringLiteral("it is a link"));
    QByteArray bytes;
    if (!safeFile::readWhole(journal, bytes)) return keep(QStringLiteral("it cannot be read"));
    Journal j;
    QString problem;
    if (!decode(bytes, folder, j, problem)) return keep(problem);

    // The staged file is renamed over the show's file last: while it is
    // there, the change was not made. The start only looks at it: it is
    // removed when it lies in the program folder, with no link on the way.
    const bool made = !there(j.stagedFile);
    const bool fileInside =
        paths::isInside(j.stagedFile, folder) && insideProblem(folder, stored(folder, j.stagedFile)).isEmpty();
    QString error;
    const bool done = made ? moveForward(j, &error) : moveBack(journal, j, &error, fileInside);
    if (!done) {
        qWarning().noquote() << "A save cut off could not be" << (made ? "finished:" : "taken back:") << error;
        r.settled = false;
        r.message = QStringLiteral("A save cut off at the last run could not be %1: %2. Its record %3 is kept, and "
                                   "the next start tries again.")
                        .arg(made ? QStringLiteral("finished") : QStringLiteral("taken back"), error, journal);
        return r;
    }
    if (!made && !fileInside)
        qWarning().noquote() << "A save cut off was taken back; its unsaved show file is left as" << j.stagedFile;
    if (made) {
        r.kept = trashAside(j, trash);
        for (const QString& path : r.kept)
            qWarning().noquote() << "A replaced show's folder could not go to the trash; it is kept as" << path;
        if (!r.kept.isEmpty())
            r.message = QStringLiteral("A save cut off at the last run was finished, but the button pages and presets "
                                       "of the show it replaced could not be moved to the trash; they are kept in:\n") +
                        r.kept.join(QLatin1Char('\n'));
        QFile::remove(journal);
    }
    return r;
}

} // namespace folderSwap
