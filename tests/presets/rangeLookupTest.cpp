// Look-ups of named ranges in the fixtures' present profiles.

#include "presetDesk.h"

#include <gtest/gtest.h>

using namespace presetTest;

namespace {

struct LookupDesk : Desk {
    // Gobo is the second channel, so it lies on 11 for fixture 3 and on 21 for fixture 5. The
    // shutter ranges are out of ascending order on purpose, so a look-up cannot rely on sorted
    // ranges.
    LookupDesk() {
        profile(1, {{"dimmer", {}},
                    {"gobo", {{"Open", 0, 9}, {"Star.gif", 10, 19}, {"Open/Close", 20, 29}, {"Red 1.5", 30, 39}}},
                    {"shutter", {{"Open", 250, 255}, {"Closed", 0, 10}, {"Strobe", 11, 249}}}});
        patch(3, 10, 1);
        patch(5, 20, 1);
    }
};

} // namespace

TEST(RangeLookup, NamesMatchLabelsEscapedAndWithoutExtensionInAnyCase) {
    LookupDesk d;
    // The result is the end of the range, or -9999999 if there is none. Blanks, case and whatever
    // follows a dot are ignored: "Star.bmp" finds "Star.gif", and "Red 1" finds "Red 1.5" because
    // ".5" is dropped like an extension. A plus stands for a slash. The rest must match in full,
    // so "open" gives 9 and not 29.
    const struct {
        const char* name;
        int32_t end;
    } cases[] = {{"star", 19},      {"STAR ", 19}, {"Star.bmp", 19}, {"Open/Close", 29}, {"Open+Close", 29},
                 {"Red 1", 39},     {"Red 1.5", 39}, {"open", 9},    {"", -9999999},     {"   ", -9999999},
                 {"Starfish", -9999999}};
    for (const auto& c : cases) {
        EXPECT_EQ(d.engine.returnAValueForAPropertyName(3, QString::fromUtf8(c.name), QStringLiteral(" GOBO ")), c.end)
            << c.name;
        // The channel is set whether or not the range was found.
        EXPECT_EQ(d.engine.lookupChannel, 11) << c.name;
    }
    // The start of the range is left in lookupValue, while the return value is its end.
    d.engine.returnAValueForAPropertyName(3, QStringLiteral("Star.gif"), QStringLiteral("gobo"));
    EXPECT_EQ(d.engine.lookupValue, 10);
}

TEST(RangeLookup, FoundFixturesAccumulateAndAMissingTypeLeavesOneBelowTheStart) {
    LookupDesk d;
    // The list is never cleared by a look-up: 3 and 5 are appended to the "1," already there, and
    // the failed search for Nowhere adds nothing. A caller wanting a new list must empty it first.
    d.engine.lookupFixtureList = QStringLiteral("1,");
    d.engine.returnAValueForAPropertyName(3, QStringLiteral("Open"), QStringLiteral("gobo"));
    d.engine.returnAValueForAPropertyName(5, QStringLiteral("Open"), QStringLiteral("gobo"));
    d.engine.returnAValueForAPropertyName(5, QStringLiteral("Nowhere"), QStringLiteral("gobo"));
    EXPECT_EQ(d.engine.lookupFixtureList, "1,3,5,");
    EXPECT_EQ(d.engine.returnAValueForAPropertyName(5, QStringLiteral("Open"), QStringLiteral("zoom")), -9999999);
    // Start 20 plus position 0 less one gives 19, a channel outside fixture 5. Only the return
    // value tells whether the look-up succeeded.
    EXPECT_EQ(d.engine.lookupChannel, 19);
    // A fixture number the patch does not have finds nothing and reads nothing outside it.
    EXPECT_EQ(d.engine.returnAValueForAPropertyName(900, QStringLiteral("Open"), QStringLiteral("gobo")), -9999999);
    EXPECT_EQ(d.engine.returnAValueForAPropertyName(-2, QStringLiteral("Open"), QStringLiteral("gobo")), -9999999);
}

TEST(RangeLookup, ATypeOnlyOnTheLastProfileChannelCountsAsMissing) {
    Desk d;
    ClsFixture& p = d.profile(1, {{"dimmer", {}}});
    p.setChannel_prop(37, QStringLiteral("zoom"));
    d.patch(1, 1, 1);
    // 0 means not found. As the fixture starts at channel 1, the 1 expected for the dimmer is both
    // its position and its channel.
    EXPECT_EQ(d.engine.returnAChannelForAPropertyName(QStringLiteral("zoom"), 1), 0);
    EXPECT_EQ(d.engine.returnAChannelForAPropertyName(QStringLiteral("Dimmer "), 1), 1);
}

TEST(RangeLookup, TheLabelOfAValueIsTheRangeThatHoldsIt) {
    LookupDesk d;
    // Both ends belong to a range: 10 is still Closed and 11 is already Strobe. Channel 12 is the
    // shutter of fixture 3.
    const struct {
        int value;
        const char* label;
    } cases[] = {{0, "Closed"}, {10, "Closed"}, {11, "Strobe"}, {250, "Open"}, {255, "Open"}};
    for (const auto& c : cases)
        EXPECT_EQ(d.engine.returnAPropertiesNameForAValue(c.value, 3, 12), c.label) << c.value;
    Desk plain;
    plain.profile(1, {{"shutter", {{"Closed", 0, 127}, {"Open", 128, 255}}}});
    plain.patch(1, 1, 1);
    EXPECT_EQ(plain.engine.returnAPropertiesNameForAValue(100, 1, 1), "Closed");
    EXPECT_EQ(plain.engine.returnAPropertiesNameForAValue(128, 1, 1), "Open");
    // A value that no range holds gives an empty label.
    EXPECT_EQ(plain.engine.returnAPropertiesNameForAValue(300, 1, 1), "");
}

TEST(RangeLookup, ChannelNumberByExactTypeName) {
    Desk d;
    ClsFixture& p = d.profile(1, {{"dimmer", {}}, {"red", {}}, {"Green", {}}, {"blue ", {}}});
    p.setChannel_prop(33, QStringLiteral("zoom"));
    p.ChannelsUsed = 33;
    d.patch(1, 100, 1);
    // Start 100 plus position 2 less one. Only the name asked for is lowered: "Red" finds "red",
    // but the profile's own "Green" and "blue " are compared as they stand and miss.
    EXPECT_EQ(d.engine.returnAChannelNumberForAChannelName(QStringLiteral("Red"), 1), 101);
    EXPECT_EQ(d.engine.returnAChannelNumberForAChannelName(QStringLiteral("green"), 1), 0);
    EXPECT_EQ(d.engine.returnAChannelNumberForAChannelName(QStringLiteral("blue"), 1), 0);
    // Channel 33 is not searched, although ChannelsUsed includes it.
    EXPECT_EQ(d.engine.returnAChannelNumberForAChannelName(QStringLiteral("zoom"), 1), 0);
}

TEST(RangeLookup, FineAdjustRangeIsThatOfTheLastSelectedRecord) {
    Desk d;
    d.profile(1, {{"color", {{"Red", 10, 19}}}});
    d.profile(2, {{"dimmer", {}}, {"color", {{"Red", 40, 59}}}});
    d.patch(1, 1, 1);
    d.patch(2, 10, 2);
    d.engine.currentTypeName = QStringLiteral("Color");
    QString name = QStringLiteral("Red");
    // Made with nothing selected, yet the file holds records for both fixtures, as the look-ups
    // below show.
    ASSERT_TRUE(d.engine.makeCustomPresetFile(name, "Red", {"color"}, false, true));
    name = QStringLiteral("Red");
    EXPECT_FALSE(d.engine.mouseWheelProperties(name)) << "nothing selected";
    d.select({1, 2});
    // Fixture 2's record comes last, so its range 40 to 59 wins over 10 to 19; the ranges are not
    // merged.
    const auto both = d.engine.mouseWheelProperties(name);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->min, 40);
    EXPECT_EQ(both->max, 59);
    d.select({1});
    EXPECT_EQ(d.engine.mouseWheelProperties(name)->max, 19);
    name = QStringLiteral("Blue");
    EXPECT_FALSE(d.engine.mouseWheelProperties(name)) << "no such preset";
}
