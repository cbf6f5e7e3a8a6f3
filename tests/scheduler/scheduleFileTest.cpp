/*
 * Checks how a schedule is stored: rows become records of 358 bytes, one after the other without a
 * header, and come back trimmed and in grid order. The byte tests call encode and decode directly,
 * on encoded rows or on records built by hand. The engine tests go through saveSchedule and
 * loadschedule to a file in the test shell's folder and watch the marks for unsaved changes.
 */
#include "scheduler/scheduleEngine.h"
#include "scheduler/scheduleFile.h"
#include "platform/byteRecord.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {
using Rows = std::vector<scheduleFile::Row>;
// A record with a row count, for files made by hand.
QByteArray record(const QString& type, int16_t count) {
    // The type fills bytes 0 to 24, 331 spaces take the place of the other fields, and the count
    // sits in the last two bytes, from 356.
    ByteWriter w;
    w.fixedText(type, 25);
    w.fill(358 - 25 - 2, ' ');
    w.i16(count);
    return w.bytes();
}
} // namespace

TEST(ScheduleFile, roundTripsTrimmedAndCutToTheFieldWidths) {
    const Rows rows{{"  Sequence Button ", "Show\\Page\\Intro.YSQ", "Relative Time", "Friday", "00:00:01.50", "02:06", "3"},
                    {QString(40, 'T'), QString(300, 'E'), "Manual", "Wednesday!!", "00:00:00.00", "", "All Playbacks"}};
    const QByteArray bytes = scheduleFile::encode(rows);
    ASSERT_EQ(bytes.size(), 2 * 358);
    // The day takes 10 bytes from 346 and the count follows at 356, so 346 + 10 + 2 closes the
    // record at 358.
    ByteReader r(bytes, 346);
    EXPECT_EQ(r.fixedText(10), QStringLiteral("Friday    ")) << "the day comes last among the texts";
    EXPECT_EQ(r.i16(), 2);
    ByteReader second(bytes, 358 + 356);
    EXPECT_EQ(second.i16(), 2) << "every record carries the count";
    const Rows back = scheduleFile::decode(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0][0], QStringLiteral("Sequence Button"));
    EXPECT_EQ(back[0][3], QStringLiteral("Friday"));
    EXPECT_EQ(back[0][5], QStringLiteral("02:06"));
    EXPECT_EQ(back[1][0], QString(25, 'T'));
    EXPECT_EQ(back[1][1], QString(255, 'E'));
    EXPECT_EQ(back[1][3], QStringLiteral("Wednesday!"));
    EXPECT_EQ(back[1][6], QStringLiteral("All Playbacks"));
}

TEST(ScheduleFile, theRowCountOfRecordOneIsCheckedAgainstTheFile) {
    struct Case { QByteArray bytes; int rows; };
    QByteArray long1030;
    for (int i = 0; i < 1030; ++i) long1030 += record(QStringLiteral("R%1").arg(i), 1030);
    // The result is the smaller of the count in record one and the whole records in the file, and
    // not below 0: a count of 9 over 716 bytes gives 2, and 458 bytes hold one whole record.
    const Case cases[] = {
        {QByteArray(), 0},                                         // an empty schedule
        {record("A", 3) + record("B", 3) + record("C", 3), 3},
        {record("A", 1) + record("B", 7), 1},                      // later counts do not matter
        {record("A", 9) + record("B", 9), 2},                      // more than the file holds
        {record("A", -4) + record("B", -4), 0},                    // negative
        {record("A", 2) + QByteArray(100, 'x'), 1},                // a torn last record
        {long1030, 1030},                                          // more rows than a start can time
    };
    for (const Case& c : cases) {
        const Rows rows = scheduleFile::decode(c.bytes);
        EXPECT_EQ(int(rows.size()), c.rows);
    }
}

TEST(ScheduleFile, theEngineLoadsAndSavesThroughTheFile) {
    TestShell t;
    ScheduleEngine e;
    const QString path = t.folder() + QStringLiteral("/night.YSC");
    e.setEventRows({{"Stop Playback", "", "Relative Time", "", "00:00:02.00", "", "1"},
                    {"Stop Playback", "", "Relative Time", "", "00:00:03.00", "", "2"}});
    shell().state.sequenceChanged = true;
    ASSERT_TRUE(e.saveSchedule(path));
    EXPECT_FALSE(shell().state.sequenceChanged);
    e.setEventRows({{"Stop Playback", "", "Manual", "", "", "", "5"}});
    ASSERT_TRUE(e.saveSchedule(path)); // shorter: no stale record behind
    // One record of 358 bytes; the first save wrote two, 716 bytes, so the file has to be cut and
    // not just overwritten from its start.
    EXPECT_EQ(readWholeFile(path).size(), 358);
    // Makes the grid larger than the file, so the 2 found after the load, headings and one row,
    // shows that it shrank to fit.
    e.setRows(10);
    e.loadschedule(path);
    EXPECT_EQ(e.rows(), 2);
    EXPECT_EQ(e.cell(1, 6), QStringLiteral("5"));
    EXPECT_EQ(e.currentScheduleFile, path);
    EXPECT_TRUE(e.timer().enabled());

    e.loadschedule(t.folder() + QStringLiteral("/missing.YSC"));
    EXPECT_EQ(e.rows(), 2) << "a missing file: silently nothing";
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// Only a written file clears the unsaved mark: a save with no file name (its
// dialog cancelled) says nothing, a write that fails says why.
TEST(ScheduleFile, aSaveThatWritesNothingKeepsTheUnsavedMark) {
    TestShell t;
    ScheduleEngine e;
    e.addEvent();
    ASSERT_TRUE(e.scheduleEdited);
    EXPECT_FALSE(e.saveSchedule(QString()));
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    EXPECT_TRUE(e.scheduleEdited);
    EXPECT_FALSE(e.saveSchedule(t.folder() + QStringLiteral("/no such folder/night.YSC")));
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("Error saving file ")));
    EXPECT_TRUE(e.scheduleEdited);
    // The failed tries must leave the engine able to save: the same edit goes to a valid path, and
    // only now does the mark go.
    EXPECT_TRUE(e.saveSchedule(t.folder() + QStringLiteral("/night.YSC")));
    EXPECT_FALSE(e.scheduleEdited);
}
