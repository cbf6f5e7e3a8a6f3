#pragma once
// An output clock whose deadlines a test calls. deadline() hands every lane
// its newest frame and then wakes the refresh tick as the real clock does:
// a queued call that runs when the test lets the event loop run, as an idle
// window thread would. A test that does not let it run plays a window
// thread that is late. A deadline comes when the interfaces' writers have
// finished the frames handed to them before, as a real one a period later
// does.

#include "platform/outputClock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

class FakeOutputClock final : public OutputClock {
public:
    void setPeriodMs(int milliseconds) override { period = milliseconds; }
    int periodMs() const override { return period; }
    void addLane(FrameLane& lane) override {
        if (std::find(lanes.begin(), lanes.end(), &lane) == lanes.end()) lanes.push_back(&lane);
    }
    void removeLane(FrameLane& lane) override { lanes.erase(std::remove(lanes.begin(), lanes.end(), &lane), lanes.end()); }
    void deadline() {
        // A test that waited until the device saw the last frame can come
        // while the writer is still returning from that write, and the
        // frame would be skipped as if the wire were late: ask again.
        for (FrameLane* lane : std::vector<FrameLane*>(lanes))
            for (int tries = 0; lane->sendNewest() == FrameLane::Result::skipped && tries < 5000; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        wakeTick();
    }
    bool wantsTick() const { return tickWanted(); }

    int period = 25;
    std::vector<FrameLane*> lanes;
};
