/*
 * Keeps the user mode and the lock code in step between the settings, the fields here and the
 * controls of the windows. The constructor reads both values, applyUserMode then sets the controls
 * from them, and changeMode and changePassword write to the settings and the fields alike, so a
 * change counts at once and at the next start.
 */
#include "shell/userModes.h"

#include "platform/prompts.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

UserModes::UserModes()
    : userMode(settingsKeys::read(settingsKeys::currentMode)), passWord(settingsKeys::read(settingsKeys::theThing)) {}

// True switches the controls on and false switches them off, in the four places that have them.
void disableSaveMenu(bool enable) {
    Shell& s = shell();
    s.mainWindowProgramming().setProgrammingControlsEnabled(enable);
    s.mastersTopBar().setProgrammingControlsEnabled(enable);
    s.shortcutsPages().setProgrammingControlsEnabled(enable);
    s.presetsPaletteWindow().setProgrammingControlsEnabled(enable);
}

void UserModes::applyUserMode() {
    if (userMode == userOnly) {
        disableSaveMenu(false);
    } else if (userMode == playbackOnly) {
        disableSaveMenu(false);
        shell().mastersTopBar().setProgramingModeEnabled(false);
    } else {
        // Taken for the programmer mode and for a stored text that matches neither of the other
        // two.
        disableSaveMenu(true);
    }
}

bool UserModes::changeMode(const QString& chosen) {
    // The box starts empty: a pre-filled code would unlock the console for
    // anyone who presses OK.
    const QString answer = shell().prompts().inputBox(QStringLiteral("Please Enter Password"), QStringLiteral("Password"));
    // The comparison is exact, capitals included, and a refused code leaves settings, fields and
    // controls as they were.
    if (answer != passWord) {
        shell().prompts().messageBox(QStringLiteral("Password Incorrect, Please try again"));
        return false;
    }
    settingsKeys::write(settingsKeys::currentMode, chosen);
    settingsKeys::write(settingsKeys::theThing, answer);
    userMode = chosen;
    MastersTopBar& top = shell().mastersTopBar();
    if (chosen == userOnly) {
        disableSaveMenu(false);
        // Playback Only switches this off, so both other modes have to switch it on again.
        top.setProgramingModeEnabled(true);
    } else if (chosen == programmerUser) {
        disableSaveMenu(true);
        top.setProgramingModeEnabled(true);
    } else if (chosen == playbackOnly) {
        disableSaveMenu(false);
        top.cmdPlaybackMode_Click();
        top.setProgramingModeEnabled(false);
    }
    return true;
}

// Each of the three answers can end the change early; field and setting are written only after the
// last check.
bool UserModes::changePassword() {
    Prompts& p = shell().prompts();
    if (p.inputBox(QStringLiteral("Please enter current Password")) != passWord) return false;
    const QString fresh = p.inputBox(QStringLiteral("Please enter the new Password"));
    // A cancelled box answers the empty text; an empty code would open the
    // lock to a cancelled prompt, so it ends the change.
    if (fresh.isEmpty()) return false;
    const QString confirmed = p.inputBox(QStringLiteral("Please confirm the new Password"));
    if (confirmed != fresh) return false;
    passWord = fresh;
    settingsKeys::write(settingsKeys::theThing, fresh);
    return true;
}
