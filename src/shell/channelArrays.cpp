/*
 * Carries out the channel model's bulk operations by walking the one list of arrays in forEach(),
 * where each entry's flags decide whether an array takes part. Callers loop over channels or
 * fixtures and pass one position at a time. Apart from resizing and the swap on load, everything
 * goes through put() and copy(), which skip positions an array does not have.
 */
#include "shell/channelArrays.h"

#include <type_traits>
#include <utility>

namespace channelArrays {

namespace {

// The arrays are std::vector, TrackedArray or QStringList: all three resize
// keeping contents (new entries value-initialised) and index by position.
template <typename Array> void resizeKeep(Array& a, int32_t n) { a.resize(n + 1); }

// Entry k of an array, when it has one.
template <typename Array> bool has(const Array& a, int32_t k) { return k >= 0 && size_t(k) < size_t(a.size()); }
// The value is converted to the array's own element type, since an entry's value type may differ
// from it.
template <typename Array, typename Value> void put(Array& a, int32_t k, const Value& v) {
    using Element = std::remove_cvref_t<decltype(std::as_const(a)[0])>;
    if (has(a, k)) a[k] = Element(v);
}
template <typename Array> void copy(Array& a, int32_t from, int32_t to) {
    using Element = std::remove_cvref_t<decltype(std::as_const(a)[0])>;
    if (has(a, from) && has(a, to)) a[to] = Element(std::as_const(a)[from]);
}

bool resetOnRemoval(Removal r) { return r == Removal::fixtureReset || r == Removal::fixtureResetShift; }
bool shiftOnRemoval(Removal r) { return r == Removal::fixtureShift || r == Removal::fixtureResetShift; }

} // namespace

void resizeAll(ChannelModel& m, int32_t n) {
    forEach([&](const auto& e) { resizeKeep(m.*e.array, n); });
}

void takeShowFileArrays(ChannelModel& into, ChannelModel& from) {
    forEach([&](const auto& e) {
        using std::swap;
        // Swapping avoids copying, but leaves the old arrays in the model the file was read into.
        if (e.inShowFile) swap(into.*e.array, from.*e.array);
    });
}

// The clear value is not always the reset value: channelProfileName becomes "none" here but empty
// when its fixture is removed.
void clearChannelEntry(ChannelModel& m, int32_t k) {
    forEach([&](const auto& e) {
        if (e.clear == Clear::allChannels) put(m.*e.array, k, e.clearValue);
    });
}

void clearFixtureEntry(ChannelModel& m, int32_t f) {
    forEach([&](const auto& e) {
        if (e.clear == Clear::fixturesInUse) put(m.*e.array, f, e.clearValue);
    });
}

void moveChannelEntry(ChannelModel& m, int32_t a, int32_t b) {
    forEach([&](const auto& e) {
        if (e.movesWithFixture) copy(m.*e.array, a, b);
    });
}

void resetLeftChannel(ChannelModel& m, int32_t a) {
    forEach([&](const auto& e) {
        if (e.movesWithFixture) put(m.*e.array, a, e.resetValue);
    });
}

void resetRemovedChannel(ChannelModel& m, int32_t c) {
    forEach([&](const auto& e) {
        if (e.removal == Removal::channelReset) put(m.*e.array, c, e.resetValue);
    });
}

void resetRemovedFixture(ChannelModel& m, int32_t f) {
    forEach([&](const auto& e) {
        if (resetOnRemoval(e.removal)) put(m.*e.array, f, e.resetValue);
    });
}

// Entry b overwrites entry a, so closing a gap has to go upwards: after removing fixture 3, 4 goes
// to 3, then 5 to 4.
void shiftFixtureEntry(ChannelModel& m, int32_t a, int32_t b) {
    forEach([&](const auto& e) {
        if (shiftOnRemoval(e.removal)) copy(m.*e.array, b, a);
    });
}

} // namespace channelArrays
