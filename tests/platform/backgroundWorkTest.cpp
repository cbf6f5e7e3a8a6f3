// The console's worker thread: jobs run in the order handed in, off the
// thread that hands them in; one that fails does not stop those behind it;
// and a console that closes stops a long job between two pieces, drops the
// jobs still waiting and does not wait for them.

#include "platform/backgroundWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What the jobs record, and a wait for a count of them.
struct Record {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    void add(int n) {
        std::lock_guard<std::mutex> hold(lock);
        order.push_back(n);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [&] { return order.size() >= count; });
    }
};

TEST(BackgroundWork, JobsRunInOrderOffTheCallersThreadAndOutliveAFailingOne) {
    Record r;
    ThreadedBackgroundWork work;
    work.post([&](const std::atomic<bool>&) { r.add(1); });
    work.post([&](const std::atomic<bool>&) {
        r.add(2);
        throw std::runtime_error("a damaged file");
    });
    work.post([&](const std::atomic<bool>&) { r.add(3); });
    ASSERT_TRUE(r.waitFor(3));
    EXPECT_EQ(r.order, (std::vector<int>{1, 2, 3}));
    for (const std::thread::id& t : r.threads) {
        EXPECT_NE(t, std::this_thread::get_id());
        EXPECT_EQ(t, r.threads.front()) << "one thread, one job at a time";
    }
}

TEST(BackgroundWork, ClosingStopsTheRunningJobAndDropsTheWaitingOnes) {
    Record r;
    std::atomic<bool> sawClosing{false}, ranAfter{false};
    std::atomic<int> pieces{0};
    auto work = std::make_unique<ThreadedBackgroundWork>();
    // A job of many pieces that would run for a minute.
    work->post([&](const std::atomic<bool>& closing) {
        r.add(1);
        for (; pieces < 6000 && !closing; ++pieces) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sawClosing = closing.load();
    });
    work->post([&](const std::atomic<bool>&) { ranAfter = true; });
    ASSERT_TRUE(r.waitFor(1));
    work.reset(); // the console closes
    EXPECT_TRUE(sawClosing);
    EXPECT_LT(pieces, 6000) << "the running job ran to its end instead of stopping";
    EXPECT_FALSE(ranAfter) << "the job waiting at the close never runs";
}

} // namespace
