// The JACK server stopped and started again under the console's JACK
// client, beside a plain JACK reader (run it through
// tests/control/withJack.sh with JACK_TEST_MODE=realtime or async; the
// machine loaded by busy loops pinned to the first cores, COMEBACK_BUSY of
// them, 3 unless set). Each round the server is killed and started again;
// once the sender, the console's client and the reader are back and a
// probe came through to both, the sender sends 200 numbered notes 20 ms
// apart. Per round and summed: the notes the console's client handed on
// (consoleGot, consoleTwice) and the reader got (readerGot), those the
// reader got that the console did not (consoleMissed), the messages its
// process thread read from the port that its reader thread never handed
// on (consoleReadNotHandedOn), what the console
// counted (consoleCountedLost: the mark's number; consoleLateInputCycles:
// its "input ran late"; consoleRepeated, consoleLateRuns, serverLate), and
// the server's own count of the cycles each client had not finished in time
// while the notes came (serverConsoleNotFinished, serverReaderNotFinished:
// jackd's "was not finished" and "finished after current callback" lines
// in its log).
//
// The console and the reader each run in a process of their own, unpinned
// at nice 0 (this program started again with "--role"); each says "joined"
// once it joined the server and connected to the sender (or why it could
// not, and ends), and then answers a line on its standard input: "probe"
// (yes once a probe came since the last reset), "reset" and "report" (its
// figures). The rounds begin only once both joined; a child that ends or
// does not answer stops the bench at once with an error that names it, and
// a child that never joins or a probe that never comes through stops it
// within a minute.

#include "benchMain.h"
#include "busyCore.h"
#include "control/jack/jackSupport.h"
#include "platform/jackMidi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <array>
#include <cctype>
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
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int notesSent = 200;
const char* const keysPort = "Comeback Keys:keys";

// How often each numbered note came, and whether a probe (channel 16) did.
class Tally {
public:
    void add(uint8_t status, uint8_t data1, uint8_t data2) {
        all.fetch_add(1, std::memory_order_relaxed);
        if (status == 0x9F) {
            probed = true;
            return;
        }
        const int n = jackSupport::numberOf(MidiMessage{status, data1, data2});
        if (n >= 0 && n < notesSent) seen[size_t(n)].fetch_add(1, std::memory_order_relaxed);
    }
    void reset() {
        probed = false;
        all = 0;
        for (auto& s : seen) s = 0;
    }
    // "got=G twice=T seen=<one character a note: 0, 1, 2...>"
    std::string figures() const {
        int got = 0, twice = 0;
        std::string which;
        for (const auto& s : seen) {
            const int n = s.load(std::memory_order_relaxed);
            got += n > 0;
            twice += n > 1 ? n - 1 : 0;
            which += char('0' + std::min(n, 9));
        }
        return "got=" + std::to_string(got) + " twice=" + std::to_string(twice) + " all=" + std::to_string(all) +
               " seen=" + which;
    }
    std::atomic<bool> probed{false};
    std::atomic<uint64_t> all{0}; // every message, probes too

private:
    std::array<std::atomic<int>, notesSent> seen{};
};

// A plain reader on libjack alone that joins the server again once it is
// back (tried every 100 ms) and connects to the sender once its port is there.
class PlainReader {
public:
    PlainReader() {
        watcher = std::thread([this] {
            while (!stopping) {
                if (gone) {
                    gone = false;
                    if (client) jack_client_close(client);
                    client = nullptr;
                }
                if (!client) join();
                if (client && !connected) connected = jack_connect(client, keysPort, jack_port_name(in)) == 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~PlainReader() {
        stopping = true;
        watcher.join();
        if (client) jack_client_close(client);
    }
    // Joined and connected to the sender.
    bool ready() const { return connected; }
    Tally tally;

private:
    void join() {
        connected = false;
        client = jack_client_open("Comeback Reader", JackNoStartServer, nullptr);
        if (!client) return;
        in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &PlainReader::process, this);
        jack_on_shutdown(client, [](void* arg) { static_cast<PlainReader*>(arg)->gone = true; }, this);
        if (!in || jack_activate(client) != 0) {
            jack_client_close(client);
            client = nullptr;
        }
    }
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<PlainReader*>(arg);
        jackSupport::forEachThreeByteMessage(self->in, frames,
                                             [self](uint8_t s, uint8_t d1, uint8_t d2) { self->tally.add(s, d1, d2); });
        return 0;
    }
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    std::atomic<bool> gone{false}, stopping{false}, connected{false};
    std::thread watcher;
};

// The page faults of this process's threads that run ahead of the others
// (real-time, or at a lower nice value than the main thread): a fault on
// JACK's process thread can wait for the process's memory map lock.
uint64_t foremostThreadFaults() {
    uint64_t faults = 0;
    const long ownNice = getpriority(PRIO_PROCESS, 0);
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        // The fields after the name: state is the first (field 3 of stat(5)).
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 39) continue;
        const long nice = fields[16].toLong(), rtPriority = fields[37].toLong();
        if (rtPriority > 0 || nice < ownNice) faults += fields[7].toULongLong() + fields[9].toULongLong();
    }
    return faults;
}

// A child's part: answers its commands until its standard input closes.
int answer(Tally& tally, const std::function<void()>& reset, const std::function<std::string()>& figures) {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "probe") std::cout << (tally.probed ? "yes" : "no") << std::endl;
        else if (line == "reset") {
            tally.reset();
            reset();
            std::cout << "ok" << std::endl;
        } else if (line == "report") {
            std::cout << tally.figures() << ' ' << figures() << std::endl;
        }
    }
    return 0;
}

int runRole(const std::string& role, int core) {
    if (role == "busy") spinOnCore(core);
    if (role == "console") {
        Tally tally;
        JackMidiClient console([&tally](const MidiMessage& m) { tally.add(m.status, m.data1, m.data2); },
                               JackMidiClient::Names{QStringLiteral("Comeback Console"), QStringLiteral("in"),
                                                     QStringLiteral("out")});
        QString error;
        std::string why;
        if (!jackSupport::openSoon(console, why) ||
            !console.connectInput(QString::fromLatin1(keysPort), error)) {
            std::cout << "not joined: " << why << error.toStdString() << std::endl;
            return 1;
        }
        std::cout << "joined" << std::endl;
        JackMidiClient::Counts base;
        uint64_t faultsBase = 0;
        return answer(
            tally,
            [&] {
                base = console.counts();
                faultsBase = foremostThreadFaults();
            },
            [&] {
                const JackMidiClient::Counts c = console.counts();
                auto d = [](uint64_t now, uint64_t was) { return std::to_string(now - was); };
                return "read=" + d(c.received, base.received) +
                       " processThreadFaults=" + d(foremostThreadFaults(), faultsBase) +
                       " countedLost=" + d(c.lostMessages(), base.lostMessages()) +
                       " lateInputCycles=" + d(c.lateInputCycles, base.lateInputCycles) +
                       " repeated=" + d(c.repeated, base.repeated) + " lateRuns=" + d(c.lateRuns, base.lateRuns) +
                       " missedCycles=" + d(c.missedCycles, base.missedCycles) + " serverLate=" + d(c.late, base.late) +
                       " priority=" + std::to_string(console.processPriority());
            });
    }
    PlainReader reader;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!reader.ready() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!reader.ready()) {
        std::cout << "not joined: the reader found no server or no " << keysPort << " in 30 s" << std::endl;
        return 1;
    }
    std::cout << "joined" << std::endl;
    return answer(reader.tally, [] {}, [] { return std::string(); });
}

struct Child {
    Child(const QString& role, int core = 0) : name(role.toStdString()) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--role"), role, QString::number(core)});
        process.waitForStarted(5000);
    }
    bool running() const { return process.state() == QProcess::Running; }
    // Why the child stopped answering, for the bench's error.
    std::string trouble() const {
        if (running()) return "the " + name + " child did not answer within 5 s";
        return "the " + name + " child ended (exit status " + std::to_string(process.exitCode()) + ")";
    }
    // Waits for the child's first line: "joined", or why it could not (at
    // most `ms`, less should the child end). Empty when it is joined.
    std::string joined(int ms) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!process.canReadLine() && running() && std::chrono::steady_clock::now() < limit)
            process.waitForReadyRead(50);
        const std::string line = process.canReadLine() ? process.readLine().trimmed().toStdString() : std::string();
        if (line == "joined") return {};
        if (line.rfind("not joined: ", 0) == 0) return "the " + name + " child could not join: " + line.substr(12);
        if (!line.empty()) return "the " + name + " child said " + line + " where it joins";
        return running() ? "the " + name + " child did not join within " + std::to_string(ms / 1000) + " s"
                         : trouble();
    }
    ~Child() {
        if (process.state() != QProcess::NotRunning) {
            process.kill(); // by its process id
            process.waitForFinished(5000);
        }
    }
    // The child's answer; empty at once when it ended, or after `ms`.
    std::string ask(const char* what, int ms = 5000) {
        if (!running()) return {};
        process.write(QByteArray(what) + '\n');
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!process.canReadLine() && running() && std::chrono::steady_clock::now() < limit)
            process.waitForReadyRead(50);
        return process.canReadLine() ? process.readLine().trimmed().toStdString() : std::string();
    }
    const std::string name;
    QProcess process;
};

std::map<std::string, std::string> pairs(const std::string& line) {
    std::map<std::string, std::string> f;
    for (const QString& pair : QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(QLatin1Char('='));
        if (kv.size() == 2) f[kv[0].toStdString()] = kv[1].toStdString();
    }
    return f;
}

bool server(const char* what) {
    const QString script = qEnvironmentVariable("JACK_TEST_SERVER");
    return !script.isEmpty() && QProcess::execute(script, {QString::fromLatin1(what)}) == 0;
}

// The lines of the running server's log that say a client had not
// finished its cycle in time; with COMEBACK_SERVER_LINES set, they are
// shown, with the state the client was in.
// `from` is where the log stood when the round's notes began.
qint64 serverLogSize() { return QFile(qEnvironmentVariable("JACK_TEST_SERVER_LOG")).size(); }
int notFinished(const QString& client, qint64 from) {
    QFile log(qEnvironmentVariable("JACK_TEST_SERVER_LOG"));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from)) return -1;
    int n = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.contains("client = " + client.toUtf8() + " was not finished") ||
            line.contains("client " + client.toUtf8() + " finished after")) {
            ++n;
            if (qEnvironmentVariableIsSet("COMEBACK_SERVER_LINES")) std::cerr << "  server: " << line.toStdString() << '\n';
        }
    return n;
}

void serverStoppedAndStartedUnderTheConsole(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("JACK_TEST_SERVER")) {
        state.SkipWithError("run through tests/control/withJack.sh (no JACK server to stop)");
        return;
    }
    const int rounds = qEnvironmentVariableIsSet("COMEBACK_ROUNDS") ? qEnvironmentVariableIntValue("COMEBACK_ROUNDS") : 3;
    const int busyLoops = qEnvironmentVariableIsSet("COMEBACK_BUSY") ? qEnvironmentVariableIntValue("COMEBACK_BUSY") : 3;
    for (auto _ : state) {
        jackSupport::JackDevice keys("Comeback Keys", "keys", "unused");
        if (!keys.joined) {
            state.SkipWithError(keys.why.c_str());
            return;
        }
        Child console(QStringLiteral("console")), reader(QStringLiteral("reader"));
        std::vector<std::unique_ptr<Child>> busy;
        for (int core = 0; core < busyLoops; ++core) busy.push_back(std::make_unique<Child>(QStringLiteral("busy"), core));
        // Both joined and connected before the server is taken away: a child
        // still joining when it goes fails to join and ends.
        for (Child* child : {&console, &reader})
            if (const std::string why = child->joined(30000); !why.empty()) {
                std::cerr << why << std::endl;
                state.SkipWithError(why.c_str());
                return;
            }
        std::map<std::string, double> sum;
        for (int round = 0; round < rounds; ++round) {
            if (!server("kill") || !server("start")) {
                state.SkipWithError("the server could not be stopped and started");
                return;
            }
            const auto back = std::chrono::steady_clock::now();
            // Back: the sender, the console and the reader, a probe through
            // to both, within 30 s; a child that ends or does not answer
            // stops the bench at once.
            bool through = false;
            std::string trouble;
            while (!through && trouble.empty() && std::chrono::steady_clock::now() < back + std::chrono::seconds(30)) {
                keys.send({0x9F, 1, 1});
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                bool both = true;
                for (Child* child : {&console, &reader}) {
                    const std::string said = child->ask("probe");
                    if (said.empty()) trouble = child->trouble();
                    both = both && said == "yes";
                }
                through = both && trouble.empty();
            }
            if (!through) {
                const std::string why = "round " + std::to_string(round + 1) + ": " +
                                        (trouble.empty() ? "no probe came through within 30 s of the server's return"
                                                         : trouble);
                std::cerr << why << std::endl;
                state.SkipWithError(why.c_str());
                return;
            }
            const double rejoinSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
            console.ask("reset");
            reader.ask("reset");
            const qint64 logFrom = serverLogSize();
            for (int i = 0; i < notesSent; ++i) {
                keys.jack.send(jackSupport::numberedNote(i));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const std::string consoleReport = console.ask("report"), readerReport = reader.ask("report");
            if (consoleReport.empty() || readerReport.empty()) {
                const std::string why = "round " + std::to_string(round + 1) + ": " +
                                        (consoleReport.empty() ? console : reader).trouble();
                std::cerr << why << std::endl;
                state.SkipWithError(why.c_str());
                return;
            }
            auto c = pairs(consoleReport), r = pairs(readerReport);
            int missed = 0;
            const std::string cs = c["seen"], rs = r["seen"];
            std::string missedAt;
            for (size_t i = 0; i < cs.size() && i < rs.size(); ++i)
                if (cs[i] == '0' && rs[i] != '0') {
                    ++missed;
                    missedAt += std::to_string(i) + ',';
                }
            std::map<std::string, double> f;
            f["consoleGot"] = std::stod(c["got"]);
            // Read from the port by its process thread but not handed on (the ring, the reader).
            f["consoleReadNotHandedOn"] = std::stod(c["read"]) - std::stod(c["all"]);
            f["consoleTwice"] = std::stod(c["twice"]);
            f["readerGot"] = std::stod(r["got"]);
            f["consoleMissed"] = missed;
            for (const char* k : {"processThreadFaults", "countedLost", "lateInputCycles", "repeated", "lateRuns", "missedCycles", "serverLate"})
                f[std::string("console") + char(std::toupper(k[0])) + (k + 1)] = std::stod(c[k]);
            f["serverConsoleNotFinished"] = notFinished(QStringLiteral("Comeback Console"), logFrom);
            f["serverReaderNotFinished"] = notFinished(QStringLiteral("Comeback Reader"), logFrom);
            std::cerr << "round " << round + 1 << ": rejoined after " << rejoinSeconds << " s, priority "
                      << c["priority"];
            for (const auto& [k, v] : f) std::cerr << ' ' << k << '=' << v;
            std::cerr << (missedAt.empty() ? "" : " missed at " + missedAt) << std::endl;
            for (const auto& [k, v] : f) sum[k] += v;
        }
        for (const auto& [k, v] : sum) state.counters[k] = v;
    }
}
BENCHMARK(serverStoppedAndStartedUnderTheConsole)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--role") return runRole(argv[2], std::atoi(argv[3]));
    return runBenchmarks(argc, argv);
}
