// The windows that show more than fits scroll it as the operator expects:
// opened from the console, made smaller than what they show, each has its
// own bar for the direction that overflows, a key and the wheel move it, and
// the bars reach far enough to show the farthest control. The timeline
// reaches a row an hour in, 360000 twips along.

#include "app/console.h"
#include "runningDesk.h"
#include "masters/ui/Submaster.h"
#include "presets/ui/frmPalettes.h"
#include "scheduler/scheduleFile.h"
#include "scheduler/ui/frmTimeLine.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/scrollCheck.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The control shown in `content` that reaches farthest down (or right).
const QWidget* farthest(const QWidget& content, bool horizontal) {
    const QWidget* far = nullptr;
    int farReach = -1;
    for (const QWidget* w : content.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&content)) continue;
        const QRect at(w->mapTo(&content, QPoint(0, 0)), w->size());
        const int reach = horizontal ? at.right() : at.bottom();
        if (reach > farReach) {
            far = w;
            farReach = reach;
        }
    }
    return far;
}

} // namespace

TEST(ScrollingWindows, eachWindowScrollsToItsFarthestControl) {
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk =
        runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Configurations/Scroll.YCF")));
    ASSERT_NE(desk, nullptr);
    Shell& s = desk->shell();
    Main& main = desk->mainWindow();
    ASSERT_GT(runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 1, 4), 0);

    // A schedule whose last row starts an hour in: its box lies 360000 twips along.
    const QString schedule = dir.filePath(QStringLiteral("Hour.YSC"));
    scheduleFile::Row first{}, late{};
    first[0] = late[0] = QStringLiteral("Sequence Button");
    first[1] = QStringLiteral("Opening");
    late[1] = QStringLiteral("Closing");
    first[4] = QStringLiteral("00:00:00.00");
    late[4] = QStringLiteral("01:00:00.00");
    ASSERT_TRUE(scheduleFile::write(schedule, {first, late}));

    struct Row {
        const char* entry; // the menu entry that opens it
        std::function<QWidget*()> window;
        QSize size; // smaller than what it shows
        bool horizontal;
    };
    const Row rows[] = {
        {"Palettes", [] { return static_cast<QWidget*>(loadedForm<frmPalettes>()); }, {420, 300}, false},
        {"Playback Submasters", [] { return static_cast<QWidget*>(loadedForm<Submaster>()); }, {200, 440}, true},
        {"TimeLine Editor", [] { return static_cast<QWidget*>(loadedForm<frmTimeLine>()); }, {840, 160}, true},
    };
    // Eight playbacks, a fader strip each.
    for (int32_t n = 1; n <= 8; ++n) s.playback().clkAddPlaybackControl(n, false, false, false);
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    for (const Row& row : rows) {
        prompts.files.push_back(schedule); // the timeline asks for its schedule
        QAction* entry = main.menuEntry(QString::fromUtf8(row.entry));
        ASSERT_NE(entry, nullptr) << row.entry;
        entry->trigger();
        QApplication::processEvents();
        QWidget* window = row.window();
        ASSERT_NE(window, nullptr) << row.entry;
        window->resize(row.size);
        QApplication::processEvents();
        auto* area = window->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr) << row.entry;
        const QWidget* far = farthest(*area->widget(), row.horizontal);
        ASSERT_NE(far, nullptr) << row.entry;
        EXPECT_EQ(scrollCheck::farContentReached(*area, *far, row.horizontal).toStdString(), "") << row.entry;
        prompts.files.clear();
    }
    frmTimeLine* timeline = loadedForm<frmTimeLine>();
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(timeline->cmdTrack.size(), 2u);
    EXPECT_EQ(timeline->cmdTrack[1]->toolTip(), QStringLiteral("Closing"));
    EXPECT_EQ(farthest(*timeline->Frame1, true), timeline->cmdTrack[1]);
}
