// The refresh tick with P playbacks that all fade every channel of U
// universes. Reported as the share of a 25 ms refresh period (the fastest
// rate the options offer) that one tick takes; the goal is under 5 % at
// 64 universes and 10 playbacks. Long fades measure the per-channel fade
// work; fades of one tick make every tick change step, which reads whole
// steps of stored levels. Each case also reports the resident memory of the
// process once the playbacks are programmed, and the memory the stored
// levels take beside what they took when every level was held in 32 bits
// (goal for the 100-step case: under 100 MB resident; it was 166 MiB with
// 32-bit levels and is 68 MiB with each step held in the narrowest width its
// levels need; the fading tick took the same share of the period before and
// after, about 2.7 %, and the step-changing tick about 27 %, now 8 % since
// the masters service is looked up once per step change). The recording and
// colour-mixing work of the playbacks is measured beside it. A playback's
// memory follows the channels it uses: the same-work case at 64 universes
// is resident at 100 playbacks at most 1.3 times what it is at 10 (goal; it
// was 122 against 35 MiB with tables for every channel of the show, and is
// 30 against 28 MiB with tables in pages of a universe; run each case on its
// own, as a process keeps memory it has freed). The pages cost the tick
// nothing once its loops take a universe's pages once per run of channels:
// in one run, the step-changing tick at 64 universes and 10 playbacks took
// 256 us (same work) and 1920 us (fading every channel) against 284 and
// 2146 us with tables for every channel, and the fading tick 556 against 640.
// Times are the processor time of the benchmark's thread. The fade step
// works on runs of consecutive channels, eight at a time: on one pinned core
// of this machine the same-work tick at 64 universes and 10 playbacks went
// from about 165 us to 35-52 us, 1.8-2.5 times a plain copy of the bytes
// its fade step touches (vsCopy). The desk runs with the grand master and
// the dimmers at full, where the fade step leaves out the scaling: 16-24 us,
// 1.0-1.25 times the copy. Below full (dimmerPct 50) the scaling in whole
// numbers instead of double took the moving tick from 28-31 to 23-26 us,
// and settled runs written eight at a time took the settled tick (moving 0)
// from 66-72 to 12-14 us. Stepping a playback's runs in one call, with the
// lanes that are not a number kept in the vector, took the same-work tick at
// (16,8) from 4.2-4.5 to 3.4-3.5 us and at (64,10) from 15.4-15.9 to
// 12.5-12.6 us (three interleaved runs, one pinned core). With the tick's
// fields of each playback's state and engine lying together, the frame's
// table of slots and engines, and no settled writes kept where none are
// due, five interleaved runs on a loaded machine gave: (16,8) 4.7-5.2 ->
// 3.8-4.0 us, (64,10) 17.8-19.6 -> 13.7-15.4 us, (16,100) 10.6-13.2 ->
// 9.6-11.2 us, (64,100) 28.0-33.2 -> 19.9-26.8 us. What grows with the
// playbacks at 16 universes is now mostly the fade step itself: each
// playback's short runs start its own small tables (levels, gains, kinds),
// which the processor cannot stream ahead of as it does the long runs of
// a few playbacks (4.8 us at 8 playbacks, 11.8 us at 100 in one profile).
// A playback whose tick changes nothing but its moving levels then still
// cost about 60 ns a tick whatever its share of the fading (2 universes
// spread over 100 playbacks took 7.2 us against 1.1 at 8). Leaving out what
// such a tick did not need (the settled writes' set-up where no direction
// had a channel to write, the fixture passes in a show without fixtures,
// the channel list's comparisons while no change stamp was given out, the
// intensity factor's divisions while the masters stood, and each run's two
// page tables, now kept with the run) took, in five interleaved runs on one
// pinned core: (16,8) 3.5-4.3 -> 3.2-3.7 us, (16,100) 8.8-12.2 -> 6.8-7.9
// us (sameWorkVsP8 2.3-3.2 -> 1.8-2.4), (64,10) 12.6-13.7 -> 12.0-14.5 us,
// (64,100) 18.6-20.6 -> 16.5-17.6 us (sameWorkVsP10 1.47-1.61 -> 1.20-1.46).
// What still grows is about 40 ns per playback at 16 universes, in one
// profile: some 24 in the fade step (about a hundred instructions of each
// call and run, and the lanes that widen each playback's runs to whole
// vectors) and some 17 in the playback's own tick (its phase counters, the
// checks of its lanes and list, the run table it fills), the floor of a
// tick that calls each playback once. Prefetching the next playback's
// tables from the frame's walk gave nothing measurable. The fade step then
// read each playback's runs as the playback keeps them, with the channel
// tables given once for all of them instead of a table of runs laid out on
// every tick; a playback's tick took the channel model once and tested its
// channel list without a call; and the fade-out flags' pages were looked at
// only in a fade-out. Six interleaved runs on one pinned core gave: (16,8)
// 3.8-3.9 -> 3.6-3.8 us, (16,100) 7.2-8.0 -> 5.7-5.9 us (sameWorkVsP8
// 1.9-2.1 -> 1.5-1.6), (64,10) 12.9-13.3 -> 12.3-13.0 us, (64,100)
// 17.5-18.4 -> 15.6-17.0 us (sameWorkVsP10 1.32-1.42 -> 1.24-1.38); vsCopy
// (medians) at (16,8) 1.63 -> 1.41, at (64,10) 0.79 -> 0.76. What grows is
// now about 23 ns per playback at 16 universes, a third of it in the fade
// step, the rest spread over the playback's tick with no one check standing
// out. Making the fade step's tail its own copy of the run (so no run is
// written out to memory first), and asking from the frame's walk for the
// next playback's slot and first lines of state, gave nothing measurable.
// Where those 23 ns go, measured by leaving the lane step out of a build
// (interleaved on one pinned core): without it (16,8) took 0.74 us and
// (16,100) 2.83 us, so the playback's own tick is about 23 ns of the growth
// and the lane step's call about 6. Counted instructions (callgrind, timed
// loop only) agree: some 250 a playback and tick outside the lane step
// (its phase counters, follow and delays, intensity factor, the checks of
// its list, lanes and settled writes, the end-of-step test) and some 80 of
// the lane step's own set-up, at about 3.5 a cycle, so the cost is in the
// instructions, not in memory. A build that inlined the capacity check and
// the fades into the tick and took the grand master once per frame saved
// some 30 of them, within the noise of the timings, and was not kept.
// sameWorkVsP8 at most 1.15 leaves about
// 5.5 ns a playback for all of it; that needs the frame to step every
// playback that only fades as one batch over one lane table, with each
// playback's counters kept and checked as a frame-wide record, not a
// cheaper tick of each playback. Of some 430 instructions per playback and
// tick in all, the fade step's set-up of each call and run is about 100;
// the lanes after a run's last whole vector are stepped one at a time, and
// a last vector laid over the run's end instead (the lanes already stepped
// masked off) counted more instructions, as these runs leave a tail of one
// lane, and did not move the timings: not kept. Stopping the fade step at
// the first lane whose level leaves -1..256 asks every vector whether any
// lane left; folded into a general register that took four instructions
// more a vector, and the fade step alone, over the same-work runs, counted
// 1.03-1.09 times the instructions it did before (callgrind, (16,100) to
// (64,10)); one test of the whole vector where the processor has 256-bit
// vectors brought that to 1.00-1.01. On a machine at load 20-34 the
// timings did not settle either way: six interleaved rounds on each of two
// pinned cores gave the same-work tick at (64,10), as medians, 0.97 and
// 1.09 times the build before the stop, and 0.95 and 1.04 with the one test.

#include "benchMain.h"
#include "output/DmxOutput.h"
#include "playback/playbackEngine.h"
#include "profiles/ClsFixture.h"
#include "playback/playbackFrame.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"
#include "support/residentMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif
#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The tick benchmarks' arguments: universes, playbacks, steps, fade time (ms).
struct FadeCase {
    int universes, playbacks, steps;
    float fadeSeconds;
    static FadeCase of(const benchmark::State& state) {
        return {int(state.range(0)), int(state.range(1)), int(state.range(2)), float(state.range(3)) / 1000.0f};
    }
};

// The tick benchmarks' desk: U universes of dimmers (every other one an
// intensity channel), all fading, the output's send stage, and the playback
// frame ticking every 25 ms.
PlaybackFrame& fadingDesk(int universes) {
    ChannelModel& m = shell().state;
    m.resize(512 * universes);
    for (int c = 1; c <= m.totalChannels; ++c) {
        m.channelType[c] = QStringLiteral("dimmer");
        m.channelIsIntensity[size_t(c)] = c % 2;
        m.channelFades[size_t(c)] = 1;
    }
    shell().engine<DmxOutput>(); // the tick's send stage
    PlaybackFrame& frame = playbackFrame();
    frame.HiResTimer1().setInterval(25);
    return frame;
}

// Playback p on the desk with `steps` steps, each fading up and down in fadeSeconds.
PlaybackEngine& fadingPlayback(PlaybackFrame& frame, int p, int steps, float fadeSeconds) {
    frame.clkAddPlaybackControl(p, false, true, false);
    PlaybackEngine& e = *frame.playback(p);
    e.ensureChannelCapacity();
    int32_t n = steps;
    e.setMaxSequenceSteps(n);
    PlaybackState& s = e.state;
    for (int j = 1; j <= steps; ++j) {
        s.fadeUpTimes[size_t(j)] = s.sequenceFadeUpTimes[size_t(j)] = fadeSeconds;
        s.fadeDownTimes[size_t(j)] = s.sequenceFadeDownTimes[size_t(j)] = fadeSeconds;
    }
    return e;
}

// Playbacks 1..P on the desk, each claiming one contiguous block of the
// channels (512 x U / P of them) and stepping through `steps` steps of them:
// moving, a channel alternates between 0 and 255 from step to step, else it
// holds one of the two in every step. Started with GO.
void blockPlaybacks(PlaybackFrame& frame, int playbacks, int steps, float fadeSeconds, bool moving,
                    bool tickShortcuts = true) {
    ChannelModel& m = shell().state;
    const int block = m.totalChannels / playbacks;
    for (int p = 1; p <= playbacks; ++p) {
        PlaybackEngine& e = fadingPlayback(frame, p, steps, fadeSeconds);
        e.setTickShortcuts(tickShortcuts);
        const int first = (p - 1) * block + 1;
        const int last = p == playbacks ? m.totalChannels : p * block;
        for (int c = first; c <= last; ++c) e.claimMaskChannel(c);
        for (int j = 1; j <= steps; ++j)
            for (int c = first; c <= last; ++c) e.state.stepValues(c, j) = (moving ? j + c : c) % 2 ? 255 : 0;
        e.cmdGo_Click();
    }
}

// The processor time of this thread in seconds: on a shared machine another
// process's turn on the core does not count as the tick's.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs `body` once per iteration; the time of one run in seconds, reported
// as its share of a 25 ms refresh period (0 when nothing ran).
template <typename Body> double timePerIteration(benchmark::State& state, Body&& body) {
    const double start = threadSeconds();
    for (auto _ : state) body();
    const double elapsed = threadSeconds() - start;
    if (state.iterations() == 0) return 0;
    const double each = elapsed / double(state.iterations());
    state.counters["periodSharePct"] = each / 0.025 * 100.0;
    return each;
}

// The floor the fade step is measured against: a plain copy, on the same
// core, of the bytes its loop must read and write for each moving channel
// (the channel and its gain 8, hold and touch flags 2, owner 2, intensity 1,
// the level read 4 and written 4, the output written 4), repeated as often
// as the tick ran. The time of one copy in seconds.
double copyReference(int64_t channels, int64_t repeats) {
    constexpr int64_t bytesPerChannel = 25;
    std::vector<char> from(size_t(channels * bytesPerChannel), 1), to(from.size());
    std::memcpy(to.data(), from.data(), from.size()); // warm, as the tick's tables are
    const double start = threadSeconds();
    for (int64_t i = 0; i < repeats; ++i) {
        benchmark::DoNotOptimize(from.data());
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    return (threadSeconds() - start) / double(std::max<int64_t>(repeats, 1));
}

void tickWithFadingPlaybacks(benchmark::State& state) {
    const auto [universes, playbacks, steps, fadeSeconds] = FadeCase::of(state);
    TestShell t;
    PlaybackFrame& frame = fadingDesk(universes);
    ChannelModel& m = shell().state;
    for (int p = 1; p <= playbacks; ++p) {
        PlaybackEngine& e = fadingPlayback(frame, p, steps, fadeSeconds);
        for (int j = 1; j <= steps; ++j)
            for (int c = 1; c <= m.totalChannels; ++c) e.state.stepValues(c, j) = (j + c + p) % 2 ? 255 : 0;
        // Each channel has one owner; every playback still fades all of them.
        for (int c = p; c <= m.totalChannels; c += playbacks) m.channelOwner[size_t(c)] = int16_t(p);
        e.cmdGo_Click();
    }
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    tick.fire(); // the first tick takes step 1; fading starts with the next
    state.counters["residentMiB"] = residentMiB();
    double levelBytes = 0, levelBytesAt32Bit = 0;
    for (int p = 1; p <= playbacks; ++p) {
        const StepLevels& levels = frame.playback(p)->state.stepValues;
        const double cells = double(levels.channels()) + 1;
        levelBytes += double(levels.heldBytes());
        levelBytesAt32Bit += cells * 4 * (levels.lastStep() + 1);
    }
    state.counters["levelsMiB"] = levelBytes / 1048576.0;
    state.counters["levelsMiBAt32Bit"] = levelBytesAt32Bit / 1048576.0;
    timePerIteration(state, [&] { tick.fire(); });
}

// The same amount of fading spread over P playbacks: each playback's sequence
// uses one contiguous block of the channels (512 x U / P of them) and fades
// them; every channel is faded by exactly one playback. The tick should cost
// what the fades cost, whatever P is. Each moving case reports its tick
// beside the tick with the fewest playbacks at the same universes measured
// earlier in the same run (sameWorkVsP8 at 16 universes, goal at most 1.15
// at 100 playbacks; sameWorkVsP10 at 64, goal at most 1.1), and beside a
// plain copy of the bytes its fade step must touch (vsCopy, goal at most 3
// at 16 universes and 8 playbacks and at 64 and 10). With moving 0 the same
// playbacks hold their levels from step to step: their tick only writes
// those levels again. The playbacks' dimmer (dimmerPct) is at full as the
// desk mostly runs, where the fade step leaves out the scaling, or below it,
// where every intensity level is scaled.
// By universes, steps, fade time and dimmer: the fewest playbacks and their tick.
std::map<std::tuple<int, int, int, int>, std::pair<int, double>>& sameWorkTickAtFewest() {
    static std::map<std::tuple<int, int, int, int>, std::pair<int, double>> byCase;
    return byCase;
}

void tickWithSameWork(benchmark::State& state) {
    const auto [universes, playbacks, steps, fadeSeconds] = FadeCase::of(state);
    // 0: every channel holds one level in all steps (the playbacks have
    // settled and only write their levels again).
    const bool moving = state.range(4) != 0;
    const int dimmer = int(state.range(5));
    TestShell t;
    PlaybackFrame& frame = fadingDesk(universes);
    blockPlaybacks(frame, playbacks, steps, fadeSeconds, moving);
    for (int p = 1; p <= playbacks; ++p) frame.playback(p)->state.sliderDimmer = int16_t(dimmer);
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    tick.fire();
    tick.fire(); // settle anything the first ticks gather once
    state.counters["residentMiB"] = residentMiB();
    const double perTick = timePerIteration(state, [&] { tick.fire(); });
    if (state.iterations() == 0 || !moving) return;
    const double copy = copyReference(shell().state.totalChannels, int64_t(state.iterations()));
    state.counters["copyUs"] = copy * 1e6;
    if (copy > 0) state.counters["vsCopy"] = perTick / copy;
    // The benchmark runs each case more than once (the last run is the one
    // reported): the base is the last run of the case with the fewest.
    auto& fewest = sameWorkTickAtFewest();
    const std::tuple<int, int, int, int> key{universes, steps, int(state.range(3)), dimmer};
    if (!fewest.contains(key) || fewest[key].first == playbacks) fewest[key] = {playbacks, perTick};
    const auto [basePlaybacks, baseTick] = fewest[key];
    if (baseTick > 0) state.counters["sameWorkVsP" + std::to_string(basePlaybacks)] = perTick / baseTick;
}

// Under callgrind (valgrind --tool=callgrind --instr-atstart=no
// playbackBench --benchmark_filter=tickDuringARelease) the instructions of
// a stretch of ticks are counted on their own and dumped under `name`,
// which carries the ticks run: a ratio of instructions needs no quiet
// machine. Elsewhere it only runs them.
template <typename Ticks> void countedTicks(const std::string& name, Ticks&& ticks) {
#ifdef CALLGRIND_START_INSTRUMENTATION
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    const int64_t ran = ticks();
    CALLGRIND_STOP_INSTRUMENTATION;
    const std::string dumped = name + " ticks=" + std::to_string(ran);
    CALLGRIND_DUMP_STATS_AT(dumped.c_str());
#else
    (void)name;
    ticks();
#endif
}

// The processor time of one of 2000 ticks of the desk as it stands, counted
// under callgrind as `name`: the base a case's own ticks are measured
// against in the same run.
double baseTickSeconds(FakeTickTimer& tick, const std::string& name) {
    constexpr int ticks = 2000;
    double each = 0;
    countedTicks(name, [&] {
        const double start = threadSeconds();
        for (int i = 0; i < ticks; ++i) tick.fire();
        each = (threadSeconds() - start) / ticks;
        return int64_t(ticks);
    });
    return each;
}

// One RGB profile (red, green, blue on its channels 1 to 3) patched every 3
// channels over the whole show.
void patchRgbFixtures(ChannelModel& m) {
    ClsFixture& rgb = m.lightClass(1);
    rgb.ChannelsUsed = 3;
    rgb.setRgbFixture(true);
    rgb.setRedChannel(1);
    rgb.setGreenChannel(2);
    rgb.setBlueChannel(3);
    m.lightClassCount = 1;
    m.fixtureCount = m.totalChannels / 3;
    for (int f = 1; f <= m.fixtureCount; ++f) {
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureStartChannel[size_t(f)] = int16_t(std::min(3 * f - 2, 32767));
    }
}

// A B/O over one of P playbacks that fade their blocks of the U universes
// (as tickWithSameWork's moving case), on RGB fixtures patched every 3
// channels, so that the blackout holds the colour channels of that block.
// While a B/O stands, each running playback's tick lifts every blackout's
// hold for its own work and puts it back after it (liftMasks); the channels
// held are gathered once for the playbacks a tick steps, not by each of
// them. Reported beside the tick of the same desk just before the B/O
// (vsPlain), in time and, under callgrind, in instructions (countedTicks).
// Gathered by each playback over every playback's list it was P x (P + dark
// channels) a tick: vsPlain 1.95 at (1, 100) and 1.16 at (16, 100), against
// 1.17 and 1.00 gathered once (one run each, medians of three).
void tickUnderABlackout(benchmark::State& state) {
    const int universes = int(state.range(0)), playbacks = int(state.range(1));
    TestShell t;
    PlaybackFrame& frame = fadingDesk(universes);
    patchRgbFixtures(shell().state);
    blockPlaybacks(frame, playbacks, 2, 10.0f, true);
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    tick.fire();
    tick.fire();
    const std::string desk = "U=" + std::to_string(universes) + " P=" + std::to_string(playbacks);
    const double plain = baseTickSeconds(tick, "plain " + desk);
    frame.blackOutPlaybacks(1, true, false, false, false);
    tick.fire();
    double perTick = 0;
    countedTicks("blackout " + desk, [&] {
        perTick = timePerIteration(state, [&] { tick.fire(); });
        return int64_t(state.iterations());
    });
    if (plain > 0 && state.iterations() > 0) state.counters["vsPlain"] = perTick / plain;
}

// A release over playbacks that fade beneath it: P playbacks fade their
// blocks of the U universes (as tickWithSameWork's moving case), and one more
// took every channel with a look of its own and is released over them. Its
// channels follow, each tick, what the playback beneath writes there, so its
// tick works out once what stands beneath (each playback beneath answering
// over its own universes) and moves every channel toward it; with P = 0
// nothing lies beneath and they fade toward 0. Reported
// beside the tick of the same desk while that playback still plays its
// look, measured just before in the same case (vsPlaying; goals: at most 2
// at (64, 10), at most 3 at (64, 100)). Asking every playback in turn for
// each channel it was 14.8 at (64, 10) and 40.4 at (64, 100); with each
// playback beneath answering once a tick over its own universes, in scalar
// code, 10.2 at (16, 8), 9.9 at (64, 10), 9.5 at (64, 100); with the
// look-up and the follow eight channels at a time and the frame's table
// read in place, in the same run (five repetitions, medians, load ~12),
// 1.87, 1.97 and 2.57 (1.64 over nothing, from 6.2).
// held 1: the release was held (PAUSE) and run again (PAUSE) before it is
// measured, so it keeps its own slope on every tick (keepHeldReleaseSlope),
// the widest gaps gathered by its follow as it goes; walking every followed
// channel once more on each tick for them it cost 5 times a playing tick.
// In instructions (callgrind, countedTicks below; the release's tick against
// the playing tick of the same desk), with 256-bit vectors: 1.62 at
// (64, 10) and 1.87 at (64, 100), held 1.70 and 1.94. On the road of a
// processor without them (the build's default, taken by a build that offers
// no other) the look-up and the follow went one channel at a time: 2.71 and
// 2.87, held 3.03 and 3.18; four at a time in the 128-bit vectors every
// x86-64 processor has, 1.44 and 1.58, held 1.54 and 1.67.
void tickDuringARelease(benchmark::State& state) {
    const int universes = int(state.range(0)), playbacks = int(state.range(1));
    const bool held = state.range(2) != 0;
    TestShell t;
    PlaybackFrame& frame = fadingDesk(universes);
    ChannelModel& m = shell().state;
    if (playbacks > 0) blockPlaybacks(frame, playbacks, 2, 10.0f, true);
    PlaybackEngine& top = fadingPlayback(frame, playbacks + 1, 2, 10.0f);
    for (int c = 1; c <= m.totalChannels; ++c) {
        top.claimMaskChannel(c);
        for (int j = 1; j <= 2; ++j) top.state.stepValues(c, j) = 128;
    }
    top.cmdGo_Click();
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    tick.fire();
    tick.fire();
    const std::string desk = "U=" + std::to_string(universes) + " P=" + std::to_string(playbacks);
    const double playing = baseTickSeconds(tick, "playing " + desk);
    // A release long enough that no run of the benchmark sees its end.
    top.state.fadeFromCurrentScene = true;
    top.state.fadeFromCurrentFadeDownTime = 1e6f;
    frame.fadeOutSequence(playbacks + 1);
    tick.fire();
    if (held) {
        frame.setPause(playbacks + 1, false);
        tick.fire();
        frame.setPause(playbacks + 1, false);
        tick.fire();
    }
    double perTick = 0;
    countedTicks(std::string(held ? "held release " : "release ") + desk, [&] {
        perTick = timePerIteration(state, [&] { tick.fire(); });
        return int64_t(state.iterations());
    });
    if (playing > 0 && state.iterations() > 0) state.counters["vsPlaying"] = perTick / playing;
}


// Recording the live levels into a step and mixing the colours of the
// colour fixtures a playback owns, over 64 universes with 10 playbacks:
// every 3 channels one RGB fixture. Reported like the tick, as a share of a
// 25 ms period for the work of all playbacks.
void recordAndMixColours(benchmark::State& state) {
    const int universes = 64, playbacks = 10;
    TestShell t;
    ChannelModel& m = shell().state;
    m.resize(512 * universes);
    patchRgbFixtures(m);
    const char* roles[] = {"red", "green", "blue"};
    for (int c = 1; c <= m.totalChannels; ++c) {
        m.channelType[c] = QString::fromLatin1(roles[(c - 1) % 3]);
        m.channelOutput[size_t(c)] = c % 256;
    }
    PlaybackFrame& frame = playbackFrame();
    std::vector<PlaybackEngine*> engines;
    for (int p = 1; p <= playbacks; ++p) {
        frame.clkAddPlaybackControl(p, false, true, false);
        PlaybackEngine& e = *frame.playback(p);
        e.ensureChannelCapacity();
        int32_t n = 2;
        e.setMaxSequenceSteps(n);
        e.state.currentStep = 1;
        engines.push_back(&e);
    }
    for (int c = 1; c <= m.totalChannels; ++c) m.channelOwner[size_t(c)] = int16_t(1 + (c - 1) / 3 % playbacks);
    timePerIteration(state, [&] {
        for (PlaybackEngine* e : engines) {
            e->updateCurrentSceneValues();
            e->updateColorMixers();
        }
    });
}

// The same-work tick at 64 universes and 10 playbacks on a patch of RGB
// fixtures (one every 3 channels) whose pan-like first channel has fine
// channels every 9th fixture: the colour and fine passes of each playback
// visit only its own fixtures (fewer 1) or every fixture of the show
// (fewer 0), in the same run.
void tickWithColourFixtures(benchmark::State& state) {
    const int universes = 64, playbacks = 10;
    const bool fewer = state.range(0) != 0;
    TestShell t;
    PlaybackFrame& frame = fadingDesk(universes);
    ChannelModel& m = shell().state;
    patchRgbFixtures(m);
    for (int f = 9; f <= m.fixtureCount; f += 9) {
        m.fixturePanChannel[size_t(f)] = m.fixtureTiltChannel[size_t(f)] = int16_t(3 * f - 2);
        m.fixturePanFineChannel[size_t(f)] = m.fixtureTiltFineChannel[size_t(f)] = int16_t(3 * f - 1);
    }
    blockPlaybacks(frame, playbacks, 2, 10.0f, true, fewer);
    auto& tick = static_cast<FakeTickTimer&>(frame.HiResTimer1());
    tick.fire();
    tick.fire();
    timePerIteration(state, [&] { tick.fire(); });
}

} // namespace

BENCHMARK(recordAndMixColours)->Unit(benchmark::kMicrosecond);

BENCHMARK(tickWithFadingPlaybacks)
    ->ArgNames({"U", "P", "steps", "fadeMs"})
    ->Args({1, 1, 2, 10000})
    ->Args({16, 8, 2, 10000})
    ->Args({64, 10, 2, 10000})
    ->Args({64, 10, 100, 10000})
    ->Args({64, 10, 100, 25})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(tickDuringARelease)
    ->ArgNames({"U", "P", "held"})
    ->ArgsProduct({{64}, {10, 100}, {0, 1}})
    ->Args({1, 1, 0})
    ->Args({16, 8, 0})
    ->Args({64, 0, 0})
    ->Args({64, 0, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(tickUnderABlackout)
    ->ArgNames({"U", "P"})
    ->Args({1, 100})
    ->Args({16, 8})
    ->Args({16, 100})
    ->Args({64, 10})
    ->Args({64, 100})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(tickWithColourFixtures)->ArgNames({"fewer"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK(tickWithSameWork)
    ->ArgNames({"U", "P", "steps", "fadeMs", "moving", "dimmerPct"})
    ->Args({1, 1, 2, 10000, 1, 100})
    ->Args({16, 8, 2, 10000, 1, 100})
    ->Args({16, 40, 2, 10000, 1, 100})
    ->Args({16, 100, 2, 10000, 1, 100})
    ->Args({64, 10, 2, 10000, 1, 100})
    ->Args({64, 100, 2, 10000, 1, 100})
    ->Args({64, 10, 2, 10000, 0, 100})
    ->Args({64, 10, 100, 10000, 1, 100})
    ->Args({64, 10, 100, 25, 1, 100})
    ->Args({64, 10, 2, 10000, 1, 50})
    ->Args({64, 10, 2, 10000, 0, 50})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
