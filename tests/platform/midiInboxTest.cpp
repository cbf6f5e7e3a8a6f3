// The MIDI inbox: messages added on a device's thread reach the
// user-interface thread whole, once each and in order, a burst in few
// batches; messages of an input closed never reach the next one.

#include "platform/midiPorts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

MidiMessage numbered(int i) { return MidiMessage{0x90, uint8_t(i % 128), uint8_t((i / 128) % 128)}; }

int numberOf(const MidiMessage& m) { return m.data1 + 128 * m.data2; }

template <typename Done> bool pumpUntil(Done done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(MidiInbox, aBurstFromAnotherThreadArrivesOnceEachInOrderInFewBatches) {
    MidiInbox inbox;
    std::vector<int> got;
    int batches = 0;
    inbox.setReceiver([&](const MidiBatch& batch) {
        ++batches;
        for (const MidiMessage& m : batch) got.push_back(numberOf(m));
    });
    constexpr int count = 10000;
    std::thread device([&] {
        for (int i = 0; i < count; ++i) inbox.add(numbered(i));
    });
    // The window thread is busy while the device sends: nothing is lost or
    // reordered meanwhile, and what piled up comes as one batch.
    device.join();
    ASSERT_TRUE(pumpUntil([&] { return got.size() >= size_t(count); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), size_t(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(got[size_t(i)], i % (128 * 128)) << i;
    EXPECT_EQ(batches, 1);
}

TEST(MidiInbox, messagesOfAClosedInputNeverReachTheNextReceiver) {
    MidiInbox inbox;
    std::vector<int> first, second;
    inbox.setReceiver([&](const MidiBatch& b) {
        for (const MidiMessage& m : b) first.push_back(numberOf(m));
    });
    inbox.add(numbered(1));
    inbox.add(numbered(2));
    // Closed and opened again before the window thread got to them.
    inbox.setReceiver(nullptr);
    inbox.setReceiver([&](const MidiBatch& b) {
        for (const MidiMessage& m : b) second.push_back(numberOf(m));
    });
    inbox.add(numbered(3));
    ASSERT_TRUE(pumpUntil([&] { return !second.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{3});
}

TEST(MidiInbox, aReceiverMayCloseTheInputWhileItHandlesABatch) {
    MidiInbox inbox;
    int handled = 0;
    inbox.setReceiver([&](const MidiBatch& b) {
        handled += int(b.size());
        inbox.setReceiver(nullptr); // the function running now stays whole until it returns
        handled += 100;
    });
    inbox.add(numbered(1));
    ASSERT_TRUE(pumpUntil([&] { return handled != 0; }));
    EXPECT_EQ(handled, 101);
    inbox.add(numbered(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 101);
}

} // namespace
