#pragma once
// Small helpers shared by the source files of the playback engine.

#include "playback/playbackState.h"
#include "shell/shell.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace playbackEngineDetail {

inline ChannelModel& model() { return shell().state; }

inline const QString noneType = QStringLiteral("none");

inline bool isNoneType(const QString& type) { return type == noneType; }
inline bool isNone(const ChannelModel& m, int32_t c) { return isNoneType(m.channelType.at(c)); }

// Calls f(first, last, base) for each run of an ascending channel list that
// lies in one page of a universe (channels base .. base + pageSize - 1):
// loops over a playback's channels take each table's page, and the width of
// a step's levels, once per run rather than once per channel.
template <typename F> void forEachPageRun(const int32_t* first, const int32_t* last, F&& f) {
    constexpr size_t pageSize = ChannelPages<float>::pageSize;
    while (first != last) {
        const size_t base = size_t(*first) & ~ChannelPages<float>::inPage;
        const int32_t* end = std::lower_bound(first, last, int32_t(base + pageSize));
        f(first, end, base);
        first = end;
    }
}

// A step page's cells where they are held one byte each (as nearly every
// step's are), for the loops that take eight channels at once; null where
// they are wider.
inline const uint8_t* oneByteCells(const StepLevels::Row::Page& page) {
    return page.visit([](const auto* cells) -> const uint8_t* {
        if constexpr (sizeof(*cells) == 1) return reinterpret_cast<const uint8_t*>(cells);
        else return nullptr;
    });
}

// Next Scene as used for choosing a step: a value outside 1..stepCount means
// "next in order" (the stored value is kept as it is).
inline int32_t usableNextScene(const PlaybackState& st, int32_t step) {
    if (step < 0 || step >= int32_t(st.nextScenes.size())) throw std::out_of_range("Subscript out of range");
    const int32_t ns = st.nextScenes[size_t(step)];
    return (ns >= 1 && ns <= st.stepCount) ? ns : 0;
}

// A time box's or grid cell's text as a number; false when it is not one.
inline bool boxNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// A time as the main window's boxes show it: shortest form, no trailing zeros.
inline QString generalNumber(float seconds) { return QString::number(double(seconds), 'g', 7); }

// One tick of a delay phase: the counter (and its progress slider) moves on
// while the delay lasts; true once it is over.
inline bool countDelay(float ticks, int32_t& count, int32_t& progress) {
    if (ticks > float(count)) {
        ++count;
        progress = count;
        return false;
    }
    return true;
}

// The four phase counters (delays and fades, up and down) all set to one value.
inline void setPhaseCounts(PlaybackState& st, int32_t count) {
    st.fadeUpCount = st.fadeDownCount = st.delayUpCount = st.delayDownCount = count;
    st.followHeldUp = st.followHeldDown = 0;
}

// The fade from the live look runs over the given times (by default those
// set for fading from the live output), not over its step's.
inline void useOwnFadeTimes(PlaybackState& st, float up, float down) {
    st.liveLookTimes = true;
    st.liveLookFadeUpTime = up;
    st.liveLookFadeDownTime = down;
}
inline void useFadeFromCurrentTimes(PlaybackState& st) {
    useOwnFadeTimes(st, st.fadeFromCurrentFadeUpTime, st.fadeFromCurrentFadeDownTime);
}

} // namespace playbackEngineDetail
