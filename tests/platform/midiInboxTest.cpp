// The MIDI inbox: messages added on a device's thread reach the
// user-interface thread whole, once each and in order, a burst with one wake
// of that thread; a long backlog is handed over in turns that let the rest
// of the event loop run between them; a nested event loop inside the
// receiver goes on with the messages in order; messages of an input closed
// never reach the next one.

#include "platform/midiPorts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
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

// Counts the queued calls the window thread runs: the inbox's wakes.
struct WakeCounter final : QObject {
    WakeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MetaCall) ++wakes;
        return false;
    }
    int wakes = 0;
};

// A receiver that takes every message of its turn, by number.
MidiReceiver takingAll(std::vector<int>& got, int* turns = nullptr) {
    return [&got, turns](MidiFeed& feed) {
        if (turns) ++*turns;
        MidiMessage m;
        while (feed.next(m)) got.push_back(numberOf(m));
    };
}

TEST(MidiInbox, aBurstFromAnotherThreadArrivesOnceEachInOrderWithOneWake) {
    MidiInbox inbox(std::chrono::seconds(5)); // a budget the burst never reaches
    std::vector<int> got;
    int turns = 0;
    inbox.setReceiver(takingAll(got, &turns));
    WakeCounter counter;
    constexpr int count = 10000;
    std::thread device([&] {
        for (int i = 0; i < count; ++i) inbox.add(numbered(i));
    });
    // The window thread is busy while the device sends: nothing is lost or
    // reordered meanwhile, and what piled up costs it one wake.
    device.join();
    ASSERT_TRUE(pumpUntil([&] { return got.size() >= size_t(count); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), size_t(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(got[size_t(i)], i % (128 * 128)) << i;
    EXPECT_EQ(counter.wakes, 1);
    EXPECT_EQ(turns, 1);
}

// Each message costs the receiver 2 ms; a turn may take 5. The backlog goes
// over several turns, and what was queued after the first wake (a tick, in
// the console) runs between them rather than after the last.
TEST(MidiInbox, aBacklogLongerThanATurnLetsTheEventLoopRunBetweenTurns) {
    MidiInbox inbox(std::chrono::milliseconds(5));
    std::vector<int> got;
    int turns = 0;
    inbox.setReceiver([&](MidiFeed& feed) {
        ++turns;
        MidiMessage m;
        while (feed.next(m)) {
            got.push_back(numberOf(m));
            QThread::msleep(2);
        }
    });
    constexpr int count = 20;
    for (int i = 0; i < count; ++i) inbox.add(numbered(i));
    size_t handedOverBeforeTick = 0;
    bool ticked = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
        ticked = true;
        handedOverBeforeTick = got.size();
    }, Qt::QueuedConnection);
    ASSERT_TRUE(pumpUntil([&] { return got.size() >= size_t(count); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(ticked);
    EXPECT_GT(handedOverBeforeTick, 0u);
    EXPECT_LT(handedOverBeforeTick, size_t(count)) << "the whole backlog went before the tick";
    EXPECT_GE(turns, 4);
    std::vector<int> expected(count);
    for (int i = 0; i < count; ++i) expected[size_t(i)] = i;
    EXPECT_EQ(got, expected);
}

// A turn whose budget is spent before it first looks (its thread was off the
// processor) still hands over one message: every turn moves the backlog on.
TEST(MidiInbox, everyTurnHandsOverItsFirstMessageWhateverItsBudget) {
    MidiInbox inbox(std::chrono::microseconds(0));
    std::vector<int> got;
    std::vector<size_t> perTurn;
    inbox.setReceiver([&](MidiFeed& feed) {
        MidiMessage m;
        size_t n = 0;
        while (feed.next(m)) {
            got.push_back(numberOf(m));
            ++n;
        }
        perTurn.push_back(n);
    });
    for (int i = 0; i < 5; ++i) inbox.add(numbered(i));
    ASSERT_TRUE(pumpUntil([&] { return got.size() >= 5; }));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(perTurn, std::vector<size_t>(5, 1));
}

// The receiver opens a message box (a nested event loop) while it handles
// message 1 of [1, 2, 3]; message 4 arrives meanwhile. The messages are
// handed over 1, 2, 3, 4, each once, whether 4 comes inside the box or
// after it closed.
TEST(MidiInbox, aNestedEventLoopInsideTheReceiverKeepsTheOrder) {
    for (const bool duringTheBox : {true, false}) {
        SCOPED_TRACE(duringTheBox ? "4 arrives during the box" : "4 arrives after it");
        MidiInbox inbox;
        std::vector<int> got;
        bool boxShown = false;
        inbox.setReceiver([&](MidiFeed& feed) {
            MidiMessage m;
            while (feed.next(m)) {
                got.push_back(numberOf(m));
                if (numberOf(m) != 1 || boxShown) continue;
                boxShown = true;
                QEventLoop box;
                std::thread device([&] {
                    if (duringTheBox) inbox.add(numbered(4));
                });
                device.join();
                QTimer::singleShot(100, &box, &QEventLoop::quit);
                box.exec();
                if (!duringTheBox) inbox.add(numbered(4));
            }
        });
        for (int i : {1, 2, 3}) inbox.add(numbered(i));
        ASSERT_TRUE(pumpUntil([&] { return got.size() >= 4; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST(MidiInbox, messagesOfAClosedInputNeverReachTheNextReceiver) {
    MidiInbox inbox;
    std::vector<int> first, second;
    inbox.setReceiver(takingAll(first));
    inbox.add(numbered(1));
    inbox.add(numbered(2));
    // Closed and opened again before the window thread got to them.
    inbox.setReceiver(nullptr);
    inbox.setReceiver(takingAll(second));
    inbox.add(numbered(3));
    ASSERT_TRUE(pumpUntil([&] { return !second.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{3});
}

TEST(MidiInbox, aReceiverMayCloseTheInputWhileItHandlesATurn) {
    MidiInbox inbox;
    int handled = 0;
    inbox.setReceiver([&](MidiFeed& feed) {
        MidiMessage m;
        if (feed.next(m)) ++handled;
        inbox.setReceiver(nullptr); // the function running now stays whole until it returns
        handled += 100;
        // The rest of the closed input's messages are gone.
        if (feed.next(m)) ++handled;
    });
    inbox.add(numbered(1));
    inbox.add(numbered(2));
    ASSERT_TRUE(pumpUntil([&] { return handled != 0; }));
    EXPECT_EQ(handled, 101);
    inbox.add(numbered(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 101);
}

} // namespace
