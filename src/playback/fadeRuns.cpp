#include "playback/fadeRuns.h"

#include "playback/playbackEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // An intensity channel scaled by a factor below 1 reaches up to where
    // the factor brings it back to full.
    const float top = ch.intensity[i] && !t.fadingOut ? t.intensityTop : 256.0f;
    if (!(reached > -1.0f && reached < top)) return true;
    if (ch.owner[i] != t.me) return false;
    // Inside the range the cast truncates as roundDown does.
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
// other factor. A level above 255 (an intensity channel's, up to 255 /
// factor) may take the product past 32 bits: up to `widest` it does not.
struct Fraction {
    uint32_t mult = 0;
    int32_t shift = 0;
    int32_t widest = 0;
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
    f = {uint32_t(mult), shift, int32_t(std::min<uint64_t>(0xFFFFFFFFu / mult, INT32_MAX))};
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
    // Where a lane's level is written: below 256, an intensity channel's
    // (scaled by a factor below 1) below the tick's intensityTop.
    constexpr bool scaledTop = !fadingOut && !unitFactor;
    const I8 plainTop = I8(F8{} + 256.0f), intensityTop = I8(F8{} + t.intensityTop);
    // A fraction's product may pass 32 bits only where a level may lie
    // above `widest`.
    const bool mayWiden = fraction && float(frac.widest) + 1.0f < t.intensityTop;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const B8 blocked = load<B8>(held + i) | load<B8>(touched + i);
        const I8 act = __builtin_convertvector(((load<B8>(kind + i) & moving) != 0) & (blocked == 0), I8);
        const F8 level = load<F8>(levels + i);
        const F8 reached = level + load<F8>(step + i);
        F8 ceiling = F8{} + 256.0f;
        if constexpr (scaledTop) ceiling = F8(pick(maskOf(load<B8>(intensity + i)), intensityTop, plainTop));
        // Past either end, or not a number (no comparison holds for it): the
        // lane's fade ends and its output is not written, and no lane after
        // it moves; the lanes of this vector go one at a time up to it.
        const I8 away = act & ~((reached > -1.0f) & (reached < ceiling));
        if (anyLane<avx2>(away)) [[unlikely]]
            return moveEach(t, run, i, n);
        // Inside the range the truncation is 0..255, an intensity channel's
        // 0..255 / factor: no clamp needed. Lanes outside it convert to
        // anything, and are not written.
        const I8 whole = __builtin_convertvector(reached, I8);
        if constexpr (fraction) {
            // A level whose product would pass 32 bits: this vector's lanes
            // one at a time (none leaves its range: they move as above).
            if (mayWiden && anyLane<avx2>(act & (whole > frac.widest))) [[unlikely]] {
                moveEach(t, run, i, i + 8);
                continue;
            }
        }
        store(levels + i, pick(act, I8(reached), I8(level)));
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
    if (tick.factor == 1.0 && !(tick.intensityTop > 256.0f))
        return each([&](const Run& r) { return moveVectors<avx2, false, true>(tick, r); });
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

// ---- A release's look-up and follow ------------------------------------------------

namespace {

// One channel as the playback beneath answers it; the vector loop below
// gives the same answers eight at a time.
[[gnu::always_inline]] inline void answerOne(const BeneathTick& t, const BeneathRun& r, int32_t k) {
    if (r.claim[k] != t.claimed || r.table[k] >= 0) return;
    if (r.covered && r.covered[k]) {
        r.table[k] = 0;
        return;
    }
    // An intensity channel's level above full, up to where the factor
    // brings it back to full, goes out at full, as the level writer
    // answers it.
    const float l = r.level[k];
    const float top = r.intensity[k] ? intensityLevelTop(t.factor) : 255.0f;
    int32_t whole = std::isfinite(l) ? int32_t(std::clamp(l, 0.0f, top)) : 0;
    if (r.start && r.fades[k]) {
        const int32_t from = r.start[k], to = r.target[k];
        if (from > to ? t.downSettled : t.upSettled) whole = to;
    }
    r.table[k] = clampLevel(r.intensity[k] ? roundHalfEven(double(whole) * t.factor) : whole);
}

void answerEach(const BeneathTick& t, const BeneathRun& r, int32_t from) {
    for (int32_t i = from; i < r.count; ++i) answerOne(t, r, i);
}

// One channel of the follow; the vector loop below gives the same levels
// and outputs eight at a time.
[[gnu::always_inline]] inline void followOne(int16_t me, double up, double down, const FollowRun& r, int32_t i) {
    const ChannelTables& ch = r.channels;
    if (ch.held[i] | ch.touched[i]) return;
    int32_t to = r.beneath[i];
    if (to < 0) {
        if (r.staysAlone[i]) return;
        to = 0;
    }
    const double from = double(int32_t(r.from[i]));
    const bool rising = double(to) > from;
    const double level = from + (double(to) - from) * (rising ? up : down);
    r.level[i] = float(level);
    // Written as kept: what the release gives (B/O off, a release above it,
    // the hand-back) is read from the kept level, and the double's level
    // truncated apart from it (44.999... where 45 is kept) sent a level off.
    if (ch.owner[i] == me) ch.out[i] = clampLevel(int32_t(r.level[i]));
    if (r.gaps) r.gaps->widenTo(clampLevel(int32_t(r.level[i])), to);
}

void followEach(int16_t me, double up, double down, const FollowRun& r, int32_t from) {
    for (int32_t i = from; i < r.count; ++i) followOne(me, up, down, r, i);
}

#if defined(__SSE2__)
#define VARNEL_RELEASE_SSE2 1
// The look-up and the follow in the 128-bit vectors every x86-64 processor
// has, four channels at a time (two in double), for those without 256-bit
// ones: the same answers, levels and outputs as one channel at a time.

// Eight one-byte values as two vectors of four 32-bit lanes.
[[gnu::always_inline]] inline void widen8(const uint8_t* p, __m128i& low, __m128i& high) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    low = _mm_unpacklo_epi16(words, zero);
    high = _mm_unpackhi_epi16(words, zero);
}
[[gnu::always_inline]] inline __m128i choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
[[gnu::always_inline]] inline __m128d choose(__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}
// All ones where the flag (a 32-bit lane of 0 or 1) is set.
[[gnu::always_inline]] inline __m128i setLanes(__m128i flags) {
    return _mm_xor_si128(_mm_cmpeq_epi32(flags, _mm_setzero_si128()), _mm_set1_epi32(-1));
}
[[gnu::always_inline]] inline __m128i lowDoubleMask(__m128i lanes) { return _mm_shuffle_epi32(lanes, 0x50); }
[[gnu::always_inline]] inline __m128i highDoubleMask(__m128i lanes) { return _mm_shuffle_epi32(lanes, 0xFA); }
[[gnu::always_inline]] inline __m128d lowDoubles(__m128i v) { return _mm_cvtepi32_pd(v); }
[[gnu::always_inline]] inline __m128d highDoubles(__m128i v) { return _mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)); }
// Four whole numbers from two pairs of doubles, truncated.
[[gnu::always_inline]] inline __m128i wholes(__m128d low, __m128d high) {
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}
// Half to even as roundHalfEven does, of four levels times the factor (exact in double).
[[gnu::always_inline]] inline __m128i roundedTimes4(__m128i whole, __m128d factor) {
    const __m128d shifter = _mm_set1_pd(6755399441055744.0);
    auto rounded = [&](__m128d v) { return _mm_sub_pd(_mm_add_pd(_mm_mul_pd(v, factor), shifter), shifter); };
    return wholes(rounded(lowDoubles(whole)), rounded(highDoubles(whole)));
}
[[gnu::always_inline]] inline __m128i within(__m128i v, __m128i lowest, __m128i highest) {
    v = choose(_mm_cmpgt_epi32(lowest, v), lowest, v);
    return choose(_mm_cmpgt_epi32(v, highest), highest, v);
}

template <bool unitFactor> void answerSse2(const BeneathTick& t, const BeneathRun& r) {
    const int32_t n = r.count;
    const uint8_t* const claim = r.claim;
    const float* const levels = r.level;
    const uint8_t* const covered = r.covered;
    const uint8_t* const fades = r.fades;
    const uint8_t* const intensity = r.intensity;
    const uint8_t* const start = r.start;
    const uint8_t* const target = r.target;
    int32_t* const table = r.table;
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(255);
    const __m128i claimed = _mm_set1_epi32(t.claimed);
    const __m128i upSettled = _mm_set1_epi32(t.upSettled ? -1 : 0), downSettled = _mm_set1_epi32(t.downSettled ? -1 : 0);
    const __m128 floor = _mm_setzero_ps(), full = _mm_set1_ps(255.0f);
    const __m128 intensityTop = _mm_set1_ps(intensityLevelTop(t.factor));
    const __m128d factor = _mm_set1_pd(t.factor);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i claims[2], froms[2], tos[2], fading[2], intense[2], cover[2];
        widen8(claim + i, claims[0], claims[1]);
        __m128i* const cells = reinterpret_cast<__m128i*>(table + i);
        const __m128i prior[2] = {_mm_loadu_si128(cells), _mm_loadu_si128(cells + 1)};
        const __m128i act[2] = {_mm_and_si128(_mm_cmpeq_epi32(claims[0], claimed), _mm_cmpgt_epi32(zero, prior[0])),
                                _mm_and_si128(_mm_cmpeq_epi32(claims[1], claimed), _mm_cmpgt_epi32(zero, prior[1]))};
        if (_mm_movemask_epi8(_mm_or_si128(act[0], act[1])) == 0) continue;
        if (start) {
            widen8(start + i, froms[0], froms[1]);
            widen8(target + i, tos[0], tos[1]);
            widen8(fades + i, fading[0], fading[1]);
        }
        if constexpr (!unitFactor) widen8(intensity + i, intense[0], intense[1]);
        if (covered) widen8(covered + i, cover[0], cover[1]);
        for (int half = 0; half < 2; ++half) {
            const __m128 l = _mm_loadu_ps(levels + i + 4 * half);
            // Infinite or not a number: l - l is not 0, and the answer is 0.
            // Elsewhere held within 0..255 (an intensity channel's within
            // 0..intensityLevelTop) as std::clamp holds it.
            __m128 ceiling = full;
            if constexpr (!unitFactor)
                ceiling = _mm_castsi128_ps(
                    choose(setLanes(intense[half]), _mm_castps_si128(intensityTop), _mm_castps_si128(full)));
            const __m128i finite = _mm_castps_si128(_mm_cmpeq_ps(_mm_sub_ps(l, l), floor));
            __m128i whole = _mm_and_si128(finite, _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(l, floor), ceiling)));
            if (start) {
                const __m128i direction = choose(_mm_cmpgt_epi32(froms[half], tos[half]), downSettled, upSettled);
                whole = choose(_mm_and_si128(setLanes(fading[half]), direction), tos[half], whole);
            }
            __m128i value = whole; // at a factor of 1, 0..255, as it leaves it
            if constexpr (!unitFactor)
                value = choose(setLanes(intense[half]), within(roundedTimes4(whole, factor), zero, top), whole);
            if (covered) value = _mm_andnot_si128(setLanes(cover[half]), value);
            _mm_storeu_si128(cells + half, choose(act[half], value, prior[half]));
        }
    }
    answerEach(t, r, i);
}

template <bool gaps> void followSse2(int16_t me, double up, double down, const FollowRun& r) {
    const int32_t n = r.count;
    const uint8_t* const heldFlags = r.channels.held;
    const uint8_t* const touched = r.channels.touched;
    const int16_t* const owner = r.channels.owner;
    int32_t* const outs = r.channels.out;
    const uint8_t* const fromCells = r.from;
    const int32_t* const beneath = r.beneath;
    const uint8_t* const staysAlone = r.staysAlone;
    float* const levelCells = r.level;
    const __m128i zero = _mm_setzero_si128();
    const __m128i mine = _mm_set1_epi16(me);
    const __m128d upShare = _mm_set1_pd(up), downShare = _mm_set1_pd(down);
    __m128i widestRise = zero, widestFall = zero;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i blocked[2], stays[2], froms[2];
        const __m128i blockedBytes =
            _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(heldFlags + i)),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(touched + i)));
        const __m128i blockedWords = _mm_unpacklo_epi8(blockedBytes, zero);
        blocked[0] = _mm_unpacklo_epi16(blockedWords, zero);
        blocked[1] = _mm_unpackhi_epi16(blockedWords, zero);
        widen8(staysAlone + i, stays[0], stays[1]);
        widen8(fromCells + i, froms[0], froms[1]);
        const __m128i ownedWords = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(owner + i)), mine);
        const __m128i owned[2] = {_mm_unpacklo_epi16(ownedWords, ownedWords), _mm_unpackhi_epi16(ownedWords, ownedWords)};
        for (int half = 0; half < 2; ++half) {
            const int32_t at = i + 4 * half;
            __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(beneath + at));
            const __m128i nothing = _mm_cmpgt_epi32(zero, to);
            to = _mm_andnot_si128(nothing, to);
            const __m128i act = _mm_andnot_si128(_mm_or_si128(setLanes(blocked[half]), _mm_and_si128(nothing, setLanes(stays[half]))),
                                                 _mm_set1_epi32(-1));
            const __m128i from = froms[half];
            const __m128i rising = _mm_cmpgt_epi32(to, from);
            const __m128i difference = _mm_sub_epi32(to, from);
            // As followOne: from + (to - from) x the share of the direction
            // taken, in double, kept as a float and written as kept. It lies
            // between two levels of 0..255, so its truncation needs no clamp.
            const __m128d low = _mm_add_pd(
                lowDoubles(from), _mm_mul_pd(lowDoubles(difference),
                                             choose(_mm_castsi128_pd(lowDoubleMask(rising)), upShare, downShare)));
            const __m128d high = _mm_add_pd(
                highDoubles(from), _mm_mul_pd(highDoubles(difference),
                                              choose(_mm_castsi128_pd(highDoubleMask(rising)), upShare, downShare)));
            const __m128 level = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            float* const levels = levelCells + at;
            _mm_storeu_ps(levels, _mm_castsi128_ps(choose(act, _mm_castps_si128(level), _mm_castps_si128(_mm_loadu_ps(levels)))));
            __m128i* const out = reinterpret_cast<__m128i*>(outs + at);
            _mm_storeu_si128(out, choose(_mm_and_si128(act, owned[half]), _mm_cvttps_epi32(level), _mm_loadu_si128(out)));
            if constexpr (gaps) {
                const __m128i stands = _mm_cvttps_epi32(level);
                const __m128i rise = _mm_and_si128(act, _mm_sub_epi32(to, stands));
                const __m128i fall = _mm_and_si128(act, _mm_sub_epi32(stands, to));
                widestRise = choose(_mm_cmpgt_epi32(rise, widestRise), rise, widestRise);
                widestFall = choose(_mm_cmpgt_epi32(fall, widestFall), fall, widestFall);
            }
        }
    }
    if constexpr (gaps) {
        alignas(16) int32_t rises[4], falls[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rises), widestRise);
        _mm_store_si128(reinterpret_cast<__m128i*>(falls), widestFall);
        for (int32_t lane = 0; lane < 4; ++lane) r.gaps->widen(rises[lane], falls[lane]);
    }
    followEach(me, up, down, r, i);
}
#endif

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VARNEL_RELEASE_AVX2 1

// Eight one-byte flags or levels as eight 32-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i widen(const uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
// All ones in the lanes where the flag is set.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i flagged(const uint8_t* p) {
    return _mm256_xor_si256(_mm256_cmpeq_epi32(widen(p), _mm256_setzero_si256()), _mm256_set1_epi32(-1));
}

// Half to even as roundHalfEven does, for four levels times the factor:
// the product is exact in double.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i roundedTimes(__m128i whole, __m256d factor) {
    const __m256d shifter = _mm256_set1_pd(6755399441055744.0);
    const __m256d product = _mm256_mul_pd(_mm256_cvtepi32_pd(whole), factor);
    return _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(product, shifter), shifter));
}

// Four lanes' levels in double, as followOne works them out: the
// difference of two levels is the same taken in whole numbers.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d followedLevel(__m128i from, __m128i to, __m128i rising,
                                                                        __m256d up, __m256d down) {
    const __m256d share = _mm256_blendv_pd(down, up, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(rising)));
    return _mm256_add_pd(_mm256_cvtepi32_pd(from),
                         _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(to, from)), share));
}

template <bool unitFactor> [[gnu::target("avx2")]] void answerAvx2(const BeneathTick& t, const BeneathRun& r) {
    // Copies the stores below cannot reach, so the pointers stay in registers.
    const int32_t n = r.count;
    const uint8_t* const claim = r.claim;
    const float* const levels = r.level;
    const uint8_t* const covered = r.covered;
    const uint8_t* const fades = r.fades;
    const uint8_t* const intensity = r.intensity;
    const uint8_t* const start = r.start;
    const uint8_t* const target = r.target;
    int32_t* const table = r.table;
    const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(255);
    const __m256i claimed = _mm256_set1_epi32(t.claimed);
    const __m256i upSettled = _mm256_set1_epi32(t.upSettled ? -1 : 0);
    const __m256i downSettled = _mm256_set1_epi32(t.downSettled ? -1 : 0);
    const __m256 floor = _mm256_setzero_ps(), full = _mm256_set1_ps(255.0f);
    const __m256 intensityTop = _mm256_set1_ps(intensityLevelTop(t.factor));
    const __m256d factor = _mm256_set1_pd(t.factor);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* const cells = reinterpret_cast<__m256i*>(table + i);
        const __m256i prior = _mm256_loadu_si256(cells);
        const __m256i act = _mm256_and_si256(_mm256_cmpeq_epi32(widen(claim + i), claimed),
                                             _mm256_cmpgt_epi32(zero, prior));
        if (_mm256_testz_si256(act, act)) continue;
        const __m256 l = _mm256_loadu_ps(levels + i);
        // Infinite or not a number: l - l is not 0, and the answer is 0.
        // Elsewhere held within 0..255 (an intensity channel's within
        // 0..intensityLevelTop) as std::clamp holds it.
        __m256 ceiling = full;
        if constexpr (!unitFactor)
            ceiling = _mm256_blendv_ps(full, intensityTop, _mm256_castsi256_ps(flagged(intensity + i)));
        const __m256i finite = _mm256_castps_si256(_mm256_cmp_ps(_mm256_sub_ps(l, l), floor, _CMP_EQ_OQ));
        const __m256 held = _mm256_min_ps(_mm256_max_ps(l, floor), ceiling);
        __m256i whole = _mm256_and_si256(finite, _mm256_cvttps_epi32(held));
        if (start) {
            const __m256i from = widen(start + i), to = widen(target + i);
            const __m256i direction = _mm256_blendv_epi8(upSettled, downSettled, _mm256_cmpgt_epi32(from, to));
            whole = _mm256_blendv_epi8(whole, to, _mm256_and_si256(flagged(fades + i), direction));
        }
        __m256i value = whole; // at a factor of 1 one-byte targets and held levels: 0..255, as it leaves them
        if constexpr (!unitFactor) {
            const __m128i low = roundedTimes(_mm256_castsi256_si128(whole), factor);
            const __m128i high = roundedTimes(_mm256_extracti128_si256(whole, 1), factor);
            const __m256i scaled = _mm256_min_epi32(_mm256_max_epi32(_mm256_set_m128i(high, low), zero), top);
            value = _mm256_blendv_epi8(whole, scaled, flagged(intensity + i));
        }
        if (covered) value = _mm256_andnot_si256(flagged(covered + i), value);
        _mm256_storeu_si256(cells, _mm256_blendv_epi8(prior, value, act));
    }
    answerEach(t, r, i);
}

template <bool gaps> [[gnu::target("avx2")]] void followAvx2(int16_t me, double up, double down, const FollowRun& r) {
    // Copies the stores below cannot reach, so the pointers stay in registers.
    const int32_t n = r.count;
    const uint8_t* const held = r.channels.held;
    const uint8_t* const touched = r.channels.touched;
    const int16_t* const owner = r.channels.owner;
    int32_t* const outs = r.channels.out;
    const uint8_t* const fromCells = r.from;
    const int32_t* const beneath = r.beneath;
    const uint8_t* const staysAlone = r.staysAlone;
    float* const levelCells = r.level;
    const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(255);
    const __m256i mine = _mm256_set1_epi32(me);
    const __m256d upShare = _mm256_set1_pd(up), downShare = _mm256_set1_pd(down);
    __m256i widestRise = zero, widestFall = zero;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i blocked8 = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(held + i)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(touched + i)));
        const __m256i open = _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(blocked8), zero);
        __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(beneath + i));
        const __m256i nothing = _mm256_cmpgt_epi32(zero, to);
        to = _mm256_andnot_si256(nothing, to);
        const __m256i act = _mm256_andnot_si256(_mm256_and_si256(nothing, flagged(staysAlone + i)), open);
        const __m256i from = widen(fromCells + i);
        const __m256i rising = _mm256_cmpgt_epi32(to, from);
        const __m256d low = followedLevel(_mm256_castsi256_si128(from), _mm256_castsi256_si128(to),
                                          _mm256_castsi256_si128(rising), upShare, downShare);
        const __m256d high = followedLevel(_mm256_extracti128_si256(from, 1), _mm256_extracti128_si256(to, 1),
                                           _mm256_extracti128_si256(rising, 1), upShare, downShare);
        float* const levels = levelCells + i;
        const __m256 level = _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
        _mm256_storeu_ps(levels, _mm256_blendv_ps(_mm256_loadu_ps(levels), level, _mm256_castsi256_ps(act)));
        // Between two levels of 0..255; held within it all the same, as clampLevel does.
        const __m256i whole = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(level), zero), top);
        const __m256i owned = _mm256_cmpeq_epi32(
            _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(owner + i))), mine);
        __m256i* const out = reinterpret_cast<__m256i*>(outs + i);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), whole, _mm256_and_si256(act, owned)));
        if constexpr (gaps) {
            // The gap each followed channel has left to close, from the
            // level kept (as a float) to what stands beneath it.
            const __m256i stands = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(level), zero), top);
            widestRise = _mm256_max_epi32(widestRise, _mm256_and_si256(act, _mm256_sub_epi32(to, stands)));
            widestFall = _mm256_max_epi32(widestFall, _mm256_and_si256(act, _mm256_sub_epi32(stands, to)));
        }
    }
    if constexpr (gaps) {
        alignas(32) int32_t rises[8], falls[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(rises), widestRise);
        _mm256_store_si256(reinterpret_cast<__m256i*>(falls), widestFall);
        for (int32_t lane = 0; lane < 8; ++lane) r.gaps->widen(rises[lane], falls[lane]);
    }
    followEach(me, up, down, r, i);
}

bool haveAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

} // namespace

void answerBeneath(const BeneathTick& t, const BeneathRun& r) {
#ifdef VARNEL_RELEASE_AVX2
    // Beyond 2^23 the product of a level and the factor may not be exact in
    // double; the channels then go one at a time.
    if (haveAvx2() && std::fabs(t.factor) < 8388608.0) {
        if (t.factor == 1.0) answerAvx2<true>(t, r);
        else answerAvx2<false>(t, r);
        return;
    }
#endif
    portable::answerBeneath(t, r);
}

void followBeneath(int16_t me, double up, double down, const FollowRun& r) {
#ifdef VARNEL_RELEASE_AVX2
    if (haveAvx2()) {
        if (r.gaps) followAvx2<true>(me, up, down, r);
        else followAvx2<false>(me, up, down, r);
        return;
    }
#endif
    portable::followBeneath(me, up, down, r);
}

namespace portable {

void answerBeneath(const BeneathTick& t, const BeneathRun& r) {
#ifdef VARNEL_RELEASE_SSE2
    // Beyond 2^23 the product of a level and the factor may not be exact in
    // double; the channels then go one at a time.
    if (std::fabs(t.factor) < 8388608.0) {
        if (t.factor == 1.0) answerSse2<true>(t, r);
        else answerSse2<false>(t, r);
        return;
    }
#endif
    answerEach(t, r, 0);
}

void followBeneath(int16_t me, double up, double down, const FollowRun& r) {
#ifdef VARNEL_RELEASE_SSE2
    if (r.gaps) followSse2<true>(me, up, down, r);
    else followSse2<false>(me, up, down, r);
#else
    followEach(me, up, down, r, 0);
#endif
}

} // namespace portable

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
void gatherBeneath(const int32_t* table, const int32_t* channels, size_t count, int32_t* out) {
    const I8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
    size_t i = 0;
    auto one = [&](size_t j) { out[j] = channels[j] >= 1 ? table[channels[j]] : -1; };
    for (; i + 8 <= count; i += 8) {
        // Eight consecutive channels are one copy.
        const int32_t c = channels[i];
        if (c >= 1 && !anyLane<false>(load<I8>(channels + i) != (I8{} + c) + lanes)) {
            std::memcpy(out + i, table + c, 8 * sizeof(int32_t));
            continue;
        }
        for (size_t j = i; j < i + 8; ++j) one(j);
    }
    for (; i < count; ++i) one(i);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
int32_t highestChannel(const int32_t* channels, size_t count) {
    I8 highest = {};
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const I8 v = load<I8>(channels + i);
        highest = pick(v > highest, v, highest);
    }
    int32_t most = 0;
    for (int32_t lane = 0; lane < 8; ++lane) most = std::max(most, highest[lane]);
    for (; i < count; ++i) most = std::max(most, channels[i]);
    return most;
}

} // namespace fadeRuns
