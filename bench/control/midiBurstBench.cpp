// A burst of MIDI notes, as a fader on a controller sends them, into the
// running console over a real JACK MIDI port (run it through
// tests/control/withJack.sh, which starts a private JACK server): 1,000 and
// 10,000 note messages spread over one second. The console is the wiring of
// src/app with its real timers, clock and output clock, the top bar, the
// page submasters (eight strips) and the playback faders open offscreen;
// only the USB interfaces, prompts and media are fakes.
//
// The notes (channel 1, note 84, velocity sweeping up and down) are a key
// that no receiver claims, so each goes the whole way: the palette, the page
// triggers, the page submasters, the main window and the top bar each see
// it. The MIDI ports are RtMidi's, watched on their way into the console:
// every message handed over is checked against the order sent.
//
// Reported: maxTickGapPeriods, the longest gap between two refresh ticks
// from the first note until the last one is dispatched, in refresh periods
// (goal: at most 2); lastNoteLagMs, how long after the last note was sent it
// was dispatched; dispatched and outOfOrder (every note seen once and in
// order: dispatched = notes, outOfOrder = 0); masterUpdates, how often the
// master windows were asked to show the engine again; echoed, the notes the
// wing got back (JACK drops what does not fit in one period's MIDI buffer,
// so a batch of echoes may come back short).

#include "app/console.h"
#include "benchMain.h"
#include "masters/mastersEngine.h"
#include "playback/playbackFrame.h"
#include "platform/artNetSender.h"
#include "platform/deviceArrival.h"
#include "platform/midiPorts.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "platform/waveInput.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMediaPlayer.h"
#include "support/fakePlatform.h"
#include "support/fakeSystemPower.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <rtmidi/RtMidi.h>
#include <thread>

namespace {

using steady = std::chrono::steady_clock;

// The wing's side on the JACK server: its keys are the console's input
// ("Tessaly Control Wing:keys"), its lamps the console's output ("USB Audio
// Device:lamps"), which record what comes back.
struct Wing {
    Wing() : keys(RtMidi::UNIX_JACK, "Tessaly Control Wing"), lamps(RtMidi::UNIX_JACK, "USB Audio Device") {
        keys.openVirtualPort("keys");
        lamps.openVirtualPort("lamps");
        lamps.setCallback(&Wing::onLamp, this);
    }
    // Counts the echoes of the burst's notes.
    static void onLamp(double, std::vector<unsigned char>* bytes, void* self) {
        auto* w = static_cast<Wing*>(self);
        std::lock_guard lock(w->guard);
        if (bytes->size() == 3 && (*bytes)[0] == 0x90 && (*bytes)[1] == 84) w->echoes.push_back((*bytes)[2]);
    }
    size_t echoCount() {
        std::lock_guard lock(guard);
        return echoes.size();
    }
    RtMidiOut keys;
    RtMidiIn lamps;
    std::mutex guard;
    std::vector<uint8_t> echoes; // velocities of the echoed notes, in order
};

// The velocity of note i: up and down the fader's travel.
uint8_t sweep(int i) {
    const int v = i % 254;
    return uint8_t(v < 127 ? v : 253 - v);
}

// RtMidi's ports, with what they hand to the console watched: the
// velocities in order, and when the last one was dispatched.
class WatchedPorts final : public MidiPorts {
public:
    QStringList inputNames() override { return real.inputNames(); }
    QStringList outputNames() override { return real.outputNames(); }
    bool openInput(const QString& name, std::function<void(const MidiBatch&)> received) override {
        return real.openInput(name, [this, received](const MidiBatch& batch) {
            for (const MidiMessage& m : batch) {
                if (m.status != 0x90 || m.data1 != 84) continue;
                if (m.data2 != sweep(int(dispatched))) ++outOfOrder;
                ++dispatched;
            }
            received(batch);
            lastDispatched = steady::now();
        });
    }
    bool openOutput(const QString& name) override { return real.openOutput(name); }
    void closeInput() override { real.closeInput(); }
    void closeOutput() override { real.closeOutput(); }
    bool outputOpen() const override { return real.outputOpen(); }
    void send(const MidiMessage& m) override { real.send(m); }
    QString lastError() const override { return real.lastError(); }
    void setBackEnd(const QString& name) override { real.setBackEnd(name); }

    RtMidiPorts real;
    size_t dispatched = 0;
    int outOfOrder = 0;
    steady::time_point lastDispatched;
};

// Counts how often the masters engine asks its windows to show it again.
struct CountingView final : MastersView {
    void mastersChanged() override { ++updates; }
    int updates = 0;
};

PlatformServices benchServices() {
    PlatformServices services = console::desktopServices();
    services.prompts = std::make_unique<FakePrompts>();
    services.placement = std::make_unique<FakePlacementStore>();
    services.ftdi = std::make_unique<FakeFtdiDriver>();
    services.portIo.reset();
    services.deviceArrival.reset();
    services.artNet.reset();
    services.waveInput.reset();
    services.media = std::make_unique<FakeMediaPlayerFactory>();
    services.power = std::make_unique<FakeSystemPower>();
    services.midi = std::make_unique<WatchedPorts>();
    return services;
}

// Lets the event loop run until done() or ms passed.
template <typename Done> bool runUntil(int ms, Done done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void noteBurst(benchmark::State& state) {
    const int notes = int(state.range(0));
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")) {
        state.SkipWithError("run through tests/control/withJack.sh (no JACK server named)");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/pf");
        if (!console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder).isEmpty()) {
            state.SkipWithError("program folder");
            return;
        }
        Wing wing;
        const QString ini = folder + QStringLiteral("/ylc.ini");
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Midi Input Device"), QStringLiteral("Back End"),
                                           QStringLiteral("JACK"));
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"),
                                           QStringLiteral("25"));
        console::Desk desk(folder, benchServices());
        desk.start();
        Shell& s = desk.shell();
        MastersService& masters = s.masters();
        runUntil(3000, [&] { return s.control().controlWingAttached(); });
        if (!s.control().controlWingAttached()) {
            state.SkipWithError("the console did not find the wing on the JACK server");
            return;
        }
        masters.showTopBar();
        masters.showPageSubmasters();
        masters.showPlaybackFaders();
        masters.setPageSubmasterCount(8);
        for (int k = 1; k <= 8; ++k) masters.loadNewSubmaster(k, 0x4080C0 + k, QStringLiteral("Group %1").arg(k));
        // The tick starts with the interfaces, a second after the windows.
        PlaybackFrame& frame = s.engine<PlaybackFrame>();
        runUntil(5000, [&] { return frame.refreshTickEnabled(); });
        runUntil(500, [] { return false; });
        std::vector<steady::time_point> ticks;
        ticks.reserve(4096);
        TickTimer& tick = frame.HiResTimer1();
        tick.onTick = [&] {
            ticks.push_back(steady::now());
            frame.HiResTimer1_Timer();
        };
        CountingView view;
        mastersEngine().attach(&view);

        std::atomic<int64_t> lastSentNs{0};
        const steady::time_point start = steady::now();
        std::thread sender([&] {
            for (int i = 0; i < notes; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i) * 1'000'000 / notes));
                std::vector<unsigned char> bytes{0x90, 84, sweep(i)};
                wing.keys.sendMessage(&bytes);
            }
            lastSentNs = (steady::now() - start).count();
        });
        auto& watched = static_cast<WatchedPorts&>(*s.midi());
        const bool all = runUntil(300000, [&] { return watched.dispatched >= size_t(notes); });
        const steady::time_point done = all ? watched.lastDispatched : steady::now();
        sender.join();
        runUntil(200, [] { return false; }); // the last echoes
        mastersEngine().detach(&view);
        tick.onTick = [&frame] { frame.HiResTimer1_Timer(); };

        double longest = 0;
        steady::time_point previous = start;
        for (const steady::time_point t : ticks) {
            if (t < start) continue;
            longest = std::max(longest, std::chrono::duration<double, std::milli>(t - previous).count());
            previous = t;
        }
        longest = std::max(longest, std::chrono::duration<double, std::milli>(done - previous).count());
        const double period = frame.refreshIntervalMs();
        state.counters["periodMs"] = period;
        state.counters["maxTickGapPeriods"] = longest / period;
        state.counters["lastNoteLagMs"] =
            std::chrono::duration<double, std::milli>(done - start).count() - double(lastSentNs.load()) / 1e6;
        state.counters["dispatched"] = double(watched.dispatched);
        state.counters["outOfOrder"] = watched.outOfOrder;
        state.counters["echoed"] = double(wing.echoCount());
        state.counters["masterUpdates"] = view.updates;
        state.counters["ticks"] = double(ticks.size());
        if (!all)
            state.SkipWithError(
                ("only " + std::to_string(watched.dispatched) + " notes were dispatched within five minutes").c_str());
    }
}
BENCHMARK(noteBurst)->ArgName("notes")->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
