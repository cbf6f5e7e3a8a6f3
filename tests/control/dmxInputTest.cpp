// DMX input: the .YDI profile, the event table applied to input levels, and
// interfaces switched to input and read on their own threads from the fake
// FTDI port.

#include "control/dmxInput.h"
#include "output/DmxOutput.h"
#include "output/clsCorvellDongle.h"
#include "platform/safeFile.h"
#include "shell/services/schedulerService.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <set>
#include <thread>
#include <gtest/gtest.h>

namespace {

using dmxInputProfile::Row;

Row row(const char* type, const char* target, const char* c2, const char* c3, const char* c4) {
    return Row{{QString::fromLatin1(type), QString::fromLatin1(target), QString::fromLatin1(c2),
                QString::fromLatin1(c3), QString::fromLatin1(c4)}};
}

class EventRecorder final : public SchedulerService {
public:
    void callEvent(const QString& eventName, const QString& playback, const QString& file) override {
        calls << eventName + QLatin1Char('|') + playback + QLatin1Char('|') + file;
    }
    QStringList calls;
};

struct DmxInputTest : ::testing::Test {
    TestShell t;
    EventRecorder& events = t.get().provide<SchedulerService>(std::make_unique<EventRecorder>());
    DmxInput& input = t.get().engine<DmxInput>();
    ChannelModel& m = t.get().state;
    QString file(const char* name) const { return QDir(t.folder()).filePath(QLatin1String(name)); }
    void oneUniverse() {
        m.totalChannels = 512;
        m.resize(512);
    }
};

TEST_F(DmxInputTest, profilesRoundTripRecordForRecordAndReplaceTheOldFileWhole) {
    input.rows = {row("Patch 1 To 1", "Not Applicable", "1", "10", "101"),
                  row("Sequence Shortcut", "Sequences\\Gala\\Intro.YSQ", "128", "12", "1"),
                  row("Submaster", "Not Applicable", " 7 ", "13", "2")};
    // A longer profile stands where the new one goes.
    ASSERT_TRUE(safeFile::writeWhole(file("a.YDI"), dmxInputProfile::encode(std::vector<Row>(5, input.rows[0]))));
    // The save and the load each clear the mark of a live recording, as every file's do.
    m.sequenceChanged = true;
    ASSERT_TRUE(input.saveDmxInputProfile(file("a.YDI")));
    EXPECT_FALSE(m.sequenceChanged);
    const QByteArray bytes = readWholeFile(file("a.YDI"));
    ASSERT_EQ(bytes.size(), 3 * 358);
    for (int r = 0; r < 3; ++r) {
        const QByteArray record = bytes.mid(r * 358, 358);
        EXPECT_EQ(record.mid(305, 26), QByteArray(26, '\0')) << r;
        EXPECT_EQ(record.mid(356, 2), QByteArray("\x03\x00", 2)) << r;
    }
    EXPECT_EQ(bytes.mid(358, 25), QByteArray("Sequence Shortcut").leftJustified(25, ' '));
    EXPECT_EQ(bytes.mid(358 + 346, 10), QByteArray("12        "));
    EXPECT_EQ(bytes.mid(358 + 331, 15), QByteArray("1").leftJustified(15, ' '));

    const auto saved = input.rows;
    input.clearAll();
    m.sequenceChanged = true;
    ASSERT_TRUE(input.loadDmxInputProfile(file("a.YDI")));
    EXPECT_FALSE(m.sequenceChanged);
    ASSERT_EQ(input.rows.size(), 3u);
    EXPECT_EQ(input.rows[0], saved[0]);
    EXPECT_EQ(input.rows[2].cells[2], QStringLiteral("7")); // trimmed
    EXPECT_EQ(m.currentFileName, file("a.YDI"));
}

TEST_F(DmxInputTest, damagedProfilesAreRefusedAndTheTableStays) {
    const QByteArray good = dmxInputProfile::encode({row("Submaster", "", "1", "2", "3"), row("Submaster", "", "4", "5", "6")});
    auto withCount = [&](int16_t count) {
        QByteArray b = good;
        b[356] = char(count & 0xFF);
        b[357] = char((count >> 8) & 0xFF);
        return b;
    };
    struct Case { const char* name; QByteArray bytes; };
    const Case damaged[] = {{"empty", QByteArray()},
                            {"short record", good.left(357)},
                            {"a record and a bit", good + "x"},
                            {"no rows", withCount(0)},
                            {"negative rows", withCount(-5)}};
    input.rows = {row("Patch 1 To 1", "", "1", "2", "3")};
    for (const Case& c : damaged) {
        ASSERT_TRUE(writeWholeFile(file("bad.YDI"), c.bytes));
        QString why;
        EXPECT_FALSE(input.loadDmxInputProfile(file("bad.YDI"), &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        ASSERT_EQ(input.rows.size(), 1u) << c.name;
        EXPECT_EQ(input.rows[0].cells[0], QStringLiteral("Patch 1 To 1")) << c.name;
    }
    EXPECT_FALSE(input.loadDmxInputProfile(file("missing.YDI")));
    // A count beyond the records there are reads the records there are.
    ASSERT_TRUE(writeWholeFile(file("long.YDI"), withCount(30000)));
    ASSERT_TRUE(input.loadDmxInputProfile(file("long.YDI")));
    EXPECT_EQ(input.rows.size(), 2u);
    // A save that cannot be made reports it and leaves the old file.
    QDir().mkpath(file("folder.YDI"));
    QString why;
    EXPECT_FALSE(input.saveDmxInputProfile(file("folder.YDI"), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(DmxInputTest, patchRowsCopyInputChannelsOntoOutputChannels) {
    oneUniverse();
    for (int k = 1; k <= 512; ++k) input.dmxInputLevels[size_t(k)] = k % 256;
    struct Case { Row r; std::vector<std::pair<int, int>> written; std::vector<int> untouchedOutputs; };
    const Case cases[] = {
        // Input 1..10 land on 101..110.
        {row("Patch 1 To 1", "", "1", "10", "101"), {{101, 1}, {110, 10}}, {100, 111}},
        // The target equal to the channel count counts as out of range: the
        // input channel itself takes the level.
        {row("Patch 1 To 1", "", "511", "511", "2"), {{511, 255}}, {512}},
        // An empty input start reads as 1.
        {row("Patch 1 To 1", "", "20", "21", ""), {{20, 20}, {21, 21}}, {}},
        // A negative input start writes nothing before the first channel.
        {row("Patch 1 To 1", "", "1", "3", "-10"), {}, {1, 2, 3}},
        // Input channels beyond the 512 read are left out.
        {row("Patch 1 To 1", "", "600", "700", "1"), {}, {}},
    };
    for (const Case& c : cases) {
        std::fill(m.channelOutput.begin(), m.channelOutput.end(), -1);
        input.rows = {c.r};
        input.processDmxInput();
        for (auto [channel, level] : c.written) EXPECT_EQ(m.channelOutput[size_t(channel)], level) << c.r.cells[2].toStdString();
        for (int channel : c.untouchedOutputs) EXPECT_EQ(m.channelOutput[size_t(channel)], -1) << c.r.cells[2].toStdString();
    }
    // Touched marks the input channels, whatever the output channel.
    EXPECT_TRUE(m.channelTouched[1] && m.channelTouched[10] && m.channelTouched[511]);
    EXPECT_FALSE(m.channelTouched[11]);
    EXPECT_TRUE(events.calls.isEmpty());
}

TEST_F(DmxInputTest, thresholdRowsFireTheirEventsOnEveryChange) {
    oneUniverse();
    input.rows = {row("Sequence Shortcut", "Sequences\\Gala\\Intro.YSQ", "128", "5", "2"),
                  row("Start Media File", "/media/intro.mp3", "100", "6", ""),
                  row("Submaster", "Not Applicable", "10", "7", "3"),
                  row("Sub & Bump Go", "Not Applicable", "0", "8", "4"),
                  row("Submaster", "", "10", "", "3"),      // no channel: nothing
                  row("Submaster", "", "10", "9999", "3")}; // a channel no interface gives
    struct Step { int ch5, ch6, ch7, ch8; QStringList calls; };
    const Step steps[] = {
        {128, 99, 9, 255,
         {"Sequence Shortcut|2|Sequences\\Gala\\Intro.YSQ", "Stop Media File|1|/media/intro.mp3", "Sub & Go|4|255"}},
        {127, 100, 10, 0,
         {"Stop Sequence Shortcut|2|Sequences\\Gala\\Intro.YSQ", "Start Media File|1|/media/intro.mp3",
          "Submaster|3|10", "Sub & Go|4|0"}},
    };
    std::vector<int32_t> frame(513, 0);
    for (const Step& s : steps) {
        frame[5] = s.ch5;
        frame[6] = s.ch6;
        frame[7] = s.ch7;
        frame[8] = s.ch8;
        events.calls.clear();
        input.dmxInputFrame(frame);
        EXPECT_EQ(events.calls, s.calls);
    }
    // No change between two frames: nothing is evaluated again.
    events.calls.clear();
    input.dmxInputFrame(frame);
    EXPECT_TRUE(events.calls.isEmpty());
    // A short frame leaves the slots it does not reach as they were.
    input.dmxInputFrame({0, 0, 0, 0, 0, 127});
    EXPECT_TRUE(events.calls.isEmpty());
    // A change elsewhere presses the held shortcut again (no edge detection).
    frame[400] = 1;
    input.dmxInputFrame(frame);
    EXPECT_TRUE(events.calls.contains(QStringLiteral("Start Media File|1|/media/intro.mp3")));
}

TEST_F(DmxInputTest, rowCommandsKeepOneRow) {
    input.setCell(1, 0, QStringLiteral("Submaster"));
    input.addEvent();
    input.setCell(2, 0, QStringLiteral("Patch 1 To 1"));
    input.insertEvent(2);
    ASSERT_EQ(input.rows.size(), 3u);
    EXPECT_EQ(input.cell(2, 0), QString());
    EXPECT_EQ(input.cell(3, 0), QStringLiteral("Patch 1 To 1"));
    EXPECT_FALSE(input.removeEvent(1));
    EXPECT_TRUE(input.removeEvent(2));
    EXPECT_EQ(input.cell(2, 0), QStringLiteral("Patch 1 To 1"));
    input.clearAll();
    ASSERT_EQ(input.rows.size(), 1u);
    EXPECT_EQ(input.cell(1, 0), QString());
}

// Waits, letting the window thread's events run, until `done` holds (a few
// seconds at most); false when it never did.
bool eventually(const std::function<bool()>& done) {
    QElapsedTimer patience;
    patience.start();
    while (!done()) {
        if (patience.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct InputInterface : DmxInputTest {
    FakeFtdiDriver& driver = static_cast<FakeFtdiDriver&>(*t.get().ftdi());
    FakeFtdiDevice& port = driver.attach();
    DmxOutput& out = t.get().engine<DmxOutput>();
    QString serial;
    void SetUp() override {
        oneUniverse();
        std::copy_n("0001", 4, port.userArea.begin());
        out.clkCorvellDmxDongle_Click();
        ASSERT_EQ(out.dmxDongleCollection.size(), 1u);
        serial = out.dmxDongleCollection[0]->mySerialNumber;
        input.listDmxDevices();
        ASSERT_EQ(input.lines, QStringList{QStringLiteral("Serial Number: ") + serial + QStringLiteral("      Universe1")});
        input.selected = {true};
    }
    void TearDown() override {
        if (input.running()) input.cmdActivate_Click();
    }
    // The threads that read the device since the last call.
    std::set<std::thread::id> readers() {
        std::lock_guard lock(port.mutex);
        std::set<std::thread::id> out;
        out.swap(port.readThreads);
        return out;
    }
};

TEST_F(InputInterface, switchesToInputTakesItsFramesAndSwitchesBack) {
    input.rows = {row("Patch 1 To 1", "", "1", "4", "1")};
    driver.sleeps.clear();
    input.cmdActivate_Click();
    EXPECT_TRUE(input.running());
    EXPECT_EQ(driver.sleeps, std::vector<int>{2000});
    EXPECT_EQ(port.writesSince(0).back(), std::vector<uint8_t>{0x03});
    EXPECT_TRUE(out.dmxDongleCollection[0]->myReadMode);
    EXPECT_EQ(input.lines[0], QStringLiteral("Serial Number:") + serial +
                                  QStringLiteral("      Universe:1     In DMX Record Mode"));

    // A frame: slot count 5 (start code, then four levels).
    {
        std::lock_guard lock(port.mutex);
        port.queueInput({5, 0, 0, 10, 20, 30, 40});
    }
    ASSERT_TRUE(eventually([&] { return m.channelOutput[4] == 40; }));
    EXPECT_EQ(m.channelOutput[1], 10);
    // A frame longer than 512 slots fills the 512 and the rest is dropped.
    {
        std::lock_guard lock(port.mutex);
        port.queueInput({0x58, 0x02, 0}); // 600 slots
        for (int k = 1; k < 600; ++k) port.input.push_back(uint8_t(k == 512 ? 77 : 1));
    }
    ASSERT_TRUE(eventually([&] { return input.dmxInputLevels[512] == 77; }));
    EXPECT_EQ(input.dmxInputLevels.size(), 513u);

    input.cmdActivate_Click();
    EXPECT_FALSE(input.running());
    EXPECT_FALSE(out.dmxDongleCollection[0]->listening());
    EXPECT_FALSE(out.dmxDongleCollection[0]->myReadMode);
    EXPECT_EQ(input.lines[0], QStringLiteral("Serial Number:") + serial +
                                  QStringLiteral("       Universe:1     In DMX Output Mode"));
}

// A line selected at Start and taken out of the selection before input
// stops: its frames are no longer taken from the moment it is deselected,
// and its reader goes with the stop, whether Stop was pressed or the
// window closed.
TEST_F(InputInterface, aLineDeselectedWhileInputRunsIsNotReadAndStopsWithTheRest) {
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"Stop", [&] { input.cmdActivate_Click(); }},
        {"window closed", [&] { input.stopListening(); }},
    };
    for (const auto& [how, stop] : stops) {
        SCOPED_TRACE(how);
        events.calls.clear();
        input.selected = {true};
        input.lastDmxInputLevels.assign(input.lastDmxInputLevels.size(), 0);
        input.dmxInputLevels.assign(input.dmxInputLevels.size(), 0);
        input.rows = {row("Submaster", "Not Applicable", "0", "1", "3")};
        input.cmdActivate_Click();
        ASSERT_TRUE(input.running());
        {
            std::lock_guard lock(port.mutex);
            port.queueInput({2, 0, 0, 10});
        }
        ASSERT_TRUE(eventually([&] { return events.calls.size() == 1; }));
        input.selected = {false};
        {
            std::lock_guard lock(port.mutex);
            port.queueInput({2, 0, 0, 99});
        }
        // The frame is read (the reader runs until the stop) but not taken.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard lock(port.mutex);
            return port.input.empty();
        }));
        QCoreApplication::processEvents();
        stop();
        EXPECT_FALSE(out.dmxDongleCollection[0]->listening());
        {
            std::lock_guard lock(port.mutex);
            port.queueInput({2, 0, 0, 77});
        }
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(events.calls.join(QLatin1Char(' ')).toStdString(), "Submaster|3|10");
        if (input.running()) input.cmdActivate_Click();
        input.selected = {true};
        if (out.dmxDongleCollection[0]->myReadMode) out.switchInterfaceToOutput(1);
    }
}

// The interface answers slowly: a read stays in the device. The window
// thread goes on ticking meanwhile, as it does while frames arrive; the
// interface is read only off the window thread, and its frames are handled
// on the window thread one by one, in the order they came.
TEST_F(InputInterface, theWindowThreadKeepsTickingWhileTheInterfaceIsSilentOrSlow) {
    input.rows = {row("Submaster", "Not Applicable", "0", "1", "3")};
    input.cmdActivate_Click();
    readers(); // the switch to input drains the line on the operator's command
    port.holdReads();
    ASSERT_TRUE(port.waitForHeldRead());
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    ASSERT_TRUE(eventually([&] { return ticks >= 20; }));
    EXPECT_EQ(port.heldReads(), 1) << "the ticks ran while the read waited in the device";

    // Frames arriving while a slow interface answers: each taken in order.
    {
        std::lock_guard lock(port.mutex);
        port.readWait = std::chrono::milliseconds(2);
        port.queueInput({2, 0, 0, 10});
        port.queueInput({2, 0, 0, 20});
        port.queueInput({2, 0, 0, 30});
    }
    const int before = ticks;
    port.releaseReads();
    ASSERT_TRUE(eventually([&] { return events.calls.size() >= 3; }));
    EXPECT_EQ(events.calls, (QStringList{"Submaster|3|10", "Submaster|3|20", "Submaster|3|30"}));
    EXPECT_TRUE(eventually([&] { return ticks >= before + 20; }));
    const std::set<std::thread::id> threads = readers();
    EXPECT_FALSE(threads.empty());
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "a read on the window thread";
}

} // namespace
