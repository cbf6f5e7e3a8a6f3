/*
 * Hands out the patch service whole or as one of its narrow bases, and answers the icon queries
 * from the fixture names when no layout overrides them.
 */
#include "shell/services/patchService.h"

#include "shell/shell.h"

PatchService& Shell::patch() { return service<PatchService>(); }
PatchLayout& Shell::patchLayout() { return patch(); }
PatchSelection& Shell::patchSelection() { return patch(); }
PatchWindowCommands& Shell::patchWindowCommands() { return patch(); }
PatchGroups& Shell::patchGroups() { return patch(); }

// Without a layout window a fixture's icon would carry the fixture's name.
QString PatchLayout::fixtureIconName(int32_t fixtureNumber) {
    const auto& names = shell().state.fixtureName;
    // Index 0 is no fixture: with five entries, 1 to 4 pass, 0 and 5 give an empty name.
    if (fixtureNumber < 1 || fixtureNumber >= names.size()) return {};
    return names[fixtureNumber];
}

bool PatchLayout::hasFixtureIcon(int32_t fixtureNumber) {
    return fixtureNumber >= 1 && fixtureNumber < shell().state.fixtureName.size();
}
