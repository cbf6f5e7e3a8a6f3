// The sequence wizard's steps over fake playbacks, palette and layout: which
// playback it takes, what each step shows and opens, Back and Retry, the
// lights-on pass over real profile ranges, the fade slider, the media
// command and the fade-scenes switch.

#include "shortcuts/sequenceWizard.h"

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// The default arguments let a test write a playback in braces. A number alone, as in {1}, is an
// unused playback with no steps, not running and with no sequence, while {2, 3} is playback 2
// holding three unsaved steps.
struct Window {
    Window(int32_t n = 0, int32_t s = 0, bool r = false, const char* file = "")
        : number(n), steps(s), running(r), sequence(QString::fromUtf8(file)) {}
    int32_t number;
    int32_t steps;
    bool running;
    QString sequence;
};

// Windows are both the input of a test and the state the calls change, so a clear or a recording
// shows in the next getMaxSteps. The vectors beside them keep the calls in order, and a test can
// therefore count repeats as well as results.
class Playbacks final : public PlaybackService {
public:
    std::vector<Window> windows;
    std::vector<int32_t> added, cleared, recorded;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> adjusted; // playback, channel, value
    std::vector<std::pair<int32_t, int32_t>> fadeSlider;         // playback, value
    std::vector<std::tuple<int32_t, QString, int32_t>> commands; // playback, command, step
    std::map<int32_t, bool> motionFade;

    // The pointer goes into the vector, so it holds only until a window is added or the list is
    // replaced. An unknown number gives null, which the callers below check before they use it.
    Window* find(int32_t n) {
        for (Window& w : windows)
            if (w.number == n) return &w;
        return nullptr;
    }
    // Borrows the search above for the const getters; nothing is changed through the cast.
    const Window* find(int32_t n) const { return const_cast<Playbacks*>(this)->find(n); }

    int32_t DocumentCount() const override { return int32_t(windows.size()); }
    // Positions count from 1 and are not playback numbers: with windows 1 and 3, position 2
    // answers 3. A position outside the list answers 0.
    int32_t playbackNumberAtPosition(int32_t i) const override {
        return i >= 1 && i <= DocumentCount() ? windows[size_t(i - 1)].number : 0;
    }
    // This getter and the two after it answer an unknown playback as an empty one: not running, no
    // steps, no sequence.
    bool getChaserFlag(int32_t n) const override { return find(n) && find(n)->running; }
    int32_t getMaxSteps(int32_t n) const override { return find(n) ? find(n)->steps : 0; }
    QString getCurrentSequence(int32_t n, int32_t& home) const override {
        home = n;
        return find(n) ? find(n)->sequence : QString();
    }
    // The new window gets exactly the number asked for, so the number in added is the one the
    // wizard chose itself.
    void clkAddPlaybackControl(int32_t force, bool, bool, bool) override {
        added.push_back(force);
        windows.push_back({force});
    }
    // Resets the window to an unused one under the same number and reports success, so the wizard
    // can go on. The number is noted even when no such window exists.
    bool letGoOfPlaybacks(int32_t n, UnsavedSteps) override {
        cleared.push_back(n);
        if (Window* w = find(n)) *w = {n};
        return true;
    }
    // A recording adds one step, so a playback that was empty counts as holding something from
    // then on.
    void pressRecord(int32_t n, bool) override {
        recorded.push_back(n);
        if (Window* w = find(n)) ++w->steps;
    }
    void setMaxStepsValue(int32_t n, int32_t steps) override {
        if (Window* w = find(n)) w->steps = steps;
    }
    void adjustPlayBackValuesInRealTime(int32_t pb, int32_t ch, int32_t v) override { adjusted.emplace_back(pb, ch, v); }
    void setFadeTimeSliderValue(int32_t pb, int32_t v) override { fadeSlider.emplace_back(pb, v); }
    void setSceneStringLong(int32_t pb, const QString& s, int32_t step) override { commands.emplace_back(pb, s, step); }
    void setUseMotionfade(int32_t pb, bool on) override { motionFade[pb] = on; }
    int32_t reportPlayBackPriority(int32_t n) const override { return n > 0 ? 5 : 0; }
};

// The clicked pages pile up under their names and the list is not emptied between steps. Its last
// entry is therefore the page opened most recently, perhaps by an earlier step.
class Palette final : public PresetsService {
public:
    QStringList pages;
    void cmdColor_Click() override { pages << "Color"; }
    void cmdGroups_Click() override { pages << "Groups"; }
    void cmdGobo_Click() override { pages << "Gobo"; }
    void cmdMovements_Click() override { pages << "M FX"; }
    void cmdRGB_Click() override { pages << "RGB FX"; }
    void cmdUser_Click() override { pages << "Faders"; }
};

class Layout final : public PatchService {
public:
    std::set<int32_t> selected;
    bool isSelected(int32_t f) override { return selected.count(f) > 0; }
};

// Stands in for the save dialog: it only notes which playback the dialog was asked for, so the
// wizard's hand-over can be checked without a window.
class Pages final : public ShortcutsService {
public:
    std::vector<int32_t> propertiesFor;
    int flashes = 0;
    void showSequenceProperties(int32_t n) override { propertiesFor.push_back(n); }
    void setFlashButton() override { ++flashes; }
};

class TopBar final : public MastersService {
public:
    int programmingMode = 0;
    void cmdProgramingMode_Click() override { ++programmingMode; }
};

class Beats final : public AudioService {
public:
    int stops = 0;
    void stopBeatEmulation() override { ++stops; }
};

// Keeps only the latest state, which is enough to see the hold begin with the mouse press and end
// with its release.
class Band final : public ConsoleService {
public:
    bool held = false;
    void setMouseDownOnFade(bool on) override { held = on; }
};

// One row of a channel's range table: the label the lights-on pass looks for and the level at
// which that range begins.
struct Range {
    const char* label;
    int from;
};
struct Channel {
    const char* type;
    std::vector<Range> ranges;
};

// The shell comes first because the members after it are built from it. provide takes over each
// fake and hands back a reference for the test to read. The wizard is declared after the fakes,
// and its window callbacks only count, so it outlives its own close and can still be examined.
struct WizardDesk {
    TestShell ts;
    ChannelModel& m = ts.get().state;
    Playbacks& playbacks = ts.get().provide<PlaybackService>(std::make_unique<Playbacks>());
    Palette& palette = ts.get().provide<PresetsService>(std::make_unique<Palette>());
    Layout& layout = ts.get().provide<PatchService>(std::make_unique<Layout>());
    Pages& pages = ts.get().provide<ShortcutsService>(std::make_unique<Pages>());
    TopBar& top = ts.get().provide<MastersService>(std::make_unique<TopBar>());
    Beats& beats = ts.get().provide<AudioService>(std::make_unique<Beats>());
    Band& band = ts.get().provide<ConsoleService>(std::make_unique<Band>());
    SequenceWizard w;
    int closes = 0, raises = 0;

    // The model gets its 512 channels and one unused playback before the form loads. formLoad
    // comes last because it already calls the services and may use the callbacks.
    WizardDesk() {
        m.resize(512);
        m.currentPlayback = 1;
        playbacks.windows = {{1}};
        w.closeWindow = [this] { ++closes; };
        w.bringToTop = [this] { ++raises; };
        w.formLoad();
    }

    // Profile slot `slot` with the channels' types and ranges; flags set as the profile editor sets them.
    ClsFixture& profile(int slot, const std::vector<Channel>& channels) {
        // Channels and rows count from 1 here, and the ranges of channel c are stored in column c
        // + 1. The ranges of channel 1 thus stand in column 2, and a reader of the table has to
        // apply the same shift.
        ClsFixture& p = m.lightClass(slot);
        p.taken = true;
        p.ChannelsUsed = int16_t(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) {
            const int c = int(i) + 1;
            p.setChannel_prop(c, QString::fromUtf8(channels[i].type));
            // Without this the shifted column of the highest channel would lie past the end of the
            // table.
            if (c + 1 > ClsFixture::maxChannels) continue; // the last channel has no ranges
            for (size_t r = 0; r < channels[i].ranges.size(); ++r) {
                p.setProperties(int(r) + 1, c + 1, QString::fromUtf8(channels[i].ranges[r].label));
                p.setFrom(int(r) + 1, c + 1, int16_t(channels[i].ranges[r].from));
            }
        }
        // The count only grows, so slots can be filled in any order without hiding a higher one.
        m.lightClassCount = std::max(m.lightClassCount, slot);
        return p;
    }
    // Fixture f at start on profile slot, its role channels found by type.
    void patch(int f, int start, int slot) {
        // The profile has to be filled before the fixture is patched, since the role channels are
        // worked out from its types here and do not follow later changes.
        const ClsFixture& p = m.lightClass(slot);
        m.fixtureCount = std::max(m.fixtureCount, f);
        m.fixtureStartChannel[size_t(f)] = int16_t(start);
        m.fixtureLightClass[size_t(f)] = int16_t(slot);
        for (int c = 1; c <= p.ChannelsUsed; ++c) {
            const QString type = p.Channel_prop(c);
            // The first channel sits on the start address itself: a fixture at 10 with shutter and
            // dimmer gets 10 and 11.
            const int ch = start + c - 1;
            if (type == "shutter") m.fixtureShutterChannel[size_t(f)] = ch;
            if (type == "dimmer") m.fixtureDimmerChannel[size_t(f)] = int16_t(ch);
            if (type == "pan") m.fixturePanChannel[size_t(f)] = int16_t(ch);
            if (type == "tilt") m.fixtureTiltChannel[size_t(f)] = int16_t(ch);
        }
    }
    int out(int ch) const { return m.channelOutput[size_t(ch)]; }
    int owner(int ch) const { return m.channelOwner[size_t(ch)]; }
};

TEST(SequenceWizard, aFreshWizardWalksItsStepsOnAPlaybackOfItsOwnAndHandsItToTheSaveDialog) {
    WizardDesk d;
    SequenceWizard& w = d.w;
    // Loading: programming mode, beats no longer emulated, the welcome text.
    EXPECT_EQ(d.top.programmingMode, 1);
    EXPECT_EQ(d.beats.stops, 1);
    EXPECT_EQ(w.wizardStep, 0);
    EXPECT_TRUE(w.instructions.startsWith("Welcome to the Sequence Wizard."));
    EXPECT_TRUE(w.instructions.endsWith("sequence." + QString(63, ' ') + "Press The NEXT Button to Start."));
    EXPECT_EQ(w.nextCaption, "Next");
    EXPECT_EQ(w.backCaption, "Back");
    w.cmdBack_Click();
    EXPECT_EQ(w.wizardStep, 0);
    EXPECT_TRUE(d.palette.pages.isEmpty());

    // Step 1 passes on to 2: playback 1 is free, taken, made current, cleared.
    d.m.currentPlayback = 4;
    w.cmdNext_Click();
    EXPECT_EQ(w.wizardStep, 2);
    // The current playback was set to 4, which has no window, so the 1 here can only come from the
    // wizard's own choice.
    EXPECT_EQ(d.m.currentPlayback, 1);
    // One clear comes from taking the playback in step 1, the other from step 2, which clears it
    // again on entry.
    EXPECT_EQ(d.playbacks.cleared, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(w.instructions, SequenceWizard::groupText);

    // Each row is one press of Next continuing from the row before, so the rows must stay in step
    // order.
    const struct {
        int step;
        const QString& text;
        const char* page;
        bool fadeControls;
    } steps[] = {{3, SequenceWizard::lightsText, "Faders", false}, {4, SequenceWizard::colourText, "Color", false},
                 {5, SequenceWizard::goboText, "Gobo", false},     {6, SequenceWizard::fadeText, "Faders", true}};
    for (const auto& s : steps) {
        w.cmdNext_Click();
        EXPECT_EQ(w.wizardStep, s.step);
        EXPECT_EQ(w.instructions, s.text) << s.step;
        EXPECT_EQ(d.palette.pages.last(), s.page) << s.step;
        EXPECT_EQ(w.fadeTimeControlsVisible, s.fadeControls) << s.step;
    }
    // Entering the fade step gives the playback the slider's 1000; the labels wait for a drag.
    EXPECT_EQ(d.playbacks.fadeSlider, (std::vector<std::pair<int32_t, int32_t>>{{1, 1000}}));
    // These are the texts from loading. Dragged to the same 1000, the slider would show 0.60
    // Seconds and 100BPM.
    EXPECT_EQ(w.fadeTimeText, "1:00 Seconds");
    EXPECT_EQ(w.bpmText, "120 BPM");

    // Nothing selected: no shape, no RGB; the live look becomes step 1 and the fade text stays.
    w.cmdNext_Click();
    EXPECT_EQ(w.wizardStep, 7);
    EXPECT_FALSE(w.fadeTimeControlsVisible);
    EXPECT_EQ(w.instructions, SequenceWizard::fadeText);
    // The fake adds a step for this recording, so playback 1 enters the preview with one step.
    EXPECT_EQ(d.playbacks.recorded, std::vector<int32_t>{1});

    // The preview: no second recording, Save and Retry, the extra buttons.
    w.cmdNext_Click();
    EXPECT_EQ(w.wizardStep, 8);
    EXPECT_EQ(d.playbacks.recorded, std::vector<int32_t>{1});
    EXPECT_EQ(w.instructions, SequenceWizard::playingText);
    EXPECT_EQ(w.nextCaption, "Save");
    EXPECT_EQ(w.backCaption, "Retry");
    EXPECT_TRUE(w.addMediaVisible && w.fadeScenesVisible && w.fadeTimeControlsVisible);

    // Save: the dialog for the wizard's playback, the new button flashes, the window goes.
    w.cmdNext_Click();
    EXPECT_EQ(d.pages.propertiesFor, std::vector<int32_t>{1});
    EXPECT_EQ(d.pages.flashes, 1);
    // The close callback only counts, which is why the wizard's state can still be read below.
    EXPECT_EQ(d.closes, 1);
    EXPECT_EQ(w.wizardStep, 1);
    EXPECT_FALSE(w.fadeTimeControlsVisible);
}

// The jump to 9 passes over step 8, where the caption turns to Save. Step 9 therefore opens no
// dialog and closes nothing, and the next press merely counts on to 10.
TEST(SequenceWizard, theSaveStepRunsOnlyFromSaveAndStepsBeyondItDoNothing) {
    WizardDesk d;
    d.w.recieveStateChange(9); // Next still reads "Next"
    d.w.cmdNext_Click();       // 10
    EXPECT_TRUE(d.pages.propertiesFor.empty());
    EXPECT_EQ(d.closes, 0);
    EXPECT_EQ(d.w.wizardStep, 10);
}

TEST(SequenceWizard, theMovementStepFollowsWhatTheSelectionCanDo) {
    const struct {
        std::set<int32_t> selected;
        const QString& text;
        const char* page; // none: the live look is recorded instead
        int recorded;
    } cases[] = {
        {{1}, SequenceWizard::shapeText, "M FX", 0},
        {{2}, SequenceWizard::rgbText, "RGB FX", 0},
        {{1, 2}, SequenceWizard::shapeText, "M FX", 0}, // pan and tilt win over RGB
        {{3}, SequenceWizard::fadeText, nullptr, 1},
    };
    // The three fixtures cover the cases: 1 has pan and tilt on channels 1 and 2, 2 has RGB on 3
    // to 5, and 3 has only a dimmer on 6. The desk is built anew for each selection, so no
    // recording carries over.
    for (const auto& c : cases) {
        WizardDesk d;
        // The pan and RGB marks are set by hand because profile() writes only types and ranges.
        d.profile(1, {{"pan", {}}, {"tilt", {}}}).setPanChannel(1);
        d.profile(2, {{"red", {}}, {"green", {}}, {"blue", {}}}).setRgbFixture(true);
        d.profile(3, {{"dimmer", {}}});
        d.patch(1, 1, 1);
        d.patch(2, 3, 2);
        d.patch(3, 6, 3);
        d.layout.selected = c.selected;
        // Entering step 6 directly opens the Faders page, and that is the page still last in the
        // list when the movement step opens none.
        d.w.recieveStateChange(6);
        d.w.cmdNext_Click();
        EXPECT_EQ(d.w.instructions, c.text);
        EXPECT_EQ(d.palette.pages.last(), c.page ? c.page : "Faders");
        EXPECT_EQ(int(d.playbacks.recorded.size()), c.recorded);
    }
}

TEST(SequenceWizard, backGoesDownAStepExceptIntoTheGroupAndRetryStartsOverOnATakenPlayback) {
    const struct {
        int from;
        int to;
        int takes; // playbacks taken again (each clears once more before step 2's clear)
    } cases[] = {{2, 2, 1}, {3, 2, 1}, {4, 2, 0}, {5, 4, 0}, {6, 5, 0}, {7, 6, 0}};
    // Step 1 is run first so that a playback is taken before the jump to the step under test. The
    // clears are counted only from that point, leaving out those of the preparation.
    for (const auto& c : cases) {
        WizardDesk d;
        d.w.recieveStateChange(1);
        d.w.recieveStateChange(c.from);
        const size_t clears = d.playbacks.cleared.size();
        d.w.cmdBack_Click();
        EXPECT_EQ(d.w.wizardStep, c.to) << c.from;
        // Landing on step 2 costs its own clear plus one for each playback taken. Back from 3
        // gives 1 + 1 = 2, back from 4 gives 1 + 0 = 1, and back from 5 lands on 4 and clears
        // nothing.
        const size_t expected = clears + (c.to == 2 ? 1 + size_t(c.takes) : 0);
        EXPECT_EQ(d.playbacks.cleared.size(), expected) << c.from;
    }

    WizardDesk d;
    d.w.recieveStateChange(1);
    d.w.recieveStateChange(8);
    d.w.addMediaFile(QString());
    // Step 8 has to have turned the caption first: the checks below describe Retry, not a plain
    // step back from 8.
    ASSERT_EQ(d.w.backCaption, "Retry");
    const size_t clears = d.playbacks.cleared.size();
    d.w.cmdBack_Click();
    // Steps 1 and 2 ran twice: two takes, each with step 2's clear.
    EXPECT_EQ(d.playbacks.cleared.size(), clears + 4);
    EXPECT_EQ(d.w.wizardStep, 2);
    EXPECT_EQ(d.w.instructions, SequenceWizard::groupText);
    EXPECT_EQ(d.palette.pages.last(), "Groups");
    EXPECT_EQ(d.w.nextCaption, "Next");
    EXPECT_EQ(d.w.backCaption, "Back");
    // This counts from the building of the desk, so neither loading nor the steps before Retry
    // raised the window.
    EXPECT_EQ(d.raises, 1);
    EXPECT_FALSE(d.w.addMediaVisible || d.w.fadeScenesVisible || d.w.fadeTimeControlsVisible ||
                 d.w.mediaLabelVisible);
}

// A playback counts as used for any one of three reasons: it has steps, it runs, or it holds a
// sequence. The second row tests the last two singly, with a sequence of no steps in playback 1
// and a bare running flag on 2, so a third playback is added.
TEST(SequenceWizard, aPlaybackThatHoldsOrRunsASequenceIsNeverTakenNorCleared) {
    const struct {
        std::vector<Window> windows;
        int32_t taken;
        std::vector<int32_t> added;
    } cases[] = {
        // A button's sequence running in a hidden playback, one being programmed, then a free one.
        {{{1, 4, true, "Show\\Main\\A.YSQ"}, {2, 3}, {3}}, 3, {}},
        {{{1, 0, false, "Show\\Main\\B.YSQ"}, {2, 0, true}}, 3, {3}},
        // Numbers and window positions part after an unload: the new one takes a number of its own.
        {{{1, 2}, {3, 1}}, 4, {4}},
        {{}, 1, {1}},
    };
    for (const auto& c : cases) {
        WizardDesk d;
        // The list is replaced after the form has loaded, so only the call below sees these
        // windows.
        d.playbacks.windows = c.windows;
        EXPECT_EQ(SequenceWizard::takeFreePlayback(), c.taken);
        EXPECT_EQ(d.m.currentPlayback, c.taken);
        EXPECT_EQ(d.playbacks.added, c.added);
        // The whole list is compared: a single clear, on the taken playback, proves that no other
        // one was touched and that loading cleared nothing.
        EXPECT_EQ(d.playbacks.cleared, std::vector<int32_t>{c.taken});
        for (const Window& before : c.windows) {
            const Window* after = d.playbacks.find(before.number);
            // The loop includes the taken playback when it was there before. It was empty already,
            // so clearing it leaves the same values.
            EXPECT_EQ(after->steps, before.steps);
            EXPECT_EQ(after->sequence, before.sequence);
        }
    }
}

// Levels are looked up by label, and a range found at 0 does not settle the matter: the search
// moves on to the next label and ends at 255. With "full on" and "100%" both at 0, "100" at 140
// gives 140. Capitals do not matter, as "Full On" at 200 shows.
TEST(SequenceWizard, lightsOnOpensTheShutterAndTheDimmerByTheirRangesOrAtFull) {
    const struct {
        std::vector<Range> shutter, dimmer;
        int shutterLevel, dimmerLevel;
    } cases[] = {
        {{}, {}, 255, 255},
        {{{"Open Shutter", 32}}, {{"Full On", 200}}, 32, 200},
        // "Open Shutter" at 0 falls through to "Open".
        {{{"Open Shutter", 0}, {"Open", 64}}, {}, 64, 255},
        // No "full on" at all: full, whatever "100%" says.
        {{}, {{"100%", 180}}, 255, 255},
        // "full on" at 0 looks further: "100%", then "100".
        {{}, {{"full on", 0}, {"100%", 150}}, 255, 150},
        {{}, {{"full on", 0}, {"100%", 0}, {"100", 140}}, 255, 140},
        {{}, {{"full on", 0}}, 255, 255},
    };
    for (const auto& c : cases) {
        WizardDesk d;
        // The shutter is the profile's first channel and the dimmer its second, so the patch at 10
        // puts them on 10 and 11.
        d.profile(1, {{"shutter", c.shutter}, {"dimmer", c.dimmer}});
        d.patch(1, 10, 1);
        d.layout.selected = {1};
        SequenceWizard::turnOnLights(false);
        EXPECT_EQ(d.out(10), c.shutterLevel);
        EXPECT_EQ(d.out(11), c.dimmerLevel);
        // The pass also marks the channel as owned by the current playback, 1.
        EXPECT_EQ(d.owner(11), 1);
        // Both levels reach the playback as well as the output, shutter before dimmer, and nothing
        // else is sent.
        EXPECT_EQ(d.playbacks.adjusted,
                  (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 10, c.shutterLevel}, {1, 11, c.dimmerLevel}}));
    }
}

TEST(SequenceWizard, lightsOnCentresFreePanAndTiltAndAppliesInitRangesToFreeChannels) {
    WizardDesk d;
    // Six channels give fixture 1 the range 1 to 6 and fixture 2 the range 20 to 25: pan, tilt,
    // gobo, colour, zoom, focus in that order.
    d.profile(1, {{"pan", {}},
                  {"tilt", {}},
                  {"gobo", {{"Open", 0}, {"INIT", 12}}},
                  {"colour", {{"init ", 40}}},
                  {"zoom", {{"AllOn", 90}, {"init", 70}}},
                  {"focus", {{"init", 33}}}});
    d.patch(1, 1, 1);
    d.patch(2, 20, 1);
    d.layout.selected = {1, 2};
    // Fixture 2's pan belongs to playback 7, and so does its focus.
    d.m.channelOwner[20] = 7;
    // Focus is the sixth channel, hence 20 + 5 = 25.
    d.m.channelOwner[25] = 7;
    SequenceWizard::turnOnLights(false);
    // Fixture 1: centred, owned, but its stored values left alone.
    EXPECT_EQ(d.out(1), 128);
    EXPECT_EQ(d.out(2), 128);
    EXPECT_EQ(d.owner(1), 1);
    EXPECT_EQ(d.owner(2), 1);
    EXPECT_EQ(d.out(3), 12);  // "INIT" in capitals
    EXPECT_EQ(d.out(4), 0);   // "init " is another name
    EXPECT_EQ(d.out(5), 70);  // the last matching row wins
    EXPECT_EQ(d.out(6), 33);
    // Fixture 2: pan taken, so neither is centred; the owned focus keeps its level.
    EXPECT_EQ(d.out(20), 0);
    // Tilt 21 has no owner, yet it stays at 0: pan and tilt are centred as a pair or not at all.
    EXPECT_EQ(d.out(21), 0);
    EXPECT_EQ(d.out(25), 0);
    EXPECT_EQ(d.owner(25), 7);
    // Ownership is judged channel by channel for the init ranges, so the free gobo of the same
    // fixture still gets its 12.
    EXPECT_EQ(d.out(22), 12);
    // Centring in this mode changes output and owner only. Were it sent on, channels 1 and 2 would
    // turn up among the adjustments.
    for (const auto& [pb, ch, v] : d.playbacks.adjusted) {
        EXPECT_NE(ch, 1);
        EXPECT_NE(ch, 2);
    }

    // The palette's release to init: centred whatever the owners, and into the playback.
    d.playbacks.adjusted.clear();
    // With true the owner of the pan no longer counts: channel 20 passes from playback 7 to the
    // current playback 1, and its 128 is sent to the playback too.
    SequenceWizard::turnOnLights(true);
    EXPECT_EQ(d.out(20), 128);
    EXPECT_EQ(d.owner(20), 1);
    EXPECT_NE(std::find(d.playbacks.adjusted.begin(), d.playbacks.adjusted.end(), std::make_tuple(1, 20, 128)),
              d.playbacks.adjusted.end());
}

TEST(SequenceWizard, lightsOnReadsTheRangesOfTheLastChannelSlotAndPassesOverA37ChannelProfile) {
    // Both lengths put the ranges of channel 36 into the same last column. With 37 channels there
    // is one more that has no column left, and the pass must neither read past the table nor give
    // up.
    for (int channels : {36, 37}) {
        WizardDesk d;
        std::vector<Channel> list(size_t(channels), Channel{"effect", {}});
        // The list counts from 0, so index 35 is channel 36.
        list[35] = {"macro", {{"init", 77}}}; // channel 36: ranges in the last slot
        d.profile(1, list);
        d.profile(2, {{"dimmer", {}}});
        // Address 100 lies clear of either profile length, so fixture 2 does not overlap the long
        // fixture.
        d.patch(1, 1, 1);
        d.patch(2, 100, 2);
        d.layout.selected = {1, 2};
        SequenceWizard::turnOnLights(false);
        EXPECT_TRUE(d.ts.prompts().messages.isEmpty()) << channels << ": " << d.ts.prompts().messages.join('|').toStdString();
        EXPECT_EQ(d.out(36), 77) << channels;
        // For 36 channels this address lies just behind the fixture; for 37 it is the channel
        // without ranges. It stays dark in both.
        EXPECT_EQ(d.out(37), 0) << channels;
        // The fixture after it is still lit.
        EXPECT_EQ(d.out(100), 255) << channels;
    }
}

TEST(SequenceWizard, lightsOnStopsWithAMessageAtAChannelOutsideThePatch) {
    WizardDesk d;
    d.profile(1, {{"dimmer", {}}});
    d.patch(1, 1, 1);
    d.patch(2, 2, 1);
    // Only the role channel is moved out of range; the start address and the profile remain valid,
    // so the lookup of the dimmer is what fails.
    d.m.fixtureDimmerChannel[1] = 600; // beyond the 512 channels
    d.layout.selected = {1, 2};
    SequenceWizard::turnOnLights(false);
    ASSERT_EQ(d.ts.prompts().messages.size(), 1);
    EXPECT_TRUE(d.ts.prompts().messages[0].startsWith("Error in turnOnLights: "));
    // Fixture 2 has a valid dimmer on channel 2 that would otherwise read 255. The fixtures are
    // thus passed in number order and the error ends the whole pass, not just one fixture.
    EXPECT_EQ(d.out(2), 0); // the pass stopped there
}

TEST(SequenceWizard, draggingTheFadeSliderShowsSecondsAndBeatsAndHoldsTheMainFade) {
    // The beats are 60 divided by the seconds: 5000 gives 3.00 and 20, 1000 gives 0.60 and 100.
    // Position 1 rounds to 0.00 seconds in the label but still yields a finite rate.
    const struct {
        int value;
        const char* seconds;
        const char* bpm;
    } cases[] = {{5000, "3.00 Seconds", "20BPM"}, {1, "0.00 Seconds", "37500BPM"}, {1000, "0.60 Seconds", "100BPM"}};
    WizardDesk d;
    d.w.HSlider1_MouseDown();
    EXPECT_TRUE(d.band.held);
    for (const auto& c : cases) {
        d.w.HSlider1_Scroll(c.value);
        EXPECT_EQ(d.w.fadeTimeText, c.seconds);
        EXPECT_EQ(d.w.bpmText, c.bpm);
        // The playback receives the raw slider position while the mouse is still down, not the
        // seconds shown.
        EXPECT_EQ(d.playbacks.fadeSlider.back(), std::make_pair(1, c.value));
    }
    d.w.HSlider1_MouseUp();
    EXPECT_FALSE(d.band.held);
}

TEST(SequenceWizard, aMediaFileBecomesStepOnesCommandAndFadeScenesToggles) {
    WizardDesk d;
    d.w.recieveStateChange(1);
    // This name reaches the label and mediaFileName but is not accepted as a command, so the
    // playback gets no step from it.
    d.w.addMediaFile(QStringLiteral("a.mp"));
    EXPECT_TRUE(d.w.mediaLabelVisible);
    EXPECT_EQ(d.w.mediaFileName, "a.mp");
    EXPECT_TRUE(d.playbacks.commands.empty());
    EXPECT_EQ(d.playbacks.getMaxSteps(1), 0);

    d.w.addMediaFile(QStringLiteral("/show/intro.mp3"));
    ASSERT_EQ(d.playbacks.commands.size(), 1u);
    // The path is set between fixed fields, and the command goes to step 1 of the playback the
    // wizard took.
    EXPECT_EQ(d.playbacks.commands[0],
              std::make_tuple(1, QStringLiteral(" 8,/show/intro.mp3,100,Auto Insert From Wizard"), 1));
    // The playback had no steps, so its count is raised to 1; otherwise the command would belong
    // to a step the playback does not count.
    EXPECT_EQ(d.playbacks.getMaxSteps(1), 1);

    // The colour mirrors the switch: red stands for motion fade on, grey for off. It begins red,
    // so the first click turns it off and the second restores it.
    EXPECT_EQ(d.w.fadeScenesColour, SequenceWizard::colourRed);
    d.w.cmdFadeScenes_Click();
    EXPECT_EQ(d.w.fadeScenesColour, SequenceWizard::colourGrey);
    EXPECT_FALSE(d.playbacks.motionFade[1]);
    d.w.cmdFadeScenes_Click();
    EXPECT_EQ(d.w.fadeScenesColour, SequenceWizard::colourRed);
    EXPECT_TRUE(d.playbacks.motionFade[1]);
}

} // namespace
