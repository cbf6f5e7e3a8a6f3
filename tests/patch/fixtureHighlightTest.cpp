// Locate Fixture light-up, the fixture list carried to the layout,
// spotlight mode and the fixture menu's commands.
#include "patch/fixtureMenu.h"
#include "patch/layoutEngine.h"
#include "shell/roleResolution.h"
#include "shell/services/playbackService.h"
#include "layoutRig.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

// Two fixtures of one five-channel profile are patched, the first on channels 1 to 5 and the
// second on 6 to 10. So a role's channel in the second fixture is five above the same role in the
// first: the shutter is 3 and 8, the dimmer 4 and 9.
struct FixtureHighlight : ::testing::Test {
    TestShell t;
    LayoutEngine& layout = layoutEngine();
    ChannelModel& m = shell().state;
    int spot = 0;
    void SetUp() override {
        spot = layoutRig::addProfile(QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("tilt"),
                                                              QStringLiteral("shutter"), QStringLiteral("dimmer"),
                                                              QStringLiteral("color")});
        ClsFixture& p = m.lightClass(spot);
        p.setProperties(1, 4, QStringLiteral("Open Shutter"));
        p.setFrom(1, 4, 0);
        // The upper ends 8 and 12 are the numbers to look for later: they are what the shutter and
        // colour channels carry when a fixture is lit up.
        p.setToo(1, 4, 8);
        p.setProperties(1, 6, QStringLiteral("open"));
        p.setToo(1, 6, 12);
        layoutRig::addFixture(spot, 1, 1000, 0);
        layoutRig::addFixture(spot, 6, 3000, 0);
        // The icons and the resolved roles both depend on the patch, so these two calls come after
        // the fixtures are added.
        layout.layoutWholeShow();
        roleResolution::getFixtureDimmersandFoggers();
    }
};

// Lighting a fixture saves its levels, and lighting the next one first gives those levels back.
// The flat level 7 makes a restored channel easy to tell from a driven one.
TEST_F(FixtureHighlight, LightUpDrivesTheRolesAndGivesThePreviousBack) {
    for (int c = 1; c <= 10; ++c) m.channelOutput[size_t(c)] = 7;
    layout.highLightFixture(1, false);
    // Index 0 holds no channel, so begin() + 1 up to begin() + 6 is exactly channels 1 to 5.
    const std::vector<int32_t> lit(m.channelOutput.begin() + 1, m.channelOutput.begin() + 6);
    // In channel order: pan and tilt at 128, the shutter at the end of its open range (8), the
    // dimmer full, and the colour at the end of its open range (12).
    EXPECT_EQ(lit, (std::vector<int32_t>{128, 128, 8, 255, 12}));
    EXPECT_TRUE(m.channelTouched[3]);
    layout.highLightFixture(2, false);
    // The touched marks must go with the levels, or the restored channels would still count as
    // changed by hand.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(m.channelOutput[size_t(c)], 7) << c;
        EXPECT_FALSE(m.channelTouched[size_t(c)]);
    }
    EXPECT_EQ(m.channelOutput[8], 8);
    // Fixture 0 stands for none: the last lit fixture is restored and no other takes its place.
    layout.highLightFixture(0, true);
    EXPECT_EQ(m.channelOutput[8], 7);
}

TEST_F(FixtureHighlight, RolesBeyondTheLastChannelAreLeftAlone) {
    // A fixture patched so that its span runs past the last channel.
    const int f = layoutRig::addFixture(spot, 510, 5000, 0);
    // SetUp resolved the roles before this fixture existed, so they are set by hand. From start
    // channel 510 the shutter falls on 512 and the dimmer on 513, one past the end.
    m.fixtureShutterChannel[size_t(f)] = 512;
    m.fixtureDimmerChannel[size_t(f)] = 513;
    const size_t size = m.channelOutput.size();
    layout.highLightFixture(f, false);
    EXPECT_EQ(m.channelOutput[510], 128);
    EXPECT_EQ(m.channelOutput[511], 128);
    EXPECT_EQ(m.channelOutput[512], 8);
    // The dimmer's write is dropped; the vector must not grow to make room for it.
    EXPECT_EQ(m.channelOutput.size(), size);
    layout.highLightFixture(f, true);
    EXPECT_EQ(m.channelOutput[510], 0);
}

// Spotlight is a toggle over all the channels of the current fixture, with the icon's solo state
// and the menu's tick following it.
TEST_F(FixtureHighlight, SpotlightHoldsTheWholeFixtureThenReleasesIt) {
    layout.makeCurrent(1);
    // A partly held fixture still counts as not in spotlight, so the first click holds the rest.
    // The release then clears channel 2 as well, although it was held beforehand.
    m.channelHold[2] = 1; // one channel already held
    layout.spotlightModeClick();
    for (int c = 1; c <= 5; ++c) {
        EXPECT_TRUE(m.channelHold[size_t(c)]) << c;
        EXPECT_TRUE(m.channelTouched[size_t(c)]) << c;
    }
    EXPECT_TRUE(layout.icon(1)->soloMode);
    EXPECT_EQ(layout.icon(1)->borderColour, FixtureIcon::soloBorder);
    EXPECT_TRUE(fixtureMenu::editfixture_Click(layout, false).spotlightChecked);
    layout.spotlightModeClick();
    for (int c = 1; c <= 5; ++c) EXPECT_FALSE(m.channelHold[size_t(c)]) << c;
    EXPECT_FALSE(layout.icon(1)->soloMode);
    EXPECT_FALSE(fixtureMenu::editfixture_Click(layout, true).spotlightChecked);
}

TEST_F(FixtureHighlight, SpotlightOnAProfileWithoutChannelsChangesNothing) {
    const int empty = layoutRig::addProfile(QStringLiteral("Empty"), {});
    const int f = layoutRig::addFixture(empty, 20, 5000, 0);
    layout.layoutWholeShow();
    // Set to true first, so that a click that does nothing can be told from one that switches the
    // mode off.
    layout.spotlightChecked = true;
    layout.makeCurrent(f);
    layout.spotlightModeClick();
    EXPECT_TRUE(layout.spotlightChecked);
    EXPECT_FALSE(m.channelHold[20]);
}

// Channel 5 is the colour channel of fixture 1. The stub reports playback 2 alone as running, so
// the same write is made once with a stopped and once with a running playback.
TEST_F(FixtureHighlight, ALiveColourWriteIsMarkedTouchedOnlyWhileTheCurrentPlaybackRuns) {
    struct Running : PlaybackService {
        bool getChaserFlag(int32_t playback) const override { return playback == 2; }
    };
    t.get().provide<PlaybackService>(std::make_unique<Running>());
    struct Case {
        int32_t currentPlayback;
        bool touched;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        m.channelTouched[5] = false;
        m.currentPlayback = c.currentPlayback;
        layout.makeLoneFixture(5);
        EXPECT_EQ(m.channelTouched[5], c.touched) << c.currentPlayback;
    }
    // A stopped playback takes no mark away either.
    m.currentPlayback = 1;
    // Channel 5 is still marked from the last case, in which playback 2 was running.
    layout.makeLoneFixture(5);
    EXPECT_TRUE(m.channelTouched[5]);
    EXPECT_FALSE(m.channelTouched[4]);
}

TEST_F(FixtureHighlight, ListSelectionCarriesToTheLayoutOnlyFromTheMouse) {
    // List entries count from 0 and fixtures from 1, so entry 1 is fixture 2.
    layout.list.setEntrySelected(1, true);
    layout.listselect(false, -1); // keyboard or code: nothing
    EXPECT_FALSE(layout.icon(2)->isSelected());
    layout.list.listMouseFlag = true;
    layout.listselect(true, -1);
    EXPECT_TRUE(layout.icon(2)->isSelected());
    EXPECT_EQ(layout.icon(2)->labelBack, 255);
    EXPECT_EQ(layout.currentFixtureNumber, 2);
    // An entry whose text no longer matches the fixture's name is not carried.
    m.fixtureName[1] = QStringLiteral("Renamed");
    // Entry 0 still reads the old name while the model says Renamed, so the selection stops in the
    // list and fixture 2 stays current.
    layout.list.setEntrySelected(0, true);
    layout.listselect(true, -1);
    EXPECT_FALSE(layout.icon(1)->isSelected());
    EXPECT_EQ(layout.currentFixtureNumber, 2);
}

// Each click flips the mode. The first two switch it on and off with no entry chosen; the last two
// do the same with entry 1, which is fixture 2.
TEST_F(FixtureHighlight, LocateFixtureLightsTheCurrentEntryAndRestoresIt) {
    // Channel 9 is the dimmer of fixture 2 (6 + 3), so it goes to 255 when lit and back to 3
    // afterwards.
    m.channelOutput[9] = 3;
    layout.cmdLocateFixture_Click(); // no current entry: only the mode
    EXPECT_TRUE(layout.list.findFixtureMode);
    EXPECT_EQ(m.channelOutput[9], 3);
    layout.cmdLocateFixture_Click();
    layout.list.listIndex = 1;
    layout.cmdLocateFixture_Click();
    EXPECT_EQ(m.channelOutput[9], 255);
    layout.cmdLocateFixture_Click();
    EXPECT_FALSE(layout.list.findFixtureMode);
    EXPECT_EQ(m.channelOutput[9], 3);
}

TEST_F(FixtureHighlight, MovingSelectedFixturesToAnotherView) {
    m.viewNames[1] = QStringLiteral("Stage");
    layout.icon(1)->setSelected(true);
    layout.icon(2)->setSelected(true);
    EXPECT_TRUE(fixtureMenu::clkLayerList_Click(layout, QStringLiteral("Stage")));
    EXPECT_EQ(m.fixtureView[1], QStringLiteral("Stage"));
    EXPECT_EQ(m.fixtureView[2], QStringLiteral("Stage"));

    // A view whose name is some fixture's matrix name is a matrix view. The move is then refused
    // for the whole selection, so fixture 1 stays on Stage too.
    m.fixtureMatrixName[2] = QStringLiteral("Wall");
    EXPECT_FALSE(fixtureMenu::clkLayerList_Click(layout, QStringLiteral("Wall")));
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Cannot Place on Matrix View")});
    EXPECT_EQ(m.fixtureView[1], QStringLiteral("Stage"));

    layout.makeCurrent(1);
    layout.changeFixtureLayer(QStringLiteral("Stage"));
    const FixtureMenuState menu = fixtureMenu::editfixture_Click(layout, false);
    ASSERT_EQ(menu.views.size(), 2u);
    EXPECT_EQ(menu.views[0].caption, QStringLiteral("View 1"));
    // The tick marks the view of the current fixture, here the second entry, Stage.
    EXPECT_TRUE(menu.views[1].ticked);
}

// A name belongs to one fixture only. An accepted name must reach the four places that hold a
// copy: the model, the channel labels, the icon and the list entry.
TEST_F(FixtureHighlight, RenameRefusesANameInUse) {
    layout.makeCurrent(1);
    EXPECT_FALSE(fixtureMenu::renameFixture(layout, QStringLiteral("Fixture 2")));
    EXPECT_TRUE(fixtureMenu::renameFixture(layout, QStringLiteral("Front left")));
    EXPECT_EQ(m.fixtureName[1], QStringLiteral("Front left"));
    EXPECT_EQ(m.channelFixtureLabel[1], QStringLiteral("Front left"));
    EXPECT_EQ(layout.icon(1)->myFixtureName, QStringLiteral("Front left"));
    EXPECT_EQ(layout.list.entries[0], QStringLiteral("Front left"));
}

} // namespace
