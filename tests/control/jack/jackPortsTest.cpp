// The system's MIDI ports on a real JACK server (started by withJack.sh),
// with no back end named: the JACK ports are listed, an input chosen opens
// and another chosen after it takes its place at once; a burst of 10,000
// notes in one second, and a run of 100,000 that wraps the queues around,
// reach the window thread once each and in order.

#include "platform/midiPorts.h"
#include "jackSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using jackSupport::JackDevice;
using jackSupport::numberedNote;
using jackSupport::numberOf;
using jackSupport::waitUntilFor;

// Takes every message of each turn on the window thread.
struct Taker {
    MidiReceiver receiver() {
        return [this](MidiFeed& feed) {
            MidiMessage m;
            while (feed.next(m)) got.push_back(m);
        };
    }
    bool has(uint8_t status, uint8_t d1, uint8_t d2) const {
        return std::any_of(got.begin(), got.end(),
                           [&](const MidiMessage& m) { return m.status == status && m.data1 == d1 && m.data2 == d2; });
    }
    std::vector<MidiMessage> got;
};

TEST(JackPorts, everyJackPortIsListedAndAnInputChosenTakesThePlaceOfTheLast) {
    JackDevice a("Pad A", "keys", "lamps"), b("Pad B", "keys", "lamps");
    ASSERT_TRUE(a.joined && b.joined) << a.why << b.why;
    SystemMidiPorts ports;
    for (const char* name : {"Pad A:keys", "Pad B:keys"})
        ASSERT_TRUE(jackSupport::listedSoon(ports, QLatin1String(name))) << ports.lastError().toStdString();
    const QStringList inputs = ports.inputNames(), outputs = ports.outputNames();
    for (const char* name : {"Pad A:keys", "Pad B:keys"})
        EXPECT_TRUE(inputs.contains(QLatin1String(name))) << name << " in " << inputs.join('|').toStdString();
    for (const char* name : {"Pad A:lamps", "Pad B:lamps"})
        EXPECT_TRUE(outputs.contains(QLatin1String(name))) << name << " in " << outputs.join('|').toStdString();
    // The console's own ports are not offered to it.
    for (const QString& n : inputs + outputs) EXPECT_FALSE(n.startsWith(QLatin1String("VarnelDMX:"))) << n.toStdString();

    Taker taker;
    ASSERT_TRUE(ports.openInput(QStringLiteral("Pad A:keys"), taker.receiver())) << ports.lastError().toStdString();
    a.send({0x90, 1, 1});
    EXPECT_TRUE(waitUntilFor(5000, [&] { return taker.has(0x90, 1, 1); }));
    // Chosen in the settings while the console runs: B from now on, A no more.
    ASSERT_TRUE(ports.openInput(QStringLiteral("Pad B:keys"), taker.receiver())) << ports.lastError().toStdString();
    a.send({0x90, 2, 2});
    b.send({0x90, 3, 3});
    EXPECT_TRUE(waitUntilFor(5000, [&] { return taker.has(0x90, 3, 3); }));
    waitUntilFor(200, [] { return false; });
    EXPECT_FALSE(taker.has(0x90, 2, 2)) << "a message of the input closed arrived";
    // The output goes to the port chosen.
    ASSERT_TRUE(ports.openOutput(QStringLiteral("Pad B:lamps"))) << ports.lastError().toStdString();
    ports.send(MidiMessage{0x91, 45, 64});
    EXPECT_TRUE(waitUntilFor(5000, [&] { return b.hasHeard({0x91, 45, 64}); }));
    EXPECT_FALSE(a.hasHeard({0x91, 45, 64}));
    // What no device could read never leaves: a port that keeps every byte
    // the server gives it (a client of ours would drop such a message
    // itself) hears the next message, and nothing before it; the program
    // change goes with its own two bytes.
    EXPECT_FALSE(b.jack.send({0x45, 1, 1}));
    jackSupport::RawMidiListener raw("Pad C", "lamps", 16);
    ASSERT_TRUE(raw.joined) << raw.why;
    ASSERT_TRUE(ports.openOutput(QStringLiteral("Pad C:lamps"))) << ports.lastError().toStdString();
    ports.send(MidiMessage{0x90, 0x85, 1});
    EXPECT_TRUE(ports.lastError().contains(QLatin1String("is no MIDI message"))) << ports.lastError().toStdString();
    ports.send(MidiMessage{0xC1, 9, 0});
    EXPECT_TRUE(waitUntilFor(5000, [&] { return raw.heardCount() > 0; }));
    const std::vector<jackSupport::RawMidiListener::Event> heard = raw.heard();
    ASSERT_EQ(heard.size(), 1u) << "a message no device could read was sent";
    EXPECT_EQ(heard[0].size, 2u);
    EXPECT_EQ(heard[0].bytes[0], 0xC1);
    EXPECT_EQ(heard[0].bytes[1], 9);
    EXPECT_FALSE(ports.openInput(QStringLiteral("No Such Pad:keys"), taker.receiver()));
}

// Sends `notes` numbered notes from `device`, spread evenly over `span`;
// the sends the outgoing queue refused, each tried again when `retry`.
int sendSpread(JackDevice& device, int notes, std::chrono::microseconds span, bool retry) {
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < notes; ++i) {
        std::this_thread::sleep_until(start + span * i / notes);
        while (!device.jack.send(numberedNote(i))) {
            ++refused;
            if (!retry) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return refused;
}

// Every note of 0 .. notes - 1 came once, in order.
void expectEachOnceInOrder(const Taker& taker, int notes) {
    ASSERT_EQ(taker.got.size(), size_t(notes));
    for (int i = 0; i < notes; ++i)
        ASSERT_EQ(numberOf(taker.got[size_t(i)]), i) << "out of order or repeated at " << i;
}

TEST(JackPorts, tenThousandNotesInOneSecondArriveOnceEachInOrder) {
    JackDevice fader("Fader", "keys", "lamps");
    ASSERT_TRUE(fader.joined) << fader.why;
    SystemMidiPorts ports;
    Taker taker;
    ASSERT_TRUE(jackSupport::listedSoon(ports, QStringLiteral("Fader:keys"))) << ports.lastError().toStdString();
    ASSERT_TRUE(ports.openInput(QStringLiteral("Fader:keys"), taker.receiver())) << ports.lastError().toStdString();
    constexpr int notes = 10000;
    int refused = 0;
    std::thread sender([&] { refused = sendSpread(fader, notes, std::chrono::seconds(1), false); });
    const bool all = jackSupport::arrivedWhileComing([&] { return taker.got.size(); }, notes);
    sender.join();
    waitUntilFor(200, [] { return false; });
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(all) << taker.got.size() << " of " << notes << " arrived";
    expectEachOnceInOrder(taker, notes);
    const JackMidiClient::Counts c = fader.jack.counts();
    EXPECT_EQ(c.sendsDropped, 0u);
}

// Three times what the console's incoming queue holds and six times the
// sender's outgoing one: both queues wrap around their ends again and again,
// and every note still arrives once and in order. At 25,000 notes a second
// the console's queue holds over a second of them: a reader held up on a
// busy machine still finds room.
TEST(JackPorts, notesManyQueuesLongArriveOnceEachInOrder) {
    JackDevice fader("Long Fader", "keys", "lamps");
    ASSERT_TRUE(fader.joined) << fader.why;
    SystemMidiPorts ports;
    Taker taker;
    ASSERT_TRUE(jackSupport::listedSoon(ports, QStringLiteral("Long Fader:keys"))) << ports.lastError().toStdString();
    ASSERT_TRUE(ports.openInput(QStringLiteral("Long Fader:keys"), taker.receiver()))
        << ports.lastError().toStdString();
    constexpr int notes = 100000;
    std::thread sender([&] { sendSpread(fader, notes, std::chrono::seconds(4), true); });
    const bool all = jackSupport::arrivedWhileComing([&] { return taker.got.size(); }, notes);
    sender.join();
    waitUntilFor(200, [] { return false; });
    EXPECT_TRUE(all) << taker.got.size() << " of " << notes << " arrived";
    expectEachOnceInOrder(taker, notes);
}

} // namespace
