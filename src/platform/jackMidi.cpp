#include "platform/jackMidi.h"

#include <QDateTime>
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
#include <jack/thread.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/resource.h>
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
// Cycles missed while notes came, less than this apart, are one stall of
// the input: one line in the log, one time on the mark. A machine that
// stalls on and on is told every lateStallLongest, so the log and the mark
// go on telling it.
constexpr std::chrono::seconds lateStallGap{1};
constexpr std::chrono::seconds lateStallLongest{5};
// How often a server that went away is looked for, and a port chosen
// before it went connected again once the server is back.
constexpr std::chrono::milliseconds rejoinEvery{500};
// How often a server not seen yet is looked for while an input waits for
// it. JACK tells nothing of a server that starts (only the D-Bus server,
// jackdbus, announces itself; jackd does not), so it is tried: a try that
// finds none costs about 0.2 ms of processor time and 3 ms of the reader's
// sleep. A console whose saved input waits for a server that never comes
// runs for days, so it looks less often than for a server it had.
constexpr std::chrono::seconds serverLookEvery{2};
// How often a chosen input's port that has not been there since it was
// chosen is looked for besides at each port the server makes. The server
// tells every port made (a client's ports when it becomes active), so this
// is only a net: a saved input whose device stays away for days keeps the
// reader asleep.
constexpr std::chrono::seconds awaitedPortLookEvery{10};

// Where the process thread runs without real-time scheduling (a server
// that is not real-time), the processor is shared by weight: it takes this
// many nice steps above the console's other threads, or as many as the
// system allows. At the same nice as the threads of other clients woken
// with it on a busy core it came last more often than its share, the turn
// in which the sender's next cycle is most often written over the one not
// read yet; its work is short and bounded, and a note lost is a cue gone
// wrong.
constexpr int processNiceSteps = 5;

// libjack prints its complaints (no server, for one) on stderr; the reason
// a call failed is given by its result instead.
void quiet(const char*) {}

// A ring's pages in memory from the start, and kept there where the
// system allows (jack_ringbuffer_mlock). A page that JACK's process thread
// touched first would fault in on that thread, which can then wait for the
// process's memory map lock, held meanwhile by whichever thread of the
// console maps or unmaps memory (the window thread, preempted on a loaded
// machine): in the first pass through the ring the thread stood still for
// up to a tenth of a second, and the server went on without it, cycles
// whose notes were lost.
void keepResident(jack_ringbuffer_t* ring) {
    if (!ring) return;
    std::memset(ring->buf, 0, ring->size);
    jack_ringbuffer_mlock(ring);
}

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
    owedWithInput = false;
    pendingIdle = 0;
    inputKnown = false;
    beforeCount = 0;
    beforeInput = false;
    notes.fill(Note{});
}

bool JackCycleCheck::near(uint32_t from, uint32_t to, uint32_t within) {
    const uint32_t d = to - from;
    return d <= within && d < 0x80000000u;
}

// The periods still owed by the last late run are missed for good once the
// frame time moves on: late input when events came near them, else idle
// until events come within the window after them.
void JackCycleCheck::settleOwed() {
    missed += owed;
    if (owed > 0 && owedWithInput) {
        lateInput += owed;
        lateFrom = owedFrom;
    } else if (owed > 0) {
        // Later idle gaps wait with the first, within its window: a loaded
        // machine's hiccups never keep an old stall waiting for good.
        if (pendingIdle == 0) {
            pendingFrom = owedFrom;
            pendingAt = owedAt;
            pendingWindow = owedWindow;
        }
        pendingIdle += owed;
    }
    owed = 0;
    owedWithInput = false;
}

void JackCycleCheck::begin(uint32_t frameTime, uint32_t frames) {
    ++runs;
    nowCount = 0;
    nowInput = false;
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
    const uint32_t previous = lastFrame;
    lastFrame = frameTime;
    lastFrames = frames;
    if (step == 0) {
        standing = true;
        return;
    }
    settleOwed();
    // Nothing came near an idle gap: idle for good.
    if (pendingIdle > 0 && !near(pendingAt, frameTime, pendingWindow)) pendingIdle = 0;
    if (period > 0 && step > period && step < 0x80000000u) {
        ++late;
        owed = (uint64_t(step) + period / 2) / period - 1;
        owedFrom = previous;
        owedAt = frameTime;
        // Events came while the gap was missed when they came within its
        // own length of it, up to the input window: at a note every 100 ms
        // a stall of a second surely lost some, a hiccup of a period
        // seldom did (then only events in the runs beside it count).
        owedWindow = uint32_t(std::min<uint64_t>(window, owed * period));
        owedWithInput = beforeInput || (inputKnown && near(lastInputFrame, previous, owedWindow));
    }
}

bool JackCycleCheck::add(uint32_t time, const uint8_t* bytes, size_t size) {
    if (nowCount == kept) return false;
    // Active sensing tells nothing of the operator's input: it never makes
    // missed cycles late input.
    nowInput = nowInput || !(size == 1 && bytes[0] == 0xFE);
    Event& e = now[nowCount++];
    e.time = time;
    e.size = uint32_t(size);
    e.bytes = {};
    std::copy(bytes, bytes + std::min<size_t>(size, 3), e.bytes.begin());
    e.handOn = true;
    return true;
}

bool JackCycleCheck::sameEventsAsBefore() const {
    if (nowCount != beforeCount) return false;
    for (size_t i = 0; i < nowCount; ++i)
        if (!now[i].sameAs(before[i])) return false;
    return true;
}

// A note-on for a note held down, or a note-off for a note up, that is the
// very event the note had last in the run before (the same bytes at the
// same time in the cycle) is that buffer presented again, whole or in part,
// at the frame time it was read at or at one that moved on meanwhile: a
// late client may run next only periods later, and find the buffer of a
// sender that was late too still as it read it then. Whether a note is held
// down counts this run's events before it; what it is compared with is the
// note's last event of the run before, however many events of that note
// this run brought before it (a pad struck twice in one cycle: the repeated
// buffer's first strike is compared with the second, and the second with
// the second). A run that begins with every event of the run before, in
// order, one of them found repeated so, is that buffer presented again: all
// of those events are dropped, whatever they hold (the pad's first strike
// too). A repeat dropped is the note's last event too, so a buffer presented
// again and again is dropped each time. Any other is new: a key struck again
// in a cycle this client had not read comes at another time in the cycle,
// or after a run without it, so a device that sends only note-ons keeps
// every strike. A run dropped whole (`whole`) leaves its notes' last events
// in it.
void JackCycleCheck::judgeNotes(bool whole) {
    bool beginsAsBefore = judged && beforeCount > 0 && nowCount >= beforeCount;
    for (size_t i = 0; beginsAsBefore && i < beforeCount; ++i) beginsAsBefore = now[i].sameAs(before[i]);
    bool againFound = false;
    for (size_t i = 0; i < nowCount; ++i) {
        Event& e = now[i];
        if (whole) e.handOn = false;
        const uint8_t kind = e.bytes[0] & 0xF0;
        if (e.size != 3 || (kind != 0x80 && kind != 0x90) || e.bytes[1] >= 0x80 || e.bytes[2] >= 0x80) continue;
        const bool down = kind == 0x90 && e.bytes[2] > 0; // a note-on at velocity 0 lets go
        Note& n = notes[size_t(e.bytes[0] & 0x0F) * 128 + e.bytes[1]];
        // The note's last event before this run.
        if (!n.last.known || n.last.run != runs) n.earlier = n.last;
        const NoteEvent& was = n.earlier;
        if (!whole && was.known && n.down == down && was.run + 1 == runs && was.time == e.time &&
            was.status == e.bytes[0] && was.velocity == e.bytes[2]) {
            e.handOn = false;
            againFound = againFound || i < beforeCount;
        }
        n.last = NoteEvent{runs, e.time, e.bytes[0], e.bytes[2], true};
        n.down = down;
    }
    if (beginsAsBefore && againFound)
        for (size_t i = 0; i < beforeCount; ++i) now[i].handOn = false;
    for (size_t i = 0; i < nowCount; ++i) repeats += now[i].handOn ? 0 : 1;
}

std::span<const JackCycleCheck::Event> JackCycleCheck::end() {
    const bool sameEvents = judged && sameEventsAsBefore();
    judgeNotes(sameEvents && nowCount > 0);
    if (nowInput) {
        // Events at the frame time a gap was found at: input ran late; so
        // did gaps found idle less than the window before.
        if (owed > 0) owedWithInput = true;
        if (pendingIdle > 0 && near(pendingAt, lastFrame, pendingWindow)) {
            lateInput += pendingIdle;
            lateFrom = pendingFrom;
        }
        pendingIdle = 0;
        inputKnown = true;
        lastInputFrame = lastFrame;
    }
    // A run at a standing frame time whose buffer changed since the run
    // before is a cycle made up late; the same buffer again (empty or not)
    // makes up none.
    if (standing && owed > 0 && !sameEvents) --owed;
    std::swap(before, now);
    beforeCount = nowCount;
    beforeInput = nowInput;
    judged = true;
    return {before.data(), beforeCount};
}

// ---- Telling the input's stalls -------------------------------------------------------------

QString JackInputStalls::look(const Look& l) {
    // A stall that begins at this look counts the losses found since the last.
    const uint64_t lostBefore = seenLost;
    seenLost = l.lost;
    if (l.lateInputCycles != seenCycles) {
        if (!open) {
            open = true;
            // Told back from the frame times: where its first gap began, the
            // frame counter's wrap-around allowed for; a frame time that went
            // backwards (a server started again) tells nothing.
            const uint32_t rate = std::max<uint32_t>(1, l.sampleRate);
            const uint32_t ago = l.frameNow - l.stallFrom;
            startMs = l.nowMs - (ago < 0x80000000u ? int64_t(ago) * 1000 / rate : 0);
            cyclesFrom = seenCycles;
            lostFrom = lostBefore;
            repeatedFrom = l.repeated;
            first = l.now;
        }
        last = l.now;
        seenCycles = l.lateInputCycles;
    }
    if (!open || (l.now - last < gap && l.now - first < longest && l.listening)) return {};
    open = false;
    const uint64_t cycles = seenCycles - cyclesFrom;
    const uint64_t ms = cycles * l.periodFrames * 1000 / std::max<uint32_t>(1, l.sampleRate);
    QString line = QStringLiteral("JACK MIDI input ran late at %1: %2 cycles missed while notes came (%3 ms); notes "
                                  "sent in them may be lost, how many no client can tell (the server may have "
                                  "skipped those cycles whole)")
                       .arg(QDateTime::fromMSecsSinceEpoch(startMs).toString(QStringLiteral("HH:mm:ss")))
                       .arg(cycles)
                       .arg(ms);
    if (const uint64_t lost = l.lost - lostFrom)
        line += QStringLiteral("; besides, %1 messages known lost meanwhile").arg(lost);
    if (const uint64_t repeated = l.repeated - repeatedFrom)
        line += QStringLiteral("; %1 messages of cycles presented again taken once only").arg(repeated);
    return line;
}

std::optional<JackInputStalls::Clock::time_point> JackInputStalls::overAt() const {
    if (!open) return std::nullopt;
    return std::min(last + gap, first + longest);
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
    // The input chosen has not been connected since it was chosen: it waits
    // for its port or its server (under `life`).
    bool awaited = false;
    bool outputLinked = false; // the output is connected to wantedOutput (under `life`)

    std::atomic<bool> joined{false};    // the client is active
    std::atomic<bool> gone{false};      // the server shut the client down
    // The reader joins the server when it is there: it went away, or an
    // input waits for one never joined yet.
    std::atomic<bool> rejoining{false};
    std::atomic<bool> relinking{false}; // joined again, a port chosen not connected yet
    std::atomic<bool> everJoined{false}; // a server was joined since the client was made
    // A port was made or taken away on the server: the reader looks whether
    // the input's port went or came back.
    std::atomic<bool> portsChanged{false};
    // A port was taken away on the server since the reader last looked: an
    // input found without its connection may have lost it with its port
    // (made anew between two looks) rather than to another program.
    std::atomic<bool> portTakenAway{false};
    // The input's chosen port is not there; it is connected again once back.
    std::atomic<bool> inputGone{false};
    // The input had a connection in the last cycle (the process thread's own).
    bool inputLinked = false;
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
    std::atomic<uint64_t> missedCycles{0}, lateInputCycles{0}, repeated{0}, lateRuns{0};
    // Where the last stall counted as late input began, the frame time of
    // the last cycle and the period, in frames, and the server's sample
    // rate: the reader tells a stall's start and length from them.
    std::atomic<uint32_t> lateInputFrom{0}, frameNow{0}, periodFrames{0}, sampleRate{48000};
    // Set while the output is taken away and connected again behind a new
    // input connection: the process thread leaves its queue alone meanwhile.
    std::atomic<bool> outputHeld{false};
    std::atomic<int64_t> lastLate{0};
    std::atomic<int64_t> lastLost{0};      // when messages were last lost (lostMessages grew)
    std::atomic<int64_t> lastLateInput{0}; // when the input last ran late while notes came
    // The process thread's real-time priority, taken in its first cycle
    // (0: not real-time; -1: no cycle run yet since the client joined).
    std::atomic<int> processPriority{-1};
    // The process thread could take none of its nice steps as it started.
    std::atomic<bool> niceRefused{false};
    // What the process thread's first cycle found for the reader to log:
    // 0 nothing, refusedNice, or the real-time priority it could not take.
    static constexpr int refusedNice = -1;
    std::atomic<int> standingToTell{0};
    // Held while the connection changes and while a message is handed on,
    // so nothing of a connection closed is handed on after the change.
    std::mutex handOver;

    static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

    // JACK's process thread: no locks, no allocation, nothing that waits,
    // and a bounded amount of work per event. Each event is read once, into
    // the copy that is judged and handed on: the port's buffer of a late run
    // may be written again meanwhile, so a second look could see other
    // events than those judged.
    static int process(jack_nframes_t frames, void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        // Before the first cycle's notes are read: a reader thread that is
        // itself starved would take the step only long after the join.
        bool tell = false; // a count or a refusal the reader reports changed
        if (s->processPriority.load(std::memory_order_relaxed) < 0) tell = s->takeStanding();
        const uint32_t now = s->connection.load(std::memory_order_acquire);
        JackCycleCheck& check = s->check;
        // The input's last connection went (its port taken away, or
        // disconnected): the reader looks at the port. Told here too, as
        // the server's notices of ports made and taken away do not reach
        // every client (a console whose notice channel broke).
        const bool linked = jack_port_connected(s->in) > 0;
        if (s->inputLinked && !linked && s->listening.load(std::memory_order_relaxed)) {
            s->portsChanged.store(true, std::memory_order_release);
            tell = true;
        }
        s->inputLinked = linked;
        const jack_nframes_t frameTime = jack_last_frame_time(s->client);
        s->frameNow.store(frameTime, std::memory_order_relaxed);
        if (s->periodFrames.load(std::memory_order_relaxed) != frames)
            s->periodFrames.store(frames, std::memory_order_relaxed);
        check.begin(frameTime, frames);
        void* buffer = jack_port_get_buffer(s->in, frames);
        const uint32_t events = buffer ? jack_midi_get_event_count(buffer) : 0;
        if (buffer)
            if (const uint32_t lost = jack_midi_get_lost_event_count(buffer)) {
                s->lostUpstream.fetch_add(lost, std::memory_order_relaxed);
                tell = true;
            }
        uint64_t unreadable = 0;
        for (uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || !event.buffer || event.size == 0 ||
                !check.add(event.time, event.buffer, event.size))
                ++unreadable;
        }
        if (unreadable) {
            s->unreadable.fetch_add(unreadable, std::memory_order_relaxed);
            tell = true;
        }
        uint64_t taken = 0;
        for (const JackCycleCheck::Event& e : check.end()) {
            if (!e.handOn) continue;
            InRecord r{now, {}};
            MidiRefusal why = MidiRefusal::none;
            if (!shortMidiMessage(e.bytes.data(), e.size, r.message, &why)) {
                tell = s->countRefused(why) || tell;
                continue;
            }
            if (jack_ringbuffer_write_space(s->inRing) < sizeof r) {
                s->ringFull.fetch_add(1, std::memory_order_relaxed);
                tell = true;
                continue;
            }
            jack_ringbuffer_write(s->inRing, reinterpret_cast<const char*>(&r), sizeof r);
            ++taken;
        }
        if (taken) s->received.fetch_add(taken, std::memory_order_relaxed);
        auto follow = [&tell](std::atomic<uint64_t>& shown, uint64_t value) {
            if (shown.load(std::memory_order_relaxed) == value) return;
            shown.store(value, std::memory_order_relaxed);
            tell = true;
        };
        follow(s->lateRuns, check.lateRuns());
        follow(s->missedCycles, check.missedCycles());
        if (s->lateInputCycles.load(std::memory_order_relaxed) != check.lateInputCycles())
            s->lateInputFrom.store(check.lateInputFrom(), std::memory_order_relaxed);
        follow(s->lateInputCycles, check.lateInputCycles());
        follow(s->repeated, check.repeatedEvents());
        if (void* out = jack_port_get_buffer(s->out, frames)) {
            jack_midi_clear_buffer(out);
            OutRecord o;
            // While the output is connected again its queue waits: what is
            // written to a port with no connection is lost.
            while (!s->outputHeld.load(std::memory_order_acquire) &&
                   jack_ringbuffer_peek(s->outRing, reinterpret_cast<char*>(&o), sizeof o) == sizeof o) {
                // What does not fit in this cycle's buffer goes in the next.
                jack_midi_data_t* data = jack_midi_event_reserve(out, 0, o.size);
                if (!data) break;
                std::memcpy(data, o.bytes, o.size);
                jack_ringbuffer_read_advance(s->outRing, sizeof o);
            }
        }
        s->cycles.fetch_add(1, std::memory_order_release);
        // Last, once the cycle's work is done: the reader woken may take the
        // core from this thread where they share one.
        if (taken || tell) s->wakeReader();
        return 0;
    }

    // On the process thread, in its first cycle since the client joined
    // (libjack sets a client's real-time priority after the thread start
    // callback and before the first cycle, so no earlier point keeps a step
    // above it). True when the reader has a refusal to log.
    //
    // On a real-time server the thread goes one step above the priority
    // libjack gives every client, within the range the server leaves its
    // clients (below its own threads). Clients that share a core run one
    // after another once the sender's cycle is written, in the order of
    // their priorities; after a stall of the core the last of them is the
    // likeliest to find the next cycle written over the one it has not read
    // yet. This thread's work is short and bounded, and a note that comes
    // late or never is a cue gone wrong, so it reads first.
    bool takeStanding() {
        const pthread_t self = pthread_self();
        int policy = 0;
        sched_param p{};
        if (!jack_is_realtime(client) || pthread_getschedparam(self, &policy, &p) != 0) {
            processPriority.store(0, std::memory_order_relaxed);
            if (!niceRefused.load(std::memory_order_relaxed)) return false;
            standingToTell.store(refusedNice, std::memory_order_relaxed);
            return true;
        }
        auto realTime = [&policy] { return policy == SCHED_FIFO || policy == SCHED_RR; };
        const int given = jack_client_real_time_priority(client);
        const int wanted = std::max(given, std::min(given + 1, jack_client_max_real_time_priority(client)));
        if (!realTime() || p.sched_priority < wanted) {
            // libjack sets the priority from inside the thread and, quietened,
            // says nothing when it cannot: a client that is not real-time on a
            // real-time server misses the cycles it is late for. Where the step
            // above is refused, libjack's own priority is still taken.
            if (jack_acquire_real_time_scheduling(self, wanted) != 0 && !realTime())
                jack_acquire_real_time_scheduling(self, given);
            if (pthread_getschedparam(self, &policy, &p) != 0 || !realTime()) {
                processPriority.store(0, std::memory_order_relaxed);
                standingToTell.store(std::max(given, 1), std::memory_order_relaxed);
                return true;
            }
        }
        processPriority.store(p.sched_priority, std::memory_order_relaxed);
        return false;
    }

    // A thread of libjack's as it starts: its process thread, and others
    // that are left as they are. On Linux a thread's nice value is its own.
    static void processThreadStarts(void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        {
            std::lock_guard lock(s->life);
            if (!s->client || !pthread_equal(pthread_self(), jack_client_thread_id(s->client))) return;
        }
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, 0);
        if (errno != 0) return;
        for (int step = processNiceSteps; step > 0; --step)
            if (setpriority(PRIO_PROCESS, 0, nice - step) == 0) return;
        // Not one step (a user without the right to raise a priority): the
        // reader logs it once the first cycle found the server not real-time.
        s->niceRefused.store(true, std::memory_order_relaxed);
    }

    // Wakes the reader thread, from any thread. A wake still on its way
    // covers this one too: the reader empties the ring and reads every
    // count once it wakes, so the process thread makes a system call only
    // for a reader that sleeps.
    void wakeReader() {
        int waiting = 0;
        if (sem_getvalue(&wake, &waiting) == 0 && waiting > 0) return;
        sem_post(&wake);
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
    // Counts a refused event; false when it is no loss (active sensing).
    bool countRefused(MidiRefusal why) {
        std::atomic<uint64_t>* c = counterOf(why);
        if (c) c->fetch_add(1, std::memory_order_relaxed);
        return c != nullptr;
    }

    // JACK's notification thread: a client of the server did not finish its
    // cycle in time. What the ports carried meanwhile may be lost.
    static int xrun(void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        s->late.fetch_add(1, std::memory_order_relaxed);
        sem_post(&s->wake);
        return 0;
    }

    // JACK's notification thread: a port was made or taken away. The
    // reader looks at the input's port; libjack is not called from here.
    static void portRegistration(jack_port_id_t, int made, void* arg) {
        auto* s = static_cast<JackMidiState*>(arg);
        if (!made) s->portTakenAway.store(true, std::memory_order_release);
        s->portsChanged.store(true, std::memory_order_release);
        sem_post(&s->wake);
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
    keepResident(state->inRing);
    keepResident(state->outRing);
    sem_init(&state->wake, 0, 0);
    reader = std::thread([this] { readerLoop(); });
    // Named, to be told apart in top and by the tests of its sleep.
    pthread_setname_np(reader.native_handle(), "jackMidiReader");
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

bool JackMidiClient::serverGone() const { return state->gone || (state->rejoining && state->everJoined); }

bool JackMidiClient::inputConnected() const { return state->listening; }

bool JackMidiClient::inputGone() const { return state->inputGone; }

bool JackMidiClient::open(QString& error) {
    if (isOpen()) return true;
    if (state->gone || state->rejoining) {
        error = state->everJoined
                    ? QStringLiteral("JACK MIDI not available: the JACK server went away; it is joined again when it "
                                     "is back")
                    : QStringLiteral("JACK MIDI not available: no JACK server; the input chosen is connected once "
                                     "one starts");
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
    else if (jack_set_thread_init_callback(c, &JackMidiState::processThreadStarts, &s) != 0)
        why = QStringLiteral("the thread start callback was refused");
    else if (jack_set_xrun_callback(c, &JackMidiState::xrun, &s) != 0)
        why = QStringLiteral("the xrun callback was refused");
    else if (jack_set_port_registration_callback(c, &JackMidiState::portRegistration, &s) != 0)
        why = QStringLiteral("the port registration callback was refused");
    if (why.isEmpty()) {
        jack_on_info_shutdown(c, &JackMidiState::shutdown, &s);
        {
            std::lock_guard lock(s.life);
            s.client = c;
            s.in = in;
            s.out = out;
        }
        s.check.forget();
        // A stall counts as late input when notes came within a second of it.
        if (const jack_nframes_t rate = jack_get_sample_rate(c); rate > 0) {
            s.sampleRate = rate;
            s.check.setInputWindow(rate);
        }
        s.inputLinked = false;
        s.processPriority = -1;
        s.niceRefused = false;
        s.standingToTell = 0;
        s.goneWhy.fill('\0');
        s.gone = false;
        if (jack_activate(c) == 0) {
            s.joined = true;
            s.everJoined = true;
            sem_post(&s.wake); // the reader looks at the ring from now on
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
// *existed tells that the server had the connection already.
bool link(jack_client_t* client, jack_port_t* mine, bool input, const QString& other, bool* existed = nullptr) {
    const QByteArray ours = jack_port_name(mine), theirs = other.toUtf8();
    const int r = input ? jack_connect(client, theirs.constData(), ours.constData())
                        : jack_connect(client, ours.constData(), theirs.constData());
    if (existed) *existed = r == EEXIST;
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

namespace {

// Connects our input to `source`. With our output connected, the output is
// taken away first and connected again after it: JACK runs a client after
// the clients it reads from only along connections that close no loop, and
// the connection made last is the one that closes it. Were the input that
// connection (a device that is both where the input comes from and where
// the output goes, as the control wing is), this client would run beside
// its sender and read the sender's buffer before, while or after it is
// written: whole cycles lost without a trace, or read twice. The output's
// queue waits meanwhile (outputHeld): what is written to a port with no
// connection is lost. Under `life`; the caller lets the output go on once
// the server took the connections (waitForCycles).
bool linkInputFirst(JackMidiState& s, const QString& source, bool* existed = nullptr) {
    const bool relink = s.outputLinked;
    if (relink) {
        s.outputHeld = true;
        jack_port_disconnect(s.client, s.out);
    }
    const bool linked = link(s.client, s.in, true, source, existed);
    if (relink) s.outputLinked = link(s.client, s.out, false, s.wantedOutput);
    return linked;
}

// The server takes a connection into its graph at a cycle's start: a cycle
// already under way when it was made does not carry it yet. Two cycles
// later it does (at most a second is waited).
void waitForCycles(JackMidiState& s, const std::function<bool()>& open) {
    const uint64_t from = s.cycles.load(std::memory_order_acquire);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (open() && s.cycles.load(std::memory_order_acquire) < from + 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s.outputHeld = false;
}

} // namespace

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
        if (!(input ? linkInputFirst(s, other) : link(s.client, s.out, false, other))) {
            s.outputHeld = false;
            error = QStringLiteral("MIDI %1 could not be opened: JACK refused to connect %2").arg(what, other);
            return false;
        }
        if (input) {
            s.listening = true;
            s.inputGone = false;
        } else {
            s.outputLinked = true;
        }
    }
    // Whatever is sent from now on arrives.
    waitForCycles(s, [this] { return isOpen(); });
    return true;
}

bool JackMidiClient::connectInput(const QString& source, QString& error) {
    disconnectInput();
    return connectPort(true, source, error);
}

// The reader connects it: at once when its port is there, else at the
// port's coming (looked for at each port made and every
// awaitedPortLookEvery), and without a server once one is joined (looked
// for every serverLookEvery).
void JackMidiClient::awaitInput(const QString& source) {
    disconnectInput();
    JackMidiState& s = *state;
    {
        std::lock_guard lock(s.life);
        s.wantedInput = source;
        s.awaited = true;
        if (isOpen()) s.inputGone = true;
        else if (!s.gone && !s.rejoining) s.rejoining = true; // from here open() leaves the joining to the reader
        // A server that went away is being waited for already: the input is
        // connected behind it once it is back.
    }
    sem_post(&s.wake);
}

void JackMidiClient::disconnectInput() {
    JackMidiState& s = *state;
    {
        std::lock_guard lock(s.life);
        s.wantedInput.clear();
        s.awaited = false;
        s.listening = false;
        s.inputGone = false;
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
    c.lateInputCycles = state->lateInputCycles.load();
    c.repeated = state->repeated.load();
    c.lateRuns = state->lateRuns.load();
    return c;
}

int64_t JackMidiClient::lastLate() const { return state->lastLate.load(); }

int64_t JackMidiClient::lastLost() const { return state->lastLost.load(); }

int64_t JackMidiClient::lastLateInput() const { return state->lastLateInput.load(); }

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
        {
            // A server never joined is looked for only while a port waits for it.
            std::lock_guard lock(s.life);
            if (!s.everJoined && s.wantedInput.isEmpty() && s.wantedOutput.isEmpty()) {
                s.rejoining = false;
                return;
            }
        }
        const bool again = s.everJoined;
        QString error;
        if (!join(error)) return;
        s.rejoining = false;
        s.relinking = true;
        if (again) qWarning("JACK MIDI: joined the JACK server again");
        else qWarning("JACK MIDI: joined the JACK server, which started after the input was chosen");
    }
    if (!s.relinking) return;
    QByteArray there; // the input waited for, connected now
    {
        std::lock_guard lock(s.life);
        if (!isOpen()) return;
        // The input first: should its port come back after the output's,
        // the output is connected again behind it.
        if (!s.wantedInput.isEmpty() && !s.listening) {
            s.listening = linkInputFirst(s, s.wantedInput);
            if (s.listening && s.awaited) there = s.wantedInput.toUtf8();
            if (s.listening) s.awaited = false;
        }
        s.inputGone = !s.wantedInput.isEmpty() && !s.listening;
        if (!s.wantedOutput.isEmpty() && !s.outputLinked)
            s.outputLinked = link(s.client, s.out, false, s.wantedOutput);
        // An input waited for is looked for as its port comes (followInputPort).
        s.relinking = (!s.wantedInput.isEmpty() && !s.listening && !s.awaited) ||
                      (!s.wantedOutput.isEmpty() && !s.outputLinked);
    }
    if (!there.isEmpty()) qWarning("JACK MIDI input: its port %s is there; the input is connected", there.constData());
    if (s.outputHeld) waitForCycles(s, [this] { return isOpen(); });
}

// The reader thread, told that a port was made or taken away on the
// server. When the input's chosen port went, the log and the mark say so
// (the port's connections went with it); when a port of that name is there
// again (the device plugged in again, its program started again), the input
// is connected to it at once, and the log says so: what it sends from the
// next cycle on is read. The input found not connected to a port of that
// name went and came back too (made anew between two looks, or its going
// told by no notice: the server's notices do not reach every client, and
// the process thread tells when the input's last connection went). A
// connection another program took away is made again the same way: the
// chosen port is the one the input reads.
void JackMidiClient::followInputPort() {
    JackMidiState& s = *state;
    QByteArray name;
    bool went = false, back = false, linked = false, takenAway = false, awaited = false;
    const bool portWent = s.portTakenAway.exchange(false, std::memory_order_acq_rel);
    {
        std::lock_guard lock(s.life);
        if (!isOpen() || s.wantedInput.isEmpty()) return;
        name = s.wantedInput.toUtf8();
        jack_port_t* port = jack_port_by_name(s.client, name.constData());
        if (!port) {
            went = !s.inputGone;
            s.inputGone = true;
            s.listening = false;
        } else if (s.inputGone || (s.listening && !jack_port_connected_to(s.in, name.constData()))) {
            // A port made but not active yet is refused: it stays gone, and
            // is tried again at the next look.
            // Connected again at once with no port taken away meanwhile: the
            // port stayed, and its connection alone was taken away (a
            // patchbay, another program). Else the port went, and came back
            // between two looks or is going still.
            // A connection the server had already was only not in its graph
            // yet when looked at (made a moment before): nothing happened.
            const bool wasListening = !s.inputGone;
            bool existed = false;
            linked = linkInputFirst(s, s.wantedInput, &existed);
            const bool stayed = wasListening && linked && existed;
            takenAway = wasListening && linked && !portWent && !stayed;
            went = wasListening && !takenAway && !stayed;
            back = linked && !takenAway && !stayed;
            s.inputGone = !linked;
            s.listening = linked;
            awaited = s.awaited;
            if (linked) s.awaited = false;
        }
    }
    if (went)
        qWarning("JACK MIDI input: its port %s went away; the input is connected again as soon as it is back",
                 name.constData());
    if (takenAway)
        qWarning("JACK MIDI input: its connection from %s was taken away by another program (the port stayed); "
                 "the input is connected to it again",
                 name.constData());
    if (back && awaited) qWarning("JACK MIDI input: its port %s is there; the input is connected", name.constData());
    else if (back) qWarning("JACK MIDI input: its port %s is back; the input is connected again", name.constData());
    if (s.outputHeld) waitForCycles(s, [this] { return isOpen(); });
}

uint64_t JackMidiClient::Counts::lostMessages() const {
    return ringFull + unreadable + lostUpstream + cutOff + strayData;
}

uint64_t JackMidiClient::Counts::leftOut() const { return systemExclusive + undefinedStatus; }

int JackMidiClient::processPriority() const { return state->processPriority.load(); }

void JackMidiClient::readerLoop() {
    JackMidiState& s = *state;
    uint64_t reported = 0, lateSeen = 0, lossSeen = 0;
    // The stalls of the input: the mark shows when the one under way began,
    // and the log tells each once it is over (lateStallGap without another),
    // so that the two tell the same stalls.
    JackInputStalls stalls(lateStallGap, lateStallLongest);
    auto nextRejoin = std::chrono::steady_clock::now();
    // What the operator is told of: the losses and what was left out or
    // taken once only, whether the server is there, when input was last
    // lost and when it last ran late.
    auto tellable = [&s](const Counts& c) {
        return std::array<uint64_t, 14>{c.ringFull,        c.unreadable,      c.lostUpstream,
                                        c.cutOff,          c.strayData,       c.systemExclusive,
                                        c.undefinedStatus, c.lateInputCycles, c.repeated,
                                        uint64_t(s.gone || s.rejoining), uint64_t(s.lastLost.load()),
                                        uint64_t(s.lastLateInput.load()), uint64_t(s.inputGone.load()),
                                        uint64_t(s.listening.load())};
    };
    std::array<uint64_t, 14> told{};
    while (!s.stopping) {
        // Woken when the process thread wrote to the ring or changed a
        // count, when the server reports a late cycle or goes, and when the
        // client joins or is destroyed: an idle client's reader sleeps.
        // While a server is waited for (one that went away, or one not
        // joined yet that an input waits for), it also wakes to look for it
        // (rejoinEvery, serverLookEvery). While the input's port is gone it
        // is looked for every rejoinEvery too, as its return may come
        // without a notice; one not there since it was chosen comes with a
        // notice, and is looked for only every awaitedPortLookEvery besides.
        // While a stall of the input is under way, it wakes when the stall
        // would be over, to tell it.
        const auto now = std::chrono::steady_clock::now();
        std::chrono::nanoseconds wait{-1};
        auto wakeWithin = [&wait](std::chrono::nanoseconds within) {
            within = std::max(std::chrono::nanoseconds(0), within);
            wait = wait.count() < 0 ? within : std::min(wait, within);
        };
        if (s.rejoining) wakeWithin(nextRejoin - now);
        if (s.relinking) wakeWithin(rejoinEvery);
        if (s.inputGone) {
            std::lock_guard lock(s.life);
            wakeWithin(s.awaited ? std::chrono::nanoseconds(awaitedPortLookEvery)
                                 : std::chrono::nanoseconds(rejoinEvery));
        }
        if (const auto over = stalls.overAt()) wakeWithin(*over - now);
        if (wait.count() >= 0) {
            timespec until{};
            clock_gettime(CLOCK_MONOTONIC, &until);
            const auto ns = int64_t(until.tv_nsec) + wait.count();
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
        // A server gone is let go of at once; joining it again is tried every
        // rejoinEvery, and one not joined yet every serverLookEvery.
        if (s.gone && !s.rejoining) {
            rejoin();
            nextRejoin = std::chrono::steady_clock::now() + rejoinEvery;
        } else if ((s.rejoining || s.relinking) && std::chrono::steady_clock::now() >= nextRejoin) {
            rejoin();
            const std::chrono::nanoseconds every =
                s.everJoined ? std::chrono::nanoseconds(rejoinEvery) : std::chrono::nanoseconds(serverLookEvery);
            nextRejoin = std::chrono::steady_clock::now() + every;
        }
        if (s.portsChanged.exchange(false, std::memory_order_acq_rel) || s.inputGone) followInputPort();
        if (const int refused = s.standingToTell.exchange(0)) {
            // How an operator gives the right, said where it is missed.
            if (refused == JackMidiState::refusedNice)
                qWarning("JACK MIDI: the server does not run in real time and this client's process thread could "
                         "not be given a higher priority than the console's other threads (the system refused "
                         "it): it reads input at an ordinary client's standing and under load may lose more "
                         "cycles than other clients. To give the console the right: on Debian, turn on the "
                         "real-time limits of JACK's package (dpkg-reconfigure -p high jackd2 puts "
                         "/etc/security/limits.d/audio.conf in place) and its nice line, add the user to the group "
                         "audio and log in afresh");
            else
                qWarning("JACK MIDI: the server runs in real time but this client's process thread could not be "
                         "given real-time priority %d: under load it misses cycles that other clients get. To give "
                         "the console the right: on Debian, turn on the real-time limits of JACK's package "
                         "(dpkg-reconfigure -p high jackd2 puts /etc/security/limits.d/audio.conf in place), add "
                         "the user to the group audio and log in afresh",
                         refused);
        }
        const Counts c = counts();
        auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
        if (const uint64_t dropped = c.lostMessages() + c.leftOut(); dropped != reported) {
            qWarning("JACK MIDI input: %llu messages lost so far (%llu behind a full queue, %llu unreadable, "
                     "%llu lost before they reached the port, %llu cut off, %llu stray data bytes or running "
                     "status, %llu system exclusive, %llu undefined)",
                     n(dropped), n(c.ringFull), n(c.unreadable), n(c.lostUpstream), n(c.cutOff), n(c.strayData),
                     n(c.systemExclusive), n(c.undefinedStatus));
            reported = dropped;
        }
        if (const uint64_t loss = c.lostMessages(); loss != lossSeen) {
            lossSeen = loss;
            s.lastLost = msSinceEpoch();
        }
        // Cycles missed while notes came; periods missed while nothing came
        // lose nothing and are never counted here.
        JackInputStalls::Look look;
        look.now = std::chrono::steady_clock::now();
        look.nowMs = msSinceEpoch();
        look.lateInputCycles = c.lateInputCycles;
        look.frameNow = s.frameNow.load(std::memory_order_relaxed);
        look.stallFrom = s.lateInputFrom.load(std::memory_order_relaxed);
        look.periodFrames = s.periodFrames.load();
        look.sampleRate = s.sampleRate.load();
        look.lost = c.lostMessages();
        look.repeated = c.repeated;
        look.listening = s.listening;
        const QString over = stalls.look(look);
        s.lastLateInput = stalls.began();
        if (!over.isEmpty()) qWarning("%s", qPrintable(over));
        // A late cycle: reported by the server, or a run of this client's
        // that came late, again, or never.
        if (const uint64_t lateNow = c.late + c.lateRuns + c.missedCycles + c.repeated; lateNow != lateSeen) {
            lateSeen = lateNow;
            s.lastLate = msSinceEpoch();
        }
        if (const auto current = tellable(c); current != told) {
            told = current;
            if (changed) changed();
        }
    }
}
