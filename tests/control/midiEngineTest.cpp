// The MIDI engine's arithmetic: packing, the channel code texts, MIDI time
// code and the repeat filter.

#include "control/midiEngine.h"
#include "platform/midiPorts.h"

#include <gtest/gtest.h>
#include <vector>

using namespace midiEngine;

// The first argument lands in bits 16 to 23, the second in bits 8 to 15 and the status in the low
// byte: 64 is 0x40 and 45 is 0x2D, hence 0x402D90.
TEST(MidiEngine, packsStatusAndDataBytes) {
    EXPECT_EQ(packShortMessage(64, 45, 0x90), 0x402D90u);
    EXPECT_EQ(packShortMessage(0, 0, 0x80), 0x80u);
    EXPECT_EQ(packShortMessage(127, 127, 0xBF), 0x7F7FBFu);
}

TEST(MidiEngine, channelCodesAreStatusLess143) {
    struct Case {
        uint8_t status, d1, d2;
        const char *note, *channel, *velocity;
    };
    // The channel text is the whole status byte minus 143, so the kind of message shows in it too:
    // 0x90 is 144 and gives 1, 0x80 is 128 and gives -15, 0xB0 is 176 and gives 33.
    const Case cases[] = {
        {0x90, 60, 100, "60", "1", "100"},  // note on, channel 1
        {0x80, 60, 64, "60", "-15", "64"},  // note off, channel 1
        {0x92, 60, 1, "60", "3", "1"},      // note on, channel 3
        {0xB0, 7, 127, "7", "33", "127"},   // controller 7 on channel 1
        {0xE0, 0, 64, "0", "81", "64"},     // pitch bend
    };
    for (const Case& c : cases) {
        const NoteTexts t = decode(MidiMessage{c.status, c.d1, c.d2});
        EXPECT_EQ(t.note, QString::fromLatin1(c.note));
        EXPECT_EQ(t.channel, QString::fromLatin1(c.channel)) << int(c.status);
        EXPECT_EQ(t.velocity, QString::fromLatin1(c.velocity));
    }
}

namespace {
// The eight quarter frames of one time (low nibble first) with its rate bits.
std::vector<uint8_t> quarterFrames(int h, int m, int s, int f, int rate) {
    // The last value shares its nibble: bit 0 is the hour's high bit, bits 1 and 2 the rate. Hour
    // 23 at rate 3 gives 7, then 1 | 6 = 7.
    const int values[8] = {f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15, ((h >> 4) & 1) | (rate << 1)};
    std::vector<uint8_t> out;
    // The high nibble numbers the piece, the low one carries it: frame 29 goes out as 0x0D, then
    // 0x11.
    for (int t = 0; t < 8; ++t) out.push_back(uint8_t(t << 4 | values[t]));
    return out;
}
} // namespace

TEST(MidiTimeCode, aWholeCycleReadsTheTimeAndItsRate) {
    struct Case {
        int rate;
        int h, m, s, f;
        const char *shown, *rateName;
    };
    const Case cases[] = {
        {0, 1, 2, 3, 4, "01:02:03.04", "SMPTE 24"},
        {1, 1, 2, 3, 4, "01:02:03.04", "SMPTE 25"},
        {2, 10, 59, 58, 29, "10:59:58.29", "SMPTE 30(Drop-Frame)"},
        {3, 23, 0, 0, 0, "23:00:00.00", "SMPTE 30(Non-Drop)"},
    };
    for (const Case& c : cases) {
        // A fresh decoder for each case, so no time or rate left by the case before can make this
        // one pass.
        TimeCodeDecoder d;
        for (uint8_t q : quarterFrames(c.h, c.m, c.s, c.f, c.rate)) d.decodeMtcQuarterFrame(q);
        EXPECT_EQ(d.showTimecode(), QString::fromLatin1(c.shown));
        // A stream in step from its first frame names its rate too.
        EXPECT_EQ(d.midiTimecodeRate, QString::fromLatin1(c.rateName));
    }
}

TEST(MidiTimeCode, fieldsShowAsTheirHighHalvesArrive) {
    TimeCodeDecoder d;
    // A low nibble alone changes nothing on show: 0x04 waits for 0x10 before the frames read 04.
    // The last byte, 0x72, holds hour bit 0 and rate 1.
    const uint8_t bytes[] = {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72};
    const char* after[] = {"00:00:00.00", "00:00:00.04", "00:00:00.04", "00:00:03.04",
                           "00:00:03.04", "00:02:03.04", "00:02:03.04", "01:02:03.04"};
    for (int i = 0; i < 8; ++i) {
        d.decodeMtcQuarterFrame(bytes[i]);
        EXPECT_EQ(d.showTimecode(), QString::fromLatin1(after[i])) << i;
    }
    EXPECT_EQ(d.midiTimecodeRate, QStringLiteral("SMPTE 25"));
}

TEST(MidiTimeCode, aMissingFrameDropsTheRestOfTheCycle) {
    TimeCodeDecoder d;
    for (uint8_t q : {0x04, 0x10, 0x30, 0x42, 0x50, 0x61, 0x72}) d.decodeMtcQuarterFrame(q); // type 32 missing
    EXPECT_EQ(d.showTimecode(), QStringLiteral("00:00:00.04"));
    // The rate travels in the type 7 byte, which was dropped with the others after the gap.
    EXPECT_TRUE(d.midiTimecodeRate.isEmpty());
    // A new cycle from type 0 brings the decoder back in step.
    for (uint8_t q : quarterFrames(2, 3, 4, 5, 3)) d.decodeMtcQuarterFrame(q);
    EXPECT_EQ(d.showTimecode(), QStringLiteral("02:03:04.05"));
    EXPECT_EQ(d.midiTimecodeRate, QStringLiteral("SMPTE 30(Non-Drop)"));
    // Were it taken as type 0 with nibble 4, the 0x10 after it would turn frames 05 into 04.
    d.decodeMtcQuarterFrame(0x84); // bit 7 set: not a quarter frame
    d.decodeMtcQuarterFrame(0x10);
    EXPECT_EQ(d.showTimecode(), QStringLiteral("02:03:04.05")) << "the type 16 was out of step";
}

TEST(RepeatFilterTest, aSteadyValuePassesTwiceThenIsHeldOnce) {
    RepeatFilter f;
    std::vector<bool> answers;
    for (int i = 0; i < 7; ++i) answers.push_back(f.midiValueChanged(QStringLiteral("64")));
    // The held call starts the count afresh, so equal values run in threes: pass, pass, hold.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true, true, false, true}));
    EXPECT_TRUE(f.midiValueChanged(QStringLiteral("65")));
    // A filter that merely counted calls would hold this one, the third since the last hold.
    EXPECT_TRUE(f.midiValueChanged(QStringLiteral("66"))) << "a changing value always passes";
    EXPECT_TRUE(f.midiValueChanged(QStringLiteral("67")));
}
