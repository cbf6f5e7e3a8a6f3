// How the JACK client tells its late runs apart, on frame times and events
// recorded from a late client on a real asynchronous server (dummy driver,
// 256 frames at 48 kHz, three numbered notes per cycle at 0, 50 and 100
// frames), and on cases made up around them: a cycle presented again, at a
// frame time that stood still or moved on, is handed on once; cycles made
// up late are handed on whole, though they hold notes equal to the run
// before's; the periods the frame time jumped over without a run of their
// own count as missed, and as lost input when notes came around them.

#include "platform/jackMidi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Event {
    uint32_t time;
    int note; // numbered across runs; on the wire 90, its low and high seven bits
};
struct Run {
    uint32_t frame;
    std::vector<Event> events;
    uint32_t frames = 256;
};

// Three notes of a cycle, numbered from `first`, as the sender put them.
std::vector<Event> cycleFrom(int first) { return {{0, first}, {50, first + 1}, {100, first + 2}}; }

struct Judged {
    std::vector<int> handedOn;
    uint64_t missed = 0, lostInput = 0, repeated = 0, late = 0;
};

Judged judge(const std::vector<Run>& runs) {
    JackCycleCheck check;
    Judged j;
    for (const Run& run : runs) {
        check.begin(run.frame, run.frames);
        for (const Event& e : run.events) {
            const uint8_t bytes[3] = {0x90, uint8_t(e.note & 0x7F), uint8_t(e.note >> 7)};
            check.add(e.time, bytes, 3);
        }
        for (size_t i = check.end(); i < run.events.size(); ++i) j.handedOn.push_back(run.events[i].note);
    }
    j.missed = check.missedCycles();
    j.lostInput = check.lostInputCycles();
    j.repeated = check.repeatedCycles();
    j.late = check.lateRuns();
    return j;
}

std::vector<int> numbers(int from, int to) {
    std::vector<int> n;
    for (int i = from; i <= to; ++i) n.push_back(i);
    return n;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    std::vector<Run> runs;
    std::vector<int> handedOn;
    uint64_t missed, lostInput, repeated, late;
};

// Note 60 pressed (velocity 100) and released (velocity 0), numbered as above.
constexpr int press = 60 + (100 << 7), release = 60;

TEST(JackCycleCheck, lateRunsAreToldApartByFrameTimeAndEvents) {
    const std::vector<Case> cases = {
        // Recorded: the frame time jumped a period (notes 1332-1334 never
        // came), and the late cycle ran a second time with the same notes.
        {"a cycle run again, after one jumped over",
         {{175616, cycleFrom(1323)},
          {175872, cycleFrom(1326)},
          {176128, cycleFrom(1329)},
          {176640, cycleFrom(1335)},
          {176640, cycleFrom(1335)},
          {176896, cycleFrom(1338)}},
         numbers(1323, 1331) + numbers(1335, 1340),
         1, 1, 1, 1},
        // Recorded: the frame time jumped a period, and the cycle in between
        // came late at the same frame time with its own notes: nothing lost.
        {"a cycle made up late at a standing frame time",
         {{192768, cycleFrom(813)},
          {193024, cycleFrom(816)},
          {193536, cycleFrom(819)},
          {193536, cycleFrom(822)},
          {193792, cycleFrom(825)}},
         numbers(813, 827),
         0, 0, 0, 1},
        // A cycle made up late holds a press and a release of the note the
        // run before pressed and released, the press at the same time: it is
        // a cycle of its own, and both are new.
        {"a cycle made up late holding a note equal to one of the run before's",
         {{1024, cycleFrom(1)},
          {1536, {{0, press}, {64, release}}},
          {1536, {{0, press}, {128, release}}},
          {1792, cycleFrom(10)}},
         {1, 2, 3, press, release, press, release, 10, 11, 12},
         0, 0, 0, 1},
        // A late run, and the same cycle presented again at the next frame
        // time: handed on once; the period jumped over lost input.
        {"a cycle presented again after the frame time moved on",
         {{1024, cycleFrom(1)}, {1536, cycleFrom(4)}, {1792, cycleFrom(4)}, {2048, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 1, 1},
        // A run held part of its cycle (read while the sender wrote), the
        // next the whole: the part is not handed on twice, whether the frame
        // time stood still or moved on meanwhile.
        {"a cycle read in part and then whole",
         {{1024, cycleFrom(1)}, {1280, {{0, 4}}}, {1280, cycleFrom(4)}, {1536, cycleFrom(7)}},
         numbers(1, 9),
         0, 0, 0, 0},
        {"a late cycle read in part and then whole at the next frame time",
         {{1024, cycleFrom(1)}, {1536, {{0, 4}}}, {1792, cycleFrom(4)}, {2048, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 0, 1},
        // In step, a cycle is new whatever it holds: a sender may press and
        // release a key at the same times in two cycles running.
        {"cycles in step holding the same notes",
         {{0, {{0, press}, {0, release}}}, {256, {{0, press}, {0, release}}}, {512, {{0, press}, {0, release}}}},
         {press, release, press, release, press, release},
         0, 0, 0, 0},
        // Two periods jumped over; one made up by an empty run (no notes
        // came then), the other never.
        {"an empty run makes up a cycle, one stays missed",
         {{2048, cycleFrom(1)}, {2816, cycleFrom(4)}, {2816, {}}, {3072, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 0, 1},
        // Periods jumped over with no notes before or after lose no input;
        // notes at the frame time the jump was found at make them lost.
        {"periods missed while nothing came", {{0, {}}, {1024, {}}, {1280, {}}}, {}, 3, 0, 0, 1},
        {"periods missed just before notes", {{0, {}}, {1024, {{0, 1}}}, {1280, {}}}, {1}, 3, 3, 0, 1},
        // The same note twice at one time is two notes; run again, both are
        // seen before, once each.
        {"a note sent twice at one time, run again",
         {{0, {{10, 5}, {10, 5}}}, {0, {{10, 5}, {10, 5}}}, {256, {{0, 6}}}},
         {5, 5, 6},
         0, 0, 1, 0},
        // The frame counter wraps around after a day: no jump.
        {"the frame counter wraps around",
         {{0xFFFFFE00u, cycleFrom(1)},
          {0xFFFFFF00u, cycleFrom(4)},
          {0x00000000u, cycleFrom(7)},
          {0x00000100u, cycleFrom(10)}},
         numbers(1, 12),
         0, 0, 0, 0},
        // The period changed from 256 to 1024 frames: each step is one period.
        {"the period changes",
         {{0, cycleFrom(1)}, {256, cycleFrom(4), 1024}, {1280, cycleFrom(7), 1024}, {2304, cycleFrom(10), 1024}},
         numbers(1, 12),
         0, 0, 0, 0},
        // A frame time that went backwards (a server's clock started again)
        // is no jump, and the notes are new.
        {"the frame time goes backwards",
         {{90000, cycleFrom(1)}, {512, cycleFrom(4)}, {768, cycleFrom(7)}},
         numbers(1, 9),
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Judged j = judge(c.runs);
        EXPECT_EQ(j.handedOn, c.handedOn);
        EXPECT_EQ(j.missed, c.missed);
        EXPECT_EQ(j.lostInput, c.lostInput);
        EXPECT_EQ(j.repeated, c.repeated);
        EXPECT_EQ(j.late, c.late);
    }
}

// A client joined again starts afresh: the first run after it is judged
// against nothing, though its frame time stands where the last one did.
TEST(JackCycleCheck, aClientJoinedAgainStartsAfresh) {
    JackCycleCheck check;
    const uint8_t note[3] = {0x90, 60, 100};
    check.begin(4096, 256);
    check.add(0, note, 3);
    EXPECT_EQ(check.end(), 0u);
    check.forget();
    check.begin(4096, 256);
    check.add(0, note, 3);
    EXPECT_EQ(check.end(), 0u) << "a note of the new client taken for a repeat";
    check.begin(8192, 256);
    check.end();
    EXPECT_EQ(check.lateRuns(), 1u);
    EXPECT_EQ(check.repeatedCycles(), 0u);
}

} // namespace
