/*
 * Gives Shell its accessors for the shortcut service and supplies the empty default bodies of six
 * page calls. The narrow accessors convert the result of shortcuts() to a base class, so they
 * reach the same object whichever concern a caller holds.
 */
#include "shell/services/shortcutsService.h"

#include "shell/shell.h"

ShortcutsService& Shell::shortcuts() { return service<ShortcutsService>(); }
ShortcutsPages& Shell::shortcutsPages() { return shortcuts(); }
ShortcutsPresses& Shell::shortcutsPresses() { return shortcuts(); }
ShortcutsPlaybackEvents& Shell::shortcutsPlaybackEvents() { return shortcuts(); }
ShortcutsGroups& Shell::shortcutsGroups() { return shortcuts(); }
ShortcutsMultis& Shell::shortcutsMultis() { return shortcuts(); }
ShortcutsWizards& Shell::shortcutsWizards() { return shortcuts(); }

void ShortcutsPages::moveSequenceData(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ShortcutsPages::deleteAllPages() {}
void ShortcutsPages::checkForDrive() {}
void ShortcutsPages::showShortcutPages() {}
void ShortcutsPages::showMasterShortcuts() {}
void ShortcutsPages::showKeyList() {}
