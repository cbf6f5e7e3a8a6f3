#include "playback/playbackFrame.h"

#include "profiles/ClsFixture.h"
#include "playback/playbackEngine.h"
#include "playback/playbackEngineDetail.h"
#include "playback/sequenceFileIo.h"
#include "platform/prompts.h"
#include "platform/outputClock.h"
#include "platform/tickTimer.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/settingsKeys.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/afterTick.h"
#include "shell/shell.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <optional>

PlaybackFrame& playbackFrame() { return shell().engine<PlaybackFrame>(); }

PlaybackWindowSlot::PlaybackWindowSlot(PlaybackFrame& f) : frame(f), engineObject(std::make_unique<PlaybackEngine>()) {
    engineObject->setHost(this);
}
PlaybackWindowSlot::~PlaybackWindowSlot() = default;

void PlaybackWindowSlot::showWindow() { frame.setVisible(*this, true); }
void PlaybackWindowSlot::hideWindow() { frame.setVisible(*this, false); }
void PlaybackWindowSlot::showCaption(const QString& caption) { frame.setCaption(*this, caption); }
void PlaybackWindowSlot::darkChannels(std::vector<int32_t>& into) const { frame.darkChannels(into); }

PlaybackFrame::PlaybackFrame() {
    // With an output clock its deadlines drive the tick, so each frame the
    // tick makes leaves exactly once; without one (tests) a timer does.
    OutputClock* clock = shell().outputClock();
    tick = clock ? clock->createTick() : shell().timers().create();
    tick->setInterval(designIntervalMs);
    tick->onTick = [this] { HiResTimer1_Timer(); };
    tick->setEnabled(true);
    shell().lend<PlaybackService>(*this);
}

PlaybackFrame::~PlaybackFrame() {
    // Windows that show a playback go before the playback does.
    for (const auto& w : playbackWindows) view().windowUnloaded(*w);
    if (tick) {
        tick->setEnabled(false);
        tick->onTick = nullptr;
    }
    if (hasShell()) shell().withdraw<PlaybackService>(*this);
}

void PlaybackFrame::setFrameCaption(const QString& text) {
    frameCaptionText = text;
    view().captionChanged(text);
}

void PlaybackFrame::setRefreshTickEnabled(bool on) {
    if (on && !tick->enabled()) restartCatchUp();
    tick->setEnabled(on);
}
bool PlaybackFrame::refreshTickEnabled() const { return tick->enabled(); }

// By position in the window list, as the shell walks 1..DocumentCount.
int32_t PlaybackFrame::maxStepsAtPosition(int32_t position) const {
    PlaybackWindowSlot* w = slotAt(position);
    return w ? w->engine().giveMeMaxStep() : 0;
}

int32_t PlaybackFrame::playbackNumberAtPosition(int32_t position) const {
    PlaybackWindowSlot* w = slotAt(position);
    return w ? w->engine().myPlaybackNumber() : 0;
}

void PlaybackFrame::sceneCopied(int32_t number, int32_t step) {
    sceneMemoryBelongsToPlayBackNumber = number;
    sceneCopiedFrom = step;
}

// Nothing copied yet (number 0): the step's times become 0.
void PlaybackFrame::pasteCopiedFadeTimes(int32_t pasteTo) {
    returnFadeTimes(sceneMemoryBelongsToPlayBackNumber, sceneCopiedFrom, pasteTo);
}

void PlaybackFrame::saveUseSequenceFadetimeShort(int32_t n) {
    first(n, [](PlaybackWindowSlot& w) { sequenceFileIo::SaveUseSequenceFadetimeShort(w.engine()); });
}

// ---- Windows ------------------------------------------------------------------------------

PlaybackWindowSlot* PlaybackFrame::slotAt(int32_t i) const {
    return i >= 1 && i <= DocumentCount() ? playbackWindows[size_t(i - 1)].get() : nullptr;
}

PlaybackWindowSlot* PlaybackFrame::findPlayback(int32_t n) const {
    for (const auto& w : playbackWindows)
        if (w->engine().myPlaybackNumber() == n) return w.get();
    return nullptr;
}

PlaybackEngine* PlaybackFrame::playback(int32_t n) const {
    PlaybackWindowSlot* w = findPlayback(n);
    return w ? &w->engine() : nullptr;
}

bool PlaybackFrame::numberExists(int32_t n) const { return findPlayback(n) != nullptr; }

bool PlaybackFrame::first(int32_t n, const std::function<void(PlaybackWindowSlot&)>& f) const {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) {
        if (w->unloaded || w->engine().myPlaybackNumber() != n) continue;
        f(*w);
        return true;
    }
    return false;
}

bool PlaybackFrame::every(int32_t n, const std::function<void(PlaybackWindowSlot&)>& f) const {
    const SlotList snapshot = playbackWindows;
    bool any = false;
    for (const auto& w : snapshot) {
        if (w->unloaded || w->engine().myPlaybackNumber() != n) continue;
        f(*w);
        any = true;
    }
    return any;
}

void PlaybackFrame::all(const std::function<void(PlaybackWindowSlot&)>& f) const {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot)
        if (!w->unloaded) f(*w);
}

bool PlaybackFrame::holdsUnsavedSteps(int32_t n) const {
    return std::any_of(playbackWindows.begin(), playbackWindows.end(), [n](const auto& w) {
        return !w->unloaded && w->engine().myPlaybackNumber() == n && w->engine().holdsUnsavedSteps();
    });
}

void PlaybackFrame::setVisible(PlaybackWindowSlot& w, bool visible) {
    if (w.isVisible == visible) return;
    w.isVisible = visible;
    // The window follows after the tick (at once outside it).
    shell().engine<AfterTick>().mark(&w, 0, [&w] { w.view().visibilityChanged(w.isVisible); });
}

void PlaybackFrame::setCaption(PlaybackWindowSlot& w, const QString& caption) {
    w.captionText = caption;
    w.view().captionChanged(caption);
}

void PlaybackFrame::unloadPlayback(PlaybackWindowSlot& w) {
    if (w.unloaded) return;
    w.unloaded = true;
    shell().engine<AfterTick>().forget(&w);
    w.engine().unloadWindow();
    w.isVisible = false;
    // Keep the slot alive until the end of this call: a walk may hold it
    // (the tick's walk holds it as a plain pointer: until the walk is over).
    std::shared_ptr<PlaybackWindowSlot> keep = playbackWindows.remove(w);
    if (keep && tickWalks > 0) unloadedInWalk.push_back(keep);
    // Its channels go to nobody, and its B/O's hold on them with it, as a
    // clear lets them go: left under its number, a playback opened later
    // under that number found them its own, and REC on another playback took
    // them from it as a look set live there, recording them dark into a step
    // that then put them out.
    if (!numberExists(w.engine().myPlaybackNumber())) w.engine().releasePlaybackChannels();
    // Its blackout goes with it, unless a window left under its number holds
    // one: a look paused over its dark kept that dark, and a playback opened
    // later under the number found the look above it still over a mask.
    if (!playbackBlackedOut(w.engine().myPlaybackNumber())) w.engine().blackoutEnds();
    view().windowUnloaded(w);
}

namespace {
// The priority a playback's settings section gives it ("PlayBack Priority",
// 5 without one or for a value that is no whole number). Nothing writes
// the key: it is the operator's, set by hand.
int32_t storedPriority(int32_t number) {
    bool ok = false;
    const int32_t p = settingsKeys::read(settingsKeys::playbackPriority, QStringLiteral("5"),
                                         settingsKeys::playbackSection(number))
                          .trimmed()
                          .toInt(&ok);
    return ok ? p : 5;
}
} // namespace

PlaybackWindowSlot& PlaybackFrame::createWindow(int32_t number, const QString& heading) {
    auto w = std::make_shared<PlaybackWindowSlot>(*this);
    playbackWindows.add(w);
    PlaybackEngine& e = w->engine();
    e.state.originalHeading = heading;
    w->Tag = QString::number(DocumentCount());
    e.setMyPlayBackNumber(number);
    e.setPriority(storedPriority(number));
    w->captionText = heading;
    view().windowCreated(*w);
    // A playback that comes into being under the grand blackout stands
    // under it from the start, as a load does: left out, its look (the
    // programmer's levels it was made for, recorded or saved as a button)
    // stood outside the blackout the operator never lifted, and a re-claim
    // at another look's release end lit it anew on a dark stage. What
    // stands under its number already was set live before it existed, and
    // stays lit over its blackout as the programmer's levels set after it.
    if (!shell().mastersLevels().returnGrandBlackoutState()) return *w;
    ChannelModel& m = shell().state;
    std::vector<std::pair<int32_t, int32_t>> setLive;
    const size_t sized = std::min(m.channelOwner.size(), m.channelOutput.size());
    const int32_t last = std::min<int32_t>(m.totalChannels, int32_t(sized) - 1);
    for (int32_t c = 1; c <= last; ++c)
        if (m.channelOwner[size_t(c)] == number) setLive.emplace_back(c, m.channelOutput[size_t(c)]);
    sequenceFileIo::followGrandBlackout(e);
    for (const auto& [c, level] : setLive) m.channelOutput[size_t(c)] = level;
    return *w;
}

void PlaybackFrame::applyLiveMarks(PlaybackWindowSlot& w, bool livePlayback, const QString& liveHeading) {
    PlaybackState& s = w.engine().state;
    if (livePlayback) {
        s.iAmLivePlayback = true;
        s.livePlaybackName = QStringLiteral("Use Presets to Create");
        if (!liveHeading.isEmpty()) s.originalHeading = liveHeading;
    } else {
        s.iAmLivePlayback = false;
    }
}

void PlaybackFrame::finalFaderStep() {
    if (playbackWindows.empty()) return;
    const PlaybackEngine& e = playbackWindows.back()->engine();
    const int32_t number = e.myPlaybackNumber();
    shell().mastersPlaybackFaders().loadAnotherFader(number, e.state.PlaybackAlias, QString::number(number));
}

void PlaybackFrame::clkAddPlaybackControl(int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback) {
    ChannelModel& m = shell().state;
    if (forceNumber <= 0) {
        // A hidden playback is reused, cleared, unless it holds steps nobody
        // saved (a button's playback after a REC +): those are kept. So is
        // one whose look stands on stage: a button's release hides its
        // window until the next tick shows it again, and NEW Playback in
        // between cleared the release off the stage in one frame.
        PlaybackWindowSlot* hidden = nullptr;
        for (const auto& w : playbackWindows)
            if (!w->isVisible && !w->engine().holdsUnsavedSteps() && !w->engine().putsLookOnStage()) {
                hidden = w.get();
                break;
            }
        if (hidden) {
            if (makeVisible) {
                const int32_t n = hidden->engine().myPlaybackNumber();
                setVisible(*hidden, true);
                m.currentPlayback = n;
                hidden->engine().clearLoadedSequence();
                // Left alone by the grand blackout while hidden, it is a new
                // playback now, and stands under it as one.
                if (shell().mastersLevels().returnGrandBlackoutState())
                    sequenceFileIo::followGrandBlackout(hidden->engine());
                applyLiveMarks(*hidden, livePlayback, QStringLiteral("LIVE Playback:") + QString::number(n));
            }
        } else if (!fromMain || DocumentCount() == 0) {
            int32_t n = DocumentCount() + 1;
            while (numberExists(n)) ++n; // numbers and positions part after an unload
            PlaybackWindowSlot& w = createWindow(n, QStringLiteral("  Playback #: ") + QString::number(n));
            if (makeVisible) {
                setVisible(w, true);
                m.currentPlayback = n;
            }
            applyLiveMarks(w, livePlayback, QStringLiteral("LIVE Playback:") + QString::number(n));
        }
    } else {
        const bool found = every(forceNumber, [&](PlaybackWindowSlot& w) {
            if (makeVisible) setVisible(w, true);
            applyLiveMarks(w, livePlayback, QString());
        });
        if (!found) {
            PlaybackWindowSlot& w = createWindow(forceNumber, QStringLiteral("  Playback #: ") + QString::number(forceNumber));
            if (makeVisible) {
                setVisible(w, true);
                m.currentPlayback = forceNumber;
            }
            applyLiveMarks(w, livePlayback, QStringLiteral("LIVE Playback:") + QString::number(forceNumber));
        }
    }
    finalFaderStep();
}

void PlaybackFrame::loadInto(PlaybackWindowSlot& w, const QString& sequenceName, const QByteArray* bytes, bool doNotFadeCurrent,
                             bool crossFade, int32_t sentDimmerValue, bool& loaded,
                             const std::function<void(PlaybackEngine&)>& afterLoad) {
    PlaybackEngine& e = w.engine();
    // A stopped playback's counts are those of a fade that is over (a GO on
    // it while empty ran them on): read with the new look's steps, they put
    // that look up part-way on the channels it takes (a B/O's dark channels
    // included) before its fade from the stage reads where the stage stands,
    // so the fade began there, 0 -> 164 in one frame.
    if (!doNotFadeCurrent && !e.state.running()) playbackEngineDetail::setPhaseCounts(e.state, 0);
    // A look on stage starts its fade from what it shows; on the channels
    // the load takes from a look above it (over it, or in its release
    // beneath it), it showed nothing of its own. Only a blackout standing
    // makes the two differ.
    const ChannelModel& m = shell().state;
    std::vector<int16_t> heldBefore;
    if (!doNotFadeCurrent && anyPlaybackBlackedOut()) heldBefore.assign(m.channelOwner.begin(), m.channelOwner.end());
    e.state.takenFromAboveByItsLoad.clear();
    if (!sequenceFileIo::loadSeqenceIntoMemory(e, sequenceName, crossFade ? 1 : 0, bytes)) return;
    const int16_t me = int16_t(e.myPlaybackNumber());
    for (size_t c = 1; c < heldBefore.size() && c < m.channelOwner.size(); ++c)
        if (heldBefore[c] > 0 && heldBefore[c] != me && m.channelOwner[c] == me)
            e.state.takenFromAboveByItsLoad.push_back(int32_t(c));
    loaded = true;
    if (afterLoad) afterLoad(e);
    const int32_t number = e.myPlaybackNumber();
    QString caption = libParsePath::ParsePath(sequenceName, 4) + QStringLiteral("  (") + QStringLiteral(" Playback") +
                      QStringLiteral(" ") + QString::number(number) + QStringLiteral(")");
    if (number >= 1 && number <= 8) {
        if (const std::optional<QString> name = shell().mainWindowFrame().playbackNames(number - 1))
            caption += QStringLiteral("'") + *name + QStringLiteral("'");
    }
    setCaption(w, caption);
    startLoaded(w, doNotFadeCurrent, sentDimmerValue);
}

void PlaybackFrame::startLoaded(PlaybackWindowSlot& w, bool doNotFadeCurrent, int32_t sentDimmerValue) {
    if (doNotFadeCurrent) return;
    PlaybackEngine& e = w.engine();
    setDimmerValue(sentDimmerValue, e.myPlaybackNumber());
    if (e.state.fadeFromCurrentScene && !e.state.overRideCrossFadeTimes) {
        e.fadeFromCurrent(1, true, 0);
    } else {
        e.fadeFromCurrent(1, false, 0);
        e.cmdGo_Click();
    }
}

PlaybackWindowSlot* PlaybackFrame::holderOf(const QString& sequenceName) const {
    if (sequenceName.isEmpty()) return nullptr;
    PlaybackWindowSlot* found = nullptr;
    for (const auto& w : playbackWindows) {
        const PlaybackState& s = w->engine().state;
        if (w->unloaded || s.theSequenceFilename != sequenceName) continue;
        if (s.running() && !s.releasing()) return w.get();
        if (!found) found = w.get();
    }
    return found;
}

int32_t PlaybackFrame::loadSequenceInDoc(int32_t& doc, const QString& sequenceName, bool doNotFadeCurrent, bool crossFade,
                                         int32_t sentDimmerValue) {
    return loadIn(doc, sequenceName, nullptr, doNotFadeCurrent, crossFade, sentDimmerValue);
}

int32_t PlaybackFrame::loadReadSequenceInDoc(int32_t& doc, const QString& sequenceName, const QByteArray& bytes,
                                             bool doNotFadeCurrent, bool crossFade, int32_t sentDimmerValue) {
    return loadIn(doc, sequenceName, &bytes, doNotFadeCurrent, crossFade, sentDimmerValue);
}

int32_t PlaybackFrame::loadIn(int32_t& doc, const QString& sequenceName, const QByteArray* bytes, bool doNotFadeCurrent,
                              bool crossFade, int32_t sentDimmerValue) {
    // One file, one playback. A load that names no playback (a button's
    // press) goes to the playback holding the file, and so does any load
    // when that playback holds steps of the file nobody saved: those are the
    // file's newest work, and it plays them again as they stand, without
    // reading the file. A second playback of the file would be a copy: the
    // button's next press would find one of the two, and each release that
    // kept one would leave another behind.
    PlaybackWindowSlot* holder = holderOf(sequenceName);
    if (holder && (doc == 0 || holder->engine().holdsUnsavedSteps())) doc = holder->engine().myPlaybackNumber();
    if (holder && holder->engine().myPlaybackNumber() == doc && holder->engine().holdsUnsavedSteps()) {
        PlaybackEngine& e = holder->engine();
        e.readyUnsavedStepsToPlay();
        shell().state.currentPlayback = doc;
        startLoaded(*holder, doNotFadeCurrent, sentDimmerValue);
        return doc;
    }
    // Steps of another file nobody saved are never loaded over: a load that
    // names their playback (a scheduler row, an event command, a MASTER
    // button's file, a dropped file) gets the file's own playback, else
    // another one, and the steps stay where they are until they are saved or
    // let go (quitting asks about them). A playback holding them is not free
    // either.
    if (doc != 0 && holdsUnsavedSteps(doc)) doc = holder ? holder->engine().myPlaybackNumber() : 0;
    if (doc == 0) {
        // A release paused (PAUSE during it) is a look still on stage, not a
        // free playback: loaded over, it was dropped and its channels cut.
        for (const auto& w : playbackWindows) {
            if (!w->engine().getTimerStatus() && w->engine().returnCurrentSequence(false).isEmpty() &&
                !w->engine().holdsUnsavedSteps() && !w->engine().state.releasing()) {
                doc = w->engine().myPlaybackNumber();
                break;
            }
        }
    }
    if (doc == 0) {
        const int32_t before = DocumentCount();
        clkAddPlaybackControl(0, false, false, false);
        if (DocumentCount() > before) {
            doc = playbackWindows.back()->engine().myPlaybackNumber();
        } else {
            // Every window is busy and a hidden one blocks reuse: append a
            // playback of its own, shown and made current.
            int32_t n = DocumentCount() + 1;
            while (numberExists(n)) ++n;
            clkAddPlaybackControl(n, false, true, false);
            doc = n;
        }
    } else if (!numberExists(doc)) {
        clkAddPlaybackControl(doc, false, true, false);
    }
    if (!numberExists(doc)) {
        shell().prompts().messageBox(QStringLiteral("error in loadSequenceInDoc: ") +
                                     QStringLiteral("no playback numbered %1 could be made").arg(doc));
        return 0;
    }
    // A look taken back in its own release starts afresh from the look on
    // stage, over its own time: left running from the release, its fade
    // from current ended at once and put the whole look up in one frame.
    // Over a blacked-out look the release showed that look's dark: the fade
    // starts where the release stands beneath the mask (as it would without
    // the B/O) and shows it from that dark, taken while the release still
    // runs (held, its share of time is gone).
    PlaybackState::OverMaskList beneathTheMasks;
    const bool takenBack = holder && holder->engine().myPlaybackNumber() == doc && holder->engine().state.releasing() &&
                           !doNotFadeCurrent;
    if (takenBack) {
        beneathTheMasks = holder->engine().releaseBeneathTheMasks();
        holder->engine().state.setRunning(false);
    }
    bool loaded = false;
    // The load ends its release and clears its marks: they are given back
    // for the fade it starts.
    const std::function<void(PlaybackEngine&)> giveBack = [&](PlaybackEngine& e) { e.state.overMasks.swap(beneathTheMasks); };
    every(doc, [&](PlaybackWindowSlot& w) {
        loadInto(w, sequenceName, bytes, doNotFadeCurrent, crossFade, sentDimmerValue, loaded,
                 takenBack && &w == holder ? giveBack : nullptr);
    });
    return loaded ? doc : 0;
}

void PlaybackFrame::reDimAllPlaybackControls() {
    const SlotList snapshot = playbackWindows;
    for (const auto& w : snapshot) unloadPlayback(*w);
}

// ---- Frame queries ------------------------------------------------------------------------

int32_t PlaybackFrame::returnNumberOfPlaybacksActive() const {
    return int32_t(std::count_if(playbackWindows.begin(), playbackWindows.end(), [](const auto& w) { return w->isVisible; }));
}

int32_t PlaybackFrame::returnFirstPlayback() const {
    // A playback kept stopped for its unsaved steps is in view to be saved,
    // not to be worked in: the next tool or recording would write over it.
    // So: the first visible playback not kept; with none visible, 1; else
    // the first hidden one not kept; else the first kept one in view.
    const auto numberOfFirst = [this](bool visible, bool kept) -> std::optional<int32_t> {
        for (const auto& w : playbackWindows)
            if (w->isVisible == visible && w->engine().state.heldForUnsavedSteps == kept) return w->engine().myPlaybackNumber();
        return std::nullopt;
    };
    if (const auto open = numberOfFirst(true, false)) return *open;
    const auto keptInView = numberOfFirst(true, true);
    if (!keptInView) return 1;
    return numberOfFirst(false, false).value_or(*keptInView);
}

std::vector<std::pair<int32_t, QString>> PlaybackFrame::visiblePlaybackCaptions() const {
    std::vector<std::pair<int32_t, QString>> captions;
    for (const auto& w : playbackWindows)
        if (w->isVisible) captions.emplace_back(w->engine().myPlaybackNumber(), w->captionText);
    return captions;
}

int32_t PlaybackFrame::getMaxSteps(int32_t theDoc) const {
    const PlaybackEngine* e = playback(theDoc);
    return e ? e->giveMeMaxStep() : 0;
}

void PlaybackFrame::giveMeMaxStepsInDoc(int32_t theDoc, int32_t& theAmount) const {
    if (const PlaybackEngine* e = playback(theDoc)) theAmount = e->giveMeMaxStep();
}

int32_t PlaybackFrame::returnDocNumberWithCaption(const QString& caption) const {
    for (int32_t i = 1; i <= DocumentCount(); ++i)
        if (playbackWindows[size_t(i - 1)]->captionText == caption) return i;
    return 1;
}
