// The short messages taken from a port's bytes, the same check for every
// back end: what a device sends is looked at before a byte of it is used.

#include "platform/midiPorts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShortMidiMessage, takesAStatusAndExactlyItsDataBytesAndNothingElse) {
    using R = MidiRefusal;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        R why;
        MidiMessage m;
    };
    const Case cases[] = {
        {"a note", {0x90, 60, 100}, R::none, {0x90, 60, 100}},
        {"a program change, two bytes", {0xC3, 5}, R::none, {0xC3, 5, 0}},
        {"a time code quarter frame", {0xF1, 0x23}, R::none, {0xF1, 0x23, 0}},
        {"a timing clock, one byte", {0xF8}, R::none, {0xF8, 0, 0}},
        {"a tune request, one byte", {0xF6}, R::none, {0xF6, 0, 0}},
        // Cut off: no byte is made up (a lone 90 is no note-off for note 0).
        {"a lone note status", {0x90}, R::cutOff, {}},
        {"a note without its velocity", {0x90, 0x40}, R::cutOff, {}},
        {"a pitch bend without its second byte", {0xE0, 0x01}, R::cutOff, {}},
        {"a lone controller status", {0xB0}, R::cutOff, {}},
        {"a lone program change status", {0xC0}, R::cutOff, {}},
        {"a song position with one byte", {0xF2, 1}, R::cutOff, {}},
        {"a lone time code status", {0xF1}, R::cutOff, {}},
        // Running status and stray bytes: more than the status says.
        {"a note and a running-status note", {0x90, 60, 100, 61, 100}, R::strayData, {}},
        {"four bytes", {0x90, 60, 100, 1}, R::strayData, {}},
        {"a program change with a running-status one", {0xC3, 5, 6}, R::strayData, {}},
        {"a timing clock with a data byte", {0xF8, 1}, R::strayData, {}},
        {"a data byte where the status belongs", {60, 100}, R::strayData, {}},
        {"a lone data byte", {0x7F}, R::strayData, {}},
        {"a status byte where a data byte belongs", {0x90, 60, 0xB5}, R::strayData, {}},
        {"a real-time byte inside a program change", {0xC0, 0xF8}, R::strayData, {}},
        {"system exclusive", {0xF0, 0x7E, 0xF7}, R::systemExclusive, {}},
        {"a long system exclusive", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, R::systemExclusive, {}},
        {"the end of a system exclusive", {0xF7}, R::systemExclusive, {}},
        {"undefined F4", {0xF4}, R::undefinedStatus, {}},
        {"undefined F5", {0xF5}, R::undefinedStatus, {}},
        {"undefined F9", {0xF9}, R::undefinedStatus, {}},
        {"undefined FD", {0xFD}, R::undefinedStatus, {}},
        {"active sensing", {0xFE}, R::activeSensing, {}},
        {"no bytes", {}, R::empty, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes past the given size are never read: a marker sits there.
        std::vector<uint8_t> bytes = c.bytes;
        bytes.push_back(0x55);
        MidiMessage m{0xAA, 0xAA, 0xAA};
        R why = c.why == R::empty ? R::cutOff : R::empty; // any reason but the one expected
        const bool taken = shortMidiMessage(c.bytes.empty() ? nullptr : bytes.data(), c.bytes.size(), m, &why);
        EXPECT_EQ(taken, c.why == R::none);
        EXPECT_EQ(int(why), int(c.why));
        if (!taken) {
            EXPECT_EQ(m.status, 0xAA) << "nothing is handed out for bytes refused";
            continue;
        }
        EXPECT_EQ(m.status, c.m.status);
        EXPECT_EQ(m.data1, c.m.data1);
        EXPECT_EQ(m.data2, c.m.data2);
    }
    MidiMessage m;
    EXPECT_FALSE(shortMidiMessage(nullptr, 3, m)) << "no buffer";
}

// What goes out is a message a device reads as one, in its own bytes: a
// two-byte message sent with a third would be read as two messages.
TEST(MidiMessageLength, isTheMessagesOwnBytesAndNoneForWhatNoDeviceCouldRead) {
    struct Case {
        const char* what;
        MidiMessage m;
        size_t length;
    };
    const Case cases[] = {
        {"a note", {0x90, 60, 100}, 3},
        {"a controller", {0xB2, 7, 127}, 3},
        {"a program change", {0xC3, 5, 0}, 2},
        {"a program change with a stray third byte", {0xC3, 5, 99}, 2},
        {"channel pressure", {0xD0, 40, 0}, 2},
        {"a pitch bend", {0xE1, 0, 64}, 3},
        {"a time code quarter frame", {0xF1, 0x23, 0}, 2},
        {"a song position", {0xF2, 1, 2}, 3},
        {"a timing clock", {0xF8, 0, 0}, 1},
        {"a data byte where the status belongs", {0x45, 1, 1}, 0},
        {"no status at all", {0, 0, 0}, 0},
        {"system exclusive", {0xF0, 0x7E, 0}, 0},
        {"the end of a system exclusive", {0xF7, 0, 0}, 0},
        {"a status byte as the first data byte", {0x90, 0x80, 1}, 0},
        {"a status byte as the second data byte", {0xB0, 7, 200}, 0},
        {"a status byte as a program change's number", {0xC0, 0xF8, 0}, 0},
        // Undefined: no device reads them as a one-byte message.
        {"undefined F4", {0xF4, 0, 0}, 0},
        {"undefined F5", {0xF5, 0, 0}, 0},
        {"undefined F9", {0xF9, 0, 0}, 0},
        {"undefined FD", {0xFD, 0, 0}, 0},
        {"a tune request", {0xF6, 0, 0}, 1},
        {"a system reset", {0xFF, 0, 0}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(midiMessageLength(c.m), c.length) << c.what;
}

} // namespace

// An ALSA sequencer port's name ends in its address, which the console
// leaves out to find the device again at another address; a JACK port's
// name has none, and is kept whole.
TEST(WithoutSequencerAddress, isTheNameBeforeAnAlsaPortsAddressAndNothingForOneWithout) {
    const struct {
        const char* port;
        const char* device;
    } cases[] = {
        {"nanoKEY2:nanoKEY2 MIDI 1 24:0", "nanoKEY2:nanoKEY2 MIDI 1"},
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"Later Keys:keys", ""},           // JACK
        {"a2j:nanoKEY2 [24] (capture): nanoKEY2 MIDI 1", ""},
        {"Keys 24", ""},                   // no address after the space
        {"Keys 24:0:1", ""},
        {"Keys 24:x", ""},
        {"Keys :0", ""},
        {"Keys +24:0", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutSequencerAddress(QString::fromUtf8(c.port)), QString::fromUtf8(c.device)) << c.port;
}
