#pragma once
// Whole files replaced off the window thread, for records the console
// rewrites while it plays (the button states): the caller hands in a file's
// whole new content and goes on at once. The writer's thread writes it to a
// temporary beside the target, syncs that to disk, renames it over the
// target and syncs the folder, so that wherever the power goes off the
// target is the previous whole file or the new one, never an empty or torn
// one. Contents handed in for one file while it is being written wait, and
// only the newest of them is written next. A content the disk refused (a
// full disk) is kept as not written: the caller's next content of the file
// builds on it, and the writer's end tries it once more. What is handed in
// before the writer goes is written before it goes (the program's end waits
// for it).

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Hands in the whole new content of the file at `path` (a real path).
    virtual void write(const QString& path, const QByteArray& bytes) = 0;
    // The newest content handed in for `path` that may not be on disk yet
    // (waiting, being written, or refused by the disk); none when the file
    // on disk is the newest.
    virtual std::optional<QByteArray> unwritten(const QString& path) const = 0;
    // The files inside `folder` (a real path) are about to be deleted: what
    // waits for them (or was refused) is dropped and a write of one under
    // way is waited for, its content dropped too when the disk refused it,
    // so that no file comes back after the folder is emptied and nothing of
    // it is unwritten any more.
    virtual void discardIn(const QString& folder) = 0;
};

// Where no thread is wanted (tools, tests of other things): the file is
// replaced where it is handed in, waiting for the disk (safeFile::writeWhole).
class ImmediateFileWriter final : public FileWriter {
public:
    void write(const QString& path, const QByteArray& bytes) override;
    std::optional<QByteArray> unwritten(const QString& path) const override;
    void discardIn(const QString& folder) override;

private:
    std::map<QString, QByteArray> refused; // the content of each file the disk refused last
};

// The steps of one replacement, between the writer and the file system
// (a test puts a model of a disk, or a held one, in its place). Each
// answers false (or an empty path) with an error text when it fails.
class FileReplaceSteps {
public:
    virtual ~FileReplaceSteps() = default;
    // A new temporary beside `target` holding the bytes; its path.
    virtual QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error) = 0;
    virtual bool syncFile(const QString& path, QString* error) = 0;
    virtual bool renameOver(const QString& from, const QString& to, QString* error) = 0;
    virtual bool syncFolder(const QString& folder, QString* error) = 0;
    // Removes a temporary a failed replacement left.
    virtual void remove(const QString& path) = 0;
};

// The steps on the disk (safeFile).
class DiskReplaceSteps final : public FileReplaceSteps {
public:
    QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error) override;
    bool syncFile(const QString& path, QString* error) override;
    bool renameOver(const QString& from, const QString& to, QString* error) override;
    bool syncFolder(const QString& folder, QString* error) override;
    void remove(const QString& path) override;
};

class ThreadedFileWriter final : public FileWriter {
public:
    explicit ThreadedFileWriter(std::unique_ptr<FileReplaceSteps> steps = std::make_unique<DiskReplaceSteps>());
    // Writes everything handed in, then stops the thread.
    ~ThreadedFileWriter() override;
    ThreadedFileWriter(const ThreadedFileWriter&) = delete;
    ThreadedFileWriter& operator=(const ThreadedFileWriter&) = delete;
    void write(const QString& path, const QByteArray& bytes) override;
    std::optional<QByteArray> unwritten(const QString& path) const override;
    void discardIn(const QString& folder) override;
    // Waits until everything handed in so far is written (or has failed).
    void flush();

private:
    void run();
    // One replacement by the steps; whether it is on the disk. A failure is
    // logged once for each file until a replacement of it succeeds again,
    // and the end's last try tells what it loses.
    bool replace(const QString& path, const QByteArray& bytes, bool lastTry);

    std::unique_ptr<FileReplaceSteps> steps;
    mutable std::mutex lock;
    std::condition_variable wake, done;
    std::deque<std::pair<QString, QByteArray>> waiting; // the newest content of each file not taken yet
    std::optional<std::pair<QString, QByteArray>> writing; // the one being written
    std::map<QString, QByteArray> refused; // the last content of each file the disk refused, until a newer one is written or refused
    bool stopping = false;
    std::set<QString> failing; // only the writer's thread uses it
    std::thread worker; // last: started once the rest is there
};
