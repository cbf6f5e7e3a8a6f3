/*
 * Reads and writes one page's button positions, button groups and group rectangles in its settings
 * file. Single values pass through readNumber and put, which work on the file key by key;
 * writePositions instead loads the file once, changes many sections in memory and replaces it
 * whole. Groups live in sections named by their number, and loadGroups stops at the first empty
 * one, so shiftGroupSections closes the gap when a group goes. Readers of numeric keys may throw
 * NotANumber, which callers must expect.
 */
#include "shortcuts/pageSettings.h"

#include "platform/backgroundWork.h"
#include "platform/paths.h"
#include "platform/privateProfile.h"
#include "platform/safeFile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/shell.h"
#include "shortcuts/shortcutFiles.h"

#include <QFileInfo>
#include <cmath>

namespace pageSettings {

namespace {

QString file(const QString& page) { return shortcutFiles::pageSettingsFile(page); }

// The file is hand-editable: a number past what its use can hold (x=1e300,
// color=1e20) reads as 0, as if it were not there, rather than being cast
// out of range.
constexpr double coordinateLimit = 1e7; // twips; far beyond any screen
// The largest int32_t, which a double holds exactly, so whatever passes this limit can be cast
// without overflow.
constexpr double integerLimit = 2147483647.0;

double readNumber(const QString& page, const QString& section, const QString& key, const QString& fallback,
                  double limit = coordinateLimit) {
    const QString text = miscGlobalFunctions::readIniValue(file(page), section, key, fallback);
    // Text that is no number at all is an error its caller reports; a number
    // too large for its use (inf included) reads as not stored.
    bool ok = false;
    // Parsed in the C locale whatever the system's: "12.5" is a number, "12,5" is not and throws
    // below.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw NotANumber(QStringLiteral("Type mismatch: [%1] %2=%3 in the page settings of \"%4\"")
                             .arg(section, key, text, page));
    return std::isfinite(v) && std::fabs(v) <= limit ? v : 0.0;
}

// Needs the wider limit because colours outgrow the coordinate one: 16777215 would otherwise read
// as 0. The cast drops any fraction, so 2.9 becomes 2.
int32_t readInteger(const QString& page, const QString& section, const QString& key) {
    return int32_t(readNumber(page, section, key, QStringLiteral("0"), integerLimit));
}

void put(const QString& page, const QString& section, const QString& key, const QString& value) {
    miscGlobalFunctions::writeIniValue(file(page), section, key, value);
}

// Ten significant digits keep any coordinate under the limit out of exponent form: 1440.0 is
// written as "1440".
QString numberText(double v) { return QString::number(v, 'g', 10); }

} // namespace

// Both numbers are read before x or y is assigned, so a NotANumber from either key leaves the
// caller's values as they were.
bool readButtonPosition(const QString& page, const QString& name, float& x, float& y) {
    const double storedY = readNumber(page, name, QStringLiteral("y"), QStringLiteral("0"));
    const double storedX = readNumber(page, name, QStringLiteral("x"), QStringLiteral("0"));
    // Only the pair 0, 0 means "not stored"; x=0 with y=300 is a valid place at the top edge.
    if (storedX == 0 && storedY == 0) return false;
    x = float(storedX);
    y = float(storedY);
    return true;
}

// A group of -1 keeps the group already in the file, while 0 is written and so takes the button
// out of its group.
void writePosition(const QString& page, const QString& name, float x, float y, int32_t group) {
    if (name.isEmpty()) return;
    put(page, name, QStringLiteral("x"), numberText(x));
    put(page, name, QStringLiteral("y"), numberText(y));
    if (group >= 0) writeGroup(page, name, group);
}

void writePositions(const QString& page, const std::vector<Place>& places) {
    if (places.empty()) return;
    // Resolved once, so that the load, the replacement and the later syncs all act on the same
    // path.
    const QString real = paths::realPath(file(page));
    privateProfile::Document d;
    if (!d.load(real)) return;
    for (const Place& p : places) {
        if (p.name.isEmpty()) continue;
        d.writeString(p.name, QStringLiteral("x"), numberText(p.x));
        d.writeString(p.name, QStringLiteral("y"), numberText(p.y));
        if (p.group >= 0) d.writeString(p.name, QStringLiteral("group"), QString::number(p.group));
    }
    // A sync on a busy disk can take seconds, and the refresh tick runs on
    // this thread: the places are renamed into the file at once (whole, as
    // any other write) and reach the disk from the worker.
    if (!safeFile::writeWholeUnsynced(real, d.bytes())) return;
    // The path is captured by value because the job can run after this function has returned. The
    // file is synced before its folder, whose entry carries the rename.
    const auto sync = [real](const std::atomic<bool>&) {
        safeFile::syncFile(real);
        safeFile::syncFolder(QFileInfo(real).absolutePath());
    };
    // Without a worker the sync runs here, and the caller waits for the disk.
    if (BackgroundWork* work = shell().backgroundWork()) work->post(sync);
    else sync(std::atomic<bool>{false});
}

void writeGroup(const QString& page, const QString& name, int32_t group) {
    if (name.isEmpty()) return;
    put(page, name, QStringLiteral("group"), QString::number(group));
}

void deletePagePosition(const QString& page, const QString& name) {
    if (name.isEmpty()) return;
    miscGlobalFunctions::writeIniValue(file(page), name, QStringLiteral("x"), std::nullopt);
    miscGlobalFunctions::writeIniValue(file(page), name, QStringLiteral("y"), std::nullopt);
    // No key and no value: the section itself goes, with the group and whatever else it held.
    miscGlobalFunctions::writeIniValue(file(page), name, std::nullopt, std::nullopt);
}

int32_t groupOfButtonOnPage(const QString& page, const QString& name) {
    const int32_t g = readInteger(page, name, QStringLiteral("group"));
    return g < 1 ? 0 : g;
}

// Here x is horizontal and is compared with left, whereas a button's stored x is its Top, so a
// stored position must be passed as (y, x).
int32_t groupAtPoint(const std::vector<GroupRect>& groups, float x, float y) {
    for (size_t i = 0; i < groups.size(); ++i) {
        const GroupRect& g = groups[i];
        // The right and bottom edges are excluded: left 100 with width 50 holds 100 but not 150,
        // so groups standing side by side never both claim their shared edge.
        if (g.left <= x && x < g.left + g.width && g.top <= y && y < g.top + g.height) return int32_t(i) + 1;
    }
    return 0;
}

float snapCoordinate(float value, float step) {
    // The step becomes whole twips: 0.04 inch is 57.6, rounded to 58. A step that rounds to 0 or
    // less turns snapping off.
    const int64_t g = std::llround(double(step) * 1440.0);
    if (g <= 0) return value;
    const int64_t whole = int64_t(std::nearbyint(value));
    // C++ keeps the sign of the dividend in %, so g is added to bring the remainder into 0 to g -
    // 1: for -10 and 58 it is 48.
    const int64_t r = ((whole % g) + g) % g;
    const int64_t q = int64_t(std::floor(double(value) / double(g)));
    // With g = 58, 80 leaves 22 and goes down to 58, while 100 leaves 42 and goes up to 116. For
    // -10, q is -1 and the result is 0.
    return float(r * 2 < g ? g * q : g * (q + 1));
}

std::vector<GroupRect> loadGroups(const QString& page) {
    std::vector<GroupRect> groups;
    for (int i = 1; i <= maxGroups; ++i) {
        const QString s = QString::number(i);
        GroupRect g;
        g.top = readNumber(page, s, QStringLiteral("top"), QStringLiteral("0"));
        g.left = readNumber(page, s, QStringLiteral("left"), QStringLiteral("0"));
        g.width = readNumber(page, s, QStringLiteral("width"), QStringLiteral("0"));
        g.height = readNumber(page, s, QStringLiteral("height"), QStringLiteral("0"));
        // Stopping at the first empty section keeps index i equal to section i + 1, which
        // groupAtPoint relies on for its result. Sections past a gap are not loaded.
        if (g.top + g.left + g.width + g.height <= 0) break;
        g.color = readInteger(page, s, QStringLiteral("color"));
        g.name = miscGlobalFunctions::readIniValue(file(page), s, QStringLiteral("name"), QString());
        groups.push_back(g);
    }
    return groups;
}

void saveGroupRect(const QString& page, int32_t group, const GroupRect& rect, bool withColor, bool withName) {
    if (group < 1) return;
    const QString s = QString::number(group);
    put(page, s, QStringLiteral("top"), numberText(rect.top));
    put(page, s, QStringLiteral("left"), numberText(rect.left));
    put(page, s, QStringLiteral("width"), numberText(rect.width));
    put(page, s, QStringLiteral("height"), numberText(rect.height));
    if (withColor) put(page, s, QStringLiteral("color"), QString::number(rect.color));
    if (withName) put(page, s, QStringLiteral("name"), rect.name);
}

// All sections are read before any is written, so a NotANumber in one of them leaves the file
// unchanged.
void shiftGroupSections(const QString& page, int32_t n) {
    // Sections 1..11 are read: a hand-made eleventh still moves down.
    std::vector<GroupRect> all(12);
    for (int i = 1; i <= 11; ++i) {
        const QString s = QString::number(i);
        GroupRect& g = all[size_t(i)];
        g.top = readNumber(page, s, QStringLiteral("top"), QStringLiteral("0"));
        g.left = readNumber(page, s, QStringLiteral("left"), QStringLiteral("0"));
        g.width = readNumber(page, s, QStringLiteral("width"), QStringLiteral("0"));
        g.height = readNumber(page, s, QStringLiteral("height"), QStringLiteral("0"));
        g.color = readInteger(page, s, QStringLiteral("color"));
        g.name = miscGlobalFunctions::readIniValue(file(page), s, QStringLiteral("name"), QStringLiteral("none"));
    }
    int32_t last = 0;
    // With groups 1 to 5 and n = 3, section 4 is written into 3 and 5 into 4; section 6 is empty,
    // so last becomes 5 and that section is removed.
    for (int i = n + 1; i <= 11; ++i) {
        const GroupRect& g = all[size_t(i)];
        if (g.left + g.top + g.width > 0) {
            saveGroupRect(page, i - 1, g, true, true);
        } else {
            last = i - 1;
            break;
        }
    }
    if (last < 1) return;
    const QString s = QString::number(last);
    for (const char* key : {"top", "left", "width", "height", "color", "name"})
        miscGlobalFunctions::writeIniValue(file(page), s, QString::fromLatin1(key), std::nullopt);
    miscGlobalFunctions::writeIniValue(file(page), s, std::nullopt, std::nullopt);
}

} // namespace pageSettings
