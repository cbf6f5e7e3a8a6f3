#include "shell/channelArrays.h"

#include <utility>

namespace channelArrays {

namespace {

template <typename T> void resizeKeep(std::vector<T>& v, int32_t n) { v.resize(size_t(n) + 1, T{}); }
void resizeKeep(TrackedArray<int16_t>& v, int32_t n) { v.resize(size_t(n) + 1); }
void resizeKeep(QStringList& v, int32_t n) {
    while (v.size() > n + 1) v.removeLast();
    while (v.size() < n + 1) v.append(QString());
}

// Entry k of an array, when it has one.
template <typename Array> bool has(const Array& a, int32_t k) { return k >= 0 && size_t(k) < size_t(a.size()); }
template <typename T, typename Value> void put(std::vector<T>& a, int32_t k, const Value& v) {
    if (has(a, k)) a[size_t(k)] = T(v);
}
template <typename Value> void put(TrackedArray<int16_t>& a, int32_t k, const Value& v) {
    if (has(a, k)) a[size_t(k)] = int16_t(v);
}
void put(QStringList& a, int32_t k, const QString& v) {
    if (has(a, k)) a[k] = v;
}
template <typename T> void copy(std::vector<T>& a, int32_t from, int32_t to) {
    if (has(a, from) && has(a, to)) a[size_t(to)] = a[size_t(from)];
}
void copy(TrackedArray<int16_t>& a, int32_t from, int32_t to) {
    if (has(a, from) && has(a, to)) a[size_t(to)] = int16_t(a[size_t(from)]);
}
void copy(QStringList& a, int32_t from, int32_t to) {
    if (has(a, from) && has(a, to)) a[to] = a[from];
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
        if (e.inShowFile) swap(into.*e.array, from.*e.array);
    });
}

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

void shiftFixtureEntry(ChannelModel& m, int32_t a, int32_t b) {
    forEach([&](const auto& e) {
        if (shiftOnRemoval(e.removal)) copy(m.*e.array, b, a);
    });
}

} // namespace channelArrays
