// The palette window follows the top bar's window placement through the
// running console: with two monitors and dual view enabled, Programming Mode
// puts it directly under the top bar and the console band at the left edge,
// 0.7 of the second monitor high where the screen has the room (else down
// to the screen's bottom), its bottom row filling its width with the encoder
// strip just above; with dual view off the next switch makes it half the
// first monitor high.

#include "app/console.h"
#include "runningDesk.h"
#include "masters/ui/frmTop.h"
#include "presets/ui/frmPalettes.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PaletteDualView, ProgrammingModePlacesThePaletteForOneOrTwoMonitors) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    PlatformServices services = runningDesk::scriptedServices();
    auto monitors = std::make_unique<FakeMonitors>();
    monitors->rects = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    services.monitors = std::move(monitors);
    console::Desk c(dir.path(), std::move(services));
    c.start();
    QApplication::processEvents();
    Shell& s = c.shell();
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("DualView"), QStringLiteral("Enabled"),
                                       QStringLiteral("True"));

    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible());
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int screenLeft = screen.left();
    const int underTheBar = c.mainWindow().frameGeometry().bottom() + 1; // the band stands under the top bar
    ASSERT_GT(c.mainWindow().frameGeometry().top(), top->frameGeometry().top());
    EXPECT_EQ(palette->frameGeometry().left(), screenLeft);
    EXPECT_EQ(palette->frameGeometry().top(), underTheBar);
    EXPECT_EQ(palette->frameGeometry().height(), std::min(1024 * 15 * 7 / 10 / 15, screen.bottom() + 1 - underTheBar))
        << "0.7 of the second monitor, where the screen has room for it";

    // Widened (enough for every caption) and moved off its place by the
    // operator: the next switch puts it back, and the row fills the width
    // 4 : 2 : 2 : 1 : 1, each button where the last ends.
    palette->resize(1200, palette->height());
    palette->move(palette->pos() + QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_NE(palette->frameGeometry().top(), underTheBar);
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    EXPECT_EQ(palette->frameGeometry().left(), screenLeft) << "placed again";
    EXPECT_EQ(palette->frameGeometry().top(), underTheBar) << "placed again, width kept";
    EXPECT_EQ(palette->width(), 1200);
    const QPushButton* row[] = {palette->Init, palette->release, palette->btnReleaseToInit, palette->LampOn,
                                palette->LampOff};
    const int ratio[] = {4, 2, 2, 1, 1};
    const int unit = palette->LampOff->width();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(row[i]->width(), ratio[i] * unit, ratio[i] + 2) << i;
        if (i > 0) {
            EXPECT_EQ(row[i]->geometry().left(), row[i - 1]->geometry().right() + 1) << i;
        }
        EXPECT_EQ(row[i]->geometry().top(), palette->Init->geometry().top());
    }
    EXPECT_GT(row[4]->geometry().right() - row[0]->geometry().left(), palette->width() * 9 / 10);
    const QWidget* strip = palette->findChild<QWidget*>(QStringLiteral("shpWheelBackground"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible()) << "the Color page shows the encoders";
    EXPECT_LE(strip->geometry().bottom(), palette->Init->geometry().top());
    EXPECT_LT(palette->Init->geometry().top() - strip->geometry().bottom(), 12) << "directly above the row";

    // Dual view off: the next switch gives half the first monitor's height.
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("DualView"), QStringLiteral("Enabled"),
                                       QStringLiteral("False"));
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    EXPECT_EQ(palette->frameGeometry().height(), std::min(1080 * 15 / 2 / 15, screen.bottom() + 1 - underTheBar));
    EXPECT_EQ(palette->frameGeometry().top(), underTheBar);
    EXPECT_EQ(palette->width(), 1200);
}
