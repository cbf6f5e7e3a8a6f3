#include "platform/fileWriter.h"

#include "platform/paths.h"
#include "platform/readBatch.h"
#include "platform/safeFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

void warnRefused(const QString& path, const QString& error) {
    qWarning().noquote() << "A file could not be written; its content is kept for the next try:" << path << "-" << error;
}

std::optional<QByteArray> contentOf(const std::map<QString, QByteArray>& contents, const QString& path) {
    const auto it = contents.find(path);
    if (it == contents.end()) return std::nullopt;
    return it->second;
}

} // namespace

void ImmediateFileWriter::write(const QString& path, const QByteArray& bytes) {
    QString error;
    if (safeFile::writeWhole(path, bytes, &error)) {
        refused.erase(path);
        return;
    }
    refused.insert_or_assign(path, bytes);
    warnRefused(path, error);
}

std::optional<QByteArray> ImmediateFileWriter::unwritten(const QString& path) const { return contentOf(refused, path); }

void ImmediateFileWriter::discardIn(const QString& folder) {
    std::erase_if(refused, [&folder](const auto& r) { return paths::isInside(r.first, folder); });
}

QString DiskReplaceSteps::writeTemporary(const QString& target, const QByteArray& bytes, QString* error) {
    return safeFile::writeTemporary(target, bytes, error);
}

bool DiskReplaceSteps::syncFile(const QString& path, QString* error) { return safeFile::syncFile(path, error); }

bool DiskReplaceSteps::renameOver(const QString& from, const QString& to, QString* error) {
    return safeFile::renameOver(from, to, error);
}

bool DiskReplaceSteps::syncFolder(const QString& folder, QString* error) { return safeFile::syncFolder(folder, error); }

void DiskReplaceSteps::remove(const QString& path) { QFile::remove(path); }

ThreadedFileWriter::ThreadedFileWriter(std::unique_ptr<FileReplaceSteps> s)
    : steps(std::move(s)), worker([this] { run(); }) {}

ThreadedFileWriter::~ThreadedFileWriter() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void ThreadedFileWriter::write(const QString& path, const QByteArray& bytes) {
    {
        std::lock_guard<std::mutex> hold(lock);
        auto it = std::find_if(waiting.begin(), waiting.end(), [&path](const auto& w) { return w.first == path; });
        if (it != waiting.end()) it->second = bytes;
        else waiting.emplace_back(path, bytes);
    }
    wake.notify_one();
    // What a batch of reads on this thread read of the file is out of date.
    readBatch::forget();
}

std::optional<QByteArray> ThreadedFileWriter::unwritten(const QString& path) const {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& [file, bytes] : waiting)
        if (file == path) return bytes;
    if (writing && writing->first == path) return writing->second;
    return contentOf(refused, path);
}

void ThreadedFileWriter::discardIn(const QString& folder) {
    std::unique_lock<std::mutex> hold(lock);
    const auto inFolder = [&folder](const auto& w) { return paths::isInside(w.first, folder); };
    std::erase_if(waiting, inFolder);
    // One write at most, of a few kilobytes: the folder's deletion waits for
    // its rename rather than see the file come back after it.
    done.wait(hold, [this, &folder] { return !writing || !paths::isInside(writing->first, folder); });
    // Only once that write is over: one the disk refused is kept as refused
    // as it ends, and would otherwise be built on by the caller's next
    // content of the file and written into the emptied folder at the end.
    std::erase_if(refused, inFolder);
}

void ThreadedFileWriter::flush() {
    std::unique_lock<std::mutex> hold(lock);
    done.wait(hold, [this] { return waiting.empty() && !writing; });
}

void ThreadedFileWriter::run() {
    std::unique_lock<std::mutex> hold(lock);
    bool lastTry = false;
    for (;;) {
        wake.wait(hold, [this] { return stopping || !waiting.empty(); });
        if (waiting.empty()) {
            // Stopping, the thread still writes what waits, and tries once
            // more what the disk refused: space may have been freed since.
            if (lastTry || refused.empty()) return;
            lastTry = true;
            for (auto& r : refused) waiting.emplace_back(r.first, std::move(r.second));
            refused.clear();
            continue;
        }
        writing = std::move(waiting.front());
        waiting.pop_front();
        hold.unlock();
        const bool written = replace(writing->first, writing->second, lastTry);
        hold.lock();
        // A refused content stays unwritten, so that the next content of the
        // file builds on it; one handed in meanwhile was built on it already.
        const QString& path = writing->first;
        if (written || std::any_of(waiting.begin(), waiting.end(), [&path](const auto& w) { return w.first == path; }))
            refused.erase(path);
        else
            refused.insert_or_assign(path, std::move(writing->second));
        writing.reset();
        done.notify_all();
    }
}

bool ThreadedFileWriter::replace(const QString& path, const QByteArray& bytes, bool lastTry) {
    QString error;
    const QString temporary = steps->writeTemporary(path, bytes, &error);
    bool written = !temporary.isEmpty();
    // The data is on the disk before its name is: a rename the disk kept
    // without the data would leave an empty file after a power cut.
    if (written && !(steps->syncFile(temporary, &error) && steps->renameOver(temporary, path, &error))) {
        steps->remove(temporary);
        written = false;
    }
    // Until the folder is synced a power cut may bring the previous file back.
    written = written && steps->syncFolder(QFileInfo(path).absolutePath(), &error);
    if (written) {
        if (failing.erase(path) > 0) qInfo().noquote() << "The file is written again:" << path;
    } else if (lastTry) {
        qWarning().noquote() << "A file could not be written before the end; its newest content is lost:" << path << "-"
                             << error;
    } else if (failing.insert(path).second) {
        warnRefused(path, error);
    }
    return written;
}
