// A console left playing a show: the heap in use, as glibc counts it
// (mallinfo2().uordblks), while the running console (src/app's wiring, its
// windows offscreen) plays a three-step chase with Auto GO on playback 1.
//
// stepChanges: after a warm-up of 300 step changes, five blocks of 1000 step
// changes as fast as the refresh tick can be fired (each tick 50 ms on the
// console's clock). Reported: the warm-up's growth and each block's growth,
// in KB. Goal: 0 per thousand step changes after the warm-up.
// stepChangesEveryWindowOpen: the same with every window that a timer
// repaints open (runningDesk::openEveryWindowATimerRepaints) and every timer
// of the console ticking at its interval.
//
// Wall clock: with VARNEL_LONG_SHOW_MINUTES=M set, no benchmark runs; the
// tick fires every 50 ms of wall-clock time for M minutes instead (Qt's own
// timers, such as the pixmap cache's clean-up, run as in the console), and
// the heap in use is printed every minute. VARNEL_LONG_SHOW_IDLE=1 records
// the chase without starting it: a console standing idle.

#include "app/console.h"
#include "benchMain.h"
#include "console/ui/ConsoleBand.h"
#include "runningDesk.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <thread>

namespace {

double heapKb() { return double(mallinfo2().uordblks) / 1024.0; }

struct Road {
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk;
    Shell* s = nullptr;
    FakeFtdiDevice* port = nullptr;
    bool ready = false;

    explicit Road(bool play, bool everyWindow = false) {
        desk = runningDesk::startFresh(dir.path());
        s = &desk->shell();
        ConsoleBand* band = ConsoleBand::shown();
        if (!band) return;
        port = &runningDesk::attachInterface(*s);
        ready = runningDesk::startChaseOnPlaybackOne(*s, *band, play);
        if (ready && everyWindow) ready = runningDesk::openEveryWindowATimerRepaints(*desk, *band).isEmpty();
    }
};

void stepChanges(benchmark::State& state, bool everyWindow) {
    const runningDesk::Ticking ticking = everyWindow ? runningDesk::Ticking::everyTimer : runningDesk::Ticking::refreshOnly;
    for (auto _ : state) {
        Road road(true, everyWindow);
        const auto heapKb = [&road] {
            runningDesk::forgetWrites(*road.port);
            return ::heapKb();
        };
        const double start = heapKb();
        if (!road.ready || !runningDesk::playStepChanges(*road.s, 300, ticking)) {
            state.SkipWithError("the chase did not play");
            return;
        }
        double before = heapKb();
        state.counters["warmUpKB"] = before - start;
        double total = 0;
        for (int block = 1; block <= 5; ++block) {
            if (!runningDesk::playStepChanges(*road.s, 1000, ticking)) {
                state.SkipWithError("the chase stood still");
                return;
            }
            const double now = heapKb();
            state.counters["block" + std::to_string(block) + "KB"] = now - before;
            total += now - before;
            before = now;
        }
        state.counters["perThousandKB"] = total / 5;
    }
}
BENCHMARK_CAPTURE(stepChanges, , false)->Name("stepChanges")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(stepChanges, , true)->Name("stepChangesEveryWindowOpen")->Iterations(1)->Unit(benchmark::kSecond);

int wallClock(int argc, char** argv, int minutes, bool idle) {
    // Offscreen unless a display is named: under Xvfb the windows draw
    // through the X server as on a desktop.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Road road(!idle);
    if (!road.ready) {
        std::fprintf(stderr, "the road did not start\n");
        return 1;
    }
    const auto heapKb = [&road] {
        runningDesk::forgetWrites(*road.port);
        return ::heapKb();
    };
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto next = start;
    const double first = heapKb();
    double last = first;
    int step = road.s->playback().returnCurrentStep(1), changes = 0;
    std::printf("minute 0: %.1f KB in use (%s)\n", first, idle ? "idle" : "playing");
    std::fflush(stdout);
    for (int minute = 1; minute <= minutes; ++minute) {
        const auto end = start + std::chrono::minutes(minute);
        while (clock::now() < end) {
            next += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(next);
            runningDesk::runTicks(*road.s, 1);
            QApplication::processEvents();
            if (const int now = road.s->playback().returnCurrentStep(1); now != step) {
                step = now;
                ++changes;
            }
        }
        const double now = heapKb();
        std::printf("minute %d: %.1f KB in use, %+.1f KB in the last minute, %d step changes\n", minute, now,
                    now - last, changes);
        std::fflush(stdout);
        last = now;
    }
    std::printf("over %d minutes: %+.1f KB (%+.2f KB/min)\n", minutes, last - first, (last - first) / minutes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* m = std::getenv("VARNEL_LONG_SHOW_MINUTES"))
        return wallClock(argc, argv, std::max(1, std::atoi(m)), qEnvironmentVariableIntValue("VARNEL_LONG_SHOW_IDLE") == 1);
    return runBenchmarks<QApplication>(argc, argv);
}
