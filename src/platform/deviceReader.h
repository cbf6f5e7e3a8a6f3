#pragma once
// A device read on a thread of its own, so the window thread never waits on
// it. `read` runs there again and again (it may wait on the device up to the
// device's time-out) and answers true when it completed a frame; each frame
// is handed to `received` on the application's (window) thread, queued and
// in the order read. A window thread that falls behind gets the newest
// frames: past maxWaiting frames not yet handed over, the oldest is dropped.
// The reading thread touches nothing but what `read` touches.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class DeviceReader {
public:
    using Frame = std::vector<int32_t>;
    static constexpr size_t maxWaiting = 32;

    DeviceReader(std::function<bool(Frame&)> read, std::function<void(const Frame&)> received);
    // Stops reading: once it returns `read` runs no more (a read under way is
    // waited for, which the device's time-out bounds) and no frame is handed
    // over any more, not even one already waiting.
    ~DeviceReader();
    DeviceReader(const DeviceReader&) = delete;
    DeviceReader& operator=(const DeviceReader&) = delete;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::thread worker; // last: starts once everything above is set up
};
