// Placing buttons on a page, saving positions and groups, the snap grid and
// the group sections of the page settings file.

#include "shell/miscGlobalFunctions.h"
#include "shortcuts/pageSettings.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The default is a text no test stores, so an entry that is absent can be told from one that is
// empty.
QString ini(PagesShell& t, const QString& page, const QString& section, const QString& key) {
    return miscGlobalFunctions::readIniValue(t.page(page) + QStringLiteral("/pageSetting.ini"), section, key,
                                             QStringLiteral("<missing>"));
}

TEST(PageLayout, UnplacedButtonsFillRowsOfTenAndAreStoredTopAsXLeftAsY) {
    PagesShell t;
    // The numbers are padded to two digits, so the order by name is also the order by number and
    // B05 is button 5.
    for (int i = 1; i <= 20; ++i) t.put(QStringLiteral("Main"), QStringLiteral("B%1.YSQ").arg(i, 2, 10, QLatin1Char('0')));
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    // Ten fit in a row, yet the first row takes only nine: buttons 1 to 9 stand there, 10 to 19 in
    // the second row, and 20 opens the third.
    ASSERT_EQ(pages.perRow(), 10);
    ASSERT_EQ(pages.currentPageButtonCount, 20);
    // Neighbours are 30 apart in both directions. The second row is therefore at 585 + height +
    // 30, and the third at 585 + 2 * height + 60.
    const double pitch = pages.buttonWidth + 30, secondRow = pages.buttonHeight + 615;
    struct Case { int index; double left, top; };
    for (const Case& c : {Case{1, 30, 585}, Case{9, 30 + 8 * pitch, 585}, Case{10, 30, secondRow},
                          Case{19, 30 + 9 * pitch, secondRow}, Case{20, 30, 2 * pages.buttonHeight + 585 + 60}}) {
        // The list is indexed from 1, like the tabs.
        const PageButton& b = pages.buttons[size_t(c.index)];
        EXPECT_EQ(b.left, c.left) << c.index;
        EXPECT_EQ(b.top, c.top) << c.index;
        EXPECT_EQ(ini(t, "Main", b.name, "x"), QString::number(c.top)) << c.index;
        EXPECT_EQ(ini(t, "Main", b.name, "y"), QString::number(c.left)) << c.index;
    }
    // The places are in the file at once, but the load did not wait for the
    // disk: the sync is the worker's, one for the whole page, where each
    // button placed was three synced writes on the refresh tick's thread.
    EXPECT_EQ(t.background().waiting.size(), 1u);
    EXPECT_EQ(t.background().runAll(), 1);
    // A stored position wins at the next load.
    miscGlobalFunctions::writeIniValue(t.page("Main") + "/pageSetting.ini", "B05", "x", QStringLiteral("4000"));
    // The engine still holds the calculated place, so the page is read again. The x entry comes
    // back as the button's top.
    pages.refreshCurrentPage();
    EXPECT_EQ(pages.buttons[5].top, 4000);
}

TEST(PageLayout, KindsComeBeforeNamesAndAPageOfMoreThan300ShowsNothing) {
    PagesShell t;
    // Within these four the names run against the kinds: by name alone A would come first. The
    // expected order Z, A, C, B can therefore only come from sorting by kind: sequence, auto,
    // multi, timeline.
    t.put("Main", "Z.YSQ");
    t.put("Main", "A.YTO");
    t.put("Main", "C.MUL");
    t.put("Main", "B.YSC");
    // The count is 301, one more than a page may hold.
    for (int i = 0; i < 301; ++i) t.put("Big", QStringLiteral("S%1.YSQ").arg(i));
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    ASSERT_EQ(pages.pages, (QStringList{"Big", "Main"}));
    // Big sorts before Main and is the page shown after start, so the message comes from the start
    // itself.
    EXPECT_EQ(pages.currentPageButtonCount, 0);
    EXPECT_TRUE(t.prompts().messages.last().startsWith("Error IN Page Please Delete Page:  "));
    pages.cmdPages_Click(2);
    ASSERT_EQ(pages.currentPageButtonCount, 4);
    QStringList names, tags;
    for (int i = 1; i <= 4; ++i) {
        names << pages.buttons[size_t(i)].name;
        tags << pages.buttons[size_t(i)].tag;
    }
    EXPECT_EQ(names, (QStringList{"Z", "A", "C", "B"}));
    EXPECT_EQ(tags, (QStringList{"off", "auto off", "multi off", "timeline off"}));
    // Earlier messages are cleared so that the count shows one complaint for one visit to the
    // page.
    t.prompts().messages.clear();
    pages.cmdPages_Click(1);
    EXPECT_EQ(t.prompts().messages.size(), 1);
    // Button 1 was in use on Main a moment ago. Going back to the oversized page must hide it, or
    // buttons of another page would stay on the screen.
    EXPECT_FALSE(pages.buttons[1].visible);
}

TEST(PageLayout, ShowWithoutPagesGetsPageOneWithItsLooseFiles) {
    PagesShell t;
    // The sequence lies directly in the show's folder, outside a page folder.
    writeWholeFile(t.showFolder() + "/Loose.YSQ", "x");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    EXPECT_EQ(pages.pages, QStringList{"Page 1"});
    // The brackets are there even when the page has no key.
    EXPECT_EQ(pages.tabCaption(1), "Page 1()");
    ASSERT_EQ(pages.currentPageButtonCount, 1);
    EXPECT_EQ(pages.buttons[1].name, "Loose");
}

TEST(PageLayout, SavePositionWritesTheGroupHoldingTheButton) {
    struct Case { double groupLeft, groupTop, groupWidth, groupHeight; QString group; };
    // The button has top 600 and left 300. The first group spans 200 to 800 across and 500 to 900
    // down and holds it. The second begins at 500 across and does not, but it would if top and
    // left were exchanged, so this case catches swapped axes.
    for (const Case& c : {Case{200, 500, 600, 400, "2"}, Case{500, 200, 400, 600, "0"}}) {
        PagesShell t;
        t.page("Main");
        ShortcutPages& pages = t.get().engine<ShortcutPages>();
        ASSERT_TRUE(pages.start());
        // Group 1 lies far from the button, so the expected 2 has to come from the search and not
        // from taking the first group.
        pageSettings::saveGroupRect("Main", 1, {5000, 5000, 500, 500, 0, {}}, true, true);
        pageSettings::saveGroupRect("Main", 2, {c.groupTop, c.groupLeft, c.groupWidth, c.groupHeight, 0, {}}, true, true);
        // The groups were written straight to the file, so the engine has to load them before it
        // can match a position against them.
        pages.loadPageGroups();
        pages.savePosition("Chase", 600, 300);
        EXPECT_EQ(ini(t, "Main", "Chase", "x"), "600");
        EXPECT_EQ(ini(t, "Main", "Chase", "y"), "300");
        EXPECT_EQ(ini(t, "Main", "Chase", "group"), c.group);
    }
}

TEST(PageLayout, HandEditedNumbersPastTheirRangeReadAsNotStored) {
    // A hand-edited pageSetting.ini must not be cast out of range.
    PagesShell t;
    t.put("Main", "A.YSQ");
    const QString file = t.page("Main") + QStringLiteral("/pageSetting.ini");
    struct Case { const char* x; const char* y; bool stored; float expectX, expectY; };
    // A value out of range counts as 0, and a position is taken as not stored when both values
    // come out as 0. So 1e300 with 500 is still a stored position, at 0 and 500, while -1e20 with
    // inf is none.
    for (const Case& c : {Case{"1e300", "0", false, 0, 0}, Case{"1e300", "500", true, 0, 500},
                          Case{"-1e20", "inf", false, 0, 0}, Case{"1200", "600", true, 1200, 600}}) {
        miscGlobalFunctions::writeIniValue(file, "A", "x", QString::fromLatin1(c.x));
        miscGlobalFunctions::writeIniValue(file, "A", "y", QString::fromLatin1(c.y));
        float x = 0, y = 0;
        EXPECT_EQ(pageSettings::readButtonPosition("Main", "A", x, y), c.stored) << c.x << " " << c.y;
        if (c.stored) {
            EXPECT_EQ(std::pair(x, y), std::pair(c.expectX, c.expectY)) << c.x << " " << c.y;
        }
    }
    miscGlobalFunctions::writeIniValue(file, "A", "group", "1e20");
    // Group 0 means that the button belongs to no group.
    EXPECT_EQ(pageSettings::groupOfButtonOnPage("Main", "A"), 0);
    pageSettings::saveGroupRect("Main", 1, {100, 100, 500, 500, 0, {}}, true, true);
    miscGlobalFunctions::writeIniValue(file, "1", "color", "1e20");
    const std::vector<pageSettings::GroupRect> groups = pageSettings::loadGroups("Main");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].color, 0);
    // A large value that fits comes back unchanged, so the 0 above is due to the range and not to
    // colours being dropped.
    miscGlobalFunctions::writeIniValue(file, "1", "color", "16777215");
    EXPECT_EQ(pageSettings::loadGroups("Main")[0].color, 16777215);
}

TEST(PageLayout, SnapToGridRoundsHalfAStepUp) {
    struct Case { float value, step, snapped; };
    // A step of 0.04 gives a grid of 58 and one of 0.2 a grid of 288. Half of 58 is 29, so 29 goes
    // up to 58 and 28 down to 0, and 87, which is 58 + 29, goes up to 116.
    for (const Case& c : {Case{29, 0.04f, 58}, Case{28, 0.04f, 0}, Case{144, 0.2f, 288}, Case{143, 0.2f, 0},
                          Case{87, 0.04f, 116}}) {
        EXPECT_EQ(pageSettings::snapCoordinate(c.value, c.step), c.snapped) << c.value << " step " << c.step;
    }
}

TEST(PageLayout, DeletingGroupTwoOfFourShiftsTheLaterSectionsDown) {
    PagesShell t;
    t.page("Main");
    const QString file = t.page("Main") + "/pageSetting.ini";
    for (int g = 1; g <= 4; ++g) {
        // Each value is a multiple of the group's number, so a value read later shows which group
        // it came from: a top of 300 or a colour of 765 can only be group 3's.
        pageSettings::saveGroupRect("Main", g, {100.0 * g, 10.0 * g, 1500, 900, 255 * g, {}}, true, false);
        miscGlobalFunctions::writeIniValue(file, QString::number(g), "SubMaster", QString::number(10 * g));
    }
    miscGlobalFunctions::writeIniValue(file, "3", "name", QStringLiteral("Wash"));
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    ASSERT_EQ(pages.groups.size(), 4u);
    pages.deleteGroup(2);
    // Group 3 has moved into section 2, with its place, colour and name.
    EXPECT_EQ(ini(t, "Main", "2", "top"), "300");
    EXPECT_EQ(ini(t, "Main", "2", "color"), "765");
    EXPECT_EQ(ini(t, "Main", "2", "name"), "Wash");
    EXPECT_EQ(ini(t, "Main", "3", "top"), "400");
    // The old group 4 had no name. The name "Wash" must not be left in section 3, or the moved
    // group would take over its neighbour's.
    EXPECT_EQ(ini(t, "Main", "3", "name"), "none");
    // The SubMaster values do not move with the groups: sections 2 and 3 keep their own 20 and 30,
    // and only that of the last section is removed.
    EXPECT_EQ(ini(t, "Main", "2", "SubMaster"), "20");
    EXPECT_EQ(ini(t, "Main", "3", "SubMaster"), "30");
    EXPECT_EQ(ini(t, "Main", "4", "top"), "<missing>");
    EXPECT_EQ(ini(t, "Main", "4", "SubMaster"), "<missing>");
    EXPECT_EQ(pages.groups.size(), 3u);
}

TEST(PageLayout, AfterALoadTheShownPageIsOneOfTheShowsPages) {
    // A page name left from another show must not decide where the next
    // sequence is saved.
    PagesShell t;
    t.put("Main", "A.YSQ");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    pages.currentPage = QStringLiteral("Gone");
    // The load runs without start, with a current page that has no folder in this show, and must
    // fall back to one that does.
    pages.loadPageButtons();
    EXPECT_EQ(pages.currentPage, QStringLiteral("Main"));
    EXPECT_EQ(pages.selectedTab, 1);
    // The new button's place follows the page's present size.
    pages.windowWidth = 6000;
    pages.windowHeight = 4500;
    // With the sizes just set, the place is 4500 - 1200 = 3300 from the top and 6000 - 1200 = 4800
    // from the left.
    pages.saveNewButtonPosition(QStringLiteral("New"), true);
    float top = 0, left = 0;
    ASSERT_TRUE(pageSettings::readButtonPosition("Main", "New", top, left));
    EXPECT_EQ(std::pair(top, left), std::pair(3300.0f, 4800.0f));
}

TEST(PageLayout, DroppingOnAnotherButtonSwapsThemAndRegroupsThePage) {
    PagesShell t;
    t.put("Main", "A.YSQ");
    t.put("Main", "B.YSQ");
    const QString file = t.page("Main") + "/pageSetting.ini";
    // Both buttons share the top 580, and only their left edges differ. All three numbers are
    // multiples of 58, so they already lie on the grid.
    for (const auto& [name, left] : {std::pair{"A", "58"}, std::pair{"B", "1160"}}) {
        miscGlobalFunctions::writeIniValue(file, name, "x", QStringLiteral("580"));
        miscGlobalFunctions::writeIniValue(file, name, "y", QString::fromLatin1(left));
    }
    // The group spans 1000 to 2500 across and 500 to 1400 down. B's place is inside it and A's is
    // outside, so a swap must change the group of both.
    pageSettings::saveGroupRect("Main", 1, {500, 1000, 1500, 900, 0, {}}, true, true);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    pages.currentButtonIndex = 1;
    pages.clkMoveButton_Click();
    pages.followMove(1175, 590, false); // snaps to 1160, 580: B's place
    pages.dropMove();
    EXPECT_EQ(pages.buttons[1].left, 1160);
    EXPECT_EQ(pages.buttons[2].left, 58);
    EXPECT_EQ(ini(t, "Main", "A", "y"), "1160");
    // The groups belong to the places and not to the buttons: A gains group 1 by arriving there,
    // and B loses it by leaving.
    EXPECT_EQ(ini(t, "Main", "A", "group"), "1");
    EXPECT_EQ(ini(t, "Main", "B", "y"), "58");
    EXPECT_EQ(ini(t, "Main", "B", "group"), "0");
    // Buttons are numbered from 1, so 0 says that none is being moved.
    EXPECT_EQ(pages.movingButtonIndex, 0);
}

TEST(PageLayout, NewButtonPlaceIsTakenOnlyByAnUnplacedButton) {
    PagesShell t;
    t.page("Main");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    pages.saveNewButtonPosition("Fresh", false);
    // The top comes from the window height and is stored as x, the left from the width and is
    // stored as y.
    EXPECT_EQ(ini(t, "Main", "Fresh", "x"), QString::number(pages.windowHeight - 1200));
    EXPECT_EQ(ini(t, "Main", "Fresh", "y"), QString::number(pages.windowWidth - 1200));
    EXPECT_EQ(pages.currentButtonName, "Fresh");
    pages.savePosition("Old", 700, 800);
    // The selection is set explicitly, so the last check shows that a button with a stored place
    // does not become the current one either.
    pages.currentButtonName = "Fresh";
    pages.saveNewButtonPosition("Old", false);
    EXPECT_EQ(ini(t, "Main", "Old", "x"), "700");
    EXPECT_EQ(pages.currentButtonName, "Fresh");
}

// Buttons saved one after the other ("Save Sequence As Button" three times,
// none moved meanwhile) stand apart: the first in the new-button area, each
// next one clear of those before, where all three stood stacked there and
// only the top one was seen.
TEST(PageLayout, ButtonsSavedInARowStandApart) {
    PagesShell t;
    for (const char* name : {"One.YSQ", "Two.YSQ", "Three.YSQ"}) t.put("Main", name);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    // Start has stored a place for each of the three. These are deleted, as a button with a stored
    // place would keep it and nothing would be tested.
    for (const char* name : {"One", "Two", "Three"}) pageSettings::deletePagePosition("Main", name);
    std::vector<std::pair<float, float>> placed;
    for (const char* name : {"One", "Two", "Three"}) {
        pages.saveNewButtonPosition(name, false);
        EXPECT_EQ(pages.currentButtonName, name);
        float x = 0, y = 0;
        ASSERT_TRUE(pageSettings::readButtonPosition("Main", name, x, y)) << name;
        // Two buttons of the same size overlap only if their tops are closer than a height and
        // their lefts closer than a width. Being clear in one direction is enough.
        for (const auto& [top, left] : placed)
            EXPECT_FALSE(std::abs(x - top) < pages.buttonHeight && std::abs(y - left) < pages.buttonWidth)
                << name << " at " << x << "," << y << " covers " << top << "," << left;
        placed.emplace_back(x, y);
    }
    EXPECT_EQ(placed[0], std::pair(float(pages.windowHeight - 1200), float(pages.windowWidth - 1200)));
}

// A button a save made with nobody to place it (the quit's save) stands
// clear of the page's other buttons: in the new-button area while that is
// free, else on the first free place of the grid, one after the other.
TEST(PageLayout, AButtonNobodyPlacesTakesAFreePlaceOfThePage) {
    PagesShell t;
    for (const char* name : {"Colours.YSQ", "Wash.YSQ", "First.YSQ", "Second.YSQ", "Third.YSQ"}) t.put("Main", name);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    const double areaTop = pages.windowHeight - 1200, areaLeft = pages.windowWidth - 1200;
    // Colours waits in the new-button area, Wash stands on the grid's first place.
    pages.savePosition("Colours", float(areaTop), float(areaLeft));
    pages.savePosition("Wash", 585, 30);
    // Only the three new buttons lose the places that start gave them. Colours and Wash keep
    // theirs and act as the obstacles.
    for (const char* name : {"First", "Second", "Third"}) pageSettings::deletePagePosition("Main", name);

    // The two occupied places are in the list from the beginning, so First is already checked
    // against them and Second against First as well.
    std::vector<std::pair<double, double>> placed = {{areaTop, areaLeft}, {585, 30}};
    for (const char* name : {"First", "Second"}) {
        pages.placeNewButtonInFreePlace(name);
        float x = 0, y = 0;
        ASSERT_TRUE(pageSettings::readButtonPosition("Main", name, x, y)) << name;
        for (const auto& [top, left] : placed)
            EXPECT_FALSE(std::abs(x - top) < pages.buttonHeight && std::abs(y - left) < pages.buttonWidth)
                << name << " at " << x << "," << y << " covers " << top << "," << left;
        // Being clear of the others is not enough, as a place beyond the edge would hide the
        // button. Since x is the top, it is measured against the window's height, and y against
        // its width.
        EXPECT_GE(y, 0) << name;
        EXPECT_LE(x + pages.buttonHeight, pages.windowHeight) << name;
        EXPECT_LE(y + pages.buttonWidth, pages.windowWidth) << name;
        placed.emplace_back(x, y);
    }
    // The new-button area, once free again, is the first place taken.
    pages.savePosition("Colours", 4000, 4000);
    // Moving Colours away has freed the area, so Third must land there and not on the next place
    // of the grid.
    pages.placeNewButtonInFreePlace("Third");
    EXPECT_EQ(ini(t, "Main", "Third", "x"), QString::number(areaTop));
    EXPECT_EQ(ini(t, "Main", "Third", "y"), QString::number(areaLeft));
    // A placed button keeps its place.
    pages.placeNewButtonInFreePlace("Wash");
    EXPECT_EQ(ini(t, "Main", "Wash", "x"), "585");
}

} // namespace
