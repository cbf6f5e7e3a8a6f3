/*
 * Keeps the callback handed to start and calls it on the test's own thread when the test announces
 * an arrival; stop drops it.
 */
#pragma once
// Device arrival that a test triggers by hand.

#include "platform/deviceArrival.h"

class FakeDeviceArrival final : public DeviceArrival {
public:
    bool start(std::function<void(Kind)> arrived) override {
        // Stored whatever startOk says, so watching() tells that a callback is held, not that
        // start succeeded.
        onArrival = std::move(arrived);
        ++starts;
        return startOk;
    }
    void stop() override { onArrival = nullptr; }
    QString lastError() const override { return startOk ? QString() : QStringLiteral("no udev here"); }

    // A device was plugged in.
    void arrive(Kind kind = Kind::dmxInterface) {
        if (onArrival) onArrival(kind);
    }
    bool watching() const { return bool(onArrival); }

    bool startOk = true;
    int starts = 0;

private:
    std::function<void(Kind)> onArrival;
};
