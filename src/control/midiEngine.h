#pragma once
// The MIDI engine's own arithmetic: packing short messages, the channel
// code texts the receivers compare, MIDI time code from quarter frames and
// the repeat filter for controller values. No ports here; ControlEngine
// owns them.

#include <QString>
#include <cstdint>

struct MidiMessage;

namespace midiEngine {

// status + data1 x 256 + data2 x 65536, the packed short message.
uint32_t packShortMessage(int32_t data2, int32_t data1, int32_t status);

// A short message as the receivers see it: note (first data byte), channel
// code (status byte - 143: "1" note on channel 1, "-15" note off on channel
// 1, "33" controller on channel 1) and velocity (second data byte).
struct NoteTexts {
    QString note, channel, velocity;
};
NoteTexts decode(const MidiMessage& m);

// The whole number a received or stored text leads with, rounded half to
// even and held to 32 bits (0 when the text has none).
int32_t wholeNumber(const QString& text);

// The rate names of MIDI time code, by the two rate bits.
QString rateName(int rate);

// MIDI time code from quarter-frame messages (F1, 0ttt vvvv): eight in a
// row give frames, seconds, minutes and hours, low nibble first. A break in
// the sequence resets the decoder; every whole cycle names the rate.
class TimeCodeDecoder {
public:
    // One quarter frame's data byte.
    void decodeMtcQuarterFrame(uint8_t data);
    // hh:mm:ss.ff, each at least two digits.
    QString showTimecode() const;
    QString midiTimecodeRate;
    int32_t timecodeHours = 0, timecodeMinutes = 0, timecodeSeconds = 0, timecodeFrames = 0;
    // Whether a whole cycle has been read (time and rate are known).
    bool seen = false;

private:
    int32_t expected = 0;  // the type expected next: 0, 16, ..., 112
    int32_t savedNibble = 0;
};

// Controller values repeated by the wing: one value sent again and again
// passes twice and is held back once, in turn; a changing value always passes.
class RepeatFilter {
public:
    bool midiValueChanged(const QString& valueText);

private:
    int32_t previous = 0;
    int32_t count = 0;
};

} // namespace midiEngine
