// The JACK MIDI client's two queues filled to the brim on a real JACK server
// (started by withJack.sh): a queue that is full takes nothing more until
// there is room, counts what it refused, and never writes over what it
// holds. What arrives is exactly what was taken, in order.

#include "jackSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

using jackSupport::JackDevice;
using jackSupport::numberedNote;
using jackSupport::numberOf;
using jackSupport::RawMidiListener;

// Until `done` holds, at most `ms`; no event loop is needed here (each
// client's own thread hands on what it read).
template <typename F> bool waitFor(int ms, F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A console-side client whose reader thread is held at the first message it
// hands on until it is let go, so the incoming queue fills behind it; it
// keeps the numbers of the notes handed on.
struct HeldReceiver {
    explicit HeldReceiver(const char* client)
        : jack(
              [this](const MidiMessage& m) {
                  while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  std::lock_guard lock(guard);
                  arrived.push_back(numberOf(m));
              },
              JackMidiClient::Names{QString::fromLatin1(client), QStringLiteral("in"), QStringLiteral("out")}) {}
    ~HeldReceiver() { held = false; }
    size_t arrivedCount() {
        std::lock_guard lock(guard);
        return arrived.size();
    }
    std::atomic<bool> held{true};
    std::mutex guard;
    std::vector<int> arrived;
    // Last, so it goes first: its reader thread stops, let go above, before
    // what it writes to is gone.
    JackMidiClient jack;
};

TEST(JackRings, aFullIncomingQueueRefusesAndCountsTheRestAndHandsOnWhatItTookInOrder) {
    JackDevice sender("Ring Keys", "keys", "unused");
    ASSERT_TRUE(sender.joined) << sender.why;
    HeldReceiver receiver("Ring Console");
    QString error;
    ASSERT_TRUE(receiver.jack.open(error)) << error.toStdString();
    ASSERT_TRUE(receiver.jack.connectInput(QStringLiteral("Ring Keys:keys"), error)) << error.toStdString();

    // Nearly twice what the incoming queue holds; the sender's own queue,
    // emptied at every cycle, is waited on when full.
    constexpr int notes = 60000;
    for (int i = 0; i < notes; ++i)
        while (!sender.jack.send(numberedNote(i))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(jackSupport::arrivedWhileComing(
        [&] {
            const JackMidiClient::Counts c = receiver.jack.counts();
            return c.received + c.ringFull;
        },
        notes))
        << receiver.jack.counts().received << " taken, " << receiver.jack.counts().ringFull << " refused of " << notes;
    const JackMidiClient::Counts c = receiver.jack.counts();
    EXPECT_EQ(c.received + c.ringFull, uint64_t(notes));
    EXPECT_GT(c.ringFull, 0u) << "the queue never filled";
    EXPECT_LT(c.received, uint64_t(notes));
    // (libjack counts a message the sender's port had no room for in a cycle
    // as lost there, though the sender keeps it for the next: lostUpstream
    // is not looked at; what came adds up to what was sent.)
    EXPECT_EQ(c.unreadable, 0u);

    receiver.held = false;
    EXPECT_TRUE(jackSupport::arrivedWhileComing([&] { return receiver.arrivedCount(); }, c.received));
    waitFor(200, [] { return false; });
    std::lock_guard lock(receiver.guard);
    // The notes taken are the first ones (nothing was taken once the queue
    // was full), each once and in order, and nothing else.
    ASSERT_EQ(receiver.arrived.size(), size_t(c.received));
    for (size_t i = 0; i < receiver.arrived.size(); ++i)
        ASSERT_EQ(receiver.arrived[i], int(i)) << "out of order, repeated or garbled at " << i;
}

// The reader thread sleeps until the process thread wakes it: a cycle that
// took notes wakes it though nothing else changed, so a note on a quiet
// input is handed on at once, not with the next late cycle or loss. A note
// counts as quiet when no count that also wakes the reader changed between
// its sending and its arrival (on a loaded machine late cycles come now
// and then).
TEST(JackRings, aNoteOnAQuietInputIsHandedOnAtOnce) {
    JackDevice sender("Quiet Keys", "keys", "unused");
    ASSERT_TRUE(sender.joined) << sender.why;
    HeldReceiver receiver("Quiet Console");
    receiver.held = false;
    QString error;
    ASSERT_TRUE(receiver.jack.open(error)) << error.toStdString();
    ASSERT_TRUE(receiver.jack.connectInput(QStringLiteral("Quiet Keys:keys"), error)) << error.toStdString();
    // Settled: the process thread took its standing in its first cycle.
    ASSERT_TRUE(waitFor(5000, [&] { return receiver.jack.processPriority() >= 0; }));
    const auto wakers = [&] {
        const JackMidiClient::Counts c = receiver.jack.counts();
        return std::array<uint64_t, 6>{c.late, c.lateRuns, c.missedCycles, c.repeated, c.lostMessages(), c.leftOut()};
    };
    int quiet = 0, sent = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (quiet < 5 && std::chrono::steady_clock::now() < limit) {
        waitFor(50, [] { return false; });
        const auto before = wakers();
        ASSERT_TRUE(sender.jack.send(numberedNote(sent)));
        ++sent;
        // Every note arrives, woken by its own cycle or by a late one.
        ASSERT_TRUE(waitFor(5000, [&] { return receiver.arrivedCount() >= size_t(sent); }))
            << "the note was read (" << receiver.jack.counts().received << " read so far) but not handed on";
        if (wakers() == before) ++quiet;
    }
    EXPECT_EQ(quiet, 5) << "of " << sent << " notes, " << quiet
                        << " were handed on with no late cycle or loss to wake the reader";
    std::lock_guard lock(receiver.guard);
    for (int i = 0; i < int(receiver.arrived.size()); ++i) ASSERT_EQ(receiver.arrived[size_t(i)], i);
}

TEST(JackRings, aFullOutgoingQueueRefusesAndCountsTheRestAndSendsWhatItTookInOrder) {
    JackDevice sender("Out Ring Keys", "keys", "unused");
    constexpr int notes = 40000; // over twice what the outgoing queue holds
    RawMidiListener listener("Out Ring Lamps", "lamps", notes);
    ASSERT_TRUE(sender.joined && listener.joined) << sender.why << listener.why;
    QString error;
    ASSERT_TRUE(sender.jack.connectOutput(QStringLiteral("Out Ring Lamps:lamps"), error)) << error.toStdString();

    // While the listener is held no cycle runs: the sender's queue is not
    // emptied into its port.
    ASSERT_TRUE(listener.hold());
    std::vector<int> taken;
    uint64_t refused = 0;
    for (int i = 0; i < notes; ++i) {
        if (sender.jack.send(numberedNote(i))) taken.push_back(i);
        else ++refused;
    }
    listener.letGo();
    EXPECT_GT(refused, 0u) << "the queue never filled";
    EXPECT_EQ(taken.size() + refused, size_t(notes));
    EXPECT_EQ(sender.jack.counts().sendsDropped, refused);

    EXPECT_TRUE(jackSupport::arrivedWhileComing([&] { return listener.heardCount(); }, taken.size()));
    waitFor(200, [] { return false; });
    const std::vector<RawMidiListener::Event> heard = listener.heard();
    ASSERT_EQ(listener.heardCount(), taken.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        const MidiMessage m = numberedNote(taken[i]);
        ASSERT_EQ(heard[i].size, 3u) << "at " << i;
        ASSERT_EQ(heard[i].bytes, (std::array<uint8_t, 3>{m.status, m.data1, m.data2}))
            << "out of order, repeated or garbled at " << i;
    }
}

} // namespace
