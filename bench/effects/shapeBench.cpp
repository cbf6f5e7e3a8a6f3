// A first start with 300 stored shapes and no previews, measured against a
// 50 ms refresh tick that starts with it on the window thread.
//   allAtOnce:   drawing every preview in one call (what a start-up that
//                waited for them would hold the first frame back by).
//   atStartUp:   the start-up's own call, then the event loop: how late the
//                first tick and the latest tick come while the previews are
//                drawn on the console's worker thread, and how long the
//                drawing takes.
//   tickAlone:   the same tick with nothing drawn, as long: the lateness
//                this machine shows anyway.
// Goal: the first tick is not held back (first_late_ms well under the
// period) and no tick waits more than one drawing, whatever the count
// (worst_late_to_period far below all_at_once_to_period).
// With the previews drawn one per idle turn of the window thread, on this
// machine loaded with 24 busy processes on 8 cores, the latest tick came
// 294 and 391 ms late in two of three runs (up to 7.8 periods) and the
// first 11-46 ms, while the tick alone came at most 9 ms late: a thread
// that is never idle waits its turn for the processor, however short each
// piece of its work. Drawn on the console's worker thread, the latest tick
// came 6-11 ms late and the first 0.4-4.7 ms, as the tick alone, and the
// drawing was done in 1.3-1.7 s instead of 3-5 s.

#include "benchMain.h"

#include "effects/effectsEngine.h"
#include "effects/ui/dialogFileShapes.h"
#include "platform/backgroundWork.h"
#include "platform/byteRecord.h"
#include "platform/clock.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int shapeCount = 300;
constexpr int periodMs = 50;

// A shell whose program folder holds 300 shapes of 64 steps (a circle each),
// with the real timers and clock, and the shape browser attached.
struct ShapeShell {
    TestShell t;
    ShapeShell() {
        shell().platform().timers = std::make_unique<QtTimerFactory>();
        shell().platform().clock = std::make_unique<SystemClock>();
        shell().platform().background = std::make_unique<ThreadedBackgroundWork>();
        QDir(t.folder()).mkpath(QStringLiteral("Shapes"));
        for (int n = 0; n < shapeCount; ++n) {
            ByteWriter w;
            w.i16(64);
            for (int i = 0; i < 64; ++i) {
                const double a = 2 * M_PI * i / 64;
                w.i16(int16_t(127 + std::lround(100 * std::cos(a + n))));
                w.i16(int16_t(127 + std::lround(100 * std::sin(a + n))));
            }
            QByteArray bytes = w.bytes();
            bytes.append(QByteArray(3, '\0'));
            writeWholeFile(t.folder() + QStringLiteral("/Shapes/shape%1.YSH").arg(n, 3, 10, QLatin1Char('0')), bytes);
        }
        t.get().engine<EffectsEngine>();
        attachShapeBrowser(t.get());
    }
    void forgetPreviews() { QDir(t.folder() + QStringLiteral("/Images/Shapes")).removeRecursively(); }
    bool allDrawn() const {
        return QDir(t.folder() + QStringLiteral("/Images/Shapes")).entryList(QDir::Files).size() == shapeCount;
    }
};

double allAtOnceMs = 0;

void allAtOnce(benchmark::State& state) {
    ShapeShell s;
    QElapsedTimer clock;
    double total = 0;
    for (auto _ : state) {
        s.forgetPreviews();
        clock.start();
        shell().effects().updateShapePictures();
        total += double(clock.nsecsElapsed()) / 1e6;
        // The browser it made and unloaded goes now, not in a later bench's ticks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!s.allDrawn()) state.SkipWithError("not every preview was drawn");
    allAtOnceMs = total / double(state.iterations());
    state.counters["held_back_ms"] = allAtOnceMs;
    state.counters["all_at_once_to_period"] = allAtOnceMs / periodMs;
}
BENCHMARK(allAtOnce)->Iterations(3)->Unit(benchmark::kMillisecond);

// The refresh tick for `periodMs` while the start-up's check runs (when
// `previews`), until every preview is drawn, or for `aloneMs` of ticks alone.
struct TickRun {
    double callMs = 0, firstLate = 0, worstLate = 0, doneMs = 0;
    int ticks = 0;
};
TickRun tickRun(ShapeShell& s, bool previews, int aloneMs) {
    TickRun r;
    s.forgetPreviews();
    QtTimerFactory factory;
    std::unique_ptr<TickTimer> tick = factory.create();
    tick->setInterval(periodMs);
    QElapsedTimer clock;
    qint64 last = -1;
    tick->onTick = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double late = double(now - (last < 0 ? 0 : last)) / 1e6 - periodMs;
        if (last < 0) r.firstLate = late;
        r.worstLate = std::max(r.worstLate, late);
        last = now;
        ++r.ticks;
        if (previews ? s.allDrawn() : now / 1000000 >= aloneMs) {
            r.doneMs = double(now) / 1e6;
            qApp->quit();
        }
    };
    clock.start();
    tick->setEnabled(true);
    if (previews) shell().effects().checkShapePreviews();
    r.callMs = double(clock.nsecsElapsed()) / 1e6;
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    qApp->exec();
    tick->setEnabled(false);
    return r;
}

void report(benchmark::State& state, const TickRun& worst) {
    state.counters["ticks"] = worst.ticks;
    state.counters["first_late_ms"] = std::max(0.0, worst.firstLate);
    state.counters["worst_late_ms"] = std::max(0.0, worst.worstLate);
    state.counters["worst_late_to_period"] = std::max(0.0, worst.worstLate) / periodMs;
}

double drawingMs = 1000;

void atStartUp(benchmark::State& state) {
    ShapeShell s;
    TickRun worst;
    for (auto _ : state) {
        const TickRun r = tickRun(s, true, 0);
        worst.callMs = std::max(worst.callMs, r.callMs);
        worst.firstLate = std::max(worst.firstLate, r.firstLate);
        worst.worstLate = std::max(worst.worstLate, r.worstLate);
        worst.doneMs = std::max(worst.doneMs, r.doneMs);
        worst.ticks = r.ticks;
    }
    if (!s.allDrawn()) state.SkipWithError("not every preview was drawn");
    report(state, worst);
    state.counters["call_ms"] = worst.callMs;
    state.counters["drawing_done_ms"] = worst.doneMs;
    drawingMs = worst.doneMs;
    if (allAtOnceMs > 0) state.counters["all_at_once_to_worst_late"] = allAtOnceMs / std::max(0.001, worst.worstLate);
}
BENCHMARK(atStartUp)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same tick as long as the drawing took, with nothing drawn: how late
// ticks come on this machine anyway, to read the figures above against.
void tickAlone(benchmark::State& state) {
    ShapeShell s;
    TickRun worst;
    for (auto _ : state) {
        const TickRun r = tickRun(s, false, int(drawingMs));
        worst.firstLate = std::max(worst.firstLate, r.firstLate);
        worst.worstLate = std::max(worst.worstLate, r.worstLate);
        worst.ticks = r.ticks;
    }
    report(state, worst);
}
BENCHMARK(tickAlone)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
