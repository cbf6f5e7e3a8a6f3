#include "platform/outputClock.h"

#include "platform/tickTimer.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <chrono>

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

bool preferSteadyScheduling() {
    // The kernel may otherwise wake the thread up to 50 us late on purpose.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param p{};
    p.sched_priority = 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
}

FrameLane::~FrameLane() = default;

void FrameLane::publish(const uint8_t* bytes, size_t count) {
    std::lock_guard lock(mutex);
    newest.assign(bytes, bytes + count);
    published = true;
}

void FrameLane::hold(bool on) {
    std::lock_guard lock(mutex);
    held = on;
}

FrameLane::Result FrameLane::sendNewest() {
    // The lane's lock is kept while the frame is handed over, so hold()
    // returns only once no hand-over is under way.
    std::lock_guard lock(mutex);
    if (held || !published) return Result::nothing;
    // The newest frame is copied, not swapped: it is sent again at the next
    // deadline when the tick has published nothing newer by then.
    taken = newest;
    const Result r = deliver(taken);
    if (r == Result::sent) ++sent;
    if (r == Result::skipped) ++skipped;
    if (r == Result::failed) ++failed;
    return r;
}

void FrameLane::attach(OutputClock* c) {
    detach();
    clock = c;
    if (clock) clock->addLane(*this);
}

void FrameLane::detach() {
    if (!clock) return;
    clock->removeLane(*this);
    clock = nullptr;
}

// ---- The refresh tick on the clock ------------------------------------------------

class OutputClock::Tick final : public TickTimer {
public:
    explicit Tick(OutputClock& c) : clock(&c), receiver(std::make_unique<QObject>()) {
        std::lock_guard lock(c.tickMutex);
        if (c.tick) c.tick->clock = nullptr; // one tick at a time: the earlier one stops
        c.tick = this;
    }
    ~Tick() override {
        setEnabled(false);
        if (clock) {
            std::lock_guard lock(clock->tickMutex);
            clock->tick = nullptr;
        }
        // The receiver goes last; a wake still queued for it is dropped with it.
    }
    void setInterval(int milliseconds) override {
        if (clock) clock->setPeriodMs(milliseconds);
    }
    int interval() const override { return clock ? clock->periodMs() : 0; }
    void setEnabled(bool on) override {
        if (on == on_.load()) return;
        on_ = on;
        if (!clock) return;
        clock->wanted = on;
        clock->tickWantedChanged();
    }
    bool enabled() const override { return on_.load(); }

    // The clock's side, under its tick lock.
    void wake() {
        if (!on_.load()) return;
        if (waiting.exchange(true)) {
            ++clock->late;
            return;
        }
        QMetaObject::invokeMethod(receiver.get(), [this] { run(); }, Qt::QueuedConnection);
    }

private:
    friend class OutputClock;
    void run() {
        if (on_.load() && onTick) onTick();
        // Only now may a deadline wake the tick again: one that came while it
        // worked found the wake waiting (the window thread is late, the wire
        // gets the last frame again), so the frame this tick made is not
        // replaced by the next tick's before it has left.
        waiting = false;
    }
    OutputClock* clock; // none once the clock went or made another tick
    std::atomic<bool> on_{false}, waiting{false};
    std::unique_ptr<QObject> receiver; // lives on the user-interface thread
};

OutputClock::~OutputClock() {
    std::lock_guard lock(tickMutex);
    if (tick) tick->clock = nullptr;
}

std::unique_ptr<TickTimer> OutputClock::createTick() { return std::make_unique<Tick>(*this); }

void OutputClock::wakeTick() {
    std::lock_guard lock(tickMutex);
    if (tick) tick->wake();
}

// ---- The clock's thread ---------------------------------------------------------------

ThreadedOutputClock::ThreadedOutputClock(int periodMs)
    : period(std::max(periodMs, 1)), worker([this] { run(); }) {}

ThreadedOutputClock::~ThreadedOutputClock() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void ThreadedOutputClock::setPeriodMs(int milliseconds) {
    milliseconds = std::max(milliseconds, 1);
    if (period.exchange(milliseconds) == milliseconds) return;
    {
        std::lock_guard lock(mutex);
        periodChanged = true;
    }
    wake.notify_all();
}

void ThreadedOutputClock::addLane(FrameLane& lane) {
    {
        std::lock_guard lock(mutex);
        if (std::find(lanes.begin(), lanes.end(), &lane) == lanes.end()) lanes.push_back(&lane);
    }
    wake.notify_all();
}

void ThreadedOutputClock::tickWantedChanged() {
    {
        std::lock_guard lock(mutex); // the thread checks the wish under it
    }
    wake.notify_all();
}

void ThreadedOutputClock::removeLane(FrameLane& lane) {
    std::unique_lock lock(mutex);
    lanes.erase(std::remove(lanes.begin(), lanes.end(), &lane), lanes.end());
    laneFree.wait(lock, [this] { return !sendingNow; });
}

void ThreadedOutputClock::run() {
    using clock = std::chrono::steady_clock;
    preferSteadyScheduling();
    std::unique_lock lock(mutex);
    auto start = clock::now();
    int64_t n = 0;
    for (;;) {
        if (lanes.empty() && !tickWanted()) {
            // Nothing to send or wake: wait without waking at the rate.
            wake.wait(lock, [this] { return stopping || !lanes.empty() || tickWanted(); });
            if (stopping) return;
            start = clock::now();
            n = 0;
        }
        const auto periodLength = std::chrono::milliseconds(period.load());
        const auto deadline = start + periodLength * (n + 1);
        if (wake.wait_until(lock, deadline, [this] { return stopping || periodChanged; })) {
            if (stopping) return;
            // A new period starts counting from now.
            periodChanged = false;
            start = clock::now();
            n = 0;
            continue;
        }
        const std::vector<FrameLane*> now = lanes;
        sendingNow = true;
        lock.unlock();
        // The newest frame goes first, then the tick makes the next one.
        for (FrameLane* lane : now)
            if (lane->sendNewest() == FrameLane::Result::skipped) ++busy;
        wakeTick();
        lock.lock();
        sendingNow = false;
        laneFree.notify_all();
        // The next deadline still ahead; the ones passed over are counted.
        const auto elapsed = clock::now() - start;
        const int64_t due = elapsed / periodLength;
        if (due > n + 1) missed += uint64_t(due - n - 1);
        n = std::max(n + 1, due);
    }
}
