// The web remote's page data for a show of 20 pages of 50 buttons: answers
// per second over one kept-open loopback connection (goal: at least 2,000 on
// one core), and the cost of one answer built in place, to set against the
// refresh tick's period (goal: an answer delays a tick by under 1 % of its
// period); and how many of a browser's requests are answered while 64 slow
// clients reconnect as fast as they are dropped (goal: at least 95 % with
// the crowd at another address, at the browser's own, or spread over 64
// addresses, as with the browser alone); what a full server holds, and what
// one client that pipelines requests and reads no answer costs the window
// thread and the memory.

#include "benchMain.h"
#include "control/clsWebServer.h"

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

// A Web folder with the page and a file of 100 KB, "/big.bin".
QString webFolder(const TestShell& t) {
    const QString web = t.folder() + QStringLiteral("/Web");
    QDir().mkpath(web);
    writeWholeFile(web + QStringLiteral("/Index.htm"), "<html>remote</html>");
    QByteArray big(100 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    writeWholeFile(web + QStringLiteral("/big.bin"), big);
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
        client.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(nonReaderScript),
                                                 QString::number(server.getThePort()), QString::number(state.range(0))});
        if (!client.waitForStarted()) {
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
const char* crowdScript = R"(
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
if __name__ == '__main__':
    opened = multiprocessing.Value('q', 0)
    for first in range(processes):
        multiprocessing.Process(target=run, args=(first, opened, os.getpid()), daemon=True).start()
    start = time.monotonic()
    while True:
        time.sleep(0.5)
        print(opened.value, time.monotonic() - start, flush=True)
)";

// A browser in another process: fresh connections from the address given,
// one after another, each sending GET / at once and waiting up to 2 s for
// the whole page; at the end, the pages answered and the requests made.
const char* browserScript = R"(
import socket, sys, time
port, address, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
answered = 0
for _ in range(count):
    page = b''
    try:
        s = socket.create_connection(('127.0.0.1', port), timeout=2, source_address=(address, 0))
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

// Where the crowd connects from and where the browser does.
struct Layout {
    QStringList crowd; // empty: no crowd
    const char* browser;
};

QStringList loopbackRange(int first, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(QStringLiteral("127.0.0.%1").arg(first + i));
    return out;
}

// A browser's requests on fresh connections while the crowd reconnects: the
// share answered, the crowd's connections a second and the most connections
// the server held. The window thread is kept busy as a console's is, 4 ms
// in every 10, so connections gather between its turns; the fake clock
// follows the real one and the sweep runs each second, as in the console.
void browserBesideAReconnectingCrowd(benchmark::State& state, const Layout& layout) {
    constexpr int busyMs = 4, busyEveryMs = 10;
    TestShell t;
    clsWebServer server;
    if (!listening(server, webFolder(t), state)) return;
    FakeTickTimer* sweep = t.timers().created.back();
    QElapsedTimer elapsed;
    elapsed.start();
    int64_t busyAt = 0;
    int heldMost = 0;
    const auto pump = [&] {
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
    };
    const auto python = [&](QProcess& process, const char* script, const QStringList& arguments) {
        process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QLatin1String(script),
                                                             QString::number(server.getThePort())} +
                                                     arguments);
        return process.waitForStarted();
    };
    QProcess crowd;
    // The crowd's latest report: connections opened, seconds since its start.
    QList<QByteArray> report;
    const auto nextReport = [&] {
        const QDeadlineTimer limit(10000);
        while (!crowd.canReadLine() && !limit.hasExpired()) pump();
        while (crowd.canReadLine()) report = crowd.readLine().trimmed().split(' ');
    };
    if (!layout.crowd.isEmpty()) {
        if (!python(crowd, crowdScript, {layout.crowd.join(',')})) {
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
        if (!python(browser, browserScript, {QLatin1String(layout.browser), QString::number(state.range(0))})) {
            state.SkipWithError("python3 does not start");
            break;
        }
        while (browser.state() != QProcess::NotRunning) pump();
        const QList<QByteArray> result = browser.readAllStandardOutput().trimmed().split(' ');
        if (result.size() == 2) {
            answered += result[0].toDouble();
            asked += result[1].toDouble();
        }
    }
    state.counters["answered_percent"] = asked > 0 ? 100.0 * answered / asked : 0;
    state.counters["held_most"] = heldMost;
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

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
