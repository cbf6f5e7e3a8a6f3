// Preset events written into sequence steps: the levels of the presets the
// events name, as the presets are now.

#include "presets/clsPalettePreset.h"

#include "platform/prompts.h"
#include "presets/presetFile.h"
#include "profiles/ClsFixture.h"
#include "shell/libParsePath.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <stdexcept>

namespace {

// The text of the caught exception is appended to this in the message box, so it ends in a space.
const QString loadFailed = QStringLiteral("Error loading Preset Fixture Data. Function Aborted ");

// Channels count from 1, and the value indexes channelOwner directly. With 512 channels, 1 and 512
// pass while 0 and 513 fail.
bool channelInRange(int32_t channel) { return channel >= 1 && channel <= shell().state.totalChannels; }

} // namespace

void clsPalettePreset::selectFixturesFromList(const QString& list) {
    PatchSelection& patch = shell().patchSelection();
    patch.clearSelection();
    for (const QString& entry : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int32_t f = entry.trimmed().toInt(&ok);
        if (ok && f >= 1 && f <= shell().state.fixtureCount) patch.setSelected(f, true);
    }
}

// Writes one event's preset into a step of the current playback. The fixtures go through the patch
// selection, so whatever was selected before the call is lost.
void clsPalettePreset::executePresetOnChaser(const QString& theFilename, const QString& theFixtureList,
                                             const QString& setCurrentType, int32_t theStepNumber) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    try {
        // Stays ahead of the read, because presetPath below takes currentTypeName.
        setFilenameToLoadPresets(setCurrentType);
        selectFixturesFromList(theFixtureList);
        const std::optional<presetFile::PresetData> d =
            presetFile::readFile(presetPath(currentTypeName, libParsePath::ParsePath(theFilename, 4)));
        if (!d) return;
        for (const presetFile::presetRecord& r : d->records) {
            const int32_t f = r.fixtureNumber;
            if (f < 1 || f > m.fixtureCount || !s.patchSelection().isSelected(f)) continue;
            if (channelIndex(profileOfFixture(f), r.channelName) == 0) continue;
            // The result comes back in lookupChannel and lookupValue, which are read at once
            // because the next record overwrites them.
            returnAValueForAPropertyName(f, r.propertyName, r.channelName);
            const int32_t channel = lookupChannel;
            if (!channelInRange(channel)) continue;
            // A negative lookup falls back on the level stored in the record: -1 with a savedValue
            // of 128 gives 128, whereas a lookup of 0 counts as a real level.
            const int32_t level = lookupValue >= 0 ? lookupValue : r.savedValue;
            s.playbackRecording().recieveChaserValueData(channel, theStepNumber, level, m.currentPlayback);
            if (channelModel::checkPriorities(channel)) m.channelOwner[size_t(channel)] = int16_t(m.currentPlayback);
            lookupValue = 0;
            lookupChannel = 0;
        }
    } catch (const std::exception& e) {
        // An exception ends this preset only. Levels already handed over for earlier records are
        // not taken back.
        s.prompts().messageBox(loadFailed + QString::fromStdString(e.what()));
    }
}

void clsPalettePreset::updatePresetIntoChaser(int32_t theplayback) {
    // A copy: writing into the steps may reach code that edits the events.
    const EventCollection events = *myEventCollection;
    for (const clsEvent& e : events)
        loadPresetIntoChaser(e.eventName.trimmed() + QStringLiteral(".UQF"), e.eventFixtureNumbers.trimmed(),
                             e.eventType.trimmed(), e.eventStepNumber, theplayback);
}

// Unlike executePresetOnChaser, this leaves the patch selection alone and matches fixtures against
// the list text. It also writes to the playback it is given, not to the current one.
void clsPalettePreset::loadPresetIntoChaser(const QString& theFilename, const QString& theFixtureList,
                                            const QString& setCurrentType, int32_t theStepNumber, int32_t theplayback) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    try {
        setFilenameToLoadPresets(setCurrentType);
        const std::optional<presetFile::PresetData> d =
            presetFile::readFile(presetPath(currentTypeName, libParsePath::ParsePath(theFilename, 4)));
        if (!d) return;
        // The added comma lets the last number end like the others: "1,12" becomes "1,12,".
        const QString list = theFixtureList + QLatin1Char(',');
        for (const presetFile::presetRecord& r : d->records) {
            const int32_t f = r.fixtureNumber;
            if (f < 1 || f > m.fixtureCount || !listContainsNumber(list, QString::number(f))) continue;
            if (channelIndex(profileOfFixture(f), r.channelName) == 0) continue;
            returnAValueForAPropertyName(f, r.propertyName, r.channelName);
            const int32_t channel = lookupChannel;
            // Only channels the playback already owns are written, so ownership has to be settled
            // before the events are loaded.
            if (!channelInRange(channel) || m.channelOwner[size_t(channel)] != theplayback) continue;
            // Zero is a level found by the lookup; only a negative value leads to the record's
            // savedValue.
            if (lookupValue >= 0) {
                s.playbackRecording().recieveChaserValueData(channel, theStepNumber, lookupValue, theplayback);
                if (channelModel::checkPriorities(channel)) m.channelOwner[size_t(channel)] = int16_t(theplayback);
                lookupValue = 0;
                lookupChannel = 0;
            } else {
                if (channelModel::checkPriorities(channel)) m.channelOwner[size_t(channel)] = int16_t(theplayback);
                s.playbackRecording().recieveChaserValueData(channel, theStepNumber, r.savedValue, theplayback);
            }
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(loadFailed + QString::fromStdString(e.what()));
    }
}
