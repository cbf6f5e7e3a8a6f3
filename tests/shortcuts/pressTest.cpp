// Button presses over fake playbacks: switching on and the two-stage release,
// the page press modes, the hot spots, locks, groups, multis and the state
// file with its start-up replay.

#include "shortcuts/pressDesk.h"

#include "platform/privateProfile.h"
#include "support/fakeFileWriter.h"

#include "shell/afterTick.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/schedulerService.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(ButtonPress, OnLoadsAFreePlaybackAndOffIsTwoStageUntilTheFadeHasEnded) {
    GroupedPage d;
    d.press("A");
    const int32_t p = d.playbackOf("A");
    ASSERT_GT(p, 0);
    EXPECT_EQ(d.at("A").tag, "on");
    EXPECT_TRUE(d.pb->run(p).hidden);
    EXPECT_EQ(d.pb->loads.back().path, d.t.showFolder() + "/Main/A.YSQ");
    EXPECT_EQ(d.pages->shortcutCollection.count("A"), 1u);
    EXPECT_EQ(d.status("A", "Main"), "on");

    d.press("A");
    EXPECT_EQ(d.pb->fadedOut, std::vector<int32_t>{p});
    EXPECT_EQ(d.pb->run(p).priority, 5);
    // Fading: still "on", marked, no longer pressed.
    EXPECT_EQ(d.at("A").tag, "on");
    EXPECT_TRUE(d.at("A").fading);
    EXPECT_EQ(d.pages->shortcutCollection.count("A"), 0u);
    EXPECT_EQ(d.status("A", "Main"), "on");

    d.pb->finishFade(p);
    EXPECT_EQ(d.at("A").tag, "off");
    EXPECT_FALSE(d.at("A").fading);
    EXPECT_EQ(d.status("A", "Main"), "off");
    // The cleared playback is reused by the next press.
    d.press("B");
    EXPECT_EQ(d.playbackOf("B"), p);
}

// Presses button A, then leaves its playback running or stopped, fading out
// to clear itself or not, kept for unsaved steps or not; that playback.
int32_t pressAThenLeaveItAs(GroupedPage& d, bool running, bool fadingOut, bool kept = false) {
    d.press("A");
    const int32_t p = d.playbackOf("A");
    FakeRun& r = d.pb->runs[p];
    r.running = running;
    r.fadingOut = fadingOut;
    r.kept = kept;
    return p;
}

// The button menu's "Edit Button Sequence on Playback" and fade adjusting on
// a button that is on work on the playback holding its sequence, also when
// that sequence played to its end and stopped there; one fading out to clear
// itself has let the button go.
TEST(ButtonPress, TheEditEntriesOfAnOnButtonGoToThePlaybackHoldingItsSequence) {
    const struct {
        const char* name;
        bool running, fadingOut;
        bool found;
    } cases[] = {
        {"running", true, false, true},
        {"stopped at its last step", false, false, true},
        {"fading out to clear itself", false, true, false},
    };
    for (const auto& c : cases) {
        for (const bool edit : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (edit ? ", edit" : ", fade adjust"));
            GroupedPage d;
            const int32_t p = pressAThenLeaveItAs(d, c.running, c.fadingOut);
            ASSERT_GT(p, 0);
            d.t.get().state.currentPlayback = 7;
            if (edit) d.pages->cmdEditButton_Click();
            else d.pages->clkAdjustFadeInFadeOut_Click();
            EXPECT_EQ(d.t.get().state.currentPlayback, c.found ? p : 0);
        }
    }
}

// A playback kept stopped dark for its unsaved steps is still its button's
// for the commands on the button ("Save Changes Made To Sequence", the
// pages' service the MIDI dimmer and fade keys ask), as for a press; only
// the face shows it off.
TEST(ButtonPress, TheButtonsCommandsActOnItsKeptPlaybackWhileItsFaceIsOff) {
    const struct {
        const char* name;
        bool running, kept, fadingOut;
        bool found;
    } cases[] = {
        {"running", true, false, false, true},
        {"kept for its unsaved steps", false, true, false, true},
        {"fading out to clear itself", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupedPage d;
        const int32_t p = pressAThenLeaveItAs(d, c.running, c.fadingOut, c.kept);
        ASSERT_GT(p, 0);
        d.pages->refreshPageOnly();
        EXPECT_EQ(d.at("A").tag, c.running ? "on" : "off");
        EXPECT_EQ(d.t.get().shortcuts().findPlaybackOfButton("A"), c.found ? p : 0);
        d.pages->dispatch(d.index("A"), 2, 0, 0, 0); // the button's menu
        d.pages->clkSaveChangesToButton_Click();
        EXPECT_EQ(d.pb->saved, c.found ? std::vector<int32_t>{p} : std::vector<int32_t>{});
    }
}

// The media side as a release reaches it: the names whose media were stopped.
struct MediaStops final : SchedulerService {
    void checkIfINeedToStopVideo(const QString& sequenceName) override { stopped << sequenceName; }
    QStringList stopped;
};

TEST(ButtonPress, ReleasingAButtonStopsTheMediaOfItsOwnSequenceOnly) {
    GroupedPage d;
    auto& media = d.t.get().provide<SchedulerService>(std::make_unique<MediaStops>());
    d.stackAAndD();
    EXPECT_TRUE(media.stopped.isEmpty()) << "switching on stops nothing";
    d.press("A");
    EXPECT_EQ(media.stopped, QStringList{"A"});
    // A locked button is not released, so its media play on.
    const int32_t p = d.playbackOf("D");
    d.pb->setPlaybackPriority(p, 10, false);
    d.press("D");
    EXPECT_EQ(media.stopped, QStringList{"A"});
}

TEST(ButtonPress, ThePageModeDecidesWhetherAPressReleasesItsGroup) {
    struct Case {
        const char* mode; // empty: none stored
        float y;
        bool releases;
    };
    for (const Case& c : {Case{"", 500, true}, Case{"", 500.5f, false}, Case{"Default", 0, true},
                          Case{"Default", 900, false}, Case{"Release", 1000, false}, Case{"Stack", 0, false}}) {
        GroupedPage d;
        if (*c.mode) d.pages->pageMode = QString::fromLatin1(c.mode);
        d.press("A", 700);
        d.press("D", 700);
        const int32_t a = d.playbackOf("A"), dp = d.playbackOf("D");
        d.press("B", c.y);
        const bool released = d.pb->run(a).fadingOut;
        // Release mode forces the release whatever the height.
        const bool expected = QString::fromLatin1(c.mode) == "Release" ? true : c.releases;
        EXPECT_EQ(released, expected) << c.mode << " " << c.y;
        EXPECT_FALSE(d.pb->run(dp).fadingOut) << "another group keeps playing";
        EXPECT_EQ(d.at("B").tag, "on");
    }
}

// A paused playback (or one stopped on a step) keeps its look on stage and
// its button on, so every release of pressed buttons fades it out as it does
// a running one: a group's exclusive press, Release Page and the wing's
// release key. One stopped dark with nothing on stage is no longer its
// button's and is passed by.
TEST(ButtonPress, ReleasesFadeOutAPausedPlaybackAndPassAStoppedOneBy) {
    struct Road {
        const char* what;
        std::function<void(GroupedPage&)> release;
    };
    const std::vector<Road> roads{
        {"a press in its group", [](GroupedPage& d) { d.press("B", 0); }},
        {"Release Page", [](GroupedPage& d) { d.pages->releaseAllAndCreateNew(true); }},
        {"the wing's release", [](GroupedPage&) { shell().shortcutsGroups().releaseAllOnPage(-1); }},
    };
    for (const Road& road : roads) {
        for (const bool paused : {true, false}) {
            SCOPED_TRACE(std::string(road.what) + (paused ? ", paused" : ", stopped dark"));
            GroupedPage d;
            d.press("A", 700);
            const int32_t a = d.playbackOf("A");
            ASSERT_GT(a, 0);
            d.pb->runs[a].running = false;
            d.pb->runs[a].paused = paused;
            EXPECT_EQ(d.playbackOf("A"), paused ? a : 0);
            road.release(d);
            EXPECT_EQ(d.pb->run(a).fadingOut, paused);
            EXPECT_EQ(d.pb->fadedOut, paused ? std::vector<int32_t>{a} : std::vector<int32_t>{});
        }
    }
}

TEST(ButtonPress, HotSpotsUseTheRawClickAndALockedButtonStaysThroughReleases) {
    GroupedPage d;
    d.pages->pageMode = QStringLiteral("Stack");
    d.press("A", 700);
    const int32_t p = d.playbackOf("A");
    // Bounds are strict: 750 is no lock spot, so that press releases the button.
    struct Spot {
        float x, y;
        int32_t priority, chase;
    };
    for (const Spot& s : {Spot{900, 900, 10, 1}, Spot{200, 900, 10, 2}, Spot{200, 900, 10, 1}, Spot{900, 900, 5, 1},
                          Spot{900, 900, 10, 1}}) {
        d.press("A", s.y, s.x);
        EXPECT_EQ(d.pb->run(p).priority, s.priority) << s.x;
        EXPECT_EQ(d.pb->run(p).chaseType, s.chase) << s.x;
        EXPECT_EQ(d.at("A").tag, "on");
    }
    EXPECT_TRUE(d.at("A").locked);
    EXPECT_EQ(d.status("A", "Locked"), "True");
    // A group release passes over it; pressing it asks for the unlock.
    d.pages->pageMode = QStringLiteral("Release");
    d.press("B");
    EXPECT_FALSE(d.pb->run(p).fadingOut);
    d.press("A");
    EXPECT_FALSE(d.pb->run(p).fadingOut);
    EXPECT_EQ(d.t.prompts().messages.back(), "Button is Locked Please Unlock to Release");
    // An off button: the corners are ordinary face.
    d.press("C", 900, 900);
    EXPECT_GT(d.playbackOf("C"), 0);
}

TEST(ButtonPress, AMissingSequenceFileLeavesTheButtonOffAndSaysSo) {
    GroupedPage d;
    d.press("D");
    const int32_t earlier = d.playbackOf("D");
    ASSERT_GT(earlier, 0);
    QFile::remove(d.t.showFolder() + "/Main/A.YSQ");
    d.press("A");
    EXPECT_EQ(d.at("A").tag, "off");
    EXPECT_EQ(d.pages->shortcutCollection.count("A"), 0u);
    EXPECT_TRUE(d.t.prompts().messages.back().contains("missing")) << d.t.prompts().messages.back().toStdString();
    EXPECT_FALSE(d.pb->run(earlier).fadingOut);
}

// A failure inside a press is said with its description alone; what was
// done before it stays done.
TEST(ButtonPress, AFailureInAPressIsSaidWithItsDescription) {
    PressDesk d;
    d.button("Main", "A", 585, 30);
    d.open();
    d.pb->loadFailure = QStringLiteral("the playback window could not be made");
    d.press("A");
    EXPECT_EQ(d.t.prompts().messages,
              QStringList{" Error in Sequence Button Event. Error Description:the playback window could not be made"});
    EXPECT_EQ(d.at("A").tag, "on") << "the state set before the load stays";
}

// A button left on after its playback let the file go (a clear elsewhere):
// the press reads the face again from the playbacks, finds the button off
// and plays it, where it spent itself on releasing a look that was gone.
// Fading out, the face reads "on" until its fade ends: the press then has
// nothing to fade and turns the button off at once, not into a "fading"
// state that no fade end would ever take back.
TEST(ButtonPress, APressOnAButtonWhoseFileNoPlaybackHoldsPlaysItOrEndsItsFade) {
    for (const bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading out" : "on");
        GroupedPage d;
        d.press("A");
        const int32_t p = d.playbackOf("A");
        ASSERT_GT(p, 0);
        ASSERT_EQ(d.at("A").tag, "on");
        if (fading) d.press("A");
        ASSERT_EQ(d.at("A").fading, fading);
        d.pb->fadedOut.clear();
        d.pb->runs[p] = FakeRun{};
        d.press("A");
        EXPECT_TRUE(d.pb->fadedOut.empty());
        EXPECT_FALSE(d.at("A").fading);
        EXPECT_EQ(d.at("A").tag, fading ? "off" : "on");
        EXPECT_EQ(d.pages->shortcutCollection.count("A"), fading ? 0u : 1u);
        EXPECT_EQ(d.pb->loads.size(), fading ? 1u : 2u);
    }
}

TEST(ButtonPress, FadeEndsWithinPointEightSecondsArePaidOnTheNextTick) {
    GroupedPage d;
    d.pages->pageMode = QStringLiteral("Stack");
    for (const char* name : {"A", "B", "C", "D"}) d.press(name);
    const int32_t a = d.playbackOf("A"), b = d.playbackOf("B"), c = d.playbackOf("C"), still = d.playbackOf("D");
    d.press("A");
    d.press("B");
    d.press("C");
    // Every refresh makes the playing D claim its channels again: count them.
    auto refreshes = [&] { return std::count(d.pb->refreshed.begin(), d.pb->refreshed.end(), still); };
    d.t.clock().ms = 10000;
    d.pb->finishFade(a);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(d.at("A").tag, "off");
    d.t.clock().ms += 500;
    d.pb->finishFade(b);
    d.t.clock().ms += 500;
    d.pb->finishFade(c); // 0.5 s after the previous end: still owed
    EXPECT_EQ(refreshes(), 1);
    d.pages->checkDoneWithFadeDelay();
    EXPECT_EQ(refreshes(), 2);
    d.pages->checkDoneWithFadeDelay(); // paid once
    EXPECT_EQ(refreshes(), 2);
    d.t.clock().ms += 900;
    d.pb->finishFade(c);
    EXPECT_EQ(refreshes(), 3);
}

TEST(ButtonGroups, DimmersReachTheGroupsPlaybacksAndAreStored) {
    GroupedPage d;
    d.ini("Main", "1", "SubMaster", "40");
    d.pages->pageMode = QStringLiteral("Stack");
    d.press("A");
    d.press("D");
    EXPECT_EQ(d.pb->run(d.playbackOf("A")).dimmer, 40);
    EXPECT_EQ(d.pb->run(d.playbackOf("D")).dimmer, 100);
    d.pages->adjustCurrentPageGroup(1, 70);
    EXPECT_EQ(d.pb->run(d.playbackOf("A")).dimmer, 70);
    EXPECT_EQ(d.pb->run(d.playbackOf("D")).dimmer, 100);
    EXPECT_EQ(miscGlobalFunctions::readIniValue(d.t.showFolder() + "/Main/pageSetting.ini", "1", "SubMaster"), "70");
    // A level that cannot be read is said and loads the sequence at 0.
    d.ini("Main", "1", "SubMaster", "abc");
    d.t.prompts().messages.clear();
    d.press("B");
    EXPECT_EQ(d.pb->run(d.playbackOf("B")).dimmer, 0);
    EXPECT_EQ(d.t.prompts().messages,
              QStringList{"Type mismatch: [1] SubMaster=abc in the page settings of \"Main\""});
    // The page's group dimmer shows that level as 0 too.
    EXPECT_EQ(d.pages->getGroupSubMaster(1), 0);
    EXPECT_EQ(d.pages->groupDimmer[1], 0);
}

// Every page shown fills the page submasters window: the strips of the page
// left are hidden, one strip per group of the new page is laid out with the
// group's colour and name, the strips are shown and so is the window; a
// page without groups leaves it no strip, and shows it all the same.
TEST(ButtonGroups, EveryPageShownGivesEachGroupAStripOfThePageSubmasters) {
    struct Strips final : MastersService {
        void loadNewSubmaster(int32_t k, int32_t colour, const QString& name) override {
            calls << QStringLiteral("load %1 %2 %3").arg(k).arg(colour).arg(name);
        }
        void unloadNewSubmaster(int32_t k) override { calls << QStringLiteral("unload %1").arg(k); }
        void setPageSubmasterCount(int32_t count) override { calls << QStringLiteral("count %1").arg(count); }
        void showAllSubmasters() override { calls << QStringLiteral("show strips"); }
        void showPageSubmasters() override { calls << QStringLiteral("show window"); }
        QStringList calls;
    };
    PressDesk d;
    auto& strips = d.t.get().provide<MastersService>(std::make_unique<Strips>());
    d.group("Main", 1, 500, 0, 4000, 1500);
    d.ini("Main", "1", "color", "65280");
    d.ini("Main", "1", "name", "Looks");
    d.group("Main", 2, 2500, 0, 4000, 1500);
    d.ini("Main", "2", "color", "255");
    d.ini("Main", "2", "name", "Wash");
    d.button("Main", "A", 585, 30, 1);
    d.button("Other", "B", 585, 30, 0);
    d.open();
    d.pages->cmdPages_Click(int32_t(d.pages->pages.indexOf("Main")) + 1);
    ASSERT_EQ(d.pages->currentPage, "Main");
    const qsizetype first = strips.calls.lastIndexOf("load 1 65280 Looks");
    ASSERT_GE(first, 0) << strips.calls.join('|').toStdString();
    EXPECT_EQ(strips.calls.mid(first, 4),
              (QStringList{"load 1 65280 Looks", "load 2 255 Wash", "show strips", "show window"}));
    strips.calls.clear();
    d.pages->cmdPages_Click(int32_t(d.pages->pages.indexOf("Other")) + 1);
    ASSERT_EQ(d.pages->currentPage, "Other");
    EXPECT_EQ(strips.calls, (QStringList{"unload 1", "unload 2", "count 0", "show strips", "show window"}));
}

TEST(ButtonGroups, CursorWalksRightThenDownWrapsAndPreviousDoesNotWrap) {
    GroupedPage d;
    ShortcutPages& p = *d.pages;
    // The page load put the cursor on the top-left button.
    EXPECT_EQ(p.returnButtonIndexForGroup(1), d.index("A"));
    EXPECT_EQ(p.highlightNextButtonInGroup(1), "B");
    EXPECT_EQ(p.highlightNextButtonInGroup(1), "C"); // the row below, at the left column
    EXPECT_EQ(p.highlightNextButtonInGroup(1), "A"); // wraps
    EXPECT_EQ(p.highlightPreviousButtonInGroup(1), "A");
    EXPECT_EQ(p.returnButtonIndexForGroup(1), d.index("A"));
    // Pressing a grouped button puts the cursor on it.
    d.press("C");
    EXPECT_EQ(p.returnButtonIndexForGroup(1), d.index("C"));
    // Previous from C goes to the row above only at its rightmost column (B).
    EXPECT_EQ(p.highlightPreviousButtonInGroup(1), "B");
    EXPECT_EQ(p.highlightPreviousButtonInGroup(1), "A");
    EXPECT_EQ(p.returnButtonIndexForGroup(9), 0);
}

// A page loaded while a sequence of one of its grouped buttons runs: that
// button is its group's current sequence in the page submasters and the
// group's cursor stands on it; a group with none running starts on its
// first button.
TEST(ButtonGroups, ALoadedPagesRunningButtonIsItsGroupsCurrentSequenceAndCursor) {
    class Submasters final : public MastersService {
    public:
        void setGroupsCurrrentSequence(int32_t group, const QString& sequence) override {
            current << QStringLiteral("%1:%2").arg(group).arg(sequence);
        }
        QStringList current;
    };
    PressDesk d;
    auto& masters = d.t.get().provide<MastersService>(std::make_unique<Submasters>());
    d.group("Main", 1, 500, 0, 4000, 1500);
    d.group("Main", 2, 3000, 0, 4000, 1500);
    d.button("Main", "A", 585, 30, 1);
    d.button("Main", "B", 585, 1200, 1);
    d.button("Main", "C", 3100, 30, 2);
    FakeRun& running = d.pb->runs[3];
    running.path = paths::realPath(d.t.get().programPath(QStringLiteral("Sequences\\Club\\Main\\B.YSQ")));
    running.running = true;
    ShortcutPages& p = d.open();
    EXPECT_EQ(p.returnButtonIndexForGroup(1), d.index("B"));
    EXPECT_EQ(p.returnButtonIndexForGroup(2), d.index("C"));
    EXPECT_EQ(masters.current, QStringList{"1:B"});
    EXPECT_EQ(d.at("B").tag, "on");
}

TEST(ButtonGroups, NeighbourBoundsAreAsymmetric) {
    // B lies 1.5 widths right of A: previous reaches A from B, next never reaches B from A.
    PressDesk d;
    d.group("Main", 1, 500, 0, 6000, 1000);
    d.button("Main", "A", 585, 30, 1);
    d.button("Main", "B", 585, 30 + 1125 * 1.5, 1);
    ShortcutPages& p = d.open();
    // Nothing right of A within 1.1 widths, and nothing chosen yet: no move.
    EXPECT_EQ(p.highlightNextButtonInGroup(1), "");
    p.highlightFirstButtonOfGroups(1, d.index("B"));
    EXPECT_EQ(p.highlightPreviousButtonInGroup(1), "A");
    p.highlightFirstButtonOfGroups(1, d.index("B"));
    EXPECT_EQ(p.highlightNextButtonInGroup(1), "A"); // once chosen, next wraps
}

// A button being moved over a group joins the group's cursor when it lands
// just right of another button (1151 to 1160 twips, a width and a gap on
// the 58-twip grid), in that button's row or one row (696 twips) below it;
// elsewhere in the group it hides the group's cursor frame, the cursor
// staying where it was; outside every group it changes neither.
TEST(ButtonGroups, AButtonMovedJustRightOfAnotherTakesTheGroupsCursorElsewhereInTheGroupHidesItsFrame) {
    struct Case {
        const char* where;
        float x, y; // the pointer, twips
        const char* cursor;
        bool frameHidden;
    };
    for (const Case& c : {Case{"right of A", 1215, 585, "M", false},      // snapped to 1218, 580
                          Case{"right of A, a row down", 1215, 1275, "M", false}, // 1218, 1276
                          Case{"in the group, nobody at its left", 2430, 585, "A", true},
                          Case{"outside every group", 6000, 585, "A", false}}) {
        SCOPED_TRACE(c.where);
        PressDesk d;
        d.group("Main", 1, 500, 0, 4000, 1500);
        d.button("Main", "A", 580, 58, 1);
        d.button("Main", "M", 3000, 58, 0);
        ShortcutPages& p = d.open();
        ASSERT_EQ(p.returnButtonIndexForGroup(1), d.index("A"));
        p.currentButtonIndex = d.index("M");
        p.clkMoveButton_Click();
        p.followMove(c.x, c.y, false);
        EXPECT_EQ(p.buttons[size_t(p.returnButtonIndexForGroup(1))].name.toStdString(), c.cursor);
        EXPECT_EQ(p.groupHighlightHidden[1], c.frameHidden);
    }
}

TEST(ButtonGroups, GoStartsTheCursorButtonOrCrossfadesItsRunningSequence) {
    GroupedPage d;
    ShortcutPages& p = *d.pages;
    d.press("D");
    p.pageMode = QStringLiteral("Stack");
    p.pressGoFromSubmaster(1, 1, 2.5f);
    const int32_t a = d.playbackOf("A");
    ASSERT_GT(a, 0);
    EXPECT_EQ(d.pb->crossfadeTimes[a], 2.5f);
    EXPECT_FALSE(d.pb->run(d.playbackOf("D")).fadingOut);
    // Running: the next step, by the strip's time; a one-step sequence does nothing.
    p.pressGoFromSubmaster(1, 0, 0);
    EXPECT_EQ(d.pb->crossfades, QStringList{QStringLiteral("%1>2@0").arg(a)});
    EXPECT_FALSE(d.pb->overrides[a]);
    d.pb->runs[a].steps = 1;
    p.pressGoFromSubmaster(1, 0, 0);
    EXPECT_EQ(d.pb->crossfades.size(), 1);
}

TEST(PageMode, TheModeButtonCyclesAndEachPageKeepsItsOwn) {
    PressDesk d;
    d.button("One", "A", 585, 30);
    d.button("Two", "B", 585, 30);
    ShortcutPages& p = d.open();
    EXPECT_EQ(p.pageModeCaption(), "Default Mode");
    const QStringList expected{"Default", "Release", "Stack", "Default"};
    for (const QString& mode : expected) {
        p.cmdLockorStack_Click();
        EXPECT_EQ(p.pageMode, mode);
        EXPECT_EQ(miscGlobalFunctions::readIniValue(d.t.showFolder() + "/One/pageSetting.ini", "ReleaseorStack", "value"),
                  mode);
    }
    p.cmdLockorStack_Click(); // Release
    p.cmdPages_Click(2);      // no stored mode: keeps Release
    EXPECT_EQ(p.pageMode, "Release");
    d.ini("Two", "ReleaseorStack", "value", "Stack");
    p.cmdPages_Click(2);
    EXPECT_EQ(p.pageModeCaption(), "Stack Mode");
}

// ---- Multi buttons -----------------------------------------------------------------------------

struct MultiPage : GroupedPage {
    MultiPage() {
        pages->pageMode = QStringLiteral("Stack");
        press("A");
        press("B");
        EXPECT_TRUE(pages->saveMultiButtonClicked(QStringLiteral("Both")));
        ini("Main", "Both", "group", "0");
        const int32_t a = playbackOf("A"), b = playbackOf("B");
        press("A");
        press("B");
        pb->finishFade(a);
        pb->finishFade(b);
        pages->checkDoneWithFadeDelay();
    }
};

TEST(MultiButtons, PressedButtonsAreFiledAndTheMultiSwitchesThemTogether) {
    MultiPage d;
    const auto members = multiButtons::decode(readWholeFile(d.t.showFolder() + "/Main/Both.MUL"));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].theName.trimmed(), "A");
    EXPECT_EQ(members[1].myPage.trimmed(), "Main");
    ASSERT_EQ(d.at("A").tag, "off");
    ASSERT_EQ(d.at("B").tag, "off");
    d.press("Both");
    EXPECT_EQ(d.at("Both").tag, "multi on");
    EXPECT_EQ(d.status("Both", "Main"), "multi on");
    EXPECT_EQ(d.at("A").tag, "on");
    EXPECT_EQ(d.at("B").tag, "on");
    EXPECT_EQ(d.pages->shortcutCollection.find("A")->myMulti, "Both");
    EXPECT_EQ(d.pages->runningMultiCollection, QStringList{"Both"});
    const int32_t a = d.playbackOf("A"), b = d.playbackOf("B");
    ASSERT_TRUE(a > 0 && b > 0 && a != b);
    d.press("Both");
    EXPECT_EQ(d.at("Both").tag, "multi off");
    EXPECT_TRUE(d.pb->run(a).fadingOut);
    EXPECT_TRUE(d.pb->run(b).fadingOut);
    EXPECT_EQ(d.pages->shortcutCollection.size(), 0u);
    EXPECT_EQ(d.pages->runningMultiCollection, QStringList());
}

TEST(MultiButtons, AGroupReleaseSkipsLockedMembersButSwitchingOffUnlocksThem) {
    MultiPage d;
    d.press("Both");
    const int32_t a = d.playbackOf("A"), b = d.playbackOf("B");
    d.pb->setPlaybackPriority(a, 10, true);
    // The fixed button's release: every multi of the page; A is locked and stays.
    d.pages->releaseAllMultiOnPage(0, true);
    EXPECT_FALSE(d.pb->run(a).fadingOut);
    EXPECT_TRUE(d.pb->run(b).fadingOut);
    EXPECT_EQ(d.pages->shortcutCollection.count("A"), 1u);
    EXPECT_EQ(d.at("Both").tag, "multi off");
    // Switching the multi off itself fades the locked member and unlocks its playback.
    d.press("Both");
    d.press("Both");
    EXPECT_TRUE(d.pb->run(a).fadingOut);
    EXPECT_EQ(d.pb->run(a).priority, 5);
}

// ---- State file and replay ---------------------------------------------------------------------

TEST(ButtonReplay, ButtonsThatWereOnComeBackOnceInPageOrderWithTheirLocks) {
    PressDesk d;
    d.button("One", "A", 585, 30);
    d.button("One", "B", 585, 1185);
    d.button("Two", "A", 585, 30);
    d.button("Two", "Mix", 585, 1185, 0, ".MUL");
    multiButtons::Member member;
    member.theName = QStringLiteral("B");
    member.myPage = QStringLiteral("One");
    writeWholeFile(d.t.showFolder() + "/Two/Mix.MUL", multiButtons::encode({member}, false));
    const QString file = d.t.showFolder() + "/shortcutsStatus.ini";
    miscGlobalFunctions::writeIniValue(file, "A", "One", "off");
    miscGlobalFunctions::writeIniValue(file, "A", "Two", "on");
    miscGlobalFunctions::writeIniValue(file, "A", "Locked", "True");
    miscGlobalFunctions::writeIniValue(file, "Mix", "Two", "multi on");
    miscGlobalFunctions::writeIniValue(file, "Mix", "Locked", "True"); // a lock is only a sequence button's
    ShortcutPages& p = d.open();
    p.buttonTimer_Timer(); // the first tick replays
    EXPECT_TRUE(p.firstLoad);
    EXPECT_EQ(p.currentPage, "One");
    ASSERT_EQ(d.pb->loads.size(), 2u);
    EXPECT_EQ(d.pb->loads[0].path, d.t.showFolder() + "/Two/A.YSQ");
    EXPECT_EQ(d.pb->run(d.pb->loads[0].playback).priority, 10);
    EXPECT_EQ(d.pb->loads[1].path, d.t.showFolder() + "/One/B.YSQ");
    EXPECT_EQ(p.runningMultiCollection, QStringList{"Mix"});
    p.buttonTimer_Timer(); // once only
    EXPECT_EQ(d.pb->loads.size(), 2u);
    // A second replay (the web server switched on) leaves running buttons running.
    p.startUpSequencesFromIniFile();
    EXPECT_EQ(p.runningMultiCollection, QStringList{"Mix"});
    EXPECT_EQ(d.pb->loads.size(), 2u);
    EXPECT_TRUE(d.t.prompts().messages.isEmpty()) << d.t.prompts().messages.join("|").toStdString();
}

// A batch of presses (the MIDI notes that came together) waits on the disk
// once, after the batch, not once per state change; none of its states is
// lost, and a replay in the batch reads them as written.
TEST(ButtonReplay, ABatchOfPressesWritesItsStatesOnceAfterTheBatch) {
    GroupedPage d;
    AfterTick& after = d.t.get().engine<AfterTick>();
    {
        AfterTick::Scope batch(after);
        d.press("A");
        d.press("D");
        EXPECT_EQ(d.status("A", "Main"), "<none>") << "written inside the batch";
        EXPECT_EQ(d.status("D", "Main"), "<none>");
    }
    EXPECT_EQ(d.status("A", "Main"), "on");
    EXPECT_EQ(d.status("D", "Main"), "on");
    {
        AfterTick::Scope batch(after);
        d.pb->finishFade(d.playbackOf("A")); // A off, written after the batch
        d.pages->replayButtonStates();
        EXPECT_EQ(d.status("A", "Main"), "off");
    }
    EXPECT_EQ(d.status("A", "Main"), "off");
}

// The states and the locks reach the disk through the file writer, as one
// whole file per batch, and a press never waits for it: until the writer's
// thread has written the file the disk holds the one before, and the next
// batch builds on what was handed in, not on the older file on the disk.
TEST(ButtonReplay, StatesAndLocksGoToTheFileWriterAsOneWholeFile) {
    GroupedPage d;
    const QString file = d.t.showFolder() + "/shortcutsStatus.ini";
    miscGlobalFunctions::writeIniValue(file, "Gone", "Main", "on"); // a button of an earlier session
    auto& writer = static_cast<FakeFileWriter&>(*(d.t.get().platform().fileWriter = std::make_unique<FakeFileWriter>()));
    AfterTick& after = d.t.get().engine<AfterTick>();
    {
        AfterTick::Scope batch(after);
        d.press("A", 700);
        d.press("A", 900, 900); // its lock
    }
    ASSERT_EQ(writer.handed.size(), 1u) << "one whole file for the batch";
    EXPECT_EQ(writer.handed[0].first, file);
    EXPECT_EQ(d.status("A", "Main"), "<none>") << "nothing written by the press itself";
    EXPECT_EQ(d.status("A", "Locked"), "<none>");
    d.press("D", 700);
    ASSERT_EQ(writer.handed.size(), 2u);
    privateProfile::Document last;
    last.setBytes(writer.handed[1].second);
    for (const auto& [section, key, value] : std::vector<std::tuple<QString, QString, QString>>{
             {"Gone", "Main", "on"}, {"A", "Main", "on"}, {"A", "Locked", "True"}, {"D", "Main", "on"}})
        EXPECT_EQ(last.getString(section, key, "<none>"), value) << section.toStdString() << " " << key.toStdString();
    writer.writeAll();
    EXPECT_EQ(d.status("A", "Locked"), "True");
    EXPECT_EQ(d.status("D", "Main"), "on");
}

// A states file that cannot be read for a while (here a folder where it is
// expected) is not written over with the batch's states alone, which would
// lose the file's own; the batch's states wait and go with the next batch
// once it can be read, its lock too, beside the states the file holds.
TEST(ButtonReplay, StatesKeptFromAFileThatCouldNotBeReadGoWithTheNextBatch) {
    GroupedPage d;
    const QString file = d.t.showFolder() + "/shortcutsStatus.ini";
    ASSERT_TRUE(QDir().mkpath(file));
    d.press("A", 700);
    d.press("A", 900, 900); // its lock
    ASSERT_TRUE(QDir(file).removeRecursively());
    miscGlobalFunctions::writeIniValue(file, "Gone", "Main", "on"); // the file, readable again, with a state of its own
    d.press("D", 700);
    for (const auto& [section, key, value] : std::vector<std::tuple<QString, QString, QString>>{
             {"Gone", "Main", "on"}, {"A", "Main", "on"}, {"A", "Locked", "True"}, {"D", "Main", "on"}})
        EXPECT_EQ(d.status(section, key), value) << section.toStdString() << " " << key.toStdString();
}

// Deleting every page empties the show's folder: the states of a batch not
// yet handed on, and those the writer has not written yet, go with it
// rather than bring the states file back with the deleted buttons on. The
// states of the show "Club2" beside it are no part of it.
TEST(ButtonReplay, DeletingEveryPageLeavesNoStatesToBeWrittenAfterIt) {
    GroupedPage d;
    const QString file = d.t.showFolder() + "/shortcutsStatus.ini";
    const QString besideFile = d.t.showFolder() + "2/shortcutsStatus.ini";
    ASSERT_TRUE(QDir().mkpath(d.t.showFolder() + "2"));
    auto& writer = static_cast<FakeFileWriter&>(*(d.t.get().platform().fileWriter = std::make_unique<FakeFileWriter>()));
    writer.write(besideFile, "[A]\r\nMain=on\r\n"); // another show's states, not written yet
    AfterTick& after = d.t.get().engine<AfterTick>();
    d.press("D", 700); // handed to the writer, not written yet
    {
        AfterTick::Scope batch(after);
        d.press("A", 700);
        d.pages->deleteAllPages(); // a press of the batch still to be written
    }
    writer.writeAll();
    EXPECT_FALSE(QFile::exists(file)) << readWholeFile(file).toStdString();
    EXPECT_EQ(readWholeFile(besideFile), "[A]\r\nMain=on\r\n");
}

TEST(ButtonReplay, ALockThatIsNoTruthValueStopsTheReplayWithAMessage) {
    PressDesk d;
    d.button("One", "A", 585, 30);
    d.button("Two", "B", 585, 30);
    const QString file = d.t.showFolder() + "/shortcutsStatus.ini";
    miscGlobalFunctions::writeIniValue(file, "A", "One", "on");
    miscGlobalFunctions::writeIniValue(file, "A", "Locked", "yes");
    miscGlobalFunctions::writeIniValue(file, "B", "Two", "on");
    d.open().startUpSequencesFromIniFile();
    EXPECT_TRUE(d.pb->loads.empty());
    ASSERT_EQ(d.t.prompts().messages.size(), 1);
    EXPECT_TRUE(d.t.prompts().messages[0].startsWith("StartupSequence: "));
}

// ---- The control wing's lamps ---------------------------------------------------------------------

class FakeWing final : public ControlService {
public:
    bool controlWingAttached() override { return true; }
    QString getMyKeyboardShortcut(const QString&, const QString& name) override {
        return name == "A" ? QStringLiteral("53,1") : name == "D" ? QStringLiteral("5,1") : QString();
    }
    // Recorded with the status byte that goes on the wire.
    void sendWingNoteOn(int32_t channelIndex, int32_t note, int32_t velocity) override {
        sent << QStringLiteral("on %1 %2 %3").arg(144 + channelIndex).arg(note).arg(velocity);
    }
    void sendWingNoteOff(int32_t channelIndex, int32_t note, int32_t velocity) override {
        sent << QStringLiteral("off %1 %2 %3").arg(128 + channelIndex).arg(note).arg(velocity);
    }
    QStringList sent;
};

TEST(ButtonFaces, WingLampsFollowTheButtonsAndOnlyGroupsOneToTenLight) {
    GroupedPage d;
    auto& wing = d.t.get().provide<ControlService>(std::make_unique<FakeWing>());
    d.stackAAndD();
    EXPECT_EQ(wing.sent, (QStringList{"on 145 54 64", "on 145 5 64"}));
    wing.sent.clear();
    d.pages->refreshCurrentlyPlaying();
    // A is in group 1 (note 52); D in no group lights nothing.
    EXPECT_EQ(wing.sent, QStringList{"on 145 52 127"});
    wing.sent.clear();
    const int32_t p = d.playbackOf("D");
    d.press("D");
    d.pb->finishFade(p); // the lamp goes out with the button, after its fade
    EXPECT_TRUE(wing.sent.contains("off 129 5 0")) << wing.sent.join("|").toStdString();
}

TEST(ButtonFaces, LoadingAPageSwitchesTheWingsLampsZeroToFifteenOffFirst) {
    GroupedPage d;
    auto& wing = d.t.get().provide<ControlService>(std::make_unique<FakeWing>());
    d.pages->cmdPages_Click(1);
    QStringList expected;
    for (int note = 0; note <= 15; ++note) expected << QStringLiteral("off 129 %1 0").arg(note);
    ASSERT_GE(wing.sent.size(), expected.size());
    EXPECT_EQ(wing.sent.mid(0, expected.size()), expected);
}

TEST(ButtonPress, ABumpButtonPlaysWhileHeld) {
    GroupedPage d;
    d.ini("Main", "A", "bump", "True");
    ShortcutPages& p = *d.pages;
    const int32_t a = d.index("A");
    p.cmdSequence_MouseDown(a, 1, 0, 10, 10);
    EXPECT_EQ(d.at("A").tag, "on");
    const int32_t pa = d.playbackOf("A");
    p.cmdSequence_MouseUp(a, 1, 0, 10, 10);
    EXPECT_TRUE(d.pb->run(pa).fadingOut);
    // The menu's "Bump Button" switches it back to an ordinary button.
    p.mouseDownButtonName = "A";
    p.clkBumpOption_Click();
    EXPECT_FALSE(p.isBumpButton("A"));
}

} // namespace

namespace {

// A value that is no number in a hand-edited pageSetting.ini is reported by
// the reader's caller instead of reading as 0.
TEST(PageSettingsNumbers, AValueThatIsNoNumberIsReportedWhereItIsRead) {
    struct Case {
        const char* section;
        const char* key;
        const char* message; // the start of the one message
        bool buttonsShown;
    };
    for (const Case& c : {Case{"A", "x", "Error IN Page Please Delete Page:  ", false},
                          Case{"A", "y", "Error IN Page Please Delete Page:  ", false},
                          Case{"1", "width", "Error in Load Page Groups", true},
                          Case{"1", "color", "Error in Load Page Groups", true}}) {
        PressDesk d;
        d.group("Main", 1, 500, 0, 4000, 1500);
        d.button("Main", "A", 585, 30, 1);
        d.ini("Main", c.section, c.key, "abc");
        ShortcutPages& p = d.open();
        ASSERT_EQ(d.t.prompts().messages.size(), 1) << c.key;
        EXPECT_TRUE(d.t.prompts().messages[0].startsWith(c.message)) << d.t.prompts().messages[0].toStdString();
        EXPECT_TRUE(d.t.prompts().messages[0].contains("abc"));
        EXPECT_EQ(p.buttons[1].visible && p.currentPageButtonCount == 1, c.buttonsShown) << c.key;
    }
}

TEST(PageSettingsNumbers, AnUnreadableGroupStopsTheGroupReleaseButNotThePress) {
    GroupedPage d;
    d.press("A", 700);
    const int32_t a = d.playbackOf("A");
    d.ini("Main", "A", "group", "abc");
    d.press("B"); // releasing: the release stops at A
    EXPECT_FALSE(d.pb->run(a).fadingOut);
    EXPECT_EQ(d.at("B").tag, "on");
    // Next on the group raises to its caller, the page submaster strip.
    EXPECT_THROW(d.pages->highlightNextButtonInGroup(1), pageSettings::NotANumber);
}

} // namespace
