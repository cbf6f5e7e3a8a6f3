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
    uint64_t writes = 0; // writes seen: a read made across one is not kept
    QHash<QString, QStringList> files;
    QHash<QString, QString> paths;

    // True when a batch runs on the calling thread (`guard` held).
    bool mine() const { return depth > 0 && thread == std::this_thread::get_id(); }
};

Batch& batch() {
    static Batch b;
    return b;
}

template <typename T>
std::optional<T> remembered(QHash<QString, T>& (*table)(Batch&), const QString& key, const std::function<T()>& make) {
    Batch& b = batch();
    uint64_t writesBefore = 0;
    {
        std::lock_guard lock(b.guard);
        if (!b.mine()) return std::nullopt;
        const auto it = table(b).constFind(key);
        if (it != table(b).constEnd()) return *it;
        writesBefore = b.writes;
    }
    // Made without the lock, which a write on another thread takes meanwhile.
    T value = make();
    std::lock_guard lock(b.guard);
    if (b.mine() && b.writes == writesBefore) table(b).insert(key, value);
    return value;
}

QHash<QString, QStringList>& filesOf(Batch& b) { return b.files; }
QHash<QString, QString>& pathsOf(Batch& b) { return b.paths; }

} // namespace

ReadBatch::ReadBatch() {
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    // A batch on another thread leaves this one reading from the disk.
    if (b.depth > 0 && b.thread != std::this_thread::get_id()) return;
    if (b.depth++ == 0) b.thread = std::this_thread::get_id();
    owns = true;
}

ReadBatch::~ReadBatch() {
    if (!owns) return;
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    if (--b.depth > 0) return;
    b.files.clear();
    b.paths.clear();
}

namespace readBatch {

std::optional<QStringList> lines(const QString& file, const std::function<QStringList()>& read) {
    return remembered<QStringList>(filesOf, file, read);
}

std::optional<QString> resolved(const QString& path, const std::function<QString()>& resolve) {
    return remembered<QString>(pathsOf, path, resolve);
}

void forget() {
    Batch& b = batch();
    std::lock_guard lock(b.guard);
    ++b.writes;
    b.files.clear();
    b.paths.clear();
}

} // namespace readBatch
