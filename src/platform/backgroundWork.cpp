/*
 * A single worker thread takes jobs from the front of the queue post fills, so they finish in
 * order.
 */
#include "platform/backgroundWork.h"

#include <QDebug>
#include <exception>

ThreadedBackgroundWork::ThreadedBackgroundWork() : worker([this] { run(); }) {}

ThreadedBackgroundWork::~ThreadedBackgroundWork() {
    {
        // Set under the lock, so the worker cannot miss the wake between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> hold(lock);
        closing = true;
        waiting.clear();
    }
    wake.notify_all();
    worker.join();
}

void ThreadedBackgroundWork::post(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (closing) return;
        waiting.push_back(std::move(job));
    }
    wake.notify_one();
}

void ThreadedBackgroundWork::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return closing || !waiting.empty(); });
            if (closing) return;
            job = std::move(waiting.front());
            waiting.pop_front();
        }
        // A failing job must not take the thread, and the jobs behind it, down.
        try {
            // Runs with the lock released, so post can queue more jobs while a long one works.
            job(closing);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Background work failed:" << e.what();
        }
    }
}
