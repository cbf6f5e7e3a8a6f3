#pragma once
// The engine of the application frame (frmPlayBackManager): the live
// playback windows in creation order, the refresh tick and its fixed order of
// work, the creation and numbering of playbacks, loading a sequence into a
// playback, and the facade through which every other subsystem drives a
// playback by its number. One per shell: shell().engine<PlaybackFrame>(); it
// is the playback service of the shell while it lives.
//
// Lookup rule: an operation on playback n walks the live windows in order;
// "first match" operations act on the first window numbered n, "every match"
// ones on each. A window that unloads leaves the list at once, so the tick
// and the facade never visit it and never skip the windows behind it.

#include "playback/playbackViews.h"
#include "shell/services/playbackService.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PlaybackEngine;
class TickTimer;
class PlaybackFrame;

// One playback window as the frame sees it: the engine plus what the window
// shows. The widget (frmPlayBackControl) mirrors these.
class PlaybackWindowSlot : public PlaybackHost {
public:
    explicit PlaybackWindowSlot(PlaybackFrame& frame);
    ~PlaybackWindowSlot() override;
    PlaybackEngine& engine() { return *engineObject; }
    const PlaybackEngine& engine() const { return *engineObject; }

    bool visible() const { return isVisible; }
    const QString& caption() const { return captionText; }
    QString Tag;

    // The frame window's place for this playback; none: nothing is shown.
    void setView(PlaybackSlotView* v) { attachedView = v; }
    PlaybackSlotView& view() { return attachedView ? *attachedView : noView; }
    void showWindow() override;
    void hideWindow() override;
    void showCaption(const QString& caption) override;
    void darkChannels(std::vector<int32_t>& into) const override;

private:
    friend class PlaybackFrame;
    PlaybackFrame& frame;
    std::unique_ptr<PlaybackEngine> engineObject;
    bool isVisible = false;
    bool unloaded = false;
    QString captionText;
    PlaybackSlotView* attachedView = nullptr;
    PlaybackSlotView noView;
};

// The live playback windows in creation order and, beside them in the same
// order, what the refresh tick walks for each: the slot and its engine side
// by side in one table, so the tick reads both of a playback at once instead
// of the engine through the slot. Only add() and remove() change them, both
// lists together, so the tick never walks a slot the list has let go. Reads
// as the list of slots.
class PlaybackList {
public:
    using Slots = std::vector<std::shared_ptr<PlaybackWindowSlot>>;
    struct TickEntry {
        PlaybackWindowSlot* slot;
        PlaybackEngine* engine;
    };

    void add(std::shared_ptr<PlaybackWindowSlot> w) {
        tickTable.push_back({w.get(), &w->engine()});
        list.push_back(std::move(w));
    }
    // Takes `w` out of both lists; what held it (null when it was not there).
    std::shared_ptr<PlaybackWindowSlot> remove(const PlaybackWindowSlot& w) {
        std::shared_ptr<PlaybackWindowSlot> held;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &w) {
                held = std::move(*it);
                list.erase(it);
                break;
            }
        std::erase_if(tickTable, [&w](const TickEntry& t) { return t.slot == &w; });
        return held;
    }
    const std::vector<TickEntry>& tickEntries() const { return tickTable; }

    operator const Slots&() const { return list; }
    Slots::const_iterator begin() const { return list.begin(); }
    Slots::const_iterator end() const { return list.end(); }
    Slots::const_reverse_iterator rbegin() const { return list.rbegin(); }
    Slots::const_reverse_iterator rend() const { return list.rend(); }
    bool empty() const { return list.empty(); }
    size_t size() const { return list.size(); }
    const std::shared_ptr<PlaybackWindowSlot>& back() const { return list.back(); }
    const std::shared_ptr<PlaybackWindowSlot>& operator[](size_t i) const { return list[i]; }

private:
    Slots list;
    std::vector<TickEntry> tickTable;
};

class PlaybackFrame : public PlaybackService {
public:
    PlaybackFrame();
    ~PlaybackFrame() override;
    PlaybackFrame(const PlaybackFrame&) = delete;
    PlaybackFrame& operator=(const PlaybackFrame&) = delete;

    // The frame window; none: nothing is shown.
    void setView(PlaybackFrameView* v) { attachedView = v; }
    PlaybackFrameView& view() { return attachedView ? *attachedView : noView; }
    // The frame's caption (the console's status line).
    void setFrameCaption(const QString& text) override;
    const QString& frameCaption() const { return frameCaptionText; }
    void setRefreshTickEnabled(bool on) override;
    bool refreshTickEnabled() const override;
    int32_t maxStepsAtPosition(int32_t position) const override;
    int32_t playbackNumberAtPosition(int32_t position) const override;
    void sceneCopied(int32_t playbackNumber, int32_t step) override;
    void pasteCopiedFadeTimes(int32_t pasteTo) override;
    void saveUseSequenceFadetimeShort(int32_t playbackNumber) override;

    // ---- Windows ----------------------------------------------------------------------
    int32_t DocumentCount() const override { return int32_t(playbackWindows.size()); }
    bool playbackWindowActive() const override { return attachedView && attachedView->playbackWindowActive(); }
    // The window in position i (1..DocumentCount); null outside.
    PlaybackWindowSlot* slotAt(int32_t i) const;
    // The first window numbered n; null when none.
    PlaybackWindowSlot* findPlayback(int32_t n) const;
    PlaybackEngine* playback(int32_t n) const;
    void setVisible(PlaybackWindowSlot& w, bool visible);
    void setCaption(PlaybackWindowSlot& w, const QString& caption);
    // The window unloads itself: it leaves the list at once.
    void unloadPlayback(PlaybackWindowSlot& w);

    void clkAddPlaybackControl(int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback) override;
    // Loads a file into playback doc (0: the playback holding the file, else
    // the first free playback, created when none is free) and starts it; see
    // loadIn for the playbacks a load passes by or goes to. Returns the
    // playback used, 0 when the file could not be loaded.
    int32_t loadSequenceInDoc(int32_t& doc, const QString& sequenceName, bool doNotFadeCurrent, bool crossFade,
                              int32_t sentDimmerValue) override;
    int32_t loadReadSequenceInDoc(int32_t& doc, const QString& sequenceName, const QByteArray& bytes, bool doNotFadeCurrent,
                                  bool crossFade, int32_t sentDimmerValue) override;
    // Unloads every playback window (the channel count changed); roads go
    // through letGoOfPlaybacks.
    void reDimAllPlaybackControls();

    // ---- Refresh tick ------------------------------------------------------------------
    TickTimer& HiResTimer1() { return *tick; }
    void HiResTimer1_Timer();
    // The interval set at start-up: the settings value when 1..99, else 33.
    void applyStartupRefreshRate(const QString& settingsValue) override;
    int32_t refreshIntervalMs() const override;
    void setRefreshIntervalMs(int32_t milliseconds) override;
    // Errors the tick has reported (each once).
    const std::vector<QString>& tickErrors() const { return reportedTickErrors; }
    // A late tick steps the playbacks once for every period that passed
    // since the last one, at most this many times, so fades and waits keep
    // to wall-clock time; a tick on time steps them once, as always.
    static constexpr int32_t maxCatchUpPeriods = 8;

    // The scene clipboard's origin.
    int32_t sceneMemoryBelongsToPlayBackNumber = 0;
    int32_t sceneCopiedFrom = 0;

    // ---- Frame queries ---------------------------------------------------------------
    int32_t returnNumberOfPlaybacksActive() const override;
    int32_t returnFirstPlayback() const override;
    std::vector<std::pair<int32_t, QString>> visiblePlaybackCaptions() const override;
    int32_t getMaxSteps(int32_t theDoc) const override;
    void giveMeMaxStepsInDoc(int32_t theDoc, int32_t& theAmount) const override;
    int32_t returnDocNumberWithCaption(const QString& caption) const override;

    // ---- Facade: starting, stopping, pausing ------------------------------------------
    void playLoadedSequence(int32_t playBackNumber, bool fadeFrom, bool autoMode, bool fromStack) override;
    void stopLoadedSequence(int32_t playBackNumber) override;
    void fadeOutSequence(int32_t playBackNumber) override;
    void stopFadeout(int32_t playback) override;
    // Clears the loaded sequence, whatever it holds; roads go through
    // letGoOfPlaybacks.
    void clearSequenceInChaser(int32_t playBackNumber);
    bool letGoOfPlaybacks(int32_t playBackNumber, UnsavedSteps how) override;
    // What the door does with a playback it lets go of: clears its sequence,
    // or unloads it (always for 0, every playback; for one number when the
    // operator closes its window).
    enum class LetGo { clear, unload };
    bool letGoOfPlaybacks(int32_t playBackNumber, UnsavedSteps how, LetGo what);
    void clearAllLivePlaybacks() override;
    void StepFoward(int32_t playBackNumber) override;
    void stepBackWards(int32_t playBackNumber) override;
    void setPause(int32_t theplayback, bool all) override;
    void setTimerStatus(int32_t theplayback, bool all) override;
    void setChaseMode(int32_t playBackNumber, int32_t chaseMode, bool save) override;
    void setCurrentStep(int32_t playBackNumber, int32_t theStep) override;
    void setWaitForGO(int32_t playBackNumber, bool theValue) override;

    // ---- Facade: fading from the live output ---------------------------------------------
    void fadeFromCurrent(int32_t playBackNumber, int32_t fadeTo) override;
    void fadeFromCurrentOverride(int32_t playBackNumber, int32_t fadeTo, float crossFadeTime) override;
    void goToStep(int32_t playBackNumber, int32_t step) override;
    void setCurrentCrossfadeTime(int32_t playBackNumber, float crossFadeTime) override;
    void setoverRideCrossFadeTimes(int32_t playBackNumber, bool theState) override;
    void setfadeInStatusfadeTimes(float UpTime, float downtime, int32_t theplayback) override;
    void setFadeInStatus(int32_t theplayback, bool theStatus) override;

    // ---- Facade: steps, scene data, channel values -----------------------------------------
    void pressRecord(int32_t playBackNumber, bool add) override;
    void updateSceneValues(int32_t theChaser) override;
    void refreshCurrentValues(int32_t theplayback) override { updateSceneValues(theplayback); }
    void setMaxStepsValue(int32_t forPlaybackNumber, int32_t maxStepNumber) override;
    void resizeMyArrays() override;
    void setSceneName(int32_t playBackNumber, int32_t stepNumber, const QString& scenename) override;
    bool recieveChaserValueData(int32_t channel, int32_t stepNumber, int32_t theValue, int32_t chasernumber) override;
    void returnFadeTimes(int32_t playBackNumberToCopyFrom, int32_t step, int32_t playBackToPasteTo) override;
    void copyscene(int32_t thePlaybackNumber) override;
    void pastescene(int32_t thePlaybackNumber) override;
    void deleteScene(int32_t thePlaybackNumber) override;
    void insertscene(int32_t thePlaybackNumber, bool blackOut) override;
    void insertSceneAfter(int32_t thePlaybackNumber, bool blackOut) override;
    void adjustPlayBackValuesInRealTime(int32_t theplayback, int32_t theChannel, int32_t theValue) override;
    // Every playback that owns the channel shifts it in all its steps.
    void movePanAndTilt(int32_t increment, int32_t channel) override;
    void scaleSequenceForPlayback(int32_t theplayback) override;

    // ---- Facade: times, dimmer, priority, claims -----------------------------------------
    void setUseSequenceFadetime(int32_t playBackNumber, bool valueBool) override;
    void saveUseFadetime(int32_t thePlaybackNumber) override;
    void setUseMotionfade(int32_t playBackNumber, bool theBool) override;
    void setFadeTimeSliderValue(int32_t theplayback, int32_t theValue) override;
    void setFadeTime(int32_t bpm) override;
    void setDimmerValue(int32_t theValue, int32_t theplayback) override;
    void setSliderValue(int32_t theplayback, int32_t theValue) override { setDimmerValue(theValue, theplayback); }
    void adjustGranmaster() override;
    void setPlaybackPriority(int32_t theplayback, int32_t priority, bool Refresh) override;
    void refreshPlaybackChannels(int32_t thePlaybackNumber) override;
    bool handChannelBack(int32_t theChannel, int32_t callingPlayback) override;
    void maskLifted(int32_t thePlaybackNumber) override;
    bool letGoOfDarkHold(int32_t theChannel, bool beneathItsLook) override;
    void fadeTookTheWire(int32_t thePlaybackNumber, const std::vector<int32_t>& channels) override;
    void refreshPlaybackUsingSequence(const QString& sequenceName) override;
    void refreshVisiblePlaybacks() override;
    bool refreshAlteredPlayback(const QString& theplayback) override;
    void updatePlaybacksColorMixers(int32_t thePlaybackNumber) override;
    void stopLooksLeftDark(const std::vector<int32_t>& darkened, bool putToRest) override;
    void blackOutPlaybacks(int32_t thePlaybackNumber, bool theState, bool allPlaybacks, bool byPassValues, bool bypassSwitch) override;

    // ---- Facade: saving -------------------------------------------------------------------
    bool saveSequence(int32_t playBackNumber, int32_t theplayback, const QString& autoPlay, int32_t saveMode,
                      const QString& theString) override;
    bool saveTheSequence(int32_t playBackNumber, bool DoNotAskMe) override;
    std::vector<int32_t> playbacksWithUnsavedSteps() const override;
    void sequencesFolderCopied(const QString& fromFolder, const QString& toFolder) override;
    bool offerUnsavedSteps(int32_t playBackNumber) override;
    // Every visible playback saved as "theString n" into the show's folder
    // for a multi button. False when one of the saves failed.
    bool saveMultiSequences(const QString& autoPlay, const QString& theString) override;

    // ---- Facade: step commands and times from the main window -----------------------------
    void setSceneStringLong(int32_t theplayback, const QString& theString, int32_t stepNumber) override;
    // False when a main-window box is not a number.
    bool SendMefadeTimeFromMain(int32_t theplayback, bool allSteps) override;
    bool setAllStepsFadeTime(int32_t theplayback, int32_t theTextIndex) override;
    void increaseFadeTimeSliderValue(int32_t theplayback) override;
    void decreaseFadeTimeSliderValue(int32_t theplayback) override;
    void theBeat(bool fromMain) override;

    // ---- Facade: shortcut panels and sound to matrix ---------------------------------------
    void refreshShortcuts(int32_t thePlaybackNumber, bool allPlaybacks) override;
    void checkForActivePlaybacks(int32_t thePlaybackNumber, const QString& theSequence) override;
    bool checkForShortcut(int32_t thePlaybackNumber, const QString& shortcutName, bool playIfFound) override;
    void startAudioMatrix(const QString& matrixName, int32_t frontColor, int32_t backColor, int32_t eqType,
                          int32_t theplayback) override;
    void stopAudioMatrix(int32_t theplayback) override;
    void sendAudioDataToPlaybacks(const std::vector<int32_t>& theData) override;

    // ---- Facade: live playbacks ---------------------------------------------------------------
    void pressRecordInLiveMode(int32_t theplayback) override;
    // The palette window starts a live playback named theString; theplayback
    // receives its number (unchanged when none was made).
    void setPlaybackAlias(const QString& theString, int32_t& theplayback, const QString& fromPreset) override;
    void setLiveCrossFadeFlag(bool status, const QString& thePlaybackName, float fadeOverRideTime) override;
    // The page crossfader at position 0..1 drives every playback whose file
    // title is thePlaybackName by hand.
    void setCrossFade(float position, const QString& thePlaybackName) override;

    // ---- Facade: windows --------------------------------------------------------------------
    void showPlayback(int32_t thePlaybackNumber) override;
    void hidePlayback(int32_t thePlaybackNumber) override;
    void updateDisplayData(int32_t playBackNumber) override;
    void UpdateMainDisplay(int32_t thePlaybackNumber) override;
    void ShowEditCommandDialog(int32_t thePlaybackNumber) override;
    bool enterGridValue(int32_t column, double value) override;
    void showPlaybackMenu(int32_t theplayback) override;
    void loadSequence(int32_t playBackNumber) override;

    // ---- Queries ---------------------------------------------------------------------------
    bool getChaserFlag(int32_t theplayback) const override;
    int32_t returnCurrentStep(int32_t playBackNumber) const override;
    int32_t thecurrentStep(int32_t theplayback) const override;
    int32_t theNextStep(int32_t theplayback) const override;
    bool getCurrentAutoGo(int32_t theplayback) const override;
    bool returnGoMode(int32_t theplayback) const override;
    int32_t returnChaseType(int32_t thePlaybackNumber) const override;
    PlaybackOnStage playbackOnStage(int32_t theplayback) const override;
    bool returnFadeOutStatus(int32_t thePlaybackNumber) const override;
    bool getSequencefadetimeStatus(int32_t playbackNumber) const override;
    bool getUseMotionfade(int32_t theplayback) const override;
    bool getFadeInStatus(int32_t theplayback) const override;
    bool getRecordPlusLast(int32_t theplayback) const override;
    bool checkForShowPlaybackShortcuts(int32_t thePlaybackNumber) const override;
    QString getSceneStringLong(int32_t theplayback) const override;
    void getfadeInStatusfadeTimes(float& UpTime, float& downtime, int32_t theplayback) const override;
    int32_t getDimmerValue(int32_t theplayback) const override;
    float getSliderValue(int32_t theplayback) const override;
    float intensityFactor(int32_t theplayback) const override;
    int32_t reportPlayBackPriority(int32_t theplayback) const override;
    bool reportBlackoutStatus(int32_t theplayback) const override;
    bool playbackBlackedOut(int32_t theplayback) const override;
    bool anyPlaybackBlackedOut() const override;
    int32_t levelOverTheMaskOf(int32_t theplayback, int32_t channel) const override;
    QString getCurrentSequence(int32_t theplayback, int32_t& playBackNumber) const override;
    QString getSceneName(int32_t playBackNumber, int32_t stepNumber) const override;
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t stepNumber, int32_t chasernumber) override;
    int32_t getChaserValueTotal(int32_t channel, int32_t chasernumber) override;
    void returnXYCenter(int32_t thePlaybackNumber, int32_t fixture, int32_t& x, int32_t& y) const override;
    bool returnIfFilenameIsRunning(const QString& theFilename, int32_t& theChaser) const override;
    bool returnIfFilenameIsLoaded(const QString& theFilename, int32_t& theChaser) const override;
    bool keptWithUnsavedSteps(int32_t thePlaybackNumber) const override;
    QString getPlaybackAlias(int32_t theplayback) const override;
    std::vector<clsLivePlayback> returnLivePlaybacks() const override;
    int32_t returnValueforStep1(int32_t theChannel, int32_t callingPlayback, bool& stacked) const override;
    void levelsBeneath(int32_t callingPlayback, const int32_t* channels, size_t count, int32_t* levels) const override;
    void levelsBeneathUnmasked(int32_t callingPlayback, const int32_t* channels, size_t count, int32_t* levels,
                               int32_t* maskedBy) const override;
    // What stands beneath each channel 1..upTo of a release of
    // callingPlayback, as levelsBeneath answers it, in a table indexed by
    // channel (kept until the next look-up); null when nothing stands
    // beneath any channel. A release's tick reads it in place.
    // With `maskedBy`: each playback's answer beneath its blackout, and in
    // maskedBy (indexed by channel) the number of the one whose blackout
    // holds its answer dark now, else 0.
    const int32_t* levelsBeneathByChannel(int32_t callingPlayback, int32_t upTo,
                                          std::vector<int32_t>* maskedBy = nullptr,
                                          std::vector<int32_t>* releaseAnswers = nullptr) const;
    // Every channel a playback's blackout holds dark now.
    void darkChannels(std::vector<int32_t>& into) const;
    bool playsOnStage(int32_t n) const override;
    bool heldOnStage(int32_t theChannel) const override;
    // Whether playback n stands on stage beneath the release (or look) of
    // callingPlayback on the channel and answers it: what that release
    // follows there, if nothing above n answers first.
    bool standsBeneath(int32_t playbackNumber, int32_t callingPlayback, int32_t theChannel) const;

private:
    // A playback that puts its look on stage (PlaybackEngine::putsLookOnStage),
    // its window in view or not: a press loads into a hidden window, which the
    // tick shows only when its turn comes (a release stepping before it in
    // the same tick saw nothing beneath it there), and a look paused before
    // its window was shown (a step forward in its fade in) stands on stage
    // all the same. Asked by its window, a release over it faded to the dark
    // and came back up in one frame when that look began its own release.
    static bool standsOnStage(const PlaybackWindowSlot& w);
    // The stage is a stack of layers, the playbacks on it from the one that
    // took its channels on stage last down to the first (stackedFromTop).
    // On each channel the playback that writes it (its owner) stands on top
    // and the others that claim it lie beneath in that order, whatever any
    // of them is doing (playing, paused, releasing): x lies beneath the
    // caller on channel c. Position in the stack: noLayer for a playback
    // that is not in it.
    static constexpr size_t noLayer = size_t(-1);
    size_t layerOf(const PlaybackEngine* e) const;
    bool liesBeneath(const PlaybackEngine& x, size_t xLayer, const PlaybackEngine* caller, size_t callerLayer,
                     int32_t c) const;
    // The first playback on stage beneath the caller on the channel that
    // claimed it; none when no such playback holds it.
    PlaybackEngine* playbackBeneath(int32_t theChannel, int32_t callingPlayback) const;
    // What stands beneath each channel, as levelsBeneath works it out, kept
    // so that a release's tick allocates nothing.
    mutable std::vector<int32_t> beneathTable;
    mutable std::vector<int32_t> layerAnswers; // a layer's answers, before they are sorted out
    // The windows from the one whose playback took its channels on stage
    // last down to the first (PlaybackState::tookStageAt; the later window
    // first where they took them together): the order a release looks for
    // what stands beneath it. Kept so that a release's tick allocates nothing.
    const std::vector<PlaybackWindowSlot*>& stackedFromTop() const;
    mutable std::vector<PlaybackWindowSlot*> stackOrder;
    using SlotList = PlaybackList::Slots;
    PlaybackWindowSlot& createWindow(int32_t number, const QString& heading);
    void applyLiveMarks(PlaybackWindowSlot& w, bool livePlayback, const QString& liveHeading);
    void finalFaderStep();
    bool numberExists(int32_t n) const;
    // Runs f on the first / every live window numbered n; true when one matched.
    bool first(int32_t n, const std::function<void(PlaybackWindowSlot&)>& f) const;
    bool every(int32_t n, const std::function<void(PlaybackWindowSlot&)>& f) const;
    void all(const std::function<void(PlaybackWindowSlot&)>& f) const;
    // Whether any window numbered n holds steps nobody saved.
    bool holdsUnsavedSteps(int32_t n) const;
    // Applies a step or record command, creating the playback once when missing.
    void withCreated(int32_t n, bool makeVisible, const std::function<void(PlaybackWindowSlot&)>& f);
    // The load of loadSequenceInDoc, from `bytes` when given (else the file).
    int32_t loadIn(int32_t& doc, const QString& sequenceName, const QByteArray* bytes, bool doNotFadeCurrent, bool crossFade,
                   int32_t sentDimmerValue);
    void loadInto(PlaybackWindowSlot& w, const QString& sequenceName, const QByteArray* bytes, bool doNotFadeCurrent, bool crossFade,
                  int32_t sentDimmerValue, bool& loaded, const std::function<void(PlaybackEngine&)>& afterLoad);
    // What a load does once the steps are in place: the dimmer, and the fade
    // from the live output into step 1 (none with doNotFadeCurrent).
    void startLoaded(PlaybackWindowSlot& w, bool doNotFadeCurrent, int32_t sentDimmerValue);
    // The playback holding the file (full path): the one playing it, else
    // the first; null when none does.
    PlaybackWindowSlot* holderOf(const QString& sequenceName) const;
    void redrawMatrix();
    // Gives `recorder` the channels held by playbacks with neither steps nor
    // a sequence, where its priority allows.
    void takeUnrecordedLook(PlaybackEngine& recorder);
    void reportTickError(const QString& text);
    QString sequencesPath(const QString& theFilename) const;

    // The refresh period the console was designed around, in milliseconds.
    static constexpr int designIntervalMs = 33;
    PlaybackList playbackWindows;
    // Each period of the refresh tick walks a copy of the list's tick
    // entries made into `tickWalk` (no allocation, no shared count changed
    // per playback and tick); a slot unloaded while a walk runs stays alive
    // in `unloadedInWalk` until the walk is over.
    using TickEntry = PlaybackList::TickEntry;
    std::vector<TickEntry> tickWalk;
    int32_t tickWalks = 0; // walks running (a tick inside a tick nests)
    // The channels the playbacks' blackouts hold dark, gathered once for the
    // playbacks a tick steps (TickLookups::dark), kept so that a tick
    // allocates nothing.
    std::vector<int32_t> tickDark;
    SlotList unloadedInWalk;
    std::unique_ptr<TickTimer> tick;
    int32_t tickCounter = 0;
    // The periods this tick stands for (1 when on time), from the monotonic
    // clock; restarted whenever the tick starts or changes its period.
    int32_t periodsDue();
    void restartCatchUp() { lastTickMs = -1; }
    int64_t lastTickMs = -1;
    int64_t owedMs = 0;
    std::vector<QString> reportedTickErrors;
    QString frameCaptionText;
    PlaybackFrameView* attachedView = nullptr;
    PlaybackFrameView noView;
};

// The frame of the installed shell.
PlaybackFrame& playbackFrame();
