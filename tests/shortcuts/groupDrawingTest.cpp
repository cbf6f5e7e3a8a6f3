// Button groups drawn and reshaped with the mouse on the page background
// (twips, as the window hands them over), the top bar's group and reset
// commands through the pages' service, and the restore offered when a drive
// is plugged in.

#include "shortcuts/pressDesk.h"

#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "support/fakeFileSystem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class TopBarCaptions final : public MastersService {
public:
    void setGroupButtonText(const QString& text) override { captions << text; }
    QStringList captions;
};

class ModeOnly final : public MainWindowService {
public:
    QString userMode() override { return mode; }
    QString mode;
};

// The grouped page with the top bar's captions and the user mode watched.
struct DrawingPage : GroupedPage {
    DrawingPage() {
        top = &t.get().provide<MastersService>(std::make_unique<TopBarCaptions>());
        main = &t.get().provide<MainWindowService>(std::make_unique<ModeOnly>());
    }
    QString stored(const QString& section, const QString& key) {
        return miscGlobalFunctions::readIniValue(t.page("Main") + "/pageSetting.ini", section, key, "<none>");
    }
    // A left drag on the page background from one point to another.
    void drag(QPointF from, QPointF to, int shift = 0) {
        pages->Form_MouseMove(0, shift, float(from.x()), float(from.y())); // hovering first, as a pointer does
        pages->Form_MouseDown(1, shift, float(from.x()), float(from.y()));
        pages->Form_MouseMove(1, shift, float(to.x()), float(to.y()));
        pages->Form_MouseUp(1, shift, float(to.x()), float(to.y()));
    }
    TopBarCaptions* top = nullptr;
    ModeOnly* main = nullptr;
};

TEST(GroupDrawing, TheTopBarsGroupButtonArmsTheNextPressWhichDrawsAGroupByDragging) {
    DrawingPage d;
    ShortcutsService& service = d.t.get().shortcuts();
    service.setGroupCreate(false);
    EXPECT_TRUE(d.pages->groupCreateMode);
    EXPECT_EQ(d.top->captions, QStringList{"Click on Page"});
    d.t.prompts().colours.push_back(0x00FF00);
    d.t.prompts().inputs.push_back("Back Row");
    // From a press at (5000, 2900), snapped to 0.04 inch (58 twips): (4988, 2900).
    d.drag({5000, 2900}, {8000, 4500});
    ASSERT_EQ(d.pages->pageGroupCount(), 2);
    EXPECT_EQ(d.stored("2", "left"), "4988");
    EXPECT_EQ(d.stored("2", "top"), "2900");
    EXPECT_EQ(d.stored("2", "width"), "3012");
    EXPECT_EQ(d.stored("2", "height"), "1600");
    EXPECT_EQ(d.stored("2", "color"), "65280");
    EXPECT_EQ(d.stored("2", "name"), "Back Row");
    EXPECT_FALSE(d.pages->groupCreateMode);
    EXPECT_EQ(d.top->captions.last(), "Create Group");
    // Group 1 and its buttons are untouched.
    EXPECT_EQ(d.stored("1", "width"), "4000");
    EXPECT_EQ(d.stored("A", "group"), "1");
    EXPECT_EQ(d.stored("D", "group"), "0");

    EXPECT_EQ(d.t.prompts().messages, QStringList{"Please Enter Button Group Name"});
    EXPECT_EQ(d.t.prompts().colourTitles, QStringList{"Please Select Color For Group"});

    // A second click on the button cancels the mode: a press then draws nothing.
    service.setGroupCreate(false);
    service.setGroupCreate(false);
    EXPECT_FALSE(d.pages->groupCreateMode);
    d.drag({9000, 6000}, {12000, 8000});
    EXPECT_EQ(d.pages->pageGroupCount(), 2);
    EXPECT_EQ(d.t.prompts().messages.size(), 1);
}

TEST(GroupDrawing, ADragShorterThanAButtonKeepsThatSideAtTheRectanglesLastSize) {
    struct Case {
        QPointF to;
        const char* width;
        const char* height;
    };
    // The press snaps to (5974, 2900); a button is 1125 x 666 twips.
    for (const Case& c : {Case{{6500, 3300}, "3000", "2000"},  // a click: the design size
                          Case{{9000, 3300}, "3026", "2000"},  // wide enough, too low
                          Case{{6500, 4000}, "3000", "1100"},  // high enough, too narrow
                          Case{{7129, 3596}, "3000", "2000"}}) // exactly a button and 30: not more
    {
        DrawingPage d;
        d.pages->setGroupCreate(false);
        d.drag({5974, 2900}, c.to);
        EXPECT_EQ(d.stored("2", "width"), c.width) << c.to.x();
        EXPECT_EQ(d.stored("2", "height"), c.height) << c.to.y();
        // The colour question was cancelled: the group keeps the grey it was drawn in.
        EXPECT_EQ(d.stored("2", "color"), QString::number(0x808080));
    }
}

// "Edit Group Color" asks under the group's own title and stores the colour
// chosen; a Cancel leaves the group's colour as it was.
TEST(GroupDrawing, EditGroupColorTakesTheChosenColourAndACancelKeepsIt) {
    DrawingPage d;
    const QString before = d.stored("1", "color");
    d.pages->recolourGroup(1); // cancelled
    EXPECT_EQ(d.stored("1", "color"), before);
    d.t.prompts().colours.push_back(0x0000FF);
    d.pages->recolourGroup(1);
    EXPECT_EQ(d.stored("1", "color"), QString::number(0x0000FF));
    EXPECT_EQ(d.pages->groups[0].color, 0x0000FF);
    EXPECT_EQ(d.t.prompts().colourTitles,
              (QStringList{"Please Select Color For Group", "Please Select Color For Group"}));
}

TEST(GroupDrawing, EdgesWidenAndHeightenAndTheCornerMovesTheGroupWithItsButtons) {
    DrawingPage d;
    // The right edge (4000 +/- 100) widens, not closer than 1100 to the left.
    d.drag({3950, 1000}, {6000, 1000});
    EXPECT_EQ(d.stored("1", "width"), "6000");
    d.drag({6050, 1000}, {1000, 1000});
    EXPECT_EQ(d.stored("1", "width"), "6000");
    // The bottom edge (2000 +/- 100) heightens, not closer than 100 to the top.
    d.drag({1000, 1950}, {1000, 3000});
    EXPECT_EQ(d.stored("1", "height"), "2500");
    d.drag({1000, 3000}, {1000, 550});
    EXPECT_EQ(d.stored("1", "height"), "2500");
    // At the bottom-right corner the right edge wins.
    d.drag({6000, 3000}, {7000, 4000});
    EXPECT_EQ(d.stored("1", "width"), "7000");
    EXPECT_EQ(d.stored("1", "height"), "2500");

    // The corner (200 x 200 inside the top left) moves the group: its corner
    // lands on the snapped pointer and A, B and C keep their distance from it.
    d.drag({100, 600}, {1000, 1500});
    EXPECT_EQ(d.stored("1", "left"), "986");
    EXPECT_EQ(d.stored("1", "top"), "1508");
    EXPECT_EQ(d.at("A").left, 30 + 986);
    EXPECT_EQ(d.at("A").top, 585 + 1008);
    EXPECT_EQ(d.stored("A", "y"), "1016");
    EXPECT_EQ(d.stored("A", "x"), "1593");
    EXPECT_EQ(d.stored("C", "x"), "2289");
    EXPECT_EQ(d.stored("D", "x"), "3000"); // outside the group: stays
    EXPECT_EQ(d.stored("A", "group"), "1");

    // A drag that starts away from every zone changes nothing.
    d.drag({3000, 2500}, {5000, 5000});
    EXPECT_EQ(d.stored("1", "left"), "986");
    EXPECT_EQ(d.stored("1", "width"), "7000");
}

TEST(GroupDrawing, ThePlayOnlyModesDrawAndReshapeNothing) {
    for (const char* mode : {"Playback Only", "User Only"}) {
        DrawingPage d;
        d.main->mode = mode;
        d.drag({3950, 1000}, {6000, 1000});
        d.drag({100, 600}, {1000, 1500});
        EXPECT_EQ(d.stored("1", "width"), "4000") << mode;
        EXPECT_EQ(d.stored("1", "left"), "0") << mode;
        d.pages->setGroupCreate(false);
        d.drag({5974, 2900}, {9000, 4000});
        EXPECT_EQ(d.stored("2", "width"), "3000") << mode; // placed by the press, never sized
    }
}

TEST(GroupDrawing, AnEleventhGroupIsRefusedAndItsReleaseOnlyEndsTheMode) {
    DrawingPage d;
    for (int g = 2; g <= 10; ++g) d.group("Main", g, 5000, (g - 2) * 1000.0, 900, 900);
    d.pages->refreshCurrentPage();
    ASSERT_EQ(d.pages->pageGroupCount(), 10);
    d.pages->setGroupCreate(false);
    d.drag({500, 8000}, {3000, 9000});
    EXPECT_EQ(d.t.prompts().messages, QStringList{"Button Group Limit For this page Reached"});
    EXPECT_TRUE(d.t.prompts().inputDefaults.isEmpty()) << "no name was asked for";
    EXPECT_EQ(d.stored("11", "top"), "<none>");
    EXPECT_FALSE(d.pages->groupCreateMode);
}

TEST(PageCommands, ResetPageAsksThenForgetsPlacesAndGroups) {
    DrawingPage d;
    ShortcutsService& service = d.t.get().shortcuts();
    d.t.prompts().answers.push_back(msgBox::Cancel);
    service.cmdReset_Click();
    EXPECT_EQ(d.pages->pageGroupCount(), 1);
    service.cmdReset_Click();
    EXPECT_EQ(d.t.prompts().messages.last(),
              "Are you sure you want to clean this page. This action will reset all button positions and delete "
              "button groups.");
    EXPECT_EQ(d.stored("1", "top"), "<none>");
    EXPECT_EQ(d.pages->pageGroupCount(), 0);
    EXPECT_EQ(d.at("D").top, d.at("A").top); // back on the grid's first row
}

// ---- A drive plugged in ----------------------------------------------------------------------

class RestoreOffers final : public ShowService {
public:
    void showRestoreWindow() override { ++offers; }
    int offers = 0;
};

TEST(DriveArrival, ADriveAddedSinceTheLastLookOffersTheRestoreOnce) {
    PressDesk d;
    d.button("Main", "A", 585, 30);
    auto& show = d.t.get().provide<ShowService>(std::make_unique<RestoreOffers>());
    auto& files = static_cast<FakeFileSystem&>(d.t.get().files());
    ShortcutsService& service = d.t.get().shortcuts();
    files.addDrive("Internal");
    // Before the page window's load there is nothing to compare with.
    service.checkForDrive();
    EXPECT_EQ(show.offers, 0);
    d.open();
    files.addDrive("Stick");
    service.checkForDrive();
    EXPECT_EQ(show.offers, 1);
    service.checkForDrive(); // another device: the drives are as they were
    EXPECT_EQ(show.offers, 1);
    files.attached.pop_back(); // unplugged
    service.checkForDrive();
    EXPECT_EQ(show.offers, 1);
    files.addDrive("Stick");
    service.checkForDrive();
    EXPECT_EQ(show.offers, 2);
}

} // namespace
