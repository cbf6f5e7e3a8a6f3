#include "platform/jackMidi.h"

#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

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

// libjack prints its complaints (no server, for one) on stderr; the reason
// a call failed is given by its result instead.
void quiet(const char*) {}

} // namespace

struct JackMidiState {
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    jack_ringbuffer_t* inRing = nullptr;
    jack_ringbuffer_t* outRing = nullptr;
    sem_t wake{};
    std::atomic<uint32_t> connection{0};
    std::atomic<uint64_t> cycles{0}; // process cycles run
    std::atomic<bool> gone{false};
    std::atomic<bool> listening{false}; // the input is connected: a late cycle may lose its notes
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> received{0}, ringFull{0}, unreadable{0}, lostUpstream{0}, sendsDropped{0};
    std::atomic<uint64_t> cutOff{0}, strayData{0}, systemExclusive{0}, undefinedStatus{0};
    // The server's xrun reports: a client (this one, or one it waited for)
    // did not finish a cycle in time.
    std::atomic<uint64_t> late{0};
    // Held while the connection changes and while a message is handed on,
    // so nothing of a connection closed is handed on after the change.
    std::mutex handOver;

    // JACK's process thread: no locks, no allocation, nothing that waits.
    static int process(jack_nframes_t frames, void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        const uint32_t now = s->connection.load(std::memory_order_acquire);
        if (void* buffer = jack_port_get_buffer(s->in, frames)) {
            const uint32_t events = jack_midi_get_event_count(buffer);
            if (const uint32_t lost = jack_midi_get_lost_event_count(buffer))
                s->lostUpstream.fetch_add(lost, std::memory_order_relaxed);
            bool wrote = false;
            for (uint32_t i = 0; i < events; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0 || !event.buffer || event.size == 0) {
                    s->unreadable.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                InRecord r{now, {}};
                MidiRefusal why = MidiRefusal::none;
                if (!shortMidiMessage(event.buffer, event.size, r.message, &why)) {
                    s->countRefused(why);
                    wrote = true; // the reader reports it
                    continue;
                }
                if (jack_ringbuffer_write_space(s->inRing) < sizeof r) {
                    s->ringFull.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                jack_ringbuffer_write(s->inRing, reinterpret_cast<const char*>(&r), sizeof r);
                s->received.fetch_add(1, std::memory_order_relaxed);
                wrote = true;
            }
            if (wrote) sem_post(&s->wake);
        }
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

    static void shutdown(void* arg) { static_cast<JackMidiState*>(arg)->gone = true; }

    void nextConnection() {
        std::lock_guard lock(handOver);
        connection.fetch_add(1, std::memory_order_acq_rel);
    }
};

JackMidiClient::JackMidiClient(std::function<void(const MidiMessage&)> r, Names n)
    : received(std::move(r)), names(std::move(n)), state(std::make_unique<JackMidiState>()) {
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

JackMidiClient::JackMidiClient(std::function<void(const MidiMessage&)> r) : JackMidiClient(std::move(r), Names()) {}

JackMidiClient::~JackMidiClient() {
    close();
    state->stopping = true;
    sem_post(&state->wake);
    reader.join();
    sem_destroy(&state->wake);
    if (state->inRing) jack_ringbuffer_free(state->inRing);
    if (state->outRing) jack_ringbuffer_free(state->outRing);
}

bool JackMidiClient::isOpen() const { return state->client && !state->gone; }

bool JackMidiClient::open(QString& error) {
    if (isOpen()) return true;
    close(); // a server that went away: its client is closed before joining again
    if (!state->inRing || !state->outRing) {
        error = QStringLiteral("JACK MIDI: no memory for its queues");
        return false;
    }
    jack_status_t status{};
    state->client = jack_client_open(names.client.toUtf8().constData(), JackNoStartServer, &status);
    if (!state->client) {
        error = QStringLiteral("JACK MIDI not available: no JACK server (status %1)").arg(int(status), 0, 16);
        return false;
    }
    state->gone = false;
    auto fail = [&](const QString& why) {
        error = QStringLiteral("JACK MIDI not available: ") + why;
        close();
        return false;
    };
    state->in = jack_port_register(state->client, names.input.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                   JackPortIsInput, 0);
    state->out = jack_port_register(state->client, names.output.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                    JackPortIsOutput, 0);
    if (!state->in || !state->out) return fail(QStringLiteral("its ports could not be made"));
    if (jack_set_process_callback(state->client, &JackMidiState::process, state.get()) != 0)
        return fail(QStringLiteral("the process callback was refused"));
    if (jack_set_xrun_callback(state->client, &JackMidiState::xrun, state.get()) != 0)
        return fail(QStringLiteral("the xrun callback was refused"));
    jack_on_shutdown(state->client, &JackMidiState::shutdown, state.get());
    if (jack_activate(state->client) != 0) return fail(QStringLiteral("the client could not be activated"));
    return true;
}

void JackMidiClient::close() {
    if (!state->client) return;
    // Deactivated first: no process cycle runs once the client is gone.
    jack_deactivate(state->client);
    jack_client_close(state->client);
    state->client = nullptr;
    state->in = state->out = nullptr;
    state->listening = false;
    state->nextConnection();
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

} // namespace

QStringList JackMidiClient::sources() { return isOpen() ? portsOf(state->client, JackPortIsOutput) : QStringList(); }

QStringList JackMidiClient::destinations() {
    return isOpen() ? portsOf(state->client, JackPortIsInput) : QStringList();
}

QString JackMidiClient::inputPortName() const {
    return state->in ? QString::fromUtf8(jack_port_name(state->in)) : QString();
}

QString JackMidiClient::outputPortName() const {
    return state->out ? QString::fromUtf8(jack_port_name(state->out)) : QString();
}

bool JackMidiClient::connectPort(bool input, const QString& other, QString& error) {
    const QLatin1String what(input ? "input" : "output");
    if (!isOpen()) {
        error = QStringLiteral("JACK MIDI %1 not available: no JACK server").arg(what);
        return false;
    }
    const QByteArray mine = (input ? inputPortName() : outputPortName()).toUtf8(), theirs = other.toUtf8();
    const int r = input ? jack_connect(state->client, theirs.constData(), mine.constData())
                        : jack_connect(state->client, mine.constData(), theirs.constData());
    if (r != 0 && r != EEXIST) {
        error = QStringLiteral("MIDI %1 could not be opened: JACK refused to connect %2").arg(what, other);
        return false;
    }
    // The server takes the connection into its graph at a cycle's start: a
    // cycle already under way when it was made does not carry it yet. Two
    // cycles later it does, so whatever is sent from now on arrives.
    const uint64_t from = state->cycles.load(std::memory_order_acquire);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (isOpen() && state->cycles.load(std::memory_order_acquire) < from + 2 &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool JackMidiClient::connectInput(const QString& source, QString& error) {
    disconnectInput();
    state->listening = connectPort(true, source, error);
    return state->listening;
}

void JackMidiClient::disconnectInput() {
    state->listening = false;
    if (isOpen()) jack_port_disconnect(state->client, state->in);
    // Whatever was read before this point belongs to the old connection.
    state->nextConnection();
}

bool JackMidiClient::connectOutput(const QString& destination, QString& error) {
    disconnectOutput();
    return connectPort(false, destination, error);
}

void JackMidiClient::disconnectOutput() {
    if (isOpen()) jack_port_disconnect(state->client, state->out);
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
    return c;
}

void JackMidiClient::readerLoop() {
    JackMidiState& s = *state;
    uint64_t reported = 0, lateSeen = 0;
    std::chrono::steady_clock::time_point lastLate;
    while (!s.stopping) {
        if (sem_wait(&s.wake) != 0 && errno == EINTR) continue;
        InRecord r;
        while (jack_ringbuffer_read_space(s.inRing) >= sizeof r) {
            jack_ringbuffer_read(s.inRing, reinterpret_cast<char*>(&r), sizeof r);
            std::lock_guard lock(s.handOver);
            if (r.connection != s.connection.load(std::memory_order_acquire) || !received) continue;
            received(r.message);
        }
        const Counts c = counts();
        const uint64_t dropped = c.ringFull + c.unreadable + c.lostUpstream + c.cutOff + c.strayData +
                                 c.systemExclusive + c.undefinedStatus;
        if (dropped != reported) {
            auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
            qWarning("JACK MIDI input: %llu messages lost so far (%llu behind a full queue, %llu unreadable, "
                     "%llu lost before they reached the port, %llu cut off, %llu stray data bytes or running "
                     "status, %llu system exclusive, %llu undefined)",
                     n(dropped), n(c.ringFull), n(c.unreadable), n(c.lostUpstream), n(c.cutOff), n(c.strayData),
                     n(c.systemExclusive), n(c.undefinedStatus));
            reported = dropped;
        }
        // Once per burst of late cycles: a run of them with less than a
        // second between one and the next is one burst.
        if (c.late != lateSeen) {
            const auto now = std::chrono::steady_clock::now();
            if (s.listening && (lateSeen == 0 || now - lastLate > lateBurstGap))
                qWarning("JACK MIDI input ran late (%llu times so far): notes sent meanwhile may have been lost",
                         static_cast<unsigned long long>(c.late));
            lateSeen = c.late;
            lastLate = now;
        }
    }
}
