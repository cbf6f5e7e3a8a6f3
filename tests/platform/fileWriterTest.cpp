// The file writer of the live records (the button states): the caller hands
// a whole file in and goes on while the writer's thread stands still; a
// power cut between any two of the writer's steps leaves the previous or the
// next whole file, never an empty one; of the contents handed in while one
// is written only the newest is written next; and on the real disk nothing
// is left beside the file, a file that cannot be written stops no other,
// and what is handed in before the writer goes reaches the disk.

#include "platform/fileWriter.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A disk as a power cut leaves it, on a file system that may keep a rename
// without the data of the file renamed in (XFS; ext4 mounted with
// noauto_da_alloc): a file's data survives a cut only once it was synced; a
// folder's entries once the folder was synced, or any time before, when the
// file system commits them on its own, so a cut may find the folder as it
// was synced last or as it stands. The writer's thread stops before each
// step until the test lets it take that one.
class CutDisk final : public FileReplaceSteps {
public:
    // A file that is safely on the disk.
    void put(const QString& path, const QByteArray& bytes) {
        std::lock_guard<std::mutex> hold(lock);
        files.push_back({bytes, bytes});
        entries[path] = syncedEntries[path] = files.size() - 1;
    }
    // Every content the file may have after a cut now; "<missing>" when it may be missing.
    std::set<QByteArray> afterCut(const QString& path) {
        std::lock_guard<std::mutex> hold(lock);
        std::set<QByteArray> found;
        for (const auto* folder : {&entries, &syncedEntries}) {
            const auto it = folder->find(path);
            found.insert(it == folder->end() ? QByteArray("<missing>") : files[it->second].synced);
        }
        return found;
    }
    // Lets the writer take its next step and waits until it has taken it;
    // false when it came to none within ten seconds.
    bool takeStep(QString* name) {
        std::unique_lock<std::mutex> hold(lock);
        ++allowed;
        changed.notify_all();
        if (!changed.wait_for(hold, std::chrono::seconds(10), [this] { return int(taken.size()) >= allowed; }))
            return false;
        *name = taken.back();
        return true;
    }
    // Waits until the writer stands before its next step.
    bool waitForWriter() {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [this] { return arrived > int(taken.size()); });
    }
    std::vector<QByteArray> temporaries() {
        std::lock_guard<std::mutex> hold(lock);
        return written;
    }
    // Lets the writer take every step from now on, so that a test that
    // stops early (a failed check) ends instead of waiting on a held step.
    void openForGood() {
        std::lock_guard<std::mutex> hold(lock);
        allowed = std::numeric_limits<int>::max();
        changed.notify_all();
    }

    QString writeTemporary(const QString& target, const QByteArray& bytes, QString*) override {
        std::unique_lock<std::mutex> hold = gate("write temporary");
        const QString name = target + QStringLiteral(".tmp%1").arg(files.size());
        files.push_back({bytes, {}}); // new data, on no disk yet
        entries[name] = files.size() - 1;
        written.push_back(bytes);
        return name;
    }
    bool syncFile(const QString& path, QString*) override {
        std::unique_lock<std::mutex> hold = gate("sync file");
        File& f = files[entries.at(path)];
        f.synced = f.cached;
        return true;
    }
    bool renameOver(const QString& from, const QString& to, QString*) override {
        std::unique_lock<std::mutex> hold = gate("rename");
        entries[to] = entries.at(from);
        entries.erase(from);
        return true;
    }
    bool syncFolder(const QString&, QString*) override {
        std::unique_lock<std::mutex> hold = gate("sync folder");
        syncedEntries = entries;
        return true;
    }
    void remove(const QString& path) override {
        std::lock_guard<std::mutex> hold(lock);
        entries.erase(path);
    }

private:
    struct File {
        QByteArray cached, synced;
    };
    std::unique_lock<std::mutex> gate(const QString& step) {
        std::unique_lock<std::mutex> hold(lock);
        ++arrived;
        changed.notify_all();
        changed.wait(hold, [this] { return allowed > int(taken.size()); });
        taken.push_back(step);
        changed.notify_all();
        return hold;
    }
    std::mutex lock;
    std::condition_variable changed;
    int allowed = 0, arrived = 0;
    QStringList taken;
    std::vector<File> files;
    std::map<QString, size_t> entries, syncedEntries;
    std::vector<QByteArray> written;
};

const QString states = QStringLiteral("/show/shortcutsStatus.ini");

// Takes the steps of one replacement, one by one, and gathers what a cut
// after each would leave; false when the writer stopped short of the end.
bool cutAfterEachStep(CutDisk& disk, std::set<QByteArray>& leftByCuts) {
    QString step;
    do {
        if (!disk.takeStep(&step)) return false;
        const std::set<QByteArray> left = disk.afterCut(states);
        leftByCuts.insert(left.begin(), left.end());
    } while (step != QLatin1String("sync folder"));
    return true;
}

TEST(FileWriter, APowerCutBetweenAnyTwoStepsLeavesThePreviousOrTheNextWholeFile) {
    auto owned = std::make_unique<CutDisk>();
    CutDisk& disk = *owned;
    disk.put(states, "[A]\r\nMain=on\r\nLocked=True\r\n");
    ThreadedFileWriter writer(std::move(owned));
    writer.write(states, "[A]\r\nMain=off\r\nLocked=False\r\n");
    // The call came back while the writer stands before its first step.
    ASSERT_TRUE(disk.waitForWriter());
    EXPECT_EQ(disk.afterCut(states), std::set<QByteArray>{"[A]\r\nMain=on\r\nLocked=True\r\n"});
    std::set<QByteArray> leftByCuts = disk.afterCut(states);
    ASSERT_TRUE(cutAfterEachStep(disk, leftByCuts));
    EXPECT_EQ(leftByCuts, (std::set<QByteArray>{"[A]\r\nMain=on\r\nLocked=True\r\n", "[A]\r\nMain=off\r\nLocked=False\r\n"}))
        << "never an empty, missing or mixed file";
    EXPECT_EQ(disk.afterCut(states), std::set<QByteArray>{"[A]\r\nMain=off\r\nLocked=False\r\n"});
    writer.flush();
    EXPECT_EQ(writer.unwritten(states), std::nullopt);
}

// A burst of presses hands the file in again and again while it is being
// written: the file is written again once, with the newest content.
TEST(FileWriter, TheNewestContentWins) {
    auto owned = std::make_unique<CutDisk>();
    CutDisk& disk = *owned;
    ThreadedFileWriter writer(std::move(owned));
    writer.write(states, "1");
    ASSERT_TRUE(disk.waitForWriter()); // "1" is being written
    writer.write(states, "2");
    writer.write(states, "3");
    EXPECT_EQ(writer.unwritten(states), std::optional<QByteArray>("3"));
    std::set<QByteArray> leftByCuts;
    ASSERT_TRUE(cutAfterEachStep(disk, leftByCuts)); // "1"
    ASSERT_TRUE(cutAfterEachStep(disk, leftByCuts)); // then the newest
    EXPECT_EQ(disk.temporaries(), (std::vector<QByteArray>{"1", "3"}));
    EXPECT_EQ(leftByCuts.count(""), 0u);
    EXPECT_EQ(leftByCuts.count("2"), 0u);
    writer.flush();
    EXPECT_EQ(disk.afterCut(states), std::set<QByteArray>{"3"});
}

// A folder about to be deleted: what waits for its files is dropped, and a
// write of one under way is waited for, so that no file comes back once the
// folder is emptied; the files of other folders are still written, those
// of a folder whose name begins with the deleted one's too.
TEST(FileWriter, AFolderAboutToBeDeletedGetsNoFileBack) {
    auto owned = std::make_unique<CutDisk>();
    CutDisk& disk = *owned;
    ThreadedFileWriter writer(std::move(owned));
    std::future<void> discarded;
    // Left early by a failed check, the held disk lets the writer go, so the
    // discard and the writer's end are waited for without a hang.
    const std::unique_ptr<CutDisk, void (*)(CutDisk*)> opensOnLeaving(&disk, [](CutDisk* d) { d->openForGood(); });
    const QString other = QStringLiteral("/show2/shortcutsStatus.ini");
    writer.write(states, "1");
    ASSERT_TRUE(disk.waitForWriter()); // "1" is being written
    writer.write(states, "2");
    writer.write(other, "o");
    discarded = std::async(std::launch::async, [&writer] { writer.discardIn(QStringLiteral("/show")); });
    EXPECT_EQ(discarded.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "went on while a file of the folder was being written";
    std::set<QByteArray> leftByCuts;
    ASSERT_TRUE(cutAfterEachStep(disk, leftByCuts)); // "1" ends
    ASSERT_EQ(discarded.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(writer.unwritten(states), std::nullopt);
    QString step;
    do ASSERT_TRUE(disk.takeStep(&step)); // the other show's file
    while (step != QLatin1String("sync folder"));
    writer.flush();
    EXPECT_EQ(disk.temporaries(), (std::vector<QByteArray>{"1", "o"}));
}

// What the writers log about one file (from any thread): each line that
// names it, cut at its name, so that it says what happened, not which error.
std::mutex logLock;
QString loggedFile;
QStringList logged;

void takeLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard<std::mutex> hold(logLock);
    if (const qsizetype at = text.indexOf(loggedFile); at >= 0) logged << text.left(at).trimmed();
}

class FileLog {
public:
    explicit FileLog(const QString& path) {
        std::lock_guard<std::mutex> hold(logLock);
        loggedFile = path;
        logged.clear();
        previous = qInstallMessageHandler(takeLog);
    }
    ~FileLog() { qInstallMessageHandler(previous); }
    QStringList said() const {
        std::lock_guard<std::mutex> hold(logLock);
        return logged;
    }

private:
    QtMessageHandler previous;
};

// A content the disk refuses (full; here a folder where the file is
// expected, which even root cannot write through) stays unwritten until it
// is on the disk: the caller's next content, built on it, loses none of it,
// and the threaded writer's end tries it once more. A refused content of a
// folder about to be deleted is dropped. The log tells a refusal once and
// that the file is written again only when it is.
TEST(FileWriter, ARefusedContentStaysUnwrittenUntilItIsOnTheDisk) {
    const QString kept = QStringLiteral("A file could not be written; its content is kept for the next try:");
    const QString again = QStringLiteral("The file is written again:");
    const QString lost = QStringLiteral("A file could not be written before the end; its newest content is lost:");
    enum class Then { nextContent, end, stillRefusedAtTheEnd, folderDeleted };
    const struct {
        const char* what;
        bool threaded;
        Then then;
        QByteArray onDisk;
        QStringList log;
    } cases[] = {
        {"threaded, then the next content", true, Then::nextContent, "A, D", {kept, again}},
        {"threaded, then the writer's end", true, Then::end, "A", {kept, again}},
        {"threaded, refused to the end", true, Then::stillRefusedAtTheEnd, "<no file>", {kept, lost}},
        {"threaded, then its folder is deleted", true, Then::folderDeleted, "<no file>", {kept}},
        {"immediate, then the next content", false, Then::nextContent, "A, D", {kept}},
        {"immediate, then its folder is deleted", false, Then::folderDeleted, "<no file>", {kept}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString show = dir.filePath(QStringLiteral("Club"));
        const QString path = show + QStringLiteral("/shortcutsStatus.ini");
        ASSERT_TRUE(QDir().mkpath(path)); // the disk refuses
        FileLog log(path);
        {
            std::unique_ptr<FileWriter> writer;
            if (c.threaded) writer = std::make_unique<ThreadedFileWriter>();
            else writer = std::make_unique<ImmediateFileWriter>();
            const auto flush = [&writer, &c] {
                if (c.threaded) static_cast<ThreadedFileWriter&>(*writer).flush();
            };
            writer->write(path, "A");
            flush();
            EXPECT_EQ(writer->unwritten(path), std::optional<QByteArray>("A")) << c.what;
            if (c.then != Then::stillRefusedAtTheEnd) {
                ASSERT_TRUE(QDir(path).removeRecursively()); // room again
            }
            if (c.then == Then::nextContent) {
                writer->write(path, writer->unwritten(path).value_or("") + ", D");
                flush();
                EXPECT_EQ(writer->unwritten(path), std::nullopt) << c.what;
            } else if (c.then == Then::folderDeleted) {
                writer->discardIn(show);
                EXPECT_EQ(writer->unwritten(path), std::nullopt) << c.what;
            }
        }
        EXPECT_EQ(QFileInfo(path).isFile() ? readWholeFile(path) : QByteArray("<no file>"), c.onDisk) << c.what;
        EXPECT_EQ(log.said(), c.log) << c.what;
    }
}

// The disk itself, with the writer's thread held before its first step until
// the test lets it go.
class HeldDisk final : public FileReplaceSteps {
public:
    // Waits until the writer stands before its first step; false when it
    // came to none within ten seconds.
    bool waitForWriter() {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [this] { return arrived; });
    }
    void letGo() {
        {
            std::lock_guard<std::mutex> hold(lock);
            held = false;
        }
        changed.notify_all();
    }

    QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error) override {
        {
            std::unique_lock<std::mutex> hold(lock);
            arrived = true;
            changed.notify_all();
            changed.wait(hold, [this] { return !held; });
        }
        return disk.writeTemporary(target, bytes, error);
    }
    bool syncFile(const QString& path, QString* error) override { return disk.syncFile(path, error); }
    bool renameOver(const QString& from, const QString& to, QString* error) override {
        return disk.renameOver(from, to, error);
    }
    bool syncFolder(const QString& folder, QString* error) override { return disk.syncFolder(folder, error); }
    void remove(const QString& path) override { disk.remove(path); }

private:
    DiskReplaceSteps disk;
    std::mutex lock;
    std::condition_variable changed;
    bool held = true, arrived = false;
};

// A folder is about to be emptied while the disk refuses the write of one of
// its files under way: once the discard is back, the content the disk
// refused is no longer unwritten (the show's next content of the file would
// build on it) and the writer's end does not write it into the emptied
// folder.
TEST(FileWriter, AWriteUnderWayThatTheDiskRefusesIsDroppedWithItsFolder) {
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("Club"));
    const QString path = show + QStringLiteral("/shortcutsStatus.ini");
    ASSERT_TRUE(QDir().mkpath(path)); // the disk refuses
    FileLog log(path);
    auto owned = std::make_unique<HeldDisk>();
    HeldDisk& disk = *owned;
    {
        ThreadedFileWriter writer(std::move(owned));
        writer.write(path, "A");
        const bool underWay = disk.waitForWriter();
        writer.write(path, "B"); // waits behind "A"
        std::future<void> discarded = std::async(std::launch::async, [&writer, &show] { writer.discardIn(show); });
        // Once "B" is dropped, the discard waits for the write under way.
        bool dropped = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(dropped = writer.unwritten(path) != QByteArray("B")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        disk.letGo(); // the disk refuses "A"
        EXPECT_EQ(discarded.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(underWay);
        EXPECT_TRUE(dropped) << "what waits for the folder is dropped before the discard waits";
        EXPECT_EQ(writer.unwritten(path), std::nullopt);
        ASSERT_TRUE(QDir(path).removeRecursively()); // the folder is emptied: room on the disk again
    } // the writer's end tries once more what the disk refused
    const QStringList left = QDir(show).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(log.said(), QStringList{QStringLiteral("A file could not be written; its content is kept for the next try:")})
        << log.said().join(QStringLiteral(" | ")).toStdString();
}

// On the disk: the file is replaced whole and nothing is left beside it, a
// file that cannot be written stops no other, and what is handed in before
// the writer goes (the program's end) is written before it goes.
TEST(FileWriter, OnTheDiskTheFileIsReplacedWholeAndARefusedFileStopsNoOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcutsStatus.ini"));
    ASSERT_TRUE(writeWholeFile(path, "an older and longer content"));
    // A folder where a file is expected: even root cannot write through it.
    const QString refused = dir.filePath(QStringLiteral("refused.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("refused.ini")));
    {
        ThreadedFileWriter writer;
        writer.write(refused, "x");
        writer.write(path, "new");
    }
    EXPECT_EQ(readWholeFile(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("refused.ini"), QStringLiteral("shortcutsStatus.ini")}));
}

} // namespace
