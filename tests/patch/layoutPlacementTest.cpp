// Views, scaling and placement of the layout's icons.
#include "patch/layoutEngine.h"
#include "layoutRig.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Keep t first: layout and dimmer are initialised after it in declaration order, and addProfile
// writes into the shell's state.
struct LayoutPlacement : ::testing::Test {
    TestShell t;
    LayoutEngine& layout = layoutEngine();
    int dimmer = layoutRig::addProfile(QStringLiteral("Dim"), {QStringLiteral("dimmer")});
    // Call it after patching the fixtures, since the scales and offsets are worked out from their
    // positions as well as from the window size.
    void place(int width, int height) {
        layout.windowWidth = width;
        layout.windowHeight = height;
        layout.layoutWholeShow();
    }
};

// An empty show has no positions to scale by, so both factors stay at 1 whatever the window size.
// The icon count is 1 even so, which means it cannot be read as the number of fixtures.
TEST_F(LayoutPlacement, NoFixturesKeepsBothScalesAtOne) {
    place(5000, 7680);
    EXPECT_EQ(layout.verticalScale, 1.0);
    EXPECT_EQ(layout.horizontalScale, 1.0);
    EXPECT_EQ(layout.iconCount(), 1);
}

TEST_F(LayoutPlacement, BottomMostTopSetsTheVerticalScale) {
    layoutRig::addFixture(dimmer, 1, 1000, 0);
    layoutRig::addFixture(dimmer, 2, 2000, 9000);
    place(20000, 7680);
    // The span is the largest top plus 1500: 9000 + 1500 = 10500, giving a scale of about 0.731.
    EXPECT_DOUBLE_EQ(layout.verticalScale, 7680.0 / 10500.0);
    EXPECT_EQ(layout.topOffset, 0);
    // Each icon sits 50 below its stored top before scaling: 9050 * 0.7314 rounds to 6619.
    EXPECT_EQ(layout.icon(2)->Top, std::lround(7680.0 / 10500.0 * 9050));
}

TEST_F(LayoutPlacement, ANegativeTopShiftsEveryIconDown) {
    layoutRig::addFixture(dimmer, 1, 1000, 0);
    layoutRig::addFixture(dimmer, 2, 2000, 9000);
    layoutRig::addFixture(dimmer, 3, 3000, -1200);
    place(20000, 7680);
    // The shift of 1200 enlarges the span: 9000 + 1200 + 1500 = 11700, a scale of about 0.656.
    const double scale = 7680.0 / 11700.0;
    EXPECT_EQ(layout.topOffset, 1200);
    EXPECT_DOUBLE_EQ(layout.verticalScale, scale);
    // Shift and margin are added before scaling. Fixture 1 gives 0 + 1200 + 50 = 1250, placed at
    // 821; fixture 3 gives -1200 + 1200 + 50 = 50, placed at 33.
    EXPECT_EQ(layout.icon(1)->Top, int(std::nearbyint(scale * 1250)));
    EXPECT_EQ(layout.icon(3)->Top, int(std::nearbyint(scale * 50)));
}

TEST_F(LayoutPlacement, SmallestLeftKeepsAMarginOfOneHundred) {
    layoutRig::addFixture(dimmer, 1, 30, 0);
    layoutRig::addFixture(dimmer, 2, 9000, 0);
    place(6500, 7680);
    // The offset is the smallest left minus the margin, 30 - 100 = -70. Its sign is opposite to
    // that of topOffset, so it is taken away from a position, not added.
    EXPECT_EQ(layout.leftOffset, -70);
    // The span is the largest left plus 4000, widened by the 70 of the offset: 9000 + 4000 + 70 =
    // 13070. Fixture 1 then lies at 100 * 0.497, which rounds to 50.
    const double scale = 6500.0 / (70 + 13000);
    EXPECT_DOUBLE_EQ(layout.horizontalScale, scale);
    EXPECT_EQ(layout.icon(1)->Left, int(std::nearbyint(100 * scale)));
}

TEST_F(LayoutPlacement, IconSizeFollowsOnlyTheWindowHeight) {
    layoutRig::addFixture(dimmer, 1, 1000, 0);
    place(20000, 9216);
    const int wide = layout.icon(1)->theWidth;
    // Height 9216 is 1.2 times 7680, so the base width of 1245 becomes 1494. Doubling only the
    // window width below must leave it alone.
    EXPECT_EQ(wide, std::lround(1245 * 1.2));
    place(40000, 9216);
    EXPECT_EQ(layout.icon(1)->theWidth, wide);
}

TEST_F(LayoutPlacement, ViewsShowTheirOwnFixturesAndLongNamesShowEverywhere) {
    layoutRig::addFixture(dimmer, 1, 1000, 0);                                 // empty view: "View 1" only
    layoutRig::addFixture(dimmer, 2, 2000, 0, QStringLiteral("Stage"));
    // This name is 20 characters long, whatever its text says, and still works as a view of its
    // own. The next one has 21, and its fixture shows in every view.
    layoutRig::addFixture(dimmer, 3, 3000, 0, QStringLiteral("A view name of 21 ch"));
    layoutRig::addFixture(dimmer, 4, 4000, 0, QStringLiteral("A view name of 21 chr"));
    place(20000, 7680);
    struct Case { QString view; bool visible[4]; };
    const Case cases[] = {
        {QStringLiteral("View 1"), {true, false, false, true}},
        {QStringLiteral("Stage"), {false, true, false, true}},
        {QStringLiteral("A view name of 21 ch"), {false, false, true, true}},
    };
    for (const Case& c : cases) {
        layout.changeFixtureLayer(c.view);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(layout.icon(i)->Visible, c.visible[i - 1]) << c.view.toStdString() << i;
    }
}

TEST_F(LayoutPlacement, MatrixViewSizesItsCellsAndSelectsOnlyItsPixels) {
    ChannelModel& m = shell().state;
    layoutRig::addFixture(dimmer, 1, 1000, 0);
    // Fixture 1 stays outside the matrix, so column col belongs to fixture col + 1 and the ten
    // pixels are fixtures 2 to 11 in a single row.
    for (int col = 1; col <= 10; ++col) {
        const int f = layoutRig::addFixture(dimmer, 1 + col, 0, 0, QStringLiteral("Wall"));
        m.fixtureMatrixMarker[f] = QStringLiteral("YesMatrix");
        m.fixtureMatrixName[f] = QStringLiteral("Wall");
        m.fixtureMatrixColumn[size_t(f)] = col;
        m.fixtureMatrixRow[size_t(f)] = 1;
    }
    place(7425, 7680);
    // Selected beforehand so that entering the matrix view has something to clear.
    layout.icon(1)->setSelected(true);
    layout.changeFixtureLayer(QStringLiteral("Wall"));
    EXPECT_TRUE(layout.pctMatrixVisible);
    // The matrix takes two thirds of the window width: 7425 * 2 / 3 = 4950. With ten columns the
    // cell width of 450 equals 4950 / 11.
    EXPECT_EQ(layout.pctMatrix.width, 4950);
    EXPECT_EQ(layout.matrixCellWidth, 450);
    EXPECT_FALSE(layout.icon(1)->isSelected());
    for (int f = 2; f <= 11; ++f) EXPECT_TRUE(layout.icon(f)->isSelected());
    layout.drawMatrixPixel(1, 0, 255);
    ASSERT_EQ(layout.matrixCells.size(), 1u);
    // 495 is a tenth of the matrix width, so the step between columns is wider than the 450 of a
    // cell and leaves a gap of 45.
    EXPECT_EQ(layout.matrixCells[0].left, 495);
    EXPECT_EQ(layout.matrixCells[0].width, 450);

    // Back on a normal view the selection stays as it was.
    layout.changeFixtureLayer(QStringLiteral("View 1"));
    EXPECT_FALSE(layout.pctMatrixVisible);
    EXPECT_TRUE(layout.icon(2)->isSelected());
}

} // namespace

// The icon's picture comes from the profile of the last channel carrying the
// fixture's label whose profile is loaded; a later channel naming a profile
// that is not loaded leaves that picture in place.
TEST(FixtureIconPicture, TheLastLabelledChannelWithALoadedProfileGivesThePicture) {
    struct Case {
        QString secondChannelProfile;
        QString picture;
    };
    // "Wash" is loaded and overrides the first channel's picture; "Gone" names no loaded profile,
    // and the last case names none at all, so both keep the one from "Spot".
    for (const Case& c : {Case{QStringLiteral("Wash"), QStringLiteral("wash.bmp")},
                          Case{QStringLiteral("Gone"), QStringLiteral("spot.bmp")},
                          Case{QString(), QStringLiteral("spot.bmp")}}) {
        // A fresh shell for each case, so that profiles, fixtures and labels from the previous one
        // do not carry over. The references below must be taken after it.
        TestShell t;
        LayoutEngine& layout = layoutEngine();
        ChannelModel& m = shell().state;
        const int spot = layoutRig::addProfile(QStringLiteral("Spot"), {QStringLiteral("dimmer"), QStringLiteral("pan")});
        const int wash = layoutRig::addProfile(QStringLiteral("Wash"), {QStringLiteral("dimmer")});
        m.lightClass(spot).iconpath = QStringLiteral("spot.bmp");
        m.lightClass(wash).iconpath = QStringLiteral("wash.bmp");
        for (const char* file : {"spot.bmp", "wash.bmp"}) {
            const QString path = shell().programPath(QStringLiteral("Images\\") + QLatin1String(file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            // Opening for writing creates an empty file, closed again when f goes out of scope.
            // The test compares paths, so the contents do not matter.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const int f = layoutRig::addFixture(spot, 1, 0, 0);
        // addFixture labels only the first channel. The second needs the label as well, or its
        // profile name would not count for this fixture's picture.
        m.channelFixtureLabel[2] = m.fixtureName[f];
        m.channelProfileName[2] = c.secondChannelProfile;
        layout.fixture_layout(f, 1, false);
        ASSERT_NE(layout.icon(f), nullptr);
        EXPECT_EQ(QFileInfo(layout.icon(f)->iconPath).fileName(), c.picture) << c.secondChannelProfile.toStdString();
    }
}
