#pragma once
// Watching the disk from tests: how often files and folders in the watched
// folders are opened (inotify), for tests that check how often the console
// goes to the disk (a burst of events that reads a file per event), and
// waiting until a file's times are old enough to tell its next change.
// Folders that do not exist are not watched.

#include "platform/fileStamp.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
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

// Waits until the times of each path (file or folder) tell a change made
// from now on (FileStamp), as they do a little after its last change: a
// tenth of a second, or two seconds on a file system that counts whole
// seconds. A reader that keeps what it read goes to the disk at every look
// until then.
inline void waitUntilTimesTell(const QStringList& paths) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const bool tell = std::all_of(paths.begin(), paths.end(), [](const QString& path) {
            const FileStamp stamp = FileStamp::of(path);
            return stamp.unchangedIn(stamp);
        });
        if (tell) return;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "times still too recent: " << qPrintable(paths.join(QLatin1Char(' ')));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
