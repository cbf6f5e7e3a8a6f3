/*
 * Finds the main window service by type; its three narrow accessors upcast that result, which
 * needs the complete class included here.
 */
#include "shell/services/mainWindowService.h"

#include "shell/shell.h"

MainWindowService& Shell::mainWindow() { return service<MainWindowService>(); }
MainWindowFrame& Shell::mainWindowFrame() { return mainWindow(); }
MainWindowDisplays& Shell::mainWindowDisplays() { return mainWindow(); }
MainWindowProgramming& Shell::mainWindowProgramming() { return mainWindow(); }
