#pragma once
// The presets service of the running console: the preset engine with the
// palette window ("Control Palette"), made on first use.

#include "presets/presetsEngine.h"
#include "presets/ui/paletteLiveControls.h"

#include <memory>

class Shell;
class frmPalettes;

class PaletteWindowService : public PresetsEngine {
public:
    // The palette window when it is loaded; null otherwise.
    frmPalettes* loadedWindow();

    void showPalettes() override;
    void showPaletteWindow(bool visible) override;
    void changeTODualView(int32_t heightTwips) override;
    // The M FX page's macro panel, while that page is open.
    void positionFixtureMFX(int32_t pan, int32_t tilt, int32_t index) override;
    void setShapeSpeedSlider(int32_t value) override;
    void cmdColor_Click() override;
    void cmdGroups_Click() override;
    void cmdGobo_Click() override;
    void cmdMovements_Click() override;
    void cmdRGB_Click() override;
    void cmdUser_Click() override;
    QRect paletteWindowFrame() override;
    void refreshButtons() override;
    void updateCurrentActivePalettePreset() override;
    void regenerateAllPresets() override;
    bool updateGridData(bool force) override;
    void showPresetData() override;
    void namePresetDataSequence(const QString& sequence) override;
    bool showSequencePresetData(const QString& sequence, int32_t left, int32_t top, int32_t rightEdge) override;
    bool paletteLiveMode() override;
    void enableChannel(const QString& channelType) override;
    void updateDMXValueDisplay(bool force) override;
    // The control wing's keys, while the window is loaded.
    bool recieveMidiNote(const QString& theChannel, const QString& thenote, const QString& velocity) override;
    bool wingOwnsStrips() override;
    bool addPresetVisible() override;
    void cmdCreatePreset_Click() override;
    void showActiveWheels(const QString& group) override;
    void setProgrammingControlsEnabled(bool enabled) override;

    // The live controls the palette window carries (null until the live
    // attribute control subsystem gives them). Given before the window is made.
    PaletteLiveControls* liveControls() { return live.get(); }
    void setLiveControls(std::unique_ptr<PaletteLiveControls> controls) { live = std::move(controls); }

private:
    std::unique_ptr<PaletteLiveControls> live;
    int32_t placedHeight = 0; // twips, from the top bar's last placement; 0 before any
};

// Registers the presets service with its window.
void registerPresets(Shell& s);
