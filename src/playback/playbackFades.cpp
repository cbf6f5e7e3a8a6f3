// The playback engine, fades: fade from the live output and fade out, the
// manual crossfade, fade-time slider steps and the beat.

#include "playback/playbackEngine.h"

#include "playback/playbackEngineDetail.h"

#include "profiles/ClsFixture.h"
#include "platform/prompts.h"
#include "playback/channelClaim.h"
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
#include <numeric>
#include <optional>
#include <vector>

using namespace playbackEngineDetail;

// ---- Fade from current and fade out ---------------------------------------------

void PlaybackEngine::fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep, bool evenRunning) {
    PlaybackState& st = state;
    st.crossfadeChosenStep = 0;
    // What its load (if one started this fade) took from a look above it.
    std::vector<int32_t> takenFromAbove = std::exchange(st.takenFromAboveByItsLoad, {});
    if (st.releasing() && st.fadeFromLiveLook) {
        // A go to step during a release: the playback stands on that step,
        // and the release runs on to what stands beneath over what is left
        // of its time, as under REC. Faded toward the step, its channels
        // jumped on the first tick (the release's count was far on) and
        // those over nothing cut to dark at the release's end.
        if (stepToFadeTo >= 1 && stepToFadeTo <= st.stepCount) {
            st.previousStep = st.currentStep;
            st.currentStep = stepToFadeTo;
            showStepMovedTo(stepToFadeTo, st.stepCount);
        }
        displayChanged();
        return;
    }
    try {
        ChannelModel& m = sizedModel();
        // Playing or paused, its look stands on the wire on the channels it
        // holds (where its own fade shows a blackout's dark, that fade's
        // record says so): nothing beneath reaches them, whatever blackout
        // stands beneath.
        const bool shownOnStage = playsOnStage();
        const bool heldDarkAtItsEnd = st.blackedOutInRelease && st.heldReleaseTold && blackedOut();
        // Where this playback's fade stands, as it would write it, taken
        // before the step moves: the start of a channel another playback
        // holds (see below).
        const LevelWriter standing = levelWriter(false);
        const bool fromWrittenFactor = evenRunning && !st.running();
        // The crossfade's times are its own: before the first step always, on
        // a step when they override the step's, which keeps its own times.
        if (thecurrentStep >= 1) {
            ensureStepSlot(thecurrentStep);
            st.currentStep = thecurrentStep;
            if (st.overRideCrossFadeTimes) useFadeFromCurrentTimes(st);
            else st.liveLookTimes = false;
        } else if (thecurrentStep == 0) {
            st.currentStep = 0;
            useFadeFromCurrentTimes(st);
            st.crossfadeIndicator = true;
        }
        if (st.currentStep < 0 || st.currentStep > st.lastStepSlot()) throw std::out_of_range("Subscript out of range");
        if (stepToFadeTo < 0) throw std::out_of_range("Subscript out of range");
        ensureStepSlot(stepToFadeTo);

        if (!shell().effectsFxTool().shapeGeneratorBusy()) {
            // The levels are taken back from the output by this factor.
            st.intensityFactor = computeIntensityFactor();
            st.wroteAt(st.intensityFactor);
            const float factor = st.intensityFactor;
            const int32_t s = st.currentStep;
            // The look on stage is the fade's start; the step stays as recorded.
            const StepLevels::Row step = st.stepValues.row(s);
            StepLevels& look = st.liveLook;
            // Its own fade that showed a blackout beneath goes on from the
            // levels it held (their wire), as a release from it does.
            BeneathTheMasks beneath;
            beneath.own.swap(st.overMasks);
            // A look on stage asks nothing beneath on the channels it held: a
            // go to step on it over a release that followed a look blacked
            // out after this one took the channels started from that
            // release's follow, not from the level the wire showed, and B/O
            // off showed the fade from there. Only where its load took a
            // channel from a look above it did the wire show other than its
            // own look (that look's, or its blackout's dark): a look pressed
            // again there under a look blacked out over it started from the
            // dark, and B/O off showed its fade from there, not from that look.
            if (shownOnStage) beneath.onlyOn = std::move(takenFromAbove);
            // The channels it holds, where its fade takes the wire from any
            // blackout's dark (only while a blackout stands can there be one).
            std::vector<int32_t> taken;
            const bool anyDark = shell().playbackQueries().anyPlaybackBlackedOut();
            // What stands beneath each channel now, asked once where needed.
            std::vector<int32_t> followed, followedMaskedBy;
            for (int32_t c = 1; c <= m.totalChannels; ++c) {
                if (isNone(m, c)) {
                    look.set(c, 0, step[c]);
                    continue;
                }
                // A channel another playback holds shows that one's level,
                // not this one's: started from it, this playback's level
                // jumped to it, and a release over this one, following it
                // down to what stands beneath, cut with it.
                // So does one its own blackout holds dark: beneath the mask
                // it stands at its own level.
                const int16_t owner = m.channelOwner[size_t(c)];
                const bool own = owner == int16_t(st.myPlaybackNumber);
                if (own && anyDark) taken.push_back(c);
                int32_t out = (owner > 0 && !own) || (own && m.channelBlackoutHold[size_t(c)]) ? standing(c)
                                                                                               : m.channelOutput[size_t(c)];
                // Held dark by it at its release's end, it stands where what it
                // follows stands now, as B/O off brings it back there: its
                // levels, read on its last tick, stood a tick behind a chase
                // beneath, where without the B/O the release had ended onto
                // that chase on the wire and the press started from it.
                if (own && heldDarkAtItsEnd && m.channelBlackoutHold[size_t(c)]) {
                    if (followed.empty()) askBeneathEveryChannel(followed, followedMaskedBy);
                    if (const int32_t now = followed[size_t(c - 1)]; now >= 0) out = now;
                }
                // Held dark by its own blackout where another look stood
                // over it showing that mask's dark (a look struck over its
                // release held at its end): the stage stood at that look's
                // level beneath the mask, and so does the fade's start, as
                // without the B/O it started from that look on the wire.
                if (own && anyDark && m.channelBlackoutHold[size_t(c)])
                    if (const int32_t over = shell().playbackQueries().levelOverTheMaskOf(st.myPlaybackNumber, c);
                        over >= 0)
                        out = over;
                // Dark from the blackout of the look beneath: the fade
                // starts where that look stands beneath its mask, as it
                // would without the B/O, and the wire shows it from the
                // dark until that B/O goes (showFadesOverMasks).
                const int32_t shown = out;
                const int32_t maskedBy = own && !m.channelBlackoutHold[size_t(c)] ? startOverAMask(c, out, beneath) : 0;
                // A go to step on a paused look takes its levels back by the
                // factor they were written with: with the dimmer moved since,
                // the new one read 250 at 75 % as 314, the look stood still
                // on the wire until the fade had come down to full, and cut
                // there. A press or a start goes on from what the wire shows
                // at the factor it has now: the channels it takes over were
                // not all written by its own tick (a release's, another
                // look's), and its old factor is no measure of them.
                const double written = fromWrittenFactor ? standing.writtenFactor(c) : double(factor);
                if (!m.channelIsIntensity[size_t(c)]) {
                    look.set(c, 0, out);
                    st.currentLevels[size_t(c)] = float(out);
                } else if (factor > 0 && written > 0) {
                    const float live = float(double(out) / written);
                    st.currentLevels[size_t(c)] = live;
                    look.set(c, 0, roundHalfEven(live));
                } else {
                    st.currentLevels[size_t(c)] = 0;
                    look.set(c, 0, 0);
                }
                if (maskedBy > 0) {
                    const double scale = m.channelIsIntensity[size_t(c)] ? written : 1.0;
                    if (scale > 0) st.overMasks.add({c, maskedBy, float(double(shown - out) / scale), out, shown});
                }
            }
            // A blackout beneath shows its dark there through this fade alone
            // now: once the fade has shown the levels it took (or the
            // blackout went), the wire shows this look's own, and a later
            // fade of it (a go to step) starts from them, not from beneath
            // that mask again.
            if (!taken.empty()) shell().playbackTransport().fadeTookTheWire(st.myPlaybackNumber, taken);
            st.fadeFromLiveLook = true;
            st.nextStep = stepToFadeTo;
        }

        if (!st.running() || evenRunning) {
            setPhaseCounts(st, 0);
        } else if (!st.overRideCrossFadeTimes) {
            setPhaseCounts(st, 10000);
        }
        calculateStepFadeValues();
        st.delayUpTicks = 0;
        st.delayDownTicks = 0;
        if (!realFade) st.fadeUpCount = st.fadeDownCount = 10000;
        runAgain();
        displayChanged();
    } catch (const std::exception&) {
        // Ends quietly; what was changed stays.
    }
}

void PlaybackEngine::fadeFromCurrentOveride(int32_t stepToFadeTo) {
    fadeFromCurrent(stepToFadeTo, true, stepToFadeTo - 1);
    state.crossfadeChosenStep = state.fadeFromLiveLook ? stepToFadeTo : 0;
    // The band names the step chosen from the crossfade's start (see
    // showFadetimeOnMain), not the step the playback is leaving.
    showFadetimeOnMain();
}

void PlaybackEngine::goToStep(int32_t step) {
    // The operator chose a step, not a cut: a playing playback's step ended
    // at once put the step up in one frame (a chase mid-fade jumped up to
    // 137 levels), so the crossfade starts from the look on stage whatever
    // the playback was doing.
    state.overRideCrossFadeTimes = false;
    fadeFromCurrent(step, true, step - 1, true);
    // A playback kept for its unsaved steps and moved onto one plays its look
    // again: still counted as kept, it stood beneath nothing once its fade
    // ended, and a release over it went out to dark over the look it lit.
    if (state.fadeFromLiveLook && !state.releasing()) state.heldForUnsavedSteps = false;
    // And the band names the step chosen from the crossfade's start.
    state.crossfadeChosenStep = state.fadeFromLiveLook ? step : 0;
    showFadetimeOnMain();
}

void PlaybackEngine::fadeOutFromCurrent(bool& realFade, int32_t thecurrentStep) {
    PlaybackState& st = state;
    try {
        ChannelModel& m = sizedModel();
        if (thecurrentStep >= 1) {
            ensureStepSlot(thecurrentStep);
            st.currentStep = thecurrentStep;
        }
        const int32_t s = st.currentStep;
        if (s < 0 || s > st.lastStepSlot()) throw std::out_of_range("Subscript out of range");
        if (thecurrentStep >= 0) {
            if (st.overRideCrossFadeTimes) {
                useFadeFromCurrentTimes(st);
            } else if (!st.fadeFromCurrentScene) {
                realFade = false;
            }
            if (thecurrentStep == 0) st.crossfadeIndicator = true;
        }
        if (!st.overRideCrossFadeTimes)
            useOwnFadeTimes(st, st.fadeFromCurrentFadeDownTime, st.fadeFromCurrentFadeDownTime);

        // A look without a release time, blacked out, goes at once and its
        // blackout with it: its channels, left dark, go back to what stands
        // beneath on the next tick. Kept on, the blackout held them to that
        // end, where nothing took them back: the look beneath stood dark
        // under a button that read on, until a later refresh of the pages
        // cut it in. (A timed release keeps its blackout to its end.)
        if (!realFade && blackedOut() && !st.releasing() &&
            !shell().mastersLevels().returnGrandBlackoutState())
            blackOutMyControlledShutters(true, false, true, false, false);

        // What it gives a look above it on a channel that look holds, where
        // it shows a blackout beneath through its fade: the dark, not its
        // levels beneath that mask (see below).
        const PlaybackState::OverMaskList givenAbove = darkGivenAbove(m);

        // Released again in its release over a blackout beneath: its levels
        // followed that look beneath its mask, as they would without the
        // B/O, and the new release goes on from them (the wire from the dark).
        holdReleaseFollowers();

        // The fade starts from the look on stage for the channels this
        // playback owns, and from where its fade stands for the others, as
        // it would write them (a release over this one follows that level
        // and goes on from it when this one is released beneath it); the
        // step stays as recorded.
        const int16_t me = int16_t(st.myPlaybackNumber);
        const StepLevels::Row start = st.fadeStartLevels();
        const LevelWriter standing = levelWriter(false);
        // The fades that showed the dark of a blackout beneath: the release
        // goes on from their levels (see below).
        PlaybackState::OverMaskList overMasks;
        overMasks.swap(st.overMasks);
        std::vector<int32_t> notOwned(size_t(std::max(m.totalChannels, 0)) + 1);
        for (int32_t c = 1; c <= m.totalChannels; ++c)
            notOwned[size_t(c)] = m.channelFades[size_t(c)] ? standing(c) : start[c];
        StepLevels& look = st.liveLook;
        for (int32_t c = 1; c <= m.totalChannels; ++c) {
            if (isNone(m, c) || m.channelOwner[size_t(c)] != me) {
                look.set(c, 0, isNone(m, c) ? start[c] : notOwned[size_t(c)]);
                // A release's levels go out at factor 1: where another
                // release above it owns the channel and follows it, it
                // reads them from here on, so they start where the look
                // stood (its grand master and dimmer in them), not at its
                // step's level (187 -> 214 under the grand master at 75 %).
                if (!isNone(m, c) && m.channelFades[size_t(c)]) st.currentLevels[size_t(c)] = float(notOwned[size_t(c)]);
                // Where it gave that look the dark of a blackout beneath, it
                // goes on giving the fade from that dark, as its own
                // channels show it: started bare from its levels beneath the
                // mask, the release above following it jumped up to them.
                const PlaybackState::OverMask* given = givenAbove.find(c);
                if (given && !isNone(m, c) && m.channelFades[size_t(c)] && given->shown != notOwned[size_t(c)])
                    st.overMasks.add({c, given->maskedBy, float(given->shown - notOwned[size_t(c)]),
                                      notOwned[size_t(c)], -1});
                continue;
            }
            // Beneath its own blackout the release starts from where the
            // playback stands, not from the dark the mask shows; so does a
            // channel whose fade in showed the dark of another's blackout
            // beneath it, and the wire goes on from the dark it shows.
            const PlaybackState::OverMask* over = overMasks.find(c);
            const bool masked = over && over->dark != 0;
            const bool followedIntoAMask = over && over->dark == 0 && over->maskedBy > 0 &&
                                           !m.channelBlackoutHold[size_t(c)];
            const int32_t out = masked                ? over->wire
                                : followedIntoAMask   ? clampLevel(int32_t(st.currentLevels[size_t(c)]))
                                : m.channelBlackoutHold[size_t(c)] ? standing(c)
                                                                   : m.channelOutput[size_t(c)];
            if (masked || followedIntoAMask)
                st.overMasks.add({c, over->maskedBy, float(m.channelOutput[size_t(c)] - out), out, -1});
            look.set(c, 0, out);
            st.currentLevels[size_t(c)] = float(out);
        }

        if (st.fadeFromLiveLook) setPhaseCounts(st, 0);
        st.fadeFromLiveLook = true;
        const int32_t spare = st.stepCount + 1;
        ensureStepSlot(spare);
        st.nextStep = spare;
        const StepLevels::Row levels = st.liveLook.row(0); // the tables may have grown

        st.intensityFactor = computeIntensityFactor();
        // Released while its blackout holds it dark, it is held at its end as
        // one blacked out during its release is, until the B/O is undone.
        // Ended, it gave its dark channels to nobody: the looks beneath stayed
        // dark with their buttons on, and the next release's end claimed
        // them back in one frame.
        st.blackedOutInRelease = blackedOut();
        st.heldReleaseTold = false;
        // The release ends where the playback beneath stands, with that
        // playback's own dimmer: what it writes there (-1: nothing beneath).
        std::vector<int32_t> channels(size_t(std::max(m.totalChannels, 0))), beneath(channels.size());
        std::iota(channels.begin(), channels.end(), 1);
        shell().playbackQueries().levelsBeneath(st.myPlaybackNumber, channels.data(), channels.size(), beneath.data());
        for (int32_t c = 1; c <= m.totalChannels; ++c) {
            const int32_t answer = beneath[size_t(c - 1)];
            const bool stacked = answer >= 0;
            const QString& type = m.channelType.at(c);
            int32_t target;
            if (m.channelIsIntensity[size_t(c)]) {
                target = std::max(answer, 0);
            } else if (type.left(3) == QLatin1String("pan") || type.left(4) == QLatin1String("tilt")) {
                // A head held at 0 beneath stays where it is.
                target = stacked && answer >= 1 ? answer : levels[c];
            } else {
                // Nothing below holds the channel: it fades out over the
                // release's time, as its end leaves it at 0.
                target = stacked ? answer : 0;
            }
            st.stepValues.set(c, spare, target);
            // Any channel held beneath takes part, a head held at 0 included:
            // a fade that moves its level writes it.
            st.fadeOutChannels[size_t(c)] = stacked ? 1 : 0;
        }

        // The followers of the playback beneath are gathered with the increments.
        st.beginRelease();
        // Its levels on stage are where the release starts, as they went out.
        st.wroteAt(st.intensityFactor);
        calculateStepFadeValues();
        st.delayDownTicks = 0;
        st.delayUpTicks = 0;
        st.fadeUpCount = 0;
        st.fadeDownCount = 0;
        st.followHeldUp = st.followHeldDown = 0;
        if (!realFade) st.fadeUpCount = st.fadeDownCount = st.followCount = 10000;
        st.beginRelease();
        st.releaseCut = !realFade;
        // A go to step's crossfade ends here: the band stops naming the step
        // it chose, which the release never reaches.
        showFadetimeOnMain();
        runAgain();
        displayChanged();
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral(" Fade From ") + QString::fromUtf8(e.what()));
    }
}

void PlaybackEngine::stopFadeout() {
    if (!state.releasing()) return;
    state.endRelease();
    cmdClear_Click();
    const bool kept = clearOrKeepUnsaved();
    shell().shortcutsPlaybackEvents().doneWithFade(false);
    if (!kept) hideWindow();
}

void PlaybackEngine::setManualCrossfade(bool theStatus) {
    if (theStatus == state.manualCrossfade) return;
    state.manualCrossfade = theStatus;
    state.fadeFromCurrentFadeUpTime = 1.0f;
    state.fadeFromCurrentFadeDownTime = 1.0f;
    if (!theStatus) {
        if (!state.running()) advanceToNextStep(false);
        state.fadeUpCount = state.fadeDownCount = 10000;
    }
}

// ---- Manual crossfade ------------------------------------------------------------------------------

void PlaybackEngine::crossfadeDrag(int32_t v, bool rising) {
    PlaybackState& st = state;
    ChannelModel& m = sizedModel();
    const int32_t cs = st.currentStep, nx = st.nextStep;
    if (cs < 0 || nx < 0 || cs > st.lastStepSlot() || nx > st.lastStepSlot()) return;
    const int16_t me = int16_t(st.myPlaybackNumber);
    const double factor = st.intensityFactor;
    const StepLevels::Row from = st.fadeStartLevels();
    const StepLevels::Row to = st.stepValues.row(nx);
    // The step's rising or falling channels, each with what it gains a tick
    // (a fall as a loss): the slider stands for that many ticks of the fade.
    const LaneEntry* lanes = movingChannels.data();
    const ChannelSpan span = rising ? ChannelSpan{lanes + fallingCount, lanes + movingChannels.size()}
                                    : ChannelSpan{lanes, lanes + fallingCount};
    for (const LaneEntry* e = span.first; e != span.last; ++e) {
        const int32_t c = e->channel;
        if (!(std::fabs(e->step) > 0) || c > m.totalChannels || m.channelOwner[size_t(c)] != me ||
            m.channelHold[size_t(c)] || !m.channelFades[size_t(c)] || from[c] == to[c])
            continue;
        const float level = float(double(from[c]) + double(e->step) * double(v));
        st.currentLevels[size_t(c)] = level;
        // Whole, then at the factor, as the tick and B/O off write it.
        const int32_t whole = int32_t(level);
        m.channelOutput[size_t(c)] =
            clampLevel(m.channelIsIntensity[size_t(c)] ? roundHalfEven(double(whole) * factor) : whole);
    }
    const bool wasOnStage = playsOnStage();
    st.lightUp();
    if (rising) st.fadeUpCount = st.pbFadeIn = v;
    else st.fadeDownCount = st.pbFadeOut = v;
    updateColorMixers();
    facesFollowTheStage(wasOnStage);
}

void PlaybackEngine::pbFadeIn_Scroll(int32_t v) { crossfadeDrag(v, true); }
void PlaybackEngine::pbFadeOut_Scroll(int32_t v) { crossfadeDrag(v, false); }

void PlaybackEngine::pbDelayIn_Scroll(int32_t v) {
    state.setRunning(false);
    state.delayUpCount = state.pbDelayIn = v;
    displayChanged();
}

void PlaybackEngine::pbDelayOut_Scroll(int32_t v) {
    state.setRunning(false);
    state.delayDownCount = state.pbDelayOut = v;
    displayChanged();
}

void PlaybackEngine::setCrossFadeStatus(float position) {
    // A crossfader outside its travel stops at the end of the slider.
    const double p = std::isfinite(position) ? std::clamp(double(position), 0.0, 1.0) : 0.0;
    pbFadeIn_Scroll(roundHalfEven(p * double(state.pbFadeInMax)));
    pbFadeOut_Scroll(roundHalfEven(p * double(state.pbFadeOutMax)));
    displayChanged();
}

// ---- Fade-time slider steps and the beat -----------------------------------------------------------

void PlaybackEngine::increaseFadeTimeSliderValue() {
    if (state.vsliderFadeTime + 10 >= 5000) return;
    state.vsliderFadeTime += 5;
    state.useSequenceFadeTime = false;
    vsliderFadeTime_Scroll();
    showFadetimeOnMain();
    displayChanged();
}

void PlaybackEngine::decreaseFadeTimeSliderValue() {
    if (state.vsliderFadeTime - 10 <= 0) return;
    state.vsliderFadeTime -= 5;
    state.useSequenceFadeTime = false;
    vsliderFadeTime_Scroll();
    showFadetimeOnMain();
    displayChanged();
}

void PlaybackEngine::recieveTheBeat(bool fromMain) {
    if (!fromMain && state.optMode != 2) return;
    cmbBeatSync_Click();
    showFadetimeOnMain();
}
