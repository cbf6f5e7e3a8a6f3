#pragma once
// A per-channel array that tells its readers when it changed, so that work
// derived from it (a playback's list of the channels it must visit on the
// refresh tick) is gathered again only then, not on every tick.
//
// It stamps two things: changes (any cell written with a different value)
// and new values (a cell that was zero when marks were last taken, or never
// marked, written with something else). Writes go through operator[]; the
// writable data(), begin() and end() count as a change of every cell, since
// what they are used for cannot be seen. Reading through a non-const array
// costs nothing extra.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// Stamps for change counters, unique across all arrays: a reader that kept a
// stamp notices a change even when the array it read was replaced by another.
inline std::atomic<uint64_t> lastChangeStampGiven{0};
inline uint64_t nextChangeStamp() { return lastChangeStampGiven.fetch_add(1, std::memory_order_relaxed) + 1; }
// The last stamp given out: while it stays the same, no array written on the
// reader's thread has a new stamp, nor one of another size (a resize stamps).
inline uint64_t lastChangeStamp() { return lastChangeStampGiven.load(std::memory_order_relaxed); }

// Dense storage: one cell per channel of the show.
template <typename U>
using DenseCells = std::vector<U>;

// Cells is the storage of the values and of their marks: DenseCells, or
// ChannelPages (shell/channelPages.h) for an owner that uses few channels.
template <typename T, template <typename> class Cells = DenseCells>
class TrackedArray {
    static constexpr bool dense = std::is_same_v<Cells<T>, std::vector<T>>;

public:
    class Ref {
    public:
        operator T() const { return std::as_const(array->cells)[index]; }
        Ref& operator=(T value) {
            array->write(index, value);
            return *this;
        }
        Ref& operator=(const Ref& other) { return *this = T(other); }
        Ref(const Ref&) = default;
        Ref& operator+=(T step) { return *this = T(T(*this) + step); }
        Ref& operator-=(T step) { return *this = T(T(*this) - step); }

    private:
        friend class TrackedArray;
        Ref(TrackedArray& a, size_t i) : array(&a), index(i) {}
        TrackedArray* array;
        size_t index;
    };

    T operator[](size_t i) const { return cells[i]; }
    Ref operator[](size_t i) { return Ref(*this, i); }
    size_t size() const { return cells.size(); }
    bool empty() const { return cells.empty(); }
    const T* data() const requires dense { return cells.data(); }
    const T* begin() const requires dense { return cells.data(); }
    const T* end() const requires dense { return cells.data() + cells.size(); }
    T* data() requires dense {
        touchAll();
        return cells.data();
    }
    T* begin() requires dense { return data(); }
    T* end() requires dense { return data() + cells.size(); }
    // Writes that are not counted: for a loop that writes only cells its
    // caller already visits (the refresh tick's own channels).
    T* uncounted() requires dense { return cells.data(); }
    // The same in pages: the page of cell i (made when it was not), to write
    // its cells in place while the page stays.
    T* uncountedPageOf(size_t i) requires(!dense) { return cells.pageOf(i); }
    auto reader() const requires(!dense) { return cells.reader(); }
    size_t pagesMade() const requires(!dense) { return cells.pagesMade(); }
    // Calls f(first index, cells) for every page made, in order.
    template <typename F> void forEachPage(F f) const requires(!dense) { cells.forEachPage(f); }
    uint64_t pagesLayoutChangeCount() const requires(!dense) { return cells.layoutChangeCount(); }

    void resize(size_t n, T value = T()) {
        if (n == cells.size()) return;
        const size_t before = cells.size();
        cells.resize(n, value);
        marks.resize(n, 0);
        lastChange = nextChangeStamp();
        if (value != T() && n > before) {
            for (size_t i = before; i < n; ++i) marks[i] = uint8_t(1);
            lastNewValue = nextChangeStamp();
        }
    }

    // Stamps of the last change and of the last new value: a reader keeps the
    // stamps it saw and compares.
    uint64_t changeStamp() const { return lastChange; }
    uint64_t newValueStamp() const { return lastNewValue; }
    // Marks again exactly the cells that are not zero now, so the next value
    // written into a zero cell counts as new.
    void remark() {
        if constexpr (dense) {
            for (size_t i = 0; i < cells.size(); ++i) marks[i] = cells[i] != T() ? 1 : 0;
        } else {
            // Only pages that were made can hold a value.
            marks.clear();
            cells.forEachPage([this](size_t first, const T* page) {
                for (size_t k = 0; k < Cells<T>::pageSize && first + k < cells.size(); ++k)
                    if (page[k] != T()) marks[first + k] = uint8_t(1);
            });
        }
    }

private:
    void write(size_t i, T value) {
        if (std::as_const(cells)[i] == value) return;
        cells[i] = value;
        lastChange = nextChangeStamp();
        if (value != T() && !std::as_const(marks)[i]) {
            marks[i] = uint8_t(1);
            lastNewValue = nextChangeStamp();
        }
    }
    void touchAll() requires dense {
        lastChange = nextChangeStamp();
        std::fill(marks.begin(), marks.end(), uint8_t(1));
        lastNewValue = nextChangeStamp();
    }
    Cells<T> cells;
    Cells<uint8_t> marks; // 1: the cell may hold a value other than zero
    uint64_t lastChange = 0, lastNewValue = 0;
};
