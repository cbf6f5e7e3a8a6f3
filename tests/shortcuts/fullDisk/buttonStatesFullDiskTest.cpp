// The button states on a full disk, for real: a state the disk refused is
// kept and written with the next press once there is room, together with
// the lock written meanwhile and the states the file held before. Run by
// tests/platform/onSmallDisk.sh, with the temporary folders on a small file
// system of their own that the test fills.

#include "platform/fileWriter.h"
#include "shortcuts/pressDesk.h"
#include "support/fullDisk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ButtonStatesOnAFullDisk, AStateTheDiskRefusedIsWrittenWithTheNextPressOnceThereIsRoom) {
    ASSERT_TRUE(fullDisk::temporaryFolderOnASmallDisk())
        << "the temporary folder " << qPrintable(QDir::tempPath()) << " is not on a small file system of its own";

    GroupedPage d;
    // A button of an earlier session, on the disk.
    miscGlobalFunctions::writeIniValue(d.t.showFolder() + "/shortcutsStatus.ini", "Gone", "Main", "on");
    auto& writer = static_cast<ThreadedFileWriter&>(
        *(d.t.get().platform().fileWriter = std::make_unique<ThreadedFileWriter>()));

    const QString filler = QDir::tempPath() + QStringLiteral("/filler");
    ASSERT_TRUE(fullDisk::fill(filler));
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
