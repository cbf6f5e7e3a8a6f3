#pragma once
// Watching the disk from tests: how often files and folders in the watched
// folders are opened (inotify), for tests that check how often the console
// goes to the disk (a burst of events that reads a file per event), and
// making a file look written a while ago. Folders that do not exist are not
// watched.

#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <vector>

class FileOpens {
public:
    explicit FileOpens(const QStringList& folders) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes are watched too: the kernel merges an event into the one
        // before it when both are the same, so only open, close, open ...
        // counts every open.
        for (const QString& f : folders)
            inotify_add_watch(fd, QFile::encodeName(f).constData(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpens() {
        if (fd >= 0) ::close(fd);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool watching() const { return fd >= 0; }
    // The opens since the last call (the kernel queues each as it happens).
    int take() {
        int opens = 0;
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0) return opens;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (e->mask & IN_OPEN) ++opens;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd;
};

// Sets a file's modification time ten seconds back, as if it had been
// written a while ago.
inline void age(const QString& path) {
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 10;
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << qPrintable(path);
}
