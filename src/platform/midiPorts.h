#pragma once
// MIDI in and out: one input and one output port, chosen by name. Short
// messages only (status and up to two data bytes), MIDI time code quarter
// frames (F1) among them. The Linux implementation lists and opens the ports
// of the ALSA sequencer (through RtMidi) and of a JACK server (through a
// client of our own), whichever answer; it opens a back end only when ports
// are asked for, so a machine without either (a server, CI) runs the
// console without MIDI and the reason is in lastError(). Tests use a fake.

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Why a port's bytes are no short message the console takes.
enum class MidiRefusal : uint8_t {
    none,
    cutOff,          // fewer bytes than the status byte says: never completed with made-up ones
    strayData,       // a data byte where the status belongs, a status byte among the data bytes, or
                     // more bytes than the status says (running status)
    systemExclusive, // F0 ... F7, or a piece of one
    undefinedStatus, // F4, F5, F9, FD: no device sends or reads them
    activeSensing,   // FE, the sender's keep-alive: left out on purpose, nothing lost
    empty,           // no bytes at all
};

// An ALSA sequencer port's name as RtMidi lists it ends in the port's
// address ("nanoKEY2:nanoKEY2 MIDI 1 24:0"), JACK's ports have none: the
// name without it, or empty when it has none.
QString withoutSequencerAddress(const QString& port);

// The bytes a message with this status takes on the wire (1 to 3); 0 for a
// data byte, system exclusive and the undefined statuses, which no device
// reads as a message of their own.
size_t midiStatusLength(uint8_t status);

// The short message in a port's `size` bytes: a status byte and exactly
// the data bytes it takes. False for anything else, with the reason in
// `why` when given: a message cut off, stray data bytes or running status
// (a damaged stream), system exclusive, an undefined status and active
// sensing. Neither waits nor allocates (JACK's process thread calls it).
bool shortMidiMessage(const uint8_t* bytes, size_t size, MidiMessage& m, MidiRefusal* why = nullptr);

// The bytes `m` takes on the wire (1 to 3, by its status); 0 when it is no
// short message a device could read: a data byte where the status belongs,
// system exclusive, an undefined status, or a status byte among the data
// bytes it sends.
size_t midiMessageLength(const MidiMessage& m);

// Messages in the order they arrived.
using MidiBatch = std::vector<MidiMessage>;

// The messages the window thread takes in one turn, one at a time. Those
// not yet taken stay with whoever hands them over, so a receiver that opens
// a nested event loop (a message box) while it handles one message finds
// the next ones handed over there first, still in order, and none twice.
class MidiFeed {
public:
    virtual ~MidiFeed() = default;
    // The next message; false when this turn has no more.
    virtual bool next(MidiMessage& m) = 0;
};
using MidiReceiver = std::function<void(MidiFeed&)>;

// A feed over messages at hand (a batch), taken once each from the front.
class MidiBatchFeed final : public MidiFeed {
public:
    explicit MidiBatchFeed(MidiBatch b) : batch(std::move(b)) {}
    bool next(MidiMessage& m) override {
        if (at >= batch.size()) return false;
        m = batch[at++];
        return true;
    }

private:
    MidiBatch batch;
    size_t at = 0;
};

class QObject;

// Hands messages from a device's thread to the user-interface thread: the
// device thread adds each message and wakes the user-interface thread only
// when no wake is on its way; there the messages that came meanwhile are
// handed over in one turn, as long as the turn stays within its time budget
// (well under a refresh period). What is left waits for the next turn of the
// event loop, after the tick and whatever else came meanwhile, so a burst
// never holds up the tick. The messages wait here until taken, also during
// a turn: a nested event loop inside the receiver goes on with them.
class MidiInbox {
public:
    // Made on the user-interface thread.
    explicit MidiInbox(std::chrono::microseconds turnBudget = std::chrono::milliseconds(4));
    ~MidiInbox();
    MidiInbox(const MidiInbox&) = delete;
    MidiInbox& operator=(const MidiInbox&) = delete;
    // User-interface thread: turns from now on go to `received` (none:
    // messages are dropped); messages still waiting are dropped, so nothing
    // of an input closed reaches the next one.
    void setReceiver(MidiReceiver received);
    // Any thread. Never waits for the user-interface thread.
    void add(const MidiMessage& m);

private:
    class Turn;
    void deliver();
    void wake();
    const std::chrono::microseconds budget;
    std::mutex mutex;
    std::deque<MidiMessage> waiting;
    bool wakeOnItsWay = false;
    uint64_t receivers = 0; // counts setReceiver calls: a turn ends when its receiver changed
    MidiReceiver receiver;
    std::unique_ptr<QObject> uiThread; // the wake-ups are queued calls on it
};

// What an open input lost since it was opened and whether its server is
// there, for the operator to see beside the input's name.
struct MidiInputReport {
    uint64_t lost = 0;       // messages known lost: on their way (behind a full queue, unreadable, lost before
                             // the port) or damaged (cut off, stray data bytes or running status)
    int64_t lastLost = 0;    // when messages were last lost, in milliseconds since the epoch; 0 never
    int64_t ranLate = 0;     // when the input last ran late while notes came, in milliseconds since the epoch
                             // (0 never): its server skipped cycles of it, and notes sent then may be lost,
                             // how many no one can tell
    uint64_t leftOut = 0;    // system exclusive and undefined statuses, which the console does not take
    uint64_t repeated = 0;   // messages of a cycle presented again, taken once only
    bool serverGone = false; // the input's server went away; it is joined again when it is back
    bool inputGone = false;  // the input's port went away (its device unplugged, its program ended); it is
                             // connected again when it is back
    bool waiting = false;    // the input chosen (awaitInput) is not connected yet: its port or its server is
                             // not there; it is connected as soon as it comes
    bool operator==(const MidiInputReport&) const = default;
};

class MidiPorts {
public:
    virtual ~MidiPorts() = default;
    // Names of the input and output ports there are; empty when none or no sequencer.
    virtual QStringList inputNames() = 0;
    virtual QStringList outputNames() = 0;
    // Opens the named input; `received` runs on the user-interface thread
    // with the short messages that arrived since it last ran, in order
    // (never for an input closed since). False (reason in lastError()) when
    // it cannot.
    virtual bool openInput(const QString& name, MidiReceiver received) = 0;
    // Chooses the named input though it is not there (or did not open): it
    // is opened as soon as its port is there, for as long as it stays
    // chosen, and `received` then runs as for openInput; inputReport() says
    // it is waiting until then, and setInputReportChanged's function runs
    // once it is connected. A back end that cannot watch for its ports
    // leaves it to the next opening from the settings (a device's arrival),
    // and the input waits meanwhile. Closed by closeInput.
    virtual void awaitInput(const QString& name, MidiReceiver received) {
        (void)name;
        (void)received;
    }
    virtual bool openOutput(const QString& name) = 0;
    virtual void closeInput() = 0;
    virtual void closeOutput() = 0;
    virtual bool outputOpen() const = 0;
    // Sends a short message on the open output; nothing when none is open.
    virtual void send(const MidiMessage& m) = 0;
    virtual QString lastError() const = 0;
    // The back end the next ports are made on: "JACK", else the ALSA
    // sequencer. Changing it closes the open ports.
    virtual void setBackEnd(const QString& name) { (void)name; }
    // What the open input lost since it was opened; nothing when none is
    // open, or when its back end tells nothing.
    virtual MidiInputReport inputReport() { return {}; }
    // `changed` runs on the user-interface thread after what inputReport()
    // answers changed (once for whatever changed meanwhile); an empty
    // function stops it.
    virtual void setInputReportChanged(std::function<void()> changed) { (void)changed; }
};

class RtMidiIn;
class RtMidiOut;
class JackMidiClient;

// The system's MIDI: the ALSA sequencer through RtMidi and JACK through a
// client of our own (jackMidi.h). The port lists hold the ports of every
// back end that answers, the chosen one's first; a port opens on the back
// end that lists it.
class SystemMidiPorts final : public MidiPorts {
public:
    SystemMidiPorts();
    ~SystemMidiPorts() override;
    QStringList inputNames() override;
    QStringList outputNames() override;
    bool openInput(const QString& name, MidiReceiver received) override;
    // A JACK port (a name without the ALSA sequencer's address) is waited
    // for by the JACK client, its port and its server; an ALSA sequencer
    // port waits for the next opening from the settings, which a device
    // plugged in brings about.
    void awaitInput(const QString& name, MidiReceiver received) override;
    bool openOutput(const QString& name) override;
    void closeInput() override;
    void closeOutput() override;
    bool outputOpen() const override;
    void send(const MidiMessage& m) override;
    QString lastError() const override { return error; }
    void setBackEnd(const QString& name) override;
    MidiInputReport inputReport() override;
    void setInputReportChanged(std::function<void()> changed) override;

private:
    enum class Api { none, alsa, jack };
    bool makeAlsaIn();
    bool makeAlsaOut();
    // The JACK client, made (not joined) on first need.
    JackMidiClient& jackClient();
    bool makeJack();
    // The names of both back ends, the chosen one's first, each once, with
    // the back end each belongs to.
    QStringList listed(bool inputs, std::vector<Api>* apis = nullptr);
    bool find(bool inputs, const QString& name, Api& api, QString& port);
    static void onAlsaMessage(double stamp, std::vector<unsigned char>* bytes, void* self);
    void reportChanged();
    // The input waited for, once its back end connected it, counts as open.
    void settleAwaited();
    // The counts an input's report counts from.
    void countFromNow();
    MidiInbox inbox; // the open input's messages on their way to the UI thread
    std::unique_ptr<QObject> uiThread; // the report's changes are queued calls on it
    std::function<void()> onReport;
    std::atomic<bool> reportOnItsWay{false};
    std::unique_ptr<RtMidiIn> alsaIn;
    std::unique_ptr<RtMidiOut> alsaOut;
    std::unique_ptr<JackMidiClient> jack;
    // The JACK client's counts as the input was opened: the report counts from there.
    uint64_t lostAtOpen = 0, lateAtOpen = 0, leftOutAtOpen = 0, repeatedAtOpen = 0;
    Api inOpen = Api::none, outOpen = Api::none;
    Api awaited = Api::none; // the back end of the input waited for (none: no input is)
    bool jackFirst = false;
    QString error;
    // Why the last listing found nothing on a back end (none: empty).
    QString listingTrouble;
};
