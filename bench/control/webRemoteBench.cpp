// The web remote's page data for a show of 20 pages of 50 buttons: answers
// per second over one kept-open loopback connection (goal: at least 2,000 on
// one core), and the cost of one answer built in place, to set against the
// refresh tick's period (goal: an answer delays a tick by under 1 % of its
// period); and how many of a browser's requests are answered while 64 slow
// clients reconnect as fast as they are dropped (goal: at least 95 % with
// the crowd at another address, at the browser's own, or spread over 64
// addresses, as with the browser alone), and of those that come a while
// after their connection; a newcomer at an address whose every connection
// holds a request; what a full server holds, and what one client that
// pipelines requests and reads no answer costs the window thread and the
// memory; the refresh tick's longest gap, against its period, while many
// clients read a large file as fast as they can (goal: under 2); and a
// browser that keeps its connection beside them (goal: every request
// answered, none of its connections closed or refused).

#include "benchMain.h"
#include "control/clsWebServer.h"
#include "platform/outputClock.h"
#include "platform/tickTimer.h"
#include "tickPeriod.h"

#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <algorithm>
#include <string>
#include <string_view>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <benchmark/benchmark.h>

namespace {

void fillShow(clsWebServer& server) {
    for (int p = 1; p <= 20; ++p) {
        clsPageInfo& page = server.model.AddPage(QString::number(p));
        page.Name(QStringLiteral("Page %1").arg(p));
        for (int b = 1; b <= 50; ++b) {
            clsButtonInfo& button = page.AddButton(QString::number(b));
            button.Caption(QStringLiteral("Look %1.%2").arg(p).arg(b));
            button.IsOn(b % 7 == 0);
        }
    }
}

// The server started on a free port of 127.0.0.1; false, the run marked,
// when it cannot listen.
bool listening(clsWebServer& server, const QString& root, benchmark::State& state) {
    if (server.StartServer(root, 0)) return true;
    state.SkipWithError("cannot listen on 127.0.0.1");
    return false;
}

// A script of this file in python3, the server's port its first argument.
bool startPython(QProcess& process, std::string_view script, const clsWebServer& server,
                 const QStringList& arguments) {
    process.start(QStringLiteral("python3"),
                  QStringList{QStringLiteral("-c"), QLatin1String(script.data(), qsizetype(script.size())),
                              QString::number(server.getThePort())} +
                      arguments);
    return process.waitForStarted();
}

// The end of a script whose clients run in `processes` other processes,
// each given to run(first, counted, parent) for its share: starts them (they
// end with the process that started them) and every half second prints
// what they counted together and the seconds since the start.
const char* const workersMain = R"(
if __name__ == '__main__':
    counted = multiprocessing.Value('q', 0)
    for first in range(processes):
        multiprocessing.Process(target=run, args=(first, counted, os.getpid()), daemon=True).start()
    start = time.monotonic()
    while True:
        time.sleep(0.5)
        print(counted.value, time.monotonic() - start, flush=True)
)";

void pageDataOverLoopback(benchmark::State& state) {
    TestShell t;
    clsWebServer server;
    if (!listening(server, t.folder(), state)) return;
    fillShow(server);
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    while (client.state() != QAbstractSocket::ConnectedState) QCoreApplication::processEvents();
    const QByteArray request = "GET /CGI/GETDATA.ASP HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const qsizetype answerSize = server.ProcessRequest(request).size();
    QByteArray answer;
    for (auto _ : state) {
        client.write(request);
        answer.clear();
        while (answer.size() < answerSize) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            answer += client.readAll();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["answer_bytes"] = double(answerSize);
}
BENCHMARK(pageDataOverLoopback)->UseRealTime();

void pageDataBuiltInPlace(benchmark::State& state) {
    TestShell t;
    clsWebServer server;
    fillShow(server);
    const QByteArray request = "GET /CGI/GETDATA.ASP HTTP/1.1\r\n\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(server.ProcessRequest(request));
    state.SetItemsProcessed(state.iterations());
    // One answer runs between two ticks on the user-interface thread: its
    // time as a share of the 33 ms refresh period, in percent (goal: under 1).
    constexpr double tickSeconds = 0.033;
    state.counters["tick_period_percent"] = benchmark::Counter(double(state.iterations()) * tickSeconds / 100.0,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(pageDataBuiltInPlace);

// Resident memory of this process, in kilobytes.
double residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

// Bytes that repeat nowhere near, so an answer out of order shows.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// A Web folder with the page, a file of 100 KB, "/big.bin", and one of 4 MB,
// "/big4.bin".
QString webFolder(const TestShell& t) {
    const QString web = t.folder() + QStringLiteral("/Web");
    QDir().mkpath(web);
    writeWholeFile(web + QStringLiteral("/Index.htm"), "<html>remote</html>");
    writeWholeFile(web + QStringLiteral("/big.bin"), patterned(100 * 1024));
    writeWholeFile(web + QStringLiteral("/big4.bin"), patterned(4 * 1024 * 1024));
    return web;
}

// What every held connection sends, and whether it reads.
struct Holding {
    QByteArray sent;
    // Its receive window a few kilobytes, so the system's buffers fill at
    // once and what it leaves unread waits on the server's side.
    bool smallWindow;
};

// What the server holds at worst: every connection it may hold, from as
// many addresses as that takes, each sending what the case says and never
// reading: a head of just under 8 KiB that never ends, or requests for the
// 100 KB file pipelined, more than the system's buffers take answers for.
// The clients are bare sockets, so their side costs this process no memory
// of its own. Kilobytes per held connection, the whole, and the most the
// server counted holding.
void heldConnectionsMemory(benchmark::State& state, const Holding& holding) {
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    const auto settle = [&] {
        for (int i = 0; i < 200; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle();
    const double before = residentKb();
    std::vector<int> clients;
    for (int i = 0; i < clsWebServer::maxConnections; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0) clients.push_back(fd);
        const int window = 4096;
        if (fd >= 0 && holding.smallWindow) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        // From 127.0.0.2 on, as many connections from each as it may hold.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000002u + uint32_t(i / clsWebServer::maxPerAddress));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(quint16(server.getThePort()));
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
            ::send(fd, holding.sent.constData(), size_t(holding.sent.size()), 0) != holding.sent.size()) {
            state.SkipWithError("a client cannot connect");
            break;
        }
        if (i % clsWebServer::acceptsPerTurn == 0) QCoreApplication::processEvents();
    }
    qint64 heldMost = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            heldMost = std::max(heldMost, server.heldBytes());
        }
    }
    const double after = residentKb();
    state.counters["held"] = server.connectionCount();
    state.counters["kb_per_connection"] = (after - before) / std::max(1, server.connectionCount());
    state.counters["total_mb"] = (after - before) / 1024;
    state.counters["server_held_kb_most"] = double(heldMost) / 1024;
    for (int fd : clients) ::close(fd);
}
const QByteArray fileRequest = "GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
BENCHMARK_CAPTURE(heldConnectionsMemory, slowHeads,
                  Holding{"GET / HTTP/1.1\r\nX: " + QByteArray(clsWebServer::maxHeadBytes - 32, 'a'), false})
    ->Iterations(1)
    ->UseRealTime();
// Enough requests to fill what Qt reads ahead behind the one answered.
BENCHMARK_CAPTURE(heldConnectionsMemory, unreadAnswers, Holding{fileRequest.repeated(1024), true})
    ->Iterations(1)
    ->UseRealTime();

// A client in another process that pipelines requests for the 100 KB file
// as fast as the server takes them and reads none of the answers, for a few
// seconds; at the end, the requests it sent.
const char* nonReaderScript = R"(
import socket, sys, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
head = b'GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'
s = socket.create_connection(('127.0.0.1', port))
s.settimeout(0.05)
pending, sent, end = b'', 0, time.monotonic() + seconds
while time.monotonic() < end:
    pending = pending or head * 64
    try:
        n = s.send(pending)
        pending, sent = pending[n:], sent + n
    except socket.timeout:
        pass
print(sent // len(head), flush=True)
)";

// The thread's processor time, in nanoseconds.
qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// While that client runs: the longest turn of the window thread (one pass
// of the event loop), on the clock and in the thread's processor time (what
// the server did, without the time the loaded machine gave to others), the
// growth of resident memory, the most the server held for its connections,
// and the requests sent.
void pipeliningNonReader(benchmark::State& state) {
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double before = residentKb();
    double mostKb = before, sent = 0;
    qint64 longestNs = 0, longestCpuNs = 0, heldMost = 0;
    for (auto _ : state) {
        QProcess client;
        if (!startPython(client, nonReaderScript, server, {QString::number(state.range(0))})) {
            state.SkipWithError("python3 does not start");
            break;
        }
        QElapsedTimer turn;
        while (client.state() != QProcess::NotRunning) {
            turn.start();
            const qint64 cpu = threadCpuNs();
            QCoreApplication::processEvents();
            longestNs = std::max(longestNs, turn.nsecsElapsed());
            longestCpuNs = std::max(longestCpuNs, threadCpuNs() - cpu);
            mostKb = std::max(mostKb, residentKb());
            heldMost = std::max(heldMost, server.heldBytes());
        }
        sent += client.readAllStandardOutput().trimmed().toDouble();
    }
    state.counters["longest_turn_ms"] = double(longestNs) / 1e6;
    state.counters["longest_turn_cpu_ms"] = double(longestCpuNs) / 1e6;
    state.counters["rss_growth_mb"] = (mostKb - before) / 1024;
    state.counters["server_held_kb_most"] = double(heldMost) / 1024;
    state.counters["requests_sent"] = sent;
}
BENCHMARK(pipeliningNonReader)->Arg(4)->Iterations(1)->UseRealTime();

// 64 clients in four other processes that send the first byte of a request
// head and reconnect the moment the server drops them, until they are
// ended; client i connects from the i-th address of the list given (modulo
// its length). Every half second: the connections opened and the seconds
// since the start. The clients end with the process that started them.
const std::string crowdScript = R"(
import asyncio, multiprocessing, os, sys, time
port = int(sys.argv[1])
addresses = sys.argv[2].split(',')
processes = 4
def run(first, opened, parent):
    async def orphaned():
        while os.getppid() == parent:
            await asyncio.sleep(0.1)
        os._exit(0)
    async def client(address):
        while True:
            try:
                reader, writer = await asyncio.open_connection('127.0.0.1', port, local_addr=(address, 0))
                with opened.get_lock():
                    opened.value += 1
                writer.write(b'G')
                await writer.drain()
                await reader.read()
                writer.close()
            except Exception:
                await asyncio.sleep(0)
    async def main():
        await asyncio.gather(orphaned(), *(client(addresses[i % len(addresses)]) for i in range(first, 64, processes)))
    asyncio.run(main())
)" + std::string(workersMain);

// A browser in another process: fresh connections from the address given,
// one after another, each sending GET / the milliseconds given after it
// opened and waiting up to 2 s for the whole page; at the end, the pages
// answered and the requests made.
const char* browserScript = R"(
import socket, sys, time
port, address, count, late = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4]) / 1000
answered = 0
for _ in range(count):
    page = b''
    try:
        s = socket.create_connection(('127.0.0.1', port), timeout=2, source_address=(address, 0))
        time.sleep(late)
        s.sendall(b'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
        deadline = time.monotonic() + 2
        while not page.endswith(b'</html>') and time.monotonic() < deadline:
            s.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = s.recv(4096)
            if not chunk:
                break
            page += chunk
        s.close()
    except Exception:
        pass
    answered += page.endswith(b'</html>')
print(answered, count, flush=True)
)";

// Where the crowd connects from and where the browser does, and how long
// after its connection opened the browser sends its request.
struct Layout {
    QStringList crowd; // empty: no crowd
    const char* browser;
    int lateMs = 0;
};

QStringList loopbackRange(int first, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(QStringLiteral("127.0.0.%1").arg(first + i));
    return out;
}

// The window thread kept busy as a console's is, 4 ms in every 10, so
// connections gather between its turns; the fake clock follows the real
// one and the sweep runs each second, as in the console.
class ConsoleTurns {
public:
    ConsoleTurns(TestShell& t, clsWebServer& server) : t(t), server(server), sweep(t.timers().created.back()) {
        elapsed.start();
    }
    void pump() {
        constexpr int busyMs = 4, busyEveryMs = 10;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (elapsed.elapsed() - busyAt >= busyEveryMs) {
            busyAt = elapsed.elapsed();
            while (elapsed.elapsed() - busyAt < busyMs) {
            }
        }
        const int64_t now = elapsed.elapsed();
        if (now / clsWebServer::sweepMs != t.clock().ms / clsWebServer::sweepMs) {
            t.clock().ms = now;
            sweep->fire();
        }
        t.clock().ms = now;
        heldMost = std::max(heldMost, server.connectionCount());
    }
    int heldMost = 0; // connections the server held at most

private:
    TestShell& t;
    clsWebServer& server;
    FakeTickTimer* sweep;
    QElapsedTimer elapsed;
    int64_t busyAt = 0;
};

// A browser's requests on fresh connections while the crowd reconnects: the
// share answered, the crowd's connections a second and the most connections
// the server held.
void browserBesideAReconnectingCrowd(benchmark::State& state, const Layout& layout) {
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    ConsoleTurns turns(t, server);
    QProcess crowd;
    // The crowd's latest report: connections opened, seconds since its start.
    QList<QByteArray> report;
    const auto nextReport = [&] {
        const QDeadlineTimer limit(10000);
        while (!crowd.canReadLine() && !limit.hasExpired()) turns.pump();
        while (crowd.canReadLine()) report = crowd.readLine().trimmed().split(' ');
    };
    if (!layout.crowd.isEmpty()) {
        if (!startPython(crowd, crowdScript, server, {layout.crowd.join(',')})) {
            state.SkipWithError("python3 does not start");
            return;
        }
        // Until the crowd is in full flow.
        for (int i = 0; i < 4; ++i) nextReport();
    }
    const double openedBefore = report.size() == 2 ? report[0].toDouble() : 0;
    const double secondsBefore = report.size() == 2 ? report[1].toDouble() : 0;
    double answered = 0, asked = 0;
    for (auto _ : state) {
        QProcess browser;
        if (!startPython(browser, browserScript, server,
                         {QLatin1String(layout.browser), QString::number(state.range(0)),
                          QString::number(layout.lateMs)})) {
            state.SkipWithError("python3 does not start");
            break;
        }
        while (browser.state() != QProcess::NotRunning) turns.pump();
        const QList<QByteArray> result = browser.readAllStandardOutput().trimmed().split(' ');
        if (result.size() == 2) {
            answered += result[0].toDouble();
            asked += result[1].toDouble();
        }
    }
    state.counters["answered"] = answered;
    state.counters["answered_percent"] = asked > 0 ? 100.0 * answered / asked : 0;
    state.counters["held_most"] = turns.heldMost;
    if (layout.crowd.isEmpty()) return;
    nextReport();
    crowd.kill();
    crowd.waitForFinished();
    if (report.size() == 2 && report[1].toDouble() > secondsBefore)
        state.counters["crowd_connections_per_s"] =
            (report[0].toDouble() - openedBefore) / (report[1].toDouble() - secondsBefore);
}
// Requests of the browser per run, as many as a minute of a phone's use.
constexpr int browserRequests = 200;
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, alone, Layout{{}, "127.0.0.1"})
    ->Arg(browserRequests)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, crowdAtAnotherAddress, Layout{{"127.0.0.1"}, "127.0.0.2"})
    ->Arg(browserRequests)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, crowdAtTheBrowsersAddress, Layout{{"127.0.0.1"}, "127.0.0.1"})
    ->Arg(browserRequests)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, crowdOver64Addresses, Layout{loopbackRange(2, 64), "127.0.0.1"})
    ->Arg(browserRequests)
    ->Iterations(1)
    ->UseRealTime();
// A browser whose request comes 5, 20 or 100 ms after its connection
// opened, at the crowd's address and at another: 40 requests each.
const bool lateBrowsers = [] {
    for (const auto& [where, browser] : {std::pair{"TheCrowdsAddress", "127.0.0.1"}, {"AnotherAddress", "127.0.0.2"}})
        for (const int lateMs : {5, 20, 100})
            benchmark::RegisterBenchmark(QStringLiteral("browserBesideAReconnectingCrowd/late%1msAt%2")
                                             .arg(lateMs)
                                             .arg(QLatin1String(where))
                                             .toStdString()
                                             .c_str(),
                                         browserBesideAReconnectingCrowd,
                                         Layout{{QStringLiteral("127.0.0.1")}, browser, lateMs})
                ->Arg(40)
                ->Iterations(1)
                ->UseRealTime();
    return true;
}();

// 32 connections from one address, each answered once; then, 40 times:
// each of them sends a request and at once a newcomer from the same address
// connects and sends its own; the answers are read, and a held connection
// closed meanwhile (answered or not) is replaced once the newcomer has
// gone. At the end: the newcomers answered, the rounds, and the held
// connections closed before their request was answered.
const char* fullAddressScript = R"(
import socket, sys, time
port, address, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
request = b'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'
def connect():
    return socket.create_connection(('127.0.0.1', port), timeout=2, source_address=(address, 0))
def ask(s):
    try:
        s.sendall(request)
    except Exception:
        pass
def page(s):
    got = b''
    try:
        while not got.endswith(b'</html>'):
            chunk = s.recv(4096)
            if not chunk:
                break
            got += chunk
    except Exception:
        pass
    return got.endswith(b'</html>')
def answered(s):
    ask(s)
    return page(s)
def closed(s):
    s.setblocking(False)
    try:
        return s.recv(1, socket.MSG_PEEK) == b''
    except BlockingIOError:
        return False
    except Exception:
        return True
    finally:
        s.settimeout(2)
held = []
while len(held) < 32:
    s = connect()
    if answered(s):
        held.append(s)
newcomers = lost = 0
for _ in range(rounds):
    for s in held:
        ask(s)
    newcomer = connect()
    ask(newcomer)
    newcomers += page(newcomer)
    unanswered = [i for i, s in enumerate(held) if not page(s)]
    lost += len(unanswered)
    newcomer.close()
    time.sleep(0.1)
    for i in [i for i, s in enumerate(held) if i in unanswered or closed(s)]:
        held[i].close()
        held[i] = connect()
        answered(held[i])
print(newcomers, rounds, lost, flush=True)
)";

// A newcomer at an address whose 32 connections have each just sent a
// request: the newcomers answered, the rounds, and the held connections
// closed before their request was answered.
void newcomerBesideAFullAddress(benchmark::State& state) {
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    ConsoleTurns turns(t, server);
    double answered = 0, rounds = 0, lost = 0;
    for (auto _ : state) {
        QProcess clients;
        if (!startPython(clients, fullAddressScript, server,
                         {QStringLiteral("127.0.0.3"), QString::number(state.range(0))})) {
            state.SkipWithError("python3 does not start");
            break;
        }
        while (clients.state() != QProcess::NotRunning) turns.pump();
        const QList<QByteArray> result = clients.readAllStandardOutput().trimmed().split(' ');
        if (result.size() == 3) {
            answered += result[0].toDouble();
            rounds += result[1].toDouble();
            lost += result[2].toDouble();
        }
    }
    state.counters["newcomers_answered"] = answered;
    state.counters["rounds"] = rounds;
    state.counters["held_lost"] = lost;
}
BENCHMARK(newcomerBesideAFullAddress)->Arg(40)->Iterations(1)->UseRealTime();

// Clients in four other processes, at idle priority unless told, so that
// what the window thread does is the server's own: each keeps a connection
// from 127.0.0.2 on (32 an address) and asks for "/big4.bin" again the
// moment it has the whole answer, reading as fast as it can. Every half
// second: the bytes read and the seconds since the start. The clients end
// with the process that started them.
const std::string fastReadersScript = R"(
import multiprocessing, os, selectors, socket, sys, time
port, count, idle = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3] == '1'
processes = 4
request = b'GET /big4.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'
def run(first, received, parent):
    if idle:
        os.sched_setscheduler(0, os.SCHED_IDLE, os.sched_param(0))
    chosen = selectors.DefaultSelector()
    buffer = bytearray(1 << 20)
    left = {}
    for i in range(first, count, processes):
        s = socket.create_connection(('127.0.0.1', port), source_address=('127.0.0.%d' % (2 + i // 32), 0))
        s.sendall(request)
        s.setblocking(False)
        left[s] = None
        chosen.register(s, selectors.EVENT_READ)
    got, told = 0, time.monotonic()
    while os.getppid() == parent:
        for key, _ in chosen.select(0.1):
            s = key.fileobj
            n = s.recv_into(buffer)
            if n == 0:
                os._exit(1)
            got += n
            if left[s] is None:
                head = bytes(buffer[:n])
                end = head.find(b'\r\n\r\n')
                at = head.find(b'Content-Length: ') + 16
                left[s] = int(head[at:head.find(b'\r\n', at)]) - (n - end - 4)
            else:
                left[s] -= n
            if left[s] == 0:
                left[s] = None
                s.setblocking(True)
                s.sendall(request)
                s.setblocking(False)
        if time.monotonic() - told > 0.1:
            with received.get_lock():
                received.value += got
            got, told = 0, time.monotonic()
    os._exit(0)
)" + std::string(workersMain);

// The refresh tick on the output clock at 25 ms while the fast readers run
// (Arg 0 of them, none for the tick alone; Arg 1: 1 at idle priority, 0
// competing for the processor as ordinary processes): its longest gap
// between two ticks against the period (goal: under 2), the 99th percentile
// of the gaps the same way, the longest turn of the window thread in its
// processor time and the 99th percentile of its turns, and what the clients
// read a second. 5 s each (VARNEL_WEB_SECONDS sets another length).
void tickBesideFastReaders(benchmark::State& state) {
    constexpr int periodMs = 25;
    const int seconds = tickPeriod::secondsFrom("VARNEL_WEB_SECONDS", 5);
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    const int clients = int(state.range(0));
    QProcess readers;
    if (!startPython(readers, fastReadersScript, server, {QString::number(clients), QString::number(state.range(1))})) {
        state.SkipWithError("python3 does not start");
        return;
    }
    QList<QByteArray> report;
    const auto nextReport = [&] {
        const QDeadlineTimer limit(10000);
        while (!readers.canReadLine() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (readers.canReadLine()) report = readers.readLine().trimmed().split(' ');
    };
    // Until every client is connected and reading (idle clients on a busy
    // machine take their time).
    const QDeadlineTimer connecting(30000);
    while (server.connectionCount() < clients && !connecting.hasExpired()) nextReport();
    for (int i = 0; i < 2; ++i) nextReport();
    if (server.connectionCount() != clients) {
        state.SkipWithError("the clients did not all connect");
        return;
    }
    const double readBefore = report.size() == 2 ? report[0].toDouble() : 0;
    const double secondsBefore = report.size() == 2 ? report[1].toDouble() : 0;
    ThreadedOutputClock clock(periodMs);
    std::unique_ptr<TickTimer> tick = clock.createTick();
    QElapsedTimer elapsed;
    std::vector<double> gaps, turns;
    qint64 last = -1;
    tick->onTick = [&] {
        const qint64 now = elapsed.nsecsElapsed();
        if (last >= 0) gaps.push_back(double(now - last) / 1e6);
        last = now;
    };
    for (auto _ : state) {
        elapsed.start();
        tick->setEnabled(true);
        while (elapsed.elapsed() < seconds * 1000) {
            const qint64 cpu = threadCpuNs();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            turns.push_back(double(threadCpuNs() - cpu) / 1e6);
        }
        tick->setEnabled(false);
    }
    nextReport();
    readers.kill();
    readers.waitForFinished();
    state.counters["held"] = server.connectionCount();
    state.counters["gap_over_period_most"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()) / periodMs;
    state.counters["gap_over_period_p99"] = tickPeriod::percentile(gaps, 0.99) / periodMs;
    state.counters["longest_turn_cpu_ms"] = turns.empty() ? 0 : *std::max_element(turns.begin(), turns.end());
    state.counters["turn_cpu_ms_p99"] = tickPeriod::percentile(turns, 0.99);
    if (report.size() == 2 && report[1].toDouble() > secondsBefore)
        state.counters["read_mb_per_s"] =
            (report[0].toDouble() - readBefore) / (report[1].toDouble() - secondsBefore) / (1024 * 1024);
}
// A browser in another process that keeps one connection from 127.0.0.1
// and asks for the page data every 100 ms, for the seconds given, waiting
// up to 10 s for each whole answer. A connection the server closes (a read
// of nothing), or an answer that does not come, is counted and a new
// connection made; one that cannot be made is counted as refused and tried
// again 100 ms later. At the end: answers, requests, closed, refused, the
// seconds into the run of the first close or refusal (-1: none) and the
// slowest answer in milliseconds.
const char* keptBrowserScript = R"(
import socket, sys, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
request = b'GET /CGI/GETDATA.ASP HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'
def connect():
    return socket.create_connection(('127.0.0.1', port), timeout=10, source_address=('127.0.0.1', 0))
def answer(s):
    got = b''
    while b'\r\n\r\n' not in got:
        chunk = s.recv(65536)
        if not chunk:
            return False
        got += chunk
    head, _, body = got.partition(b'\r\n\r\n')
    at = head.find(b'Content-Length: ') + 16
    left = int(head[at:head.find(b'\r\n', at)]) - len(body)
    while left > 0:
        chunk = s.recv(min(left, 65536))
        if not chunk:
            return False
        left -= len(chunk)
    return True
start = time.monotonic()
answered = asked = closed = refused = 0
first, slowest, s = -1.0, 0.0, None
while time.monotonic() - start < seconds:
    tick = time.monotonic()
    try:
        if s is None:
            s = connect()
    except OSError:
        refused += 1
        first = first if first >= 0 else tick - start
        time.sleep(0.1)
        continue
    asked += 1
    try:
        s.sendall(request)
        ok = answer(s)
    except OSError:
        ok = False
    if ok:
        answered += 1
        slowest = max(slowest, time.monotonic() - tick)
    else:
        closed += 1
        first = first if first >= 0 else tick - start
        s.close()
        s = None
    time.sleep(max(0.0, 0.1 - (time.monotonic() - tick)))
print(answered, asked, closed, refused, round(first, 1), round(slowest * 1000), flush=True)
)";

// The kept browser beside the fast readers (Arg 0 of them, Arg 1: 1 at idle
// priority, 0 competing for the processor as ordinary processes), the
// window thread kept as busy as a console's and the sweep on the real
// clock, for VARNEL_WEB_SECONDS (30 s unless told): the share of its
// requests answered (goal: all), the connections the server closed on it
// and those refused (goal: none), and its slowest answer.
void keptBrowserBesideFastReaders(benchmark::State& state) {
    const int seconds = tickPeriod::secondsFrom("VARNEL_WEB_SECONDS", 30);
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    fillShow(server);
    ConsoleTurns turns(t, server);
    const int clients = int(state.range(0));
    QProcess readers;
    if (!startPython(readers, fastReadersScript, server, {QString::number(clients), QString::number(state.range(1))})) {
        state.SkipWithError("python3 does not start");
        return;
    }
    const QDeadlineTimer connecting(30000);
    while (server.connectionCount() < clients && !connecting.hasExpired()) turns.pump();
    if (server.connectionCount() != clients) {
        readers.kill();
        readers.waitForFinished();
        state.SkipWithError("the clients did not all connect");
        return;
    }
    QList<QByteArray> result;
    for (auto _ : state) {
        QProcess browser;
        if (!startPython(browser, keptBrowserScript, server, {QString::number(seconds)})) {
            state.SkipWithError("python3 does not start");
            break;
        }
        const QDeadlineTimer limit(qint64(seconds + 30) * 1000);
        while (browser.state() != QProcess::NotRunning && !limit.hasExpired()) turns.pump();
        if (browser.state() != QProcess::NotRunning) {
            browser.kill();
            browser.waitForFinished();
        }
        result = browser.readAllStandardOutput().trimmed().split(' ');
    }
    readers.kill();
    readers.waitForFinished();
    if (result.size() != 6) {
        state.SkipWithError("the browser told nothing");
        return;
    }
    state.counters["answered_percent"] = result[1].toDouble() > 0 ? 100 * result[0].toDouble() / result[1].toDouble() : 0;
    state.counters["asked"] = result[1].toDouble();
    state.counters["closed"] = result[2].toDouble();
    state.counters["refused"] = result[3].toDouble();
    state.counters["first_failure_s"] = result[4].toDouble();
    state.counters["slowest_answer_ms"] = result[5].toDouble();
    state.counters["held_most"] = turns.heldMost;
}
BENCHMARK(keptBrowserBesideFastReaders)
    ->ArgNames({"clients", "idle"})
    ->Args({128, 0})
    ->Args({128, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK(tickBesideFastReaders)
    ->ArgNames({"clients", "idle"})
    ->Args({0, 1})
    ->Args({32, 1})
    ->Args({128, 1})
    ->Args({128, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
