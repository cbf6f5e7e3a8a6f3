// The playback engine, transport and trigger modes, and fade times from the
// main window.

#include "playback/playbackEngine.h"

#include "playback/playbackEngineDetail.h"

#include "profiles/ClsFixture.h"
#include "platform/prompts.h"
#include "playback/channelClaim.h"
#include "playback/fadeRuns.h"
#include "playback/sequenceFileIo.h"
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
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

using namespace playbackEngineDetail;

// ---- Transport ----------------------------------------------------------------------

void PlaybackEngine::cmdGo_Click() {
    if (state.releasing()) {
        // During its own release GO lets the release run on over its own
        // time (a paused one goes on): from the last step or none, GO's cut
        // into step 1 would end the release in one frame, dropping the
        // stage to what stands beneath, or to black.
        retimeHeldRelease();
        runAgain();
        state.recordPlusLast = false;
        displayChanged();
        return;
    }
    // A look fading in from the stage toward a step (its press, a go to step
    // from the last step, REC + in its fade in, which fades it on from where
    // its levels stand into the step it recorded, its last) runs on over its
    // own time, a paused one goes on: cut into step 1, its whole look came
    // up in one frame, or (REC + at 50 %) dropped to the recorded step at
    // the dimmer in one frame. One that stands stopped starts as GO starts
    // it, at its first step.
    const bool fadingIn = state.fadeFromLiveLook && !state.stopped();
    calculateStepFadeValues();
    if (!fadingIn && (state.currentStep == 0 || state.currentStep == state.stepCount)) fadeFromCurrent(1, false, 0);
    runAgain();
    state.stopAtStepEnd = false;
    state.recordPlusLast = false;
    displayChanged();
}

void PlaybackEngine::runAgain() {
    const bool wasOnStage = playsOnStage();
    // Out of the dark it takes back the channels of its own no look on stage
    // holds.
    takeBackUnheldChannels();
    state.setRunning(true);
    state.pausedByToggle = false;
    // The band's PAUSE goes off with the mark, whichever control started the
    // playback again (the beat box's right click repaints no band).
    showPauseOnMain();
    facesFollowTheStage(wasOnStage);
}

bool PlaybackEngine::leaveOwnRelease() {
    PlaybackState& st = state;
    if (!st.releasing()) return false;
    // The step's look comes up at once and the playback stands on it. Left
    // marked as releasing, whatever ran next (GO, a go to step) ended as the
    // release's end: the playback cleared itself and its look cut to black.
    st.endRelease();
    st.blackedOutInRelease = false;
    st.heldReleaseTold = false;
    return true;
}

void PlaybackEngine::tellButtonsReleaseLeft() {
    // The band's PAUSE reads the look that now stands (a release's mark
    // painted it off), and the button that read "FADING OUT" reads what its
    // playback now plays. Only the faces: the pressed buttons' channels
    // taken again as at a release's end gave this look's channels to the
    // chase beneath, its button on over the chase's look.
    showPauseOnMain();
    pagesReadFacesAgain();
    // And the band names it by its file again: in its release it read
    // "Programmer - n", as over a playback with no file, and kept that.
    if (isCurrentPlayback()) showCurrentPlaybackOnBand();
}

void PlaybackEngine::facesFollowTheStage(bool wasOnStage) {
    // Only a look that came on stage: one that left it by a stop or a clear
    // has the page read by them, and a release's button reads "FADING OUT"
    // from its press to its end.
    if (wasOnStage || !playsOnStage() || shell().scheduler().scheduleRunning()) return;
    // The pages may load or patch anything.
    otherSubsystemsMayRun();
    shell().shortcutsPlaybackEvents().readFaceOf(state.theSequenceFilename);
}

void PlaybackEngine::pagesReadFacesAgain() {
    if (!shell().scheduler().scheduleRunning()) shell().shortcutsPages().refreshPageOnly();
}

void PlaybackEngine::holdForBeat() {
    state.setRunning(false);
    holdReleaseFollowers();
}

void PlaybackEngine::goOnWithBeat() {
    const bool leftRelease = leaveOwnRelease();
    runAgain();
    // The new step's fade starts from its first tick, as after Forward: kept
    // from the step it left mid-fade, the counts ended that fade short and
    // its end cut the rest (39 levels in a frame).
    setPhaseCounts(state, 0);
    advanceToNextStep(false);
    cmbBeatSync_Click();
    if (leftRelease) tellButtonsReleaseLeft();
}

void PlaybackEngine::cmdFoward_Click() {
    PlaybackState& st = state;
    const bool leftRelease = leaveOwnRelease();
    st.setRunning(false);
    st.stopAtStepEnd = true;
    st.recordPlusLast = false;
    setPhaseCounts(st, 0);
    calculateStepFadeValues();
    advanceToNextStep(false);
    if (leftRelease) tellButtonsReleaseLeft();
}

void PlaybackEngine::cmdBack_Click() {
    PlaybackState& st = state;
    const bool leftRelease = leaveOwnRelease();
    struct Tell {
        PlaybackEngine& e;
        bool left;
        ~Tell() {
            if (left) e.tellButtonsReleaseLeft();
        }
    } tell{*this, leftRelease};
    st.setRunning(false);
    st.stopAtStepEnd = true;
    st.recordPlusLast = false;
    const int32_t c = st.currentStep;
    if (c >= 2 && c <= st.stepCount) {
        const int32_t back = st.previousStep - 1;
        if (back < 0 || back > st.lastStepSlot()) {
            // The step was set directly, so there is no step to go back to.
            reportError(QStringLiteral("Error in Sequence Step, Sequence Data has an Error") +
                        QStringLiteral("Subscript out of range"));
            displayChanged();
            return;
        }
        st.currentStep = back;
        const int32_t ns = usableNextScene(st, back);
        st.nextStep = ns >= 1 ? ns : st.previousStep;
    } else if (c == 1) {
        st.nextStep = st.stepCount;
    } else {
        st.currentStep = 1;
        st.nextStep = 1;
    }
    setPhaseCounts(st, 0);
    calculateStepFadeValues();
    advanceToNextStep(false);
}

void PlaybackEngine::setTimerStatus() {
    const bool wasOnStage = playsOnStage();
    retimeHeldRelease();
    takeBackUnheldChannels(); // it runs out of the dark
    state.setRunning(!state.running());
    state.pausedByToggle = !state.running();
    if (!state.running()) holdReleaseFollowers();
    // The band's PAUSE is the current playback's, lit as its window's is:
    // painted from any playback's toggle it read "paused" over the running
    // playback the band names, or over a stage this one never lit.
    showPauseOnMain();
    displayChanged();
    facesFollowTheStage(wasOnStage);
}

void PlaybackEngine::showPauseOnMain() {
    if (!isCurrentPlayback()) return;
    const bool paused = state.pausedByToggle && !state.running() && playsOnStage();
    shell().mainWindowDisplays().mainPauseColour(paused ? 255 : 8421504);
}

void PlaybackEngine::showCurrentPlaybackOnBand() {
    markDisplay(Display::band, [] {
        MainWindowFrame& main = shell().mainWindowFrame();
        main.setAllPlaybacksCaption(main.returnSequenceNameForCurrentChaser());
        shell().playbackViews().UpdateMainDisplay(shell().state.currentPlayback);
    });
}

void PlaybackEngine::cmdPause_Click() {
    setTimerStatus();
    if (shell().scheduler().schedulerRecording())
        shell().scheduler().recordPlaybackEvent(state.myPlaybackNumber, QStringLiteral("Pause Playback"));
}

void PlaybackEngine::turnOffWingIndicators() {
    if (!shell().control().controlWingAttached()) return;
    // Note-off on the wing's second MIDI channel for the fifth note of strips 1..8.
    for (int32_t k = 1; k <= 8; ++k) shell().control().sendWingNoteOff(1, 47 + 5 * k, 0);
}

void PlaybackEngine::clkStartnewSequence_Click() {
    shell().mainWindowProgramming().clearsequence_Click();
}

void PlaybackEngine::clkClosePlaybackControl_Click() {
    state.setRunning(false);
    releasePlaybackChannels();
    cmdClear_Click();
    state.wasIVisible = false;
    hideWindow();
}

void PlaybackEngine::stopOrEndRelease() {
    PlaybackState& st = state;
    if (!st.releasing()) {
        cmdClear_Click();
        return;
    }
    // Cleared during its release, the playback stood stopped dark still
    // marked as releasing: the next GO faded its look in again and the
    // release's end then cut it to black. The release ends on the next
    // tick instead (its channels to what stands beneath, or dark, and the
    // playback cleared or kept), paused or not.
    st.fadeUpCount = st.fadeDownCount = st.delayUpCount = st.delayDownCount = 10000;
    st.releaseCut = true;
    runAgain();
    displayChanged();
}

void PlaybackEngine::cmdClear_Click() {
    PlaybackState& st = state;
    turnOffWingIndicators();
    st.setRunning(false);
    // A stop is no pause: the look goes, and so does the mark that PAUSE
    // held it (a later go to step or fade puts up a look that runs).
    st.pausedByToggle = false;
    st.recordPlusLast = false;
    st.stepNumberText = QStringLiteral("0");
    shell().mainWindowDisplays().mainStepNumber(QStringLiteral("0"), 65280);
    st.currentStep = 0;
    st.nextStep = 1;
    // The fade it stood in ends with it: PAUSE running it again fades from
    // the dark into step 1 over its start's whole time. Kept, the counts of
    // the fade it left ended that fade on its first tick (a cut into step 1)
    // or short of its time, as far as the fade had gone.
    setPhaseCounts(st, 0);
    clearValues();
    if (!st.releasing()) fadeNextFromWhereItStands();
    else calculateStepFadeValues();
    updateColorMixers();
    st.stopAtStepEnd = false;
    if (shell().scheduler().schedulerRecording())
        shell().scheduler().recordPlaybackEvent(st.myPlaybackNumber, QStringLiteral("Stop Playback"));
    // The band's PAUSE goes out with the look where it names this playback.
    showPauseOnMain();
    displayChanged();
    // It keeps its channels, dark: a look beneath it that stood nowhere else
    // goes with it.
    std::vector<int32_t> owned;
    const ChannelModel& m = model();
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (std::as_const(m.channelOwner)[size_t(c)] == ownNumber()) owned.push_back(c);
    if (!owned.empty()) shell().playbackTransport().stopLooksLeftDark(owned, false);
}

void PlaybackEngine::clearValues() {
    state.stopDark();
    try {
        ChannelModel& m = sizedModel();
        const int16_t me = ownNumber();
        for (int32_t c = 1; c <= m.totalChannels; ++c) {
            // Where another playback holds a channel this one's look goes out
            // too: kept, the level it had there came up in one frame when the
            // pages claimed the channel back for it at a later release's end.
            if (m.channelOwner[size_t(c)] != me && !isPanOrTilt(c) && !isNone(m, c)) state.currentLevels[size_t(c)] = 0;
            // So does its look beneath its own blackout, which stays dark.
            if (m.channelOwner[size_t(c)] == me && m.channelBlackoutHold[size_t(c)] && !isNone(m, c))
                state.currentLevels[size_t(c)] = 0;
            if (m.channelOwner[size_t(c)] != me || m.channelHold[size_t(c)]) continue;
            // A head is centred, except at a release's end (see
            // releasePlaybackChannels): it stays where the release left it.
            const int32_t level = !isPanOrTilt(c) ? 0 : releaseEnding ? m.channelOutput[size_t(c)] : 128;
            state.currentLevels[size_t(c)] = float(level);
            m.channelOutput[size_t(c)] = level;
            m.channelTouched[size_t(c)] = 0;
        }
        changeDimmerValue(100);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("clearValues: ") + QString::fromUtf8(e.what()));
    }
}

void PlaybackEngine::unloadWindow() {
    state.setRunning(false);
    state.pausedByToggle = false;
    clearValues();
    // The band named this playback: with it gone (a show load, New Show)
    // its PAUSE, B/O and time boxes read as with nothing loaded, not as the
    // playback that went last stood. The boxes are the times the next REC
    // takes: left as they were, a new playback recorded on an emptied
    // console faded in over a step time of a playback long gone, and
    // which one depended on what the band had named before the emptying.
    if (isCurrentPlayback()) {
        MainWindowDisplays& displays = shell().mainWindowDisplays();
        displays.mainPauseColour(8421504);
        displays.mainBlackOutColour(0xFFFFFF);
        MainWindowProgramming& programming = shell().mainWindowProgramming();
        for (int32_t box = 0; box < 6; ++box)
            programming.setMainFadeTimeText(box, QString::fromLatin1(freshFadeTimeTexts[box]));
    }
}

void PlaybackEngine::setWaitForGO(bool theValue) {
    const int32_t c = state.currentStep;
    if (c >= 1 && c < int32_t(state.stepStops.size())) state.stepStops[size_t(c)] = theValue ? 1 : 0;
    state.keepEditedStop(c, theValue);
}

void PlaybackEngine::cmbBeatSync_Click() {
    PlaybackState& st = state;
    if (!shell().audio().hasTempoKeeper()) return; // no tempo keeper
    const int32_t tempo = std::max(shell().audio().beatPressed(st.myPlaybackNumber), 1);
    st.bpm = tempo;
    st.bpmText = QString::number(tempo);
    const double v = (double(st.vsliderFadeTimeMax) / 3.0) * (60.0 / double(tempo));
    st.vsliderFadeTime = std::min(5000, roundHalfEven(v));
    if (st.useSequenceFadeTime && st.running()) setUseSequenceFadetime(false);
    calculateStepFadeValues();
    displayChanged();
}

void PlaybackEngine::clearLoadedSequence() {
    PlaybackState& st = state;
    ChannelModel& m = sizedModel();
    const int32_t last = std::min(st.stepCount, st.lastStepSlot());
    for (int32_t s = 1; s <= last; ++s) {
        for (int32_t c = 1; c <= m.totalChannels; ++c)
            if (!m.channelHold[size_t(c)]) st.stepValues.set(c, s, 0);
        st.sceneFadeTimes[size_t(s)] = st.fadeUpTimes[size_t(s)] = st.fadeDownTimes[size_t(s)] = 0;
        st.delayUpTimes[size_t(s)] = st.delayDownTimes[size_t(s)] = st.followTimes[size_t(s)] = 0;
        st.nextScenes[size_t(s)] = 0;
        st.stepStops[size_t(s)] = 0;
        st.sceneNames[s].clear();
        st.stepCommands[s].clear();
        st.keptTimings[size_t(s)].reset();
    }
    st.stepValues.remarkUsed(); // the channels it used leave the tick's list
    forgetStepClaims();
    st.stepCount = 0;
    st.stepsUnsaved = false; // nothing is left to save
    st.heldForUnsavedSteps = false;
    st.currentStep = 0;
    setFadeStatus(false);
    st.theSequenceFilename.clear();
    st.endFadeFromLiveLook();
    blackoutEnds();
    // The current playback's fade-time slider starts again from the main
    // window's, and the main window's delay, hold and next-scene boxes from 0.
    // Only where the playback emptied is the current one: another's (a
    // release ending, a look stopped) set the current playback's times from
    // the main slider, its step's time on a paused one, and the fade it stood
    // in ended at once when it ran again.
    MainWindowProgramming& main = shell().mainWindowProgramming();
    if (const std::optional<int32_t> mainSlider = main.mainFadeTimeSlider();
        mainSlider && m.currentPlayback == st.myPlaybackNumber)
        shell().playbackTransport().setFadeTimeSliderValue(m.currentPlayback, *mainSlider);
    for (int32_t box = 2; box <= 5; ++box) main.setMainFadeTimeText(box, QStringLiteral("0"));
    st.recordPlusLast = false;
    setPriority(5);
    shell().presetsEvents().dropPresetEvents(st.myPlaybackNumber);
    stopActiveSoundToMatrix();
    st.alteredPlayback = false;
    st.iAmLivePlayback = false;
    displayChanged();
    stepsChanged();
}

void PlaybackEngine::forgetStepClaims() {
    const ChannelModel& m = model();
    const int16_t me = ownNumber();
    const size_t last = std::min(state.sequenceChannels.size(), m.channelHold.size());
    for (size_t c = 1; c < last; ++c) {
        // Another playback's blackout holds a channel for that playback, not
        // for this one: kept, the claim of an emptied playback took the
        // channel back at a later release's end and lit its old step there.
        const bool heldForAnother = m.channelBlackoutHold[c] && m.channelOwner[c] != me;
        if (!m.channelHold[c] || heldForAnother) state.sequenceChannels[c] = 0;
    }
}

bool PlaybackEngine::playsOnStage() const {
    using Stage = PlaybackState::Stage;
    const PlaybackState& st = state;
    return st.stage == Stage::playing || (st.stage == Stage::paused && !st.heldForUnsavedSteps);
}

bool PlaybackEngine::putsLookOnStage() const {
    using Stage = PlaybackState::Stage;
    const PlaybackState& st = state;
    // A release held (PAUSE, the beat) still holds its look where it stands.
    return playsOnStage() || st.stage == Stage::releasing || (st.stage == Stage::releaseHeld && !st.heldForUnsavedSteps);
}

void PlaybackEngine::leaveStageOnItsStep() {
    PlaybackState& st = state;
    st.setRunning(false);
    st.pausedByToggle = false;
    ChannelModel& m = sizedModel();
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (std::as_const(st.sequenceChannels)[size_t(c)] && !isPanOrTilt(c)) st.currentLevels[size_t(c)] = 0;
    // Run again (GO, PAUSE) it fades in from the dark its channels stand
    // in, over its step's whole time, as after a STOP.
    setPhaseCounts(st, 0);
    fadeNextFromWhereItStands();
    st.stopDark();
    showPauseOnMain();
    displayChanged();
}

void PlaybackEngine::fadeNextFromWhereItStands() {
    PlaybackState& st = state;
    const ChannelModel& m = model();
    st.endFadeFromLiveLook();
    StepLevels& look = st.liveLook;
    for (int32_t c = 1; c <= m.totalChannels && look.contains(c, 0); ++c) {
        const float level = st.currentLevels[size_t(c)];
        look.set(c, 0, std::isfinite(level) ? int32_t(level) : 0);
    }
    st.fadeFromLiveLook = true;
    calculateStepFadeValues();
}

bool PlaybackEngine::clearOrKeepUnsaved() {
    if (!holdsUnsavedSteps()) {
        clearsequence();
        return false;
    }
    PlaybackState& st = state;
    st.endFadeFromLiveLook();
    cmdClear_Click();
    // Stopped dark: its movement macros let the heads go too; the events
    // stay with the steps and start them again when it plays again.
    shell().effectsMovementMacros().stopMovementMacros(st.myPlaybackNumber);
    st.heldForUnsavedSteps = true;
    showWindow();
    displayChanged();
    stepsChanged();
    return true;
}

void PlaybackEngine::readyUnsavedStepsToPlay() {
    PlaybackState& st = state;
    // As a load readies a file's steps: a fade out under way ends (it would
    // clear or keep the playback at its end), and the playback belongs to
    // the button that plays it.
    st.endFadeFromLiveLook();
    st.endRelease();
    const bool wasHeld = st.heldForUnsavedSteps;
    st.heldForUnsavedSteps = false;
    st.setRunning(false);
    st.currentStep = 0;
    // The channels its steps hold are taken again as a load takes them:
    // another playback may have taken them while this one stood stopped.
    ChannelModel& m = sizedModel();
    const int32_t last = std::min(st.stepCount, st.lastStepSlot());
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (std::as_const(st.sequenceChannels)[size_t(c)]) claimMaskChannel(c);
        for (int32_t s = 1; s <= last; ++s) {
            const int32_t level = std::as_const(st.stepValues)(c, s);
            if (level == 0) continue;
            claimStepChannel(s, c, level);
            break; // one claim takes the channel for every step
        }
    }
    takeOverHighPriorityChannels();
    st.tookStageAt = nextChangeStamp();
    // As a load does, it starts dark under the grand blackout, and the
    // channels taken again join a blackout of its own: they were lit on the
    // wire while the grand blackout or its B/O read on.
    sequenceFileIo::followGrandBlackout(*this);
    if (wasHeld) shell().presetsEvents().restartMovementMacros(st.myPlaybackNumber);
    // Back before its first step, as a load leaves it: the band naming it
    // read the step a REC had left during its release.
    showFadetimeOnMain();
    // And named by its file again: kept, it read "Programmer - n", as a
    // playback with no file does, and kept that once it played again.
    if (isCurrentPlayback()) showCurrentPlaybackOnBand();
}

void PlaybackEngine::clearsequence() {
    clearLoadedSequence();
    cmdClear_Click();
    releasePlaybackChannels();
}

void PlaybackEngine::handChannelsBack() {
    ChannelModel& m = model();
    const int16_t me = ownNumber();
    const int16_t* owner = std::as_const(m.channelOwner).data();
    PlaybackTransport& beneath = shell().playbackTransport();
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (owner[c] == me && !(m.channelHold[size_t(c)] | m.channelTouched[size_t(c)]))
            beneath.handChannelBack(c, me);
}

void PlaybackEngine::takeChannelBack(int32_t channel) {
    ChannelModel& m = sizedModel();
    if (channel < 1 || channel > m.totalChannels || isNone(m, channel)) return;
    const size_t c = size_t(channel);
    m.channelOwner[c] = ownNumber();
    if (blackedOut() && blackoutCovers(m, channel)) {
        // As its blackout took its own channels when it was pressed: dark
        // now, and back with the rest of the look when the blackout ends.
        state.heldBeforeBlackout[c] = m.channelHold[c];
        m.channelHold[c] = 1;
        m.channelBlackoutHold[c] = 1;
        m.channelOutput[c] = 0;
        state.markDarkened(channel);
        return;
    }
    m.channelOutput[c] = levelWriter(false)(channel);
    // A fade going on over another look's blackout shows from the dark
    // while that blackout stands: a look over it let go at once (no release
    // time) handed back its level beneath the mask for a frame.
    if (!state.overMasks.empty()) showFadesOverMasks(m, double(state.intensityFactor), channel);
}

bool PlaybackEngine::letGoOfBlackoutHold(int32_t channel) {
    ChannelModel& m = sizedModel();
    if (channel < 1 || channel > m.totalChannels) return false;
    const size_t c = size_t(channel);
    if (m.channelOwner[c] != ownNumber() || !m.channelBlackoutHold[c] || c >= state.heldBeforeBlackout.size() ||
        std::as_const(state.heldBeforeBlackout)[c])
        return false;
    m.channelHold[c] = 0;
    m.channelBlackoutHold[c] = 0;
    m.channelOutput[c] = 0;
    state.forgetDarkenedOn(channel);
    return true;
}

void PlaybackEngine::takeBackUnheldChannels() {
    if (!state.stopped()) return; // only out of the dark; a release takes nothing
    // An emptied playback has no look to light: a clear keeps the claims of
    // channels a blackout held then, which are no look of its own. Under
    // the grand blackout nothing is lit anew.
    if (state.stepCount <= 0 || shell().mastersLevels().returnGrandBlackoutState()) return;
    // A channel held by a playback that puts nothing on stage (stopped dark,
    // kept for its unsaved steps) is dark under it, not that playback's
    // look: it is as free as one nobody holds.
    ChannelModel& m = sizedModel();
    const PlaybackQueries& stage = shell().playbackQueries();
    const int16_t me = ownNumber();
    const int32_t last = std::min(m.totalChannels, int32_t(state.sequenceChannels.size()) - 1);
    PlaybackTransport& transport = shell().playbackTransport();
    for (int32_t c = 1; c <= last; ++c) {
        const int16_t owner = m.channelOwner[size_t(c)];
        if (!std::as_const(state.sequenceChannels)[size_t(c)] || owner == me || (owner != 0 && stage.heldOnStage(c)) ||
            isNone(m, c))
            continue;
        // Held dark by the blackout of a playback stopped on it: that
        // blackout masks no look there, and the channel is free as without
        // it. Kept, this look ran on beneath it unlit, and B/O off left the
        // channel dark with the stopped playback.
        if (m.channelHold[size_t(c)] && !(owner != 0 && transport.letGoOfDarkHold(c, false))) continue;
        // Taken, it is claimed as its press claims it (one put to rest by the
        // programmer's Release was only recorded): its level lights the
        // channel, and it is what stands there beneath a look pressed over
        // it. Left recorded, it answered nothing beneath its B/O, and a look
        // pressed over that mask faded up from the dark where without the
        // B/O it faded from this look.
        state.sequenceChannels[size_t(c)] = PlaybackState::claimedChannel;
        // Where it stands (dark, or a head where it was left) is where its
        // fade starts: only the owner changes, or its blackout takes it.
        if (blackedOut() && blackoutCovers(m, c)) takeChannelBack(c);
        else m.channelOwner[size_t(c)] = ownNumber();
    }
}

PlaybackEngine::LevelWriter PlaybackEngine::levelWriter(bool withBlackout) const {
    const PlaybackState& st = state;
    LevelWriter w;
    w.engine = this;
    w.m = &model();
    w.last = std::min(w.m->totalChannels, st.channelSlots());
    if (withBlackout && blackedOut()) w.covered = blackoutMask(*w.m);
    // The factor its levels were written with (a release's: 1, they go out
    // as they stand): a dimmer moved while it is paused rewrites only the
    // channels its rewrite covers, the others keep the level written before
    // until it runs again.
    w.factor = double(st.passFactor);
    w.rewriteFactor = double(st.rewriteFactor);
    if (w.rewriteFactor != w.factor) w.rewritten = dimmerRewriteMask(*w.m);
    // As returnValueOfStep1 answers: a channel claimed, where the level it
    // plays from lies in the tables.
    w.mask = st.sequenceChannels.reader();
    const bool stepKnown = st.currentStep >= 0 && st.currentStep <= st.stepValues.lastStep();
    w.claimsUpTo = std::min({int32_t(st.sequenceChannels.size()) - 1, stepKnown ? st.stepValues.channels() : 0,
                             st.liveLook.lastStep() >= 0 ? st.liveLook.channels() : 0});
    // Where a direction's fade is over it writes its target (its level may
    // have stopped a fraction short of it); without motion fade the step
    // change wrote the level and nothing moves it.
    w.motion = st.useMotionfade;
    // A release's followed channels land on what they follow, not on the
    // targets taken when it began: where they stand is what it writes.
    if (st.releasing() && st.nextStep > st.stepCount) w.motion = false;
    w.downSettled = st.delayDownDone && st.fadeDownTicks <= float(st.fadeDownCount);
    w.upSettled = st.delayUpDone && st.fadeUpTicks <= float(st.fadeUpCount);
    const bool startKnown = st.fadeFromLiveLook ? st.liveLook.lastStep() >= 0
                                                : st.currentStep >= 0 && st.currentStep <= st.stepValues.lastStep();
    if (startKnown && st.nextStep >= 0 && st.nextStep <= st.stepValues.lastStep()) {
        w.from = st.fadeStartLevels();
        w.to = st.stepValues.row(st.nextStep);
        w.last = std::min({w.last, st.stepValues.channels(), st.fadeFromLiveLook ? st.liveLook.channels() : w.last});
    }
    return w;
}

void PlaybackEngine::LevelWriter::answerUnanswered(int32_t* table, int32_t upTo) const {
    const int32_t end = std::min({upTo, claimsUpTo, last});
    if (end < 1) return;
    constexpr size_t pageSize = ChannelPages<uint8_t>::pageSize;
    const auto levels = engine->state.currentLevels.reader();
    const uint8_t* fades = m->channelFades.data();
    const uint8_t* intensity = m->channelIsIntensity.data();
    // As operator() answers, with each universe's pages taken once.
    engine->state.sequenceChannels.forEachPage([&](size_t first, const uint8_t* claim) {
        if (first > size_t(end)) return;
        const size_t stop = std::min(first + pageSize, size_t(end) + 1);
        const float* level = levels.table[first >> ChannelPages<float>::pageBits];
        std::optional<StepLevels::Row::Page> start, target;
        if (motion && from) {
            start = from->page(first);
            target = to->page(first);
        }
        const size_t c0 = std::max<size_t>(first, 1);
        if (c0 >= stop) return;
        // One factor for every intensity channel and rows of one byte (as
        // nearly always): eight channels at a time.
        const uint8_t* startCells = start ? oneByteCells(*start) : nullptr;
        const uint8_t* targetCells = target ? oneByteCells(*target) : nullptr;
        if (!rewritten && (!start || (startCells && targetCells))) {
            const size_t k0 = c0 - first;
            const fadeRuns::BeneathTick tick{PlaybackState::claimedChannel, upSettled, downSettled, factor};
            const fadeRuns::BeneathRun run{int32_t(stop - c0),
                                           claim + k0,
                                           level + k0,
                                           covered ? covered + c0 : nullptr,
                                           fades + c0,
                                           intensity + c0,
                                           startCells ? startCells + k0 : nullptr,
                                           targetCells ? targetCells + k0 : nullptr,
                                           table + c0};
            fadeRuns::answerBeneath(tick, run);
            return;
        }
        for (size_t c = c0; c < stop; ++c) {
            const size_t k = c - first;
            if (claim[k] != PlaybackState::claimedChannel || table[c] >= 0) continue;
            if (covered && covered[c]) {
                table[c] = 0;
                continue;
            }
            const float l = level[k];
            const float top = intensity[c] ? intensityLevelTop(factorOf(c)) : 255.0f;
            int32_t whole = std::isfinite(l) ? int32_t(std::clamp(l, 0.0f, top)) : 0;
            if (start && fades[c]) {
                const int32_t s = (*start)[k], t = (*target)[k];
                if (s > t ? downSettled : upSettled) whole = t;
            }
            table[c] = clampLevel(intensity[c] ? roundHalfEven(double(whole) * factorOf(c)) : whole);
        }
    });
}

int32_t PlaybackEngine::LevelWriter::operator()(int32_t channel) const {
    if (channel < 1 || channel > last) return 0;
    if (covered && covered[channel]) return 0;
    const size_t c = size_t(channel);
    if (!m->channelIsIntensity[c]) return clampLevel(wholeAt(channel, 1.0));
    const double f = factorOf(c);
    return clampLevel(roundHalfEven(double(wholeAt(channel, f)) * f));
}

int32_t PlaybackEngine::LevelWriter::wholeAt(int32_t channel, double f) const {
    const size_t c = size_t(channel);
    // Where its fade stands, whole, as the tick writes a level that moves.
    // A level above full (what stood on the wire taken back through a
    // factor below 1: a level set live over the grand master, a look
    // pressed at a dimmer) goes out at full, as it stood: cut at full before
    // the factor, B/O off gave back a level set live at 255 under a grand
    // master of 75 % as 191.
    const float level = engine->state.currentLevels[c];
    int32_t whole = std::isfinite(level) ? int32_t(std::clamp(level, 0.0f, intensityLevelTop(f))) : 0;
    // (Only patched channels are asked: the fade leaves the others alone.)
    if (motion && from && channel >= 1 && channel <= last && m->channelFades[c]) {
        const int32_t start = (*from)[channel], target = (*to)[channel];
        if (start > target ? downSettled : upSettled) whole = target;
    }
    return whole;
}

void PlaybackEngine::releasePlaybackChannels() {
    ChannelModel& m = sizedModel();
    const int16_t me = ownNumber();
    std::vector<int32_t> freed;
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (m.channelOwner[size_t(c)] != me) continue;
        if (m.channelHold[size_t(c)] && m.channelBlackoutHold[size_t(c)] && !state.heldBeforeBlackout[size_t(c)]) {
            m.channelHold[size_t(c)] = 0;
            m.channelBlackoutHold[size_t(c)] = 0;
        }
        if (m.channelHold[size_t(c)]) continue;
        m.channelOwner[size_t(c)] = 0;
        freed.push_back(c);
        state.sequenceChannels[size_t(c)] = 0;
        // A head is centred, except at a release's end: it faded nothing
        // there and went nowhere (nothing held it beneath), so a jump to
        // the centre would swing it in one frame.
        if (!isPanOrTilt(c)) m.channelOutput[size_t(c)] = 0;
        else if (!releaseEnding) m.channelOutput[size_t(c)] = 128;
    }
    state.iAmLivePlayback = false;
    state.alteredPlayback = false;
    state.livePlaybackName.clear();
    state.originalHeading = QStringLiteral("Playback : ") + QString::number(state.myPlaybackNumber);
    // Given up dark: a look beneath that stood only there goes with them.
    if (!freed.empty()) shell().playbackTransport().stopLooksLeftDark(freed, false);
}

// ---- Trigger modes and fade time ------------------------------------------------------

void PlaybackEngine::optMode_Click(int32_t index) {
    if (index < 0 || index > 2) return;
    state.optMode = index;
    state.continuousRun = index == 0 || index == 2;
    displayChanged();
}

void PlaybackEngine::setTriggerType(int32_t theType) {
    switch (theType) {
    case 1:
        state.optMode = 0;
        state.continuousRun = true;
        break;
    case 0:
        state.optMode = 1;
        state.continuousRun = false;
        break;
    case 2:
        state.continuousRun = true;
        state.optMode = 2;
        state.useSequenceFadeTime = false;
        setFadeTimeSlider(state.bpm);
        state.fadeTimeFollowsBpm = true;
        state.fadeFromBpm = true;
        break;
    default:
        return;
    }
    displayChanged();
}

int32_t PlaybackEngine::getTriggerType() const {
    if (state.optMode == 0 && state.continuousRun) return 1;
    if (state.optMode == 1 && !state.continuousRun) return 3;
    if (state.optMode == 2 && state.continuousRun) return 2;
    return 0;
}

void PlaybackEngine::setAutoTrigger(int32_t triggerNumber, bool save) {
    // Audio takes its fade time from the tap tempo in setTriggerType, which
    // also leaves the per-step times; the beat detector's tempo is taken only
    // when the playback still runs on them after that.
    setTriggerType(triggerNumber);
    if (triggerNumber == 2) {
        if (state.useSequenceFadeTime) {
            setUseSequenceFadetime(false);
            const double detected = shell().audio().beatDetectorBpm();
            setFadeTimeSlider(roundHalfEvenWide(detected));
            state.fadeFromBpm = state.fadeTimeFollowsBpm = true;
        }
    } else {
        setUseSequenceFadetime(true);
    }
    if (save) shell().playbackRecording().saveUseSequenceFadetimeShort(state.myPlaybackNumber);
}

void PlaybackEngine::setUseSequenceFadetime(bool theBool) {
    PlaybackState& st = state;
    if (theBool) {
        st.useSequenceFadeTime = true;
        // The file's records the load left aside play from now on.
        for (size_t s = 0; s < st.keptTimings.size(); ++s) {
            if (!st.keptTimings[s]) continue;
            st.playTiming(int32_t(s), *st.keptTimings[s]);
            st.keptTimings[s].reset();
        }
        // Step 0 holds the fade-from-current times, which the sequence's
        // copies do not carry.
        const size_t n = std::min(st.fadeUpTimes.size(), st.sequenceFadeUpTimes.size());
        for (size_t s = 1; s < n; ++s) {
            st.fadeUpTimes[s] = st.sequenceFadeUpTimes[s];
            st.fadeDownTimes[s] = st.sequenceFadeDownTimes[s];
        }
    } else {
        st.useSequenceFadeTime = false;
        vsliderFadeTime_Scroll();
    }
    displayChanged();
}

void PlaybackEngine::setFadeTimeSliderValue(int32_t theValue) {
    state.vsliderFadeTime = std::clamp(theValue, 0, state.vsliderFadeTimeMax);
    vsliderFadeTime_Scroll();
    showFadetimeOnMain();
}

void PlaybackEngine::vsliderFadeTime_Scroll() {
    PlaybackState& st = state;
    if (st.currentStep == 0 || st.vsliderFadeTimeMax <= 0) return;
    const double t = double(st.vsliderFadeTime) * 3.0 / double(st.vsliderFadeTimeMax);
    const float T = float(std::nearbyint(t * 100.0) / 100.0);
    if (isCurrentPlayback()) {
        shell().mainWindowProgramming().setMainFadeTimeText(0, generalNumber(T));
        shell().mainWindowProgramming().setMainFadeTimeText(1, generalNumber(T));
    }
    if (st.running()) {
        // While the operator holds the main window's slider the sequence's
        // own times follow it too.
        const bool mainHeld = shell().mainWindowProgramming().mouseDownOnFade();
        const int32_t last = std::min(st.stepCount + 1, st.lastStepSlot());
        for (int32_t s = 1; s <= last; ++s) {
            st.fadeUpTimes[size_t(s)] = st.fadeDownTimes[size_t(s)] = T;
            if (mainHeld) st.sequenceFadeUpTimes[size_t(s)] = st.sequenceFadeDownTimes[size_t(s)] = T;
        }
        if (st.useSequenceFadeTime && st.optMode != 2) setUseSequenceFadetime(true);
    } else if (st.currentStep > 0 && st.currentStep <= st.lastStepSlot()) {
        st.fadeUpTimes[size_t(st.currentStep)] = st.fadeDownTimes[size_t(st.currentStep)] = T;
    }
    calculateStepFadeValues();
    const int32_t bpm = roundHalfEven(60.0 / (t + 0.0001));
    st.bpmText = QLatin1Char(' ') + QString::number(bpm);
    if (bpm < 225) {
        // The tempo keeper takes the slider's tempo, and so does the tap value it mirrors.
        st.bpm = bpm;
        shell().audio().resetBpmTimer(st.myPlaybackNumber, bpm);
    }
    refreshFadeProgress();
}

void PlaybackEngine::setFadeTimeSlider(int32_t bpm) {
    if (bpm <= 0) return;
    PlaybackState& st = state;
    if (st.optMode != 2 && !(shell().shortcutsPlaybackEvents().globalTempoSelected())) return;
    const int32_t value = std::min(5000, roundHalfEven(60.0 / double(bpm) * double(st.vsliderFadeTimeMax) / 3.0));
    if (value != st.vsliderFadeTime || st.fadeTimeFollowsBpm) {
        st.useSequenceFadeTime = false;
        st.fadeFromBpm = false;
        st.fadeTimeFollowsBpm = false;
        st.vsliderFadeTime = value;
        vsliderFadeTime_Scroll();
    }
    st.bpm = bpm;
    shell().audio().resetBpmTimer(st.myPlaybackNumber, bpm);
}

// ---- Fade times from the main window -------------------------------------------------------------

bool PlaybackEngine::setFadeTimesFromMainDesk(bool allSteps) {
    PlaybackState& st = state;
    if (!shell().mainWindowProgramming().hasFadeTimeBoxes()) return true; // no main window to take times from
    const int32_t from = allSteps ? 0 : st.currentStep;
    const int32_t to = allSteps ? st.stepCount : st.currentStep;
    for (int32_t i = from; i <= to; ++i) {
        if (i < 0 || i >= st.lastStepSlot() - 1 || i > st.stepCount) continue;
        // The band shows the times of a step that stands (showFadetimeNow),
        // never those of the start before step 1: its boxes hold some other
        // step's. Written there by GO in a fade from the dark (PAUSE or GO
        // running a stopped look again), they retimed that fade under way,
        // and its end cut to the step (187 -> 250). The boxes are still read:
        // a time that is not a number is reported.
        const bool shown = allSteps || i > 0;
        // The recorded step's times also go into the step that follows it.
        const bool alsoNext = st.sceneJustRecorded && i + 1 <= st.lastStepSlot();
        std::vector<float>* tables[7] = {&st.fadeUpTimes,         &st.fadeDownTimes, &st.sequenceFadeUpTimes,
                                         &st.sequenceFadeDownTimes, &st.delayUpTimes, &st.delayDownTimes,
                                         &st.followTimes};
        const int32_t boxOf[7] = {0, 1, 0, 1, 2, 3, 4};
        using Time = PlaybackState::StepTime;
        const Time timeOf[7] = {Time::fadeUp,   Time::fadeDown,  Time::fadeUp, Time::fadeDown,
                                Time::delayUp, Time::delayDown, Time::follow};
        for (int32_t k = 0; k < 7; ++k) {
            double v = 0;
            if (!boxNumber(shell().mainWindowProgramming().mainFadeTimeText(boxOf[k]), v)) return false;
            if (!shown) continue;
            (*tables[k])[size_t(i)] = float(v);
            if (alsoNext) (*tables[k])[size_t(i + 1)] = float(v);
            if (!allSteps) st.keepEditedTime(i, timeOf[k], float(v));
        }
        double next = 0;
        if (!boxNumber(shell().mainWindowProgramming().mainFadeTimeText(5), next)) return false;
        if (!shown) continue;
        if (next > -1 && !st.running()) {
            st.nextScenes[size_t(i)] = roundHalfEvenWide(next);
            if (!allSteps) st.keepEditedNextScene(i, st.nextScenes[size_t(i)]);
        }
        if (st.sceneNames[i].isEmpty()) st.sceneNames[i] = QStringLiteral("Scene  ") + QString::number(i);
    }
    return true;
}

bool PlaybackEngine::setAllFadeValues(int32_t txtIndex) {
    PlaybackState& st = state;
    if (txtIndex < 0 || txtIndex > 4 || !shell().mainWindowProgramming().hasFadeTimeBoxes()) return true;
    double v = 0;
    if (!boxNumber(shell().mainWindowProgramming().mainFadeTimeText(txtIndex), v)) return false;
    const int32_t last = std::min(st.stepCount + 1, st.lastStepSlot());
    for (int32_t s = 1; s <= last; ++s) {
        const float t = float(v);
        switch (txtIndex) {
        case 0: st.fadeUpTimes[size_t(s)] = st.sequenceFadeUpTimes[size_t(s)] = t; break;
        case 1: st.fadeDownTimes[size_t(s)] = st.sequenceFadeDownTimes[size_t(s)] = t; break;
        case 2: st.delayUpTimes[size_t(s)] = t; break;
        case 3: st.delayDownTimes[size_t(s)] = t; break;
        default: st.followTimes[size_t(s)] = t; break;
        }
    }
    return true;
}
