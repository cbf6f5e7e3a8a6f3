/*
 * Checks removing fixtures and matrices, and the fixture groups that have to stay in step with it.
 * Removal asks first, then closes the gap in the fixture numbers, frees the channels, renumbers
 * group members, drops a profile with no fixture left and saves the show. The prompts are
 * scripted: answers and inputs are queued before the call, and the messages shown are read
 * afterwards. Groups are stored in tables counted from 0 as text such as "2,5,", while the menu
 * and the group functions count them from 1. Several tests replace a service of the rig with a
 * small stub to record what the code asks of it.
 */
#include "patch/fixtureGroups.h"
#include "patch/fixtureRemoval.h"
#include "patchTestSupport.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "show/showEngine.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the layout window, so that a test decides which fixtures count as selected.
struct SelectingLayout final : PatchService {
    std::vector<int32_t> selection;
    std::vector<int32_t> selectedFixtures() override { return selection; }
};

// Three Par fixtures of four channels start at 1, 5 and 9. Removing the second turns number 3 into
// number 2, and the values planted on number 3 show that its view, position and rotation come
// along.
TEST(FixtureRemoval, RemovingFixtureTwoOfThreeMovesTheLastDownAndFreesItsChannels) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 3);
    ChannelModel& m = rig.m();
    m.fixtureView[3] = QStringLiteral("Stage");
    m.fixtureIconTop[3] = 777;
    m.fixtureRotationY[3] = 27000;
    m.tables.groupNames[0] = QStringLiteral("Mixed");
    m.tables.groupMembers[0] = QStringLiteral("2,5,9,");
    m.tables.groupNames[1] = QStringLiteral("Two");
    m.tables.groupMembers[1] = QStringLiteral("2,");
    // Patching has already saved the show, so the count is taken now and compared afterwards.
    const int saves = rig.show->saves;
    rig.t.prompts().answers = {msgBox::Yes};
    // Drops whatever was shown while patching, so that message 0 is the question itself.
    rig.t.prompts().messages.clear();
    ASSERT_TRUE(fixtureRemoval::removeFixtures({2}));
    // The question names what goes.
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): Par 2"));
    EXPECT_EQ(m.fixtureCount, 2);
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Par 3"));
    // Only the number changes: the fixture keeps channel 9, and channels 5 to 8 stay empty.
    EXPECT_EQ(m.fixtureStartChannel[2], 9);
    EXPECT_EQ(m.fixtureView[2], QStringLiteral("Stage"));
    EXPECT_EQ(m.fixtureIconTop[2], 777);
    EXPECT_EQ(m.fixtureRotationY[2], 27000);
    for (int c = 5; c <= 8; ++c) EXPECT_EQ(m.channelType[c], QStringLiteral("none")) << c;
    EXPECT_EQ(m.channelFixtureLabel[9], QStringLiteral("Par 3"));
    EXPECT_EQ(m.tables.groupMembers[0], QStringLiteral("4,8,")); // 2 went, the rest moved down
    // A group that loses its last member keeps its name and its slot.
    EXPECT_EQ(m.tables.groupMembers[1], QString());
    EXPECT_EQ(m.tables.groupNames[1], QStringLiteral("Two"));
    // One removal saves the show exactly once.
    EXPECT_EQ(rig.show->saves, saves + 1);
}

// The same rule without a removal around it. With fixture 5 taken out, 2 stays, 5 disappears and 9
// becomes 8; a group with lower numbers only is left as it is.
TEST(FixtureRemoval, GroupsLoseTheFixtureAndCountDownAboveIt) {
    PatchRig rig;
    ShowTables& t = rig.m().tables;
    t.groupMembers[0] = QStringLiteral("2,5,9,");
    t.groupMembers[1] = QStringLiteral("5,");
    t.groupMembers[2] = QStringLiteral("1,4,");
    fixtureGroups::removeFixtureFromGroups(5);
    EXPECT_EQ(t.groupMembers[0], QStringLiteral("2,8,"));
    EXPECT_EQ(t.groupMembers[1], QString());
    EXPECT_EQ(t.groupMembers[2], QStringLiteral("1,4,"));
}

// Spot has one fixture and Par two. When the Spot goes, its profile slot closes as well: Par moves
// to slot 1, Wash to slot 2 and slot 3 becomes free.
TEST(FixtureRemoval, TheLastFixtureOfAProfileDropsItsSlotAndTheLaterOnesMoveDown) {
    PatchRig rig;
    rig.patch(QStringLiteral("Spot"), spotTypes, 1, 1);
    rig.patch(QStringLiteral("Par"), parTypes, 5, 2);
    rig.patch(QStringLiteral("Wash"), spotTypes, 13, 1);
    ChannelModel& m = rig.m();
    ASSERT_EQ(m.lightClassCount, 3);
    rig.t.prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(fixtureRemoval::removeFixtures({1}));
    EXPECT_EQ(m.lightClassCount, 2);
    EXPECT_EQ(m.lightClass(1).Name, QStringLiteral("Par"));
    EXPECT_EQ(m.lightClass(2).Name, QStringLiteral("Wash"));
    EXPECT_FALSE(m.lightClass(3).taken);
    // The old fixture 4 is now number 3, and its profile reference has to follow Wash from slot 3
    // to slot 2.
    EXPECT_EQ(m.fixtureLightClass[3], 2);
    // One of two fixtures of a profile keeps it.
    rig.t.prompts().answers = {msgBox::Yes};
    // Fixture 1 is now the first Par. The other Par still uses the profile, so no slot is dropped.
    ASSERT_TRUE(fixtureRemoval::removeFixtures({1}));
    EXPECT_EQ(m.lightClassCount, 2);
    EXPECT_EQ(m.lightClass(1).Name, QStringLiteral("Par"));
}

// The numbers in the selection are those from before the removal. After number 1 is gone the old
// number 3 is number 2, and the remaining Par 2 and Par 4 prove that the shift was taken into
// account.
TEST(FixtureRemoval, TheSelectionIsWhatGoesAndTheQuestionNamesIt) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 4);
    auto& layout = rig.t.get().provide<PatchService>(std::make_unique<SelectingLayout>());
    layout.selection = {1, 3};
    rig.t.prompts().answers = {msgBox::Yes};
    rig.t.prompts().messages.clear();
    ASSERT_TRUE(fixtureRemoval::removefixture_Click());
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): Par 1, Par 3"));
    ChannelModel& m = rig.m();
    EXPECT_EQ(m.fixtureCount, 2);
    EXPECT_EQ(m.fixtureName[1], QStringLiteral("Par 2"));
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Par 4"));
}

// The please-wait window names each fixture as it goes, then asks to wait
// while the palettes are rebuilt, and is gone once they are.
TEST(FixtureRemoval, TheWorkingWindowNamesEachFixtureAndClosesAfterThePalettes) {
    // Writes shown captions and the close into one list, so that their order can be checked and
    // not just their presence.
    struct WorkingWindow final : MainWindowService {
        QStringList calls;
        void showWorkingDialog(const QString& caption) override { calls << caption; }
        void closeWorkingDialog() override { calls << QStringLiteral("closed"); }
    };
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 3);
    auto& main = rig.t.get().provide<MainWindowService>(std::make_unique<WorkingWindow>());
    rig.t.prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(fixtureRemoval::removeFixtures({1, 3}));
    // The wait for the palettes comes once per fixture, directly after its own caption, while the
    // window is closed only once, at the very end.
    EXPECT_EQ(main.calls, (QStringList{"Removing: Par 1", "Working.... Please Wait", "Removing: Par 3",
                                       "Working.... Please Wait", "closed"}));
    // A No removes nothing and shows no such window.
    main.calls.clear();
    rig.t.prompts().answers = {msgBox::No};
    EXPECT_FALSE(fixtureRemoval::removeFixtures({1}));
    EXPECT_TRUE(main.calls.isEmpty());
}

// In the first case a Yes is waiting, but the refusal comes before any question, so the answer
// makes no difference. In the second the question is asked and declined. Neither may touch the
// channels or save.
TEST(FixtureRemoval, OneFixtureOrANoAnswerChangesNothing) {
    struct Case {
        int fixtures;
        int answer;
        QString firstMessage;
    };
    const std::vector<Case> cases = {
        {1, msgBox::Yes, QStringLiteral("Cannot Remove Last Fixture, Use 'Create new Show/Configuration")},
        {2, msgBox::No, QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): Par 1")},
    };
    for (const Case& c : cases) {
        PatchRig rig;
        rig.patch(QStringLiteral("Par"), parTypes, 1, c.fixtures);
        const int saves = rig.show->saves;
        rig.t.prompts().answers = {c.answer};
        rig.t.prompts().messages.clear();
        EXPECT_FALSE(fixtureRemoval::removeFixtures({1}));
        EXPECT_EQ(rig.t.prompts().messages.value(0), c.firstMessage);
        EXPECT_EQ(rig.m().fixtureCount, c.fixtures);
        EXPECT_EQ(rig.m().channelType[1], QStringLiteral("dimmer"));
        EXPECT_EQ(rig.show->saves, saves);
    }
}

// A change of the patch saves the show at once. Where the show cannot be
// written (here its folder is a plain file, which refuses the write whoever
// runs the test) the show stays marked changed, so quitting still offers to
// save it, and the operator is told.
TEST(FixtureRemoval, AShowThatCannotBeWrittenStaysMarkedChanged) {
    // One way of changing the patch; the name only serves to tell the cases apart in a failure.
    struct Road {
        const char* name;
        std::function<void(PatchRig&)> change;
    };
    const std::vector<Road> roads = {
        {"removal",
         [](PatchRig& rig) {
             rig.t.prompts().answers = {msgBox::Yes};
             // A failed ASSERT leaves only this lambda, and the checks after the call still run.
             ASSERT_TRUE(fixtureRemoval::removeFixtures({2}));
             EXPECT_EQ(rig.m().fixtureCount, 2);
         }},
        {"patch", [](PatchRig& rig) { EXPECT_EQ(rig.patch(QStringLiteral("Spot"), spotTypes, 100, 1).added, 1); }},
    };
    // Each change runs into both kinds of folder, since the changed mark has to end up cleared in
    // one and set in the other.
    for (const Road& road : roads) {
        for (const bool writable : {true, false}) {
            SCOPED_TRACE(std::string(road.name) + (writable ? " into a writable folder" : " into a refusing folder"));
            PatchRig rig;
            rig.patch(QStringLiteral("Par"), parTypes, 1, 3);
            // The real engine comes in only after the first patch, so the only save it has to do
            // is the one caused by the change under test.
            rig.t.get().provide<ShowService>(std::make_unique<ShowEngine>());
            rig.m().showFileName = QStringLiteral("club.YCF");
            const QString folder = rig.t.folder() + QStringLiteral("/Configurations");
            if (!writable) {
                // The folder gives way to a plain file of the same name. Opening the blocker
                // creates that file, and no path below it can be written.
                QDir(folder).removeRecursively();
                QFile blocker(folder);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            rig.t.prompts().messages.clear();
            road.change(rig);
            // A successful save clears the mark and a failed one leaves it, so it is the exact
            // opposite of writable.
            EXPECT_EQ(rig.m().showChanged, !writable);
            EXPECT_EQ(QFile::exists(folder + QStringLiteral("/club.YCF")), writable);
            if (!writable) {
                ASSERT_FALSE(rig.t.prompts().messages.isEmpty());
                // The removal also asks its question, so the error is looked for in the last
                // message and not in the first.
                EXPECT_TRUE(rig.t.prompts().messages.last().startsWith(QStringLiteral("error saving file ")))
                    << rig.t.prompts().messages.last().toStdString();
            }
        }
    }
}

// One Par and a matrix of four single-channel pixels make five fixtures. A single Yes removes all
// four pixels and frees their channels from 101 on, while the view named after the matrix remains.
TEST(FixtureRemoval, AMatrixGoesWholeAndItsViewStays) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 1);
    patchCommit::Request r = rig.request(QStringLiteral("Pixel"), {QStringLiteral("red")}, 101, 4);
    r.matrix = true;
    r.matrixName = QStringLiteral("Wall");
    r.columnsText = QStringLiteral("2");
    patchCommit::commit(r);
    ASSERT_EQ(rig.m().fixtureCount, 5);
    rig.t.prompts().answers = {msgBox::Yes};
    ASSERT_TRUE(fixtureRemoval::removeMatrix(QStringLiteral("Wall")));
    EXPECT_EQ(rig.m().fixtureCount, 1);
    EXPECT_EQ(rig.m().fixtureName[1], QStringLiteral("Par 1"));
    EXPECT_EQ(rig.m().viewNames[1], QStringLiteral("Wall"));
    EXPECT_EQ(rig.m().channelType[101], QStringLiteral("none"));
}

TEST(FixtureGroups, DeletingAGroupMovesTheLaterOnesDown) {
    PatchRig rig;
    ShowTables& t = rig.m().tables;
    const QStringList names = {"A", "B", "C"};
    for (int g = 0; g < 3; ++g) {
        t.groupNames[g] = names[g];
        // Each group gets its own number as its only member, so it is visible which members moved
        // into which slot.
        t.groupMembers[g] = QString::number(g + 1) + QLatin1Char(',');
    }
    rig.t.prompts().answers = {msgBox::Yes};
    // Group 2 is table index 1, which is B. C moves from index 2 to index 1 with its members, and
    // index 2 is emptied.
    ASSERT_TRUE(fixtureGroups::deleteAGroup(2));
    EXPECT_EQ(rig.t.prompts().messages.value(0), QStringLiteral(" Are you sure you would like to delete the Group B"));
    EXPECT_EQ(t.groupNames[0], QStringLiteral("A"));
    EXPECT_EQ(t.groupNames[1], QStringLiteral("C"));
    EXPECT_EQ(t.groupMembers[1], QStringLiteral("3,"));
    EXPECT_EQ(t.groupMembers[2], QString());
}

TEST(FixtureGroups, CreateTakesTheFirstFreeSlotAndACancelLeavesItFree) {
    PatchRig rig;
    ShowTables& t = rig.m().tables;
    // The three slots get members but no names, so it is the member text that marks a slot as
    // taken and index 3 is the first free one.
    for (int g = 0; g < 3; ++g) t.groupMembers[g] = QStringLiteral("1,");
    rig.t.prompts().inputs = {QStringLiteral("Front")};
    fixtureGroups::createGroup({2, 5, 11});
    EXPECT_EQ(t.groupMembers[3], QStringLiteral("2,5,11,"));
    EXPECT_EQ(t.groupNames[3], QStringLiteral("Front"));
    // The only queued name is used up, so this name box returns empty and the next slot must stay
    // without members.
    fixtureGroups::createGroup({7});
    EXPECT_EQ(t.groupMembers[4], QString());
    rig.t.prompts().messages.clear();
    fixtureGroups::createGroup({});
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("No Fixtures are Selected, Please Select Fixtures First using the Fixture List"));
}

} // namespace

namespace {

// Keeps the last selection handed to the layout and whether it was to be added to the existing
// one.
struct SelectionLayout final : PatchService {
    std::vector<int32_t> chosen;
    bool added = false;
    void selectFixtures(const std::vector<int32_t>& fixtures, bool add) override {
        chosen = fixtures;
        added = add;
    }
};

// One click handler serves two purposes: normally it selects the group's fixtures, and in delete
// mode it deletes the group chosen.
TEST(FixtureGroups, TheGroupMenuSelectsOrDeletesByMode) {
    PatchRig rig;
    rig.patch(QStringLiteral("Par"), parTypes, 1, 4);
    auto& layout = rig.t.get().provide<PatchService>(std::make_unique<SelectionLayout>());
    ShowTables& t = rig.m().tables;
    t.groupNames[0] = QStringLiteral("Front");
    t.groupMembers[0] = QStringLiteral("2,4,");
    t.groupNames[1] = QStringLiteral("Back");
    t.groupMembers[1] = QStringLiteral("1,");
    // Entry 1 is table index 0. The flag given here reaches the layout unchanged as its add
    // argument.
    fixtureGroups::selectgroup_Click(1, true);
    EXPECT_EQ(layout.chosen, (std::vector<int32_t>{2, 4}));
    EXPECT_TRUE(layout.added);
    EXPECT_EQ(fixtureGroups::modes().selectedGroup, 1);

    fixtureGroups::modes().deleteMode = true;
    // Entry 0 names no group, so nothing is deleted and the mode goes on waiting for a real
    // choice.
    fixtureGroups::selectgroup_Click(0, false); // entry 0 keeps the delete mode
    EXPECT_TRUE(fixtureGroups::modes().deleteMode);
    rig.t.prompts().answers = {msgBox::Yes};
    fixtureGroups::selectgroup_Click(1, false);
    // Delete mode lasts for one group only; otherwise the next ordinary choice would delete as
    // well.
    EXPECT_FALSE(fixtureGroups::modes().deleteMode);
    EXPECT_EQ(t.groupNames[0], QStringLiteral("Back"));

    rig.t.prompts().inputs = {QStringLiteral("  Rear")};
    fixtureGroups::renameAGroup(1);
    // The name is stored as typed, with its leading blanks.
    EXPECT_EQ(t.groupNames[0], QStringLiteral("  Rear"));
    fixtureGroups::renameAGroup(1); // an empty answer keeps the name
    EXPECT_EQ(t.groupNames[0], QStringLiteral("  Rear"));
}

// Choosing a group walks its members from the last to the first: a member
// that is not a patched fixture stops the walk with the error, and the
// members walked before it stay selected.
TEST(FixtureGroups, AMemberThatIsNotPatchedStopsTheChoiceWithTheErrorAfterTheMembersWalked) {
    const QString error = QStringLiteral("error, Please delete group and try operation again ");
    struct Case {
        QString members;
        std::vector<int32_t> selected;
        QString message;
    };
    // Fixtures 1 to 4 are patched. For "2,9,4," the walk takes 4 and stops at 9, so 2 is not
    // reached. For "9,2,4," both 4 and 2 are taken before the error. For "2,4,0," the walk fails
    // at once and selects nothing.
    const std::vector<Case> cases = {
        {QStringLiteral("2,4,"), {2, 4}, QString()},
        {QStringLiteral("2,9,4,"), {4}, error + QStringLiteral("fixture 9 is not patched")},
        {QStringLiteral("9,2,4,"), {2, 4}, error + QStringLiteral("fixture 9 is not patched")},
        {QStringLiteral("2,4,0,"), {}, error + QStringLiteral("fixture 0 is not patched")},
        {QString(), {}, error + QStringLiteral("the group has no patched fixture")},
    };
    for (const Case& c : cases) {
        PatchRig rig;
        rig.patch(QStringLiteral("Par"), parTypes, 1, 4);
        auto& layout = rig.t.get().provide<PatchService>(std::make_unique<SelectionLayout>());
        ShowTables& t = rig.m().tables;
        t.groupNames[0] = QStringLiteral("Front");
        t.groupMembers[0] = c.members;
        // No fixture has the number -1, so an empty result shows that the layout really was given
        // an empty selection and not left alone.
        layout.chosen = {-1};
        rig.t.prompts().messages.clear();
        fixtureGroups::selectgroup_Click(1, false);
        EXPECT_EQ(layout.chosen, c.selected) << c.members.toStdString();
        EXPECT_EQ(rig.t.prompts().messages.value(0), c.message) << c.members.toStdString();
        // The choice ends at the error: the group is not ticked.
        EXPECT_EQ(fixtureGroups::modes().tickedGroup, c.message.isEmpty() ? 1 : 0) << c.members.toStdString();
    }
}

TEST(FixtureGroups, SavingAnEditedGroupWritesTheSelectionIntoIt) {
    PatchRig rig;
    ShowTables& t = rig.m().tables;
    t.groupNames[0] = QStringLiteral("Front");
    t.groupMembers[0] = QStringLiteral("1,");
    rig.t.prompts().messages.clear();
    // Without edit mode there is no target group, so the call ends with a hint.
    fixtureGroups::saveChangesToGroup({2});
    EXPECT_EQ(rig.t.prompts().messages.value(0),
              QStringLiteral("No Group is being edited, Please select (edit existing group) from the (groups) menu"));
    fixtureGroups::modes().editMode = true;
    fixtureGroups::modes().selectedGroup = 1;
    // Saving asks for the name again, even when it stays the same.
    rig.t.prompts().inputs = {QStringLiteral("Front")};
    fixtureGroups::saveChangesToGroup({2, 3});
    // The selection replaces the old members and is not added to them: fixture 1 is gone.
    EXPECT_EQ(t.groupMembers[0], QStringLiteral("2,3,"));
    EXPECT_FALSE(fixtureGroups::modes().editMode);
}

// Cancelling the name asked when an edited group is saved drops the edit
// and keeps the group: its name, its members and its menu entry.
TEST(FixtureGroups, ACancelledNameForAnEditedGroupKeepsTheGroupAsItWas) {
    PatchRig rig;
    ShowTables& t = rig.m().tables;
    t.groupNames[0] = QStringLiteral("Front");
    t.groupMembers[0] = QStringLiteral("1,4,");
    fixtureGroups::modes().editMode = true;
    fixtureGroups::modes().selectedGroup = 1;
    // Cleared beforehand, so that the check below can show that a cancelled save does not mark the
    // show as changed.
    rig.m().showChanged = false;
    rig.t.prompts().inputs = {}; // the name box is cancelled
    fixtureGroups::saveChangesToGroup({2, 3});
    EXPECT_EQ(t.groupNames[0], QStringLiteral("Front"));
    EXPECT_EQ(t.groupMembers[0], QStringLiteral("1,4,"));
    const auto entries = fixtureGroups::menuEntries();
    ASSERT_EQ(entries.size(), 1u);
    // An entry pairs the group's number, counted from 1, with its name; the empty slots of the
    // table give no entry.
    EXPECT_EQ(entries[0], (std::pair<int, QString>{1, QStringLiteral("Front")}));
    EXPECT_FALSE(rig.m().showChanged);
    // The edit is over even without a save, so the next save needs a group chosen for editing
    // again.
    EXPECT_FALSE(fixtureGroups::modes().editMode);
}

} // namespace
