// The web remote's page data for a show of 20 pages of 50 buttons: answers
// per second over one kept-open loopback connection (goal: at least 2,000 on
// one core), and the cost of one answer built in place, to set against the
// refresh tick's period (goal: an answer delays a tick by under 1 % of its
// period).

#include "benchMain.h"
#include "control/clsWebServer.h"

#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QTcpSocket>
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

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
