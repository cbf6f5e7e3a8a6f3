/*
 * Turns a lighting sequence in memory into a run of 608-byte records and back. encode walks
 * universe by universe through one reused record buffer, so a field keeps its last value until it
 * is overwritten. decode first proves the step and universe counts against the file length and the
 * trailer, then sizes the data and reads the records in the order encode wrote them. Lighter
 * readers take the playback number and two flags from the first record alone. rewriteTriggerText
 * patches one field inside the raw bytes, using decode as its check.
 */
#include "playback/sequenceFile.h"

#include "platform/byteRecord.h"
#include "platform/safeFile.h"
#include "platform/text1252.h"
#include "shell/numberText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace sequenceFile {

namespace {

// A reusable 608-byte record buffer written field by field, as the save
// keeps one channel record and changes only the fields each record needs.
class RecordBuffer {
public:
    RecordBuffer() : buf(recordSize, '\0') {}
    void i16(int offset, int16_t v) { put(offset, [&](ByteWriter& w) { w.i16(v); }); }
    void i32(int offset, int32_t v) { put(offset, [&](ByteWriter& w) { w.i32(v); }); }
    void f32(int offset, float v) { put(offset, [&](ByteWriter& w) { w.f32(v); }); }
    void text(int offset, const QString& t, int width) { put(offset, [&](ByteWriter& w) { w.fixedText(t, width); }); }
    // The pointer must lead to at least 512 readable bytes; no length is checked here.
    void channels(const char* bytes) { std::memcpy(buf.data(), bytes, channelsPerUniverse); }
    void zeroChannels() { std::memset(buf.data(), 0, channelsPerUniverse); }
    const QByteArray& bytes() const { return buf; }

private:
    // The value goes through ByteWriter into a scratch array, then over its place in the buffer,
    // leaving the neighbouring fields alone. Nothing checks the bounds, so offset plus width must
    // stay within 608; the number text at 578 with its 30 characters ends exactly there.
    template <typename F> void put(int offset, F write) {
        QByteArray field;
        ByteWriter w(&field);
        write(w);
        std::memcpy(buf.data() + offset, field.constData(), size_t(field.size()));
    }
    QByteArray buf;
};

// Records count from 0. Near or past the end, mid returns a shorter or empty array, which is why
// decode compares counts with the file length before it asks for a record.
QByteArray record(const QByteArray& file, int64_t index) { return file.mid(qsizetype(index * recordSize), recordSize); }

int16_t i16At(const QByteArray& rec, int offset) {
    ByteReader r(rec, offset);
    return r.i16();
}
int32_t i32At(const QByteArray& rec, int offset) {
    ByteReader r(rec, offset);
    return r.i32();
}
float f32At(const QByteArray& rec, int offset) {
    ByteReader r(rec, offset);
    return r.f32();
}
QString textAt(const QByteArray& rec, int offset, int width) {
    ByteReader r(rec, offset);
    return r.fixedText(width);
}

// Returns false so that a caller can report and leave in one statement; a null reason is accepted.
bool fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

} // namespace

// Both counts must not be negative, since they are cast to size_t. The step arrays start out
// sharing one zeroed block and separate when decode first writes through data().
SequenceFileData SequenceFileData::sized(int32_t universes, int32_t steps) {
    SequenceFileData d;
    d.universes = universes;
    d.stepCount = steps;
    d.levels.assign(size_t(steps), QByteArray(qsizetype(universes) * channelsPerUniverse, '\0'));
    d.masks.assign(size_t(universes), MaskRecord{});
    d.steps.assign(size_t(steps), StepRecord{});
    return d;
}

QByteArray encode(const SequenceFileData& data) {
    const int32_t U = data.universes;
    const int32_t N = data.stepCount;
    QByteArray out;
    out.reserve(qsizetype(recordCount(U, N) * recordSize));

    RecordBuffer a;
    // Flags are stored as 16-bit -1 or 0. This one survives only up to the first mask record,
    // which reuses the same offset for its own fade flag, so decode has to take it from record 0.
    a.i16(at::flag, data.useSequenceFadeTime ? -1 : 0);
    a.i16(at::motionFade, data.useMotionfade ? -1 : 0);
    a.text(at::numberText, data.playbackText, numberTextWidth);
    // Scene records ahead of the first mask carry 0 here. From that mask onwards the buffer holds
    // U, and decode reads the count there, at record N.
    a.i32(at::universes, 0);

    // The file is ordered by universe and then step, while levels is ordered by step, so each
    // scene record copies one 512-byte slice out of a step's array.
    for (int32_t u = 0; u < U; ++u) {
        for (int32_t j = 0; j < N; ++j) {
            const StepRecord& step = data.steps[size_t(j)];
            a.i16(at::stepCount, int16_t(N));
            a.channels(data.levels[size_t(j)].constData() + qsizetype(u) * channelsPerUniverse);
            // Needed from the second universe on, because the preceding mask record left its own
            // kind in the buffer.
            a.i16(at::kind, 0);
            a.text(at::name, step.name, stepNameWidth);
            a.f32(at::spareTime, step.spareTime);
            out.append(a.bytes());
        }
        const MaskRecord& mask = data.masks[size_t(u)];
        a.i16(at::stepCount, int16_t(N));
        a.channels(mask.bytes.constData());
        a.i16(at::kind, mask.kind);
        a.i16(at::flag, mask.fadeFromCurrentScene ? -1 : 0);
        a.f32(at::spareTime, mask.fadeFromCurrentFadeUpTime);
        a.text(at::name, mask.fadeFromCurrentFadeDownText, stepNameWidth);
        a.text(at::numberText, mask.triggerText, numberTextWidth);
        a.i32(at::universes, U);
        out.append(a.bytes());
        // Clears the mask levels but keeps the other fields. After the last universe this leaves
        // the buffer ready to serve as the trailer.
        a.zeroChannels();
    }

    // The fields must add up to 608 bytes: 36 up to and including waitForGo, 12 for the marker, 48
    // of filler and 512 for the command. decode reads them in this same order.
    for (const StepRecord& step : data.steps) {
        ByteWriter w(&out);
        w.f32(step.fadeUp);
        w.f32(step.fadeDown);
        w.f32(step.delayUp);
        w.f32(step.delayDown);
        w.f32(step.follow);
        w.fill(4, '\0');
        w.i32(step.nextScene);
        w.i16(-1);
        w.fill(4, '\0');
        w.truth(step.waitForGo);
        if (step.hasMarker)
            w.fixedText(QString::fromLatin1(marker), 12);
        else
            w.fill(12, '\0');
        w.fill(18 + 18 + 12, '\0');
        w.fixedText(step.command, commandWidth);
    }

    out.append(a.bytes()); // trailer: the last mask record, channels zeroed
    return out;
}

bool decode(const QByteArray& bytes, SequenceFileData& data, QString* reason) {
    if (bytes.isEmpty()) return fail(reason, QStringLiteral("the file is empty"));
    if (bytes.size() % recordSize != 0)
        return fail(reason, QStringLiteral("the file length %1 is not a whole number of %2-byte records")
                                .arg(bytes.size()).arg(recordSize));
    const int64_t records = bytes.size() / recordSize;
    const QByteArray first = record(bytes, 0);
    const int32_t N = i16At(first, at::stepCount);
    if (N < 0) return fail(reason, QStringLiteral("the step count %1 is negative").arg(N));
    // The smallest file has N scene records or more, a mask and a trailer, so passing this test
    // guarantees that record N exists.
    if (N + 2 > records) return fail(reason, QStringLiteral("the file is too short for %1 steps").arg(N));

    const QByteArray firstMask = record(bytes, N);
    const int32_t U = i32At(firstMask, at::universes);
    if (U < 1) return fail(reason, QStringLiteral("the universe count %1 is not valid").arg(U));
    if (i16At(firstMask, at::stepCount) != N)
        return fail(reason, QStringLiteral("the step counts of the records do not agree"));
    // For 2 universes and 3 steps the need is 2 * 4 + 3 + 1 = 12 records. Testing this before
    // sized keeps a false count in the file from causing a huge allocation.
    if (recordCount(U, N) > records)
        return fail(reason, QStringLiteral("the file holds %1 records, fewer than the %2 that %3 universes and %4 steps need")
                                .arg(records).arg(recordCount(U, N)).arg(U).arg(N));
    // Located by the counts, not from the end of the file, so that surplus records do not shift
    // it.
    const QByteArray trailer = record(bytes, recordCount(U, N) - 1);
    if (i32At(trailer, at::universes) != U || i16At(trailer, at::stepCount) != N)
        return fail(reason, QStringLiteral("the trailer does not match the universe and step counts"));

    SequenceFileData d = SequenceFileData::sized(U, N);
    d.useSequenceFadeTime = i16At(first, at::flag) == -1;
    d.useMotionfade = i16At(first, at::motionFade) == -1;
    d.playbackText = textAt(first, at::numberText, numberTextWidth);

    int64_t index = 0;
    for (int32_t u = 0; u < U; ++u) {
        for (int32_t j = 0; j < N; ++j) {
            const QByteArray rec = record(bytes, index++);
            std::memcpy(d.levels[size_t(j)].data() + qsizetype(u) * channelsPerUniverse, rec.constData(), channelsPerUniverse);
            // Every universe repeats the step's name and spare time; the last read wins.
            d.steps[size_t(j)].name = textAt(rec, at::name, stepNameWidth);
            d.steps[size_t(j)].spareTime = f32At(rec, at::spareTime);
        }
        const QByteArray rec = record(bytes, index++);
        MaskRecord& mask = d.masks[size_t(u)];
        mask.bytes = rec.left(channelsPerUniverse);
        mask.kind = i16At(rec, at::kind);
        mask.fadeFromCurrentScene = i16At(rec, at::flag) == -1;
        mask.fadeFromCurrentFadeUpTime = f32At(rec, at::spareTime);
        mask.fadeFromCurrentFadeDownText = textAt(rec, at::name, stepNameWidth);
        mask.triggerText = textAt(rec, at::numberText, numberTextWidth);
    }
    for (int32_t j = 0; j < N; ++j) {
        const QByteArray rec = record(bytes, index++);
        ByteReader r(rec);
        StepRecord& step = d.steps[size_t(j)];
        step.fadeUp = r.f32();
        step.fadeDown = r.f32();
        step.delayUp = r.f32();
        step.delayDown = r.f32();
        step.follow = r.f32();
        r.skip(4);
        step.nextScene = r.i32();
        r.skip(2 + 4);
        step.waitForGo = r.i16() == -1;
        step.hasMarker = r.raw(12) == QByteArray(marker);
        r.skip(18 + 18 + 12);
        step.command = r.fixedText(commandWidth);
    }
    // Everything was built in a local object, so the caller's data changes only once all checks
    // have passed.
    data = std::move(d);
    return true;
}

// A positive number gets a blank where a negative one has its minus sign: 3 gives " 3", -2 gives
// "-2".
QString playbackNumberText(int32_t playback) {
    if (playback == 0) return QStringLiteral("0");
    return playback > 0 ? QStringLiteral(" %1").arg(playback) : QString::number(playback);
}

int32_t triggerFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true")) return 1;
    if (t == QLatin1String("false")) return 0;
    const double v = std::nearbyint(numberText::leadingValue(t)); // default rounding mode: halves to even
    // Checked before the cast, because converting an out-of-range double to int32_t is undefined.
    // Such values give trigger 0.
    if (v > 2147483647.0 || v < -2147483648.0) return 0;
    return int32_t(v);
}

namespace {
// The fraction is cut off, so 7.9 still gives 7, while 8 or a negative number falls back to 1.
int32_t homePlayback(const FirstRecord& first) {
    const double v = first.storedPlayback;
    return v > 0 && v < 8 ? int32_t(v) : 1;
}
} // namespace

FirstRecord readFirstRecord(const QString& path) {
    FirstRecord out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    return firstRecordOf(file.read(recordSize));
}

FirstRecord firstRecordOf(const QByteArray& bytes) {
    FirstRecord out;
    out.opened = true;
    const QByteArray first = bytes.left(recordSize);
    out.complete = first.size() == recordSize;
    // One reader serves both flags because motionFade at 572 directly follows the two bytes of
    // flag at 570.
    ByteReader r(first, at::flag);
    out.useSequenceFadeTime = r.i16() != 0;
    out.useMotionfade = r.i16() != 0;
    out.storedPlayback = numberText::leadingValue(textAt(first, at::numberText, numberTextWidth));
    return out;
}

// A result of 0 also covers a file that exists but cannot be opened; one that opens with an
// out-of-range number gives 1 instead.
int32_t readSequenceHeader(const QString& sequenceFile) {
    if (sequenceFile.isEmpty() || sequenceFile == QLatin1String("*.YSQ")) return 0;
    if (!QFileInfo(sequenceFile).isFile()) return 0;
    const FirstRecord first = readFirstRecord(sequenceFile);
    if (!first.opened) return 0;
    return homePlayback(first);
}

int32_t sequenceHeaderOf(const QByteArray& bytes) { return homePlayback(firstRecordOf(bytes)); }

bool readFile(const QString& path, QByteArray& bytes, int64_t maxUniverses, QString* reason) {
    // A limit below one universe is raised to one, which allows 65536 records or 39845888 bytes.
    const int64_t limit = largestFileBytes(std::max<int64_t>(maxUniverses, 1));
    // A missing file reports size 0 and passes the limit, leaving readWhole to supply the error.
    const int64_t size = QFileInfo(path).size();
    if (size > limit)
        return fail(reason, QStringLiteral("the file is %1 bytes long, more than a sequence of %2 universes can be (%3 bytes)")
                                .arg(size).arg(std::max<int64_t>(maxUniverses, 1)).arg(limit));
    QString error;
    if (!safeFile::readWhole(path, bytes, &error)) return fail(reason, error);
    return true;
}

bool rewriteTriggerText(const QString& path, const QString& triggerText, int64_t maxUniverses, QString* reason) {
    QByteArray bytes;
    if (!readFile(path, bytes, maxUniverses, reason)) return false;
    QString error;
    SequenceFileData data;
    if (!decode(bytes, data, reason)) return false;
    // With 2 universes and 3 steps this is record 7, so the text starts at byte 7 * 608 + 578 =
    // 4834.
    const int64_t lastMask = int64_t(data.universes) * (data.stepCount + 1) - 1;
    QByteArray field;
    ByteWriter w(&field);
    w.fixedText(triggerText, numberTextWidth);
    // Patching the raw bytes instead of encoding again preserves what decode skips, such as filler
    // and surplus records. The field must be exactly 30 bytes, or every later record would shift.
    bytes.replace(qsizetype(lastMask * recordSize + at::numberText), numberTextWidth, field);
    if (!safeFile::writeWhole(path, bytes, &error)) return fail(reason, error);
    return true;
}

} // namespace sequenceFile
