/*
 * Checks the show file codec byte by byte as well as by round trip. The tests build a ChannelModel
 * in memory, turn it into bytes with encode, then either read fixed offsets in the result or pass
 * the bytes, sometimes altered, to decode. Success from decode is an empty string and a refusal is
 * a non-empty one, while encode reports a value it cannot store by throwing. Offsets are worked
 * out by hand from the block widths, so they hold only for the channel count and text lengths each
 * test sets up.
 */
#include "show/showFile.h"
#include "show/showTestSupport.h"

#include "support/fakePlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Channel types read "none" after a resize, which alone would add 4 bytes per channel, so the
// texts are emptied before encoding. Asking for each profile slot brings it into being; a count
// above 25 makes the file longer.
QByteArray encodeEmpty(int32_t channels, int profileSlots = 25) {
    ChannelModel m;
    m.resize(channels);
    emptyAllTexts(m);
    for (int k = 1; k <= profileSlots; ++k) m.lightClass(k);
    return showFile::encode(m);
}

// Where the blocks of a 512-channel show with every text empty begin.
constexpr qsizetype channelNameTable = 50 * 512 + 3072 + 10 + 50 + 50 + 25 + 50;

// Least size grows linearly at 90 bytes per channel over a fixed 169514: 90 * 512 + 169514 =
// 215594, and 1024 channels add another 46080. The last case is 64 universes of 512.
TEST(ShowFileCodec, EmptyShowHasTheFormatsLeastSize) {
    struct Case { int32_t channels; qsizetype bytes; };
    for (const Case c : {Case{512, 215594}, Case{1024, 261674}, Case{32768, 90 * 32768 + 169514}}) {
        SCOPED_TRACE(c.channels);
        EXPECT_EQ(encodeEmpty(c.channels).size(), c.bytes);
    }
}

// The reader and the writer walk one shared order, so a round trip cannot
// see two blocks of equal width change places; their offsets can. Each
// case marks channel 1 of one block in an otherwise empty 512-channel show.
TEST(ShowFileCodec, ChannelBlocksLieAtTheirOffsets) {
    // Block starts scale with the channel count, so offsets are written as bytes per channel times
    // T. Channel 1 is the first entry of its block, which makes its offset the start of the block.
    constexpr qsizetype T = 512;
    struct Case {
        const char* block;
        std::function<void(ChannelModel&)> mark;
        qsizetype at;
        int bytes;
        // Flags set to 1 in the model are expected as -1, a 16-bit word with all bits on; numeric
        // fields are expected unchanged.
        int32_t value;
    };
    const std::vector<Case> cases = {
        {"fades", [](ChannelModel& m) { m.channelFades[1] = 1; }, 0, 2, -1},
        {"invert", [](ChannelModel& m) { m.channelInvert[1] = 1; }, 4 * T, 2, -1},
        {"sync flags", [](ChannelModel& m) { m.channelSyncFlags[1] = 1; }, 6 * T, 2, -1},
        {"sync groups", [](ChannelModel& m) { m.channelSyncGroups[1] = 7; }, 8 * T, 2, 7},
        {"pilot flags", [](ChannelModel& m) { m.channelDmxPilotFlags[1] = 1; }, 10 * T, 2, -1},
        {"strobe high", [](ChannelModel& m) { m.channelStrobeHigh[1] = 1111; }, 12 * T, 4, 1111},
        {"strobe low", [](ChannelModel& m) { m.channelStrobeLow[1] = 2222; }, 16 * T, 4, 2222},
        {"strobe intensity", [](ChannelModel& m) { m.channelStrobeIntensityFlags[1] = 1; }, 20 * T, 2, -1},
        {"strobe rate", [](ChannelModel& m) { m.channelStrobeRateFlags[1] = 1; }, 22 * T, 2, -1},
        {"low limits", [](ChannelModel& m) { m.channelLowLimits[1] = 33; }, 28 * T, 2, 33},
        {"high limits", [](ChannelModel& m) { m.channelHighLimits[1] = 44; }, 30 * T, 2, 44},
        {"icon top", [](ChannelModel& m) { m.fixtureIconTop[1] = 5555; }, 32 * T, 4, 5555},
        {"icon left", [](ChannelModel& m) { m.fixtureIconLeft[1] = 6666; }, 36 * T, 4, 6666},
        {"pilot steps", [](ChannelModel& m) { m.channelDmxPilotSteps[1] = 77; }, 48 * T, 2, 77},
    };
    // A fresh model for each case keeps earlier marks from showing up at a later offset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ChannelModel m;
        m.resize(int32_t(T));
        emptyAllTexts(m);
        for (int k = 1; k <= 25; ++k) m.lightClass(k);
        c.mark(m);
        const QByteArray file = showFile::encode(m);
        // Two-byte entries are put together low byte first and then sign-extended, so FF FF reads
        // as -1. The casts to uint8_t keep a negative char from spreading its sign into the high
        // byte.
        const int32_t stored = c.bytes == 4 ? readLong(file, c.at)
                                            : int32_t(int16_t(uint16_t(uint8_t(file[c.at])) |
                                                              uint16_t(uint16_t(uint8_t(file[c.at + 1])) << 8)));
        EXPECT_EQ(stored, c.value);
    }
}

TEST(ShowFileCodec, TrailerCarriesChannelsUniversesObjectsAndMarker) {
    ChannelModel m;
    m.resize(1024);
    m.tables.objectList.resize(2);
    const QByteArray file = showFile::encode(m);
    // The trailer's 793 bytes are three Longs (12), 16 zero bytes, the 255-wide marker padded with
    // spaces, and 510 more zero bytes. The second Long is the universe count, 1024 / 512 = 2.
    const QByteArray trailer = file.right(793);
    EXPECT_EQ(readLong(trailer, 0), 1024);
    EXPECT_EQ(readLong(trailer, 4), 2);
    EXPECT_EQ(readLong(trailer, 8), 2);
    EXPECT_EQ(trailer.mid(12, 16), QByteArray(16, '\0'));
    EXPECT_EQ(trailer.mid(28, 255), QByteArray("New Multi Universe Version").leftJustified(255, ' '));
    EXPECT_EQ(trailer.mid(283, 510), QByteArray(510, '\0'));
}

TEST(ShowFileCodec, TwentySixProfileSlotsAddTheExtensionBlock) {
    const QByteArray with25 = encodeEmpty(512, 25);
    const QByteArray with26 = encodeEmpty(512, 26);
    // The extension is a 50-byte heading, a 4-byte slot count and one 420130-byte record for slot
    // 26.
    ASSERT_EQ(with26.size() - with25.size(), 54 + 420130);
    // The extension sits directly before the trailer, so it begins where the trailer of the
    // 25-slot file begins.
    const qsizetype at = with25.size() - 793;
    EXPECT_EQ(with26.mid(at, 50), QByteArray("more that 25 Light Classes").leftJustified(50, ' '));
    EXPECT_EQ(readLong(with26, at + 50), 26);
    // With 25 slots the same place holds the trailer, which a reader must
    // not take for an extension although its first Long is far above 25.
    ChannelModel back;
    ASSERT_EQ(showFile::decode(with25, back), QString());
    // Slots are numbered from 1 and the container also holds an entry 0, hence 26 entries for 25
    // slots.
    EXPECT_EQ(back.lightClasses.size(), 26u);
    ASSERT_EQ(showFile::decode(with26, back), QString());
    EXPECT_EQ(back.lightClasses.size(), 27u);
}

TEST(ShowFileCodec, ProfileTablesInterleaveWithTheProfileFastest) {
    ChannelModel m;
    m.resize(512);
    emptyAllTexts(m);
    ClsFixture& p = m.lightClass(3);
    p.taken = true;
    p.setChannel_prop(2, QStringLiteral("pan"));
    p.setProperties(2, 4, QStringLiteral("Open"));
    p.setFrom(2, 4, 10);
    p.setToo(2, 4, 20);
    const QByteArray file = showFile::encode(m);

    // Channel-name entry (c-1)*25 + (p-1), range entry ((r-1)*32 + (c-1))*25 + (p-1).
    const qsizetype nameAt = channelNameTable + ((2 - 1) * 25 + (3 - 1)) * 2;
    // An empty text still takes a 2-byte length, so entries before this one are 2 bytes each and
    // the offset is 27 * 2 = 54. The explicit size 5 is needed because the literal holds a zero
    // byte.
    EXPECT_EQ(file.mid(nameAt, 5), QByteArray("\x03\x00pan", 5));
    // 800 is 32 channels times 25 profiles; the 3 extra bytes are the letters of "pan".
    const qsizetype labelTable = channelNameTable + 800 * 2 + 3;
    // The first argument of setProperties is the range and the second the channel: (32 + 3) * 25 +
    // 2 = 877.
    const int rangeEntry = ((2 - 1) * 32 + (4 - 1)) * 25 + (3 - 1);
    EXPECT_EQ(file.mid(labelTable + rangeEntry * 2, 6), QByteArray("\x04\x00Open", 6));
    // 40000 is 50 ranges by 32 channels by 25 profiles, and "Open" adds 4 bytes. The From values
    // take one byte each, so the Too table starts 40000 bytes later.
    const qsizetype fromTable = labelTable + 40000 * 2 + 4;
    EXPECT_EQ(uint8_t(file[fromTable + rangeEntry]), 10);
    EXPECT_EQ(uint8_t(file[fromTable + 40000 + rangeEntry]), 20);

    ChannelModel back;
    ASSERT_EQ(showFile::decode(file, back), QString());
    EXPECT_EQ(back.lightClass(3).Channel_prop(2), QStringLiteral("pan"));
    EXPECT_EQ(back.lightClass(3).properties(2, 4), QStringLiteral("Open"));
    EXPECT_EQ(back.lightClass(3).too(2, 4), 20);
    EXPECT_EQ(back.lightClass(2).Channel_prop(2), QString());
}

// The loss is silent: encode does not throw and decode reports no error. ChannelsUsed keeps 33
// although only 32 channels come back.
TEST(ShowFileCodec, ThirtyThreeChannelProfileLosesWhatTheFormatCannotHold) {
    // Slot 1 lies in the fixed tables, slot 26 in the extension block.
    for (const int slot : {1, 26}) {
        SCOPED_TRACE(slot);
        ChannelModel m;
        m.resize(512);
        ClsFixture& p = m.lightClass(slot);
        p.taken = true;
        p.Name = QStringLiteral("Big Wash");
        p.ChannelsUsed = 33;
        p.setPanRange(540);
        p.setFixtureType(QStringLiteral("Moving Head"));
        for (int c = 1; c <= 33; ++c) {
            p.setChannel_prop(c, QStringLiteral("ch%1").arg(c));
            // Labels are shifted by one channel, so entry 32 holds "range of 31" and entries 33
            // and 34 fall outside the format.
            p.setProperties(1, c + 1, QStringLiteral("range of %1").arg(c));
        }
        ChannelModel back;
        ASSERT_EQ(showFile::decode(showFile::encode(m), back), QString());
        const ClsFixture& q = back.lightClass(slot);
        EXPECT_EQ(q.Name, QStringLiteral("Big Wash"));
        EXPECT_EQ(q.ChannelsUsed, 33);
        EXPECT_EQ(q.Channel_prop(32), QStringLiteral("ch32"));
        EXPECT_EQ(q.Channel_prop(33), QString());
        EXPECT_EQ(q.properties(1, 32), QStringLiteral("range of 31"));
        EXPECT_EQ(q.properties(1, 33), QString());
        // Pan range and fixture type survive only for the slot in the fixed tables; slot 26 comes
        // back with 0 and an empty text.
        EXPECT_EQ(q.panRange(), slot == 1 ? 540 : 0);
        EXPECT_EQ(q.fixtureType(), slot == 1 ? QStringLiteral("Moving Head") : QString());
    }
}

TEST(ShowFileCodec, FileWithoutTheMarkerIsOneUniverse) {
    ChannelModel m;
    m.resize(512);
    m.channelType[7] = QStringLiteral("dimmer");
    QByteArray file = showFile::encode(m);
    const qsizetype trailer = file.size() - 793;
    // Blanking the marker at its full width keeps the file size and the offsets of the other
    // trailer fields unchanged.
    file.replace(trailer + 28, 255, QByteArray(255, ' '));
    putLong(file, trailer, 4096);      // other data where the count would be
    putLong(file, trailer + 8, 99999); // and where the object count would be
    ChannelModel back;
    ASSERT_EQ(showFile::decode(file, back), QString());
    EXPECT_EQ(back.totalChannels, 512);
    EXPECT_EQ(back.channelType[7], QStringLiteral("dimmer"));
    EXPECT_TRUE(back.tables.objectList.empty());
}

TEST(ShowFileCodec, DamagedFilesAreRefused) {
    ChannelModel m;
    m.resize(512);
    m.lightClass(26);
    m.fixtureCount = 7;
    m.lightClassCount = 3;
    const QByteArray good = showFile::encode(m);
    const qsizetype trailer = good.size() - 793;
    // One extension record is present because slot 26 exists, so stepping back over the record and
    // its 54-byte head finds the start of the extension.
    const qsizetype extension = trailer - 54 - 420130;
    // Block 25 (fixtureCount) follows blocks 1..24 of a 512-channel show
    // whose channel types read "none".
    const qsizetype fixtureCountAt = 50 * 512 + 4 * 512 + 3072;
    struct Case { const char* what; std::function<void(QByteArray&)> damage; };
    // The damages work on offsets taken from the good file. The fixture count bytes 01 08 make
    // 0x0801 = 2049, above 512 channels, and 27 profiles exceed the 26 slots. A count of 64 * 512
    // channels is a whole number of universes but needs at least 3118634 bytes.
    const std::vector<Case> cases = {
        {"shorter than a trailer", [](QByteArray& f) { f.truncate(792); }},
        {"channels not whole universes", [&](QByteArray& f) { putLong(f, trailer, 1000); }},
        {"no channels", [&](QByteArray& f) { putLong(f, trailer, 0); }},
        {"more universes than the arrays allow", [&](QByteArray& f) { putLong(f, trailer, 65 * 512); }},
        {"channels beyond the file's size", [&](QByteArray& f) { putLong(f, trailer, 64 * 512); }},
        {"negative object count", [&](QByteArray& f) { putLong(f, trailer + 8, -1); }},
        {"objects beyond the file's size", [&](QByteArray& f) { putLong(f, trailer + 8, 1000000); }},
        {"profile records cut short", [&](QByteArray& f) { f.remove(extension + 1000, 5000); }},
        {"more profile records announced than held", [&](QByteArray& f) { putLong(f, extension + 50, 40); }},
        {"fixture count above the channels", [&](QByteArray& f) { f[fixtureCountAt] = char(0x01), f[fixtureCountAt + 1] = char(0x08); }},
        {"profile count above the slots", [&](QByteArray& f) { putLong(f, fixtureCountAt + 2, 27); }},
        {"blocks cut short", [&](QByteArray& f) { f.remove(100, 4000); }},
    };
    // Confirms that the computed offset really hits the two counts; otherwise their cases would
    // damage other bytes and could be refused for an unrelated reason. The fixture count is 2
    // bytes wide, so the profile count follows at +2.
    ASSERT_EQ(good[fixtureCountAt], 7);
    ASSERT_EQ(readLong(good, fixtureCountAt + 2), 3);
    ChannelModel check;
    // The undamaged file must load first, so that a later refusal can be put down to the damage.
    ASSERT_EQ(showFile::decode(good, check), QString());
    EXPECT_EQ(check.fixtureCount, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = good;
        c.damage(file);
        ChannelModel back;
        EXPECT_NE(showFile::decode(file, back), QString());
    }
}

// Slot 2 goes through the fixed tables and slot 30 through the extension block, so both ways of
// writing a profile must refuse. 256 is one more than a byte can hold.
TEST(ShowFileCodec, ValuesWithoutAPlaceInTheFormatFailTheEncode) {
    ChannelModel m;
    m.resize(512);
    m.lightClass(2).ChannelsUsed = 300;
    EXPECT_THROW(showFile::encode(m), std::runtime_error);
    ChannelModel n;
    n.resize(512);
    n.lightClass(30).setFrom(1, 2, 256);
    EXPECT_THROW(showFile::encode(n), std::runtime_error);
}

} // namespace
