// A playback window's own blackout and recording through the running
// console: every playback keeps its own blackout, which its window's B/O and
// the console band's B/O (for the current playback) both turn over, and the
// window's REC buttons record into that window's playback whichever is current.

#include "app/console.h"
#include "console/ui/ConsoleBand.h"
#include "masters/ui/frmTop.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "runningDesk.h"
#include "shell/services/playbackService.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PlaybackWindowConsole : public ::testing::Test {
protected:
    void SetUp() override {
        c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Windows.YCF")));
        band = ConsoleBand::shown();
        ASSERT_NE(band, nullptr);
        // Dimmer 1 on playback 1, dimmer 2 on playback 2, each recorded as
        // a step of its playback with the band.
        ASSERT_EQ(runningDesk::patchShipped(s(), QStringLiteral("Dimmer 1ch.fix"), 1, 2), 1);
        for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
        while (s().playback().visiblePlaybackCaptions().size() < 2) band->cmdCreateNew[0]->click();
        for (int n : {1, 2}) {
            ASSERT_TRUE(runningDesk::choosePlayback(*band, n));
            s().state.channelOwner[size_t(n)] = int16_t(n);
            s().state.channelOutput[size_t(n)] = level(n);
            band->cmdRecordAndAddScene->click();
            ASSERT_EQ(s().playback().getMaxSteps(n), 1);
        }
    }
    Shell& s() { return c->shell(); }
    static int level(int n) { return 100 + 50 * n; }
    int out(int ch) { return s().state.channelOutput[size_t(ch)]; }
    frmPlayBackControl* window(int n) { return c->frame().playbackWindow(n); }
    bool bandShowsDark() { return ConsoleBand::faceColour(band->cmdBlackOut) == 0; }

    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c;
    ConsoleBand* band = nullptr;
};

} // namespace

TEST_F(PlaybackWindowConsole, eachPlaybackBlacksOutOnItsOwnFromTheBandAndFromItsWindow) {
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    band->cmdBlackOut->click();
    EXPECT_EQ(out(1), 0);
    EXPECT_EQ(out(2), level(2));
    EXPECT_TRUE(bandShowsDark());

    // Playback 2 becomes current as a page button or a MASTER shortcut makes
    // it, past the band's drop-down: it goes dark at the first press, and
    // playback 1 stays dark.
    s().state.currentPlayback = 2;
    band->cmdBlackOut->click();
    EXPECT_EQ(out(2), 0);
    EXPECT_EQ(out(1), 0);
    EXPECT_TRUE(bandShowsDark());

    // Playback 2's window brings it back; the band's next press for it darkens it again.
    ASSERT_NE(window(2), nullptr);
    window(2)->cmdBlackOut->click();
    EXPECT_EQ(out(2), level(2));
    EXPECT_EQ(out(1), 0);
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    EXPECT_TRUE(bandShowsDark()) << "playback 1 is still dark";
    band->cmdBlackOut->click();
    EXPECT_EQ(out(1), level(1));
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    EXPECT_FALSE(bandShowsDark()) << "the band shows playback 2's own state";
    band->cmdBlackOut->click();
    EXPECT_EQ(out(2), 0);
}

TEST_F(PlaybackWindowConsole, theWindowsRecButtonsRecordIntoItsOwnPlayback) {
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 2));
    ASSERT_NE(window(1), nullptr);
    s().state.channelOutput[1] = 33;
    window(1)->cmdRecordAndAddScene->click();
    EXPECT_EQ(s().playback().getMaxSteps(1), 2);
    EXPECT_EQ(s().playback().getMaxSteps(2), 1);
    EXPECT_EQ(s().playback().sendChaserValueFromPlayback(1, 2, 1), 33);
    s().state.channelOutput[1] = 44;
    s().playback().setCurrentStep(1, 1);
    window(1)->cmdRecordScene->click();
    EXPECT_EQ(s().playback().sendChaserValueFromPlayback(1, 1, 1), 44);
    EXPECT_EQ(s().playback().getMaxSteps(1), 2);
}

// What the band records shows in the playback window's step list at once,
// row by row with the times it took, not at the next GO or stop.
TEST_F(PlaybackWindowConsole, theWindowsStepListShowsWhatTheBandRecordsAtOnce) {
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    ASSERT_NE(window(1), nullptr);
    QTableWidget* grid = window(1)->msfgSequenceDetail;
    auto cell = [grid](int row, int col) {
        const QTableWidgetItem* item = grid->item(row, col);
        return item ? item->text() : QStringLiteral("(none)");
    };
    band->txtfadeTime[0]->setText(QStringLiteral("2.5"));
    for (int steps : {2, 3}) {
        band->cmdRecordAndAddScene->click();
        ASSERT_EQ(s().playback().getMaxSteps(1), steps);
        EXPECT_EQ(grid->rowCount(), steps + 1) << "a heading row and one per step";
        EXPECT_EQ(cell(steps, 1), QStringLiteral("[%1] Scene  %1").arg(steps));
        EXPECT_EQ(cell(steps, 2), QStringLiteral("02.5"));
    }
    // REC over step 1 gives it the band's times there and then.
    s().playback().setCurrentStep(1, 1);
    band->txtfadeTime[0]->setText(QStringLiteral("4"));
    band->bt_store->click();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(cell(1, 2), QStringLiteral("04.0"));
}

// Both B/O faces of a playback, its window's and the band's while it is the
// current one, read its one blackout state after every road that turns it:
// either B/O, a clear, STOP, Release Page, CLEAR ALL, the grand blackout.
// The band reads black for a blacked-out playback, the window white.
namespace {

enum class Road { bandBlackout, windowBlackout, clearCurrent, stop, releasePage, clearAll, grandBlackout };

struct FaceCase {
    const char* name;
    std::vector<Road> road;
    bool darkAfter;
};

class BlackoutFaces : public PlaybackWindowConsole, public ::testing::WithParamInterface<FaceCase> {
protected:
    void act(Road r) {
        switch (r) {
        case Road::bandBlackout: band->cmdBlackOut->click(); break;
        case Road::windowBlackout: window(1)->cmdBlackOut->click(); break;
        case Road::clearCurrent: band->cmdCreateNew[1]->click(); break;
        case Road::stop: band->BT_OFf->click(); break;
        case Road::releasePage: loadedForm<frmTop>()->cmdReleasePage->click(); break;
        case Road::clearAll: band->cmdCreateNew[2]->click(); break;
        case Road::grandBlackout: loadedForm<frmTop>()->cmdBlackOut->click(); break;
        }
        // Past every fade and release the road started (the times are 0 s).
        runningDesk::runTicks(s(), 60);
    }
};

} // namespace

TEST_P(BlackoutFaces, theWindowAndTheBandReadThePlaybacksBlackout) {
    const FaceCase& k = GetParam();
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    for (const Road r : k.road) {
        ASSERT_NE(window(1), nullptr);
        act(r);
    }
    const bool dark = s().playbackQueries().playbackBlackedOut(1);
    EXPECT_EQ(dark, k.darkAfter);
    if (frmPlayBackControl* w = window(1)) {
        EXPECT_EQ(w->blackOutFaceShowsDark(), dark) << "the window's face";
    }
    if (s().state.currentPlayback == 1) {
        EXPECT_EQ(bandShowsDark(), dark) << "the band's face";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlaybackWindowConsole, BlackoutFaces,
    ::testing::Values(FaceCase{"band", {Road::bandBlackout}, true},
                      FaceCase{"bandThenWindow", {Road::bandBlackout, Road::windowBlackout}, false},
                      FaceCase{"bandTwice", {Road::bandBlackout, Road::bandBlackout}, false},
                      FaceCase{"windowTwice", {Road::windowBlackout, Road::windowBlackout}, false},
                      FaceCase{"clearCurrent", {Road::bandBlackout, Road::clearCurrent}, false},
                      FaceCase{"stop", {Road::bandBlackout, Road::stop}, true},
                      // No page button started it: Release Page leaves it as it is.
                      FaceCase{"releasePage", {Road::bandBlackout, Road::releasePage}, true},
                      // Its steps are not saved: CLEAR ALL keeps it, stopped, its B/O on.
                      FaceCase{"clearAll", {Road::bandBlackout, Road::clearAll}, true},
                      FaceCase{"grandBlackoutOnAndOff", {Road::bandBlackout, Road::grandBlackout, Road::grandBlackout}, false}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });
