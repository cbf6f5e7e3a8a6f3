// The main window's "BlackOut" label through the running console: a click
// toggles the grand blackout, and the label shows the state whichever
// control toggled it (here the top bar's BLACKOUT).

#include "app/console.h"
#include "masters/ui/frmTop.h"
#include "runningDesk.h"
#include "shell/services/mastersService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BlackoutLabelConsole, theLabelTogglesTheGrandBlackoutAndShowsIt) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Label.YCF")));
    Shell& s = c->shell();
    Main& main = c->mainWindow();
    QLabel* label = main.lblBlackout;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(main.menuBar()->cornerWidget(Qt::TopRightCorner), label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("BlackOut"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Click here to Close all the Shutters on all Fixtures."));
    auto shows = [label](const char* ground, const char* text) {
        return label->styleSheet().contains(QStringLiteral("background-color: %1; color: %2;")
                                                .arg(QLatin1String(ground), QLatin1String(text)));
    };
    EXPECT_TRUE(shows("rgb(64,64,64)", "white")) << label->styleSheet().toStdString();

    runningDesk::click(label, QPoint(2, 2));
    EXPECT_TRUE(s.masters().returnGrandBlackoutState());
    EXPECT_TRUE(shows("rgb(192,0,0)", "rgb(255,128,0)")) << label->styleSheet().toStdString();
    // The pointer over it turns its text blue.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(shows("rgb(192,0,0)", "rgb(0,0,255)")) << label->styleSheet().toStdString();

    // The top bar's BLACKOUT ends it; the label follows.
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    top->cmdBlackOut->click();
    EXPECT_FALSE(s.masters().returnGrandBlackoutState());
    EXPECT_TRUE(shows("rgb(64,64,64)", "white")) << label->styleSheet().toStdString();
}
