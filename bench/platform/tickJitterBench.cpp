// The refresh tick's regularity: the platform's precise 25 ms timer runs on
// the window thread while a busy window repaints as fast as it can
// (offscreen). Reported: the median, 99th percentile and largest deviation
// of the tick period from 25 ms, in milliseconds. Goal: p99 within 1 ms.

#include "benchMain.h"
#include "tickPeriod.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int periodMs = 25;

// A window that keeps the thread busy: every paint fills many cells with
// text, and a zero-interval timer asks for the next paint at once.
class BusyWindow final : public QWidget {
public:
    BusyWindow() {
        resize(1280, 800);
        QObject::connect(&again, &QTimer::timeout, this, [this] { update(); });
        again.start(0);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ++paints;
        for (int y = 0; y < height(); y += 20) {
            for (int x = 0; x < width(); x += 40) {
                p.fillRect(x, y, 39, 19, QColor::fromHsv((x + y + paints * 7) % 360, 200, 200));
                p.drawText(x + 2, y + 15, QString::number((x * y + paints) % 1000));
            }
        }
    }

private:
    QTimer again;
};

void tickPeriodWhileRepainting(benchmark::State& state) {
    const int seconds = tickPeriod::secondsFrom("VARNEL_JITTER_SECONDS", 30);
    std::vector<double> deviations;
    int paints = 0;
    for (auto _ : state) {
        BusyWindow window;
        window.show();
        tickPeriod::measure(periodMs, seconds, deviations);
        paints = window.paints;
    }
    tickPeriod::report(state, deviations);
    state.counters["paints"] = double(paints);
}
BENCHMARK(tickPeriodWhileRepainting)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
