#include "platform/safeFile.h"

#include "platform/readBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safeFile {

namespace {
// Our own temporaries are hidden and carry this mark and six random letters
// or digits after the name they stand beside, so a start after a kill
// mid-save can find and remove them without touching anything else in the
// folder: no operator names a file that way by chance.
const QString temporaryMark = QStringLiteral(".~vdmxsave.");
// A show's pages and presets moved aside while a save puts the new ones in
// their place: they are the replaced show's, headed for the trash, and a
// start never deletes them.
const QString asideMark = QStringLiteral(".~vdmxold.");
constexpr int markedLength = 6;
constexpr char tailLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QString randomTail() {
    QString tail;
    for (int i = 0; i < markedLength; ++i)
        tail += QLatin1Char(tailLetters[QRandomGenerator::global()->bounded(int(sizeof tailLetters) - 1)]);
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

// True when `name` is ".<beside><mark>" and six of the tail's letters;
// an empty `beside` stands for any name.
bool markedName(const QString& name, const QString& mark, const QString& beside = {}) {
    const qsizetype stem = name.size() - mark.size() - markedLength;
    if (stem < 2 || !name.startsWith(QLatin1Char('.')) || name.mid(stem, mark.size()) != mark) return false;
    if (!beside.isEmpty() && name.mid(1, stem - 1) != beside) return false;
    for (qsizetype i = name.size() - markedLength; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letter) return false;
    }
    return true;
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

QString errnoText() { return diskWords(errno); }
} // namespace

QString diskWords(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EROFS: return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: return QStringLiteral("the folder is read-only");
    case ENAMETOOLONG: return QStringLiteral("the name is too long");
    case EIO: return QStringLiteral("the disk reported a failure");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool isOwnTemporary(const QString& fileName) { return markedName(fileName, temporaryMark); }

bool isStagedNameOf(const QString& fileName, const QString& targetName) {
    return !targetName.isEmpty() && markedName(fileName, temporaryMark, targetName);
}

bool isAsideNameOf(const QString& fileName, const QString& targetName) {
    return !targetName.isEmpty() && markedName(fileName, asideMark, targetName);
}

QString stagedName(const QString& target) { return hiddenBeside(target, temporaryMark); }

QString asideName(const QString& target) { return hiddenBeside(target, asideMark); }

int createWhole(const QString& path, const QByteArray& bytes, unsigned mode) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int why = 0;
    for (qsizetype done = 0; done < bytes.size() && why == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) done += n;
        else if (n == 0) why = ENOSPC; // nothing taken: no room
        else if (errno != EINTR) why = errno;
    }
    if (why == 0 && ::fchmod(fd, mode_t(mode)) != 0) why = errno;
    if (::close(fd) != 0 && why == 0) why = errno;
    if (why != 0) ::unlink(encoded.constData());
    return why;
}

namespace {
// A temporary beside `target` holding the bytes, with the target's
// permissions; empty, with the system's error number in `why`, when it
// could not be made, and then nothing is left behind.
QString makeTemporary(const QString& target, const QByteArray& bytes, int& why) {
    // Keep the target's permissions (a new file gets the usual ones).
    struct stat held {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &held) == 0 ? held.st_mode & 07777 : 0644;
    for (;;) {
        const QString name = hiddenBeside(target, temporaryMark);
        why = createWhole(name, bytes, mode);
        if (why == EEXIST) continue; // taken since it was found free
        return why == 0 ? name : QString();
    }
}
} // namespace

QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error) {
    if (QFileInfo(target).isDir()) {
        fail(error, QStringLiteral("%1 is a folder").arg(target));
        return {};
    }
    int why = 0;
    const QString made = makeTemporary(target, bytes, why);
    if (made.isEmpty()) fail(error, QStringLiteral("%1: %2").arg(target, diskWords(why)));
    return made;
}

QString writeProblem(const QString& folder) {
    int why = 0;
    const QString probe =
        makeTemporary(QDir(folder).filePath(QStringLiteral("write-test")), "a file of the console's own\n", why);
    if (probe.isEmpty()) return diskWords(why);
    QFile::remove(probe);
    return {};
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

namespace {
// The program folder's own folders, where the console writes its files (in
// any letter case, as every look-up of them is); any other folder there is
// the operator's.
const char* const ownFolders[] = {"Configurations", "Sequences", "Palettes", "Shapes", "RGB", "Images",
                                  "3dObjects", "Fixtures", "Backup", "Web", "Help"};
// Those below which a save stages a show's pages or presets, one level down.
const char* const stagingFolders[] = {"Sequences", "Palettes"};

bool namedAmong(const QString& name, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char* own) { return name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0; });
}

// Where a folder lies: the program folder itself, one below which a save
// stages a show's folders, or another of the console's own.
enum class Place { program, staging, own };

// Removes the temporary files below `folder`, and in a staging folder the
// staged folders right in it. A link is followed nowhere, nor removed: what
// it points at is not this folder's.
int removeTemporariesIn(const QString& folder, Place place) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink()) continue;
        const QString name = entry.fileName();
        if (entry.isDir()) {
            // A staged folder goes with what was copied into it; any other
            // folder of that name is not the console's.
            if (place == Place::program) {
                if (namedAmong(name, ownFolders))
                    removed += removeTemporariesIn(entry.filePath(),
                                                   namedAmong(name, stagingFolders) ? Place::staging : Place::own);
            } else if (!isOwnTemporary(name)) {
                removed += removeTemporariesIn(entry.filePath(), Place::own);
            } else if (place == Place::staging && QDir(entry.filePath()).removeRecursively()) {
                ++removed;
            }
        } else if (entry.isFile() && isOwnTemporary(name) && QFile::remove(entry.filePath())) {
            ++removed;
        }
    }
    return removed;
}
} // namespace

int removeStaleTemporaries(const QString& folder) { return removeTemporariesIn(folder, Place::program); }

bool syncFileSystem(const QString& folder, QString* error) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(folder, errnoText());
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
        if (error) *error = QStringLiteral("%1: %2").arg(folder, errnoText());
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
        if (error) *error = QStringLiteral("%1: %2").arg(folder, diskWords(syncError));
        return false;
    }
    return true;
}

} // namespace safeFile
