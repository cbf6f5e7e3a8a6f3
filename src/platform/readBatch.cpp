#include "platform/readBatch.h"

#include <QHash>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

struct Batch {
    std::mutex guard;
    int depth = 0;
    std::thread::id thread;
    int questions = 0;        // questions open now
    int questionsAtStart = 0; // questions open when the batch was made
    uint64_t writes = 0; // writes and questions seen: a read made across one is not kept
    QHash<QString, QStringList> files;
    QHash<QString, QString> paths;

    void clear() {
        files.clear();
        paths.clear();
    }
    // True when a batch runs on the calling thread and no question asked
    // since waits for its answer (`guard` held).
    bool mine() const { return depth > 0 && thread == std::this_thread::get_id() && questions == questionsAtStart; }
    // Something was written or asked: nothing read so far is kept.
    void forget() {
        ++writes;
        clear();
    }
};

Batch& batch() {
    static Batch b;
    return b;
}

template <typename T>
std::optional<T> remembered(QHash<QString, T> Batch::*table, const QString& key, const std::function<T()>& make) {
    Batch& b = batch();
    uint64_t writesBefore = 0;
    {
        std::lock_guard lock(b.guard);
        if (!b.mine()) return std::nullopt;
        const auto it = (b.*table).constFind(key);
        if (it != (b.*table).constEnd()) return *it;
        writesBefore = b.writes;
    }
    // Made without the lock, which a write on another thread takes meanwhile.
    T value = make();
    std::lock_guard lock(b.guard);
    if (b.mine() && b.writes == writesBefore) (b.*table).insert(key, value);
    return value;
}

} // namespace

ReadBatch::ReadBatch() {
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    // A batch on another thread leaves this one reading from the disk.
    if (b.depth > 0 && b.thread != std::this_thread::get_id()) return;
    if (b.depth++ == 0) {
        b.thread = std::this_thread::get_id();
        b.questionsAtStart = b.questions;
    }
    owns = true;
}

ReadBatch::~ReadBatch() {
    if (!owns) return;
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    if (--b.depth > 0) return;
    b.clear();
}

namespace readBatch {

std::optional<QStringList> lines(const QString& file, const std::function<QStringList()>& read) {
    return remembered(&Batch::files, file, read);
}

std::optional<QString> resolved(const QString& path, const std::function<QString()>& resolve) {
    return remembered(&Batch::paths, path, resolve);
}

void forget() {
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    b.forget();
}

void questionOpened() {
    // While it waits, nothing is read from the batch or kept in it (mine()).
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    ++b.questions;
}

void questionClosed() {
    // What was read before it may have changed by hand meanwhile.
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    --b.questions;
    b.forget();
}

} // namespace readBatch
