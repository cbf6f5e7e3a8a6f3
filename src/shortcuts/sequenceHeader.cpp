#include "shortcuts/sequenceHeader.h"

#include "playback/sequenceFile.h"

#include <cmath>

namespace sequenceHeader {

Header read(const QString& path) {
    Header h;
    const sequenceFile::FirstRecord first = sequenceFile::readFirstRecord(path);
    if (!first.complete) return h;
    h.useSequenceFadeTime = first.useSequenceFadeTime;
    h.useMotionfade = first.useMotionfade;
    h.storedPlayback = first.storedPlayback;
    if (h.storedPlayback >= 1 && h.storedPlayback <= playbackLimit) h.playbackNumber = int32_t(std::floor(h.storedPlayback));
    h.ok = true;
    return h;
}

} // namespace sequenceHeader
