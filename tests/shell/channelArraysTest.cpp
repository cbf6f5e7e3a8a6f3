// The one list of the channel model's parallel arrays: every array of the
// model is on it, and each of the five bulk operations treats every listed
// array as its entry says. An array added to the list is covered here
// without a line of this test changing.

#include "shell/channelArrays.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A value no operation writes, of an array's element type.
template <typename Value> Value marker() {
    if constexpr (std::is_same_v<Value, QString>)
        return QStringLiteral("marked");
    else
        return Value(7);
}

template <typename Array> auto read(const Array& a, int32_t k) {
    if constexpr (std::is_same_v<Array, QStringList>)
        return a[k];
    else
        return a[size_t(k)];
}

template <typename Array, typename Value> void write(Array& a, int32_t k, const Value& v) {
    if constexpr (std::is_same_v<Array, QStringList>)
        a[k] = v;
    else
        a[size_t(k)] = v;
}

constexpr int32_t channels = 600;

// A model of `channels` channels whose entry k of every array holds the marker.
void markAll(ChannelModel& m, int32_t k) {
    channelArrays::forEach([&](const auto& e) {
        using Value = decltype(e.clearValue);
        write(m.*e.array, k, marker<Value>());
    });
}

class ChannelArrays : public ::testing::Test {
protected:
    ChannelArrays() { m().resize(channels); }
    ChannelModel& m() { return t.get().state; }
    // Calls check(entry, expectedAtK) for every entry, after op ran on a model marked at k.
    template <typename Op, typename Check> void eachAfter(int32_t k, Op op, Check check) {
        markAll(m(), k);
        op(m());
        channelArrays::forEach([&](const auto& e) { check(e, read(m().*e.array, k)); });
    }
    TestShell t;
};

TEST_F(ChannelArrays, EveryArrayOfTheModelIsOnTheListOnce) {
    // The arrays stand together in the model, from channelOutput up to the
    // profiles; besides them only fixtureCount lies there. Any other gap the
    // size of an array is an array the list forgot.
    ChannelModel& model = m();
    const char* base = reinterpret_cast<const char*>(&model);
    std::vector<std::pair<size_t, size_t>> spans; // offset, size
    std::set<std::string> names;
    channelArrays::forEach([&](const auto& e) {
        spans.emplace_back(size_t(reinterpret_cast<const char*>(&(model.*e.array)) - base), sizeof(model.*e.array));
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
    });
    spans.emplace_back(size_t(reinterpret_cast<const char*>(&model.fixtureCount) - base), sizeof(model.fixtureCount));
    std::sort(spans.begin(), spans.end());
    const size_t first = size_t(reinterpret_cast<const char*>(&model.channelOutput) - base);
    const size_t end = size_t(reinterpret_cast<const char*>(&model.lightClasses) - base);
    ASSERT_EQ(spans.front().first, first);
    size_t at = first;
    for (const auto& [offset, size] : spans) {
        ASSERT_GE(offset, at) << "two entries overlap at offset " << offset;
        EXPECT_LT(offset - at, sizeof(std::vector<char>)) << "an unlisted member lies at offset " << at;
        at = offset + size;
    }
    EXPECT_LT(end - at, sizeof(std::vector<char>)) << "an unlisted member lies at offset " << at;
}

TEST_F(ChannelArrays, ResizeGivesEveryArrayTheNewSizeAndKeepsItsEntries) {
    markAll(m(), 300);
    for (int32_t n : {1024, 512}) {
        m().resize(n);
        channelArrays::forEach([&](const auto& e) {
            using Value = decltype(e.clearValue);
            EXPECT_EQ(size_t((m().*e.array).size()), size_t(n) + 1) << e.name;
            // The resize itself starts the channels of the last universe unpatched with full fader memories.
            const std::set<std::string> lastUniverseReset = {"channelType", "masterFaderMemory", "submasterMemory"};
            if (n > 512 || !lastUniverseReset.count(e.name)) {
                EXPECT_EQ(read(m().*e.array, 300), marker<Value>()) << e.name;
            }
        });
    }
}

TEST_F(ChannelArrays, ALoadTakesTheArraysTheShowFileHoldsAndOnlyThose) {
    TestShell readInto;
    ChannelModel& from = readInto.get().state;
    from.resize(channels);
    markAll(from, 5);
    channelArrays::takeShowFileArrays(m(), from);
    channelArrays::forEach([&](const auto& e) {
        using Value = decltype(e.clearValue);
        EXPECT_EQ(read(m().*e.array, 5) == marker<Value>(), e.inShowFile) << e.name;
    });
}

TEST_F(ChannelArrays, ANewShowClearsWhatEachEntrySaysOverChannelsOrFixtures) {
    eachAfter(4, [](ChannelModel& model) { channelArrays::clearChannelEntry(model, 4); }, [](const auto& e, const auto& v) {
        using Value = decltype(e.clearValue);
        EXPECT_EQ(v, e.clear == channelArrays::Clear::allChannels ? e.clearValue : marker<Value>()) << e.name;
    });
    eachAfter(4, [](ChannelModel& model) { channelArrays::clearFixtureEntry(model, 4); }, [](const auto& e, const auto& v) {
        using Value = decltype(e.clearValue);
        EXPECT_EQ(v, e.clear == channelArrays::Clear::fixturesInUse ? e.clearValue : marker<Value>()) << e.name;
    });
}

TEST_F(ChannelArrays, AMovedFixtureCarriesItsChannelEntriesAndResetsTheOnesItLeft) {
    markAll(m(), 10);
    channelArrays::moveChannelEntry(m(), 10, 20);
    channelArrays::resetLeftChannel(m(), 10);
    channelArrays::forEach([&](const auto& e) {
        using Value = decltype(e.clearValue);
        const bool moves = e.movesWithFixture;
        EXPECT_EQ(read(m().*e.array, 20) == marker<Value>(), moves) << e.name;
        EXPECT_EQ(read(m().*e.array, 10), moves ? e.resetValue : marker<Value>()) << e.name;
    });
}

TEST_F(ChannelArrays, ARemovalResetsTheFixturesChannelsAndEntryAndShiftsTheOnesAbove) {
    using channelArrays::Removal;
    eachAfter(6, [](ChannelModel& model) { channelArrays::resetRemovedChannel(model, 6); }, [](const auto& e, const auto& v) {
        using Value = decltype(e.clearValue);
        EXPECT_EQ(v, e.removal == Removal::channelReset ? e.resetValue : marker<Value>()) << e.name;
    });
    eachAfter(6, [](ChannelModel& model) { channelArrays::resetRemovedFixture(model, 6); }, [](const auto& e, const auto& v) {
        using Value = decltype(e.clearValue);
        const bool reset = e.removal == Removal::fixtureReset || e.removal == Removal::fixtureResetShift;
        EXPECT_EQ(v, reset ? e.resetValue : marker<Value>()) << e.name;
    });
    // Fixture 3 takes the place of fixture 2.
    markAll(m(), 3);
    channelArrays::shiftFixtureEntry(m(), 2, 3);
    channelArrays::forEach([&](const auto& e) {
        using Value = decltype(e.clearValue);
        const bool shifts = e.removal == Removal::fixtureShift || e.removal == Removal::fixtureResetShift;
        EXPECT_EQ(read(m().*e.array, 2) == marker<Value>(), shifts) << e.name;
    });
}

} // namespace
