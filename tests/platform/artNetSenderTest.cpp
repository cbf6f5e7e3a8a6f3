// The Art-Net sender's own thread: a socket buffer that takes no more makes
// it wait a bounded time, then count what it could not send.

#include "platform/artNetSender.h"
#include "support/loopback.h"
#include "support/progressWait.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>

namespace {

// rx is declared before layer and so destroyed after it, which keeps the port bound until the
// sender is gone.
struct ArtNetSenderTest : ::testing::Test {
    QUdpSocket rx;
    UdpArtNetLayer layer;
    std::atomic<int> sendCalls{0};

    void SetUp() override {
        ASSERT_TRUE(loopbackCarriesUdp());
        ASSERT_TRUE(rx.bind(QHostAddress(QHostAddress::LocalHost), 0));
        layer.setPort(rx.localPort());
        ASSERT_EQ(layer.init(QStringLiteral("127.0.0.1")), artNetStatus::ready);
    }
    void sendUniverses(uint32_t universes) {
        const std::vector<uint8_t> levels(size_t(universes) * 512, 9);
        layer.setTxBlock(0, levels.data(), uint32_t(levels.size()));
        layer.readWrite(-1);
        // Sending happens on the layer's own thread; without this wait the dropped count could be
        // read too early.
        layer.flush();
    }
};

TEST_F(ArtNetSenderTest, AFullSocketBufferIsWaitedForThenCounted) {
    // The socket takes `room` datagrams, then reports a full buffer.
    struct Case {
        int room;
        uint32_t universes;
        uint64_t dropped;
    };
    // Room 100 takes all three universes; room 0 takes none, so 3 are dropped; room 1 takes one
    // datagram and the other two are dropped.
    const Case cases[] = {{100, 3, 0}, {0, 3, 3}, {1, 3, 2}};
    uint64_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        auto room = std::make_shared<std::atomic<int>>(c.room);
        layer.setBatchSend([room, this](int, mmsghdr*, unsigned count) {
            ++sendCalls;
            // Answers as sendmmsg does: a count that may be less than asked for, or -1 with errno
            // set. With room 1 and three datagrams offered it returns 1, then fails on the next
            // call.
            const int taken = std::min<int>(int(count), room->load());
            if (taken == 0) {
                errno = EAGAIN;
                return -1;
            }
            *room -= taken;
            return taken;
        });
        sendUniverses(c.universes);
        // The layer's count runs on over the cases: it stands at 3 after the second and 5 after
        // the third, so 5 - 3 gives 2.
        EXPECT_EQ(layer.droppedPackets() - before, c.dropped);
        before = layer.droppedPackets();
    }
    EXPECT_GT(sendCalls.load(), 3); // a full buffer was tried again before giving up
}

TEST_F(ArtNetSenderTest, FramesSentBackToBackAllArrive) {
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> levels(512, uint8_t(i));
        layer.setTxBlock(0, levels.data(), 512);
        layer.readWrite(-1);
    }
    layer.flush();
    EXPECT_EQ(layer.droppedPackets(), 0u);
    int got = 0;
    progressWait::whileMoving([&] { return got >= 3; }, [&] { return got; }, [&] {
        if (!rx.hasPendingDatagrams()) rx.waitForReadyRead(100);
        while (rx.hasPendingDatagrams()) {
            // A null buffer of size 0 discards the datagram; only the number of arrivals matters
            // here.
            rx.readDatagram(nullptr, 0);
            ++got;
        }
    });
    EXPECT_EQ(got, 3);
}

} // namespace
