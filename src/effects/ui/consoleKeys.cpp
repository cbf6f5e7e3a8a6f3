/*
 * Translates Qt key events into key codes and shift states for the console's handlers.
 */
#include "effects/ui/consoleKeys.h"

#include "platform/ui/keyCodes.h"
#include "shell/services/consoleService.h"
#include "shell/shell.h"

#include <QKeyEvent>

bool consoleKeys::pass(const QKeyEvent& key) {
    // A held key thus reaches the console as one press and one release.
    if (key.isAutoRepeat()) return false;
    const int code = keyCodes::keyCode(key);
    if (!code) return false;
    if (key.type() == QEvent::KeyPress) shell().console().Keyshortcuts(code, keyCodes::shiftState(key));
    else if (key.type() == QEvent::KeyRelease) shell().console().keyshortcutsup(code, keyCodes::shiftState(key));
    else return false;
    // Means handed over, not that the console acted on it.
    return true;
}
