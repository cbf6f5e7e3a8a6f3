#pragma once
// The output clock: a thread of its own that hands the newest frame the
// refresh tick published to every destination (an interface's writer
// thread, the Art-Net sender) on absolute deadlines at the refresh rate, and
// then wakes the refresh tick on the user-interface thread. The clock's
// deadlines drive the tick, so each frame the tick publishes leaves exactly
// once, at the next deadline, while the window thread keeps up; the tick
// only publishes and never waits for the clock or for a device.
//
// A destination is a FrameLane. Its frame is double-buffered: publish()
// (user-interface thread) replaces the newest frame, the clock takes it at
// the next deadline. A destination still busy with its previous frame at a
// deadline skips that deadline (counted apart from failed sends); with no
// newer frame the newest one is sent again, so the wire keeps its rate
// while the tick is late. At most one wake of the tick waits at a time: a
// window thread late by more than a period finds one wake, and the tick
// catches up on the periods that passed (it measures them itself).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

class OutputClock;
class TickTimer;

// Asks for the calling thread to be scheduled ahead of ordinary work (a
// real-time priority), where the system allows it; false when refused, and
// the thread goes on as before. The output clock and the device writers
// call it, so a busy machine delays the wire less.
bool preferSteadyScheduling();

class FrameLane {
public:
    virtual ~FrameLane();
    FrameLane() = default;
    FrameLane(const FrameLane&) = delete;
    FrameLane& operator=(const FrameLane&) = delete;

    enum class Result { sent, skipped, failed, nothing };

    // The newest frame (user-interface thread). It replaces one not yet taken.
    void publish(const uint8_t* bytes, size_t count);
    // While held the clock sends nothing here (the owner talks to the device
    // itself meanwhile); a frame already handed over still goes first.
    void hold(bool held);
    // The clock's side, at a deadline: the newest frame to deliver().
    Result sendNewest();

    // Joins the clock (no clock: nothing happens, the owner writes itself).
    void attach(OutputClock* clock);
    void detach();
    bool attached() const { return clock != nullptr; }

    // Counted by sendNewest, read from any thread.
    uint64_t sentFrames() const { return sent.load(); }
    uint64_t skippedFrames() const { return skipped.load(); }
    uint64_t failedFrames() const { return failed.load(); }

protected:
    // Hands a frame to the destination (clock thread). skipped when the
    // previous frame has not gone yet; failed when the destination refused.
    virtual Result deliver(const std::vector<uint8_t>& frame) = 0;

private:
    std::mutex mutex;
    std::vector<uint8_t> newest, taken;
    bool published = false, held = false;
    std::atomic<uint64_t> sent{0}, skipped{0}, failed{0};
    OutputClock* clock = nullptr;
};

class OutputClock {
public:
    virtual ~OutputClock();
    // The refresh period; the next deadline moves to it at once.
    virtual void setPeriodMs(int milliseconds) = 0;
    virtual int periodMs() const = 0;
    virtual void addLane(FrameLane& lane) = 0;
    // When it returns the clock no longer touches the lane.
    virtual void removeLane(FrameLane& lane) = 0;
    // Deadlines the thread woke too late for and passed over.
    virtual uint64_t missedDeadlines() const { return 0; }
    // Sends a destination skipped, still busy with its previous frame.
    virtual uint64_t busyDestinations() const { return 0; }

    // The refresh tick on this clock (made on the user-interface thread, one
    // at a time): its interval is the clock's period, and while enabled it
    // runs on the user-interface thread after each deadline's sends.
    std::unique_ptr<TickTimer> createTick();
    // Wakes of the tick found still waiting at a deadline (the window thread
    // was late by more than a period).
    uint64_t lateTicks() const { return late.load(); }

protected:
    // After a deadline's sends (the clock's side): wakes the tick unless a
    // wake of it still waits.
    void wakeTick();
    // Whether an enabled tick waits for the deadlines.
    bool tickWanted() const { return wanted.load(); }
    // The tick was enabled or disabled; a clock that sleeps without lanes
    // starts or stops its deadlines.
    virtual void tickWantedChanged() {}

private:
    class Tick;
    friend class Tick;
    std::mutex tickMutex; // guards `tick` against its removal while a deadline wakes it
    Tick* tick = nullptr;
    std::atomic<bool> wanted{false};
    std::atomic<uint64_t> late{0};
};

// std::thread on the monotonic clock: deadline n is start + n periods, so
// lateness never adds up. A wake-up later than a whole period sends once
// and goes on at the next deadline still ahead (the passed ones counted).
// It keeps its deadlines while a lane is attached or the tick is enabled.
class ThreadedOutputClock final : public OutputClock {
public:
    explicit ThreadedOutputClock(int periodMs = 25);
    ~ThreadedOutputClock() override;
    void setPeriodMs(int milliseconds) override;
    int periodMs() const override { return period.load(); }
    void addLane(FrameLane& lane) override;
    void removeLane(FrameLane& lane) override;
    uint64_t missedDeadlines() const override { return missed.load(); }
    uint64_t busyDestinations() const override { return busy.load(); }

private:
    void run();
    void tickWantedChanged() override;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<FrameLane*> lanes;
    bool stopping = false, periodChanged = false, sendingNow = false;
    std::condition_variable laneFree;
    std::atomic<int> period;
    std::atomic<uint64_t> missed{0}, busy{0};
    std::thread worker; // last: starts once everything above is set up
};
