#include "platform/fileStamp.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t second = 1'000'000'000, ms = 1'000'000;
// A whole second, even, as FAT's times are.
constexpr int64_t base = int64_t(1'700'000'000) * second;

FileStamp stampOf(int64_t modified, int64_t changed, int64_t taken) {
    FileStamp s;
    s.exists = true;
    s.device = 1;
    s.inode = 12;
    s.size = 40;
    s.modifiedNs = modified;
    s.changedNs = changed;
    s.takenNs = taken;
    return s;
}

} // namespace

// Whether a stamp tells a change made after it was taken, by the times a
// file system of each kind gives (two-second times as FAT's, which no file
// system here can make).
TEST(FileStamp, AStampTellsAChangeOnlyOnceItsTimesLieATickBeforeIt) {
    const int64_t fine = base + 123'456'789; // a time with a fraction of a second
    const struct {
        const char* what;
        int64_t modified, changed, taken, checked;
        bool tells;
    } cases[] = {
        {"whole seconds, written a second before", base, base, base + 1 * second, base + 1 * second + ms, false},
        {"two seconds, written 1.9 s before", base, base, base + 1900 * ms, base + 1950 * ms, false},
        {"whole seconds, written 2.5 s before", base, base, base + 2500 * ms, base + 60 * second, true},
        {"fine times, written 50 ms before", fine, fine, fine + 50 * ms, fine + 60 * ms, false},
        {"fine times, written 0.3 s before", fine, fine, fine + 300 * ms, fine + 60 * second, true},
        {"dated a day ahead", base + 86400 * second, base + 86400 * second, base, base + 60 * second, true},
        {"dated ahead, the clock come near it", base + 10 * second, base + 10 * second, base, base + 9 * second,
         false},
        {"dated back, changed just now", base - 86400 * second, fine, fine + ms, fine + 2 * ms, false},
        {"dated ahead, changed a while ago", base + 86400 * second, base, base + 60 * second, base + 61 * second,
         true},
    };
    for (const auto& c : cases) {
        const FileStamp read = stampOf(c.modified, c.changed, c.taken);
        FileStamp now = read;
        now.takenNs = c.checked;
        EXPECT_EQ(read.unchangedIn(now), c.tells) << c.what;
    }
}

TEST(FileStamp, AnotherFileOrSizeOrTimeIsAChange) {
    const FileStamp read = stampOf(base, base, base + 60 * second);
    FileStamp same = read;
    same.takenNs += second;
    ASSERT_TRUE(read.unchangedIn(same));
    ASSERT_TRUE(read.sameFileIn(same));
    const struct {
        const char* what;
        void (*change)(FileStamp&);
    } changes[] = {
        {"another device", [](FileStamp& s) { s.device = 2; }},
        {"another inode", [](FileStamp& s) { s.inode = 13; }},
        {"another size", [](FileStamp& s) { s.size = 41; }},
        {"modified", [](FileStamp& s) { s.modifiedNs += second; }},
        {"its status changed", [](FileStamp& s) { s.changedNs += second; }},
        {"gone", [](FileStamp& s) { s = FileStamp{}; }},
    };
    for (const auto& c : changes) {
        FileStamp now = same;
        c.change(now);
        EXPECT_FALSE(read.unchangedIn(now)) << c.what;
        EXPECT_FALSE(now.unchangedIn(read)) << c.what;
        EXPECT_FALSE(read.sameFileIn(now)) << c.what;
        EXPECT_FALSE(now.sameFileIn(read)) << c.what;
    }
    // No file then and none now: nothing changed, but there is no file to read.
    EXPECT_TRUE(FileStamp{}.unchangedIn(FileStamp{}));
    EXPECT_FALSE(FileStamp{}.sameFileIn(FileStamp{}));
    // Written a moment ago: the same file as far as anything tells (a reader
    // of it goes on), which a reader that keeps what it read cannot yet trust.
    const FileStamp fresh = stampOf(base + 123'456'789, base + 123'456'789, base + 123'456'789 + 50 * ms);
    FileStamp soon = fresh;
    soon.takenNs += 10 * ms;
    EXPECT_TRUE(fresh.sameFileIn(soon));
    EXPECT_FALSE(fresh.unchangedIn(soon));
}
