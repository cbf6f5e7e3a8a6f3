#pragma once
// What the DMX output offers the others: the interfaces and Art-Net, and
// the send stage of the refresh tick. The base is "no output".

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The base bodies answer without looking at their arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

class OutputService {
public:
    virtual ~OutputService() = default;

    // Finds and opens every connected USB-to-DMX interface.
    virtual void openDmxInterfaces() {}
    // Whether at least one interface is open.
    virtual bool dmxInterfaceOpen() { return false; }
    // Whether Art-Net output runs.
    virtual bool artNetRunning() { return false; }
    // Ends Art-Net output (shutdown).
    virtual void endArtNet() {}
    // One send stage: channelOutput to the interfaces and Art-Net (called by the refresh tick).
    virtual void sendOutputFrame() {}
    // Starts or stops Art-Net output.
    virtual void setArtNetOutput(bool on) {}

    // ---- The open interfaces, by 1-based position in port order (their
    // count and serial numbers: the DMX input section below) ----
    // Grows whenever the set of open interfaces changes (enumerated again, a
    // lost one gone), so a position kept from before can be told stale.
    virtual int64_t interfaceSetVersion() { return 0; }
    // Reads the universe the interface at `position` keeps in its user area;
    // nothing when there is no interface there.
    virtual std::optional<int32_t> readInterfaceUniverse(int32_t position) { return std::nullopt; }
    // Empties the user area of the interface at `position`, writes `text`
    // into it and, when that went through, reads it back: the bytes written,
    // negative when the interface did not take them or is not there.
    virtual int32_t writeInterfaceUniverse(int32_t position, const QString& text) { return -1; }
    // Closes the interface at `position`, or every one; they stay listed
    // until the interfaces are enumerated again.
    virtual void closeInterface(int32_t position) {}
    virtual void closeAllInterfaces() {}
    // The show in force changed (loaded, saved under a name, or started
    // new): the main window's caption, which names it, names the new one.
    virtual void showNameChanged() {}
    // The main window's playbacks button was captioned with this playback's
    // name, by whatever road (the send stage's own, a window activated or a
    // release's end after the frame went out): the send stage captions it
    // again once another playback is current, not while this one is.
    virtual void playbacksButtonNamed(int32_t playback) {}

    // ---- Windows opened from the main window ----
    // Whether the output's windows can be opened (its window library is attached).
    virtual bool hasWindows() { return false; }
    // Opens the output monitor, the DMX record window, or the timing editor of the first open interface.
    virtual void showOutputMonitor() {}
    virtual void showDmxRecord() {}
    virtual void showDmxTiming() {}
    // Opens the timing editor of the interface at `position` (none there: nothing).
    virtual void showDmxTimingOf(int32_t position) {}

    // ---- DMX input: the open interfaces by list position, from 1 ----
    virtual int32_t dmxInterfaceCount() { return 0; }
    virtual QString dmxInterfaceSerialNumber(int32_t i) { return {}; }
    virtual int32_t dmxInterfaceUniverse(int32_t i) { return 0; }
    // Reopens interface i, lets it settle (2 s) and switches it to DMX input;
    // the send stage skips it until it is switched back.
    virtual void switchInterfaceToInput(int32_t i) {}
    // Reopens interface i, which returns it to sending DMX.
    virtual void switchInterfaceToOutput(int32_t i) {}
    // Reads interface i's input frames on the interface's own thread, so no
    // read waits on the window thread: the levels of each complete frame
    // (slot 1 at index 1) go to `frame` on the window thread, in order. An
    // empty function stops it; switching the interface back to output or
    // losing it does too.
    virtual void listenToInterfaceInput(int32_t i, std::function<void(const std::vector<int32_t>&)> frame) {}
};

#pragma GCC diagnostic pop
