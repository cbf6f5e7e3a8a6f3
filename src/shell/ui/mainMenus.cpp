// The main window's menu bar and the frame's toolbar commands.

#include "shell/ui/Main.h"
#include "shell/ui/mainCommands.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/workspace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
// addMenu() stores the command's number on the action under this name and updateMenuStates() reads
// it back.
const char* const commandProperty = "varnelCommand";

// Adds a menu's own entries, then calls itself for each submenu. All levels append to the same
// list, so one pass over it reaches every command however deep it sits.
void addMenu(QMenu* into, const mainCommands::Menu& m, std::vector<QAction*>& actions, Main* owner) {
    // Qt menus hide tooltips by default, and the reason a command is greyed out is shown as one.
    into->setToolTipsVisible(true);
    for (const auto& entry : m.entries) {
        QAction* a = into->addAction(wholeCaptions::asWritten(entry.caption));
        a->setProperty(commandProperty, static_cast<int>(entry.command));
        // The click comes long after the list from menus() is gone, so the lambda keeps a copy of
        // the command and not a reference to the entry.
        const auto command = entry.command;
        QObject::connect(a, &QAction::triggered, owner, [command] { mainCommands::run(command); });
        actions.push_back(a);
    }
    for (const auto& sub : m.submenus) addMenu(into->addMenu(wholeCaptions::asWritten(sub.title)), sub, actions, owner);
    QObject::connect(into, &QMenu::aboutToShow, owner, &Main::updateMenuStates);
}
} // namespace

void Main::buildMenus() {
    QMenu* file = nullptr;
    for (const auto& m : mainCommands::menus()) {
        QMenu* menu = menuBar()->addMenu(wholeCaptions::asWritten(m.title));
        addMenu(menu, m, commandActions, this);
        if (m.title == QLatin1String("File")) file = menu;
    }
    if (!file) return;
    // The arrangement of the windows, the About box and the list of loaded
    // playbacks (rebuilt each time the menu opens) end the file menu.
    file->addSeparator();
    file->addAction(QStringLiteral("Save Workspace"), this, [] { workspace::saveWorkspace(); });
    file->addAction(QStringLiteral("Load Workspace"), this, [] { workspace::loadWorkspace(); });
    file->addAction(QStringLiteral("Credits"), this, [] { shell().mainWindowFrame().showAbout(); });
    QMenu* loaded = file->addMenu(QStringLiteral("Loaded Playbacks"));
    // Filled when the file menu opens, so the submenu is up to date before the pointer reaches it.
    connect(file, &QMenu::aboutToShow, loaded, [loaded] { windowMenuUi::fillLoadedPlaybacksMenu(loaded); });
    // A chosen entry brings its playback's window forward.
    connect(loaded, &QMenu::triggered, this,
            [](QAction* a) { shell().playbackViews().showPlayback(a->data().toInt()); });
}

void Main::updateMenuStates() {
    for (QAction* a : commandActions) {
        const auto command = static_cast<mainCommands::Command>(a->property(commandProperty).toInt());
        const QString reason = mainCommands::unavailableReason(command);
        a->setEnabled(reason.isEmpty());
        a->setToolTip(reason.isEmpty() ? wholeCaptions::shownText(a->text()) : reason);
    }
}

// Compares the caption as shown, and returns null when none matches. Only command entries are
// searched, so "Credits" or "Save Workspace" is not found.
QAction* Main::menuEntry(const QString& caption) const {
    for (QAction* a : commandActions)
        if (wholeCaptions::shownText(a->text()) == caption) return a;
    return nullptr;
}

void Main::showEvent(QShowEvent* event) {
    updateMenuStates();
    QMainWindow::showEvent(event);
}

void Main::Toolbar1_ButtonClick(int index) {
    // Buttons without a command, and numbers outside the toolbar, do nothing.
    if (const auto command = mainCommands::toolbarCommand(index)) mainCommands::run(*command);
}
