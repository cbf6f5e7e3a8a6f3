// The playback engine: identity and sizing, errors, recording, queries and
// step commands.

#include "playback/playbackEngine.h"

#include "playback/playbackEngineDetail.h"

#include "profiles/ClsFixture.h"
#include "platform/prompts.h"
#include "playback/channelClaim.h"
#include "playback/sequenceFileIo.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/afterTick.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

using namespace playbackEngineDetail;

int32_t roundHalfEvenWide(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return int32_t(r);
}

PlaybackEngine::PlaybackEngine() {
    state.resize(hasShell() ? model().totalChannels : 0, 5);
}

PlaybackEngine::~PlaybackEngine() {
    if (hasShell())
        if (AfterTick* after = shell().loadedEngine<AfterTick>()) after->forget(this);
}

void PlaybackEngine::markDisplay(Display what, std::function<void()> update) {
    if (!hasShell()) {
        update();
        return;
    }
    shell().engine<AfterTick>().mark(this, int(what), std::move(update));
}

// ---- Identity and sizing ------------------------------------------------------

void PlaybackEngine::setMyPlayBackNumber(int32_t number) {
    if (number >= 1 && number <= 8) {
        state.isDeskPlayback = true;
        state.deskRow = int16_t(number);
    } else {
        // The desk link stays as it was; only the row falls back.
        state.deskRow = 1;
    }
    state.myPlaybackNumber = number;
    state.vsliderFadeTime = 1000;
    if (state.originalHeading.isEmpty()) state.originalHeading = QStringLiteral("Playback : ") + QString::number(number);
}

void PlaybackEngine::setPriority(int32_t priority) { state.myPriority = priority; }

void PlaybackEngine::setCaption(const QString& theCaption) {
    state.originalHeading = theCaption;
    showCaption(theCaption);
}

void PlaybackEngine::showCaption(const QString& caption) {
    if (attachedHost) attachedHost->showCaption(caption);
}

void PlaybackEngine::ensureChannelCapacity() { ensureChannelCapacity(model()); }

void PlaybackEngine::ensureChannelCapacity(const ChannelModel& m) {
    const int32_t total = m.totalChannels;
    if (state.channelSlots() != total || state.stepValues.channels() != total) {
        state.resize(total, std::max(state.lastStepSlot(), 5));
        // A show that lost channels must not leave the tick's fading lists
        // pointing past the resized tables.
        dropLaneChannelsBeyond(total);
    }
}

ChannelModel& PlaybackEngine::sizedModel() {
    ensureChannelCapacity();
    return model();
}

void PlaybackEngine::ensureStepSlot(int32_t step) {
    if (step < 0) throw std::out_of_range("Subscript out of range");
    ensureChannelCapacity();
    if (step > state.lastStepSlot()) state.resize(model().totalChannels, step + 5);
}

void PlaybackEngine::reDimForStepCount(int32_t /*count*/, int32_t& stepCount) {
    if (stepCount < 0) stepCount = 0;
    stepCount += 5;
    // Tables are never shrunk below what they hold.
    state.resize(model().totalChannels, std::max(stepCount, state.lastStepSlot()));
    if (state.stepCount == 0) recordScene(false);
}

void PlaybackEngine::setMaxSequenceSteps(int32_t& steps) {
    state.stepCount = std::max(steps, 0);
    reDimForStepCount(0, steps);
}

bool PlaybackEngine::isCurrentPlayback() const {
    return model().currentPlayback == state.myPlaybackNumber;
}

void PlaybackEngine::displayChanged() {
    markDisplay(Display::window, [this] { view().displayChanged(); });
}

void PlaybackEngine::stepsChanged() {
    markDisplay(Display::steps, [this] { view().displaySequenceData(); });
}

void PlaybackEngine::showWindow() {
    if (attachedHost) attachedHost->showWindow();
}

void PlaybackEngine::hideWindow() {
    if (attachedHost) attachedHost->hideWindow();
}

bool PlaybackEngine::isPanOrTilt(int32_t c) const {
    const QString& t = model().channelType.at(c);
    return t == QLatin1String("pan") || t == QLatin1String("tilt");
}

float PlaybackEngine::computeIntensityFactor() const {
    MastersLevels& masters = tickLookups.masters ? *tickLookups.masters : shell().mastersLevels();
    const int32_t gm = masters.grandMaster();
    const int16_t dimmer = state.sliderDimmer;
    // The same masters give the same factor: the divisions are done again
    // only when one of them moved.
    if (!lastFactor.known || gm != lastFactor.grandMaster || dimmer != lastFactor.dimmer)
        lastFactor = {true, gm, dimmer, float((double(gm) / 100.0) * (double(dimmer) / 100.0))};
    return lastFactor.factor;
}

float PlaybackEngine::roundDown(float dblValue) { return std::trunc(dblValue); }

// ---- Errors ----------------------------------------------------------------------

void PlaybackEngine::logFadeError(const QString& description, const QString& source) {
    // An error that repeats on every tick is written once, not forty times a
    // second, until the playback moves on to another step.
    if (description == lastLoggedError) return;
    lastLoggedError = description;
    const QString line = QString::number(state.currentStep) + QStringLiteral(" ,") + state.theSequenceFilename +
                         QLatin1Char(',') + description + QLatin1Char(',') + QString::number(state.sliderDimmer) +
                         QLatin1Char(',') + source + QLatin1Char('\n');
    // The file is opened after the tick, never inside it.
    const QString path = QDir(shell().programFolder()).filePath(QStringLiteral("fadeErrorLog.txt"));
    shell().engine<AfterTick>().post(this, [path, line] {
        QFile log(path);
        if (log.open(QIODevice::Append | QIODevice::Text)) log.write(line.toLocal8Bit());
    });
}

void PlaybackEngine::reportError(const QString& text) {
    if (!inTick) {
        shell().prompts().messageBox(text);
        return;
    }
    logFadeError(text, QStringLiteral("VarnelDMX"));
    if (tickErrorReported) return;
    tickErrorReported = true;
    miscGlobalFunctions::showStatusText(text);
}

// ---- Recording and queries ----

namespace {

// Stop codes of the step-command names shown in the sequence grid.
const char* const commandNames[] = {
    "Stop Sequence",  "Start Sequence", "Pause Sequence",   "Load/Start Sequence", "Goto Step",
    "Start Schedule", "Load Media",     "Start Media",      "Start & Load Media",  "Multi Color EQ",
    "Normal EQ",      "Upside Down EQ", "Random Frequency", "Color Frequency",     "Color Flash",
    "Random Color Flash", "Level Meter"};

} // namespace

void PlaybackEngine::recordScene(bool addscene) {
    PlaybackState& st = state;
    ChannelModel& m = sizedModel();
    // A release under way is not cut by a recording: REC and REC + move on
    // to their step and leave the release running to its targets.
    const bool releasing = st.releasing();
    // A fade from the stage that shows the dark of a blackout beneath goes
    // on showing it after REC + (below): the move onto the step ends that
    // fade and its list with it.
    PlaybackState::OverMaskList overBlackouts;
    if (addscene && !releasing) overBlackouts.swap(st.overMasks);
    if (addscene) {
        st.sceneJustRecorded = true;
        m.sequenceChanged = true;
        st.recordPlusLast = true;
    } else if (st.currentStep == 0) {
        st.currentStep = 1;
        setTriggerType(1);
    }
    if (addscene) {
        // REC + moves on and records there, as REC records where it stands:
        // on the last step into a new one, elsewhere over the following step
        // (or the step its Next Scene names). A new step starts blank: no
        // levels, name, command, link or stop a removed step or a fade out
        // left in its slot.
        if (st.currentStep >= st.stepCount) {
            st.stepCount += 1;
            // The main window's step tables hold the longest sequence of all.
            channelModel::reDimMyVariables(std::max(channelModel::checkForLargestChaser(), st.stepCount + 1));
            ensureStepSlot(st.stepCount + 6);
            if (releasing) moveReleaseTargetsOff(st.stepCount);
            blankStep(st.stepCount);
        }
        st.sceneJustRecorded = true;
        if (releasing) {
            moveOnUnderRelease();
        } else {
            // The step it moves on to starts its fade from its first tick,
            // as after Forward: the counts of a step left mid-fade would end
            // the next fade short, and its end would cut.
            setPhaseCounts(st, 0);
            advanceToNextStep(true);
        }
    }
    takeMainDeskTimes();
    ensureStepSlot(st.currentStep);
    // A playback with no steps records into the slot after its last, where
    // its release keeps its targets.
    if (releasing) moveReleaseTargetsOff(st.currentStep);
    // The channels recorded are the sequence's from now on: a save writes
    // them even when another playback takes them.
    const int16_t me = int16_t(st.myPlaybackNumber);
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (m.channelOwner[size_t(c)] != me) continue;
        st.stepValues.set(c, st.currentStep, m.channelOutput[size_t(c)]);
        st.markRecorded(c);
    }
    if (st.sceneNames[st.currentStep].trimmed().isEmpty())
        st.sceneNames[st.currentStep] = QStringLiteral("Scene ") + QString::number(st.currentStep);
    if (!st.sceneJustRecorded) showFadetimeOnMain();
    if (st.currentStep < st.stepCount) st.sceneJustRecorded = false;
    st.stepsUnsaved = true;
    if (!addscene) {
        if (releasing) {
            moveOnUnderRelease();
        } else {
            setPhaseCounts(st, 0);
            advanceToNextStep(false);
        }
    } else if (!releasing) {
        // REC + recorded the look on stage into the step it moved on to
        // after that step's fade was worked out from the levels it held
        // before: the fade goes from where the levels stand, as a fade from
        // the live look does, over the step's own times. The step holds the
        // output as it stands, dimmer and grand master in it; the fade runs
        // on the undimmed levels, which stand where they were: it starts
        // from those, or under a dimmer its increments would carry the
        // levels off the stage's look and its end would cut back to it. So
        // does a channel of its own that another playback holds now (a
        // release over it), where nothing was recorded, and a step that
        // follows itself (a one-step sequence): faded from the step's
        // recorded levels it moved nothing and the step's end cut (90 -> 45
        // at 50 %, the start and the target in one row). The recorded step
        // stays as it is.
        StepLevels& look = st.liveLook;
        for (int32_t c = 1; c <= m.totalChannels && look.contains(c, 0); ++c) {
            const float level = st.currentLevels[size_t(c)];
            look.set(c, 0, std::isfinite(level) ? int32_t(level) : 0);
        }
        st.fadeFromLiveLook = true;
        st.liveLookTimes = false;
        calculateStepFadeValues();
        goOnShowingTheDark(overBlackouts);
    }
    if (addscene && st.stepCount < 2) showWindow();
    displayChanged();
    stepsChanged();
}

void PlaybackEngine::goOnShowingTheDark(const PlaybackState::OverMaskList& shownBefore) {
    PlaybackState& st = state;
    const ChannelModel& m = model();
    const PlaybackQueries& stage = shell().playbackQueries();
    const double factor = double(st.intensityFactor);
    // The fade starts again from its levels beneath the mask, and the gap
    // to the dark starts again from the dark the wire shows now: dropped,
    // the next tick put those levels on the wire at once (5 -> 146 at GO),
    // and kept against the old start, the share begun again did the same.
    for (PlaybackState::OverMask o : shownBefore) {
        const size_t c = size_t(o.channel);
        if (o.dark == 0.0f || !stage.playbackBlackedOut(o.maskedBy) || !showsOwnLevel(m, o.channel) ||
            !st.liveLook.contains(o.channel, 0))
            continue;
        const double scale = m.channelIsIntensity[c] ? factor : 1.0;
        if (scale <= 0) continue;
        o.shown = m.channelOutput[c];
        o.wire = std::as_const(st.liveLook)(o.channel, 0);
        o.dark = float(double(o.shown) / scale - double(o.wire));
        if (o.dark != 0.0f) st.overMasks.add(o);
    }
}

void PlaybackEngine::moveReleaseTargetsOff(int32_t step) {
    PlaybackState& st = state;
    if (st.nextStep != step) return;
    // The slot held the targets only: the step starts from nothing there.
    ensureStepSlot(step + 1);
    st.stepValues.copyStep(step, step + 1);
    st.stepValues.zeroStep(step);
    st.nextStep = step + 1;
}

void PlaybackEngine::moveOnUnderRelease() {
    // The step becomes current as an advance makes it (REC + the one it
    // records into, REC the one after the step it recorded), but the
    // release goes on as it runs: from the levels it reached, to its
    // targets, over what is left of its time, so nothing on stage jumps; and
    // the step's command does not run, as the step does not play.
    PlaybackState& st = state;
    try {
        int32_t cs = st.currentStep, nx = st.nextStep;
        chooseNextStep(cs, nx);
        ensureStepSlot(cs);
        st.previousStep = st.currentStep;
        st.currentStep = cs;
        st.gridClicked = false;
        showStepMovedTo(cs, st.stepCount);
        displayChanged();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + QString::fromUtf8(e.what()));
    }
}

void PlaybackEngine::updateCurrentSceneValues() {
    PlaybackState& st = state;
    if (st.recordPlusLast) return;
    ChannelModel& m = model();
    ensureStepSlot(st.currentStep);
    const int16_t me = int16_t(st.myPlaybackNumber);
    // Its levels on stage are taken back by the factor they went out with:
    // with the masters moved since (a paused look), the factor they have
    // now took 200 written at full back as 400 at 50 %.
    const LevelWriter written = levelWriter(false);
    StepLevels& levels = st.stepValues;
    const int32_t s = st.currentStep;
    if (s >= 1) st.stepsUnsaved = true;
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (m.channelOwner[size_t(c)] != me) continue;
        if (s >= 1) st.markRecorded(c);
        // Its blackout is a mask over its look: the wire's dark there is not
        // a level of the look, which keeps its own. Taken, a level set live
        // on another fixture under the B/O left the look dark after B/O off.
        if (darkensOwn(m, c)) continue;
        const int32_t out = m.channelOutput[size_t(c)];
        if (m.channelIsIntensity[size_t(c)]) {
            const double factor = written.writtenFactor(c);
            if (factor > 0) {
                const double v = double(out) * (1.0 / double(factor));
                levels.set(c, s, roundHalfEven(v));
                st.currentLevels[size_t(c)] = float(v);
            } else {
                levels.set(c, s, 0);
                st.currentLevels[size_t(c)] = 0;
            }
        } else {
            levels.set(c, s, out);
            st.currentLevels[size_t(c)] = float(out);
        }
    }
    takeMainDeskTimes();
}

void PlaybackEngine::takeMainDeskTimes() {
    if (!setFadeTimesFromMainDesk(false))
        reportError(QStringLiteral("A time on the main window is not a number; the step keeps its other times"));
}

void PlaybackEngine::setCurrentStep(int32_t theStep) {
    // Only a step the tables hold can become current; anything else would be
    // read past the tables by the next advance.
    if (theStep >= 0 && theStep <= state.stepCount && theStep <= state.lastStepSlot()) state.currentStep = theStep;
    showFadetimeOnMain();
    displayChanged();
}

QString PlaybackEngine::returnCurrentSequence(bool overRide) const {
    if (state.releasing() && !overRide) return {};
    return state.theSequenceFilename;
}

int32_t PlaybackEngine::returnValueOfStep1(int32_t theChannel) const {
    if (theChannel < 1 || size_t(theChannel) >= state.sequenceChannels.size() ||
        state.sequenceChannels[size_t(theChannel)] != PlaybackState::claimedChannel)
        return -1;
    return state.fadeStartLevel(theChannel);
}

void PlaybackEngine::setSceneNameForPlayback(int32_t& stepNumber, const QString& sceneName) {
    if (stepNumber == 0) stepNumber = state.currentStep;
    if (stepNumber > state.stepCount || stepNumber < 0 || stepNumber >= state.sceneNames.size()) return;
    state.sceneNames[stepNumber] = sceneName;
}

QString PlaybackEngine::getSceneNameForPlayback(int32_t stepNumber) const {
    if (stepNumber > state.stepCount || stepNumber < 0) return {};
    return state.sceneNames.value(stepNumber);
}

void PlaybackEngine::giveMeFadeTimes(int32_t forStep, float& up, float& down, float& delayUp,
                                               float& delayDown, float& follow) const {
    if (forStep < 0 || forStep > state.lastStepSlot()) throw std::out_of_range("Subscript out of range");
    up = state.fadeUpTimes[size_t(forStep)];
    down = state.fadeDownTimes[size_t(forStep)];
    delayUp = state.delayUpTimes[size_t(forStep)];
    delayDown = state.delayDownTimes[size_t(forStep)];
    follow = state.followTimes[size_t(forStep)];
}

void PlaybackEngine::setMyFadeTimes(int32_t step, float up, float down, float delayUp, float delayDown,
                                              float follow) {
    if (step == 0) step = state.currentStep;
    if (step < 0 || step > state.lastStepSlot()) throw std::out_of_range("Subscript out of range");
    state.fadeUpTimes[size_t(step)] = up;
    state.fadeDownTimes[size_t(step)] = down;
    state.delayUpTimes[size_t(step)] = delayUp;
    state.delayDownTimes[size_t(step)] = delayDown;
    state.followTimes[size_t(step)] = follow;
}

QString PlaybackEngine::stepCommandName(int32_t step) const {
    const QString field = state.stepCommands.value(step).section(QLatin1Char(','), 0, 0).trimmed();
    bool ok = false;
    const int code = field.toInt(&ok);
    if (!ok || code < 0 || code > 16 || field != QString::number(code)) return {};
    return QString::fromLatin1(commandNames[code]);
}

bool PlaybackEngine::returnCurrentAutoGO() const {
    const int32_t c = state.currentStep;
    return c >= 0 && c < int32_t(state.stepStops.size()) && state.stepStops[size_t(c)];
}

// ---- Step commands --------------------------------------------------------------------------------

QString PlaybackEngine::getSceneStringLong() const { return state.stepCommands.value(state.currentStep); }

void PlaybackEngine::setSceneStringLong(const QString& theString, int32_t stepNumber) {
    PlaybackState& st = state;
    if (stepNumber != 0) {
        if (stepNumber >= 1 && stepNumber <= st.stepCount && stepNumber < st.stepCommands.size())
            st.stepCommands[stepNumber] = theString;
    } else {
        if (st.currentStep == 0) recordScene(false);
        if (st.currentStep >= 0 && st.currentStep < st.stepCommands.size()) st.stepCommands[st.currentStep] = theString;
    }
    st.keepEditedCommand(stepNumber != 0 ? stepNumber : st.currentStep, theString);
    model().currentPlayback = st.myPlaybackNumber;
    displayChanged();
}

// ---- Sound to matrix --------------------------------------------------------------------------------

void PlaybackEngine::startAudioMatrix(const QString& matrixName, int32_t frontColor, int32_t backColor,
                                               int32_t eqType) {
    audioToMatrix = true;
    shell().matrix().startAudioMatrix(state.myPlaybackNumber, matrixName, frontColor, backColor, eqType);
    shell().audio().startForMatrix(); // the spectrum comes from the capture
}

void PlaybackEngine::stopActiveSoundToMatrix() {
    audioToMatrix = false;
    shell().matrix().stopAudioMatrix(state.myPlaybackNumber);
}

void PlaybackEngine::recieveAudioData(const std::vector<int32_t>& theData) {
    if (audioToMatrix) shell().matrix().audioData(state.myPlaybackNumber, theData);
}
