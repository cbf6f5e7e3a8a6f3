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
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using runningDesk::rectText;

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
    runningDesk::letRun(1500);
    shell().mastersTopBar().cmdProgramingMode_Click();
    runningDesk::letRun(1500);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect top = frameOf(QStringLiteral("frmTop")), band = frameOf(QStringLiteral("Main"));
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(band.isNull());
    ASSERT_NE(band.height(), miscGlobalFunctions::topLevelWindow(QStringLiteral("Main"))->height())
        << "the band has no frame: no window manager";
    for (const char* name : {"frmPalettes", "fixture"}) {
        const QRect f = frameOf(QString::fromLatin1(name));
        ASSERT_FALSE(f.isNull()) << name << " is not shown";
        EXPECT_TRUE(screen.contains(f)) << name << " at " << rectText(f);
        EXPECT_FALSE(f.intersects(band)) << name << " at " << rectText(f) << " under the band at " << rectText(band);
        EXPECT_FALSE(f.intersects(top)) << name << " at " << rectText(f) << " under the top bar at " << rectText(top);
    }
}

// The 3D view and the matrix window's tallest page open whole on the screen.
TEST(DesktopModes, tallToolWindowsOpenWholeOnTheScreen) {
    QTemporaryDir dir;
    auto c = runningDesk::startFresh(dir.path());
    runningDesk::letRun(1500);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    windowMenu::pellamVisualizer_Click();
    runningDesk::letRun(2000);
    // Left low on the screen, it comes back there and must still fit.
    QWidget* view = miscGlobalFunctions::topLevelWindow(QStringLiteral("pellamVisualizerForm"));
    ASSERT_NE(view, nullptr);
    view->move(view->x(), 415);
    runningDesk::letRun(500);
    windowMenu::pellamVisualizer_Click();
    runningDesk::letRun(2000);
    shell().matrix().showBrumalMatrix();
    runningDesk::letRun(1000);
    // The matrix window's Color page is its tallest.
    QWidget* matrix = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmBrumalMatrix"));
    ASSERT_NE(matrix, nullptr);
    auto* color = matrix->findChild<QPushButton*>(QStringLiteral("cmdColor"));
    ASSERT_NE(color, nullptr);
    color->click();
    runningDesk::letRun(2000);
    for (const char* name : {"pellamVisualizerForm", "frmBrumalMatrix"}) {
        const QRect f = frameOf(QString::fromLatin1(name));
        ASSERT_FALSE(f.isNull()) << name << " is not shown";
        EXPECT_TRUE(screen.contains(f)) << name << " at " << rectText(f);
    }
}
