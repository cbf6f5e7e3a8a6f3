// One streaming tick of the 3D visualizer over 2,000 moving-head fixtures,
// sent to our control's scene state. Reported as the share of the 45 ms
// tick one step takes; the goal is under 1 ms (about 2 %) with every
// channel changing on every tick, and far less for a still scene.

#include "benchMain.h"
#include "spotRig.h"
#include "profiles/ClsFixture.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"
#include "visualizer/sceneModel.h"
#include "visualizer/visualizerEngine.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int fixtures = 2000, channelsEach = 8;

void buildRig() {
    ChannelModel& m = shell().state;
    ClsFixture& p = buildSpotRig<channelsEach>(
        fixtures, {"pan", "tilt", "shutter", "dimmer", "color", "gobo", "gobo rotation", "focus"});
    p.taken = true;
    p.setFixtureType(QStringLiteral("Moving Yoke"));
    p.setColorChannel(5);
    p.setGoboChannel(6);
    for (int f = 1; f <= fixtures; ++f) {
        const int s = m.fixtureStartChannel[size_t(f)];
        m.fixturePanChannel[size_t(f)] = int16_t(s);
        m.fixtureTiltChannel[size_t(f)] = int16_t(s + 1);
        m.fixtureShutterChannel[size_t(f)] = s + 2;
        m.fixtureDimmerChannel[size_t(f)] = int16_t(s + 3);
        m.fixtureGoboRotationChannel[size_t(f)] = s + 6;
    }
}

void streamingTick(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    TestShell t;
    buildRig();
    SceneModel scene;
    VisualizerEngine engine(scene);
    engine.Form_Load();
    ChannelModel& m = shell().state;
    int level = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (changing) {
            level = (level + 37) % 256;
            for (int c = 1; c <= m.totalChannels; ++c) m.channelOutput[size_t(c)] = (level + c) % 256;
        }
        const auto begin = std::chrono::steady_clock::now();
        engine.HiResTimer1_Timer();
        const double tick = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(tick);
        seconds += tick;
    }
    state.counters["tickShare%"] = seconds / double(state.iterations()) / 0.045 * 100.0;
}

} // namespace

BENCHMARK(streamingTick)->Arg(1)->Arg(0)->ArgName("everyChannelChanging")->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
