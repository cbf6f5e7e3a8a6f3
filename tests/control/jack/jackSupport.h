#pragma once
// What the tests against a real JACK server share: a show on the system's
// MIDI ports, a device of our own on the server, waiting for queued MIDI to
// arrive, and the console's input opened on a port of the server.

#include "control/controlEngine.h"
#include "platform/jackMidi.h"
#include "platform/midiPorts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <mutex>
#include <vector>

namespace jackSupport {

// The test shell's MIDI on the system's ports (the JACK server's), with the show
// "Club" and its sequence folder, where learnt keys are kept.
inline void clubOnRealMidi(TestShell& t) {
    shell().platform().midi = std::make_unique<SystemMidiPorts>();
    shell().state.showName = QStringLiteral("Club");
    QDir().mkpath(t.folder() + QStringLiteral("/Sequences/Club"));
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

// Chooses the input port `port` as the Options window would (no back end
// named: the lists hold every back end's ports), then opens MIDI.
inline void openJackInput(ControlEngine& control, const QString& port) {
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
        QString error;
        joined = jack.open(error);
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
    // Last, so it goes first: its reader thread stops before what it
    // writes to is gone.
    JackMidiClient jack;
};

} // namespace jackSupport
