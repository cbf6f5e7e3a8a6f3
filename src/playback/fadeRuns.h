#pragma once
// The refresh tick's fade step over one run of a playback's moving channels:
// consecutive channels of one universe page, so every table the step reads
// and writes is read in order and the step works on eight channels at once.
// The arithmetic is that of one channel at a time, bit for bit: a level
// takes its gain in 32-bit float, is truncated, and an intensity channel's
// output is the level times the intensity factor in double, rounded half to
// even and held within 0..255.

#include <climits>
#include <cstddef>
#include <algorithm>
#include <cstdint>

namespace fadeRuns {

// What a run's lane is: not a moving channel (a gap kept so the run stays
// consecutive), a falling one or a rising one. The tick moves the lanes
// whose bit is in `moving`.
enum Kind : uint8_t { gap = 0, falling = 1, rising = 2 };

// What is the same for every run of one playback in one tick.
struct Tick {
    int16_t me = 0;         // the playback's number: only channels it owns are written
    uint8_t moving = 0;     // the kinds whose levels move this tick
    bool fadingOut = false; // a fade-out writes levels unscaled, intensity and fade-out channels only
    double factor = 1;      // the intensity factor
    // Where an intensity channel's level is written, below this (from -1
    // on; any other channel's below 256): fadeGuardTop.
    float intensityTop = 256.0f;
};

// The channel model's tables a run reads and writes, from one channel on:
// `at(c)` gives them from channel c.
struct ChannelTables {
    const uint8_t* held = nullptr; // channelHold
    const uint8_t* touched = nullptr;
    const int16_t* owner = nullptr;
    const uint8_t* intensity = nullptr;
    int32_t* out = nullptr; // channelOutput
    ChannelTables at(size_t c) const { return {held + c, touched + c, owner + c, intensity + c, out + c}; }
};

// One run: `count` lanes for channels first .. first + count - 1. The lane
// tables (step, kind) start at the run's first lane; its levels, fade-out
// flags and channel tables at its first channel.
struct Run {
    int32_t count = 0;
    const float* step = nullptr;      // what the level gains per tick (a fall is negative)
    const uint8_t* kind = nullptr;    // Kind
    float* level = nullptr;           // the levels, written in place
    const uint8_t* fadeOut = nullptr; // fadeOutChannels
    ChannelTables channels;
};

// The tables every run of one playback's tick shares: the lane tables
// (step, kind) from the first run's first lane on, each run's lanes right
// after those of the run before, and the channel tables from channel 0.
struct Tables {
    const float* step = nullptr;
    const uint8_t* kind = nullptr;
    ChannelTables channels;
};

// One run as a playback keeps it between ticks: its channels, and where the
// level and fade-out flag of its first channel lie (their tables are kept in
// pages, so a run has a place of its own in them).
struct Span {
    int32_t first = 0; // channel
    int32_t count = 0; // lanes
    float* level = nullptr;
    const uint8_t* fadeOut = nullptr;
};

// No lane left its range (-1..256; an intensity channel's -1..intensityTop).
inline constexpr int32_t noExit = INT32_MAX;

// Moves the lanes of each of `count` runs of the kinds the tick moves, in
// channel order up to (not including) channel `limit`, unless held or
// touched: the level takes its step and, within its range, an owned
// channel's output follows. The first level that leaves it ends the call: it is
// kept, its output is not written, no lane after it moves, and its channel
// is the answer (the step's increments are to be computed again before the
// channels after it move); noExit when none left. One call takes all the
// runs of a playback's tick, so what depends only on the tick (the
// processor's variant, the kind of factor) is settled once for them, and
// the runs are read as the playback keeps them, with nothing laid out for
// the call.
int32_t advance(const Tick& tick, const Tables& tables, const Span* runs, int32_t count, int32_t limit = noExit);
// One run from channel 0: the lane whose level left its range, or noExit.
inline int32_t advance(const Tick& tick, const Run& run) {
    const Tables tables{run.step, run.kind, run.channels};
    const Span span{0, run.count, run.level, run.fadeOut};
    return advance(tick, tables, &span, 1);
}

// One run of consecutive channels whose levels do not move, with what each
// writes: `plain` unscaled, `scaled` intensity-scaled, both within 0..255.
// The channel tables start at the run's first channel.
struct SettledRun {
    int32_t count = 0;
    const int32_t* plain = nullptr;
    const int32_t* scaled = nullptr;
    ChannelTables channels;
};

// Outside a fade-out: every owned channel of the run that is neither held
// nor touched outputs its scaled level if it is an intensity channel, else
// its plain one.
void writeSettled(int16_t me, const SettledRun& run);

// ---- A release's look-up of what stands beneath it, and its follow ---------

// What a playback beneath a release answers for `count` consecutive channels
// of one universe (PlaybackEngine::LevelWriter::answerUnanswered), every
// table taken from the run's first channel: where the playback claimed the
// channel and the table holds no answer yet (below 0), 0 where its blackout
// covers it, else its level (0 where not a number or infinite, else held
// within 0..255, an intensity channel's within 0..intensityLevelTop of the
// factor: a level above full it brings back to full), its target instead where the channel fades and that
// direction's fade is over, and an intensity channel's times the factor,
// rounded half to even, within 0..255.
struct BeneathRun {
    int32_t count = 0;
    const uint8_t* claim = nullptr;     // claimed where it holds `claimed`
    const float* level = nullptr;       // the playback's levels
    const uint8_t* covered = nullptr;   // its blackout's channels, or null: none
    const uint8_t* fades = nullptr;     // channelFades
    const uint8_t* intensity = nullptr; // channelIsIntensity
    const uint8_t* start = nullptr;     // the fade's one-byte rows, or null: the levels alone
    const uint8_t* target = nullptr;
    int32_t* table = nullptr; // the answers
};
// What is the same for every run of one playback.
struct BeneathTick {
    uint8_t claimed = 0;
    bool upSettled = false, downSettled = false;
    double factor = 1;
};
void answerBeneath(const BeneathTick& tick, const BeneathRun& run);

// A release's channels over `count` consecutive channels of one universe
// (PlaybackEngine::followWhatPlaysBeneath), each moving from the look the
// release started from toward what stands beneath it: `beneath` (below 0:
// nothing, toward 0, or left where it stands where `staysAlone`) by the
// share of its direction's time gone, in double; the level is kept as a
// float, and an owned channel outputs it truncated, within 0..255. A held or
// touched channel is left alone. The channel tables and `from`, `level`
// start at the run's first channel, `beneath` and `staysAlone` at its lane.
// The widest gap the followed channels have left to close, each direction:
// from where a channel's level stands (its float, truncated, within 0..255)
// up or down to what stands beneath it; taken only where asked for.
struct FollowGaps {
    int32_t rise = 0, fall = 0;
    // Widened by gaps left to close, up and down.
    void widen(int32_t riseGap, int32_t fallGap) {
        rise = std::max(rise, riseGap);
        fall = std::max(fall, fallGap);
    }
    // Widened by a channel that stands at `stands` and follows `to`.
    void widenTo(int32_t stands, int32_t to) { widen(to - stands, stands - to); }
};
struct FollowRun {
    int32_t count = 0;
    const uint8_t* from = nullptr; // one-byte levels of the look it started from
    const int32_t* beneath = nullptr;
    const uint8_t* staysAlone = nullptr;
    float* level = nullptr;
    ChannelTables channels;
    FollowGaps* gaps = nullptr; // widened with this run's gaps, when given
};
void followBeneath(int16_t me, double up, double down, const FollowRun& run);

// The same look-up and follow as a processor without 256-bit vectors takes
// them (the two above go there on such a processor), eight channels at a
// time in the vectors every x86-64 processor has; the tests hold both roads
// to the rule for one channel on any processor.
namespace portable {
void answerBeneath(const BeneathTick& tick, const BeneathRun& run);
void followBeneath(int16_t me, double up, double down, const FollowRun& run);
} // namespace portable

// out[i] = table[channels[i]] for channels 1..; -1 for a channel below 1.
// The table covers every channel asked about.
void gatherBeneath(const int32_t* table, const int32_t* channels, size_t count, int32_t* out);
// The highest of `count` channels, 0 when none is above 0.
int32_t highestChannel(const int32_t* channels, size_t count);

} // namespace fadeRuns
