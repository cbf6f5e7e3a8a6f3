// The frame's playbacks and what the refresh tick walks are one list: a slot
// taken out leaves both at once, the others keep their order, and each
// entry the tick walks is its slot with the slot's own engine.

#include "playback/playbackFrame.h"

#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

using Slot = std::shared_ptr<PlaybackWindowSlot>;

// The list's slots and its tick entries, each the slots given in that order.
void expectBoth(const PlaybackList& list, const std::vector<Slot>& expected) {
    const PlaybackList::Slots& listed = list;
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(list.tickEntries().size(), expected.size()) << "the tick walks another number of playbacks";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.tickEntries()[i].slot, expected[i].get()) << "entry " << i;
        EXPECT_EQ(list.tickEntries()[i].engine, &expected[i]->engine()) << "entry " << i;
    }
}

TEST(PlaybackList, aSlotTakenOutLeavesWhatTheTickWalksAndTheOthersKeepTheirOrder) {
    TestShell t;
    PlaybackFrame& frame = playbackFrame();
    std::vector<Slot> made;
    PlaybackList list;
    for (int i = 0; i < 4; ++i) {
        made.push_back(std::make_shared<PlaybackWindowSlot>(frame));
        list.add(made.back());
    }
    expectBoth(list, made);

    EXPECT_EQ(list.remove(*made[1]), made[1]);
    EXPECT_EQ(list.remove(*made[1]), nullptr) << "taken out twice";
    EXPECT_EQ(list.remove(*made[3]), made[3]);
    expectBoth(list, {made[0], made[2]});

    const Slot later = std::make_shared<PlaybackWindowSlot>(frame);
    list.add(later);
    expectBoth(list, {made[0], made[2], later});
    EXPECT_EQ(list.remove(*made[0]), made[0]);
    EXPECT_EQ(list.remove(*later), later);
    EXPECT_EQ(list.remove(*made[2]), made[2]);
    expectBoth(list, {});
}

} // namespace
