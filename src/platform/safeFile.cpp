#include "platform/safeFile.h"

#include "platform/readBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace safeFile {

namespace {
// Our own temporaries carry this mark and six random characters after it,
// so a start after a kill mid-save can find and remove them without touching
// anything else in the folder: no operator names a file that way by chance.
const QString temporaryMark = QStringLiteral(".~vdmxsave.");
// A show's pages and presets moved aside while a save puts the new ones in
// their place: they are the replaced show's, headed for the trash, and a
// start never deletes them.
const QString asideMark = QStringLiteral(".~vdmxold.");
constexpr int markedLength = 6;

QString randomTail() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tail;
    for (int i = 0; i < markedLength; ++i)
        tail += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tail;
}

// A hidden name beside `target` with the mark, free at the time it is made.
QString hiddenBeside(const QString& target, const QString& mark) {
    const QFileInfo info(target);
    for (;;) {
        const QString name = info.dir().filePath(QLatin1Char('.') + info.fileName() + mark + randomTail());
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

bool isOwnTemporary(const QString& fileName) {
    const qsizetype at = fileName.lastIndexOf(temporaryMark);
    return at > 0 && fileName.size() - at - temporaryMark.size() == markedLength;
}

QString stagedName(const QString& target) { return hiddenBeside(target, temporaryMark); }

QString asideName(const QString& target) { return hiddenBeside(target, asideMark); }

QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error) {
    const QFileInfo info(target);
    if (info.isDir()) {
        fail(error, QStringLiteral("%1 is a folder").arg(target));
        return {};
    }
    QTemporaryFile file(target + temporaryMark + QStringLiteral("XXXXXX"));
    file.setAutoRemove(true);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        fail(error, QStringLiteral("%1: %2").arg(target, file.errorString()));
        return {};
    }
    // Keep the target's permissions (a new file gets the usual ones).
    file.setPermissions(info.exists() ? info.permissions()
                                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
    file.setAutoRemove(false);
    return file.fileName();
}

bool syncFile(const QString& path, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, QStringLiteral("%1: %2").arg(path, errnoText()));
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    const QString why = rc == 0 ? QString() : errnoText();
    ::close(fd);
    return rc == 0 || fail(error, QStringLiteral("%1: %2").arg(path, why));
}

bool renameOver(const QString& from, const QString& to, QString* error) {
    // rename() replaces the target in one step; QFile::rename would refuse
    // an existing target.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(to, errnoText()));
    return true;
}

namespace {
// The bytes go to a temporary beside the target, which is renamed over it;
// with `sync` the data and then the folder are synced to disk on the way.
bool replaceByRename(const QString& path, const QByteArray& bytes, QString* error, bool sync) {
    const QString temporary = writeTemporary(path, bytes, error);
    if (temporary.isEmpty()) return false;
    if ((sync && !syncFile(temporary, error)) || !renameOver(temporary, path, error)) {
        QFile::remove(temporary);
        return false;
    }
    // The rename lives in the folder: until the folder is synced, a power
    // cut can bring back the old entry.
    return !sync || syncFolder(QFileInfo(path).absolutePath(), error);
}
} // namespace

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    const bool written = replaceByRename(path, bytes, error, true);
    readBatch::forget();
    return written;
}

bool writeWholeUnsynced(const QString& path, const QByteArray& bytes, QString* error) {
    const bool written = replaceByRename(path, bytes, error, false);
    readBatch::forget();
    return written;
}

bool moveToTrash(const QString& path, QString* error) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) {
        if (error) *error = QStringLiteral("no folder for the trash (%1)").arg(data);
        return false;
    }
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed)) {
        if (error) *error = QStringLiteral("%1 could not be moved to the trash").arg(path);
        return false;
    }
    if (QFileInfo(trashed).isRelative()) {
        // A trash below the working folder is none anybody looks in: the
        // file goes back where it was. (A file on another volume goes to
        // that volume's own trash, an absolute path.)
        QFile::rename(trashed, path);
        if (error) *error = QStringLiteral("%1 did not reach the trash").arg(path);
        return false;
    }
    return true;
}

int removeStaleTemporaries(const QString& folder) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // A link is followed nowhere: what it points at is not this folder's.
        if (entry.isSymLink()) continue;
        if (isOwnTemporary(entry.fileName())) {
            // A staged folder goes with what was copied into it.
            const bool gone = entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
            if (gone) ++removed;
        } else if (entry.isDir()) {
            removed += removeStaleTemporaries(entry.filePath());
        }
    }
    return removed;
}

bool syncFileSystem(const QString& folder, QString* error) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool readWhole(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // A read that fails part way is no shorter file.
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        bytes.clear();
        return false;
    }
    return true;
}

bool syncFolder(const QString& folder, QString* error) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    const int syncError = rc == 0 ? 0 : errno;
    ::close(fd);
    // File systems that cannot sync a folder say so with EINVAL; there the
    // rename is as durable as that file system makes it.
    if (syncError != 0 && syncError != EINVAL && syncError != ENOTSUP) {
        if (error) *error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(syncError)));
        return false;
    }
    return true;
}

} // namespace safeFile
