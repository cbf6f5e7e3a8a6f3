// Per-channel values in pages of a universe: what is read back, which pages
// are made, and what copies, moves and resizes keep.

#include "shell/channelPages.h"
#include "shell/trackedArray.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t page = ChannelPages<int>::pageSize;

TEST(ChannelPages, onlyPagesWithAValueOtherThanZeroAreMade) {
    ChannelPages<int> p;
    p.resize(64 * page + 1);
    EXPECT_EQ(p.pagesMade(), 0u);
    EXPECT_EQ(p[64 * page], 0);
    p.set(3 * page + 7, 0); // zero into a page not made: nothing to hold
    p[9] = 0;
    EXPECT_EQ(p.pagesMade(), 0u);
    p[3 * page + 7] = -5;
    p.set(3 * page + 8, 6);
    EXPECT_EQ(p.pagesMade(), 1u);
    EXPECT_EQ(p[3 * page + 7], -5);
    EXPECT_EQ(p[3 * page + 8], 6);
    EXPECT_EQ(p[3 * page + 9], 0);
    EXPECT_EQ(p[2 * page + 7], 0);
    EXPECT_FALSE(p.made(2 * page + 7));
    // A loop writes through a writer once the pages of its cells are made.
    p.cell(64 * page);
    const auto w = p.writer();
    w[64 * page] = 11;
    EXPECT_EQ(p.reader()[64 * page], 11);
    EXPECT_EQ(p.pagesMade(), 2u);
    p.clear();
    EXPECT_EQ(p.pagesMade(), 0u);
    EXPECT_EQ(p[3 * page + 7], 0);
}

TEST(ChannelPages, shrinkingForgetsTheCellsThatWentAndCopiesStandApart) {
    ChannelPages<float> p;
    p.resize(3 * page);
    p[page + 10] = 1.5f;
    p[page + 300] = 2.5f;
    p[2 * page + 1] = 3.5f;
    p.resize(page + 100); // cell page + 300 and the third page go
    EXPECT_EQ(p.pagesMade(), 1u);
    p.resize(3 * page);
    EXPECT_EQ(p[page + 10], 1.5f);
    EXPECT_EQ(p[page + 300], 0.0f) << "a cell that went comes back as zero";
    EXPECT_EQ(p[2 * page + 1], 0.0f);

    ChannelPages<float> copy = p;
    copy[page + 10] = 9.0f;
    EXPECT_EQ(p[page + 10], 1.5f);
    ChannelPages<float> moved = std::move(copy);
    EXPECT_EQ(moved[page + 10], 9.0f);
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(copy.pagesMade(), 0u);
}

// A reader keeps pointers into the pages (the tick's fade step does) while
// the layout stays: it must change whenever a page is made or goes, on
// either side of a move, and only then.
TEST(ChannelPages, theLayoutChangesExactlyWhenAPageIsMadeOrGoes) {
    ChannelPages<float> p;
    p.resize(3 * page);
    uint64_t seen = p.layoutChangeCount();
    auto changed = [&] {
        const bool moved = p.layoutChangeCount() != seen;
        seen = p.layoutChangeCount();
        return moved;
    };
    p[5] = 0.0f; // a zero makes no page
    EXPECT_FALSE(changed());
    p.pageOf(page + 1);
    EXPECT_TRUE(changed()) << "a page made";
    p[page + 2] = 4.0f;
    p.cell(page + 3) = 5.0f;
    EXPECT_FALSE(changed()) << "writes into a page made";
    p.resize(4 * page);
    EXPECT_FALSE(changed()) << "growing keeps every page";
    p.resize(page);
    EXPECT_TRUE(changed()) << "the page made went with the shrink";
    p.resize(3 * page);
    p[2 * page] = 1.0f;
    EXPECT_TRUE(changed());
    p = ChannelPages<float>(p);
    EXPECT_TRUE(changed()) << "a copy's pages are new";
    ChannelPages<float> other;
    other.resize(3 * page);
    const uint64_t otherSeen = other.layoutChangeCount();
    other = std::move(p);
    EXPECT_NE(other.layoutChangeCount(), otherSeen) << "the pages moved in";
    EXPECT_TRUE(changed()) << "the pages moved out";
    ChannelPages<float> empty;
    const uint64_t emptySeen = other.layoutChangeCount();
    other = std::move(empty);
    EXPECT_NE(other.layoutChangeCount(), emptySeen);
}

TEST(ChannelPages, aTrackedArrayInPagesStampsChangesAndNewValuesAsADenseOne) {
    TrackedArray<float> dense;
    TrackedArray<float, ChannelPages> paged;
    dense.resize(4 * page);
    paged.resize(4 * page);
    struct Step {
        size_t cell;
        float value;
        bool changes, isNew;
    };
    // A value into a zero cell is new; a different value is a change; the
    // same value is nothing; after remark, a value into a cell that became
    // zero is new again.
    const Step steps[] = {{page + 1, 5, true, true}, {page + 1, 6, true, false}, {page + 1, 6, false, false},
                          {3 * page, 0, false, false},  {page + 1, 0, true, false}, {page + 1, 2, true, false}};
    for (const Step& s : steps) {
        const uint64_t change = paged.changeStamp(), fresh = paged.newValueStamp();
        paged[s.cell] = s.value;
        dense[s.cell] = s.value;
        EXPECT_EQ(paged.changeStamp() != change, s.changes) << s.cell << " " << s.value;
        EXPECT_EQ(paged.newValueStamp() != fresh, s.isNew) << s.cell << " " << s.value;
        EXPECT_EQ(paged[s.cell], dense[s.cell]);
    }
    paged[page + 1] = 0;
    paged.remark();
    const uint64_t fresh = paged.newValueStamp();
    paged[page + 1] = 4;
    EXPECT_NE(paged.newValueStamp(), fresh);
}

} // namespace
