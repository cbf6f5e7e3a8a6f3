// A console left playing a chase: what each step change and each tick does
// leaves the windows' style sheets alone (bench/console measures the heap).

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
        runningDesk::attachInterface(*s);
        ASSERT_TRUE(runningDesk::startChaseOnPlaybackOne(*s, *band));
        // Warm-up: the first step changes fill what is built once (fonts,
        // glyphs, the pictures of every face shown).
        ASSERT_TRUE(runningDesk::playStepChanges(*s, 300)) << "the chase stands still";
    }

    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk;
    Shell* s = nullptr;
    ConsoleBand* band = nullptr;
};

} // namespace

TEST_F(LongShow, noStyleSheetIsSetAgainAtAStepChangeOrATick) {
    RepolishCounter counter;
    ASSERT_TRUE(runningDesk::playStepChanges(*s, 30));
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
}
