/*
 * Drives the visualizer's engine against a control that records what it is told, and checks the
 * way a show takes into the 3D scene and back. Form_Load turns the show's tables into fixtures,
 * textures and objects, a fired tick streams the channels that changed since the last one sent,
 * and moves in the scene are written back to the show's model. The record, rig.control.calls,
 * holds a line of text per call and grows until it is cleared, so a test about a single step
 * clears it just before that step. The model rig.m must be changed before the load where the load
 * is what reads it.
 */
#include "visualizerRig.h"

#include "show/showFile.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The scene measures in room units and the show in layout units, so the expected lines also pin
// the number format: 12.5 stays 12.5 and whole numbers carry no decimals. Fixture 3 shows the
// conversion: its icon at 16500 on a screen 28800 wide gives (16500 - 14400) / 700 - 8 = -5, and
// its top of 2200 gives 2200 / 200 - 8 = 3.
TEST(VisualizerScene, SixFixturesOfThreeProfilesBecomeTheirModels) {
    VisualizerRig rig;
    rig.engine->Form_Load();
    const QStringList adds = rig.control.callsOf(QStringLiteral("addFixture"));
    // x = (left - screen/2) / 700 - 8, y = height / 100 or 15, z = top / 200 - 8.
    EXPECT_EQ(adds, QStringList({
        "addFixture -7 15 1 0 0 1 fixture1 540 270 1 0.5 1 -1 1",
        "addFixture -6 12.5 2 0 0 2 fixture2 540 270 1 0.5 1 -1 1",
        "addFixture -5 15 3 0 0 3 fixture3 0 0 1 0.5 1 -1 3",
        "addFixture -4 15 4 0 0 4 fixture4 0 0 1 0.5 1 -1 3",
        "addFixture -3 15 5 0 0 5 fixture5 0 0 1 0.5 1 -1 5",
        "addFixture -2 15 6 0 0 6 fixture6 540 270 1 0.5 1 -1 1",
    }));
    const QStringList& c = rig.control.calls;
    EXPECT_TRUE(c.contains("setFixtureFactors 1 0.5 0.5 0.5"));
    EXPECT_TRUE(c.contains("setFixtureFactors 3 1 1 1"));
    EXPECT_TRUE(c.contains("setBeamAngle 1 16")); // a profile without a beam angle gets 16
    EXPECT_TRUE(c.contains("setBeamAngle 3 25"));
    // The show keeps angles in hundredths of a degree. The X rotation of 4500 is sent as 45 with
    // 0.03 added, and the write-back takes the 0.03 off again; if just one of the two did it, the
    // angle would drift at each opening of the view. The Y rotation below carries no such
    // addition.
    EXPECT_TRUE(c.contains("setRotationX 1 45.03"));
    EXPECT_TRUE(c.contains("setRotationY 5 270"));
    // Textures: the open beam, the profiles' gobo pictures, then the six surfaces.
    const QStringList textures = rig.control.callsOf(QStringLiteral("loadTexture"));
    ASSERT_EQ(textures.size(), 8);
    EXPECT_EQ(textures[0], "loadTexture " + rig.programPath("images\\circle.bmp"));
    EXPECT_EQ(textures[1], "loadTexture " + rig.programPath("images\\star.bmp"));
    EXPECT_EQ(textures[7], "loadTexture " + rig.programPath("3dObjects\\Wall Textures\\Generic.bmp"));
    // Textures are numbered from 1 in the order they are loaded: the open beam is 1, star.bmp is 2
    // and the surfaces have 3 to 8. The second number of each call is that texture, so surface 3
    // shows the picture loaded last. A change in the loading order must change this list with it.
    EXPECT_EQ(rig.control.callsOf("setWallTexture"),
              QStringList({"setWallTexture 0 5", "setWallTexture 1 4", "setWallTexture 2 3", "setWallTexture 3 8",
                           "setWallTexture 4 7", "setWallTexture 5 6"}));
    EXPECT_EQ(rig.control.scene.roomWidth, 20);
    EXPECT_EQ(rig.control.scene.roomHeight, 10);
    EXPECT_EQ(rig.control.scene.roomLength, 30);
    EXPECT_TRUE(rig.tick().enabled());
    EXPECT_EQ(rig.tick().interval(), 45);
}

TEST(VisualizerScene, FixturesWhoseIconsLieBeyondTheWallsStartInsideTheRoom) {
    VisualizerRig rig;
    // Two new icons at the layout's top left, one after the other, and a
    // third further along the row, all beyond the room's walls.
    const int32_t lefts[] = {0, 100, 4100, 0, 0, 0, 8100};
    // By the usual formula these icons would stand far outside: (100 - 14400) / 700 - 8 is about
    // -28.4 and (8100 - 14400) / 700 - 8 is -17, while the walls are at -10 and 10. The depth,
    // -1200 / 200 - 8 = -14, would still fit a room 30 long, so the width alone puts them outside.
    for (const int32_t f : {1, 2, 6}) rig.m.fixtureIconLeft[size_t(f)] = lefts[f], rig.m.fixtureIconTop[size_t(f)] = -1200;
    rig.engine->Form_Load();
    const QStringList adds = rig.control.callsOf(QStringLiteral("addFixture"));
    ASSERT_EQ(adds.size(), 6);
    // Spread along the width in their layout's order, a tenth of the room from the walls.
    EXPECT_TRUE(adds[0].startsWith("addFixture -8 15 0 0 0 1 ")) << adds[0].toStdString();
    EXPECT_TRUE(adds[1].startsWith("addFixture 0 12.5 0 0 0 2 ")) << adds[1].toStdString();
    EXPECT_TRUE(adds[5].startsWith("addFixture 8 15 0 0 0 6 ")) << adds[5].toStdString();
    // The fixtures placed from icons inside the room stay where those put them.
    EXPECT_TRUE(adds[2].startsWith("addFixture -5 15 3 ")) << adds[2].toStdString();
    for (int16_t f = 1; f <= 6; ++f) {
        SCOPED_TRACE(f);
        // The limits are half the room's width of 20 and half its length of 30, as the scene's
        // origin lies in the middle of the floor plan.
        EXPECT_LE(std::abs(rig.control.scene.getPositionX(f)), 10.0f);
        EXPECT_LE(std::abs(rig.control.scene.getPositionZ(f)), 15.0f);
    }

    // Closing the view leaves their icons where the layout has them; one the
    // operator moves in the scene takes its new place on the layout too.
    rig.control.moveFixtureByOperator(2, 1, 12.5f, 2, 0.03f, 0, 0);
    rig.engine->Form_Unload();
    EXPECT_EQ(rig.m.fixtureIconLeft[1], 100);
    EXPECT_EQ(rig.m.fixtureIconTop[1], -1200);
    EXPECT_EQ(rig.m.fixtureIconLeft[6], 8100);
    // The formula run backwards: x 1 gives (1 + 8) x 700 + 14400 = 20700 and z 2 gives (2 + 8) x
    // 200 = 2000. Fixture 2 has thus left the place it was brought to, while 1 and 6 keep icons
    // that this sum would have overwritten.
    EXPECT_EQ(rig.m.fixtureIconLeft[2], 700 + 5600 + 28800 / 2);
    EXPECT_EQ(rig.m.fixtureIconTop[2], 2 * 200 + 1600);
}

// The scene holds its places as floats: a fixture brought inside at a place
// a float holds only nearly (-6.6) is still unmoved when the view closes.
TEST(VisualizerScene, AFixtureBroughtInsideAndNotMovedKeepsItsIconWhereverItLands) {
    VisualizerRig rig;
    const int32_t lefts[] = {0, 0, 700, 0, 0, 0, 8000};
    for (const int32_t f : {1, 2, 6}) rig.m.fixtureIconLeft[size_t(f)] = lefts[f], rig.m.fixtureIconTop[size_t(f)] = -1200;
    rig.engine->Form_Load();
    // The spread is proportional to the icons' places: 0 to 8000 is laid over -8 to 8, so 700
    // lands at -8 + 16 x 700 / 8000 = -6.6. Were this taken for a move at unload, the icon would
    // come back as (-6.6 + 8) x 700 + 14400 = 15380 instead of 700.
    ASSERT_NEAR(rig.control.scene.getPositionX(2), -6.6f, 1e-5f);
    rig.engine->Form_Unload();
    for (const int32_t f : {1, 2, 6}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(rig.m.fixtureIconLeft[size_t(f)], lefts[f]);
        EXPECT_EQ(rig.m.fixtureIconTop[size_t(f)], -1200);
    }
}

TEST(VisualizerScene, PixelsAndFixturesWithoutProfileGetNoModelAndNothingStreamed) {
    VisualizerRig rig;
    // Two separate reasons to leave a fixture out: fixture 2 is marked as part of a matrix, and
    // fixture 5 has no profile, which the show writes as class 0. The streaming has to skip the
    // same two, since the scene holds no model for their numbers.
    rig.m.fixtureMatrixMarker[2] = QStringLiteral("YesMatrix");
    rig.m.fixtureLightClass[5] = 0;
    rig.load();
    rig.engine->Form_Load();
    const QStringList adds = rig.control.callsOf("addFixture");
    EXPECT_EQ(adds.size(), 4);
    // The space after the name closes the number, so that a name such as fixture20 would not be
    // taken for fixture2.
    for (const QString& a : adds) EXPECT_FALSE(a.contains("fixture2 ") || a.contains("fixture5 ")) << a.toStdString();
    rig.control.calls.clear();
    rig.m.channelOutput[8] = 100; // fixture 2's pan
    rig.m.channelOutput[24] = 100; // fixture 5's tilt
    rig.tick().fire();
    for (const QString& c : rig.control.calls)
        EXPECT_FALSE(c.startsWith("setPan 2") || c.startsWith("setTilt 5")) << c.toStdString();
}

TEST(VisualizerScene, WallPicturesEndingInBmpAreUsedOthersAreGeneric) {
    VisualizerRig rig;
    // The ending is compared without regard to case, so .BMP counts as a picture, while the .png
    // is replaced by the generic one. The floor's picture is the last of the six to load.
    rig.m.tables.wallTextures.floor = QStringLiteral("/walls/Wood.BMP");
    rig.m.tables.wallTextures.ceiling = QStringLiteral("/walls/sky.png");
    rig.engine->Form_Load();
    const QStringList textures = rig.control.callsOf("loadTexture");
    EXPECT_EQ(textures[2], "loadTexture " + rig.programPath("3dObjects\\Wall Textures\\Generic.bmp"));
    EXPECT_EQ(textures.last(), "loadTexture /walls/Wood.BMP");
}

TEST(VisualizerScene, ObjectsAreAddedByPositionWithScaleAndColour) {
    VisualizerRig rig;
    rig.modelFile("3dObjects/Bar/stool.3ds");
    clsThreeDObject stool;
    stool.fileNamePath = QStringLiteral("\\3dObjects\\Bar\\stool.3ds");
    stool.x = 1.5f, stool.Y = -2, stool.z = 3, stool.yRotation = 90;
    // A stored scale divides: 3330 / 100 = 33.3 and 3330 / 50 = 66.6, so a smaller number is sent
    // as a larger factor. A 0 would be a division by zero and is read as 100, hence 33.3 for the
    // third axis.
    stool.ScaleX = 100, stool.ScaleY = 50, stool.Scalez = 0; // 0: a show written before scales were checked
    stool.ObjectColor = 33023;
    rig.m.tables.objectList = {stool, stool};
    rig.engine->Form_Load();
    const QString path = rig.programPath("\\3dObjects\\Bar\\stool.3ds");
    // The same object twice gets two names, as its number is put before the path, and the number
    // is also its key in the scene. The colour 33023 is 128 x 256 + 255, with red in the lowest
    // byte: red 255 is sent as 1, green 128 as 128 / 255 = 0.501961 and blue as 0.
    EXPECT_EQ(rig.control.callsOf("addObject"),
              QStringList({"addObject 1.5 -2 3 0 90 0 33.3 66.6 33.3 1 0.501961 0 " + path +
                               " 1\\3dObjects\\Bar\\stool.3ds 1 -1",
                           "addObject 1.5 -2 3 0 90 0 33.3 66.6 33.3 1 0.501961 0 " + path +
                               " 2\\3dObjects\\Bar\\stool.3ds 2 -1"}));
    EXPECT_EQ(rig.control.scene.objects.size(), 2u);
}

// ---- Streaming ----

TEST(VisualizerStreaming, RoleChannelsAreSentWhenTheyChange) {
    VisualizerRig rig;
    rig.load();
    rig.m.channelInvert[2] = 1; // fixture 1's tilt
    struct Step { int channel; int level; const char* expected; };
    // Pan and tilt are widened to 0..65025 by a factor of 255, so level 10 becomes 2550; an
    // inverted channel is first taken from 255, so level 0 becomes 255 x 255. Intensity is
    // multiplied by the fog factor 0.45 and rounded: 255 x 0.45 = 114.75 is sent as 115.
    const Step steps[] = {
        {1, 10, "setPan 1 2550"},
        {2, 0, "setTilt 1 65025"},         // inverted, level 0
        {3, 200, "setIntensity 1 90"},     // 200 x 0.45
        {6, 128, "setShutter 1 128"},
        {5, 12, "setGobo 1 2"},            // star.bmp, texture 2
        {4, 15, "setColor 1 255"},         // the wheel's red range
        {18, 255, "setIntensity 3 115"},   // the par's dimmer at full
    };
    rig.tick().fire(); // the first tick sends what differs from the copy made at load
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        rig.control.calls.clear();
        rig.m.channelOutput[size_t(s.channel)] = s.level;
        // The tilt channel already stands at 0, so setting 0 would be no change and nothing would
        // be sent. A tick at level 1 comes first, and its calls are cleared so that they can't be
        // mistaken for the answer to the step.
        if (s.channel == 2) rig.m.channelOutput[2] = 1, rig.tick().fire(), rig.control.calls.clear(),
                            rig.m.channelOutput[2] = 0;
        rig.tick().fire();
        EXPECT_TRUE(rig.control.calls.contains(s.expected)) << rig.control.calls.join(" | ").toStdString();
        rig.control.calls.clear();
        rig.tick().fire(); // unchanged levels are not sent again
        EXPECT_FALSE(rig.control.calls.contains(s.expected));
    }
}

TEST(VisualizerStreaming, PanWithoutTiltSendsNeitherAndUndimmedFixturesGetFullOnce) {
    VisualizerRig rig;
    rig.m.fixtureTiltChannel[5] = 0;
    rig.load();
    // Channel 23 is fixture 5's pan. Pan and tilt are streamed as a pair, so a changed pan is held
    // back while the tilt channel is 0, meaning none.
    rig.m.channelOutput[23] = 77;
    rig.tick().fire();
    EXPECT_TRUE(rig.control.callsOf("setPan 5").isEmpty());
    // The scanner has no dimmer: full intensity times the fog factor, once.
    EXPECT_EQ(rig.control.callsOf("setIntensity 5"), QStringList({"setIntensity 5 115"}));
    rig.control.calls.clear();
    rig.tick().fire();
    EXPECT_TRUE(rig.control.callsOf("setIntensity 5").isEmpty());
}

TEST(VisualizerStreaming, MixedColourIsSentFromTheFixturesColourText) {
    VisualizerRig rig;
    rig.load();
    // A playback keeps the mixed colour on each of the fixture's colour channels.
    for (const int c : {15, 16, 17}) rig.m.channelMixedColour[c] = QStringLiteral("65280");
    // One colour channel is compared per tick until each holds the colour.
    for (int k = 0; k < 3; ++k) rig.tick().fire();
    // The par has three colour channels and each holds the whole colour, not its own share of it.
    // Each channel's difference from the copy costs one tick and one call, so the same colour goes
    // out three times before the stream falls silent.
    EXPECT_EQ(rig.control.callsOf("setColor 3"), QStringList(3, "setColor 3 65280"));
    rig.control.calls.clear();
    rig.tick().fire();
    EXPECT_TRUE(rig.control.callsOf("setColor 3").isEmpty());
}

TEST(VisualizerStreaming, EveryMixedColourIsSentOnceAfterTheLoadPureRedIncluded) {
    // Here the colour stands in the model before the load, and a single call is enough, unlike a
    // change made while the view is open. Black is among the cases because a copy that began at 0
    // would make it look as if it had been sent already.
    for (const int32_t colour : {255, 65280, 16711680, 16777215, 0}) {
        SCOPED_TRACE(colour);
        VisualizerRig rig;
        // The par already shows its colour when the view opens.
        for (const int c : {15, 16, 17}) rig.m.channelMixedColour[c] = QString::number(colour);
        rig.load();
        rig.tick().fire();
        EXPECT_EQ(rig.control.callsOf("setColor 3"), QStringList({QStringLiteral("setColor 3 %1").arg(colour)}));
        EXPECT_EQ(rig.control.scene.fixtures.at(3).colour, colour);
    }
}

TEST(VisualizerStreaming, ColourBelowEveryRangeIsGreyAndAGoboNotLoadedIsNotSent) {
    VisualizerRig rig;
    ClsFixture& yoke = rig.m.lightClass(1);
    // Profile changes come before rig.load(), which is when the gobo pictures become textures.
    // With white starting at 5, level 2 on the colour wheel falls below each range and gives
    // 8421504, which is 128 in red, green and blue.
    yoke.setFrom(1, 5, 5); // white now starts at 5
    yoke.setProperties(2, 6, QStringLiteral("missing.bmp")); // loaded as a texture all the same
    yoke.setProperties(3, 6, QStringLiteral("notloaded"));
    yoke.setFrom(3, 6, 20);
    yoke.setToo(3, 6, 29);
    rig.load();
    rig.m.channelOutput[4] = 2;
    // Level 25 lies in the range 20 to 29 just given to the gobo without a texture. The range is
    // found but there is no texture number to send, so the call is left out.
    rig.m.channelOutput[5] = 25;
    rig.tick().fire();
    EXPECT_EQ(rig.control.callsOf("setColor 1"), QStringList({"setColor 1 8421504"}));
    EXPECT_TRUE(rig.control.callsOf("setGobo 1").isEmpty());
}

TEST(VisualizerStreaming, GoboRotationAddsALevelTwentiethAndRestartsAt360) {
    VisualizerRig rig;
    rig.load();
    rig.m.channelOutput[7] = 255;
    rig.m.fixtureGoboAngle[1] = 350;
    rig.tick().fire();
    // 255 / 20 adds 12.75 degrees a tick: 350 + 12.75 = 362.75 passes the full turn and starts
    // over at 0, not at the remainder 2.75. The angle is kept in the model, so level 0 stops the
    // turning where it is.
    EXPECT_EQ(rig.control.callsOf("setGoboRotation 1"), QStringList({"setGoboRotation 1 0"}));
    rig.control.calls.clear();
    rig.tick().fire();
    EXPECT_EQ(rig.control.callsOf("setGoboRotation 1"), QStringList({"setGoboRotation 1 12.75"}));
    rig.m.channelOutput[7] = 0;
    rig.control.calls.clear();
    rig.tick().fire();
    EXPECT_TRUE(rig.control.callsOf("setGoboRotation 1").isEmpty());
    EXPECT_FLOAT_EQ(rig.m.fixtureGoboAngle[1], 12.75f);
}

TEST(VisualizerStreaming, UniversesAddedWhileOpenAreStreamedWithoutOverrunningTheCopy) {
    VisualizerRig rig;
    rig.load();
    rig.m.resize(1024);
    rig.m.fixtureCount = 7;
    rig.m.channelOutput[1000] = 9;
    rig.tick().fire();
    // Channel n is kept at index n, counted from 1, so 1024 channels need 1025 places. Both copies
    // have to grow before the tick compares channel 1000, or it would read past the end of arrays
    // sized at the load.
    EXPECT_EQ(rig.engine->sentChannelValues.size(), 1025u);
    EXPECT_EQ(rig.engine->sentColorValues.size(), 1025u);
    EXPECT_EQ(rig.engine->sentChannelValues[1000], 9);
}

TEST(VisualizerStreaming, AutoRotationTurnsTheCameraADegreeATickUntilAFixedView) {
    VisualizerRig rig;
    rig.load();
    for (int k = 0; k < 3; ++k) rig.tick().fire(); // the pars' colour channels settle
    rig.control.calls.clear();
    rig.engine->autoRotate_Click();
    rig.tick().fire();
    rig.tick().fire();
    // The whole record is compared, so a late colour call from the pars would fail the test. The
    // view is reset before the angles are set on each tick, which means the Y angle has to be
    // counted in the engine: 1, then 2.
    EXPECT_EQ(rig.control.calls, QStringList({"resetView", "setViewRotationX 10", "setViewRotationY 1",
                                              "setViewRotationZ 0", "resetView", "setViewRotationX 10",
                                              "setViewRotationY 2", "setViewRotationZ 0"}));
    rig.engine->fixedView(90, 0, 0); // Top
    rig.control.calls.clear();
    rig.tick().fire();
    EXPECT_TRUE(rig.control.calls.isEmpty());
    EXPECT_EQ(rig.control.scene.viewRotationX, 90);
}

// ---- Write-back ----

TEST(VisualizerWriteBack, OnlyTheSceneFixturesAreWrittenBackAndLoadUnloadChangesNothing) {
    VisualizerRig rig;
    // The scene can't answer for a fixture it never received. The odd values 1234 and 777 show
    // whether the write-back touches it anyway.
    rig.m.fixtureLightClass[4] = 0; // never added to the scene
    rig.m.fixtureIconLeft[4] = 1234;
    rig.m.fixtureRotationX[4] = 777;
    rig.engine->Form_Load();
    rig.engine->Form_Unload();
    EXPECT_EQ(rig.m.fixtureRotationX[1], 4500);
    EXPECT_EQ(rig.m.fixtureIconLeft[3], 14400 + 2100);
    EXPECT_EQ(rig.m.fixtureIconTop[3], 2200);
    EXPECT_EQ(rig.m.fixtureElevation[1], 1500); // height 0 stands at 15
    EXPECT_EQ(rig.m.fixtureElevation[2], 1250);
    EXPECT_EQ(rig.m.fixtureIconLeft[4], 1234);
    EXPECT_EQ(rig.m.fixtureRotationX[4], 777);
}

TEST(VisualizerWriteBack, AFixtureMovedInTheSceneIsKeptInTheSavedShow) {
    VisualizerRig rig;
    rig.load();
    // The place -8, 0 is the layout's origin for x and 8 x 200 = 1600 for z. Height and angles are
    // kept in hundredths, 7.25 as 725, and only the X angle loses 0.03 first: 30.03 becomes 3000,
    // while 12.5 about Z becomes 1250.
    rig.control.moveFixtureByOperator(3, -8, 7.25f, 0, 30.03f, 0, 12.5f);
    EXPECT_EQ(rig.m.fixtureIconLeft[3], 14400);
    EXPECT_EQ(rig.m.fixtureIconTop[3], 1600);
    EXPECT_EQ(rig.m.fixtureElevation[3], 725);
    EXPECT_EQ(rig.m.fixtureRotationX[3], 3000);
    EXPECT_EQ(rig.m.fixtureRotationZ[3], 1250);
    EXPECT_TRUE(rig.m.showChanged);
    EXPECT_TRUE(rig.layout.calls.contains("setFixturePosition"));

    ChannelModel back;
    // The answer of decode is an error text, so an empty one means that the show was read.
    ASSERT_EQ(showFile::decode(showFile::encode(rig.m), back), QString());
    EXPECT_EQ(back.fixtureIconLeft[3], 14400);
    EXPECT_EQ(back.fixtureElevation[3], 725);
    EXPECT_EQ(back.fixtureRotationX[3], 3000);
}

TEST(VisualizerWriteBack, RoomSizeIsKeptInTheShow) {
    VisualizerRig rig;
    rig.load();
    // The order of the arguments is height, width, length, unlike the usual width first. Three
    // different numbers are used so that a swap of two of them is noticed.
    rig.engine->changeRoomSize(12, 34, 56);
    EXPECT_EQ(rig.control.calls, QStringList({"setRoomHeight 12", "setRoomWidth 34", "setRoomLength 56", "refresh"}));
    EXPECT_EQ(rig.m.tables.roomHeight, 12);
    EXPECT_EQ(rig.m.tables.roomWidth, 34);
    EXPECT_EQ(rig.m.tables.roomDepth, 56);
}

// ---- Commands ----

TEST(VisualizerCommands, BeamQualityResendsEveryChannelAndFogResendsIntensities) {
    VisualizerRig rig;
    rig.load();
    rig.m.channelOutput[3] = 200;
    rig.tick().fire();
    rig.control.calls.clear();
    rig.engine->chooseBeamQuality(VisualizerEngine::Quality::medium);
    EXPECT_EQ(rig.control.callsOf("setBeamQuality").size(), 6);
    EXPECT_TRUE(rig.control.calls.contains("setBeamQuality 6 8"));
    EXPECT_EQ(rig.control.callsOf("setGobo").size(), 6);
    rig.control.calls.clear();
    // No level has changed since the last tick, so a pan of 0 in the record shows that the copy
    // was dropped and the channels count as unsent.
    rig.tick().fire();
    EXPECT_TRUE(rig.control.calls.contains("setPan 1 0")); // every watched channel again
    EXPECT_TRUE(rig.control.calls.contains("setIntensity 1 90"));

    rig.engine->chooseFogDensity(1.0f);
    rig.control.calls.clear();
    rig.tick().fire();
    // At fog density 1 the level 200 is sent as it is, where 0.45 gave 90. Only channels that act
    // as dimmers are sent anew, so fixture 5, whose full intensity was sent once without a
    // channel, gets no call.
    EXPECT_EQ(rig.control.callsOf("setIntensity 1"), QStringList({"setIntensity 1 200"}));
    EXPECT_TRUE(rig.control.callsOf("setIntensity 5").isEmpty()); // no dimmer: left as it was
}

TEST(VisualizerCommands, ViewModeSendsSpaceAndNamesOnlyTheVirtualMode) {
    VisualizerRig rig;
    rig.load();
    rig.engine->clkViewMode_Click();
    EXPECT_EQ(rig.engine->viewModeCaption, "Virtual View Mode");
    EXPECT_TRUE(rig.engine->virtualViewMode);
    rig.engine->clkViewMode_Click();
    EXPECT_EQ(rig.engine->viewModeCaption, "Normal View Mode");
    EXPECT_FALSE(rig.engine->virtualViewMode);
    EXPECT_EQ(rig.control.callsOf("sendSpaceKey").size(), 2);
}

// ---- Editing ----

TEST(VisualizerEditing, AMovedFixtureBecomesTheEditedOneAndIsSelectedOnTheLayout) {
    VisualizerRig rig;
    rig.load();
    // The selection starts on other fixtures, so the move has to replace it: a fixture that was
    // not the edited one clears the layout's selection and stands alone in it.
    rig.layout.selected = {5, 6};
    rig.engine->editedFixture = 5;
    rig.control.moveFixtureByOperator(3, 1, 2, 3, 90, 0, 0);
    // The box shows the angle with the 0.03 taken off, 90 - 0.03 = 89.97, and Enter adds it again.
    // That is why applying the untouched box further down ends at 90 and not at 89.97.
    EXPECT_EQ(rig.engine->coordinateText[3], "89.97");
    EXPECT_EQ(rig.engine->coordinateText[6], "Editing Label 3");
    EXPECT_EQ(rig.layout.selected, std::set<int32_t>({3}));
    rig.layout.selected.insert(6);
    rig.control.moveFixtureByOperator(3, 1, 2, 3, 90, 0, 0);
    EXPECT_EQ(rig.layout.selected, std::set<int32_t>({3, 6})); // the same fixture again keeps the others
    rig.engine->coordinateText_KeyDown(3, 13);
    EXPECT_FLOAT_EQ(rig.control.scene.fixtures[3].rotationX, 90.0f);
}

TEST(VisualizerEditing, EventsForHighNumbersOnlyUpdateTheBoxes) {
    VisualizerRig rig;
    rig.load();
    // The number comes last, after place and angles. There is no fixture 600 to write to, so the
    // model, the edited fixture and the label in box 6 stay as they were, and only the coordinates
    // are shown.
    rig.engine->fixtureMoved(1, 2, 3, 4, 5, 6, 600);
    EXPECT_EQ(rig.engine->coordinateText[0], "1.00");
    EXPECT_EQ(rig.engine->coordinateText[6], "Text1");
    EXPECT_FALSE(rig.m.showChanged);
    EXPECT_EQ(rig.engine->editedFixture, 0);
}

TEST(VisualizerEditing, EnterOnXSpreadsTheSelectedFixturesByTheirNumbers) {
    VisualizerRig rig;
    rig.load();
    rig.engine->cmdFixtureList_MenuClick(2);
    // The three selected fixtures share half the width of 20, which gives the spacing of 3.33.
    // Fixture 3 goes to 1 - 3.33 = -2.33 and fixture 4 to 1 + 0. Fixture 2 is the edited one and
    // takes the typed 1 itself, not the -5.67 of the formula.
    rig.layout.selected = {2, 3, 4};
    rig.control.calls.clear();
    rig.engine->coordinateText[0] = "1";
    rig.engine->coordinateText_KeyDown(0, 13);
    // Room width 20: spacing 10 / 3; fixture i goes to 1 + (i - 3 - 1) x spacing.
    EXPECT_EQ(rig.control.callsOf("setPositionX"),
              QStringList({"setPositionX 2 1", "setPositionX 3 -2.33333", "setPositionX 4 1"}));
}

TEST(VisualizerEditing, BadTextOrNoSelectionIsReportedAndMovesNothing) {
    VisualizerRig rig;
    rig.load();
    rig.engine->cmdFixtureList_MenuClick(2);
    struct Case { int box; const char* text; const char* message; };
    // The second text is a good number, but the X box divides half the room's width by the count
    // of selected fixtures, and that count is 0. Both errors end in a message to the operator and
    // don't leave the handler.
    for (const Case c : {Case{1, "abc", "Error in Coordinate Text Change: Type mismatch"},
                         Case{0, "4", "Error in Coordinate Text Change: Division by zero"}}) {
        SCOPED_TRACE(c.text);
        rig.layout.selected.clear();
        rig.control.calls.clear();
        rig.ts.prompts().messages.clear();
        rig.engine->coordinateText[size_t(c.box)] = QString::fromLatin1(c.text);
        rig.engine->coordinateText_KeyDown(c.box, 13);
        EXPECT_EQ(rig.ts.prompts().messages, QStringList({c.message}));
        EXPECT_TRUE(rig.control.callsOf("setPosition").isEmpty());
    }
}

TEST(VisualizerEditing, UpAndDownStepTheBoxAndApplyIt) {
    VisualizerRig rig;
    rig.load();
    rig.engine->cmdFixtureList_MenuClick(1);
    rig.engine->coordinateText[4] = "10.00";
    // Angles step by 5 and heights by 0.5. The step is applied at once, as Enter would do, so the
    // height of 0.5 reaches the model as 50 hundredths.
    rig.engine->udCoordiantes_UpClick(4);
    EXPECT_EQ(rig.engine->coordinateText[4], "15");
    EXPECT_FLOAT_EQ(rig.control.scene.fixtures[1].rotationY, 15.0f);
    rig.engine->coordinateText[1] = "1";
    rig.engine->udCoordiantes_DownClick(1);
    EXPECT_EQ(rig.engine->coordinateText[1], "0.5");
    EXPECT_EQ(rig.m.fixtureElevation[1], 50);
}

TEST(VisualizerEditing, ObjectsKeepFractionalPlacesAndDeletingRenumbersTheRest) {
    VisualizerRig rig;
    rig.modelFile("3dObjects/a.3ds");
    for (const char* alias : {"one", "two", "three", "four"}) {
        clsThreeDObject o;
        o.fileNamePath = QStringLiteral("\\3dObjects\\a.3ds");
        o.objectAlias = QString::fromLatin1(alias);
        o.ScaleX = o.ScaleY = o.Scalez = 100;
        rig.m.tables.objectList.push_back(o);
    }
    rig.load();
    // Objects are numbered from 1 and the list from 0, so object 2 is the record at index 1. Its
    // place is kept as a float, where a fixture's is turned into whole layout units.
    rig.control.moveObjectByOperator(2, 2.5f, 3.5f, -1.25f, 0, 45.5f, 0);
    EXPECT_EQ(rig.m.tables.objectList[1].x, 2.5f);
    EXPECT_EQ(rig.m.tables.objectList[1].Y, 3.5f);
    EXPECT_EQ(rig.m.tables.objectList[1].yRotation, 45.5f);
    EXPECT_EQ(rig.engine->coordinateText[6], "ObjectID = 2  Filename: \\3dObjects\\a.3ds");
    EXPECT_EQ(rig.engine->deleteQuestion(), "Are you sure you would like to delete object 2");
    rig.control.calls.clear();
    rig.engine->deleteSelectedObject();
    ASSERT_EQ(rig.m.tables.objectList.size(), 3u);
    EXPECT_EQ(rig.m.tables.objectList[1].objectAlias, "three");
    // An object's number is its place in the list, so deleting one shifts those behind it. All
    // four are taken out of the scene and the three left are added under new numbers; otherwise
    // the scene's object 3 would point to the wrong record.
    EXPECT_EQ(rig.control.callsOf("removeObject").size(), 4);
    EXPECT_EQ(rig.control.callsOf("addObject").size(), 3);
    EXPECT_EQ(rig.control.scene.objects.size(), 3u);
    EXPECT_EQ(rig.engine->editedObject, 0);
    rig.engine->deleteSelectedObject(); // nothing edited: removes nothing
    EXPECT_EQ(rig.m.tables.objectList.size(), 3u);
}

TEST(VisualizerEditing, AnEditedPreviewObjectIsNeverARecordToDelete) {
    VisualizerRig rig;
    rig.engine->previewModel(rig.modelFile("3dObjects/a.3ds"));
    rig.load();
    // The preview is in the scene under a number of its own but has no record in the list. Moving
    // it is reported like any other move, so the deletion must not use that number as an index.
    rig.control.moveObjectByOperator(VisualizerEngine::previewObjectNumber, 1, 1, 1, 0, 0, 0);
    rig.engine->deleteSelectedObject();
    EXPECT_TRUE(rig.m.tables.objectList.empty());
}

TEST(VisualizerEditing, ObjectPlacesAreSavedAsWholeNumbersHalfToEven) {
    VisualizerRig rig;
    rig.m.tables.objectList.resize(2);
    rig.m.tables.objectList[0].x = 2.5f;
    rig.m.tables.objectList[1].x = 3.5f;
    rig.m.tables.objectList[1].zRotation = -7.75f;
    // The rounding belongs to the saved form, not to the model in memory. A half goes to the even
    // neighbour, 2.5 to 2 and 3.5 to 4, while -7.75 is simply nearest to -8.
    ChannelModel back;
    ASSERT_EQ(showFile::decode(showFile::encode(rig.m), back), QString());
    EXPECT_EQ(back.tables.objectList[0].x, 2.0f);
    EXPECT_EQ(back.tables.objectList[1].x, 4.0f);
    EXPECT_EQ(back.tables.objectList[1].zRotation, -8.0f);
}

// ---- Insert ----

TEST(VisualizerInsert, AModelBecomesTheNextNumberedObjectStoredBelowTheProgramFolder) {
    VisualizerRig rig;
    // Three records are there already, so the new one is object 4 at index 3.
    rig.m.tables.objectList.resize(3);
    rig.load();
    const QString file = rig.modelFile("3dObjects/Bar/stool.3ds");
    rig.engine->previewModel(file);
    // The preview stands at the origin in red with a fixed scale of 40, and uses 32000 as both
    // name and number, far from the numbers that records get by counting.
    EXPECT_EQ(rig.control.callsOf("addObject").last(),
              "addObject 0 0 0 0 0 0 40 40 40 1 0 0 " + file + " 32000 32000 -1");
    rig.engine->removePreview();
    rig.control.calls.clear();
    EXPECT_EQ(rig.engine->insertModelFile(file, {100, 50, 200}, 33023), QString());
    EXPECT_EQ(rig.control.callsOf("addObject"),
              QStringList({"addObject 0 0 0 0 0 0 33.3 66.6 16.65 1 0.501961 0 " +
                           rig.programPath("\\3dObjects\\Bar\\stool.3ds") + " object4 4 -1"}));
    ASSERT_EQ(rig.m.tables.objectList.size(), 4u);
    const clsThreeDObject& o = rig.m.tables.objectList[3];
    // The path is stored from the program folder on, with a leading backslash, so the show still
    // finds its models when that folder lies elsewhere. The full path is put together again for
    // the control.
    EXPECT_EQ(o.fileNamePath, "\\3dObjects\\Bar\\stool.3ds");
    EXPECT_EQ(o.objectAlias, o.fileNamePath);
    EXPECT_EQ(o.ScaleY, 50.0f);
    EXPECT_EQ(o.ObjectColor, 33023);
    EXPECT_FALSE(rig.m.showChanged);
}

TEST(VisualizerInsert, RefusedInsertsChangeNothing) {
    VisualizerRig rig;
    rig.load();
    const QString file = rig.modelFile("3dObjects/a.3ds");
    // The field answered tells whether a message comes back. An empty path is refused silently, so
    // an empty answer alone doesn't prove that an object was added; the list has to be looked at
    // too.
    struct Case { QString path; std::array<float, 3> scales; bool answered; };
    const Case cases[] = {
        {QString(), {100, 100, 100}, false},     // nothing clicked yet
        {file, {100, 0, 100}, true},             // a scale of 0
        {file, {-5, 100, 100}, true},
        {QStringLiteral("/elsewhere/x.3ds"), {100, 100, 100}, true},
        {rig.programPath("3dObjects\\missing.3ds"), {100, 100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(rig.engine->insertModelFile(c.path, c.scales, 0).isEmpty(), !c.answered);
        EXPECT_TRUE(rig.m.tables.objectList.empty());
    }
    // Here the file and scales pass the engine's own checks and the control is the one to refuse.
    // Its text is handed on unchanged, and no record may remain for a model the scene doesn't
    // show.
    rig.control.addObjectAnswer = QStringLiteral("Could not read the model");
    EXPECT_EQ(rig.engine->insertModelFile(file, {100, 100, 100}, 0), "Could not read the model");
    EXPECT_TRUE(rig.m.tables.objectList.empty());
}

} // namespace
