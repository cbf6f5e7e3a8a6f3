#include "matrix/pictureLists.h"

#include "matrix/animatedGif.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <utility>

QString pictureLists::imageFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("images/MatrixImages")) + QLatin1Char('/');
}

QString pictureLists::gifFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("images/MatrixGIFs")) + QLatin1Char('/');
}

namespace {

// The first frame of a GIF as the matrix's split reads it, after the same
// checks on the whole file: a file the split would refuse (no GIF, too
// large, too many frames, a first frame that cannot be decoded) is not
// listed, and Qt's reader is never asked about one too costly.
QImage readGif(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = animatedGif::readFile(path, why);
    return bytes ? animatedGif::firstFrame(*bytes, why) : QImage();
}

// A picture of any format Qt reads, its declared size checked before it is
// decoded (a GIF's by its own header, which Qt's size does not cover).
QImage readImage(const QString& path, QString* why) {
    QImageReader reader(path);
    if (reader.format() == "gif") return readGif(path, why);
    const QSize declared = reader.size();
    QImage picture;
    if (declared.isValid() && int64_t(declared.width()) * declared.height() > pictureLists::maxImagePixels)
        *why = QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(declared.width()).arg(declared.height());
    else if (!reader.read(&picture))
        *why = reader.errorString();
    return picture;
}

} // namespace

pictureLists::Loaded pictureLists::load(const QString& folder, Kind kind, CheckedFiles* checked) {
    Loaded result;
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        result.messages << QStringLiteral("Error Loading Images: the folder %1 cannot be created.").arg(folder);
        return result;
    }
    const qint64 maxBytes = kind == Kind::images ? maxImageBytes : animatedGif::maxFileBytes;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    CheckedFiles now;
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (name.isEmpty()) continue;
        if (file.size() > maxBytes) {
            result.messages << QStringLiteral(" FILE: ") + folder + name +
                                   QStringLiteral("  This File Is too large, reduce resolution and then try again.");
            continue;
        }
        const FileStamp stamp = FileStamp::of(file.filePath());
        const Checked* before = nullptr;
        if (checked) {
            const auto known = std::as_const(*checked).find(file.filePath());
            if (known != checked->cend() && known->stamp.unchangedIn(stamp)) before = &*known;
        }
        Checked found;
        if (before) {
            found = *before;
        } else {
            found.stamp = stamp;
            const QImage picture =
                kind == Kind::images ? readImage(file.filePath(), &found.why) : readGif(file.filePath(), &found.why);
            if (!picture.isNull())
                found.icon = picture.scaled(iconSize, iconSize).convertToFormat(QImage::Format_RGB32);
        }
        if (found.icon.isNull())
            result.messages << QStringLiteral(" FILE: ") + folder + name +
                                   QStringLiteral("  This File cannot be read as a picture: ") + found.why;
        else
            result.items.push_back({name, found.icon});
        if (checked) now.insert(file.filePath(), std::move(found));
    }
    if (checked) *checked = std::move(now);
    return result;
}

QString pictureLists::copyInto(const QStringList& dropped, const QString& folder) {
    if (dropped.isEmpty() || dropped.front().isEmpty()) return QStringLiteral("The drop carries no file.");
    const QFileInfo source(dropped.front());
    if (!source.isFile()) return QStringLiteral("%1 is not a file.").arg(source.filePath());
    if (!QDir().mkpath(folder)) return QStringLiteral("The folder %1 cannot be created.").arg(folder);
    const QString target = QDir(folder).filePath(source.fileName());
    // A file dropped from the folder itself is already there: removing the
    // target first would lose it.
    if (QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == source.canonicalFilePath()) return {};
    QFile existing(target);
    if (existing.exists() && !existing.remove()) return existing.errorString();
    QFile in(source.filePath());
    if (!in.copy(target)) return in.errorString();
    return {};
}

QString pictureLists::deleteFrom(const QString& folder, const QString& name) {
    if (name.isEmpty()) return QStringLiteral(": no file is selected.");
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return QStringLiteral(": %1 is not a file of the folder.").arg(name);
    const QFileInfo file(QDir(folder).filePath(name));
    if (!file.exists()) return QStringLiteral(": %1 does not exist.").arg(file.filePath());
    if (!file.isWritable()) return QStringLiteral(": %1 is read-only.").arg(file.filePath());
    QFile f(file.filePath());
    if (!f.remove()) return QStringLiteral(": ") + f.errorString();
    return {};
}
