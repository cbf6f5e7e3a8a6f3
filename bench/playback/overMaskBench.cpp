// A whole look pressed over a whole blacked-out look, at U universes: its
// fade from the dark lists every channel over that mask. Timed (the
// processor time of the benchmark's thread): its own B/O pressed and
// undone, and its release started from it; each asks after every channel's
// entry. Reported per channel (ns_per_channel): where each look-up walked
// the list, that grew with the channels (U = 16 took eight times U = 2 a
// channel, some 67 million comparisons a B/O), and it should stand about
// still from 2 to 16 universes.

#include "benchMain.h"
#include "output/DmxOutput.h"
#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "profiles/ClsFixture.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Playback p claiming every channel at `level` in its one step.
PlaybackEngine& wholeLook(PlaybackFrame& frame, int p, int level) {
    frame.clkAddPlaybackControl(p, false, true, false);
    PlaybackEngine& e = *frame.playback(p);
    e.setMyPlayBackNumber(p);
    e.ensureChannelCapacity();
    int32_t steps = 1;
    e.setMaxSequenceSteps(steps);
    ChannelModel& m = shell().state;
    PlaybackState& s = e.state;
    s.fadeUpTimes[1] = s.sequenceFadeUpTimes[1] = 3.0f;
    s.fadeDownTimes[1] = s.sequenceFadeDownTimes[1] = 3.0f;
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        m.channelOwner[size_t(c)] = int16_t(p);
        s.stepValues(c, 1) = level;
        s.sequenceChannels[size_t(c)] = PlaybackState::claimedChannel;
    }
    e.setTriggerType(1);
    e.blackOutMyControlledShutters(true, false, false, false); // lit
    return e;
}

void overAWholeMask(benchmark::State& state) {
    const int universes = int(state.range(0));
    TestShell t;
    ChannelModel& m = shell().state;
    m.resize(512 * universes);
    // One fixture of 512 dimmers a universe: the blackouts take every channel.
    m.lightClass(1).ChannelsUsed = 512;
    m.fixtureCount = universes;
    for (int32_t f = 1; f <= universes; ++f) {
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureStartChannel[size_t(f)] = int16_t(1 + 512 * (f - 1));
    }
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        m.channelType[c] = QStringLiteral("dimmer");
        m.channelIsIntensity[size_t(c)] = 1;
        m.channelFades[size_t(c)] = 1;
    }
    shell().engine<DmxOutput>();
    PlaybackFrame& frame = playbackFrame();
    frame.HiResTimer1().setInterval(25);
    PlaybackEngine& lower = wholeLook(frame, 1, 200);
    lower.cmdGo_Click();
    for (int i = 0; i < 5; ++i) frame.HiResTimer1().onTick();
    frame.blackOutPlaybacks(1, true, false, false, false);
    PlaybackEngine& top = wholeLook(frame, 2, 100);
    top.state.fadeFromCurrentScene = true;
    top.state.fadeFromCurrentFadeUpTime = top.state.fadeFromCurrentFadeDownTime = 3.0f;
    top.fadeFromCurrent(1, true, 0);
    top.state.setRunning(true);
    frame.HiResTimer1().onTick();
    const size_t listed = top.state.overMasks.size();
    double bo = 0, release = 0;
    int rounds = 0;
    for (auto _ : state) {
        double t0 = threadSeconds();
        top.blackOutMyControlledShutters(false, false, false, false); // on
        top.blackOutMyControlledShutters(false, false, false, false); // off
        bo += threadSeconds() - t0;
        // The release from the look fading over the mask, taken back by a
        // fresh fade from the same start for the next round.
        state.PauseTiming();
        PlaybackState kept = top.state;
        state.ResumeTiming();
        t0 = threadSeconds();
        bool realFade = true;
        top.fadeOutFromCurrent(realFade, 1);
        release += threadSeconds() - t0;
        state.PauseTiming();
        top.state = kept;
        state.ResumeTiming();
        ++rounds;
    }
    const double channels = double(m.totalChannels) * std::max(rounds, 1);
    state.counters["listed"] = double(listed);
    state.counters["bo_ns_per_channel"] = bo / channels * 1e9;
    state.counters["release_ns_per_channel"] = release / channels * 1e9;
}
BENCHMARK(overAWholeMask)->ArgNames({"universes"})->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
