// Fog and haze: the fog and haze fan channels on hit and release, timed
// bursts on the fake clock (across midnight too), disabling mid-burst, and
// the window's settings.

#include "effects/effectsEngine.h"
#include "effects/fogControl.h"
#include "effects/ui/frmFogControl.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fixture 1: fog on 3; fixture 2: fog on 10 and haze fan on 11; fixture 3: neither.
struct FogDesk {
    TestShell ts;
    ChannelModel& m = ts.get().state;
    FogControl* fog = nullptr;

    FogDesk() {
        m.resize(512);
        m.totalChannels = 512;
        m.fixtureCount = 3;
        m.fixtureFogChannel[1] = 3;
        m.fixtureFogChannel[2] = 10;
        m.fixtureHazeFanChannel[2] = 11;
        fog = &ts.get().engine<FogControl>();
        fog->redimFoggers(512);
    }
    std::vector<int> levels() const { return {m.channelOutput[3], m.channelOutput[10], m.channelOutput[11]}; }
    // Advances the clock half a second and runs the timer when it is on.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ts.clock().ms += 500;
            ts.clock().time = ts.clock().time.addMSecs(500);
            static_cast<FakeTickTimer&>(fog->timer()).fire();
        }
    }
    // Ticks until the burst state changes; the number of ticks taken (-1 after `limit`).
    int ticksUntil(bool fogging, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (fog->fogging() == fogging) return i;
        }
        return -1;
    }
};

} // namespace

TEST(Fog, HitWritesFogThenFanChannelsAndReleaseWritesZero) {
    FogDesk d;
    FogControl& fog = *d.fog;
    fog.setIntensity(200);
    d.m.channelOutput[10] = 77; // a playback's level before the fog
    fog.pressFog();
    // Right after start-up the fan level is 0.
    EXPECT_EQ(d.levels(), (std::vector<int>{200, 200, 0}));
    EXPECT_TRUE(d.m.channelTouched[3] && d.m.channelTouched[10] && d.m.channelTouched[11]);
    EXPECT_EQ(fog.fogButtonColour, FogControl::red);

    fog.setFan(90);
    fog.pressFog();
    EXPECT_EQ(d.m.channelOutput[11], 90);
    fog.releaseFog();
    EXPECT_EQ(d.levels(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(d.m.channelTouched[10]);
    EXPECT_EQ(fog.fogButtonColour, FogControl::orange);
}

TEST(Fog, ShowWithoutFogFixturesAndDamagedChannelNumbersChangeNothing) {
    FogDesk d;
    d.m.fixtureFogChannel[1] = 0;
    d.m.fixtureFogChannel[2] = -7;
    d.m.fixtureHazeFanChannel[2] = -4;
    d.m.channelOutput[3] = 5;
    d.fog->pressFog();
    d.fog->releaseFog();
    EXPECT_EQ(d.m.channelOutput[3], 5);
    EXPECT_TRUE(d.ts.prompts().messages.isEmpty());
}

// A fog channel beyond the show's channels is told: the hit stops there,
// and the release still lets go of every fog machine before telling it.
// A message box shown while the fog button or the Insert key is held takes
// its release (the window and the key handler never see it): the hit's error
// waits until the button is let go, and the release lets go of the fog
// machines the hit reached before anything is told.
TEST(Fog, AChannelBeyondTheShowIsToldOnceTheButtonIsLetGoAndTheReleaseLetsGoOfTheOthers) {
    const QString told = QStringLiteral("Error in hitFog:channel 9999 is beyond the show's 512 channels");
    // The operator lets go unless a box came up under the held button.
    auto holdAndLetGo = [](FogDesk& d, std::vector<int> whileHeld) {
        d.fog->pressFog();
        EXPECT_EQ(d.levels(), whileHeld);
        if (d.ts.prompts().messages.isEmpty()) d.fog->releaseFog();
    };
    {
        SCOPED_TRACE("the first fixture's channel is beyond the show");
        FogDesk d;
        d.m.fixtureFogChannel[1] = 9999;
        holdAndLetGo(d, {0, 0, 0}); // fixtures after the bad one are not reached
        EXPECT_EQ(d.ts.prompts().messages, (QStringList{told, told}));
        EXPECT_FALSE(d.m.channelTouched[10] || d.m.channelTouched[11]);
    }
    {
        SCOPED_TRACE("a fog machine before the bad channel fogs while held and stops at the release");
        FogDesk d;
        d.m.fixtureFogChannel[2] = 9999;
        d.m.fixtureHazeFanChannel[2] = 0;
        holdAndLetGo(d, {255, 0, 0});
        EXPECT_EQ(d.ts.prompts().messages, (QStringList{told, told}));
        EXPECT_EQ(d.levels(), (std::vector<int>{0, 0, 0})) << "the fog machine on 3 is let go";
        EXPECT_FALSE(d.m.channelTouched[3]);
        EXPECT_EQ(d.fog->fogButtonColour, FogControl::orange);
    }
    {
        SCOPED_TRACE("a channel that went beyond the show during the hold");
        FogDesk d;
        d.m.fixtureFogChannel[1] = 3;
        d.fog->pressFog();
        d.m.fixtureFogChannel[1] = 9999;
        d.fog->releaseFog();
        EXPECT_EQ(d.ts.prompts().messages, QStringList{told});
        EXPECT_EQ(d.levels(), (std::vector<int>{255, 0, 0})) << "channel 3 is no fixture's now";
        EXPECT_FALSE(d.m.channelTouched[10] || d.m.channelTouched[11]);
    }
}

TEST(Fog, TimedBurstsLastTheirDurationAndPauseFromTheEndOfEach) {
    FogDesk d;
    FogControl& fog = *d.fog;
    fog.setDuration(5);
    fog.setFrequency(1);
    fog.toggleTimer();
    EXPECT_TRUE(fog.timerEnabled());
    EXPECT_EQ(fog.timerCaption, QStringLiteral("Disable Timed Fog / Haze"));
    EXPECT_EQ(fog.timerButtonColour, FogControl::green);
    // Enabling makes the first burst due at once.
    EXPECT_EQ(d.ticksUntil(true), 1);
    EXPECT_EQ(d.m.channelOutput[3], fog.fogValue);
    // The progress maximum rises to the duration during a burst ...
    EXPECT_EQ(fog.progressMaximum, 5);
    // ... the burst lasts a little over 5 s (strictly past its end), then the pause about 1 s.
    EXPECT_EQ(d.ticksUntil(false), 11);
    EXPECT_EQ(d.m.channelOutput[3], 0);
    EXPECT_EQ(fog.progressMaximum, 1);
    EXPECT_EQ(d.ticksUntil(true), 3);
    EXPECT_EQ(d.ticksUntil(false), 11);

    // Duration 0: a pulse of one tick.
    fog.setDuration(0);
    EXPECT_EQ(d.ticksUntil(true), 3);
    EXPECT_EQ(d.ticksUntil(false), 1);

    // Moving the frequency slider while waiting makes the next burst due at once.
    fog.setFrequency(600);
    EXPECT_EQ(d.ticksUntil(true), 1);
}

// A timed burst meeting a channel beyond the show tells it while the ticks
// go on under the box: they end the burst on time and stack no more boxes.
TEST(Fog, ATimedBurstsBoxLetsTheBurstEndOnTimeAndStacksNoOther) {
    FogDesk d;
    FogControl& fog = *d.fog;
    d.m.fixtureFogChannel[2] = 9999; // fixture 1's fog on 3 is reached before it
    d.m.fixtureHazeFanChannel[2] = 0;
    fog.setDuration(2);
    fog.setFrequency(1);
    std::vector<int> levelsUnderTheBox;
    bool open = false;
    d.ts.prompts().whileOpen = [&] {
        if (open) return;
        open = true;
        for (int i = 0; i < 20; ++i) {
            d.tick();
            levelsUnderTheBox.push_back(d.m.channelOutput[3]);
        }
        open = false;
    };
    fog.toggleTimer();
    d.tick();
    // Under the first box (10 s of ticks): the 2 s burst ended, and the
    // next ones came and went, each on time.
    // Fog on 3 by half seconds: bursts of a little over 2 s (strictly past
    // their end), pauses of a little over 1 s, as without a box.
    std::string seen;
    for (int v : levelsUnderTheBox) seen += v == 255 ? '#' : v == 0 ? '.' : '?';
    EXPECT_EQ(seen, "####...#####...#####");
    EXPECT_EQ(d.ts.prompts().messages.size(), 1) << d.ts.prompts().messages.join(QLatin1Char('\n')).toStdString();
    // With the box gone, the next burst's error is told again.
    d.ts.prompts().whileOpen = nullptr;
    d.tick(10);
    EXPECT_GT(d.ts.prompts().messages.size(), 1);
}

TEST(Fog, MidnightNeitherFloodsNorCutsBursts) {
    FogDesk d;
    FogControl& fog = *d.fog;
    d.ts.clock().time = QDateTime(QDate(2026, 1, 1), QTime(23, 59, 50));
    fog.setDuration(20);
    fog.setFrequency(30);
    fog.toggleTimer();
    ASSERT_EQ(d.ticksUntil(true), 1);
    // The burst runs through midnight for its 20 s.
    EXPECT_EQ(d.ticksUntil(false), 41);
    ASSERT_EQ(d.ts.clock().time.date(), QDate(2026, 1, 2));
    // And the next comes after the 30 s pause, not at once.
    EXPECT_EQ(d.ticksUntil(true), 61);
}

TEST(Fog, DisablingMidBurstEndsTheBurst) {
    FogDesk d;
    FogControl& fog = *d.fog;
    fog.setDuration(10);
    fog.toggleTimer();
    ASSERT_EQ(d.ticksUntil(true), 1);
    // A manual press and release during the burst acts at once; the timed release still follows.
    fog.pressFog();
    fog.releaseFog();
    EXPECT_EQ(d.m.channelOutput[3], 0);
    EXPECT_TRUE(fog.fogging());
    d.tick(2);
    fog.pressFog();
    fog.toggleTimer();
    EXPECT_FALSE(fog.timerEnabled());
    EXPECT_FALSE(fog.fogging());
    EXPECT_EQ(d.levels(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(d.m.channelTouched[3]);
    EXPECT_EQ(fog.timerCaption, QStringLiteral("Enable Timed Fog / Haze"));
    EXPECT_EQ(fog.timerButtonColour, FogControl::red);
}

TEST(Fog, WindowKeepsItsSettingsAndTheRestoreTableFollowsTheShow) {
    FogDesk d;
    d.ts.get().engine<EffectsEngine>();
    {
        // A missing file gives fog level 1, burst 1 s, pause 1 s.
        // The operator moves the sliders of a shown window (a closed one
        // mirrors nothing until it is shown).
        frmFogControl& w = form<frmFogControl>();
        w.show();
        EXPECT_EQ(w.engine.fogValue, 1);
        EXPECT_EQ(w.engine.myDuration, 1);
        EXPECT_EQ(w.engine.myFrequency, 1);
        EXPECT_EQ(w.lblFogOutput->text(), QStringLiteral("1"));
        EXPECT_EQ(w.lblFanSpeedValue->text(), QStringLiteral("00"));
        w.sldrFreQuency->setValue(200);
        EXPECT_EQ(w.lblFrequency->text(), QStringLiteral("03.33"));
        w.sldrFoggerDuration->setValue(30);
        EXPECT_EQ(w.lblFogDuration->text(), QStringLiteral("00.50"));
        w.sldrFogIntensity->setValue(180);
        w.cmdEnableFogTimer->click();
        EXPECT_TRUE(d.fog->timerEnabled());
        unloadForm<frmFogControl>();
    }
    EXPECT_EQ(settingsKeys::read(settingsKeys::fogOutput), QStringLiteral("180"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::fogDuration), QStringLiteral("30"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::fogFrequency), QStringLiteral("200"));
    EXPECT_EQ(form<frmFogControl>().engine.fogValue, 180);

    // After a universe is added the restore table covers the new channels.
    d.m.totalChannels = 1024;
    channelModel::redimForMoreUniverses(1024);
    EXPECT_EQ(form<frmFogControl>().foggers().size(), 1025u);
    d.m.fixtureFogChannel[3] = 1000;
    d.fog->pressFog();
    EXPECT_EQ(d.m.channelOutput[1000], 180);
    d.fog->releaseFog();
    EXPECT_EQ(d.m.channelOutput[1000], 0);
}
