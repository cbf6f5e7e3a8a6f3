// The fine pan/tilt and colour passes of a playback visit only the fixtures
// of its own channels (and the RGB fixtures nobody owns). Run beside the
// same ticks visiting every fixture, the outputs, owners and mixed colours
// must agree after every tick while the patch, the profiles and the owners
// change between ticks.

#include "engineFixture.h"

#include "playback/fixtureRoleIndex.h"

#include <functional>

using namespace engineTest;

namespace {

struct PatchRun : EngineTest {
    void TestBody() override {}
    using EngineTest::eng;
    using EngineTest::m;
    using EngineTest::out;
    using EngineTest::patch;

    // Colour fixtures from channel 20 on: RGB (profile 1), CMY (profile 2)
    // and a two-cell RGB (profile 3); fixture 9 is a moving head on the
    // fixture's pan and tilt with their fine channels.
    void patchShow() {
        colourProfile(1);
        colourProfile(2, true);
        ClsFixture& cells = m.lightClass(3);
        cells.ChannelsUsed = 6;
        cells.setRgbMulti(true);
        cells.setRedChannel1(1);
        cells.setGreenChannel1(2);
        cells.setBlueChannel1(3);
        cells.setRedChannel2(4);
        cells.setGreenChannel2(5);
        cells.setBlueChannel2(6);
        m.lightClassCount = 3;
        const int profiles[] = {1, 1, 1, 2, 3, 1, 2, 1};
        for (int f = 1; f <= 8; ++f) patch(f, profiles[f - 1], 10 + 10 * f);
        m.fixtureCount = 9;
        patch(9, 0, pan);
        m.fixturePanChannel[9] = pan;
        m.fixtureTiltChannel[9] = tilt;
        m.fixturePanFineChannel[9] = panFine;
        m.fixtureTiltFineChannel[9] = tiltFine;
        for (int32_t c = 20; c <= 100; ++c) {
            m.channelType[c] = QStringLiteral("red");
            m.channelFades[size_t(c)] = 1;
        }
    }
    // Playback 1 owns fixtures 1 and 4, the green of 5's first cell and of
    // 6; playback 2 owns 3's red, the rest of 6, 7 and 8; 2 is free.
    void loadShow() {
        patchShow();
        std::vector<int32_t> one(100, 0), two(100, 0);
        one[pan - 1] = 100;
        two[pan - 1] = 180;
        two[tilt - 1] = 60;
        for (int32_t c = 20; c <= 100; ++c) {
            one[size_t(c) - 1] = (c * 37) % 256;
            two[size_t(c) - 1] = (c * 91) % 256;
        }
        load({one, two}, 1.0f, 1.0f);
        auto own = [&](int32_t first, int32_t last, int16_t p) {
            for (int32_t c = first; c <= last; ++c) {
                m.channelOwner[size_t(c)] = p;
                m.channelOutput[size_t(c)] = (c * 13) % 256;
                if (p == 1) eng.state.sequenceChannels[size_t(c)] = 1;
            }
        };
        own(20, 22, 1);
        own(40, 40, 2);
        own(50, 52, 1);
        own(61, 61, 1);
        own(70, 72, 2);
        own(71, 71, 1);
        own(80, 92, 2);
        for (int32_t c = 30; c <= 32; ++c) m.channelOutput[size_t(c)] = c;
        startStep(1, 2);
    }

    struct Frame {
        std::vector<int32_t> out;
        std::vector<int16_t> owner;
        QStringList colours;
        bool operator==(const Frame&) const = default;
    };
};

using Change = std::function<void(PatchRun&, int)>;

std::vector<PatchRun::Frame> runPatch(bool shortcuts, int ticks, const Change& between) {
    PatchRun r;
    r.eng.setTickShortcuts(shortcuts);
    r.loadShow();
    std::vector<PatchRun::Frame> frames;
    for (int i = 0; i < ticks; ++i) {
        between(r, i);
        r.eng.tmrPlayBackEvent_Timer();
        PatchRun::Frame f;
        f.out.assign(r.m.channelOutput.begin(), r.m.channelOutput.begin() + 101);
        for (int32_t c = 0; c <= 100; ++c) f.owner.push_back(r.m.channelOwner[size_t(c)]);
        f.colours = r.m.channelMixedColour.mid(0, 102);
        frames.push_back(std::move(f));
    }
    return frames;
}

TEST(TickFixtures, finePanTiltAndColoursEqualVisitingEveryFixtureWhileThePatchChanges) {
    const std::vector<std::pair<const char*, Change>> cases = {
        {"nothing changes", [](PatchRun&, int) {}},
        {"owners change",
         [](PatchRun& r, int i) {
             if (i == 3) r.m.channelOwner[71] = 1;  // the green of an RGB fixture of playback 2
             if (i == 5) r.m.channelOwner[30] = 2;  // a free red taken
             if (i == 8) r.m.channelOwner[30] = 0;
             if (i == 10) r.m.channelOwner[pan] = 2; // the fine channels stay with whoever claimed them
             if (i == 12) r.m.channelOwner[pan] = 1;
         }},
        {"fixtures move and profiles change",
         [](PatchRun& r, int i) {
             if (i == 2) r.patch(7, 1, 20);         // a fixture of playback 2 onto channels of playback 1
             if (i == 4) r.m.lightClass(1).setBlueChannel(2);
             if (i == 6) r.m.fixtureCount = 5;
             if (i == 9) r.m.fixtureCount = 9;
             if (i == 11) r.m.fixtureTiltFineChannel[9] = 0;
             if (i == 13) r.m.lightClass(2).setCmyFixture(false);
         }},
    };
    for (const auto& [name, between] : cases) {
        SCOPED_TRACE(name);
        const std::vector<PatchRun::Frame> fewer = runPatch(true, 16, between);
        const std::vector<PatchRun::Frame> every = runPatch(false, 16, between);
        ASSERT_EQ(fewer.size(), every.size());
        for (size_t i = 0; i < fewer.size(); ++i) {
            EXPECT_EQ(fewer[i].out, every[i].out) << "output after tick " << i + 1;
            EXPECT_EQ(fewer[i].owner, every[i].owner) << "owners after tick " << i + 1;
            EXPECT_EQ(fewer[i].colours, every[i].colours) << "colours after tick " << i + 1;
        }
    }
}

TEST(TickFixtures, aPlaybackMixesItsOwnFixturesAndTheFreeOnesOnly) {
    PatchRun r;
    r.loadShow();
    for (int32_t c = 0; c <= 101; ++c) r.m.channelMixedColour[c] = QStringLiteral("x");
    r.eng.tmrPlayBackEvent_Timer();
    auto slot = [&](int32_t fixture) { return r.m.channelMixedColour[10 + 10 * fixture + 1]; };
    EXPECT_NE(slot(1), QStringLiteral("x")); // its own
    EXPECT_NE(slot(2), QStringLiteral("x")); // red free
    EXPECT_EQ(slot(3), QStringLiteral("x")); // red of playback 2
    EXPECT_NE(slot(4), QStringLiteral("x")); // its CMY fixture
    EXPECT_NE(slot(5), QStringLiteral("x")); // the green of a cell
    EXPECT_NE(slot(6), QStringLiteral("x")); // the green
    EXPECT_EQ(slot(7), QStringLiteral("x"));
    EXPECT_EQ(slot(8), QStringLiteral("x"));
}

TEST(TickFixtures, everyShellHasAFixtureIndexOfItsOwn) {
    // A shell a test makes (or a second one beside it) starts with an index
    // never built: nothing of another shell's patch is in it.
    const FixtureRoleIndex* first = nullptr;
    {
        PatchRun r;
        r.patchShow();
        fixtureRoleIndex().refresh(r.m);
        first = &fixtureRoleIndex();
        EXPECT_NE(first->stamp(), 0u);
        EXPECT_FALSE(first->rgbRedChannels().empty());
        PatchRun beside;
        EXPECT_NE(&fixtureRoleIndex(), first);
        EXPECT_EQ(fixtureRoleIndex().stamp(), 0u);
    }
    PatchRun next;
    EXPECT_EQ(fixtureRoleIndex().stamp(), 0u);
    EXPECT_TRUE(fixtureRoleIndex().rgbRedChannels().empty());
    EXPECT_FALSE(fixtureRoleIndex().current);
    EXPECT_EQ(fixtureRoleIndex().colourFixturesOf(21).begin(), fixtureRoleIndex().colourFixturesOf(21).end());
}

} // namespace
