/*
 * Runs patch commits on a rig built anew for each case and checks what they leave in the channel
 * model: labels, start channels, channel types, fade, invert and pilot settings, profile slots and
 * saves. The usual path is to build a request, queue the answers for the prompts, commit, and then
 * read the model and the recorded messages. Answers have to be queued before the commit that asks
 * for them. Fixtures and channels count from 1, while string lists, editor rows and recorded
 * messages count from 0, so the indexes shift by one between them.
 */
#include "patch/fixtureRemoval.h"
#include "patch/patchCommit.h"
#include "patchTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both ends are included and count from 1, so first 5 and last 7 give three names. A last below
// first gives an empty list.
QStringList labels(ChannelModel& m, int32_t first, int32_t last) {
    QStringList out;
    for (int32_t f = first; f <= last; ++f) out << m.fixtureName[f];
    return out;
}

// On an empty patch a label carries one number. With four Pars already there it carries two: the
// running number among the Pars, then the place in the batch, so the first new one is "Par 5 1"
// and the third "Par 7 3".
TEST(PatchCommit, LabelsOfThreeNewFixturesFollowThoseAlreadyPatched) {
    struct Case {
        int earlier;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {0, {"Par 1", "Par 2", "Par 3"}},
        {4, {"Par 5 1", "Par 6 2", "Par 7 3"}},
    };
    for (const Case& c : cases) {
        PatchRig rig;
        // A count of 0 asks for a profile update without new fixtures, so the case with nothing
        // patched skips this call.
        if (c.earlier > 0) rig.patch(QStringLiteral("Par"), parTypes, 1, c.earlier);
        rig.t.prompts().answers = {msgBox::Yes, msgBox::No}; // update the profile; no groups
        const auto out = rig.patch(QStringLiteral("Par"), parTypes, 101, 3);
        EXPECT_EQ(out.added, 3);
        EXPECT_EQ(labels(rig.m(), c.earlier + 1, c.earlier + 3), c.expected) << c.earlier;
        // Each label sits on its fixture's first channel alone.
        EXPECT_EQ(rig.m().channelFixtureLabel[101], c.expected[0]);
        EXPECT_EQ(rig.m().channelFixtureLabel[102], QString());
        // parTypes has four channels, so the batch starts at 101, 105 and 109, the last being 101
        // + 2 * 4.
        EXPECT_EQ(rig.m().channelFixtureLabel[105], c.expected[1]);
        EXPECT_EQ(rig.m().fixtureStartChannel[size_t(c.earlier + 3)], 109);
    }
}

// The profile the editor holds is here the very object stored in the slot that the commit
// replaces. Emptying the slot before its ranges were read would lose the strobe limits, so they
// are checked both on the new channel and in the stored profile.
TEST(PatchCommit, MoreFixturesOfAProfileEditedInPlaceReadItsRangesWhileItIsReplaced) {
    PatchRig rig;
    rig.patch(QStringLiteral("Spot"), spotTypes, 1, 1);
    ChannelModel& m = rig.m();
    const int slot = m.fixtureLightClass[1];
    // Stops the test before lightClass() is asked for a slot that no fixture was given.
    ASSERT_GE(slot, 1);
    // The editor works on the patched profile itself; its shutter (channel 4)
    // has a strobe range.
    ClsFixture& patched = m.lightClass(slot);
    // The second index is one above the channel number: 5 is the shutter on channel 4. The Spot
    // patched at 11 has its shutter on 11 + 3 = 14, where the limits 64 and 95 are read back.
    patched.setProperties(1, 5, QStringLiteral("Strobe"));
    patched.setFrom(1, 5, 64);
    patched.setToo(1, 5, 95);
    patchCommit::Request r = rig.request(QStringLiteral("Spot"), spotTypes, 11, 1);
    // request() points the editor at the rig's own profile, so the pointer has to be changed after
    // that call and before the commit.
    r.editor.edited = &patched;
    rig.t.prompts().answers = {msgBox::Yes, msgBox::No}; // update the profile; no groups
    const auto out = patchCommit::commit(r);
    ASSERT_EQ(out.added, 1);
    // The same slot number shows that the profile was replaced where it stood and not stored a
    // second time.
    EXPECT_EQ(m.fixtureLightClass[2], slot);
    EXPECT_EQ(m.channelStrobeLow[14], 64);
    EXPECT_EQ(m.channelStrobeHigh[14], 95);
    EXPECT_EQ(m.lightClass(slot).properties(1, 5), QStringLiteral("Strobe"));
}

// The number in a new label can't come from the count of Pars alone. With one Par left the count
// leads to "Par 2 1", which that Par still carries, so the number goes up to 3.
TEST(PatchCommit, NewLabelsNeverRepeatOneInUse) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 1);  // Par 1
    rig.patch(QStringLiteral("Par"), parTypes, 5, 1);  // Par 2 1
    rig.t.prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(fixtureRemoval::removeFixtures({1})); // one Par left: the next would be "Par 2 1" again
    rig.patch(QStringLiteral("Par "), parTypes, 9, 1); // the name with a trailing blank is the same profile
    ChannelModel& m = rig.m();
    ASSERT_EQ(m.fixtureCount, 2);
    // Removal closes the gap in the fixture list: the second Par becomes fixture 1 but keeps its
    // label and its start channel 5.
    EXPECT_EQ(m.fixtureName[1], QStringLiteral("Par 2 1"));
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Par 3 1"));
    EXPECT_EQ(m.fixtureStartChannel[1], 5);
    EXPECT_EQ(m.fixtureStartChannel[2], 9);
}

// The Spot holds channels 1 to 4 and two Pars from 3 would need 3 to 10, so the blocks overlap on
// 3 and 4. The commit then reports closed with nothing added, and still saves once.
TEST(PatchCommit, TakenChannelsRefuseTheCommitAndTheShowIsStillSaved) {
    PatchRig rig;
    rig.patch(QStringLiteral("Spot"), spotTypes, 1, 1);
    // Later saves are compared with this count, so it doesn't matter how many the first patch
    // made.
    const int savesBefore = rig.show->saves;
    // Drops what the first patch reported, so that messages 0 and 1 below belong to the refused
    // one.
    rig.t.prompts().messages.clear();
    const auto out = rig.patch(QStringLiteral("Par"), parTypes, 3, 2);
    EXPECT_TRUE(out.closed);
    EXPECT_EQ(out.added, 0);
    // value() gives an empty string when the list is too short, so a missing message fails the
    // comparison and not the access.
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("Not all channels are available, you will need to remove fixtures to load them with "
                             "current starting channel."));
    EXPECT_EQ(rig.t.prompts().messages.value(1),
              QStringLiteral("All channels needed are not available, please retry at different start channel."));
    EXPECT_EQ(rig.show->saves, savesBefore + 1);
    EXPECT_EQ(rig.m().fixtureCount, 1);
    // Channel 5 was free but lay inside the refused block. It still reads "none", so no part of
    // the block was written.
    EXPECT_EQ(rig.m().channelType[5], QStringLiteral("none"));
}

// Running past the end is handled differently from meeting a taken channel: closed stays false and
// nothing is saved. Here the block would need channels 510 to 513 of 512.
TEST(PatchCommit, ABlockPastTheLastChannelEndsBeforeAnythingChanges) {
    PatchRig rig(512);
    const auto out = rig.patch(QStringLiteral("Par"), parTypes, 510, 1);
    EXPECT_FALSE(out.closed);
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("Not all channles are available at this time, try loading fewer fixtures or increasing "
                             "number of universes"));
    EXPECT_EQ(rig.show->saves, 0);
    EXPECT_EQ(rig.m().channelType[510], QStringLiteral("none"));
}

TEST(PatchCommit, ABlockEndingOnTheLastChannelFitsAndOnePastDoesNot) {
    struct Case { int32_t start; bool fits; };
    for (const Case& c : {Case{509, true}, Case{510, false}}) { // four channels: 509..512 and 510..513
        PatchRig rig(512);
        rig.patch(QStringLiteral("Par"), parTypes, c.start, 1);
        EXPECT_EQ(rig.m().fixtureCount, c.fits ? 1 : 0) << c.start;
        // Channel 512 takes the fourth type of parTypes when the block fits, so this checks the
        // block's end as well as the fixture count.
        EXPECT_EQ(rig.m().channelType[512], c.fits ? QStringLiteral("blue") : QStringLiteral("none")) << c.start;
    }
}

// The two results are independent. A block that runs past channel 512 brings the message about
// more universes, yet counts as fitting when the channels up to the end are free. The numbers stay
// text because 1e20 exceeds any 64-bit integer, and 1e200 * 1e200 overflows even a double. A
// negative count neither fits nor brings the message.
TEST(PatchCommit, TheWindowsFitCheckTakesTypedNumbersOfAnySize) {
    const QString more = QStringLiteral("Please add More Universes to Patch This Amount Of Fixtures:");
    const struct {
        const char *start, *count, *channels;
        bool fits, told;
    } cases[] = {
        {"1", "2", "4", true, false},
        {"509", "1", "4", true, false},
        {"510", "1", "4", true, true}, // past the last channel: told, and free up to it
        {"1e20", "1", "4", true, true},
        {"101", "1e20", "4", true, true},
        {"101", "1e200", "1e200", true, true},
        {"1", "1e20", "4", false, false}, // channel 100 is taken before the end
        {"1", "-1e20", "4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.count + " x " + c.channels);
        PatchRig rig(512);
        // Only a block that starts at or below 100 and is long enough can meet this channel: two
        // fixtures of four channels from 1 end at 8, while 1e20 of them run over it.
        rig.m().channelType[100] = QStringLiteral("red");
        EXPECT_EQ(patchCommit::fixturesFit(0, QLatin1String(c.start), QLatin1String(c.count), QLatin1String(c.channels)),
                  c.fits);
        EXPECT_EQ(rig.t.prompts().messages.contains(more), c.told);
    }
}

// Each case damages one part of a valid request for two Pars. The check has to come before the
// first write, since channels, fixture count and profile count must all be as they were.
TEST(PatchCommit, BadInputWritesNothingAndCountsNoFixture) {
    struct Case {
        const char* what;
        std::function<void(patchCommit::Request&)> spoil;
    };
    // Rows count from 0, so rows[2] is the third one, whose proper text is "Channel 3:".
    const std::vector<Case> cases = {
        {"count not a number", [](patchCommit::Request& r) { r.countText = QStringLiteral("abc"); }},
        {"empty start", [](patchCommit::Request& r) { r.startText.clear(); }},
        {"first row not channel 1", [](patchCommit::Request& r) { r.editor.rows[0].first = QStringLiteral("Ch 1"); }},
        {"third row out of order", [](patchCommit::Request& r) { r.editor.rows[2].first = QStringLiteral("Channel 9:"); }},
        {"fewer rows than channels", [](patchCommit::Request& r) { r.editor.rows.pop_back(); }},
    };
    for (const Case& c : cases) {
        PatchRig rig;
        patchCommit::Request r = rig.request(QStringLiteral("Par"), parTypes, 1, 2);
        c.spoil(r);
        const auto out = patchCommit::commit(r);
        ChannelModel& m = rig.m();
        EXPECT_FALSE(out.closed) << c.what;
        EXPECT_EQ(m.fixtureCount, 0) << c.what;
        EXPECT_TRUE(rig.t.prompts().messages.value(0).startsWith(
            QStringLiteral("Error Loading Fixtures, Please enter Amount of fixtures to load.")))
            << c.what;
        // Channels 1 to 8 are those that two fixtures of four channels would have taken.
        for (int ch = 1; ch <= 8; ++ch) EXPECT_EQ(m.channelType[ch], QStringLiteral("none")) << c.what;
        EXPECT_EQ(m.lightClassCount, 0) << c.what;
    }
}

// The options act by channel type on the new batch alone, while the pilot steps are rewritten on
// channels patched earlier too. The two Spots start at 101 and 105, which puts pan on 101 and 105
// and tilt on 102 and 106.
TEST(PatchCommit, ChannelSettingsFollowTheOptionsAndPilotStepsAreResetShowWide) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 1);
    ChannelModel& m = rig.m();
    // Channel 3 belongs to the Par, outside the new batch. It gets a value other than 5 so that
    // the reset can be seen.
    m.channelDmxPilotSteps[3] = 9;
    patchCommit::Request r = rig.request(QStringLiteral("Spot"), spotTypes, 101, 2);
    r.fadeMotion = true;
    r.invertTilt = true;
    r.dmxPilotAll = true;
    patchCommit::commit(r);
    EXPECT_EQ(m.channelType[101], QStringLiteral("pan"));
    EXPECT_TRUE(m.channelFades[101] && m.channelFades[102] && m.channelFades[105]);
    EXPECT_FALSE(m.channelInvert[101]);
    EXPECT_TRUE(m.channelInvert[102] && m.channelInvert[106]);
    EXPECT_TRUE(m.channelDmxPilotFlags[104]);
    EXPECT_EQ(m.channelHighLimits[104], 255);
    // Pan and tilt get a step of 1; the dimmer on 103 and the Par's channel 3 get 5.
    EXPECT_EQ(m.channelDmxPilotSteps[101], 1);
    EXPECT_EQ(m.channelDmxPilotSteps[102], 1);
    EXPECT_EQ(m.channelDmxPilotSteps[103], 5);
    EXPECT_EQ(m.channelDmxPilotSteps[3], 5);
    EXPECT_EQ(m.channelProfileName[108], QStringLiteral("Spot"));
    // Fixture 3 is the second Spot, and its profile is the second one stored, after the Par's.
    EXPECT_EQ(m.fixtureLightClass[3], 2);
    EXPECT_EQ(m.lightClassCount, 2);
}

// The letters line up with the types by position. "-ffff---" marks red, white, uv and cyan for the
// colour choice, and "f----f--" marks dimmer and intensity for the dimmer choice. Pan and shutter
// fade with neither.
TEST(PatchCommit, TheColourAndDimmerFadeChoicesMarkOnlyTheirOwnChannels) {
    // Channel 1..8 of one fixture: which of them fade with each choice.
    const QStringList types = {QStringLiteral("dimmer"), QStringLiteral("red"),   QStringLiteral("white"),
                               QStringLiteral("uv"),     QStringLiteral("cyan"),  QStringLiteral("intensity"),
                               QStringLiteral("pan"),    QStringLiteral("shutter")};
    struct Case {
        bool colour, dimmer;
        const char* fades; // one letter per channel: f fades, - does not
    };
    for (const Case& c : {Case{false, false, "--------"}, Case{true, false, "-ffff---"}, Case{false, true, "f----f--"},
                          Case{true, true, "ffffff--"}}) {
        PatchRig rig;
        patchCommit::Request r = rig.request(QStringLiteral("Mixer"), types, 1, 1);
        r.fadeColour = c.colour;
        r.fadeDimmer = c.dimmer;
        patchCommit::commit(r);
        // Collecting the flags in one string makes a failure show the whole pattern at once.
        QString fades;
        for (int ch = 1; ch <= 8; ++ch) fades += rig.m().channelFades[size_t(ch)] ? QLatin1Char('f') : QLatin1Char('-');
        EXPECT_EQ(fades, QString::fromLatin1(c.fades)) << "colour " << c.colour << " dimmer " << c.dimmer;
    }
}

// A count of 0 adds nothing but carries the changed types to both fixtures already patched with
// the profile. Their first channels are 1 and 5, so both must turn from dimmer to intensity.
TEST(PatchCommit, UpdateOnlyRetypesThePatchedChannelsAndAddsNoFixture) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 2);
    rig.t.prompts().answers = {msgBox::Yes};
    rig.t.prompts().messages.clear();
    QStringList changed = parTypes;
    changed[0] = QStringLiteral("intensity");
    const auto out = rig.patch(QStringLiteral("Par"), changed, 1, 0);
    ChannelModel& m = rig.m();
    EXPECT_TRUE(out.updated);
    EXPECT_TRUE(out.closed);
    EXPECT_EQ(m.fixtureCount, 2);
    EXPECT_EQ(m.channelType[1], QStringLiteral("intensity"));
    EXPECT_EQ(m.channelType[5], QStringLiteral("intensity"));
    EXPECT_TRUE(rig.t.prompts().messages.contains(QStringLiteral("Par Profile was updated ")));
}

} // namespace
