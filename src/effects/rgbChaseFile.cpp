#include "effects/rgbChaseFile.h"

#include "platform/byteRecord.h"

#include <algorithm>

namespace rgbChaseFile {

namespace {
constexpr int recordSize = 32;
}

QByteArray encode(const Profile& profile) {
    ByteWriter w;
    const int32_t n = int32_t(profile.colours.size());
    for (int32_t colour : profile.colours) {
        w.fill(12, '\0');
        w.i32(colour);
        w.i32(profile.steps);
        w.i32(profile.phaseOffset);
        w.i32(profile.fixtureOffset);
        w.i32(n);
    }
    return w.bytes();
}

bool decode(const QByteArray& bytes, Profile& out, QString* why) {
    if (bytes.isEmpty()) {
        // An empty list is saved as no record: the list empties, the rest stays.
        out.colours.clear();
        return true;
    }
    const qsizetype whole = bytes.size() / recordSize;
    // The first record's count is only believed as far as the file reaches.
    const int64_t n = whole < 1 ? 0 : std::min<int64_t>(ByteReader(bytes, 28).i32(), whole);
    if (n < 1) {
        if (why) *why = QStringLiteral("the file holds no whole colour record");
        return false;
    }
    Profile p;
    for (int64_t k = 0; k < n; ++k) {
        ByteReader r(bytes, qsizetype(k * recordSize + 12));
        p.colours.push_back(r.i32());
        p.steps = r.i32();
        p.phaseOffset = r.i32();
        p.fixtureOffset = r.i32();
    }
    // The chase is sized by the steps and rotated by the phase offset: a count
    // no playback can hold, or a rotation backwards, is not a chase we wrote.
    if (p.steps > maxSteps) {
        if (why) *why = QStringLiteral("the file asks for %1 steps; a chase has at most %2").arg(p.steps).arg(maxSteps);
        return false;
    }
    if (p.phaseOffset < 0) {
        if (why) *why = QStringLiteral("the file holds a negative phase offset (%1)").arg(p.phaseOffset);
        return false;
    }
    out = std::move(p);
    return true;
}

} // namespace rgbChaseFile
