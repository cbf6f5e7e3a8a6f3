// The button states on a full disk, for real: a state the disk refused is
// kept and written with the next press once there is room, together with
// the lock written meanwhile and the states the file held before. Run by
// tests/platform/onSmallDisk.sh, with the temporary folders on a small file
// system of their own that the test fills.

#include "platform/fileWriter.h"
#include "shortcuts/pressDesk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

// Fills the file system of `path` with it until the disk refuses more.
bool fillTheDisk(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last few blocks, smaller than a chunk.
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
    return true;
}

} // namespace

TEST(ButtonStatesOnAFullDisk, AStateTheDiskRefusedIsWrittenWithTheNextPressOnceThereIsRoom) {
    struct statvfs disk {};
    ASSERT_EQ(statvfs(QFile::encodeName(QDir::tempPath()).constData(), &disk), 0);
    // Filling a disk that is no test's own would stop everything else on it.
    ASSERT_LT(uint64_t(disk.f_blocks) * disk.f_frsize, uint64_t(64) << 20)
        << "the temporary folder " << qPrintable(QDir::tempPath()) << " is not on a small file system of its own";

    GroupedPage d;
    // A button of an earlier session, on the disk.
    miscGlobalFunctions::writeIniValue(d.t.showFolder() + "/shortcutsStatus.ini", "Gone", "Main", "on");
    auto& writer = static_cast<ThreadedFileWriter&>(
        *(d.t.get().platform().fileWriter = std::make_unique<ThreadedFileWriter>()));

    const QString filler = QDir::tempPath() + QStringLiteral("/filler");
    ASSERT_TRUE(fillTheDisk(filler));
    d.press("A", 700);
    d.press("A", 900, 900); // its lock
    writer.flush();
    ASSERT_EQ(d.status("A", "Main"), "<none>") << "the disk is not full";

    ASSERT_TRUE(QFile::remove(filler)); // room again
    d.press("D", 700);
    writer.flush();
    for (const auto& [section, key, value] : std::vector<std::tuple<QString, QString, QString>>{
             {"Gone", "Main", "on"}, {"A", "Main", "on"}, {"A", "Locked", "True"}, {"D", "Main", "on"}})
        EXPECT_EQ(d.status(section, key), value) << section.toStdString() << " " << key.toStdString();
}
