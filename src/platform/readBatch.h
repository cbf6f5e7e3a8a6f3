#pragma once
// A piece of work that reads the same settings files and resolves the same
// paths once for every item it handles (a page of buttons being built: each
// button's place, group and key come from the page's and the show's files)
// holds a ReadBatch while it runs. Meanwhile, on the thread that made it,
// each file is read from the disk once and each path is resolved once;
// whatever the console writes through safeFile (every settings file's
// writer) in the meantime makes them read and resolved again. A question
// asked meanwhile (a message box, a dialog) may wait for minutes: while it
// waits every read goes to the disk, and after it everything is read again.
// Without a batch every read goes to the disk, as a file may have been
// changed by hand since.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ReadBatch {
public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

private:
    bool owns = false;
};

namespace readBatch {
// The file's lines as the batch read them (with `read`, the first time);
// none when no batch runs on this thread.
std::optional<QStringList> lines(const QString& file, const std::function<QStringList()>& read);
// The path as the batch resolved it (with `resolve`, the first time); none
// when no batch runs on this thread.
std::optional<QString> resolved(const QString& path, const std::function<QString()>& resolve);
// Something was written: what the batch read may be out of date.
void forget();
// A question waits for its answer from now on / has its answer (told by
// every question, through Prompts).
void questionOpened();
void questionClosed();
} // namespace readBatch
