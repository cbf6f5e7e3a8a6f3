// The refresh tick driven by the output clock, out of a fake USB-to-DMX
// interface written from its own thread: with the window thread idle every
// tick's frame leaves exactly once, at the deadline after the tick, with a
// fake clock and with the real one; a window thread late by more than a
// period gets the last frame repeated on the wire, and its tick then
// catches up on the periods that passed.

#include "output/DmxOutput.h"
#include "platform/clock.h"
#include "platform/outputClock.h"
#include "playback/playbackFrame.h"
#include "playbackTestSupport.h"
#include "shell/services/effectsService.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeOutputClock.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>

namespace {

// Movement macros move once per period the tick stands for: this one writes
// the periods counted so far into channels 1 (high byte) and 2 (low byte),
// so every frame names the period it was made in.
class PeriodCounter final : public EffectsService {
public:
    void updateMovementMacros() override {
        ++periods;
        shell().state.channelOutput[1] = (periods >> 8) & 0xFF;
        shell().state.channelOutput[2] = periods & 0xFF;
        if (counted) counted();
    }
    int periods = 0;
    std::function<void()> counted;
};

// A fresh shell on an output clock with one interface on universe 1.
struct Rig {
    TestShell t;
    FakeFtdiDevice* device = nullptr;
    PeriodCounter* counter = nullptr;
    size_t mark = 0, framesBefore = 0;

    // The clock in place, one interface on universe 1 and the tick running.
    template <typename Clock> Clock& start(std::unique_ptr<Clock> made, int periodMs) {
        Clock& clock = *made;
        shell().platform().outputClock = std::move(made);
        playbackTest::makeShow(1);
        counter = &shell().provide<EffectsService>(std::make_unique<PeriodCounter>());
        auto& ftdi = static_cast<FakeFtdiDriver&>(*shell().ftdi());
        ftdi.writerThreads = true;
        device = &ftdi.attach();
        const char universeRecord[] = "0001";
        std::copy(universeRecord, universeRecord + 4, device->userArea.begin());
        shell().engine<DmxOutput>().clkCorvellDmxDongle_Click();
        PlaybackFrame& frame = playbackFrame();
        frame.HiResTimer1().setInterval(periodMs);
        EXPECT_TRUE(frame.refreshTickEnabled());
        mark = device->mark();
        framesBefore = device->frames().size();
        return clock;
    }
    // The whole test's patience: a clock that stopped fails it at the first
    // frame that did not come, not after a wait per frame.
    std::chrono::steady_clock::time_point budget = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits (within the budget) until n frames went out since the start;
    // false when they did not.
    bool waitForSent(size_t n) const { return device->waitForFramesUntil(framesBefore + n, budget); }
    // The period each output frame since the start was made in, in order.
    std::vector<int> sentPeriods() const {
        std::vector<int> periods;
        for (const auto& w : device->writesSince(mark))
            if (w.size() == 515 && w[0] == 2) periods.push_back(w[3] * 256 + w[4]);
        return periods;
    }
    struct Count {
        int repeated = 0, skipped = 0;
    };
    // Frames sent again and periods whose frame never went, up to `last`.
    static Count count(const std::vector<int>& periods, int last) {
        Count c;
        for (size_t i = 1; i < periods.size() && periods[i - 1] < last; ++i) {
            if (periods[i] == periods[i - 1]) ++c.repeated;
            else if (periods[i] > periods[i - 1] + 1) c.skipped += periods[i] - periods[i - 1] - 1;
        }
        return c;
    }
};

// The fake clock's deadlines, 25 ms apart on the fake monotonic clock; each
// waits until the interface has written what it was handed (a real
// deadline comes a period later), then lets the window thread run when it
// is free.
struct ClockTick : ::testing::Test, Rig {
    FakeOutputClock& clock = start(std::make_unique<FakeOutputClock>(), 25);
    size_t deadlines = 0;
    // Fails (fatally: the test stops there) when the frame of the tick
    // before did not leave.
    void deadline(bool windowThreadFree = true) {
        t.clock().ms += 25;
        clock.deadline();
        // The first deadline comes before the first tick published anything.
        if (++deadlines >= 2) {
            ASSERT_TRUE(waitForSent(deadlines - 1)) << "frame " << deadlines - 1 << " never left";
        }
        if (windowThreadFree) QCoreApplication::processEvents();
    }
};

TEST_F(ClockTick, everyTicksFrameLeavesOnceAtTheNextDeadlineWithAFakeClock) {
    EXPECT_TRUE(clock.wantsTick());
    EXPECT_EQ(playbackFrame().refreshIntervalMs(), 25);
    for (int i = 0; i < 400; ++i) ASSERT_NO_FATAL_FAILURE(deadline()); // the idle window thread runs each tick
    ASSERT_NO_FATAL_FAILURE(deadline()); // the last tick's frame
    const std::vector<int> periods = sentPeriods();
    ASSERT_EQ(periods.size(), 400u);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(periods[size_t(i)], i + 1) << i;
    const Count c = count(periods, 400);
    EXPECT_EQ(c.repeated, 0);
    EXPECT_EQ(c.skipped, 0);
    EXPECT_EQ(clock.lateTicks(), 0u);
}

TEST_F(ClockTick, aLateWindowThreadGetsTheLastFrameRepeatedAndCatchesUp) {
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(deadline(true));
    // Busy for three deadlines: the wire keeps its rate with the last frame.
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(deadline(false));
    EXPECT_EQ(clock.lateTicks(), 2u); // one wake waits; the others found it
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(deadline(true));
    ASSERT_NO_FATAL_FAILURE(deadline(true));
    // The tick that ran late stood for the three periods that passed.
    EXPECT_EQ(sentPeriods(), (std::vector<int>{1, 2, 3, 3, 3, 6, 7}));
    // Paused, the tick is not woken; the wire still gets the last frame.
    playbackFrame().setRefreshTickEnabled(false);
    EXPECT_FALSE(clock.wantsTick());
    ASSERT_NO_FATAL_FAILURE(deadline(true));
    ASSERT_NO_FATAL_FAILURE(deadline(true));
    EXPECT_EQ(sentPeriods(), (std::vector<int>{1, 2, 3, 3, 3, 6, 7, 8, 8}));
    EXPECT_EQ(counter->periods, 8);
}

// The real clock's thread and the window thread run as the machine lets
// them: a busy machine may hold the clock back (its tick then stands for the
// periods that passed), the window thread (the wire then gets the last
// frame again) or the interface's writer thread (a deadline finds it busy
// and the newest frame waits, replaced by the next). Every frame a tick
// makes leaves once and in order, but for those an interface was too busy
// for, and a frame goes again only at a deadline that found the window
// thread still busy: with the window thread idle and the interface keeping
// up, every frame leaves exactly once.
TEST(ClockTickRealTime, everyTicksFrameLeavesOnceWithTheRealClock) {
    constexpr int ticks = 400, periodMs = 20;
    Rig rig;
    shell().platform().clock = std::make_unique<SystemClock>(); // the tick's catch-up on wall time
    OutputClock& clock = rig.start(std::make_unique<ThreadedOutputClock>(periodMs), periodMs);
    // The frame each tick made: the periods counted when it was done.
    std::vector<int> made;
    TickTimer& tick = playbackFrame().HiResTimer1();
    const std::function<void()> refresh = tick.onTick;
    QEventLoop idle; // the window thread does nothing but wait for events
    tick.onTick = [&] {
        refresh();
        made.push_back(rig.counter->periods);
        if (made.size() >= size_t(ticks)) idle.quit();
    };
    QTimer::singleShot(60000, &idle, &QEventLoop::quit);
    idle.exec();
    tick.setEnabled(false);
    const uint64_t late = clock.lateTicks(), busy = clock.busyDestinations();
    ASSERT_EQ(made.size(), size_t(ticks));
    // The last tick's frame goes at the next deadline.
    std::vector<int> sent;
    for (int i = 0; i < 500; ++i) {
        sent = rig.sentPeriods();
        if (std::find(sent.begin(), sent.end(), made.back()) != sent.end()) break;
        QThread::msleep(10);
    }
    // Frames after the last tick's are the wire kept steady after the tick stopped.
    if (const auto last = std::find(sent.begin(), sent.end(), made.back()); last != sent.end())
        sent.erase(last + 1, sent.end());
    const size_t before = sent.size();
    sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
    EXPECT_LE(uint64_t(before - sent.size()), late) << "frames sent again with the window thread on time";
    // In order, and none lost but at a busy interface.
    std::vector<int> lost;
    std::set_difference(made.begin(), made.end(), sent.begin(), sent.end(), std::back_inserter(lost));
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_TRUE(std::includes(made.begin(), made.end(), sent.begin(), sent.end()));
    EXPECT_LE(uint64_t(lost.size()), busy);
}

} // namespace
