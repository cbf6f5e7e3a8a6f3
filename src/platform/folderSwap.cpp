#include "platform/folderSwap.h"

#include "platform/safeFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace folderSwap {

namespace {

const QByteArray journalHeading = "VarnelDMX swap 1";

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

bool move(const QString& from, const QString& to, QString* error) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (error) *error = QStringLiteral("%1 could not be renamed to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

QByteArray field(const QString& text) { return QUrl::toPercentEncoding(text, " "); }
QString unfield(const QByteArray& bytes) { return QUrl::fromPercentEncoding(bytes); }

QByteArray encode(const Journal& j) {
    QByteArray out = journalHeading + '\n';
    out += "file\t" + field(j.file) + '\t' + field(j.stagedFile) + '\n';
    for (const Step& s : j.steps)
        out += "folder\t" + field(s.target) + '\t' + field(s.staged) + '\t' + field(s.aside) + '\t' +
               (s.hadOld ? "1" : "0") + '\t' + (s.hasNew ? "1" : "0") + '\n';
    return out;
}

bool decode(const QByteArray& bytes, Journal& j) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0] != journalHeading) return false;
    bool sawFile = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() == 3 && f[0] == "file") {
            j.file = unfield(f[1]);
            j.stagedFile = unfield(f[2]);
            sawFile = true;
        } else if (f.size() == 6 && f[0] == "folder") {
            j.steps.push_back({unfield(f[1]), unfield(f[2]), unfield(f[3]), f[4] == "1", f[5] == "1"});
        } else if (!lines[i].isEmpty()) {
            return false;
        }
    }
    return sawFile && !j.file.isEmpty() && !j.stagedFile.isEmpty();
}

bool moveAside(const Step& s, QString* error) {
    if (!QDir().mkpath(holder(s))) {
        if (error) *error = QStringLiteral("%1 could not be made").arg(holder(s));
        return false;
    }
    return move(s.target, s.aside, error);
}

// Puts every folder back as it was before the change and removes what was
// staged; the journal goes before the staged file, whose presence tells a
// start that the change was not made.
bool moveBack(const QString& journalPath, const Journal& j, QString* error) {
    bool ok = true;
    for (auto s = j.steps.rbegin(); s != j.steps.rend(); ++s) {
        if (s->hadOld && there(s->aside)) {
            // The target, when there, is the new folder.
            if (there(s->target)) {
                if (!there(s->staged)) ok = move(s->target, s->staged, error) && ok;
                else ok = QDir(s->target).removeRecursively() && ok;
            }
            ok = move(s->aside, s->target, error) && ok;
            dropHolder(*s);
        } else if (!s->hadOld && s->hasNew && there(s->target) && !there(s->staged)) {
            ok = move(s->target, s->staged, error) && ok;
        }
        if (there(s->staged)) ok = QDir(s->staged).removeRecursively() && ok;
        if (s->hadOld && !there(s->aside)) dropHolder(*s);
    }
    if (!ok) return false;
    QFile::remove(journalPath);
    QFile::remove(j.stagedFile);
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
                ok = move(s.staged, s.target, error) && ok;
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
    if (!safeFile::syncFileSystem(QFileInfo(journal).absolutePath(), error) ||
        !safeFile::writeWhole(journal, encode(j), error))
        return undo();
    for (const Step& s : j.steps) {
        if (s.hadOld) {
            if (cut()) return false;
            if (!moveAside(s, error)) return undo();
        }
        if (s.hasNew) {
            if (cut()) return false;
            if (!move(s.staged, s.target, error)) return undo();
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

bool recover(const QString& journal, const Trash& trash) {
    if (!QFileInfo::exists(journal)) return true;
    QByteArray bytes;
    Journal j;
    if (!safeFile::readWhole(journal, bytes) || !decode(bytes, j)) {
        qWarning().noquote() << "A save's journal could not be read; it is kept:" << journal;
        return false;
    }
    QString error;
    // The staged file is renamed over the show's file last: while it is
    // there, the change was not made.
    const bool made = !QFileInfo::exists(j.stagedFile);
    const bool done = made ? moveForward(j, &error) : moveBack(journal, j, &error);
    if (!done) {
        qWarning().noquote() << "A save cut off could not be" << (made ? "finished:" : "taken back:") << error;
        return false;
    }
    if (made) {
        const QStringList left = trashAside(j, trash);
        for (const QString& path : left)
            qWarning().noquote() << "A replaced show's folder could not go to the trash; it is kept as" << path;
        QFile::remove(journal);
    }
    return true;
}

} // namespace folderSwap
