// Window places under a real window manager (tests/app/withWindowManager.sh
// starts one): what is checked is read back from the X server.

#include "shell/ui/windowPlaces.h"
#include "xServer.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace xServer;

// A window the start brings back placed by its own rule, while the start-up
// still arranges the console's screen, is placed again by that rule once the
// arrangement is done, with what the arrangement set; not as soon as the top
// bar and the band are framed, a moment before the arrangement moves what
// the rule reads (the fixture list), where it would stay.
TEST(WindowPlacesOnTheDesktop, ARulePlacesAgainAfterTheScreensArrangement) {
    QObject arrangement;
    windowPlaces::screenArrangementPending(&arrangement);
    int ruleTop = 250; // what the rule reads, as the arrangement first left it
    QWidget tool;
    tool.setWindowTitle(QStringLiteral("Placed by its rule"));
    tool.resize(240, 120);
    windowPlaces::placeByRule(&tool, [&] { windowPlaces::moveFrame(&tool, QPoint(400, ruleTop)); });
    tool.show();

    QWidget topBar, band;
    topBar.setObjectName(QStringLiteral("frmTop"));
    band.setObjectName(QStringLiteral("Main"));
    topBar.setGeometry(0, 20, 1366, 40);
    band.setGeometry(0, 90, 1366, 80);
    topBar.show();
    band.show();
    for (const QWidget* w : {&tool, &topBar, &band})
        ASSERT_TRUE(settled(w->winId(), [](const XWindow& x) { return x.viewable; })) << "not framed";

    ruleTop = 420;
    windowPlaces::screenArranged();
    const std::optional<XWindow> x =
        settled(tool.winId(), [](const XWindow& s) { return s.viewable && s.frame.top() == 420; });
    ASSERT_TRUE(x);
    EXPECT_EQ(x->frame.topLeft(), QPoint(400, 420)) << "frame at " << text(x->frame);
}
