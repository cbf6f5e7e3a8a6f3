/*
 * Starts the console's subsystems, one function each, and hooks them into the shell they are
 * handed. An engine is built through the shell's engine call, a plain service is provided as an
 * owned object, and the rest is left to the subsystem's own register or attach function. Where a
 * function builds an engine and also attaches windows, the engine comes first, since the windows
 * attach to it. No state is kept here, and the order of the functions is not a start order: the
 * caller picks that.
 */
#include "app/wiring.h"

#include "audio/audioEngine.h"
#include "audio/ui/BeatDetect.h"
#include "console/console.h"
#include "console/ui/consoleMainWindowService.h"
#include "control/ui/controlWindows.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "effects/effectsEngine.h"
#include "masters/ui/mastersConsole.h"
#include "matrix/ui/matrixWindows.h"
#include "effects/ui/frmFogControl.h"
#include "effects/ui/frmRGBEditor.h"
#include "effects/ui/frmStrobe.h"
#include "effects/ui/dialogFileShapes.h"
#include "effects/ui/ShapeGeneratorWin.h"
#include "output/ui/outputWindows.h"
#include "profiles/ui/profilesServiceImpl.h"
#include "output/DmxOutput.h"
#include "patch/ui/layoutWindowService.h"
#include "patch/ui/patchWindowService.h"
#include "playback/playbackFrame.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/paletteProgrammer.h"
#include "scheduler/eventEngine.h"
#include "scheduler/ui/Scheduler.h"
#include "shell/shell.h"
#include "profiles/ui/profilesServiceImpl.h"
#include "shell/ui/shellMainWindowService.h"
#include "shell/ui/shellSupportService.h"
#include "shortcuts/ui/shortcutsServiceImpl.h"
#include "support/ui/supportServiceImpl.h"
#include "show/ui/showWindows.h"
#include "visualizer/ui/visualizerServiceImpl.h"

namespace wiring {

// Both services pass to the shell as unique_ptr, so it owns them from here on.
void startShell(Shell& s) {
    s.provide<MainWindowService>(std::make_unique<ShellMainWindowService>());
    s.provide<SupportService>(std::make_unique<ShellSupportService>());
}

void startOutput(Shell& s) {
    s.engine<DmxOutput>();
    attachOutputWindows(s);
}

void startPlayback(Shell& s) { s.engine<PlaybackFrame>(); }

void startEffects(Shell& s) {
    s.engine<EffectsEngine>();
    attachFogWindow(s);
    attachShapeBrowser(s);
    attachShapeTool(s);
    attachRgbEditor(s);
    attachStrobeWindow(s);
}

void startProfiles(Shell& s) { registerProfiles(s); }

void startShow(Shell& s) { s.provide<ShowService>(std::make_unique<ShowWindows>()); }

void startLayout(Shell& s) { startLayoutWindows(s); }

void startShortcuts(Shell& s) { registerShortcuts(s); }

void startPatch(Shell& s) { registerPatchWindows(s); }
void startMasters(Shell& s) { registerMasters(s); }
void startAudio(Shell& s) {
    // The AudioEngine constructor lends itself to the shell as the AudioService, so no provide
    // call is needed; the trigger window can only be attached once this engine exists.
    s.engine<AudioEngine>();
    attachAudioTriggerWindow(s);
}

void startMatrix(Shell& s) { registerMatrix(s); }

void startScheduler(Shell& s) {
    s.engine<EventEngine>();
    attachSchedulerWindows(s);
}
void startSupport(Shell& s) { registerSupport(s); }

void startConsole(Shell& s) {
    s.engine<Console>();
    attachConsoleBand(s);
}
void startPresets(Shell& s) { registerPresets(s); }
void startProgrammer(Shell& s) { attachLiveControls(s); }

void startVisualizer(Shell& s) { registerVisualizer(s); }
void startControl(Shell& s) {
    registerControl(s);
    registerMidiControl(s);
}

} // namespace wiring
