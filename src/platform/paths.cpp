#include "platform/paths.h"

#include "platform/readBatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace paths {

namespace {

// The entry of `folder` named `part` without regard to case; the first in
// name order when several are, empty when none is. Names only, read
// straight from the folder: nothing is asked of each entry.
QString entryIgnoringCase(const QString& folder, const QString& part) {
    DIR* dir = opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return {};
    QString best;
    while (const dirent* entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        if (name.compare(part, Qt::CaseInsensitive) == 0 && (best.isEmpty() || name < best)) best = name;
    }
    closedir(dir);
    return best;
}

// The path with each name that is not there as written replaced by the
// folder's entry of that name under another case.
QString resolve(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty()) return p;
    // A path that names something as it stands is its own real path: one
    // look-up instead of one per component (settings are read often).
    if (!p.contains(QStringLiteral("//")) && QFileInfo::exists(p)) return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    QString built = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty()) {
            if (i == parts.size() - 1 && i > 0) built += QLatin1Char('/'); // keep a trailing slash
            continue;
        }
        QString name = part;
        if (resolving && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QString entry = entryIgnoringCase(built, part);
                if (entry.isEmpty()) resolving = false;
                else name = entry;
            }
        }
        if (!built.isEmpty() && !built.endsWith(QLatin1Char('/'))) built += QLatin1Char('/');
        built += name;
    }
    return built;
}

} // namespace

QString realPath(const QString& path) {
    if (std::optional<QString> kept = readBatch::resolved(path, [&path] { return resolve(path); })) return *kept;
    return resolve(path);
}

QString joinStored(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('\\') + name;
}

bool seedFolder(const QString& from, const QString& to) {
    bool ok = QDir().mkpath(to);
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(src));
        const QFileInfo info(src);
        if (info.isDir()) {
            ok = QDir().mkpath(target) && ok;
        } else if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            ok = QFile::copy(src, target) && ok;
        }
    }
    return ok;
}

bool isInside(const QString& path, const QString& folder) {
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace paths
