/*
 * Derives two channel-to-fixture tables and a list of red channels from the patch. A refresh walks
 * the patch values against the copy kept from last time, and only a difference leads to a rebuild
 * and a new stamp. The walk and the rebuild belong together: a value the rebuild reads but the
 * walk leaves out could change without the index following.
 */
#include "playback/fixtureRoleIndex.h"

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/shell.h"
#include "shell/trackedArray.h"

#include <algorithm>
#include <optional>

namespace {

// The fixture tables may differ in length; a fixture past the end of one reads as 0, which is no
// channel.
int32_t cell(const std::vector<int16_t>& v, int32_t f) { return size_t(f) < v.size() ? v[size_t(f)] : 0; }

// Every value the index derives from, in a fixed order.
template <typename Put>
void forEachPatchValue(const ChannelModel& m, Put&& put) {
    put(m.totalChannels);
    put(m.fixtureCount);
    put(int32_t(m.fixtureLightClass.size()));
    put(int32_t(m.fixturePanFineChannel.size()));
    const int32_t fixtures = std::max(0, std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1));
    const int32_t fineFixtures =
        std::max(0, std::min<int32_t>(m.fixtureCount, int32_t(m.fixturePanFineChannel.size()) - 1));
    // Fixtures count from 1. The longer of the rebuild's two ranges is walked, and the shorter
    // table's missing cells read as 0.
    for (int32_t f = 1; f <= std::max(fixtures, fineFixtures); ++f) {
        put(cell(m.fixtureStartChannel, f));
        put(cell(m.fixtureLightClass, f));
        put(cell(m.fixturePanChannel, f));
        put(cell(m.fixtureTiltChannel, f));
        put(cell(m.fixturePanFineChannel, f));
        put(cell(m.fixtureTiltFineChannel, f));
    }
    put(int32_t(m.lightClasses.size()));
    for (const auto& profile : m.lightClasses) {
        // An empty slot puts one value and a filled one 17, so this flag is what tells them apart.
        put(profile ? 1 : 0);
        if (!profile) continue;
        const ClsFixture& p = *profile;
        // Three flags in one value: RGB and CMY without multi gives 1 + 4 = 5.
        put(int32_t(p.rgbFixture()) | int32_t(p.rgbMulti()) << 1 | int32_t(p.cmyFixture()) << 2);
        for (const int32_t role : {p.redChannel(), p.greenChannel(), p.blueChannel(), p.cyanChannel(),
                                   p.magentaChannel(), p.YellowChannel(), p.redChannel1(), p.redChannel2(),
                                   p.redChannel3()})
            put(role);
        const std::optional<int32_t> cellRoles[] = {p.greenChannel1(), p.blueChannel1(), p.greenChannel2(),
                                                    p.blueChannel2(), p.greenChannel3(), p.blueChannel3()};
        // An absent role compares equal to 0, as the rebuild treats both as no channel.
        for (const std::optional<int32_t>& role : cellRoles) put(role.value_or(0));
    }
}

} // namespace

FixtureRoleIndex& fixtureRoleIndex() { return shell().engine<FixtureRoleIndex>(); }

void FixtureRoleIndex::refresh(const ChannelModel& m) {
    // One walk over the patch both compares and takes the values that differ.
    size_t i = 0;
    bool same = builtStamp != 0;
    // The walk goes on after the first difference, because the same pass brings the whole copy up
    // to date.
    forEachPatchValue(m, [&](int32_t v) {
        if (i == patch.size()) {
            patch.push_back(v);
            same = false;
        } else if (patch[i] != v) {
            patch[i] = v;
            same = false;
        }
        ++i;
    });
    // A shorter patch leaves old values at the end: with 4, 7, 9 kept and 4, 7 walked, i is 2 and
    // the 9 is cut off.
    if (i != patch.size()) {
        patch.resize(i);
        same = false;
    }
    if (same) return;
    rebuild(m);
    builtStamp = nextChangeStamp();
}

void FixtureRoleIndex::rebuild(const ChannelModel& m) {
    const int32_t total = std::max(m.totalChannels, 0);
    auto inShow = [total](int32_t c) { return c >= 1 && c <= total; };
    // (channel, fixture) pairs, then grouped by channel.
    std::vector<std::pair<int32_t, int32_t>> colourPairs, finePairs;
    redChannels.clear();
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    for (int32_t f = 1; f <= fixtures; ++f) {
        const ClsFixture* profile = m.profileInSlot(m.fixtureLightClass[size_t(f)]);
        if (!profile) continue;
        const ClsFixture& p = *profile;
        // Roles count from 1 within the fixture: with start channel 101 the offset is 100, and
        // role 3 is channel 103.
        const int32_t offset = cell(m.fixtureStartChannel, f) - 1;
        auto add = [&](int32_t role) {
            const int32_t c = role >= 1 ? role + offset : 0;
            if (inShow(c)) colourPairs.emplace_back(c, f);
        };
        // The three colour kinds are tested independently, so one fixture may enter the same pair
        // twice; the grouping drops the repeats.
        if (p.rgbFixture()) {
            for (const int32_t role : {p.redChannel(), p.greenChannel(), p.blueChannel()}) add(role);
            const int32_t red = p.redChannel() >= 1 ? p.redChannel() + offset : 0;
            if (inShow(red)) redChannels.push_back({f, red});
        }
        if (p.rgbMulti()) {
            const std::optional<int32_t> cells[3][3] = {{p.redChannel1(), p.greenChannel1(), p.blueChannel1()},
                                                        {p.redChannel2(), p.greenChannel2(), p.blueChannel2()},
                                                        {p.redChannel3(), p.greenChannel3(), p.blueChannel3()}};
            for (const auto& roles : cells)
                for (const auto& role : roles) add(role.value_or(0));
        }
        if (p.cmyFixture())
            for (const int32_t role : {p.cyanChannel(), p.magentaChannel(), p.YellowChannel()}) add(role);
    }
    const int32_t fineFixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixturePanFineChannel.size()) - 1);
    for (int32_t f = 1; f <= fineFixtures; ++f) {
        // A fixture needs both fine channels to count, but it is entered under its coarse ones.
        if (cell(m.fixturePanFineChannel, f) == 0 || cell(m.fixtureTiltFineChannel, f) == 0) continue;
        for (const int32_t c : {cell(m.fixturePanChannel, f), cell(m.fixtureTiltChannel, f)})
            if (inShow(c)) finePairs.emplace_back(c, f);
    }
    auto group = [total](std::vector<std::pair<int32_t, int32_t>>& pairs, ByChannel& b) {
        // Sorting by channel, then fixture, is what makes each channel's fixtures ascending.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        b.fixtures.clear();
        if (pairs.empty()) {
            std::vector<int32_t>().swap(b.start); // a show without such fixtures holds no table
            return;
        }
        // One entry for each channel from 0 to total, and one more that ends the last channel's
        // range.
        b.start.assign(size_t(total) + 2, 0);
        // Counts go one place up, so the running sum turns them into starts. With 4 channels and
        // pairs (2,5), (2,7), (4,5) the table becomes 0, 0, 0, 2, 2, 3: channel 2 has entries 0
        // and 1, channel 3 none, channel 4 entry 2.
        for (const auto& [c, f] : pairs) ++b.start[size_t(c) + 1];
        for (size_t c = 1; c < b.start.size(); ++c) b.start[c] += b.start[c - 1];
        b.fixtures.resize(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i) b.fixtures[i] = pairs[i].second;
    };
    group(colourPairs, colour);
    group(finePairs, fine);
}
