// A console left playing a chase for hours: what each step change and each
// tick does leaves the heap flat and the windows' style sheets alone.

#include "app/console.h"
#include "console/ui/ConsoleBand.h"
#include "runningDesk.h"

#include "support/heapWatch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The running console playing a three-step chase with Auto GO on playback 1.
class LongShow : public ::testing::Test {
protected:
    void SetUp() override {
        desk = runningDesk::startFresh(dir.path());
        s = &desk->shell();
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        port = &runningDesk::attachInterface(*s);
        ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(*s, *band));
        // Warm-up: the first step changes fill what is built once (fonts,
        // glyphs, the pictures of every face shown).
        ASSERT_TRUE(runningDesk::playStepChanges(*s, 300)) << "the chase stands still";
    }

    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk;
    Shell* s = nullptr;
    ConsoleBand* band = nullptr;
    FakeFtdiDevice* port = nullptr;
};

} // namespace

TEST_F(LongShow, aChaseThroughThousandsOfStepChangesKeepsTheHeapFlat) {
    // Three thousand step changes, each about five ticks: at the pace of a
    // chase with 1 s fades about an hour of a show. Growth of a few bytes
    // per step change is what a day-long show cannot afford; the bound
    // leaves room for the allocator's own bookkeeping. The fake interface's
    // record of every frame is let go before each reading.
    runningDesk::forgetWrites(*port);
    const long long before = heapInUse();
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 3000));
    runningDesk::forgetWrites(*port);
    const long long grown = heapInUse() - before;
    EXPECT_LT(grown, 64 * 1024) << "heap in use grew by " << grown << " bytes over 3000 step changes";
}

TEST_F(LongShow, noStyleSheetIsSetAgainAtAStepChangeOrATick) {
    RepolishCounter counter;
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 30));
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
}
