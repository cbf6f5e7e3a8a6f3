// The audio trigger's work for one captured block: the analysis tick that
// copies the block, transforms it (1,024 points) and decides on a beat.
// Reported as the share of the 46.4 ms a block of 512 samples lasts at
// 11,025 samples a second; the goal is under 2 % (measured: about 0.1 %,
// nearly all of it the transform). The transform alone is measured beside it.

#include "benchMain.h"
#include "audio/AudioFFT.h"
#include "audio/audioEngine.h"
#include "platform/tickTimer.h"
#include "support/fakePlatform.h"
#include "support/fakeWaveInput.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

constexpr double blockSeconds = 512.0 / 11025.0;

std::vector<int16_t> music() {
    std::vector<int16_t> s(512);
    for (size_t n = 0; n < s.size(); ++n)
        s[n] = int16_t(8000 * std::sin(0.07 * double(n)) + 3000 * std::sin(0.9 * double(n)) + (n * 7919 % 601) - 300);
    return s;
}

void report(benchmark::State& state, std::chrono::duration<double> elapsed) {
    if (state.iterations() > 0)
        state.counters["blockSharePct"] = elapsed.count() / double(state.iterations()) / blockSeconds * 100.0;
}

void transformOnly(benchmark::State& state) {
    AudioFFT fft;
    fft.initBitReverseTable();
    std::array<int16_t, 1024> samples{};
    const std::vector<int16_t> m = music();
    std::copy(m.begin(), m.end(), samples.begin());
    std::array<float, 1024> out{};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fft.computeFFT(samples, out);
        benchmark::DoNotOptimize(out.data());
    }
    report(state, std::chrono::steady_clock::now() - start);
}

void blockTick(benchmark::State& state) {
    TestShell t;
    auto& wave = static_cast<FakeWaveInput&>(*shell().waveInput());
    wave.devices = {QStringLiteral("Line In")};
    AudioEngine engine;
    BeatDetector& d = engine.beatDetect();
    d.StartButton_Click();
    auto& timer = static_cast<FakeTickTimer&>(d.timer1());
    const std::vector<int16_t> m = music();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t.clock().ms += 46;
        wave.record(m);
        timer.fire();
    }
    report(state, std::chrono::steady_clock::now() - start);
}

} // namespace

BENCHMARK(transformOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(blockTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
