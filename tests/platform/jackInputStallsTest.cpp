// How the JACK client's reader tells the stalls of its input: cycles missed
// while notes came, less than a second apart, are one stall, told once it
// is over (a second without another, five seconds after its first, or the
// input let go) in one line: when it began as the mark shows it (where its
// first gap began, told back from the frame times), the cycles it missed and
// their length in milliseconds. It counts no notes lost (no client can know
// whether the cycles carried any) and names messages known lost only when
// there were some.

#include "platform/jackMidi.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = JackInputStalls::Clock;

// Half a second into a whole second, so a time told a second early or late
// shows another second.
const int64_t startMs = QDateTime(QDate(2026, 3, 1), QTime(21, 58, 20, 500)).toMSecsSinceEpoch();
constexpr uint32_t rate = 48000, period = 8192; // 170 ms periods, as the late-cycle tests' server runs

QString clock(int64_t ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss")); }

QString told(int64_t beganMs, uint64_t cycles, uint64_t ms) {
    return QStringLiteral("JACK MIDI input ran late at %1: %2 cycles missed while notes came (%3 ms); notes sent "
                          "in them may be lost, how many no client can tell (the server may have skipped those "
                          "cycles whole)")
        .arg(clock(beganMs))
        .arg(cycles)
        .arg(ms);
}

// One look of the reader, `at` ms after the start.
struct Step {
    int at;
    uint64_t cycles;             // late input cycles so far
    uint32_t frameNow = 0;       // the frame time of the last cycle
    uint32_t stallFrom = 0;      // where the last gap counted began
    uint64_t lost = 0, repeated = 0;
    bool listening = true;
    QString line = {};           // what the look tells
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    int64_t began; // when the last stall began, as the mark shows it
};

TEST(JackInputStalls, eachIsToldOnceOverWithWhereItBeganAndItsLength) {
    const uint32_t F = 10'000'000;
    const std::vector<Case> cases = {
        {"counted 2 s after its first gap began, told a second after its last cycle",
         {{0, 0, F, 0},
          {100, 12, F, F - 2 * rate},
          {600, 15, F + 3 * period, F - 2 * rate},
          {1500, 15},
          {1600, 15, 0, 0, 0, 0, true, told(startMs + 100 - 2000, 15, 2560)}},
         startMs + 100 - 2000},
        {"its first gap began before the frame counter wrapped around",
         {{0, 0}, {100, 6, 1000, 1000 - rate}, {1100, 6, 0, 0, 0, 0, true, told(startMs + 100 - 1000, 6, 1024)}},
         startMs + 100 - 1000},
        {"a frame time behind its gap's (a server started again): the look's own time",
         {{0, 0}, {100, 3, 100, 50'000}, {1100, 3, 0, 0, 0, 0, true, told(startMs + 100, 3, 512)}},
         startMs + 100},
        {"messages known lost meanwhile (from the look it began at) and cycles presented again are named",
         {{0, 0, F, F, 1},
          {100, 6, F, F, 4, 10},
          {500, 6, F, F, 5, 12},
          {1500, 6, F, F, 5, 12, true,
           told(startMs + 100, 6, 1024) +
               QStringLiteral("; besides, 4 messages known lost meanwhile; 2 messages of cycles presented again "
                              "taken once only")}},
         startMs + 100},
        {"a stall that goes on is told five seconds after its first cycle, and the next begins",
         {{0, 0, F, F},
          {1000, 1, F, F},
          {1900, 2, F, F},
          {2800, 3, F, F},
          {3700, 4, F, F},
          {4600, 5, F, F},
          {5500, 6, F, F},
          {6000, 6, F, F, 0, 0, true, told(startMs + 1000, 6, 1024)},
          {6500, 7, F, F},
          {7600, 7, F, F, 0, 0, true, told(startMs + 6500, 1, 170)}},
         startMs + 6500},
        {"the input let go: told at once",
         {{0, 0, F, F}, {100, 2, F, F}, {200, 2, F, F, 0, 0, false, told(startMs + 100, 2, 341)}},
         startMs + 100},
        {"no cycle missed while notes came: nothing told", {{0, 0}, {2000, 0}, {9000, 0, 0, 0, 7, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JackInputStalls stalls(std::chrono::seconds(1), std::chrono::seconds(5));
        const Clock::time_point zero = Clock::now();
        for (const Step& step : c.steps) {
            JackInputStalls::Look look;
            look.now = zero + std::chrono::milliseconds(step.at);
            look.nowMs = startMs + step.at;
            look.lateInputCycles = step.cycles;
            look.frameNow = step.frameNow;
            look.stallFrom = step.stallFrom;
            look.periodFrames = period;
            look.sampleRate = rate;
            look.lost = step.lost;
            look.repeated = step.repeated;
            look.listening = step.listening;
            EXPECT_EQ(stalls.look(look).toStdString(), step.line.toStdString()) << "at " << step.at << " ms";
        }
        EXPECT_EQ(stalls.began(), c.began);
        EXPECT_FALSE(stalls.overAt().has_value()) << "a stall left under way";
    }
}

// While a stall is under way the reader wakes when it would be over: a
// second after its last cycle, or five after its first.
TEST(JackInputStalls, aStallUnderWayIsOverASecondAfterItsLastCycleAtMostFiveAfterItsFirst) {
    JackInputStalls stalls(std::chrono::seconds(1), std::chrono::seconds(5));
    const Clock::time_point zero = Clock::now();
    JackInputStalls::Look look;
    look.listening = true;
    look.sampleRate = rate;
    look.periodFrames = period;
    EXPECT_FALSE(stalls.overAt().has_value());
    for (const int at : {0, 800, 1600, 2400, 3200, 4000, 4800}) {
        look.now = zero + std::chrono::milliseconds(at);
        look.nowMs = startMs + at;
        ++look.lateInputCycles;
        EXPECT_EQ(stalls.look(look).toStdString(), "") << at;
        ASSERT_TRUE(stalls.overAt().has_value()) << at;
        EXPECT_EQ(*stalls.overAt(), zero + std::chrono::milliseconds(std::min(at + 1000, 5000))) << at;
    }
}

} // namespace
