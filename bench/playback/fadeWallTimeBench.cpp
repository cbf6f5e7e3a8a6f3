// How long a 3 s fade lasts in wall-clock time when the refresh tick (the
// real 25 ms timer) shares its thread with a window that repaints for 4 ms
// every 10 ms, and with one that repaints for 60 ms every 100 ms (longer
// than a period, so ticks are lost). Two ways each, in one run:
//   catchUp:   the monotonic clock runs, so a late tick steps the fade for
//              every period that passed;
//   tickByTick: the clock the tick reads stands still, so every tick steps
//              the fade once, however late it came (the console before
//              late ticks caught up).
// Reported: the time from GO to the fade's end and its difference from 3 s,
// in ms (the first tick after GO, up to one period later, takes the step).
// Goal: within one period (25 ms) with catch-up.

#include "benchMain.h"
#include "busyWindow.h"
#include "output/DmxOutput.h"
#include "platform/clock.h"
#include "platform/tickTimer.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

void fadeWallTime(benchmark::State& state) {
    const bool catchUp = state.range(0) == 1;
    const int paintMs = int(state.range(1)), everyMs = int(state.range(2));
    double wallMs = 0;
    for (auto _ : state) {
        TestShell t;
        // The real timer; the real clock, or the fake one standing still.
        shell().platform().timers = std::make_unique<QtTimerFactory>();
        if (catchUp) shell().platform().clock = std::make_unique<SystemClock>();
        ChannelModel& m = shell().state;
        m.resize(512);
        m.channelType[1] = QStringLiteral("dimmer");
        m.channelIsIntensity[1] = 1;
        m.channelFades[1] = 1;
        shell().engine<DmxOutput>();
        PlaybackFrame& frame = playbackFrame();
        frame.HiResTimer1().setInterval(25);
        frame.clkAddPlaybackControl(1, false, true, false);
        PlaybackEngine& e = *frame.playback(1);
        e.ensureChannelCapacity();
        int32_t steps = 2;
        e.setMaxSequenceSteps(steps);
        PlaybackState& s = e.state;
        s.stepValues(1, 1) = 0;
        s.stepValues(1, 2) = 255;
        for (int j = 1; j <= 2; ++j) {
            s.fadeUpTimes[size_t(j)] = s.sequenceFadeUpTimes[size_t(j)] = 3.0f;
            s.fadeDownTimes[size_t(j)] = s.sequenceFadeDownTimes[size_t(j)] = 3.0f;
        }
        m.channelOwner[1] = 1;
        s.stepStops[2] = 1; // the fade ends on step 2

        BusyWindow window(paintMs, everyMs);
        window.show();
        using clock = std::chrono::steady_clock;
        clock::time_point started{}, ended{};
        std::function<void()> frameTick = frame.HiResTimer1().onTick;
        frame.HiResTimer1().onTick = [&] {
            frameTick();
            if (started != clock::time_point{} && m.channelOutput[1] >= 255 && ended == clock::time_point{}) {
                ended = clock::now();
                qApp->quit();
            }
        };
        // GO once the window has been repainting for a while; the first
        // tick after it takes step 1, the fade runs from there.
        // Timers of this run only: a later run must not see them fire.
        QObject run;
        QTimer::singleShot(500, &run, [&] {
            started = clock::now();
            e.cmdGo_Click();
        });
        QTimer::singleShot(10000, &run, &QCoreApplication::quit);
        qApp->exec();
        frame.HiResTimer1().setEnabled(false);
        // A fade that never ended reads as the whole run.
        if (ended == clock::time_point{}) ended = clock::now();
        wallMs = std::chrono::duration<double, std::milli>(ended - started).count();
    }
    state.counters["fade_ms"] = wallMs;
    state.counters["off_by_ms"] = wallMs - 3000.0;
}
BENCHMARK(fadeWallTime)
    ->ArgNames({"catchUp", "paintMs", "everyMs"})
    ->Args({0, 4, 10})
    ->Args({1, 4, 10})
    ->Args({0, 60, 100})
    ->Args({1, 60, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
