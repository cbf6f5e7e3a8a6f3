// The console's own windows on a real desktop as the operator changes mode
// and opens the taller tool windows: an X server with a window manager
// (tests/app/withWindowManager.sh starts both). Places are read from Qt,
// which takes the frame from the extents the window manager sets.

#include "app/console.h"
#include "runningDesk.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"
#include "shell/windowMenu.h"

#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRect frameOf(const QString& name) {
    const QWidget* w = miscGlobalFunctions::topLevelWindow(name);
    return w && w->isVisible() ? w->frameGeometry() : QRect();
}

} // namespace

// Programming mode shows the palette and the layout below the band: their
// frames, title bars included, stand clear of the top bar and the band, so
// raising the band never hides the bar they are dragged by.
TEST(DesktopModes, programmingModeWindowsStandClearOfTheBand) {
    QTemporaryDir dir;
    auto c = runningDesk::startFresh(dir.path());
    settle(1500);
    shell().mastersTopBar().cmdProgramingMode_Click();
    settle(1500);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect top = frameOf(QStringLiteral("frmTop")), band = frameOf(QStringLiteral("Main"));
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(band.isNull());
    ASSERT_NE(band.height(), miscGlobalFunctions::topLevelWindow(QStringLiteral("Main"))->height())
        << "the band has no frame: no window manager";
    for (const char* name : {"frmPalettes", "fixture"}) {
        const QRect f = frameOf(QString::fromLatin1(name));
        ASSERT_FALSE(f.isNull()) << name << " is not shown";
        EXPECT_TRUE(screen.contains(f)) << name << " at " << text(f);
        EXPECT_FALSE(f.intersects(band)) << name << " at " << text(f) << " under the band at " << text(band);
        EXPECT_FALSE(f.intersects(top)) << name << " at " << text(f) << " under the top bar at " << text(top);
    }
}

// The 3D view and the matrix window's tallest page open whole on the screen.
TEST(DesktopModes, tallToolWindowsOpenWholeOnTheScreen) {
    QTemporaryDir dir;
    auto c = runningDesk::startFresh(dir.path());
    settle(1500);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    windowMenu::pellamVisualizer_Click();
    settle(2000);
    // Left low on the screen, it comes back there and must still fit.
    QWidget* view = miscGlobalFunctions::topLevelWindow(QStringLiteral("pellamVisualizerForm"));
    ASSERT_NE(view, nullptr);
    view->move(view->x(), 415);
    settle(500);
    windowMenu::pellamVisualizer_Click();
    settle(2000);
    shell().matrix().showBrumalMatrix();
    settle(1000);
    // The matrix window's Color page is its tallest.
    QWidget* matrix = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmBrumalMatrix"));
    ASSERT_NE(matrix, nullptr);
    auto* color = matrix->findChild<QPushButton*>(QStringLiteral("cmdColor"));
    ASSERT_NE(color, nullptr);
    color->click();
    settle(2000);
    for (const char* name : {"pellamVisualizerForm", "frmBrumalMatrix"}) {
        const QRect f = frameOf(QString::fromLatin1(name));
        ASSERT_FALSE(f.isNull()) << name << " is not shown";
        EXPECT_TRUE(screen.contains(f)) << name << " at " << text(f);
    }
}
