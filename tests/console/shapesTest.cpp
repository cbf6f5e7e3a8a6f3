/*
 * Saves and loads movement shapes, which are small binary files of pan and tilt steps, and checks
 * what ends up in the playback or on disk. For a load, a test writes a file, calls ShapeGenerator
 * and reads the levels of the selected fixtures' channels. For a save, it puts levels into the
 * playback, calls saveCurrentShapeFunction and reads the file back. ShapeDesk supplies the
 * fixtures, the fakes and a real Shapes folder under the shell's folder; questions and messages
 * pass through the shell's prompts, where the answers are queued beforehand.
 */
#include "console/movementShapes.h"
#include "shell/shapeFile.h"
#include "console/consoleFakes.h"
#include "support/fakePlatform.h"
#include "profiles/ClsFixture.h"
#include "shell/services/effectsService.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Two moving heads of one three-channel profile (pan, tilt, dimmer) at 1 and 4.
struct ShapeDesk {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    MovementShapes shapes;

    ShapeDesk() {
        ChannelModel& m = ts.get().state;
        // Room for channels up to 6, which the two fixtures use.
        m.resize(32);
        m.lightClass(1).ChannelsUsed = 3;
        m.fixtureCount = 2;
        for (int f = 1; f <= 2; ++f) {
            // Fixture 1 starts at 1 + 3 * 0 = 1 and fixture 2 at 1 + 3 * 1 = 4. Pan, tilt and
            // dimmer are therefore channels 1, 2, 3 and 4, 5, 6, the numbers used in the tests
            // below.
            const int start = 1 + 3 * (f - 1);
            m.fixtureStartChannel[size_t(f)] = int16_t(start);
            m.fixtureLightClass[size_t(f)] = 1;
            m.fixturePanChannel[size_t(f)] = int16_t(start);
            m.fixtureTiltChannel[size_t(f)] = int16_t(start + 1);
            m.channelType[start] = QStringLiteral("pan");
            m.channelType[start + 1] = QStringLiteral("tilt");
            m.channelType[start + 2] = QStringLiteral("dimmer");
        }
        m.currentPlayback = 1;
        // Tests write straight into this folder, and a file cannot be created in a folder that
        // does not exist.
        QDir(ts.folder()).mkpath(QStringLiteral("Shapes"));
    }
    // Adds the extension itself, so callers give the bare title.
    QString shapePath(const QString& name) const { return ts.folder() + QStringLiteral("/Shapes/") + name + ".YSH"; }
    // Writes a shape of the given pan values with one tilt.
    QString writeShape(const QString& name, std::vector<int16_t> pans, int16_t tilt) {
        shapeFile::Shape s;
        for (int16_t p : pans) s.steps.push_back({p, tilt});
        // 3 and 7 differ from the values the tests preset, so finding them in the shapes object
        // after a load shows they came from the file.
        s.shiftSteps = 3;
        s.groupSize = 7;
        writeWholeFile(shapePath(name), shapeFile::encode(s));
        return shapePath(name);
    }
};

TEST(ShapeFile, AFourStepShapeIsTwentyOneBytesLaidOutStepByStep) {
    ShapeDesk d;
    d.pb.steps[1] = 4;
    for (int s = 1; s <= 4; ++s) {
        // The key is playback, step, channel, the reverse of sendChaserValueFromPlayback, which
        // takes channel, step, playback. Here channel 1 is the pan and channel 2 the tilt of
        // fixture 1.
        d.pb.levels[{1, s, 1}] = 10 * s;
        d.pb.levels[{1, s, 2}] = 50;
    }
    d.sel.selected = {1};
    d.shapes.dmxPilotShiftSteps = 9;
    // Two different bytes, so that the byte order in the file can be seen.
    d.shapes.dmxPilotGroupSize = 0x0102;
    ASSERT_TRUE(d.shapes.saveCurrentShapeFunction(QStringLiteral("circle")));
    // Numbers are stored low byte first: two bytes of step count, two each for pan and tilt per
    // step, one byte of shift and two of group size. That makes 2 + 4 * 4 + 1 + 2 = 21 bytes; pan
    // 10 and tilt 50 read 0a00 3200, and 0x0102 ends as 02 01.
    const QByteArray expected = QByteArray::fromHex("0400" "0a003200" "14003200" "1e003200" "28003200" "09" "0201");
    EXPECT_EQ(readWholeFile(d.shapePath("circle")), expected);
    // Storing a shape reads the playback without altering it, so the sequence does not count as
    // changed.
    EXPECT_FALSE(d.ts.get().state.sequenceChanged);
}

TEST(ShapeFile, DamagedFilesAreRefusedWithAMessageAndChangeNothing) {
    const struct {
        const char* name;
        // A file must have exactly the length its count calls for. One step needs 2 + 4 + 1 + 2 =
        // 9 bytes, so a tenth is refused as well as a missing one, and ffff is a negative count in
        // 16 signed bits.
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"no steps", QByteArray::fromHex("0000" "00" "0000")},
        {"negative count", QByteArray::fromHex("ffff" "00" "0000")},
        {"count larger than the file", QByteArray::fromHex("0900" "0a003200" "00" "0000")},
        {"trailing bytes", QByteArray::fromHex("0100" "0a003200" "00" "0000" "ff")},
        {"cut short", QByteArray::fromHex("0100" "0a0032")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeDesk d;
        d.pb.steps[1] = 2;
        // A single known level, step count and shift value are planted as witnesses; any part of a
        // refused load that got through would change one of them.
        d.pb.levels[{1, 1, 1}] = 77;
        d.sel.selected = {1};
        d.shapes.dmxPilotShiftSteps = 5;
        writeWholeFile(d.shapePath("bad"), c.bytes);
        EXPECT_FALSE(d.shapes.ShapeGenerator(false, d.shapePath("bad"), 0, 0, 0, 0));
        ASSERT_EQ(d.ts.prompts().messages.size(), 1);
        EXPECT_TRUE(d.ts.prompts().messages[0].startsWith("Shape Generator:"));
        EXPECT_EQ(d.pb.steps[1], 2);
        EXPECT_EQ(d.pb.levels.size(), 1u);
        EXPECT_EQ(d.shapes.dmxPilotShiftSteps, 5);
    }
}

TEST(ShapeFile, CodecRoundTripsASoundShape) {
    shapeFile::Shape s;
    s.steps = {{0, 255}, {127, 128}, {255, 0}};
    // 200 does not fit a signed byte and would come back as -56 if read as one; -3 likewise needs
    // the group size to be read as signed.
    s.shiftSteps = 200;
    s.groupSize = -3;
    shapeFile::Shape back;
    ASSERT_TRUE(shapeFile::decode(shapeFile::encode(s), back));
    ASSERT_EQ(back.steps.size(), 3u);
    EXPECT_EQ(back.steps[1].pan, 127);
    EXPECT_EQ(back.steps[2].tilt, 0);
    EXPECT_EQ(back.shiftSteps, 200);
    EXPECT_EQ(back.groupSize, -3);
}

TEST(ShapeLoad, WithoutSizeAStoppedPlaybackMovesEachFixtureAroundItsLivePositionClamped) {
    ShapeDesk d;
    const QString path = d.writeShape("s", {10, 20, 30, 40}, 50);
    ChannelModel& m = d.ts.get().state;
    // The live output is the middle of the movement: each level is the live value plus the stored
    // value minus 127, held at 0 from below. Fixture 1 pan at step 1 is 200 + 10 - 127 = 83.
    m.channelOutput[1] = 200; // fixture 1 pan
    m.channelOutput[2] = 100;
    m.channelOutput[4] = 60;  // fixture 2 pan: 60 + (10 - 127) < 0
    m.channelOutput[5] = 250;
    d.sel.selected = {1, 2};
    ASSERT_TRUE(d.shapes.ShapeGenerator(false, path, 0, 0, 0, 0));
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, 1, 1), 200 + 10 - 127);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(2, 1, 1), 100 + 50 - 127);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(4, 1, 1), 0);
    // Step 4 is still below zero, 60 + 40 - 127 = -27, so it also ends at 0.
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(4, 4, 1), 0);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(5, 3, 1), 250 + 50 - 127);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, 4, 1), 200 + 40 - 127);
    EXPECT_EQ(d.shapes.dmxPilotShiftSteps, 3);
    EXPECT_EQ(d.shapes.dmxPilotGroupSize, 7);
    EXPECT_EQ(d.pb.steps[1], 4);
}

TEST(ShapeLoad, ARunningPlaybackTakesTheStoredValues) {
    ShapeDesk d;
    const QString path = d.writeShape("s", {10, 20}, 50);
    // While the playback runs its output is no steady centre, so the values from the file are
    // taken as they are: pan 20 and tilt 50 at step 2.
    d.pb.runningSet = {1};
    d.sel.selected = {2};
    ASSERT_TRUE(d.shapes.ShapeGenerator(false, path, 0, 0, 0, 0));
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(4, 2, 1), 20);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(5, 2, 1), 50);
    EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, 2, 1), 0); // not selected
}

TEST(ShapeLoad, ScaleAndCentreTable) {
    const struct {
        // size scales the pan alone, as the tilt size is fixed at 255 in the call below. A level
        // is the centre plus (stored - 127) * size / 255, so size 51 turns -127 into -25.4 and
        // centre 100 gives 75.
        int32_t size, cx, cy;
        int16_t pan, tilt;
        int32_t wantPan, wantTilt;
    } cases[] = {
        {255, 128, 128, 10, 50, 11, 51},        // full size around (128, 128): p + 1, t + 1
        {255, 128, 128, 255, 0, 255, 1},        // 256 clamps to 255
        {0, 128, 128, 127, 127, 128, 128},      // one size below 1 still scales: centre only
        {51, 100, 20, 0, 0, 100 - 25, 0},       // 51/255 * -127 = -25.4; tilt at full size below 0
        {255, 10, 10, 0, 0, 0, 0},              // below 0 clamps to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wantPan);
        ShapeDesk d;
        const QString path = d.writeShape("s", {c.pan}, c.tilt);
        d.sel.selected = {1};
        // With one of the two sizes above 0 the shape is scaled around the centre; both at 0, as
        // in the tests before, selects the unscaled load.
        ASSERT_TRUE(d.shapes.ShapeGenerator(false, path, c.size, 255, c.cx, c.cy));
        if (c.size == 0) {
            // At size 0 the movement shrinks to nothing, and the pan must be the centre itself.
            EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, 1, 1), c.cx);
        } else {
            EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, 1, 1), c.wantPan);
            EXPECT_EQ(d.pb.sendChaserValueFromPlayback(2, 1, 1), c.wantTilt);
        }
    }
}

TEST(ShapeLoad, AppendWritesAfterTheLastStepAndReplaceFromStepOne) {
    for (bool append : {true, false}) {
        SCOPED_TRACE(append);
        ShapeDesk d;
        d.pb.steps[1] = 6;
        for (int s = 1; s <= 6; ++s) d.pb.levels[{1, s, 1}] = 99;
        const QString path = d.writeShape("s", {10, 20, 30, 40}, 50);
        // Running, so that the stored values are written unchanged and can be compared as 10, 20,
        // 30 and 40.
        d.pb.runningSet = {1};
        d.sel.selected = {1};
        ASSERT_TRUE(d.shapes.ShapeGenerator(append, path, 0, 0, 0, 0));
        // Six steps exist, so an append fills 7 to 10 and ends with 10 steps; a replace fills 1 to
        // 4 and cuts the count to 4.
        const int first = append ? 7 : 1;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, first + k, 1), 10 * (k + 1));
        EXPECT_EQ(d.pb.steps[1], append ? 10 : 4);
        // Append leaves old step 6 alone. After a replace the level of step 5 is still stored, but
        // it lies past the new count of 4.
        EXPECT_EQ(d.pb.sendChaserValueFromPlayback(1, append ? 6 : 5, 1), 99);
        EXPECT_TRUE(d.pb.calls.contains("SendMefadeTimeFromMain(1,1)"));
    }
}

TEST(ShapeLoad, AReplacingLoadFillsTheOwnedDimmerFromLiveOrStepOne) {
    ShapeDesk d;
    ChannelModel& m = d.ts.get().state;
    // The loaded shape has three steps, one more than the playback had, so step 3 has no earlier
    // dimmer level to keep.
    d.pb.steps[1] = 2;
    // Channel 3 is the dimmer of fixture 1. It is not part of the shape; being owned by the
    // playback, it gets the live 180 in each loaded step, so the fixture stays lit while it moves.
    m.channelOwner[3] = 1;
    m.channelOutput[3] = 180;
    const QString path = d.writeShape("s", {10, 20, 30}, 50);
    d.sel.selected = {1};
    ASSERT_TRUE(d.shapes.ShapeGenerator(false, path, 0, 0, 0, 0));
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(d.pb.sendChaserValueFromPlayback(3, s, 1), 180);
}

TEST(ShapeLoad, NoSelectionOrNoFileIsRefused) {
    ShapeDesk d;
    const QString path = d.writeShape("s", {10}, 50);
    // The file is good here, so the refusal can only come from the empty selection.
    EXPECT_FALSE(d.shapes.ShapeGenerator(false, path, 0, 0, 0, 0));
    EXPECT_EQ(d.ts.prompts().messages.value(0),
              " No fixtures are Selected,Please select Fixtures Using the Fixture List");
    d.sel.selected = {1};
    EXPECT_FALSE(d.shapes.ShapeGenerator(false, d.shapePath("missing"), 0, 0, 0, 0));
    // Messages pile up in one list, so the second refusal is entry 1; value() gives an empty text
    // when there is none, and the check then fails without a crash.
    EXPECT_TRUE(d.ts.prompts().messages.value(1).startsWith("Shape Generator:"));
    EXPECT_TRUE(d.pb.levels.empty());
}

TEST(ShapeSave, ACancelledDialogOrANameWithAFolderWritesNothing) {
    ShapeDesk d;
    d.sel.selected = {1};
    EXPECT_FALSE(d.shapes.saveCurrentShapeFunction(QStringLiteral("  ")));
    EXPECT_FALSE(d.shapes.saveCurrentShapeFunction(QStringLiteral("..\\evil")));
    EXPECT_TRUE(QDir(d.ts.folder() + "/Shapes").entryList(QDir::Files).isEmpty());
    // "..\evil" would climb from Shapes to the folder above it, so the check looks there too.
    EXPECT_FALSE(QFileInfo::exists(d.ts.folder() + "/evil.YSH"));
}

// "Save Shape" without a name asks in a dialog that opens in the Shapes
// folder, made when missing; the shape is kept there, where the M FX page and
// the browser look, whichever folder the answer names.
TEST(ShapeSave, TheSaveDialogsAnswerIsKeptInTheShapesFolder) {
    const struct {
        const char* answer; // relative to the program folder
        const char* kept;   // file title in Shapes
    } cases[] = {{"Shapes/Swing.YSH", "Swing"}, {"Circle1.YSH", "Circle1"}, {"Elsewhere/Wave", "Wave"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ShapeDesk d;
        // Takes away the folder the desk made, so the save itself has to create it; rmdir works
        // because the folder is still empty.
        QDir(d.ts.folder()).rmdir(QStringLiteral("Shapes"));
        d.pb.steps[1] = 2;
        d.pb.levels[{1, 1, 1}] = 30;
        d.pb.levels[{1, 2, 1}] = 90;
        d.sel.selected = {1};
        // The answer is queued before the save, since the dialog takes it from this list when it
        // opens.
        d.ts.prompts().files.push_back(d.ts.folder() + QLatin1Char('/') + QLatin1String(c.answer));
        ASSERT_TRUE(d.shapes.saveCurrentShapeFunction(QString()));
        ASSERT_EQ(d.ts.prompts().fileRequests.size(), 1u);
        const QString asked = d.ts.prompts().fileRequests[0].folder;
        // Canonical paths make different spellings of one folder equal. For a missing folder they
        // are empty, so two missing ones would match as well; the isDir check after it rules that
        // out.
        EXPECT_EQ(QFileInfo(asked).canonicalFilePath(), QFileInfo(d.ts.folder() + "/Shapes").canonicalFilePath());
        EXPECT_TRUE(QFileInfo(asked).isDir()) << "the dialog opens in the Shapes folder";
        // The whole listing is compared, so exactly one file may exist; the answer "Wave" without
        // an extension still ends as Wave.YSH.
        EXPECT_EQ(QDir(d.ts.folder() + "/Shapes").entryList(QDir::Files), QStringList{QLatin1String(c.kept) + ".YSH"});
        shapeFile::Shape back;
        ASSERT_TRUE(shapeFile::decode(readWholeFile(d.shapePath(QLatin1String(c.kept))), back));
        ASSERT_EQ(back.steps.size(), 2u);
        EXPECT_EQ(back.steps[1].pan, 90);
        // The answer "Circle1.YSH" points into the program folder itself, and nothing may be left
        // there.
        EXPECT_EQ(QDir(d.ts.folder()).entryList({QStringLiteral("*.YSH")}, QDir::Files), QStringList{});
    }
}

// A stored shape is replaced only when the operator said so: the dialog's own
// question covers the file it showed; a shape kept elsewhere than the dialog's
// answer (another folder, a name without ".YSH", a save by name) is asked
// about here, and a No leaves it as it was.
TEST(ShapeSave, AnExistingShapeIsReplacedOnlyAfterAYes) {
    const struct {
        const char* name;
        const char* answer; // the dialog's answer relative to the program folder; none: a save by name
        int reply;          // the answer to a question of the console's own; 0: no question expected
        bool replaced;
    } cases[] = {
        {"the dialog asked about the very file", "Shapes/Circle.YSH", 0, true},
        {"another folder, No", "Elsewhere/Circle.YSH", msgBox::No, false},
        {"another folder, Yes", "Elsewhere/Circle.YSH", msgBox::Yes, true},
        {"no extension typed, No", "Shapes/Circle", msgBox::No, false},
        {"saved by name, No", nullptr, msgBox::No, false},
        {"saved by name, Yes", nullptr, msgBox::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeDesk d;
        QDir(d.ts.folder()).mkpath(QStringLiteral("Elsewhere"));
        // The stored shape has 3 steps and the playback 2, so the step count read back tells which
        // of them is on disk. The bytes are kept for an exact comparison after a No.
        const QByteArray shipped = readWholeFile(d.writeShape("Circle", {10, 20, 30}, 40));
        d.pb.steps[1] = 2;
        d.pb.levels[{1, 1, 1}] = 99;
        d.sel.selected = {1};
        if (c.reply) d.ts.prompts().answers.push_back(c.reply);
        if (c.answer) d.ts.prompts().files.push_back(d.ts.folder() + QLatin1Char('/') + QLatin1String(c.answer));
        // An empty name leads to the dialog, a given one saves directly.
        EXPECT_EQ(d.shapes.saveCurrentShapeFunction(c.answer ? QString() : QStringLiteral("Circle")), c.replaced);
        if (c.reply) {
            ASSERT_EQ(d.ts.prompts().messages.size(), 1);
            EXPECT_EQ(d.ts.prompts().messages[0], "Shapes\\Circle.YSH already exists.\nDo you want to replace it?");
            EXPECT_EQ(d.ts.prompts().messageButtons[0], msgBox::YesNo + msgBox::Exclamation);
        } else {
            // The file chosen is the very one written, so a second question would ask the operator
            // the same thing twice.
            EXPECT_TRUE(d.ts.prompts().messages.isEmpty());
        }
        shapeFile::Shape back;
        ASSERT_TRUE(shapeFile::decode(readWholeFile(d.shapePath("Circle")), back));
        EXPECT_EQ(back.steps.size(), c.replaced ? 2u : 3u);
        if (!c.replaced) {
            EXPECT_EQ(readWholeFile(d.shapePath("Circle")), shipped);
        }
    }
}

// A save that has no steps to write (no fixture selected, or a current
// playback without steps) would leave a file the shape browser and the M FX
// page refuse to load: it says why and writes nothing, and a stored shape
// with steps stays as it was, even when the dialog's question was answered
// Yes.
TEST(ShapeSave, AShapeWithNoStepsIsRefusedAndWritesNothing) {
    const struct {
        const char* name;
        int steps;
        // An empty set stands for no selection; the rows with {1} select a fixture but have 0
        // steps, so each of the two reasons is met on its own.
        std::set<int32_t> selected;
        bool stored; // a shape of three steps is kept under the name chosen
        const char* said;
    } cases[] = {
        {"no fixture selected, new name", 4, {}, false, "Nothing to save: no fixture is selected."},
        {"a playback without steps, new name", 0, {1}, false, "Nothing to save: the current playback has no steps."},
        {"no fixture selected, stored shape", 4, {}, true,
         "Nothing to save: no fixture is selected. Shapes\\Circle.YSH keeps its 3 steps."},
        {"a playback without steps, stored shape", 0, {1}, true,
         "Nothing to save: the current playback has no steps. Shapes\\Circle.YSH keeps its 3 steps."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct CountingEffects : EffectsService {
            int redrawn = 0;
            void updateShapePictures() override { ++redrawn; }
        };
        ShapeDesk d;
        auto& effects = d.ts.get().provide<EffectsService>(std::make_unique<CountingEffects>());
        const QByteArray shipped = c.stored ? readWholeFile(d.writeShape("Circle", {10, 20, 30}, 40)) : QByteArray();
        d.pb.steps[1] = c.steps;
        d.sel.selected = c.selected;
        // This names the target file itself, so no question about replacing it follows and the one
        // message must be the refusal.
        d.ts.prompts().files.push_back(d.shapePath("Circle"));
        EXPECT_FALSE(d.shapes.saveCurrentShapeFunction(QString()));
        ASSERT_EQ(d.ts.prompts().messages.size(), 1);
        EXPECT_EQ(d.ts.prompts().messages[0], QString::fromUtf8(c.said));
        if (c.stored) {
            EXPECT_EQ(readWholeFile(d.shapePath("Circle")), shipped);
        } else {
            EXPECT_FALSE(QFileInfo::exists(d.shapePath("Circle")));
        }
        // Nothing was written, so the previews need no redraw.
        EXPECT_EQ(effects.redrawn, 0);
    }
}

// The browser's previews are redrawn after a shape is written, and only then.
TEST(ShapeSave, AWrittenShapeHasThePreviewPicturesRedrawn) {
    struct CountingEffects : EffectsService {
        int redrawn = 0;
        void updateShapePictures() override { ++redrawn; }
    };
    ShapeDesk d;
    auto& effects = d.ts.get().provide<EffectsService>(std::make_unique<CountingEffects>());
    // Steps alone are enough here; their levels are never set, as only the redraw is counted.
    d.pb.steps[1] = 2;
    d.sel.selected = {1};
    ASSERT_TRUE(d.shapes.saveCurrentShapeFunction(QStringLiteral("swing")));
    EXPECT_EQ(effects.redrawn, 1);
    // The counter keeps running on the same desk, so a refused name must leave it at 1.
    EXPECT_FALSE(d.shapes.saveCurrentShapeFunction(QStringLiteral("..\\evil")));
    EXPECT_EQ(effects.redrawn, 1);
}

} // namespace
