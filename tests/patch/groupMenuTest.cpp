// The "Groups" menus of the layout window and of the fixture list, and the
// group menu they pop up, offscreen on a small rig with two views.
#include "patch/fixtureGroups.h"
#include "patch/layoutEngine.h"
#include "patch/ui/FixtureList.h"
#include "patch/ui/fixture.h"
#include "patch/ui/layoutWindowService.h"
#include "layoutRig.h"
#include "popupAnswer.h"
#include "shell/services/patchService.h"
#include "shell/ui/wholeCaptions.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Finds a menu entry by the captions a user sees: both the menu title and the entry text pass
// through shownText before the comparison. The first match wins, and null comes back when either
// caption is missing. Bar must not be null, and a caller that triggers the result at once relies
// on the entry existing.
QAction* entry(QMenuBar* bar, const QString& menu, const QString& caption) {
    for (QAction* m : bar->actions())
        if (wholeCaptions::shownText(m->text()) == menu && m->menu())
            for (QAction* a : m->menu()->actions())
                if (wholeCaptions::shownText(a->text()) == caption) return a;
    return nullptr;
}

// Members initialise in declaration order, so t has to stay above tables, which binds to the
// shell's state. SetUp then patches the rig, starts the windows and writes two groups straight
// into the tables.
struct GroupMenus : ::testing::Test {
    TestShell t;
    LayoutWindowService* service = nullptr;
    ShowTables& tables = shell().state.tables;
    void SetUp() override {
        // A profile of one channel lets fixture n start at channel n. Fixtures 1 to 4 have no view
        // name and stand at 300, 1500, 2700 and 3900 from the left; fixtures 5 and 6 belong to the
        // view "Floor".
        const int k = layoutRig::addProfile(QStringLiteral("Dim"), {QStringLiteral("dimmer")});
        for (int i = 0; i < 4; ++i) layoutRig::addFixture(k, 1 + i, 300 + 1200 * i, 300);
        for (int i = 0; i < 2; ++i) layoutRig::addFixture(k, 5 + i, 300 + 1200 * i, 300, QStringLiteral("Floor"));
        service = &startLayoutWindows(shell());
        // The size matters to the right-click test, whose point (700, 500) has to fall inside the
        // window. Processing the events lets the pending resize and layout take effect before a
        // test runs.
        service->layoutWindow().resize(800, 600);
        QApplication::processEvents();
        // Slots 1 and 2 are taken here, which leaves slot 3 as the first free one. The tables are
        // written after the windows started, so the popup tests also show that the group menu
        // picks up later changes.
        group(1, "Front", "1,2,");
        group(2, "Floor", "5,6,");
    }
    // Group numbers count from 1 and the arrays from 0. Members are fixture numbers, each followed
    // by a comma, the last one included: fixtures 1 and 2 are stored as "1,2,".
    void group(int g, const char* name, const char* members) {
        tables.groupNames[g - 1] = QString::fromLatin1(name);
        tables.groupMembers[g - 1] = QString::fromLatin1(members);
    }
    QMenuBar* layoutBar() { return service->layoutWindow().menuBar(); }
    QMenuBar* listBar() { return service->fixtureList().findChild<QMenuBar*>(); }
    std::vector<int32_t> selected() { return shell().patch().selectedFixtures(); }
    // Turns selected rows into fixture numbers so they compare directly with selected(). Row k
    // stands for fixture k + 1, which holds as long as the list shows the fixtures in patch order
    // without gaps.
    std::vector<int32_t> listSelection() {
        std::vector<int32_t> out;
        const QListWidget& list = *service->fixtureList().List1;
        for (int k = 0; k < list.count(); ++k)
            if (list.item(k)->isSelected()) out.push_back(k + 1);
        return out;
    }
    FakePrompts& prompts() { return t.prompts(); }
};

TEST_F(GroupMenus, bothWindowsOfferTheFourGroupCommands) {
    // The two windows word only the create entry differently, so the table carries that caption
    // and a pointer to the member that fetches the bar.
    const struct {
        QMenuBar* (GroupMenus::*bar)();
        const char* create;
    } windows[] = {{&GroupMenus::layoutBar, "Create New Group"},
                   {&GroupMenus::listBar, "Create New Group from Selected Fixtures"}};
    for (const auto& w : windows) {
        QMenuBar* bar = (this->*w.bar)();
        // Has to stop the test here, since entry() dereferences the bar.
        ASSERT_NE(bar, nullptr);
        for (const char* caption : {w.create, "Edit Existing Group", "Delete Group", "Save Changes to Group"}) {
            QAction* a = entry(bar, QStringLiteral("Groups"), QString::fromLatin1(caption));
            ASSERT_NE(a, nullptr) << caption;
            EXPECT_TRUE(a->isEnabled()) << caption;
        }
    }
}

TEST_F(GroupMenus, createStoresTheSelectionInTheFirstFreeSlot) {
    // The order of the rows matters: both passes share the tables, so the group made from the
    // layout window fills slot 3 and the list window then finds slot 4.
    const struct {
        QMenuBar* (GroupMenus::*bar)();
        const char* create;
        int slot;
    } windows[] = {{&GroupMenus::layoutBar, "Create New Group", 3},
                   {&GroupMenus::listBar, "Create New Group from Selected Fixtures", 4}};
    for (const auto& w : windows) {
        shell().patch().selectFixtures({2, 4}, false);
        prompts().inputs = {QStringLiteral("Pair")};
        entry((this->*w.bar)(), QStringLiteral("Groups"), QString::fromLatin1(w.create))->trigger();
        // The name prompt proposes the slot number, "Group 3" and then "Group 4", while the typed
        // answer is what gets stored. Both passes answer "Pair", so two groups may carry the same
        // name.
        EXPECT_EQ(prompts().inputDefaults.last(), QStringLiteral("Group %1").arg(w.slot));
        EXPECT_EQ(tables.groupMembers[w.slot - 1], QStringLiteral("2,4,"));
        EXPECT_EQ(tables.groupNames[w.slot - 1], QStringLiteral("Pair"));
    }
    EXPECT_TRUE(shell().state.showChanged);
}

TEST_F(GroupMenus, editPopsUpTheGroupsAndSaveWritesTheNewSelection) {
    // The answer is set up before the trigger, because the menu pops up while the trigger runs.
    auto seen = answerNextPopup(QStringLiteral("Front"));
    entry(layoutBar(), QStringLiteral("Groups"), QStringLiteral("Edit Existing Group"))->trigger();
    // The first caption ends in a space, and the comparison is exact.
    EXPECT_EQ(seen->captions, (QStringList{"Deselect All Groups ", "Front", "Floor"}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(listSelection(), (std::vector<int32_t>{1, 2})); // the list window follows
    // Choosing a group does not end the edit; the mode stays on until the changes are saved.
    EXPECT_TRUE(fixtureGroups::modes().editMode);

    // With true the fixture joins the selection: 1 and 2 from "Front" plus 3 give "1,2,3," on
    // saving.
    shell().patch().selectFixtures({3}, true);
    prompts().inputs = {QStringLiteral("Front")};
    // Editing began in the layout window and is saved from the list window, which works because
    // both share the same modes.
    entry(listBar(), QStringLiteral("Groups"), QStringLiteral("Save Changes to Group"))->trigger();
    EXPECT_EQ(tables.groupMembers[0], QStringLiteral("1,2,3,"));
    EXPECT_FALSE(fixtureGroups::modes().editMode);
}

TEST_F(GroupMenus, aDismissedEditMenuStillStartsEditing) {
    // An empty answer chooses no entry, so the menu is dismissed.
    auto seen = answerNextPopup(QString());
    entry(listBar(), QStringLiteral("Groups"), QStringLiteral("Edit Existing Group"))->trigger();
    EXPECT_TRUE(seen->shown);
    EXPECT_TRUE(fixtureGroups::modes().editMode);
}

TEST_F(GroupMenus, deleteAsksForTheGroupChosenAndADismissedMenuKeepsTheMode) {
    // First half: nothing is chosen, so no group goes and delete mode remains on for a later
    // choice.
    auto dismissed = answerNextPopup(QString());
    entry(layoutBar(), QStringLiteral("Groups"), QStringLiteral("Delete Group"))->trigger();
    EXPECT_TRUE(dismissed->shown);
    EXPECT_TRUE(fixtureGroups::modes().deleteMode);

    // Deleting asks for confirmation, so the Yes must be queued before the menu is answered.
    prompts().answers = {msgBox::Yes};
    answerNextPopup(QStringLiteral("Front"));
    entry(listBar(), QStringLiteral("Groups"), QStringLiteral("Delete Group"))->trigger();
    EXPECT_EQ(prompts().messages.last(), QStringLiteral(" Are you sure you would like to delete the Group Front"));
    // The groups close up after a delete: "Floor" moves from slot 2 to slot 1 and slot 2 is left
    // without members.
    EXPECT_EQ(tables.groupNames[0], QStringLiteral("Floor"));
    EXPECT_EQ(tables.groupMembers[1], QString());
    EXPECT_FALSE(fixtureGroups::modes().deleteMode);
}

// The check mark follows the group chosen while the menu keeps its entries;
// a menu made again (a group deleted) ticks nothing, where a mark kept by
// number would land on the group that moved into the deleted one's slot.
TEST_F(GroupMenus, aRebuiltMenuTicksNoGroup) {
    // Fills slot 3, so the menu holds "Front", "Floor" and "Back" in that order.
    group(3, "Back", "3,4,");
    shell().patchGroups().selectGroup(3, false);
    ASSERT_EQ(fixtureGroups::modes().tickedGroup, 3);
    auto seen = answerNextPopup(QString());
    shell().patchGroups().popupGroupMenuAtPointer();
    EXPECT_EQ(seen->ticked, QStringList{QStringLiteral("Back")});

    // A group added keeps the mark where it is.
    shell().patch().selectFixtures({5}, false);
    prompts().inputs.push_back(QStringLiteral("Side"));
    shell().patchGroups().createGroup();
    ASSERT_EQ(tables.groupNames[3], QStringLiteral("Side"));
    // The ticked group must be the very one deleted below, with others after it, or no group would
    // move into its number.
    shell().patchGroups().selectGroup(2, false);
    ASSERT_EQ(fixtureGroups::modes().tickedGroup, 2);

    // "Floor" goes: "Back" and "Side" move down a slot, and nothing is ticked.
    prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(shell().patchGroups().deleteAGroup(2));
    // Zero stands for no tick, as group numbers start at 1. The stored mode and the service's own
    // answer are checked separately.
    EXPECT_EQ(fixtureGroups::modes().tickedGroup, 0);
    EXPECT_EQ(shell().patchGroups().tickedGroup(), 0);
    seen = answerNextPopup(QString());
    shell().patchGroups().popupGroupMenuAtPointer();
    // Skips the leading "Deselect All Groups " entry, leaving just the group names in slot order.
    EXPECT_EQ(seen->captions.mid(1), (QStringList{QStringLiteral("Front"), QStringLiteral("Back"), QStringLiteral("Side")}));
    EXPECT_TRUE(seen->ticked.isEmpty()) << seen->ticked.join(',').toStdString();
}

TEST_F(GroupMenus, aRightClickOnEmptyLayoutChoosesAGroupAndShowsItsView) {
    QWidget& surface = *service->layoutWindow().surface();
    // Must lie inside the 800 by 600 window and clear of every icon, so that the press counts as
    // one on the empty layout.
    const QPoint empty(700, 500);
    // The group menu pops up on a right press and takes its release.
    auto press = [&](Qt::MouseButton b, QEvent::Type type) {
        // The button state follows Qt's convention: a press reports its button as held, a release
        // reports none. sendEvent delivers at once, so the checks after a call see its effect.
        QMouseEvent e(type, QPointF(empty), surface.mapToGlobal(QPointF(empty)), b,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&surface, &e);
    };
    auto seen = answerNextPopup(QStringLiteral("Floor"));
    press(Qt::RightButton, QEvent::MouseButtonPress);
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(selected(), (std::vector<int32_t>{5, 6}));
    // Members 5 and 6 are patched in the view "Floor", so choosing their group also switches the
    // layout to it.
    EXPECT_EQ(shell().patch().currentFixtureLayer(), QStringLiteral("Floor"));
    EXPECT_EQ(fixtureGroups::modes().selectedGroup, 2);

    // The entry chosen carries the tick until a click on the layout.
    seen = answerNextPopup(QStringLiteral("Front"));
    press(Qt::RightButton, QEvent::MouseButtonPress);
    // The ticks are those the menu showed when it opened, before "Front" was chosen, hence still
    // "Floor".
    EXPECT_EQ(seen->ticked, QStringList{"Floor"});
    // Fixtures 1 and 2 have an empty view name, which counts as "View 1".
    EXPECT_EQ(shell().patch().currentFixtureLayer(), QStringLiteral("View 1"));
    // Without this click the next menu would tick "Front".
    press(Qt::LeftButton, QEvent::MouseButtonPress);
    press(Qt::LeftButton, QEvent::MouseButtonRelease);
    seen = answerNextPopup(QString());
    press(Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_TRUE(seen->shown);
    EXPECT_TRUE(seen->ticked.isEmpty());
}

TEST_F(GroupMenus, aRightPressBesideTheListPopsUpTheGroupsAndDeselectAllClears) {
    FixtureList& list = service->fixtureList();
    shell().patch().selectFixtures({1, 3}, false);
    // Set by hand so that the check at the end can see "Deselect All" switch it off.
    fixtureGroups::modes().editMode = true;
    const QPoint margin(2, list.height() - 2);
    // The event is sent straight to the list window, so this check makes sure that a real press at
    // that point would reach it and not a child widget.
    ASSERT_EQ(list.childAt(margin), nullptr);
    auto seen = answerNextPopup(QStringLiteral("Deselect All Groups "));
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(margin), list.mapToGlobal(QPointF(margin)), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &e);
    EXPECT_TRUE(seen->shown);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(fixtureGroups::modes().editMode);
}

} // namespace
