// Recording the live levels into the current step: intensity is stored as it
// would be at full dimmer, so a step recorded at a low dimmer can hold levels
// above 255; played back at full dimmer they saturate on output.

#include "engineFixture.h"

#include "profiles/ClsFixture.h"

using namespace engineTest;

TEST_F(EngineTest, recordingAtALowDimmerStoresTheFullLevelAndPlaybackSaturates) {
    // A dimmer fixture on channel 1, so that a dimmer change rewrites it.
    ClsFixture& dimmerProfile = m.lightClass(1);
    dimmerProfile.ChannelsUsed = 1;
    dimmerProfile.setDimmmerChannel(1);
    m.lightClassCount = 1;
    m.fixtureCount = 1;
    patch(1, 1, 1);
    m.fixtureDimmerChannel[1] = 1;
    struct Case { int dimmer; int output; int stored; int outputAtFull; };
    for (const Case c : {Case{50, 100, 200, 200}, Case{50, 255, 510, 255}, Case{100, 77, 77, 77}, Case{25, 3, 12, 12}}) {
        load({{0, 0}});
        eng.state.currentStep = 1;
        eng.setTheSliderValue(c.dimmer);
        m.channelOutput[dim1] = c.output;
        m.channelOutput[pan] = c.output;
        eng.updateCurrentSceneValues();
        EXPECT_EQ(eng.state.stepValues(dim1, 1), c.stored) << c.dimmer << " " << c.output;
        EXPECT_EQ(eng.state.stepValues(pan, 1), c.output) << "only intensity is divided back";
        eng.setTheSliderValue(100);
        EXPECT_EQ(out(dim1), c.outputAtFull) << c.dimmer << " " << c.output;
    }
}

// REC + moves on and records there: over the following step (or the step
// the current one's Next Scene names) when the current step is not the
// last, into a new step when it is. The steps it passes by keep their levels,
// names and links; a new step takes no name, command, link, stop or level
// (on a channel the playback does not own) a removed step left in its slot.
TEST_F(EngineTest, recordAndAddRecordsOverTheFollowingStepAndAddsOneOnlyAfterTheLast) {
    struct Case {
        const char* what;
        int32_t current;
        int32_t linkFrom, linkTo; // a Next Scene set before the press (0: none)
        int32_t steps;               // the step count after the press
        std::vector<int32_t> levels; // dim1 in steps 1..4 after the press
        int32_t nowCurrent;
        std::vector<const char*> names; // steps 1..4
    };
    const Case cases[] = {
        {"on the first of three", 1, 0, 0, 3, {10, 99, 30, 0}, 2, {"One", "Two", "Three", ""}},
        {"on the middle one", 2, 0, 0, 3, {10, 20, 99, 0}, 3, {"One", "Two", "Three", ""}},
        {"on the last", 3, 0, 0, 4, {10, 20, 30, 99}, 4, {"One", "Two", "Three", "Scene 4"}},
        {"on the first, which jumps to step 3", 1, 1, 3, 3, {10, 20, 99, 0}, 3, {"One", "Two", "Three", ""}},
    };
    for (const Case& c : cases) {
        load({{10}, {20}, {30}});
        PlaybackState& st = eng.state;
        st.sceneNames[1] = QStringLiteral("One");
        st.sceneNames[2] = QStringLiteral("Two");
        st.sceneNames[3] = QStringLiteral("Three");
        st.sceneNames[4] = QStringLiteral("Removed"); // a step removed earlier left its name behind
        st.stepValues.set(dim1, 4, 0);
        for (int32_t s = 0; s <= 4; ++s) st.nextScenes[size_t(s)] = 0;
        if (c.linkFrom) st.nextScenes[size_t(c.linkFrom)] = c.linkTo;
        st.stepCommands[4] = QStringLiteral("Blackout Playback"); // and its command, link and stop
        st.nextScenes[4] = 2;
        st.stepStops[4] = 1;
        st.stepValues.set(dim2, 4, 77); // and a level on a channel another playback plays now
        m.channelOwner[dim2] = 2;
        st.currentStep = c.current;
        m.channelOutput[dim1] = 99;
        eng.recordScene(true);
        EXPECT_EQ(st.stepCount, c.steps) << c.what;
        EXPECT_EQ(st.currentStep, c.nowCurrent) << c.what;
        std::vector<int32_t> levels;
        for (int32_t s = 1; s <= 4; ++s) levels.push_back(st.stepValues(dim1, s));
        EXPECT_EQ(levels, c.levels) << c.what;
        for (int32_t s = 1; s <= c.steps; ++s)
            EXPECT_EQ(st.sceneNames[s], QString::fromLatin1(c.names[size_t(s - 1)])) << c.what << " step " << s;
        if (c.linkFrom) {
            EXPECT_EQ(st.nextScenes[size_t(c.linkFrom)], c.linkTo) << c.what;
        }
        if (c.steps == 4) {
            EXPECT_TRUE(st.stepCommands[4].isEmpty()) << c.what;
            EXPECT_EQ(st.nextScenes[4], 0) << c.what;
            EXPECT_EQ(st.stepStops[4], 0) << c.what;
            EXPECT_EQ(st.stepValues(dim2, 4), 0) << c.what;
        }
        EXPECT_TRUE(st.stepsUnsaved) << c.what;
    }
}
