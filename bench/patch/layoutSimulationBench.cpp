// Simulation passes of the layout window over 2,000 icons, offscreen, each
// pass followed by the window taking the changed icons. Reported as the
// share of the 65 ms simulation period one pass takes; the goals are under
// 10 % with every channel changing on every pass and under 1 % with nothing
// changed.

#include "benchMain.h"
#include "spotRig.h"
#include "profiles/ClsFixture.h"
#include "patch/layoutEngine.h"
#include "patch/ui/layoutWindowService.h"
#include "patch/ui/fixture.h"
#include "shell/roleResolution.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int fixtures = 2000, channelsEach = 8;

void buildRig() {
    ChannelModel& m = shell().state;
    const ClsFixture& p =
        buildSpotRig<channelsEach>(fixtures, {"pan", "tilt", "shutter", "dimmer", "color", "gobo", "red", "green"});
    for (int f = 1; f <= fixtures; ++f) {
        const int start = m.fixtureStartChannel[size_t(f)];
        m.fixtureName[f] = QStringLiteral("Spot %1").arg(f);
        m.fixtureIconLeft[size_t(f)] = 200 + 1400 * ((f - 1) % 50);
        m.fixtureIconTop[size_t(f)] = 200 + 1100 * ((f - 1) / 50);
        for (int c = start; c < start + channelsEach; ++c) {
            m.channelType[c] = p.Channel_prop(c - start + 1);
            m.channelFixtureLabel[c] = m.fixtureName[f];
            m.channelProfileName[c] = p.Name;
        }
    }
}

void simulationPass(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    TestShell t;
    buildRig();
    LayoutWindowService& service = startLayoutWindows(shell());
    service.layoutWindow().resize(1600, 1000);
    QCoreApplication::processEvents();
    LayoutEngine& layout = layoutEngine();
    ChannelModel& m = shell().state;
    int level = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (changing) {
            level = (level + 37) % 256;
            for (int c = 1; c <= m.totalChannels; ++c) m.channelOutput[size_t(c)] = (level + c) % 256;
        }
        const auto begin = std::chrono::steady_clock::now();
        layout.Simulation_timer_Timer();
        layout.notify(); // the window takes the changed icons
        const double pass = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(pass);
        seconds += pass;
    }
    state.counters["periodShare%"] = seconds / double(state.iterations()) / 0.065 * 100.0;
}

} // namespace

BENCHMARK(simulationPass)->Arg(1)->Arg(0)->ArgName("everyChannelChanging")->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
