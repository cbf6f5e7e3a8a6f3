#pragma once
// Work that must not hold the window thread: on a busy machine a run of it
// there, however short each piece, keeps the refresh tick waiting behind it.
// Jobs run one at a time, in the order handed in, on a thread of their own.
// A job gets everything it needs by value and touches nothing the window
// thread uses (it reads and writes files); it is told when the console is
// closing, so a long job can stop between two pieces. Missing where no
// thread is wanted (tools); a job is then run where it is handed in.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundWork {
public:
    using Job = std::function<void(const std::atomic<bool>& closing)>;
    virtual ~BackgroundWork() = default;
    virtual void post(Job job) = 0;
};

class ThreadedBackgroundWork final : public BackgroundWork {
public:
    ThreadedBackgroundWork();
    // Tells the running job the console is closing, drops those still
    // waiting and waits for the running one to return.
    ~ThreadedBackgroundWork() override;
    ThreadedBackgroundWork(const ThreadedBackgroundWork&) = delete;
    ThreadedBackgroundWork& operator=(const ThreadedBackgroundWork&) = delete;
    void post(Job job) override;

private:
    void run();
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> waiting;
    std::atomic<bool> closing{false};
    std::thread worker; // last: started once the rest is there
};
