/*
 * Reduces a sequence file's first record to a small Header, with read and of differing just in
 * where the record comes from; an incomplete record leaves ok false.
 */
#include "shortcuts/sequenceHeader.h"

#include "playback/sequenceFile.h"

#include <cmath>

namespace sequenceHeader {

namespace {

Header fromFirstRecord(const sequenceFile::FirstRecord& first) {
    Header h;
    if (!first.complete) return h;
    h.useSequenceFadeTime = first.useSequenceFadeTime;
    h.useMotionfade = first.useMotionfade;
    h.storedPlayback = first.storedPlayback;
    // Testing the range before the cast keeps NaN and huge values out of int32_t: 2.7 gives 2, 0.5
    // leaves 1.
    if (h.storedPlayback >= 1 && h.storedPlayback <= playbackLimit) h.playbackNumber = int32_t(std::floor(h.storedPlayback));
    h.ok = true;
    return h;
}

} // namespace

Header read(const QString& path) { return fromFirstRecord(sequenceFile::readFirstRecord(path)); }

Header of(const QByteArray& bytes) { return fromFirstRecord(sequenceFile::firstRecordOf(bytes)); }

} // namespace sequenceHeader
