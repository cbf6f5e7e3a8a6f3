/*
 * Does folder and file work through the error-code forms of std::filesystem, and lists writable
 * volumes through Qt. copyContents walks a folder tree, making each target folder with makeFolders
 * and handing each file to copyFile. The first failure ends the walk and is passed up; what was
 * copied before it stays in place.
 */
#include "platform/fileSystem.h"

#include "platform/safeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path native(const QString& path) { return fs::path(path.toStdString()); }

// Always returns false, so a caller can report and leave in one statement; a null `error` is
// accepted.
bool failed(QString* error, const QString& what, const std::error_code& ec) {
    if (error) *error = what + QStringLiteral(": ") + QString::fromStdString(ec.message());
    return false;
}

// The entry of `folder` whose name equals `name` without regard to case;
// `name` itself when there is none.
QString matchingChild(const QString& folder, const QString& name) {
    const QStringList children = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& child : children)
        if (child.compare(name, Qt::CaseInsensitive) == 0) return child;
    return name;
}

} // namespace

bool FileSystem::exists(const QString& path) {
    std::error_code ec;
    // A path that cannot be examined answers false, just like a missing one.
    return fs::exists(native(path), ec);
}

bool FileSystem::isFolder(const QString& path) {
    std::error_code ec;
    return fs::is_directory(native(path), ec);
}

bool FileSystem::makeFolders(const QString& path, QString* error) {
    std::error_code ec;
    fs::create_directories(native(path), ec);
    // The code is tested rather than the returned bool, which is also false when the folder was
    // already there.
    if (ec) return failed(error, path, ec);
    return true;
}

bool FileSystem::makeFolder(const QString& path, QString* error) {
    std::error_code ec;
    fs::create_directory(native(path), ec);
    if (ec) return failed(error, path, ec);
    return true;
}

bool FileSystem::removeFolder(const QString& path, QString* error) {
    std::error_code ec;
    fs::remove_all(native(path), ec);
    if (ec) return failed(error, path, ec);
    return true;
}

bool FileSystem::copyFile(const QString& from, const QString& to, QString* error) {
    // Under the console's own hidden name until it is whole: a copy cut off
    // leaves nothing a start does not remove.
    const QString temporary = safeFile::stagedName(to);
    std::error_code ec;
    // Overwriting lets a staged file left by an interrupted copy be replaced.
    fs::copy_file(native(from), native(temporary), fs::copy_options::overwrite_existing, ec);
    if (ec) {
        // A second code keeps the clean-up from overwriting the reason about to be reported.
        std::error_code ignored;
        fs::remove(native(temporary), ignored);
        return failed(error, from, ec);
    }
    // The rename replaces an existing target in one step, so the old file stays whole until the
    // new one is complete.
    fs::rename(native(temporary), native(to), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(native(temporary), ignored);
        return failed(error, to, ec);
    }
    return true;
}

bool FileSystem::copyContents(const QString& from, const QString& to, QString* error) {
    if (!isFolder(from)) {
        if (error) *error = from + QStringLiteral(": no such folder");
        return false;
    }
    if (!makeFolders(to, error)) return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // With "SHOWS" already in the target, a source folder "Shows" is merged into "SHOWS"
        // instead of being made beside it.
        const QString target = to + QLatin1Char('/') + matchingChild(to, entry.fileName());
        const bool ok = entry.isDir() ? copyContents(entry.absoluteFilePath(), target, error)
                                      : copyFile(entry.absoluteFilePath(), target, error);
        if (!ok) return false;
    }
    return true;
}

bool FileSystem::rename(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    // Checked first because a plain rename would silently replace an existing file.
    if (fs::exists(native(to), ec)) {
        if (error) *error = to + QStringLiteral(": exists already");
        return false;
    }
    fs::rename(native(from), native(to), ec);
    if (ec) return failed(error, from, ec);
    return true;
}

std::vector<Drive> LocalFileSystem::drives() {
    std::vector<Drive> out;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
        const QString root = volume.rootPath();
        const QString label = volume.displayName();
        // Qt gives the root path as display name when a volume has no label, so that is shown
        // once; a volume labelled "BACKUP" at /mnt/usb reads "BACKUP (/mnt/usb)".
        out.push_back({label == root ? root : label + QStringLiteral(" (") + root + QLatin1Char(')'), root});
    }
    return out;
}
