// The frame's facade: queries about the playbacks by number.

#include "playback/playbackFrame.h"

#include "profiles/ClsFixture.h"
#include "playback/fadeRuns.h"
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

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <optional>

// ---- Queries ------------------------------------------------------------------------------

bool PlaybackFrame::getChaserFlag(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->getTimerStatus();
}

int32_t PlaybackFrame::returnCurrentStep(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->returnMyCurrentStep() : 0;
}

int32_t PlaybackFrame::thecurrentStep(int32_t n) const {
    int32_t v = 0;
    every(n, [&](PlaybackWindowSlot& w) { v = w.engine().returnMyCurrentStep(); });
    return v;
}

int32_t PlaybackFrame::theNextStep(int32_t n) const {
    int32_t v = 0;
    every(n, [&](PlaybackWindowSlot& w) { v = w.engine().returnMyNextStep(); });
    return v;
}

bool PlaybackFrame::getCurrentAutoGo(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->returnCurrentAutoGO();
}

bool PlaybackFrame::returnGoMode(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->getTriggerType() == 3;
}

int32_t PlaybackFrame::returnChaseType(int32_t n) const {
    int32_t v = 0;
    every(n, [&](PlaybackWindowSlot& w) { v = w.engine().getTriggerType(); });
    return v;
}

PlaybackOnStage PlaybackFrame::playbackOnStage(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    if (!e) return {};
    const PlaybackState& s = e->state;
    using Stage = PlaybackState::Stage;
    PlaybackStage stage = PlaybackStage::stopped;
    switch (s.stage) {
    case Stage::stopped: stage = PlaybackStage::stopped; break;
    case Stage::playing: stage = PlaybackStage::playing; break;
    case Stage::paused: stage = PlaybackStage::paused; break;
    case Stage::releasing: stage = PlaybackStage::releasing; break;
    case Stage::releaseHeld: stage = PlaybackStage::releaseHeld; break;
    }
    return {stage, e->blackedOut(), s.heldForUnsavedSteps && s.stopped(), s.theSequenceFilename};
}

bool PlaybackFrame::returnFadeOutStatus(int32_t n) const {
    bool v = false;
    every(n, [&](PlaybackWindowSlot& w) { v = w.engine().state.releasing(); });
    return v;
}

bool PlaybackFrame::getSequencefadetimeStatus(int32_t n) const {
    bool v = false;
    every(n, [&](PlaybackWindowSlot& w) { v = w.engine().getUseSequenceFadetime(); });
    return v;
}

bool PlaybackFrame::getUseMotionfade(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->state.useMotionfade;
}

void PlaybackFrame::getfadeInStatusfadeTimes(float& UpTime, float& downtime, int32_t n) const {
    if (const PlaybackEngine* e = playback(n)) {
        downtime = e->state.fadeFromCurrentFadeDownTime;
        UpTime = e->state.fadeFromCurrentFadeUpTime;
    }
}

int32_t PlaybackFrame::getDimmerValue(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->getDimmerValue() : 0;
}

float PlaybackFrame::getSliderValue(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? float(std::nearbyint(e->getSliderValue())) : 0.0f;
}

float PlaybackFrame::intensityFactor(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->getSliderValue() : 0.0f;
}

int32_t PlaybackFrame::reportPlayBackPriority(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    if (!e) return 0;
    return n == 0 ? 5 : e->returnMyPlayBackPriority();
}

bool PlaybackFrame::reportBlackoutStatus(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->returnMyBlackOutStatus();
}

bool PlaybackFrame::playbackBlackedOut(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->blackedOut();
}

bool PlaybackFrame::anyPlaybackBlackedOut() const {
    return std::any_of(playbackWindows.begin(), playbackWindows.end(),
                       [](const auto& w) { return !w->unloaded && w->engine().blackedOut(); });
}

int32_t PlaybackFrame::levelOverTheMaskOf(int32_t n, int32_t channel) const {
    for (const auto& w : playbackWindows) {
        if (w->unloaded || w->engine().state.myPlaybackNumber == n) continue;
        const PlaybackState::OverMask* o = w->engine().state.overMasks.find(channel);
        if (o && o->maskedBy == n && o->dark != 0.0f) return o->wire;
    }
    return -1;
}

QString PlaybackFrame::getCurrentSequence(int32_t n, int32_t& playBackNumber) const {
    const PlaybackEngine* e = playback(n);
    if (!e) return QString();
    playBackNumber = e->myPlaybackNumber();
    return e->returnCurrentSequence(false);
}

QString PlaybackFrame::getSceneName(int32_t n, int32_t stepNumber) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->getSceneNameForPlayback(stepNumber) : QString();
}

int32_t PlaybackFrame::sendChaserValueFromPlayback(int32_t channel, int32_t stepNumber, int32_t chasernumber) {
    if (DocumentCount() == 0) clkAddPlaybackControl(shell().state.currentPlayback, false, false, false);
    int32_t v = 0;
    every(chasernumber, [&](PlaybackWindowSlot& w) { v = w.engine().sendChaserValue(channel, stepNumber, chasernumber); });
    return v;
}

QString PlaybackFrame::sequencesPath(const QString& theFilename) const {
    return shell().programPath(QStringLiteral("Sequences\\") + theFilename);
}

bool PlaybackFrame::returnIfFilenameIsRunning(const QString& theFilename, int32_t& theChaser) const {
    // The path is found on disk only when some playback could match it: the
    // wing asks for every key it sends.
    QString path;
    bool found = false;
    for (const auto& w : playbackWindows) {
        if (!w->engine().getTimerStatus() || w->engine().state.theSequenceFilename.isEmpty()) continue;
        if (path.isEmpty()) path = sequencesPath(theFilename);
        if (w->engine().state.theSequenceFilename != path) continue;
        theChaser = w->engine().myPlaybackNumber();
        found = true;
    }
    return found;
}

bool PlaybackFrame::returnIfFilenameIsLoaded(const QString& theFilename, int32_t& theChaser) const {
    // A press acts on the playback holding its button's file, one kept for
    // its unsaved steps included: loads make no second one. Should two hold
    // it all the same, the one playing it answers, else the first.
    // The path is found on disk only when some playback could match it.
    if (std::none_of(playbackWindows.begin(), playbackWindows.end(),
                     [](const auto& w) { return !w->engine().state.theSequenceFilename.isEmpty(); }))
        return false;
    const PlaybackWindowSlot* found = holderOf(sequencesPath(theFilename));
    if (!found) return false;
    theChaser = found->engine().myPlaybackNumber();
    return true;
}

bool PlaybackFrame::keptWithUnsavedSteps(int32_t n) const { return playbackOnStage(n).kept; }

QString PlaybackFrame::getPlaybackAlias(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    if (!e) return QString();
    return e->state.iAmLivePlayback || e->state.alteredPlayback ? e->state.livePlaybackName : QStringLiteral("No");
}

std::vector<clsLivePlayback> PlaybackFrame::returnLivePlaybacks() const {
    std::vector<clsLivePlayback> out;
    for (const auto& w : playbackWindows) {
        const PlaybackState& s = w->engine().state;
        if (!w->isVisible || !(s.iAmLivePlayback || s.alteredPlayback)) continue;
        out.push_back({s.myPlaybackNumber, getPlaybackAlias(s.myPlaybackNumber)});
    }
    return out;
}

const std::vector<PlaybackWindowSlot*>& PlaybackFrame::stackedFromTop() const {
    stackOrder.clear();
    for (auto it = playbackWindows.rbegin(); it != playbackWindows.rend(); ++it) stackOrder.push_back(it->get());
    // Sorted by insertion, in place (a few windows, nearly in order): windows
    // that took the stage together keep the later one first.
    const auto took = [](const PlaybackWindowSlot* w) { return w->engine().state.tookStageAt; };
    for (size_t i = 1; i < stackOrder.size(); ++i)
        for (size_t j = i; j > 0 && took(stackOrder[j - 1]) < took(stackOrder[j]); --j)
            std::swap(stackOrder[j - 1], stackOrder[j]);
    return stackOrder;
}

bool PlaybackFrame::standsOnStage(const PlaybackWindowSlot& w) {
    return w.engine().putsLookOnStage();
}

size_t PlaybackFrame::layerOf(const PlaybackEngine* e) const {
    const std::vector<PlaybackWindowSlot*>& layers = stackedFromTop();
    for (size_t i = 0; i < layers.size(); ++i)
        if (&layers[i]->engine() == e) return i;
    return noLayer;
}

bool PlaybackFrame::liesBeneath(const PlaybackEngine& x, size_t xLayer, const PlaybackEngine* caller, size_t callerLayer,
                                int32_t c) const {
    if (&x == caller) return false;
    const int16_t owner = std::as_const(shell().state.channelOwner)[size_t(c)];
    if (owner == x.myPlaybackNumber()) return false; // it writes the channel: it stands above
    if (caller && owner == caller->myPlaybackNumber()) return true;
    return callerLayer == noLayer || xLayer > callerLayer;
}

bool PlaybackFrame::standsBeneath(int32_t playbackNumber, int32_t callingPlayback, int32_t theChannel) const {
    const PlaybackEngine* x = playback(playbackNumber);
    const PlaybackEngine* caller = playback(callingPlayback);
    const PlaybackWindowSlot* w = findPlayback(playbackNumber);
    if (!x || !w || !standsOnStage(*w) || theChannel < 1 || theChannel > shell().state.totalChannels) return false;
    return liesBeneath(*x, layerOf(x), caller, layerOf(caller), theChannel) && x->returnValueOfStep1(theChannel) >= 0;
}

PlaybackEngine* PlaybackFrame::playbackBeneath(int32_t theChannel, int32_t callingPlayback) const {
    // A release fades to what stands beneath it, and hands the channel back
    // to that playback at its end. A playback that puts nothing on stage
    // (kept for its unsaved steps, stopped dark, loaded and never played)
    // holds nothing beneath it, whatever step it stands on: the release goes
    // on as over a channel nobody claimed, to the look of a playback that
    // plays further down if there is one.
    if (theChannel < 1 || theChannel > shell().state.totalChannels) return nullptr;
    const PlaybackEngine* caller = playback(callingPlayback);
    const std::vector<PlaybackWindowSlot*>& layers = stackedFromTop();
    const size_t callerLayer = layerOf(caller);
    for (size_t i = 0; i < layers.size(); ++i) {
        PlaybackEngine& e = layers[i]->engine();
        if (!standsOnStage(*layers[i]) || e.myPlaybackNumber() == callingPlayback) continue;
        if (liesBeneath(e, i, caller, callerLayer, theChannel) && e.returnValueOfStep1(theChannel) >= 0) return &e;
    }
    return nullptr;
}

int32_t PlaybackFrame::returnValueforStep1(int32_t theChannel, int32_t callingPlayback, bool& stacked) const {
    const PlaybackEngine* e = playbackBeneath(theChannel, callingPlayback);
    stacked = e != nullptr;
    return e ? e->returnValueOfStep1(theChannel) : -1;
}

void PlaybackFrame::levelsBeneath(int32_t callingPlayback, const int32_t* channels, size_t count,
                                  int32_t* levels) const {
    std::fill(levels, levels + count, -1);
    const int32_t* table = levelsBeneathByChannel(callingPlayback, fadeRuns::highestChannel(channels, count));
    if (table) fadeRuns::gatherBeneath(table, channels, count, levels);
}

const int32_t* PlaybackFrame::levelsBeneathByChannel(int32_t callingPlayback, int32_t upTo,
                                                     std::vector<int32_t>* maskedBy,
                                                     std::vector<int32_t>* releaseAnswers) const {
    // As playbackBeneath for each channel: what stands beneath every channel
    // is worked out first, each playback that may lie beneath writing what
    // it holds in one pass over its own universes (the first to answer a
    // channel, from the top layer down, keeps it), so the work follows the
    // channels the playbacks hold, not the channels asked times the playbacks.
    const PlaybackEngine* caller = playback(callingPlayback);
    auto beneath = [&](const PlaybackWindowSlot& w) {
        return standsOnStage(w) && w.engine().myPlaybackNumber() != callingPlayback;
    };
    if (std::none_of(playbackWindows.begin(), playbackWindows.end(), [&](const auto& w) { return beneath(*w); }))
        return nullptr; // nothing beneath any channel
    std::vector<int32_t>& table = beneathTable;
    table.assign(size_t(std::max(upTo, 0)) + 1, -1); // the same size again allocates nothing
    const std::vector<PlaybackWindowSlot*>& layers = stackedFromTop();
    const size_t callerLayer = layerOf(caller);
    const int16_t* owner = std::as_const(shell().state.channelOwner).data();
    const int32_t last = std::min(upTo, shell().state.totalChannels);
    if (maskedBy) maskedBy->assign(table.size(), 0);
    if (releaseAnswers) releaseAnswers->assign(table.size(), 0);
    // A blackout beneath shows on the caller's channel only through what
    // reaches the wire there: a release follows the look beneath, masked,
    // on every channel it claims; otherwise the wire showed the blackout's
    // dark only where that blackout darkened the channel itself (it held it
    // when the B/O came, or took it back into the dark since). A look
    // blacked out beneath a channel the caller already held put nothing of
    // its dark there.
    const bool follows = caller && caller->state.releasing();
    for (size_t i = 0; i < layers.size(); ++i) {
        const PlaybackWindowSlot* w = layers[i];
        if (!beneath(*w)) continue;
        const PlaybackEngine& e = w->engine();
        const bool above = callerLayer != noLayer && i < callerLayer;
        // Asked beneath the masks: the answers as they stand under them,
        // and where a blackout holds one dark.
        // (A layer whose own fade shows a blackout beneath it shows that
        // mask too.)
        const bool seeMasks = maskedBy && (e.blackedOut() || !e.state.overMasks.empty());
        // Asked as the stage stands (a release's follow and its end): where
        // a layer's own fade shows the dark of a blackout beneath it, it
        // gives what it shows there while that blackout stands, as its own
        // blackout's channels give 0. Its levels beneath that mask answered,
        // a release over it followed them up out of the dark and, at its
        // end, handed the channel back to the dark it showed (60 -> 0).
        const bool showsMasks = !maskedBy && !e.state.overMasks.empty();
        const PlaybackEngine::LevelWriter writer = e.levelWriter(!maskedBy);
        // A layer beneath the caller that does not follow anything itself
        // answers every channel it holds: where it writes the channel too,
        // the caller's level there is not on stage, and nothing follows it.
        const bool everyChannel = !above && !e.state.releasing();
        if (everyChannel && !seeMasks && !showsMasks) {
            writer.answerUnanswered(table.data(), upTo);
            continue;
        }
        // Any other answers only the channels it lies beneath the caller on:
        // its answers go through a table of their own.
        std::vector<int32_t>& own = layerAnswers;
        own.assign(table.size(), -1);
        writer.answerUnanswered(own.data(), upTo);
        PlaybackEngine::LevelWriter dark;
        if (seeMasks) dark = e.levelWriter();
        const ChannelPages<uint8_t>& darkened = e.state.darkenedListed;
        const int16_t me = int16_t(e.myPlaybackNumber());
        const int16_t callerNumber = int16_t(callingPlayback);
        for (int32_t c = 1; c <= last; ++c)
            if (own[size_t(c)] >= 0 && table[size_t(c)] < 0 &&
                (everyChannel || (owner[c] != me && (!above || owner[c] == callerNumber)))) {
                table[size_t(c)] = own[size_t(c)];
                if (releaseAnswers && e.state.releasing()) (*releaseAnswers)[size_t(c)] = me;
                if (showsMasks)
                    if (const PlaybackState::OverMask* o = e.state.overMasks.find(c);
                        o && o->dark != 0.0f && playbackBlackedOut(o->maskedBy))
                        if (const int32_t shown = e.wireOverAMask(*o); shown >= 0) table[size_t(c)] = shown;
                if (!seeMasks) continue;
                if (dark.masks(c) && (follows || (size_t(c) < darkened.size() && darkened[size_t(c)])))
                    (*maskedBy)[size_t(c)] = me;
                if (const PlaybackState::OverMask* o = e.state.overMasks.find(c); o && o->dark != 0.0f) {
                    // What its levels put on the wire without that mask.
                    table[size_t(c)] = o->wire;
                    (*maskedBy)[size_t(c)] = o->maskedBy;
                }
            }
    }
    return table.data();
}

void PlaybackFrame::darkChannels(std::vector<int32_t>& into) const {
    for (const TickEntry& t : playbackWindows.tickEntries())
        if (!t.slot->unloaded) t.engine->appendDarkChannels(into);
}

bool PlaybackFrame::playsOnStage(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e && e->playsOnStage();
}

bool PlaybackFrame::heldOnStage(int32_t theChannel) const {
    const ChannelModel& m = shell().state;
    if (theChannel < 1 || theChannel > m.totalChannels) return false;
    const int16_t owner = std::as_const(m.channelOwner)[size_t(theChannel)];
    if (owner <= 0) return false;
    // An owner that is no playback's window holds what it holds.
    const PlaybackEngine* e = playback(owner);
    return !e || e->putsLookOnStage();
}

bool PlaybackFrame::handChannelBack(int32_t theChannel, int32_t callingPlayback) {
    PlaybackEngine* e = playbackBeneath(theChannel, callingPlayback);
    if (e) e->takeChannelBack(theChannel);
    return e != nullptr;
}

bool PlaybackFrame::letGoOfDarkHold(int32_t theChannel, bool beneathItsLook) {
    const ChannelModel& m = shell().state;
    if (theChannel < 1 || theChannel > m.totalChannels) return false;
    PlaybackEngine* e = playback(std::as_const(m.channelOwner)[size_t(theChannel)]);
    return e && (beneathItsLook || !e->putsLookOnStage()) && e->letGoOfBlackoutHold(theChannel);
}

void PlaybackFrame::maskLifted(int32_t thePlaybackNumber) {
    for (const TickEntry& t : playbackWindows.tickEntries())
        if (!t.slot->unloaded) t.engine->maskLiftedBeneath(thePlaybackNumber);
}

void PlaybackFrame::fadeTookTheWire(int32_t thePlaybackNumber, const std::vector<int32_t>& channels) {
    for (const TickEntry& t : playbackWindows.tickEntries())
        if (!t.slot->unloaded && t.engine->myPlaybackNumber() != thePlaybackNumber)
            for (const int32_t c : channels) t.engine->state.forgetDarkenedOn(c);
}

void PlaybackFrame::levelsBeneathUnmasked(int32_t callingPlayback, const int32_t* channels, size_t count,
                                          int32_t* levels, int32_t* maskedBy) const {
    std::fill(levels, levels + count, -1);
    std::fill(maskedBy, maskedBy + count, 0);
    std::vector<int32_t> by, releases;
    const int32_t* table =
        levelsBeneathByChannel(callingPlayback, fadeRuns::highestChannel(channels, count), &by, &releases);
    if (!table) return;
    fadeRuns::gatherBeneath(table, channels, count, levels);
    for (size_t i = 0; i < count; ++i)
        if (channels[i] >= 1 && size_t(channels[i]) < by.size()) maskedBy[i] = by[size_t(channels[i])];
    // A release answers with its levels as they run: over a blacked-out
    // look they follow the dark it shows. Beneath the masks it stands where
    // its follow would toward what that look gives unmasked, as it does
    // without the B/O (and as a held one holds): a look pressed over it
    // starts from there. Asked once for each release that answered.
    // The asking look's own blackout is such a mask too where the release
    // stood over it and followed its dark: a look pressed again in its
    // release held dark at its end, beneath a release let go over it,
    // started from that release's follow of its dark where without the B/O
    // it followed the look beneath (32 where 63), and B/O off showed the
    // fade from there. Beneath that mask it stands where its follow would
    // toward what stands beneath it unmasked.
    const PlaybackEngine* asker = playback(callingPlayback);
    PlaybackEngine::LevelWriter askerDark;
    if (asker && asker->blackedOut()) askerDark = asker->levelWriter();
    std::vector<int32_t> asked;
    for (size_t i = 0; i < count; ++i) {
        const int32_t c = channels[i];
        const int32_t r = c >= 1 && size_t(c) < releases.size() ? releases[size_t(c)] : 0;
        if (r <= 0 || std::find(asked.begin(), asked.end(), r) != asked.end()) continue;
        asked.push_back(r);
        const PlaybackEngine* e = playback(r);
        if (!e) continue;
        std::vector<int32_t> its, toward, mask;
        for (size_t k = i; k < count; ++k)
            if (channels[k] >= 1 && size_t(channels[k]) < releases.size() && releases[size_t(channels[k])] == r)
                its.push_back(channels[k]);
        toward.resize(its.size());
        mask.resize(its.size());
        levelsBeneathUnmasked(r, its.data(), its.size(), toward.data(), mask.data());
        for (size_t k = i, j = 0; k < count && j < its.size(); ++k) {
            if (channels[k] != its[j]) continue;
            if ((mask[j] > 0 || askerDark.masks(its[j])) && toward[j] >= 0)
                if (const int32_t level = e->followLevelToward(its[j], toward[j]); level >= 0) {
                    levels[k] = level;
                    if (mask[j] > 0) maskedBy[k] = mask[j];
                }
            ++j;
        }
    }
}

bool PlaybackFrame::getFadeInStatus(int32_t n) const {
    bool status = false;
    first(n, [&](PlaybackWindowSlot& w) { status = sequenceFileIo::getFadeStatus(w.engine(), false); });
    return status;
}

bool PlaybackFrame::getRecordPlusLast(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->getRecordPlusLast() : false;
}

bool PlaybackFrame::checkForShowPlaybackShortcuts(int32_t n) const {
    for (const auto& w : playbackWindows)
        if (!w->unloaded && w->engine().myPlaybackNumber() == n && w->engine().getShowPlaybackShortcuts()) return true;
    return false;
}

QString PlaybackFrame::getSceneStringLong(int32_t n) const {
    const PlaybackEngine* e = playback(n);
    return e ? e->getSceneStringLong() : QString();
}

int32_t PlaybackFrame::getChaserValueTotal(int32_t channel, int32_t chasernumber) {
    if (DocumentCount() == 0) clkAddPlaybackControl(shell().state.currentPlayback, false, false, false);
    int32_t total = 0;
    every(chasernumber, [&](PlaybackWindowSlot& w) { total = w.engine().getChaserValueTotal(channel, chasernumber); });
    return total;
}

void PlaybackFrame::returnXYCenter(int32_t thePlaybackNumber, int32_t fixture, int32_t& x, int32_t& y) const {
    first(thePlaybackNumber, [&](PlaybackWindowSlot& w) { w.engine().returnCenter(fixture, x, y); });
}
