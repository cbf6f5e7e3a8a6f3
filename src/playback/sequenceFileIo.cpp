#include "playback/sequenceFileIo.h"

#include "playback/channelClaim.h"
#include "playback/playbackEngine.h"
#include "playback/sequenceFile.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/numberText.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace sequenceFileIo {

using sequenceFile::SequenceFileData;


namespace {

const QString notRecognized = QStringLiteral("Sequence Not Recognized ");

int32_t showUniverses() { return shell().state.totalChannels / sequenceFile::channelsPerUniverse; }

QString showBaseName() { return libParsePath::ParsePath(shell().state.showFileName, 4); }

// A time as the settings record keeps it: shortest decimal text, no blank.
QString singleText(float v) {
    QString t = QString::number(double(v), 'g', 7);
    t.replace(QLatin1String("e"), QLatin1String("E"));
    return t;
}

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Reads and checks a file; reports to the operator and returns false when
// it cannot be used.
bool readChecked(const QString& path, SequenceFileData& data, bool reportMissing, const QByteArray* given = nullptr) {
    if (!given && !fileExists(path)) {
        if (reportMissing)
            shell().prompts().messageBox(QStringLiteral(" The sequence button file named ") + path +
                                         QStringLiteral(" has been renamed, deleted, or moved. Please redo Multi Button to fix this issue."));
        return false;
    }
    QByteArray read;
    QString reason;
    const bool ok = given ? sequenceFile::decode(*given, data, &reason)
                          : sequenceFile::readFile(path, read, showUniverses(), &reason) && sequenceFile::decode(read, data, &reason);
    if (!ok) {
        shell().prompts().messageBox(notRecognized + reason);
        return false;
    }
    const int32_t lacking = data.universes - showUniverses();
    if (lacking > 0) {
        shell().prompts().messageBox(QStringLiteral("This Sequence cannot be played back. Please add ") +
                                     QString::number(lacking) + QStringLiteral(" Universes"));
        return false;
    }
    return true;
}

bool ownedBy(int32_t channel, int32_t playback) {
    const auto& owner = shell().state.channelOwner;
    return channel >= 1 && size_t(channel) < owner.size() && owner[size_t(channel)] == playback;
}

// Grows a per-step table entry access safely.
template <typename T> T valueAt(const std::vector<T>& v, int32_t i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : T{}; }
QString textAt(const QStringList& v, int32_t i) { return i >= 0 && i < v.size() ? v[i] : QString(); }

// A step's timing record as the file holds it, and back.
PlaybackState::StepTiming timingOf(const sequenceFile::StepRecord& r) {
    return {r.fadeUp,    r.fadeDown,  r.delayUp, r.delayDown, r.follow,
            r.nextScene, uint8_t(r.waitForGo ? 1 : 0), r.command.trimmed()};
}
void putTiming(sequenceFile::StepRecord& r, const PlaybackState::StepTiming& t) {
    r.fadeUp = t.fadeUp;
    r.fadeDown = t.fadeDown;
    r.delayUp = t.delayUp;
    r.delayDown = t.delayDown;
    r.follow = t.follow;
    r.nextScene = t.nextScene;
    r.waitForGo = t.stop != 0;
    r.command = t.command;
}

void mirrorToDesk(int32_t row, int32_t step, const PlaybackState& s, bool fullTimes) {
    DeskStepTables& t = shell().state.deskStepTables;
    auto put = [&](auto& table, auto value) {
        if (row >= 0 && size_t(row) < table.size() && step >= 0 && size_t(step) < table[size_t(row)].size())
            table[size_t(row)][size_t(step)] = value;
    };
    if (fullTimes) {
        put(t.fadeUp, valueAt(s.fadeUpTimes, step));
        put(t.fadeDown, valueAt(s.fadeDownTimes, step));
        put(t.delayUp, valueAt(s.delayUpTimes, step));
        put(t.delayDown, valueAt(s.delayDownTimes, step));
        put(t.nextScene, valueAt(s.nextScenes, step));
        put(t.follow, valueAt(s.followTimes, step));
    }
    if (valueAt(s.fadeUpTimes, step) == 0.0f) put(t.fadeUp, 0.0f);
    if (valueAt(s.fadeDownTimes, step) == 0.0f) put(t.fadeDown, 0.0f);
}

// A playback loses channels to the next playback that claims them (a kept
// one to the button's next press, say); the channels its steps claimed are
// still its sequence's.
bool claimedBySteps(const PlaybackState& s, int32_t channel) {
    return channel >= 1 && size_t(channel) < s.sequenceChannels.size() && s.sequenceChannels[size_t(channel)] != 0;
}

int32_t recordedLevel(const PlaybackState& s, int32_t c, int32_t j) {
    return s.stepValues.contains(c, j) ? s.stepValues(c, j) : 0;
}

// The trigger text a save writes: the one the operator chose with the save
// ("1" Auto, "0" Play, anything else Audio), which the playback takes at
// once, or the playback's own, which leaves the playback as it is.
struct TriggerToSave {
    QString text;
    bool apply = false;
};

TriggerToSave chosenTrigger(const QString& autoPlay) {
    const QString text = autoPlay == QLatin1String("1") || autoPlay == QLatin1String("0") ? autoPlay : QStringLiteral("2");
    return {text, true};
}

QString triggerTextOfOption(const PlaybackState& s) {
    switch (s.optMode) {
    case 0: return QStringLiteral("1");
    case 1: return QStringLiteral("0");
    default: return QStringLiteral("2");
    }
}

TriggerToSave ownTrigger(const PlaybackState& s) { return {triggerTextOfOption(s), false}; }

// Builds the file image of the playback's sequence; saveMode filters
// channels as the save asks and lists in `toFree` the channels it leaves
// out, which the caller frees once the file is written (a failed save
// leaves the playback's channels as they were). A chosen trigger is applied
// to the playback before the timing records are taken, as the save has
// always done.
SequenceFileData buildFileData(PlaybackEngine& w, int32_t saveMode, const QString& playbackText,
                               const TriggerToSave& trigger, std::vector<int32_t>* toFree = nullptr) {
    ChannelModel& m = shell().state;
    PlaybackState& s = w.state;
    const int32_t U = showUniverses();
    const int32_t N = std::max<int32_t>(s.stepCount, 0);
    const int32_t P = s.myPlaybackNumber;
    SequenceFileData d = SequenceFileData::sized(U, N);
    d.useSequenceFadeTime = s.useSequenceFadeTime;
    d.useMotionfade = s.useMotionfade;
    d.playbackText = playbackText;

    constexpr int32_t width = sequenceFile::channelsPerUniverse;
    for (int32_t u = 0; u < U; ++u) {
        // The channels of this universe that the file keeps (owned ones, and
        // those its steps claimed, owned or not), decided once per channel. A
        // channel the save mode leaves out is neither in the mask nor in the
        // steps, and the caller frees it (a sequence without steps leaves
        // nothing out).
        sequenceFile::MaskRecord& mask = d.masks[size_t(u)];
        std::vector<uint8_t> kept(size_t(width) + 1, 0);
        for (int32_t k = 1; k <= width; ++k) {
            const int32_t c = width * u + k;
            const bool owned = ownedBy(c, P);
            if (!owned && !claimedBySteps(s, c)) continue;
            const QString type = c < m.channelType.size() ? m.channelType[c] : QString();
            const bool panTilt = type.startsWith(QLatin1String("pan")) || type.startsWith(QLatin1String("tilt"));
            const bool keep = saveMode == 1 ? panTilt : saveMode == 2 ? !panTilt : true;
            if (keep) kept[size_t(k)] = 1;
            if (keep || N == 0) {
                mask.bytes[k - 1] = char(255);
            } else if (toFree) {
                toFree->push_back(c);
            }
        }
        for (int32_t j = 1; j <= N; ++j) {
            char* levels = d.levels[size_t(j - 1)].data() + qsizetype(u) * width;
            for (int32_t k = 1; k <= width; ++k) {
                const int32_t c = width * u + k;
                if (!kept[size_t(k)]) continue;
                levels[k - 1] = char(uint8_t(clampLevel(recordedLevel(s, c, j)))); // one byte per level
            }
            d.steps[size_t(j - 1)].name = textAt(s.sceneNames, j);
            d.steps[size_t(j - 1)].spareTime = valueAt(s.sceneFadeTimes, j);
        }
        mask.kind = -1;
        mask.fadeFromCurrentScene = s.fadeFromCurrentScene;
        mask.fadeFromCurrentFadeUpTime = s.fadeFromCurrentFadeUpTime;
        mask.fadeFromCurrentFadeDownText = singleText(s.fadeFromCurrentFadeDownTime);
        mask.triggerText = trigger.text;
        if (u == 0 && trigger.apply) w.setAutoTrigger(trigger.text.toInt(), false);
    }
    for (int32_t j = 1; j <= N; ++j) {
        sequenceFile::StepRecord& r = d.steps[size_t(j - 1)];
        r.hasMarker = true;
        // A record the load left aside goes back as it was.
        putTiming(r, s.timingToSave(j));
    }
    return d;
}

} // namespace

// The load follows the grand blackout on its own: no scheduler row is
// recorded for it (the load is recorded as the press that made it), so a
// replayed load does not black out what the operator saw lit. The grand
// blackout darkens; it never lights: a playback in a blackout of its own
// (its window's or the band's B/O) stays dark through a re-claim (the pages
// re-claim every pressed button's channels at each release's end) and a
// reload, and the channels they took join that blackout, until its B/O ends
// it. Its look lit there on the first release's end that followed.
void followGrandBlackout(PlaybackEngine& w, bool reclaim) {
    // The playback has not played a tick since its load: the channels it
    // took stand as the stage shows them until its fade starts from there.
    // Letting go of channels another playback's B/O held rewrites every
    // dimmed channel of this one from levels a load has not set yet, so a
    // look pressed over a blacked-out look put the chase it took channels
    // from out at 0 at once, and faded in from that dark. A channel taken
    // from another playback's B/O stands dark too, and the fade starts from
    // that dark: rewritten, it lit at once at this playback's own levels (a
    // go to step's crossfade run on under that B/O, 0 -> 64). A re-claim
    // starts no fade, and its playback may stand paused: it lights them.
    ChannelModel& m = shell().state;
    std::vector<std::pair<int32_t, int32_t>> standing;
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (m.channelOwner[size_t(c)] == w.myPlaybackNumber() && (!reclaim || !m.channelBlackoutHold[size_t(c)]))
            standing.emplace_back(c, m.channelOutput[size_t(c)]);
    // A playback re-claimed under the grand blackout has stood under it
    // since it came on: lit there, the operator's B/O lit it (or the grand
    // blackout left it alone, hidden), and another playback's release
    // ending is no reason to put it out.
    const bool grand = shell().mastersLevels().returnGrandBlackoutState() && !(reclaim && !w.blackedOut());
    if (!grand && w.blackedOut()) w.blackOutMyControlledShutters(false, false, false, true, false);
    else w.blackOutMyControlledShutters(true, grand, false, false, false);
    for (const auto& [c, level] : standing)
        if (!m.channelBlackoutHold[size_t(c)]) m.channelOutput[size_t(c)] = level;
}

QString showFolder() {
    const QString stored = QStringLiteral("Sequences\\") + showBaseName();
    const QString path = shell().programPath(stored);
    QDir().mkpath(path);
    return path;
}

QString pageFolder() {
    const QString page = shell().shortcutsPages().currentPage();
    const QString stored = QStringLiteral("Sequences\\") + showBaseName() + QStringLiteral("\\") + page;
    const QString path = shell().programPath(stored);
    QDir().mkpath(path);
    return path;
}

bool loadSeqenceIntoMemory(PlaybackEngine& w, const QString& fileNameSeq, int16_t crossFade, const QByteArray* bytes) {
    ChannelModel& m = shell().state;
    PlaybackState& s = w.state;
    const bool empty = bytes ? bytes->isEmpty() : fileExists(fileNameSeq) && QFileInfo(fileNameSeq).size() == 0;
    SequenceFileData d;
    if (!empty && !readChecked(fileNameSeq, d, true, bytes)) return false;

    const int32_t P = s.myPlaybackNumber;
    m.currentPlayback = P;
    s.iAmLivePlayback = false;
    s.alteredPlayback = false;
    s.stepsUnsaved = false;
    s.heldForUnsavedSteps = false;
    s.livePlaybackName.clear();
    s.endRelease();
    s.endFadeFromLiveLook();
    s.theSequenceFilename = fileNameSeq;
    w.ensureChannelCapacity();
    w.forgetStepClaims();
    if (empty) {
        w.view().displaySequenceData();
        return true;
    }

    const int32_t N = d.stepCount;
    const int32_t U = d.universes;
    s.sequenceUniverses = U;
    s.stepCount = N;
    w.ensureChannelCapacity();
    if (N > 0) {
        int32_t stepSlots = N + 1;
        w.reDimForStepCount(N + 1, stepSlots);
    }
    if (P >= 1 && P <= 8) channelModel::reDimMyVariables(std::max(channelModel::checkForLargestChaser(), N + 1));

    // Records left aside by an earlier load belong to that file.
    for (std::optional<PlaybackState::StepTiming>& kept : s.keptTimings) kept.reset();
    w.setUseSequenceFadetime(d.useSequenceFadeTime);
    // The playback is the current one now: the band's "Fade Scenes" box
    // shows the motion fade it loaded, as its own window's box does.
    s.useMotionfade = d.useMotionfade;
    shell().mainWindowDisplays().mainFadeScenes(s.useMotionfade);

    for (int32_t u = 0; u < U; ++u) {
        for (int32_t j = 1; j <= N; ++j) {
            const char* levels = d.levels[size_t(j - 1)].constData() + qsizetype(u) * sequenceFile::channelsPerUniverse;
            for (int32_t k = 1; k <= sequenceFile::channelsPerUniverse; ++k) {
                const int32_t c = sequenceFile::channelsPerUniverse * u + k;
                if (c > m.totalChannels) break;
                w.claimStepChannel(j, c, uint8_t(levels[k - 1]));
            }
            const sequenceFile::StepRecord& r = d.steps[size_t(j - 1)];
            if (j < s.sceneNames.size()) s.sceneNames[j] = r.name;
            if (size_t(j) < s.sceneFadeTimes.size()) s.sceneFadeTimes[size_t(j)] = r.spareTime > 0 ? r.spareTime : 0.5f;
        }
        const sequenceFile::MaskRecord& mask = d.masks[size_t(u)];
        if (mask.kind == -1) {
            for (int32_t k = 1; k <= sequenceFile::channelsPerUniverse; ++k) {
                const int32_t c = sequenceFile::channelsPerUniverse * u + k;
                if (c > m.totalChannels) break;
                if (uint8_t(mask.bytes[k - 1]) == 255) w.claimMaskChannel(c);
            }
        }
        if (crossFade == 0) {
            s.fadeFromCurrentScene = mask.fadeFromCurrentScene;
            if (mask.fadeFromCurrentScene) {
                s.fadeFromCurrentFadeUpTime = mask.fadeFromCurrentFadeUpTime;
                s.fadeFromCurrentFadeDownTime = float(numberText::leadingValue(mask.fadeFromCurrentFadeDownText.trimmed()));
                if (!s.fadeUpTimes.empty()) s.fadeUpTimes[0] = s.fadeFromCurrentFadeUpTime;
                if (!s.fadeDownTimes.empty()) s.fadeDownTimes[0] = s.fadeFromCurrentFadeDownTime;
                s.overRideCrossFadeTimes = false;
            } else if (!s.overRideCrossFadeTimes) {
                // A look with no fade from the stage has no such times: kept
                // from the look this playback held before, its start run
                // again from the dark (PAUSE after STOP) took that look's
                // fade in, 2 s where its own 0 s lasts one.
                s.fadeFromCurrentFadeUpTime = s.fadeFromCurrentFadeDownTime = 0.0f;
                if (!s.fadeUpTimes.empty()) s.fadeUpTimes[0] = 0.0f;
                if (!s.fadeDownTimes.empty()) s.fadeDownTimes[0] = 0.0f;
            }
        } else if (crossFade == 1) {
            s.fadeFromCurrentScene = true;
        }
    }

    const bool mirror = s.isDeskPlayback && P >= 1 && P <= 8;
    for (int32_t j = 1; j <= N; ++j) {
        if (j < s.stepCommands.size()) s.stepCommands[j].clear();
        const sequenceFile::StepRecord& r = d.steps[size_t(j - 1)];
        const bool take = r.hasMarker && s.useSequenceFadeTime && size_t(j) < s.fadeUpTimes.size();
        if (take) s.playTiming(j, timingOf(r));
        else if (r.hasMarker && size_t(j) < s.keptTimings.size()) s.keptTimings[size_t(j)] = timingOf(r);
        if (mirror) mirrorToDesk(s.deskRow, j, s, take);
    }

    w.setTriggerType(sequenceFile::triggerFromText(d.triggerText()));
    s.currentStep = 0;
    w.takeOverHighPriorityChannels();
    s.tookStageAt = nextChangeStamp();

    shell().presetsEvents().loadPresetEvents(libParsePath::ParsePath(fileNameSeq, 7) + QStringLiteral(".UQF"), P);
    // The file's own preset events and movement macros wrote their levels
    // into the steps above: that is the load, not work of the operator's or
    // a tool's since, so nothing is unsaved yet.
    s.stepsUnsaved = false;
    followGrandBlackout(w);
    // A load into the playback the band names: the band's caption follows,
    // as it does when another playback becomes current.
    if (s.myPlaybackNumber == shell().state.currentPlayback) w.showCurrentPlaybackOnBand();
    w.view().displaySequenceData();
    return true;
}

bool loadSequenceFromDialog(PlaybackEngine& w) {
    w.state.setRunning(false);
    FileDialogRequest request;
    request.title = QStringLiteral("Load Sequence File");
    request.folder = showFolder();
    request.fileName = QStringLiteral("*.YSQ");
    request.filter = QStringLiteral("(*.YSQ) (*.YSQ)");
    const QString fileName = shell().prompts().openFileName(request);
    if (fileName.isEmpty()) return false;
    shell().state.currentFileName = fileName;
    if (!loadSeqenceIntoMemory(w, fileName, 0)) return false;
    w.showCaption(libParsePath::ParsePath(fileName, 4));
    const int answer = shell().prompts().messageBox(
        QStringLiteral("Would you like this Sequence Cuelist played back with Auto Trigger activated?"), msgBox::YesNo);
    w.state.setRunning(false);
    const bool autoTrigger = answer == msgBox::Yes;
    w.optMode_Click(autoTrigger ? 0 : 1);
    w.fadeFromCurrent(1, true, 0);
    w.state.continuousRun = autoTrigger;
    return true;
}

namespace {
// The name a playback without a file is offered under: the name it is shown
// by, else its number.
QString nameToOffer(const PlaybackEngine& w) {
    const QString shown = w.state.livePlaybackName.trimmed();
    if (!shown.isEmpty() && (w.state.iAmLivePlayback || w.state.alteredPlayback) &&
        shown != QLatin1String("Use Presets to Create"))
        return shown + QStringLiteral(".YSQ");
    return QStringLiteral("Playback ") + QString::number(w.myPlaybackNumber()) + QStringLiteral(".YSQ");
}

// The title of a save dialog that offers a playback's steps: several
// playbacks may be offered in a row, even under one file name, so each
// dialog says which playback (number and name) and how many steps it saves.
QString offerTitle(const PlaybackEngine& w, const QString& proposed) {
    const QString number = QStringLiteral("Playback ") + QString::number(w.myPlaybackNumber());
    const QString name = QFileInfo(proposed).completeBaseName();
    QString title = QStringLiteral("Save Sequence File: ") + number;
    if (!name.isEmpty() && name != number) title += QStringLiteral(" \"") + name + QLatin1Char('"');
    const int32_t steps = w.giveMeMaxStep();
    return title + QStringLiteral(" (") + QString::number(steps) + (steps == 1 ? QStringLiteral(" step)") : QStringLiteral(" steps)"));
}

// The save under every entry point. ownSave: the playback's own save, which
// nobody asked to place a button for (its dialog names the playback, and a
// new button takes a free place of the page).
bool saveSequenceAs(PlaybackEngine& w, bool doNotAskMe, int32_t playBackToSaveTo, const TriggerToSave& trigger,
                    int32_t saveMode, const QString& fileNameOverride, bool askBeforeReplacing, bool ownSave) {
    PlaybackState& s = w.state;
    const QString page = pageFolder();
    QString fileName;
    QString remembered;
    bool restoreName = false;
    if (fileNameOverride.isEmpty()) {
        fileName = s.theSequenceFilename;
    } else if (fileExists(fileNameOverride)) {
        fileName = fileNameOverride;
    } else if (saveMode == -1) {
        remembered = s.theSequenceFilename;
        restoreName = true;
        fileName = QDir(showFolder()).filePath(fileNameOverride + QStringLiteral(".YSQ"));
    } else {
        fileName = QDir(page).filePath(fileNameOverride + QStringLiteral(".YSQ"));
    }

    // The dialog asks before it answers a file that exists; a file nobody
    // was asked about yet is asked about below, once.
    bool replaceConfirmed = false;
    if (!doNotAskMe) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save Sequence File");
        // The dialog opens where the playback's file is (else in the shown
        // page's folder of the show's sequences) with the playback's name: a
        // path handed to it as the name would make it fall back to the
        // working folder.
        const QFileInfo held(fileName);
        const bool hasFile = !fileName.isEmpty() && held.isAbsolute() && held.dir().exists();
        request.folder = hasFile ? held.absolutePath() : page;
        request.fileName = hasFile ? held.fileName() : nameToOffer(w);
        request.filter = QStringLiteral("(*.YSQ) (*.YSQ)");
        if (ownSave) request.title = offerTitle(w, request.fileName);
        fileName = shell().prompts().saveFileName(request);
        if (fileName.isEmpty()) return false; // cancelled: no error
        replaceConfirmed = true;
        if (QFileInfo(fileName).suffix().isEmpty()) {
            fileName += QStringLiteral(".YSQ");
            replaceConfirmed = false;
        }
    }
    if (fileName.isEmpty()) {
        shell().prompts().messageBox(notRecognized + QStringLiteral("no file name to save to"));
        return false;
    }

    // Writing over an existing file replaces a button that is already placed.
    const bool replacement = fileExists(fileName);
    if (replacement && askBeforeReplacing && !replaceConfirmed) {
        const int answer = shell().prompts().messageBox(
            QStringLiteral("Button Name Already Exists, would you like to replace the current Button Sequence"), msgBox::YesNo);
        if (answer != msgBox::Yes) return false;
    }

    // Every channel record keeps the step count in 16 bits; a longer
    // sequence would be written as a file no loader accepts.
    if (s.stepCount > sequenceFile::maxSteps) {
        shell().prompts().messageBox(notRecognized + QStringLiteral("a sequence file holds at most 32767 steps"));
        return false;
    }
    std::vector<int32_t> toFree;
    const SequenceFileData d =
        buildFileData(w, saveMode, sequenceFile::playbackNumberText(playBackToSaveTo), trigger, &toFree);
    QString error;
    if (!safeFile::writeWhole(fileName, sequenceFile::encode(d), &error)) {
        shell().prompts().messageBox(notRecognized + error);
        return false;
    }
    // The channels its file's mask holds are claimed, as its load claims
    // them: only recorded, another look's release over them faded them out
    // and the pages' re-claim from this file lit them again at some later
    // release's end, in one frame. A copy (save mode -1) claims nothing.
    // A channel the programmer's Release put to rest (only recorded, and
    // nobody holds it) stays at rest: claimed, the pages' re-claim at some
    // other look's step end lit it at its step's level in one frame.
    if (!restoreName)
        for (int32_t u = 0; u < d.universes; ++u)
            for (int32_t k = 1; k <= sequenceFile::channelsPerUniverse; ++k) {
                const int32_t c = sequenceFile::channelsPerUniverse * u + k;
                const bool atRest = c < int32_t(s.sequenceChannels.size()) &&
                                    std::as_const(s.sequenceChannels)[size_t(c)] == PlaybackState::recordedChannel &&
                                    c <= shell().state.totalChannels && shell().state.channelOwner[size_t(c)] == 0;
                if (uint8_t(d.masks[size_t(u)].bytes[k - 1]) == 255 && !atRest) s.claimSaved(c);
            }
    // The channels the save mode left out are no longer the sequence's.
    for (const int32_t c : toFree) {
        if (ownedBy(c, s.myPlaybackNumber)) shell().state.channelOwner[size_t(c)] = 0;
        s.sequenceChannels[size_t(c)] = 0;
    }
    shell().state.sequenceChanged = false;
    s.stepsUnsaved = false;
    shell().presetsEvents().savePresetEvents(libParsePath::ParsePath(fileName, 7) + QStringLiteral(".UQF"), s.myPlaybackNumber);

    s.theSequenceFilename = fileName;
    if (s.showPlaybackShortcuts) shell().playbackViews().refreshShortcuts(s.myPlaybackNumber, false);
    // A new button of the playback's own save waits for nobody to place it:
    // it takes a free place rather than the new-button area's, and shows on
    // the page at once (the road that offered the steps goes on without
    // building the page again).
    if (!replacement && ownSave) {
        shell().shortcutsPages().placeNewButtonInFreePlace(libParsePath::ParsePath(fileName, 4));
        shell().shortcutsPages().refreshCurrentPage();
    } else if (!replacement) shell().shortcutsPages().saveNewButtonPosition(libParsePath::ParsePath(fileName, 4), false);
    // A new button on a page: the web remote lists it too. Left out, the
    // remote's button numbers pointed one button along from it on, and a
    // press of a button on the phone pressed the one beside it.
    if (!replacement) shell().control().updateWebInterface();
    if (restoreName) s.theSequenceFilename = remembered;
    // The band naming the playback names it by the file it now holds, as
    // after a load: it read "Programmer - n" over a look saved as a button.
    if (s.myPlaybackNumber == shell().state.currentPlayback) w.showCurrentPlaybackOnBand();
    return true;
}
} // namespace

bool saveSequence(PlaybackEngine& w, bool doNotAskMe, int32_t playBackToSaveTo, const QString& autoPlay,
                  int32_t saveMode, const QString& fileNameOverride) {
    return saveSequenceAs(w, doNotAskMe, playBackToSaveTo, chosenTrigger(autoPlay), saveMode, fileNameOverride, true, false);
}

bool saveOwnSequence(PlaybackEngine& w, bool doNotAskMe, int32_t playBackToSaveTo) {
    return saveSequenceAs(w, doNotAskMe, playBackToSaveTo, ownTrigger(w.state), 0, QString(), true, true);
}

bool getFadeStatus(PlaybackEngine& w, bool setStatus) {
    const QString path = w.state.theSequenceFilename.trimmed();
    if (!fileExists(path)) return false;
    QByteArray bytes;
    SequenceFileData data;
    if (!sequenceFile::readFile(path, bytes, showUniverses()) || !sequenceFile::decode(bytes, data) || data.masks.empty())
        return false;
    const bool status = data.masks.front().fadeFromCurrentScene;
    if (setStatus) w.state.fadeFromCurrentScene = status;
    return status;
}

bool SaveUseSequenceFadetimeShort(PlaybackEngine& w) {
    const QString& path = w.state.theSequenceFilename;
    bool ok = true;
    if (fileExists(path)) {
        QString reason;
        if (!sequenceFile::rewriteTriggerText(path, triggerTextOfOption(w.state), showUniverses(), &reason)) {
            shell().prompts().messageBox(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ") + reason);
            ok = false;
        }
    }
    // File or no file, the playback's tempo keeper takes the tempo the beat
    // detector hears now (the tap value mirrors the keeper).
    const int32_t heard = roundHalfEvenWide(shell().audio().beatDetectorBpm());
    w.state.bpm = heard;
    shell().audio().resetBpmTimer(w.myPlaybackNumber(), heard);
    return ok;
}

bool saveUseSequenceFadetime(PlaybackEngine& w) {
    PlaybackState& s = w.state;
    const QString path = s.theSequenceFilename;
    if (!fileExists(path)) return true;
    QByteArray bytes;
    QString reason;
    SequenceFileData old;
    if (!sequenceFile::readFile(path, bytes, showUniverses(), &reason) || !sequenceFile::decode(bytes, old, &reason)) {
        shell().prompts().messageBox(notRecognized + reason);
        return false;
    }
    if (old.universes != showUniverses() || old.stepCount != s.stepCount)
        return saveSequenceAs(w, true, s.myPlaybackNumber, ownTrigger(s), 0, QString(), false, false);

    // Same shape: the scene and mask records are replaced; the timing records
    // and the trailer stay as they are in the file.
    const SequenceFileData fresh = buildFileData(w, 0, sequenceFile::playbackNumberText(s.myPlaybackNumber),
                                                 ownTrigger(s));
    const QByteArray image = sequenceFile::encode(fresh);
    const qsizetype channelPart = qsizetype(old.universes) * (old.stepCount + 1) * sequenceFile::recordSize;
    bytes.replace(0, channelPart, image.left(channelPart));
    if (!safeFile::writeWhole(path, bytes, &reason)) {
        shell().prompts().messageBox(notRecognized + reason);
        return false;
    }
    return true;
}

bool oldrefreshPlaybackChannels(PlaybackEngine& w) {
    PlaybackState& s = w.state;
    if (s.releasing()) return true;
    if (!fileExists(s.theSequenceFilename)) return false;
    SequenceFileData d;
    if (!readChecked(s.theSequenceFilename, d, false)) return true;

    ChannelModel& m = shell().state;
    const int32_t P = s.myPlaybackNumber;
    // Steps recorded since the load or the save are newer than the file:
    // read back into them, the file's levels lost what was recorded and put
    // the look from before the REC up at once (at another release's end).
    const bool recorded = w.holdsUnsavedSteps();
    const int32_t N = d.stepCount;
    w.ensureChannelCapacity();
    if (N > 0 && N != s.stepCount && !recorded) {
        s.stepCount = N;
        int32_t stepSlots = N + 1;
        w.reDimForStepCount(N + 1, stepSlots);
    }
    // What the playback writes on a channel it takes (or stands on) is the
    // one answer of what it gives there now (PlaybackEngine::levelWriter),
    // what its own tick wrote or would write: a paused playback keeps the
    // levels it wrote, at the factor each was written with, until it runs
    // again. Worked out here from its levels at the masters' factor of now,
    // a paused look moved at another look's release end (a level where the
    // tick had cut the fraction off, 183 -> 137 where its dimmer had moved).
    const PlaybackEngine::LevelWriter written = w.levelWriter(false);
    const int32_t fileSteps = recorded ? 0 : N;
    for (int32_t u = 0; u < d.universes; ++u) {
        for (int32_t j = 1; j <= fileSteps; ++j) {
            const char* levels = d.levels[size_t(j - 1)].constData() + qsizetype(u) * sequenceFile::channelsPerUniverse;
            for (int32_t k = 1; k <= sequenceFile::channelsPerUniverse; ++k) {
                const int32_t c = sequenceFile::channelsPerUniverse * u + k;
                if (c > m.totalChannels) break;
                if (m.channelType[c] == QLatin1String("none") || !s.stepValues.contains(c, j)) continue;
                const int32_t b = uint8_t(levels[k - 1]);
                if (b == s.stepValues(c, j) || (b == 0 && !ownedBy(c, P))) continue;
                if (!channelClaim::priorityAllows(s.myPriority, c) || !channelClaim::holdAllows(c)) continue;
                if (m.channelTouched[size_t(c)] && !s.alteredPlayback) continue;
                m.channelTouched[size_t(c)] = 0;
                s.stepValues(c, j) = b;
                if (j == s.currentStep && !(s.running() && m.channelFades[size_t(c)])) {
                    s.currentLevels[size_t(c)] = float(b);
                    if (ownedBy(c, P) && !m.channelHold[size_t(c)] && !s.showsAMaskOn(c))
                        m.channelOutput[size_t(c)] = written(c);
                }
            }
        }
        const sequenceFile::MaskRecord& mask = d.masks[size_t(u)];
        if (mask.kind != -1) continue;
        for (int32_t k = 1; k <= sequenceFile::channelsPerUniverse; ++k) {
            const int32_t c = sequenceFile::channelsPerUniverse * u + k;
            if (c > m.totalChannels) break;
            if (uint8_t(mask.bytes[k - 1]) != 255 || !channelClaim::priorityAllows(s.myPriority, c)) continue;
            // A channel another playback holds stays with it. One it is
            // releasing: its release fades it to this look and hands it back
            // at its own end. One it stands on (lit, stopped dark, blacked
            // out): a release that ended faded it to that look and handed it
            // there, or that look took it since, and the stage shows it so.
            // Taken here, at some other release's end, it cut to this look
            // (a look stopped dark put out what it took, one run again over
            // a blacked-out look lit the channels that blackout held).
            const int16_t holder = m.channelOwner[size_t(c)];
            if (holder > 0 && holder != P) continue;
            // One put to rest (the programmer's Release) is no look's until
            // the look is loaded again: taken here it cut up to this look.
            if (holder == 0 && std::as_const(s.sequenceChannels)[size_t(c)] == PlaybackState::recordedChannel) continue;
            // Nor one the operator set live and gave to nobody (the
            // programmer's 0 there): the level set stands until a load or
            // the programmer's Release.
            if (holder == 0 && m.channelTouched[size_t(c)]) continue;
            // A channel it holds already stands as its tick left it, a
            // level the operator set live there (the programmer's, a
            // preset's) included: written over here, at some other look's
            // release end or Clear Current PB, it cut back to this look.
            // A live level marks the channel only where the current
            // playback runs (the programmer's 0 set with a new playback
            // current does not), so the mark alone does not keep it.
            if (holder == P) continue;
            m.channelOwner[size_t(c)] = int16_t(P);
            // Its level goes out there, but not over a blackout's hold or a
            // level set live.
            if (!m.channelHold[size_t(c)] && !m.channelTouched[size_t(c)])
                m.channelOutput[size_t(c)] = written(c);
        }
    }
    shell().presetsEvents().loadPresetEvents(libParsePath::ParsePath(s.theSequenceFilename, 7) + QStringLiteral(".UQF"), P);
    followGrandBlackout(w, true);
    return true;
}

} // namespace sequenceFileIo
