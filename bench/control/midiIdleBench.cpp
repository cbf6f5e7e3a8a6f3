// What an idle console costs the processor with its MIDI on a JACK server
// (run it through tests/control/withJack.sh): the wiring of src/app with its
// real timers, clock and output clock and its own MIDI ports, started on a
// fresh program folder and left alone; only the USB interfaces, prompts and
// media are fakes. Four cases: no JACK server at all (withoutServer); no
// server for the console, beside a plain libjack client with an empty
// callback joined to the server in the console's process (plainClient), the
// cost of JACK's process thread that any client pays; the console's JACK
// client joined with "Disable MIDI Input" chosen (inputDisabled); and an
// input connected to a device that sends nothing (idleInput). The device is
// a plain JACK client in a process of its own (this program started again
// with "--role device"), so its cost is not counted.
//
// Reported: cpuMsPerSecond, the processor time the console's process took
// (user and system, all its threads) per second of a ten-second idle span,
// after three seconds to settle. The client's reader thread sleeps until
// the process thread has something for it; JACK's process thread runs every
// period whatever the input, as in any JACK client: read the console's two
// JACK cases against plainClient, and that against withoutServer.

#include "app/console.h"
#include "benchMain.h"
#include "deskServices.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <iostream>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

const QString deviceInput = QStringLiteral("Idle Keys:keys");

// The device: a JACK client with one MIDI output that sends nothing (its
// buffer cleared every cycle, as a device's), until a line comes on its
// standard input.
jack_port_t* deviceKeys = nullptr;
int clearKeys(jack_nframes_t frames, void*) {
    if (void* buffer = jack_port_get_buffer(deviceKeys, frames)) jack_midi_clear_buffer(buffer);
    return 0;
}
int runDevice() {
    jack_client_t* client = jack_client_open("Idle Keys", JackNoStartServer, nullptr);
    if (client) deviceKeys = jack_port_register(client, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    const bool joined = deviceKeys && jack_set_process_callback(client, &clearKeys, nullptr) == 0 &&
                        jack_activate(client) == 0;
    std::cout << (joined ? "ready" : "failed") << std::endl;
    std::string line;
    if (joined) std::getline(std::cin, line);
    if (client) jack_client_close(client);
    return joined ? 0 : 1;
}

// Runs the event loop for `ms`, waiting for events as the console does.
void idleFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

enum class Midi { withoutServer, plainClient, inputDisabled, idleInput };

// A plain JACK client with one MIDI input and an empty callback, joined to
// the server `server` names, for as long as it lives.
int nothing(jack_nframes_t, void*) { return 0; }
class PlainClient {
public:
    explicit PlainClient(const QByteArray& server) {
        client = jack_client_open("Plain Client", JackOptions(JackNoStartServer | JackServerName), nullptr,
                                  server.constData());
        joined = client && jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0) &&
                 jack_set_process_callback(client, &nothing, nullptr) == 0 && jack_activate(client) == 0;
    }
    ~PlainClient() {
        if (client) jack_client_close(client);
    }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;
    bool joined = false;

private:
    jack_client_t* client = nullptr;
};

void idleConsole(benchmark::State& state, Midi midi) {
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = jackProgramFolder(dir, state);
        if (folder.isEmpty()) return;
        const bool consoleOnJack = midi == Midi::inputDisabled || midi == Midi::idleInput;
        QProcess device;
        std::unique_ptr<PlainClient> plain;
        if (consoleOnJack) {
            device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            device.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--role"), QStringLiteral("device")});
            if (!device.waitForReadyRead(10000) || device.readLine().trimmed() != "ready") {
                state.SkipWithError("the device could not join the JACK server");
                return;
            }
        } else {
            qputenv("JACK_DEFAULT_SERVER", "varnel-bench-no-such-server");
        }
        if (midi == Midi::plainClient) {
            plain = std::make_unique<PlainClient>(server);
            if (!plain->joined) {
                qputenv("JACK_DEFAULT_SERVER", server);
                state.SkipWithError("the plain client could not join the JACK server");
                return;
            }
        }
        const QString ini = folder + QStringLiteral("/ylc.ini");
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                           midi == Midi::idleInput ? deviceInput
                                                                   : QStringLiteral("Disable MIDI Input"));
        double perSecond = 0;
        bool joined = false, opened = false;
        {
            console::Desk desk(folder, benchDeskServices());
            desk.start();
            idleFor(3000);
            const ControlService::MidiShown shown = desk.shell().control().midiShown();
            joined = shown.inputs.contains(deviceInput);
            opened = shown.inputs.value(int(shown.chosen)) == deviceInput;
            const double from = cpuMs();
            idleFor(10000);
            perSecond = (cpuMs() - from) / 10;
        }
        plain.reset();
        qputenv("JACK_DEFAULT_SERVER", server);
        if (device.state() != QProcess::NotRunning) {
            device.write("done\n");
            if (!device.waitForFinished(5000)) device.kill(); // by its process id
        }
        if (joined != consoleOnJack || opened != (midi == Midi::idleInput)) {
            state.SkipWithError("the console's MIDI was not set up as the case says");
            return;
        }
        state.counters["cpuMsPerSecond"] = perSecond;
    }
}
BENCHMARK_CAPTURE(idleConsole, withoutServer, Midi::withoutServer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idleConsole, plainClient, Midi::plainClient)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idleConsole, inputDisabled, Midi::inputDisabled)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idleConsole, idleInput, Midi::idleInput)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--role" && std::string(argv[2]) == "device") return runDevice();
    return runBenchmarks<QApplication>(argc, argv);
}
