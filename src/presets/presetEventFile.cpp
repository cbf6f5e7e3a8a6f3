/*
 * Converts preset events to and from fixed-size binary records, and colour numbers to and from
 * their red, green and blue parts. Writing and reading walk the same fields in the same order, so
 * the two must change together. The shape numbers travel as one comma-separated text inside the
 * record, built by shapeText and split again by decode.
 */
#include "presets/presetEventFile.h"

#include "platform/byteRecord.h"
#include "shell/libParsePath.h"
#include "shell/numberText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace presetEventFile {
namespace {

// With the two 4-byte numbers after the name these widths add up to recordBytes: 32 + 1024 + 128 +
// 8 + 128 + 64 + 32 = 1416.
constexpr int typeWidth = 32, fixturesWidth = 1024, nameWidth = 128, shapeWidth = 128, activeWidth = 64, spareWidth = 32;

QString trimmedBlanks(const QString& text) { return numberText::trimBlanks(text); }

int32_t wholeField(const QString& field) {
    const double v = std::nearbyint(numberText::leadingValue(field));
    if (!std::isfinite(v)) return 0;
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined.
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Seven significant digits: 1234.5 stays "1234.5" and 80 becomes "80".
QString floatText(float v) { return QString::number(double(v), 'g', 7); }

// A number held to what a float holds: one beyond it would be written back as
// "inf", which reads as 0 (a saved event would not read back as it was).
float floatField(const QString& field) {
    constexpr double largest = std::numeric_limits<float>::max();
    return float(std::clamp(numberText::leadingValue(field), -largest, largest));
}

} // namespace

// The order here is the one decode indexes as fields 0 to 8. The text always fits its 128
// characters: seven integers take at most 84 with their commas and two floats at most 28.
QString shapeText(const clsEvent& e) {
    QString t;
    for (const int32_t n : {e.xCenter, e.yCenter, e.shapeOffset, e.shapeDirection, e.shapeSpeed, e.theXSize, e.theYSize})
        t += QString::number(n) + QLatin1Char(',');
    t += floatText(e.shortcutLeft) + QLatin1Char(',') + floatText(e.shortcutTop) + QLatin1Char(',');
    return t;
}

QByteArray encode(const EventCollection& events, int32_t stepCount) {
    QByteArray out;
    out.reserve(qsizetype(events.size()) * recordBytes);
    ByteWriter w(&out);
    const int32_t count = int32_t(events.size());
    for (const clsEvent& e : events) {
        w.fixedText(e.eventType, typeWidth);
        w.fixedText(e.eventFixtureNumbers, fixturesWidth);
        w.fixedText(e.eventName, nameWidth);
        // With stepCount 3, step 5 is written as 3 and step 2 stays 2.
        w.i32(e.eventStepNumber > stepCount || stepCount < 1 ? stepCount : e.eventStepNumber);
        w.i32(count);
        w.fixedText(shapeText(e), shapeWidth);
        w.fixedText(QStringLiteral("1"), activeWidth);
        w.fill(spareWidth, '\0');
    }
    return out;
}

EventCollection decode(const QByteArray& bytes) {
    EventCollection events;
    if (bytes.size() < recordBytes) return events;
    // Jumps to the count in the first record, at byte 32 + 1024 + 128 + 4 = 1188, just past the
    // step number.
    ByteReader first(bytes, typeWidth + fixturesWidth + nameWidth + 4);
    const qsizetype stored = first.i32();
    // A stored count of 10 in a 3000-byte file gives 2, the whole records that fit; a negative
    // count gives 0.
    const qsizetype n = std::clamp<qsizetype>(stored, 0, bytes.size() / recordBytes);
    events.reserve(size_t(n));
    ByteReader r(bytes);
    for (qsizetype i = 0; i < n; ++i) {
        clsEvent e;
        e.eventType = trimmedBlanks(r.fixedText(typeWidth));
        e.eventFixtureNumbers = trimmedBlanks(r.fixedText(fixturesWidth));
        e.eventName = trimmedBlanks(r.fixedText(nameWidth));
        e.eventStepNumber = r.i32();
        // The record's own count is not used, but it must be read to bring the reader to the shape
        // text.
        r.i32();
        const QStringList f = r.fixedText(shapeWidth).split(QLatin1Char(','));
        // A shape text with fewer commas than expected yields empty fields instead of an index
        // past the list.
        auto field = [&](int k) { return k < f.size() ? f[k] : QString(); };
        e.xCenter = wholeField(field(0));
        e.yCenter = wholeField(field(1));
        e.shapeOffset = wholeField(field(2));
        e.shapeDirection = wholeField(field(3));
        e.shapeSpeed = wholeField(field(4));
        e.theXSize = wholeField(field(5));
        e.theYSize = wholeField(field(6));
        e.shortcutLeft = floatField(field(7));
        e.shortcutTop = floatField(field(8));
        // An inactive record is still read to its end, so the next one starts at the right byte.
        const bool active = trimmedBlanks(r.fixedText(activeWidth)) == QLatin1String("1");
        r.skip(spareWidth);
        if (!r.ok()) break;
        if (active) events.push_back(std::move(e));
    }
    return events;
}

QString eventFilePath(const QString& path) { return libParsePath::ParsePath(path, 7) + QStringLiteral(".UQF"); }

} // namespace presetEventFile

namespace presetColours {

QString colortorgb(int32_t color) {
    // 33023 gives red 255, green 128 and blue 0.
    const int32_t red = color & 255, green = (color / 256) & 255, blue = (color / 65536) & 255;
    return QStringLiteral("%1,%2,%3").arg(red).arg(green).arg(blue);
}

// Inverse of colortorgb for byte values: 255, 128, 0 gives 255 + 32768 = 33023. The highest
// result, 16777215, fits the type.
int32_t rgbtocolor(uint8_t red, uint8_t green, uint8_t blue) { return red + 256 * green + 65536 * blue; }

} // namespace presetColours
