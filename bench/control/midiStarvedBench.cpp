// The console's JACK client starved of the processor, beside two plain JACK
// readers starved the same way (run it through tests/control/withJack.sh
// with JACK_TEST_MODE=async, a server that does not wait for late clients,
// and JACK_TEST_MODE=realtime): a sender of its own writes 100,000 numbered
// notes, 32 a cycle, and three processes read them, each at nice 10 and
// pinned to one core, which a busy loop at nice 0 shares with them: the
// console's client (JackMidiClient, with its process and reader threads)
// and two plain readers on libjack alone, which keep every event their port
// gives them. A late client is handed cycles in a hurry, the same buffer
// again, a buffer being written, or none: what the plain readers lose is
// what the server gave out, and what they read twice the server presented
// twice. Each iteration is three such sessions, the clients joining the
// server in another order in each (see below).
//
// Reported, summed over the three sessions: consoleTwice, the notes the
// console handed on more than once (goal 0); consoleLost, those it never
// handed on, beside reader1Lost and reader2Lost and their better,
// betterReaderLost (goal: consoleLost no more); reader1Twice and
// reader2Twice, the notes a plain reader read twice; firstPlaceLost,
// middlePlaceLost and lastPlaceLost, what the client in each place of the
// order lost; and what the console counted: consoleCountedLost (messages
// known lost), consoleLateInputCycles (cycles it never ran while notes
// came, which its mark tells as "input ran late"), consoleRepeatedDropped
// (events of cycles presented again, not handed on), consoleLateRuns,
// serverLateCycles (the server's xruns). sentNotes is what the sender wrote.
//
// Each reader runs in a process of its own, this program started again with
// "--role": the busy loop, the console and the readers; each says "ready"
// once its input is connected, and its figures once told to on its
// standard input.

#include "benchMain.h"
#include "busyCore.h"
#include "control/jack/jackSupport.h"
#include "platform/jackMidi.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int notesSent = 100000;
constexpr int notesPerCycle = 32;
const char* const senderPort = "Numbered Sender:out";

// Pins the calling thread (and the threads it starts from now on) to one
// core and lowers it to nice 10.
void starveOn(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
    setpriority(PRIO_PROCESS, 0, 10);
}

// How often each numbered note came.
class Tally {
public:
    Tally() : seen(new std::atomic<uint16_t>[notesSent]) {
        for (int i = 0; i < notesSent; ++i) seen[i] = 0;
    }
    void add(const MidiMessage& m) {
        const int n = jackSupport::numberOf(m);
        if (n >= 0 && n < notesSent) seen[n].fetch_add(1, std::memory_order_relaxed);
        else other.fetch_add(1, std::memory_order_relaxed);
    }
    // "lost=L twice=T other=O", for the first `sent` numbers.
    std::string figures() const {
        uint64_t lost = 0, twice = 0;
        for (int i = 0; i < notesSent; ++i) {
            const uint16_t n = seen[i].load(std::memory_order_relaxed);
            if (n == 0) ++lost;
            else twice += n - 1u;
        }
        return "lost=" + std::to_string(lost) + " twice=" + std::to_string(twice) +
               " other=" + std::to_string(other.load());
    }

private:
    std::unique_ptr<std::atomic<uint16_t>[]> seen;
    std::atomic<uint64_t> other{0};
};

// A plain reader: libjack alone, every event its port gives tallied on
// JACK's process thread.
class PlainReader {
public:
    explicit PlainReader(const char* name) {
        client = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client) return;
        in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        joined = in && jack_set_process_callback(client, &PlainReader::process, this) == 0 &&
                 jack_activate(client) == 0 && jack_connect(client, senderPort, jack_port_name(in)) == 0;
    }
    ~PlainReader() {
        if (client) jack_client_close(client);
    }
    PlainReader(const PlainReader&) = delete;
    PlainReader& operator=(const PlainReader&) = delete;
    Tally tally;
    bool joined = false;

private:
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<PlainReader*>(arg);
        jackSupport::forEachThreeByteMessage(self->in, frames, [self](uint8_t s, uint8_t d1, uint8_t d2) {
            self->tally.add(MidiMessage{s, d1, d2});
        });
        return 0;
    }
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
};

// A child's part: joined and connected, it says "ready", and its figures
// once a line comes on its standard input.
int reportWhenAsked(bool joined, const std::function<std::string()>& figures) {
    if (!joined) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    std::cout << "figures " << figures() << std::endl;
    return 0;
}

int runRole(const std::string& role, int core) {
    if (role == "busy") spinOnCore(core);
    starveOn(core);
    if (role == "console") {
        Tally tally;
        JackMidiClient console([&tally](const MidiMessage& m) { tally.add(m); },
                               JackMidiClient::Names{QStringLiteral("Starved Console"), QStringLiteral("in"),
                                                     QStringLiteral("out")});
        QString error;
        const bool joined = console.open(error) && console.connectInput(QString::fromLatin1(senderPort), error);
        if (!joined) std::cerr << error.toStdString() << std::endl;
        return reportWhenAsked(joined, [&] {
            const JackMidiClient::Counts c = console.counts();
            return tally.figures() + " countedLost=" + std::to_string(c.lostMessages()) +
                   " lateInputCycles=" + std::to_string(c.lateInputCycles) +
                   " repeatedDropped=" + std::to_string(c.repeated) + " lateRuns=" + std::to_string(c.lateRuns) +
                   " serverLate=" + std::to_string(c.late);
        });
    }
    PlainReader reader(role.c_str());
    return reportWhenAsked(reader.joined, [&] { return reader.tally.figures(); });
}

// The sender: 32 numbered notes a cycle, spread over it, from `go` on.
class Sender {
public:
    Sender() {
        client = jack_client_open("Numbered Sender", JackNoStartServer, nullptr);
        if (!client) return;
        out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        joined = out && jack_set_process_callback(client, &Sender::process, this) == 0 && jack_activate(client) == 0;
    }
    ~Sender() {
        if (client) jack_client_close(client);
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    std::atomic<bool> go{false};
    std::atomic<int> next{0};
    bool joined = false;

private:
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<Sender*>(arg);
        void* buffer = jack_port_get_buffer(self->out, frames);
        if (!buffer) return 0;
        jack_midi_clear_buffer(buffer);
        if (!self->go.load(std::memory_order_acquire)) return 0;
        int n = self->next.load(std::memory_order_relaxed);
        for (int k = 0; k < notesPerCycle && n < notesSent; ++k, ++n) {
            const MidiMessage m = jackSupport::numberedNote(n);
            const jack_midi_data_t bytes[3] = {m.status, m.data1, m.data2};
            if (jack_midi_event_write(buffer, jack_nframes_t(k) * frames / notesPerCycle, bytes, 3) != 0) break;
        }
        self->next.store(n, std::memory_order_release);
        return 0;
    }
    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
};

// The core the starved processes share: the last one this process may use.
int sharedCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    int core = 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) core = c;
    return core;
}

// A child process of this program in `role`.
struct Child {
    Child(const QString& role, int core) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--role"), role, QString::number(core)});
    }
    ~Child() {
        if (process.state() != QProcess::NotRunning) {
            process.kill(); // by its process id
            process.waitForFinished(5000);
        }
    }
    // The next line it writes, within `ms`.
    std::string line(int ms) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!process.canReadLine() && std::chrono::steady_clock::now() < limit) process.waitForReadyRead(100);
        return process.canReadLine() ? process.readLine().trimmed().toStdString() : std::string();
    }
    // Its figures ("key=value ..."), once told to give them.
    std::map<std::string, double> figures() {
        process.write("report\n");
        std::map<std::string, double> f;
        const std::string told = line(10000);
        for (const QString& pair : QString::fromStdString(told).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(QLatin1Char('='));
            if (kv.size() == 2) f[kv[0].toStdString()] = kv[1].toDouble();
        }
        process.waitForFinished(5000);
        return f;
    }
    QProcess process;
};

// The starved clients, by the names their processes are started with.
enum Who { console, reader1, reader2 };
const std::array<QString, 3> roles{QStringLiteral("console"), QStringLiteral("Plain Reader 1"),
                                   QStringLiteral("Plain Reader 2")};
using Figures = std::map<std::string, double>;

// One session: the three clients join the server in `order`, each once the
// one before it is connected, the sender sends its notes, and each client's
// figures come back, by who it is; false with the reason when one could
// not join.
bool session(const std::array<Who, 3>& order, int core, std::array<Figures, 3>& figures, int& sent,
             std::string& error) {
    Sender sender;
    if (!sender.joined) {
        error = "the sender could not join the JACK server";
        return false;
    }
    std::array<std::unique_ptr<Child>, 3> children;
    for (Who who : order) {
        children[who] = std::make_unique<Child>(roles[who], core);
        if (children[who]->line(20000) != "ready") {
            error = "a reader did not join the JACK server";
            return false;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sender.go = true;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (sender.next.load() < notesSent && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // What the starved readers still hold is handed on meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (Who who : {console, reader1, reader2}) figures[who] = children[who]->figures();
    sent = sender.next.load();
    return true;
}

// JACK wakes the clients that read one port one after another, in the order
// they joined the server. On the shared core each waits for those before
// it, so after a stall the later one's turn comes after the sender wrote
// its next cycle more often: a client loses more the later its place,
// whatever it does with what it reads. So that no client is favoured by its
// place, an iteration runs three sessions and each client takes each place
// once; the figures are the sums over the three. firstPlaceLost,
// middlePlaceLost and lastPlaceLost are what the client in that place lost,
// summed likewise. The console's process thread runs a step above the
// readers' real-time priority (on a server that is not real-time, five
// nice steps above them): on a real-time server it takes the first turn
// wherever it joined, and the places tell the readers' order.
void starvedConsoleBesideTwoPlainReaders(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")) {
        state.SkipWithError("run through tests/control/withJack.sh (no JACK server named)");
        return;
    }
    const std::array<std::array<Who, 3>, 3> rotation{
        {{console, reader1, reader2}, {reader2, console, reader1}, {reader1, reader2, console}}};
    for (auto _ : state) {
        const int core = sharedCore();
        Child busy(QStringLiteral("busy"), core);
        std::array<Figures, 3> total;
        std::array<double, 3> placeLost{};
        double sent = 0;
        for (const std::array<Who, 3>& order : rotation) {
            std::array<Figures, 3> f;
            int sessionSent = 0;
            std::string error;
            if (!session(order, core, f, sessionSent, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            sent += sessionSent;
            for (size_t place = 0; place < order.size(); ++place) placeLost[place] += f[order[place]]["lost"];
            for (Who who : {console, reader1, reader2})
                for (const auto& [key, value] : f[who]) total[who][key] += value;
        }
        Figures& c = total[console];
        Figures& r1 = total[reader1];
        Figures& r2 = total[reader2];
        state.counters["sentNotes"] = sent;
        state.counters["consoleTwice"] = c["twice"];
        state.counters["consoleLost"] = c["lost"];
        state.counters["reader1Lost"] = r1["lost"];
        state.counters["reader2Lost"] = r2["lost"];
        state.counters["betterReaderLost"] = std::min(r1["lost"], r2["lost"]);
        state.counters["reader1Twice"] = r1["twice"];
        state.counters["reader2Twice"] = r2["twice"];
        state.counters["firstPlaceLost"] = placeLost[0];
        state.counters["middlePlaceLost"] = placeLost[1];
        state.counters["lastPlaceLost"] = placeLost[2];
        state.counters["consoleCountedLost"] = c["countedLost"];
        state.counters["consoleLateInputCycles"] = c["lateInputCycles"];
        state.counters["consoleRepeatedDropped"] = c["repeatedDropped"];
        state.counters["consoleLateRuns"] = c["lateRuns"];
        state.counters["serverLateCycles"] = c["serverLate"];
    }
}
BENCHMARK(starvedConsoleBesideTwoPlainReaders)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--role") return runRole(argv[2], std::atoi(argv[3]));
    return runBenchmarks(argc, argv);
}
