// A burst of MIDI notes, as a fader on a controller sends them, into the
// running console over a real JACK MIDI port (run it through
// tests/control/withJack.sh, which starts a private JACK server): 1,000 and
// 10,000 note messages spread over one second, and 50 notes a second apart,
// each three times: the first burst right after the operator chose the
// input in the Settings window (its MIDI section's device list, as clicked),
// the next two a second after the one before.
// With the echo, every note is a key of the wing on channel 1, which the
// console sends back to the wing's lamps as it takes it; without, the notes
// go to channels 2 to 16, which it sends nowhere. The console is the wiring of
// src/app with its real timers, clock and output clock, and its own MIDI
// ports; the top bar, the page submasters (eight strips), the playback
// faders, the palettes and the shortcut pages are open offscreen, so every
// receiver the console has does its real work; only the USB interfaces,
// prompts and media are fakes. The wing is a JACK client of the console's
// own kind, which sends every note it is given, in order.
//
// The notes (keys pressed and released in turn, NoteScheme below) are keys
// that no receiver claims, so each goes the whole way: the palette, the page
// triggers, the page submasters, the main window and the top bar each see
// it. Key, channel and velocity number the notes, so the MIDI ports, watched
// on their way into the console, check every message handed over against
// the order sent.
//
// Reported for each burst n (1 to 3): burstnMaxTickGapPeriods, the longest
// gap between two refresh ticks from its first note until its last one is
// dispatched, in refresh periods (goal: at most 2), and burstnLastNoteLagMs,
// how long after its last note was sent that note was dispatched (a console
// slower than the notes falls behind here); idleMaxTickGapPeriods, the
// longest gap in the two seconds before, without MIDI, in the same run (what
// the machine alone does to the tick); choiceMs, how long the choice in
// Settings held the window thread; lastNoteLagMs the longest lag; dispatched and outOfOrder (every note seen once and in
// order: dispatched = 3 x notes, outOfOrder = 0, repeated = 0); masterUpdates,
// how often the master windows were asked to show the engine again; turns,
// the window thread's turns that took notes, and longestTurnMs the longest
// of them (handling and the windows' updates after it); gapsOverTwoPeriods,
// how many gaps between ticks exceeded two periods in the worst burst. With one message handed over
// and the windows repainted per message, 1,000 notes stopped the tick for
// about 100 periods and 10,000 were not dispatched within five minutes;
// with the whole backlog as one batch, 10,000 stopped it for 27-29 periods
// in the running console; with each turn bounded in time, within two.
//
// A plain reader (jackSupport's RawMidiListener, libjack alone) listens to
// the wing's keys beside the console, as a witness of what the server gave
// out: witnessNotes, what it read; lostVsWitness, the notes it read that
// the console never handed on; handedTwice, notes the console handed on
// more than once; countedLost, what the console's input report counted as
// lost meanwhile (messages known lost), and
// burstsLost / burstsCounted / burstsLostUncounted, the bursts with a loss
// against the witness, those with a loss counted, and those that lost
// against the witness with nothing counted (a silent loss: to be 0). Every
// note the witness reads is to be handed on once or counted lost. Checked
// on the bursts without the echo, where every note carries its number.
// realTimeThreads counts the
// process's threads at a real-time priority of 60 or more (JACK's clients'
// on a real-time server: the wing's, the console's and the witness's).
// Run on each kind of server with JACK_TEST_MODE (tests/control/withJack.sh)
// and a loaded machine (busy loops beside it).

#include "app/console.h"
#include "benchMain.h"
#include "deskServices.h"
#include "masters/mastersEngine.h"
#include "playback/playbackFrame.h"
#include "platform/midiPorts.h"
#include "platform/tickTimer.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include "control/jack/jackSupport.h"
#include "platform/jackMidi.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <string>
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

// Note i of a burst, as keys pressed and released in turn: the console takes
// a note-on for a key held down, or a note-off for a key up, that comes
// within two periods of the key's last for a cycle presented again.
// Numbered among `notesInRun` in a row that all differ; numberInRun is -1
// for a note that carries no number. With the echo, the notes are keys of
// the wing on channel 1 that no receiver claims (53, 58, ... 83, which the
// console sends back to the wing's lamps), each pressed, numbered by its key
// and velocity, and released at velocity 0, which carries no number;
// without it, every key on channels 2 to 16 in turn, which the console
// sends nowhere, the presses and the releases numbered by channel and
// velocity.
struct NoteScheme {
    static constexpr int wingKeys = 7;
    bool echo = false;
    int notesInRun() const { return echo ? 2 * wingKeys * 127 : 128 * 2 * 15 * 127; }
    MidiMessage note(int i) const {
        if (echo) {
            const int press = i / 2;
            const uint8_t key = uint8_t(53 + 5 * (press % wingKeys));
            return MidiMessage{0x90, key, uint8_t(i % 2 == 0 ? 1 + press / wingKeys % 127 : 0)};
        }
        const int turn = i / 128, step = turn / 2;
        const bool press = turn % 2 == 0;
        return MidiMessage{uint8_t((press ? 0x90 : 0x80) | (1 + step % 15)), uint8_t(i % 128),
                           uint8_t(step / 15 % 127 + (press ? 1 : 0))};
    }
    bool isNote(const MidiMessage& m) const {
        if (echo) return m.status == 0x90 && m.data1 >= 53 && m.data1 <= 83 && (m.data1 - 53) % 5 == 0;
        return (m.status & 0xE0) == 0x80 && (m.status & 0x0F) >= 1;
    }
    int numberInRun(const MidiMessage& m) const {
        if (echo) return m.data2 == 0 ? -1 : 2 * ((m.data2 - 1) * wingKeys + (m.data1 - 53) / 5);
        const bool press = (m.status & 0xF0) == 0x90;
        const int step = (m.data2 - (press ? 1 : 0)) * 15 + (m.status & 0x0F) - 1;
        return (step * 2 + (press ? 0 : 1)) * 128 + m.data1;
    }
};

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
    MidiInputReport inputReport() override { return real.inputReport(); }
    void setInputReportChanged(std::function<void()> changed) override {
        real.setInputReportChanged(std::move(changed));
    }

    SystemMidiPorts real;
    std::vector<int> numbers; // each note's number in its run, as dispatched
    NoteScheme scheme;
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
            if (ports.scheme.isNote(m)) {
                // The next note; one after it when some were lost; never one before.
                if (const int number = ports.scheme.numberInRun(m); number >= 0) {
                    ports.numbers.push_back(number);
                    const int run = ports.scheme.notesInRun();
                    const int gap = (number - int(ports.expected % size_t(run)) + run) % run;
                    if (gap == run - 1) ++ports.repeated;
                    else if (gap > run / 2) ++ports.outOfOrder;
                    else ports.expected += size_t(gap) + 1;
                }
                ++ports.dispatched;
            }
            return true;
        }
        MidiFeed& feed;
        WatchedPorts& ports;
        steady::time_point previous;
    };
};

// The notes' places in the burst, from their numbers in a run of `run`
// (in the order they came, each near the one before: a gap or a step back
// of less than half a run).
std::vector<int> placesInBurst(const std::vector<int>& numbers, int run) {
    std::vector<int> places;
    int last = -1;
    for (int n : numbers) {
        const int at = last < 0 ? 0 : last % run;
        const int ahead = (n - at + run) % run;
        const int place = last < 0 ? n : (ahead <= run / 2 ? last + ahead : last - (at - n + run) % run);
        places.push_back(place);
        last = std::max(last, place);
    }
    return places;
}

// The process's threads at a real-time priority of 60 or more.
int realTimeThreads() {
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        sched_param p{};
        const int policy = sched_getscheduler(pid_t(task.toInt()));
        if ((policy == SCHED_FIFO || policy == SCHED_RR) && sched_getparam(pid_t(task.toInt()), &p) == 0 &&
            p.sched_priority >= 60)
            ++count;
    }
    return count;
}

// Counts how often the masters engine asks its windows to show it again.
struct CountingView final : MastersView {
    void mastersChanged() override { ++updates; }
    int updates = 0;
};

PlatformServices benchServices() {
    PlatformServices services = benchDeskServices();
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

// Chooses `entry` as the operator does: Settings on the top bar, its "MIDI
// Settings" section, and the entry of the device list's menu; false when
// the window or the entry is not there.
bool chooseInSettings(Shell& s, const QString& entry) {
    s.show().showOptions(true);
    QWidget* options = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Options") && w->isVisible()) options = w;
    auto* section = options ? options->findChild<QPushButton*>(QStringLiteral("cmdMidi")) : nullptr;
    auto* list = options ? options->findChild<QToolButton*>(QStringLiteral("cmdSelectMidi")) : nullptr;
    if (!section || !list || !list->menu()) return false;
    section->click();
    for (QAction* a : list->menu()->actions())
        if (a->text() == entry) {
            a->trigger();
            return true;
        }
    return false;
}

// One burst's figures.
struct Burst {
    double longestGapMs = 0, lastNoteLagMs = 0;
    int overTwo = 0, unsent = 0;
    size_t ticks = 0;
    // Against the witness (bursts without the echo).
    size_t witnessed = 0, lost = 0, twice = 0;
    uint64_t counted = 0;
};

void noteBurst(benchmark::State& state) {
    const int notes = int(state.range(0));
    const int64_t seconds = state.range(1);
    const bool echo = state.range(2) != 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = jackProgramFolder(dir, state);
        if (folder.isEmpty()) return;
        Wing wing;
        if (!wing.open()) {
            state.SkipWithError("the wing could not join the JACK server");
            return;
        }
        jackSupport::RawMidiListener witness("Witness", "keys", size_t(4 * notes));
        if (!witness.joined || !witness.listenTo("Tessaly Control Wing:keys")) {
            state.SkipWithError("the witness could not listen to the wing");
            return;
        }
        const QString ini = folder + QStringLiteral("/ylc.ini");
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
        ticks.reserve(16384);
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
        CountingView view;
        mastersEngine().attach(&view);
        auto& watched = static_cast<WatchedPorts&>(*s.midi());
        watched.scheme.echo = echo;
        watched.turns = 0;
        const double period = frame.refreshIntervalMs();

        // Three bursts, the first right after the operator chose the input
        // in the Settings window, the others a second after the one before.
        auto countedLost = [&] { return watched.inputReport().lost; };
        auto burst = [&] {
            Burst b;
            ticks.clear();
            watched.dispatched = watched.expected = 0;
            watched.outOfOrder = watched.repeated = 0;
            watched.numbers.clear();
            const size_t witnessFrom = witness.heardCount();
            const uint64_t countedBefore = countedLost();
            std::atomic<int64_t> lastSentNs{0};
            std::atomic<int> unsent{0};
            const steady::time_point start = steady::now();
            std::thread sender([&] {
                for (int i = 0; i < notes; ++i) {
                    std::this_thread::sleep_until(start +
                                                  std::chrono::microseconds(int64_t(i) * seconds * 1'000'000 / notes));
                    if (!wing.client.send(watched.scheme.note(i))) ++unsent;
                }
                lastSentNs = (steady::now() - start).count();
            });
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
            b.longestGapMs = longestGap(ticks, start, done);
            for (size_t i = 1; i < ticks.size(); ++i)
                if (ticks[i] > start && ticks[i] <= done &&
                    std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count() > 2 * period)
                    ++b.overTwo;
            b.lastNoteLagMs =
                std::chrono::duration<double, std::milli>(done - start).count() - double(lastSentNs.load()) / 1e6;
            b.unsent = unsent.load();
            b.ticks = ticks.size();
            // What the witness read, against what the console handed on.
            runUntil(1000, [] { return false; });
            b.counted = countedLost() - countedBefore;
            if (!echo) {
                std::vector<int> heard;
                const std::vector<jackSupport::RawMidiListener::Event> events = witness.heard();
                for (size_t i = witnessFrom; i < events.size(); ++i) {
                    const MidiMessage m{events[i].bytes[0], events[i].bytes[1], events[i].bytes[2]};
                    if (watched.scheme.isNote(m)) heard.push_back(watched.scheme.numberInRun(m));
                }
                const int run = watched.scheme.notesInRun();
                const std::vector<int> byWitness = placesInBurst(heard, run), byConsole = placesInBurst(watched.numbers, run);
                const std::set<int> witnessed(byWitness.begin(), byWitness.end()), handed(byConsole.begin(), byConsole.end());
                b.witnessed = witnessed.size();
                for (int n : witnessed) b.lost += handed.count(n) ? 0 : 1;
                b.twice = byConsole.size() - handed.size();
            }
            return b;
        };
        // The choice runs on the window thread: what it holds the tick for
        // comes before the first burst's first note (an operator's burst
        // may come before it is over).
        const steady::time_point choosing = steady::now();
        const bool chosen = chooseInSettings(s, QStringLiteral("Tessaly Control Wing:keys"));
        state.counters["choiceMs"] = std::chrono::duration<double, std::milli>(steady::now() - choosing).count();
        if (!chosen) {
            state.SkipWithError("the Settings window offered no wing input to choose");
            return;
        }
        if (!s.control().controlWingAttached()) {
            state.SkipWithError("the wing's input could not be chosen again");
            return;
        }
        std::vector<Burst> bursts;
        size_t dispatched = 0;
        int outOfOrder = 0, repeated = 0;
        for (int n = 0; n < 3; ++n) {
            if (n > 0) runUntil(1000, [] { return false; });
            bursts.push_back(burst());
            dispatched += watched.dispatched;
            outOfOrder += watched.outOfOrder;
            repeated += watched.repeated;
        }
        mastersEngine().detach(&view);
        tick.onTick = [&frame] { frame.HiResTimer1_Timer(); };

        auto most = [&](size_t from, auto field) {
            double m = 0;
            for (size_t i = from; i < bursts.size(); ++i) m = std::max(m, double(field(bursts[i])));
            return m;
        };
        state.counters["idleMaxTickGapPeriods"] = idleLongest / period;
        // Each burst's own figures: the first, right after the input was
        // chosen, is where a first-time cost would show.
        for (size_t n = 0; n < bursts.size(); ++n) {
            const std::string burstNumber = std::to_string(n + 1);
            state.counters["burst" + burstNumber + "MaxTickGapPeriods"] = bursts[n].longestGapMs / period;
            state.counters["burst" + burstNumber + "LastNoteLagMs"] = bursts[n].lastNoteLagMs;
        }
        state.counters["gapsOverTwoPeriods"] = most(0, [](const Burst& b) { return b.overTwo; });
        state.counters["longestTurnMs"] = watched.longestTurnMs;
        state.counters["longestNoteMs"] = watched.longestNoteMs;
        state.counters["longestAfterTurnMs"] = watched.longestAfterTurnMs;
        state.counters["periodMs"] = period;
        state.counters["lastNoteLagMs"] = most(0, [](const Burst& b) { return b.lastNoteLagMs; });
        state.counters["dispatched"] = double(dispatched);
        state.counters["outOfOrder"] = outOfOrder;
        state.counters["repeated"] = repeated;
        state.counters["unsent"] = most(0, [](const Burst& b) { return b.unsent; });
        state.counters["turns"] = watched.turns;
        size_t witnessed = 0, lostVsWitness = 0, twice = 0;
        uint64_t counted = 0;
        int burstsLost = 0, burstsCounted = 0, burstsLostUncounted = 0;
        for (const Burst& b : bursts) {
            witnessed += b.witnessed;
            lostVsWitness += b.lost;
            twice += b.twice;
            counted += b.counted;
            burstsLost += b.lost > 0 ? 1 : 0;
            burstsCounted += b.counted > 0 ? 1 : 0;
            burstsLostUncounted += b.lost > 0 && b.counted == 0 ? 1 : 0;
        }
        state.counters["witnessNotes"] = double(witnessed);
        state.counters["lostVsWitness"] = double(lostVsWitness);
        state.counters["handedTwice"] = double(twice);
        state.counters["countedLost"] = double(counted);
        state.counters["burstsLost"] = burstsLost;
        state.counters["burstsCounted"] = burstsCounted;
        state.counters["burstsLostUncounted"] = burstsLostUncounted;
        state.counters["realTimeThreads"] = realTimeThreads();
        state.counters["masterUpdates"] = view.updates;
        if (dispatched == 0) state.SkipWithError("no note reached the console");
    }
}
BENCHMARK(noteBurst)
    ->ArgNames({"notes", "seconds", "echo"})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1})
    ->Args({10000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({50, 50, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
