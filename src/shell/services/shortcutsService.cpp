#include "shell/services/shortcutsService.h"

#include "shell/shell.h"

ShortcutsService& Shell::shortcuts() { return service<ShortcutsService>(); }

void ShortcutsPages::moveSequenceData(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ShortcutsPages::deleteAllPages() {}
void ShortcutsPages::checkForDrive() {}
void ShortcutsPages::showShortcutPages() {}
void ShortcutsPages::showMasterShortcuts() {}
void ShortcutsPages::showKeyList() {}
