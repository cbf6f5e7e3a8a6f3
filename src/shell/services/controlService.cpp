/*
 * Looks up, moves and deletes the shortcuts of buttons and pages, and forwards web remote, DMX
 * input and key calls to the services that handle them. A button's assignment is stored in both
 * directions: under the shortcut, the page entry names the button, and under the button, the page
 * entry holds the shortcut. The methods that move or delete assignments must keep both directions
 * in step.
 */
#include "shell/services/controlService.h"
#include "shell/services/dmxInputService.h"
#include "shell/services/webRemoteService.h"

#include "shell/assignmentFiles.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/shell.h"

ControlService& Shell::control() { return service<ControlService>(); }

using assignmentFiles::isKeyName;
using assignmentFiles::keyboardFile;
using assignmentFiles::midiFile;
using assignmentFiles::read;
using assignmentFiles::remove;
using assignmentFiles::write;

QString ControlService::getMyKeyboardShortcut(const QString& page, const QString& buttonName) {
    return assignmentFiles::getMyKeyboardShortcut(page, buttonName);
}

QString ControlService::getPageShortcut(const QString& page) {
    // A page's own shortcut is stored with the page name as both section and entry, so the name is
    // passed twice.
    return assignmentFiles::getMyKeyboardShortcut(page, page);
}

void ControlService::carryButtonShortcut(const QString& oldName, const QString& newName, const QString& shortcut,
                                         const QString& oldPage, const QString& newPage) {
    const QString k = shortcut.trimmed();
    // Returning here leaves the old assignment untouched, since nothing has been removed yet.
    if (k.isEmpty() || newName.isEmpty()) return;
    const QString file = isKeyName(k) ? keyboardFile() : midiFile();
    // Read before the removals below, which delete this entry; a missing trigger counts as "1".
    const QString trigger = miscGlobalFunctions::readIniValue(file, k, oldName + QStringLiteral("Trigger"),
                                                              QStringLiteral("1")).trimmed();
    // The old entries go before the new ones are written, so a move that keeps the same name and
    // page does not delete its own result.
    remove(file, oldName, oldPage);
    remove(file, k, oldPage);
    remove(file, k, oldName + QStringLiteral("Trigger"));
    write(file, k, newPage, newName);
    write(file, k, newName + QStringLiteral("Trigger"), trigger);
    write(file, newName, newPage, k);
    // The channel is the second comma-separated field: "60,2,127" gives "2", and a text without a
    // comma gives an empty channel.
    if (!isKeyName(k)) write(file, k, QStringLiteral("Channel"), k.section(QLatin1Char(','), 1, 1));
}

void ControlService::carryPageShortcut(const QString& oldPage, const QString& newPage, const QString& shortcut) {
    const QString k = shortcut.trimmed();
    if (k.isEmpty() || newPage.isEmpty()) return;
    const QString file = isKeyName(k) ? keyboardFile() : midiFile();
    remove(file, oldPage, oldPage);
    write(file, k, QStringLiteral("PageName"), newPage);
    write(file, newPage, newPage, k);
    if (!isKeyName(k)) write(file, k, QStringLiteral("Channel"), k.section(QLatin1Char(','), 1, 1));
}

void ControlService::deleteButtonAssignments(const QString& page, const QString& buttonName) {
    if (buttonName.isEmpty() || page.isEmpty()) return;
    // Both files are searched, as a button can have a key and a MIDI shortcut at once.
    for (const QString& file : {keyboardFile(), midiFile()}) {
        const QString k = read(file, buttonName, page);
        // The shortcut's page entry goes only if it still names this button; one that now names
        // another button stays.
        if (!k.isEmpty() && read(file, k, page) == buttonName) remove(file, k, page);
        if (!k.isEmpty()) remove(file, k, buttonName + QStringLiteral("Trigger"));
        // Removed last, because the shortcut is found through this entry.
        remove(file, buttonName, page);
    }
}

// The web remote is its own service; these reach it.
void ControlService::StartServer(int32_t& port) { shell().service<WebRemoteService>().StartServer(port); }
void ControlService::StopServer() { shell().service<WebRemoteService>().StopServer(); }
void ControlService::updateWebInterface() { shell().service<WebRemoteService>().updateWebInterface(); }
void ControlService::showDmxInput() { shell().service<DmxInputService>().showDmxInput(); }
void ControlService::mirrorButtonStateToWeb(const QString& index, const QString& tab, const QString& state) {
    shell().service<WebRemoteService>().mirrorButtonStateToWeb(index, tab, state);
}
QString ControlService::getIP() { return shell().service<WebRemoteService>().getIP(); }
int32_t ControlService::getPort() { return shell().service<WebRemoteService>().getPort(); }

// No keyboard triggers are assigned while external control is not built, so
// every key is one without assignment. The main window's key handling is the
// console's.
void ControlService::shortcutKeyDown(int keyCode, int shift) { shell().console().Keyshortcuts(keyCode, shift); }
void ControlService::shortcutKeyUp(int keyCode, int shift) { shell().console().keyshortcutsup(keyCode, shift); }
