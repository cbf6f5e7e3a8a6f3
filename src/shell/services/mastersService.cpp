/*
 * Resolves the masters service by type; each narrow accessor goes through masters(), so all four
 * concerns follow the same lookup.
 */
#include "shell/services/mastersService.h"

#include "shell/shell.h"

MastersService& Shell::masters() { return service<MastersService>(); }
MastersLevels& Shell::mastersLevels() { return masters(); }
MastersTopBar& Shell::mastersTopBar() { return masters(); }
MastersPageSubmasters& Shell::mastersPageSubmasters() { return masters(); }
MastersPlaybackFaders& Shell::mastersPlaybackFaders() { return masters(); }
