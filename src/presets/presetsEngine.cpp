/*
 * Keeps preset events per playback and turns them into step levels. Each playback has its own
 * clsPalettePreset with an event list, and mainEvents shares one of those lists after a load or a
 * sent event, so step edits made through eventCollection() reach that playback. A successful
 * savePresetEvents lets go of the shared list, while the playback keeps its own. Rebuilding a
 * stored sequence goes through myPaletteCls and the current playback instead. Palette calls are
 * passed on to myPaletteCls.
 */
#include "presets/presetsEngine.h"

#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "playback/sequenceFile.h"
#include "presets/presetEventFile.h"
#include "shell/libParsePath.h"
#include "shell/services/playbackService.h"
#include "shell/services/effectsService.h"
#include "shell/shell.h"

#include <QFileInfo>

PresetsEngine::PresetsEngine() = default;
PresetsEngine::~PresetsEngine() = default;

// After a release the caller gets a new empty list that no playback shares, until the next load or
// sent event points mainEvents elsewhere.
SharedEvents PresetsEngine::eventCollection() {
    if (!mainEvents) mainEvents = std::make_shared<EventCollection>();
    return mainEvents;
}

// Any number gets an instance, without a range check. The map holds pointers, so a returned
// reference stays valid while further playbacks are added.
clsPalettePreset& PresetsEngine::playbackInstance(int32_t playbackNumber) {
    std::unique_ptr<clsPalettePreset>& slot = playbackInstances[playbackNumber];
    if (!slot) {
        slot = std::make_unique<clsPalettePreset>();
        slot->myPlayback = playbackNumber;
    }
    return *slot;
}

// ---- The event file ------------------------------------------------------------------------

bool PresetsEngine::saveEventFile(const QString& path, const EventCollection& events, int32_t stepCount) {
    // Set before writing, so the path stays here even when the save fails.
    shell().state.currentFileName = path;
    QString error;
    if (safeFile::writeWhole(path, presetEventFile::encode(events, stepCount), &error)) return true;
    shell().prompts().messageBox(QStringLiteral("Error Saving File ") + error);
    return false;
}

// The path is rewritten to that of the event file, and callers see the change. The renewed list is
// a new object: anyone still holding the old pointer keeps the old events.
void PresetsEngine::loadEventFile(QString& path, SharedEvents& into) {
    // The list is renewed before anything is read: a file that cannot be
    // read leaves it empty, never holding the events of the sequence before.
    into = std::make_shared<EventCollection>();
    path = presetEventFile::eventFilePath(path);
    if (QFileInfo(path).isFile()) {
        QByteArray bytes;
        QString error;
        if (!safeFile::readWhole(path, bytes, &error)) {
            shell().prompts().messageBox(QStringLiteral("Sequence Not Recognized ") + error);
            return;
        }
        *into = presetEventFile::decode(bytes);
    }
    // Reached for a missing file too, which makes the empty list the main one. After a failed read
    // mainEvents stays as it was.
    mainEvents = into;
}

void PresetsEngine::savePresetEvents(const QString& eventsFile, int32_t playbackNumber) {
    clsPalettePreset& instance = playbackInstance(playbackNumber);
    // The shared list is released only after a successful write; on failure the events remain open
    // to further step edits.
    if (saveEventFile(eventsFile, *instance.myEventCollection, shell().playbackFrameControl().getMaxSteps(playbackNumber)))
        mainEvents.reset();
}

void PresetsEngine::loadPresetEvents(const QString& eventsFile, int32_t playbackNumber) {
    clsPalettePreset& instance = playbackInstance(playbackNumber);
    // A copy, since loadEventFile rewrites the path it is given.
    QString path = eventsFile;
    loadEventFile(path, instance.myEventCollection);
    // The events must be loaded by now, as they are read from the instance. Channels the playback
    // does not own are skipped here, so its ownership has to be in place before this call.
    instance.updatePresetIntoChaser(playbackNumber);
    restartMovementMacros(playbackNumber);
}

void PresetsEngine::restartMovementMacros(int32_t playbackNumber) {
    // The movement macros the sequence carries; a copy, as a macro may hand events back.
    const EventCollection held = *playbackInstance(playbackNumber).myEventCollection;
    // The type is compared untrimmed and case counts, so only exactly "m-fx" starts a macro.
    for (const clsEvent& e : held)
        if (e.eventType == QLatin1String("m-fx")) shell().effectsMovementMacros().applyMovementMacro(e, playbackNumber);
}

void PresetsEngine::dropPresetEvents(int32_t playbackNumber) {
    // Looked up with find so that dropping events never creates an instance. The list is emptied
    // in place, which also empties mainEvents when it shares that list. Macros are stopped either
    // way.
    auto found = playbackInstances.find(playbackNumber);
    if (found != playbackInstances.end()) found->second->myEventCollection->clear();
    shell().effectsMovementMacros().stopMovementMacros(playbackNumber);
}

// ---- Events of the programmed sequence ----------------------------------------------------------

void PresetsEngine::changeMyStepNumber(int32_t fromStep, int32_t toStep) {
    // Events already at toStep are not kept apart from those arriving. Changing 1 to 2 and then 2
    // to 3 takes both groups to 3, so moving steps up has to begin with the highest.
    EventCollection& events = *eventCollection();
    for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (e->eventStepNumber == fromStep) e->eventStepNumber = toStep;
}

void PresetsEngine::removeEventIfInCurrentStep(int32_t step, bool allPages) {
    EventCollection& events = *eventCollection();
    const QString page = paletteCurrentlyActive.trimmed();
    // With allPages set the step is not looked at and the whole list is emptied. Otherwise both
    // the step and the shown page must match.
    std::erase_if(events, [&](const clsEvent& e) {
        return allPages || (e.eventStepNumber == step && e.eventType.trimmed() == page);
    });
}

// Replaces the events of the same type and fixtures by the one sent; with justDelete set it only
// removes them.
void PresetsEngine::sendEventToPlayback(int32_t playbackNumber, const clsEvent& event) {
    const PlaybackQueries& playbacks = shell().playbackQueries();
    // Only a playback that exists takes events (every playback has a priority).
    if (playbacks.reportPlayBackPriority(playbackNumber) < 1) return;
    clsPalettePreset& instance = playbackInstance(playbackNumber);
    EventCollection& events = *instance.myEventCollection;
    // A copy, because its fixtures and step are changed below and the caller's event may itself
    // sit in the list being shortened.
    clsEvent taken = event;
    taken.eventFixtureNumbers = taken.eventFixtureNumbers.trimmed();
    const bool running = playbacks.getChaserFlag(shell().state.currentPlayback);
    // With running set the step is ignored: an event for "1,2" sent with step 4 removes those of
    // its type and fixtures at steps 2 and 5, and is then stored at step 1. Without it only a
    // match at step 4 goes.
    std::erase_if(events, [&](const clsEvent& e) {
        return e.eventType == taken.eventType && e.eventFixtureNumbers == taken.eventFixtureNumbers &&
               (running || e.eventStepNumber == taken.eventStepNumber);
    });
    if (running) taken.eventStepNumber = 1;
    // Fixtures given as one character name a fixture only when it is 1..9.
    const QString& fixtures = taken.eventFixtureNumbers;
    const bool namesFixtures =
        fixtures.size() > 1 || (fixtures.size() == 1 && fixtures[0] >= QLatin1Char('1') && fixtures[0] <= QLatin1Char('9'));
    // Matching events are gone by this point, so an event with empty fixtures or "0" acts as a
    // removal. Text longer than one character is not checked further.
    if (!taken.justDelete && namesFixtures) events.push_back(taken);
    // Later edits through eventCollection() now work on this playback's list.
    mainEvents = instance.myEventCollection;
    updateGridData(false);
    if (!taken.justDelete && taken.eventType == QLatin1String("m-fx")) shell().effectsMovementMacros().applyMovementMacro(taken, playbackNumber);
}

// ---- Regenerating a stored sequence from its events --------------------------------------------

void PresetsEngine::alterSequenceFileUsingPresetData(const QString& presetEventFile) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    QString path = presetEventFile;
    loadEventFile(path, myPaletteCls.myEventCollection);
    const QString sequence = libParsePath::ParsePath(path, 7) + QStringLiteral(".YSQ");
    // A sequence that is not there, or that its playback cannot load, is left
    // as it is: the events would go into whatever that playback held, and the
    // save would write them into that other sequence's file.
    const int32_t home = sequenceFile::readSequenceHeader(sequence);
    if (home < 1) {
        s.prompts().messageBox(QStringLiteral("error in loadSequenceInDoc: ") + sequence +
                               QStringLiteral(" cannot be read; its preset events were not applied."));
        return;
    }
    // Must be set before the events are applied, since executePresetOnChaser writes into
    // currentPlayback. Owners are cleared before the load, channel 1 upwards.
    m.currentPlayback = home;
    for (int32_t c = 1; c <= m.totalChannels; ++c) m.channelOwner[size_t(c)] = 0;
    int32_t doc = m.currentPlayback;
    if (s.playbackFiles().loadSequenceInDoc(doc, sequence, true, false, 0) == 0) return; // the load said why
    // A copy, so the loop does not depend on the list staying unchanged while steps are written.
    // Each event also replaces the patch selection.
    const EventCollection events = *myPaletteCls.myEventCollection;
    for (const clsEvent& e : events)
        myPaletteCls.executePresetOnChaser(e.eventName.trimmed() + QStringLiteral(".UQF"), e.eventFixtureNumbers.trimmed(),
                                           e.eventType.trimmed(), e.eventStepNumber);
    s.playbackFiles().saveTheSequence(m.currentPlayback, false);
}

// ---- Palettes ------------------------------------------------------------------------------------

void PresetsEngine::makePalleteDirectories() { myPaletteCls.makePalleteDirectories(); }

void PresetsEngine::regeneratePalettes() {
    myPaletteCls.makePalleteDirectories();
    myPaletteCls.addPropertiesToCollection();
    myPaletteCls.createPaletteFiles();
}

void PresetsEngine::regenerateAllPresets() {
    // Comes before the rebuild; the other way round it would run after the new files had been
    // made.
    myPaletteCls.deletePalleteDirectories();
    regeneratePalettes();
}

int32_t PresetsEngine::returnAValueForAPropertyName(int32_t fixtureNumber, const QString& propertyName,
                                                    const QString& channelName) {
    return myPaletteCls.returnAValueForAPropertyName(fixtureNumber, propertyName, channelName);
}

void PresetsEngine::executePreset(QString& theFilename, int32_t overRideValue, bool addWhiteAmber) {
    myPaletteCls.executePreset(theFilename, overRideValue, addWhiteAmber);
}

QString PresetsEngine::setFilenameToLoadPresets(const QString& typeName) {
    return myPaletteCls.setFilenameToLoadPresets(typeName);
}

QString PresetsEngine::currentTypeName() { return myPaletteCls.currentTypeName; }
