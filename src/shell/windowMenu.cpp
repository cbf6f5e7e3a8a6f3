/*
 * Passes the main window's commands on to the services that own the windows. There are two ways
 * in: the command functions, and a fixed table that finds an opener by window name for a workspace
 * being loaded. Some commands also keep their window on top or record it as opened, and they do so
 * after the service call, so a call that throws leaves no record. Apart from the constant table
 * nothing is stored here.
 */
#include "shell/windowMenu.h"

#include "platform/prompts.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/services/profilesService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/visualizerService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <exception>

namespace windowMenu {

namespace {
// Only "True" is written here; no command in this group takes the record back.
void opened(const settingsKeys::Key& key) { settingsKeys::write(key, QStringLiteral("True")); }
// The window a command opened stands above the others from then on.
void onTop(const char* windowName) { shell().mainWindowFrame().keepWindowOnTop(QString::fromLatin1(windowName)); }
} // namespace

void pellamVisualizer_Click() {
    // Unloading comes first, so a repeated call starts from an unloaded visualizer.
    shell().visualizer().unloadVisualizer();
    shell().visualizer().showVisualizer();
}

void showAudioTrigger() {
    shell().audio().showAudioTrigger();
    opened(settingsKeys::windowsAudioTrigger);
}

void showPlaybackFaders() {
    shell().mastersPlaybackFaders().showPlaybackFaders();
    onTop("Submaster");
    opened(settingsKeys::windowsSubMaster);
}

void showDmxInput() { shell().control().showDmxInput(); }

void showFogControl() {
    shell().effectsStrobeAndFog().showFogControl();
    opened(settingsKeys::windowsFogControl);
}

void showPalettes() {
    shell().presetsPaletteWindow().showPalettes();
    onTop("frmPalettes");
    opened(settingsKeys::windowsPalettes);
}

void clkPatchList_Click() { shell().patchWindowCommands().showPatchList(); }
void clkRGBEditor_Click() { shell().effectsRgbChases().showRgbEditor(); }
void showSequenceWizard() { shell().shortcutsWizards().showSequenceWizard(); }

void clkShowPresetData_Click() {
    // The window is shown only when the grid update succeeds; the table's frmShowPresetData entry
    // shows it without that update.
    if (shell().presetsPaletteWindow().updateGridData(false)) shell().presetsPaletteWindow().showPresetData();
}

void clkViewBrumalPixel_Click() { shell().matrix().showBrumalMatrix(); }
void clkViewDmxOutWindow_Click() { shell().output().showOutputMonitor(); }

void clkViewStrobeSettings_Click() {
    // Both the layout window's position and the showing itself may throw; either way the operator
    // gets a message and the command ends normally.
    try {
        const auto [top, left] = shell().patchLayout().layoutWindowTopLeft();
        shell().effectsStrobeAndFog().showStrobeSettings(top, left);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral(" Error in view Strobe Settings: ") + QString::fromLocal8Bit(e.what()),
                                     msgBox::OKOnly);
    }
}

void dmxChannelConfigurationClick_Click() { shell().patchWindowCommands().showPatchWindow(false); }

void Fixture_Editor_Click() {
    // The visualizer is unloaded before the editor opens; the table's Light_Editor entry opens the
    // editor without doing so.
    shell().visualizer().unloadVisualizer();
    shell().profiles().showProfileEditor();
}

void showFixtureList() {
    shell().patchLayout().showFixtureList();
    onTop("FixtureList");
    opened(settingsKeys::windowsFixtureList);
}

void lblMaster_Click() {
    shell().mastersLevels().showGrandMaster();
    onTop("MasterFader");
}
void mediaplayermain_Click() { shell().scheduler().showMediaPlayer(); }
void clkTimeLineEditor_Click() { shell().scheduler().showTimeLine(); }

void showMasterShortcuts() {
    shell().shortcutsPages().showMasterShortcuts();
    onTop("Shortcuts");
    opened(settingsKeys::windowsShortcuts);
}

void schedulerclick_Click(int screenWidthTwips, int screenHeightTwips, int shortcutsBottomTwips, int mainLeftTwips) {
    // The service takes the position first and the size after it, the reverse of this function's
    // parameters. A screen of 15360 by 11520 twips gives 15260 and, with the fraction of 2649.6
    // cut off, 2649.
    shell().scheduler().showScheduler(shortcutsBottomTwips, mainLeftTwips, screenWidthTwips - 100,
                                      int(screenHeightTwips * 0.23));
}

void shapegenmenu_Click() { shell().effectsFxTool().showShapeGenerator(); }
void clkChangeTextBackColor_Click() { shell().patchLayout().changeTextBackColor(); }

// Names here must equal the windows' object names, since a workspace is saved and looked up by
// those. The six windows whose commands write a settings key have entries that call the service
// directly, so opening them through the table writes no key and does not put them on top. The
// openers are plain function pointers, so a lambda added here cannot capture anything.
const std::vector<ToolWindow>& toolWindows() {
    static const std::vector<ToolWindow> table = {
        {"pellamVisualizerForm", &pellamVisualizer_Click},
        {"BeatDetect", [] { shell().audio().showAudioTrigger(); }},
        {"Submaster", [] { shell().mastersPlaybackFaders().showPlaybackFaders(); }},
        {"frmDmxInput", &showDmxInput},
        {"frmFogControl", [] { shell().effectsStrobeAndFog().showFogControl(); }},
        {"frmPalettes", [] { shell().presetsPaletteWindow().showPalettes(); }},
        {"frmPatchDetails", &clkPatchList_Click},
        {"frmRGBEditor", &clkRGBEditor_Click},
        {"frmSequenceWizard", &showSequenceWizard},
        {"frmShowPresetData", [] { shell().presetsPaletteWindow().showPresetData(); }},
        {"frmBrumalMatrix", &clkViewBrumalPixel_Click},
        {"frmDmxOutDisplay", &clkViewDmxOutWindow_Click},
        {"frmEditStrobeChannels", &clkViewStrobeSettings_Click},
        {"NewWhat", &dmxChannelConfigurationClick_Click},
        {"Light_Editor", [] { shell().profiles().showProfileEditor(); }},
        {"FixtureList", [] { shell().patchLayout().showFixtureList(); }},
        {"MasterFader", &lblMaster_Click},
        {"frmMediaPlayer", &mediaplayermain_Click},
        {"Shortcuts", [] { shell().shortcutsPages().showMasterShortcuts(); }},
        {"ShapeGeneratorWin", &shapegenmenu_Click},
        {"fixture", [] { shell().patchLayout().showLayoutWindow(); }},
        {"frmStrobe", [] { shell().effectsStrobeAndFog().showStrobe(); }},
    };
    return table;
}

// The match is exact, capitals included: "fixture" and "FixtureList" are separate entries and
// "Fixture" finds none. The pointer returned stays valid because the table is built once, on first
// use, and never changed; null means the name is not listed.
const ToolWindow* findToolWindow(const QString& name) {
    for (const ToolWindow& w : toolWindows())
        if (name == QLatin1String(w.name)) return &w;
    return nullptr;
}

} // namespace windowMenu
