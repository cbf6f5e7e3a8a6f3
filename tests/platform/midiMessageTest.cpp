// The short messages taken from a port's bytes, the same check for every
// back end: what a device sends is looked at before a byte of it is used.

#include "platform/midiPorts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShortMidiMessage, takesAStatusAndUpToTwoDataBytesAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool taken;
        MidiMessage m;
    };
    const Case cases[] = {
        {"a note", {0x90, 60, 100}, true, {0x90, 60, 100}},
        {"a program change, two bytes", {0xC3, 5}, true, {0xC3, 5, 0}},
        {"a time code quarter frame", {0xF1, 0x23}, true, {0xF1, 0x23, 0}},
        {"a timing clock, one byte", {0xF8}, true, {0xF8, 0, 0}},
        {"no bytes", {}, false, {}},
        {"four bytes", {0x90, 60, 100, 1}, false, {}},
        {"system exclusive", {0xF0, 0x7E, 0xF7}, false, {}},
        {"a long system exclusive", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, false, {}},
        {"the end of a system exclusive", {0xF7}, false, {}},
        {"active sensing", {0xFE}, false, {}},
        {"a data byte where the status belongs", {60, 100}, false, {}},
        {"a lone data byte", {0x7F}, false, {}},
        {"a status byte where a data byte belongs", {0x90, 60, 0xB5}, false, {}},
        {"a real-time byte inside a program change", {0xC0, 0xF8}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes past the given size are never read: a marker sits there.
        std::vector<uint8_t> bytes = c.bytes;
        bytes.push_back(0x55);
        MidiMessage m{0xAA, 0xAA, 0xAA};
        const bool taken = shortMidiMessage(c.bytes.empty() ? nullptr : bytes.data(), c.bytes.size(), m);
        EXPECT_EQ(taken, c.taken);
        if (!c.taken) continue;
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
    };
    for (const Case& c : cases) EXPECT_EQ(midiMessageLength(c.m), c.length) << c.what;
}

} // namespace
