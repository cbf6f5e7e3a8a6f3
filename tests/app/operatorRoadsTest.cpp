// Random roads of operator actions on the running console, held to the
// rules of the stage after every tick (see operatorRoads.h): a short run
// from fixed seeds, and the long runs tools/roads.sh plays.

#include "operatorRoads.h"


#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace roads;

// Roads seeded VARNEL_ROADS_SEED.. (1 unless given), VARNEL_ROADS_COUNT of
// them (40 unless given), on one desk emptied before each. A road that breaks
// a rule is reported with the shortest road left of it that breaks it too
// (VARNEL_ROADS_SHORTEN=0 leaves that out), and the run goes on. Played by
// tools/roads.sh, and by hand with --gtest_also_run_disabled_tests.
TEST(OperatorRoads, DISABLED_everyRoadKeepsTheStageAsTheOperatorLeftIt) {
    const uint32_t seed = uint32_t(envNumber("VARNEL_ROADS_SEED", 1));
    const int count = envNumber("VARNEL_ROADS_COUNT", 40);
    const bool shorten = envNumber("VARNEL_ROADS_SHORTEN", 1) != 0;
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    if (const char* written = std::getenv("VARNEL_ROADS_ROAD"); written && *written) {
        // A road written out as action:argument:wait,... (the actions by
        // their number in Act), played once: a shortest road played again.
        // Roads separated by ';' are played one after the other on the
        // same desk, as a run plays them.
        for (const QString& one : QString::fromLatin1(written).split(QLatin1Char(';'))) {
            const RoadResult r = playRoad(d, readRoad(one.toStdString()));
            EXPECT_TRUE(r.clean) << r.report;
        }
        return;
    }
    const int clean = playRun(d, seed, count, shorten);
    std::printf("roads run clean: %d of %d from seed %u\n", clean, count, seed);
}

// The desk beside another: started by the desk whose roads it plays without
// the B/O presses (rule b), never on its own.
TEST(OperatorRoads, DISABLED_theDeskBesideIt) { serveBeside(); }

namespace {

constexpr uint32_t shortRunSeeds = 100;

// The roads of the short run that break a rule on today's console, each for
// a fault known and not mended yet, by the rule they break first.
const KnownFault maskTakenIntoALookAbove{"(b)", "a look over a blacked-out look takes the dark of its blackout into its own "
                                               "levels (a press fading in from it, a release following it and held): "
                                               "once the B/O goes, the wire differs from the road without the B/O presses"};
const std::map<uint32_t, KnownFault> knownToday = {
    {28, maskTakenIntoALookAbove},
    {90, maskTakenIntoALookAbove},
};

} // namespace

// A short run of random roads, the same on every machine: seeds 1 to 100 on
// one desk (the long runs of tools/roads.sh start at 1000). The roads of a
// known fault are held to it; every other road keeps the stage.
TEST(OperatorRoads, aShortRunOfRandomRoadsKeepsTheStage) {
    FreshRoadDesk fresh(true);
    ASSERT_EQ(fresh.failed, "");
    RoadDesk& d = *fresh.desk;
    EXPECT_EQ(playRun(d, 1, int(shortRunSeeds), true, knownToday), int(shortRunSeeds - knownToday.size()));
}
