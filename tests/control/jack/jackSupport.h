#pragma once
// What the tests against a real JACK server share: a show on the system's
// MIDI ports, a device of our own on the server, a bare listener on libjack,
// waiting for queued MIDI to arrive, and the console's input opened on a
// port of the server.

#include "control/controlEngine.h"
#include "platform/jackMidi.h"
#include "platform/midiPorts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"
#include "support/progressWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jackSupport {

// The warnings logged meanwhile (from any thread), where the console
// reports its MIDI losses.
class Warnings {
public:
    Warnings() { previous = qInstallMessageHandler(&Warnings::heard); }
    ~Warnings() { qInstallMessageHandler(previous); }
    static QStringList containing(const QString& text) {
        std::lock_guard lock(guard());
        return seen().filter(text);
    }
    static void clear() {
        std::lock_guard lock(guard());
        seen().clear();
    }

private:
    static void heard(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg) return;
        std::lock_guard lock(guard());
        seen() << text;
    }
    static std::mutex& guard() {
        static std::mutex m;
        return m;
    }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    QtMessageHandler previous = nullptr;
};

// Why jack_client_open refused a client, from the status it gave.
inline std::string refusedJoin(jack_status_t status) {
    std::string why = "the server refused the client (status " + std::to_string(int(status));
    const std::pair<int, const char*> bits[] = {
        {JackServerFailed, ": no server, or it could not be reached"},
        {JackServerError, ": the server failed while it answered"},
        {JackInitFailure, ": the client could not start"},
        {JackShmFailure, ": no shared memory"},
        {JackVersionError, ": another protocol"},
        {JackNoSuchClient, ": no such client"},
        {JackNameNotUnique, ": its name was taken"},
        {JackInvalidOption, ": an option refused"},
    };
    for (const auto& [bit, what] : bits)
        if (status & bit) why += what;
    return why + ")";
}

// The test shell's MIDI on the system's ports (the JACK server's), with the show
// "Club" and its sequence folder, where learnt keys are kept.
inline void clubOnRealMidi(TestShell& t) {
    shell().platform().midi = std::make_unique<SystemMidiPorts>();
    shell().state.showName = QStringLiteral("Club");
    QDir().mkpath(t.folder() + QStringLiteral("/Sequences/Club"));
}

// Joins the server through `tryJoin` (true once joined, else the reason in
// its argument). A server on a loaded machine may refuse a client it could
// not reach in time: it gives a joining client two seconds to answer its
// first notice, and closes it when no answer came. A refusal is tried again
// twice, a second apart; the reason of the last one is kept.
template <typename F> bool joinSoon(std::string& why, F tryJoin) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        if (tryJoin(why)) return true;
    }
    return false;
}

// The console's kind of client joined through joinSoon.
inline bool openSoon(JackMidiClient& jack, std::string& why) {
    return joinSoon(why, [&jack](std::string& reason) {
        QString error;
        const bool joined = jack.open(error);
        reason = error.toStdString();
        return joined;
    });
}

// Lets queued messages arrive until the condition holds (at most ms). The
// condition is asked once per round and never again after it held: some
// conditions send a message, and a second sending would be a second press.
template <typename F> bool waitUntilFor(int ms, F done) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done()) return true;
        if (clock.elapsed() >= ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Lets messages arrive until `count()` reaches `wanted`, for as long as
// they still come: many messages through the server take longer on a
// loaded machine, and a wait gives up only once none has come for a while.
template <typename Count> bool arrivedWhileComing(Count count, uint64_t wanted) {
    return progressWait::whileMoving([&] { return uint64_t(count()) >= wanted; }, [&] { return uint64_t(count()); }, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    });
}

// True once `port` is among the inputs `ports` lists (at most ten seconds):
// an operator chooses a device's port from that list once it shows there,
// and a server on a loaded machine may take a moment to show a port just
// made. The reason it is not, if it never is, is in ports.lastError().
inline bool listedSoon(MidiPorts& ports, const QString& port) {
    return waitUntilFor(10000, [&] { return ports.inputNames().contains(port); });
}

// Chooses the input port `port` as the Options window would (no back end
// named: the lists hold every back end's ports), then opens MIDI.
inline void openJackInput(ControlEngine& control, const QString& port) {
    EXPECT_TRUE(listedSoon(*shell().midi(), port)) << shell().midi()->lastError().toStdString();
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), port);
    control.initMidi();
}

// A MIDI device on the JACK server: `client:sends` sends what it is given,
// `client:hears` records what reaches it.
struct JackDevice {
    JackDevice(const char* client, const char* sends, const char* hears)
        : jack([this](const MidiMessage& m) {
                   std::lock_guard lock(guard);
                   heard.push_back({m.status, m.data1, m.data2});
               },
               JackMidiClient::Names{QString::fromLatin1(client), QString::fromLatin1(hears),
                                     QString::fromLatin1(sends)}) {
        joined = openSoon(jack, why);
    }
    bool send(std::vector<unsigned char> bytes) {
        bytes.resize(3, 0);
        return jack.send(MidiMessage{bytes[0], bytes[1], bytes[2]});
    }
    // Forgets what came so far: a check after it sees only later messages.
    void forget() {
        std::lock_guard lock(guard);
        heard.clear();
    }
    bool hasHeard(std::vector<unsigned char> bytes) {
        bytes.resize(3, 0);
        std::lock_guard lock(guard);
        return std::find(heard.begin(), heard.end(), bytes) != heard.end();
    }
    std::mutex guard;
    std::vector<std::vector<unsigned char>> heard;
    bool joined = false;
    std::string why; // why it did not join
    // Last, so it goes first: its reader thread stops before what it
    // writes to is gone.
    JackMidiClient jack;
};

// Hands each three-byte message of a MIDI input port's buffer in this
// process cycle to `take` (status, data 1, data 2), as a plain client reads.
template <typename Take> void forEachThreeByteMessage(jack_port_t* port, jack_nframes_t frames, Take&& take) {
    void* buffer = jack_port_get_buffer(port, frames);
    const uint32_t n = buffer ? jack_midi_get_event_count(buffer) : 0;
    for (uint32_t i = 0; i < n; ++i) {
        jack_midi_event_t e;
        if (jack_midi_event_get(&e, buffer, i) == 0 && e.size == 3) take(e.buffer[0], e.buffer[1], e.buffer[2]);
    }
}

// Note i, as a keyboard played it: key i % 128, pressed and released in
// turn (the console takes a note-on for a key held down, or a note-off for
// a key up, at the very time in the cycle of that key's last in the run
// before for a cycle presented again), the velocity
// and the channel counting the presses and the releases of each key, up to
// i = 487,679 (channel 16 stays unused).
inline MidiMessage numberedNote(int i) {
    const int turn = i >> 7, step = turn >> 1;
    const bool press = (turn & 1) == 0;
    return MidiMessage{uint8_t((press ? 0x90 : 0x80) | (step / 127)), uint8_t(i & 0x7F),
                       uint8_t(step % 127 + (press ? 1 : 0))};
}
inline int numberOf(const MidiMessage& m) {
    const bool press = (m.status & 0xF0) == 0x90;
    const int step = (m.status & 0x0F) * 127 + m.data2 - (press ? 1 : 0);
    return (step * 2 + (press ? 0 : 1)) * 128 + m.data1;
}

// A MIDI input port `client:port` on libjack alone, keeping each event's
// bytes as the server delivered them: nothing on the way checks, drops or
// reorders what comes, so a test sees exactly what a sender let out. It
// keeps the first `capacity` events (the rest only counted).
//
// Held, its process callback waits until it is let go. The server runs its
// clients in step (withJack.sh starts it with -S): it begins no cycle before
// every client finished the last, so while the listener is held no client's
// process callback runs, and a sender's outgoing queue is not emptied.
class RawMidiListener {
public:
    struct Event {
        uint32_t size = 0;
        std::array<uint8_t, 3> bytes{};
    };

    RawMidiListener(const char* client, const char* port, size_t capacity) : events(capacity) {
        joined = joinSoon(why, [&](std::string& reason) {
            if (jack) jack_client_close(jack); // a try before that was refused part way
            jack_status_t status{};
            jack = jack_client_open(client, JackNoStartServer, &status);
            if (!jack) {
                reason = refusedJoin(status);
                return false;
            }
            in = jack_port_register(jack, port, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
            if (in && jack_set_process_callback(jack, &RawMidiListener::process, this) == 0 && jack_activate(jack) == 0)
                return true;
            reason = "the listener's port could not be made or activated";
            return false;
        });
    }
    ~RawMidiListener() {
        letGo();
        if (jack) jack_client_close(jack);
    }
    RawMidiListener(const RawMidiListener&) = delete;
    RawMidiListener& operator=(const RawMidiListener&) = delete;

    // Connects the port `source` (a sender's, "client:port") to this listener.
    bool listenTo(const char* source) {
        return jack && in && jack_connect(jack, source, jack_port_name(in)) == 0;
    }

    // What came so far, in the order it came.
    std::vector<Event> heard() const {
        const size_t n = std::min(count.load(std::memory_order_acquire), events.size());
        return {events.begin(), events.begin() + std::ptrdiff_t(n)};
    }
    size_t heardCount() const { return count.load(std::memory_order_acquire); }

    // True once the process callback waits (at most five seconds).
    bool hold() {
        holdWanted = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!holding && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return holding;
    }
    void letGo() { holdWanted = false; }

    bool joined = false;
    std::string why; // why it did not join

private:
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<RawMidiListener*>(arg);
        if (self->holdWanted) {
            self->holding = true;
            while (self->holdWanted) std::this_thread::sleep_for(std::chrono::microseconds(200));
            self->holding = false;
        }
        void* buffer = jack_port_get_buffer(self->in, frames);
        if (!buffer) return 0;
        const uint32_t n = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) != 0) continue;
            const size_t at = self->count.load(std::memory_order_relaxed);
            if (at < self->events.size()) {
                Event& kept = self->events[at];
                kept.size = uint32_t(e.size);
                for (size_t b = 0; b < std::min<size_t>(e.size, 3); ++b) kept.bytes[b] = e.buffer[b];
            }
            self->count.store(at + 1, std::memory_order_release);
        }
        return 0;
    }

    std::vector<Event> events;
    std::atomic<size_t> count{0};
    std::atomic<bool> holdWanted{false}, holding{false};
    jack_client_t* jack = nullptr;
    jack_port_t* in = nullptr;
};

} // namespace jackSupport
