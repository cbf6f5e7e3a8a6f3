#include "platform/deviceReader.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
// After a read that brought no frame: a device that fails at once (one
// that is gone) is not asked again without a breath.
constexpr auto idlePause = std::chrono::milliseconds(5);
} // namespace

struct DeviceReader::Shared {
    std::mutex mutex;
    std::deque<Frame> waiting;
    std::atomic<bool> stopping{false};
    std::condition_variable stop;
    std::function<void(const Frame&)> received;

    // On the window thread: every frame waiting, in order. A receiver that
    // stops the reader meanwhile gets no more.
    static void handOver(const std::weak_ptr<Shared>& weak) {
        const std::shared_ptr<Shared> s = weak.lock();
        if (!s) return;
        std::deque<Frame> frames;
        {
            std::lock_guard lock(s->mutex);
            frames.swap(s->waiting);
        }
        const std::function<void(const Frame&)> received = s->received; // outlives a stop inside it
        for (const Frame& f : frames) {
            if (s->stopping.load()) return;
            received(f);
        }
    }
};

DeviceReader::DeviceReader(std::function<bool(Frame&)> read, std::function<void(const Frame&)> received)
    : shared(std::make_shared<Shared>()) {
    shared->received = std::move(received);
    worker = std::thread([s = shared, read = std::move(read)] {
        const std::weak_ptr<Shared> weak = s;
        Frame frame;
        while (!s->stopping.load()) {
            frame.clear();
            if (!read(frame)) {
                std::unique_lock lock(s->mutex);
                s->stop.wait_for(lock, idlePause, [&] { return s->stopping.load(); });
                continue;
            }
            if (s->stopping.load()) break;
            bool first = false;
            {
                std::lock_guard lock(s->mutex);
                first = s->waiting.empty();
                s->waiting.push_back(frame);
                if (s->waiting.size() > maxWaiting) s->waiting.pop_front();
            }
            // One hand-over for the frames that gather before it runs.
            if (first && QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), [weak] { Shared::handOver(weak); },
                                          Qt::QueuedConnection);
        }
    });
}

DeviceReader::~DeviceReader() {
    {
        std::lock_guard lock(shared->mutex);
        shared->stopping = true;
    }
    shared->stop.notify_all();
    worker.join();
    std::lock_guard lock(shared->mutex);
    shared->waiting.clear();
}
