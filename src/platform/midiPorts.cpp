#include "platform/midiPorts.h"

#include "platform/jackMidi.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <rtmidi/RtMidi.h>

namespace {

QStringList portNames(RtMidi& r) {
    QStringList names;
    const unsigned n = r.getPortCount();
    for (unsigned i = 0; i < n; ++i) names << QString::fromStdString(r.getPortName(i));
    return names;
}

} // namespace

QString withoutSequencerAddress(const QString& port) {
    const qsizetype space = port.lastIndexOf(QLatin1Char(' '));
    if (space < 0) return {};
    const QStringList parts = port.mid(space + 1).split(QLatin1Char(':'));
    if (parts.size() != 2) return {};
    for (const QString& number : parts) {
        bool isNumber = false;
        number.toUInt(&isNumber);
        if (!isNumber || number.isEmpty() || !number.front().isDigit()) return {};
    }
    return port.left(space);
}

size_t midiStatusLength(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF: return 1;
    default: return 0; // F0 and F7 (system exclusive), F4, F5, F9, FD (undefined)
    }
}

bool shortMidiMessage(const uint8_t* bytes, size_t size, MidiMessage& m, MidiRefusal* why) {
    auto refuse = [why](MidiRefusal r) {
        if (why) *why = r;
        return false;
    };
    if (!bytes || size == 0) return refuse(MidiRefusal::empty);
    const uint8_t status = bytes[0];
    if (status == 0xF0 || status == 0xF7) return refuse(MidiRefusal::systemExclusive);
    if (status == 0xFE) return refuse(MidiRefusal::activeSensing);
    const size_t length = midiStatusLength(status);
    if (status < 0x80) return refuse(MidiRefusal::strayData);
    if (length == 0) return refuse(MidiRefusal::undefinedStatus);
    for (size_t b = 1; b < size && b < 3; ++b)
        if (bytes[b] >= 0x80) return refuse(MidiRefusal::strayData);
    // A byte missing is never made up: a lone 90 read as a note-off for
    // note 0 would press whatever is learnt there.
    if (size < length) return refuse(MidiRefusal::cutOff);
    if (size > length) return refuse(MidiRefusal::strayData);
    m = MidiMessage{status, size > 1 ? bytes[1] : uint8_t(0), size > 2 ? bytes[2] : uint8_t(0)};
    if (why) *why = MidiRefusal::none;
    return true;
}

size_t midiMessageLength(const MidiMessage& m) {
    const size_t length = midiStatusLength(m.status);
    // A byte with its top bit set reads as a new status at the other end.
    if ((length > 1 && m.data1 >= 0x80) || (length > 2 && m.data2 >= 0x80)) return 0;
    return length;
}

// ---- The inbox ------------------------------------------------------------------------------

// One turn's messages, taken from the inbox itself while the turn lasts:
// its budget not spent and its receiver still the inbox's. The budget
// bounds how long a turn goes on, not whether it starts: its first message
// is always handed over, so a window thread that lost the processor between
// the wake and its first look still moves on with every turn.
class MidiInbox::Turn final : public MidiFeed {
public:
    Turn(MidiInbox& i, uint64_t r) : inbox(i), receiver(r), end(std::chrono::steady_clock::now() + i.budget) {}
    bool next(MidiMessage& m) override {
        if (taken && std::chrono::steady_clock::now() >= end) return false;
        std::lock_guard lock(inbox.mutex);
        if (inbox.receivers != receiver || inbox.waiting.empty()) return false;
        m = inbox.waiting.front();
        inbox.waiting.pop_front();
        taken = true;
        return true;
    }

private:
    MidiInbox& inbox;
    const uint64_t receiver;
    const std::chrono::steady_clock::time_point end;
    bool taken = false;
};

MidiInbox::MidiInbox(std::chrono::microseconds turnBudget)
    : budget(turnBudget), uiThread(std::make_unique<QObject>()) {}

MidiInbox::~MidiInbox() = default;

void MidiInbox::setReceiver(MidiReceiver received) {
    {
        std::lock_guard lock(mutex);
        waiting.clear();
        ++receivers;
    }
    receiver = std::move(received);
}

void MidiInbox::wake() {
    // Queued calls on an object that is gone are dropped by Qt.
    QMetaObject::invokeMethod(uiThread.get(), [this] { deliver(); }, Qt::QueuedConnection);
}

void MidiInbox::add(const MidiMessage& m) {
    bool post = false;
    {
        std::lock_guard lock(mutex);
        waiting.push_back(m);
        post = !wakeOnItsWay;
        wakeOnItsWay = true;
    }
    // One wake-up for everything that comes before it runs.
    if (post) wake();
}

void MidiInbox::deliver() {
    uint64_t current = 0;
    {
        std::lock_guard lock(mutex);
        // From here a new message wakes the thread again: should the receiver
        // open a nested event loop, the messages go on there.
        wakeOnItsWay = false;
        current = receivers;
    }
    // A copy: the receiver may close the input (and drop its function) while
    // it handles the turn.
    const MidiReceiver handler = receiver;
    if (handler) {
        Turn turn(*this, current);
        handler(turn);
    }
    bool post = false;
    {
        std::lock_guard lock(mutex);
        if (!receiver) waiting.clear(); // nobody to take them
        // What the budget left waits for the next turn of the event loop.
        post = !waiting.empty() && !wakeOnItsWay;
        if (post) wakeOnItsWay = true;
    }
    if (post) wake();
}

// ---- The system's ports ---------------------------------------------------------------------

SystemMidiPorts::SystemMidiPorts() : uiThread(std::make_unique<QObject>()) {}

SystemMidiPorts::~SystemMidiPorts() {
    closeInput();
    closeOutput();
    jack.reset(); // its reader thread hands on to the inbox and posts to uiThread, which go last
}

// The sequencer is opened on first need; without one the console goes on
// without it (asked only when its device is there, so that a machine
// without it is not told so on every listing).
template <typename Port> bool openSequencer(std::unique_ptr<Port>& port, const char* what, QString& error) {
    if (port) return true;
    if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        error = QStringLiteral("MIDI %1 not available: no ALSA sequencer").arg(QLatin1String(what));
        return false;
    }
    try {
        port = std::make_unique<Port>(RtMidi::LINUX_ALSA, "VarnelDMX");
        return true;
    } catch (const RtMidiError& e) {
        error = QStringLiteral("MIDI %1 not available: ").arg(QLatin1String(what)) + QString::fromStdString(e.getMessage());
        return false;
    }
}

bool SystemMidiPorts::makeAlsaIn() { return openSequencer(alsaIn, "input", error); }

bool SystemMidiPorts::makeAlsaOut() { return openSequencer(alsaOut, "output", error); }

JackMidiClient& SystemMidiPorts::jackClient() {
    if (!jack)
        jack = std::make_unique<JackMidiClient>([this](const MidiMessage& m) { inbox.add(m); },
                                                [this] { reportChanged(); });
    return *jack;
}

bool SystemMidiPorts::makeJack() { return jackClient().open(error); }

// The JACK client's reader thread: one queued call at a time tells the
// user-interface thread, which reads the report as it is by then.
void SystemMidiPorts::reportChanged() {
    if (reportOnItsWay.exchange(true)) return;
    // Queued calls on an object that is gone are dropped by Qt.
    QMetaObject::invokeMethod(
        uiThread.get(),
        [this] {
            reportOnItsWay = false;
            settleAwaited();
            if (onReport) onReport();
        },
        Qt::QueuedConnection);
}

void SystemMidiPorts::setInputReportChanged(std::function<void()> changed) { onReport = std::move(changed); }

void SystemMidiPorts::settleAwaited() {
    if (awaited != Api::jack || !jack || !jack->inputConnected()) return;
    awaited = Api::none;
    inOpen = Api::jack;
}

MidiInputReport SystemMidiPorts::inputReport() {
    MidiInputReport r;
    settleAwaited();
    if (awaited != Api::none) {
        r.waiting = true;
        return r;
    }
    if (!jack || (inOpen != Api::jack && outOpen != Api::jack)) return r;
    r.serverGone = jack->serverGone();
    if (inOpen != Api::jack) return r;
    r.inputGone = jack->inputGone();
    const JackMidiClient::Counts c = jack->counts();
    r.lost = c.lostMessages() - lostAtOpen;
    r.leftOut = c.leftOut() - leftOutAtOpen;
    r.repeated = c.repeated - repeatedAtOpen;
    if (r.lost) r.lastLost = jack->lastLost();
    if (c.lateInputCycles != lateAtOpen) r.ranLate = jack->lastLateInput();
    return r;
}

void SystemMidiPorts::setBackEnd(const QString& name) {
    const bool wanted = name.compare(QLatin1String("JACK"), Qt::CaseInsensitive) == 0;
    if (wanted == jackFirst) return;
    closeInput();
    closeOutput();
    jackFirst = wanted;
}

QStringList SystemMidiPorts::listed(bool inputs, std::vector<Api>* apis) {
    QStringList names;
    auto add = [&](const QStringList& more, Api api) {
        for (const QString& n : more) {
            if (names.contains(n)) continue;
            names << n;
            if (apis) apis->push_back(api);
        }
    };
    QStringList reasons;
    auto alsa = [&] {
        QStringList found;
        if (!(inputs ? makeAlsaIn() : makeAlsaOut())) {
            reasons << error;
            return;
        }
        try {
            found = portNames(inputs ? static_cast<RtMidi&>(*alsaIn) : static_cast<RtMidi&>(*alsaOut));
        } catch (const RtMidiError& e) {
            reasons << QString::fromStdString(e.getMessage());
        }
        add(found, Api::alsa);
    };
    auto jackPorts = [&] {
        if (!makeJack()) {
            reasons << error;
            return;
        }
        add(inputs ? jack->sources() : jack->destinations(), Api::jack);
    };
    if (jackFirst) {
        jackPorts();
        alsa();
    } else {
        alsa();
        jackPorts();
    }
    listingTrouble = reasons.join(QStringLiteral("; "));
    if (names.isEmpty()) error = listingTrouble;
    return names;
}

QStringList SystemMidiPorts::inputNames() { return listed(true); }

QStringList SystemMidiPorts::outputNames() { return listed(false); }

void SystemMidiPorts::onAlsaMessage(double, std::vector<unsigned char>* bytes, void* self) {
    // RtMidi's own thread: copy the bytes into the inbox; nothing here waits
    // for the user-interface thread or touches anything it owns.
    MidiMessage m;
    if (bytes && shortMidiMessage(bytes->data(), bytes->size(), m)) static_cast<SystemMidiPorts*>(self)->inbox.add(m);
}

// The port `name` names (the whole name, or a device's name before the
// colon) as listed, and its back end; false when none.
bool SystemMidiPorts::find(bool inputs, const QString& name, Api& api, QString& port) {
    std::vector<Api> apis;
    const QStringList names = listed(inputs, &apis);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < names.size(); ++i)
            if (pass == 0 ? names[i] == name : names[i].startsWith(name + QLatin1Char(':'))) {
                api = apis[size_t(i)];
                port = names[i];
                return true;
            }
    error = QStringLiteral("MIDI %1 not found: ").arg(QLatin1String(inputs ? "input" : "output")) + name;
    // A back end that could not be asked may be where the port is.
    if (!listingTrouble.isEmpty()) error += QStringLiteral(" (") + listingTrouble + QLatin1Char(')');
    return false;
}

// Connects `port` (our end, `ours`) to the sequencer's port listed as `name`; `opened` sets it up.
template <typename Port>
bool openAlsaPort(Port& port, const QString& name, const char* what, const char* ours, QString& error,
                  const std::function<void()>& opened) {
    try {
        const int at = int(portNames(port).indexOf(name));
        if (at < 0) {
            error = QStringLiteral("MIDI %1 not found: ").arg(QLatin1String(what)) + name;
            return false;
        }
        port.openPort(unsigned(at), ours);
        if (opened) opened();
        return true;
    } catch (const RtMidiError& e) {
        error = QStringLiteral("MIDI %1 could not be opened: ").arg(QLatin1String(what)) + QString::fromStdString(e.getMessage());
        return false;
    }
}

bool SystemMidiPorts::openInput(const QString& name, MidiReceiver received) {
    closeInput();
    Api api = Api::none;
    QString port;
    if (!find(true, name, api, port)) return false;
    inbox.setReceiver(std::move(received));
    if (api == Api::jack) countFromNow();
    const bool opened = api == Api::jack ? jack->connectInput(port, error)
                                         : openAlsaPort(*alsaIn, port, "input", "VarnelDMX in", error, [this] {
                                               // System exclusive and active sensing stay out; timing
                                               // messages come in, as MIDI time code is among them.
                                               alsaIn->ignoreTypes(true, false, true);
                                               alsaIn->setCallback(&SystemMidiPorts::onAlsaMessage, this);
                                           });
    if (opened) inOpen = api;
    // A port not connected stays chosen no longer (to be connected when a
    // server that went away is back).
    else if (api == Api::jack) jack->disconnectInput();
    return opened;
}

// Counted from here: what went before, idle cycles missed included, is no
// loss of this input's.
void SystemMidiPorts::countFromNow() {
    const JackMidiClient::Counts c = jack->counts();
    lostAtOpen = c.lostMessages();
    lateAtOpen = c.lateInputCycles;
    leftOutAtOpen = c.leftOut();
    repeatedAtOpen = c.repeated;
}

void SystemMidiPorts::awaitInput(const QString& name, MidiReceiver received) {
    closeInput();
    if (!withoutSequencerAddress(name).isEmpty()) {
        awaited = Api::alsa;
        return;
    }
    JackMidiClient& client = jackClient();
    inbox.setReceiver(std::move(received));
    countFromNow();
    awaited = Api::jack;
    client.awaitInput(name);
}

bool SystemMidiPorts::openOutput(const QString& name) {
    closeOutput();
    Api api = Api::none;
    QString port;
    if (!find(false, name, api, port)) return false;
    const bool opened = api == Api::jack ? jack->connectOutput(port, error)
                                         : openAlsaPort(*alsaOut, port, "output", "VarnelDMX out", error, nullptr);
    if (opened) outOpen = api;
    else if (api == Api::jack) jack->disconnectOutput();
    return opened;
}

void SystemMidiPorts::closeInput() {
    if ((inOpen == Api::jack || awaited == Api::jack) && jack) jack->disconnectInput();
    awaited = Api::none;
    if (inOpen == Api::alsa && alsaIn) {
        try {
            alsaIn->cancelCallback();
            alsaIn->closePort();
        } catch (const RtMidiError&) {
        }
    }
    inOpen = Api::none;
    inbox.setReceiver(nullptr);
}

void SystemMidiPorts::closeOutput() {
    if (outOpen == Api::jack && jack) jack->disconnectOutput();
    if (outOpen == Api::alsa && alsaOut) {
        try {
            alsaOut->closePort();
        } catch (const RtMidiError&) {
        }
    }
    outOpen = Api::none;
}

bool SystemMidiPorts::outputOpen() const { return outOpen != Api::none; }

void SystemMidiPorts::send(const MidiMessage& m) {
    const size_t length = midiMessageLength(m);
    if (outOpen != Api::none && length == 0) {
        error = QStringLiteral("MIDI output: %1 %2 %3 is no MIDI message; it was not sent")
                    .arg(m.status).arg(m.data1).arg(m.data2);
        return;
    }
    if (outOpen == Api::jack) {
        if (!jack->send(m)) error = QStringLiteral("MIDI output: the queue to JACK is full; a message was not sent");
        return;
    }
    if (outOpen != Api::alsa) return;
    // Only the message's own bytes: a third byte after a two-byte message
    // would be read as another message of the same kind.
    std::vector<unsigned char> bytes{m.status, m.data1, m.data2};
    bytes.resize(length);
    try {
        alsaOut->sendMessage(&bytes);
    } catch (const RtMidiError& e) {
        error = QString::fromStdString(e.getMessage());
    }
}
