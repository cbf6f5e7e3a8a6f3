/*
 * Drives a clsCorvellDongle against a fake FTDI device and checks the bytes, purges and status
 * codes that pass between them. The fixture attaches one device as number 0, and most tests open
 * it through openFresh, whose mark lets them look only at later writes. Replies, queue lengths and
 * failures are preset on the device before the call under test, and the result is then read from
 * both the dongle and the device. The tests follow output frames, error counting, the stored
 * universe and timing settings, input frames, and closing.
 */
#include "output/clsCorvellDongle.h"
#include "outputTestSupport.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order written: the shell, then the attached device, then the dongle.
// The device belongs to the fake, so dev is only a reference to it.
struct DongleTest : ::testing::Test {
    TestShell t;
    FakeFtdiDevice& dev = fakeFtdi().attach();
    clsCorvellDongle d;
    // Opens device 0 and forgets what the open sequence wrote.
    size_t openFresh() {
        // An EXPECT, because the ASSERT macros can't be used in a function that returns a value.
        EXPECT_EQ(d.openPort(0), 0);
        return dev.mark();
    }
};

TEST_F(DongleTest, OpenSequenceResetsTheLineAndDrains) {
    // Stale input is there before the open, so the empty queue checked below shows that opening
    // threw it away.
    dev.queueInput({1, 2, 3});
    EXPECT_EQ(d.openPort(0), 0);
    EXPECT_TRUE(d.dongleEnabled());
    EXPECT_NE(d.myPortNumber(), 0);
    EXPECT_EQ(dev.readTimeout, 100u);
    EXPECT_EQ(dev.writeTimeout, 100u);
    // Ten separate writes of one zero byte each, not one write of ten.
    EXPECT_EQ(dev.writes, std::vector<std::vector<uint8_t>>(10, bytes({0x00})));
    // The purge value is a mask: 1 is the receive queue, 2 the transmit queue, so 3 clears both.
    EXPECT_EQ(dev.purges, std::vector<uint32_t>{3});
    EXPECT_TRUE(dev.input.empty());
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(DongleTest, OpenOfAMissingDeviceReportsNotFoundAndStaysClosed) {
    // Only device 0 is attached, so index 1 is missing.
    EXPECT_EQ(d.openPort(1), 2);
    EXPECT_EQ(d.myPortNumber(), 0);
    EXPECT_FALSE(d.dongleEnabled());
    EXPECT_TRUE(dev.writes.empty());
    // Sending on a closed dongle returns 0, as a good send does; the return value can't tell a
    // caller that nothing went out.
    EXPECT_EQ(d.sendDmxData(std::vector<int32_t>(513, 7)), 0);
}

TEST_F(DongleTest, AnInterfaceThatNeverStopsSendingFailsTheDrainButStaysUsable) {
    // The device keeps supplying this byte, so reading until the queue is empty can never finish.
    dev.stream = 0x55;
    dev.rxQueueOverride = 4000;
    // The failed drain doesn't change the result of the open: it is still 0, and only the message
    // tells the operator.
    EXPECT_EQ(d.openPort(0), 0);
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Open Failed purging data, Please try again")});
    EXPECT_EQ(dev.purges.back(), 1u); // purgeData emptied the receive queue
    EXPECT_TRUE(d.isOpen());
}

TEST_F(DongleTest, OutputFrameBytes) {
    const size_t from = openFresh();
    // 513 entries, because channels count from 1 and index 0 is no channel.
    std::vector<int32_t> levels(513, 0);
    levels[1] = 1;
    levels[2] = 255;
    levels[3] = 256;  // out of range: sent as 0
    levels[4] = -1;
    levels[512] = 128;
    EXPECT_EQ(d.sendDmxData(levels), 0);
    const auto written = dev.writesSince(from);
    ASSERT_EQ(written.size(), 1u);
    // Three header bytes and 512 slots. Channel k lands at byte k + 2, so channel 1 is byte 3 and
    // channel 512 is byte 514.
    std::vector<uint8_t> expected(515, 0);
    expected[0] = 0x02;
    expected[1] = 0x00;
    expected[2] = 0x02;
    expected[3] = 1;
    expected[4] = 255;
    expected[514] = 128;
    EXPECT_EQ(written[0], expected);
}

TEST_F(DongleTest, AFullTransmitQueueDropsTheFrame) {
    const size_t from = openFresh();
    // The limit lies between 511 and 512 waiting bytes: at 512 the frame is dropped and 0 is
    // returned, at 511 it is written.
    dev.txQueue = 512;
    EXPECT_EQ(d.sendDmxData(std::vector<int32_t>(513, 9)), 0);
    EXPECT_TRUE(dev.writesSince(from).empty());
    dev.txQueue = 511;
    dev.writeStatus = 4;
    EXPECT_EQ(d.sendDmxData(std::vector<int32_t>(513, 9)), 4); // the write's own status
    EXPECT_EQ(dev.writesSince(from).size(), 1u);
}

TEST_F(DongleTest, ErrorLimitIsReachedAtThe26thIoError) {
    openFresh();
    // Enough answers for one failed status poll in each of the 26 sends: 25 stay within the limit
    // and the next one passes it.
    dev.statusAnswers.assign(26, 4);
    for (int i = 0; i < 25; ++i) d.sendDmxData(std::vector<int32_t>(513, 0));
    EXPECT_FALSE(d.errorLimitReached());
    d.sendDmxData(std::vector<int32_t>(513, 0));
    EXPECT_TRUE(d.errorLimitReached());
    EXPECT_EQ(dev.frames().size(), 26u); // frames still go out meanwhile
}

TEST_F(DongleTest, SerialNumberQuery) {
    struct Case {
        std::vector<uint8_t> reply;
        QString serial;
    };
    // The text is built from the decimal values of the reply's bytes, not from characters: 200,
    // 100, 12 and 34 already fill the ten places, so 56 no longer shows. An empty reply reads as
    // 0.
    const Case cases[] = {
        {{}, "0"},
        {{7, 9}, "799"},
        {{200, 100, 12, 34, 56}, "2001001234"}, // cut to ten characters
    };
    openFresh();
    for (const Case& c : cases) {
        // The fake looks up its reply by the command byte it is sent.
        dev.replies[0x04] = c.reply;
        const size_t from = dev.mark();
        EXPECT_EQ(d.dmxReadSerialNumber(), c.serial);
        EXPECT_EQ(d.mySerialNumber, c.serial);
        const auto w = dev.writesSince(from);
        // The query is two writes in a fixed order: 256 zero bytes, then the command byte alone.
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0], std::vector<uint8_t>(256, 0));
        EXPECT_EQ(w[1], bytes({0x04}));
    }
}

// The record is read like every number kept in text: a blank or a letter
// inside the number ends it.
TEST_F(DongleTest, UniverseRecordStopsAtTheFirstCharacterThatCannotContinueTheNumber) {
    struct Case {
        const char* record;
        QString text;
        int universe;
    };
    // "0 2" ends at 0, which is no universe, so it becomes 1. The letter D ends the number, but E
    // starts an exponent: "2E1" is 2 times ten, 20. A leading tab is skipped.
    const Case cases[] = {{"1 2", "1", 1}, {"0 2", "1", 1}, {"2D1", "2", 2}, {"2E1", "20", 20}, {"\t3", "3", 3}};
    openFresh();
    for (const Case& c : cases) {
        setUniverseRecord(dev, c.record);
        EXPECT_EQ(d.readUserMemory(), c.text) << c.record;
        EXPECT_EQ(d.myUniverseNumber, c.universe) << c.record;
    }
}

TEST_F(DongleTest, UniverseRecordRead) {
    struct Case {
        const char* record;
        QString text;
        int universe;
    };
    // An empty, zero, negative or unreadable record falls back to universe 1. The text keeps a
    // fraction while the universe number is rounded, halves going to the even side: 2.5 gives 2
    // and 3.5 gives 4.
    const Case cases[] = {
        {"0002", "2", 2}, {"", "1", 1}, {"0", "1", 1}, {"abc", "1", 1},
        {"  12x", "12", 12}, {"-3", "1", 1}, {"2.5", "2.5", 2},
        {"3.5", "3.5", 4},  {"1234567", "1234567", 1234567},
    };
    openFresh();
    for (const Case& c : cases) {
        setUniverseRecord(dev, c.record);
        // A value no case expects, so a read that leaves the field alone fails the check.
        d.myUniverseNumber = 99;
        EXPECT_EQ(d.readUserMemory(), c.text) << c.record;
        EXPECT_EQ(d.myUniverseNumber, c.universe) << c.record;
    }
    // A failed read returns "-1" and must not touch the universe already set.
    dev.userAreaReadStatus = 11;
    d.myUniverseNumber = 5;
    EXPECT_EQ(d.readUserMemory(), "-1");
    EXPECT_EQ(d.myUniverseNumber, 5);
}

TEST_F(DongleTest, UniverseRecordWrite) {
    openFresh();
    // The result is the number of bytes written. The record keeps its leading zeros; reading it
    // back drops them.
    EXPECT_EQ(d.writeToUserMemory("0003"), 4);
    EXPECT_EQ(dev.userAreaWrites.back(), bytes({'0', '0', '0', '3'}));
    EXPECT_EQ(d.readUserMemory(), "3");

    EXPECT_EQ(d.writeToUserMemory("12345678901234567890"), 16); // never beyond the 16-byte record
    EXPECT_EQ(dev.userAreaWrites.back().size(), 16u);

    dev.userArea.resize(3);
    // Counted before the two refused writes, to show later that neither reached the device.
    const size_t writes = dev.userAreaWrites.size();
    EXPECT_EQ(d.writeToUserMemory("0004"), 0); // area too small
    dev.userArea.resize(64);
    dev.userAreaSizeStatus = 4;
    EXPECT_EQ(d.getSizeOfUserMemory(), -1);
    EXPECT_EQ(d.writeToUserMemory("0004"), 0); // size unknown
    EXPECT_EQ(dev.userAreaWrites.size(), writes);
    dev.userAreaSizeStatus = 0;
    // Here the device itself refuses, and the result is -1; a write given up beforehand returns 0.
    dev.userAreaWriteStatus = 12;
    EXPECT_EQ(d.writeToUserMemory("0004"), -1);
}

TEST_F(DongleTest, TimingBlockWriteAndReadBack) {
    // In the block, byte 0 is the command, byte 1 is 255 for standard timing and byte 2 is the
    // start code. Bytes 3 and 4 hold the break-to-break time, high byte first, then come break,
    // mark after break, repeat and inter-byte delay.
    struct Case {
        bool standard;
        int startCode, breakToBreak, breakTime, mab, repeat, interByte;
        std::vector<uint8_t> block;
        int readBreakToBreak, readBreak, readMab; // what the interface gives back
    };
    // Times are sent as steps of 2 from the standard 1204, 176 and 20: 2000 gives (2000 - 1204) /
    // 2 = 398, or 0x01 0x8E. A negative step n of break or mark is sent as 255 + n, so a break of
    // 174 is step -1 and goes out as 254. Half steps round to even: 177 gives 0.5, sent as 0, and
    // 179 gives 1.5, sent as 2 and read back as 180.
    const Case cases[] = {
        {true, 0, 1204, 176, 20, 3, 4, bytes({9, 255, 0, 0, 0, 0, 0, 3, 4, 0, 0x20}), 1204, 176, 20},
        {false, 255, 2000, 174, 22, 0, 20, bytes({9, 0, 255, 0x01, 0x8E, 254, 1, 0, 20, 0, 0x20}), 2000, 174, 22},
        {false, 0, 8000, 252, 128, 0, 40, bytes({9, 0, 0, 0x0D, 0x46, 38, 54, 0, 40, 0, 0x20}), 8000, 252, 128},
        {false, 0, 1204, 0, 0, 0, 0, bytes({9, 0, 0, 0, 0, 255 - 88, 255 - 10, 0, 0, 0, 0x20}), 1204, 0, 0},
        // Odd times round to the even unit.
        {false, 0, 1205, 177, 21, 0, 0, bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}), 1204, 176, 20},
        {false, 0, 1207, 179, 23, 0, 0, bytes({9, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0x20}), 1208, 180, 24},
        // Below the standard break-to-break there is no encoding: sent as the standard.
        {false, 0, 100, 176, 20, 0, 0, bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}), 1204, 176, 20},
    };
    openFresh();
    for (const Case& c : cases) {
        d.doNotUseConfigData = c.standard;
        d.myStartCode = c.startCode;
        d.myBreakToBreakTime = c.breakToBreak;
        d.myBreakTime = c.breakTime;
        d.myMarkAfterBreak = c.mab;
        d.myRepeatDataTime = c.repeat;
        d.myInterByteDelay = c.interByte;
        d.setMyConfigurationData();
        ASSERT_EQ(dev.writes.back(), c.block) << c.breakToBreak;

        // The interface answers the query with the block it keeps.
        dev.replies[0x08] = std::vector<uint8_t>(c.block.begin() + 1, c.block.begin() + 9);
        // Overwritten so that the values checked below can only come from the reply.
        d.myBreakTime = d.myBreakToBreakTime = d.myMarkAfterBreak = -1;
        ASSERT_TRUE(d.getMyConfigurationSettings());
        EXPECT_EQ(dev.writes.back(), bytes({0x08}));
        EXPECT_EQ(d.doNotUseConfigData, c.standard);
        EXPECT_EQ(d.myStartCode, c.startCode);
        EXPECT_EQ(d.myBreakToBreakTime, c.readBreakToBreak);
        EXPECT_EQ(d.myBreakTime, c.readBreak);
        EXPECT_EQ(d.myMarkAfterBreak, c.readMab);
        EXPECT_EQ(d.myRepeatDataTime, c.repeat);
        EXPECT_EQ(d.myInterByteDelay, c.interByte);
    }
}

TEST_F(DongleTest, TimingReadOfAShortReplyAndOfAStreamingInterface) {
    openFresh();
    // Only the first two bytes arrive. A first byte of 1 counts as standard timing, just as the
    // 255 written by the dongle does.
    dev.replies[0x08] = bytes({1, 5});
    ASSERT_TRUE(d.getMyConfigurationSettings());
    EXPECT_TRUE(d.doNotUseConfigData);
    EXPECT_EQ(d.myStartCode, 5);
    EXPECT_EQ(d.myBreakToBreakTime, 1204); // missing bytes count as 0

    // A marker: a refused reply must leave the settings as they were.
    d.myStartCode = 77;
    dev.replies.clear();
    dev.stream = 0x11; // an interface in input mode streams frames
    EXPECT_FALSE(d.getMyConfigurationSettings());
    EXPECT_EQ(d.myStartCode, 77);
}

TEST_F(DongleTest, SwitchToReadModeOpensDeviceZeroWhenClosed) {
    d.switchToReadMode();
    EXPECT_EQ(fakeFtdi().openCalls, std::vector<int>{0});
    EXPECT_EQ(dev.writes.back(), bytes({0x03}));
    EXPECT_TRUE(d.myReadMode);

    clsCorvellDongle silent;
    // The write reports no bytes moved, so the command did not get through and read mode must not
    // be set.
    dev.bytesMovedOverride = 0;
    dev.openStatuses.push_back(0);
    silent.switchToReadMode();
    EXPECT_FALSE(silent.myReadMode);
}

// Input frames as the reading thread takes them from the port: a whole
// frame gives its levels; one cut short or out of step gives none; one
// longer than the channels is read to its end and the queue purged.
TEST_F(DongleTest, InputFrames) {
    // readInputFrame is static and works on a bare port, so no dongle is opened here.
    std::unique_ptr<FtdiPort> port;
    ASSERT_EQ(fakeFtdi().open(0, port), 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        bool whole;
        std::vector<int32_t> levels; // index 0 unused
        bool purged;
    };
    // The first two bytes are the count, low byte first: 0x01, 0x02 is 513, the start code plus
    // 512 levels. The third byte is the start code.
    std::vector<uint8_t> full{0x01, 0x02, 0x00};
    std::vector<int32_t> fullLevels{0};
    for (int k = 1; k <= 512; ++k) {
        full.push_back(uint8_t(k));
        fullLevels.push_back(k & 0xFF);
    }
    // Count 21 means a start code and 20 levels, twice what the reader is allowed to keep in that
    // case.
    std::vector<uint8_t> longer{21, 0, 0};
    for (int k = 1; k <= 20; ++k) longer.push_back(uint8_t(100 + k));
    const Case cases[] = {
        {"a whole frame, count 513", full, true, fullLevels, false},
        {"four levels", {5, 0, 0, 10, 20, 30, 40}, true, {0, 10, 20, 30, 40}, false},
        {"cut short", {0x01, 0x02, 0x00, 10, 20}, false, {}, false},
        {"no slot count", {0x00, 0x80, 0x00, 5, 6}, false, {}, true},
        {"nothing at all", {}, false, {}, false},
        {"longer than ten channels", longer, true, {0, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}, true},
    };
    for (const Case& c : cases) {
        dev.input.assign(c.input.begin(), c.input.end());
        dev.purges.clear();
        std::vector<int32_t> levels;
        // The last argument is the number of channels to keep. It comes from the expected levels,
        // less the unused index 0, so the long frame is read with a limit of 10.
        EXPECT_EQ(clsCorvellDongle::readInputFrame(*port, levels, c.levels.empty() ? 512 : uint32_t(c.levels.size() - 1)),
                  c.whole)
            << c.what;
        if (c.whole) { EXPECT_EQ(levels, c.levels) << c.what; }
        EXPECT_EQ(!dev.purges.empty(), c.purged) << c.what;
        if (c.purged) { EXPECT_TRUE(dev.input.empty()) << c.what; }
    }
}

TEST_F(DongleTest, PurgeEmptiesTheReceiveQueueOnlyAboveOneFrame) {
    openFresh();
    // One frame is 3 + 512 = 515 bytes: that much may wait, one byte more is purged.
    for (const auto& [waiting, purged] : {std::pair{515u, false}, std::pair{516u, true}}) {
        dev.rxQueueOverride = waiting;
        // Opening has already purged once, so only the difference counts.
        const size_t before = dev.purges.size();
        d.purgeData();
        EXPECT_EQ(dev.purges.size(), before + (purged ? 1 : 0)) << waiting;
        if (purged) { EXPECT_EQ(dev.purges.back(), 1u); }
    }
}

TEST_F(DongleTest, SendStringWritesAtMostTheTextItHolds) {
    const size_t from = openFresh();
    // The length sent is the smaller of myBufferSize and the text, whatever the second argument
    // says: 3 cuts ABCDEF to ABC.
    d.myBufferSize = 3;
    EXPECT_EQ(d.dmxSendString("ABCDEF", 9), 0);
    d.myBufferSize = 100; // more than the text: only the text goes out
    EXPECT_EQ(d.dmxSendString("XY", 9), 0);
    const auto w = dev.writesSince(from);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], bytes({'A', 'B', 'C'}));
    EXPECT_EQ(w[1], bytes({'X', 'Y'}));
}

TEST_F(DongleTest, CloseAndTerminate) {
    d.closeUSB(); // closed: nothing happens
    EXPECT_EQ(dev.closes, 0);
    openFresh();
    // Class_Terminate closes the device but keeps this number; only closeUSB sets it back to 0.
    // Neither closes the device again, so the close count stays at 1.
    const int32_t handle = d.myPortNumber();
    d.Class_Terminate();
    EXPECT_FALSE(dev.isOpen);
    EXPECT_FALSE(d.dongleEnabled());
    EXPECT_EQ(d.myPortNumber(), handle); // the handle field keeps its value
    d.closeUSB();
    EXPECT_EQ(d.myPortNumber(), 0);
    d.Class_Terminate();
    EXPECT_EQ(dev.closes, 1);
    // Reopened after a terminate, the device is usable again.
    EXPECT_EQ(d.openPort(0), 0);
    EXPECT_TRUE(dev.isOpen);
}

} // namespace
