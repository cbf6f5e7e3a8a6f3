#pragma once
// Per-channel values of an owner that uses a few of the show's channels (a
// playback and its sequence), held in pages of one universe (512 channels):
// a page is made when a value other than zero is first written into it, so
// the memory follows the universes the owner uses, not the size of the
// show. Cells of pages never made read as zero from one shared page of
// zeros, so a read needs no test; every write goes through set() or cell(),
// which make the page first. Loops that write many cells take a writer once
// the pages of those cells are made (cell() or make()).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class ChannelPages {
public:
    using Value = T;
    static constexpr size_t pageBits = 9;
    static constexpr size_t pageSize = size_t(1) << pageBits;
    static constexpr size_t inPage = pageSize - 1;

    ChannelPages() = default;
    ~ChannelPages() { clear(); }
    ChannelPages(const ChannelPages& other) { *this = other; }
    ChannelPages& operator=(const ChannelPages& other) {
        if (this == &other) return *this;
        clear();
        count = other.count;
        table.assign(other.table.size(), zeros());
        for (size_t p = 0; p < other.table.size(); ++p) {
            if (other.table[p] == zeros()) continue;
            std::copy(other.table[p], other.table[p] + pageSize, make(p));
        }
        return *this;
    }
    // Moving keeps the pages where they are; what was moved from is empty.
    ChannelPages(ChannelPages&& other) noexcept { *this = std::move(other); }
    ChannelPages& operator=(ChannelPages&& other) noexcept {
        if (this == &other) return *this;
        clear();
        table = std::move(other.table);
        count = std::exchange(other.count, 0);
        other.table.clear();
        ++layoutChanges;
        ++other.layoutChanges;
        return *this;
    }

    // One cell, read and written like a T.
    class Ref {
    public:
        operator T() const { return std::as_const(*pages)[index]; }
        Ref& operator=(T value) {
            pages->set(index, value);
            return *this;
        }
        Ref& operator=(const Ref& other) { return *this = T(other); }
        Ref(const Ref&) = default;

    private:
        friend class ChannelPages;
        Ref(ChannelPages& p, size_t i) : pages(&p), index(i) {}
        ChannelPages* pages;
        size_t index;
    };

    // Reads cells by index without a test; for loops.
    struct Reader {
        const T* const* table;
        T operator[](size_t i) const { return table[i >> pageBits][i & inPage]; }
    };
    // Writes cells whose pages are made; for loops.
    struct Writer {
        T* const* table;
        T& operator[](size_t i) const { return table[i >> pageBits][i & inPage]; }
    };

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T operator[](size_t i) const { return table[i >> pageBits][i & inPage]; }
    Ref operator[](size_t i) { return Ref(*this, i); }
    void set(size_t i, T value) {
        T* page = table[i >> pageBits];
        if (page == zeros()) {
            if (value == T()) return;
            page = make(i >> pageBits);
        }
        page[i & inPage] = value;
    }
    // The cell itself; its page is made when it was not.
    T& cell(size_t i) {
        T* page = table[i >> pageBits];
        if (page == zeros()) page = make(i >> pageBits);
        return page[i & inPage];
    }
    // The first cell of the page holding cell i, the page made when it was
    // not: a loop over ascending cells takes it once per page.
    T* pageOf(size_t i) {
        T* page = table[i >> pageBits];
        return page == zeros() ? make(i >> pageBits) : page;
    }
    // The cells of the page holding cell i, to read (zeros when not made).
    const T* pageCells(size_t i) const { return table[i >> pageBits]; }
    // Whether the page holding cell i was made.
    bool made(size_t i) const { return table[i >> pageBits] != zeros(); }
    Reader reader() const { return Reader{const_cast<const T* const*>(table.data())}; }
    Writer writer() { return Writer{table.data()}; }

    // Cells 0..n-1; new cells hold `value`, pages wholly beyond go.
    void resize(size_t n, T value = T()) {
        const size_t before = count;
        const size_t pagesNeeded = (n + pageSize - 1) >> pageBits;
        if (pagesNeeded < table.size()) {
            for (size_t p = pagesNeeded; p < table.size(); ++p) release(p);
            table.resize(pagesNeeded);
        }
        // Cells past the end in the last page read as zero when they return.
        if (n < before && pagesNeeded > 0 && table[pagesNeeded - 1] != zeros()) {
            T* last = table[pagesNeeded - 1];
            std::fill(last + (n - ((pagesNeeded - 1) << pageBits)), last + pageSize, T());
        }
        table.resize(pagesNeeded, zeros());
        count = n;
        if (value != T())
            for (size_t i = before; i < n; ++i) set(i, value);
    }
    // Every cell zero; the pages go.
    void clear() {
        for (size_t p = 0; p < table.size(); ++p) release(p);
    }
    // Calls f(first index, cells) for every page made, in order.
    template <typename F> void forEachPage(F f) const {
        for (size_t p = 0; p < table.size(); ++p)
            if (table[p] != zeros()) f(p << pageBits, static_cast<const T*>(table[p]));
    }
    template <typename F> void forEachPage(F f) {
        for (size_t p = 0; p < table.size(); ++p)
            if (table[p] != zeros()) f(p << pageBits, table[p]);
    }
    // A count that changes whenever a page is made or goes: a reader that
    // kept pointers into pages (or to the zeros of a page not made) may use
    // them while it stays the same.
    uint64_t layoutChangeCount() const { return layoutChanges; }
    size_t pagesMade() const {
        return size_t(std::count_if(table.begin(), table.end(), [](const T* page) { return page != zeros(); }));
    }

private:
    // The cells of every page not made. Constant, never written: every
    // write makes its page first.
    alignas(64) static inline const T none[pageSize] = {};
    static T* zeros() { return const_cast<T*>(none); }
    T* make(size_t page) {
        table[page] = new T[pageSize](); // value-initialised: zeros
        ++layoutChanges;
        return table[page];
    }
    void release(size_t page) {
        if (table[page] == zeros()) return;
        delete[] std::exchange(table[page], zeros());
        ++layoutChanges;
    }
    // A page made, owned through its pointer here (freed by release), or
    // the zeros. No second table holds the pages: a playback keeps a dozen
    // of these tables, each as long as the show has universes.
    std::vector<T*> table;
    size_t count = 0;
    uint64_t layoutChanges = 0;
};
