#pragma once
// MIDI in and out: one input and one output port, chosen by name. Short
// messages only (status and up to two data bytes), MIDI time code quarter
// frames (F1) among them. The Linux implementation is RtMidi over the ALSA
// sequencer, or over JACK when asked; it opens the back end only when a port
// is asked for, so a machine without one (a server, CI) runs the console
// without MIDI and the reason is in lastError(). Tests use a fake.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Messages in the order they arrived.
using MidiBatch = std::vector<MidiMessage>;

class QObject;

// Hands messages from a device's thread to the user-interface thread in
// batches: the device thread adds each message and wakes the user-interface
// thread only when nothing is waiting yet; there every message that came
// meanwhile is handed over in one call. A fader sending hundreds of
// messages a second then costs the window thread one wake-up per batch, and
// whoever receives them can repaint once per batch rather than per message.
class MidiInbox {
public:
    // Made on the user-interface thread.
    MidiInbox();
    ~MidiInbox();
    MidiInbox(const MidiInbox&) = delete;
    MidiInbox& operator=(const MidiInbox&) = delete;
    // User-interface thread: batches from now on go to `received` (none:
    // messages are dropped); messages still waiting are dropped, so nothing
    // of an input closed reaches the next one.
    void setReceiver(std::function<void(const MidiBatch&)> received);
    // Any thread. Never waits for the user-interface thread.
    void add(const MidiMessage& m);

private:
    void deliver();
    std::mutex mutex;
    MidiBatch waiting;
    std::function<void(const MidiBatch&)> receiver;
    std::unique_ptr<QObject> uiThread; // the wake-ups are queued calls on it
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
    virtual bool openInput(const QString& name, std::function<void(const MidiBatch&)> received) = 0;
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
};

class RtMidiIn;
class RtMidiOut;

class RtMidiPorts final : public MidiPorts {
public:
    RtMidiPorts();
    ~RtMidiPorts() override;
    QStringList inputNames() override;
    QStringList outputNames() override;
    bool openInput(const QString& name, std::function<void(const MidiBatch&)> received) override;
    bool openOutput(const QString& name) override;
    void closeInput() override;
    void closeOutput() override;
    bool outputOpen() const override;
    void send(const MidiMessage& m) override;
    QString lastError() const override { return error; }
    void setBackEnd(const QString& name) override;

private:
    bool makeIn();
    bool makeOut();
    static void onMessage(double stamp, std::vector<unsigned char>* bytes, void* self);
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    MidiInbox inbox; // the open input's messages on their way to the UI thread
    bool jack = false;
    bool outOpen = false;
    QString error;
};
