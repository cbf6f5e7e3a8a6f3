/*
 * Checks the texts, tables and rules behind the fixture properties, the patch list and the
 * settings of single channels. The first tests turn absolute channel numbers into universe,
 * channel and switch positions, which the list rows then show as start and end. The later ones
 * change a model through the patch functions and read it back, with a new rig wherever earlier
 * settings could interfere. Universes hold 512 channels, so channel 513 is the first of universe
 * 2.
 */
#include "patch/channelSettings.h"
#include "patch/fixtureProperties.h"
#include "patch/patchList.h"
#include "patchTestSupport.h"
#include "shell/miscGlobalFunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(FixtureProperties, UniverseChannelTextsAndDipSwitches) {
    struct Case {
        int32_t channel;
        QString text;
        int32_t universe, within;
        QString switches; // switch 1 first
    };
    // The nine switches count 1, 2, 4 up to 256. Channel 505 is 1 + 8 + 16 + 32 + 64 + 128 + 256,
    // so only switches 2 and 3 are off. Channel 512 would need a tenth switch, so all nine are
    // off.
    const std::vector<Case> cases = {
        {1, "U:1 CH:1", 1, 1, "100000000"},
        {505, "U:1 CH:505", 1, 505, "100111111"},
        {511, "U:1 CH:511", 1, 511, "111111111"},
        {512, "U:1 CH:512", 1, 512, "000000000"},
        {513, "U:2 CH:1", 2, 1, "100000000"},
        {1024, "U:2 CH:512", 2, 512, "000000000"},
    };
    for (const Case& c : cases) {
        const auto a = fixtureProperties::startAddress(c.channel);
        EXPECT_EQ(a.universe, c.universe) << c.channel;
        EXPECT_EQ(a.channel, c.within) << c.channel;
        QString on;
        for (bool s : a.switchOn) on += s ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(on, c.switches) << c.channel;
        EXPECT_EQ(miscGlobalFunctions::universeChannelText(c.channel), c.text);
    }
    // The text is padded to at least eight digits but not cut: 512 comes out with all ten.
    EXPECT_EQ(fixtureProperties::decimaltobinary(0), QStringLiteral("00000000"));
    EXPECT_EQ(fixtureProperties::decimaltobinary(512), QStringLiteral("1000000000"));
    EXPECT_EQ(fixtureProperties::startChannelCaption(fixtureProperties::startAddress(532)),
              QStringLiteral("Start Channel: 20   Universe: 2"));
}

// Sixteen channels from 505 end at 520, which is channel 8 of universe 2. The last two columns
// tell whether pan and tilt are inverted; a profile without them shows N/A.
TEST(FixtureProperties, PatchListRowsShowStartAndEndAcrossUniverses) {
    PatchRig rig;
    QStringList sixteen = spotTypes;
    for (int i = 5; i <= 16; ++i) sixteen << QStringLiteral("function");
    rig.patch(QStringLiteral("Big"), sixteen, 505, 1);
    rig.patch(QStringLiteral("Par"), parTypes, 1, 1);
    // Pan is the first channel (505) and tilt the second, so channel 506 turns only the last
    // column to True.
    rig.m().channelInvert[506] = 1;
    EXPECT_EQ(patchList::row(1), (QStringList{"1", "Big 1", "U:1 CH:505", "U:2 CH:8", "False", "True"}));
    EXPECT_EQ(patchList::row(2), (QStringList{"2", "Par 1", "U:1 CH:1", "U:1 CH:4", "N/A", "N/A"}));
    patchList::toggleInversion(1, 4);
    patchList::toggleInversion(2, 4); // no pan channel: nothing
    EXPECT_EQ(patchList::row(1)[4], QStringLiteral("True"));
    EXPECT_EQ(patchList::row(2)[4], QStringLiteral("N/A"));
}

TEST(FixtureProperties, PrintedPagesBandRowsThenColumns) {
    // Four rows take 1200 of the 1250 in height and a fifth would need 1500. The columns 1200 +
    // 4000 fit into 5500, the third does not. Ten rows in three bands by two column bands make six
    // pages, and both column bands of a row band come before the next rows.
    const std::vector<double> rows(10, 240);
    const std::vector<double> columns = {1200, 4000, 1200};
    // Four rows (each 300 with its margin) per page height, two columns per width.
    const auto pages = patchList::paginate(rows, columns, 0, 1250, 0, 5500);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[0].lastRow, 3);
    EXPECT_EQ(pages[0].lastColumn, 1);
    EXPECT_EQ(pages[1].firstColumn, 2);
    EXPECT_EQ(pages[1].columnBand, 1);
    EXPECT_EQ(pages[2].firstRow, 4);
    EXPECT_EQ(pages[2].rowBand, 1);
    EXPECT_EQ(pages[5].lastRow, 9);
    EXPECT_EQ(patchList::pageHeader(QStringLiteral("club.YCF"), 1, 0), QStringLiteral("::Show Name: club.YCF::Page (1, 0)"));
}

// The fixtures start at 1, 5 and 9. A swap exchanges their whole records, start channel and view
// included, so the channels themselves stay where they are.
TEST(FixtureProperties, RenumberingSwapsTwoFixturesButNoMatrixPixel) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 3);
    ChannelModel& m = rig.m();
    m.fixtureView[3] = QStringLiteral("Stage");
    ASSERT_TRUE(fixtureProperties::renumberFixture(1, 3));
    EXPECT_EQ(m.fixtureName[1], QStringLiteral("Par 3"));
    EXPECT_EQ(m.fixtureStartChannel[1], 9);
    EXPECT_EQ(m.fixtureView[1], QStringLiteral("Stage"));
    EXPECT_EQ(m.fixtureStartChannel[3], 1);
    // There is no fixture 4 to swap with, so the call is refused.
    EXPECT_FALSE(fixtureProperties::renumberFixture(1, 4));
    m.fixtureMatrixMarker[2] = QStringLiteral("YesMatrix");
    EXPECT_FALSE(fixtureProperties::renumberFixture(1, 2));
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Par 2"));
}

TEST(ChannelSettings, EachLimitIsStoredAloneAndOnlyAsADmxValue) {
    struct Case {
        QString text;
        bool stored;
    };
    const std::vector<Case> cases = {{"10", true}, {"0", true},   {"255", true},
                                     {"300", false}, {"-1", false}, {"x", false}};
    for (const Case& c : cases) {
        PatchRig rig;
        // The starting limits 1 and 2 differ from each other and from the texts tried, so a limit
        // that was overwritten by mistake or should have stayed is noticed.
        rig.m().channelLowLimits[7] = 1;
        rig.m().channelHighLimits[7] = 2;
        EXPECT_EQ(channelSettings::setLowLimit(7, c.text), c.stored) << c.text.toStdString();
        EXPECT_EQ(rig.m().channelLowLimits[7], c.stored ? c.text.toInt() : 1);
        EXPECT_EQ(rig.m().channelHighLimits[7], 2) << "the other limit stays";
        EXPECT_EQ(channelSettings::setHighLimit(7, c.text), c.stored) << c.text.toStdString();
        EXPECT_EQ(rig.m().channelHighLimits[7], c.stored ? c.text.toInt() : 2);
    }
    // The two limits are not compared with each other.
    PatchRig rig;
    EXPECT_TRUE(channelSettings::setHighLimit(7, QStringLiteral("20")));
    EXPECT_TRUE(channelSettings::setLowLimit(7, QStringLiteral("120")));
    EXPECT_EQ(rig.m().channelLowLimits[7], 120);
}

// A channel follows another once its sync group names that channel and its sync is on. With no
// follower the list holds the single word None and is not empty.
TEST(ChannelSettings, FollowersAndTheSceneInterval) {
    PatchRig rig;
    EXPECT_EQ(channelSettings::followers(300), QStringList{QStringLiteral("None")});
    for (int c : {301, 302}) {
        ASSERT_TRUE(channelSettings::setSyncGroup(c, QStringLiteral("300")));
        channelSettings::setSync(c, true);
    }
    EXPECT_EQ(channelSettings::followers(300), (QStringList{"301", "302"}));
    // No playback open: no interval can be stored.
    EXPECT_FALSE(channelSettings::setPilotStep(300, QStringLiteral("1")));
    // Inverting the leading channel is a setting of its own and does not pass to its followers.
    channelSettings::setInvert(300, true);
    EXPECT_TRUE(rig.m().channelInvert[300]);
    EXPECT_FALSE(rig.m().channelInvert[301]);
}

} // namespace
