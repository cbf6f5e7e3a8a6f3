// Shared main for every test executable: a QApplication on the offscreen
// platform, so engine and window tests run alike. A run may give the
// platform its options (QT_QPA_PLATFORM=offscreen:configfile=... sets the
// screen's size); any other platform is replaced.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The console keeps window places in the user's settings (~/.config): a
    // test run keeps its own, fresh for each run, so it neither starts from
    // the places an earlier run or the operator left nor moves the windows
    // of the console on the machine it runs on.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The same for the desktop's trash (in the user's data folder), where a
    // deleted page or button goes: without a data folder of its own Qt puts
    // the trash in the folder the run started from.
    QTemporaryDir data;
    if (data.isValid()) qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
