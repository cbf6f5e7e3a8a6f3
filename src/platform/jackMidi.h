#pragma once
// A JACK client with one MIDI input and one MIDI output port, on libjack
// directly. JACK's process thread must never wait: it reads each cycle's
// events once, into a copy of its own, judges them there and copies each
// short message handed on into a lock-free ring; a reader thread of this
// client's own, woken by the process thread only when it wrote something
// or a count changed, hands them on in order, so an idle client's reader
// sleeps. What is sent goes the other way through a second ring, as much
// per cycle as the port's buffer takes, the rest at the next cycle. Every
// libjack call's result is checked: an event that cannot be read is
// counted, never read from a stale or empty event. When a ring is full its
// new messages are counted and reported, never written over older ones.
// Events that are no short message are dropped and counted, never
// completed.
//
// The input is connected before the output, so that through a device that
// is both (the control wing) JACK runs this client after the device, never
// beside it. A client that runs late is handed its cycles in a hurry, or
// not at all: JackCycleCheck (below) keeps a cycle presented again from
// being handed on twice and finds the cycles the client never ran while
// notes came. Each stall of the input while notes came (its missed
// cycles less than a second apart) is told in one line once it is over,
// with the time the mark shows and the cycles it missed; late cycles while
// nothing comes lose nothing and are not told. A server
// that goes away is joined again, on the reader thread, as soon as it is
// back, and the ports chosen are connected again. So is the input's port
// when it goes away and comes back while the server stays (the server tells
// each port made and taken away). An input chosen before its port or its
// server is there (awaitInput) is connected the same way once they come.

#include "platform/midiPorts.h"

#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

struct JackMidiState;

// Tells the runs of a client's process callback apart by the frame time
// each reads (jack_last_frame_time) and the events its input port holds.
// A client that runs late finds the frame time moved on by more than one
// period; the server then hands it the cycles in between as further runs
// at that same frame time, or not at all, and it can be shown a buffer it
// read already, whole or in part, at the frame time it read it at or at
// one that moved on meanwhile.
//
// One rule judges each run, once its events are all read. A run holding
// the same events as the run before (the same times in the cycle, sizes
// and bytes, in the same order), at the same frame time or at one that
// moved on, is that buffer again and is dropped whole, whatever it holds:
// a pad's strike (pressed and released in the cycle) presented again two
// periods on would be a second GO, and no operator strikes twice at the
// very same frames of two cycles running. Any other run is handed on, except that a
// note-on for a note still held down (no note-off since) or a note-off for
// a note already up is dropped when it is the very event that note had
// last in the run before, handed on or dropped: the same bytes at the same
// time in the cycle, at whatever frame time (a late client can find a late
// sender's buffer still as it read it, periods later). A run that begins
// with all of the run before's events, one of them dropped so, is that
// buffer presented again: all of those events are dropped, whatever they
// hold (a pad struck twice in one cycle, the cycle presented again: both
// strikes, though the first is not its note's last event of the run
// before). So a buffer presented again and again is dropped each time, and a strike that is new
// (another time in the cycle, or a run without the note between) is handed
// on, however soon after the last: a device that sends only note-ons keeps
// its repeated strikes. The cost: such a device's key struck again in the
// very next run at the very same frame of the cycle as its last strike is
// taken for that buffer again and dropped (counted as repeated), as is any
// cycle that holds exactly what the cycle before held.
//
// Periods the frame time moved past without a run of their own are missed
// cycles: whatever they carried never reached the port, or the whole
// server skipped them and nothing was sent then; which of the two, no
// client can tell. Those missed while events came are late input, which
// may have lost notes: events came within the gap's own length (up to the
// input window, a second) before the gap began or after it ended,
// whatever the pace they came at (a note every period, or one every tenth
// of a second: the run just before a stall seldom holds one). Missed
// periods with nothing coming that near are idle. Only a run at a standing frame time
// that holds other events than the run before makes up a missed cycle: a
// client that was stopped is handed the buffer in force again and again
// as it catches up, which tells nothing of the cycles it never read.
// Plain code without locks or allocation after it is made, for the
// process thread.
class JackCycleCheck {
public:
    // The events of one run it holds; a port carries at most a third of its
    // period's frames as events (12 bytes each in 4 bytes a frame), and
    // JACK's periods go up to 8,192 frames.
    static constexpr size_t kept = 4096;

    struct Event {
        uint32_t time = 0; // in the cycle, in frames
        uint32_t size = 0; // as the port gave it (only the first three bytes are kept)
        std::array<uint8_t, 3> bytes{};
        bool handOn = false; // judged new
        bool sameAs(const Event& o) const { return time == o.time && size == o.size && bytes == o.bytes; }
    };

    JackCycleCheck();
    // A run begins at `frameTime` for `frames` frames. The first run after
    // forget() is judged against nothing.
    void begin(uint32_t frameTime, uint32_t frames);
    // The run's next event, in the port's order; false (not taken) once the
    // run holds `kept` events.
    bool add(uint32_t time, const uint8_t* bytes, size_t size);
    // The run's events are all added: judges them, and gives them in the
    // port's order, each marked whether it is handed on.
    std::span<const Event> end();
    // Starts afresh (a client joined again): the frame time of the next run
    // is no continuation of the last one, and no note is held.
    void forget();
    // Whether frame time `to` is at most `within` frames after `from`. The
    // counter wraps around after a day or so, so the difference counts
    // modulo 2^32; a frame time that went backwards (a server that started
    // its clock again) is never near, whatever the window.
    static bool near(uint32_t from, uint32_t to, uint32_t within);
    // How near in frames (before or after) events must come, at most, for
    // the periods missed in a gap to be late input: a second at the
    // server's sample rate.
    void setInputWindow(uint32_t frames) { window = frames; }

    uint64_t missedCycles() const { return missed; }        // periods that passed without a run of their own
    uint64_t lateInputCycles() const { return lateInput; }  // of them, those missed while events came
    uint64_t repeatedEvents() const { return repeats; }     // events not handed on: presented again
    uint64_t lateRuns() const { return late; }              // runs that found the frame time moved on by more than a period
    // The frame time of the run before the last gap counted as late input:
    // where that stall began.
    uint32_t lateInputFrom() const { return lateFrom; }

private:
    // One event of a note, handed on or dropped as a repeat.
    struct NoteEvent {
        uint32_t run = 0;      // the run it came in (runs counts them, modulo 2^32)
        uint32_t time = 0;     // its time in that run's cycle
        uint8_t status = 0;    // its status byte (a note-off or a note-on)
        uint8_t velocity = 0;
        bool known = false; // the note had one
    };
    // A note's state, by channel and note number: its last event, the last
    // one it had before the run that brought that one, and whether it is
    // held down now.
    struct Note {
        NoteEvent last, earlier;
        bool down = false;
    };
    void settleOwed();
    bool sameEventsAsBefore() const;
    void judgeNotes(bool whole);
    std::vector<Event> before, now; // the last run's events and this run's (each `kept` long, made once)
    size_t beforeCount = 0, nowCount = 0;
    std::array<Note, 16 * 128> notes{};
    bool judged = false;         // there is a run before this one to judge it against
    bool standing = false;       // this run's frame time is the last run's
    bool nowInput = false;       // this run holds events of the operator's input
    bool beforeInput = false;    // so did the run before
    bool owedWithInput = false;  // events came around the periods still owed
    uint32_t owedFrom = 0, owedAt = 0; // the frame times of the runs before and after the gap owed
    uint32_t owedWindow = 0;           // how near events must come to make it late input, in frames
    // Periods missed for good with no events near yet: late input should
    // events come within `pendingWindow` after `pendingAt`, the end of the
    // first such gap, which began at `pendingFrom`.
    uint64_t pendingIdle = 0;
    uint32_t pendingFrom = 0, pendingAt = 0, pendingWindow = 0;
    bool inputKnown = false;     // a run held events since forget()
    uint32_t lastInputFrame = 0; // the frame time of the last run that did
    uint32_t window = 48000;
    uint32_t lateFrom = 0;
    uint32_t lastFrame = 0, lastFrames = 0;
    uint32_t runs = 0; // runs begun
    uint64_t owed = 0; // periods passed since the last run that late runs may still make up
    uint64_t missed = 0, lateInput = 0, repeats = 0, late = 0;
};

// The stalls of a client's input while notes came, as its reader tells
// them. Cycles missed while notes came (JackCycleCheck::lateInputCycles),
// each growth less than `gap` after the last, are one stall. It began where
// its first gap counted began, which may lie a second before that gap was
// counted (notes came after it), or seconds (the whole console was
// stopped): that is the time the mark shows. Once it is over (`gap` without
// another growth, `longest` after its first, or the input let go) it is told
// in one line with that time, the cycles missed and their length. Whether
// those cycles carried notes no client can know (the server may have
// skipped them whole), so the line counts no notes lost; messages known
// lost meanwhile (read damaged, behind a full queue) it names only when
// there were any. Plain code, for the reader thread.
class JackInputStalls {
public:
    using Clock = std::chrono::steady_clock;
    JackInputStalls(Clock::duration gap, Clock::duration longest) : gap(gap), longest(longest) {}
    // What the reader found at one look.
    struct Look {
        Clock::time_point now;
        int64_t nowMs = 0;              // the same moment, in milliseconds since the epoch
        uint64_t lateInputCycles = 0;   // cycles missed while notes came, so far
        uint32_t frameNow = 0;          // the frame time of the last cycle
        uint32_t stallFrom = 0;         // the frame time where the last gap counted as late input began
        uint32_t periodFrames = 0;      // the server's period and sample rate
        uint32_t sampleRate = 0;
        uint64_t lost = 0;              // messages known lost so far
        uint64_t repeated = 0;          // messages of cycles presented again, taken once only, so far
        bool listening = false;         // the input is connected
    };
    // Takes a look; the line that tells a stall over by now, else empty.
    QString look(const Look& l);
    // The stall under way, or the last one: when it began, in milliseconds
    // since the epoch (0: none yet).
    int64_t began() const { return startMs; }
    // When the stall under way is over unless the input misses another
    // cycle meanwhile; none while no stall is under way.
    std::optional<Clock::time_point> overAt() const;

private:
    const Clock::duration gap, longest;
    bool open = false;
    int64_t startMs = 0;
    Clock::time_point first, last; // the first and last growth of its missed cycles
    uint64_t seenCycles = 0, seenLost = 0;
    uint64_t cyclesFrom = 0, lostFrom = 0, repeatedFrom = 0;
};

class JackMidiClient {
public:
    struct Names {
        QString client = QStringLiteral("VarnelDMX");
        QString input = QStringLiteral("in");
        QString output = QStringLiteral("out");
    };
    // Messages read from the input port, on the client's reader thread, in
    // the order the port delivered them; only those of the current
    // connection (none of one closed since). `changed` runs on the reader
    // thread whenever what the operator is told changed: a count of what
    // was lost, refused, taken once only or ran late (counts()), lastLost(),
    // lastLateInput(), serverGone() or inputGone(). The thread runs until the client is
    // destroyed: what the functions use must outlive the client.
    JackMidiClient(std::function<void(const MidiMessage&)> received, Names names,
                   std::function<void()> changed = {});
    // The console's own client: "VarnelDMX", ports "in" and "out".
    explicit JackMidiClient(std::function<void(const MidiMessage&)> received, std::function<void()> changed = {});
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    // Joins the server named by JACK_DEFAULT_SERVER (else the default one)
    // unless joined already; never starts a server. False with the reason
    // when there is none, and while a server is waited for (one that went
    // away, or one an input waits for): the reader thread joins it once it
    // is there (trying twice a second for a server it had, every two seconds
    // for one not seen yet), so the thread that calls this never waits for
    // a server.
    bool open(QString& error);
    bool isOpen() const;
    // The server this client had joined went away; it is joined again, and
    // the ports chosen connected again, once it is back.
    bool serverGone() const;
    // The port chosen for the input went away while the server stayed (its
    // device unplugged, its program ended), or is not there yet
    // (awaitInput); it is connected as soon as a port of that name is
    // there, and the log says so.
    bool inputGone() const;
    // The input is connected to the port chosen.
    bool inputConnected() const;

    // Other clients' MIDI ports: those that send (for the input) and those
    // that receive (for the output). Empty when not open.
    QStringList sources();
    QStringList destinations();
    // The full names of this client's own ports ("client:in").
    QString inputPortName() const;
    QString outputPortName() const;

    // Connects the named port to the input (the output to the named port),
    // after taking away what was connected before. The port stays chosen
    // until disconnected: should the server go away, it is connected again
    // once the server and the port are back.
    bool connectInput(const QString& source, QString& error);
    // Chooses the named port for the input whether or not it, or a server,
    // is there: the reader thread connects it as soon as the port is there
    // (the server tells each port made), and without a server joins one as
    // soon as one starts, for as long as it stays chosen. The log says when
    // it is connected; inputConnected() tells it. Takes away what was
    // connected before.
    void awaitInput(const QString& source);
    void disconnectInput();
    bool connectOutput(const QString& destination, QString& error);
    void disconnectOutput();

    // Queues a short message for the output port; false when it is no
    // message a device could read (midiMessageLength), or when the queue is
    // full (counted in sendsDropped). One thread at a time sends: the queue
    // has a single writer.
    bool send(const MidiMessage& m);

    // Counts since the client was made.
    struct Counts {
        uint64_t received = 0;      // messages read from the input port
        uint64_t ringFull = 0;      // read but dropped: the reader thread fell a whole ring behind
        uint64_t unreadable = 0;    // events the port announced that libjack could not give
        uint64_t lostUpstream = 0;  // events the port itself lost (its buffer was full)
        uint64_t sendsDropped = 0;  // sends refused: the outgoing queue was full
        // Events of the input port that were no short message, dropped:
        uint64_t cutOff = 0;          // fewer bytes than their status says
        uint64_t strayData = 0;       // stray data bytes, running status
        uint64_t systemExclusive = 0; // system exclusive
        uint64_t undefinedStatus = 0; // F4, F5, F9, FD
        uint64_t late = 0;            // cycles the server reported late (xruns): input may be lost
        // This client's own late runs (JackCycleCheck):
        uint64_t missedCycles = 0;    // periods it never ran: skipped by the server, or lost to this client
        uint64_t lateInputCycles = 0; // of them, those missed while events came: notes may be lost, how many no one knows
        uint64_t repeated = 0;        // events of a cycle presented again, handed on once only
        uint64_t lateRuns = 0;        // runs that found the frame time moved on by more than a period
        // The messages known lost: on their way (a full ring, unreadable,
        // lost before the port) or damaged (cut off, stray data).
        uint64_t lostMessages() const;
        // The messages left out on purpose: system exclusive and undefined statuses.
        uint64_t leftOut() const;
    };
    Counts counts() const;
    // When a cycle last ran late (reported by the server, or found by this
    // client), in milliseconds since the epoch; 0 when none has.
    int64_t lastLate() const;
    // When messages were last lost (Counts::lostMessages grew), in
    // milliseconds since the epoch; 0 when none were.
    int64_t lastLost() const;
    // When the input last ran late while notes came (Counts::lateInputCycles
    // grew), in milliseconds since the epoch; 0 when it never did.
    int64_t lastLateInput() const;
    // The real-time priority of the client's process thread (0 when it runs
    // without, as on a server that is not real-time; -1 before its first
    // cycle since the client joined). The thread takes it itself in that
    // cycle, before it reads the cycle's notes. On a real-time server it
    // runs one step above the priority libjack gives every client (where
    // the server's range and the system allow), so that it reads its cycle
    // before the other clients on its core; when it cannot be real-time at
    // all, the log says so. Without real-time scheduling it runs five nice
    // steps above the console's other threads (fewer where the system
    // allows fewer); when the system allows none, the log says so, once
    // per join.
    int processPriority() const;

private:
    bool join(QString& error);
    void close();
    void readerLoop();
    void rejoin();
    void followInputPort();
    bool connectPort(bool input, const QString& other, QString& error);
    std::function<void(const MidiMessage&)> received;
    std::function<void()> changed;
    Names names;
    std::unique_ptr<JackMidiState> state;
    std::thread reader;
};
