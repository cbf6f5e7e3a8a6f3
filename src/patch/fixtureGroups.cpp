/*
 * Keeps the fixture groups in the show tables, where group g has its name and its comma-separated
 * member list at index g - 1. An empty member list marks a free slot, so membersText and members
 * carry the stored form in both directions. GroupModes decides what an action means: in deleteMode
 * a click on a group deletes it, and in editMode createGroup overwrites selectedGroup instead of
 * filling a free slot. Creating, editing and deleting end by sending the menu entries to the main
 * window again.
 */
#include "patch/fixtureGroups.h"

#include "platform/prompts.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <QStringList>
#include <cstddef>

namespace fixtureGroups {

namespace {
ShowTables& tables() { return shell().state.tables; }
bool slotFree(int32_t g) { return tables().groupMembers.value(g - 1).isEmpty(); }
} // namespace

GroupModes& modes() { return shell().engine<GroupModes>(); }

// Each number is followed by a comma, so 3 and 7 give "3,7,". No fixtures give an empty text,
// which is the mark of a free slot.
QString membersText(const std::vector<int32_t>& fixtures) {
    QString text;
    for (const int32_t f : fixtures) text += QString::number(f) + QLatin1Char(',');
    return text;
}

// Empty fields are skipped, among them the one after the closing comma. The first field that is
// not a whole number ends the reading: "3,7,,x,9" gives 3 and 7.
std::vector<int32_t> members(const QString& text) {
    std::vector<int32_t> out;
    for (const QString& field : text.split(QLatin1Char(','))) {
        const QString t = field.trimmed();
        if (t.isEmpty()) continue;
        bool ok = false;
        const int32_t n = t.toInt(&ok);
        if (!ok) break;
        out.push_back(n);
    }
    return out;
}

// A start below 1 is raised to 1. The result is empty when no slot from there on is free.
std::optional<int32_t> firstFreeGroup(int32_t from) {
    for (int32_t g = std::max(from, 1); g <= ShowTables::groupSlots; ++g)
        if (slotFree(g)) return g;
    return std::nullopt;
}

// Empty slots are left out, so each entry carries its group number; the position in the menu can
// differ from it.
std::vector<std::pair<int, QString>> menuEntries() {
    std::vector<std::pair<int, QString>> entries;
    for (int g = 1; g <= ShowTables::groupSlots; ++g)
        if (!tables().groupMembers.value(g - 1).trimmed().isEmpty()) entries.emplace_back(g, tables().groupNames[g - 1]);
    return entries;
}

void refreshGroupMenu() { shell().mainWindowFrame().setGroupMenu(menuEntries()); }

void rebuildGroupMenu() {
    // A mark kept by number would land on whichever group now holds that slot.
    modes().tickedGroup = 0;
    refreshGroupMenu();
}

void checkGroupSelected(int32_t index) {
    modes().tickedGroup = index;
    shell().mainWindowFrame().checkGroupSelected(index);
}

void createGroup(const std::vector<int32_t>& selected) {
    Shell& s = shell();
    if (selected.empty()) {
        s.prompts().messageBox(
            QStringLiteral("No Fixtures are Selected, Please Select Fixtures First using the Fixture List"));
        return;
    }
    // The number found here also appears in the suggested name, such as "Group 4" when slots 1 to
    // 3 are taken.
    const std::optional<int32_t> free = firstFreeGroup();
    if (!free) return;
    const QString text = membersText(selected);
    GroupModes& m = modes();
    ShowTables& t = tables();
    if (!m.editMode) {
        const QString name = s.prompts().inputBox(
            QStringLiteral("This will create a fixture group for the fixtures currently selected"),
            QStringLiteral("Please Enter Group Name"), QStringLiteral("Group ") + QString::number(*free));
        if (name.isEmpty()) return; // cancelled: the slot stays free
        t.groupNames[*free - 1] = name;
        t.groupMembers[*free - 1] = text;
        s.state.showChanged = true;
    } else if (m.selectedGroup > 0 && m.selectedGroup <= ShowTables::groupSlots) {
        const int32_t g = m.selectedGroup;
        const QString name = s.prompts().inputBox(QStringLiteral("Group Name"),
                                                  QStringLiteral("Enter edited groups name, or keep group name?"),
                                                  t.groupNames[g - 1]);
        // A cancelled (or emptied) name keeps the group as it stood, name
        // and members, and its menu entry with them: the edit is dropped,
        // never the operator's group.
        if (!name.isEmpty()) {
            t.groupNames[g - 1] = name;
            t.groupMembers[g - 1] = text;
            s.state.showChanged = true;
        }
        // The edit ends here whether or not the name was accepted, so the next createGroup makes a
        // new group.
        m.selectedGroup = 1;
        m.editMode = false;
    }
    refreshGroupMenu();
}

// In edit mode createGroup takes its editing branch and writes the selection into selectedGroup.
void saveChangesToGroup(const std::vector<int32_t>& selected) {
    if (modes().editMode) {
        createGroup(selected);
        return;
    }
    shell().prompts().messageBox(
        QStringLiteral("No Group is being edited, Please select (edit existing group) from the (groups) menu"));
}

// Returns true only when the group was removed; a number out of range or any answer but Yes
// changes nothing.
bool deleteAGroup(int32_t g) {
    if (g < 1 || g > ShowTables::groupSlots) return false;
    ShowTables& t = tables();
    if (shell().prompts().messageBox(QStringLiteral(" Are you sure you would like to delete the Group ") +
                                         t.groupNames[g - 1],
                                     msgBox::YesNo) != msgBox::Yes)
        return false;
    // Closes the gap by moving each later group down one slot: deleting group 2 of A, B, C, D
    // leaves A, C, D. Here i is the index of the slot moved from and i - 1 the one moved to, which
    // is why the loop stops before groupSlots.
    for (int i = g; i < ShowTables::groupSlots; ++i) {
        t.groupMembers[i - 1] = t.groupMembers[i];
        t.groupNames[i - 1] = t.groupNames[i];
    }
    // After the shift the last slot still holds a copy of the group that moved down, so it has to
    // be emptied.
    t.groupMembers[ShowTables::groupSlots - 1].clear();
    t.groupNames[ShowTables::groupSlots - 1].clear();
    rebuildGroupMenu();
    return true;
}

void renameAGroup(int32_t g) {
    if (g < 1 || g > ShowTables::groupSlots) return;
    ShowTables& t = tables();
    const QString name = shell().prompts().inputBox(QStringLiteral("Please Enter New Group Name"),
                                                    QStringLiteral("Enter New Group Name"), t.groupNames[g - 1]);
    if (!name.isEmpty()) t.groupNames[g - 1] = name;
}

// Entry 0 clears the fixture selection and leaves edit mode, but does nothing in delete mode. Any
// other entry either deletes its group or selects the group's fixtures.
void selectgroup_Click(int32_t index, bool shiftHeld) {
    Shell& s = shell();
    GroupModes& m = modes();
    if (index < 0 || index > ShowTables::groupSlots) return;
    if (index == 0) {
        if (m.deleteMode) return;
        m.editMode = false;
        s.patchSelection().selectFixtures({}, false);
        return;
    }
    if (m.deleteMode) {
        deleteAGroup(index);
        // Delete mode lasts for one click, whatever the answer to the question was.
        m.deleteMode = false;
        s.state.showChanged = true;
        return;
    }
    // Remembers the group that a later createGroup in edit mode overwrites.
    m.selectedGroup = index;
    // The members are walked from the last to the first; one that is not a
    // patched fixture ends the walk with the error, and the members walked
    // before it stay selected.
    const std::vector<int32_t> listed = members(tables().groupMembers[index - 1]);
    // walkedFrom ends as the index of the first member that is kept. With 50 fixtures and the
    // members 4, 99, 5, 6 the walk stops at 99 with walkedFrom 2, so 5 and 6 are selected and the
    // message names listed[1], which is 99.
    size_t walkedFrom = listed.size();
    while (walkedFrom > 0 && listed[walkedFrom - 1] >= 1 && listed[walkedFrom - 1] <= s.state.fixtureCount)
        --walkedFrom;
    const std::vector<int32_t> chosen(listed.begin() + std::ptrdiff_t(walkedFrom), listed.end());
    s.patchSelection().selectFixtures(chosen, shiftHeld);
    // The return below comes before the view change and the menu tick, so a group with a bad
    // member changes the selection only.
    if (listed.empty() || walkedFrom > 0) {
        const QString description = listed.empty()
                                        ? QStringLiteral("the group has no patched fixture")
                                        : QStringLiteral("fixture %1 is not patched").arg(listed[walkedFrom - 1]);
        s.prompts().messageBox(QStringLiteral("error, Please delete group and try operation again ") + description);
        return;
    }
    // The layout shows the view of the group's first member; a fixture
    // without a view stands in the first one.
    const int32_t first = chosen.front();
    QString view = first < s.state.fixtureView.size() ? s.state.fixtureView[first] : QString();
    if (view.isEmpty()) view = QStringLiteral("View 1");
    if (s.patchLayout().currentFixtureLayer() != view) s.patchLayout().changeFixtureLayer(view);
    checkGroupSelected(index);
    s.presetsPaletteWindow().refreshButtons();
}

// Takes fixture f out of each group and lowers the higher numbers by one, to match a numbering
// that closes up behind f. For f = 5 the text "3,5,8," becomes "3,7,". A group that held only f
// ends with an empty text, and its slot counts as free again.
void removeFixtureFromGroups(int32_t f) {
    ShowTables& t = tables();
    for (QString& text : t.groupMembers) {
        if (text.isEmpty()) continue;
        std::vector<int32_t> kept;
        for (const int32_t n : members(text))
            if (n != f) kept.push_back(n > f ? n - 1 : n);
        text = membersText(kept);
    }
}

} // namespace fixtureGroups
