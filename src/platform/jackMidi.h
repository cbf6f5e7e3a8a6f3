#pragma once
// A JACK client with one MIDI input and one MIDI output port, on libjack
// directly. JACK's process thread must never wait: it only copies each
// short message of the input port into a lock-free ring and wakes a reader
// thread of this client's own, which hands the messages on in order; what
// is sent goes the other way through a second ring, as much per cycle as
// the port's buffer takes, the rest at the next cycle. Every libjack call's
// result is checked: an event that cannot be read is counted, never read
// from a stale or empty event. When a ring is full its new messages are
// counted and reported, never written over older ones. Events that are no
// short message are dropped and counted, never completed; and when the
// server reports a late cycle (an xrun) while an input is connected, the
// operator is told, once per burst, that input may have been lost: libjack
// hands a late client's process callback events already lost, repeated or
// out of order.

#include "platform/midiPorts.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct JackMidiState;

class JackMidiClient {
public:
    struct Names {
        QString client = QStringLiteral("VarnelDMX");
        QString input = QStringLiteral("in");
        QString output = QStringLiteral("out");
    };
    // Messages read from the input port, on the client's reader thread, in
    // the order the port delivered them; only those of the current
    // connection (none of one closed since). The thread runs until the
    // client is destroyed: what `received` uses must outlive the client.
    JackMidiClient(std::function<void(const MidiMessage&)> received, Names names);
    // The console's own client: "VarnelDMX", ports "in" and "out".
    explicit JackMidiClient(std::function<void(const MidiMessage&)> received);
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    // Joins the server named by JACK_DEFAULT_SERVER (else the default one)
    // unless joined already; never starts a server. False with the reason
    // when there is none. A server that went away is joined again here.
    bool open(QString& error);
    bool isOpen() const;

    // Other clients' MIDI ports: those that send (for the input) and those
    // that receive (for the output). Empty when not open.
    QStringList sources();
    QStringList destinations();
    // The full names of this client's own ports ("client:in").
    QString inputPortName() const;
    QString outputPortName() const;

    // Connects the named port to the input (the output to the named port),
    // after taking away what was connected before.
    bool connectInput(const QString& source, QString& error);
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
    };
    Counts counts() const;

private:
    void close();
    void readerLoop();
    bool connectPort(bool input, const QString& other, QString& error);
    std::function<void(const MidiMessage&)> received;
    Names names;
    std::unique_ptr<JackMidiState> state;
    std::thread reader;
};
