/*
 * Checks how the shell hands out its services: a base answers while nothing is provided, a
 * provided or lent service then answers in its place, and the narrower concern accessors lead to
 * that same object. Each test builds its TestShell first and reaches the services through shell().
 * The masters fakes differ only in one fixed number, 40 when provided and 70 when lent against the
 * base's 100, so the value read tells which one is in place.
 */
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {
struct DimMasters : MastersService {
    int32_t grandMaster() override { return 40; }
};
// An engine that is a service while it lives, as the subsystems' engines are.
struct LendingEngine : MastersService {
    // Lending passes a reference, not a unique_ptr, so the engine keeps its own lifetime; the
    // destructor must withdraw it, or the shell would go on answering from a dead object.
    LendingEngine() { shell().lend<MastersService>(*this); }
    ~LendingEngine() override { shell().withdraw<MastersService>(*this); }
    int32_t grandMaster() override { return 70; }
};

// Provides a fresh S and expects each concern accessor to hand out that one
// (a concern never answers from a base of its own).
template <typename S, typename... Concern> void expectConcernsOfTheServiceInPlace(Concern& (Shell::*... accessor)()) {
    // S is named by the caller and the Concern pack is deduced from the accessors. The cast gives
    // the address of that base inside S, which can differ from the address of S itself, so both
    // sides are compared as Concern pointers.
    S& whole = shell().provide<S>(std::make_unique<S>());
    ([&] { EXPECT_EQ(static_cast<Concern*>(&whole), &(shell().*accessor)()); }(), ...);
}
} // namespace

TEST(Services, BaseAnswersNothingThereUntilOneIsProvided) {
    TestShell t;
    EXPECT_EQ(shell().masters().grandMaster(), 100);
    EXPECT_FALSE(shell().masters().returnGrandBlackoutState());
    // Starts as true so that the false below proves the call wrote to it.
    bool stacked = true;
    EXPECT_EQ(shell().playback().returnValueforStep1(1, 1, stacked), -1);
    EXPECT_FALSE(stacked);
    EXPECT_EQ(shell().playback().returnFirstPlayback(), 1);

    shell().provide<MastersService>(std::make_unique<DimMasters>());
    EXPECT_EQ(shell().masters().grandMaster(), 40);
}

TEST(Services, ALentServiceIsWithdrawnOnlyByItsOwner) {
    TestShell t;
    {
        LendingEngine engine;
        EXPECT_EQ(shell().masters().grandMaster(), 70);
    }
    EXPECT_EQ(shell().masters().grandMaster(), 100); // the base is back

    // Declared after t, so it is destroyed first and its destructor still finds the shell. By then
    // the fake is in place, and that second withdraw changes nothing either.
    LendingEngine engine;
    shell().provide<MastersService>(std::make_unique<DimMasters>()); // a test's fake replaces it
    shell().withdraw<MastersService>(engine);                           // not the one in place: nothing changes
    EXPECT_EQ(shell().masters().grandMaster(), 40);
}

TEST(Services, AConcernIsTheServiceInPlace) {
    TestShell t;
    // An accessor is covered only when it is listed here; the helper cannot find a new one by
    // itself.
    expectConcernsOfTheServiceInPlace<PlaybackService>(
        &Shell::playbackFrameControl, &Shell::playbackTransport, &Shell::playbackRecording, &Shell::playbackFiles,
        &Shell::playbackViews, &Shell::playbackQueries);
    expectConcernsOfTheServiceInPlace<PatchService>(&Shell::patchLayout, &Shell::patchSelection,
                                                    &Shell::patchWindowCommands, &Shell::patchGroups);
    expectConcernsOfTheServiceInPlace<MainWindowService>(&Shell::mainWindowFrame, &Shell::mainWindowDisplays,
                                                         &Shell::mainWindowProgramming);
    expectConcernsOfTheServiceInPlace<MastersService>(&Shell::mastersLevels, &Shell::mastersTopBar,
                                                      &Shell::mastersPageSubmasters, &Shell::mastersPlaybackFaders);
    expectConcernsOfTheServiceInPlace<ShortcutsService>(&Shell::shortcutsPages, &Shell::shortcutsPresses,
                                                        &Shell::shortcutsPlaybackEvents, &Shell::shortcutsGroups,
                                                        &Shell::shortcutsMultis, &Shell::shortcutsWizards);
    expectConcernsOfTheServiceInPlace<EffectsService>(&Shell::effectsFxTool, &Shell::effectsStrobeAndFog,
                                                      &Shell::effectsRgbChases, &Shell::effectsMovementMacros);
    expectConcernsOfTheServiceInPlace<PresetsService>(&Shell::presetsEvents, &Shell::presetsRecall,
                                                      &Shell::presetsPaletteWindow);
}
