/*
 * Answers what the shell asks of its main window by handing each request to the part that does the
 * work: the window itself, the patch and support services, or the user modes. The caption, the
 * blackout display and the one-console question look for a loaded Main and go without effect, or
 * answer false, when there is none. Closing and toolbar clicks take the window through
 * form<Main>() with no such check.
 */
#include "shell/ui/shellMainWindowService.h"

#include "platform/prompts.h"
#include "platform/ui/qtPrompts.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/Main.h"
#include "shell/ui/programWindows.h"
#include "shell/ui/mainCommands.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/userModes.h"

bool ShellMainWindowService::oneConsole() {
    const Main* main = loadedForm<Main>();
    return main && main->oneConsole;
}

void ShellMainWindowService::setMainCaption(const QString& caption) {
    if (Main* main = loadedForm<Main>()) main->setWindowTitle(caption);
}

// The confirmation window "Playback n", as the toolbar's button opens it:
// its OK clears the playback, hides it and makes playback 1 current.
void ShellMainWindowService::clearsequence_Click() { shell().support().confirmClearSequence(); }
void ShellMainWindowService::showAbout() {
    // Above the stay-on-top tool windows too, as a question stands.
    showAboveEveryWindow(form<About>());
}

bool ShellMainWindowService::closeProgram(const QString& startNew) { return form<Main>().closeProgram(startNew); }
// An index that stands for no toolbar command counts as unavailable; for the others an empty
// reason means that nothing bars the command.
bool ShellMainWindowService::toolbarButtonAvailable(int32_t index) {
    const auto command = mainCommands::toolbarCommand(index);
    return command && mainCommands::unavailableReason(*command).isEmpty();
}

void ShellMainWindowService::toolbarButtonClick(int32_t index) { form<Main>().Toolbar1_ButtonClick(index); }

void ShellMainWindowService::removeSelectedFixtures() { shell().patchWindowCommands().removeSelectedFixtures(); }

void ShellMainWindowService::removeMatrix(const QString& matrixName) { shell().patchWindowCommands().removeMatrix(matrixName); }

QString ShellMainWindowService::userMode() { return shell().engine<UserModes>().userMode; }

void ShellMainWindowService::showGrandBlackout(bool on) {
    if (Main* main = loadedForm<Main>()) main->showGrandBlackout(on);
}

// The mode is stored first because applyUserMode() takes no argument; called before the assignment
// it would run while the former mode is still recorded.
void ShellMainWindowService::applyUserMode(const QString& mode) {
    UserModes& modes = shell().engine<UserModes>();
    modes.userMode = mode;
    modes.applyUserMode();
}

// An index outside the list and an empty name both give no value, so a caller needs one test: with
// eight names, index 7 gives the last and index 8 nothing.
std::optional<QString> ShellMainWindowService::playbackNames(int32_t index) {
    const QStringList& names = shell().state.tables.playbackNames;
    if (index < 0 || index >= names.size() || names[index].isEmpty()) return std::nullopt;
    return names[index];
}

void ShellMainWindowService::keepWindowOnTop(const QString& windowName) {
    if (QWidget* window = miscGlobalFunctions::topLevelWindow(windowName)) Formontop::setFormOnTop(window, -1);
}
