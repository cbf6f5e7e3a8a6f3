// A burst of MIDI notes, as a fader on a controller sends them, into the
// running console over a real JACK MIDI port (run it through
// tests/control/withJack.sh, which starts a private JACK server): 1,000 and
// 10,000 note messages spread over one second, and 50 notes a second apart. The console is the wiring of
// src/app with its real timers, clock and output clock, and its own MIDI
// ports; the top bar, the page submasters (eight strips), the playback
// faders, the palettes and the shortcut pages are open offscreen, so every
// receiver the console has does its real work; only the USB interfaces,
// prompts and media are fakes. The wing is a JACK client of the console's
// own kind, which sends every note it is given, in order.
//
// The notes (note 84, on channels 1 to 16 in turn, velocity sweeping up and
// down) are a key that no receiver claims, so each goes the whole way: the
// palette, the page triggers, the page submasters, the main window and the
// top bar each see it. Channel and velocity number the notes (2,048 apart),
// so the MIDI ports, watched on their way into the console, check every
// message handed over against the order sent.
//
// Reported: maxTickGapPeriods, the longest gap between two refresh ticks
// from the first note until the last one is dispatched, in refresh periods
// (goal: at most 2), and idleMaxTickGapPeriods the longest in the two
// seconds before the first note, without MIDI, in the same run (what the
// machine alone does to the tick); lastNoteLagMs, how long after the last note was sent it
// was dispatched; dispatched and outOfOrder (every note seen once and in
// order: dispatched = notes, outOfOrder = 0, repeated = 0); masterUpdates,
// how often the master windows were asked to show the engine again; turns,
// the window thread's turns that took notes, and longestTurnMs the longest
// of them (handling and the windows' updates after it); gapsOverTwoPeriods,
// how many gaps between ticks exceeded two periods. With one message handed over
// and the windows repainted per message, 1,000 notes stopped the tick for
// about 100 periods and 10,000 were not dispatched within five minutes;
// with the whole backlog as one batch, 10,000 stopped it for 27-29 periods
// in the running console; with each turn bounded in time, within two.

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
#include "platform/jackMidi.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using steady = std::chrono::steady_clock;

// The wing's side on the JACK server: its keys are the console's input
// ("Tessaly Control Wing:keys"), its lamps the console's output
// ("Tessaly Control Wing:lamps").
struct Wing {
    Wing()
        : client([](const MidiMessage&) {},
                 JackMidiClient::Names{QStringLiteral("Tessaly Control Wing"), QStringLiteral("lamps"),
                                       QStringLiteral("keys")}) {}
    bool open() {
        QString error;
        return client.open(error);
    }
    JackMidiClient client;
};

// Note i: on channel i / 128 % 16 + 1, its velocity up and down the
// fader's travel, so every 2,048 notes in a row differ.
MidiMessage burstNote(int i) {
    const int v = i % 256;
    return MidiMessage{uint8_t(0x90 | (i / 128 % 16)), 84, uint8_t(v < 128 ? v : 255 - v)};
}
int numberInRun(const MidiMessage& m) {
    const int channel = m.status & 0x0F, v = m.data2, halfway = (channel % 2) * 128;
    return channel * 128 + (halfway == 0 ? v : 127 - v); // the position of the note among 2,048
}

// The console's own ports, with what they hand to the console watched: the
// notes in order, and when the last one was dispatched.
class WatchedPorts final : public MidiPorts {
public:
    QStringList inputNames() override { return real.inputNames(); }
    QStringList outputNames() override { return real.outputNames(); }
    bool openInput(const QString& name, MidiReceiver received) override {
        return real.openInput(name, [this, received](MidiFeed& feed) {
            ++turns;
            const steady::time_point began = steady::now();
            Watching watching(feed, *this);
            watching.previous = began;
            received(watching);
            lastDispatched = steady::now();
            longestAfterTurnMs =
                std::max(longestAfterTurnMs, std::chrono::duration<double, std::milli>(lastDispatched - watching.previous).count());
            longestTurnMs = std::max(longestTurnMs, std::chrono::duration<double, std::milli>(lastDispatched - began).count());
        });
    }
    bool openOutput(const QString& name) override { return real.openOutput(name); }
    void closeInput() override { real.closeInput(); }
    void closeOutput() override { real.closeOutput(); }
    bool outputOpen() const override { return real.outputOpen(); }
    void send(const MidiMessage& m) override { real.send(m); }
    QString lastError() const override { return real.lastError(); }
    void setBackEnd(const QString& name) override { real.setBackEnd(name); }

    SystemMidiPorts real;
    size_t dispatched = 0, expected = 0;
    int outOfOrder = 0, repeated = 0, turns = 0;
    double longestTurnMs = 0, longestNoteMs = 0, longestAfterTurnMs = 0;
    steady::time_point lastDispatched;

private:
    // Each note as the console takes it.
    struct Watching final : MidiFeed {
        Watching(MidiFeed& f, WatchedPorts& p) : feed(f), ports(p) {}
        bool next(MidiMessage& m) override {
            const steady::time_point now = steady::now();
            ports.longestNoteMs =
                std::max(ports.longestNoteMs, std::chrono::duration<double, std::milli>(now - previous).count());
            previous = now;
            if (!feed.next(m)) return false;
            if ((m.status & 0xF0) == 0x90 && m.data1 == 84) {
                // The next note; one after it when some were lost; never one before.
                const int gap = (numberInRun(m) - int(ports.expected % 2048) + 2048) % 2048;
                if (gap == 2047) ++ports.repeated;
                else if (gap > 1024) ++ports.outOfOrder;
                else ports.expected += size_t(gap) + 1;
                ++ports.dispatched;
            }
            return true;
        }
        MidiFeed& feed;
        WatchedPorts& ports;
        steady::time_point previous;
    };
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

// The longest gap between ticks from `from` until `to`, in milliseconds.
double longestGap(const std::vector<steady::time_point>& ticks, steady::time_point from, steady::time_point to) {
    double longest = 0;
    steady::time_point previous = from;
    for (const steady::time_point t : ticks) {
        if (t < from) continue;
        if (t > to) break;
        longest = std::max(longest, std::chrono::duration<double, std::milli>(t - previous).count());
        previous = t;
    }
    return std::max(longest, std::chrono::duration<double, std::milli>(to - previous).count());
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
    const int64_t seconds = state.range(1);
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
        if (!wing.open()) {
            state.SkipWithError("the wing could not join the JACK server");
            return;
        }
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
        s.presets().showPalettes();
        s.shortcuts().showShortcutPages();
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
        // The same console for two seconds without MIDI: the gaps the
        // machine alone makes, to read the burst's against.
        const steady::time_point idleStart = steady::now();
        runUntil(2000, [] { return false; });
        const double idleLongest = longestGap(ticks, idleStart, steady::now());
        ticks.clear();
        CountingView view;
        mastersEngine().attach(&view);
        static_cast<WatchedPorts&>(*s.midi()).turns = 0;

        std::atomic<int64_t> lastSentNs{0};
        std::atomic<int> unsent{0};
        const steady::time_point start = steady::now();
        std::thread sender([&] {
            for (int i = 0; i < notes; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i) * seconds * 1'000'000 / notes));
                if (!wing.client.send(burstNote(i))) ++unsent;
            }
            lastSentNs = (steady::now() - start).count();
        });
        auto& watched = static_cast<WatchedPorts&>(*s.midi());
        // Until every note is dispatched, or none came for three seconds
        // after the last was sent (what JACK dropped never comes).
        size_t seen = 0;
        steady::time_point lastProgress = steady::now();
        runUntil(300000, [&] {
            if (watched.dispatched != seen) {
                seen = watched.dispatched;
                lastProgress = steady::now();
            }
            return seen >= size_t(notes) ||
                   (lastSentNs.load() > 0 && steady::now() - lastProgress > std::chrono::seconds(3));
        });
        const steady::time_point done = watched.lastDispatched;
        sender.join();
        mastersEngine().detach(&view);
        tick.onTick = [&frame] { frame.HiResTimer1_Timer(); };

        const double period = frame.refreshIntervalMs();
        const double longest = longestGap(ticks, start, done);
        int overTwo = 0;
        for (size_t i = 1; i < ticks.size(); ++i)
            if (ticks[i] > start && ticks[i] <= done && std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count() > 2 * period)
                ++overTwo;
        state.counters["idleMaxTickGapPeriods"] = idleLongest / period;
        state.counters["gapsOverTwoPeriods"] = overTwo;
        state.counters["longestTurnMs"] = watched.longestTurnMs;
        state.counters["longestNoteMs"] = watched.longestNoteMs;
        state.counters["longestAfterTurnMs"] = watched.longestAfterTurnMs;
        state.counters["periodMs"] = period;
        state.counters["maxTickGapPeriods"] = longest / period;
        state.counters["lastNoteLagMs"] =
            std::chrono::duration<double, std::milli>(done - start).count() - double(lastSentNs.load()) / 1e6;
        state.counters["dispatched"] = double(watched.dispatched);
        state.counters["outOfOrder"] = watched.outOfOrder;
        state.counters["repeated"] = watched.repeated;
        state.counters["unsent"] = unsent.load();
        state.counters["turns"] = watched.turns;
        state.counters["masterUpdates"] = view.updates;
        state.counters["ticks"] = double(ticks.size());
        if (watched.dispatched == 0) state.SkipWithError("no note reached the console");
    }
}
BENCHMARK(noteBurst)
    ->ArgNames({"notes", "seconds"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({50, 50})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
