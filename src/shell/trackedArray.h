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
#include <vector>

// Stamps for change counters, unique across all arrays: a reader that kept a
// stamp notices a change even when the array it read was replaced by another.
inline uint64_t nextChangeStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <typename T>
class TrackedArray {
public:
    class Ref {
    public:
        operator T() const { return array->cells[index]; }
        Ref& operator=(T value) {
            array->write(index, value);
            return *this;
        }
        Ref& operator=(const Ref& other) { return *this = T(other); }
        Ref(const Ref&) = default;
        Ref& operator+=(T step) { return *this = T(array->cells[index] + step); }
        Ref& operator-=(T step) { return *this = T(array->cells[index] - step); }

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
    const T* data() const { return cells.data(); }
    const T* begin() const { return cells.data(); }
    const T* end() const { return cells.data() + cells.size(); }
    T* data() {
        touchAll();
        return cells.data();
    }
    T* begin() { return data(); }
    T* end() { return data() + cells.size(); }
    // Writes that are not counted: for a loop that writes only cells its
    // caller already visits (the refresh tick's own channels).
    T* uncounted() { return cells.data(); }

    void resize(size_t n, T value = T()) {
        if (n == cells.size()) return;
        const size_t before = cells.size();
        cells.resize(n, value);
        marks.resize(n, 0);
        lastChange = nextChangeStamp();
        if (value != T() && n > before) {
            std::fill(marks.begin() + std::ptrdiff_t(before), marks.end(), uint8_t(1));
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
        for (size_t i = 0; i < cells.size(); ++i) marks[i] = cells[i] != T() ? 1 : 0;
    }

private:
    void write(size_t i, T value) {
        if (cells[i] == value) return;
        cells[i] = value;
        lastChange = nextChangeStamp();
        if (value != T() && !marks[i]) {
            marks[i] = 1;
            lastNewValue = nextChangeStamp();
        }
    }
    void touchAll() {
        lastChange = nextChangeStamp();
        std::fill(marks.begin(), marks.end(), uint8_t(1));
        lastNewValue = nextChangeStamp();
    }
    std::vector<T> cells;
    std::vector<uint8_t> marks; // 1: the cell may hold a value other than zero
    uint64_t lastChange = 0, lastNewValue = 0;
};
