#pragma once
// What the tests against a real JACK server share: a show on RtMidi's ports,
// waiting for queued MIDI to arrive, and the console's input opened on a
// port of the server.

#include "control/controlEngine.h"
#include "platform/midiPorts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace jackSupport {

// The test shell's MIDI on RtMidi (the JACK server's ports), with the show
// "Club" and its sequence folder, where learnt keys are kept.
inline void clubOnRealMidi(TestShell& t) {
    shell().platform().midi = std::make_unique<RtMidiPorts>();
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
template <typename F> bool waitUntil(F done) { return waitUntilFor(10000, done); }

// Chooses RtMidi's JACK back end and the input port `port` as the Options
// window would, then opens MIDI.
inline void openJackInput(ControlEngine& control, const QString& port) {
    const QString ini = shell().iniFile();
    const QString section = QStringLiteral("Midi Input Device");
    miscGlobalFunctions::writeIniValue(ini, section, QStringLiteral("Back End"), QStringLiteral("JACK"));
    miscGlobalFunctions::writeIniValue(ini, section, QStringLiteral("Device Name"), port);
    control.initMidi();
}

} // namespace jackSupport
