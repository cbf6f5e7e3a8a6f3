/*
 * Lists the shape files in a program folder, derives where each one's preview bitmap lies and
 * turns a file's pan/tilt steps into points of the preview square. The overloads without a folder
 * take it from the shell and pass it to those that accept one. Nothing is kept between calls.
 */
#include "effects/shapePreview.h"

#include "platform/paths.h"
#include "platform/safeFile.h"
#include "shell/shapeFile.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace shapePreview {

namespace {
// The size of a file of the largest step count an Integer holds.
constexpr qint64 largestFile = 5 + 4 * qint64(std::numeric_limits<int16_t>::max());
} // namespace

QString shapesFolder() { return shapesFolder(shell().programFolder()); }

QString shapesFolder(const QString& programFolder) {
    return paths::realPath(programFolder + QStringLiteral("/Shapes"));
}

QStringList listShapeFiles() { return listShapeFilesIn(shapesFolder()); }

// QDir matches name filters without regard to case by default, and a folder that does not exist
// gives an empty list.
QStringList listShapeFilesIn(const QString& shapesFolder) {
    QDir dir(shapesFolder);
    dir.setNameFilters({QStringLiteral("*.ysh*")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

// Stricter than the listing: "a.ysh" and "a.YSH2" are listed but not drawable.
bool drawable(const QString& fileName) { return fileName.endsWith(QLatin1String(".YSH"), Qt::CaseSensitive); }

QString previewBitmapPath(const QString& fileName) { return previewBitmapPath(shell().programFolder(), fileName); }

// completeBaseName drops only the last suffix, so "My.Circle.YSH" becomes "My.Circle.bmp".
QString previewBitmapPath(const QString& programFolder, const QString& fileName) {
    return paths::realPath(programFolder + QStringLiteral("/Images\\Shapes\\") + QFileInfo(fileName).completeBaseName() +
                           QStringLiteral(".bmp"));
}

bool checkIfDirecotoryWasCreated() { return checkIfDirecotoryWasCreated(shell().programFolder()); }

bool checkIfDirecotoryWasCreated(const QString& programFolder) {
    const QStringList files = listShapeFilesIn(shapesFolder(programFolder));
    // The empty check must come first, because front() on an empty list is undefined.
    return !files.isEmpty() && QFileInfo::exists(previewBitmapPath(programFolder, files.front()));
}

// Fills steps only after the whole file has decoded; on failure the caller's vector keeps its old
// content. The size limit works out as 5 + 4 * 32767 = 131073 bytes.
bool loadPreviewShape(const QString& path, std::vector<Point>& steps, QString* why) {
    auto refuse = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile()) return refuse(QStringLiteral("The shape file is missing."));
    // A file larger than any step count allows is not read at all.
    if (info.size() > largestFile) return refuse(QStringLiteral("The shape file is too large."));
    QByteArray bytes;
    QString error;
    if (!safeFile::readWhole(path, bytes, &error)) return refuse(error);
    shapeFile::Shape shape;
    if (!shapeFile::decode(bytes, shape, why)) return false;
    std::vector<Point> read;
    read.reserve(shape.steps.size());
    for (const shapeFile::Step& s : shape.steps) read.push_back(placeOf(s.pan, s.tilt));
    steps = std::move(read);
    return true;
}

// Both axes are mirrored: pan 255 gives x 0, pan 55 gives 2000, and pan 300 gives -450, left of
// the square.
Point placeOf(int16_t pan, int16_t tilt) { return {(255 - int32_t(pan)) * 10, (255 - int32_t(tilt)) * 10}; }

} // namespace shapePreview
