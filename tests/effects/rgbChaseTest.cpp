// RGB chases: the .YCP profile file, the colour tables over additive,
// subtractive and multi-cell fixtures, and the rotation between fixture groups.

#include "console/consoleFakes.h"
#include "effectsDesks.h"
#include "effects/rgbChase.h"
#include "effects/rgbChaseFile.h"
#include "profiles/ClsFixture.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

namespace {

using V = std::vector<int>;
// Colours are packed with red in the lowest byte, then green, then blue, so 0x406080 is red 0x80,
// green 0x60, blue 0x40.
constexpr int32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;

// Fixtures 1..3: RGB (red, green, blue, dimmer) from channel 1; fixture 4: CMY at 13;
// fixture 5: an RGB fixture with numbered cells (red, green, blue, red1..blue3) at 16.
struct ColourDesk {
    // Members are initialised in the order they are declared, so ts has to stay first: the fakes,
    // the chase and the model are all taken from it.
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    RgbChase& chase = ts.get().engine<RgbChase>();
    ChannelModel& m = ts.get().state;

    ColourDesk() {
        // The last fixture starts at 16 and has 12 channels, so the highest channel in use is 27
        // and 40 leaves room to spare.
        m.resize(40);
        profile(1, {"red", "green", "blue", "dimmer"}).setRgbFixture(true);
        profile(2, {"cyan", "magenta", "yellow"}).setCmyFixture(true);
        ClsFixture& multi = profile(3, {"red", "green", "blue", "red1", "green1", "blue1", "red2", "green2", "blue2",
                                        "red3", "green3", "blue3"});
        multi.setRgbFixture(true);
        multi.setRgbMulti(true);
        // Four channels each: fixtures 1, 2 and 3 start at 1, 5 and 9, which leaves 13 as the
        // first free channel for fixture 4.
        for (int f = 1; f <= 3; ++f) place(f, 1, 4 * f - 3);
        place(4, 2, 13);
        place(5, 3, 16);
        m.fixtureCount = 5;
        // executeRGBProfile takes no playback number, and its steps are looked up under playback
        // 1, the current one set here.
        m.currentPlayback = 1;
    }
    // Returns the profile by reference so that the constructor can set its colour flags on it.
    ClsFixture& profile(int k, const std::vector<const char*>& types) {
        return effectsDesks::colourProfile(m, k, types);
    }
    void place(int f, int cls, int start) { effectsDesks::placeColourMixer(m, f, cls, start); }
    // Collects what was written for one channel of playback 1, from step 1 up. A step that was
    // never written reads -1, which keeps it apart from a written level of 0.
    V column(int channel, int steps) {
        V v;
        for (int s = 1; s <= steps; ++s) {
            auto it = pb.levels.find({1, s, channel});
            v.push_back(it == pb.levels.end() ? -1 : it->second);
        }
        return v;
    }
};

} // namespace

TEST(RgbChaseFile, RoundTripAndRecordLayout) {
    const rgbChaseFile::Profile p{{red, 0x123456}, 8, 2, 1};
    const QByteArray bytes = rgbChaseFile::encode(p);
    ASSERT_EQ(bytes.size(), 64);
    // One 32-byte record per colour, numbers stored low byte first. In the first record the colour
    // is at byte 12, the steps at 16, the phase offset at 20, the fixture offset at 24 and the
    // number of colours at 28.
    EXPECT_EQ(bytes.mid(0, 32).toHex(), QByteArray("000000000000000000000000" "ff000000" "08000000" "02000000"
                                                   "01000000" "02000000"));
    rgbChaseFile::Profile back;
    ASSERT_TRUE(rgbChaseFile::decode(bytes, back));
    EXPECT_EQ(back.colours, p.colours);
    EXPECT_EQ(back.steps, 8);
    EXPECT_EQ(back.phaseOffset, 2);
    EXPECT_EQ(back.fixtureOffset, 1);
}

TEST(RgbChaseFile, CountsAreBelievedOnlyAsFarAsTheFileReaches) {
    // Three records, 96 bytes. The cases below cut it short or change its colour count, whose
    // lowest byte is 28 and whose highest, holding the sign, is 31.
    const QByteArray three = rgbChaseFile::encode({{red, green, blue}, 4, 0, 0});
    const struct {
        const char* name;
        QByteArray bytes;
        int colours; // -1: refused as damaged
    } cases[] = {
        {"empty, as an empty list is saved", QByteArray(), 0},
        {"short of one record", three.left(31), -1},
        {"count zero", QByteArray(32, '\0'), -1},
        {"count negative", [&] {
             QByteArray b = three;
             b[31] = char(0x80);
             return b;
         }(), -1},
        {"count three, two records", three.left(64), 2},
        {"count one, three records", [&] {
             QByteArray b = three;
             b[28] = 1;
             return b;
         }(), 1},
        {"huge count", [&] {
             QByteArray b = three;
             b[31] = 0x7f;
             return b;
         }(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand with values no case stores, so the checks can tell a field that was
        // read from one left alone.
        rgbChaseFile::Profile p{{7}, 1, 1, 1};
        QString why;
        EXPECT_EQ(rgbChaseFile::decode(c.bytes, p, &why), c.colours >= 0);
        // A refused file leaves the single colour 7 in place, hence 1. The count-one case also
        // gives 1, and the steps tell the two apart: 4 when read, 1 when refused.
        EXPECT_EQ(int(p.colours.size()), c.colours >= 0 ? c.colours : 1);
        EXPECT_EQ(p.steps, c.colours > 0 ? 4 : 1) << "an empty file leaves the steps";
        EXPECT_EQ(why.isEmpty(), c.colours >= 0);
    }
}

TEST(RgbChaseFile, SavingReplacesTheWholeFileAndABadFileChangesNothing) {
    ColourDesk d;
    const QString path = d.ts.folder() + QStringLiteral("/RGB/Party.YCP");
    d.chase.colours = {red, green, blue};
    ASSERT_TRUE(d.chase.saveRGBShortcut(path, QByteArray("BMthumb")));
    // One colour now replaces three. Had the old tail survived, the file would still be 96 bytes
    // instead of one record of 32.
    d.chase.colours = {blue};
    ASSERT_TRUE(d.chase.saveRGBShortcut(path, QByteArray("BMthumb")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 32);
    EXPECT_TRUE(QFile::exists(RgbChase::thumbnailPath(path)));

    // Both settings differ from the saved ones, so finding blue alone afterwards shows that
    // loading replaces the list and does not add to it.
    d.chase.colours = {red, green};
    d.chase.steps = 6;
    ASSERT_TRUE(d.chase.openRGBShortcut(path));
    EXPECT_EQ(d.chase.colours, std::vector<int32_t>{blue});

    // A file that cannot be read, or a damaged one, leaves the list as it was.
    QFile bad(d.ts.folder() + QStringLiteral("/RGB/Bad.YCP"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A whole record of zeros is long enough to be read, but its colour count of 0 makes it
    // damaged.
    bad.write(QByteArray(32, '\0'));
    bad.close();
    for (const QString& failing : {d.ts.folder() + QStringLiteral("/RGB/Missing.YCP"), bad.fileName()})
        EXPECT_FALSE(d.chase.openRGBShortcut(failing));
    EXPECT_EQ(d.chase.colours, std::vector<int32_t>{blue});
    // One message for each failed load; the successful save and load calls before them added none.
    ASSERT_EQ(d.ts.prompts().messages.size(), 2u);
    EXPECT_TRUE(d.ts.prompts().messages[0].startsWith("openRGBShortcut:"));
    EXPECT_TRUE(d.ts.prompts().messages[1].startsWith("openRGBShortcut:"));

    // An empty list is saved as a file without records and read back as one;
    // the steps and offsets stay the editor's, even while the playback runs.
    d.chase.colours.clear();
    const QString empty = d.ts.folder() + QStringLiteral("/RGB/Empty.YCP");
    ASSERT_TRUE(d.chase.saveRGBShortcut(empty, QByteArray("BMthumb")));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    d.chase.colours = {red, green};
    d.chase.steps = 6;
    d.chase.phaseOffset = 2;
    // The playback's 9 differs from the editor's 6, so steps taken from the running playback would
    // show up in the check below.
    d.pb.steps[1] = 9;
    d.pb.runningSet.insert(1);
    ASSERT_TRUE(d.chase.openRGBShortcut(empty));
    EXPECT_TRUE(d.chase.colours.empty());
    EXPECT_EQ(d.chase.steps, 6);
    EXPECT_EQ(d.chase.phaseOffset, 2);
    EXPECT_EQ(d.ts.prompts().messages.size(), 2u);
}

TEST(RgbChaseFile, StepsPastWhatAChaseCanUseAndBackwardRotationsAreRefusedWhenRead) {
    // The step limit is inclusive: maxSteps is read and one more is refused. The phase offset is
    // only bounded below, so -1 is refused and the largest 32-bit number is read.
    const struct {
        int32_t steps, phase;
        bool read;
    } cases[] = {
        {rgbChaseFile::maxSteps, 2, true},
        {rgbChaseFile::maxSteps + 1, 2, false},
        {1 << 30, 2, false}, // twice the steps no longer fits 32 bits
        {20'000'000, 0, false},
        {8, -1, false},
        {8, std::numeric_limits<int32_t>::max(), true}, // a large rotation wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // A new desk for each case, so the messages and levels counted below come from this case
        // alone.
        ColourDesk d;
        d.sel.selected = {1, 2, 3};
        const QString path = d.ts.folder() + QStringLiteral("/RGB/Hostile.YCP");
        // QFile does not create folders, and no profile has been saved on this desk yet, so the
        // folder is made before the file is opened.
        QDir().mkpath(RgbChase::profileFolder());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rgbChaseFile::encode({{red, green, blue}, c.steps, c.phase, 0}));
        f.close();
        rgbChaseFile::Profile p;
        QString why;
        EXPECT_EQ(rgbChaseFile::decode(rgbChaseFile::encode({{red}, c.steps, c.phase, 0}), p, &why), c.read);
        if (c.read && c.steps > 100) continue; // building so long a chase is not this test's business
        d.chase.executeRGBProfile(path);
        if (c.read) {
            EXPECT_TRUE(d.ts.prompts().messages.isEmpty());
            EXPECT_EQ(d.pb.steps[1], c.steps);
            // Red levels 0, 0, 255 mean the steps hold green, blue, red. The huge phase offset
            // does not show here because the first group is not shifted by it.
            EXPECT_EQ(d.column(1, 3), (V{0, 0, 255})) << "every fixture of one group advanced by one step";
            continue;
        }
        ASSERT_EQ(d.ts.prompts().messages.size(), 1u);
        EXPECT_TRUE(d.ts.prompts().messages[0].startsWith(QStringLiteral("openRGBShortcut:")))
            << qPrintable(d.ts.prompts().messages[0]);
        // The refusal comes before anything is written, so no step of the playback is touched.
        EXPECT_TRUE(d.pb.levels.empty());
        EXPECT_EQ(d.chase.steps, 1) << "the editor keeps its settings";
    }
}

TEST(RgbChase, ColourTablesOverAdditiveSubtractiveAndCellFixtures) {
    ColourDesk d;
    // One fixture of each kind: RGB at channel 1, CMY at 13, and the one with cells at 16, whose
    // red1 is channel 19 after its three plain colours.
    d.sel.selected = {1, 4, 5};
    d.chase.colours = {red, 0x406080};
    d.chase.steps = 4;
    d.chase.fixtureOffset = 5; // one group: every fixture advanced by one step
    d.chase.createRgbChase(1);
    // Steps hold colour 2, 1, 2, 1 after the first group's advance.
    EXPECT_EQ(d.column(1, 4), (V{0x80, 255, 0x80, 255}));
    EXPECT_EQ(d.column(2, 4), (V{0x60, 0, 0x60, 0}));
    EXPECT_EQ(d.column(3, 4), (V{0x40, 0, 0x40, 0}));
    // Subtractive channels take 255 minus the additive level: colour 2 has red 0x80, so cyan is
    // 255 - 0x80, and full red gives cyan 0.
    EXPECT_EQ(d.column(13, 4), (V{255 - 0x80, 0, 255 - 0x80, 0}));
    EXPECT_EQ(d.column(14, 4), (V{255 - 0x60, 255, 255 - 0x60, 255}));
    EXPECT_EQ(d.column(15, 4), (V{255 - 0x40, 255, 255 - 0x40, 255}));
    // Cell 1 runs one position ahead of the plain colours.
    EXPECT_EQ(d.column(19, 4), (V{255, 0x80, 255, 0x80}));
    EXPECT_EQ(d.pb.steps[1], 4);
    // Creating a chase also starts its playback; contains checks that the call was made, not when.
    EXPECT_TRUE(d.pb.calls.contains(QStringLiteral("play(1)")));
    EXPECT_TRUE(d.pb.calls.contains(QStringLiteral("SendMefadeTimeFromMain(1,1)")));
}

TEST(RgbChase, GroupsRotateByThePhaseOffset) {
    // P is the phase offset and F the number of fixtures in a group. Counting groups g from 0,
    // step s shows colour (s + g x P) mod 4 + 1. With P 2 and F 1, fixture 2 is group 1, so its
    // step 1 shows (1 + 2) mod 4 + 1 = 4.
    const struct {
        int P, F;
        std::vector<V> reds;
    } cases[] = {
        // Four colours A B C D on 8 steps (red levels 1..4).
        {2, 1, {{2, 3, 4, 1, 2, 3, 4, 1}, {4, 1, 2, 3, 4, 1, 2, 3}, {2, 3, 4, 1, 2, 3, 4, 1}}},
        {1, 2, {{2, 3, 4, 1, 2, 3, 4, 1}, {2, 3, 4, 1, 2, 3, 4, 1}, {3, 4, 1, 2, 3, 4, 1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.P);
        ColourDesk d;
        d.sel.selected = {1, 2, 3};
        // Numbers this small only fill the red byte, so each red level read back is the colour's
        // place in the list.
        d.chase.colours = {1, 2, 3, 4};
        d.chase.steps = 8;
        d.chase.phaseOffset = c.P;
        d.chase.fixtureOffset = c.F;
        d.chase.createRgbChase(1);
        // The red channels of the three fixtures are 1, 5 and 9.
        for (int f = 0; f < 3; ++f) EXPECT_EQ(d.column(1 + 4 * f, 8), c.reds[size_t(f)]) << "fixture " << f + 1;
    }
}

TEST(RgbChase, MoreColoursThanTwiceTheStepsAreWrittenAndNoStepsIsRefused) {
    ColourDesk d;
    d.sel.selected = {1};
    // Seven colours are one more than twice the three steps.
    d.chase.colours = {1, 2, 3, 4, 5, 6, 7};
    d.chase.steps = 3;
    d.chase.fixtureOffset = 5;
    d.chase.createRgbChase(1);
    // Step 3 holds colour 1, not 4: the rotation wraps at the step count, so colours 4 to 7 do not
    // appear.
    EXPECT_EQ(d.column(1, 3), (V{2, 3, 1}));
    EXPECT_TRUE(d.ts.prompts().messages.empty());

    // Emptied so that the check below sees only what the call with 0 steps writes.
    d.pb.levels.clear();
    d.chase.steps = 0;
    d.chase.createRgbChase(1);
    EXPECT_TRUE(d.pb.levels.empty());
    ASSERT_EQ(d.ts.prompts().messages.size(), 1u);
    EXPECT_TRUE(d.ts.prompts().messages[0].startsWith(" Error in RGB CHase Create: "));
}
