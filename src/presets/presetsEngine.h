#pragma once
// The presets service: the palette window's shared preset engine, the
// preset events of the sequence being programmed and the engine instance of
// every playback that holds events. The palette window's own service
// (presetsUi) builds on this one.

#include "presets/clsPalettePreset.h"
#include "shell/services/presetsService.h"

#include <map>
#include <memory>

class PresetsEngine : public PresetsService {
public:
    PresetsEngine();
    ~PresetsEngine() override;

    // The palette window's instance, shared by the windows that build or apply presets.
    clsPalettePreset myPaletteCls;
    // The name of the palette page shown (the palette window sets it).
    QString paletteCurrentlyActive;
    // The events of the sequence being programmed or last loaded
    // (Main.eventCollection); made empty on first use after a release.
    SharedEvents eventCollection() override;
    // The engine instance of a playback, made on first use.
    clsPalettePreset& playbackInstance(int32_t playbackNumber);

    // ---- PresetsService ----
    void changeMyStepNumber(int32_t fromStep, int32_t toStep) override;
    void removeEventIfInCurrentStep(int32_t step, bool allPages) override;
    void savePresetEvents(const QString& eventsFile, int32_t playbackNumber) override;
    void loadPresetEvents(const QString& eventsFile, int32_t playbackNumber) override;
    void dropPresetEvents(int32_t playbackNumber) override;
    void restartMovementMacros(int32_t playbackNumber) override;
    void alterSequenceFileUsingPresetData(const QString& presetEventFile) override;
    void makePalleteDirectories() override;
    void regenerateAllPresets() override;
    void regeneratePalettes() override;
    int32_t returnAValueForAPropertyName(int32_t fixtureNumber, const QString& propertyName,
                                         const QString& channelName) override;
    void executePreset(QString& theFilename, int32_t overRideValue, bool addWhiteAmber) override;
    QString setFilenameToLoadPresets(const QString& typeName) override;
    QString currentTypeName() override;
    void sendEventToPlayback(int32_t playbackNumber, const clsEvent& event) override;
    void fixPresetsForFixtureRemove(int32_t k) override { myPaletteCls.fixPresetsForFixtureRemove(k); }
    SharedEvents playbackEvents(int32_t playbackNumber) override {
        return playbackInstance(playbackNumber).myEventCollection;
    }
    void loadEventFile(QString& path, SharedEvents& into) override;
    // Leaves the path in currentFileName.
    bool saveEventFile(const QString& path, const EventCollection& events, int32_t stepCount) override;
    std::optional<PresetRange> presetAdjustRange(QString& preset) override {
        return myPaletteCls.mouseWheelProperties(preset);
    }
    QStringList presetChannelTypes(QString& preset) override { return myPaletteCls.returnCheckBoxCollection(preset); }
    bool makeCustomPresetFile(QString& name, const QString& representation, const QStringList& channelTypes,
                              bool allFixtures, QString* error) override {
        return myPaletteCls.makeCustomPresetFile(name, representation, channelTypes, allFixtures, false, error);
    }
    // The user modes lock the palette's "Delete Group" and "Delete Preset".
    void setProgrammingControlsEnabled(bool enabled) override { programmingControls = enabled; }
    bool programmingControlsEnabled() override { return programmingControls; }
    void setShownPalettePage(const QString& page) override { paletteCurrentlyActive = page; }

private:
    bool programmingControls = true; // enabled
    SharedEvents mainEvents;
    std::map<int32_t, std::unique_ptr<clsPalettePreset>> playbackInstances;
};
