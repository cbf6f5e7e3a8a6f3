// The strobe controller: Strobe and its snapshot, blackout-while-strobing,
// the chase stepping on a fake timer, the buttons' latches (the console's
// Space among them), the sliders and their minimums.

#include "console/consoleFakes.h"
#include "effects/strobeControl.h"
#include "shell/services/schedulerService.h"
#include "shell/settingsKeys.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<int>;

struct Recorder : SchedulerService {
    QStringList events;
    void recordEvent(const QString&, const QString& type) override { events << type; }
};

// Channels 1..8 of fixtures 1..4, two channels each:
//   1 pan (fixture 1)         2 intensity (fixture 1)
//   3 rate 16..216 (fix. 2)   4 dimmer, not a strobe channel (fixture 2)
//   5 intensity (fixture 3)   6 rate 0..255 (fixture 3)
//   7 intensity + rate (4)    8 range 40..200 (fixture 4)
struct StrobeDesk {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    Recorder& rec = ts.get().provide<SchedulerService>(std::make_unique<Recorder>());
    ChannelModel& m = ts.get().state;
    StrobeControl* sc = nullptr;

    StrobeDesk() {
        m.resize(512);
        m.totalChannels = 512;
        const char* types[] = {"pan", "strobe", "shutter", "dimmer", "strobe", "shutter", "strobe", "shutter"};
        for (int c = 1; c <= 8; ++c) {
            m.channelType[c] = QLatin1String(types[c - 1]);
            m.channelFixture[size_t(c)] = int16_t((c + 1) / 2);
        }
        m.fixtureCount = 4;
        for (int c : {2, 5, 7}) m.channelStrobeIntensityFlags[size_t(c)] = 1;
        for (int c : {3, 6, 7}) m.channelStrobeRateFlags[size_t(c)] = 1;
        range(3, 16, 216);
        range(6, 0, 255);
        range(7, 0, 255);
        range(8, 40, 200);
        m.channelStrobeRangeFlags[8] = 1;
        for (int c = 1; c <= 8; ++c) m.channelOutput[size_t(c)] = 10 * c;
        sc = &ts.get().engine<StrobeControl>();
        sc->rate = 25;
        sc->intensity = 200;
    }
    void range(int c, int lo, int hi) {
        m.channelStrobeLow[size_t(c)] = lo;
        m.channelStrobeHigh[size_t(c)] = hi;
    }
    V out(int from = 1, int to = 8) const {
        V v;
        for (int c = from; c <= to; ++c) v.push_back(m.channelOutput[size_t(c)]);
        return v;
    }
    V touched() const {
        V v;
        for (int c = 1; c <= 8; ++c) v.push_back(m.channelTouched[size_t(c)]);
        return v;
    }
    FakeTickTimer& timer() { return static_cast<FakeTickTimer&>(sc->timer()); }
};

} // namespace

TEST(StrobeControl, StrobeDrivesEveryStrobeChannelAndStopPutsTheSnapshotBack) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    EXPECT_EQ(sc.scaledRate(3), 66); // 16 + 200 / 100 x 25
    const V before = d.out();

    sc.strobeFunction(StrobeControl::strobeButton, 1);
    // Intensity 200; rates scaled; the channel that is both strobes as a rate; the range channel in its range.
    EXPECT_EQ(d.out(), (V{10, 200, 66, 40, 200, 64, 64, 80}));
    EXPECT_EQ(d.touched(), (V{0, 1, 1, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(d.m.channelHold[2]);
    EXPECT_EQ(d.rec.events, QStringList{QStringLiteral("Strobe All")});

    sc.strobeFunction(StrobeControl::strobeButton, 0);
    EXPECT_EQ(d.out(), before);
    EXPECT_EQ(d.touched(), (V{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(d.m.channelHold[2]);
    EXPECT_EQ(d.rec.events.last(), QStringLiteral("Strobe All Off"));

    // Any other combination does nothing.
    sc.strobeFunction(2, 1);
    sc.strobeFunction(1, 5);
    EXPECT_EQ(d.out(), before);
}

TEST(StrobeControl, SelectionAndPriorityDecideWhichChannelsStrobe) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    // Fixture 3 selected; channel 6 owned by a playback of priority 10.
    d.sel.selected = {3};
    d.m.channelOwner[6] = 4;
    d.pb.priority[4] = 10;
    sc.strobeFunction(StrobeControl::strobeButton, 1);
    EXPECT_EQ(d.out(), (V{10, 20, 30, 40, 200, 60, 70, 80}));
    // Stop restores every strobe channel from the snapshot, selected or not, except the high-priority one.
    d.m.channelOutput[2] = 99;
    d.m.channelOutput[6] = 77;
    sc.strobeFunction(StrobeControl::strobeButton, 0);
    EXPECT_EQ(d.out(), (V{10, 20, 30, 40, 50, 77, 70, 80}));
}

TEST(StrobeControl, BlackoutModeDarkensAllButPanAndTiltThenRestoresEverything) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    d.m.channelOutput[20] = 123; // not a strobe channel
    sc.toggleBlackoutMode();
    const V before = d.out(1, 20);
    sc.strobeFunction(StrobeControl::strobeButton, 1);
    EXPECT_EQ(d.out(), (V{10, 200, 66, 0, 200, 64, 64, 80}));
    EXPECT_EQ(d.m.channelOutput[20], 0);
    sc.strobeFunction(StrobeControl::strobeButton, 0);
    EXPECT_EQ(d.out(1, 20), before);
}

TEST(StrobeControl, ChaseStepsAcrossTheStrobeChannelsOnItsTimer) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    sc.rate = 100;
    // "Intensity" runs: rate channels held at their scaled rate.
    sc.strobeChaseRateFlag = true;
    sc.strobeChaseIntensityFlag = false;
    sc.strobeFunction(StrobeControl::chaseButton, 1);
    ASSERT_TRUE(d.timer().enabled());
    EXPECT_EQ(d.timer().interval(), 500);
    EXPECT_EQ(sc.strobeChasePosition, 1);

    // Span: first 2 (an intensity channel), last 8 (the range channel); 7 is both, never an end.
    std::vector<int> positions;
    std::vector<V> outs;
    for (int i = 0; i < 7; ++i) {
        d.timer().fire();
        positions.push_back(sc.strobeChasePosition);
        outs.push_back(d.out());
    }
    EXPECT_EQ(positions, (std::vector<int>{2, 3, 5, 6, 7, 8, 2}));
    // Tick 1 leaves channel 1 (its snapshot), drives intensity channel 2, holds the rate
    // channels at their scaled rate and the range channel at its low end; channel 7 is
    // held as an intensity channel, which this kind does not hold.
    EXPECT_EQ(outs[0], (V{10, 200, 216, 40, 50, 255, 70, 40}));
    // Tick 2: channel 2 back to its level, rate channel 3 driven at 2.55 x rate.
    EXPECT_EQ(outs[1], (V{10, 20, 255, 40, 50, 255, 70, 40}));
    // Tick 3: channel 3 held at its rate again, intensity channel 5 lit.
    EXPECT_EQ(outs[2], (V{10, 20, 216, 40, 200, 255, 70, 40}));
    // Tick 5 drives channel 7 as a rate channel.
    EXPECT_EQ(outs[4][6], 255);
    // Position at last: the next tick wraps to the first (8 rests at its low end).
    EXPECT_EQ(outs[6], (V{10, 200, 216, 40, 50, 255, 70, 40}));

    // Without blackout mode the chase's last levels stay on stop.
    sc.strobeFunction(StrobeControl::chaseButton, 0);
    EXPECT_FALSE(d.timer().enabled());
    EXPECT_EQ(d.out(), outs[6]);
}

TEST(StrobeControl, ChaseEndsFollowTheSelection) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    sc.rate = 50;
    // " Rate" runs: intensity channels held at I; the position's rate at 2.55 x 50 = 127.
    d.sel.selected = {2};
    sc.strobeFunction(StrobeControl::chaseButton, 1);
    // One usable channel (3): first and last; every tick restores and drives it again.
    d.timer().fire();
    EXPECT_EQ(sc.strobeChasePosition, 3);
    EXPECT_EQ(d.m.channelOutput[3], 127);
    EXPECT_EQ(d.m.channelOutput[1], 10);
    d.timer().fire();
    EXPECT_EQ(sc.strobeChasePosition, 3);
    EXPECT_EQ(d.m.channelOutput[3], 127);

    // A selection without strobe channels: no span; the position stays and is still driven.
    d.sel.selected = {1};
    d.m.channelStrobeIntensityFlags[2] = 0;
    d.m.channelOutput[3] = 5;
    d.timer().fire();
    EXPECT_EQ(sc.strobeChasePosition, 3);
    EXPECT_EQ(d.m.channelOutput[3], 127);
}

TEST(StrobeControl, ButtonsSpaceAndTheChaseTakeOver) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    const V before = d.out();
    using S = StrobeControl;

    // Space (left press and release) strobes while held.
    sc.buttonDown(S::strobeButton, S::left);
    EXPECT_EQ(d.m.channelOutput[2], 200);
    EXPECT_TRUE(sc.lit[S::strobeButton]);
    sc.buttonUp(S::strobeButton, S::left);
    EXPECT_EQ(d.out(), before);
    EXPECT_FALSE(sc.lit[S::strobeButton]);

    // A running chase pauses while Space is held and resumes at channel 1 after.
    sc.buttonDown(S::chaseButton, S::left);
    sc.buttonUp(S::chaseButton, S::left);
    ASSERT_TRUE(sc.latched[S::chaseButton]);
    ASSERT_TRUE(d.timer().enabled());
    d.timer().fire();
    d.timer().fire();
    sc.buttonDown(S::strobeButton, S::left);
    EXPECT_FALSE(d.timer().enabled());
    EXPECT_EQ(d.m.channelOutput[2], 200);
    sc.buttonUp(S::strobeButton, S::left);
    EXPECT_TRUE(d.timer().enabled());
    EXPECT_TRUE(sc.latched[S::chaseButton]);
    EXPECT_TRUE(sc.lit[S::chaseButton]);
    EXPECT_EQ(sc.strobeChasePosition, 1);
    sc.buttonDown(S::chaseButton, S::left); // Chase again: off
    sc.buttonUp(S::chaseButton, S::left);
    EXPECT_FALSE(d.timer().enabled());
    EXPECT_FALSE(sc.latched[S::chaseButton]);

    // A right press latches the strobe; the sliders then drive every strobe channel.
    sc.buttonDown(S::strobeButton, S::right);
    sc.buttonUp(S::strobeButton, S::right);
    ASSERT_TRUE(sc.latched[S::strobeButton]);
    sc.setIntensity(150);
    EXPECT_EQ(d.m.channelOutput[5], 150);
    // Chase takes over from the latched strobe: the strobe latch is cleared with it,
    // so the sliders no longer write the strobe channels under the chase.
    sc.buttonDown(S::chaseButton, S::left);
    EXPECT_FALSE(sc.latched[S::strobeButton]);
    EXPECT_TRUE(sc.latched[S::chaseButton]);
    EXPECT_TRUE(d.timer().enabled());
    d.m.channelOutput[5] = 1;
    sc.setIntensity(180);
    EXPECT_EQ(d.m.channelOutput[5], 1);
    // The next Chase press stops the chase.
    sc.buttonUp(S::chaseButton, S::left);
    sc.buttonDown(S::chaseButton, S::left);
    EXPECT_FALSE(d.timer().enabled());
}

TEST(StrobeControl, SlidersMinimumsAndChaseKindSettings) {
    StrobeDesk d;
    StrobeControl& sc = *d.sc;
    FakePrompts& prompts = d.ts.prompts();

    // Moving a slider while the strobe is only held changes nothing on the output.
    sc.buttonDown(StrobeControl::strobeButton, StrobeControl::left);
    d.m.channelOutput[5] = 3;
    sc.setIntensity(100);
    EXPECT_EQ(d.m.channelOutput[5], 3);
    sc.buttonUp(StrobeControl::strobeButton, StrobeControl::left);

    // Right press on the intensity slider at 255: refused with a message.
    sc.setIntensity(255);
    sc.setSliderMinimum(true);
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Cannot make 100% you Intensity Adjust minimum"));
    EXPECT_EQ(sc.intensityMinimum, 0);
    // At 100, asked and confirmed.
    sc.setIntensity(100);
    prompts.answers.push_back(msgBox::OK);
    sc.setSliderMinimum(true);
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral("Are you sure you want to change the Intensity Adjust minimun to 39% or DMX Value 100"));
    EXPECT_EQ(sc.intensityMinimum, 100);
    EXPECT_EQ(d.m.tables.strobeIntensityMinimum, 100);
    EXPECT_TRUE(d.m.showChanged);
    sc.setIntensity(20);
    EXPECT_EQ(sc.intensity, 100);
    // Cancelled on the rate slider: nothing changes.
    prompts.answers.push_back(msgBox::Cancel);
    sc.setSliderMinimum(false);
    EXPECT_EQ(sc.rateMinimum, 1);

    // The confirmed reset puts both minimums at 0.
    d.m.showChanged = false;
    d.m.tables.strobeRateMinimum = 30;
    sc.resetMinimums();
    EXPECT_EQ(sc.intensityMinimum, 0);
    EXPECT_EQ(sc.rateMinimum, 0);
    EXPECT_EQ(d.m.tables.strobeIntensityMinimum, 0);
    EXPECT_EQ(d.m.tables.strobeRateMinimum, 0);
    EXPECT_TRUE(d.m.showChanged);

    // The lit button is the kind the chase runs; the other kind is held at
    // its slider. Missing keys: the rate runs, " Rate" alone is lit. A click
    // picks the other kind and writes both keys; the window opened again
    // shows what was picked.
    const auto runs = [&sc](bool intensity, const char* when) {
        EXPECT_EQ(sc.kindLatched[0], intensity) << when << ": \"Intensity\"";
        EXPECT_EQ(sc.kindLatched[1], !intensity) << when << ": \" Rate\"";
        EXPECT_EQ(sc.strobeChaseIntensityFlag, !intensity) << when;
        EXPECT_EQ(sc.strobeChaseRateFlag, intensity) << when;
        EXPECT_EQ(settingsKeys::read(settingsKeys::strobeChaseRate), intensity ? "True" : "False") << when;
    };
    sc.loadWindowSettings();
    runs(false, "missing keys");
    EXPECT_EQ(sc.rate, 100);
    sc.chaseKindClick();
    runs(true, "one click");
    EXPECT_EQ(settingsKeys::read(settingsKeys::strobeChaseIntensity), QStringLiteral("False"));
    sc.loadWindowSettings();
    runs(true, "opened again");
    sc.chaseKindClick();
    runs(false, "two clicks");
    EXPECT_EQ(settingsKeys::read(settingsKeys::strobeChaseIntensity), QStringLiteral("True"));
}
