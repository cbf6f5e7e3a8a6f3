// The port the console's input reads goes away and comes back while the
// server stays up, as a controller unplugged and plugged back or a sender
// program started again: the console says in the log and the mark that
// the port is gone, connects its input again by itself once the port is
// back, and takes every note sent after that, each once and in order,
// beside a plain reader the test connects again. Three times running, on
// each kind of server withJack.sh starts (JACK_TEST_MODE); on those that do
// not wait for late clients a loaded machine may still cost the console
// whole cycles, as it costs any client, and then it says so.

#include "platform/midiPorts.h"
#include "jackSupport.h"

#include <gtest/gtest.h>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using jackSupport::numberedNote;
using jackSupport::numberOf;
using jackSupport::RawMidiListener;
using jackSupport::Warnings;
using jackSupport::waitUntilFor;

// A sender on libjack whose port "keys" can be taken away and made again,
// as a MIDI bridge does with an unplugged device's port. It sends what it
// is given at one event a frame, while its port is there.
class ReplugSender {
public:
    ReplugSender() {
        ring = jack_ringbuffer_create(1 << 16);
        joined = jackSupport::joinSoon(why, [this](std::string& reason) {
            if (client) jack_client_close(client); // a try before that was refused part way
            jack_status_t status{};
            client = jack_client_open("Replug Sender", JackNoStartServer, &status);
            if (!client) {
                reason = jackSupport::refusedJoin(status);
                return false;
            }
            if (jack_set_process_callback(client, &ReplugSender::process, this) == 0 && plugIn() &&
                jack_activate(client) == 0)
                return true;
            reason = "the sender's port could not be made or the sender activated";
            return false;
        });
    }
    ~ReplugSender() {
        if (client) jack_client_close(client);
        jack_ringbuffer_free(ring);
    }
    ReplugSender(const ReplugSender&) = delete;
    ReplugSender& operator=(const ReplugSender&) = delete;

    bool plugIn() {
        jack_port_t* p = jack_port_register(client, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        port.store(p, std::memory_order_release);
        return p != nullptr;
    }
    // Takes the port away once no cycle uses it any more.
    bool unplug() {
        jack_port_t* p = port.exchange(nullptr, std::memory_order_acq_rel);
        const uint64_t from = cycles.load(std::memory_order_acquire);
        if (!waitUntilFor(10000, [&] { return cycles.load(std::memory_order_acquire) >= from + 2; })) return false;
        return p && jack_port_unregister(client, p) == 0;
    }
    // How many ports read the sender's port.
    int readers() const {
        jack_port_t* p = port.load(std::memory_order_acquire);
        return p ? jack_port_connected(p) : 0;
    }
    void send(const MidiMessage& m) {
        const uint8_t bytes[3] = {m.status, m.data1, m.data2};
        jack_ringbuffer_write(ring, reinterpret_cast<const char*>(bytes), 3);
    }

    bool joined = false;
    std::string why;
    jack_client_t* client = nullptr;

private:
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<ReplugSender*>(arg);
        if (jack_port_t* p = self->port.load(std::memory_order_acquire)) {
            void* buffer = jack_port_get_buffer(p, frames);
            jack_midi_clear_buffer(buffer);
            uint8_t bytes[3];
            // A few a cycle, as a player's hands send them.
            for (jack_nframes_t at = 0; at < std::min<jack_nframes_t>(frames, 4); ++at) {
                if (jack_ringbuffer_read_space(self->ring) < 3) break;
                jack_ringbuffer_read(self->ring, reinterpret_cast<char*>(bytes), 3);
                jack_midi_event_write(buffer, at * 16, bytes, 3);
            }
        }
        self->cycles.fetch_add(1, std::memory_order_release);
        return 0;
    }
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<jack_port_t*> port{nullptr};
    std::atomic<uint64_t> cycles{0};
};

// The input opened on the sender's port once it is listed, what it takes
// collected in `got`.
void openCollecting(SystemMidiPorts& ports, std::vector<MidiMessage>& got) {
    const QString source = QStringLiteral("Replug Sender:keys");
    ASSERT_TRUE(jackSupport::listedSoon(ports, source)) << ports.lastError().toStdString();
    ASSERT_TRUE(ports.openInput(source, [&got](MidiFeed& feed) {
        MidiMessage m;
        while (feed.next(m)) got.push_back(m);
    })) << ports.lastError().toStdString();
}

// The notes numbered from `first` came, each once and in order. On a
// server that does not wait for late clients a loaded machine may keep the
// console from whole cycles, as it keeps any client: then, and only then,
// notes may be missing, and the console told the operator its input ran
// late (its report's time moved on from `lateBefore`). The synchronous
// server waits for every client: there every note comes.
testing::AssertionResult everyNoteOrToldLate(SystemMidiPorts& ports, const std::vector<MidiMessage>& got, int first,
                                             int notes, int64_t lateBefore) {
    if (got.empty()) return testing::AssertionFailure() << "the console read nothing";
    for (size_t i = 1; i < got.size(); ++i)
        if (numberOf(got[i]) <= numberOf(got[i - 1]))
            return testing::AssertionFailure() << "out of order or repeated at " << i;
    const MidiInputReport r = ports.inputReport();
    const bool waits = qEnvironmentVariable("JACK_TEST_MODE", QStringLiteral("sync")) == QLatin1String("sync");
    if (got.size() == size_t(notes) || (!waits && r.ranLate != lateBefore)) return testing::AssertionSuccess();
    std::vector<int> counted(notes, 0);
    for (const MidiMessage& m : got)
        if (const int k = numberOf(m) - first; k >= 0 && k < notes) ++counted[size_t(k)];
    std::string missing;
    for (int k = 0; k < notes; ++k)
        if (counted[size_t(k)] != 1) missing += ' ' + std::to_string(k) + 'x' + std::to_string(counted[size_t(k)]);
    return testing::AssertionFailure() << got.size() << " of " << notes << " notes came; not once:" << missing
                                       << "; the console counted " << r.lost << " lost, " << r.repeated
                                       << " repeated, ran late " << (r.ranLate ? "yes" : "no");
}

TEST(JackReplug, anInputWhosePortGoesAndComesBackIsConnectedAgainAndLosesNoNoteSentAfter) {
    Warnings warnings;
    ReplugSender sender;
    ASSERT_TRUE(sender.joined) << sender.why;
    SystemMidiPorts ports;
    std::vector<MidiMessage> got;
    int told = 0;
    ports.setInputReportChanged([&] { ++told; });
    ASSERT_NO_FATAL_FAILURE(openCollecting(ports, got));
    Warnings::clear();

    constexpr int rounds = 4, notes = 200; // the first before any return, then three returns
    int first = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round == 0 ? std::string("before the port went") : "return " + std::to_string(round));
        if (round > 0) {
            const int toldBefore = told;
            ASSERT_TRUE(sender.unplug());
            EXPECT_TRUE(waitUntilFor(10000, [&] { return ports.inputReport().inputGone; }))
                << "the console did not find the port gone";
            EXPECT_TRUE(waitUntilFor(5000, [&] { return told > toldBefore; })) << "the window thread was not told";
            EXPECT_TRUE(waitUntilFor(5000, [] {
                return !Warnings::containing(QStringLiteral("its port Replug Sender:keys went away")).isEmpty();
            })) << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
            Warnings::clear();
            ASSERT_TRUE(sender.plugIn());
            // The console connects again by itself; nobody chooses the input again.
            EXPECT_TRUE(waitUntilFor(10000, [&] { return sender.readers() >= 1; }))
                << "the console did not connect its input again";
            EXPECT_TRUE(waitUntilFor(5000, [&] { return !ports.inputReport().inputGone; }));
            EXPECT_TRUE(waitUntilFor(5000, [] {
                return !Warnings::containing(QStringLiteral("its port Replug Sender:keys is back")).isEmpty();
            })) << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
        }
        // A plain reader beside it, connected by the test each time.
        RawMidiListener plain(("Plain Reader " + std::to_string(round)).c_str(), "in", notes);
        ASSERT_TRUE(plain.joined) << plain.why;
        ASSERT_TRUE(plain.listenTo("Replug Sender:keys"));
        ASSERT_TRUE(waitUntilFor(5000, [&] { return sender.readers() == 2; })) << sender.readers() << " readers";
        // The connections are taken into the graph at a cycle's start.
        waitUntilFor(100, [] { return false; });
        got.clear();
        const int64_t lateBefore = ports.inputReport().ranLate;
        for (int i = first; i < first + notes; ++i) sender.send(numberedNote(i));
        // Waited on progress: as long as notes still come, or until all came.
        size_t seen = 0;
        QElapsedTimer quiet;
        quiet.start();
        waitUntilFor(600000, [&] {
            const size_t now = got.size() + plain.heardCount();
            if (now != seen) {
                seen = now;
                quiet.restart();
            }
            return (got.size() >= size_t(notes) && plain.heardCount() >= size_t(notes)) || quiet.elapsed() > 5000;
        });
        waitUntilFor(200, [] { return false; });
        std::printf("[ figures  ] %s: %d notes sent, the console received %zu, the plain reader %zu\n",
                    round == 0 ? "before the port went" : ("return " + std::to_string(round)).c_str(), notes,
                    got.size(), plain.heardCount());
        ASSERT_TRUE(everyNoteOrToldLate(ports, got, first, notes, lateBefore))
            << "(the plain reader got " << plain.heardCount() << ")";
        if (got.size() != size_t(notes))
            std::printf("[ figures  ] the machine kept the console from cycles: it told its input ran late\n");
        first += notes;
    }
    ports.closeInput();
}

// Another program (a patchbay) takes the input's connection away while the
// port stays: the log says so, in those words and not that the port went,
// and the input is connected to it again, taking the notes sent after.
TEST(JackReplug, aConnectionTakenAwayIsToldAsSuchAndMadeAgain) {
    Warnings warnings;
    ReplugSender sender;
    ASSERT_TRUE(sender.joined) << sender.why;
    SystemMidiPorts ports;
    std::vector<MidiMessage> got;
    ASSERT_NO_FATAL_FAILURE(openCollecting(ports, got));
    ASSERT_TRUE(waitUntilFor(5000, [&] { return sender.readers() == 1; }));
    Warnings::clear();
    ASSERT_EQ(jack_disconnect(sender.client, "Replug Sender:keys", "VarnelDMX:in"), 0);
    EXPECT_TRUE(waitUntilFor(10000, [] {
        return !Warnings::containing(QStringLiteral("its connection from Replug Sender:keys was taken away by another "
                                                    "program (the port stayed); the input is connected to it again"))
                    .isEmpty();
    })) << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
    EXPECT_TRUE(waitUntilFor(5000, [&] { return sender.readers() == 1; })) << "not connected again";
    EXPECT_TRUE(Warnings::containing(QStringLiteral("went away")).isEmpty())
        << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
    EXPECT_FALSE(ports.inputReport().inputGone);
    waitUntilFor(100, [] { return false; });
    const int64_t lateBefore = ports.inputReport().ranLate;
    for (int i = 0; i < 20; ++i) sender.send(numberedNote(i));
    waitUntilFor(5000, [&] { return got.size() >= 20; });
    EXPECT_TRUE(everyNoteOrToldLate(ports, got, 0, 20, lateBefore));
    ports.closeInput();
}

} // namespace
