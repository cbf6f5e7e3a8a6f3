// The fade step over a run of channels, eight at a time, against the rule
// for one channel: every level and output must come out the same, whatever
// mix of lanes (gaps, held, touched, not owned, out of range, not a number)
// lies in one vector and in the tail after the last whole one; and so for
// the look-up beneath a release and its follow.

#include "playback/fadeRuns.h"
#include "playback/playbackEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Channels {
    std::vector<float> step, level;
    std::vector<uint8_t> kind, held, touched, intensity, fadeOut;
    std::vector<int16_t> owner;
    std::vector<int32_t> out;
    explicit Channels(size_t n)
        : step(n), level(n), kind(n), held(n), touched(n), intensity(n), fadeOut(n), owner(n), out(n) {}
    fadeRuns::ChannelTables tables() { return {held.data(), touched.data(), owner.data(), intensity.data(), out.data()}; }
    fadeRuns::Run run() {
        fadeRuns::Run r;
        r.count = int32_t(step.size());
        r.step = step.data();
        r.kind = kind.data();
        r.level = level.data();
        r.fadeOut = fadeOut.data();
        r.channels = tables();
        return r;
    }
};

// The rule for one channel, written out on its own; true when the level
// left its range: -1..256, an intensity channel's outside a fade-out
// -1..intensityTop (where a factor below 1 brings its level back to full).
bool stepOne(const fadeRuns::Tick& t, Channels& c, size_t i) {
    if (!(c.kind[i] & t.moving) || c.held[i] || c.touched[i]) return false;
    const float reached = c.level[i] + c.step[i];
    c.level[i] = reached;
    const float top = c.intensity[i] && !t.fadingOut ? t.intensityTop : 256.0f;
    if (!(reached > -1.0f && reached < top)) return true; // past an end, or not a number
    if (c.owner[i] != t.me) return false;
    const int32_t whole = int32_t(reached);
    if (!t.fadingOut) c.out[i] = clampLevel(c.intensity[i] ? roundHalfEven(double(whole) * t.factor) : whole);
    else if (c.intensity[i] || c.fadeOut[i]) c.out[i] = clampLevel(whole);
    return false;
}

// n channels of every kind of lane, drawn from a fixed seed; levels of
// -1.5..258.5, or up to `highest` (levels above full under a factor below 1).
Channels mixed(size_t n, uint32_t seed, int highest = 260) {
    std::mt19937 random(seed);
    auto pick = [&](int below) { return int(random() % uint32_t(below)); };
    Channels c(n);
    for (size_t i = 0; i < n; ++i) {
        c.kind[i] = uint8_t(pick(3));
        c.level[i] = float(pick(highest)) + float(pick(1000)) / 1000.0f - 1.5f;
        c.step[i] = float(pick(2000) - 1000) / 997.0f;
        if (pick(40) == 0) c.step[i] = std::numeric_limits<float>::quiet_NaN();
        if (pick(40) == 0) c.step[i] = std::numeric_limits<float>::infinity();
        c.held[i] = pick(10) == 0;
        c.touched[i] = pick(10) == 0;
        c.owner[i] = int16_t(pick(5) == 0 ? 2 : 1);
        c.intensity[i] = uint8_t(pick(2));
        c.fadeOut[i] = uint8_t(pick(2));
        c.out[i] = pick(256);
    }
    return c;
}

// Steps every lane of the run through the fade step, going on after each
// lane whose level left -1..256 (as the tick does once it has computed the
// increments again): the lanes where it stopped, in order. A lane after the
// one it stopped at that had moved all the same would move twice.
std::vector<int32_t> advanceThrough(const fadeRuns::Tick& tick, fadeRuns::Run r) {
    std::vector<int32_t> exits;
    int32_t done = 0;
    for (;;) {
        const int32_t away = fadeRuns::advance(tick, r);
        if (away == fadeRuns::noExit) return exits;
        exits.push_back(done + away);
        const int32_t skip = away + 1;
        done += skip;
        r.count -= skip;
        r.step += skip;
        r.kind += skip;
        r.level += skip;
        r.fadeOut += skip;
        r.channels = r.channels.at(size_t(skip));
    }
}

void expectSame(const Channels& want, const Channels& got, const char* what) {
    for (size_t i = 0; i < want.level.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(got.level[i]), std::bit_cast<uint32_t>(want.level[i])) << what << " level " << i;
        EXPECT_EQ(got.out[i], want.out[i]) << what << " output " << i;
    }
}

TEST(FadeRuns, EightAtATimeGiveWhatOneAtATimeGives) {
    // Factors with halves to round (0.5, 0.25), an odd one, above 1, 0 and
    // below 0; an exact fraction (0.37 as a float), and one whose product
    // with a level above full passes 32 bits (0.79 x 0.5 as floats: past
    // 324, where its levels reach 646), so that a vector holding such a
    // lane beside others goes one lane at a time; a grand master's quarter
    // and three quarters.
    const double factors[] = {1.0, 0.5, 0.25, double(0.37f), double(0.5f * 0.79f), double(0.9999f), 1.5, 0.0, -0.5,
                              0.75};
    for (const size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64), size_t(327), size_t(512)}) {
        for (const double factor : factors) {
            for (const bool fadingOut : {false, true}) {
                for (const uint8_t moving : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
                    // An intensity channel's level reaches where the factor
                    // brings it back to full, as the tick gives it; drawn
                    // beyond that too.
                    const float top = fadeGuardTop(!fadingOut, factor);
                    const fadeRuns::Tick tick{1, moving, fadingOut, factor, top};
                    Channels want = mixed(n, uint32_t(n * 31 + moving), int(top) + 4);
                    Channels got = want;
                    std::vector<int32_t> exits;
                    for (size_t i = 0; i < n; ++i)
                        if (stepOne(tick, want, i)) exits.push_back(int32_t(i));
                    const std::string what = "n " + std::to_string(n) + " factor " + std::to_string(factor) +
                                             (fadingOut ? " fading out" : "") + " moving " + std::to_string(moving);
                    EXPECT_EQ(advanceThrough(tick, got.run()), exits) << what;
                    expectSame(want, got, what.c_str());
                }
            }
        }
    }
}

// Several runs stepped in one call, as a playback keeps them: their lanes
// follow each other in the lane tables, the channel tables are read at each
// run's channels (runs apart, with channels between them that no run
// takes), and each run's levels lie where the run says. The call moves the
// lanes in channel order up to the first that leaves -1..256, and none at
// or past the limit: every lane must come out as the same lanes stepped one
// channel at a time up to there, the others untouched, and no channel
// between the runs is written.
TEST(FadeRuns, RunsSteppedTogetherGiveWhatEachChannelGives) {
    struct Case {
        std::vector<int32_t> first, count; // channel and lanes of each run
    };
    const Case cases[] = {
        {{0}, {16}},
        {{8, 40, 96}, {16, 9, 33}},
        {{1, 8, 24, 100, 101}, {7, 8, 3, 1, 64}},
    };
    for (const Case& k : cases) {
        const int32_t channels = k.first.back() + k.count.back() + 8;
        auto check = [&](double factor, bool fadingOut, int32_t limit) {
            const fadeRuns::Tick tick{1, 3, fadingOut, factor, fadeGuardTop(!fadingOut, factor)};
            // The channel tables of the whole show and, one lane a channel,
            // what the runs' lanes hold; most levels well inside -1..256, so
            // that calls pass whole vectors and tails before a lane leaves.
            Channels want = mixed(size_t(channels), uint32_t(channels * 7 + int(fadingOut) + limit % 5));
            for (int32_t c = 0; c < channels - 8; ++c) {
                if (c % 40 == 39) continue;
                want.level[size_t(c)] = 100.0f;
                if (!std::isfinite(want.step[size_t(c)])) want.step[size_t(c)] = 1.0f;
            }
            const Channels before = want;
            int32_t exit = fadeRuns::noExit;
            for (size_t r = 0; r < k.first.size() && exit == fadeRuns::noExit; ++r)
                for (int32_t i = 0; i < k.count[r] && k.first[r] + i < limit; ++i)
                    if (stepOne(tick, want, size_t(k.first[r] + i))) {
                        exit = k.first[r] + i;
                        break;
                    }
            // The lane tables in run order, the levels each run's own.
            std::vector<float> steps;
            std::vector<uint8_t> kinds;
            std::vector<std::vector<float>> levels;
            std::vector<std::vector<uint8_t>> fadeOuts;
            for (size_t r = 0; r < k.first.size(); ++r) {
                const auto from = size_t(k.first[r]), to = from + size_t(k.count[r]);
                steps.insert(steps.end(), before.step.begin() + long(from), before.step.begin() + long(to));
                kinds.insert(kinds.end(), before.kind.begin() + long(from), before.kind.begin() + long(to));
                levels.emplace_back(before.level.begin() + long(from), before.level.begin() + long(to));
                fadeOuts.emplace_back(before.fadeOut.begin() + long(from), before.fadeOut.begin() + long(to));
            }
            Channels got = before;
            std::vector<fadeRuns::Span> runs;
            for (size_t r = 0; r < k.first.size(); ++r)
                runs.push_back({k.first[r], k.count[r], levels[r].data(), fadeOuts[r].data()});
            const fadeRuns::Tables tables{steps.data(), kinds.data(), got.tables()};
            const std::string what = "runs " + std::to_string(k.first.size()) + " factor " + std::to_string(factor) +
                                     (fadingOut ? " fading out" : "") + " limit " + std::to_string(limit);
            EXPECT_EQ(fadeRuns::advance(tick, tables, runs.data(), int32_t(runs.size()), limit), exit) << what;
            for (size_t r = 0; r < k.first.size(); ++r)
                for (int32_t i = 0; i < k.count[r]; ++i) got.level[size_t(k.first[r] + i)] = levels[r][size_t(i)];
            expectSame(want, got, what.c_str());
        };
        // No limit, one inside the last run, one where it starts.
        for (const int32_t limit : {fadeRuns::noExit, k.first.back() + k.count.back() / 2, k.first.back()})
            for (const double factor : {1.0, 0.5, double(0.37f), double(0.5f * 0.79f), 1.5, 0.75})
                for (const bool fadingOut : {false, true}) check(factor, fadingOut, limit);
    }
}

// A look pressed over a level the operator set at full under the grand
// master fades from what stands: the wire's 255 taken back through the
// factor, above 255 in the playback's own terms (340 at 75 %). Its fall
// goes out through the factor from full on, a few levels a tick: the fade
// step had left it unwritten while above 255 and put 189 where 255 stood
// the tick it came under 256. Each factor's level starts where the level
// writer cuts it (intensityLevelTop); 0.79 x 0.5 as floats is a fraction
// whose product with a level above 324 passes 32 bits.
TEST(FadeRuns, AnIntensityLevelAboveFullFallsThroughItsFactorFromFull) {
    for (const double factor : {0.75, 0.25, double(0.37f), double(0.79f), double(0.5f * 0.79f)}) {
        const float start = std::floor(intensityLevelTop(factor));
        const int32_t ticks = 40;
        Channels c(19);
        for (size_t i = 0; i < c.level.size(); ++i) {
            c.level[i] = start;
            c.step[i] = -start / float(ticks);
            c.kind[i] = fadeRuns::falling;
            c.owner[i] = 3;
            c.intensity[i] = 1;
            c.out[i] = 255;
        }
        const fadeRuns::Tick tick{3, fadeRuns::falling, false, factor, fadeGuardTop(true, factor)};
        const int32_t most = int32_t(std::ceil(start / float(ticks) * factor)) + 1;
        for (int32_t t = 1; t < ticks; ++t) {
            const std::vector<int32_t> before = c.out;
            ASSERT_EQ(fadeRuns::advance(tick, c.run()), fadeRuns::noExit) << "factor " << factor << " tick " << t;
            for (size_t i = 0; i < c.level.size(); ++i) {
                EXPECT_EQ(c.out[i], clampLevel(roundHalfEven(double(int32_t(c.level[i])) * factor)))
                    << "factor " << factor << " tick " << t << " lane " << i;
                EXPECT_LE(before[i] - c.out[i], most) << "factor " << factor << " tick " << t << " lane " << i;
                EXPECT_GE(before[i] - c.out[i], 0) << "factor " << factor << " tick " << t << " lane " << i;
            }
        }
    }
}

// Every whole level times the factors where rounding is closest to a half:
// the intensity output of each is the rounded product, never a neighbour.
TEST(FadeRuns, IntensityRoundsHalvesToEvenForEveryLevel) {
    for (const double factor : {0.5, double(0.3f), double(0.7f), 0.01, double(0.99f)}) {
        Channels c(256);
        for (size_t i = 0; i < 256; ++i) {
            c.level[i] = float(i);
            c.kind[i] = fadeRuns::rising;
            c.owner[i] = 3;
            c.intensity[i] = 1;
        }
        ASSERT_EQ(fadeRuns::advance({3, fadeRuns::rising, false, factor}, c.run()), fadeRuns::noExit);
        for (size_t i = 0; i < 256; ++i)
            EXPECT_EQ(c.out[i], clampLevel(roundHalfEven(double(i) * factor))) << "level " << i << " factor " << factor;
    }
}

// Every level at the factors the desk gives (the grand master times the
// playback's dimmer, held as a float: every dimmer percentage at a few
// grand masters) and at some others (0, a quarter, a half, a third, just
// below and at 1, a factor so small it is not taken as a fraction): the fade
// step's intensity output is the single-channel rule's, and so is the
// output of a channel that is not an intensity channel.
TEST(FadeRuns, EveryLevelAtEveryDeskFactorGivesWhatOneChannelGives) {
    std::vector<double> factors = {0.0, 0.25, 0.5, 1.0 / 3.0, 0.999, 1.0, double(1.0f / 3.0f), 1e-6, 0.0009765625};
    for (const int grandMaster : {100, 99, 75, 50, 33, 1})
        for (int dimmer = 0; dimmer <= 100; ++dimmer)
            factors.push_back(double(float((double(grandMaster) / 100.0) * (double(dimmer) / 100.0))));
    for (const double factor : factors) {
        Channels c(512);
        for (size_t i = 0; i < c.level.size(); ++i) {
            c.level[i] = float(i % 256) + 0.25f;
            c.step[i] = float(i % 3) * 0.25f;
            c.kind[i] = fadeRuns::rising;
            c.owner[i] = 3;
            c.intensity[i] = i < 256 || i % 2;
        }
        ASSERT_EQ(fadeRuns::advance({3, fadeRuns::rising, false, factor}, c.run()), fadeRuns::noExit) << factor;
        for (size_t i = 0; i < c.level.size(); ++i) {
            const int32_t whole = int32_t(i % 256);
            EXPECT_EQ(c.out[i], c.intensity[i] ? clampLevel(roundHalfEven(double(whole) * factor)) : whole)
                << "level " << whole << " factor " << factor;
        }
    }
}

// The settled writes over a run, eight at a time, against the rule for one
// channel: only an owned channel neither held nor touched is written, an
// intensity channel with its scaled level, any other with its plain one.
TEST(FadeRuns, SettledWritesEightAtATimeGiveWhatOneAtATimeGives) {
    for (const size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64), size_t(327)}) {
        Channels got = mixed(n, uint32_t(n * 17 + 5));
        std::mt19937 random{uint32_t(n)};
        std::vector<int32_t> plain(n), scaled(n);
        for (size_t i = 0; i < n; ++i) {
            plain[i] = int32_t(random() % 256);
            scaled[i] = int32_t(random() % 256);
        }
        std::vector<int32_t> want = got.out;
        for (size_t i = 0; i < n; ++i)
            if (!got.held[i] && !got.touched[i] && got.owner[i] == 1) want[i] = got.intensity[i] ? scaled[i] : plain[i];
        fadeRuns::writeSettled(1, {int32_t(n), plain.data(), scaled.data(), got.tables()});
        EXPECT_EQ(got.out, want) << "n " << n;
    }
}

// A run of channels as a playback beneath a release holds them, and the
// table of answers before its look-up.
struct Beneath {
    std::vector<uint8_t> claim, covered, fades, intensity, start, target;
    std::vector<float> level;
    std::vector<int32_t> table;
    fadeRuns::BeneathRun run(bool withCover, bool withRows) {
        return {int32_t(level.size()),
                claim.data(),
                level.data(),
                withCover ? covered.data() : nullptr,
                fades.data(),
                intensity.data(),
                withRows ? start.data() : nullptr,
                withRows ? target.data() : nullptr,
                table.data()};
    }
};

// n channels of every kind: claimed or not (1 is claimed), answered before
// or not, levels inside and outside 0..255, fractions, -0, infinite and not
// a number, fading and rising or falling in the fade's rows.
Beneath beneathMixed(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int below) { return int(random() % uint32_t(below)); };
    Beneath b;
    for (size_t i = 0; i < n; ++i) {
        b.claim.push_back(uint8_t(pick(6) == 0 ? pick(3) : 1));
        b.covered.push_back(pick(8) == 0);
        b.fades.push_back(pick(4) != 0);
        b.intensity.push_back(uint8_t(pick(2)));
        b.start.push_back(uint8_t(pick(256)));
        b.target.push_back(uint8_t(pick(3) == 0 ? b.start.back() : pick(256)));
        float l = float(pick(270) - 5) + float(pick(1000)) / 1000.0f;
        switch (pick(24)) {
        case 0: l = std::numeric_limits<float>::quiet_NaN(); break;
        case 1: l = std::numeric_limits<float>::infinity(); break;
        case 2: l = -std::numeric_limits<float>::infinity(); break;
        case 3: l = -0.0f; break;
        case 4: l = 255.0f; break;
        // Above full, as far as a factor of a quarter brings back to it.
        case 5: l = float(pick(1030)) + float(pick(1000)) / 1000.0f; break;
        case 6: l = 340.0f; break;
        default: break;
        }
        b.level.push_back(l);
        b.table.push_back(pick(6) == 0 ? pick(256) : -1);
    }
    return b;
}

// The rule for one channel, written out on its own: what the table holds
// after the look-up.
int32_t answerRule(const fadeRuns::BeneathTick& t, const Beneath& b, bool withCover, bool withRows, size_t k) {
    if (b.claim[k] != t.claimed || b.table[k] >= 0) return b.table[k];
    if (withCover && b.covered[k]) return 0;
    // An intensity channel's level above full goes out at full as far as
    // the factor brings it back there (340 at 75 %), as the level writer
    // answers it.
    const float l = b.level[k];
    const float top = b.intensity[k] && t.factor > 0.0 && t.factor < 1.0 ? float(255.0 / t.factor) : 255.0f;
    int32_t whole = 0;
    if (std::isfinite(l)) whole = l < 0.0f ? 0 : (l > top ? int32_t(top) : int32_t(l));
    if (withRows && b.fades[k] && (b.start[k] > b.target[k] ? t.downSettled : t.upSettled)) whole = b.target[k];
    return b.intensity[k] ? clampLevel(roundHalfEven(double(whole) * t.factor)) : whole;
}

// What a playback beneath a release answers for a run of its channels,
// eight at a time, against the rule for one channel: every answer the same,
// with and without its blackout and the fade's rows, each direction's fade
// over or not, at factors that round halves, scale up, give 0 or less, and
// one too large for the product to be exact in double.
TEST(FadeRuns, WhatStandsBeneathEightAtATimeGivesWhatOneChannelGives) {
    const double factors[] = {1.0, 0.5, double(0.37f), double(0.9999f), 1.5, 0.0, -0.5, 1e9, 0.75, 0.25};
    for (const size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64), size_t(327)}) {
        for (const double factor : factors) {
            for (int settled = 0; settled < 4; ++settled) {
                const fadeRuns::BeneathTick tick{1, (settled & 1) != 0, (settled & 2) != 0, factor};
                for (const bool withCover : {false, true}) {
                    for (const bool withRows : {false, true}) {
                        const Beneath before = beneathMixed(n, uint32_t(n * 13 + size_t(settled)));
                        // This processor's road, and the one a processor
                        // without 256-bit vectors takes.
                        Beneath got = before, portable = before;
                        fadeRuns::answerBeneath(tick, got.run(withCover, withRows));
                        fadeRuns::portable::answerBeneath(tick, portable.run(withCover, withRows));
                        for (size_t k = 0; k < n; ++k) {
                            const int32_t want = answerRule(tick, before, withCover, withRows, k);
                            EXPECT_EQ(got.table[k], want) << "n " << n << " factor " << factor << " settled " << settled
                                                          << " cover " << withCover << " rows " << withRows << " channel " << k;
                            EXPECT_EQ(portable.table[k], want) << "portable, n " << n << " factor " << factor << " settled "
                                                               << settled << " cover " << withCover << " rows " << withRows
                                                               << " channel " << k;
                        }
                    }
                }
            }
        }
    }
}

// A release's follow over a run of its channels, eight at a time, against
// the rule for one channel: each level (bit for bit) and output the same,
// over channels held, touched, not owned, with nothing beneath (a pan that
// stays where it stands, or toward 0), rising and falling, at shares of the
// two directions' times from none to all. The level written is the level
// kept, truncated: at 22 ticks of 40 (0.55, not exact in double) a release
// from 100 to 0 stands at 44.999... in double and is kept as 45, and what
// the release gives is read from what it keeps (B/O off wrote 45 where the
// tick had sent 44).
TEST(FadeRuns, TheReleaseFollowEightAtATimeGivesWhatOneChannelGives) {
    const std::pair<double, double> shares[] = {{0.0, 0.0},           {1.0, 1.0},         {0.37, 0.81},
                                                {1.0 / 3.0, 2.0 / 3.0}, {0.5, 0.25},      {1e-9, 0.999999},
                                                {22.0 / 40.0, 0.55}};
    using Follow = void (*)(int16_t, double, double, const fadeRuns::FollowRun&);
    // This processor's road, and the one a processor without 256-bit vectors takes.
    const std::pair<Follow, const char*> roads[] = {{fadeRuns::followBeneath, ""},
                                                    {fadeRuns::portable::followBeneath, ", portable"}};
    for (const size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64), size_t(327)}) {
        for (const auto& [up, down] : shares) {
            std::mt19937 random{uint32_t(n * 7 + size_t(up * 100))};
            auto pick = [&](int below) { return int(random() % uint32_t(below)); };
            Channels start(n);
            std::vector<uint8_t> from(n), staysAlone(n);
            std::vector<int32_t> beneath(n);
            for (size_t i = 0; i < n; ++i) {
                from[i] = uint8_t(pick(256));
                beneath[i] = pick(5) == 0 ? -1 : (pick(4) == 0 ? from[i] : pick(256));
                staysAlone[i] = pick(3) == 0;
                start.held[i] = pick(10) == 0;
                start.touched[i] = pick(10) == 0;
                start.owner[i] = int16_t(pick(5) == 0 ? 2 : 1);
                start.level[i] = float(pick(256)) + 0.5f;
                start.out[i] = pick(256);
            }
            // The rule, one channel at a time, with the widest gaps left to
            // close that a release once held gathers.
            Channels want = start;
            fadeRuns::FollowGaps wantGaps;
            for (size_t i = 0; i < n; ++i) {
                if (want.held[i] || want.touched[i]) continue;
                int32_t to = beneath[i];
                if (to < 0 && staysAlone[i]) continue;
                if (to < 0) to = 0;
                const double first = from[i];
                const double level = first + (double(to) - first) * (to > from[i] ? up : down);
                want.level[i] = float(level);
                if (want.owner[i] == 1) want.out[i] = clampLevel(int32_t(want.level[i]));
                const int32_t stands = clampLevel(int32_t(want.level[i]));
                wantGaps.rise = std::max(wantGaps.rise, to - stands);
                wantGaps.fall = std::max(wantGaps.fall, stands - to);
            }
            for (const auto& [follow, road] : roads) {
                const std::string what = "n " + std::to_string(n) + " up " + std::to_string(up) + road;
                Channels got = start;
                follow(1, up, down, {int32_t(n), from.data(), beneath.data(), staysAlone.data(), got.level.data(), got.tables()});
                expectSame(want, got, what.c_str());
                // Gathering the gaps changes no level or output.
                Channels gathering = start;
                fadeRuns::FollowGaps gaps;
                follow(1, up, down,
                       {int32_t(n), from.data(), beneath.data(), staysAlone.data(), gathering.level.data(),
                        gathering.tables(), &gaps});
                expectSame(want, gathering, what.c_str());
                EXPECT_EQ(gaps.rise, wantGaps.rise) << what;
                EXPECT_EQ(gaps.fall, wantGaps.fall) << what;
            }
        }
    }
    // Nine channels (a whole vector and one after it) from 100 to 0 at 22
    // ticks of 40: each kept and written at 45.
    for (const auto& [follow, road] : roads) {
        Channels got(9);
        std::vector<uint8_t> from(9, 100), staysAlone(9, 0);
        std::vector<int32_t> beneath(9, 0);
        std::fill(got.owner.begin(), got.owner.end(), int16_t(1));
        follow(1, 0.0, 22.0 / 40.0, {9, from.data(), beneath.data(), staysAlone.data(), got.level.data(), got.tables()});
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(got.level[i], 45.0f) << "channel " << i << road;
            EXPECT_EQ(got.out[i], 45) << "channel " << i << road;
        }
    }
}

// The answers for a list of channels are read from the table by channel:
// runs of eight and more consecutive channels, gaps, channels out of order
// and below 1 (which answer -1); the highest channel of each list sizes the
// table.
TEST(FadeRuns, TheAnswersForAListComeFromTheTableByChannel) {
    std::vector<int32_t> table(200);
    for (size_t c = 0; c < table.size(); ++c) table[c] = c % 11 == 0 ? -1 : int32_t(c * 7 % 256);
    auto range = [](int32_t first, int32_t last) {
        std::vector<int32_t> v;
        for (int32_t c = first; c <= last; ++c) v.push_back(c);
        return v;
    };
    std::vector<int32_t> gap = range(100, 140);
    gap.erase(gap.begin() + 20);
    const std::vector<std::vector<int32_t>> lists = {
        {}, {5}, range(1, 20), range(1, 8), gap, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {-3, 8, 9, 10, 11, 12, 13, 14, 15},
        {30, 29, 28, 27, 26, 25, 24, 23, 22}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, {-5, -4}};
    for (const std::vector<int32_t>& list : lists) {
        std::vector<int32_t> got(list.size(), 99);
        fadeRuns::gatherBeneath(table.data(), list.data(), list.size(), got.data());
        int32_t highest = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(got[i], list[i] >= 1 ? table[size_t(list[i])] : -1) << "entry " << i << " of " << list.size();
            highest = std::max(highest, list[i]);
        }
        EXPECT_EQ(fadeRuns::highestChannel(list.data(), list.size()), highest) << list.size() << " channels";
    }
}

} // namespace
