/*
 * Builds a pop-up menu from the group entries and hands the chosen entry's number to the shell's
 * patch group service. The same popup serves as the group chooser for the edit and delete commands
 * that are added to other windows' menus.
 */
#include "patch/ui/groupMenu.h"

#include "patch/fixtureGroups.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

namespace groupMenu {

void popup(QWidget* parent, const QPoint& at) {
    QMenu menu(QStringLiteral("Groups"), parent);
    menu.setObjectName(QStringLiteral("groupselect"));
    QAction* none = menu.addAction(QStringLiteral("Deselect All Groups "));
    // Group number 0 stands for no group; the choice travels as the action's data, so captions can
    // change freely.
    none->setData(0);
    const int32_t ticked = fixtureGroups::modes().tickedGroup;
    for (const auto& [group, name] : fixtureGroups::menuEntries()) {
        QAction* a = menu.addAction(wholeCaptions::asWritten(name));
        a->setData(group);
        a->setCheckable(true);
        a->setChecked(group == ticked);
    }
    QAction* chosen = menu.exec(at);
    // exec blocks until the menu closes and gives null when it was dismissed.
    if (!chosen) return;
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    shell().patchGroups().selectGroup(chosen->data().toInt(), shift);
}

void addCommands(QMenu* menu, QWidget* owner, const QString& createCaption) {
    menu->addAction(createCaption, owner, [] { shell().patchGroups().createGroup(); });
    menu->addAction(QStringLiteral("Edit Existing Group"), owner, [owner] {
        // The group chosen is selected; the edit mode starts once the menu
        // has closed, whatever was chosen.
        popup(owner, QCursor::pos());
        shell().patchGroups().editExistingGroup();
    });
    menu->addAction(QStringLiteral("Delete Group"), owner, [owner] {
        // Delete mode is on before the menu opens, so it is already set when the chosen entry
        // reaches selectGroup.
        shell().patchGroups().deleteGroup();
        popup(owner, QCursor::pos());
    });
    menu->addAction(QStringLiteral("Save Changes to Group"), owner, [] { shell().patchGroups().saveChangesToGroup(); });
}

} // namespace groupMenu
