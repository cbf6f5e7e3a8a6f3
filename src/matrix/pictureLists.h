#pragma once
// The picture folders of the matrix effects (images/MatrixImages and
// images/MatrixGIFs under the program folder): their files as 50 x 50
// pictures, files dropped into them and files deleted from them. Files that
// are too large or cannot be decoded are skipped with a message and left
// where they are: they are the operator's.

#include "platform/fileStamp.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace pictureLists {

// Image files above this many bytes are refused.
constexpr qint64 maxImageBytes = 49999;
// Images declaring more pixels than this are refused before they are decoded.
constexpr int64_t maxImagePixels = 4096 * 4096;
// Files of the GIF folder are refused above animatedGif::maxFileBytes, and
// when the matrix's split would refuse them: their own blocks show they are
// no GIF, or too large or too many frames to keep (animatedGif::refusal), or
// their first frame cannot be decoded; only that frame is decoded.
enum class Kind { images, gifs };
constexpr int iconSize = 50;

QString imageFolder(const QString& programFolder);
QString gifFolder(const QString& programFolder);

struct Item {
    QString key; // the file name
    QImage picture; // 50 x 50
};

struct Loaded {
    std::vector<Item> items;
    QStringList messages; // one per file skipped, or the failure that ended the load
};

// What a listing of the GIF folder found for one file: its icon, or why it
// was left out. Kept by the window between listings, so a file unchanged
// since (FileStamp) is not read and decoded again.
struct Checked {
    FileStamp stamp;
    QImage icon;
    QString why;
};
using CheckedFiles = QHash<QString, Checked>; // by the file's path

// Creates the folder when missing, then reads its files in name order.
// `checked`, when given, answers for files unchanged since the last listing
// and is left holding the folder's files as they are now.
Loaded load(const QString& folder, Kind kind, CheckedFiles* checked = nullptr);

// Copies the first of the dropped files into the folder, replacing one of the
// same name. Answers the failure's description, or empty.
QString copyInto(const QStringList& dropped, const QString& folder);
// Deletes one file of the folder by its name. Answers the failure's
// description, or empty.
QString deleteFrom(const QString& folder, const QString& name);

} // namespace pictureLists
