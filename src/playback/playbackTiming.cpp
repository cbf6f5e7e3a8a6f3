// The playback engine, tick and step timing: the step's times in ticks, one
// tick, the step advance.

#include "playback/playbackEngine.h"

#include "playback/playbackEngineDetail.h"

#include "profiles/ClsFixture.h"
#include "platform/prompts.h"
#include "playback/channelClaim.h"
#include "playback/fadeRuns.h"
#include "playback/playbackFrame.h"
#include "playback/fixtureRoleIndex.h"
#include "playback/sequenceFileIo.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/afterTick.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>

using namespace playbackEngineDetail;

namespace {

// The share of a direction's time gone: 1 from its last tick on.
double shareGone(float ticks, int32_t count) { return ticks > float(count) ? double(count) / double(ticks) : 1.0; }

// The share of a release's direction gone for its follow: once held, the
// share of what was left then (it starts from where it was held).
double followShare(float ticks, int32_t count, double heldAt) {
    const double gone = shareGone(ticks, count);
    if (heldAt <= 0.0 || gone >= 1.0) return gone;
    return gone <= heldAt ? 0.0 : (gone - heldAt) / (1.0 - heldAt);
}

// The ticks a held release needs to close a gap at its own slope: the
// whole range over its whole time.
float restAtOwnSlope(float whole, int32_t gap) { return whole > 0.0f ? std::ceil(float(gap) * whole / 255.0f) : 0.0f; }

// The channel model's tables the fade step and the settled writes read and
// write, from channel 0.
fadeRuns::ChannelTables channelTablesOf(ChannelModel& m) {
    return {m.channelHold.data(), m.channelTouched.data(), std::as_const(m.channelOwner).data(),
            m.channelIsIntensity.data(), m.channelOutput.data()};
}

} // namespace

// ---- The channels the tick visits --------------------------------------------------

// Every source and every size gatherTickChannels reads is stamped when it
// changes: with no stamp given out since the last check, only the show's
// size and the playback's number could differ.
inline bool PlaybackEngine::tickChannelsChecked(const ChannelModel& m) const {
    const TickChannels& k = tickChannels;
    return k.checkedAt == lastChangeStamp() && k.checkedTotal == m.totalChannels && k.number == ownNumber();
}

void PlaybackEngine::gatherTickChannels(bool fresh) {
    ChannelModel& m = model();
    PlaybackState& st = state;
    TickChannels& k = tickChannels;
    const int16_t me = ownNumber();
    const bool keep = k.exact || !fresh;
    if (keep && tickChannelsChecked(m)) return;
    const int32_t total = std::min({m.totalChannels, st.channelSlots(), st.stepValues.channels(),
                                    int32_t(st.sequenceChannels.size()) - 1, int32_t(m.channelOwner.size()) - 1});
    const bool same = k.total == total && k.number == me && k.owners == m.channelOwner.changeStamp() &&
                      k.mask == st.sequenceChannels.newValueStamp() && k.levels == st.currentLevels.newValueStamp() &&
                      k.stepLevels == st.stepValues.usedStamp();
    if (same && keep) {
        k.checkedAt = lastChangeStamp();
        k.checkedTotal = m.totalChannels;
        return;
    }
    const int16_t* owner = std::as_const(m.channelOwner).data();
    const auto mask = st.sequenceChannels.reader();
    const auto level = st.currentLevels.reader();
    const auto used = st.stepValues.usedReader();
    std::vector<int32_t> list;
    list.reserve(k.list.size());
    for (int32_t c = 1; c <= total; ++c)
        if (owner[c] == me || mask[size_t(c)] || level[size_t(c)] != 0.0f || used[size_t(c)]) list.push_back(c);
    st.sequenceChannels.remark();
    st.currentLevels.remark();
    if (!fresh) {
        // Channels that joined since the increments were computed: the
        // computation gave them none (they held 0 in both steps), so they
        // join the channels that rise or stay, at a standstill.
        std::vector<int32_t> joined;
        std::set_difference(list.begin(), list.end(), k.list.begin(), k.list.end(), std::back_inserter(joined));
        auto beyond = [total](int32_t c) { return c > total; };
        bool lanesChanged = dropLaneChannelsBeyond(total);
        for (const int32_t c : joined) {
            if (!m.channelFades[size_t(c)] || isNone(m, c)) continue;
            stillChannels.push_back(c);
            lanesChanged = true;
        }
        // Only a change of the lanes makes the settled writes computed from
        // them stale; a list gathered again with the same lanes keeps them.
        if (lanesChanged) laneStamp = nextChangeStamp();
        std::vector<int32_t> both;
        both.reserve(list.size() + k.list.size());
        std::set_union(list.begin(), list.end(), k.list.begin(), k.list.end(), std::back_inserter(both));
        std::erase_if(both, beyond);
        k.exact = both.size() == list.size();
        list.swap(both);
    } else {
        k.exact = true;
    }
    if (list != k.list) {
        k.stamp = nextChangeStamp();
        // The tick writes the levels of the list's channels in place: their
        // pages are made here, together, so the tick walks them in order.
        forEachPageRun(list.data(), list.data() + list.size(),
                       [&](const int32_t*, const int32_t*, size_t base) { st.currentLevels.uncountedPageOf(base); });
    }
    k.list.swap(list);
    k.total = total;
    k.number = me;
    k.owners = m.channelOwner.changeStamp();
    k.mask = st.sequenceChannels.newValueStamp();
    k.levels = st.currentLevels.newValueStamp();
    k.stepLevels = st.stepValues.usedStamp();
    k.checkedAt = lastChangeStamp();
    k.checkedTotal = m.totalChannels;
}

bool PlaybackEngine::dropLaneChannelsBeyond(int32_t total) {
    auto beyond = [total](int32_t c) { return c > total; };
    // Erasing keeps the order, so the falling channels stay in front.
    const size_t dropped = std::erase_if(movingChannels, [&](const LaneEntry& e) { return beyond(e.channel); }) +
                           std::erase_if(stillChannels, beyond);
    if (dropped == 0) return false;
    fallingCount = size_t(std::partition_point(movingChannels.begin(), movingChannels.end(),
                                               [](const LaneEntry& e) { return e.step < 0; }) -
                          movingChannels.begin());
    laneStamp = nextChangeStamp();
    return true;
}

void PlaybackEngine::buildLaneRuns() {
    LaneRuns& r = laneRuns;
    r.stamp = laneStamp;
    r.total = model().totalChannels;
    // A gap of up to this many channels that do not move costs less as lanes
    // that never move than as the end of one run and the start of another.
    constexpr int32_t widestGap = 4;
    auto pageOf = [](int32_t c) { return size_t(c) >> ChannelPages<float>::pageBits; };
    // Makes the runs, calling place(lane, entry, kind) with the place in the
    // tables of each lane in turn; the count of lanes, gaps included.
    auto walk = [&](auto&& place) {
        r.runs.clear();
        size_t lanes = 0;
        // The last run, widened to a whole number of eight lanes as far as
        // its page, the show and `limit` (where the next run starts) allow: the
        // fade step then takes it all eight at a time, without a tail of
        // single lanes.
        auto widen = [&](int32_t limit) {
            if (r.runs.empty()) return;
            PlacedRun& run = r.runs.back();
            const int32_t pageEnd = int32_t((pageOf(run.first) + 1) << ChannelPages<float>::pageBits);
            const int32_t room = std::min({limit, pageEnd, r.total + 1}) - run.first;
            const int32_t widened = std::min((run.count + 7) & ~7, room);
            if (widened <= run.count) return;
            lanes += size_t(widened - run.count);
            run.count = widened;
        };
        // The falling lanes ascend, the rising ones descend: merged, they ascend.
        const LaneEntry* fall = movingChannels.data();
        const LaneEntry* const fallEnd = fall + fallingCount;
        const LaneEntry* rise = movingChannels.data() + movingChannels.size();
        while (fall != fallEnd || rise != fallEnd) {
            const bool takeFall = rise == fallEnd || (fall != fallEnd && fall->channel < rise[-1].channel);
            const LaneEntry& e = takeFall ? *fall++ : *--rise;
            PlacedRun* run = r.runs.empty() ? nullptr : &r.runs.back();
            const int32_t next = run ? run->first + run->count : 0;
            if (run && pageOf(run->first) == pageOf(e.channel) && e.channel >= next && e.channel - next <= widestGap) {
                lanes += size_t(e.channel + 1 - next);
                run->count = e.channel + 1 - run->first;
            } else {
                // Runs start at a multiple of eight where the run before
                // leaves room (pages start at one), and end at one widened.
                widen(e.channel & ~7);
                const int32_t before = run ? run->first + run->count : 0;
                const int32_t first = std::max(e.channel & ~7, before);
                lanes += size_t(e.channel + 1 - first);
                r.runs.push_back({first, e.channel + 1 - first});
            }
            place(lanes - 1, e, takeFall ? fadeRuns::falling : fadeRuns::rising);
        }
        widen(r.total + 1);
        return lanes;
    };
    // Counted first: every playback holds its own tables, sized to the lanes
    // and gaps, not doubled as they come.
    const size_t lanes = walk([](size_t, const LaneEntry&, uint8_t) {});
    r.steps.assign(lanes, 0.0f);
    r.kinds.assign(lanes, fadeRuns::gap);
    walk([&](size_t lane, const LaneEntry& e, uint8_t kind) {
        r.steps[lane] = e.step;
        r.kinds[lane] = kind;
    });
    placeLaneRuns();
}

void PlaybackEngine::placeLaneRuns() {
    PlaybackState& st = state;
    for (PlacedRun& run : laneRuns.runs) {
        const size_t c = size_t(run.first);
        const size_t inPage = c & ChannelPages<float>::inPage;
        // Only the levels of the lanes' page are written, in place: the
        // page is made here if it was not.
        run.level = st.currentLevels.uncountedPageOf(c) + inPage;
        run.fadeOut = st.fadeOutChannels.pageCells(c) + inPage;
    }
    laneRuns.levelPages = st.currentLevels.pagesLayoutChangeCount();
    laneRuns.fadeOutPages = st.fadeOutChannels.layoutChangeCount();
}

// Called once, from the tick's fades: taken into them.
[[gnu::always_inline]] inline int32_t PlaybackEngine::moveLaneRuns(ChannelModel& m, uint8_t kinds, bool fadingOut,
                                                                   double factor, int32_t limit) {
    PlaybackState& st = state;
    // The fade-out flags are read only in a fade-out: until one, where
    // their pages lie is not looked at.
    if (laneRuns.stamp != laneStamp || laneRuns.total != m.totalChannels)
        buildLaneRuns();
    else if (laneRuns.levelPages != st.currentLevels.pagesLayoutChangeCount() ||
             (fadingOut && laneRuns.fadeOutPages != st.fadeOutChannels.layoutChangeCount()))
        placeLaneRuns();
    const fadeRuns::Tick tick{ownNumber(), kinds, fadingOut, factor, fadeGuardTop(!fadingOut, factor)};
    const fadeRuns::Tables tables{laneRuns.steps.data(), laneRuns.kinds.data(), channelTablesOf(m)};
    return fadeRuns::advance(tick, tables, laneRuns.runs.data(), int32_t(laneRuns.runs.size()), limit);
}

int32_t PlaybackEngine::firstStillChannelOutside(const ChannelModel& m) {
    StillOutside& k = stillOutside;
    const uint64_t levels = state.currentLevels.changeStamp();
    // The still channels write as the tick's fade does (a release unscaled).
    const float intensityTop = fadeGuardTop(!state.releasing(), state.intensityFactor);
    if (!tickShortcuts || !k.known || k.lanes != laneStamp || k.levels != levels || k.intensityTop != intensityTop) {
        k.channels.clear();
        for (const int32_t c : stillChannels) {
            const float level = state.currentLevels[size_t(c)];
            const float top = m.channelIsIntensity[size_t(c)] ? intensityTop : 256.0f;
            if (!(level > -1.0f && level < top)) k.channels.push_back(c);
        }
        std::sort(k.channels.begin(), k.channels.end());
        k.lanes = laneStamp;
        k.levels = levels;
        k.intensityTop = intensityTop;
        k.known = true;
    }
    for (const int32_t c : k.channels)
        if (!(m.channelHold[size_t(c)] | m.channelTouched[size_t(c)])) return c;
    return fadeRuns::noExit;
}

void PlaybackEngine::finishTickFromExit(ChannelModel& m, int32_t exit, bool fadingOut, double factor) {
    PlaybackState& st = state;
    const int16_t me = ownNumber();
    const bool downOpen = st.delayDownDone, upOpen = st.delayUpDone;
    bool downFading = false, upFading = false;
    auto takeLanes = [&] {
        exactLanes.clear();
        for (size_t i = 0; i < movingChannels.size(); ++i)
            exactLanes.push_back({movingChannels[i].channel, i < fallingCount ? fadeRuns::falling : fadeRuns::rising,
                                  movingChannels[i].step});
        for (const int32_t c : stillChannels) exactLanes.push_back({c, fadeRuns::rising, 0.0f});
        std::sort(exactLanes.begin(), exactLanes.end(),
                  [](const ExactLane& a, const ExactLane& b) { return a.channel < b.channel; });
        downFading = st.fadeDownTicks > float(st.fadeDownCount);
        upFading = st.fadeUpTicks > float(st.fadeUpCount);
    };
    auto blocked = [&](int32_t c) {
        return c > m.totalChannels || (m.channelHold[size_t(c)] | m.channelTouched[size_t(c)]);
    };
    // A fading channel's level as the output shows it; false when it lies
    // outside -1..256 and is not written.
    const float intensityTop = fadeGuardTop(!fadingOut, factor);
    auto writeLevel = [&](int32_t c, float level) {
        const float top = m.channelIsIntensity[size_t(c)] ? intensityTop : 256.0f;
        if (!(level > -1.0f && level < top)) return false;
        if (m.channelOwner[size_t(c)] != me) return true;
        const int32_t whole = int32_t(level);
        if (!fadingOut)
            m.channelOutput[size_t(c)] =
                clampLevel(m.channelIsIntensity[size_t(c)] ? roundHalfEven(double(whole) * factor) : whole);
        else if (m.channelIsIntensity[size_t(c)] || std::as_const(st.fadeOutChannels)[size_t(c)])
            m.channelOutput[size_t(c)] = clampLevel(whole);
        return true;
    };
    auto arrive = [&](int32_t c) {
        if (m.channelOwner[size_t(c)] != me) return;
        const int32_t v = std::as_const(st.stepValues)(c, st.nextStep);
        m.channelOutput[size_t(c)] =
            clampLevel(!fadingOut && m.channelIsIntensity[size_t(c)] ? roundHalfEven(double(v) * factor) : v);
    };
    auto level = [&](int32_t c) -> float& {
        return st.currentLevels.uncountedPageOf(size_t(c))[size_t(c) & ChannelPages<float>::inPage];
    };
    // Below the exit the moving lanes have moved; the others are written.
    takeLanes();
    for (const ExactLane& e : exactLanes) {
        const int32_t c = e.channel;
        if (c >= exit) break;
        if (blocked(c)) continue;
        const bool falling = e.kind == fadeRuns::falling;
        if (!(falling ? downOpen : upOpen)) continue;
        if (!(falling ? downFading : upFading)) arrive(c);
        else if (!falling && e.step == 0.0f) writeLevel(c, level(c));
    }
    // At the exit and at each channel after it that leaves the range, the
    // increments are computed again before the next channel moves.
    for (int32_t from = exit; from != fadeRuns::noExit;) {
        calculateStepFadeValues();
        takeLanes();
        const int32_t after = from;
        from = fadeRuns::noExit;
        for (const ExactLane& e : exactLanes) {
            const int32_t c = e.channel;
            if (c <= after || blocked(c)) continue;
            const bool falling = e.kind == fadeRuns::falling;
            if (!(falling ? downOpen : upOpen)) continue;
            if (!(falling ? downFading : upFading)) {
                arrive(c);
                continue;
            }
            float& l = level(c);
            l += e.step;
            if (!writeLevel(c, l)) {
                from = c;
                break;
            }
        }
    }
}

// ---- Step timing -------------------------------------------------------------------

void PlaybackEngine::calculateStepFadeValues() {
    PlaybackState& st = state;
    if (st.currentStep < 0) return;
    try {
        ChannelModel& m = sizedModel();
        const int32_t interval = shell().playbackFrameControl().refreshIntervalMs();
        if (interval > 0) st.ticksPerSecond = roundHalfEven(1000.0 / double(interval));
        const int32_t s = st.currentStep;
        if (s > st.lastStepSlot()) throw std::out_of_range("Subscript out of range");
        const float tps = float(st.ticksPerSecond);
        // A time that is not a number (a damaged file) counts as 0; it would
        // otherwise hold the step for ever.
        auto ticksOf = [tps](float seconds) {
            const float ticks = seconds * tps;
            return std::isfinite(ticks) ? ticks : 0.0f;
        };
        const bool ownTimes = st.liveLookTimes;
        st.fadeUpTicks = ticksOf(ownTimes ? st.liveLookFadeUpTime : st.fadeUpTimes[size_t(s)]);
        st.fadeDownTicks = ticksOf(ownTimes ? st.liveLookFadeDownTime : st.fadeDownTimes[size_t(s)]);
        // A fade over times of its own has no delays: a computation again
        // in its course (a step REC moved it to) keeps them at 0. Nor does
        // one from the stage before the first step hold for slot 0's follow:
        // no step stood there (the band's GO on a look fading in wrote the
        // main window's follow into that slot, and every later start of the
        // playback stood still for it, through any clear or load).
        if (st.useSequenceFadeTime) {
            st.delayUpTicks = ownTimes ? 0 : ticksOf(st.delayUpTimes[size_t(s)]);
            st.delayDownTicks = ownTimes ? 0 : ticksOf(st.delayDownTimes[size_t(s)]);
            st.followTicks = ownTimes && s == 0 ? 0 : ticksOf(st.followTimes[size_t(s)]);
        } else {
            st.delayUpTicks = st.delayDownTicks = st.followTicks = 0;
        }
        if (st.fadeUpTicks == 0) st.fadeUpTicks = tps;
        if (st.fadeDownTicks == 0) st.fadeDownTicks = tps;
        st.pbDelayInMax = st.delayUpTicks;
        st.pbDelayOutMax = st.delayDownTicks;
        st.pbFadeInMax = st.fadeUpTicks;
        st.pbFadeOutMax = st.fadeDownTicks;
        st.pbDelayIn = st.pbDelayOut = st.pbFadeIn = st.pbFadeOut = 0;

        const int32_t nx = st.nextStep;
        if (nx < 0 || nx > st.lastStepSlot()) throw std::out_of_range("Subscript out of range");
        const StepLevels::Row from = st.fadeStartLevels();
        const StepLevels::Row to = st.stepValues.row(nx);
        stillChannels.clear();
        laneStamp = nextChangeStamp();
        gatherTickChannels(true);
        const std::vector<int32_t>& list = tickChannels.list;
        movingChannels.resize(list.size());
        LaneEntry* lanes = movingChannels.data();
        size_t front = 0, back = movingChannels.size();
        const uint8_t* fades = m.channelFades.data();
        const QString* types = m.channelType.constData();
        // A release from the look on stage: its channels follow what stands
        // beneath them instead of a lane; a go to step during it (toward a
        // step of its own, not the release's targets) only the channels held
        // beneath when it began.
        ReleaseFollowers& followers = releaseFollowers;
        followers.channels.clear();
        followers.staysAlone.clear();
        const bool following = st.releasing() && st.fadeFromLiveLook;
        const bool towardRelease = following && nx > st.stepCount;
        const auto heldBeneath = st.fadeOutChannels.reader();
        const double upTicks = double(st.fadeUpTicks), downTicks = double(st.fadeDownTicks);
        forEachPageRun(list.data(), list.data() + list.size(), [&](const int32_t* run, const int32_t* runEnd, size_t base) {
            from.page(base).visit([&](const auto* fromCells) {
                to.page(base).visit([&](const auto* toCells) {
                    for (const int32_t* p = run; p != runEnd; ++p) {
                        const int32_t c = *p;
                        if (!fades[c] || isNoneType(types[c])) continue;
                        const size_t k = size_t(c) - base;
                        const int32_t d = int32_t(fromCells[k]) - int32_t(toCells[k]);
                        if (following && (towardRelease || heldBeneath[size_t(c)])) {
                            followers.channels.push_back(c);
                            followers.staysAlone.push_back(isPanOrTilt(c) ? 1 : 0);
                            continue;
                        }
                        // The increments per tick: a rise is worked out negative and
                        // applied by its magnitude. A channel falls by its down step,
                        // or rises by its up step while its down step is 0 (a rise, or
                        // no change at all).
                        float up = 0, down = 0;
                        if (d < 0) up = std::fabs(float(double(d) / upTicks));
                        else if (d > 0) down = float(double(d) / downTicks);
                        // Falling ones fill the array from the front, rising ones from the back.
                        if (down > 0) lanes[front++] = {c, -down};
                        else if (down == 0 && up != 0) lanes[--back] = {c, up}; // up is positive (or not a number)
                        else if (down == 0) stillChannels.push_back(c);
                    }
                });
            });
        });
        fallingCount = front;
        std::copy(movingChannels.begin() + std::ptrdiff_t(back), movingChannels.end(),
                  movingChannels.begin() + std::ptrdiff_t(front));
        movingChannels.resize(front + (movingChannels.size() - back));
        followers.beneath.resize(followers.channels.size());
    } catch (const std::exception& e) {
        // Lanes half built would name no channel: none moves until the next computation.
        movingChannels.clear();
        fallingCount = 0;
        releaseFollowers.channels.clear();
        releaseFollowers.staysAlone.clear();
        laneStamp = nextChangeStamp();
        logFadeError(QString::fromUtf8(e.what()), QStringLiteral("VarnelDMX"));
    }
}

// ---- One tick ----------------------------------------------------------------------

void PlaybackEngine::otherSubsystemsMayRun() {
    // The fixture index is checked again before its next use.
    fixtureRoleIndex().current = false;
    tickLookups = {};
}

void PlaybackEngine::tmrPlayBackEvent_Timer(const TickLookups& lookups) {
    PlaybackState& st = state;
    if (!st.running() || st.manualCrossfade) return;
    // A playback kept for its unsaved steps that the operator runs again
    // (PAUSE, GO, the Beat) plays its look: paused again it stands on
    // stage, lit, its button on and a release above going on toward it.
    // Still counted as kept, it read as standing nowhere once paused: its
    // button went off and the release above went out to dark, then jumped
    // up to it when it ran again.
    st.heldForUnsavedSteps = false;
    ChannelModel& m = model();
    ensureChannelCapacity(m); // the show may have grown since the last tick
    inTick = true;
    tickLookups = lookups;
    struct Leave {
        PlaybackEngine& e;
        ~Leave() {
            e.inTick = false;
            e.tickLookups = {};
        }
    } leave{*this};

    if (st.followTicks > float(st.followCount)) {
        ++st.followCount;
        if (isCurrentPlayback()) {
            const int32_t percent = roundHalfEven(double(st.followCount) / double(st.followTicks) * 100.0);
            markDisplay(Display::follow, [this, percent] {
                if (isCurrentPlayback()) shell().mainWindowDisplays().mainFollowProgress(percent);
            });
        }
        st.followDone = false;
    } else {
        st.followDone = true;
    }
    if (st.releasing()) st.followDone = true;
    if (!st.followDone) return;

    st.delayUpDone = countDelay(st.delayUpTicks, st.delayUpCount, st.pbDelayIn);
    st.delayDownDone = countDelay(st.delayDownTicks, st.delayDownCount, st.pbDelayOut);
    if (st.delayUpDone) ++st.fadeUpCount;
    if (st.delayDownDone) ++st.fadeDownCount;

    advanceChannelFades(m);

    if (st.delayDownTicks <= float(st.delayDownCount) && st.delayUpTicks <= float(st.delayUpCount) &&
        st.fadeUpTicks <= float(st.fadeUpCount) && st.fadeDownTicks <= float(st.fadeDownCount)) {
        if (st.releasing() && st.blackedOutInRelease && blackedOut()) {
            // Blacked out during its release: it stays, dark, with its band
            // and window, until its B/O is undone; it then comes back where
            // what it faded to stands and ends on the next tick. Ended now,
            // its channels would cut from dark to the look beneath, and the
            // B/O that would bring them back would be gone with it. Its
            // button follows the release's time, as every released button
            // does: the look is gone from the stage, and a button left on
            // would name a playback that no press could release.
            if (!st.heldReleaseTold) {
                st.heldReleaseTold = true;
                otherSubsystemsMayRun();
                shell().shortcutsPlaybackEvents().doneWithFade(false);
            }
        } else if (st.releasing()) {
            // The channels it faded to another playback's look go back to
            // that playback, before the end darkens the rest.
            handChannelsBack();
            // The button pages may load or patch anything.
            otherSubsystemsMayRun();
            shell().shortcutsPlaybackEvents().doneWithFade(false);
            releaseEnding = true;
            const bool kept = clearOrKeepUnsaved();
            releaseEnding = false;
            st.manualCrossfade = false;
            st.overRideCrossFadeTimes = false;
            st.endRelease();
            st.myPriority = 5;
            // The band turns to the first playback in view only where it
            // named this one: naming another (Top, blacked out on the band
            // while Over's release ran), it turned to Lower and the next B/O
            // blacked out Lower too.
            const bool named = isCurrentPlayback();
            if (!kept) hideWindow();
            if (named) model().currentPlayback = shell().playbackFrameControl().returnFirstPlayback();
            // The band names the playback now current and shows its step,
            // times and PAUSE (this one's clear wrote its own step there),
            // also when its number stays this one's.
            showCurrentPlaybackOnBand();
            displayChanged();
        } else {
            advanceToNextStep(false);
            setPhaseCounts(st, 0);
            if (st.stopAtStepEnd) st.setRunning(false);
            if (st.currentStep > 0 && st.currentStep < int32_t(st.stepStops.size()) &&
                st.stepStops[size_t(st.currentStep)])
                st.setRunning(false);
            displayChanged();
        }
    }
}

void PlaybackEngine::advanceChannelFades(ChannelModel& m) {
    PlaybackState& st = state;
    try {
        st.intensityFactor = computeIntensityFactor();
        st.wroteAt(st.intensityFactor);
        const double factor = st.intensityFactor;
        const int32_t nx = st.nextStep;
        if (nx < 0 || nx > st.lastStepSlot() || st.channelSlots() != m.totalChannels)
            throw std::out_of_range("Subscript out of range");
        // Beneath a blackout the levels run on (its output stays dark).
        std::optional<LiftedMasks> lifted;
        if (st.useMotionfade) lifted.emplace(*this);
        if (st.useMotionfade) {
            if (!tickChannelsChecked(m)) gatherTickChannels(false);
            const bool fadingOut = st.releasing();
            const bool downOpen = st.delayDownDone, upOpen = st.delayUpDone;
            const bool downFading = st.fadeDownTicks > float(st.fadeDownCount);
            const bool upFading = st.fadeUpTicks > float(st.fadeUpCount);
            // The channels are taken in order. One whose level leaves -1..256
            // is not written, and the step's increments are computed again at
            // once (for any channel, owned or not, as that changes the
            // increments of the owned ones too): the channels after it move
            // with the new ones. A still channel leaves it, while the rise
            // fades, where its level lies outside already.
            const int32_t stillExit = upOpen && upFading && !stillChannels.empty() ? firstStillChannelOutside(m)
                                                                                   : fadeRuns::noExit;
            // The channels that move: the level takes its step.
            const uint8_t movingKinds = uint8_t((downOpen && downFading ? fadeRuns::falling : 0) |
                                                (upOpen && upFading ? fadeRuns::rising : 0));
            int32_t exit = stillExit;
            if (movingKinds != 0) exit = std::min(exit, moveLaneRuns(m, movingKinds, fadingOut, factor, stillExit));
            if (exit != fadeRuns::noExit) {
                finishTickFromExit(m, exit, fadingOut, factor);
            } else {
                // The channels that do not move: what they were computed to
                // write. A direction with no channel to write computes and
                // keeps nothing (the same sources give the same channels, so
                // what is kept for them stays as it is).
                const bool fallingSettled = downOpen && !downFading && fallingCount > 0;
                const bool risingSettled =
                    upOpen && (!stillChannels.empty() || (!upFading && movingChannels.size() > fallingCount));
                if ((fallingSettled || risingSettled) &&
                    writeSettledChannels(m, fallingSettled, risingSettled, upFading, fadingOut, factor))
                    calculateStepFadeValues();
            }
        }
        if (st.useMotionfade && !releaseFollowers.channels.empty()) followWhatPlaysBeneath(m);
        if (!st.overMasks.empty()) showFadesOverMasks(m, factor);
        lifted.reset();
        st.pbFadeIn = st.fadeUpCount;
        st.pbFadeOut = st.fadeDownCount;
        if (st.releasing()) {
            if (st.fadeDownTicks != 0) {
                const int32_t percent =
                    std::min(roundHalfEven(double(st.fadeDownCount) / double(st.fadeDownTicks) * 100.0), 100);
                markDisplay(Display::fadeOutText, [file = st.theSequenceFilename, percent] {
                    shell().shortcutsPlaybackEvents().updateFadeOutText(file, percent);
                });
            }
        }
        // Both passes go by fixture: a show without any has nothing for them.
        if (m.fixtureCount > 0) {
            writeFineChannels();
            updateColorMixers();
        }
    } catch (const std::exception& e) {
        logFadeError(QString::fromUtf8(e.what()), QStringLiteral("VarnelDMX"));
    }
}

void PlaybackEngine::followWhatPlaysBeneath(ChannelModel& m) {
    PlaybackState& st = state;
    ReleaseFollowers& f = releaseFollowers;
    if (!st.releasing()) return;
    const size_t n = f.channels.size();
    if (n == 0) return;
    f.beneath.resize(n); // sized with the list: no allocation here
    // What stands beneath: read in place from the frame's table by channel
    // where the frame ticks this playback (the list ascends: its last
    // channel is the highest), else asked for the list.
    const int32_t* byChannel = nullptr;
    const int32_t* byEntry = f.beneath.data();
    if (tickLookups.frame) {
        byChannel = tickLookups.frame->levelsBeneathByChannel(st.myPlaybackNumber, f.channels.back());
        if (!byChannel) std::fill(f.beneath.begin(), f.beneath.end(), -1); // nothing beneath any channel
    } else {
        shell().playbackQueries().levelsBeneath(st.myPlaybackNumber, f.channels.data(), n, f.beneath.data());
    }
    // The share of each direction's time gone: 1 from its last tick on;
    // once held, the share of what was left then (it starts from where it
    // was held).
    const double up = followShare(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp),
                 down = followShare(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown);
    const StepLevels::Row start = st.fadeStartLevels();
    const int16_t me = ownNumber();
    const fadeRuns::ChannelTables channels = channelTablesOf(m);
    const int32_t* list = f.channels.data();
    const uint8_t* staysAlone = f.staysAlone.data();
    // A release once held keeps its own slope: the follow gathers the
    // widest gap left to close as it goes (keepHeldReleaseSlope).
    const bool held = st.followHeldUp > 0.0 || st.followHeldDown > 0.0;
    fadeRuns::FollowGaps gaps;
    // A universe at a time: its pages of levels and of the look it started
    // from taken once.
    forEachPageRun(list, list + n, [&](const int32_t* run, const int32_t* runEnd, size_t base) {
        float* levels = st.currentLevels.uncountedPageOf(base);
        const StepLevels::Row::Page fromPage = start.page(base);
        if (const uint8_t* fromBytes = oneByteCells(fromPage)) {
            // The list ascends without repeats: where eight entries span
            // eight channels they are consecutive, and such stretches go
            // eight channels at a time.
            for (const int32_t* p = run; p != runEnd;) {
                // The whole rest of the universe's run at once where it is
                // consecutive, as a release's channels mostly are.
                const int32_t* q = runEnd[-1] - p[0] == int32_t(runEnd - p) - 1 ? runEnd : p;
                while (runEnd - q >= 8 && q[7] - p[0] == int32_t(q - p) + 7) q += 8;
                while (q != runEnd && q[0] - p[0] == int32_t(q - p)) ++q; // and the rest of the stretch
                const size_t i = size_t(p - list), k = size_t(p[0]) - base;
                const int32_t* beneath = byChannel ? byChannel + p[0] : byEntry + i;
                const fadeRuns::FollowRun stretch{int32_t(q - p),           fromBytes + k, beneath,
                                                  staysAlone + i,          levels + k,    channels.at(size_t(p[0])),
                                                  held ? &gaps : nullptr};
                fadeRuns::followBeneath(me, up, down, stretch);
                p = q;
            }
            return;
        }
        fromPage.visit([&](const auto* fromCells) {
            for (const int32_t* p = run; p != runEnd; ++p) {
                const int32_t c = *p;
                if (channels.held[c] | channels.touched[c]) continue;
                const size_t i = size_t(p - list), k = size_t(c) - base;
                int32_t to = byChannel ? byChannel[c] : byEntry[i];
                if (to < 0) {
                    // Nothing beneath: the channel fades out, as the end leaves
                    // it at 0; a pan or tilt channel stays where it stands.
                    if (staysAlone[i]) continue;
                    to = 0;
                }
                const double from = double(int32_t(fromCells[k]));
                // Each direction over its own time, decided on this tick.
                const bool rising = double(to) > from;
                const double level = from + (double(to) - from) * (rising ? up : down);
                levels[k] = float(level);
                // Written unscaled, as a fade out writes: `to` is already what
                // the playback beneath puts out.
                // Written as kept (followOne).
                if (channels.owner[c] == me) channels.out[c] = clampLevel(int32_t(levels[k]));
                if (held) gaps.widenTo(clampLevel(int32_t(levels[k])), to);
            }
        });
    });
    if (held) keepHeldReleaseSlope(gaps);
}

void PlaybackEngine::askBeneathEveryChannel(std::vector<int32_t>& levels, std::vector<int32_t>& maskedBy) const {
    std::vector<int32_t> channels(size_t(std::max(model().totalChannels, 0)));
    std::iota(channels.begin(), channels.end(), 1);
    levels.assign(channels.size(), -1);
    maskedBy.assign(channels.size(), 0);
    shell().playbackQueries().levelsBeneathUnmasked(state.myPlaybackNumber, channels.data(), channels.size(),
                                                    levels.data(), maskedBy.data());
}

int32_t PlaybackEngine::startOverAMask(int32_t channel, int32_t& start, BeneathTheMasks& beneath) const {
    const PlaybackQueries& stage = shell().playbackQueries();
    if (const PlaybackState::OverMask* o = beneath.own.find(channel);
        o && o->dark != 0.0f && stage.playbackBlackedOut(o->maskedBy)) {
        start = o->wire;
        return o->maskedBy;
    }
    if (!beneath.asked) {
        beneath.asked = true;
        // With no blackout standing nothing beneath is masked: a press asks nothing.
        if (!stage.anyPlaybackBlackedOut()) return 0;
        // Asked once for every channel, at the first one that may need it.
        askBeneathEveryChannel(beneath.levels, beneath.maskedBy);
    }
    const size_t i = size_t(channel - 1);
    if (channel < 1 || i >= beneath.levels.size() || beneath.maskedBy[i] <= 0 || beneath.levels[i] < 0 ||
        beneath.levels[i] == start)
        return 0;
    start = beneath.levels[i];
    return beneath.maskedBy[i];
}

void PlaybackEngine::showFadesOverMasks(ChannelModel& m, double factor, int32_t only) {
    PlaybackState& st = state;
    const PlaybackQueries& stage = shell().playbackQueries();
    std::optional<LevelWriter> holds;
    // A release's share as its follow takes it (from where it was held).
    const bool releasing = st.releasing();
    const double up = releasing ? followShare(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp)
                                : shareGone(st.fadeUpTicks, st.fadeUpCount),
                 down = releasing ? followShare(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown)
                                  : shareGone(st.fadeDownTicks, st.fadeDownCount);
    st.overMasks.eraseIf([&](PlaybackState::OverMask& o) {
        if (only != 0 && o.channel != only) return false;
        const size_t c = size_t(o.channel);
        if (o.channel > m.totalChannels || !st.liveLook.contains(o.channel, 0)) return true;
        const bool shows = showsOwnLevel(m, o.channel);
        if (!stage.playbackBlackedOut(o.maskedBy)) {
            if (shows && m.channelOutput[c] == o.shown) showHeldOverLiftedMask(m, o, holds);
            return true;
        }
        if (o.dark == 0.0f || !shows) return false;
        const int32_t shown = wireOverAMask(m, o, factor, up, down);
        if (shown < 0) return true;
        // What the tick wrote from its levels, unless it wrote nothing.
        if (m.channelOutput[c] != o.shown) o.wire = m.channelOutput[c];
        m.channelOutput[c] = o.shown = shown;
        return false;
    });
}

int32_t PlaybackEngine::wireOverAMask(const ChannelModel& m, const PlaybackState::OverMask& o, double factor, double up,
                                      double down) const {
    const PlaybackState& st = state;
    const size_t c = size_t(o.channel);
    if (o.dark == 0.0f || o.channel < 1 || o.channel > m.totalChannels || !st.liveLook.contains(o.channel, 0)) return -1;
    // The gap closes with the share of the fade's direction gone.
    const float level = st.currentLevels[c];
    const double start = double(std::as_const(st.liveLook)(o.channel, 0));
    // A channel that fades toward a step takes the direction of that step's
    // level from the start, as its lane does, from the first tick: read
    // from where its level stands, a rise of a few levels over the fade
    // stood within the start's whole level for ticks, closed its gap with
    // the other direction's share, and cut when it crossed (15 -> 69).
    // One that follows what stands beneath (a release) takes the direction
    // its levels took from the start. That start is kept whole: a level
    // within it (started again where a held release keeps its slope, 151.7
    // over 151) has taken none yet, and its gap closes with the share of
    // the direction still running (an ended one dropped the dark at once).
    const int32_t toward = stepLevelFadedTo(o.channel);
    const double gone = toward >= 0 ? (double(toward) > start ? up : double(toward) < start ? down : std::min(up, down))
                        : double(level) >= start + 1.0 ? up
                        : double(level) < start        ? down
                                                       : std::min(up, down);
    if (gone >= 1.0) return -1;
    const float dark = float(double(level) + double(o.dark) * (1.0 - gone));
    // A release writes its levels as they stand (factor 1).
    const bool scaled = m.channelIsIntensity[c] && !st.releasing();
    // Under a dimmer below full the level in the playback's own terms
    // may lie above 255 (the wire's 255 at 79 % reads as 323): it is
    // held within what the factor brings back to 0..255, not cut at 255
    // before it (the wire dropped 255 -> 201 on the first tick).
    const float top = scaled ? intensityLevelTop(factor) : 255.0f;
    const int32_t whole = std::isfinite(dark) ? int32_t(std::clamp(dark, 0.0f, top)) : 0;
    return clampLevel(scaled ? roundHalfEven(double(whole) * factor) : whole);
}

int32_t PlaybackEngine::stepLevelFadedTo(int32_t c) const {
    const PlaybackState& st = state;
    const int32_t nx = st.nextStep;
    if (!st.fadeFromLiveLook || nx < 0 || nx > st.lastStepSlot() || !st.stepValues.contains(c, nx)) return -1;
    // A release's channels follow what stands beneath them: toward its own
    // slot (past the steps), or, after a go to step in it, those held
    // beneath when it began (calculateStepFadeValues).
    if (st.releasing() && (nx > st.stepCount || st.fadeOutChannels.reader()[size_t(c)])) return -1;
    return st.stepValues(c, nx);
}

int32_t PlaybackEngine::wireOverAMask(const PlaybackState::OverMask& o) const {
    const PlaybackState& st = state;
    const bool releasing = st.releasing();
    const double up = releasing ? followShare(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp)
                                : shareGone(st.fadeUpTicks, st.fadeUpCount),
                 down = releasing ? followShare(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown)
                                  : shareGone(st.fadeDownTicks, st.fadeDownCount);
    return wireOverAMask(model(), o, double(st.intensityFactor), up, down);
}

PlaybackState::OverMaskList PlaybackEngine::darkGivenAbove(const ChannelModel& m) const {
    const PlaybackState& st = state;
    const PlaybackQueries& stage = shell().playbackQueries();
    PlaybackState::OverMaskList given;
    for (const PlaybackState::OverMask& o : st.overMasks)
        if (o.dark != 0.0f && o.channel <= m.totalChannels &&
            m.channelOwner[size_t(o.channel)] != int16_t(st.myPlaybackNumber) && stage.playbackBlackedOut(o.maskedBy))
            if (const int32_t shown = wireOverAMask(o); shown >= 0) given.add({o.channel, o.maskedBy, 0.0f, 0, shown});
    return given;
}

void PlaybackEngine::keepHeldReleaseSlope(const fadeRuns::FollowGaps& gaps) {
    PlaybackState& st = state;
    const ReleaseFollowers& f = releaseFollowers;
    const ChannelModel& m = model();
    // The widest gap each direction has left to close, from where the tick
    // left each channel to what stands beneath it now (gathered by the
    // follow as it went).
    const auto follows = [&](int32_t c) {
        return c <= m.totalChannels && !m.channelHold[size_t(c)] && !m.channelTouched[size_t(c)] && st.liveLook.contains(c, 0);
    };
    const float upRest = restAtOwnSlope(st.followWholeUpTicks, gaps.rise),
                downRest = restAtOwnSlope(st.followWholeDownTicks, gaps.fall);
    const bool upShort = float(st.fadeUpCount) + upRest > st.fadeUpTicks;
    const bool downShort = float(st.fadeDownCount) + downRest > st.fadeDownTicks;
    if (!upShort && !downShort) return;
    // Over a blackout beneath, the wire shows the fade from the dark: a gap
    // from the start closing with the share gone. Both start again here, so
    // the gap starts again from the dark it shows on this tick (kept against
    // the old start, the share begun again put the levels beneath the mask
    // on the wire at once: 2 -> 151); one closed already goes.
    std::vector<std::pair<int32_t, int32_t>> shownNow;
    st.overMasks.eraseIf([&](const PlaybackState::OverMask& o) {
        if (o.dark == 0.0f || !follows(o.channel)) return false;
        const int32_t shown = wireOverAMask(o);
        if (shown < 0) return true;
        shownNow.emplace_back(o.channel, shown);
        return false;
    });
    // From the levels just written, over at least what the release's own
    // slope needs: the share gone starts again from this tick.
    for (const int32_t c : f.channels)
        if (follows(c)) st.liveLook.set(c, 0, clampLevel(int32_t(st.currentLevels[size_t(c)])));
    // (Both lists go in channel order.) A gap of none shows the levels.
    auto next = shownNow.cbegin();
    st.overMasks.eraseIf([&](PlaybackState::OverMask& o) {
        if (next == shownNow.cend() || next->first != o.channel) return false;
        o.wire = int32_t(std::as_const(st.liveLook)(o.channel, 0));
        o.dark = float((next++)->second - o.wire);
        return o.dark == 0.0f;
    });
    if (upShort) st.fadeUpTicks = float(st.fadeUpCount) + upRest;
    if (downShort) st.fadeDownTicks = float(st.fadeDownCount) + downRest;
    st.followHeldUp = shareGone(st.fadeUpTicks, st.fadeUpCount);
    st.followHeldDown = shareGone(st.fadeDownTicks, st.fadeDownCount);
    st.pbFadeInMax = st.fadeUpTicks;
    st.pbFadeOutMax = st.fadeDownTicks;
}

void PlaybackEngine::holdReleaseFollowers() {
    PlaybackState& st = state;
    const ReleaseFollowers& f = releaseFollowers;
    if (!st.releasing() || !st.fadeFromLiveLook || !st.useMotionfade || f.channels.empty()) return;
    const double upGone = shareGone(st.fadeUpTicks, st.fadeUpCount), downGone = shareGone(st.fadeDownTicks, st.fadeDownCount);
    // Over at its last tick: nothing is left to go on over. An earlier hold
    // is forgotten: run again, the release goes on from what stands then,
    // not from where that hold left it (paused in the dark, run on past its
    // time, paused again and lit by B/O off at its end, 0, it came back at
    // its look of before the blackout, 0 -> 214 in one frame).
    if (upGone >= 1.0 && downGone >= 1.0) {
        st.followHeldUp = st.followHeldDown = 0.0;
        return;
    }
    const ChannelModel& m = model();
    // Followed down into the blackout of the look beneath, it holds where it
    // would stand without that B/O, as its levels; the wire keeps the dark
    // it followed into until the B/O goes (maskLiftedBeneath).
    const double up = followShare(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp),
                 down = followShare(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown);
    const size_t n = f.channels.size();
    const PlaybackQueries& stage = shell().playbackQueries();
    // On a channel a look above it holds, what it gives that look where it
    // shows a blackout beneath through its fade: the dark, which it goes on
    // giving from where it holds (its levels beneath that mask given bare,
    // a release above following them cut up to them).
    const PlaybackState::OverMaskList givenAbove = darkGivenAbove(m);
    st.overMasks.clear(); // what it shows now is where it holds (below)
    // With no blackout standing nothing beneath is masked: a hold asks
    // nothing (every layer would be walked for it at each pause and press).
    const bool masks = stage.anyPlaybackBlackedOut();
    std::vector<int32_t> unmasked, maskedBy;
    if (masks) {
        unmasked.resize(n);
        maskedBy.resize(n);
        stage.levelsBeneathUnmasked(st.myPlaybackNumber, f.channels.data(), n, unmasked.data(), maskedBy.data());
    }
    for (size_t i = 0; i < n; ++i) {
        const int32_t c = f.channels[i];
        // Beneath its blackout too: its levels ran on there.
        if (c > m.totalChannels || !st.liveLook.contains(c, 0)) continue;
        // (A channel held dark by that blackout is followed all the same.)
        const bool held = m.channelHold[size_t(c)] && !m.channelBlackoutHold[size_t(c)];
        if (masks && maskedBy[i] > 0 && unmasked[i] >= 0 && !held && !m.channelTouched[size_t(c)]) {
            const int32_t to = unmasked[i];
            const double from = double(std::as_const(st.liveLook)(c, 0));
            st.currentLevels[size_t(c)] = float(from + (double(to) - from) * (double(to) > from ? up : down));
            st.overMasks.add({c, maskedBy[i], 0.0f, 0, m.channelOutput[size_t(c)]});
        }
        st.liveLook.set(c, 0, clampLevel(int32_t(st.currentLevels[size_t(c)])));
        if (const PlaybackState::OverMask* g = givenAbove.find(c)) {
            const int32_t wire = std::as_const(st.liveLook)(c, 0);
            st.overMasks.add({c, g->maskedBy, float(g->shown - wire), wire, -1});
        }
    }
    // A gap of none: it gives its levels.
    st.overMasks.eraseIf([&](const PlaybackState::OverMask& o) { return o.dark == 0.0f && givenAbove.find(o.channel); });
    if (st.followHeldUp <= 0.0) st.followWholeUpTicks = st.fadeUpTicks;
    if (st.followHeldDown <= 0.0) st.followWholeDownTicks = st.fadeDownTicks;
    st.followHeldUp = upGone;
    st.followHeldDown = downGone;
}

void PlaybackEngine::retimeHeldRelease() {
    PlaybackState& st = state;
    ReleaseFollowers& f = releaseFollowers;
    // A cut release has no slope of its own to go on at: it ends.
    if (st.running() || !st.releasing() || st.releaseCut || !st.fadeFromLiveLook || !st.useMotionfade ||
        f.channels.empty())
        return;
    if (st.followHeldUp <= 0.0 && st.followHeldDown <= 0.0) {
        // A release whose time ran out while its blackout held it, paused
        // and then lit by B/O off, stands where the look beneath stood when
        // it was paused: run again, it ends, and a look beneath that moved
        // meanwhile would cut in one frame. It goes on from what stands,
        // over what its own slope needs, as a release held mid-time does.
        const bool over = float(st.fadeUpCount) >= st.fadeUpTicks && float(st.fadeDownCount) >= st.fadeDownTicks;
        if (!over || blackedOut()) return;
        const ChannelModel& m = model();
        for (const int32_t c : f.channels)
            if (c <= m.totalChannels && st.liveLook.contains(c, 0))
                st.liveLook.set(c, 0, clampLevel(int32_t(st.currentLevels[size_t(c)])));
        st.followWholeUpTicks = st.fadeUpTicks;
        st.followWholeDownTicks = st.fadeDownTicks;
        st.followHeldUp = st.followHeldDown = 1.0;
    }
    // Held over a blackout that still stands, it goes on from the dark the
    // wire shows there, the gap closing as its follow goes on.
    const ChannelModel& shown = model();
    for (PlaybackState::OverMask& o : st.overMasks)
        // (Its own blackout's dark is no gap: B/O off shows where it holds.)
        if (o.dark == 0.0f && o.channel <= shown.totalChannels && st.liveLook.contains(o.channel, 0) &&
            !shown.channelBlackoutHold[size_t(o.channel)]) {
            o.wire = int32_t(std::as_const(st.liveLook)(o.channel, 0));
            o.dark = float(shown.channelOutput[size_t(o.channel)] - o.wire);
        }
    const size_t n = f.channels.size();
    f.beneath.resize(n);
    shell().playbackQueries().levelsBeneath(st.myPlaybackNumber, f.channels.data(), n, f.beneath.data());
    int32_t rise = 0, fall = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t c = f.channels[i];
        if (!st.liveLook.contains(c, 0)) continue;
        int32_t to = f.beneath[i];
        if (to < 0) {
            if (f.staysAlone[i]) continue;
            to = 0;
        }
        const int32_t from = std::as_const(st.liveLook)(c, 0);
        rise = std::max(rise, to - from);
        fall = std::max(fall, from - to);
    }
    // The rest of a direction's time: at least what moves its widest gap at
    // the release's own slope. The share gone stays where it was held.
    auto lengthen = [](float& ticks, int32_t count, double& heldAt, float whole, int32_t gap) {
        if (heldAt <= 0.0 || !(whole > 0.0f)) return;
        const float rest = restAtOwnSlope(whole, gap);
        if (float(count) + rest <= ticks) return;
        ticks = float(count) + rest;
        heldAt = double(count) / double(ticks);
    };
    lengthen(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp, st.followWholeUpTicks, rise);
    lengthen(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown, st.followWholeDownTicks, fall);
    st.pbFadeInMax = st.fadeUpTicks;
    st.pbFadeOutMax = st.fadeDownTicks;
}

bool PlaybackEngine::writeSettledChannels(ChannelModel& m, bool fallingTargets, bool risingWrites, bool upFading,
                                          bool fadingOut, double factor) {
    PlaybackState& st = state;
    const int16_t me = int16_t(st.myPlaybackNumber);
    const int32_t nx = st.nextStep;
    const fadeRuns::ChannelTables channels = channelTablesOf(m);
    const uint8_t* held = channels.held;
    const uint8_t* touched = channels.touched;
    const uint8_t* intensity = channels.intensity;
    const auto fadeOutChannel = st.fadeOutChannels.reader();
    const int16_t* owner = channels.owner;
    int32_t* out = channels.out;
    bool recalculate = false;
    auto write = [&](const SettledWrite& s, bool fromLevel) {
        const int32_t c = s.channel;
        if (held[c] | touched[c]) return;
        if (s.plain < 0) {
            recalculate = true;
            return;
        }
        if (owner[c] != me) return;
        if (!fadingOut) out[c] = intensity[c] ? s.scaled : s.plain;
        else if (!fromLevel || intensity[c] || fadeOutChannel[c]) out[c] = s.plain;
    };
    auto settled = [&](SettledWrites& w, bool fromTarget, ChannelSpan moving, bool withStill) {
        if (keepSettledWrites(w, fromTarget, moving, withStill)) {
            size_t at = 0;
            for (const LaneRun& run : w.runs) {
                const int32_t c = run.first;
                if (!fadingOut && !w.outside)
                    fadeRuns::writeSettled(me, {run.count, &w.plain[at], &w.scaled[at], channels.at(size_t(c))});
                else
                    for (int32_t i = 0; i < run.count; ++i)
                        write({c + i, int16_t(w.plain[at + size_t(i)]), int16_t(w.scaled[at + size_t(i)])},
                              !fromTarget);
                at += size_t(run.count);
            }
            return;
        }
        if (!fromTarget) {
            auto one = [&](int32_t c) {
                if (!(held[c] | touched[c])) write(settledWrite(c, false), true);
            };
            for (const LaneEntry* e = moving.first; e != moving.last; ++e) one(e->channel);
            if (withStill)
                for (const int32_t c : stillChannels) one(c);
            return;
        }
        // A target is written only by the owner and has no range to
        // guard: other channels need nothing computed. The channels
        // ascend or descend (the still ones in runs), so the target's
        // page is taken again only where they enter another universe.
        auto toTarget = [held, touched, owner, me, intensity, out, fadingOut, factor,
                         target = st.stepValues.row(nx)](auto first, auto last, auto channelOf) {
            size_t page = SIZE_MAX;
            StepLevels::Row::Page cells;
            for (; first != last; ++first) {
                const int32_t c = channelOf(*first);
                if ((held[c] | touched[c]) || owner[c] != me) continue;
                if (size_t(c) >> ChannelPages<float>::pageBits != page) {
                    page = size_t(c) >> ChannelPages<float>::pageBits;
                    cells = target.page(size_t(c));
                }
                const int32_t v = cells[size_t(c) & ChannelPages<float>::inPage];
                out[c] = clampLevel(!fadingOut && intensity[c] ? roundHalfEven(double(v) * factor) : v);
            }
        };
        toTarget(moving.first, moving.last, [](const LaneEntry& e) { return e.channel; });
        if (withStill)
            toTarget(stillChannels.data(), stillChannels.data() + stillChannels.size(), [](int32_t c) { return c; });
    };
    const LaneEntry* lanes = movingChannels.data();
    const ChannelSpan falling{lanes, lanes + fallingCount};
    const ChannelSpan rising{lanes + fallingCount, lanes + movingChannels.size()};
    if (fallingTargets) settled(settledFalling, true, falling, false);
    // While the rise fades, the still channels write what their levels give.
    if (risingWrites && upFading) settled(settledRising, false, {rising.last, rising.last}, true);
    else if (risingWrites) settled(settledRising, true, rising, true);
    return recalculate;
}

PlaybackEngine::SettledWrite PlaybackEngine::settledWrite(int32_t c, bool fromTarget) const {
    const PlaybackState& st = state;
    int32_t value = 0;
    if (fromTarget) {
        value = st.stepValues.row(st.nextStep)[c];
    } else {
        // Within the range the tick's fade writes (an intensity channel's
        // up to where the factor brings it back to full).
        const float level = st.currentLevels[size_t(c)];
        const float top =
            model().channelIsIntensity[size_t(c)] ? fadeGuardTop(!st.releasing(), st.intensityFactor) : 256.0f;
        if (level <= -1.0f || level >= top) return {c, -1, -1};
        value = int32_t(level); // truncated, as roundDown does
    }
    const double factor = st.intensityFactor;
    return {c, int16_t(clampLevel(value)), int16_t(clampLevel(roundHalfEven(double(value) * factor)))};
}

bool PlaybackEngine::keepSettledWrites(SettledWrites& w, bool fromTarget, ChannelSpan moving, bool withStill) {
    const PlaybackState& st = state;
    const SettledKey key{fromTarget, st.intensityFactor, fromTarget ? st.nextStep : -1, laneStamp,
                         fromTarget ? st.stepValues.levelStamp() : st.currentLevels.changeStamp()};
    if (!tickShortcuts) return false;
    if (w.valid && w.key == key) return true;
    if (!(w.seen == key)) {
        w.seen = key;
        w.valid = false;
        return false;
    }
    w.runs.clear();
    w.plain.clear();
    w.scaled.clear();
    w.outside = false;
    const size_t count = size_t(moving.last - moving.first) + (withStill ? stillChannels.size() : 0);
    w.plain.reserve(count);
    w.scaled.reserve(count);
    auto add = [&w, this, fromTarget](int32_t c) {
        const SettledWrite s = settledWrite(c, fromTarget);
        if (!w.runs.empty() && w.runs.back().first + w.runs.back().count == c) ++w.runs.back().count;
        else w.runs.push_back({c, 1});
        w.plain.push_back(s.plain);
        w.scaled.push_back(s.scaled);
        w.outside |= s.plain < 0;
    };
    for (const LaneEntry* e = moving.first; e != moving.last; ++e) add(e->channel);
    if (withStill)
        for (const int32_t c : stillChannels) add(c);
    w.valid = true;
    w.key = key;
    return true;
}

bool PlaybackEngine::gatherTickFixtures() {
    ChannelModel& m = model();
    const TickChannels& k = tickChannels;
    // The list holds every owned channel only while no owner changed since it
    // was gathered; otherwise the passes visit every fixture.
    if (!tickShortcuts || k.owners != m.channelOwner.changeStamp() || k.number != ownNumber() ||
        k.total != m.totalChannels)
        return false;
    FixtureRoleIndex& index = tickLookups.roles ? *tickLookups.roles : fixtureRoleIndex();
    if (!index.current) index.refresh(m);
    TickFixtures& t = tickFixtures;
    if (t.index == index.stamp() && t.owners == k.owners && t.list == k.stamp) return true;
    t.colour.clear();
    t.fine.clear();
    for (const int32_t c : k.list) {
        for (const int32_t f : index.colourFixturesOf(c)) t.colour.push_back(f);
        for (const int32_t f : index.fineFixturesOf(c)) t.fine.push_back(f);
    }
    const int16_t* owner = std::as_const(m.channelOwner).data();
    for (const FixtureRoleIndex::RedChannel& red : index.rgbRedChannels())
        if (size_t(red.channel) < m.channelOwner.size() && owner[red.channel] == 0) t.colour.push_back(red.fixture);
    for (std::vector<int32_t>* v : {&t.colour, &t.fine}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    t.index = index.stamp();
    t.owners = k.owners;
    t.list = k.stamp;
    return true;
}

void PlaybackEngine::writeFineChannels() {
    ChannelModel& m = model();
    const int16_t me = int16_t(state.myPlaybackNumber);
    const int32_t total = m.totalChannels;
    auto valid = [total](int32_t c) { return c >= 1 && c <= total; };
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixturePanFineChannel.size()) - 1);
    // A fine channel this pass claims may be the coarse channel of a fixture
    // further on that was not among the playback's: the rest of the pass then
    // visits every fixture.
    bool claimedCoarse = false;
    auto one = [&](int32_t f) {
        const int32_t panFine = m.fixturePanFineChannel[size_t(f)];
        const int32_t tiltFine = m.fixtureTiltFineChannel[size_t(f)];
        if (panFine == 0 || tiltFine == 0) return;
        if (!valid(panFine) || !valid(tiltFine) || m.channelHold[size_t(panFine)]) return;
        auto fine = [&](int32_t coarse, int32_t fineChannel) {
            if (!valid(coarse) || m.channelOwner[size_t(coarse)] != me || m.channelTouched[size_t(fineChannel)]) return;
            if (m.channelOwner[size_t(fineChannel)] != me) {
                m.channelOwner[size_t(fineChannel)] = me;
                const FixtureRoleIndex::Range coarseOf = fixtureRoleIndex().fineFixturesOf(fineChannel);
                if (coarseOf.begin() != coarseOf.end()) claimedCoarse = true;
            }
            const int32_t r = roundHalfEven(double(state.currentLevels[size_t(coarse)]) * 255.0) % 255;
            if (r > 0) m.channelOutput[size_t(fineChannel)] = clampLevel(r);
        };
        fine(m.fixturePanChannel[size_t(f)], panFine);
        fine(m.fixtureTiltChannel[size_t(f)], tiltFine);
    };
    int32_t done = 0;
    if (gatherTickFixtures()) {
        for (const int32_t f : tickFixtures.fine) {
            if (f > fixtures || claimedCoarse) break;
            one(f);
            done = f;
        }
        if (!claimedCoarse) return;
    }
    for (int32_t f = done + 1; f <= fixtures; ++f) one(f);
}

// ---- Step advance ------------------------------------------------------------------

void PlaybackEngine::chooseNextStep(int32_t& cs, int32_t& nx) const {
    const PlaybackState& st = state;
    const int32_t n = st.stepCount;
    if (cs < 0 || cs > st.lastStepSlot()) throw std::out_of_range("Subscript out of range");
    if (cs < n) {
        bool jumped = false;
        const int32_t ns = usableNextScene(st, cs);
        if (st.gridClicked) {
            nx = 1;
        } else if (ns <= 0) {
            nx = cs + 1;
        } else {
            cs = ns;
            jumped = true;
            const int32_t after = usableNextScene(st, cs);
            if (after > 0) nx = after;
            else nx = cs < n ? cs + 1 : 1; // from the last step, on to step 1
        }
        if (!jumped && !st.gridClicked) {
            cs = cs + 1;
            if (cs < n) {
                nx = cs + 1;
            } else {
                const int32_t after = usableNextScene(st, cs);
                nx = after > 0 ? after : 1;
            }
        }
    } else if (n <= 1) {
        // One step, or none counted (a REC into an empty playback writes
        // step 1 and counts none; a cleared one keeps its old levels in
        // the slots past its count): it stands on step 1. Left on its way
        // to step 2, it faded to levels no step of its holds and cut back
        // to step 1 at the fade's end, over and over.
        cs = 1;
        nx = 1;
    } else if (cs == n && !st.sceneJustRecorded) {
        const int32_t ns = usableNextScene(st, n);
        if (ns == 0 && !st.gridClicked) {
            cs = 1;
            nx = 2;
        } else {
            cs = ns;
            nx = std::min(cs + 1, n);
        }
    }
}

void PlaybackEngine::showStepMovedTo(int32_t step, int32_t stepCount) {
    PlaybackState& st = state;
    const QString text = QString::number(step) + QLatin1Char(':') + QString::number(stepCount);
    // Asked again when it is painted: the band may name another playback by
    // then (a press between the tick and the paint), whose step it shows.
    if (isCurrentPlayback())
        markDisplay(Display::stepNumber, [this, text] {
            if (isCurrentPlayback()) shell().mainWindowDisplays().mainStepNumber(text, 65280);
        });
    // A step just recorded keeps the main window's times as they are.
    if (st.sceneJustRecorded) {
        st.sceneJustRecorded = false;
    } else {
        st.stepNumberText = text;
        showFadetimeOnMain();
    }
}

void PlaybackEngine::advanceToNextStep(bool skipLevels) {
    PlaybackState& st = state;
    const bool wasOnStage = playsOnStage();
    try {
        ChannelModel& m = sizedModel();
        st.crossfadeIndicator = false;
        st.delayDownCount = st.delayUpCount = st.followCount = 0;
        st.intensityFactor = computeIntensityFactor();
        st.wroteAt(st.intensityFactor);

        st.previousStep = st.currentStep;
        int32_t cs = st.currentStep;
        int32_t nx = st.nextStep;
        const int32_t n = st.stepCount;
        chooseNextStep(cs, nx);
        ensureStepSlot(std::max(cs, nx));
        st.currentStep = cs;
        st.nextStep = nx;

        if (!st.sceneJustRecorded && !skipLevels) {
            takeBackUnheldChannels();
            st.lightUp();
            // Beneath a blackout the step's levels are taken too (its output stays dark).
            const LiftedMasks lifted(*this);
            const int16_t me = int16_t(st.myPlaybackNumber);
            const double factor = st.intensityFactor;
            const StepLevels::Row levels = st.stepValues.row(cs);
            // Channels off the list hold 0 in this step and as their level,
            // and this playback does not own them: only the value memories
            // hear of them, as 0.
            gatherTickChannels(false);
            const std::vector<int32_t>& channels = tickChannels.list;
            const int16_t* owner = std::as_const(m.channelOwner).data();
            stepMemoryValues.resize(channels.size());
            const int32_t* list = channels.data();
            const uint8_t* held = m.channelHold.data();
            const uint8_t* touched = m.channelTouched.data();
            const uint8_t* intensity = m.channelIsIntensity.data();
            const QString* types = m.channelType.constData();
            int32_t* out = m.channelOutput.data();
            int16_t* memory = stepMemoryValues.data();
            forEachPageRun(list, list + channels.size(), [&](const int32_t* run, const int32_t* runEnd, size_t base) {
                float* levelPage = st.currentLevels.uncountedPageOf(base);
                levels.page(base).visit([&](const auto* stepCells) {
                    for (const int32_t* p = run; p != runEnd; ++p) {
                        const int32_t c = *p;
                        const int32_t level = int32_t(stepCells[size_t(c) - base]);
                        if (!(held[c] | touched[c]) && !isNoneType(types[c])) {
                            if (owner[c] == me)
                                out[c] = clampLevel(intensity[c] ? roundHalfEven(double(level) * factor) : level);
                            levelPage[size_t(c) - base] = float(level);
                        }
                        memory[p - list] = int16_t(std::clamp(level, -32768, 32767));
                    }
                });
            });
            shell().mastersLevels().setStepValueMemories(m.totalChannels, channels, stepMemoryValues);
        }

        st.endFadeFromLiveLook(); // the new step fades from its own levels and times

        calculateStepFadeValues();
        if (!st.continuousRun) st.setRunning(false);

        showStepMovedTo(cs, n);
        refreshFadeProgress();
        updateColorMixers();
        st.gridClicked = false;

        // A step that stops the playback runs its command when it is entered
        // again while running, not now.
        const bool stopsHere = cs > 0 && st.stepStops[size_t(cs)];
        const QString command = st.stepCommands.value(cs).trimmed();
        if (!command.isEmpty() && st.running() && !stopsHere) {
            otherSubsystemsMayRun(); // a command may change the patch
            shell().scheduler().readAndExecuteEventString(command, st.myPlaybackNumber, st.theSequenceFilename);
        }
        lastLoggedError.clear();
        displayChanged();
        facesFollowTheStage(wasOnStage);
    } catch (const std::exception& e) {
        st.setRunning(false);
        reportError(QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + QString::fromUtf8(e.what()));
    }
}

int32_t PlaybackEngine::followLevelToward(int32_t c, int32_t to) const {
    const PlaybackState& st = state;
    if (!st.releasing() || c < 1 || c > model().totalChannels || !st.liveLook.contains(c, 0)) return -1;
    const double up = followShare(st.fadeUpTicks, st.fadeUpCount, st.followHeldUp),
                 down = followShare(st.fadeDownTicks, st.fadeDownCount, st.followHeldDown);
    const double from = double(st.fadeStartLevels()[c]);
    // As the follow keeps it (a float) and writes it (fadeRuns' followOne).
    return clampLevel(int32_t(float(from + (double(to) - from) * (double(to) > from ? up : down))));
}

PlaybackState::OverMaskList PlaybackEngine::releaseBeneathTheMasks() const {
    // Over a blacked-out look a release's levels follow the dark it shows.
    // Beneath the mask the release stands where its follow would toward what
    // that look gives unmasked, as without the B/O: a look pressed over it
    // starts from there (levelsBeneathUnmasked), and so does its own fade
    // when its button takes it back out of the release. Each channel whose
    // wire shows another level than that gets an entry: what the fade
    // starts from (`wire`) and what the wire shows (`shown`).
    PlaybackState::OverMaskList out;
    const PlaybackState& st = state;
    const PlaybackQueries& stage = shell().playbackQueries();
    if (!st.releasing() || !stage.anyPlaybackBlackedOut()) return out;
    const ChannelModel& m = model();
    const int16_t me = ownNumber();
    std::vector<int32_t> channels;
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (m.channelOwner[size_t(c)] == me && st.liveLook.contains(c, 0)) channels.push_back(c);
    if (channels.empty()) return out;
    std::vector<int32_t> toward(channels.size()), mask(channels.size());
    stage.levelsBeneathUnmasked(st.myPlaybackNumber, channels.data(), channels.size(), toward.data(), mask.data());
    for (size_t k = 0; k < channels.size(); ++k) {
        if (mask[k] <= 0 || toward[k] < 0) continue;
        const int32_t c = channels[k];
        const int32_t level = followLevelToward(c, toward[k]);
        const int32_t shown = m.channelOutput[size_t(c)];
        if (level < 0 || level == shown) continue;
        out.add({c, mask[k], float(shown - level), level, shown});
    }
    return out;
}
