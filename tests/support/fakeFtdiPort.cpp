/*
 * Plays FTDI devices in memory: a port opened through the driver works on a shared device record
 * that the test scripts beforehand and reads back afterwards. Calls on an open port take the
 * device's mutex, because with writerThreads set the writes come from another thread than the
 * test's. A write is recorded, announced through the condition variable and may queue a reply,
 * which a later read takes from the input. A hold parks a call inside the port until the test
 * releases it, and the waiting helpers sleep on that same condition variable until the record
 * shows what they wait for.
 */
#include "support/fakeFtdiPort.h"

#include "platform/ftdiWriter.h"

#include <algorithm>
#include <thread>

namespace {
class FakePort final : public FtdiPort {
public:
    explicit FakePort(std::shared_ptr<FakeFtdiDevice> d) : dev(std::move(d)) { dev->isOpen = true; }
    ~FakePort() override {
        std::lock_guard lock(dev->mutex);
        dev->isOpen = false;
        ++dev->closes;
    }
    int32_t setTimeouts(uint32_t readMs, uint32_t writeMs) override {
        std::lock_guard lock(dev->mutex);
        dev->readTimeout = readMs;
        dev->writeTimeout = writeMs;
        return ftStatus::ok;
    }
    int32_t write(const uint8_t* data, uint32_t count, uint32_t& written) override {
        std::unique_lock lock(dev->mutex);
        // The call counts itself as waiting and notifies before it sleeps, which is what wakes
        // waitForHeldWrite. The wait gives up the mutex, so the test can inspect the device and
        // lift the hold meanwhile. Unlike the hold in read, this one has no time limit: the write
        // goes on only after releaseWrites.
        if (dev->writeHold.on) {
            ++dev->writeHold.waiting;
            dev->changed.notify_all();
            dev->changed.wait(lock, [this] { return !dev->writeHold.on; });
            --dev->writeHold.waiting;
        }
        if (dev->writeDelay.count() > 0) {
            const auto delay = dev->writeDelay;
            // Sleeping without the lock leaves the device open to reads, status calls and the test
            // during the delay.
            lock.unlock();
            std::this_thread::sleep_for(delay);
            lock.lock();
        }
        dev->writes.emplace_back(data, data + count);
        dev->changed.notify_all();
        // The record above keeps the whole write whatever is reported here: with an override of 3,
        // a 515-byte write is stored in full and reports 3.
        written = dev->bytesMovedOverride.value_or(count);
        // Only a write of exactly one byte is looked up, so a longer one that starts with a key
        // queues no reply.
        if (count == 1) {
            auto it = dev->replies.find(data[0]);
            if (it != dev->replies.end()) dev->input.insert(dev->input.end(), it->second.begin(), it->second.end());
        }
        // Runs with the mutex held, and that mutex is not recursive: the callback may change the
        // device's fields directly, but must not call helpers that lock, such as frames() or
        // holdReads().
        if (dev->onWrite) dev->onWrite(*dev, dev->writes.back());
        return dev->writeStatus;
    }
    int32_t read(uint8_t* data, uint32_t count, uint32_t& got) override {
        std::unique_lock lock(dev->mutex);
        ++dev->readCalls;
        dev->readThreads.insert(std::this_thread::get_id());
        if (dev->readWait.count() > 0) {
            const auto wait = dev->readWait;
            lock.unlock();
            std::this_thread::sleep_for(wait);
            lock.lock();
        }
        if (dev->readHold.on) {
            ++dev->readHold.waiting;
            dev->changed.notify_all();
            dev->changed.wait_for(lock, std::chrono::seconds(5), [this] { return !dev->readHold.on; });
            --dev->readHold.waiting;
            if (dev->readHold.on) { // given up, as a read time-out ends a read
                got = 0;
                return ftStatus::ok;
            }
        }
        // Queued input goes first, then the stream, if set, fills the rest. With 2 bytes queued
        // and 5 asked for, got is 2 without a stream and 5 with one; a short read still answers
        // ok.
        got = 0;
        while (got < count && !dev->input.empty()) {
            data[got++] = dev->input.front();
            dev->input.pop_front();
        }
        while (got < count && dev->stream) data[got++] = *dev->stream;
        return ftStatus::ok;
    }
    int32_t purge(uint32_t mask) override {
        std::lock_guard lock(dev->mutex);
        dev->purges.push_back(mask);
        // The whole mask is recorded, but only the receive bit has an effect: it drops input not
        // yet read.
        if (mask & ftPurge::rx) dev->input.clear();
        return ftStatus::ok;
    }
    int32_t getStatus(uint32_t& rx, uint32_t& tx, uint32_t& events) override {
        std::lock_guard lock(dev->mutex);
        ++dev->statusCalls;
        // The queue sizes are filled in even when the scripted answer below is an error.
        rx = dev->rxQueueOverride.value_or(uint32_t(dev->input.size()));
        tx = dev->txQueue;
        events = 0;
        if (dev->statusAnswers.empty()) return ftStatus::ok;
        const int32_t s = dev->statusAnswers.front();
        dev->statusAnswers.pop_front();
        return s;
    }
    int32_t resetDevice() override {
        std::lock_guard lock(dev->mutex);
        ++dev->resets;
        return ftStatus::ok;
    }
    int32_t userAreaSize(uint32_t& size) override {
        std::lock_guard lock(dev->mutex);
        size = uint32_t(dev->userArea.size());
        return dev->userAreaSizeStatus;
    }
    int32_t userAreaRead(uint8_t* data, uint32_t size, uint32_t& got) override {
        std::lock_guard lock(dev->mutex);
        // Limited to what the area holds: 100 bytes asked of the default 64 give 64. The bytes are
        // copied whatever status is returned.
        got = std::min<uint32_t>(size, uint32_t(dev->userArea.size()));
        std::copy_n(dev->userArea.begin(), got, data);
        return dev->userAreaReadStatus;
    }
    int32_t userAreaWrite(const uint8_t* data, uint32_t size) override {
        std::lock_guard lock(dev->mutex);
        // Recorded before the checks, so refused attempts show up too; the area itself changes
        // only when the status is ok and the data fits.
        dev->userAreaWrites.emplace_back(data, data + size);
        if (dev->userAreaWriteStatus != ftStatus::ok) return dev->userAreaWriteStatus;
        if (size > dev->userArea.size()) return ftStatus::invalidParameter;
        std::copy_n(data, size, dev->userArea.begin());
        return ftStatus::ok;
    }

private:
    // Shared with the driver, so the record outlives the port and can be read after closing.
    std::shared_ptr<FakeFtdiDevice> dev;
};
} // namespace

void FakeFtdiDevice::setHold(Hold& hold, bool on) {
    {
        std::lock_guard lock(mutex);
        hold.on = on;
    }
    // Wakes all waiters, since both holds and the frame helpers share one condition variable and
    // waking a single one could pick the wrong one.
    changed.notify_all();
}

int FakeFtdiDevice::waitingAt(const Hold& hold) const {
    std::lock_guard lock(mutex);
    return hold.waiting;
}

void FakeFtdiDevice::holdWrites() { setHold(writeHold, true); }
void FakeFtdiDevice::releaseWrites() { setHold(writeHold, false); }
int FakeFtdiDevice::heldWrites() const { return waitingAt(writeHold); }
void FakeFtdiDevice::holdReads() { setHold(readHold, true); }
void FakeFtdiDevice::releaseReads() { setHold(readHold, false); }
int FakeFtdiDevice::heldReads() const { return waitingAt(readHold); }

namespace {
constexpr auto patience = std::chrono::seconds(10);
// Used inside wait predicates, where the mutex is already held; frames() could not serve there
// because it locks the mutex itself.
size_t frameCount(const std::vector<std::vector<uint8_t>>& writes) {
    return size_t(std::count_if(writes.begin(), writes.end(), [](const auto& w) { return w.size() == 515 && w[0] == 0x02; }));
}
} // namespace

std::vector<std::vector<uint8_t>> FakeFtdiDevice::waitForFrames(size_t n) const {
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, patience, [&] { return frameCount(writes) >= n; });
    }
    // The block above has released the mutex by now, which frames() needs in order to take it.
    return frames();
}

bool FakeFtdiDevice::waitForFramesUntil(size_t n, std::chrono::steady_clock::time_point limit) const {
    std::unique_lock lock(mutex);
    return changed.wait_until(lock, limit, [&] { return frameCount(writes) >= n; });
}

bool FakeFtdiDevice::waitForWaiting(const Hold& hold) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, patience, [&] { return hold.waiting > 0; });
}

bool FakeFtdiDevice::waitForHeldRead() const { return waitForWaiting(readHold); }
bool FakeFtdiDevice::waitForHeldWrite() const { return waitForWaiting(writeHold); }

std::vector<std::vector<uint8_t>> FakeFtdiDevice::frames() const {
    std::lock_guard lock(mutex);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& w : writes)
        if (w.size() == 515 && w[0] == 0x02) out.push_back(w);
    return out;
}

std::vector<std::vector<uint8_t>> FakeFtdiDevice::writesSince(size_t from) const {
    std::lock_guard lock(mutex);
    // A mark beyond the end is cut back to the size and gives an empty list.
    return {writes.begin() + std::min(from, writes.size()), writes.end()};
}

int32_t FakeFtdiDriver::open(int deviceIndex, std::unique_ptr<FtdiPort>& port) {
    openCalls.push_back(deviceIndex);
    port.reset();
    if (deviceIndex < 0 || deviceIndex >= int(devices.size())) return ftStatus::deviceNotFound;
    auto& dev = devices[size_t(deviceIndex)];
    ++dev->opens;
    // A device opens once at a time by default, but a queued status replaces this answer, even a
    // refusal.
    int32_t status = dev->isOpen ? ftStatus::deviceNotOpened : ftStatus::ok;
    if (!dev->openStatuses.empty()) {
        status = dev->openStatuses.front();
        dev->openStatuses.pop_front();
    }
    if (status == ftStatus::ok) {
        port = std::make_unique<FakePort>(dev);
        if (writerThreads) port = withWriterThread(std::move(port));
    }
    return status;
}

FakeFtdiDevice& FakeFtdiDriver::attach() {
    devices.push_back(std::make_shared<FakeFtdiDevice>());
    // The reference stays good when more devices are attached, as a growing vector moves only the
    // shared pointers.
    return *devices.back();
}

int FakeFtdiDriver::openPorts() const {
    return int(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d->isOpen; }));
}
