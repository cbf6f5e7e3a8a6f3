#pragma once
// The RGB chase profile (.YCP, folder RGB of the program folder): one
// 32-byte record per colour of the editor's list, no header. Each record:
// 12 reserved bytes (zero), the colour (red in the lowest byte), the number
// of steps, the phase offset, the fixture offset and the colour count n, all
// 32-bit little-endian. The thumbnail lives beside it in images\RGB.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace rgbChaseFile {

// The most steps a chase can use: a playback numbers its steps in 16 bits.
constexpr int32_t maxSteps = 32767;

struct Profile {
    std::vector<int32_t> colours;
    int32_t steps = 0;
    int32_t phaseOffset = 0;
    int32_t fixtureOffset = 0;
};

// The file's bytes: 32 x n, nothing for an empty list.
QByteArray encode(const Profile& profile);
// Reads min(the first record's count, whole records in the file) colours; the
// last record read gives the steps and offsets. An empty file (an empty list
// is saved so) empties out's colours and leaves the rest. False with a reason
// when the file holds no whole record with a count of 1 or more, or when the
// steps are more than a chase can use or the phase offset is negative (out
// is then left alone).
bool decode(const QByteArray& bytes, Profile& out, QString* why = nullptr);

} // namespace rgbChaseFile
