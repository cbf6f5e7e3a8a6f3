#include "platform/jackMidi.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>
#include <time.h>

namespace {

// One message read from the input port, with the connection it came in on.
struct InRecord {
    uint32_t connection;
    MidiMessage message;
};
// One message to send.
struct OutRecord {
    uint8_t size;
    uint8_t bytes[3];
};

// The input ring holds about two seconds of the fullest stream a port can
// carry (a few thousand short messages a second) should the reader thread
// be held up; the output ring a second's sends of a fader bank.
constexpr size_t inRingBytes = size_t(1) << 18;
constexpr size_t outRingBytes = size_t(1) << 16;
// Late cycles closer together than this are one burst, reported once.
constexpr std::chrono::seconds lateBurstGap{1};
// How often a server that went away is looked for, and a port chosen
// before it went connected again once the server is back.
constexpr std::chrono::milliseconds rejoinEvery{500};

// libjack prints its complaints (no server, for one) on stderr; the reason
// a call failed is given by its result instead.
void quiet(const char*) {}

int64_t msSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ---- Telling late runs apart ----------------------------------------------------------------

JackCycleCheck::JackCycleCheck() : before(kept), now(kept) {}

void JackCycleCheck::forget() {
    judged = false;
    owed = 0;
    beforeCount = 0;
}

void JackCycleCheck::begin(uint32_t frameTime, uint32_t frames) {
    nowCount = 0;
    cursor = 0;
    onlySeen = true;
    standing = false;
    if (!judged) {
        lastFrame = frameTime;
        lastFrames = frames;
        return;
    }
    // The frame counter wraps around after a day or so: the difference
    // counts modulo 2^32, and one that went backwards (a server that reset
    // its clock) is no late run.
    const uint32_t step = frameTime - lastFrame;
    const uint32_t period = lastFrames;
    lastFrame = frameTime;
    lastFrames = frames;
    if (step == 0) {
        standing = true;
        return;
    }
    // The periods still owed by the last late run are missed for good once
    // the frame time moves on.
    missed += owed;
    owed = 0;
    if (period > 0 && step > period && step < 0x80000000u) {
        ++late;
        owed = (uint64_t(step) + period / 2) / period - 1;
    }
}

bool JackCycleCheck::seenBefore(uint32_t time, const uint8_t* bytes, size_t size) {
    bool seen = false;
    if (standing) {
        // Both runs hold their events in time order.
        while (cursor < beforeCount && before[cursor].time < time) ++cursor;
        for (size_t i = cursor; i < beforeCount && before[i].time == time && !seen; ++i) {
            Event& e = before[i];
            if (e.matched || e.size != size) continue;
            seen = std::equal(bytes, bytes + std::min<size_t>(size, 3), e.bytes.begin());
            e.matched = seen;
        }
    }
    if (!seen) onlySeen = false;
    if (nowCount < kept) {
        Event& e = now[nowCount++];
        e.time = time;
        e.size = uint32_t(size);
        e.bytes = {};
        std::copy(bytes, bytes + std::min<size_t>(size, 3), e.bytes.begin());
        e.matched = false;
    }
    return seen;
}

void JackCycleCheck::end() {
    if (standing) {
        // An empty run at a standing frame time cannot be told apart; it
        // lost nothing either way, so it is taken as a cycle made up.
        if (nowCount > 0 && onlySeen) ++repeats;
        else if (owed > 0) --owed;
    }
    std::swap(before, now);
    beforeCount = nowCount;
    judged = true;
}

// ---- The client ----------------------------------------------------------------------------

struct JackMidiState {
    // The client and its ports. Whoever joins the server sets them before
    // the client is activated, and they are cleared only once it is closed,
    // so the process thread reads them without a lock. The other threads
    // (the caller's, the reader joining a server again) hold `life` while
    // they change them or call libjack with them, but never while a client
    // is opened, which may take half a second.
    std::mutex life;
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    // The ports chosen, connected again when the server is back (under `life`).
    QString wantedInput, wantedOutput;
    bool outputLinked = false; // the output is connected to wantedOutput (under `life`)

    std::atomic<bool> joined{false};    // the client is active
    std::atomic<bool> gone{false};      // the server shut the client down
    std::atomic<bool> rejoining{false}; // the server went away: the reader joins it again when back
    std::atomic<bool> relinking{false}; // joined again, a port chosen not connected yet
    std::array<char, 160> goneWhy{};    // the server's reason, written before `gone` is set

    jack_ringbuffer_t* inRing = nullptr;
    jack_ringbuffer_t* outRing = nullptr;
    sem_t wake{};
    std::atomic<uint32_t> connection{0};
    std::atomic<uint64_t> cycles{0}; // process cycles run
    std::atomic<bool> listening{false}; // the input is connected: a late cycle may lose its notes
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> received{0}, ringFull{0}, unreadable{0}, lostUpstream{0}, sendsDropped{0};
    std::atomic<uint64_t> cutOff{0}, strayData{0}, systemExclusive{0}, undefinedStatus{0};
    // The server's xrun reports: a client (this one, or one it waited for)
    // did not finish a cycle in time.
    std::atomic<uint64_t> late{0};
    // The process thread's own judgement of its runs, and what it found.
    JackCycleCheck check;
    std::atomic<uint64_t> missedCycles{0}, repeated{0}, lateRuns{0};
    std::atomic<int64_t> lastLate{0};
    // Held while the connection changes and while a message is handed on,
    // so nothing of a connection closed is handed on after the change.
    std::mutex handOver;

    static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

    // JACK's process thread: no locks, no allocation, nothing that waits,
    // and a bounded amount of work per event.
    static int process(jack_nframes_t frames, void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        const uint32_t now = s->connection.load(std::memory_order_acquire);
        JackCycleCheck& check = s->check;
        const uint64_t lateBefore = check.lateRuns();
        check.begin(jack_last_frame_time(s->client), frames);
        bool wake = false;
        if (void* buffer = jack_port_get_buffer(s->in, frames)) {
            const uint32_t events = jack_midi_get_event_count(buffer);
            if (const uint32_t lost = jack_midi_get_lost_event_count(buffer))
                s->lostUpstream.fetch_add(lost, std::memory_order_relaxed);
            uint64_t taken = 0, again = 0;
            for (uint32_t i = 0; i < events; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0 || !event.buffer || event.size == 0) {
                    s->unreadable.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                // A cycle run a second time holds what was handed on already.
                if (check.seenBefore(event.time, event.buffer, event.size)) {
                    ++again;
                    continue;
                }
                InRecord r{now, {}};
                MidiRefusal why = MidiRefusal::none;
                if (!shortMidiMessage(event.buffer, event.size, r.message, &why)) {
                    s->countRefused(why);
                    wake = true; // the reader reports it
                    continue;
                }
                if (jack_ringbuffer_write_space(s->inRing) < sizeof r) {
                    s->ringFull.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                jack_ringbuffer_write(s->inRing, reinterpret_cast<const char*>(&r), sizeof r);
                ++taken;
            }
            if (taken) s->received.fetch_add(taken, std::memory_order_relaxed);
            if (again) s->repeated.fetch_add(again, std::memory_order_relaxed);
            wake = wake || taken || again;
        }
        check.end();
        if (check.lateRuns() != lateBefore || check.missedCycles() != s->missedCycles.load(std::memory_order_relaxed)) {
            s->lateRuns.store(check.lateRuns(), std::memory_order_relaxed);
            s->missedCycles.store(check.missedCycles(), std::memory_order_relaxed);
            wake = true;
        }
        if (wake) sem_post(&s->wake);
        if (void* buffer = jack_port_get_buffer(s->out, frames)) {
            jack_midi_clear_buffer(buffer);
            OutRecord o;
            while (jack_ringbuffer_peek(s->outRing, reinterpret_cast<char*>(&o), sizeof o) == sizeof o) {
                // What does not fit in this cycle's buffer goes in the next.
                jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, o.size);
                if (!data) break;
                std::memcpy(data, o.bytes, o.size);
                jack_ringbuffer_read_advance(s->outRing, sizeof o);
            }
        }
        s->cycles.fetch_add(1, std::memory_order_release);
        return 0;
    }

    std::atomic<uint64_t>* counterOf(MidiRefusal why) {
        switch (why) {
        case MidiRefusal::cutOff: return &cutOff;
        case MidiRefusal::strayData: return &strayData;
        case MidiRefusal::systemExclusive: return &systemExclusive;
        case MidiRefusal::undefinedStatus: return &undefinedStatus;
        case MidiRefusal::empty: return &unreadable;
        default: return nullptr; // active sensing: left out, nothing lost
        }
    }
    void countRefused(MidiRefusal why) {
        if (std::atomic<uint64_t>* c = counterOf(why)) c->fetch_add(1, std::memory_order_relaxed);
    }

    // JACK's notification thread: a client of the server did not finish its
    // cycle in time. What the ports carried meanwhile may be lost.
    static int xrun(void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        s->late.fetch_add(1, std::memory_order_relaxed);
        sem_post(&s->wake);
        return 0;
    }

    // A thread of libjack's: the server is gone (it stopped, or died). The
    // reader closes the client and waits for the server to come back.
    static void shutdown(jack_status_t, const char* reason, void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        if (reason) std::snprintf(s->goneWhy.data(), s->goneWhy.size(), "%s", reason);
        s->gone.store(true, std::memory_order_release);
        sem_post(&s->wake);
    }

    void nextConnection() {
        std::lock_guard lock(handOver);
        connection.fetch_add(1, std::memory_order_acq_rel);
    }
};

JackMidiClient::JackMidiClient(std::function<void(const MidiMessage&)> r, Names n, std::function<void()> c)
    : received(std::move(r)), changed(std::move(c)), names(std::move(n)), state(std::make_unique<JackMidiState>()) {
    static std::once_flag quietened;
    std::call_once(quietened, [] {
        jack_set_error_function(quiet);
        jack_set_info_function(quiet);
    });
    state->inRing = jack_ringbuffer_create(inRingBytes);
    state->outRing = jack_ringbuffer_create(outRingBytes);
    sem_init(&state->wake, 0, 0);
    reader = std::thread([this] { readerLoop(); });
}

JackMidiClient::JackMidiClient(std::function<void(const MidiMessage&)> r, std::function<void()> c)
    : JackMidiClient(std::move(r), Names(), std::move(c)) {}

JackMidiClient::~JackMidiClient() {
    // The reader first: it may be joining a server again.
    state->stopping = true;
    sem_post(&state->wake);
    reader.join();
    close();
    sem_destroy(&state->wake);
    if (state->inRing) jack_ringbuffer_free(state->inRing);
    if (state->outRing) jack_ringbuffer_free(state->outRing);
}

bool JackMidiClient::isOpen() const { return state->joined && !state->gone; }

bool JackMidiClient::serverGone() const { return state->gone || state->rejoining; }

bool JackMidiClient::open(QString& error) {
    if (isOpen()) return true;
    if (state->gone || state->rejoining) {
        error = QStringLiteral(
            "JACK MIDI not available: the JACK server went away; it is joined again when it is back");
        return false;
    }
    if (!state->inRing || !state->outRing) {
        error = QStringLiteral("JACK MIDI: no memory for its queues");
        return false;
    }
    return join(error);
}

// Opens a client, makes its ports and activates it. Nobody else touches the
// state's client meanwhile: there is none, and the reader joins a server
// only while open() refuses to.
bool JackMidiClient::join(QString& error) {
    jack_status_t status{};
    jack_client_t* c = jack_client_open(names.client.toUtf8().constData(), JackNoStartServer, &status);
    if (!c) {
        error = QStringLiteral("JACK MIDI not available: no JACK server (status %1)").arg(int(status), 0, 16);
        return false;
    }
    JackMidiState& s = *state;
    jack_port_t* in =
        jack_port_register(c, names.input.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_port_t* out =
        jack_port_register(c, names.output.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    QString why;
    if (!in || !out) why = QStringLiteral("its ports could not be made");
    else if (jack_set_process_callback(c, &JackMidiState::process, &s) != 0)
        why = QStringLiteral("the process callback was refused");
    else if (jack_set_xrun_callback(c, &JackMidiState::xrun, &s) != 0)
        why = QStringLiteral("the xrun callback was refused");
    if (why.isEmpty()) {
        jack_on_info_shutdown(c, &JackMidiState::shutdown, &s);
        {
            std::lock_guard lock(s.life);
            s.client = c;
            s.in = in;
            s.out = out;
        }
        s.check.forget();
        s.goneWhy.fill('\0');
        s.gone = false;
        if (jack_activate(c) == 0) {
            s.joined = true;
            return true;
        }
        why = QStringLiteral("the client could not be activated");
    }
    error = QStringLiteral("JACK MIDI not available: ") + why;
    {
        std::lock_guard lock(s.life);
        s.client = nullptr;
        s.in = s.out = nullptr;
    }
    jack_client_close(c);
    return false;
}

void JackMidiClient::close() {
    JackMidiState& s = *state;
    jack_client_t* c = nullptr;
    {
        std::lock_guard lock(s.life);
        s.joined = false;
        c = s.client;
    }
    if (!c) return;
    // Deactivated first: no process cycle runs once the client is gone.
    if (!s.gone) jack_deactivate(c);
    jack_client_close(c);
    {
        std::lock_guard lock(s.life);
        s.client = nullptr;
        s.in = s.out = nullptr;
        s.outputLinked = false;
    }
    s.listening = false;
}

namespace {

QStringList portsOf(jack_client_t* client, unsigned long flags) {
    QStringList names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!ports) return names;
    for (const char** p = ports; *p; ++p) {
        jack_port_t* port = jack_port_by_name(client, *p);
        if (port && jack_port_is_mine(client, port)) continue;
        names << QString::fromUtf8(*p);
    }
    jack_free(ports);
    return names;
}

// Connects `other` to our port `mine` (input) or ours to it; true when it is.
bool link(jack_client_t* client, jack_port_t* mine, bool input, const QString& other) {
    const QByteArray ours = jack_port_name(mine), theirs = other.toUtf8();
    const int r = input ? jack_connect(client, theirs.constData(), ours.constData())
                        : jack_connect(client, ours.constData(), theirs.constData());
    return r == 0 || r == EEXIST;
}

} // namespace

QStringList JackMidiClient::sources() {
    std::lock_guard lock(state->life);
    return isOpen() ? portsOf(state->client, JackPortIsOutput) : QStringList();
}

QStringList JackMidiClient::destinations() {
    std::lock_guard lock(state->life);
    return isOpen() ? portsOf(state->client, JackPortIsInput) : QStringList();
}

QString JackMidiClient::inputPortName() const {
    std::lock_guard lock(state->life);
    return state->in ? QString::fromUtf8(jack_port_name(state->in)) : QString();
}

QString JackMidiClient::outputPortName() const {
    std::lock_guard lock(state->life);
    return state->out ? QString::fromUtf8(jack_port_name(state->out)) : QString();
}

bool JackMidiClient::connectPort(bool input, const QString& other, QString& error) {
    JackMidiState& s = *state;
    const QLatin1String what(input ? "input" : "output");
    {
        std::lock_guard lock(s.life);
        (input ? s.wantedInput : s.wantedOutput) = other;
        if (!isOpen()) {
            error = QStringLiteral("JACK MIDI %1 not available: %2")
                        .arg(what, serverGone() ? QStringLiteral("the JACK server went away")
                                                : QStringLiteral("no JACK server"));
            return false;
        }
        if (!link(s.client, input ? s.in : s.out, input, other)) {
            error = QStringLiteral("MIDI %1 could not be opened: JACK refused to connect %2").arg(what, other);
            return false;
        }
        if (input) s.listening = true;
        else s.outputLinked = true;
    }
    // The server takes the connection into its graph at a cycle's start: a
    // cycle already under way when it was made does not carry it yet. Two
    // cycles later it does, so whatever is sent from now on arrives.
    const uint64_t from = s.cycles.load(std::memory_order_acquire);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (isOpen() && s.cycles.load(std::memory_order_acquire) < from + 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool JackMidiClient::connectInput(const QString& source, QString& error) {
    disconnectInput();
    return connectPort(true, source, error);
}

void JackMidiClient::disconnectInput() {
    JackMidiState& s = *state;
    {
        std::lock_guard lock(s.life);
        s.wantedInput.clear();
        s.listening = false;
        if (isOpen()) jack_port_disconnect(s.client, s.in);
    }
    // Whatever was read before this point belongs to the old connection.
    s.nextConnection();
}

bool JackMidiClient::connectOutput(const QString& destination, QString& error) {
    disconnectOutput();
    return connectPort(false, destination, error);
}

void JackMidiClient::disconnectOutput() {
    JackMidiState& s = *state;
    std::lock_guard lock(s.life);
    s.wantedOutput.clear();
    s.outputLinked = false;
    if (isOpen()) jack_port_disconnect(s.client, s.out);
}

bool JackMidiClient::send(const MidiMessage& m) {
    const size_t size = midiMessageLength(m);
    if (size == 0) return false;
    const OutRecord o{uint8_t(size), {m.status, m.data1, m.data2}};
    if (jack_ringbuffer_write_space(state->outRing) < sizeof o) {
        state->sendsDropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    jack_ringbuffer_write(state->outRing, reinterpret_cast<const char*>(&o), sizeof o);
    return true;
}

JackMidiClient::Counts JackMidiClient::counts() const {
    Counts c;
    c.received = state->received.load();
    c.ringFull = state->ringFull.load();
    c.unreadable = state->unreadable.load();
    c.lostUpstream = state->lostUpstream.load();
    c.sendsDropped = state->sendsDropped.load();
    c.cutOff = state->cutOff.load();
    c.strayData = state->strayData.load();
    c.systemExclusive = state->systemExclusive.load();
    c.undefinedStatus = state->undefinedStatus.load();
    c.late = state->late.load();
    c.missedCycles = state->missedCycles.load();
    c.repeated = state->repeated.load();
    c.lateRuns = state->lateRuns.load();
    return c;
}

int64_t JackMidiClient::lastLate() const { return state->lastLate.load(); }

// The reader thread, once it found the server gone: the dead client is
// closed at once (libjack cleans up a process's clients of a server that
// went away when another is opened, so none may be left for it), and from
// the next turn on the server is looked for until it is back; then the
// ports chosen are connected again, each as soon as it is there.
void JackMidiClient::rejoin() {
    JackMidiState& s = *state;
    if (s.gone && !s.rejoining) {
        jack_client_t* dead = nullptr;
        {
            std::lock_guard lock(s.life);
            s.rejoining = true; // from here open() leaves the joining to this thread
            s.joined = false;
            dead = s.client;
        }
        s.listening = false;
        qWarning("JACK MIDI: the JACK server went away (%s); it is joined again when it is back", s.goneWhy.data());
        if (dead) jack_client_close(dead);
        std::lock_guard lock(s.life);
        s.client = nullptr;
        s.in = s.out = nullptr;
        s.outputLinked = false;
        return;
    }
    if (s.rejoining) {
        QString error;
        if (!join(error)) return;
        s.rejoining = false;
        s.relinking = true;
        qWarning("JACK MIDI: joined the JACK server again");
    }
    if (!s.relinking) return;
    std::lock_guard lock(s.life);
    if (!isOpen()) return;
    if (!s.wantedInput.isEmpty() && !s.listening) s.listening = link(s.client, s.in, true, s.wantedInput);
    if (!s.wantedOutput.isEmpty() && !s.outputLinked) s.outputLinked = link(s.client, s.out, false, s.wantedOutput);
    s.relinking = (!s.wantedInput.isEmpty() && !s.listening) || (!s.wantedOutput.isEmpty() && !s.outputLinked);
}

void JackMidiClient::readerLoop() {
    JackMidiState& s = *state;
    uint64_t reported = 0, lateSeen = 0;
    bool burst = false;
    std::chrono::steady_clock::time_point lastLate;
    // What the operator was last told of: every count but those of what
    // went well, whether the server is there, when a cycle last ran late.
    auto tellable = [&s](const Counts& c) {
        return std::array<uint64_t, 13>{c.ringFull, c.unreadable, c.lostUpstream, c.cutOff, c.strayData,
                                        c.systemExclusive, c.undefinedStatus, c.late, c.missedCycles, c.repeated,
                                        c.lateRuns, uint64_t(s.gone || s.rejoining), uint64_t(s.lastLate.load())};
    };
    std::array<uint64_t, 13> told{};
    while (!s.stopping) {
        if (s.rejoining || s.relinking) {
            timespec until{};
            clock_gettime(CLOCK_MONOTONIC, &until);
            const auto ns = int64_t(until.tv_nsec) + std::chrono::nanoseconds(rejoinEvery).count();
            until.tv_sec += time_t(ns / 1'000'000'000);
            until.tv_nsec = long(ns % 1'000'000'000);
            if (sem_clockwait(&s.wake, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) continue;
        } else if (sem_wait(&s.wake) != 0 && errno == EINTR) {
            continue;
        }
        if (s.stopping) break;
        InRecord r;
        while (jack_ringbuffer_read_space(s.inRing) >= sizeof r) {
            jack_ringbuffer_read(s.inRing, reinterpret_cast<char*>(&r), sizeof r);
            std::lock_guard lock(s.handOver);
            if (r.connection != s.connection.load(std::memory_order_acquire) || !received) continue;
            received(r.message);
        }
        if (s.gone || s.rejoining || s.relinking) rejoin();
        const Counts c = counts();
        auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
        const uint64_t dropped = c.ringFull + c.unreadable + c.lostUpstream + c.cutOff + c.strayData +
                                 c.systemExclusive + c.undefinedStatus;
        if (dropped != reported) {
            qWarning("JACK MIDI input: %llu messages lost so far (%llu behind a full queue, %llu unreadable, "
                     "%llu lost before they reached the port, %llu cut off, %llu stray data bytes or running "
                     "status, %llu system exclusive, %llu undefined)",
                     n(dropped), n(c.ringFull), n(c.unreadable), n(c.lostUpstream), n(c.cutOff), n(c.strayData),
                     n(c.systemExclusive), n(c.undefinedStatus));
            reported = dropped;
        }
        // A late cycle: reported by the server, or a run of this client's
        // that came late, again, or never.
        const uint64_t lateNow = c.late + c.lateRuns + c.missedCycles + c.repeated;
        if (lateNow != lateSeen) {
            lateSeen = lateNow;
            s.lastLate = msSinceEpoch();
            // Once per burst of late cycles while an input is connected: a
            // run of them with less than a second between one and the next
            // is one burst. Late cycles while none is lose nothing, and start
            // no burst that would keep the next from being told.
            const auto now = std::chrono::steady_clock::now();
            if (s.listening) {
                if (!burst || now - lastLate > lateBurstGap)
                    qWarning("JACK MIDI input ran late (the server reported %llu late cycles so far, this client "
                             "found %llu of its runs late): notes sent meanwhile may have been lost (%llu cycles "
                             "missed so far; %llu messages of cycles run again taken once only)",
                             n(c.late), n(c.lateRuns), n(c.missedCycles), n(c.repeated));
                burst = true;
                lastLate = now;
            }
        }
        if (const auto current = tellable(c); current != told) {
            told = current;
            if (changed) changed();
        }
    }
}
