// The refresh tick's period while DMX input runs on a USB-to-DMX interface
// that sends nothing: every read of the interface waits out its 100 ms
// time-out. A precise 25 ms timer on the window thread stands for the
// refresh tick; reported are the median, 99th percentile and largest
// deviation of its period from 25 ms, in milliseconds, without input
// (Arg 0) and with the silent interface selected for input (Arg 1). Goal:
// the same figures in both. Runs 10 s each (VARNEL_INPUT_SECONDS sets
// another length).

#include "benchMain.h"
#include "control/dmxInput.h"
#include "output/DmxOutput.h"
#include "platform/tickTimer.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "tickPeriod.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int periodMs = 25;

void tickPeriodWithSilentInput(benchmark::State& state) {
    const int seconds = tickPeriod::secondsFrom("VARNEL_INPUT_SECONDS", 10);
    TestShell t;
    // The input engine's timers are the real ones, as in the console.
    t.get().platform().timers = std::make_unique<QtTimerFactory>();
    auto& driver = static_cast<FakeFtdiDriver&>(*t.get().ftdi());
    FakeFtdiDevice& port = driver.attach();
    std::copy_n("0001", 4, port.userArea.begin());
    t.get().state.totalChannels = 512;
    t.get().state.resize(512);
    DmxOutput& out = t.get().engine<DmxOutput>();
    out.clkCorvellDmxDongle_Click();
    if (out.dmxDongleCollection.size() != 1) {
        state.SkipWithError("the fake interface did not open");
        return;
    }
    DmxInput& input = t.get().engine<DmxInput>();
    input.listDmxDevices();
    input.selected = {true};
    port.readWait = std::chrono::milliseconds(100); // silent: each read waits out its time-out
    if (state.range(0)) input.cmdActivate_Click();

    std::vector<double> deviations;
    for (auto _ : state) tickPeriod::measure(periodMs, seconds, deviations);
    if (state.range(0)) input.cmdActivate_Click();
    tickPeriod::report(state, deviations);
}
BENCHMARK(tickPeriodWithSilentInput)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
