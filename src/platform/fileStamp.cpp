#include "platform/fileStamp.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace {

constexpr int64_t second = 1'000'000'000;

int64_t nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * second + t.tv_nsec; }

// How far from a file time a change may lie and still be given that time:
// the tick of the file system that wrote it, as the time shows it, and the
// kernel clock's lag.
int64_t reach(int64_t t) {
    const int64_t tick = t % second == 0 ? 2 * second : second / 100;
    return tick + second / 10;
}

// Whether a change made after the stamp taken at `takenNs` and seen by the
// look at `checkedNs` could carry the time `t` (the reach after `checkedNs`
// covers a change made while that look went to the disk).
bool couldRepeat(int64_t t, int64_t takenNs, int64_t checkedNs) {
    return t > takenNs - reach(t) && t < checkedNs + reach(t);
}

} // namespace

FileStamp FileStamp::of(const QString& path) {
    FileStamp s;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    s.takenNs = nanoseconds(now);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = uint64_t(st.st_size);
    s.modifiedNs = nanoseconds(st.st_mtim);
    s.changedNs = nanoseconds(st.st_ctim);
    return s;
}

bool FileStamp::sameFileIn(const FileStamp& now) const {
    return exists && now.exists && device == now.device && inode == now.inode && size == now.size &&
           modifiedNs == now.modifiedNs && changedNs == now.changedNs;
}

bool FileStamp::unchangedIn(const FileStamp& now) const {
    if (!exists || !now.exists) return exists == now.exists;
    return sameFileIn(now) && !couldRepeat(modifiedNs, takenNs, now.takenNs) &&
           !couldRepeat(changedNs, takenNs, now.takenNs);
}
