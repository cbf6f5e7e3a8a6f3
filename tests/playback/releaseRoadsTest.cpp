// Roads an operator takes through a chase beneath and a look released over
// it: B/O, PAUSE, GO and go to step at moments of a fade or a release, two
// releases stacked. Each road is played tick by tick through the frame and
// the stage is checked on every tick: no channel moves further in one tick
// than the fades acting on it allow, except on the tick the operator asks
// for a snap (B/O on or off).

#include "playback/playbackFrame.h"

#include "profiles/ClsFixture.h"
#include "playback/playbackEngine.h"
#include "playback/sequenceFile.h"
#include "playback/sequenceFileIo.h"
#include "fakeServices.h"
#include "output/DmxOutput.h"
#include "playbackTestSupport.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QStringList>
#include <memory>
#include <set>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace playbackTest;

namespace {

constexpr int lowerNo = 1, overNo = 2, topNo = 3;
using Levels = std::array<int32_t, 6>; // channels 1..6

// A fresh console for one road.
class Desk {
public:
    Desk() {
        makeShow(1);
        shell().engine<DmxOutput>();
        frame().HiResTimer1().setInterval(50); // 20 ticks a second
        ChannelModel& m = shell().state;
        // Two fixtures of three channels, for the blackouts.
        m.lightClass(1).ChannelsUsed = 3;
        m.fixtureCount = 2;
        for (int32_t f = 1; f <= 2; ++f) {
            m.fixtureLightClass[size_t(f)] = 1;
            m.fixtureStartChannel[size_t(f)] = 1 + 3 * (f - 1);
        }
        for (int32_t ch = 1; ch <= 6; ++ch) m.channelIsIntensity[size_t(ch)] = 1;
    }
    PlaybackFrame& frame() { return playbackFrame(); }
    FakeTickTimer& tick() { return static_cast<FakeTickTimer&>(frame().HiResTimer1()); }
    PlaybackEngine& add(int number) {
        frame().clkAddPlaybackControl(number, false, true, false);
        return *frame().playback(number);
    }
    static Levels stage() {
        const ChannelModel& m = shell().state;
        Levels l{};
        for (size_t i = 0; i < l.size(); ++i) l[i] = m.channelOutput[i + 1];
        return l;
    }
    // A chase of three looks on channels 1..6 in Auto, each step fading over
    // `seconds`, started by GO.
    PlaybackEngine& chaseBeneath(float seconds = 2.0f) {
        static constexpr std::array<Levels, 3> looks{{{40, 200, 100, 60, 140, 250},
                                                      {184, 88, 148, 200, 60, 180},
                                                      {120, 120, 240, 120, 200, 40}}};
        PlaybackEngine& e = add(lowerNo);
        program(e, lowerNo, 3);
        for (int32_t s = 1; s <= 3; ++s) {
            times(e, s, seconds, seconds);
            for (int32_t ch = 1; ch <= 6; ++ch) {
                own(e, ch, s, looks[size_t(s - 1)][size_t(ch - 1)]);
                e.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
            }
        }
        e.setTriggerType(1);
        e.blackOutMyControlledShutters(true, false, false, false); // as a load follows the grand blackout, off
        e.cmdGo_Click();
        return e;
    }
    // A still look of `levels` on channels first..first+n-1, taken over from
    // whatever stands there, released over `seconds`.
    PlaybackEngine& lookOver(int number, int32_t first, const std::vector<int32_t>& levels, float seconds) {
        PlaybackEngine& e = add(number);
        program(e, number, 2);
        ChannelModel& m = shell().state;
        for (size_t i = 0; i < levels.size(); ++i) {
            const int32_t ch = first + int32_t(i);
            own(e, ch, 1, levels[i]);
            own(e, ch, 2, levels[i]);
            e.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
            e.state.currentLevels[size_t(ch)] = float(levels[i]);
            m.channelOutput[size_t(ch)] = levels[i];
        }
        e.state.currentStep = 1;
        e.state.nextStep = 2;
        e.calculateStepFadeValues();
        e.state.setRunning(true);
        e.state.fadeFromCurrentScene = true;
        e.state.fadeFromCurrentFadeDownTime = seconds;
        e.blackOutMyControlledShutters(true, false, false, false);
        return e;
    }
    void run(int ticks, const std::function<void(int)>& each = {}) {
        for (int i = 0; i < ticks; ++i) {
            if (each) each(i);
            const Levels before = stage();
            tick().fire();
            record(before, stage());
            if (onTick) onTick();
        }
    }
    std::function<void()> onTick; // after every tick of run()
    // The largest move of any channel in one tick, outside the operator's snaps.
    void record(const Levels& before, const Levels& after) {
        ++ticksRun;
        if (snapTick) {
            snapTick = false;
            return;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            const int32_t moved = std::abs(after[i] - before[i]);
            if (moved > largestMove) {
                largestMove = moved;
                largestTick = ticksRun;
                largestAt = "channel " + std::to_string(i + 1) + ": " + std::to_string(before[i]) + " -> " +
                            std::to_string(after[i]);
            }
        }
    }
    // The operator's snap: the stage may jump on the next tick.
    void snap(const std::function<void()>& action) {
        action();
        snapTick = true;
    }
    // Files the playback's steps on channels 1..6, its claimed channels as
    // its mask, as its button's sequence: the pages claim them again from
    // the file at every release's end (PagesReclaim).
    void file(PlaybackEngine& e, const QString& name) {
        const int32_t steps = e.state.stepCount;
        sequenceFile::SequenceFileData data = sequenceFile::SequenceFileData::sized(1, steps);
        for (int32_t s = 1; s <= steps; ++s)
            for (int32_t ch = 1; ch <= 6; ++ch) data.levels[size_t(s - 1)][ch - 1] = char(e.state.stepValues(ch, s));
        for (int32_t ch = 1; ch <= 6; ++ch)
            if (e.state.sequenceChannels[size_t(ch)] == PlaybackState::claimedChannel) data.masks[0].bytes[ch - 1] = char(255);
        data.masks[0].triggerText = QStringLiteral("1");
        const QString path = QDir(shell().programFolder()).filePath(name + QStringLiteral(".YSQ"));
        ASSERT_TRUE(safeFile::writeWhole(path, sequenceFile::encode(data)));
        e.state.theSequenceFilename = path;
    }
    int32_t largestMove = 0;
    int ticksRun = 0, largestTick = 0;
    std::string largestAt;
    bool snapTick = false;

private:
    TestShell t;
};

// The pages at a release's end: every playback playing its button's file
// claims that file's channels again.
struct PagesReclaim : ShortcutsService {
    void doneWithFade(bool) override {
        for (const int n : {lowerNo, overNo, topNo}) {
            const PlaybackEngine* e = playbackFrame().playback(n);
            if (e && !e->state.theSequenceFilename.isEmpty()) shell().playbackTransport().refreshPlaybackChannels(n);
        }
    }
};

// The chase's fades move a channel at most (250 - 40) / 40 levels a tick; a
// release over 1 s or more at most 255 / 20, and it follows the chase too.
constexpr int32_t chaseStep = 6, releaseStep = 19;

} // namespace

TEST(ReleaseRoads, blackoutOffOnAPlaybackPausedMidFadeBringsBackItsLookAndItsFadeGoesOn) {
    struct Road {
        const char* what;
        bool fromBand;  // PAUSE and B/O through the frame, as the band sends them
        int32_t dimmer; // the chase's
        bool beneath;   // the look stands beneath a release that ends while it is dark
    };
    const Road roads[] = {
        {"its window's Pause and B/O", false, 100, false},
        {"the band's PAUSE and B/O", true, 100, false},
        {"the band's, at dimmer 50", true, 50, false},
        {"its window's, a release over it ending meanwhile", false, 100, true},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        Desk d;
        PlaybackEngine& lower = d.chaseBeneath();
        d.frame().setDimmerValue(r.dimmer, lowerNo);
        d.run(10);
        d.run(55); // into the fade from step 2 to 3
        ASSERT_GT(lower.state.fadeUpCount, 5);
        ASSERT_LT(float(lower.state.fadeUpCount), lower.state.fadeUpTicks - 5);
        auto pause = [&] { r.fromBand ? d.frame().setPause(lowerNo, false) : lower.cmdPause_Click(); };
        auto blackout = [&](bool dark) {
            if (r.fromBand) d.frame().blackOutPlaybacks(lowerNo, dark, false, false, false);
            else lower.blackOutMyControlledShutters(false, false, false, false);
            EXPECT_EQ(lower.blackedOut(), dark);
        };
        pause();
        ASSERT_FALSE(lower.state.running());
        const Levels stood = d.stage();
        if (r.beneath) {
            d.lookOver(overNo, 4, {10, 10, 10}, 1.0f);
            d.frame().fadeOutSequence(overNo);
        }
        d.snap([&] { blackout(true); });
        d.run(1);
        // Its own channels go dark at once; those it lies beneath fade to that.
        for (int32_t ch = 1; ch <= (r.beneath ? 3 : 6); ++ch) EXPECT_EQ(shell().state.channelOutput[size_t(ch)], 0) << ch;
        d.run(80);
        for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(shell().state.channelOutput[size_t(ch)], 0) << ch;
        d.snap([&] { blackout(false); });
        EXPECT_EQ(d.stage(), stood) << "B/O off brings back the look that stood when it went dark";
        d.run(1);
        EXPECT_EQ(d.stage(), stood) << "and it stays while paused";
        pause();
        d.largestMove = 0;
        d.run(120); // the rest of the fade, the step change and the next fade
        EXPECT_LE(d.largestMove, chaseStep * r.dimmer / 100 + 1) << d.largestAt;
    }
}

TEST(ReleaseRoads, anOperatorsActionDuringARelease) {
    enum class Act { none, go, goToStep, blackout, blackoutBefore };
    struct Road {
        const char* what;
        Act act;
        bool chaseBeneath;
    };
    const Road roads[] = {
        {"nothing, over the chase", Act::none, true},
        {"nothing, over nothing", Act::none, false},
        {"GO, over the chase", Act::go, true},
        {"GO, over nothing", Act::go, false},
        {"a go to step over 1 s, over the chase", Act::goToStep, true},
        {"a go to step over 1 s, over nothing", Act::goToStep, false},
        {"B/O, over the chase", Act::blackout, true},
        {"B/O, over nothing", Act::blackout, false},
        {"B/O before the release, over the chase", Act::blackoutBefore, true},
        {"B/O before the release, over nothing", Act::blackoutBefore, false},
    };
    constexpr int releaseTicks = 80, actAt = 38;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        Desk d;
        if (r.chaseBeneath) d.chaseBeneath();
        d.run(10);
        d.largestMove = 0; // GO's cut into the chase's first step
        PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86, 131, 16, 0}, float(releaseTicks) / 20.0f);
        over.state.currentStep = 2; // on its last step, as a look of one step stands
        over.state.nextStep = 1;
        shell().state.currentPlayback = overNo;
        const bool blackout = r.act == Act::blackout || r.act == Act::blackoutBefore;
        if (r.act == Act::blackoutBefore) {
            d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); });
            d.run(1);
        }
        d.frame().fadeOutSequence(overNo);
        d.run(actAt);
        switch (r.act) {
        case Act::none:
        case Act::blackoutBefore: break;
        case Act::go: d.frame().playLoadedSequence(overNo, false, false, false); break;
        case Act::goToStep: d.frame().fadeFromCurrentOverride(overNo, 1, 1.0f); break;
        case Act::blackout: d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); }); break;
        }
        // Through the release's end and 10 s after.
        d.run(releaseTicks - actAt + 200);
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt;
        const ChannelModel& m = shell().state;
        if (!blackout) {
            EXPECT_FALSE(over.state.releasing()) << "the release ended over its own time";
            for (int32_t ch = 1; ch <= 6; ++ch)
                EXPECT_EQ(m.channelOwner[size_t(ch)], r.chaseBeneath ? lowerNo : 0) << ch;
            continue;
        }
        // Blacked out before or during its release: dark, and still the
        // band's, until its B/O is undone; then what stands beneath, and the
        // release ends.
        EXPECT_TRUE(over.state.releasing());
        EXPECT_EQ(m.currentPlayback, overNo);
        EXPECT_TRUE(d.frame().playbackBlackedOut(overNo));
        for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(m.channelOutput[size_t(ch)], 0) << ch;
        d.snap([&] { d.frame().blackOutPlaybacks(overNo, false, false, false, false); });
        const Levels back = d.stage();
        d.largestMove = 0;
        d.run(5); // the release's end and the ticks after it
        EXPECT_LE(d.largestMove, chaseStep) << d.largestAt << ", tick " << d.largestTick;
        EXPECT_FALSE(over.state.releasing());
        for (int32_t ch = 1; ch <= 6; ++ch) {
            EXPECT_EQ(m.channelOwner[size_t(ch)], r.chaseBeneath ? lowerNo : 0) << ch;
            if (!r.chaseBeneath) {
                EXPECT_EQ(back[size_t(ch - 1)], 0) << ch;
            }
        }
    }
}

// A release without a time of its own ends on its next running tick, a
// PAUSE between or not: a look with no release time let go over a chase,
// or a release ended by STOP, held by PAUSE before that tick and run
// again, had been given a slope of its own toward the chase and faded out
// over seconds, the button reading on meanwhile.
TEST(ReleaseRoads, aCutReleaseHeldBeforeItsEndEndsWhenItRunsAgain) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "a 2 s release ended by STOP" : "no release time");
        Desk d;
        d.chaseBeneath();
        d.run(10);
        PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86, 131, 16, 0}, 2.0f);
        over.state.currentStep = 2; // on its last step, as a look of one step stands
        over.state.nextStep = 1;
        over.state.fadeFromCurrentScene = stopped; // false: no release time of its own
        shell().state.currentPlayback = overNo;
        d.frame().fadeOutSequence(overNo);
        if (stopped) {
            d.run(10);
            over.stopOrEndRelease();
        }
        ASSERT_TRUE(over.state.releasing());
        d.frame().setPause(overNo, false);
        d.run(5);
        EXPECT_TRUE(over.state.releasing()) << "held";
        d.frame().setPause(overNo, false);
        d.run(1);
        EXPECT_FALSE(over.state.releasing()) << "ended on its first tick run again";
        for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(shell().state.channelOwner[size_t(ch)], lowerNo) << ch;
    }
}

// A step taken during a look's own release (Forward, the beat box's right
// click) puts the step up at once and the look stands on it; STOP ends the
// release at once. Whatever the band does next (GO, a go to step) plays on
// from there: left marked as releasing, the playback cleared itself at the
// end of that next fade and its look cut to black (or to the chase).
TEST(ReleaseRoads, aStepOrStopDuringAReleaseLeavesNothingToCutLater) {
    enum class Step { forward, beat, stop };
    enum class Then { go, goToStep };
    struct Road {
        const char* what;
        Step step;
        Then then;
        bool chaseBeneath;
    };
    const Road roads[] = {
        {"Forward, then GO, over nothing", Step::forward, Then::go, false},
        {"Forward, then GO, over the chase", Step::forward, Then::go, true},
        {"the beat's right click, then go to step 1, over nothing", Step::beat, Then::goToStep, false},
        {"the beat's right click, then go to step 1, over the chase", Step::beat, Then::goToStep, true},
        {"STOP, then GO, over nothing", Step::stop, Then::go, false},
        {"STOP, then GO, over the chase", Step::stop, Then::go, true},
    };
    const Levels look{224, 50, 86, 131, 16, 0};
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        Desk d;
        if (r.chaseBeneath) d.chaseBeneath();
        d.run(10);
        PlaybackEngine& over = d.lookOver(overNo, 1, {look.begin(), look.end()}, 2.0f);
        over.state.currentStep = 2;
        over.state.nextStep = 1;
        shell().state.currentPlayback = overNo;
        d.frame().fadeOutSequence(overNo);
        d.run(10);
        d.snap([&] {
            switch (r.step) {
            case Step::forward: d.frame().StepFoward(overNo); break;
            case Step::beat:
                over.holdForBeat();
                over.goOnWithBeat();
                break;
            case Step::stop: d.frame().stopLoadedSequence(overNo); break;
            }
        });
        d.run(1);
        d.largestMove = 0;
        d.run(20);
        if (r.then == Then::go) d.frame().playLoadedSequence(overNo, false, false, false);
        else d.frame().goToStep(overNo, 1);
        d.run(200);
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << ", tick " << d.largestTick;
        EXPECT_FALSE(over.state.releasing());
        const ChannelModel& m = shell().state;
        if (r.step != Step::stop) {
            // The look it was stepped back to stands, its own.
            EXPECT_EQ(d.stage(), look);
            for (int32_t ch = 1; ch <= 5; ++ch) EXPECT_EQ(m.channelOwner[size_t(ch)], overNo) << ch;
        } else {
            for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(m.channelOwner[size_t(ch)], r.chaseBeneath ? lowerNo : 0) << ch;
        }
    }
}

TEST(ReleaseRoads, twoStackedReleasesEachRunTheirOwnTimeToWhatStandsBeneath) {
    struct Road {
        const char* what;
        bool topFirst; // Top is released first, Over 18 ticks later; else the other way round
    };
    // The pages at a release's end: every pressed button's playback claims
    // its sequence's channels again (here the chase's, from its file).
    struct PagesReclaim : ShortcutsService {
        void doneWithFade(bool) override { shell().playbackTransport().refreshPlaybackChannels(lowerNo); }
    };
    const Road roads[] = {{"Top released, then Over", true}, {"Over released, then Top", false}};
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        Desk d;
        fake<ShortcutsService, PagesReclaim>();
        PlaybackEngine& lower = d.chaseBeneath();
        // The chase as its button's file, whose mask claims channels 1..6.
        sequenceFile::SequenceFileData file = sequenceFile::SequenceFileData::sized(1, 3);
        for (int32_t s = 1; s <= 3; ++s)
            for (int32_t ch = 1; ch <= 6; ++ch) file.levels[size_t(s - 1)][ch - 1] = char(lower.state.stepValues(ch, s));
        for (int32_t ch = 1; ch <= 6; ++ch) file.masks[0].bytes[ch - 1] = char(255);
        file.masks[0].triggerText = QStringLiteral("1");
        const QString path = QDir(shell().programFolder()).filePath(QStringLiteral("Lower.YSQ"));
        ASSERT_TRUE(safeFile::writeWhole(path, sequenceFile::encode(file)));
        lower.state.theSequenceFilename = path;
        d.run(10);
        d.largestMove = 0; // GO's cut into the chase's first step
        PlaybackEngine& over = d.lookOver(overNo, 1, {30, 230, 30, 230, 30, 230}, 3.0f);
        PlaybackEngine& top = d.lookOver(topNo, 1, {250, 0, 250}, 3.0f);
        PlaybackEngine& first = r.topFirst ? top : over;
        PlaybackEngine& second = r.topFirst ? over : top;
        d.frame().fadeOutSequence(first.myPlaybackNumber());
        int firstEnd = -1, secondEnd = -1;
        d.run(200, [&](int i) {
            if (i == 18) d.frame().fadeOutSequence(second.myPlaybackNumber());
            if (firstEnd < 0 && !first.state.releasing()) firstEnd = i;
            if (i > 18 && secondEnd < 0 && !second.state.releasing()) secondEnd = i;
        });
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt;
        EXPECT_NEAR(firstEnd, 61, 2);
        EXPECT_NEAR(secondEnd, 18 + 61, 2) << "the later release ran its own time";
        for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(shell().state.channelOwner[size_t(ch)], lowerNo) << ch;
    }
}

// Three looks stacked on channels 4..6 (a still look under all six, Over
// and Top over it), released one after another in every order: each
// release fades from where it stood toward what stands beneath it on that
// tick, the releases beneath included, so none jumps when another ends.
// Paired two by two, the two left re-paired at one's end and channels 4..6
// jumped from Top's release to the still look's (13 -> 98 in one frame).
TEST(ReleaseRoads, threeStackedReleasesEndInAnyOrderWithoutAJump) {
    constexpr int stillNo = lowerNo;
    const std::array<std::array<int, 3>, 6> orders{{{stillNo, overNo, topNo},
                                                    {stillNo, topNo, overNo},
                                                    {topNo, stillNo, overNo},
                                                    {overNo, stillNo, topNo},
                                                    {overNo, topNo, stillNo},
                                                    {topNo, overNo, stillNo}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + "-" + std::to_string(order[1]) + "-" + std::to_string(order[2]));
        Desk d;
        d.lookOver(stillNo, 1, {200, 200, 200, 200, 200, 200}, 4.0f);
        d.lookOver(overNo, 4, {100, 100, 100}, 2.0f);
        d.lookOver(topNo, 4, {150, 150, 150}, 2.0f);
        d.run(2);
        d.largestMove = 0;
        d.run(180, [&](int i) {
            if (i % 12 == 0 && i / 12 < 3) d.frame().fadeOutSequence(order[size_t(i / 12)]);
        });
        // A 2 s release moves 255 / 40 a tick, plus what moves beneath it.
        EXPECT_LE(d.largestMove, 12) << d.largestAt << " at tick " << d.largestTick;
        EXPECT_EQ(d.stage(), Levels{});
        for (const int n : order) EXPECT_FALSE(d.frame().playback(n)->state.releasing()) << n;
    }
}

// A look stopped dark whose channels another look took and gave up to
// nobody at its release's end (nothing on stage beneath it): GO or a go to
// step or a step forward plays it again, and it takes back those channels
// and lights them, the go to step with a fade from the dark.
TEST(ReleaseRoads, aLookStoppedDarkPlaysAgainOnTheChannelsAReleaseGaveUp) {
    enum class Then { go, goToStep, forward };
    const struct {
        const char* what;
        Then then;
    } roads[] = {{"GO", Then::go}, {"go to step 1", Then::goToStep}, {"step forward", Then::forward}};
    const Levels look{224, 50, 86, 131, 16, 40};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.what);
        Desk d;
        d.lookOver(overNo, 1, {look.begin(), look.end()}, 2.0f);
        shell().state.currentPlayback = overNo;
        d.run(5);
        d.frame().stopLoadedSequence(overNo);
        d.run(5);
        d.lookOver(topNo, 1, {100, 100, 100}, 0.5f);
        d.run(5);
        d.frame().fadeOutSequence(topNo);
        d.run(40);
        ASSERT_EQ(shell().state.channelOwner[1], 0) << "the release gave channel 1 up";
        d.largestMove = 0;
        switch (r.then) {
        case Then::go: d.snap([&] { d.frame().playLoadedSequence(overNo, false, false, false); }); break;
        case Then::goToStep: d.frame().goToStep(overNo, 1); break;
        case Then::forward: d.snap([&] { d.frame().StepFoward(overNo); }); break;
        }
        d.run(60);
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << ", tick " << d.largestTick;
        EXPECT_EQ(Desk::stage(), look);
        for (int32_t ch = 1; ch <= 6; ++ch) EXPECT_EQ(shell().state.channelOwner[size_t(ch)], overNo) << ch;
    }
}

// GO on a playback emptied of its steps (a Clear All) while a blackout held
// some of its channels, whose levels the clear leaves in its step slots: it
// stands on step 1 and the stage holds still, not fading toward step 2's
// levels past its count and cutting back to step 1 at each fade's end.
TEST(ReleaseRoads, goOnAPlaybackEmptiedOfItsStepsStandsStill) {
    Desk d;
    PlaybackEngine& lower = d.chaseBeneath();
    d.run(10);
    ChannelModel& m = shell().state;
    for (int32_t ch = 4; ch <= 6; ++ch) m.channelHold[size_t(ch)] = 1;
    lower.clearLoadedSequence();
    for (int32_t ch = 4; ch <= 6; ++ch) m.channelHold[size_t(ch)] = 0;
    ASSERT_EQ(lower.state.stepCount, 0);
    ASSERT_NE(lower.state.stepValues(4, 2), lower.state.stepValues(4, 1)) << "step 2's levels are left";
    d.snap([&] { d.frame().playLoadedSequence(lowerNo, false, false, false); });
    d.run(2);
    d.largestMove = 0;
    const Levels standing = Desk::stage();
    d.run(200);
    EXPECT_EQ(d.largestMove, 0) << d.largestAt << ", tick " << d.largestTick;
    EXPECT_EQ(Desk::stage(), standing);
}

// A playback emptied (Clear All) while another's blackout held some of the
// channels its steps had used holds none of them: a look that takes them
// and is let go gives them to nobody, and they stay dark, though the
// emptied playback runs again (PAUSE) and keeps those channels' old levels
// in its step slots. The emptied chase took them back and lit its old
// step 1 on them, a cut from the dark.
TEST(ReleaseRoads, aPlaybackEmptiedWhileAnotherBlackoutHeldItsChannelsTakesNoneOfThemBack) {
    Desk d;
    PlaybackEngine& lower = d.chaseBeneath();
    d.run(10);
    d.lookOver(overNo, 4, {255, 128, 64}, 0.0f);
    d.run(5);
    d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); });
    d.run(5);
    ChannelModel& m = shell().state;
    ASSERT_EQ(m.channelOwner[4], overNo);
    // Clear All: the chase emptied, the look stopped dark in its blackout
    // (as one kept for steps nobody saved).
    d.snap([&] {
        lower.clearsequence();
        d.frame().stopLoadedSequence(overNo);
    });
    ASSERT_TRUE(m.channelBlackoutHold[4]);
    d.frame().setPause(lowerNo, false);
    d.run(5);
    ASSERT_TRUE(lower.getTimerStatus()) << "PAUSE runs the emptied chase again";
    // Top on channels 4..6, loaded from its file, played, then let go.
    sequenceFile::SequenceFileData file = sequenceFile::SequenceFileData::sized(1, 1);
    for (int32_t ch = 4; ch <= 6; ++ch) {
        file.levels[0][ch - 1] = char(90);
        file.masks[0].bytes[ch - 1] = char(255);
    }
    file.useSequenceFadeTime = true;
    const QString path = QDir(shell().programFolder()).filePath(QStringLiteral("Top.YSQ"));
    ASSERT_TRUE(safeFile::writeWhole(path, sequenceFile::encode(file)));
    int32_t doc = topNo;
    ASSERT_EQ(d.frame().loadSequenceInDoc(doc, path, true, false, 100), topNo);
    d.snap([&] { d.frame().playLoadedSequence(topNo, false, false, false); });
    d.run(30);
    ASSERT_EQ(m.channelOwner[4], topNo);
    d.snap([&] { d.frame().fadeOutSequence(topNo); });
    d.run(80);
    for (int32_t ch = 4; ch <= 6; ++ch) EXPECT_NE(m.channelOwner[size_t(ch)], lowerNo) << ch;
    EXPECT_EQ(Desk::stage(), Levels{});
}

// A look pressed again after another took its channels plays in the window
// it had, before the other's: a release above both fades to the look
// pressed last, not to the one of the later window, and lands on it.
TEST(ReleaseRoads, aReleaseFadesToTheLookPressedLastWhicheverWindowItPlaysIn) {
    constexpr int topWindow = 1, lowerWindow = 2, overWindow = 3;
    Desk d;
    // Top first, then Lower over it on channels 1..6, in the next window.
    d.lookOver(topWindow, 1, {10, 250, 130}, 1.0f);
    d.lookOver(lowerWindow, 1, {40, 200, 100, 40, 200, 100}, 1.0f);
    d.run(5);
    // Top pressed again: its file loaded into its own window takes channels
    // 1..3 back, and plays.
    sequenceFile::SequenceFileData file = sequenceFile::SequenceFileData::sized(1, 1);
    const Levels topLook{10, 250, 130, 0, 0, 0};
    for (int32_t ch = 1; ch <= 3; ++ch) {
        file.levels[0][ch - 1] = char(topLook[size_t(ch - 1)]);
        file.masks[0].bytes[ch - 1] = char(255);
    }
    file.useSequenceFadeTime = true;
    file.steps[0].fadeUp = file.steps[0].fadeDown = 0.5f;
    const QString path = QDir(shell().programFolder()).filePath(QStringLiteral("Top.YSQ"));
    ASSERT_TRUE(safeFile::writeWhole(path, sequenceFile::encode(file)));
    int32_t doc = topWindow;
    ASSERT_EQ(d.frame().loadSequenceInDoc(doc, path, true, false, 100), topWindow);
    d.frame().playLoadedSequence(topWindow, false, false, false);
    d.run(30);
    ASSERT_EQ(shell().state.channelOwner[1], topWindow);
    // Over on channels 1..6, in a window of its own, released over 2 s.
    d.lookOver(overWindow, 1, {220, 60, 90, 180, 30, 250}, 2.0f);
    d.run(5);
    d.largestMove = 0;
    d.frame().fadeOutSequence(overWindow);
    d.run(80);
    EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << " on tick " << d.largestTick;
    const Levels wanted{10, 250, 130, 40, 200, 100};
    EXPECT_EQ(Desk::stage(), wanted);
    for (int32_t ch = 1; ch <= 3; ++ch) EXPECT_EQ(shell().state.channelOwner[size_t(ch)], topWindow) << ch;
}

// A look beneath that begins its own long release just before the one
// above: the upper release fades to where the lower one stands, tick by
// tick, and hands the channel back to it, which fades on to its own end.
TEST(ReleaseRoads, aReleaseOverALookThatIsItselfReleasedFollowsItAsItFades) {
    auto road = [&](bool withUpper) {
        Desk d;
        std::vector<int32_t> sent;
        PlaybackEngine& lower = d.lookOver(lowerNo, 1, {200}, 5.0f);
        PlaybackEngine* upper = withUpper ? &d.lookOver(overNo, 1, {100}, 1.0f) : nullptr;
        d.frame().fadeOutSequence(lowerNo);
        d.tick().fire();
        sent.push_back(shell().state.channelOutput[1]);
        if (upper) d.frame().fadeOutSequence(overNo);
        for (int i = 0; i < 120; ++i) {
            d.tick().fire();
            sent.push_back(shell().state.channelOutput[1]);
        }
        EXPECT_FALSE(lower.state.releasing());
        return sent;
    };
    const std::vector<int32_t> alone = road(false), under = road(true);
    ASSERT_EQ(alone.size(), under.size());
    // Without the upper release the channel is the lower one's alone.
    EXPECT_GT(alone[20], 150);
    EXPECT_EQ(alone.back(), 0);
    // With it: from 100 toward the lower look as it fades, landing on it at
    // the upper release's end, and the same as without it from then on.
    int32_t largest = 0;
    for (size_t i = 1; i < under.size(); ++i) largest = std::max(largest, std::abs(under[i] - under[i - 1]));
    EXPECT_LE(largest, 6);
    for (size_t i = 23; i < under.size(); ++i) EXPECT_NEAR(under[i], alone[i], 1) << "tick " << i;
}

// A look's button hides its window as it begins its release, and the tick
// shows a running one again before stepping it. A release ticked before it
// (an earlier window, the look above) fades toward it on that same tick: it
// finds it beneath, not nothing, and moves no further than its own fade.
TEST(ReleaseRoads, aLookReleasedByItsButtonStaysBeneathTheReleaseAboveIt) {
    constexpr int aboveNo = 1, beneathNo = 2; // the one above ticks first
    Desk d;
    PlaybackEngine& above = d.lookOver(aboveNo, 1, {10, 250}, 1.5f);
    PlaybackEngine& beneath = d.lookOver(beneathNo, 1, {220, 60}, 2.0f);
    ChannelModel& m = shell().state;
    for (const auto& [ch, level] : {std::pair{1, 10}, std::pair{2, 250}}) {
        m.channelOwner[size_t(ch)] = aboveNo;
        m.channelOutput[size_t(ch)] = level;
    }
    d.frame().fadeOutSequence(aboveNo);
    d.run(60, [&](int i) {
        if (i != 24) return;
        d.frame().fadeOutSequence(beneathNo);
        d.frame().hidePlayback(beneathNo);
    });
    EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << " at tick " << d.largestTick;
    EXPECT_FALSE(above.state.releasing());
    EXPECT_TRUE(beneath.state.releasing()) << "its own 2 s run on";
}

// A release paused beneath another release still holds its look where it
// stands: the one above goes on toward it (not toward nothing, a cut to
// dark), hands the channel back to it at its end, and the paused release
// goes on from there once it runs again.
TEST(ReleaseRoads, aReleaseOverAPausedReleaseGoesOnTowardWhereItStands) {
    Desk d;
    PlaybackEngine& lower = d.lookOver(overNo, 1, {250}, 10.0f);
    PlaybackEngine& upper = d.lookOver(topNo, 1, {10}, 2.0f);
    d.frame().fadeOutSequence(overNo);
    d.frame().fadeOutSequence(topNo);
    d.run(20);
    lower.setTimerStatus(); // PAUSE
    const int32_t held = lower.levelWriter()(1);
    d.run(30);
    EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << " at tick " << d.largestTick;
    EXPECT_FALSE(upper.state.releasing());
    EXPECT_EQ(shell().state.channelOutput[1], held) << "the paused release's look, handed back";
    lower.setTimerStatus(); // PAUSE off
    d.run(220);
    EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << " at tick " << d.largestTick;
    EXPECT_EQ(shell().state.channelOutput[1], 0);
}

// A look released over a look whose own button then lets it go: the pages
// hide a released button's window, and the tick shows it again only when
// that playback's turn comes. The upper release follows the look beneath as
// it fades from the first tick on, also where it steps first in the tick.
TEST(ReleaseRoads, aReleaseFollowsTheLookBeneathThroughThatLooksOwnReleaseWindowShownOrNot) {
    constexpr int upperNo = 1, beneathNo = 2; // the upper release steps first
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "its window hidden by its button's release" : "its window shown");
        Desk d;
        d.lookOver(upperNo, 1, {100}, 1.5f);
        d.lookOver(beneathNo, 1, {200}, 2.0f);
        // The upper look was pressed last: the channel is its own.
        shell().state.channelOwner[1] = int16_t(upperNo);
        shell().state.channelOutput[1] = 100;
        d.frame().fadeOutSequence(upperNo);
        d.run(9);
        ASSERT_GT(shell().state.channelOutput[1], 120) << "it follows the look beneath";
        d.frame().fadeOutSequence(beneathNo);
        if (hidden) d.frame().hidePlayback(beneathNo);
        d.run(40);
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << " on tick " << d.largestTick;
        EXPECT_EQ(shell().state.channelOutput[1], 0);
    }
}

// A release's followed channel rises over its up time and falls over its
// down time, each share taken for the direction of that tick, also where the
// look it started from is held in wide cells (a level above 255 in the same
// universe, which the vector road cannot take).
TEST(ReleaseRoads, eachDirectionOfAReleaseFollowsOverItsOwnTime) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide cells" : "one-byte cells");
        Desk d;
        d.lookOver(lowerNo, 1, {200, 20}, 1.0f);
        PlaybackEngine& over = d.lookOver(overNo, 1, {50, 180}, 1.0f);
        if (wide) {
            shell().state.channelType[10] = QStringLiteral("none");
            over.state.stepValues(10, 1) = 300;
        }
        d.frame().setfadeInStatusfadeTimes(1.0f, 3.0f, overNo); // up over 1 s, down over 3 s
        d.frame().fadeOutSequence(overNo);
        d.run(10);
        EXPECT_EQ(shell().state.channelOutput[1], 125) << "rising: half of its 1 s";
        EXPECT_EQ(shell().state.channelOutput[2], 153) << "falling: a sixth of its 3 s";
    }
}

// A release answers beneath another where its followed channels stand, not
// the targets it took when it began, also once a direction's time is over
// (here its rise, over 0.5 s, while the chase beneath it moves on).
TEST(ReleaseRoads, aLaterReleaseAnswersWhereItsFollowedChannelsStand) {
    constexpr int releasedNo = 2, aboveNo = 3; // the chase is playback 1
    Desk d;
    PlaybackEngine& bottom = d.chaseBeneath();
    d.run(30); // channel 1 rising from 40 toward 184
    d.lookOver(releasedNo, 1, {60}, 1.0f);
    d.lookOver(aboveNo, 1, {90}, 10.0f); // takes channel 1 over, and is released first
    d.frame().fadeOutSequence(aboveNo);
    d.frame().setfadeInStatusfadeTimes(0.5f, 3.0f, releasedNo);
    d.frame().fadeOutSequence(releasedNo);
    const int32_t channel = 1;
    int32_t answered = -1, answeredAtStart = -1;
    for (int i = 0; i < 40; ++i) {
        d.tick().fire();
        d.frame().levelsBeneath(aboveNo, &channel, 1, &answered);
        if (i == 0) answeredAtStart = answered;
        if (i >= 12) {
            EXPECT_EQ(answered, bottom.levelWriter()(channel)) << "tick " << i;
        }
    }
    EXPECT_NE(answered, answeredAtStart) << "the chase beneath moved on meanwhile";
}

// At a release's end the band names the playback now current anew, also
// when its number stays the one it named (nothing else names it then).
TEST(ReleaseRoads, theBandIsNamedAnewAtAReleasesEnd) {
    struct Band final : MainWindowService {
        QStringList captions;
        QString returnSequenceNameForCurrentChaser() override {
            const int32_t n = shell().state.currentPlayback;
            const PlaybackEngine* e = playbackFrame().playback(n);
            return QString::number(n) + QStringLiteral(" - ") + (e ? e->state.theSequenceFilename : QString());
        }
        void setAllPlaybacksCaption(const QString& caption) override { captions << caption; }
    };
    Desk d;
    Band& band = static_cast<Band&>(shell().provide<MainWindowService>(std::make_unique<Band>()));
    constexpr int only = 1; // the playback current after the end, when none is in view
    PlaybackEngine& over = d.lookOver(only, 1, {200}, 0.5f);
    over.state.theSequenceFilename = QStringLiteral("Over.YSQ");
    shell().state.currentPlayback = only;
    d.run(2);
    ASSERT_EQ(band.captions.back(), QStringLiteral("1 - Over.YSQ"));
    d.frame().fadeOutSequence(only);
    d.run(30);
    ASSERT_FALSE(over.state.releasing());
    ASSERT_EQ(shell().state.currentPlayback, only);
    EXPECT_EQ(band.captions.back(), QStringLiteral("1 - "));
}

// The playback the band names keeps its times while another playback is
// emptied (a look's release ending): the main window's fade-time slider
// (at 0 s here) goes to a playback only where that one is emptied itself.
// Taken by the chase, paused mid-fade, it set the step's time to 0 s (one
// second of ticks) and the fade, already further on, ended on its first tick
// when PAUSE ran it again; running with its step times off, it ended at once.
TEST(ReleaseRoads, anotherPlaybackEmptiedLeavesTheCurrentOnesFadeAndTimesAlone) {
    struct Slider final : FakeMainWindow {
        std::optional<int32_t> mainFadeTimeSlider() override { return 0; }
    };
    struct Road {
        const char* what;
        bool paused;   // by its PAUSE; else running with its step times off
    };
    for (const Road r : {Road{"paused mid-fade", true}, Road{"running on the fade slider's time", false}}) {
        SCOPED_TRACE(r.what);
        Desk d;
        shell().provide<MainWindowService>(std::make_unique<Slider>());
        PlaybackEngine& lower = d.chaseBeneath();
        if (!r.paused) lower.setUseSequenceFadetime(false);
        const float seconds = lower.state.fadeUpTimes[1];
        d.run(30); // three quarters into the fade from step 1 to 2
        ASSERT_EQ(lower.state.currentStep, 1);
        if (r.paused) lower.cmdPause_Click();
        shell().state.currentPlayback = lowerNo;
        d.lookOver(overNo, 7, {200}, 0.5f);
        d.frame().fadeOutSequence(overNo);
        shell().state.currentPlayback = lowerNo;
        d.run(15); // the release ends
        ASSERT_FALSE(d.frame().playback(overNo) && d.frame().playback(overNo)->state.releasing());
        EXPECT_EQ(lower.state.fadeUpTimes[1], seconds);
        if (r.paused) lower.cmdPause_Click();
        d.largestMove = 0;
        d.run(60);
        EXPECT_LE(d.largestMove, chaseStep) << d.largestAt << ", tick " << d.largestTick;
    }
}

// A release paused over the chase: its channels stand where PAUSE found
// them while the chase beneath goes on, B/O off gives that look back, and
// PAUSE again lets the release go on from there to what the chase then
// writes. It went on from the look it started from, by the share of its
// time gone, toward where the chase had got to meanwhile: 35-45 levels in
// the first tick. Paused two ticks before its end, what is left of its time
// is lengthened as far as the chase moved away meanwhile: over the two
// ticks left it covered that way in two steps (up to 40 levels a tick).
TEST(ReleaseRoads, aPausedReleaseGoesOnFromWhereItStood) {
    struct Case {
        const char* road;
        int pausedAt; // ticks into its 40
        bool blackout;
    };
    const Case cases[] = {
        {"paused halfway, then PAUSE again", 20, false},
        {"paused halfway, B/O on and off while paused", 20, true},
        {"paused two ticks before its end, then PAUSE again", 38, false},
        {"paused two ticks before its end, B/O on and off while paused", 38, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Desk d;
        d.chaseBeneath();
        d.run(10);
        PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86}, 2.0f);
        shell().state.currentPlayback = overNo;
        d.frame().fadeOutSequence(overNo);
        d.run(c.pausedAt);
        ASSERT_TRUE(over.state.releasing());
        d.frame().setPause(overNo, false);
        const Levels stood = d.stage();
        d.run(30); // the chase moves on beneath
        for (size_t ch = 0; ch < 3; ++ch) EXPECT_EQ(d.stage()[ch], stood[ch]) << ch + 1;
        if (c.blackout) {
            d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); });
            d.run(5);
            d.snap([&] { d.frame().blackOutPlaybacks(overNo, false, false, false, false); });
            for (size_t ch = 0; ch < 3; ++ch) EXPECT_EQ(d.stage()[ch], stood[ch]) << "B/O off, channel " << ch + 1;
        }
        d.largestMove = 0;
        d.frame().setPause(overNo, false);
        d.run(80); // the rest of the release, its end and the chase after it
        EXPECT_FALSE(over.state.releasing());
        EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << ", tick " << d.largestTick;
    }
}

// STOP ends the fade the chase stood in: PAUSE then runs it again from the
// dark into step 1 over its start's time, however far that fade had gone.
// The counts kept from it ended the new fade on its first tick (0 -> 184 in
// one frame) once they passed the start's ticks, or short of its time.
TEST(ReleaseRoads, pauseAfterStopFadesTheChaseInFromTheDark) {
    for (const int stoppedAt : {5, 30}) {
        SCOPED_TRACE(stoppedAt);
        Desk d;
        PlaybackEngine& lower = d.chaseBeneath();
        lower.state.fadeUpTimes[0] = lower.state.fadeDownTimes[0] = 1.0f; // its start's time
        d.run(stoppedAt);
        d.snap([&] { d.frame().stopLoadedSequence(lowerNo); });
        d.run(10);
        EXPECT_EQ(d.stage(), Levels{}) << "STOP leaves it dark";
        d.largestMove = 0;
        d.frame().setPause(lowerNo, false);
        d.run(10);
        EXPECT_EQ(lower.state.currentStep, 0) << "still on its way into step 1";
        d.run(40);
        EXPECT_GE(lower.state.currentStep, 1);
        EXPECT_LE(d.largestMove, 250 / 20 + 1) << d.largestAt << ", tick " << d.largestTick;
    }
}

// REC + on a playback paused in its fade while a look over it holds its
// channels: it moves on to the next step and records nothing there, and once
// the look's release has ended PAUSE runs the new step's fade on from where
// the playback's levels stand. Faded from the step's own levels, a one-step
// look paused on its way from the dark (PAUSE after STOP) moved nothing and
// the step's end cut to its look (8 -> 250 in one frame); a chase paused
// between two steps ended its fade that far off the next step and cut to it.
TEST(ReleaseRoads, recPlusUnderAnotherLookFadesOnFromWhereTheLevelsStand) {
    for (const bool oneStep : {true, false}) {
        SCOPED_TRACE(oneStep ? "a one-step look paused on its way from the dark" : "a chase paused between steps");
        Desk d;
        PlaybackEngine* e = nullptr;
        if (oneStep) {
            e = &d.add(lowerNo);
            program(*e, lowerNo, 1);
            times(*e, 0, 1.5f, 1.5f);
            times(*e, 1, 1.5f, 1.5f);
            const Levels look{10, 250, 130, 0, 0, 0};
            for (int32_t ch = 1; ch <= 3; ++ch) {
                own(*e, ch, 1, look[size_t(ch - 1)]);
                e->state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
            }
            e->setTriggerType(1);
            e->blackOutMyControlledShutters(true, false, false, false);
            e->cmdGo_Click();
            d.run(10);
            d.snap([&] { d.frame().stopLoadedSequence(lowerNo); });
            d.run(2);
            d.frame().setPause(lowerNo, false); // runs it again from the dark
            d.run(1);
        } else {
            e = &d.chaseBeneath();
            d.run(20); // halfway from step 1 to step 2
        }
        d.frame().setPause(lowerNo, false);
        d.run(2);
        const int32_t step = e->state.currentStep;
        const Levels stood = d.stage();
        d.lookOver(overNo, 1, {220, 60, 90}, 1.0f);
        e->recordScene(true);
        ASSERT_EQ(e->state.currentStep, oneStep ? 1 : step + 1);
        EXPECT_NE(e->state.stepValues(2, e->state.currentStep), stood[1]) << "recorded nothing it does not hold";
        d.frame().fadeOutSequence(overNo);
        d.run(30); // the look's release back to where the playback stands, and its end
        for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(d.stage()[ch], stood[ch], 1) << ch + 1;
        d.largestMove = 0;
        d.frame().setPause(lowerNo, false);
        d.run(100);
        EXPECT_LE(d.largestMove, 255 / 20 + 1) << d.largestAt << ", tick " << d.largestTick;
        if (oneStep) {
            EXPECT_EQ(d.stage()[1], 250) << "its look is up";
        }
    }
}

// A chase stopped while a look over it holds some of its channels goes out
// on those too: when the look's release has ended and the pages claim the
// chase's channels back for its button (at some later release's end), they
// stay dark. The chase kept the levels it last had there, and the claim put
// them up in one frame (0 -> 156 on a stage left dark).
TEST(ReleaseRoads, aChaseStoppedUnderALookGivesBackDarkWhereTheLookHeldItsChannels) {
    Desk d;
    PlaybackEngine& lower = d.chaseBeneath();
    d.run(30);
    PlaybackEngine& over = d.lookOver(overNo, 1, {220, 60, 90}, 1.0f);
    d.run(10);
    d.snap([&] { d.frame().stopLoadedSequence(lowerNo); });
    d.run(2);
    EXPECT_EQ(d.stage(), (Levels{220, 60, 90, 0, 0, 0}));
    d.frame().fadeOutSequence(overNo);
    d.run(40); // its release over nothing, and its end
    ASSERT_FALSE(over.state.releasing());
    ASSERT_EQ(d.stage(), Levels{});
    for (int32_t ch = 1; ch <= 3; ++ch) EXPECT_EQ(lower.state.currentLevels[size_t(ch)], 0.0f) << ch;
    // The pages' claim for the chase's button, as at another release's end.
    lower.refreshPlaybackChannels();
    d.run(5);
    EXPECT_EQ(d.stage(), Levels{});
}

// A look without a release time blacked out over the chase, then let go:
// it goes at once, and the chase's look stands again on its channels, the
// chase's own. Its blackout held the channels dark to the release's end and
// nothing took them back: the chase stood dark under its button until a
// later refresh of the pages cut it in.
TEST(ReleaseRoads, aLookBlackedOutThenLetGoAtOnceGivesItsChannelsBackToTheChase) {
    Desk d;
    d.chaseBeneath();
    d.run(10);
    PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86, 131, 16, 0}, 0.0f);
    over.state.fadeFromCurrentScene = false; // no release time
    over.state.currentStep = 2;
    over.state.nextStep = 1;
    shell().state.currentPlayback = overNo;
    d.run(5);
    d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); });
    d.run(20);
    d.frame().fadeOutSequence(overNo);
    d.run(2);
    EXPECT_FALSE(over.state.releasing());
    const ChannelModel& m = shell().state;
    for (int32_t ch = 1; ch <= 6; ++ch) {
        EXPECT_EQ(m.channelOwner[size_t(ch)], lowerNo) << ch;
        EXPECT_GT(m.channelOutput[size_t(ch)], 0) << ch;
    }
    // And the chase goes on from there with its own fades.
    d.largestMove = 0;
    d.run(80);
    EXPECT_LE(d.largestMove, chaseStep) << d.largestAt << ", tick " << d.largestTick;
}

// A look played again over a chase the operator blacked out takes the
// chase's channels dark, as the stage shows them, and fades in from that
// dark over its own time: its own levels (where a go to step's crossfade
// had run on while the chase's B/O held those channels) stayed off stage,
// and following the grand blackout at its load put them up at once.
TEST(ReleaseRoads, aLookPlayedOverABlackedOutChaseFadesInFromTheDark) {
    Desk d;
    d.chaseBeneath();
    d.run(10);
    d.snap([&] { d.frame().blackOutPlaybacks(lowerNo, true, false, false, false); });
    d.run(5);
    ASSERT_EQ(Desk::stage(), Levels{});
    PlaybackEngine& top = d.add(topNo);
    program(top, topNo, 1);
    times(top, 1, 1.5f, 1.5f);
    const Levels look{10, 250, 130, 0, 0, 0};
    ChannelModel& m = shell().state;
    for (int32_t ch = 1; ch <= 3; ++ch) {
        own(top, ch, 1, look[size_t(ch - 1)]);
        top.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
        m.channelFades[size_t(ch)] = 1;
    }
    ASSERT_TRUE(m.channelBlackoutHold[2]) << "the chase's B/O holds the channels it took";
    // Its fade into step 1 stood part-way (a go to step run on under that B/O).
    top.state.currentStep = 0;
    top.state.nextStep = 1;
    top.state.useMotionfade = true;
    top.state.lightUp();
    top.state.fadeUpTicks = top.state.fadeDownTicks = 30;
    top.state.fadeUpCount = top.state.fadeDownCount = 7;
    top.state.fadeFromCurrentScene = true;
    top.state.fadeFromCurrentFadeUpTime = top.state.fadeFromCurrentFadeDownTime = 1.5f;
    sequenceFileIo::followGrandBlackout(top);
    EXPECT_EQ(Desk::stage(), Levels{}) << "the channels it took stand dark, as the chase's B/O left them";
    top.fadeFromCurrent(1, true, 0);
    d.largestMove = 0;
    d.run(40);
    EXPECT_LE(d.largestMove, releaseStep) << d.largestAt << ", tick " << d.largestTick;
    EXPECT_EQ(Desk::stage(), look);
}

// GO on a look of one step while it fades in from the stage (its button
// pressed a moment before), from the band (which first takes the main
// window's times into the current step) or from its window: the fade runs
// on over its own time. The band's GO froze it for the time its follow box
// held and then cut it up (83-150 levels in one frame), the window's GO cut
// it up at once (138). And the playback number does not keep what the band
// wrote: a look loaded into it later, after CLEAR ALL, starts its fade at
// once, where it stood still for that follow time (3 s), and a GO there cut
// it up too.
TEST(ReleaseRoads, goOnALookFadingInLetsItsFadeRunOn) {
    struct Road {
        const char* what;
        bool fromBand;
    };
    for (const Road r : {Road{"the band's GO", true}, Road{"its window's GO", false}}) {
        SCOPED_TRACE(r.what);
        Desk d;
        FakeMainWindow& main = fake<MainWindowService, FakeMainWindow>();
        main.boxesShown = true;
        for (const auto& [box, text] : {std::pair{0, "3"}, {1, "3"}, {2, "0"}, {3, "0"}, {4, "3"}, {5, "0"}})
            main.boxes[box] = QString::fromLatin1(text);
        auto pressLook = [&](const Levels& look) -> PlaybackEngine& {
            PlaybackEngine& top = *d.frame().playback(topNo);
            program(top, topNo, 1);
            times(top, 1, 3.0f, 3.0f);
            for (int32_t ch = 1; ch <= 6; ++ch) {
                own(top, ch, 1, look[size_t(ch - 1)]);
                top.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
            }
            top.setTriggerType(1);
            top.state.fadeFromCurrentScene = true;
            top.state.fadeFromCurrentFadeUpTime = top.state.fadeFromCurrentFadeDownTime = 3.0f;
            shell().state.currentPlayback = topNo;
            top.fadeFromCurrent(1, true, 0);
            return top;
        };
        d.add(topNo);
        PlaybackEngine& top = pressLook({200, 180, 160, 140, 120, 100});
        d.run(24);
        const Levels before = d.stage();
        ASSERT_GT(before[0], 40);
        ASSERT_LT(before[0], 120);
        if (r.fromBand) {
            d.frame().playLoadedSequence(topNo, false, false, false);
            d.frame().setChaseMode(topNo, 1, false);
        } else {
            top.cmdGo_Click();
        }
        d.run(2);
        EXPECT_GT(d.stage()[0], before[0]) << "its fade runs on";
        d.run(60);
        EXPECT_LE(d.largestMove, 200 / 60 + 2) << d.largestAt << " at tick " << d.largestTick;
        EXPECT_EQ(d.stage(), (Levels{200, 180, 160, 140, 120, 100}));

        // CLEAR ALL, and another look into the same playback number.
        d.frame().letGoOfPlaybacks(topNo, UnsavedSteps::keep);
        d.run(2);
        ASSERT_EQ(d.stage(), Levels{});
        pressLook({90, 90, 90, 90, 90, 90});
        d.largestMove = 0;
        d.run(3);
        EXPECT_GT(d.stage()[0], 0) << "its fade starts at once";
        d.run(70);
        EXPECT_LE(d.largestMove, 90 / 60 + 2) << d.largestAt << " at tick " << d.largestTick;
        EXPECT_EQ(d.stage()[0], 90);
    }
}

// Top pressed by its button: a look on channels 1-3 fading in from what
// stands on stage over a second.
namespace {
PlaybackEngine& pressTop(Desk& d) {
    PlaybackEngine& top = d.add(topNo);
    program(top, topNo, 1);
    for (int32_t ch = 1; ch <= 3; ++ch) {
        own(top, ch, 1, 30 + 60 * ch);
        top.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
    }
    top.setTriggerType(1);
    top.blackOutMyControlledShutters(true, false, false, false);
    top.state.fadeFromCurrentScene = true;
    top.state.fadeFromCurrentFadeUpTime = top.state.fadeFromCurrentFadeDownTime = 1.0f;
    top.fadeFromCurrent(1, true, 0);
    top.state.setRunning(true);
    return top;
}
} // namespace

// B/O is a mask over whatever the playback does: it runs on beneath it
// (plays, fades, is released, paused, ends), and B/O off shows exactly what
// the same road gives without the B/O, in every state. Each road is played
// twice on a fresh desk, with the B/O presses and without them, and from B/O
// off on the two stages must be the same on every tick. Released in the
// dark, the release started from the dark and came back near 0 (7, 7, 3
// where 160, 187, 88 stood without the B/O); released in the dark and
// paused, the whole look came back at full; blacked out during its release
// and paused, its levels of before the B/O came back, its progress in the
// dark lost; a look paused in its fade in whose channels the pages claimed
// again at another release's end came back a level off (its blackout
// applied twice lost the look it had saved). A look above a blacked-out one
// takes its level beneath the mask: Top pressed over the blacked-out chase
// faded in from the dark and kept going from there (40 67 94 where 90 155
// 158), and Over's release held over it kept the level it had followed
// down to (162 36 62 where 197 71 97).
TEST(ReleaseRoads, bOOffShowsWhatTheSameRoadGivesWithoutTheBlackout) {
    // blackout(n) toggles playback n's B/O (nothing on the road without it).
    using Road = std::function<void(Desk&, const std::function<void(int)>& blackout)>;
    struct Case {
        const char* what;
        Road road;
    };
    auto overLook = [](Desk& d) -> PlaybackEngine& { return d.lookOver(overNo, 1, {224, 50, 86}, 2.0f); };
    // Over pressed over the chase, its look up.
    auto overOverTheChase = [&](Desk& d) {
        d.chaseBeneath();
        d.run(10);
        overLook(d);
        d.run(5);
    };
    auto pause = [](Desk& d) { d.frame().setPause(overNo, false); };
    auto release = [](Desk& d) { d.frame().fadeOutSequence(overNo); };
    const Case cases[] = {
        {"a look pressed over a blacked-out chase",
         [&](Desk& d, const auto& bo) {
             d.chaseBeneath();
             d.run(10);
             bo(lowerNo);
             d.run(5);
             pressTop(d);
             d.run(8);
             bo(lowerNo);
             d.run(40);
         }},
        {"a release over a blacked-out chase, held",
         [&](Desk& d, const auto& bo) {
             overOverTheChase(d);
             release(d);
             d.run(5);
             bo(lowerNo);
             d.run(6);
             pause(d);
             d.run(10);
             bo(lowerNo);
             d.run(10);
             pause(d);
             d.run(60);
         }},
        {"released in the dark",
         [&](Desk& d, const auto& bo) {
             overOverTheChase(d);
             bo(overNo);
             release(d);
             d.run(15);
             bo(overNo);
             d.run(50);
         }},
        {"released in the dark, then paused",
         [&](Desk& d, const auto& bo) {
             overOverTheChase(d);
             bo(overNo);
             release(d);
             d.run(10);
             pause(d);
             d.run(20);
             bo(overNo);
             d.run(10);
             pause(d);
             d.run(60);
         }},
        {"blacked out during its release, then paused",
         [&](Desk& d, const auto& bo) {
             overOverTheChase(d);
             release(d);
             d.run(10);
             bo(overNo);
             d.run(10);
             pause(d);
             d.run(10);
             bo(overNo);
             d.run(10);
             pause(d);
             d.run(60);
         }},
        {"released in the dark past its end",
         [&](Desk& d, const auto& bo) {
             overOverTheChase(d);
             bo(overNo);
             release(d);
             d.run(60);
             bo(overNo);
             d.run(30);
         }},
        {"a chase running on in the dark",
         [&](Desk& d, const auto& bo) {
             d.chaseBeneath();
             d.run(10);
             bo(lowerNo);
             d.run(53);
             bo(lowerNo);
             d.run(30);
         }},
        {"a look paused in its fade in, its channels claimed again at another release's end",
         [&](Desk& d, const auto& bo) {
             fake<ShortcutsService, PagesReclaim>();
             PlaybackEngine& over = overLook(d);
             d.file(over, QStringLiteral("Over"));
             PlaybackEngine& top = d.add(topNo);
             program(top, topNo, 1);
             for (int32_t ch = 4; ch <= 6; ++ch) {
                 own(top, ch, 1, 40 * ch);
                 top.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
             }
             d.file(top, QStringLiteral("Top"));
             top.setTriggerType(1);
             top.blackOutMyControlledShutters(true, false, false, false);
             top.state.fadeFromCurrentScene = true;
             top.state.fadeFromCurrentFadeUpTime = top.state.fadeFromCurrentFadeDownTime = 3.0f;
             top.fadeFromCurrent(1, true, 0);
             d.run(5);
             d.frame().setPause(topNo, false);
             d.run(2);
             bo(topNo);
             d.frame().fadeOutSequence(overNo);
             d.run(50); // Over's release ends, and the pages claim Top's channels again
             bo(topNo);
             d.run(10);
             d.frame().setPause(topNo, false);
             d.run(70);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each road's stage on every tick, and whether a B/O held it then.
        auto play = [&](bool withBlackout, std::vector<bool>* dark) {
            Desk d;
            std::vector<Levels> stages;
            std::set<int> blackedOut;
            auto blackout = [&](int n) {
                if (!withBlackout) return;
                const bool on = !blackedOut.count(n);
                d.frame().blackOutPlaybacks(n, on, false, false, false);
                if (on) blackedOut.insert(n);
                else blackedOut.erase(n);
            };
            d.onTick = [&] {
                stages.push_back(Desk::stage());
                if (dark) dark->push_back(!blackedOut.empty());
            };
            c.road(d, blackout);
            return stages;
        };
        std::vector<bool> dark;
        const std::vector<Levels> plain = play(false, nullptr), masked = play(true, &dark);
        ASSERT_EQ(plain.size(), masked.size());
        int compared = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (dark[i]) continue;
            ++compared;
            EXPECT_EQ(masked[i], plain[i]) << "tick " << i + 1;
            if (masked[i] != plain[i]) break; // the first tick it differs on tells
        }
        EXPECT_GT(compared, 20) << "ticks compared";
    }
}

// A paused look moves only when the operator acts on it: a chase paused
// (mid-fade, at a step's end, with its dimmer moved while paused) stands
// where it was written while a look over part of it is released, at that
// release's end (its channels handed back, the pages claiming every pressed
// button's channels again) and after it, until PAUSE runs it again.
TEST(ReleaseRoads, aPausedLookStandsStillWhenAnotherLooksReleaseEnds) {
    struct Case {
        const char* what;
        int pausedAt;   // ticks after GO
        int dimmer;     // moved while paused (100: not moved)
    };
    const Case cases[] = {
        {"paused mid-fade", 53, 100},
        {"paused as a fade ends", 40, 100},
        {"paused mid-fade, its dimmer moved while paused", 53, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        fake<ShortcutsService, PagesReclaim>();
        PlaybackEngine& lower = d.chaseBeneath();
        d.file(lower, QStringLiteral("Lower"));
        d.run(c.pausedAt);
        d.frame().setPause(lowerNo, false);
        if (c.dimmer != 100) d.frame().setDimmerValue(c.dimmer, lowerNo);
        d.run(1);
        const Levels paused = d.stage();
        PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86}, 1.0f);
        d.file(over, QStringLiteral("Over"));
        d.run(5);
        d.frame().fadeOutSequence(overNo);
        d.run(40); // Over's release, its end and the pages' claim
        ASSERT_FALSE(over.state.releasing());
        EXPECT_EQ(d.stage(), paused) << "the paused chase stands as it was written";
        d.run(20);
        EXPECT_EQ(d.stage(), paused);
        d.largestMove = 0;
        d.frame().setPause(lowerNo, false);
        d.run(40);
        EXPECT_LE(d.largestMove, chaseStep + (c.dimmer != 100 ? 255 / 4 : 0)) << d.largestAt << ", tick " << d.largestTick;
    }
}

// STOP on a look stacked over another: the stopped look keeps its channels,
// dark, and a look beneath it left standing nowhere on stage (each of its
// channels dark under the stopped look) goes with it, stopped on its step,
// whatever it was doing: it no longer plays on stage, so its button reads
// off, where it read on over a dark look. A look that still holds some of
// its channels plays on there. So does a look beneath one its window's
// Hide Playback Control stops and lets go of (its channels nobody's, dark). Then GO on the stopped look lights its
// channels again; or PAUSE on the look that went runs it again, fading in
// from the dark over its step's own time on its channels, which the look
// stopped over them held dark, and GO on that one then lights it where it
// stands alone.
TEST(ReleaseRoads, aLookStoppedOverAnotherTakesTheLookItHidesWithIt) {
    enum class Beneath { playing, fadingIn, paused, blackedOut, partly };
    const struct {
        const char* what;
        Beneath beneath;
        bool hidden; // the look over it stopped by its window's Hide Playback Control
    } roads[] = {{"playing", Beneath::playing, false},
                 {"fading in", Beneath::fadingIn, false},
                 {"paused", Beneath::paused, false},
                 {"blacked out", Beneath::blackedOut, false},
                 {"holding channels of its own beside the look stopped", Beneath::partly, false},
                 {"playing, the look over it hidden by its window", Beneath::playing, true}};
    for (const auto& r : roads) {
        for (const bool goFirst : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (goFirst ? ", then GO on the look stopped" : ", then PAUSE on the look beneath"));
            Desk d;
            const bool partly = r.beneath == Beneath::partly;
            // The look beneath on channels 4-6 (1-6 where it holds some of
            // its own), the look over it on 1-6 (1-3).
            PlaybackEngine& beneath = partly ? d.lookOver(overNo, 1, {90, 90, 90, 150, 150, 150}, 2.0f)
                                             : d.lookOver(overNo, 4, {150, 150, 150}, 2.0f);
            times(beneath, 1, 2.0f, 2.0f);
            if (r.beneath == Beneath::fadingIn) {
                beneath.fadeFromCurrent(1, true, 0);
                d.run(8);
            } else {
                d.run(5);
            }
            if (r.beneath == Beneath::paused) d.frame().setPause(overNo, false);
            if (r.beneath == Beneath::blackedOut)
                d.snap([&] { d.frame().blackOutPlaybacks(overNo, true, false, false, false); });
            d.run(2);
            PlaybackEngine& over = d.lookOver(topNo, 1, std::vector<int32_t>(partly ? 3 : 6, 200), 1.0f);
            d.run(10);
            shell().state.currentPlayback = topNo;
            d.snap([&] { r.hidden ? over.clkClosePlaybackControl_Click() : d.frame().stopLoadedSequence(topNo); });
            d.run(2);
            EXPECT_TRUE(over.state.stopped());
            for (int32_t ch = 1; ch <= (partly ? 3 : 6); ++ch)
                EXPECT_EQ(shell().state.channelOwner[size_t(ch)], r.hidden ? 0 : topNo) << "the stopped look keeps channel " << ch;
            if (partly) {
                EXPECT_TRUE(beneath.playsOnStage()) << "it stands on channels of its own";
                EXPECT_EQ(Desk::stage(), (Levels{0, 0, 0, 150, 150, 150}));
                continue;
            }
            EXPECT_EQ(Desk::stage(), Levels{});
            EXPECT_FALSE(beneath.playsOnStage()) << "nothing of it stands on stage";
            EXPECT_TRUE(beneath.state.stopped());
            EXPECT_EQ(beneath.state.currentStep, 1) << "it stands on its step";
            d.run(40);
            EXPECT_EQ(Desk::stage(), Levels{}) << "nothing lights in the dark";
            if (r.beneath == Beneath::blackedOut)
                d.snap([&] { d.frame().blackOutPlaybacks(overNo, false, false, false, false); });
            d.run(2);
            EXPECT_EQ(Desk::stage(), Levels{}) << "B/O off on it gives back dark";
            if (goFirst) {
                if (r.hidden) continue;
                d.snap([&] { d.frame().playLoadedSequence(topNo, false, false, false); });
                d.run(40);
                EXPECT_EQ(Desk::stage(), (Levels{200, 200, 200, 200, 200, 200})) << "GO lights the look stopped";
                EXPECT_TRUE(beneath.state.stopped()) << "the look that went stays gone";
                continue;
            }
            d.largestMove = 0;
            d.frame().setPause(overNo, false);
            d.run(60);
            EXPECT_LE(d.largestMove, 255 / 40 + 1)
                << "it fades in from the dark over its 2 s: " << d.largestAt << ", tick " << d.largestTick;
            EXPECT_EQ(Desk::stage(), (Levels{0, 0, 0, 150, 150, 150}));
            EXPECT_TRUE(beneath.playsOnStage());
            if (r.hidden) continue; // the look hidden let go of its channels
            d.snap([&] { d.frame().playLoadedSequence(topNo, false, false, false); });
            d.run(40);
            EXPECT_EQ(Desk::stage(), (Levels{200, 200, 200, 150, 150, 150}))
                << "the look stopped lights where no look on stage holds its channels";
        }
    }
}

// A B/O held while the stage around it changes: its list of the channels it
// darkened names each once, however often the pages claim its channels again
// (at every release's end and press) or a release over it hands them back,
// so neither its memory nor the work of every tick grows with the time the
// B/O stands. Each pass added every channel again: 3 after the B/O, 303
// after a hundred re-claims.
TEST(ReleaseRoads, aBlackoutHeldThroughManyReclaimsListsEachChannelOnce) {
    Desk d;
    fake<ShortcutsService, PagesReclaim>();
    PlaybackEngine& lower = d.chaseBeneath();
    d.file(lower, QStringLiteral("Lower"));
    d.run(5);
    d.frame().blackOutPlaybacks(lowerNo, true, false, false, false);
    const std::vector<int32_t> listed = lower.state.darkenedChannels;
    ASSERT_FALSE(listed.empty());
    PlaybackEngine& over = d.lookOver(overNo, 1, {224, 50, 86}, 0.5f);
    d.file(over, QStringLiteral("Over"));
    d.run(5);
    d.frame().fadeOutSequence(overNo);
    d.run(20); // its release ends: Lower takes channels 1-3 back, dark, and the pages claim them again
    ASSERT_EQ(shell().state.channelOwner[1], lowerNo);
    for (int i = 0; i < 100; ++i) lower.refreshPlaybackChannels();
    d.run(2);
    EXPECT_EQ(lower.state.darkenedChannels, listed);
    EXPECT_EQ(Desk::stage(), Levels{}) << "the B/O holds";
}

// PAUSE after STOP runs a look again from the dark into its step over the
// step's time, whatever its slot before the first step holds: a look
// recorded by REC + from no step (the programmer's levels on a new
// playback) holds its levels there too, and the fade from those levels
// moved nothing over the step's time and then landed the step in one frame
// (0 -> 255).
TEST(ReleaseRoads, pauseAfterStopFadesALookRecordedFromNoStepInFromTheDark) {
    Desk d;
    PlaybackEngine& e = d.add(lowerNo);
    program(e, lowerNo, 1);
    for (int32_t ch = 2; ch <= 5; ++ch) {
        own(e, ch, 0, 255);
        own(e, ch, 1, 255);
        e.state.sequenceChannels[size_t(ch)] = PlaybackState::claimedChannel;
    }
    times(e, 0, 1.0f, 1.0f);
    times(e, 1, 1.0f, 1.0f);
    shell().state.currentPlayback = lowerNo;
    e.state.currentStep = 1;
    e.calculateStepFadeValues();
    e.state.setRunning(false);
    e.state.lightUp();
    for (int32_t ch = 2; ch <= 5; ++ch) {
        e.state.currentLevels[size_t(ch)] = 255;
        shell().state.channelOutput[size_t(ch)] = 255;
    }
    d.run(5);
    d.snap([&] { d.frame().stopLoadedSequence(lowerNo); });
    d.run(10);
    ASSERT_EQ(Desk::stage(), Levels{}) << "STOP leaves it dark";
    d.largestMove = 0;
    d.frame().setPause(lowerNo, false);
    d.run(40);
    EXPECT_LE(d.largestMove, 255 / 20 + 1) << d.largestAt << ", tick " << d.largestTick;
    EXPECT_EQ(Desk::stage(), (Levels{0, 255, 255, 255, 255, 0}));
}

// A look paused in its fade from the dark of a blacked-out chase, the chase
// then cleared or its window closed: its blackout goes with it, so the look
// above shows what it holds, as it would have without the B/O. Left over
// the gone mask it stood at the dark it was fading from (36 60 83 against
// 90 156 153), with the entries left for the next playback under that
// number.
TEST(ReleaseRoads, aLookPausedOverABlackoutThatGoesWithoutBOOffShowsWhatItHolds) {
    using LetGo = PlaybackFrame::LetGo;
    auto play = [](bool withBlackout, LetGo how, size_t& entriesLeft) {
        Desk d;
        d.chaseBeneath();
        d.run(10);
        if (withBlackout) d.frame().blackOutPlaybacks(lowerNo, true, false, false, false);
        d.run(5);
        PlaybackEngine& top = pressTop(d);
        d.run(8);
        d.frame().setPause(topNo, false);
        d.run(2);
        d.frame().letGoOfPlaybacks(lowerNo, UnsavedSteps::keep, how);
        d.run(5);
        entriesLeft = top.state.overMasks.size();
        const Levels s = Desk::stage();
        return Levels{s[0], s[1], s[2]};
    };
    for (const auto& [how, name] : {std::pair{LetGo::clear, "cleared"}, std::pair{LetGo::unload, "its window closed"}}) {
        size_t plainLeft = 0, maskedLeft = 0;
        const Levels plain = play(false, how, plainLeft);
        const Levels masked = play(true, how, maskedLeft);
        EXPECT_EQ(masked, plain) << "the chase " << name;
        EXPECT_EQ(maskedLeft, 0u) << "the chase " << name;
    }
}

// A look fading over a blacked-out chase, its own B/O pressed in that fade
// and undone once it is paused (mid-fade, or after its fade ended): B/O off
// shows where the fade stands then, as the same road without that B/O. It
// showed the level the wire held when its B/O came (the fade had run on
// beneath it), and kept it while paused.
TEST(ReleaseRoads, bOOffOnALookFadingOverABlackoutShowsWhereItsFadeStandsThen) {
    auto play = [](bool ownBlackout, int ranOn) {
        Desk d;
        d.chaseBeneath();
        d.run(10);
        d.frame().blackOutPlaybacks(lowerNo, true, false, false, false);
        d.run(5);
        pressTop(d); // a fade of 1 s, 20 ticks
        d.run(3);
        if (ownBlackout) d.frame().blackOutPlaybacks(topNo, true, false, false, false);
        d.run(ranOn);
        d.frame().setPause(topNo, false);
        d.run(2);
        if (ownBlackout) d.frame().blackOutPlaybacks(topNo, false, false, false, false);
        d.run(3);
        const Levels s = Desk::stage();
        return Levels{s[0], s[1], s[2]};
    };
    for (const int ranOn : {6, 30}) EXPECT_EQ(play(true, ranOn), play(false, ranOn)) << ranOn << " ticks under its B/O";
}
