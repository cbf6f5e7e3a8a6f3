/*
 * Looks up the effects service by type; the four narrow accessors return base-class references to
 * whatever effects() yields.
 */
#include "shell/services/effectsService.h"

#include "shell/shell.h"

EffectsService& Shell::effects() { return service<EffectsService>(); }
EffectsFxTool& Shell::effectsFxTool() { return effects(); }
EffectsStrobeAndFog& Shell::effectsStrobeAndFog() { return effects(); }
EffectsRgbChases& Shell::effectsRgbChases() { return effects(); }
EffectsMovementMacros& Shell::effectsMovementMacros() { return effects(); }
