#pragma once
// The few fields of a sequence file (.YSQ) that the button pages read: the
// home playback, fade-time and motion-fade flags of the first record, read
// through the sequence file format's own reader; nothing else of the file is
// looked at.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace sequenceHeader {

// Playback numbers a header may name; anything else means playback 1.
constexpr int32_t playbackLimit = 31999;

struct Header {
    bool ok = false;             // the first record could be read
    double storedPlayback = 0;   // the number text's value as stored
    int32_t playbackNumber = 1;  // storedPlayback when 1..playbackLimit, else 1
    bool useSequenceFadeTime = false;
    bool useMotionfade = false;
};

Header read(const QString& path);
// The same from the bytes of a whole file already read.
Header of(const QByteArray& bytes);

} // namespace sequenceHeader
