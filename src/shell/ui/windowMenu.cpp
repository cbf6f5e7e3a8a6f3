/*
 * Fills menus the caller passes in, tying each command entry to a plain function that runs when
 * the entry is triggered. Most entries go straight to a handler in windowMenu or workspace; the
 * scheduler entry goes through openScheduler, which first works out where the window belongs. The
 * fill functions append and do not clear, except the one for loaded playbacks, which starts from
 * an empty menu at each call. No state is kept here: the shell and the loaded windows are asked at
 * the moment of use.
 */
#include "shell/ui/windowMenu.h"

#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/workspace.h"
#include "shell/windowMenu.h"
#include "shell/ui/twips.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace windowMenuUi {

namespace {

// The menu owns the action and is also the connection's context, so both go when the menu is
// destroyed. The lambda drops the checked flag that triggered carries. Since command is a bare
// function pointer, an entry can hold no state of its own.
void add(QMenu* menu, const QString& caption, const QString& name, void (*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
}

} // namespace

void openScheduler() {
    // Playback mode first: the pages it brings up are what the scheduler
    // opens under, at its first opening as at every other.
    shell().mastersTopBar().cmdPlaybackMode_Click();
    // This size serves only when there is no primary screen. Otherwise the whole screen's geometry
    // is taken, parts reserved by panels included.
    QRect screen(0, 0, 1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    const Main* main = loadedForm<Main>();
    // Under the shortcut pages when they are open, else under the main window.
    const QWidget* pages = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmSequenceShortcuts"));
    // A hidden window still has a geometry, so without this test the scheduler would be placed
    // under pages nobody sees.
    if (pages && !pages->isVisible()) pages = nullptr;
    const QWidget* above = pages ? pages : main;
    // QRect::bottom() is the last row inside the frame, hence the + 1: a frame at y 0 and 120
    // pixels high has its bottom at 119, and the scheduler starts at 120. With neither window
    // there, it starts at 0.
    const int below = above ? (above->frameGeometry().bottom() + 1) * twips::perPixel : 0;
    // The left edge follows the main window even when the top was taken from the pages. Pixels
    // become twips in each argument.
    windowMenu::schedulerclick_Click(screen.width() * twips::perPixel, screen.height() * twips::perPixel, below,
                                     main ? main->x() * twips::perPixel : 0);
}

// Call it once for a given menu: a second call would add every entry again and connect a second
// rebuild.
void fillWindowMenu(QMenu* menu) {
    menu->setObjectName(QStringLiteral("Prefrences"));
    QMenu* dmxView = menu->addMenu(QStringLiteral("Dmx View"));
    dmxView->setObjectName(QStringLiteral("clkDMXView"));
    add(dmxView, QStringLiteral("Dmx Output Window"), QStringLiteral("clkViewDmxOutWindow"),
        &windowMenu::clkViewDmxOutWindow_Click);
    add(dmxView, QStringLiteral("DMX Channel Configuration"), QStringLiteral("dmxChannelConfigurationClick"),
        &windowMenu::dmxChannelConfigurationClick_Click);
    add(dmxView, QStringLiteral("Patch List"), QStringLiteral("clkPatchList"), &windowMenu::clkPatchList_Click);
    QMenu* rgb = menu->addMenu(QStringLiteral("RGB and Matrix"));
    rgb->setObjectName(QStringLiteral("clkRGBMatrix"));
    add(rgb, QStringLiteral("L.E.D. / RGB Editor"), QStringLiteral("clkRGBEditor"), &windowMenu::clkRGBEditor_Click);
    add(rgb, QStringLiteral("Brumal Matrix "), QStringLiteral("clkViewBrumalPixel"),
        &windowMenu::clkViewBrumalPixel_Click);
    QMenu* tools = menu->addMenu(QStringLiteral("Advanced Tools"));
    tools->setObjectName(QStringLiteral("clkAdvancedTools"));
    add(tools, QStringLiteral("Advanced FX Tool"), QStringLiteral("shapegenmenu"), &windowMenu::shapegenmenu_Click);
    // The handler behind this entry takes a size and a position, which add cannot pass, so
    // openScheduler stands between them.
    add(tools, QStringLiteral("TimeLine Button Scheduler"), QStringLiteral("schedulerclick"), &openScheduler);
    add(tools, QStringLiteral("TimeLine Editor"), QStringLiteral("clkTimeLineEditor"), &windowMenu::clkTimeLineEditor_Click);

    // The windows of the frame's toolbar, for the keyboard and the menu bar.
    QMenu* windowsMenu = menu->addMenu(QStringLiteral("Windows"));
    windowsMenu->setObjectName(QStringLiteral("clkWindows"));
    add(windowsMenu, QStringLiteral("Fixture Profile Editor"), QStringLiteral("Fixture_Editor"),
        &windowMenu::Fixture_Editor_Click);
    add(windowsMenu, QStringLiteral("Fixture List"), QStringLiteral("showFixtureList"), &windowMenu::showFixtureList);
    add(windowsMenu, QStringLiteral("Palettes"), QStringLiteral("showPalettes"), &windowMenu::showPalettes);
    add(windowsMenu, QStringLiteral("MASTER Shortcuts"), QStringLiteral("showMasterShortcuts"),
        &windowMenu::showMasterShortcuts);
    add(windowsMenu, QStringLiteral("Playback Faders"), QStringLiteral("showPlaybackFaders"),
        &windowMenu::showPlaybackFaders);
    add(windowsMenu, QStringLiteral("Fog Control"), QStringLiteral("showFogControl"), &windowMenu::showFogControl);
    add(windowsMenu, QStringLiteral("DMX Input"), QStringLiteral("showDmxInput"), &windowMenu::showDmxInput);
    add(windowsMenu, QStringLiteral("Media Player"), QStringLiteral("mediaplayermain"),
        &windowMenu::mediaplayermain_Click);
    add(windowsMenu, QStringLiteral("Audio Trigger"), QStringLiteral("showAudioTrigger"),
        &windowMenu::showAudioTrigger);
    add(windowsMenu, QStringLiteral("3D Viewer"), QStringLiteral("pellamVisualizer"),
        &windowMenu::pellamVisualizer_Click);
    add(windowsMenu, QStringLiteral("Sequence Wizard"), QStringLiteral("showSequenceWizard"),
        &windowMenu::showSequenceWizard);
    add(windowsMenu, QStringLiteral("Master"), QStringLiteral("lblMaster"), &windowMenu::lblMaster_Click);

    menu->addSeparator();
    add(menu, QStringLiteral("Save Workspace"), QStringLiteral("saveWorkspace"), &workspace::saveWorkspace);
    add(menu, QStringLiteral("Load Workspace"), QStringLiteral("loadWorkspace"), &workspace::loadWorkspace);
    // The lambda captures nothing, which lets it convert to the function pointer add expects. The
    // shell is looked up at the click, not when the menu is built.
    add(menu, QStringLiteral("Credits"), QStringLiteral("clkAbout"), [] { shell().mainWindowFrame().showAbout(); });

    QMenu* loaded = menu->addMenu(QStringLiteral("Loaded Playbacks"));
    loaded->setObjectName(QStringLiteral("clkShowthePlayback"));
    // Opening the menu first rebuilds the list of loaded playbacks.
    QObject::connect(menu, &QMenu::aboutToShow, loaded, [loaded] { fillLoadedPlaybacksMenu(loaded); });
    // The rebuild hangs on the parent menu's opening because an empty list is disabled and could
    // not be opened to refresh itself. This first call gives it the right state from the start.
    fillLoadedPlaybacksMenu(loaded);
}

// Clearing deletes the actions the menu owns, so a pointer to an entry must not be kept across a
// rebuild.
void fillLoadedPlaybacksMenu(QMenu* menu) {
    menu->clear();
    for (const auto& [number, caption] : shell().playbackViews().visiblePlaybackCaptions()) {
        QAction* action = menu->addAction(caption);
        action->setData(number);
    }
    // Set at each fill, so a list greyed out with no playbacks becomes usable again once one is
    // visible.
    menu->setEnabled(!menu->isEmpty());
}

void fillEditFixtureMenu(QMenu* menu) {
    add(menu, QStringLiteral("Strobe Settings"), QStringLiteral("clkViewStrobeSettings"),
        &windowMenu::clkViewStrobeSettings_Click);
    add(menu, QStringLiteral("Change Text BackColor"), QStringLiteral("clkChangeTextBackColor"),
        &windowMenu::clkChangeTextBackColor_Click);
}

void fillEditMenu(QMenu* menu) {
    add(menu, QStringLiteral("Show Embeded Preset Data"), QStringLiteral("clkShowPresetData"),
        &windowMenu::clkShowPresetData_Click);
}

} // namespace windowMenuUi
