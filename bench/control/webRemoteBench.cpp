// The web remote's page data for a show of 20 pages of 50 buttons: answers
// per second over one kept-open loopback connection (goal: at least 2,000 on
// one core), and the cost of one answer built in place, to set against the
// refresh tick's period (goal: an answer delays a tick by under 1 % of its
// period); and how many of a browser's requests are answered while 64 slow
// clients reconnect as fast as they are dropped (goal: all from another
// address, most from the same).

#include "benchMain.h"
#include "control/clsWebServer.h"

#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <algorithm>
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

void pageDataOverLoopback(benchmark::State& state) {
    TestShell t;
    clsWebServer server;
    if (!server.StartServer(t.folder(), 0)) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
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

// 64 clients in another process that send the first byte of a request head
// and reconnect the moment the server drops them, until it is ended; every
// half second, the connections opened and the seconds since the start.
const char* crowdScript = R"(
import asyncio, sys, time
port = int(sys.argv[1])
opened = 0
async def client():
    global opened
    while True:
        try:
            reader, writer = await asyncio.open_connection('127.0.0.1', port)
            opened += 1
            writer.write(b'G')
            await writer.drain()
            await reader.read()
            writer.close()
        except Exception:
            pass
async def report():
    start = time.monotonic()
    while True:
        await asyncio.sleep(0.5)
        print(opened, time.monotonic() - start, flush=True)
async def main():
    await asyncio.gather(report(), *(client() for _ in range(64)))
asyncio.run(main())
)";

// A browser's fresh GET / (a new connection from the address given) while
// the crowd above reconnects from 127.0.0.1: the share answered, and the
// crowd's connections a second.
void browserBesideAReconnectingCrowd(benchmark::State& state, const char* browserAddress) {
    TestShell t;
    clsWebServer server;
    QDir().mkpath(t.folder() + QStringLiteral("/Web"));
    writeWholeFile(t.folder() + QStringLiteral("/Web/Index.htm"), "<html>remote</html>");
    if (!server.StartServer(t.folder() + QStringLiteral("/Web"), 0)) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    QProcess crowd;
    crowd.start(QStringLiteral("python3"),
                {QStringLiteral("-c"), QLatin1String(crowdScript), QString::number(server.getThePort())});
    if (!crowd.waitForStarted()) {
        state.SkipWithError("python3 does not start");
        return;
    }
    // The crowd's latest report: connections opened, seconds since its start.
    QList<QByteArray> report;
    const auto nextReport = [&] {
        const QDeadlineTimer limit(10000);
        while (!crowd.canReadLine() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (crowd.canReadLine()) report = crowd.readLine().trimmed().split(' ');
    };
    // Until the crowd is in full flow.
    for (int i = 0; i < 4; ++i) nextReport();
    const double openedBefore = report.size() == 2 ? report[0].toDouble() : 0;
    const double secondsBefore = report.size() == 2 ? report[1].toDouble() : 0;
    int asked = 0, answered = 0;
    for (auto _ : state) {
        QTcpSocket browser;
        browser.bind(QHostAddress(QLatin1String(browserAddress)), 0);
        browser.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
        QByteArray answer;
        bool sent = false;
        const QDeadlineTimer limit(2000);
        while (!limit.hasExpired() && !answer.endsWith("</html>")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!sent && browser.state() == QAbstractSocket::ConnectedState)
                sent = browser.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") > 0;
            answer += browser.readAll();
            if (sent && browser.state() == QAbstractSocket::UnconnectedState) break;
        }
        ++asked;
        if (answer.endsWith("</html>")) ++answered;
    }
    nextReport();
    crowd.kill();
    crowd.waitForFinished();
    state.counters["answered_percent"] = 100.0 * answered / std::max(asked, 1);
    if (report.size() == 2 && report[1].toDouble() > secondsBefore)
        state.counters["crowd_connections_per_s"] =
            (report[0].toDouble() - openedBefore) / (report[1].toDouble() - secondsBefore);
}
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, otherAddress, "127.0.0.2")->Iterations(3000)->UseRealTime();
BENCHMARK_CAPTURE(browserBesideAReconnectingCrowd, sameAddress, "127.0.0.1")->Iterations(3000)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
