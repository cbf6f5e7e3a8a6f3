#include "shell/ui/shellSupportService.h"

#include "shell/ui/programWindows.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"

#include <typeindex>
#include <typeinfo>

void ShellSupportService::showLoadingText(const QString& text) { form<frmSplash>().setStage(text); }

void ShellSupportService::unloadSplash() {
    if (loadedForm<frmSplash>()) unloadForm<frmSplash>();
}

void ShellSupportService::unloadShowPresetData() {
    // The window is the presets subsystem's: found by its name, so the shell
    // needs none of its headers.
    if (QWidget* w = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmShowPresetData")))
        windows().unloadForm(std::type_index(typeid(*w)));
}
