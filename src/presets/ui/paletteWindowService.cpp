/*
 * Forwards requests from the rest of the program to the palette window, the add preset window and
 * the preset data window. Most palette calls go through loadedWindow() and do nothing, or return
 * an empty or false result, when that window is not loaded. Calls that use form() work on a window
 * even if none was loaded before. The service itself remembers the requested palette height, so a
 * height that arrives early is applied at the first show.
 */
#include "presets/ui/paletteWindowService.h"

#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/frmShowPresetData.h"
#include "shell/shell.h"
#include "shell/ui/firstPaint.h"
#include "shell/ui/windowRegistry.h"

frmPalettes* PaletteWindowService::loadedWindow() { return loadedForm<frmPalettes>(); }

void PaletteWindowService::showPalettes() {
    // Must be read before form() is called, since afterwards a window is loaded and the first-time
    // steps would be skipped.
    const bool first = loadedWindow() == nullptr;
    frmPalettes& w = form<frmPalettes>();
    if (first) w.placeBelowTopBar();
    firstPaint::show(&w);
    // Made after the top bar placed the windows: it takes that place now,
    // once shown (the height asked for includes the frame).
    if (first && placedHeight > 0) w.changeTODualView(placedHeight);
    w.raise();
    // Opens the Color page on the first show; later shows leave the page as it was.
    if (first) w.cmdColor_Click();
}

void PaletteWindowService::showPaletteWindow(bool visible) {
    if (visible) {
        showPalettes();
    } else if (frmPalettes* w = loadedWindow()) {
        // Hiding keeps the window loaded, and a window is not made merely to be hidden.
        w->hide();
    }
}

void PaletteWindowService::changeTODualView(int32_t heightTwips) {
    // Stored even without a window: if 9000 arrives first, showPalettes() passes 9000 on when it
    // makes the window.
    placedHeight = heightTwips;
    if (frmPalettes* w = loadedWindow()) w->changeTODualView(heightTwips);
}

// The live controls act only while the M FX page is shown.
void PaletteWindowService::positionFixtureMFX(int32_t pan, int32_t tilt, int32_t index) {
    // Two conditions, because the live controls can be absent while the window exists, and the
    // other way round.
    if (live && loadedWindow()) live->positionFixtureMFX(pan, tilt, index);
}

void PaletteWindowService::setShapeSpeedSlider(int32_t value) {
    if (live && loadedWindow()) live->setShapeSpeed(value);
}

void PaletteWindowService::cmdColor_Click() {
    if (frmPalettes* w = loadedWindow()) w->cmdColor_Click();
}

void PaletteWindowService::cmdGroups_Click() {
    if (frmPalettes* w = loadedWindow()) w->cmdGroups_Click();
}

void PaletteWindowService::cmdGobo_Click() {
    if (frmPalettes* w = loadedWindow()) w->openTab(1);
}

void PaletteWindowService::cmdMovements_Click() {
    if (frmPalettes* w = loadedWindow()) w->cmdMovements_Click();
}

void PaletteWindowService::cmdRGB_Click() {
    if (frmPalettes* w = loadedWindow()) w->cmdRGB_Click();
}

void PaletteWindowService::cmdUser_Click() {
    if (frmPalettes* w = loadedWindow()) w->openTab(frmPalettes::fadersTab);
}

QRect PaletteWindowService::paletteWindowFrame() {
    const frmPalettes* w = loadedWindow();
    // A loaded but hidden window still reports its frame; the empty rectangle means no window is
    // loaded.
    return w ? w->frameGeometry() : QRect();
}

void PaletteWindowService::refreshButtons() {
    if (frmPalettes* w = loadedWindow()) w->refreshButtons();
}

void PaletteWindowService::updateCurrentActivePalettePreset() {
    if (frmPalettes* w = loadedWindow()) w->updateCurrentActivePalettePreset();
}

// The presets are rebuilt first, so the Color page opened afterwards works from the new ones.
void PaletteWindowService::regenerateAllPresets() {
    PresetsEngine::regenerateAllPresets();
    cmdColor_Click();
}

// With force true the window loads from myFilename, which must be set beforehand or the result is
// false.
bool PaletteWindowService::updateGridData(bool force) { return form<frmShowPresetData>().updateGridData(force); }

void PaletteWindowService::showPresetData() {
    frmShowPresetData& w = form<frmShowPresetData>();
    // Showing a hidden window fills its grid through showEvent(); one already visible is just
    // raised.
    w.show();
    w.raise();
}

void PaletteWindowService::namePresetDataSequence(const QString& sequence) {
    form<frmShowPresetData>().nameSequence(sequence);
}

bool PaletteWindowService::showSequencePresetData(const QString& sequence, int32_t left, int32_t top,
                                                  int32_t rightEdge) {
    // Read before form(), to tell a window made for this call from one the user already had.
    const bool wasLoaded = loadedForm<frmShowPresetData>() != nullptr;
    frmShowPresetData& w = form<frmShowPresetData>();
    // The relative name has to be in place before the load, which replaces it with the file's full
    // path.
    w.myFilename = sequence;
    if (!w.updateGridData(true)) {
        // A window opened only for this look goes again; one already up keeps its place.
        if (!wasLoaded) unloadForm<frmShowPresetData>();
        return false;
    }
    const int32_t width = w.frameGeometry().width();
    // Keeps the right side within the limit: left 900 and width 400 against an edge of 1200 would
    // end at 1300, so the window moves to 800.
    w.move(left + width > rightEdge ? rightEdge - width : left, top);
    // Shown after the load, so that showEvent() finds fromFile set and does not switch to the
    // playback's events.
    w.show();
    w.raise();
    return true;
}

bool PaletteWindowService::paletteLiveMode() {
    const frmPalettes* w = loadedWindow();
    return w && w->liveMode;
}

void PaletteWindowService::enableChannel(const QString& channelType) {
    // Being loaded is not enough here: a hidden dialog is left unchanged.
    if (frmAddPreset* d = loadedForm<frmAddPreset>(); d && d->isVisible()) d->enableChannel(channelType);
}

void PaletteWindowService::updateDMXValueDisplay(bool force) {
    if (live && loadedWindow()) live->updateDMXValueDisplay(force);
}

bool PaletteWindowService::recieveMidiNote(const QString& theChannel, const QString& thenote, const QString& velocity) {
    frmPalettes* w = loadedWindow();
    return w && w->recieveMidiNote(theChannel, thenote, velocity);
}

// The Faders and Joystick tabs take the strips' keys.
bool PaletteWindowService::wingOwnsStrips() {
    const frmPalettes* w = loadedWindow();
    return w && (w->markedTab() == frmPalettes::fadersTab || w->markedTab() == frmPalettes::fadersTab + 1);
}

bool PaletteWindowService::addPresetVisible() {
    const frmAddPreset* d = loadedForm<frmAddPreset>();
    return d && d->isVisible();
}

void PaletteWindowService::cmdCreatePreset_Click() {
    if (frmAddPreset* d = loadedForm<frmAddPreset>()) d->cmdCreatePreset_Click();
}

void PaletteWindowService::showActiveWheels(const QString& group) {
    const frmPalettes* w = loadedWindow();
    // The call is made without a loaded window too; the second argument is then false.
    frmPalettes::showActiveWheels(group, w && w->markedTab() == frmPalettes::fadersTab + 1);
}

void PaletteWindowService::setProgrammingControlsEnabled(bool enabled) {
    // The engine takes the new state first, then a loaded window follows it.
    PresetsEngine::setProgrammingControlsEnabled(enabled);
    if (frmPalettes* w = loadedWindow()) w->followProgrammingControls();
}

// Hands ownership of the service to the shell, registered under the PresetsService interface.
void registerPresets(Shell& s) { s.provide<PresetsService>(std::make_unique<PaletteWindowService>()); }
