// Simulation passes of the layout window over 2,000 icons, offscreen, each
// pass followed by the window taking the changed icons. Reported as the
// share of the 65 ms simulation period one pass takes; the goals are under
// 10 % with every channel changing on every pass and under 1 % with nothing
// changed.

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
    const int universes = (fixtures * channelsEach + 511) / 512;
    m.totalChannels = 512 * universes;
    m.resize(m.totalChannels);
    m.lightClassCount = 1;
    ClsFixture& p = m.lightClass(1);
    p.Name = QStringLiteral("Spot");
    const char* types[channelsEach] = {"pan", "tilt", "shutter", "dimmer", "color", "gobo", "red", "green"};
    p.ChannelsUsed = channelsEach;
    for (int c = 1; c <= channelsEach; ++c) p.setChannel_prop(c, QString::fromLatin1(types[c - 1]));
    for (int k = 1; k <= 16; ++k) {
        p.setFrom(k, 6, int16_t(16 * (k - 1)));
        p.setToo(k, 6, int16_t(16 * k - 1));
        p.setProperties(k, 6, QString::number(0x10101 * k * 15));
        p.setFrom(k, 7, int16_t(16 * (k - 1)));
        p.setToo(k, 7, int16_t(16 * k - 1));
        p.setProperties(k, 7, QStringLiteral("gobo%1.bmp").arg(k));
    }
    for (int f = 1; f <= fixtures; ++f) {
        const int start = 1 + channelsEach * (f - 1);
        m.fixtureCount = f;
        m.fixtureName[f] = QStringLiteral("Spot %1").arg(f);
        m.fixtureStartChannel[size_t(f)] = int16_t(start);
        m.fixtureLightClass[size_t(f)] = 1;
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
