// Channels whose level does not move in a tick (they stay between the steps,
// or their direction's fade is over) are written from values kept since they
// last changed. Each scenario runs twice, once keeping them and once
// computing them again on every tick, and every channel's output and level
// must agree after every tick, while other writers step in between ticks.

#include "engineFixture.h"

#include <functional>

using namespace engineTest;

namespace {

// Channels 1..8 as the engine fixture patches them; 9..12 more dimmers and
// one pan-like channel that is not an intensity channel.
constexpr int32_t used = 12;

struct ShowRun : EngineTest {
    void TestBody() override {}
    using EngineTest::eng;
    using EngineTest::grandMaster;
    using EngineTest::m;
    using EngineTest::out;

    void patchMore() {
        for (int32_t c = 9; c <= used; ++c) {
            m.channelType[c] = QStringLiteral("dimmer");
            m.channelFades[size_t(c)] = 1;
            m.channelIsIntensity[size_t(c)] = c != 12;
        }
    }
    // Steps 1..3: channels that rise, fall and stay (some at a level that
    // is not 0, so the intensity factor shows), with the fade up shorter
    // than the fade down so the rising channels arrive while others move.
    void loadShow() {
        patchMore();
        load({{0, 200, 100, 50, 0, 0, 90, 0, 255, 30, 77, 10},
              {255, 100, 100, 150, 0, 0, 90, 40, 0, 30, 77, 200},
              {10, 100, 20, 150, 0, 0, 200, 40, 0, 130, 77, 5}},
             0.5f, 1.5f);
        for (int32_t c = 9; c <= used; ++c) {
            m.channelOwner[size_t(c)] = 1;
            eng.state.sequenceChannels[size_t(c)] = 1;
        }
        eng.state.continuousRun = true;
        startStep(1, 2);
    }

    struct Frame {
        std::vector<int32_t> out;
        std::vector<float> levels;
        bool operator==(const Frame&) const = default;
    };
    // Ticks n times, calling between(i) before tick i, and records every
    // channel after every tick.
    std::vector<Frame> play(int n, const std::function<void(int)>& between) {
        std::vector<Frame> frames;
        for (int i = 0; i < n; ++i) {
            between(i);
            eng.tmrPlayBackEvent_Timer();
            Frame f;
            f.out.assign(m.channelOutput.begin(), m.channelOutput.begin() + used + 1);
            for (int32_t c = 0; c <= used; ++c) f.levels.push_back(eng.state.currentLevels[size_t(c)]);
            frames.push_back(std::move(f));
        }
        return frames;
    }
};

using Scenario = std::function<void(ShowRun&, int)>;

std::vector<ShowRun::Frame> runScenario(bool reuse, int ticks, const Scenario& between) {
    ShowRun r;
    r.eng.setTickShortcuts(reuse);
    r.loadShow();
    return r.play(ticks, [&](int i) { between(r, i); });
}

void expectSameWithAndWithoutReuse(int ticks, const Scenario& between) {
    const std::vector<ShowRun::Frame> kept = runScenario(true, ticks, between);
    const std::vector<ShowRun::Frame> computed = runScenario(false, ticks, between);
    ASSERT_EQ(kept.size(), computed.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].out, computed[i].out) << "output after tick " << i + 1;
        EXPECT_EQ(kept[i].levels, computed[i].levels) << "levels after tick " << i + 1;
    }
}

TEST(SettledWrites, outputEqualsComputingEveryTickWhileOthersStepIn) {
    const std::vector<std::pair<const char*, Scenario>> cases = {
        {"steps run undisturbed", [](ShowRun&, int) {}},
        // A direct writer (a fade-out of the masters, a highlight, a preset)
        // writes owned channels between ticks: the playback writes them back,
        // still ones and arrived ones included.
        {"direct writes between ticks",
         [](ShowRun& r, int i) {
             if (i % 7 == 3)
                 for (int32_t c = 1; c <= used; ++c) r.m.channelOutput[size_t(c)] = 1 + i;
         }},
        // The grand master moves: still intensity channels scale anew.
        {"grand master changes",
         [](ShowRun& r, int i) {
             if (i == 4) r.grandMaster = 50;
             if (i == 17) r.grandMaster = 0;
             if (i == 30) r.grandMaster = 100;
         }},
        // Held and touched channels are left alone, and written again once
        // free, even when nothing else changed.
        {"holds and touches come and go",
         [](ShowRun& r, int i) {
             r.m.channelHold[3] = i >= 5 && i < 9;
             r.m.channelTouched[10] = i >= 6 && i < 40;
             if (i == 7) r.m.channelOutput[3] = 250;
             if (i == 8) r.m.channelOutput[10] = 251;
         }},
        // Another playback takes channels and gives them back.
        {"owners change",
         [](ShowRun& r, int i) {
             if (i == 3) r.m.channelOwner[11] = 2;
             if (i == 6) r.m.channelOutput[11] = 5;
             if (i == 9) r.m.channelOwner[11] = 1;
             if (i == 12) r.m.channelOwner[2] = 0;
             if (i == 24) r.m.channelOwner[2] = 1;
         }},
        // Levels and target levels edited live, one out of the guard's
        // range, which makes the increments be computed again.
        {"levels and targets edited",
         [](ShowRun& r, int i) {
             if (i == 2) r.eng.state.currentLevels[11] = 120.5f;
             if (i == 9) r.eng.state.stepValues(1, 2) = 180;
             if (i == 14) r.eng.state.currentLevels[3] = 300.0f;
             if (i == 26) r.eng.state.stepValues(4, 3) = 60;
         }},
        // Released mid-step: the fade-out writes intensity channels from their
        // levels and leaves the others unless a playback below holds them.
        {"fade out",
         [](ShowRun& r, int i) {
             if (i == 12) {
                 r.eng.state.fadeFromCurrentFadeDownTime = 0.5f;
                 r.eng.state.fadeFromCurrentScene = true;
                 bool realFade = true;
                 r.eng.fadeOutFromCurrent(realFade, -1);
             }
             if (i == 15) r.m.channelOutput[12] = 99;
         }},
    };
    for (const auto& [name, between] : cases) {
        SCOPED_TRACE(name);
        expectSameWithAndWithoutReuse(70, between);
    }
}

} // namespace

namespace {

TEST(SettledWrites, aChannelThatStaysIsWrittenBackOverADirectWriteOnTheNextTick) {
    ShowRun r;
    r.loadShow();
    r.grandMaster = 50;
    r.play(2, [](int) {});
    // Pan stays at 100 from step 1 to 2 and is written unscaled; dimmer 10
    // stays at 30, scaled to 15; dimmer 1 rises.
    EXPECT_EQ(r.out(pan), 100);
    EXPECT_EQ(r.out(10), 15);
    r.m.channelOutput[pan] = 7;
    r.m.channelOutput[10] = 7;
    r.play(1, [](int) {});
    EXPECT_EQ(r.out(pan), 100);
    EXPECT_EQ(r.out(10), 15);
    // Once the rise is over (10 ticks), the risen channel holds its target
    // and is written back the same way while the fall goes on.
    r.play(10, [](int) {});
    EXPECT_EQ(r.out(dim1), 128); // 255 at a factor of 0.5
    r.m.channelOutput[dim1] = 3;
    r.play(1, [](int) {});
    EXPECT_EQ(r.out(dim1), 128);
}

} // namespace
