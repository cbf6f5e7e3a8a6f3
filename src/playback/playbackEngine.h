#pragma once
// The engine of one playback: the state of its loaded sequence and every
// operation on it that does not need a widget — the per-tick step and fade
// work, fade from the live output and fade out, the transport and trigger
// modes, the playback dimmer and the grand master, the channel claims. The
// playback window (frmPlayBackControl) owns one and mirrors its state; the
// frame addresses it by myPlaybackNumber. Loading and saving a sequence file
// live in sequenceFile.h and fill this state.
//
// Shared arrays come from shell().state; calls into other subsystems go
// through their services (src/shell/services/); the window that shows the
// playback attaches itself as its PlaybackView.

#include "playback/fadeRuns.h"
#include "playback/playbackState.h"
#include "playback/playbackViews.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

struct ChannelModel;
class FixtureRoleIndex;
class MastersLevels;
class PlaybackFrame;

class PlaybackEngine {
public:
    ~PlaybackEngine();
    PlaybackEngine();

    PlaybackState state;

    // The window that shows this playback; none: nothing is shown.
    void setView(PlaybackView* v) { attachedView = v; }
    PlaybackView& view() { return attachedView ? *attachedView : noView; }
    bool hasView() const { return attachedView != nullptr; }
    // What holds this playback (the frame's slot); none: it is not shown.
    void setHost(PlaybackHost* h) { attachedHost = h; }

    // ---- Identity --------------------------------------------------------------
    int32_t myPlaybackNumber() const { return state.myPlaybackNumber; }
    // Sets the number, isDeskPlayback/deskRow (1..8 desk rows, else row 1)
    // and the fade-time slider to 1000.
    void setMyPlayBackNumber(int32_t number);
    void setPriority(int32_t priority);
    // The window's caption, and the heading its activation captions it by
    // (a live playback's "Live:" name).
    void setCaption(const QString& theCaption);
    // The window's caption alone.
    void showCaption(const QString& caption);
    int32_t returnMyPlayBackPriority() const { return state.myPriority; }

    // ---- Sizing ---------------------------------------------------------------------
    // Grows the caller's stepCount by 5 and sizes every table to it (channels
    // to totalChannels); records a first scene when the playback has no steps.
    void reDimForStepCount(int32_t count, int32_t& stepCount);
    // stepCount := steps, then reDimForStepCount (steps comes back + 5).
    void setMaxSequenceSteps(int32_t& steps);
    // Sizes the tables for the current channel count without touching steps.
    void ensureChannelCapacity();

    // ---- Step and fade engine ------------------------------------------------------
    // What the frame looks up once for all the playbacks of a refresh tick
    // (a lookup costs more than the tick of a playback with little to do).
    // None given, or once a playback's tick has run other subsystems' work,
    // each use looks them up itself.
    struct TickLookups {
        FixtureRoleIndex* roles = nullptr;
        MastersLevels* masters = nullptr;
        // The frame that ticks the playbacks: a release reads what stands
        // beneath its channels from the frame's table by channel, with no
        // copy into a list of its own.
        const PlaybackFrame* frame = nullptr;
        // Some playback's blackout holds channels dark (see liftMasks);
        // false: the frame found none this period.
        bool anyDark = true;
        // Those channels, as PlaybackFrame::darkChannels gives them, gathered
        // by the frame once for the playbacks it steps, not by each (null:
        // each use gathers them itself).
        const std::vector<int32_t>* dark = nullptr;
    };
    // One refresh tick; nothing unless running and not in a manual crossfade.
    void tmrPlayBackEvent_Timer(const TickLookups& lookups);
    void tmrPlayBackEvent_Timer() { tmrPlayBackEvent_Timer(TickLookups{}); }
    // The current step's times in ticks and the increments toward nextStep.
    void calculateStepFadeValues();
    // Moves to the next step; skipLevels leaves output and levels alone.
    void advanceToNextStep(bool skipLevels);
    // The step an advance from step cs makes current (cs) and the one it
    // then fades toward (nx), by order, Next Scene and the grid's click.
    void chooseNextStep(int32_t& cs, int32_t& nx) const;
    // Truncation toward zero.
    static float roundDown(float dblValue);
    // (grand master / 100) x (dimmer / 100) as a 32-bit float.
    float computeIntensityFactor() const;

    // ---- Fade from current and fade out ----------------------------------------------
    // evenRunning (a go to step): a running step is not ended at once (which
    // makes the crossfade a cut); the crossfade starts from its first tick
    // all the same. A paused look's levels come back by the factor they were
    // written with, and its dimmer lands on that first tick.
    void fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep, bool evenRunning = false);
    void fadeFromCurrentOveride(int32_t stepToFadeTo);
    // The band's go to step: from the look on stage into the step over the
    // playback's own times, playing, paused or stopped.
    void goToStep(int32_t step);
    void fadeOutFromCurrent(bool& realFade, int32_t thecurrentStep);
    // Ends a running fade-out at once: Clear, clear the sequence, hide.
    void stopFadeout();
    void setFadeStatus(bool theStatus) { state.fadeFromCurrentScene = theStatus; }
    void setManualCrossfade(bool theStatus);

    // ---- Transport and trigger mode ---------------------------------------------------
    void cmdGo_Click();
    void cmdBack_Click();
    void cmdFoward_Click();
    void cmdPause_Click();
    void cmdClear_Click();
    // STOP from the band or the window: Clear, but during the playback's own
    // release the release ends at once, as its last tick ends it.
    void stopOrEndRelease();
    // The window unloads: the playback stops and lets go of its channel
    // levels, with none of Clear's displays or recorded stop event.
    void unloadWindow();
    void setWaitForGO(bool theValue);
    void cmbBeatSync_Click();
    // The beat box's right button: held, the playback stands still; let go,
    // it runs again, on to its next step with a beat tap.
    void holdForBeat();
    void goOnWithBeat();
    // The one place a playback runs again (GO, a fade from the look on
    // stage, a release, the beat box): whatever stopped it, the Pause
    // toggle's mark goes with it.
    void runAgain();
    // A step the operator takes during the playback's own release (Forward,
    // Back, the beat box's right click) takes it out of the release: true
    // when it was releasing. Its button and the band's PAUSE are told once
    // the step stands.
    bool leaveOwnRelease();
    void tellButtonsReleaseLeft();
    // The button pages read their faces again (unless a schedule plays
    // them), as after a start: a chase stopped, run again or stepped out of
    // its release is its button's again, or no longer.
    static void pagesReadFacesAgain();
    // Its button's face is read again where the playback came on stage (it
    // did not play on stage before): out of the dark (STOP, a clear, the
    // programmer's Release) by a step forward or back, a go to step, the
    // Beat, REC, GO, PAUSE or a crossfade dragged, its button reads on
    // again. Left off, its press spent itself on letting go of a look the
    // face said was gone.
    void facesFollowTheStage(bool wasOnStage);
    void clearLoadedSequence();
    // The channels the sequence's steps claimed (a load's, a recording's)
    // are no longer its own, held channels aside: for a sequence that goes
    // or another that comes in.
    void forgetStepClaims();
    // Window menu: "Stop" and "Clear Current Sequence/ Start New Sequence".
    void clkStop_Click() { stopOrEndRelease(); }
    void clkStartnewSequence_Click();
    // "Hide Playback Control": stops, frees the playback's channels, clears
    // and hides the window (which stays loaded for reuse).
    void clkClosePlaybackControl_Click();
    // Darkens the control wing's strip indicators (the strips' pause buttons).
    void turnOffWingIndicators();
    void clearsequence();
    // Steps were recorded or edited since the playback was loaded or saved
    // (the one rule for "unsaved": loads pass such a playback by, the quit
    // question offers it, and an end that would clear it keeps it).
    bool holdsUnsavedSteps() const { return state.stepsUnsaved && giveMeMaxStep() > 0; }
    // Ends the playback the way a fade to clear does: steps nobody saved stay,
    // stopped and in view, for the operator to save; any other playback is
    // cleared. Answers whether the steps were kept.
    bool clearOrKeepUnsaved();
    // What it plays is on stage now and stays there when another playback's
    // release ends: not a playback kept stopped for its unsaved steps, one
    // stopped dark (whatever step it stands on since) or loaded or written
    // into and never played, nor one fading out.
    bool playsOnStage() const;
    // It puts a look on stage: it plays, stands paused with its look lit, or
    // is in its own release (running or held), its look still fading on
    // stage. What a release beneath it fades toward and hands its channels
    // back to is found among these (PlaybackFrame::liesBeneath).
    bool putsLookOnStage() const;
    // Stopped dark, the next fade it runs (PAUSE, a step) starts from where
    // its levels stand (dark, a head where it was left), as REC + starts
    // one: a fade from the look on stage, over its step's own times. From
    // its step's own levels (a slot before the first step holds a look REC +
    // recorded there, a step it stood on holds its look) it moved nothing
    // over the step's time and then landed the step in one frame.
    void fadeNextFromWhereItStands();
    // Its look gone from the stage (PlaybackFrame::stopLooksLeftDark):
    // stopped dark where it stands, its step kept, as a STOP would leave it
    // but for the step.
    void leaveStageOnItsStep();
    // Readies a playback holding unsaved steps to play them again as they
    // stand, as a load readies a file's steps (a fade out ended, its steps'
    // channels taken), without reading the file.
    void readyUnsavedStepsToPlay();
    // Gives up every owned channel that is not held (owner 0, output 0, 128
    // for "pan"/"tilt").
    void releasePlaybackChannels();
    // At the end of its release: every owned channel that is not held or
    // touched goes to the playback beneath that plays and holds it
    // (PlaybackTransport::handChannelBack); the others stay for the end's
    // clear or stop to darken.
    void handChannelsBack();
    // Takes the channel, for another playback's release that hands it back:
    // it is written with the level this playback writes (LevelWriter), or,
    // while this playback's blackout holds its look, joins the blackout as
    // its own channels did when it was pressed (held at 0, given back with
    // the rest when it ends).
    void takeChannelBack(int32_t channel);
    // Stopped dark, it may have lost channels meanwhile: another playback
    // took them and gave them up to nobody (its release found nothing on
    // stage beneath, as a playback stopped dark is not), or stopped over it
    // and keeps them dark. Playing again, it takes back each channel of its
    // own that no look on stage holds (PlaybackQueries::heldOnStage), as
    // its press took it; one a look on stage holds stays that look's. One
    // held dark only by the blackout of a playback with no look on stage is
    // as free (PlaybackTransport::letGoOfDarkHold).
    // Called where it starts to run or light a step; it does nothing unless
    // it stands stopped (paused, playing or releasing, it lost nothing).
    void takeBackUnheldChannels();
    // Its blackout lets go of the channel where it holds it alone (nothing
    // held it before): the channel stays dark, no longer held. False where
    // it is not its own or something else holds it.
    bool letGoOfBlackoutHold(int32_t channel);
    // The level this playback puts on the output for a channel as its own,
    // now (a LevelWriter's answer), with what it reads of the playback taken
    // once for many channels (a release asks it for every channel it holds
    // on every tick; valid while nothing of the playback or the show
    // changes): where its fade stands, or its target where that direction's
    // fade is over, times its intensity factor for an intensity channel; 0
    // where its blackout holds the channel. What its tick wrote there last,
    // running or paused, had it owned the channel; what a release over it
    // aims at on every tick, so that the hand-back at its end cuts nothing.
    class LevelWriter {
    public:
        int32_t operator()(int32_t channel) const;
        // Writes table[c] for each channel c (1..upTo) it claims where the
        // table holds no answer yet (below 0): one pass over the universes
        // its claims use, so that a release asks each playback once a tick,
        // not once for each of its channels.
        void answerUnanswered(int32_t* table, int32_t upTo) const;
        // Whether the playback claimed the channel and answers its level
        // (returnValueOfStep1 is not -1).
        bool claims(int32_t channel) const {
            return channel >= 1 && channel <= claimsUpTo && mask[size_t(channel)] == PlaybackState::claimedChannel;
        }
        // The factor channel c's level on stage was last written with.
        double writtenFactor(int32_t c) const { return factorOf(size_t(c)); }
        // Whether its blackout holds channel c dark (asked with the blackout).
        bool masks(int32_t c) const { return covered && covered[c]; }
        // The whole level channel c stands at before a factor f: where its
        // fade stands, cut to whole as the tick cuts it, or its target where
        // that direction's fade is over; above full only as far as f brings
        // back to full. Every write of its level at a factor starts here.
        int32_t wholeAt(int32_t channel, double f) const;

    private:
        friend class PlaybackEngine;
        ChannelPages<uint8_t>::Reader mask{nullptr};
        int32_t claimsUpTo = 0;
        const PlaybackEngine* engine = nullptr;
        const ChannelModel* m = nullptr;
        int32_t last = 0; // the highest channel it answers for
        // The channels its blackout holds dark (blackoutMask), while it does.
        const uint8_t* covered = nullptr;
        bool motion = false, upSettled = false, downSettled = false;
        // The factor its intensity channels were last written with, and
        // the one for the channels the dimmer's rewrite covers (`rewritten`,
        // only while the two differ: a paused playback's dimmer moved).
        double factor = 0, rewriteFactor = 0;
        const uint8_t* rewritten = nullptr;
        double factorOf(size_t c) const { return rewritten && rewritten[c] ? rewriteFactor : factor; }
        std::optional<StepLevels::Row> from, to; // the fade's rows, when both lie in the tables
    };
    // withBlackout false: the channels asked about are known to lie outside
    // its blackout (the mask is not worked out).
    LevelWriter levelWriter(bool withBlackout = true) const;
    // What its fade shown over a blackout beneath (o, one of its own
    // PlaybackState::overMasks) puts on the wire on that channel now, at the
    // factor it writes with; -1 where its own level shows.
    int32_t wireOverAMask(const PlaybackState::OverMask& o) const;
    // Playback n's blackout went: the channels whose fade started, or whose
    // release was held, over its dark show the levels they hold.
    void maskLiftedBeneath(int32_t n);
    // Where its release's follow stands on a channel toward `to` now (-1:
    // not a channel it follows).
    int32_t followLevelToward(int32_t c, int32_t to) const;
    // Its release's own over-mask entries, each standing (`wire`) where the
    // follow stands toward what the look beneath gives unmasked: what a fade
    // that leaves the release starts from on those channels.
    PlaybackState::OverMaskList releaseBeneathTheMasks() const;
    // Its blackout ends, however it goes (B/O off, a clear, its window
    // closed): the looks above that started or held over its dark show what
    // they hold. Left standing, a look paused over it kept the dark on the
    // wire and its B/O and the re-claims passed those channels by.
    void blackoutEnds();
    bool getTimerStatus() const { return state.running(); }
    bool timerRunning() const { return state.running(); }
    // Toggles the running flag (Pause).
    void setTimerStatus();
    // Trigger option clicked (0 Auto, 1 Play, 2 Audio).
    void optMode_Click(int32_t index);
    // Codes set: 1 Auto, 0 Play, 2 Audio; any other changes nothing.
    void setTriggerType(int32_t theType);
    // Codes reported: 1 Auto, 3 Play, 2 Audio, 0 none.
    int32_t getTriggerType() const;
    void setAutoTrigger(int32_t triggerNumber, bool save);
    void setUseSequenceFadetime(bool theBool);
    bool getUseSequenceFadetime() const { return state.useSequenceFadeTime; }
    // Sets the fade-time slider and applies it as the steps' fade times.
    void setFadeTimeSliderValue(int32_t theValue);
    void vsliderFadeTime_Scroll();
    void setFadeTimeSlider(int32_t bpm);

    // ---- Dimmer and grand master -------------------------------------------------------
    void setTheSliderValue(int32_t theValue);
    void changeDimmerValue(int32_t theValue);
    void sliderDimmer_Scroll();
    void changeGrandMaster();
    int16_t getDimmerValue() const { return state.sliderDimmer; }
    float getSliderValue() const { return state.intensityFactor; }

    // ---- Channel claims -----------------------------------------------------------------
    // Per-step claim while loading or recording step j; returns true when the
    // level was stored.
    bool claimStepChannel(int32_t step, int32_t channel, int32_t level);
    // Mask claim: a mask byte of 255 for the channel; true when taken.
    bool claimMaskChannel(int32_t channel);
    void takeOverHighPriorityChannels();
    void refreshPlaybackChannels();
    // The pages' re-claim of a pressed button's playback (at a press, at a
    // release's end): as refreshPlaybackChannels, but a playback the
    // programmer altered (or a live one) takes no channel another playback
    // holds, and the channels it takes join its blackout, as the re-claim
    // from the file does.
    void reclaimForThePages();
    // `fromAnyHolder`: a live or altered playback takes a channel whatever
    // holds it (its window's own refresh); false: only one nobody holds.
    void newRefreshPlaybackChannels(bool fromAnyHolder = true);
    // Re-claims from the loaded file; falls back to newRefreshPlaybackChannels
    // when the file is missing.
    void oldrefreshPlaybackChannels();
    void releaseMyLoneChannels();
    // Live change of one stored level (palette, presets, wizard).
    void updateChaserValue(int16_t channel, int16_t step, int16_t value, int16_t playback);
    int16_t sendChaserValue(int32_t channel, int32_t stepNumber, int32_t chaser);

    // ---- Recording and queries --------------------------------------------------------
    void recordScene(bool addscene);
    void updateCurrentSceneValues();
    void setCurrentStep(int32_t theStep);
    int32_t returnMyCurrentStep() const { return state.currentStep; }
    int32_t returnMyNextStep() const { return state.nextStep; }
    int32_t getNextStep() const { return state.nextStep; }
    int32_t giveMeMaxStep() const { return state.stepCount; }
    QString returnCurrentSequence(bool overRide) const;
    // The level a channel this sequence claimed has where the playback plays
    // from (its current step, or the live look a fade starts from); -1 for
    // a channel it did not claim.
    int32_t returnValueOfStep1(int32_t theChannel) const;
    void setSceneNameForPlayback(int32_t& stepNumber, const QString& sceneName);
    QString getSceneNameForPlayback(int32_t stepNumber) const;
    void giveMeFadeTimes(int32_t forStep, float& up, float& down, float& delayUp, float& delayDown, float& follow) const;
    void setMyFadeTimes(int32_t step, float up, float down, float delayUp, float delayDown, float follow);
    QString stepCommandName(int32_t step) const;
    // Grid editing, always of the current step: one edited cell (columns 2..7;
    // the fade times' sequence copies stay) and the whole row read back (cells
    // by column; the fade times also into the sequence copies). False at a
    // cell that is not a number, the cells before it taken over; false,
    // nothing changed, when there is no current step.
    bool updateTimingValues(int32_t colToUpdate, const QString& cellText);
    bool updateValuesForRow(const QStringList& rowCells);
    bool returnCurrentAutoGO() const;
    bool returnMyBlackOutStatus() const { return state.blackoutOff; }

    // ---- Blackout, colour mixers, main-window display ----------------------------------
    // Blacks out (theBlackoutState with forceStartState) or restores the
    // shutter, or else every owned channel but pan/tilt and strobe, of each
    // fixture the playback owns. bypassSwitch re-applies the present state;
    // byPassValues restores without writing levels. A restore gives the
    // levels the dimmer and grand master make of the step's levels. A toggle
    // is a scheduler record event unless recordToggle is false (a sequence
    // load following the grand blackout is no operator action).
    void blackOutMyControlledShutters(bool forceStartState, bool theBlackoutState, bool byPassValues, bool bypassSwitch,
                                      bool recordToggle = true);
    // Colour of the playback's blackout button: 0 normal, 16777215 blacked
    // out, 14737632 before the first toggle.
    static constexpr int32_t blackOutNormal = 0, blackOutHeld = 16777215, blackOutUntouched = 0xE0E0E0;
    int32_t cmdBlackOutColour = blackOutUntouched;
    // Whether the blackout holds the playback's channels now: blackoutOff is
    // false in a window never toggled too, where nothing is held.
    bool blackedOut() const { return !state.blackoutOff && cmdBlackOutColour == blackOutHeld; }
    // The channels its blackout holds dark now, and by nothing else.
    void appendDarkChannels(std::vector<int32_t>& into) const;
    // Whether its blackout alone holds channel c dark now: its level there
    // runs on beneath the mask, and the wire's 0 is not its look.
    bool darkensOwn(const ChannelModel& m, int32_t c) const;
    // The mixed colour of every colour fixture the playback owns, into
    // channelMixedColour.
    void updateColorMixers();
    // The current step's number, times, command and scene name on the main
    // window (current playback only), and the lock of priority 10.
    void showFadetimeOnMain();
    // The band's PAUSE in this playback's colours while it is the current
    // one: lit where the Pause toggle stopped it and its look stands on
    // stage, as the toggle paints it, else off.
    void showPauseOnMain();
    // The band names the current playback anew (its caption) and shows its
    // step, times, PAUSE and B/O, once the tick or input batch is done: where
    // the current playback's number stays but what it holds changed (a load
    // into it, a release's end that turns the band to a playback), so the
    // band never names the playback before.
    void showCurrentPlaybackOnBand();
    // Ranges of the four progress sliders for the step that just began.
    void refreshFadeProgress();

    // ---- Fade times from the main window and the progress sliders ------------------------
    // The main window's six time boxes into the current step, or into steps
    // 0..stepCount. False when a box is not a number: the boxes before it
    // stay written, the rest are left.
    bool setFadeTimesFromMainDesk(bool allSteps);
    // The same into the current step; a box that is not a number is reported.
    void takeMainDeskTimes();
    // One time box (0..4) into steps 1..stepCount + 1.
    bool setAllFadeValues(int32_t txtIndex);
    // Manual crossfade: v ticks into the fade up / fade down of this step.
    void pbFadeIn_Scroll(int32_t v);
    void pbFadeOut_Scroll(int32_t v);
    // The delay sliders dragged: the playback stops and its delay count takes v ticks.
    void pbDelayIn_Scroll(int32_t v);
    void pbDelayOut_Scroll(int32_t v);
    // Both fade sliders to position (0..1) x their range, through the drag handlers.
    void setCrossFadeStatus(float position);
    void increaseFadeTimeSliderValue();
    void decreaseFadeTimeSliderValue();
    void recieveTheBeat(bool fromMain);
    // The command of the current step; setting stepNumber 0 writes the
    // current step (recording a first scene when there is none).
    QString getSceneStringLong() const;
    void setSceneStringLong(const QString& theString, int32_t stepNumber);
    bool getRecordPlusLast() const { return state.recordPlusLast; }
    void setRecordPlusLast(bool theBool) { state.recordPlusLast = theBool; }
    bool getShowPlaybackShortcuts() const { return state.showPlaybackShortcuts; }

    // ---- Step editing and single stored values -----------------------------------------
    // The current step onto the program's scene clipboard.
    void clkCopyScene_Click();
    // The clipboard into the current step (step 1 when none), where the
    // priority allows, with the copied step's times; then shows it.
    void clkPasteScene_Click();
    // A new step before the current one (after it with after set), from the
    // live levels or as a blackout of colour and dimmer channels.
    void insertscene(bool after, bool blackOut);
    void clkDeleteScene_Click();
    // Sum of a channel's levels over the steps (100 when it cannot be summed).
    int32_t getChaserValueTotal(int32_t channel, int32_t chaser) const;
    // The channel's present output into every step (running) or its level.
    void adjustChaserValuesInRealTime(int32_t theChannel, int32_t theValue);
    // Shifts a channel in every step by increment, within 0..255.
    void movementMoveChannel(int32_t channel, int32_t increment);
    struct MovementRange {
        int16_t panMax = 0, panMin = 0, tiltMax = 0, tiltMin = 0, panCenter = 0, tiltCenter = 0, panSpan = 0,
                tiltSpan = 0;
    };
    MovementRange getMovementRange(int32_t fixture) const;
    void returnCenter(int32_t fixture, int32_t& x, int32_t& y) const;
    // ---- Window settings ---------------------------------------------------------------------
    // The view mode as stored: "Micro", "Compact", "ViewAll" or "both".
    QString viewModeText() const;
    // Writes the window's section of ylc.ini ("PlayBack " and the number with
    // its sign blank), keys in a fixed order: test, Mode, X (top), Y (left),
    // Visible, ShowShortcuts, Name. Positions in twips.
    void savePlaybackWindowSettings(int32_t topTwips, int32_t leftTwips);
    // ---- Sound to matrix ------------------------------------------------------------------
    // The matrix subsystem drives the pattern while the playback has it switched on.
    void startAudioMatrix(const QString& matrixName, int32_t frontColor, int32_t backColor, int32_t eqType);
    void stopActiveSoundToMatrix();
    bool returnAudioToMatrixStatus() const { return audioToMatrix; }
    void recieveAudioData(const std::vector<int32_t>& theData);

    // Off, the tick computes again on every tick what it writes for channels
    // whose level does not move, instead of keeping it until what it comes
    // from changes, and its passes by fixture visit every fixture; for
    // comparing the two.
    void setTickShortcuts(bool on) { tickShortcuts = on; }

    // The channels the refresh tick visits for this playback (ascending),
    // brought up to date.
    const std::vector<int32_t>& tickChannelList() {
        gatherTickChannels(false);
        return tickChannels.list;
    }

    // ---- Errors ------------------------------------------------------------------------
    // Appends one line to fadeErrorLog.txt in the program folder.
    void logFadeError(const QString& description, const QString& source);

private:
    void showWindow();
    void hideWindow();
    PlaybackView* attachedView = nullptr;
    PlaybackView noView;
    PlaybackHost* attachedHost = nullptr;
    // The fades of one tick, in the channel model the tick sized the tables to.
    void advanceChannelFades(ChannelModel& m);
    // A release's channels: they take no lane, and each tick crossfades
    // them from the look the release started from to what stands beneath
    // them on that tick (what the playback beneath writes then; where
    // nothing does, 0, or for a pan or tilt channel where it stands), by
    // the share of its direction's time gone, so the last tick lands on what
    // the hand-back writes and no tick moves further than the release's own
    // step and what the playback beneath moved. A go to step during a
    // release fades only the channels held beneath when it began so; the
    // others fade on their lanes toward the step. Gathered with the step's
    // increments; the lookup's answers go into a table of their own, sized
    // then, so the tick allocates nothing.
    struct ReleaseFollowers {
        std::vector<int32_t> channels;  // ascending
        std::vector<uint8_t> staysAlone; // a pan or tilt channel: stays where it stands over nothing
        std::vector<int32_t> beneath;   // the lookup's answers, -1: nothing beneath
    } releaseFollowers;
    void followWhatPlaysBeneath(ChannelModel& m);
    // A release that stops moving (PAUSE) holds its followed channels where
    // they stand: the follow goes on from there over what is left of its
    // time (PlaybackState::followHeldUp), not from the look it started from
    // by a share that meets what moved beneath meanwhile in one tick.
    void holdReleaseFollowers();
    // What it gives a look above it on each channel that look holds where
    // its own fade shows a blackout beneath that still stands: the dark it
    // shows there (`shown`), listed by channel.
    PlaybackState::OverMaskList darkGivenAbove(const ChannelModel& m) const;
    // A held release that runs again goes on from where it was held toward
    // what stands beneath now, which may have moved far meanwhile: what is
    // left of its time is lengthened where it would move a channel faster
    // than the release's own slope (the whole range over its whole time).
    void retimeHeldRelease();
    // And once it runs again, where what stands beneath jumps (a look let go
    // at once, Release Page) the gap it is left to close grows: the rest of
    // its time is lengthened again from the levels its tick just wrote, as
    // at the run again. Kept as it was, a release held late and run again
    // closed the whole new gap in the few ticks it had left (150 to 0 in
    // six, 25 levels a tick where its own slope is 23). The widest gaps
    // come from the tick's follow, which gathers them as it goes: no second
    // walk of the followed channels unless the rest is lengthened.
    void keepHeldReleaseSlope(const fadeRuns::FollowGaps& gaps);
    // A fade from the live look on a channel whose wire `start` shows the
    // dark of the look beneath's blackout: `start` becomes what that look
    // gives beneath its mask, and the answer is its number (0: no such
    // mask, `start` left as it is).
    struct BeneathTheMasks {
        std::vector<int32_t> levels, maskedBy; // by channel - 1; asked when first needed
        bool asked = false;
        PlaybackState::OverMaskList own; // its own fade's, before this one
        // A look on stage asks only on these (in channel order): the rest show its own.
        std::optional<std::vector<int32_t>> onlyOn;
    };
    int32_t startOverAMask(int32_t channel, int32_t& start, BeneathTheMasks& beneath) const;
    // What stands beneath every channel unmasked and the blackout that masks
    // each (0: none), by channel - 1: asked once for a whole fade's start.
    void askBeneathEveryChannel(std::vector<int32_t>& levels, std::vector<int32_t>& maskedBy) const;
    // While that blackout stands, the wire shows such a fade from the dark
    // (PlaybackState::overMasks); once it goes, the levels the fade holds.
    // `only`: that one channel (0: every one).
    void showFadesOverMasks(ChannelModel& m, double factor, int32_t only = 0);
    // The level of the step channel c fades toward from the look on stage
    // (a fade in, a go to step); -1 where it fades toward none: it follows
    // what stands beneath (a release), or no fade from the stage runs.
    int32_t stepLevelFadedTo(int32_t c) const;
    // What such a fade shows on o's channel while that blackout stands (its
    // level, the gap from the dark closing with the share of its direction
    // gone, at `factor`); -1 once the gap has closed and its level shows.
    int32_t wireOverAMask(const ChannelModel& m, const PlaybackState::OverMask& o, double factor, double up,
                          double down) const;
    // Whether channel c shows this playback's own level: its own, neither
    // held nor set live.
    bool showsOwnLevel(const ChannelModel& m, int32_t c) const;
    // The blackout beneath o went, on a channel that shows its own level: it
    // shows what it holds there (the wire its fade wrote, or what its levels
    // give; `holds` built when first needed).
    void showHeldOverLiftedMask(ChannelModel& m, const PlaybackState::OverMask& o,
                                std::optional<LevelWriter>& holds) const;
    // Whether the playback's blackout holds the channel as one of its own:
    // a channel of its fixtures' blackout, not held by its priority 10.
    bool blackoutCovers(const ChannelModel& m, int32_t channel) const;
    // blackoutCovers for every channel (1..totalChannels) at once, worked
    // out in one walk of the fixtures into a table the engine keeps, so a
    // release over a blacked-out playback asks no walk per channel and tick.
    const uint8_t* blackoutMask(const ChannelModel& m) const;
    mutable std::vector<uint8_t> blackoutCoverage;
    // The channels the dimmer's rewrite covers (rewriteDimmedChannels), one
    // flag a channel, sized to the show.
    const uint8_t* dimmerRewriteMask(const ChannelModel& m) const;
    mutable std::vector<uint8_t> dimmerRewriteCoverage;
    void writeFineChannels();
    void clearValues();
    bool applyDimmerToColourChannels(int32_t fixture, const std::function<int32_t(int32_t)>& dimmed);
    void rewriteDimmedChannels();
    // The intensity factor from the grand master and dimmer, applied at once
    // to the owned dimmer and colour channels.
    void applyIntensityFactor();
    void crossfadeDrag(int32_t v, bool rising);
    // A playback that came from a file is marked changed live.
    void markAltered();
    void blackoutChannel(int32_t c, bool checkHold);
    void restoreChannel(int32_t c, bool byPassValues);
    bool audioToMatrix = false;
    void ensureStepSlot(int32_t step);
    // With stepCount already grown by one: each step from at-1 to the old
    // last one is moved one place up (times, names, commands, links and
    // preset events with it).
    void shiftStepsUpFrom(int32_t at);
    // Step `to` becomes a copy of step `from`: levels, times, name, command
    // and link; the preset events stay with the step they were made on.
    void copyStepContent(int32_t from, int32_t to);
    // REC or REC + while a release fades the playback out: it moves on to
    // its step and leaves the release running.
    void moveOnUnderRelease();
    // The step a move made current, `step` of `stepCount` as counted before
    // the move, on the band and in the window (the band's number alone after
    // a recording on the last step).
    void showStepMovedTo(int32_t step, int32_t stepCount);
    // A release keeps its targets in the slot after the last step: a
    // recording into that slot moves them up a slot first.
    void moveReleaseTargetsOff(int32_t step);
    // REC + in a fade from the stage started that fade again from the
    // levels standing: where it showed the dark of a blackout beneath
    // (`shownBefore`, its list before the move) that still stands, it goes
    // on from the dark the wire shows.
    void goOnShowingTheDark(const PlaybackState::OverMaskList& shownBefore);
    // A step slot emptied of what a removed step or a fade out may have left
    // there (levels, name, command, Next Scene, stop, the file's record of
    // its times).
    void blankStep(int32_t at);
    // The shared channel model, with this playback's tables sized to it.
    ChannelModel& sizedModel();
    void ensureChannelCapacity(const ChannelModel& m);
    int16_t ownNumber() const { return int16_t(state.myPlaybackNumber); }
    bool isCurrentPlayback() const;
    void displayChanged();
    // The steps changed (recorded, added, removed, cleared): the window's
    // step list is filled again once the tick or batch is done.
    void stepsChanged();
    // The main window's and this window's displays, brought up to date after
    // the tick (at once outside it): what changed is marked, shown once.
    enum class Display { follow, stepNumber, fadeTimes, fadeProgress, fadeOutText, window, steps, band };
    void markDisplay(Display what, std::function<void()> update);
    void showFadetimeNow();
    void showFadeProgressNow();
    // Shows an error; inside the tick it is logged and reported once instead,
    // as nothing may block there.
    void reportError(const QString& text);
    bool isPanOrTilt(int32_t channel) const;

    // What the refresh tick reads of the engine for every running playback
    // lies together from here to the settled writes, as the state's front
    // does (a playback's tick then takes few cache lines).
    bool inTick = false;
    // The work that moves levels (a tick's fades and follow, a step change)
    // lifts every blackout's hold for its time and puts it back after it
    // (held, output 0): beneath a blackout the playbacks' levels run on as
    // if it did not hold the channel. Nested lifts lift once.
    void liftMasks();
    void restoreMasks();
    struct MaskLift {
        int32_t depth = 0;
        std::vector<int32_t> channels; // gathered here where no tick's list stands
        // The channels lifted: the tick's list of the frame's (it stands
        // for the whole tick) walked where it lies, else `channels`.
        const std::vector<int32_t>* lifted = nullptr;
    } maskLift;
    struct LiftedMasks {
        PlaybackEngine& e;
        explicit LiftedMasks(PlaybackEngine& engine) : e(engine) { e.liftMasks(); }
        ~LiftedMasks() { e.restoreMasks(); }
    };
    // While a release's end gives its channels up: a pan or tilt nothing
    // holds beneath stays where the release left it, not centred.
    bool releaseEnding = false;
    bool tickShortcuts = true;
    TickLookups tickLookups; // the frame's, while its tick runs this playback's
    // The intensity factor last computed and the masters it came from.
    mutable struct {
        bool known = false;
        int32_t grandMaster = 0;
        int16_t dimmer = 0;
        float factor = 0;
    } lastFactor;
    // The channels the tick, the step's increments and the step change visit:
    // those the sequence uses (its mask, every channel with a stored level
    // other than 0, every channel whose level is not 0) and those the
    // playback owns. Any other channel holds 0 in every step and as its level
    // and is not written by this playback, so visiting it changes nothing.
    // Gathered again only when one of those sources changed; between two
    // computations of the step's increments the list only grows, and a
    // channel that joins it moves as the increments gave it: not at all.
    struct TickChannels {
        std::vector<int32_t> list; // ascending
        int32_t total = -1;
        int16_t number = 0;
        bool exact = false; // no channel stayed on only because it was on before
        uint64_t owners = 0, mask = 0, levels = 0, stepLevels = 0;
        uint64_t stamp = 0; // new whenever the list changes
        // The last stamp given out when the list was last found up to date,
        // and the show's size then: while both are the same, none of the
        // sources above can have changed, and the tick compares nothing else.
        uint64_t checkedAt = 0;
        int32_t checkedTotal = -1;
    } tickChannels;
    // Channels that take part in the tick (patched and fading), gathered with
    // the step's increments so that the tick does no text comparisons. Those
    // that move lie in one contiguous array, each channel beside what its
    // level gains per tick: the falling ones first (a negative gain), then
    // the rising ones. Those with a rising increment of 0 stay where they are.
    // The fade step reads the moving ones as runs (laneRuns below); these
    // serve a direction whose fade is over and the manual crossfade.
    struct LaneEntry {
        int32_t channel;
        float step;
    };
    std::vector<LaneEntry> movingChannels;
    size_t fallingCount = 0;
    std::vector<int32_t> stillChannels;
    uint64_t laneStamp = 0; // new whenever the channels above change
    // The moving channels again, as the tick's fade step reads them: runs of
    // consecutive channels within one universe, a lane's gain and kind
    // (fadeRuns::Kind) in tables of their own, so that the step reads every
    // table in order, eight channels at a time. A gap of a few channels that
    // do not move stays in its run as lanes that never move, and a run is
    // widened with such lanes to a whole number of eight where its universe,
    // the show and the next run leave room. Built again from the lanes when
    // the lane stamp or the show's size changed.
    struct LaneRun {
        int32_t first; // channel
        int32_t count; // lanes
    };
    // Each run also keeps where its first lane's level and fade-out flag lie
    // in their pages, taken again when a page of either table was made or
    // went since; the fade step reads the runs as they are kept here.
    using PlacedRun = fadeRuns::Span;
    struct LaneRuns {
        std::vector<PlacedRun> runs;
        std::vector<float> steps;   // the runs' lanes, one run after the other
        std::vector<uint8_t> kinds;
        uint64_t stamp = 0; // the lane stamp they were built from
        int32_t total = 0;  // and the show's channel count
        uint64_t levelPages = 0, fadeOutPages = 0; // the tables' layout change counts when placed
    } laneRuns;
    // The fixtures the fine pan/tilt and colour passes may act on: those with
    // a channel on the list (found through the shared fixture index), and for
    // colour the RGB fixtures whose red channel nobody owns. Any other fixture
    // is skipped by those passes, so leaving it out changes nothing. Gathered
    // again when the index, an owner or the list changed. Only a show with
    // fixtures reads them in the tick: they lie after what every tick reads.
    struct TickFixtures {
        std::vector<int32_t> colour, fine; // ascending
        uint64_t index = 0, owners = 0, list = 0;
    } tickFixtures;
    void buildLaneRuns();
    void placeLaneRuns();
    // Moves the lanes of the given kinds one tick, those of channels below
    // `limit`, up to the first whose level leaves -1..256: its channel, or
    // fadeRuns::noExit.
    int32_t moveLaneRuns(ChannelModel& m, uint8_t kinds, bool fadingOut, double factor, int32_t limit);
    // The still channels whose level lies outside -1..256 (ascending), kept
    // while the lanes and the levels written from outside the tick stay.
    struct StillOutside {
        std::vector<int32_t> channels;
        uint64_t lanes = 0, levels = 0;
        float intensityTop = 0; // the range's top on intensity channels they were found with
        bool known = false;
    } stillOutside;
    // The first still channel, neither held nor touched, whose level lies
    // outside -1..256 (the tick's fade leaves it there when it moves it by
    // nothing); fadeRuns::noExit when none does.
    int32_t firstStillChannelOutside(const ChannelModel& m);
    // The rest of a tick in which the level of channel `exit` left -1..256
    // (its own level kept, its output not written): the channels below it
    // that do not move are written, the step's increments are computed again
    // at once, and the channels above it move and are written one at a time
    // with the new ones, computed again at each channel that leaves the range.
    void finishTickFromExit(ChannelModel& m, int32_t exit, bool fadingOut, double factor);
    // A show that lost channels must not leave the lanes pointing past the
    // resized tables; true (and a new lane stamp) when any was dropped.
    bool dropLaneChannelsBeyond(int32_t total);
    // What the tick writes for the channels whose level does not move: the
    // still channels while the rise fades (from their levels), every channel
    // of a direction whose fade is over (from the target step). Computed once
    // and written again on every tick, since the playback re-asserts what it
    // owns over anything written between ticks; computed again when what
    // they come from changes.
    struct SettledWrite {
        int32_t channel;
        int16_t plain;  // unscaled, within 0..255; -1: a level outside the guard's range
        int16_t scaled; // intensity-scaled, within 0..255
    };
    struct SettledKey {
        bool fromTarget = false;
        float factor = 0;
        int32_t target = -1;
        uint64_t lanes = 0, levels = 0;
        bool operator==(const SettledKey&) const = default;
    };
    // Kept as runs of consecutive channels, each channel's two levels in
    // tables of their own, so that a settled tick writes them eight at a time.
    struct SettledWrites {
        std::vector<LaneRun> runs;
        std::vector<int32_t> plain, scaled; // the runs' channels, one run after the other
        bool outside = false;               // a plain level is -1
        bool valid = false;
        SettledKey key;  // what the writes were computed from
        SettledKey seen; // what the last tick computed from, without keeping it
    };
    SettledWrites settledFalling, settledRising;
    struct ChannelSpan {
        const LaneEntry* first;
        const LaneEntry* last;
    };
    // What the tick writes for one channel that does not move.
    SettledWrite settledWrite(int32_t c, bool fromTarget) const;
    // True when one direction's settled writes are kept (made now when the
    // last tick computed them from the same sources too; a step whose fade
    // lasts one tick never keeps them); false: compute them as they are written.
    bool keepSettledWrites(SettledWrites& w, bool fromTarget, ChannelSpan moving, bool withStill);
    // The tick's writes of the channels that do not move: the falling ones
    // that reached their target (fallingTargets) and the rising and still
    // ones (risingWrites; while the rise fades only the still ones, from
    // their levels). Called only for a direction with a channel to write, so
    // a playback whose lanes all move builds none of this. True when a level
    // left -1..256 (the step's increments are to be computed again).
    bool writeSettledChannels(ChannelModel& m, bool fallingTargets, bool risingWrites, bool upFading, bool fadingOut,
                              double factor);
    // Brings them up to date; false when the list may lack an owned channel
    // (an owner changed since it was gathered).
    bool gatherTickFixtures();
    // Brings the list up to date; fresh (with the step's increments) drops
    // the channels that no longer belong, else it keeps what it had and adds
    // what joined.
    void gatherTickChannels(bool fresh);
    // The test gatherTickChannels(false) starts with: nothing can have
    // changed since the list was last found up to date.
    bool tickChannelsChecked(const ChannelModel& m) const;
    std::vector<int16_t> stepMemoryValues; // the step change's levels for the value memories
    // Before work of other subsystems that may change the patch or the
    // services: the frame's lookups and its fixture index are not trusted after it.
    void otherSubsystemsMayRun();
    bool tickErrorReported = false;
    QString lastLoggedError;
    // The lanes in channel order, for a tick finished one channel at a time.
    struct ExactLane {
        int32_t channel;
        uint8_t kind; // fadeRuns::falling, or rising (also a still channel, with a gain of 0)
        float step;
    };
    std::vector<ExactLane> exactLanes;
};

// A playback the frame's lookup may find beneath a release, with what it
// writes read once for all the channels asked about.

// Rounds to the nearest whole number, halves to the even neighbour; values
// beyond the 32-bit range saturate, a value that is not a number gives 0.
int32_t roundHalfEvenWide(double value);
inline int32_t roundHalfEven(double value) {
    // Adding and taking away 1.5 x 2^52 leaves the value rounded to a whole
    // number in the default (half to even) mode, without a library call; the
    // tick does this for every intensity channel.
    constexpr double shifter = 6755399441055744.0;
    if (value > -2147483648.0 && value < 2147483647.0) return int32_t((value + shifter) - shifter);
    return roundHalfEvenWide(value);
}
// Saturates a level for channelOutput.
inline int32_t clampLevel(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// The highest level an intensity channel goes out from at `factor`: a
// level above full taken back through a factor below 1 (the wire's 255 at
// 75 % reads 340) goes out at full, so the playback's own terms reach
// 255 / factor; at any other factor, 255. (No factor a master gives comes
// near the bound, which keeps a cut of the level to whole within 32 bits.)
inline float intensityLevelTop(double factor) {
    return factor > 0.0 && factor < 1.0 ? std::min(float(255.0 / factor), 16777216.0f) : 255.0f;
}
// Where a fading level is written by the tick: within -1 .. this (not
// reached). At its upper end the level's whole is the top itself, as the
// level writer answers it; beyond, it is kept and not written, and the
// step's increments are computed again. A level written unscaled (any
// channel but an intensity one, or any in a release) keeps within 256.
inline float fadeGuardTop(bool scaled, double factor) {
    return scaled ? std::floor(intensityLevelTop(factor)) + 1.0f : 256.0f;
}
