#include "playback/fadeRuns.h"

#include "playback/playbackEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fadeRuns {
namespace {

// One lane, stepped as the tick steps a single channel; the vector loop
// below gives the same levels and outputs for eight at a time.
[[gnu::always_inline]] inline bool moveOne(const Tick& t, const Run& r, int32_t i) {
    const ChannelTables& ch = r.channels;
    if (!(r.kind[i] & t.moving) || (ch.held[i] | ch.touched[i])) return false;
    const float reached = r.level[i] + r.step[i];
    r.level[i] = reached;
    // A level past either end, or one that is not a number (a broken step
    // time), ends the lane's fade: no such value is ever cast to a level.
    if (!(reached > -1.0f && reached < 256.0f)) return true;
    if (ch.owner[i] != t.me) return false;
    // Inside -1..256 the cast truncates as roundDown does.
    const int32_t whole = int32_t(reached);
    if (!t.fadingOut) ch.out[i] = clampLevel(ch.intensity[i] ? roundHalfEven(double(whole) * t.factor) : whole);
    else if (ch.intensity[i] || r.fadeOut[i]) ch.out[i] = clampLevel(whole);
    return false;
}

// The lanes one at a time, up to the first whose level leaves -1..256 (its
// index; -1 when none does).
int32_t moveEach(const Tick& t, const Run& r, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i)
        if (moveOne(t, r, i)) return i;
    return -1;
}

// Eight lanes in one vector; a comparison gives a lane all ones where true.
// The helpers that pass vectors are all inlined into one function, so the
// note that such passing differs between targets concerns no call here.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));
typedef uint8_t B8 __attribute__((vector_size(8)));
typedef int16_t H8 __attribute__((vector_size(16)));

template <typename V, typename T> [[gnu::always_inline]] inline V load(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V, typename T> [[gnu::always_inline]] inline void store(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}
[[gnu::always_inline]] inline I8 pick(I8 mask, I8 yes, I8 no) { return (yes & mask) | (no & ~mask); }
// Whether any lane of `v` is set. The fade step's loop asks this of every
// vector; where the processor has 256-bit vectors one test of the whole
// vector answers it, where the portable form below is folded into a general
// register in four more instructions, a tenth of the loop's.
template <bool avx2> [[gnu::always_inline]] inline bool anyLane(I8 v) {
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    // Only GCC's x86 build makes the 256-bit variant (below); clang checks
    // the operand against the plain target even where it is never built.
    if constexpr (avx2) {
        bool any;
        asm("vptest %1, %1" : "=@ccnz"(any) : "x"(v));
        return any;
    }
#endif
    // Folded in registers: the two halves, then the two 64-bit words.
    typedef int32_t H4 __attribute__((vector_size(16)));
    typedef uint64_t W2 __attribute__((vector_size(16)));
    const H4 half = __builtin_shufflevector(v, v, 0, 1, 2, 3) | __builtin_shufflevector(v, v, 4, 5, 6, 7);
    const W2 words = W2(half);
    return (words[0] | words[1]) != 0;
}
[[gnu::always_inline]] inline I8 maskOf(B8 bytes) {
    return __builtin_convertvector(bytes != 0, I8);
}

// Half to even: adding and taking away 1.5 x 2^52 rounds in the default
// mode, as roundHalfEven does for one value; exact for a level (0..255)
// times a factor below 2^23, whose product double holds exactly.
[[gnu::always_inline]] inline I4 roundedTimes(I4 whole, D4 factor) {
    const D4 shifter = D4{} + 6755399441055744.0;
    const D4 product = __builtin_convertvector(whole, D4) * factor;
    return __builtin_convertvector((product + shifter) - shifter, I4);
}

// A factor between 0 and 1 is exactly mult / 2^shift; with mult small
// enough that a level times it fits in 32 bits, the intensity output is that
// product shifted right and rounded half to even in whole numbers, exactly
// what the product in double rounds to (and within 0..255). False for any
// other factor.
struct Fraction {
    uint32_t mult = 0;
    int32_t shift = 0;
};
bool asFraction(double factor, Fraction& f) {
    if (!(factor > 0.0 && factor < 1.0)) return false;
    int exponent = 0;
    uint64_t mult = uint64_t(std::ldexp(std::frexp(factor, &exponent), 53));
    int32_t shift = 53 - exponent;
    const int32_t zeros = std::min(int32_t(__builtin_ctzll(mult)), shift);
    mult >>= zeros;
    shift -= zeros;
    if (shift < 1 || shift > 31 || mult > 0xFFFFFFFFu / 255) return false;
    f = {uint32_t(mult), shift};
    return true;
}

typedef uint32_t U8 __attribute__((vector_size(32)));

// unitFactor: the factor is 1 (grand master and dimmer at full, as a show
// mostly runs), which leaves every level of 0..255 as it is. fraction: the
// factor is `fraction` (asFraction). avx2: built for processors with 256-bit
// vectors.
template <bool avx2, bool fadingOut, bool unitFactor, bool fraction = false>
[[gnu::always_inline]] inline int32_t moveVectors(const Tick& t, const Run& run, Fraction frac = {}) {
    // Copies the stores below cannot reach, so the pointers stay in
    // registers: each taken on its own, not as a copy of the whole run,
    // which the compiler would keep in memory and read back.
    const int32_t n = run.count;
    const float* const step = run.step;
    const uint8_t* const kind = run.kind;
    float* const levels = run.level;
    const uint8_t* const held = run.channels.held;
    const uint8_t* const touched = run.channels.touched;
    const int16_t* const owner = run.channels.owner;
    const uint8_t* const intensity = run.channels.intensity;
    const uint8_t* const fadeOut = run.fadeOut;
    int32_t* const out = run.channels.out;
    const B8 moving = B8{} + t.moving;
    const H8 me = H8{} + t.me;
    const D4 factor = D4{} + t.factor;
    const I8 zero = {}, top = I8{} + 255;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const B8 blocked = load<B8>(held + i) | load<B8>(touched + i);
        const I8 act = __builtin_convertvector(((load<B8>(kind + i) & moving) != 0) & (blocked == 0), I8);
        const F8 level = load<F8>(levels + i);
        const F8 reached = level + load<F8>(step + i);
        // Past either end, or not a number (no comparison holds for it): the
        // lane's fade ends and its output is not written, and no lane after
        // it moves; the lanes of this vector go one at a time up to it.
        const I8 away = act & ~((reached > -1.0f) & (reached < 256.0f));
        if (anyLane<avx2>(away)) [[unlikely]]
            return moveEach(t, run, i, n);
        store(levels + i, pick(act, I8(reached), I8(level)));
        // Inside -1..256 the truncation is 0..255: no clamp needed. Lanes
        // outside it convert to anything, and are not written.
        const I8 whole = __builtin_convertvector(reached, I8);
        I8 write = act & __builtin_convertvector(load<H8>(owner + i) == me, I8);
        I8 value;
        if constexpr (fadingOut) {
            write &= maskOf(load<B8>(intensity + i) | load<B8>(fadeOut + i));
            value = whole;
        } else if constexpr (unitFactor) {
            value = whole;
        } else if constexpr (fraction) {
            // Lanes not written may hold any whole; unsigned products wrap harmlessly.
            const U8 product = U8(whole) * frac.mult;
            const U8 below = product & ((1u << frac.shift) - 1u), half = U8{} + (1u << (frac.shift - 1));
            const U8 quotient = product >> frac.shift;
            const I8 up = (below > half) | ((below == half) & ((quotient & 1u) != 0u));
            value = pick(maskOf(load<B8>(intensity + i)), I8(quotient) - up, whole);
        } else {
            const I4 low = roundedTimes(__builtin_shufflevector(whole, whole, 0, 1, 2, 3), factor);
            const I4 high = roundedTimes(__builtin_shufflevector(whole, whole, 4, 5, 6, 7), factor);
            I8 scaled = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
            scaled = pick(scaled < zero, zero, scaled);
            scaled = pick(scaled > top, top, scaled);
            value = pick(maskOf(load<B8>(intensity + i)), scaled, whole);
        }
        store(out + i, pick(write, value, load<I8>(out + i)));
    }
    return i < n ? moveEach(t, run, i, n) : -1;
}

[[gnu::always_inline]] inline void writeSettledOne(int16_t me, const SettledRun& r, int32_t i) {
    const ChannelTables& ch = r.channels;
    if ((ch.held[i] | ch.touched[i]) || ch.owner[i] != me) return;
    ch.out[i] = ch.intensity[i] ? r.scaled[i] : r.plain[i];
}

} // namespace

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
void writeSettled(int16_t me, const SettledRun& r) {
    const H8 mine = H8{} + me;
    const ChannelTables& ch = r.channels;
    int32_t i = 0;
    for (; i + 8 <= r.count; i += 8) {
        const B8 blocked = load<B8>(ch.held + i) | load<B8>(ch.touched + i);
        const I8 write = __builtin_convertvector(blocked == 0, I8) &
                         __builtin_convertvector(load<H8>(ch.owner + i) == mine, I8);
        const I8 value = pick(maskOf(load<B8>(ch.intensity + i)), load<I8>(r.scaled + i), load<I8>(r.plain + i));
        store(ch.out + i, pick(write, value, load<I8>(ch.out + i)));
    }
    for (; i < r.count; ++i) writeSettledOne(me, r, i);
}

namespace {

template <bool avx2>
[[gnu::always_inline]] inline int32_t advanceOn(const Tick& tick, const Tables& tables, const Span* runs,
                                                int32_t count, int32_t limit) {
    auto each = [&](auto&& move) {
        // The runs' lanes follow each other in the lane tables.
        const float* step = tables.step;
        const uint8_t* kind = tables.kind;
        for (int32_t k = 0; k < count; ++k) {
            const Span& s = runs[k];
            if (s.first >= limit) break;
            const size_t c = size_t(s.first);
            const Run run{std::min(s.count, limit - s.first), step, kind, s.level, s.fadeOut, tables.channels.at(c)};
            const int32_t away = move(run);
            if (away >= 0) return s.first + away;
            step += s.count;
            kind += s.count;
        }
        return noExit;
    };
    // Beyond 2^23 the product of a level and the factor may not be exact in
    // double; the single lanes then round as roundHalfEven does.
    if (!(std::fabs(tick.factor) < 8388608.0))
        return each([&](const Run& r) { return moveEach(tick, r, 0, r.count); });
    if (tick.fadingOut) return each([&](const Run& r) { return moveVectors<avx2, true, false>(tick, r); });
    if (tick.factor == 1.0) return each([&](const Run& r) { return moveVectors<avx2, false, true>(tick, r); });
    Fraction fraction;
    if (asFraction(tick.factor, fraction))
        return each([&](const Run& r) { return moveVectors<avx2, false, false, true>(tick, r, fraction); });
    return each([&](const Run& r) { return moveVectors<avx2, false, false>(tick, r); });
}

} // namespace

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
// Built twice, for processors with and without 256-bit vectors; each call
// takes the one the processor has.
namespace {
[[gnu::target("avx2")]] int32_t advanceAvx2(const Tick& tick, const Tables& tables, const Span* runs, int32_t count,
                                            int32_t limit) {
    return advanceOn<true>(tick, tables, runs, count, limit);
}
int32_t advancePlain(const Tick& tick, const Tables& tables, const Span* runs, int32_t count, int32_t limit) {
    return advanceOn<false>(tick, tables, runs, count, limit);
}
} // namespace

int32_t advance(const Tick& tick, const Tables& tables, const Span* runs, int32_t count, int32_t limit) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? advanceAvx2(tick, tables, runs, count, limit) : advancePlain(tick, tables, runs, count, limit);
}
#else
int32_t advance(const Tick& tick, const Tables& tables, const Span* runs, int32_t count, int32_t limit) {
    return advanceOn<false>(tick, tables, runs, count, limit);
}
#endif

} // namespace fadeRuns
