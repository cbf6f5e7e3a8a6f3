#pragma once
// What the tests against a real JACK server share: waiting for queued MIDI
// to arrive, and the console's input opened on a port of the server.

#include "control/controlEngine.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace jackSupport {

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
