// Shared main for every test executable: a QApplication on the offscreen
// platform, so engine and window tests run alike. A run may give the
// platform its options (QT_QPA_PLATFORM=offscreen:configfile=... sets the
// screen's size); any other platform is replaced.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
