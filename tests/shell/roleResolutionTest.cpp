/*
 * Checks how channel type names are turned into fixture roles such as dimmer, fog, pan, tilt,
 * shutter and gobo rotation, and how a fixture is matched to its profile. The tests fill a
 * ChannelModel, mostly through patch(), with a start channel, a profile slot and type names. A
 * resolver walks the profile's ChannelsUsed channels from that start and writes absolute channel
 * numbers or flags back into the same model, where the test reads them. Errors take one of two
 * routes, and the tests pin down which: a recorded prompt message, or an exception that reaches
 * the caller.
 */
#include "profiles/ClsFixture.h"
#include "shell/roleResolution.h"
#include "shell/services/patchService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace roleResolution;

namespace {

// Patches fixture f at `start` with a profile in slot `profile` whose channel
// types are `types`.
void patch(ChannelModel& m, int f, int start, int profile, const QStringList& types, int dimmerRole = 0) {
    ClsFixture& p = m.lightClass(profile);
    p.Name = QStringLiteral("Profile %1").arg(profile);
    // Follows the number of names given. Tests that need a span longer than its names overwrite it
    // after the call.
    p.ChannelsUsed = int16_t(types.size());
    // A role is a position within the profile counted from 1, and 0 means that the profile has no
    // dimmer.
    p.setDimmmerChannel(dimmerRole);
    // The counts grow to the highest index used, so fixtures and profiles can be patched in any
    // order.
    m.lightClassCount = std::max(m.lightClassCount, profile);
    m.fixtureStartChannel[size_t(f)] = int16_t(start);
    m.fixtureLightClass[size_t(f)] = int16_t(profile);
    for (int i = 0; i < types.size(); ++i) m.channelType[start + i] = types[i];
    m.fixtureCount = std::max(m.fixtureCount, f);
}

// A fresh shell and its channel model for each test.
class ShowTest : public ::testing::Test {
protected:
    TestShell t;
    // Refers into the shell held by t and must stay declared after it, since members are
    // initialised in the order of their declaration.
    ChannelModel& m = t.get().state;
};
using FindIfBeamHasShutter = ShowTest;
using FindIfColorMixer = ShowTest;
using FindPanandTilt = ShowTest;
using FixtureHasDimmer = ShowTest;
using GetFixtureDimmersandFoggers = ShowTest;
using RoleResolution = ShowTest;

} // namespace

TEST_F(GetFixtureDimmersandFoggers, RolesFromRawTypeNames) {
    // The names are compared as they stand, without trimming or case folding, which is why the
    // fourth row finds nothing. Plain "haze" counts as fog, but "haze fan" has a role of its own
    // and does not move fog away from channel 1.
    struct Case {
        QStringList types;
        int dimmer, fog, hazeFan; // 1-based within the profile, 0 = none
    } cases[] = {
        {{"dimmer", "intensity", "pan"}, 2, 0, 0},          // the last match wins
        {{"pan", "dimmer fine"}, 2, 0, 0},                  // prefix "dimmer"
        {{"strobe intensity", "red"}, 1, 0, 0},
        {{"Dimmer", " dimmer", "dimme"}, 0, 0, 0},          // exact case, raw names
        {{"fog", "haze fan"}, 0, 1, 2},
        {{"haze", "fog"}, 0, 2, 0},
    };
    int start = 1, f = 1;
    for (const Case& c : cases) {
        patch(m, f, start, f, c.types);
        m.fixtureDimmerChannel[size_t(f)] = 77; // stale values are cleared
        m.fixtureFogChannel[size_t(f)] = 77;
        ++f;
        // Spans start 10 channels apart, more than the longest row needs, so no row can overwrite
        // the types of another.
        start += 10;
    }
    getFixtureDimmersandFoggers();
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    start = 1;
    f = 1;
    for (const Case& c : cases) {
        // Turns a position in the profile into a channel of the show: the second row starts at 11,
        // so role 2 is channel 11 + 2 - 1 = 12. Role 0 stays 0.
        auto expected = [start](int role) { return role ? start + role - 1 : 0; };
        EXPECT_EQ(m.fixtureDimmerChannel[size_t(f)], expected(c.dimmer)) << c.types.join(',').toStdString();
        EXPECT_EQ(m.fixtureFogChannel[size_t(f)], expected(c.fog)) << c.types.join(',').toStdString();
        EXPECT_EQ(m.fixtureHazeFanChannel[size_t(f)], expected(c.hazeFan)) << c.types.join(',').toStdString();
        ++f;
        start += 10;
    }
}

TEST_F(GetFixtureDimmersandFoggers, ChannelFixtureIsSetForTypedChannelsAndNeverCleared) {
    // Channel 11 lies inside the span 10 to 12 but has the type "none", so the run neither claims
    // it nor resets its old owner.
    m.channelFixture[11] = 9;
    m.channelFixture[20] = 8; // outside every span
    patch(m, 2, 10, 1, {"dimmer", "none", "pan"});
    getFixtureDimmersandFoggers();
    EXPECT_EQ(m.channelFixture[10], 2);
    EXPECT_EQ(m.channelFixture[11], 9);
    EXPECT_EQ(m.channelFixture[12], 2);
    EXPECT_EQ(m.channelFixture[20], 8);
}

TEST_F(GetFixtureDimmersandFoggers, ASpanBeyondTheChannelsIsWalkedToTheLastChannelThenReportedAndStopsTheRun) {
    patch(m, 1, 1, 1, {"dimmer"});
    patch(m, 2, 510, 2, {"dimmer", "a", "b"});
    // Just the count grows. The names still cover 510 to 512, which leaves three valid channels
    // before the walk reaches 513.
    m.lightClass(2).ChannelsUsed = 5; // 510..514 on a 512-channel show
    patch(m, 3, 20, 3, {"fog"});
    m.fixtureDimmerChannel[2] = 55;
    m.fixtureFogChannel[3] = 66;
    getFixtureDimmersandFoggers();
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("error in getDimmersandFoggers: ")));
    // Fixture 1 was finished before the error, and its result stands.
    EXPECT_EQ(m.fixtureDimmerChannel[1], 1);
    // The bad fixture's roles start afresh and its channels up to the show's
    // last are taken; the walk stops at channel 513.
    EXPECT_EQ(m.fixtureDimmerChannel[2], 510);
    EXPECT_EQ(m.channelFixture[510], 2);
    EXPECT_EQ(m.channelFixture[512], 2);
    EXPECT_EQ(m.fixtureFogChannel[3], 66);    // fixtures after it keep their values
}

TEST_F(FindPanandTilt, ExactRawNamesAndStaleValuesCleared) {
    // "pan" occurs at 100 and at 104, and the later one wins.
    patch(m, 1, 100, 1, {"pan", "panfine", "tilt", "tiltfine", "pan"});
    patch(m, 2, 200, 2, {" pan", "Pan", "tilt "});
    m.fixturePanChannel[2] = 5;
    m.fixtureTiltChannel[2] = 5;
    findPanandTilt(1);
    findPanandTilt(2);
    EXPECT_EQ(m.fixturePanChannel[1], 104);
    EXPECT_EQ(m.fixturePanFineChannel[1], 101);
    EXPECT_EQ(m.fixtureTiltChannel[1], 102);
    EXPECT_EQ(m.fixtureTiltFineChannel[1], 103);
    EXPECT_EQ(m.fixturePanChannel[2], 0);
    EXPECT_EQ(m.fixtureTiltChannel[2], 0);
    EXPECT_TRUE(t.prompts().messages.isEmpty());

    // An invalid fixture index is reported as a message here and does not throw.
    findPanandTilt(0);
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("Error in FindPanAndTilt:")));
}

TEST_F(FindIfBeamHasShutter, IntensityFlagsWithAndWithoutADimmerRole) {
    const QStringList types = {"dimmer mode", "red", "green", "blue", "white", "cyan", " shutter", "gobospin", "intensity"};
    // Fixture 1 without a dimmer role: its cells are the intensity.
    patch(m, 1, 1, 1, types);
    // Fixture 2 with one: only its dimmer channels are.
    patch(m, 2, 101, 2, QStringList{"dimmer"} + types, 1);
    // Alternating start values make the outcomes distinguishable: a set flag shows on an even
    // channel, a cleared one on an odd channel, and an untouched one keeps its old value.
    for (int c = 1; c <= 120; ++c) m.channelIsIntensity[size_t(c)] = (c % 2); // odd channels set before
    findIfBeamHasShutter(1);
    findIfBeamHasShutter(2);

    // Channels 1 and 9 have dimmer-like names and were preset to 1, yet they end at 0 because the
    // profile has no dimmer role. The colours on 2 and 4 rise from 0 to 1 instead.
    const int expected1[] = {0, 1, 1, 1, 1, /*cyan kept, channel 6 even*/ 0, 0, 0, /*no second pass*/ 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.channelIsIntensity[size_t(1 + i)], expected1[i]) << "fixture 1, " << types[i].toStdString();
    // Found despite the leading space in " shutter": this search trims the names, unlike the one
    // for pan and tilt.
    EXPECT_EQ(m.fixtureShutterChannel[1], 7);
    EXPECT_EQ(m.fixtureGoboRotationChannel[1], 8);

    // Channel 101 dimmer, 102 "dimmer mode", 103.. red green blue white (kept: 103 odd, 104 even ...).
    const int expected2[] = {1, 1, 1, 0, 1, 0, /*cyan kept, 107 odd*/ 1, 0, 0, 1};
    // Channels 102 and 110 were preset to 0, so their 1 was set by the call; 108 and 109 show that
    // shutter and gobo channels end at 0.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m.channelIsIntensity[size_t(101 + i)], expected2[i]) << "channel " << 101 + i;
    EXPECT_EQ(m.fixtureShutterChannel[2], 108);
    EXPECT_EQ(m.fixtureGoboRotationChannel[2], 109);
}

TEST_F(FindIfBeamHasShutter, StrobeIntensityCountsAsADimmerButIsNotScaled) {
    patch(m, 1, 1, 1, {"strobe intensity", "red", "rotgobo", "strobe rate"}, 1);
    m.channelIsIntensity[1] = 1;
    m.channelIsIntensity[2] = 1;
    m.fixtureShutterChannel[1] = 9;
    findIfBeamHasShutter(1);
    // The dimmer role points at this channel and still its flag is cleared, while red keeps the
    // value it had because the profile has a dimmer role.
    EXPECT_EQ(m.channelIsIntensity[1], 0);
    EXPECT_EQ(m.channelIsIntensity[2], 1);
    // "strobe rate" is not taken for a shutter, nor "rotgobo" for a gobo rotation. The old 9 is
    // reset all the same.
    EXPECT_EQ(m.fixtureShutterChannel[1], 0);
    EXPECT_EQ(m.fixtureGoboRotationChannel[1], 0);
}

TEST_F(FindIfBeamHasShutter, ASpanBeyondTheChannelsGoesToTheCallerAtItsFirstChannelOutside) {
    patch(m, 1, 511, 1, {"shutter", "red"}); // 511..512 fit
    m.lightClass(1).ChannelsUsed = 3;        // 511..513 do not
    m.fixtureShutterChannel[1] = 42;
    m.fixtureGoboRotationChannel[1] = 43;
    m.fixtureIsColourMixer[1] = 0;
    EXPECT_THROW(findIfBeamHasShutter(1), std::out_of_range);
    EXPECT_EQ(m.fixtureShutterChannel[1], 511); // reset, then walked as far as the show goes
    EXPECT_EQ(m.fixtureGoboRotationChannel[1], 0);
    // What was written before the exception stays in the model; a caller that catches it finds the
    // fixture partly resolved.
    EXPECT_EQ(m.channelIsIntensity[512], 1);
    EXPECT_NO_THROW(findifcolormixer(1)); // the red at 512 decides before the walk leaves the show
    EXPECT_EQ(m.fixtureIsColourMixer[1], 1);
    // Without a colour at 512 nothing ends the walk early, so it goes on to 513 and throws.
    m.channelType[512] = QStringLiteral("gobo");
    EXPECT_THROW(findifcolormixer(1), std::out_of_range);
    // Channels count from 1, so a start of 0 lies outside the show even for a span of one channel.
    m.fixtureStartChannel[1] = 0;
    m.lightClass(1).ChannelsUsed = 1;
    EXPECT_THROW(findIfBeamHasShutter(1), std::out_of_range);
}

TEST_F(FindIfColorMixer, FirstColourChannelDecides) {
    // Names are trimmed but compared in exact case, so " red " counts and "Red" does not; white
    // does not make a mixer either. Apart from the last row, the old value is the opposite of the
    // expected one, which proves that it was written.
    struct Case {
        QStringList types;
        uint8_t before, expected;
    } cases[] = {
        {{"pan", "cyan", "tilt"}, 0, 1},
        {{"pan", " red "}, 0, 1},
        {{"pan", "tilt"}, 1, 0},
        {{"Red", "white"}, 1, 0},
        {{}, 1, 1}, // a profile without channels keeps the previous value
    };
    int f = 1;
    for (const Case& c : cases) {
        patch(m, f, f * 10, f, c.types);
        m.fixtureIsColourMixer[size_t(f)] = c.before;
        findifcolormixer(f);
        EXPECT_EQ(m.fixtureIsColourMixer[size_t(f)], c.expected) << c.types.join(',').toStdString();
        ++f;
    }
}

TEST_F(RoleResolution, AnEmptyProfileSlotGetsAnEmptyProfile) {
    // Set by hand because patch() would fill in the profile in slot 4, which has to be empty here.
    m.fixtureCount = 1;
    m.fixtureStartChannel[1] = 10;
    m.fixtureLightClass[1] = 4;
    m.channelType[10] = QStringLiteral("pan");
    m.fixturePanChannel[1] = 10;
    m.fixtureDimmerChannel[1] = 3;
    findPanandTilt(1);
    getFixtureDimmersandFoggers();
    findIfBeamHasShutter(1);
    EXPECT_FALSE(fixtureHasDimmer(1));
    ASSERT_GT(m.lightClasses.size(), 4u);
    ASSERT_NE(m.lightClasses[4], nullptr);
    EXPECT_EQ(m.lightClasses[4]->ChannelsUsed, 0);
    // Channel 10 is typed "pan", but the profile made for the slot has no channels, so nothing is
    // walked and the old value is just cleared.
    EXPECT_EQ(m.fixturePanChannel[1], 0);
    EXPECT_EQ(m.fixtureDimmerChannel[1], 0);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(FixtureHasDimmer, DimmerRoleOfTheProfileAndErrors) {
    patch(m, 1, 1, 1, {"red"}, 0);
    patch(m, 2, 5, 2, {"dimmer"}, 1);
    EXPECT_FALSE(fixtureHasDimmer(1));
    EXPECT_TRUE(fixtureHasDimmer(2));
    // An index out of range gives false plus a message, so false alone does not prove that the
    // profile lacks a dimmer.
    EXPECT_FALSE(fixtureHasDimmer(513));
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("Error Finding Dimmer Channel: ")));
}

namespace {
// Sets up the two name matches that link a fixture to its profile: the icon name to a channel's
// fixture label, then that channel's profile name to a profile. Stray spaces in the names check
// that both comparisons trim.
class FindLightClass : public ShowTest {
protected:
    QMap<int, QString> iconNames;
    void SetUp() override {
        struct Icons : PatchService {
            // A reference, so icons that a test adds after SetUp are seen by the service.
            const QMap<int, QString>& names;
            explicit Icons(const QMap<int, QString>& n) : names(n) {}
            QString fixtureIconName(int32_t f) override { return names.value(f); }
            // Kept apart from the name, since value() gives an empty text for a missing icon as
            // well as for an icon without a name.
            bool hasFixtureIcon(int32_t f) override { return names.contains(f); }
        };
        t.get().provide<PatchService>(std::make_unique<Icons>(iconNames));
        for (int c = 40; c <= 42; ++c) {
            m.channelFixtureLabel[c] = QStringLiteral(" Spot 1 ");
            m.channelProfileName[c] = QStringLiteral("MovingHead ");
        }
        m.lightClass(1).Name = QStringLiteral("Par");
        m.lightClass(2).Name = QStringLiteral("MovingHead");
        m.lightClass(4).Name = QStringLiteral(" MovingHead");
        // Slots 2 and 4 both match once trimmed, and the search has to step over the gap at 3 to
        // reach the second.
        m.lightClassCount = 4; // slot 3 is empty
        m.fixtureName[1] = QStringLiteral("Spot 1");
    }
};
} // namespace

TEST_F(FindLightClass, LastLabelledChannelAndLastMatchingProfileWin) {
    iconNames[1] = QStringLiteral("Spot 1");
    findlightclass(1);
    EXPECT_EQ(m.fixtureStartChannel[1], 42);
    EXPECT_EQ(m.fixtureLightClass[1], 4);
    // Looking at the empty slot filled it with a profile, so a search can change the profile list.
    EXPECT_NE(m.lightClasses[3], nullptr);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(FindLightClass, UnmatchedFixtureFallsBackToProfileOneWithAWarning) {
    m.fixtureStartChannel[1] = 7;
    for (const char* icon : {"", "Spot 9"}) {
        iconNames[1] = QString::fromLatin1(icon);
        // The fallback applies to a fixture without a profile index, and the previous round left 1
        // here.
        m.fixtureLightClass[1] = 0;
        t.prompts().messages.clear();
        findlightclass(1);
        EXPECT_EQ(m.fixtureStartChannel[1], 7) << icon;
        EXPECT_EQ(m.fixtureLightClass[1], 1) << icon;
        EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Show File May Be Corrupt! Fixture:Spot 1")}) << icon;
    }
    // A fixture that keeps a profile index is not touched.
    m.fixtureLightClass[1] = 2;
    t.prompts().messages.clear();
    findlightclass(1);
    EXPECT_EQ(m.fixtureLightClass[1], 2);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// A fixture without a layout icon has no name to find: the caller is told,
// and no profile is made up for it.
TEST_F(FindLightClass, AFixtureWithoutAnIconGoesToTheCallerUnchanged) {
    m.fixtureStartChannel[1] = 7;
    EXPECT_THROW(findlightclass(1), std::out_of_range);
    EXPECT_EQ(m.fixtureStartChannel[1], 7);
    // Still 0, not the fallback 1: the exception comes before any profile is assigned.
    EXPECT_EQ(m.fixtureLightClass[1], 0);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(FindLightClass, WithoutProfilesNothingFallsBack) {
    // Hides the profiles stored by SetUp. The fallback goes by this count, so slot 1 is not used
    // although it holds a profile.
    m.lightClassCount = 0;
    iconNames[1] = QStringLiteral("Nobody");
    findlightclass(1);
    EXPECT_EQ(m.fixtureLightClass[1], 0);
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    // The indexes just outside 1 to 512 throw to the caller, whereas fixtureHasDimmer turns the
    // same mistake into a message.
    EXPECT_THROW(findlightclass(0), std::out_of_range);
    EXPECT_THROW(findlightclass(513), std::out_of_range);
}
