#pragma once
// Everything one playback holds for its loaded sequence: the step store, the
// per-channel fade state, the timing of the step that plays, and the flags
// that say how it plays. Plain data; the playback engine works on it and the
// playback window mirrors it.
//
// Indexing: channels 1..totalChannels (index 0 unused), steps from 0. Steps
// 1..stepCount are the sequence; step 0 is where a playback stands before
// its first step; step stepCount + 1 holds the targets of a fade-out; every
// per-step table is sized together, to at least stepCount + 5. Truth values
// are 1/0 in memory (-1/0 in files).

#include "shell/channelPages.h"
#include "shell/trackedArray.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Stored levels of every channel in every step. Levels are whole numbers and
// are not limited to 0..255: a scene recorded at a low dimmer stores its
// level divided back by the dimmer and grand master (up to 255 x 100 x 100).
// Nearly every level is a DMX value, so each step is held in the narrowest
// width that keeps all of its levels exactly: one byte while they are all
// 0..255, two bytes while they are all 0..65535, else four. A step widens
// when a level that does not fit is written and narrows again when the last
// such level is overwritten. Each step is indexed by channel in pages of a
// universe (ChannelPages): only universes where the step holds a level
// other than 0 take memory, so a playback of a few channels in a show of
// many universes stays small, and a tick reading one step for its channels
// walks memory in order.
class StepLevels {
    struct Step;
    // A one-byte level. Not a character type, so the compiler knows a store
    // to it changes nothing else, and loops that write levels keep the other
    // tables' addresses in registers.
    enum class Byte : uint8_t {};

public:
    // Read-only view of one step's levels, indexed by channel (element 0
    // unused). It reads the step as it is now, so it stays right while
    // levels of that step are written; resizing the table invalidates it.
    class Row {
    public:
        int32_t operator[](int32_t channel) const {
            if (step->width == 1) [[likely]]
                return int32_t(std::as_const(step->narrow)[size_t(channel)]);
            return step->width == 2 ? int32_t(std::as_const(step->mid)[size_t(channel)])
                                    : std::as_const(step->wide)[size_t(channel)];
        }

        // The levels of one universe of the step, for a loop over ascending
        // channels that takes it once per universe (cell k of the page is
        // channel page * 512 + k). Valid while no level of the step is written.
        class Page {
        public:
            int32_t operator[](size_t k) const {
                if (width == 1) [[likely]]
                    return int32_t(static_cast<const Byte*>(cells)[k]);
                return width == 2 ? int32_t(static_cast<const uint16_t*>(cells)[k])
                                  : static_cast<const int32_t*>(cells)[k];
            }
            // Calls f with the cells as they are held (a pointer to one-,
            // two- or four-byte levels, each read as int32_t(cells[k])): a
            // loop over a universe's channels decides the width once.
            template <typename F> decltype(auto) visit(F&& f) const {
                if (width == 1) [[likely]]
                    return f(static_cast<const Byte*>(cells));
                if (width == 2) return f(static_cast<const uint16_t*>(cells));
                return f(static_cast<const int32_t*>(cells));
            }

        private:
            friend class Row;
            const void* cells = nullptr;
            int16_t width = 1;
        };
        Page page(size_t channel) const {
            Page p;
            p.width = step->width;
            if (p.width == 1) p.cells = step->narrow.pageCells(channel);
            else if (p.width == 2) p.cells = step->mid.pageCells(channel);
            else p.cells = step->wide.pageCells(channel);
            return p;
        }

    private:
        friend class StepLevels;
        explicit Row(const Step& s) : step(&s) {}
        const Step* step;
    };

    // One stored level, read and written like an int32_t.
    class Cell {
    public:
        operator int32_t() const { return std::as_const(*table).row(step)[channel]; }
        Cell& operator=(int32_t level) {
            table->set(channel, step, level);
            return *this;
        }
        Cell& operator=(const Cell& other) { return *this = int32_t(other); }
        Cell(const Cell&) = default;

    private:
        friend class StepLevels;
        Cell(StepLevels& t, int32_t c, int32_t s) : table(&t), channel(c), step(s) {}
        StepLevels* table;
        int32_t channel, step;
    };

    StepLevels() { usedMarks.resize(1); }
    // Channels 1..channels, steps 0..lastStep; contents of the cells that
    // remain are kept, new cells are 0.
    void resize(int32_t channels, int32_t lastStep);
    int32_t channels() const { return channelCount; }
    // The highest step index (-1 when empty).
    int32_t lastStep() const { return int32_t(steps.size()) - 1; }
    bool contains(int32_t channel, int32_t step) const {
        return channel >= 1 && channel <= channelCount && step >= 0 && step <= lastStep();
    }
    // Unchecked access for the hot loops; the caller has checked the range.
    Row row(int32_t step) const { return Row(steps[size_t(step)]); }
    int32_t operator()(int32_t channel, int32_t step) const { return row(step)[channel]; }
    Cell operator()(int32_t channel, int32_t step) { return Cell(*this, channel, step); }
    void set(int32_t channel, int32_t step, int32_t level) {
        if (level != 0 && !std::as_const(usedMarks)[size_t(channel)]) [[unlikely]]
            markUsed(channel);
        levelsDirty = true;
        Step& s = steps[size_t(step)];
        if (s.width == 1 && uint32_t(level) <= 255u) [[likely]] {
            s.narrow.set(size_t(channel), Byte(level));
            return;
        }
        setOutsideByte(s, channel, level);
    }
    // Checked access: throws std::out_of_range outside the table.
    Cell at(int32_t channel, int32_t step);
    int32_t at(int32_t channel, int32_t step) const;
    // Makes step `to` a copy of step `from` (both in the table).
    void copyStep(int32_t from, int32_t to);
    // Sets every cell to 0, keeping the size.
    void fillZero();
    // Sets every level of one step to 0.
    void zeroStep(int32_t step);
    // Bytes per level step `step` is held in now: 1, 2 or 4.
    int32_t bytesPerLevel(int32_t step) const { return steps[size_t(step)].width; }
    // The memory the levels take (the pages made, at their steps' widths).
    size_t heldBytes() const;
    // A channel is used once a level other than 0 was written for it in any
    // step; it stays used until the table is cleared or loses the channel.
    // Every channel that is not used holds 0 in every step.
    bool used(int32_t channel) const { return usedMarks[size_t(channel)] != 0; }
    // For loops over many channels.
    ChannelPages<uint8_t>::Reader usedReader() const { return usedMarks.reader(); }
    // Marks again exactly the channels with a level other than 0 in some step
    // (after levels were cleared one by one).
    void remarkUsed();
    // A new stamp whenever the set of used channels changes.
    uint64_t usedStamp() const { return lastUsedChange; }
    // A stamp that is new whenever some level may have changed since it was
    // last asked for: a reader that derived values from the levels keeps it
    // and compares. Taken lazily, so writing a level costs one store.
    uint64_t levelStamp() const {
        if (levelsDirty) {
            levelsDirty = false;
            lastLevelChange = nextChangeStamp();
        }
        return lastLevelChange;
    }

private:
    struct Step {
        // Exactly one table is in use, the one `width` names (1, 2 or 4
        // bytes), of channelCount + 1 cells; the others are empty. Not a
        // character type, so stores of other tables in a read loop do not
        // force the width to be read again for every level.
        int16_t width = 1;
        ChannelPages<Byte> narrow;
        ChannelPages<uint16_t> mid;
        ChannelPages<int32_t> wide;
        int32_t beyondByte = 0;  // levels outside 0..255
        int32_t beyondMid = 0;   // levels outside 0..65535
    };
    void setOutsideByte(Step& s, int32_t channel, int32_t level);
    void markUsed(int32_t channel) {
        usedMarks.set(size_t(channel), 1);
        lastUsedChange = nextChangeStamp();
    }
    static void relayout(Step& s, uint8_t width, size_t cells);
    static void recount(Step& s);
    int32_t channelCount = 0;
    std::vector<Step> steps;
    ChannelPages<uint8_t> usedMarks; // channels 0..channelCount
    uint64_t lastUsedChange = 0;
    mutable bool levelsDirty = true;
    mutable uint64_t lastLevelChange = 0;
};

struct PlaybackState {
    // ---- What the refresh tick reads for every running playback ---------------
    // Together at the front, so that a playback's tick takes few cache lines
    // of its state; the rest follows by concern below.
    int32_t myPlaybackNumber = 0;
    // What the playback does on stage: one value of its own, written only by
    // the transitions below and read by every face (the band, its window,
    // its button, the web page) and by the stage's one answer of what stands
    // on a channel (PlaybackFrame::levelsBeneathByChannel).
    // - stopped: nothing of its steps is on stage, whatever step it stands
    //   on: stopped dark (Clear, Stop, the stop that keeps unsaved steps) and
    //   not played since, or never played (a load or a tool's write into its
    //   steps does not play it; REC + moves on without writing levels);
    // - playing: its step timer runs it (isRunning);
    // - paused: its look stands on stage and does not move (PAUSE, a step's
    //   stop, Play Trigger at each step, a step taken by hand);
    // - releasing: its look fades out toward what stands beneath it and the
    //   playback clears itself at the end (a button's release, Release Page,
    //   Clear Current PB...); releaseHeld: that release stands still (PAUSE
    //   during it), its look on stage where it stood.
    // Its blackout is a mask over whichever of these it is in
    // (PlaybackEngine::blackedOut): its levels run on beneath it.
    // (The faces read it as PlaybackStage, one value above, in this order.)
    enum class Stage : uint8_t { stopped, playing, paused, releasing, releaseHeld };
    Stage stage = Stage::stopped;
    // A release without a time of its own (a look with no release time, one
    // cleared in its release): it ends on its next running tick, a PAUSE
    // between or not. Part of the release, gone with it.
    bool releaseCut = false;
    // The refresh tick steps it (playing, or a release that runs).
    bool running() const { return stage == Stage::playing || stage == Stage::releasing; }
    bool releasing() const { return stage == Stage::releasing || stage == Stage::releaseHeld; }
    bool stopped() const { return stage == Stage::stopped; }
    // The transitions. The step timer on or off: GO, PAUSE, a stop at a
    // step's end or in Play Trigger (a stopped playback that runs plays; one
    // that stops stays stopped; a release runs on or is held).
    // A playback kept for its unsaved steps is kept stopped: whatever runs it
    // or puts its look on stage (PAUSE, GO, the Beat, a step taken by hand,
    // a release, and a release left onto its look) ends that keeping, so its
    // button, the stage beneath a release over it and its faces read the
    // look it plays. Left kept, a Beat onto its last step stood it paused
    // and lit, its button on, while it read as playing nothing.
    void setRunning(bool run) {
        if (run) heldForUnsavedSteps = false;
        if (releasing()) stage = run ? Stage::releasing : Stage::releaseHeld;
        else if (run) stage = Stage::playing;
        else if (stage == Stage::playing) stage = Stage::paused;
    }
    // Its release begins, running.
    void beginRelease() {
        stage = Stage::releasing;
        heldForUnsavedSteps = false;
        releaseCut = false;
    }
    // Its release is left (a step by hand, a load) or over: its look stands
    // on stage, running or not as the release was.
    void endRelease() {
        if (releasing()) {
            stage = stage == Stage::releasing ? Stage::playing : Stage::paused;
            heldForUnsavedSteps = false;
        }
        releaseCut = false;
        overMasks.clear();
    }
    // Stopped dark (Clear, Stop).
    void stopDark() {
        stage = Stage::stopped;
        releaseCut = false;
        overMasks.clear();
    }
    // Its steps' levels went on stage (a step change, a crossfade dragged):
    // out of the dark, paused where its timer does not run.
    void lightUp() {
        if (stage == Stage::stopped) stage = Stage::paused;
        heldForUnsavedSteps = false;
    }
    bool manualCrossfade = false;
    bool stopAtStepEnd = false;
    bool useMotionfade = true;            // channels fade between steps (else jump at the step change)
    // When it last took its channels on stage (a load, its unsaved steps
    // readied to play): another playback's release looks beneath it from
    // the one that took its channels last, whichever window it plays in (a
    // look pressed again plays in the window it had, before those of looks
    // pressed since).
    uint64_t tookStageAt = 0;
    int16_t sliderDimmer = 100;           // playback dimmer, 0..100
    // Timing state of the current step.
    int32_t stepCount = 0;
    int32_t sequenceUniverses = 0;        // universes stored in the loaded file
    int32_t currentStep = 0;              // 0 = none played yet
    int32_t nextStep = 0;                 // fade target
    int32_t previousStep = 0;
    // A fade from the live look (a fade from current, a release's fade out)
    // starts from the look on stage, kept in `liveLook`, not written into
    // the step it starts from: every step keeps what was recorded, however
    // such fades overlap, and nothing is given back. It ends at the next
    // step advance, a clear, a load, or the stop that keeps unsaved steps.
    bool fadeFromLiveLook = false;
    // The step a go to step crossfades into (0: none), which the band names
    // from the crossfade's start while the playback stands one below it.
    int32_t crossfadeChosenStep = 0;
    // The fade from the live look runs over times of its own (the crossfade's
    // or the release's), not over those of its step.
    bool liveLookTimes = false;
    float liveLookFadeUpTime = 0, liveLookFadeDownTime = 0;
    int32_t ticksPerSecond = 20;
    float fadeUpTicks = 0, fadeDownTicks = 0;
    float delayUpTicks = 0, delayDownTicks = 0, followTicks = 0;
    int32_t fadeUpCount = 0, fadeDownCount = 0, delayUpCount = 0, delayDownCount = 0, followCount = 0;
    // The share of each direction's time a release had gone when it was last
    // held (paused): its followed channels go on from the level they were
    // held at (in `liveLook`) over the rest. 0: never held since it began.
    double followHeldUp = 0, followHeldDown = 0;
    // Each direction's whole time in ticks, taken when the release was first
    // held (what is left of it may be lengthened when it runs again).
    float followWholeUpTicks = 0, followWholeDownTicks = 0;
    bool delayUpDone = false, delayDownDone = false, followDone = false;
    float intensityFactor = 1.0f;         // grand master % x dimmer % / 10000
    // The factors its levels on stage were last written with: by its tick or
    // a step change (passFactor), and, for the channels the dimmer's rewrite
    // covers (the fixtures' dimmer channels, or a dimmerless fixture's
    // colour channels), by that rewrite (rewriteFactor). While it is paused
    // a dimmer move leaves its other intensity channels where they were
    // written, until it runs again: these answer for them. A release writes
    // its levels as they go out, the dimmer it was released under already
    // in them: its factor is 1 from its start to its end, and a release
    // left (a load, a step) stands at those levels until its next pass.
    float passFactor = 1.0f, rewriteFactor = 1.0f;
    // Its own pass wrote its levels at `factor` (a release at 1, above).
    void wroteAt(float factor) { passFactor = rewriteFactor = releasing() ? 1.0f : factor; }

    // Progress sliders: the value is the phase's counter (their maxima below).
    int32_t pbDelayIn = 0, pbDelayOut = 0, pbFadeIn = 0, pbFadeOut = 0;
    StepLevels stepValues;                // (channel, step)
    std::vector<float> fadeUpTimes, fadeDownTimes;     // seconds, per step
    // Per channel (indexed 1..totalChannels), in pages of a universe (see below).
    TrackedArray<float, ChannelPages> currentLevels;    // fractional level reached in the running fade
    ChannelPages<uint8_t> fadeOutChannels;              // non-intensity channel that takes part in a fade-out
    // The sequence's channels (the mask a save writes): claimed by its load,
    // a paste, a tool's write into a step or a refresh of its channels
    // (claimedChannel), or only recorded into its steps by REC or live
    // recording (recordedChannel). Only a claim makes this playback what lies
    // below another's release (returnValueOfStep1): a look only recorded
    // claims nothing until it is saved and loaded.
    TrackedArray<uint8_t, ChannelPages> sequenceChannels;
    static constexpr uint8_t claimedChannel = 1, recordedChannel = 2;
    // Channel c was recorded into a step; a claim stays a claim.
    void markRecorded(int32_t c) {
        if (!std::as_const(sequenceChannels)[size_t(c)]) sequenceChannels[size_t(c)] = recordedChannel;
    }
    // Channel c was put to rest (the programmer's Release): a claim becomes
    // a recording.
    void giveUpClaim(int32_t c) {
        if (c >= 1 && size_t(c) < sequenceChannels.size() && std::as_const(sequenceChannels)[size_t(c)] == claimedChannel)
            sequenceChannels[size_t(c)] = recordedChannel;
    }
    // Saved, the channels of its file's mask are claimed as a load of that
    // file claims them: what the pages' re-claim takes back from the file
    // is what lies beneath another's release.
    void claimSaved(int32_t c) {
        if (c >= 1 && size_t(c) < sequenceChannels.size()) sequenceChannels[size_t(c)] = claimedChannel;
    }

    // ---- Public variables of the window -------------------------------------
    QString theSequenceFilename;          // full path of the loaded file; empty when none
    float fadeFromCurrentFadeUpTime = 0;  // seconds
    float fadeFromCurrentFadeDownTime = 0;
    bool fadeFromCurrentScene = false;    // the next start crossfades from the live output
    bool forceFadeIn = false;
    bool useSequenceFadeTime = true;      // per-step times in use; else delays and follow count 0
    QString PlaybackAlias;
    QString originalHeading;              // caption prefix, "Playback : " and the number
    bool wasIVisible = false;
    QString livePlaybackName;
    bool overRideCrossFadeTimes = false;
    bool iAmLivePlayback = false;
    bool alteredPlayback = false;
    // The steps were recorded or edited since the sequence was loaded or
    // saved: quitting asks to save them.
    bool stepsUnsaved = false;
    // An end that would clear it (a button's release, a fade out to clear,
    // CLEAR ALL) found unsaved steps here: the playback is stopped and held
    // in view with them, still its button's playback, until they are saved,
    // a load replaces them or the operator lets them go.
    bool heldForUnsavedSteps = false;

    // ---- Per-step store (indexed by step, sized together with stepValues and
    // the fade times above) ----------------------------------------------------
    QStringList sceneNames;               // up to 50 characters, trimmed
    std::vector<float> delayUpTimes, delayDownTimes;   // seconds
    std::vector<float> followTimes;                    // seconds
    std::vector<float> sequenceFadeUpTimes, sequenceFadeDownTimes; // as loaded from the file
    std::vector<float> sceneFadeTimes;    // kept with each scene record; not used in playing
    std::vector<uint8_t> stepStops;       // wait for GO when the step becomes current
    std::vector<int32_t> nextScenes;      // 0 or less: next step in order
    QStringList stepCommands;             // trimmed
    // A step's timing record as the file held it.
    struct StepTiming {
        float fadeUp = 0.0f, fadeDown = 0.0f, delayUp = 0.0f, delayDown = 0.0f, follow = 0.0f;
        int32_t nextScene = 0;
        uint8_t stop = 0;
        QString command; // trimmed
    };
    // The timing records a load left aside because the playback's per-step
    // times were off (they do not play then). A save writes them back, so
    // they outlive a save under the Audio trigger or the fade slider, and
    // turning per-step times on plays them. Per step, sized and shifted with
    // the other per-step tables; empty where the step's own tables count.
    std::vector<std::optional<StepTiming>> keptTimings;
    // Step s's record as its tables hold it (the fade times it plays); an
    // empty record for a step beyond them.
    StepTiming timingAt(int32_t s) const;
    // The record a save writes for step s: the one kept aside for it, else its
    // tables'.
    StepTiming timingToSave(int32_t s) const;
    // The levels the running step's fade starts from: the live look while a
    // fade from it runs, else the current step's. The current step must lie
    // in the tables.
    StepLevels::Row fadeStartLevels() const { return fadeFromLiveLook ? liveLook.row(0) : stepValues.row(currentStep); }
    // The level channel c plays from in the current step (as above); -1
    // outside the tables.
    int32_t fadeStartLevel(int32_t c) const;
    // The fade from the live look is over: the next fade starts from its step.
    void endFadeFromLiveLook() {
        fadeFromLiveLook = false;
        crossfadeChosenStep = 0;
        liveLookTimes = false;
        overMasks.clear();
    }
    // Step s's tables take the record, its fade times as both the played and
    // the sequence's own; nothing for a step beyond them.
    void playTiming(int32_t s, const StepTiming& t);
    // The operator's edit of one of step s's times, stop, next scene or
    // command also goes into the record kept for it, so the save writes the
    // edit and keeps the rest of the record.
    enum class StepTime { fadeUp, fadeDown, delayUp, delayDown, follow };
    void keepEditedTime(int32_t s, StepTime which, float v);
    void keepEditedNextScene(int32_t s, int32_t next);
    void keepEditedStop(int32_t s, bool stop);
    void keepEditedCommand(int32_t s, const QString& command);

    // ---- Per-channel state (indexed 1..totalChannels) -----------------------
    // In pages of a universe: a playback takes memory for the universes its
    // sequence uses and its channels lie in, not for every universe (the
    // tick's own per-channel tables are above).
    StepLevels liveLook;                                // one slot (0): the look a fade from the live look starts from
    ChannelPages<uint8_t> heldBeforeBlackout;
    // The channels its blackout darkened, each once (some may have left it
    // since: whoever reads them checks that the blackout still holds them).
    // Its levels on them run on beneath the blackout, as if it did not hold
    // them; only the output stays dark. A blackout that holds on through
    // re-claims and hand-backs lists each channel once however often it is
    // darkened again: listed every time, the list grew with every release's
    // end and press while the B/O stood, and every tick walked it.
    std::vector<int32_t> darkenedChannels;
    ChannelPages<uint8_t> darkenedListed; // 1 where the channel is in darkenedChannels
    // The channels whose fade from the live look started, or whose release
    // was held, over a look beneath whose blackout held them dark: the
    // levels run from what that look gives beneath its mask (what they
    // would have taken without the B/O), while the wire shows the fade from
    // the dark the operator saw, `dark` levels below the level at the start
    // and closing with the share of the fade gone, until that blackout goes
    // (PlaybackEngine::showFadesOverMasks, maskLiftedBeneath). A held
    // release's channel has no gap (0): it shows where it was held until
    // then. A few entries, only while such a blackout stands.
    struct OverMask {
        int32_t channel = 0;
        int32_t maskedBy = 0; // the playback whose blackout stood beneath
        float dark = 0;       // the wire's start minus the levels' start
        // What its levels put on the wire without the mask (its tick's
        // write, or the start before any), and what was shown instead.
        int32_t wire = 0, shown = -1;
    };
    // The entries in the order of their channels, each channel once. A
    // whole look pressed over a whole blacked-out look lists every channel,
    // and a B/O, a re-claim, a release's start and the looks above it ask
    // after each of theirs: walked from the front for each, that was the
    // channels squared (some 67 million comparisons at 16 universes).
    class OverMaskList {
    public:
        bool empty() const { return list.empty(); }
        size_t size() const { return list.size(); }
        void clear() { list.clear(); }
        void swap(OverMaskList& other) noexcept { list.swap(other.list); }
        // An entry for a channel listed already takes the old one's place.
        void add(const OverMask& o) {
            if (list.empty() || list.back().channel < o.channel) {
                list.push_back(o); // the lists are built channel by channel, upward
                return;
            }
            const auto at = firstFrom(list, o.channel);
            if (at != list.end() && at->channel == o.channel) *at = o;
            else list.insert(at, o);
        }
        const OverMask* find(int32_t c) const {
            const auto at = firstFrom(list, c);
            return at != list.end() && at->channel == c ? &*at : nullptr;
        }
        OverMask* find(int32_t c) { return const_cast<OverMask*>(std::as_const(*this).find(c)); }
        // Keeps the order of those left.
        template <class Drop> void eraseIf(Drop drop) { std::erase_if(list, drop); }
        std::vector<OverMask>::iterator begin() { return list.begin(); }
        std::vector<OverMask>::iterator end() { return list.end(); }
        std::vector<OverMask>::const_iterator begin() const { return list.begin(); }
        std::vector<OverMask>::const_iterator end() const { return list.end(); }

    private:
        std::vector<OverMask> list;
        // The first entry at channel c or above: one search for the list
        // as read and as changed.
        template <class List> static auto firstFrom(List& l, int32_t c) -> decltype(l.begin()) {
            return std::lower_bound(l.begin(), l.end(), c,
                                    [](const OverMask& o, int32_t channel) { return o.channel < channel; });
        }
    };
    OverMaskList overMasks;
    // The channels its load took from another playback while it stood on
    // stage beneath that one (in channel order): there the wire showed the
    // other's look, or its blackout's dark, not this one's, so the fade
    // the load starts asks what stands beneath the masks there as a press
    // of a stopped look does. Taken by that fade's start.
    std::vector<int32_t> takenFromAboveByItsLoad;
    bool showsAMaskOn(int32_t c) const { return overMasks.find(c) != nullptr; }
    // What the wire last showed over that mask on channel c; -1: none.
    int32_t shownOverAMask(int32_t c) const {
        const OverMask* o = overMasks.find(c);
        return o ? o->shown : -1;
    }
    void markDarkened(int32_t c) {
        if (c < 1 || size_t(c) >= darkenedListed.size() || darkenedListed[size_t(c)]) return;
        darkenedListed.set(size_t(c), 1);
        darkenedChannels.push_back(c);
    }
    // Its dark on channel c is no longer what the wire shows there (another
    // look's fade took the channel's wire); taken back into its blackout, it
    // is listed again.
    void forgetDarkenedOn(int32_t c) {
        if (c < 1 || size_t(c) >= darkenedListed.size() || !darkenedListed[size_t(c)]) return;
        darkenedListed.set(size_t(c), 0);
        std::erase(darkenedChannels, c);
    }
    void forgetDarkened() {
        for (const int32_t c : darkenedChannels)
            if (size_t(c) < darkenedListed.size()) darkenedListed.set(size_t(c), 0);
        darkenedChannels.clear();
    }

    // ---- Flags and modes ------------------------------------------------------
    bool continuousRun = true;            // "Auto Trigger" and "Audio"; false in "Play Trigger"
    bool gridClicked = false;
    bool sceneJustRecorded = false;
    bool recordPlusLast = false;
    // The Pause toggle stopped its timer and nothing started it since: what
    // the band's PAUSE shows lit for it (a look that stands at its last step,
    // or at a stop, is stopped too, and not paused).
    bool pausedByToggle = false;
    // Its blackout began before or during its release: the release does not
    // end while that blackout holds its channels dark.
    bool blackedOutInRelease = false;
    // Such a held release's time is over and the button pages were told:
    // its button went off then, not when the blackout is undone.
    bool heldReleaseTold = false;
    int32_t myPriority = 5;               // 1..10
    // True while the channels carry their step levels. A new window starts
    // False (nothing is dark yet), so its first plain click goes to normal
    // output; clearing a sequence sets True.
    bool blackoutOff = false;
    bool fadeTimeFollowsBpm = false;
    bool fadeFromBpm = false;
    bool isDeskPlayback = false;
    int16_t deskRow = 1;
    bool showSequenceData = false, compactView = false;
    bool showPlaybackShortcuts = false;
    int16_t shortcutMenuButton = 0;

    // ---- Values of the window's controls the engine reads and sets -----------
    int32_t vsliderFadeTime = 1000;       // fade-time slider, 0..vsliderFadeTimeMax
    int32_t vsliderFadeTimeMax = 5000;
    int32_t optMode = 0;                  // selected trigger option: 0 Auto, 1 Play, 2 Audio
    // Progress sliders: maximum is the phase's length in ticks (the values above).
    float pbDelayInMax = 0, pbDelayOutMax = 0, pbFadeInMax = 0, pbFadeOutMax = 0;
    // Set while a crossfade from the live output runs (the indicator turns
    // blue); the next step advance clears it (dark red again).
    bool crossfadeIndicator = false;
    int32_t bpm = 0;                      // last tapped tempo; 0 = none yet
    QString bpmText;                      // the tempo label: a tap's tempo, or " n" for the fade-time slider
    QString stepNumberText;               // what the step label shows ("3:10", "0")

    // ---- Sizing -----------------------------------------------------------------
    // The highest index of the per-step tables (-1 when unsized).
    int32_t lastStepSlot() const { return int32_t(fadeUpTimes.size()) - 1; }
    int32_t channelSlots() const { return int32_t(currentLevels.size()) - 1; }
    // Resizes every per-step table to 0..lastStep and every per-channel table
    // to 1..channels, keeping contents.
    void resize(int32_t channels, int32_t lastStep);
    // Step `to` takes step `from`'s four fade and delay times, follow time and stop flag.
    void copyStepTimes(int32_t from, int32_t to) {
        const size_t f = size_t(from), t = size_t(to);
        fadeUpTimes[t] = fadeUpTimes[f];
        fadeDownTimes[t] = fadeDownTimes[f];
        delayUpTimes[t] = delayUpTimes[f];
        delayDownTimes[t] = delayDownTimes[f];
        followTimes[t] = followTimes[f];
        stepStops[t] = stepStops[f];
        keptTimings[t] = keptTimings[f];
    }
};
