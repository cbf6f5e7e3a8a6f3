/*
 * Drives the engine through simulated time and checks which rows run, in what order and at which
 * tick. A start or a chosen time-code source sets things going, the ticks compare rows with the
 * clock their trigger names, and a row that ran is marked so it stays quiet until the mark is
 * cleared. Manual steps, pause, stop, refusal and unload are tested as ways to bend or end that
 * cycle. No real time has to pass: the tests move the fake clock and fire the ticks by hand.
 */
#include "scheduleFixture.h"

#include <gtest/gtest.h>

using namespace scheduleTest;

namespace {
const char* stop = "Stop Playback";
const char* relative = "Relative Time";
} // namespace

TEST(ScheduleClock, relativeRowsRunOnceAtTheirStartInGridOrder) {
    Fixture f;
    // The latest start stands first in the grid, so the order of the calls shows whether rows run
    // by time or by position.
    f.rows({{stop, "", relative, "00:00:05.50", "3"},
            {stop, "", relative, "00:00:01.00", "1"},
            {stop, "", relative, "00:00:01.00", "2"}});
    f.start();
    // 14 ticks of 71 ms reach 994 ms, just short of 1.00 s; the one after them reaches 1065 ms and
    // runs both rows.
    f.run(990);
    EXPECT_TRUE(f.playbacks.calls.isEmpty());
    f.run(71);
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 2"})) << "same start: one tick, grid order";
    f.playbacks.calls.clear();
    // Sets the clock to 1 ms before 5.50 s: the tick of 0 ms must find nothing due, and the tick
    // of 1 ms, at exactly 5500, must run the row. Only the millisecond clock is set here, so
    // relative time cannot be read from the wall clock.
    f.t.clock().ms = f.engine.relativeBase + 5'499;
    f.tick(0);
    EXPECT_TRUE(f.playbacks.calls.isEmpty());
    f.tick(1);
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 3"}));
    EXPECT_EQ(f.engine.statusLabel, QStringLiteral("Event 1 Active"));
    f.run(2000);
    EXPECT_EQ(f.playbacks.calls.size(), 1) << "a fired row does not run again";
    f.start(); // a second start keeps the marks and restarts the clock
    f.run(6000);
    EXPECT_EQ(f.playbacks.calls.size(), 1);
    EXPECT_EQ(f.engine.relativeClockLabel.left(8), QStringLiteral("00:00:06"));
}

TEST(ScheduleClock, timeOfDayAndWeekdayRows) {
    Fixture f; // Friday 10:00
    f.rows({{stop, "", "System Time", "09:00:00.00", "1"},
            {stop, "", "System Time", "10:00:30.00", "2"},
            {stop, "", "System Day/Time", "09:00:00.00", "3"},
            {stop, "", "System Day/Time", "09:00:00.00", "4"},
            {stop, "", "System Time", "09:00", "5"}}); // no time of day: never runs
    f.engine.setCell(3, scheduleText::day, QStringLiteral("Friday"));
    f.engine.setCell(4, scheduleText::day, QStringLiteral("Monday"));
    f.start();
    f.tick();
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 3"})) << "past rows run at the first tick";
    f.run(30'000);
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 3", "stop 2"}));
    EXPECT_EQ(f.engine.weekdayLabel, QStringLiteral("Friday"));
}

TEST(ScheduleClock, mediaTimeRowsFollowTheActivePlayerInHundredths) {
    Fixture f;
    f.rows({{"Start Media File", "/media/song.wav", relative, "00:00:00.00", ""},
            {stop, "", "Media Time", "00:00:05.50", "2"},
            {stop, "", "Media Time", "00:00:06.05", "3"}});
    f.start();
    f.tick();
    ASSERT_EQ(f.engine.activeMediaPlayer, 1);
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/media/song.wav"));
    EXPECT_EQ(f.media.one.playCount, 1);
    // 5.4 s: not yet; 5.5 s: the row (compared as hundredths, not as text).
    for (const auto& [position, calls] : {std::pair{5.4, 0}, {5.5, 1}, {6.04, 1}, {6.2, 2}}) {
        // In hundredths the rows are due at 550 and 605: positions 5.4 and 5.5 give 540 and 550,
        // 6.04 gives 604 and 6.2 gives 620. The expected counts are running totals, as the list is
        // not cleared.
        f.media.one.position = position;
        f.tick();
        f.tick(); // the clock shows the position, then the rows see it
        EXPECT_EQ(f.playbacks.calls.size(), calls) << position;
    }
    EXPECT_EQ(f.engine.mediaClockLabel, QStringLiteral("00:06"));
}

TEST(ScheduleClock, aMediaTimeRowWaitsForTheRowAboveIt) {
    Fixture f;
    f.rows({{stop, "", "Manual", "", "1"}, {stop, "", "Media Time", "00:00:01.00", "2"}});
    // No media row runs here, so the active player is named by hand, and its position of 3 s is
    // already past the row's 1.00. Only the unfired manual row above can hold the media row back.
    f.engine.activeMediaPlayer = 1;
    f.media.one.setUrl("/a.wav");
    f.media.one.play();
    f.media.one.position = 3;
    f.start();
    f.run(500);
    EXPECT_TRUE(f.playbacks.calls.isEmpty());
    // From the headings at 0 a step of +1 lands on row 1. A first argument of -1 means a step by
    // hand, 0 a beat of the audio trigger.
    f.engine.rowSel = 0;
    f.engine.callTheTrigger(-1, 1); // the manual row by hand
    f.run(200);
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 2"}));
}

TEST(ScheduleClock, midiTimeCodeRunsRowsWithoutAStart) {
    Fixture f;
    f.rows({{stop, "", "MIDI Time", "00:00:10.20", "1"}, {stop, "", relative, "00:00:00.00", "2"}});
    EXPECT_TRUE(f.engine.selectTimeCodeSource(2));
    EXPECT_EQ(f.control.opened, 2);
    EXPECT_EQ(f.engine.relativeCaption, QStringLiteral("MTC/SMPTE:"));
    // 10.05 lies below the row's 10.20, so the time-code row must wait while the relative row at 0
    // runs.
    f.control.code = QStringLiteral("00:00:10.05");
    f.tick();
    f.tick();
    EXPECT_EQ(f.engine.relativeClockLabel, QStringLiteral("00:00:10.05"));
    EXPECT_EQ(f.engine.timeFormatLabel, QStringLiteral("SMPTE 25"));
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 2"})) << "relative rows count from 0 without a start";
    f.control.code = QStringLiteral("00:00:10.20");
    f.tick();
    f.tick();
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 2", "stop 1"}));
    f.engine.Command2_Click(1); // the stop lets the source go
    EXPECT_EQ(f.control.opened, -1);
    EXPECT_FALSE(f.engine.timeCodeChecked);

    Fixture g;
    g.control.opens = false;
    EXPECT_FALSE(g.engine.selectTimeCodeSource(0));
    EXPECT_FALSE(g.engine.timeCodeChecked) << "a source that does not open stays unchosen";
}

TEST(ScheduleClock, manualStepsJumpTheClockOrRunTheRow) {
    Fixture f;
    f.rows({{stop, "", relative, "00:00:10.00", "1"},
            {stop, "", "Manual", "", "2"},
            {stop, "", "System Time", "23:00:00.00", "3"}});
    f.start();
    f.tick();
    f.engine.rowSel = 0;
    f.engine.callTheTrigger(-1, 1); // onto row 1: the clock jumps to 10 s
    f.tick();
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1"}));
    EXPECT_EQ(f.engine.relativeClockLabel.left(8), QStringLiteral("00:00:10"));
    f.engine.callTheTrigger(-1, 1); // row 2, manual: runs at once
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 2"}));
    EXPECT_EQ(f.engine.rowSel, 2);
    f.engine.callTheTrigger(-1, 1); // row 3, system time: nothing
    EXPECT_EQ(f.playbacks.calls.size(), 2);
    // The step onto row 3 did not take, so the selection is still on row 2; that is why rowSel is
    // set to 3 by hand next.
    EXPECT_EQ(f.engine.rowSel, 2);
    f.engine.rowSel = 3;
    f.engine.callTheTrigger(-1, 1); // past the last row: row 1 again
    // Row 1 has run before, and still the count rises to 3: a jump onto a row lets it run again.
    f.tick();
    EXPECT_EQ(f.playbacks.calls.size(), 3);
    f.engine.callTheTrigger(0, 1); // a beat of the audio trigger: nothing
    EXPECT_EQ(f.playbacks.calls.size(), 3);
    // A step back from row 1 lands on the headings, which name no trigger:
    // nothing runs and nothing is said. Before the headings there is no row.
    f.engine.rowSel = 1;
    f.engine.callTheTrigger(-1, -1);
    EXPECT_EQ(f.playbacks.calls.size(), 3);
    EXPECT_TRUE(f.t.prompts().messages.isEmpty()) << f.t.prompts().messages.join('|').toStdString();
    f.engine.rowSel = 0;
    f.engine.callTheTrigger(-1, -1);
    ASSERT_EQ(f.t.prompts().messages.size(), 1);
    EXPECT_TRUE(f.t.prompts().messages[0].startsWith(QStringLiteral(" Error in CalletheTrigger:")));
}

TEST(ScheduleClock, playlistRowsFollowTheEndOfTheActiveMedia) {
    Fixture f;
    f.rows({{"Start Media File", "/a.mp3", relative, "00:00:00.00", ""},
            {"Start Media File", "/b.mp3", "Media Playlist", "", ""},
            {"Start Media File", "/c.mp3", "Media Playlist", "", ""}});
    f.start();
    f.tick();
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/a.mp3"));
    // A playing player holds the playlist back: row 2 waits for the end of /a.mp3, and each end
    // releases one row, so /c.mp3 in turn waits for the end of /b.mp3.
    f.run(1000);
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/a.mp3"));
    f.media.one.end();
    f.tick();
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/b.mp3")) << "the ended player is free again";
    f.run(500);
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/b.mp3"));
    f.media.one.end();
    f.tick();
    EXPECT_EQ(f.media.one.url(), QStringLiteral("/c.mp3"));
}

TEST(ScheduleClock, aDayLaterEveryRowMayRunAgainAndLoopRestarts) {
    Fixture f;
    f.rows({{stop, "", relative, "00:00:00.00", "1"}});
    f.start();
    f.tick();
    // One tick that is a full day long, 24 x 3600 x 1000 ms; with the day gone the mark no longer
    // holds, and after the next tick the row has run twice.
    f.tick(86'400'000);
    f.tick();
    EXPECT_EQ(f.playbacks.calls, (QStringList{"stop 1", "stop 1"}));

    Fixture g;
    g.rows({{stop, "", relative, "00:00:01.00", "1"}, {"Loop", "", "Loop", "", ""}});
    g.start();
    g.run(2000);
    g.console.calls.clear();
    // Moves only the wall clock, by a day and one second; the millisecond clock stays where it is,
    // so the loop has to notice the new day from the date and time.
    g.t.clock().time = g.t.clock().time.addSecs(86'401);
    g.tick();
    EXPECT_EQ(g.console.calls.size(), 12) << "the restart stops every playback";
    EXPECT_TRUE(g.engine.scheduleRunning);
    g.run(1100);
    EXPECT_EQ(g.playbacks.calls, (QStringList{"stop 1", "stop 1"}));
}

TEST(ScheduleClock, stopReachesEveryPlaybackAndClearsTheMarks) {
    Fixture f;
    f.rows({{stop, "", relative, "00:00:00.00", "1"}});
    f.start();
    f.tick();
    f.media.two.setUrl("/v.avi");
    f.media.two.play();
    f.engine.Command2_Click(1);
    EXPECT_EQ(f.console.calls.size(), 12) << "all twelve playbacks, not only 1 to 8";
    // This stop begins at playback 12, whereas a Stop All Playbacks row begins at 1.
    EXPECT_EQ(f.console.calls.front(), QStringLiteral("stopchase 1 12"));
    EXPECT_EQ(f.engine.statusLabel, QStringLiteral("All Events Stopped"));
    EXPECT_EQ(f.media.two.playState(), MediaPlayer::stopped);
    EXPECT_FALSE(f.engine.fired(1));
    EXPECT_FALSE(f.engine.relativetimego);
    EXPECT_EQ(f.pages.calls, (QStringList{"clear multis"}));
}

TEST(ScheduleClock, pauseHoldsTheTickAndTheRunningPlaybacksAndPlayers) {
    Fixture f;
    f.playbacks.running[2] = f.playbacks.running[5] = true;
    f.media.one.setUrl("/a.wav");
    f.media.one.play();
    f.rows({{stop, "", relative, "00:00:01.00", "1"}});
    f.start();
    f.engine.pauseSchedule();
    EXPECT_FALSE(f.engine.timer().enabled());
    EXPECT_EQ(f.playbacks.calls, (QStringList{"toggle 2", "toggle 5"}));
    EXPECT_EQ(f.media.one.playState(), MediaPlayer::paused);
    f.playbacks.running[7] = true; // started meanwhile: not touched by the resume
    // The timer is off, so no tick sees these 2 s, but the relative clock counts them: at the
    // resume 2000 ms are gone, and the row at 1000 ms is late, not postponed.
    f.t.clock().ms += 2000;
    f.engine.pauseSchedule();
    EXPECT_EQ(f.playbacks.calls, (QStringList{"toggle 2", "toggle 5", "toggle 2", "toggle 5"}));
    EXPECT_EQ(f.media.one.playState(), MediaPlayer::playing);
    f.tick(0);
    EXPECT_EQ(f.playbacks.calls.back(), QStringLiteral("stop 1")) << "due meanwhile: runs at the first tick";
}

// A schedule the start cannot time is refused whole, with the reason, and
// nothing of it starts: no row fires however long the clock runs.
TEST(ScheduleClock, aScheduleThatCannotBeTimedIsRefusedAndNothingStarts) {
    struct Case {
        const char* name;
        int rows;
        const char* badStart; // the last row's start
        const char* reason;
    };
    // The first case spoils only the last of three rows; the second has valid start times and
    // fails on the count alone, 1024 + 1. Rows are numbered from 1 in the message.
    for (const Case c : {Case{"a start that is no time", 3, "00:xx:01.00", "Row 3: the start \"00:xx:01.00\" is not a time."},
                         Case{"more rows than the row state", ScheduleEngine::maxRows + 1, "00:00:01.00",
                              "The schedule has 1025 rows; at most 1024 can be started."}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::vector<scheduleFile::Row> rows(size_t(c.rows), scheduleFile::Row{stop, "", relative, "", "00:00:01.00", "", "1"});
        rows.back()[scheduleText::start] = QLatin1String(c.badStart);
        f.engine.setEventRows(rows);
        f.start();
        ASSERT_EQ(f.t.prompts().messages.size(), 1);
        EXPECT_EQ(f.t.prompts().messages[0],
                  QStringLiteral("Error starting or stopping schedule, please check format and try again ") +
                      QLatin1String(c.reason));
        EXPECT_FALSE(f.engine.scheduleRunning);
        EXPECT_FALSE(f.engine.relativetimego);
        // 29 ticks make 2059 ms, well past the 1.00 s of the rows, so silence means the start was
        // refused, not that nothing was due yet.
        f.run(2'000);
        EXPECT_TRUE(f.playbacks.calls.isEmpty()) << f.playbacks.calls.size() << " rows fired";
        EXPECT_EQ(f.engine.rows() - 1, c.rows) << "the rows stay to be mended";
    }
    // 3,600,000 + 120,000 + 3,000 + 450: the last part counts hundredths, so 45 is 450 ms.
    EXPECT_EQ(ScheduleEngine::startMilliseconds(QStringLiteral("01:02:03.45")), 3'723'450.0);
    EXPECT_EQ(ScheduleEngine::startMilliseconds(QStringLiteral("00:00")), std::nullopt);
}

// The window's unload ends the schedule: the media window unloaded, the time
// code switched off, recording over and the tick at rest; no row fires after
// it, not even from a tick. The rows stay, and what they started plays on.
TEST(ScheduleClock, theWindowsUnloadEndsTheSchedule) {
    Fixture f;
    f.rows({{stop, "", relative, "00:00:01.00", "1"}, {stop, "", "MIDI Time", "00:00:02.00", "2"}});
    f.media.one.setUrl(QStringLiteral("/media/song.wav"));
    f.media.one.play();
    ASSERT_TRUE(f.engine.selectTimeCodeSource(3));
    f.start();
    f.engine.cmdRealTimeRecord_Click();
    // Only 71 ms in, so neither row has come due yet, and a call found at the end can only have
    // been made after the unload.
    f.tick();
    ASSERT_TRUE(f.engine.relativetimego);

    f.engine.unload();
    EXPECT_EQ(f.media.unloads, 1);
    EXPECT_EQ(f.control.opened, -1) << "the time-code input is closed";
    EXPECT_FALSE(f.engine.timeCodeChecked);
    EXPECT_FALSE(f.engine.myRecordMode);
    EXPECT_FALSE(f.engine.scheduleRunning);
    EXPECT_FALSE(f.engine.timer().enabled());
    // Later than the second row's 00:00:02.00, while the 40 ticks below add 2840 ms and pass the
    // first row's 1.00 s; either clock would bring a row due if the schedule were still alive.
    f.control.code = QStringLiteral("00:00:05.00");
    for (int i = 0; i < 40; ++i) {
        f.t.clock().ms += 71;
        static_cast<FakeTickTimer&>(f.engine.timer()).fire(true);
    }
    EXPECT_TRUE(f.playbacks.calls.isEmpty()) << f.playbacks.calls.join('|').toStdString();
    EXPECT_EQ(f.engine.rows(), 3);
    EXPECT_EQ(f.engine.statusLabel, QStringLiteral("No Events Active"));
}
