// The frame's facade: every other subsystem drives a playback by its number
// through these.

#include "playback/playbackFrame.h"

#include "profiles/ClsFixture.h"
#include "playback/playbackEngine.h"
#include "playback/sequenceFileIo.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/unsavedWork.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {
// Turns the playback's override of the fade-from-current times on with the
// given times, or off (the times then stay as they were).
void overrideFadeFromCurrentTimes(PlaybackState& s, bool on, float up, float down) {
    // On and off are decided by the callers, usually from whether the time is above zero. With the
    // override off nothing but the flag changes, so turning it on again through
    // setoverRideCrossFadeTimes brings the earlier times back into use.
    if (on) {
        s.fadeFromCurrentFadeUpTime = up;
        s.fadeFromCurrentFadeDownTime = down;
    }
    s.overRideCrossFadeTimes = on;
}
} // namespace

// ---- Facade: starting, stopping, pausing ---------------------------------------------------

void PlaybackFrame::playLoadedSequence(int32_t playBackNumber, bool fadeFrom, bool autoMode, bool fromStack) {
    // Shared by the wanted playback and the fallback below. The order matters: the steps are
    // settled first, then the main desk's times are taken, then GO runs, and the trigger mode and
    // the fade are applied last, to a playback that has already had its GO.
    auto start = [&](PlaybackWindowSlot& w, bool reload, bool crossfade) {
        // A reload reads the steps again from the file named in the playback's state. Without it
        // the steps already in memory are played, and only the playback's lone channels are
        // released first.
        PlaybackEngine& e = w.engine();
        if (reload) sequenceFileIo::loadSeqenceIntoMemory(e, e.state.theSequenceFilename, 0);
        else e.releaseMyLoneChannels();
        e.takeMainDeskTimes();
        e.cmdGo_Click();
        if (autoMode) e.setAutoTrigger(2, false);
        if (crossfade) e.fadeFromCurrent(1, true, 0);
    };
    // The result tells whether a playback with this number exists. fromStack decides on the reload
    // and fadeFrom on the crossfade.
    const bool found = first(playBackNumber, [&](PlaybackWindowSlot& w) { start(w, fromStack, fadeFrom); });
    if (!found) {
        // The current playback starts instead (created when missing).
        const int32_t current = shell().state.currentPlayback;
        // The number is read before this call, so the playback created here and the one started on
        // the next line are the same. Reload and crossfade are both off for it, whatever the
        // caller asked for; autoMode still applies, because the lambda captured it.
        clkAddPlaybackControl(current, false, false, false);
        first(current, [&](PlaybackWindowSlot& w) { start(w, false, false); });
    }
    // Reached whether the wanted playback or the fallback was started, so the button pages are
    // refreshed in both cases.
    PlaybackEngine::pagesReadFacesAgain();
}

// Stops at most one playback: the first with this number whose priority is below 10. One at 10 or
// above is passed over and the search goes on, so such a playback keeps running and the pages are
// not refreshed on its account.
void PlaybackFrame::stopLoadedSequence(int32_t playBackNumber) {
    // The loop walks a copy of the list, so it stays valid if a call inside it adds or removes
    // playbacks. The unloaded test then skips slots that were dropped but still stand in the copy.
    // The other snapshot loops below work the same way.
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded || w->engine().myPlaybackNumber() != playBackNumber) continue;
        if (w->engine().returnMyPlayBackPriority() >= 10) continue;
        w->engine().stopOrEndRelease();
        // The button pages read their faces again, as after a start: a chase
        // stopped here no longer counts as its button's, and its button left
        // on would show a look that is gone and spend its next press on
        // releasing it.
        PlaybackEngine::pagesReadFacesAgain();
        return;
    }
}

void PlaybackFrame::fadeOutSequence(int32_t playBackNumber) {
    first(playBackNumber, [](PlaybackWindowSlot& w) {
        // The flag asks for a timed fade; clearAllLivePlaybacks makes the same call with false.
        bool fade = true;
        w.engine().fadeOutFromCurrent(fade, 0);
    });
}

void PlaybackFrame::stopFadeout(int32_t playback) {
    first(playback, [](PlaybackWindowSlot& w) { w.engine().stopFadeout(); });
}

// Reaches every playback with this number and asks nothing about unsaved steps; letGoOfPlaybacks
// is the way that looks at them first.
void PlaybackFrame::clearSequenceInChaser(int32_t playBackNumber) {
    every(playBackNumber, [](PlaybackWindowSlot& w) { w.engine().clearsequence(); });
}

bool PlaybackFrame::letGoOfPlaybacks(int32_t playBackNumber, UnsavedSteps how) {
    // Number 0 stands for all playbacks, which are unloaded; a single playback is only cleared, so
    // its window stays. A caller that wants another outcome for one playback uses the overload
    // with LetGo.
    return letGoOfPlaybacks(playBackNumber, how, playBackNumber == 0 ? LetGo::unload : LetGo::clear);
}

// Returns true when everything concerned was let go. False means either that a question was not
// dealt with, and nothing was let go, or, without questions, that at least one playback with
// unsaved steps was kept.
bool PlaybackFrame::letGoOfPlaybacks(int32_t playBackNumber, UnsavedSteps how, LetGo what) {
    // For number 0 the caller's choice is overruled: LetGo::clear together with 0 still unloads.
    if (playBackNumber == 0) what = LetGo::unload;
    const auto concerned = [playBackNumber](const PlaybackWindowSlot& w) {
        return !w.unloaded && (playBackNumber == 0 || w.engine().myPlaybackNumber() == playBackNumber);
    };
    const auto letGo = [&](PlaybackWindowSlot& w) {
        if (what == LetGo::unload) unloadPlayback(w);
        else w.engine().clearsequence();
    };
    // All questions come before the first playback is let go. With unsaved steps in 1 and 2,
    // backing out at the question for 2 leaves both loaded, even if the steps of 1 were saved on
    // the way.
    if (how == UnsavedSteps::offer) {
        // Each playback holding them is asked about once; a question's wait
        // may let a press or a key give another one steps to ask about.
        std::set<int32_t> asked;
        // The list is searched from its start again after each question, because it may have
        // changed while the question was open. The set of asked numbers makes the loop end: a
        // playback that still holds unsaved steps after its answer is not asked about twice.
        for (;;) {
            int32_t next = 0;
            for (const auto& w : playbackWindows)
                if (concerned(*w) && w->engine().holdsUnsavedSteps() && !asked.count(w->engine().myPlaybackNumber())) {
                    next = w->engine().myPlaybackNumber();
                    break;
                }
            // Here 0 means that no playback is left to ask about.
            if (next == 0) break;
            if (!offerUnsavedSteps(next)) return false;
            asked.insert(next);
        }
        // Taken after the last question, so playbacks created while one was open are let go too,
        // and ones removed meanwhile are not in it.
        const SlotList snapshot = playbackWindows;
        for (const auto& w : snapshot)
            if (concerned(*w)) letGo(*w);
        return true;
    }
    // Without questions each playback is judged alone: those holding unsaved steps go through
    // clearOrKeepUnsaved, the others are let go, and one that is kept does not hold up the rest.
    bool all = true;
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (!concerned(*w)) continue;
        PlaybackEngine& e = w->engine();
        if (e.holdsUnsavedSteps()) {
            // A fade out under way ends here: the kept playback must not be
            // cleared when it would have ended.
            e.state.endRelease();
            e.clearOrKeepUnsaved();
            // Set for any playback that held unsaved steps, so the caller learns that not
            // everything went.
            all = false;
        } else {
            letGo(*w);
        }
    }
    return all;
}

void PlaybackFrame::clearAllLivePlaybacks() {
    all([](PlaybackWindowSlot& w) {
        const PlaybackState& s = w.engine().state;
        // Playbacks that are neither live nor altered are left running. The two flags are enough
        // on their own: an altered playback goes even when it is not a live one.
        if (!s.iAmLivePlayback && !s.alteredPlayback) return;
        bool fade = false;
        w.engine().fadeOutFromCurrent(fade, 0);
    });
}

// Runs f on the playbacks numbered n and creates one only when there is none. f does not run twice
// on the same playback, since the second pass is reached only if the first found nothing.
// makeVisible concerns a newly created playback; an existing one keeps its visibility.
void PlaybackFrame::withCreated(int32_t n, bool makeVisible, const std::function<void(PlaybackWindowSlot&)>& f) {
    if (every(n, f)) return;
    clkAddPlaybackControl(n, true, makeVisible, false);
    // A failed creation is only logged. The caller gets no result, so nothing after the call may
    // assume that f ran.
    if (!every(n, f)) qWarning() << "playback" << n << "could not be created";
}

void PlaybackFrame::StepFoward(int32_t playBackNumber) {
    withCreated(playBackNumber, false, [](PlaybackWindowSlot& w) { w.engine().cmdFoward_Click(); });
}

void PlaybackFrame::stepBackWards(int32_t playBackNumber) {
    withCreated(playBackNumber, false, [](PlaybackWindowSlot& w) { w.engine().cmdBack_Click(); });
}

void PlaybackFrame::setPause(int32_t theplayback, bool allWindows) {
    if (allWindows) all([](PlaybackWindowSlot& w) { w.engine().setTimerStatus(); });
    else first(theplayback, [](PlaybackWindowSlot& w) { w.engine().setTimerStatus(); });
}

void PlaybackFrame::setTimerStatus(int32_t theplayback, bool allWindows) {
    // With allWindows set the call goes to the playback in slot 1, if there is one, and
    // theplayback is not looked at; setPause is the call that reaches all playbacks.
    if (allWindows) {
        if (PlaybackWindowSlot* w = slotAt(1)) w->engine().setTimerStatus();
    } else {
        first(theplayback, [](PlaybackWindowSlot& w) { w.engine().setTimerStatus(); });
    }
}

void PlaybackFrame::setChaseMode(int32_t playBackNumber, int32_t chaseMode, bool save) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().setAutoTrigger(chaseMode, save); });
}

void PlaybackFrame::setCurrentStep(int32_t playBackNumber, int32_t theStep) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().setCurrentStep(theStep); });
}

void PlaybackFrame::setWaitForGO(int32_t playBackNumber, bool theValue) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().setWaitForGO(theValue); });
}

// ---- Facade: fading from the live output -----------------------------------------------------

void PlaybackFrame::fadeFromCurrent(int32_t playBackNumber, int32_t fadeTo) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().fadeFromCurrent(fadeTo, true, 0); });
}

void PlaybackFrame::fadeFromCurrentOverride(int32_t playBackNumber, int32_t fadeTo, float crossFadeTime) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) {
        // One time serves both directions. A time of 2.5 sets up and down to 2.5 and turns the
        // override on; 0 or less turns it off and leaves the stored times alone. This must come
        // before the fade starts, which is the next call.
        overrideFadeFromCurrentTimes(w.engine().state, crossFadeTime > 0, crossFadeTime, crossFadeTime);
        w.engine().fadeFromCurrentOveride(fadeTo);
    });
}

void PlaybackFrame::goToStep(int32_t playBackNumber, int32_t step) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().goToStep(step); });
}

void PlaybackFrame::setCurrentCrossfadeTime(int32_t playBackNumber, float crossFadeTime) {
    // Zero or a negative time only ends the override; no fade is started then. Above zero, each
    // playback with this number also begins its fade from the live output at step 1.
    const bool on = crossFadeTime > 0;
    every(playBackNumber, [&](PlaybackWindowSlot& w) {
        overrideFadeFromCurrentTimes(w.engine().state, on, crossFadeTime, crossFadeTime);
        if (on) w.engine().fadeFromCurrent(1, true, 0);
    });
}

void PlaybackFrame::setoverRideCrossFadeTimes(int32_t playBackNumber, bool theState) {
    every(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().state.overRideCrossFadeTimes = theState; });
}

void PlaybackFrame::setfadeInStatusfadeTimes(float UpTime, float downtime, int32_t theplayback) {
    first(theplayback, [&](PlaybackWindowSlot& w) {
        // One time above zero is enough: up 0 and down 3 turns the override on with an instant
        // rise and a three second fall. Both at 0 turn it off.
        overrideFadeFromCurrentTimes(w.engine().state, UpTime + downtime != 0.0f, UpTime, downtime);
    });
}

void PlaybackFrame::setFadeInStatus(int32_t theplayback, bool theStatus) {
    first(theplayback, [&](PlaybackWindowSlot& w) { w.engine().setFadeStatus(theStatus); });
}

// ---- Facade: steps, scene data, channel values ---------------------------------------------

void PlaybackFrame::pressRecord(int32_t playBackNumber, bool add) {
    ChannelModel& m = shell().state;
    // Recording needs a current playback, so 1 becomes it when none is set. This does not touch
    // playBackNumber, which still decides where the step is recorded.
    if (m.currentPlayback == 0) m.currentPlayback = 1;
    withCreated(playBackNumber, true, [&](PlaybackWindowSlot& w) {
        // Must come before recordScene: it hands this playback the channels and levels of a look
        // set live elsewhere, and the step can only hold them once they are its own.
        takeUnrecordedLook(w.engine());
        w.engine().recordScene(add);
    });
}

void PlaybackFrame::takeUnrecordedLook(PlaybackEngine& recorder) {
    // A look set live on a playback that holds no steps and no sequence is
    // kept nowhere but on stage (the operator set it, then opened a new
    // playback to record it): the playback that records takes those channels,
    // so the step holds what is live, as any priority claim would.
    ChannelModel& m = shell().state;
    // The two lists run in parallel: the engine at an index belongs to the playback number at the
    // same index. With bare holding 2 and 4, a channel owned by 4 is found at index 1 and its look
    // is read from the second engine.
    std::vector<int16_t> bare;
    std::vector<const PlaybackEngine*> bareEngine;
    all([&](PlaybackWindowSlot& w) {
        const PlaybackEngine& e = w.engine();
        // The recorder is left out, since it may hold no steps itself and would otherwise be
        // treated as the source of its own channels.
        if (&e != &recorder && e.giveMeMaxStep() == 0 && e.state.theSequenceFilename.isEmpty()) {
            bare.push_back(int16_t(e.myPlaybackNumber()));
            bareEngine.push_back(&e);
        }
    });
    if (bare.empty()) return;
    // Channels count from 1. The size of the owner table is checked as well as the channel total,
    // so a table shorter than the total is not read past its end.
    for (int32_t c = 1; c <= m.totalChannels && size_t(c) < m.channelOwner.size(); ++c) {
        const int16_t owner = m.channelOwner[size_t(c)];
        // An owner of 0 or less is no playback, so the search is skipped and the channel is
        // treated like one owned by a playback that has steps.
        const auto at = owner > 0 ? std::find(bare.begin(), bare.end(), owner) : bare.end();
        if (at == bare.end()) continue;
        // The look was set live over a blacked-out look (the programmer's
        // level over a B/O or the grand blackout), whose hold stayed on the
        // channel: no blackout holds it for the playback that records it.
        // Kept, that playback's re-claim at another look's release end read
        // the hold as its own and gave the channel its step's level, the
        // look set live cut to dark (255 -> 0).
        const PlaybackEngine& from = *bareEngine[size_t(at - bare.begin())];
        if (m.channelBlackoutHold[size_t(c)] && !from.blackedOut()) {
            m.channelHold[size_t(c)] = 0;
            m.channelBlackoutHold[size_t(c)] = 0;
        }
        // The look is taken where it stands: the playback that records
        // stands on it from now on, its levels the look's. Left at its own
        // (none), it put out nothing once it ran (GO after REC) and the
        // look set live went dark in one frame (255 -> 0).
        if (!recorder.claimMaskChannel(c)) continue;
        // Copied only after the claim has succeeded, so a channel that stays with its owner does
        // not change the recorder's levels. std::as_const makes the read use the const subscript,
        // which keeps the source playback untouched.
        recorder.state.currentLevels[size_t(c)] = std::as_const(from.state.currentLevels)[size_t(c)];
    }
}

void PlaybackFrame::updateSceneValues(int32_t theChaser) {
    first(theChaser, [](PlaybackWindowSlot& w) { w.engine().updateCurrentSceneValues(); });
}

void PlaybackFrame::setMaxStepsValue(int32_t forPlaybackNumber, int32_t maxStepNumber) {
    every(forPlaybackNumber, [&](PlaybackWindowSlot& w) {
        // Each playback gets its own copy of the number, so a change made through the argument for
        // one cannot reach the next.
        int32_t steps = maxStepNumber;
        w.engine().setMaxSequenceSteps(steps);
    });
}

void PlaybackFrame::resizeMyArrays() {
    all([](PlaybackWindowSlot& w) {
        int32_t steps = 20;
        w.engine().reDimForStepCount(20, steps);
    });
}

void PlaybackFrame::setSceneName(int32_t playBackNumber, int32_t stepNumber, const QString& scenename) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) {
        int32_t step = stepNumber;
        w.engine().setSceneNameForPlayback(step, scenename);
    });
}

bool PlaybackFrame::recieveChaserValueData(int32_t channel, int32_t stepNumber, int32_t theValue, int32_t chasernumber) {
    // With no playback open, the current one is created first, even if the channel is then refused
    // on the next line.
    if (DocumentCount() == 0) clkAddPlaybackControl(shell().state.currentPlayback, false, false, false);
    if (channel <= 0) return false;
    first(chasernumber, [&](PlaybackWindowSlot& w) {
        // All four numbers are narrowed to 16 bits, so channel, step and playback numbers have to
        // stay within 32767.
        w.engine().updateChaserValue(int16_t(channel), int16_t(stepNumber), int16_t(theValue), int16_t(chasernumber));
    });
    // The result is false on every path, so it does not tell whether a value was taken.
    return false;
}

void PlaybackFrame::returnFadeTimes(int32_t playBackNumberToCopyFrom, int32_t step, int32_t playBackToPasteTo) {
    try {
        // The five times are carried from source to target in these locals. If several playbacks
        // have the source number the last one's times win; if none has, the zeros set here are
        // what the target receives.
        float up = 0, down = 0, delayUp = 0, delayDown = 0, follow = 0;
        every(playBackNumberToCopyFrom,
              [&](PlaybackWindowSlot& w) { w.engine().giveMeFadeTimes(step, up, down, delayUp, delayDown, follow); });
        every(playBackToPasteTo, [&](PlaybackWindowSlot& w) { w.engine().setMyFadeTimes(0, up, down, delayUp, delayDown, follow); });
    } catch (const std::exception& e) {
        // A failure while reading skips the paste, so the target keeps its times. The error is
        // shown as a message and does not reach the caller.
        shell().prompts().messageBox(QStringLiteral("Error in returnFades: ") + QString::fromUtf8(e.what()));
    }
}

void PlaybackFrame::copyscene(int32_t n) {
    first(n, [](PlaybackWindowSlot& w) { w.engine().clkCopyScene_Click(); });
}

void PlaybackFrame::pastescene(int32_t n) {
    first(n, [](PlaybackWindowSlot& w) { w.engine().clkPasteScene_Click(); });
}

void PlaybackFrame::deleteScene(int32_t n) {
    first(n, [](PlaybackWindowSlot& w) { w.engine().clkDeleteScene_Click(); });
}

// The first argument to the engine's insertscene is all that separates this from insertSceneAfter,
// which passes true.
void PlaybackFrame::insertscene(int32_t n, bool blackOut) {
    first(n, [&](PlaybackWindowSlot& w) { w.engine().insertscene(false, blackOut); });
}

void PlaybackFrame::insertSceneAfter(int32_t n, bool blackOut) {
    first(n, [&](PlaybackWindowSlot& w) { w.engine().insertscene(true, blackOut); });
}

void PlaybackFrame::adjustPlayBackValuesInRealTime(int32_t theplayback, int32_t theChannel, int32_t theValue) {
    first(theplayback, [&](PlaybackWindowSlot& w) { w.engine().adjustChaserValuesInRealTime(theChannel, theValue); });
}

void PlaybackFrame::movePanAndTilt(int32_t increment, int32_t channel) {
    const ChannelModel& m = shell().state;
    // The channel is used as an index on the next line, so anything outside 1..totalChannels ends
    // here.
    if (channel < 1 || channel > m.totalChannels) return;
    // The caller names no playback: the movement goes to whichever playback owns the channel at
    // this moment.
    every(m.channelOwner[size_t(channel)],
          [&](PlaybackWindowSlot& w) { w.engine().movementMoveChannel(channel, increment); });
}

void PlaybackFrame::scaleSequenceForPlayback(int32_t theplayback) {
    first(theplayback, [](PlaybackWindowSlot& w) {
        const int32_t number = w.engine().myPlaybackNumber();
        const ChannelModel& m = shell().state;
        // Fixtures count from 1, so a table of 33 entries serves 32 of them. With a fixtureCount
        // of 40 the loop then stops at 32 instead of reading past the table.
        const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureTiltChannel.size()) - 1);
        // Only fixtures with both a pan and a tilt channel are scaled; a channel number of 0 means
        // the fixture lacks that one.
        for (int32_t f = 1; f <= fixtures; ++f)
            if (m.fixturePanChannel[size_t(f)] != 0 && m.fixtureTiltChannel[size_t(f)] != 0)
                shell().effectsFxTool().scaleSequence(number, f);
    });
}

// ---- Facade: times, dimmer, priority, claims ----------------------------------------------

void PlaybackFrame::setUseSequenceFadetime(int32_t playBackNumber, bool valueBool) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) { w.engine().setUseSequenceFadetime(valueBool); });
}

void PlaybackFrame::saveUseFadetime(int32_t thePlaybackNumber) {
    every(thePlaybackNumber, [](PlaybackWindowSlot& w) { sequenceFileIo::saveUseSequenceFadetime(w.engine()); });
}

void PlaybackFrame::setUseMotionfade(int32_t playBackNumber, bool theBool) {
    first(playBackNumber, [&](PlaybackWindowSlot& w) {
        // Written straight into the state, so the playback's view has to be told on the next line.
        // The main window follows only when the playback exists.
        w.engine().state.useMotionfade = theBool;
        w.engine().view().displayChanged();
        shell().mainWindowDisplays().mainFadeScenes(theBool);
    });
}

void PlaybackFrame::setFadeTimeSliderValue(int32_t theplayback, int32_t theValue) {
    // Number 0 means all playbacks, and only then is the use of the sequence's own fade time
    // switched off too. Moving one playback's slider leaves that setting as it was.
    if (theplayback != 0) {
        first(theplayback, [&](PlaybackWindowSlot& w) { w.engine().setFadeTimeSliderValue(theValue); });
        return;
    }
    all([&](PlaybackWindowSlot& w) {
        w.engine().setFadeTimeSliderValue(theValue);
        setUseSequenceFadetime(w.engine().myPlaybackNumber(), false);
    });
}

void PlaybackFrame::setFadeTime(int32_t bpm) {
    all([&](PlaybackWindowSlot& w) { w.engine().setFadeTimeSlider(bpm); });
}

void PlaybackFrame::setDimmerValue(int32_t theValue, int32_t theplayback) {
    first(theplayback, [&](PlaybackWindowSlot& w) { w.engine().setTheSliderValue(theValue); });
}

void PlaybackFrame::adjustGranmaster() {
    all([](PlaybackWindowSlot& w) { w.engine().changeGrandMaster(); });
}

void PlaybackFrame::setPlaybackPriority(int32_t theplayback, int32_t priority, bool Refresh) {
    first(theplayback, [&](PlaybackWindowSlot& w) {
        // The refresh runs while the old priority still holds. The new priority must be set before
        // channels are taken over, since the takeover goes by it.
        if (Refresh) w.engine().refreshPlaybackChannels();
        w.engine().setPriority(priority);
        w.engine().takeOverHighPriorityChannels();
    });
}

void PlaybackFrame::refreshPlaybackChannels(int32_t thePlaybackNumber) {
    every(thePlaybackNumber, [](PlaybackWindowSlot& w) {
        // The playback's own claims are renewed first, then the channels its priority entitles it
        // to are taken over.
        w.engine().reclaimForThePages();
        w.engine().takeOverHighPriorityChannels();
    });
}

void PlaybackFrame::refreshPlaybackUsingSequence(const QString& sequenceName) {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded) continue;
        // The name taken from the file's path is trimmed, but sequenceName is not, so the caller
        // has to pass it without surrounding spaces. Only the first playback that matches is
        // refreshed.
        if (libParsePath::ParsePath(w->engine().state.theSequenceFilename, 4).trimmed() != sequenceName) continue;
        w->engine().refreshPlaybackChannels();
        return;
    }
}

void PlaybackFrame::refreshVisiblePlaybacks() {
    all([](PlaybackWindowSlot& w) {
        if (w.isVisible) w.engine().refreshPlaybackChannels();
    });
}

bool PlaybackFrame::refreshAlteredPlayback(const QString& theplayback) {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded) continue;
        PlaybackState& s = w->engine().state;
        // The playback must both play this sequence and have been altered; an unaltered one is
        // passed over and the search goes on to the next with the same name. Unlike the function
        // above, the name is compared untrimmed.
        if (libParsePath::ParsePath(s.theSequenceFilename, 4) != theplayback || !s.alteredPlayback) continue;
        w->engine().oldrefreshPlaybackChannels();
        // Cleared after the refresh, so a second call for the same sequence finds nothing altered
        // and returns false.
        s.alteredPlayback = false;
        return true;
    }
    return false;
}

void PlaybackFrame::updatePlaybacksColorMixers(int32_t thePlaybackNumber) {
    every(thePlaybackNumber, [](PlaybackWindowSlot& w) { w.engine().updateColorMixers(); });
}

// Ends each look on stage that lost its last lit channel among the darkened ones. A look on
// channels 1 to 4 with 1 and 2 darkened goes on while 3 or 4 is still held on stage; once none of
// the four is, it leaves the stage on its step.
void PlaybackFrame::stopLooksLeftDark(const std::vector<int32_t>& darkened, bool putToRest) {
    // Guards the index, so channel numbers below 1 or past the playback's table count as not held.
    const auto held = [](const PlaybackEngine& e, int32_t c) {
        return c >= 1 && size_t(c) < e.state.sequenceChannels.size() && std::as_const(e.state.sequenceChannels)[size_t(c)] != 0;
    };
    const int32_t channels = shell().state.totalChannels;
    bool stopped = false;
    // This loop walks the list itself and not a copy, so nothing called in it may add or remove
    // playbacks.
    for (const auto& w : playbackWindows) {
        PlaybackEngine& e = w->engine();
        if (w->unloaded || !e.playsOnStage()) continue;
        // A look that holds none of the darkened channels is not affected by this darkening and
        // stays, even if it is dark for another reason.
        if (std::none_of(darkened.begin(), darkened.end(), [&](int32_t c) { return held(e, c); })) continue;
        bool stands = false;
        for (int32_t c = 1; c <= channels && !stands; ++c) stands = held(e, c) && heldOnStage(c);
        if (stands) continue;
        e.leaveStageOnItsStep();
        stopped = true;
    }
    // Their buttons read off: left on over a dark stage, a press spent
    // itself on releasing what was gone, and the pages' re-claim at the
    // next release's end lit another emptied look in its place.
    if (stopped) PlaybackEngine::pagesReadFacesAgain();
    // Without putToRest the claims stay, so the looks can still answer for the darkened channels.
    // With it, each playback in the list gives them up, including those that were not on stage.
    if (!putToRest) return;
    // At rest each look keeps the channel as recorded (a save still writes
    // it), no longer as claimed: it answers nothing there (returnValueOfStep1).
    for (const auto& w : playbackWindows)
        for (const int32_t c : darkened) w->engine().state.giveUpClaim(c);
}

void PlaybackFrame::blackOutPlaybacks(int32_t thePlaybackNumber, bool theState, bool allPlaybacks, bool byPassValues,
                                      bool bypassSwitch) {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded) continue;
        // Every playback with its look on stage counts as shown: a button's
        // release hides its window until the next tick shows it again, and
        // the grand blackout pressed in between left that release lit.
        const bool shown = w->isVisible || w->engine().putsLookOnStage();
        // The named playback is treated even when it is not shown. allPlaybacks adds the ones that
        // are shown or have their look on stage.
        const bool treat = w->engine().myPlaybackNumber() == thePlaybackNumber || (allPlaybacks && shown);
        if (!treat) continue;
        w->engine().blackOutMyControlledShutters(true, theState, byPassValues, bypassSwitch);
        // For a single playback the first match is enough; with allPlaybacks the loop has to run
        // to the end.
        if (!allPlaybacks) return;
    }
}

// ---- Facade: saving ---------------------------------------------------------------------

bool PlaybackFrame::saveSequence(int32_t playBackNumber, int32_t theplayback, const QString& autoPlay, int32_t saveMode,
                                 const QString& theString) {
    bool saved = false;
    first(playBackNumber, [&](PlaybackWindowSlot& w) {
        // A name in theString also sets the flag argument, so an empty one takes the path without
        // a given name. The result stays false when no playback has this number.
        saved = sequenceFileIo::saveSequence(w.engine(), !theString.isEmpty(), theplayback, autoPlay, saveMode, theString);
    });
    return saved;
}

std::vector<int32_t> PlaybackFrame::playbacksWithUnsavedSteps() const {
    std::vector<int32_t> unsaved;
    all([&](PlaybackWindowSlot& w) {
        if (w.engine().holdsUnsavedSteps()) unsaved.push_back(w.engine().myPlaybackNumber());
    });
    std::sort(unsaved.begin(), unsaved.end());
    // std::unique removes only neighbouring duplicates, which is why the list is sorted first: 5,
    // 2, 5 becomes 2, 5, 5 and then 2, 5.
    unsaved.erase(std::unique(unsaved.begin(), unsaved.end()), unsaved.end());
    return unsaved;
}

void PlaybackFrame::sequencesFolderCopied(const QString& fromFolder, const QString& toFolder) {
    // The pages, their presses and the saves of a playback's steps look a
    // file up under the show's name: a playback left on the old show's file
    // would be no button's any more (a press could not release it, Release
    // Page would miss it) and a save would write into the other show.
    const QString from = QDir::cleanPath(fromFolder) + QLatin1Char('/');
    const QString to = QDir::cleanPath(toFolder) + QLatin1Char('/');
    if (from == to) return;
    all([&](PlaybackWindowSlot& w) {
        QString& file = w.engine().state.theSequenceFilename;
        if (!file.startsWith(from)) return;
        // The part after the old folder is kept with its subfolders: from shows/a/ to shows/b/,
        // the file shows/a/x/chase becomes shows/b/x/chase.
        const QString copy = to + file.mid(from.size());
        // The playback moves over only when the copied file is really there; otherwise it keeps
        // its old name, which still leads to a file it can be loaded from.
        if (QFileInfo(copy).isFile()) file = copy;
    });
}

bool PlaybackFrame::offerUnsavedSteps(int32_t playBackNumber) {
    // Nothing unsaved counts as dealt with, so callers may ask for any playback without checking
    // first. False comes back only when the question ends in some other answer, and
    // letGoOfPlaybacks then stops.
    if (!holdsUnsavedSteps(playBackNumber)) return true;
    return unsavedWork::ask(unsavedStepsQuestion, unsavedStepsTitle, [&] { return saveTheSequence(playBackNumber, true); }) ==
           unsavedWork::Answer::dealtWith;
}

bool PlaybackFrame::saveTheSequence(int32_t playBackNumber, bool DoNotAskMe) {
    bool saved = false;
    first(playBackNumber, [&](PlaybackWindowSlot& w) {
        // The two branches differ in the arguments handed to the save: DoNotAskMe passes false and
        // 0, the other true and the playback's number. Both report whether the file was saved, and
        // a missing playback gives false.
        if (DoNotAskMe) saved = sequenceFileIo::saveOwnSequence(w.engine(), false, 0);
        else saved = sequenceFileIo::saveOwnSequence(w.engine(), true, playBackNumber);
    });
    return saved;
}

// ---- Facade: live playbacks ------------------------------------------------------------------

void PlaybackFrame::pressRecordInLiveMode(int32_t theplayback) {
    if (!shell().presetsPaletteWindow().paletteLiveMode()) return;
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        // The number alone is not enough: a playback that is not a live one is never recorded from
        // here.
        if (w->unloaded || w->engine().myPlaybackNumber() != theplayback || !w->engine().state.iAmLivePlayback) continue;
        w->engine().recordScene(false);
        return;
    }
}

void PlaybackFrame::setPlaybackAlias(const QString& theString, int32_t& theplayback, const QString& fromPreset) {
    if (!shell().presetsPaletteWindow().paletteLiveMode()) return;
    const bool anySteps = std::any_of(playbackWindows.begin(), playbackWindows.end(),
                                      [](const auto& w) { return w->engine().giveMeMaxStep() > 0; });
    // While no playback holds a step, no live playback is created and theplayback keeps the value
    // it came with.
    if (!anySteps) return;
    clkAddPlaybackControl(0, false, true, true);
    // theplayback is also a result: the caller's variable now holds the number of the playback
    // just made current, and the loop below looks for that one.
    theplayback = shell().state.currentPlayback;
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        PlaybackEngine& e = w->engine();
        if (w->unloaded || e.myPlaybackNumber() != theplayback || !e.state.iAmLivePlayback) continue;
        e.state.livePlaybackName = theString;
        const bool shape = fromPreset == QLatin1String("shape") || fromPreset == QLatin1String("rgb-fx") ||
                           fromPreset == QLatin1String("Joystick Shape");
        // Shapes and effects get their name and caption but no step. For other presets a first
        // step is recorded only while the playback is empty, so naming it again does not add
        // another.
        if (!shape && e.giveMeMaxStep() == 0) {
            e.recordScene(true);
            // Comes after recordScene so that false stands whatever the recording left in the
            // flag.
            e.state.recordPlusLast = false;
        }
        e.setCaption(QStringLiteral("Live:") + theString);
        return;
    }
}

void PlaybackFrame::setLiveCrossFadeFlag(bool status, const QString& thePlaybackName, float fadeOverRideTime) {
    // Empty and one-character names are refused, so they cannot match playbacks by accident.
    if (thePlaybackName.size() <= 1) return;
    all([&](PlaybackWindowSlot& w) {
        PlaybackEngine& e = w.engine();
        if (libParsePath::ParsePath(e.returnCurrentSequence(true), 4) != thePlaybackName) return;
        e.setManualCrossfade(status);
        // Only the times are stored; overRideCrossFadeTimes is not switched on here. A time of 0
        // keeps the ones already set.
        if (fadeOverRideTime > 0) {
            e.state.fadeFromCurrentFadeUpTime = fadeOverRideTime;
            e.state.fadeFromCurrentFadeDownTime = fadeOverRideTime;
        }
    });
}

void PlaybackFrame::setCrossFade(float position, const QString& thePlaybackName) {
    if (thePlaybackName.size() <= 1) return;
    all([&](PlaybackWindowSlot& w) {
        PlaybackEngine& e = w.engine();
        if (libParsePath::ParsePath(e.returnCurrentSequence(true), 4) != thePlaybackName) return;
        // The position is handed over before manual crossfade is turned on, so the manual mode
        // begins at the given position and not at an earlier one.
        e.setCrossFadeStatus(position);
        e.setManualCrossfade(true);
    });
}

bool PlaybackFrame::saveMultiSequences(const QString& autoPlay, const QString& theString) {
    // Emptied first, so that the collection ends up holding just the files written by this call.
    shell().shortcutsMultis().setMultiCollectionToNothing();
    bool allSaved = true;
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded || !w->isVisible) continue;
        PlaybackEngine& e = w->engine();
        const int32_t number = e.myPlaybackNumber();
        // The number keeps the files apart: the name Intro gives Intro 2 and Intro 5 for playbacks
        // 2 and 5.
        const QString name = theString + QLatin1Char(' ') + QString::number(number);
        // The current playback moves along with the loop and is not put back, so afterwards it is
        // the last visible one.
        shell().state.currentPlayback = number;
        setUseSequenceFadetime(number, true);
        // A playback without steps records what it has first, so that there is a step to write.
        if (e.giveMeMaxStep() == 0) pressRecord(number, true);
        // Only a file that was written joins the multi button.
        if (!sequenceFileIo::saveSequence(e, true, 0, autoPlay, -1, name)) {
            // One failed save does not stop the others. It only makes the overall result false and
            // keeps that name out of the collection.
            allSaved = false;
            continue;
        }
        shell().shortcutsMultis().addToMultiCollection(name);
    }
    return allSaved;
}

// ---- Facade: step commands and times from the main window ----------------------------------

void PlaybackFrame::setSceneStringLong(int32_t theplayback, const QString& theString, int32_t stepNumber) {
    first(theplayback, [&](PlaybackWindowSlot& w) { w.engine().setSceneStringLong(theString, stepNumber); });
}

bool PlaybackFrame::SendMefadeTimeFromMain(int32_t theplayback, bool allSteps) {
    // A missing playback counts as success here and in setAllStepsFadeTime, the opposite of the
    // save functions, which start from false.
    bool ok = true;
    first(theplayback, [&](PlaybackWindowSlot& w) { ok = w.engine().setFadeTimesFromMainDesk(allSteps); });
    return ok;
}

bool PlaybackFrame::setAllStepsFadeTime(int32_t theplayback, int32_t theTextIndex) {
    bool ok = true;
    first(theplayback, [&](PlaybackWindowSlot& w) { ok = w.engine().setAllFadeValues(theTextIndex); });
    return ok;
}

void PlaybackFrame::increaseFadeTimeSliderValue(int32_t theplayback) {
    first(theplayback, [](PlaybackWindowSlot& w) { w.engine().increaseFadeTimeSliderValue(); });
}

void PlaybackFrame::decreaseFadeTimeSliderValue(int32_t theplayback) {
    first(theplayback, [](PlaybackWindowSlot& w) { w.engine().decreaseFadeTimeSliderValue(); });
}

void PlaybackFrame::theBeat(bool fromMain) {
    all([&](PlaybackWindowSlot& w) { w.engine().recieveTheBeat(fromMain); });
}

// ---- Facade: shortcut panels and sound to matrix --------------------------------------------

void PlaybackFrame::refreshShortcuts(int32_t thePlaybackNumber, bool allPlaybacks) {
    auto refresh = [](PlaybackWindowSlot& w) {
        w.engine().view().loadShortcutsOnFrame();
    };
    if (allPlaybacks) all(refresh);
    else first(thePlaybackNumber, refresh);
}

void PlaybackFrame::checkForActivePlaybacks(int32_t thePlaybackNumber, const QString& theSequence) {
    first(thePlaybackNumber, [&](PlaybackWindowSlot& w) {
        w.engine().view().checkActivePlaybacks(theSequence);
    });
}

bool PlaybackFrame::checkForShortcut(int32_t thePlaybackNumber, const QString& shortcutName, bool /*playIfFound*/) {
    // Every match; the answer is the last window's, and a found button is pressed.
    bool found = false;
    every(thePlaybackNumber, [&](PlaybackWindowSlot& w) {
        found = w.engine().view().checkForShortcut(shortcutName, true);
    });
    return found;
}

void PlaybackFrame::startAudioMatrix(const QString& matrixName, int32_t frontColor, int32_t backColor, int32_t eqType,
                                     int32_t theplayback) {
    every(theplayback,
          [&](PlaybackWindowSlot& w) { w.engine().startAudioMatrix(matrixName, frontColor, backColor, eqType); });
}

void PlaybackFrame::stopAudioMatrix(int32_t theplayback) {
    every(theplayback, [](PlaybackWindowSlot& w) { w.engine().stopActiveSoundToMatrix(); });
}

void PlaybackFrame::sendAudioDataToPlaybacks(const std::vector<int32_t>& theData) {
    all([&](PlaybackWindowSlot& w) {
        // Playbacks with no sound to matrix running are skipped, so the data may be sent without
        // knowing which ones use it.
        if (w.engine().returnAudioToMatrixStatus()) w.engine().recieveAudioData(theData);
    });
}

// ---- Facade: windows ----------------------------------------------------------------------

void PlaybackFrame::showPlayback(int32_t thePlaybackNumber) {
    first(thePlaybackNumber, [&](PlaybackWindowSlot& w) {
        setVisible(w, true);
        w.view().focus();
    });
}

void PlaybackFrame::hidePlayback(int32_t thePlaybackNumber) {
    first(thePlaybackNumber, [&](PlaybackWindowSlot& w) { setVisible(w, false); });
}

void PlaybackFrame::updateDisplayData(int32_t playBackNumber) {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        // A hidden playback with this number does not end the search; the first visible one is
        // redrawn and the rest are left.
        if (w->unloaded || !w->isVisible || w->engine().myPlaybackNumber() != playBackNumber) continue;
        w->engine().view().displaySequenceData();
        return;
    }
}

void PlaybackFrame::UpdateMainDisplay(int32_t /*thePlaybackNumber*/) {
    all([](PlaybackWindowSlot& w) {
        w.engine().showFadetimeOnMain();
        w.engine().showPauseOnMain();
    });
    // Called once after all playbacks have reported their times and pause state, since the
    // sequence name belongs to the current playback alone.
    shell().mainWindowFrame().returnSequenceNameForCurrentChaser();
}

void PlaybackFrame::ShowEditCommandDialog(int32_t thePlaybackNumber) {
    every(thePlaybackNumber, [](PlaybackWindowSlot& w) {
        w.engine().view().showEditCommandDialog();
    });
}

bool PlaybackFrame::enterGridValue(int32_t column, double value) {
    // The value goes to the playback whose window is active, not to a number. Without an attached
    // view or an active playback the result is false and nothing is entered.
    PlaybackWindowSlot* active = attachedView ? attachedView->activePlaybackSlot() : nullptr;
    return active && active->engine().view().enterGridValue(column, value);
}

void PlaybackFrame::showPlaybackMenu(int32_t theplayback) {
    every(theplayback, [&](PlaybackWindowSlot& w) {
        // The window is made visible and focused before the menu opens, so a hidden playback's
        // menu does not appear without its window.
        setVisible(w, true);
        w.view().focus();
        w.engine().view().showMenu();
    });
}

void PlaybackFrame::loadSequence(int32_t playBackNumber) {
    first(playBackNumber, [](PlaybackWindowSlot& w) {
        w.engine().view().loadSequence();
    });
}
