/*
 * Drives the schedule engine through a Fixture and reads the result back from its grid or a saved
 * file. Row 0 holds the headings and events start at row 1. While record mode is on, an event
 * fills the last row if that row is empty and an empty row is then appended, so the next event has
 * a place to go. Columns 0, 1, 2, 4 and 6 hold the event type, its target, the trigger, the time
 * and the playback number.
 */
#include "scheduleFixture.h"
#include "scheduler/scheduleFile.h"

#include <gtest/gtest.h>

using namespace scheduleTest;

namespace {
QStringList row(const ScheduleEngine& e, int r) {
    QStringList out;
    for (int c = 0; c < 7; ++c) out << e.cell(r, c);
    return out;
}
} // namespace

TEST(ScheduleRecording, actionsBecomeRowsStampedWithTheRelativeThenTheMediaClock) {
    Fixture f;
    f.engine.recordEvent(QStringLiteral("Show\\P\\a.YSQ"), QStringLiteral("Sequence"));
    // The two rows are the headings and one empty row.
    EXPECT_EQ(f.engine.rows(), 2) << "record mode off: nothing";
    f.engine.cmdRealTimeRecord_Click();
    shell().state.currentPlayback = 4;
    // A run of 1500 stamps 00:00:01.56, not 1.50. The loaded-schedule test expects the same text,
    // so another run length changes both.
    f.run(1500);
    f.engine.recordEvent(QStringLiteral("Show\\P\\a.YSQ"), QStringLiteral("Sequence"));
    f.engine.recordEvent(QStringLiteral("Not Apllicable"), QStringLiteral("Stop Playback"));
    f.engine.recordEvent(QString(), QStringLiteral("MotionFade On")); // no row, an empty one appended
    EXPECT_EQ(row(f.engine, 1), (QStringList{"Sequence Button", "Show\\P\\a.YSQ", "Relative Time", "",
                                             "00:00:01.56", "", "4"}));
    EXPECT_EQ(row(f.engine, 2)[0], QStringLiteral("Stop Playback"));
    EXPECT_EQ(row(f.engine, 2)[1], QStringLiteral("Not Apllicable"));
    // Sequence filled row 1, Stop Playback filled row 2, and MotionFade On filled nothing but
    // still appended a row. That leaves rows 0 to 4, with 3 and 4 empty.
    EXPECT_EQ(f.engine.rows(), 5);
    EXPECT_TRUE(f.engine.cell(4, 0).isEmpty());

    // The event goes into the last row, 4, so row 3 stays empty as a gap.
    f.engine.recordEvent(QStringLiteral("/m/song.mp3"), QStringLiteral("Start Media File"));
    EXPECT_EQ(row(f.engine, 4), (QStringList{"Start Media File", "/m/song.mp3", "Relative Time", "", "00:00:01.56",
                                             "", "4"}));
    // Player one is playing at 90.25 s when the tick runs, so the next event is stamped with Media
    // Time: 60 + 30.25 s gives 00:01:30.25.
    f.engine.activeMediaPlayer = 1;
    f.media.one.setUrl("/m/song.mp3");
    f.media.one.play();
    f.media.one.position = 90.25;
    f.tick();
    f.engine.recordEvent(QStringLiteral("Show\\P\\b.YSQ"), QStringLiteral("Sequence Button"));
    EXPECT_EQ(row(f.engine, 5)[2], QStringLiteral("Media Time"));
    EXPECT_EQ(row(f.engine, 5)[4], QStringLiteral("00:01:30.25"));
    f.engine.Command2_Click(0);
    EXPECT_FALSE(f.engine.myRecordMode) << "a start ends recording";
    f.engine.Command2_Click(1);
    EXPECT_EQ(f.engine.recordTrigger, QStringLiteral("Relative Time"));
}

TEST(ScheduleRecording, aPlaybacksOwnActionGoesInTheRowOfThatPlayback) {
    Fixture f;
    f.engine.cmdRealTimeRecord_Click();
    shell().state.currentPlayback = 4;
    // The third argument takes precedence over currentPlayback, so column 6 reads 2 although
    // playback 4 is current.
    f.engine.recordEvent(QStringLiteral("Not Apllicable"), QStringLiteral("Blackout Playback"), 2);
    f.engine.recordEvent(QStringLiteral("Not Apllicable"), QStringLiteral("Stop Playback"));
    EXPECT_EQ(row(f.engine, 1)[0], QStringLiteral("Blackout Playback"));
    EXPECT_EQ(row(f.engine, 1)[6], QStringLiteral("2"));
    EXPECT_EQ(row(f.engine, 2)[6], QStringLiteral("4")) << "no playback named: the current one";
}

// Recording into a loaded schedule, through the file: the first action goes
// into the file's last row only while that row holds no event (a schedule
// saved after a recording ends with the empty row the recording left); a
// last row the operator filled (Add Event, then typed) is kept, the action
// taking the row below, so no loaded event is written over. A grid of the
// headings alone keeps them.
TEST(ScheduleRecording, aLoadedSchedulesEventsStayAndTheActionsFollowThem) {
    using Row = scheduleFile::Row;
    // Columns 3 and 5, which a recorded action leaves empty, are filled here, so even a partial
    // overwrite of this row would show.
    const Row typed{"Stop Playback", "", "Manual", "Friday", "", "00:05", "1"};
    const Row pause{"Pause Playback", "Not Apllicable", "Relative Time", "", "00:00:01.56", "", "3"};
    const struct {
        const char* what;
        std::vector<Row> file;
        std::vector<Row> saved; // once the action is recorded
    } cases[] = {
        {"the last row filled by the operator", {typed}, {typed, pause, Row{}}},
        {"the empty row a recording left", {typed, Row{}}, {typed, pause, Row{}}},
        {"no rows at all", {}, {pause, Row{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const QString path = f.t.folder() + QStringLiteral("/night.YSC");
        ASSERT_TRUE(scheduleFile::write(path, c.file, nullptr));
        f.engine.loadschedule(path);
        shell().state.currentPlayback = 3;
        f.engine.cmdRealTimeRecord_Click();
        f.run(1500);
        f.engine.recordEvent(QStringLiteral("Not Apllicable"), QStringLiteral("Pause Playback"));
        EXPECT_EQ(f.engine.cell(0, 0), QStringLiteral("Event Type")) << "the headings stay";
        // Saving goes to the path that was loaded, so the read below sees the recorded result and
        // not the input.
        ASSERT_TRUE(f.engine.saveSchedule(path));
        EXPECT_EQ(scheduleFile::read(path, nullptr), c.saved);
    }
}

TEST(ScheduleEditing, insertAndRemoveMoveTheFiredMarksWithTheRows) {
    Fixture f;
    // The fifth text of each row lands in column 6, which makes the playback number the row's
    // identity after the moves.
    f.rows({{"Stop Playback", "", "Manual", "", "1"},
            {"Stop Playback", "", "Manual", "", "2"},
            {"Stop Playback", "", "Manual", "", "3"}});
    f.engine.setFired(2, true);
    f.engine.insertEvent(1); // a new row 2
    EXPECT_TRUE(f.engine.cell(2, 0).isEmpty());
    EXPECT_FALSE(f.engine.fired(2));
    EXPECT_TRUE(f.engine.fired(3)) << "the fired row moved down with its texts";
    EXPECT_EQ(f.engine.cell(3, 6), QStringLiteral("2"));
    // Removing the inserted row brings the old row 2 back to its place. Its mark moves with it and
    // leaves none behind on row 3.
    EXPECT_TRUE(f.engine.removeEvent(2));
    EXPECT_TRUE(f.engine.fired(2));
    EXPECT_EQ(f.engine.cell(2, 6), QStringLiteral("2"));
    EXPECT_FALSE(f.engine.fired(3));
    // Row 1 is refused with a prompt and a false result, even though other event rows remain.
    EXPECT_FALSE(f.engine.removeEvent(1));
    EXPECT_EQ(f.t.prompts().messages, (QStringList{" First Row cannot be removed"}));
    EXPECT_TRUE(f.engine.scheduleEdited);
}
