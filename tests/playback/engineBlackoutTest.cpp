// A playback's own blackout: shutters alone where a fixture has one, else
// every owned channel but pan, tilt and strobe; the restore gives the current
// step's levels back.

#include "engineFixture.h"

#include "playback/ui/frmPlayBackControl.h"
#include "profiles/ClsFixture.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engineTest;

namespace {

// Fixture 1: a moving head at channels 10..13 (shutter 10, dimmer 11, pan 12,
// tilt 13). Fixture 2: an LED bar at channels 20..24 without shutter (red,
// green, pan, "Strobe Rate", "strobe intensity").
class BlackoutTest : public EngineTest {
protected:
    BlackoutTest() {
        ClsFixture& head = m.lightClass(1);
        head.ChannelsUsed = 4;
        ClsFixture& bar = m.lightClass(2);
        bar.ChannelsUsed = 5;
        m.lightClassCount = 2;
        m.fixtureCount = 2;
        m.fixtureLightClass[1] = 1;
        m.fixtureStartChannel[1] = 10;
        m.fixtureShutterChannel[1] = 10;
        m.fixturePanChannel[1] = 12;
        m.fixtureTiltChannel[1] = 13;
        m.fixtureLightClass[2] = 2;
        m.fixtureStartChannel[2] = 20;
        m.fixturePanChannel[2] = 22;
        const char* types[] = {"red", "green", "pan", "Strobe Rate", "strobe intensity"};
        for (int i = 0; i < 5; ++i) m.channelType[20 + i] = QString::fromLatin1(types[i]);
        load({{}});
        // It stands on step 1.
        for (int c : {10, 11, 12, 13, 20, 21, 22, 23, 24}) {
            m.channelOwner[size_t(c)] = 1;
            eng.state.stepValues(c, 1) = 100 + c;
            eng.state.currentLevels[size_t(c)] = float(100 + c);
            m.channelOutput[size_t(c)] = 100 + c;
        }
        eng.state.currentStep = 1;
    }
    void blackout(bool on, bool byPass = false) { eng.blackOutMyControlledShutters(true, on, byPass, false); }
};

TEST_F(BlackoutTest, shutterAloneGoesDarkAndComesBackToTheStepLevel) {
    blackout(true);
    EXPECT_FALSE(eng.returnMyBlackOutStatus());
    EXPECT_EQ(out(10), 0);
    EXPECT_TRUE(m.channelHold[10] && m.channelBlackoutHold[10]);
    for (int c : {11, 12, 13}) EXPECT_EQ(out(c), 100 + c) << c;
    m.channelOutput[10] = 0;
    blackout(false);
    EXPECT_TRUE(eng.returnMyBlackOutStatus());
    EXPECT_EQ(out(10), 110);
    EXPECT_FALSE(m.channelHold[10] || m.channelBlackoutHold[10]);
}

// B/O off on a playback paused mid-fade gives back the levels it had, at
// every moment of the fade and at any dimmer: worked out again from the
// share of the fade's time they came back a level off where the fade's own
// sum of steps had drifted from it.
TEST_F(BlackoutTest, bOOffOnAPausedFadeGivesBackTheLevelsItHadAtEveryMoment) {
    m.channelIsIntensity[20] = m.channelIsIntensity[21] = 1;
    m.channelFades[20] = m.channelFades[21] = 1;
    for (const int32_t dimmer : {100, 50, 37}) {
        for (int paused = 1; paused < 30; ++paused) {
            SCOPED_TRACE("dimmer " + std::to_string(dimmer) + ", paused after " + std::to_string(paused) + " ticks");
            std::vector<int32_t> from(21, 0), to(21, 0); // channels 1..21
            to[19] = 20, to[20] = 35; // 0.667 and 1.167 a tick: sums that fall short of whole levels
            load({from, to}, 1.5f, 1.5f);
            m.channelOwner[20] = m.channelOwner[21] = 1;
            eng.changeDimmerValue(dimmer);
            eng.state.fadeUpCount = eng.state.fadeDownCount = 0;
            startStep(1, 2);
            ticks(paused);
            eng.state.setRunning(false);
            const int32_t red = out(20), green = out(21);
            blackout(true);
            ASSERT_EQ(out(20), 0);
            blackout(false);
            EXPECT_EQ(out(20), red);
            EXPECT_EQ(out(21), green);
        }
    }
}

TEST_F(BlackoutTest, fixtureWithoutShutterKeepsPanAndStrobeChannels) {
    blackout(true);
    EXPECT_EQ(out(20), 0);
    EXPECT_EQ(out(21), 0);
    for (int c : {22, 23, 24}) {
        EXPECT_EQ(out(c), 100 + c) << c;
        EXPECT_FALSE(m.channelHold[size_t(c)]) << c;
    }
}

TEST_F(BlackoutTest, aHeldShutterIsLeftAndKeepsItsHoldAfterTheRestore) {
    m.channelHold[10] = 1; // the strobe holds it
    blackout(true);
    EXPECT_EQ(out(10), 110);
    EXPECT_FALSE(m.channelBlackoutHold[10]);
    blackout(false);
    EXPECT_TRUE(m.channelHold[10]);
    EXPECT_EQ(out(10), 110);
}

TEST_F(BlackoutTest, restoreWithoutValuesLeavesChannelsDarkButReleasesThem) {
    blackout(true);
    blackout(false, true);
    EXPECT_EQ(out(20), 0);
    EXPECT_FALSE(m.channelHold[20] || m.channelBlackoutHold[20]);
}

TEST_F(BlackoutTest, priorityTenTogglesTheStateButNoChannel) {
    eng.setPriority(10);
    blackout(true);
    EXPECT_FALSE(eng.returnMyBlackOutStatus());
    EXPECT_EQ(eng.cmdBlackOutColour, 16777215);
    EXPECT_EQ(out(10), 110);
    EXPECT_EQ(out(20), 120);
}

// Each click is recorded under the name of what it did, the name the
// schedule's replay acts on: a fresh window's first click goes to normal
// output ("Restore Blackout"), the next one into blackout.
TEST_F(BlackoutTest, plainClicksAlternateAndAreRecordedAsWhatTheyDid) {
    playbackTest::FakeScheduler& scheduler = playbackTest::fake<SchedulerService, playbackTest::FakeScheduler>();
    scheduler.recording = true;
    const std::vector<QString>& events = scheduler.events;
    eng.blackOutMyControlledShutters(false, false, false, false);
    eng.blackOutMyControlledShutters(false, false, false, false);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("Restore Blackout"), QStringLiteral("Blackout Playback")}));
    EXPECT_FALSE(eng.returnMyBlackOutStatus());
    EXPECT_EQ(out(10), 0);
}

// A click on this playback's blackout, pause or stop while another playback
// is current is recorded for this playback: the replay acts on the row's
// playback, so a row naming the current one would darken or stop the wrong one.
TEST_F(BlackoutTest, aPlaybacksOwnActionsAreRecordedUnderItsNumberNotTheCurrentOnes) {
    playbackTest::FakeScheduler& scheduler = playbackTest::fake<SchedulerService, playbackTest::FakeScheduler>();
    scheduler.recording = true;
    m.currentPlayback = 3;
    eng.blackOutMyControlledShutters(false, false, false, false);
    eng.cmdPause_Click();
    eng.cmdClear_Click();
    EXPECT_EQ(scheduler.events, (std::vector<QString>{QStringLiteral("Restore Blackout"), QStringLiteral("Pause Playback"),
                                                      QStringLiteral("Stop Playback")}));
    EXPECT_EQ(scheduler.eventPlaybacks, (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(BlackoutTest, channelsOutsideTheShowAreReportedAndTheRestStillGoesDark) {
    m.fixtureStartChannel[2] = 510; // 510..514: the last two lie beyond 512
    for (int c : {510, 511, 512}) {
        m.channelOwner[size_t(c)] = 1;
        m.channelOutput[size_t(c)] = 50;
    }
    blackout(true);
    EXPECT_EQ(out(10), 0);
    EXPECT_EQ(out(510), 0);
    ASSERT_EQ(t.prompts().messages.size(), 1u);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral(" Error in blackout: ")));
}

// The window's own B/O toggles this playback's blackout: a window that never
// loaded a sequence first turns black with nothing changed, then white with
// its fixtures dark, then black again with them back. The face shows it.
TEST_F(BlackoutTest, theWindowsButtonTogglesThisPlaybacksBlackout) {
    frmPlayBackControl w(eng);
    EXPECT_EQ(w.cmdBlackOut->toolTip(), QStringLiteral("Black Out all Fixtures controlled By This Playback"));
    EXPECT_TRUE(w.cmdBlackOut->styleSheet().contains(QStringLiteral("rgb(224,224,224)")));
    const struct {
        bool dark;
        const char* face;
    } clicks[] = {{false, "rgb(0,0,0)"}, {true, "rgb(255,255,255)"}, {false, "rgb(0,0,0)"}};
    for (const auto& c : clicks) {
        w.cmdBlackOut->click();
        EXPECT_EQ(eng.blackedOut(), c.dark);
        EXPECT_EQ(out(10), c.dark ? 0 : 110);
        EXPECT_EQ(out(20), c.dark ? 0 : 120);
        EXPECT_TRUE(w.cmdBlackOut->styleSheet().contains(QLatin1String(c.face))) << w.cmdBlackOut->styleSheet().toStdString();
    }
}

// The band's B/O shows the state the current playback is in after the pass,
// black while it is blacked out, whatever the window's face showed before:
// a load or a re-claim forces the state it already has.
TEST_F(BlackoutTest, theBandsFaceShowsTheStateAfterThePass) {
    struct Band final : MainWindowService {
        std::vector<int32_t> faces;
        void mainBlackOutColour(int32_t colour) override { faces.push_back(colour); }
    };
    Band& band = static_cast<Band&>(shell().provide<MainWindowService>(std::make_unique<Band>()));
    m.currentPlayback = 1;
    constexpr int32_t black = 0, white = 0xFFFFFF;
    const struct {
        const char* what;
        std::function<void()> act;
        int32_t face;
    } steps[] = {
        {"a load following the grand blackout off, on a lit playback", [&] { blackout(false); }, white},
        {"the same again, forced", [&] { blackout(false); }, white},
        {"the band's B/O into blackout", [&] { blackout(true); }, black},
        {"a re-claim forcing the blackout it has", [&] { blackout(true); }, black},
        {"a plain click back", [&] { eng.blackOutMyControlledShutters(false, false, false, false); }, white},
        {"a plain click into blackout", [&] { eng.blackOutMyControlledShutters(false, false, false, false); }, black},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        band.faces.clear();
        s.act();
        ASSERT_EQ(band.faces.size(), 1u);
        EXPECT_EQ(band.faces.back(), s.face);
    }
    // Another playback's pass leaves the band alone.
    m.currentPlayback = 2;
    band.faces.clear();
    blackout(false);
    EXPECT_TRUE(band.faces.empty());
}

TEST_F(BlackoutTest, clearDarkensTheWingsStripIndicatorsOnlyWithAWing) {
    playbackTest::FakeControl& control = playbackTest::fake<ControlService, playbackTest::FakeControl>();
    const std::vector<int32_t>& notes = control.notes;
    eng.cmdClear_Click();
    EXPECT_TRUE(notes.empty());
    control.wing = true;
    eng.cmdClear_Click();
    EXPECT_EQ(notes, (std::vector<int32_t>{52, 57, 62, 67, 72, 77, 82, 87}));
    EXPECT_EQ(control.statuses, std::vector<int32_t>(8, 129));
    EXPECT_EQ(control.velocities, std::vector<int32_t>(8, 0));
}

// The fades over another look's blackout are looked up by channel in their
// list: whatever order they are added in, each channel is found, once, with
// its last entry, and a drop keeps the rest findable.
TEST(OverMaskList, findsEveryChannelWhateverOrderItWasAddedIn) {
    PlaybackState::OverMaskList list;
    const std::vector<std::pair<int32_t, int32_t>> added{{40, -1}, {7, -1}, {513, -1}, {1, -1}, {7, 99}, {300, -1}, {2, -1}};
    for (const auto& [c, shown] : added) list.add({c, 3, 0.0f, c * 10, shown});
    std::vector<int32_t> order;
    for (const PlaybackState::OverMask& o : list) order.push_back(o.channel);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 7, 40, 300, 513}));
    ASSERT_NE(list.find(7), nullptr);
    EXPECT_EQ(list.find(7)->shown, 99); // the later entry for 7 took the first one's place
    for (const int32_t c : {0, 3, 8, 512, 514}) EXPECT_EQ(list.find(c), nullptr) << c;
    list.eraseIf([](const PlaybackState::OverMask& o) { return o.channel == 2 || o.channel == 300; });
    for (const int32_t c : {1, 7, 40, 513}) {
        ASSERT_NE(list.find(c), nullptr) << c;
        EXPECT_EQ(list.find(c)->wire, c * 10);
    }
    EXPECT_EQ(list.find(300), nullptr);
    EXPECT_EQ(list.size(), 4u);
}

} // namespace
