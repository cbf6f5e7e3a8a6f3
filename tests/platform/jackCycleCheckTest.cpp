// How the JACK client tells its late runs apart, on frame times and events
// recorded from a late client on a real asynchronous server (dummy driver,
// 256 frames at 48 kHz, three numbered notes per cycle at 0, 50 and 100
// frames), and on cases made up around them: a buffer presented again at
// the same frame time is dropped whole; a note-on for a note held down or a
// note-off for a note up that is the very event (time in the cycle and
// bytes) of that note's last in the run before (a repeat dropped included)
// is a cycle presented again, any other a new one; cycles made up late are
// handed on; the periods the frame time jumped over without a run of their
// own count as missed, and as late input when notes came around them.

#include "platform/jackMidi.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A message's bytes, shown as the key it presses or releases where it is one.
struct Bytes {
    uint8_t status = 0, data1 = 0, data2 = 0;
    bool operator==(const Bytes&) const = default;
};
void PrintTo(const Bytes& b, std::ostream* os) {
    const uint8_t kind = b.status & 0xF0;
    if (kind == 0x90 && b.data2 > 0) *os << "press " << int(b.data1) << " v" << int(b.data2);
    else if (kind == 0x80 || kind == 0x90) *os << "release " << int(b.data1);
    else *os << std::hex << int(b.status) << ' ' << int(b.data1) << ' ' << int(b.data2) << std::dec;
    if (b.status & 0x0F) *os << " ch" << int(b.status & 0x0F) + 1;
}

struct Event {
    uint32_t time;
    Bytes bytes;
};
struct PortRun {
    uint32_t frame;
    std::vector<Event> events;
    uint32_t frames = 256;
};

// Note i of the recorded runs: its number on the data bytes (90, its low and
// high seven bits; below 128 a note-on at velocity 0, a note-off).
Bytes numbered(int i) { return {0x90, uint8_t(i & 0x7F), uint8_t(i >> 7)}; }
Event numberedAt(uint32_t time, int i) { return {time, numbered(i)}; }
Bytes press(int note) { return {0x90, uint8_t(note), 100}; }
Bytes release(int note) { return {0x80, uint8_t(note), 0}; }

// Three notes of a cycle, numbered from `first`, as the sender put them.
std::vector<Event> cycleFrom(int first) {
    return {numberedAt(0, first), numberedAt(50, first + 1), numberedAt(100, first + 2)};
}

struct Judged {
    std::vector<Bytes> handedOn;
    uint64_t missed = 0, lateInput = 0, repeated = 0, late = 0;
};

Judged judge(const std::vector<PortRun>& runs) {
    JackCycleCheck check;
    Judged j;
    for (const PortRun& run : runs) {
        check.begin(run.frame, run.frames);
        for (const Event& e : run.events) {
            const uint8_t bytes[3] = {e.bytes.status, e.bytes.data1, e.bytes.data2};
            EXPECT_TRUE(check.add(e.time, bytes, 3));
        }
        for (const JackCycleCheck::Event& e : check.end())
            if (e.handOn) j.handedOn.push_back({e.bytes[0], e.bytes[1], e.bytes[2]});
    }
    j.missed = check.missedCycles();
    j.lateInput = check.lateInputCycles();
    j.repeated = check.repeatedEvents();
    j.late = check.lateRuns();
    return j;
}

std::vector<Bytes> numbers(int from, int to) {
    std::vector<Bytes> n;
    for (int i = from; i <= to; ++i) n.push_back(numbered(i));
    return n;
}

std::vector<Bytes> operator+(std::vector<Bytes> a, const std::vector<Bytes>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A key pressed and released, numbered as the recorded notes.
const Bytes pressed = {0x90, 60, 100}, released = {0x90, 60, 0};
// A drum pad's note: 36 on channel 10.
const Bytes pad36 = {0x99, 36, 100};

// Runs a late client sees where a buffer comes again or a cycle is made up
// late: what is handed on, in order.
TEST(JackCycleCheck, aCyclePresentedAgainIsDroppedAndRealNotesAreKept) {
    const uint32_t F = 1024, P = 256;
    struct Case {
        const char* what;
        std::vector<PortRun> runs;
        std::vector<Bytes> handedOn;
    };
    const std::vector<Case> cases = {
        {"an empty cycle on time; the frame time moves on 3 periods; a late run {press 36 @0}; a made-up run at "
         "the same frame time {press 36 @0, release 36 @100}",
         {{F, {}}, {F + 3 * P, {{0, press(36)}}}, {F + 3 * P, {{0, press(36)}, {100, release(36)}}}},
         {press(36), release(36)}},
        {"a run {press 36 @0}; then a late run {press 36 @0, release 36 @10}",
         {{F, {{0, press(36)}}}, {F + 2 * P, {{0, press(36)}, {10, release(36)}}}},
         {press(36), release(36)}},
        {"a cycle {press 40 @1, release 40 @50} on time; the same cycle presented again at the same frame time; "
         "the next cycle on time {press 40 @1, release 40 @50}",
         {{F, {{1, press(40)}, {50, release(40)}}},
          {F, {{1, press(40)}, {50, release(40)}}},
          {F + P, {{1, press(40)}, {50, release(40)}}}},
         {press(40), release(40)}},
        // A pad's strike, pressed and released in one cycle, presented again
        // two periods on: every note is new by the note rule, and the whole
        // cycle is what repeats; a strike at other frames is the operator's.
        {"a strike {press 40 @10, release 40 @200}; the cycle presented again two periods on",
         {{F, {{10, press(40)}, {200, release(40)}}}, {F + 2 * P, {{10, press(40)}, {200, release(40)}}}},
         {press(40), release(40)}},
        {"{press 60 @10, release 60 @100, press 60 @200}; the cycle presented again two periods on",
         {{F, {{10, press(60)}, {100, release(60)}, {200, press(60)}}},
          {F + 2 * P, {{10, press(60)}, {100, release(60)}, {200, press(60)}}}},
         {press(60), release(60), press(60)}},
        {"a strike {press 40 @10, release 40 @200}; two periods on a strike at other frames {press 40 @30, "
         "release 40 @220}",
         {{F, {{10, press(40)}, {200, release(40)}}}, {F + 2 * P, {{30, press(40)}, {220, release(40)}}}},
         {press(40), release(40), press(40), release(40)}},
        {"a cycle {press 50 @0} on time, and one period later a run holding it again {press 50 @0, press 51 @3}",
         {{F, {{0, press(50)}}}, {F + P, {{0, press(50)}, {3, press(51)}}}},
         {press(50), press(51)}},
        {"a run {press 36 @0}; the same buffer presented again two periods later, and again one period after "
         "that",
         {{F, {{0, press(36)}}}, {F + 2 * P, {{0, press(36)}}}, {F + 3 * P, {{0, press(36)}}}},
         {press(36)}},
        // A repeat dropped is its note's last event: read in part, the part
        // again, then whole, the part is handed on once.
        {"a run {press 36 @0}; two periods later the same {press 36 @0}; one period later it whole {press 36 @0, "
         "press 37 @40}",
         {{F, {{0, press(36)}}}, {F + 2 * P, {{0, press(36)}}}, {F + 3 * P, {{0, press(36)}, {40, press(37)}}}},
         {press(36), press(37)}},
        // A pad that sends only note-ons, its key struck again 1.2, 1.5 and
        // 3 periods after its last strike: each strike in a cycle not read
        // before, at another frame time.
        {"a key struck 1.2 periods after its last strike {press 36 @10}, {press 36 @61}",
         {{F, {{10, press(36)}}}, {F + P, {{61, press(36)}}}},
         {press(36), press(36)}},
        {"a key struck 1.5 periods after its last strike {press 36 @10}, {press 36 @138}",
         {{F, {{10, press(36)}}}, {F + P, {{138, press(36)}}}},
         {press(36), press(36)}},
        {"a key struck 1.5 periods after its last strike, a late run between {press 36 @200}, {}, {press 36 @72}",
         {{F, {{200, press(36)}}}, {F + P, {}}, {F + 2 * P, {{72, press(36)}}}},
         {press(36), press(36)}},
        {"a key struck 3 periods after its last strike {press 36 @10}, two empty runs, {press 36 @10}",
         {{F, {{10, press(36)}}}, {F + P, {}}, {F + 2 * P, {}}, {F + 3 * P, {{10, press(36)}}}},
         {press(36), press(36)}},
        // ... and the same buffer presented again, at once, two and three
        // periods later.
        {"a run {press 36 @10}; the same buffer presented again at once, and in the next period",
         {{F, {{10, press(36)}}}, {F, {{10, press(36)}}}, {F + P, {{10, press(36)}}}},
         {press(36)}},
        {"a run {press 36 @10}; the same buffer presented again two periods later",
         {{F, {{10, press(36)}}}, {F + 2 * P, {{10, press(36)}}}},
         {press(36)}},
        {"a run {press 36 @10}; the same buffer presented again three periods later",
         {{F, {{10, press(36)}}}, {F + 3 * P, {{10, press(36)}}}},
         {press(36)}},
        // A pad's two strikes in one cycle, the cycle presented again two
        // periods later: the first strike is not its note's last event of
        // the run before, yet the buffer is dropped whole; the same two
        // strikes with a controller message are dropped whole too, and what
        // follows them in a buffer read in part before is new.
        {"a pad struck twice in one cycle {press 36 ch10 @10, press 36 ch10 @200}; the cycle presented again two "
         "periods later",
         {{F, {{10, pad36}, {200, pad36}}}, {F + 2 * P, {{10, pad36}, {200, pad36}}}},
         {pad36, pad36}},
        {"{press 36 ch10 @10, controller 7 @100, press 36 ch10 @200}; the cycle presented again two periods later",
         {{F, {{10, pad36}, {100, {0xB9, 7, 64}}, {200, pad36}}},
          {F + 2 * P, {{10, pad36}, {100, {0xB9, 7, 64}}, {200, pad36}}}},
         {pad36, {0xB9, 7, 64}, pad36}},
        {"{press 36 ch10 @10, press 36 ch10 @200} read in part; one period later the cycle whole with {press 38 "
         "ch10 @220}",
         {{F, {{10, pad36}, {200, pad36}}}, {F + P, {{10, pad36}, {200, pad36}, {220, {0x99, 38, 100}}}}},
         {pad36, pad36, {0x99, 38, 100}}},
        // Only the very event is a repeat: the same time and state, but
        // another velocity or another status, is another message.
        {"a pad struck in the next run at the same frame, harder {press 36 v100 @10}, {press 36 v120 @10}",
         {{F, {{10, press(36)}}}, {F + P, {{10, {0x90, 36, 120}}}}},
         {press(36), {0x90, 36, 120}}},
        {"a key let go by a note-on at velocity 0, then a note-off at the same frame of the next run",
         {{F, {{10, {0x90, 36, 0}}}}, {F + P, {{10, release(36)}}}},
         {{0x90, 36, 0}, release(36)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judge(c.runs).handedOn, c.handedOn);
    }
}

TEST(JackCycleCheck, lateRunsAreToldApartByFrameTimeAndEvents) {
    struct Case {
        const char* what;
        std::vector<PortRun> runs;
        std::vector<Bytes> handedOn;
        uint64_t missed, lateInput, repeated, late;
    };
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
         1, 1, 3, 1},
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
        // A cycle made up late holds a press and a release of the key the
        // run before pressed and released, the press at the same time: the
        // key was up, so both are new.
        {"a cycle made up late holding a note equal to one of the run before's",
         {{1024, cycleFrom(1)},
          {1536, {{0, pressed}, {64, released}}},
          {1536, {{0, pressed}, {128, released}}},
          {1792, cycleFrom(10)}},
         numbers(1, 3) + std::vector<Bytes>{pressed, released, pressed, released} + numbers(10, 12),
         0, 0, 0, 1},
        // A late run, and the same cycle presented again at the next frame
        // time: its note-offs come again for notes up, handed on once; the
        // period jumped over was late input.
        {"a cycle presented again after the frame time moved on",
         {{1024, cycleFrom(1)}, {1536, cycleFrom(4)}, {1792, cycleFrom(4)}, {2048, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 3, 1},
        // A run held part of its cycle (read while the sender wrote), the
        // next the whole: the part is not handed on twice, whether the frame
        // time stood still or moved on meanwhile.
        {"a cycle read in part and then whole",
         {{1024, cycleFrom(1)}, {1280, {numberedAt(0, 4)}}, {1280, cycleFrom(4)}, {1536, cycleFrom(7)}},
         numbers(1, 9),
         0, 0, 1, 0},
        {"a late cycle read in part and then whole at the next frame time",
         {{1024, cycleFrom(1)}, {1536, {numberedAt(0, 4)}}, {1792, cycleFrom(4)}, {2048, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 1, 1},
        // Cycles in step holding exactly the same events are the one buffer
        // presented again: no operator strikes at the very same frames of
        // two cycles running.
        {"cycles in step holding the same notes",
         {{0, {{0, pressed}, {0, released}}}, {256, {{0, pressed}, {0, released}}}, {512, {{0, pressed}, {0, released}}}},
         {pressed, released},
         0, 0, 4, 0},
        // A device that sends only note-ons: a press of a key held down is
        // new unless it is the key's last event of the run before.
        {"note-ons only, more than two periods apart",
         {{0, {{0, pressed}}}, {256, {}}, {512, {{1, pressed}}}, {768, {}}, {1024, {}}, {1280, {{2, pressed}}}},
         {pressed, pressed, pressed},
         0, 0, 0, 0},
        {"a note-on again two periods after, to the frame, a run without it between",
         {{0, {{5, pressed}}}, {256, {}}, {512, {{5, pressed}}}},
         {pressed, pressed},
         0, 0, 0, 0},
        {"a note-on again in the next run, to the frame: taken for the buffer again",
         {{0, {{5, pressed}}}, {256, {{5, pressed}}}},
         {pressed},
         0, 0, 1, 0},
        // A late client runs next three periods on, and finds a late
        // sender's buffer still as it read it: a release of a key up and a
        // press of a key held, both repeats.
        {"the run before's buffer again, three periods later",
         {{0, {numberedAt(0, 1), {10, pressed}}}, {768, {numberedAt(0, 1), {10, pressed}}}, {1024, cycleFrom(7)}},
         std::vector<Bytes>{numbered(1), pressed} + numbers(7, 9),
         2, 2, 2, 1},
        // Two periods jumped over; one made up by an empty run (no notes
        // came then), the other never.
        {"an empty run makes up a cycle, one stays missed",
         {{2048, cycleFrom(1)}, {2816, cycleFrom(4)}, {2816, {}}, {3072, cycleFrom(7)}},
         numbers(1, 9),
         1, 1, 0, 1},
        // Periods jumped over with no notes before or after are idle; notes
        // at the frame time the jump was found at make them late input.
        {"periods missed while nothing came", {{0, {}}, {1024, {}}, {1280, {}}}, {}, 3, 0, 0, 1},
        {"periods missed just before notes", {{0, {}}, {1024, {numberedAt(0, 1)}}, {1280, {}}}, numbers(1, 1), 3, 3, 0, 1},
        // The same controller message twice at one time is two messages;
        // the buffer presented again is dropped whole, once each.
        {"a message sent twice at one time, run again",
         {{0, {{10, {0xB0, 7, 5}}, {10, {0xB0, 7, 5}}}}, {0, {{10, {0xB0, 7, 5}}, {10, {0xB0, 7, 5}}}}, {256, cycleFrom(6)}},
         std::vector<Bytes>{{0xB0, 7, 5}, {0xB0, 7, 5}} + numbers(6, 8),
         0, 0, 2, 0},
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
        EXPECT_EQ(j.lateInput, c.lateInput);
        EXPECT_EQ(j.repeated, c.repeated);
        EXPECT_EQ(j.late, c.late);
    }
}

// A console stopped while a sender plays (a machine that stalls): its next
// run finds the frame time moved on by the whole stall and is handed the
// buffer in force again and again as it catches up. Runs a period apart (256
// frames at 48 kHz), a numbered note in some of them.
struct Played {
    std::vector<PortRun> runs;
    uint32_t frame = 4096;
    int number = 0, notes = 0;
    // `count` runs, a note in each `every`-th (0: none), the first in run `firstAt`.
    Played& play(int count, int every = 0, int firstAt = 0) {
        for (int i = 0; i < count; ++i, frame += 256) {
            PortRun run{frame, {}};
            if (every > 0 && i >= firstAt && (i - firstAt) % every == 0) {
                run.events.push_back(numberedAt(10, ++number));
                ++notes;
            }
            runs.push_back(run);
        }
        return *this;
    }
    // The console stops for `periods` periods; as it goes on, its first run
    // is handed the buffer in force (empty) five times.
    Played& stall(uint32_t periods) {
        frame += periods * 256;
        for (int i = 0; i < 5; ++i) runs.push_back({frame, {}});
        frame += 256;
        return *this;
    }
};

// Whatever pace the notes come at, a stall that notes came within its own
// length of (up to a second), before or after, is late input for its whole
// length; one with no note that near is idle.
TEST(JackCycleCheck, aStallIsLateInputForItsWholeLengthWhenNotesCameWithinASecond) {
    struct Case {
        const char* what;
        Played played;
        uint64_t lateInput;
    };
    // At 48 kHz and 256 frames, 20 ms is about 4 periods, 100 ms 19, a second 188.
    const std::vector<Case> cases = {
        {"a note every period, stopped 0.3 s", Played().play(100, 1).stall(56).play(100, 1), 56},
        {"a note every 20 ms, stopped 0.8 s", Played().play(100, 4).stall(150).play(100, 4, 2), 150},
        {"a note every 100 ms, stopped 2 s", Played().play(100, 19).stall(375).play(100, 19, 10), 375},
        {"a note every 100 ms, stopped 0.3 s", Played().play(100, 19, 3).stall(56).play(100, 19, 18), 56},
        {"nothing sent", Played().play(100).stall(150).play(100), 0},
        // A hiccup of a period seldom holds a note that comes every 100 ms.
        {"a note 50 ms before a hiccup of a period", Played().play(100, 19, 90).stall(1).play(100), 0},
        // Only notes before it, within its own length, not in the run just
        // before: notes every 20 ms up to 15 ms before it, or 0.5 s before.
        {"notes every 20 ms until 15 ms before, stopped 0.3 s, nothing after",
         Played().play(100, 4).stall(56).play(100), 56},
        {"notes every 20 ms until 0.5 s before, stopped 0.3 s, nothing after",
         Played().play(100, 4).play(94).stall(56).play(100), 0},
        {"the last note 2 s before, nothing after", Played().play(10, 1).play(375).stall(150).play(100), 0},
        {"nothing before, the first note 0.5 s after", Played().play(100).stall(150).play(200, 200, 94), 150},
        {"nothing before, the first note 2 s after", Played().play(100).stall(150).play(400, 400, 375), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Judged j = judge(c.played.runs);
        EXPECT_EQ(j.lateInput, c.lateInput);
        EXPECT_EQ(j.handedOn.size(), size_t(c.played.notes)) << "notes lost or handed on twice";
    }
}

// Frame times are near when the second is at most the window after the
// first, across the counter's wrap-around; one that went backwards never
// is, however wide the window.
TEST(JackCycleCheck, aFrameTimeIsNearOnlyWithinTheWindowAfter) {
    struct Case {
        const char* what;
        uint32_t from, to, within;
        bool near;
    };
    const std::vector<Case> cases = {
        {"the same frame time", 4096, 4096, 0, true},
        {"a window's length after", 4096, 4352, 256, true},
        {"a frame past the window", 4096, 4353, 256, false},
        {"after, across the wrap-around", 0xFFFFFF00u, 0x40, 0x200, true},
        {"past the window, across the wrap-around", 0xFFFFFF00u, 0x200, 0x200, false},
        {"a frame before, the widest window", 4096, 4095, 0xFFFFFFFFu, false},
        {"a second before, a second's window", 96000, 48000, 48000, false},
        {"before, across the wrap-around, the widest window", 0x40, 0xFFFFFF00u, 0xFFFFFFFFu, false},
        {"half the counter after, the widest window", 0, 0x7FFFFFFFu, 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases) EXPECT_EQ(JackCycleCheck::near(c.from, c.to, c.within), c.near) << c.what;
}

// A client joined again starts afresh: the first run after it is judged
// against nothing, though its frame time stands where the last one did,
// and no key is held down from before.
TEST(JackCycleCheck, aClientJoinedAgainStartsAfresh) {
    JackCycleCheck check;
    const uint8_t note[3] = {0x90, 60, 100};
    auto handedOn = [&] {
        size_t n = 0;
        for (const JackCycleCheck::Event& e : check.end()) n += e.handOn ? 1 : 0;
        return n;
    };
    check.begin(4096, 256);
    check.add(0, note, 3);
    EXPECT_EQ(handedOn(), 1u);
    check.forget();
    check.begin(4096, 256);
    check.add(0, note, 3);
    EXPECT_EQ(handedOn(), 1u) << "a note of the new client taken for a repeat";
    check.begin(8192, 256);
    check.end();
    EXPECT_EQ(check.lateRuns(), 1u);
    EXPECT_EQ(check.repeatedEvents(), 0u);
}

} // namespace
