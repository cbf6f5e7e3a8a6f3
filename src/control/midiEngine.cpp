/*
 * Turns raw MIDI bytes and texts into values the receivers can compare, and keeps the state for
 * time code and repeated values. The free functions hold no state. TimeCodeDecoder needs its
 * quarter frames in order, and showTimecode prints the fields as they stand, even in the middle of
 * a cycle. RepeatFilter compares each value with the one before it, so the order of calls decides
 * the answer.
 */
#include "control/midiEngine.h"

#include "platform/midiPorts.h"
#include "shell/numberText.h"

#include <cmath>

namespace midiEngine {

uint32_t packShortMessage(int32_t data2, int32_t data1, int32_t status) {
    return uint32_t(status & 0xFF) + uint32_t(data1 & 0x7F) * 256u + uint32_t(data2 & 0x7F) * 65536u;
}

NoteTexts decode(const MidiMessage& m) {
    return {QString::number(m.data1), QString::number(int32_t(m.status) - 143), QString::number(m.data2)};
}

int32_t wholeNumber(const QString& text) {
    const double v = numberText::leadingValue(text);
    // The clamp comes before the cast because converting a double beyond the int32_t range is
    // undefined. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int32_t(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

QString rateName(int rate) {
    switch (rate & 3) {
    case 0: return QStringLiteral("SMPTE 24");
    case 1: return QStringLiteral("SMPTE 25");
    case 2: return QStringLiteral("SMPTE 30(Drop-Frame)");
    default: return QStringLiteral("SMPTE 30(Non-Drop)");
    }
}

void TimeCodeDecoder::decodeMtcQuarterFrame(uint8_t data) {
    const int32_t type = data & 0xF0;
    if (type > 0x70) return;
    const int32_t nibble = data & 0x0F;
    if (type != expected) {
        // The frame is dropped; decoding starts again with the next type 0.
        expected = 0;
        return;
    }
    switch (type) {
    case 0: savedNibble = nibble; break;
    case 16: timecodeFrames = nibble * 16 + savedNibble; break;
    case 32: savedNibble = nibble; break;
    case 48: timecodeSeconds = nibble * 16 + savedNibble; break;
    case 64: savedNibble = nibble; break;
    case 80: timecodeMinutes = nibble * 16 + savedNibble; break;
    case 96: savedNibble = nibble; break;
    default: {
        // Every whole cycle names the rate, also the first one of a stream
        // that was in step from its start.
        timecodeHours = (data & 1) * 16 + savedNibble;
        // Bits 1 and 2 carry the rate, bit 0 the high part of the hour: after low nibble 7, data
        // 0x73 gives hour 23 and SMPTE 25.
        midiTimecodeRate = rateName((data & 6) / 2);
        seen = true;
        expected = 0;
        return;
    }
    }
    expected = type + 16;
}

QString TimeCodeDecoder::showTimecode() const {
    auto two = [](int32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(timecodeHours) + QLatin1Char(':') + two(timecodeMinutes) + QLatin1Char(':') + two(timecodeSeconds) +
           QLatin1Char('.') + two(timecodeFrames);
}

bool RepeatFilter::midiValueChanged(const QString& valueText) {
    const double v = numberText::leadingValue(valueText);
    const int32_t value = wholeNumber(valueText);
    // Changing values raise the count too: after 10, 11, 12 a second 12 is held back at once,
    // while a fresh filter passes 64 twice and holds the third.
    if (v != double(previous) || count < 2) {
        previous = value;
        ++count;
        return true;
    }
    previous = value;
    count = 0;
    return false;
}

} // namespace midiEngine
