#pragma once
// What the preset engine and the palette window offer the others: preset
// events kept beside sequences, and the palette window's refreshes. The base
// is "no presets". It is split by concern into narrow interfaces (preset
// events, recall, the palette window); PresetsService is all of them.

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One preset event: the note, kept with a sequence step, that the step uses
// a preset (or a movement shape) on some fixtures.
struct clsEvent {
    bool justDelete = false; // only removes the matching event; never stored
    int32_t theYSize = 0, theXSize = 0, shapeDirection = 0, shapeSpeed = 0, fixtureOffset = 0, shapeOffset = 0;
    int32_t yCenter = 0, xCenter = 0;
    float shortcutLeft = 0.0f, shortcutTop = 0.0f;
    QString eventChannelName; // not kept in the event file
    QString eventType;        // the palette page ("Color", "Gobo" ...), "m-fx", "shapes"
    QString eventName;        // the preset's escaped base name, or the shape's name
    int32_t eventStepNumber = 0;
    QString eventFixtureNumbers; // "2,5,", kept without surrounding blanks
};
// The preset events of one sequence. A playback and the programming console
// share one list object (never a copy), so a change in one is seen in both.
using EventCollection = std::vector<clsEvent>;
using SharedEvents = std::shared_ptr<EventCollection>;

// The DMX values one named range spans.
struct PresetRange {
    int32_t min = 0;
    int32_t max = 0;
};

// The base bodies answer without looking at their arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Preset events kept beside sequences: following their steps, saved and loaded with a playback,
// handed to a playback, and the fixtures they name.
class PresetsEvents {
public:
    virtual ~PresetsEvents() = default;

    // Preset events follow their steps when steps move.
    virtual void changeMyStepNumber(int32_t fromStep, int32_t toStep) {}
    // A deleted step's preset events go (on every page with allPages).
    virtual void removeEventIfInCurrentStep(int32_t step, bool allPages) {}
    // Preset events kept beside a sequence (a path ending in ".UQF"): the saved playback's own events
    // written, loaded for a playback.
    virtual void savePresetEvents(const QString& eventsFile, int32_t playbackNumber) {}
    virtual void loadPresetEvents(const QString& eventsFile, int32_t playbackNumber) {}
    // Drops the preset events a playback holds (its sequence was emptied).
    virtual void dropPresetEvents(int32_t playbackNumber) {}
    // The movement macros of the "m-fx" events a playback holds start again, as its load started them
    // (a playback stopped with its events kept plays again).
    virtual void restartMovementMacros(int32_t playbackNumber) {}
    // The playback takes the event into its preset events (replacing the one of the same page and fixtures).
    virtual void sendEventToPlayback(int32_t playbackNumber, const clsEvent& event) {}
    // Fixture k leaves the patch (still counted): presets drop it and name the later fixtures one lower.
    virtual void fixPresetsForFixtureRemove(int32_t k) {}
    // The events of the sequence being programmed (shared with the playback that holds them).
    virtual SharedEvents eventCollection() { return std::make_shared<EventCollection>(); }
    // Rewrites the sequence beside a preset-event file (.UQF, real path) from the presets' present data.
    virtual void alterSequenceFileUsingPresetData(const QString& /*presetEventFile*/) {}
    // The preset events a playback holds (shared with it, so an edit acts on the playback's own list).
    virtual SharedEvents playbackEvents(int32_t playbackNumber) { return std::make_shared<EventCollection>(); }
    // The event file beside a sequence (`path`, any extension, comes back as
    // the event file's path): its events, none for a missing file, become
    // `into` and the programmed ones. A file that cannot be read leaves
    // `into` empty and the programmed ones as they were, after telling the
    // operator.
    virtual void loadEventFile(QString& path, SharedEvents& into) {}
    // Writes events as the event file at `path`, steps limited to stepCount;
    // false (after telling the operator) when it cannot be written.
    virtual bool saveEventFile(const QString& path, const EventCollection& events, int32_t stepCount) {
        return false;
    }
};

// Recalling presets onto the selected fixtures, and the show's preset files.
class PresetsRecall {
public:
    virtual ~PresetsRecall() = default;

    // Recalls the preset of the current page onto the selected fixtures (a colour number mixes onto RGB
    // and CMY fixtures); theFilename comes back as the escaped base name. overRideValue < 0: the preset's levels.
    virtual void executePreset(QString& theFilename, int32_t overRideValue, bool addWhiteAmber) {}
    // Makes typeName the current palette page; the page's folder part ("\Color\"), "" for an unknown page.
    virtual QString setFilenameToLoadPresets(const QString& typeName) { return {}; }
    virtual QString currentTypeName() { return {}; }
    // Every icon that reads as selected, other than `except`, loses highlight
    // mode and the wing highlight.
    virtual void releaseAllHighlight(int32_t except);
    // The upper DMX value of the first range labelled propertyName on the
    // fixture's profile channel typed channelName (both trimmed, any case);
    // -9999999 when none matches.
    virtual int32_t returnAValueForAPropertyName(int32_t fixtureNumber, const QString& propertyName,
                                                 const QString& channelName);
    // Makes the show's palette folders.
    virtual void makePalleteDirectories() {}
    // The range the fine adjust may sweep for a preset of the current page on
    // the selected fixtures; `preset` comes back as its escaped base name.
    // Throws std::runtime_error for a damaged file.
    virtual std::optional<PresetRange> presetAdjustRange(QString& preset) { return std::nullopt; }
    // The channel types the records of a preset of the current page hold.
    virtual QStringList presetChannelTypes(QString& preset) { return {}; }
    // Writes the preset `name` of the current page from the levels being sent
    // on the listed channel types, for the selected fixtures or all of them
    // (`name` comes back as the file's path). False with a reason when it
    // cannot be written.
    virtual bool makeCustomPresetFile(QString& name, const QString& representation, const QStringList& channelTypes,
                                      bool allFixtures, QString* error) {
        if (error) *error = QStringLiteral("there are no presets");
        return false;
    }
    // Deletes and regenerates every preset of the show.
    virtual void regenerateAllPresets() {}
    // Rebuilds the property collections from the show's profiles and writes
    // the generated preset files (existing files stay).
    virtual void regeneratePalettes() {}
};

// The palette window: its pages, displays, live mode, the wing's share of it and the preset-data window.
class PresetsPaletteWindow {
public:
    virtual ~PresetsPaletteWindow() = default;

    // Shows the palette window above the others.
    virtual void showPalettes() {}
    // The palette window shown or hidden (programming mode).
    virtual void showPaletteWindow(bool visible) {}
    // The palette window's frame in screen pixels; empty while it is not loaded.
    virtual QRect paletteWindowFrame() { return {}; }
    // The top bar placed the windows for one or two monitors: the palette
    // window takes this height (twips) and stands directly under the top bar
    // at the left screen edge, its bottom row laid out for its size.
    virtual void changeTODualView(int32_t heightTwips) {}
    // Opens the palette window's Color page.
    virtual void cmdColor_Click() {}
    // Rebuilds and shows the palette window's RGB effect page (the .YCP profiles).
    virtual void cmdRGB_Click() {}
    // Open its Groups, Gobo, M FX (shapes) and Faders pages; nothing while it is not loaded.
    virtual void cmdGroups_Click() {}
    virtual void cmdGobo_Click() {}
    virtual void cmdMovements_Click() {}
    virtual void cmdUser_Click() {}
    virtual void refreshButtons() {} // rebuild the shown page for a new selection
    // Marks the presets that the current step uses.
    virtual void updateCurrentActivePalettePreset() {}
    // The palette window's value display and the selected fixtures' positions (every tick).
    virtual void updateDMXValueDisplay(bool force) {}
    virtual void loadAllSelectedFixturePositions(bool force) {}
    // Whether the palette window is in live mode.
    virtual bool paletteLiveMode() { return false; }
    // An attribute wheel of this channel type was moved: the Add Preset dialog, when shown, ticks it.
    virtual void enableChannel(const QString& channelType) {}
    // The palette window's "Delete Group" and "Delete Preset" entries, which the user modes lock.
    virtual void setProgrammingControlsEnabled(bool enabled) {}
    virtual bool programmingControlsEnabled() { return true; }
    // The name of the palette page the window shows (the page a deleted
    // step's events are taken from).
    virtual void setShownPalettePage(const QString& page) {}
    // A running movement macro put head `index` at these pan and tilt
    // levels: the M FX page's macro panel shows it while that page is open.
    virtual void positionFixtureMFX(int32_t pan, int32_t tilt, int32_t index) {}
    // The M FX page's macro speed slider (0..100) takes this value while that page is open.
    virtual void setShapeSpeedSlider(int32_t value) {}

    // ---- The control wing ----
    virtual void showActiveWheels(const QString& /*group*/) {} // relight the wing's wheel lights
    // A MIDI message offered to the palette window (channel code, note,
    // velocity texts); true when it handled it.
    virtual bool recieveMidiNote(const QString& /*theChannel*/, const QString& /*thenote*/,
                                 const QString& /*velocity*/) {
        return false;
    }
    // The palette window's position pad or faders page is shown: the wing's strip keys are its own.
    virtual bool wingOwnsStrips() { return false; }
    // The Add Preset dialog is shown; its Create button pressed (the wing's
    // record key saves the preset while the dialog is up).
    virtual bool addPresetVisible() { return false; }
    virtual void cmdCreatePreset_Click() {}

    // ---- The preset-data window ----
    // Lists the current playback's preset events in the preset-data window; true when it listed one.
    virtual bool updateGridData(bool force) { return false; }
    // Shows the preset-data window.
    virtual void showPresetData() {}
    // Names the sequence (a MASTER entry) the preset-data window's caption
    // speaks of, unless the window holds the events of a sequence file.
    virtual void namePresetDataSequence(const QString& sequence) { (void)sequence; }
    // The preset events stored with a sequence (show, page and name joined with
    // backslashes under Sequences, no extension) in the preset-data window, its
    // top-left corner at (left, top) pixels but its right edge not past
    // rightEdge; false, and nothing shown, when the sequence has none.
    virtual bool showSequencePresetData(const QString& sequence, int32_t left, int32_t top, int32_t rightEdge) {
        (void)sequence, (void)left, (void)top, (void)rightEdge;
        return false;
    }
};

// The whole service, as the palette window registers it and fakes replace it
// (shell().presets()); a caller holds the concern it uses.
class PresetsService : public PresetsEvents,
                       public PresetsRecall,
                       public PresetsPaletteWindow {
public:
    ~PresetsService() override = default;
};

#pragma GCC diagnostic pop
