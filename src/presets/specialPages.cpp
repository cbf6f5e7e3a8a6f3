/*
 * Works out the buttons of the palette window's pages for groups, files and live playbacks, and
 * reads or changes the step shift of a shape file. Each button builder first collects its entries
 * and then passes them to flowLayout, which alone decides the positions. No state is kept between
 * calls, so a changed window width means building or laying out again.
 */
#include "presets/specialPages.h"

#include "shell/shapeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace palettePage {

namespace {
// Same geometry as the preset pages (palettePage.h): the create-new label
// and the buttons' width.
constexpr int32_t firstLeft = 203, firstTop = 1065, width = 750, gap = 150, rowStep = 1050, rowStartLeft = 200;
} // namespace

// At width 5000 the limit is 3950: the lefts run 1103, 2003, 2903, 3803, and the next, 4703, wraps
// to left 200 and top 2115. A left equal to the limit stays in its row. Below 2150 every button
// starts a new row.
void flowLayout(std::vector<PageButton>& buttons, int32_t windowWidth) {
    int32_t prevLeft = firstLeft, prevTop = firstTop;
    for (PageButton& b : buttons) {
        b.left = prevLeft + width + gap;
        b.top = prevTop;
        if (windowWidth - rowStep < b.left) {
            b.top = prevTop + rowStep;
            b.left = rowStartLeft;
        }
        prevLeft = b.left;
        prevTop = b.top;
    }
}

std::vector<PageButton> groupButtons(const QStringList& groupNames, int32_t windowWidth) {
    std::vector<PageButton> out;
    for (int32_t g = 1; g <= 256 && g <= groupNames.size(); ++g) {
        const QString& name = groupNames[g - 1];
        // The number stays that of the group, not of the button: "Front", "", "Back" give buttons
        // 1 and 3.
        if (name.size() < 2) continue;
        PageButton b;
        b.number = g;
        b.caption = name;
        b.toolTip = name;
        out.push_back(b);
    }
    flowLayout(out, windowWidth);
    return out;
}

int32_t groupFrameColour(int32_t group, int32_t tickedGroup, bool shiftHeld, int32_t present) {
    // Shift keeps whatever colour is present, and the ticked group overrides both cases.
    int32_t colour = shiftHeld ? present : groupFrame;
    if (group == tickedGroup) colour = selectedGroupFrame;
    return colour;
}

std::vector<PageButton> fileButtons(const QString& folder, const QString& extension, const QString& relativeFolder,
                                    int32_t windowWidth) {
    std::vector<PageButton> out;
    const QDir dir(folder);
    // An empty path has to be caught here, because QDir would take it as the working directory and
    // list that.
    if (folder.isEmpty() || !dir.exists()) return out;
    const QStringList names =
        dir.entryList({QStringLiteral("*.") + extension}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The name filter ignores case on some file systems only.
        if (QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) != 0) continue;
        PageButton b;
        // Counted from the buttons kept, so skipped files leave no gaps.
        b.number = int32_t(out.size()) + 1;
        // Only the last extension is cut off: "Wave.2.ysh" gives "Wave.2".
        b.tag = QFileInfo(name).completeBaseName().trimmed();
        b.toolTip = relativeFolder + b.tag;
        b.caption = b.toolTip + QStringLiteral(".bmp");
        out.push_back(b);
    }
    flowLayout(out, windowWidth);
    return out;
}

std::vector<PageButton> liveButtons(const std::vector<clsLivePlayback>& live, int32_t windowWidth) {
    std::vector<PageButton> out;
    for (const clsLivePlayback& p : live) {
        PageButton b;
        b.number = p.myPlaybackNumber;
        b.tag = QString::number(p.myPlaybackNumber);
        b.caption = p.myPlaybackName;
        out.push_back(b);
    }
    flowLayout(out, windowWidth);
    return out;
}

std::optional<int32_t> shapeStepShift(const QString& shapePath, QString* error) {
    QFile f(shapePath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    shapeFile::Shape shape;
    if (!shapeFile::decode(f.readAll(), shape, error)) return std::nullopt;
    return shape.shiftSteps;
}

bool setShapeStepShift(const QString& shapePath, uint8_t shiftSteps, int16_t groupSize, QString* error) {
    QFile f(shapePath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    // Closed before the commit, as some platforms refuse to replace an open file.
    f.close();
    shapeFile::Shape shape;
    // The decoded shape is not used; decoding only proves the file whole before its end is
    // overwritten.
    if (!shapeFile::decode(bytes, shape, error)) return false; // a whole shape ends in these three bytes
    const qsizetype at = bytes.size() - 3;
    bytes[at] = char(shiftSteps);
    // Low byte first: a group size of 300 (0x012C) is stored as 0x2C, 0x01. The unsigned cast
    // keeps the bits of a negative size.
    bytes[at + 1] = char(uint16_t(groupSize) & 0xFF);
    bytes[at + 2] = char(uint16_t(groupSize) >> 8);
    QSaveFile out(shapePath);
    // The checks stop at the first failure, so a short write is never committed and the temporary
    // file is discarded.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace palettePage
