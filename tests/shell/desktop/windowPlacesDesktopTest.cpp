// Window places under a real window manager (tests/app/withWindowManager.sh
// starts one): what is checked is read back from the X server.

#include "shell/ui/windowPlaces.h"
#include "shell/ui/firstStartScreen.h"
#include "xServer.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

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

namespace {

// A window that asks for a height across the screen, as the bars do.
struct Row : QWidget {
    int height = 0;
    QSize sizeHint() const override { return {400, height}; }
};

// The top bar and the band across the top of the screen, shown and framed,
// as the console's start leaves them.
struct Bars {
    Row topBar, band;
    Bars() {
        topBar.height = 40;
        band.height = 80;
        topBar.setObjectName(QStringLiteral("frmTop"));
        band.setObjectName(QStringLiteral("Main"));
        topBar.setWindowTitle(QStringLiteral("Top bar"));
        band.setWindowTitle(QStringLiteral("Band"));
        const QRect area = windowPlaces::availableArea();
        topBar.setGeometry(area.left(), area.top() + 20, area.width(), 40);
        band.setGeometry(area.left(), area.top() + 90, area.width(), 80);
        topBar.show();
        band.show();
    }
    // Once the window manager has framed both and the console knows it.
    // The wait is on the window manager's answer, as long as a loaded
    // machine needs, not on a fixed short time.
    bool framed() {
        QElapsedTimer waited;
        waited.start();
        const auto shown = [](const QWidget& w) {
            const std::optional<XWindow> x = onServer(w.winId());
            return x && x->viewable;
        };
        while (waited.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            if (shown(topBar) && shown(band) && windowPlaces::barsFramed()) return true;
            QThread::msleep(20);
        }
        return false;
    }
};

} // namespace

// A window of the console's own screen made anew (a show load or New Show
// makes the button pages again) comes back where the one before it was last
// seen, held inside the screen: the operator had dragged the pages half off
// its right and bottom edges.
TEST(WindowPlacesOnTheDesktop, AScreenWindowMadeAnewComesBackInsideTheScreen) {
    QObject owner;
    windowPlaces::install(&owner);
    Bars bars;
    ASSERT_TRUE(bars.framed()) << "the bars were not framed";
    windowPlaces::screenArranged();
    const QRect area = windowPlaces::availableArea();

    auto pages = std::make_unique<QWidget>();
    pages->setObjectName(QStringLiteral("frmSequenceShortcuts"));
    pages->setWindowTitle(QStringLiteral("Pages"));
    pages->setGeometry(area.left() + 100, area.top() + 250, 400, 300);
    pages->show();
    ASSERT_TRUE(settled(pages->winId(), [](const XWindow& x) { return x.viewable; })) << "not framed";
    // Dragged half off the screen's right and bottom edges, then unloaded.
    const QPoint off(area.right() - 200, area.bottom() - 150);
    windowPlaces::moveFrame(pages.get(), off);
    const std::optional<XWindow> moved =
        settled(pages->winId(), [&](const XWindow& x) { return x.viewable && x.frame.topLeft() == off; });
    ASSERT_TRUE(moved && moved->frame.topLeft() == off) << "the window manager did not take the place off the edge";
    pages->hide();
    pages.reset();

    QWidget again;
    again.setObjectName(QStringLiteral("frmSequenceShortcuts"));
    again.setWindowTitle(QStringLiteral("Pages again"));
    again.resize(400, 300);
    again.show();
    const std::optional<XWindow> x = settled(again.winId(), [](const XWindow& s) { return s.viewable; });
    ASSERT_TRUE(x);
    EXPECT_TRUE(area.contains(x->frame)) << "frame at " << text(x->frame) << " leaves the screen " << text(area);
    // Where it was seen, as near as the screen lets it: against both edges.
    EXPECT_EQ(x->frame.right(), area.right()) << "frame at " << text(x->frame);
    EXPECT_EQ(x->frame.bottom(), area.bottom()) << "frame at " << text(x->frame);
}

// A window that keeps a stored place (the frame, which reads its own) and
// stands there over the share of another window of the console's screen
// (its place stored on a wider screen, or widened by the operator) takes its
// own share when the screen is arranged; one that covers no other share
// stays where it was stored.
TEST(WindowPlacesOnTheDesktop, AStoredPlaceOverAnotherWindowsShareTakesItsShare) {
    Bars bars;
    ASSERT_TRUE(bars.framed()) << "the bars were not framed";
    const QRect area = windowPlaces::availableArea();
    const int below = area.top() + 250;
    struct Case {
        const char* what;
        int width; // of the frame's stored place
        bool takesShare;
    };
    const int share = windowPlaces::leftColumnWidth(area);
    for (const Case& c : {Case{"over the pages' share", area.width() - 40, true},
                          Case{"inside its own share", share / 2, false}}) {
        SCOPED_TRACE(c.what);
        QWidget frame, pages, list;
        frame.setObjectName(QStringLiteral("frmPlayBackManager"));
        pages.setObjectName(QStringLiteral("frmSequenceShortcuts"));
        list.setObjectName(QStringLiteral("FixtureList"));
        for (QWidget* w : {&frame, &pages, &list}) {
            w->setWindowTitle(w->objectName());
            w->setGeometry(area.left() + 10, below, 200, 200);
            w->show();
            ASSERT_TRUE(settled(w->winId(), [](const XWindow& x) { return x.viewable; })) << "not framed";
        }
        const QPoint stored(area.left() + 5, below + 20);
        frame.resize(c.width, 300);
        windowPlaces::moveFrame(&frame, stored);
        ASSERT_TRUE(settled(frame.winId(), [&](const XWindow& x) { return x.frame.topLeft() == stored; }));

        firstStartScreen::arrange(area, {QStringLiteral("frmPlayBackManager")});
        const std::optional<XWindow> f =
            settled(frame.winId(), [](const XWindow& x) { return x.viewable; });
        const std::optional<XWindow> p = settled(pages.winId(), [](const XWindow& x) { return x.viewable; });
        ASSERT_TRUE(f && p);
        if (c.takesShare) {
            EXPECT_FALSE(f->frame.intersects(p->frame))
                << "the frame at " << text(f->frame) << " covers the pages at " << text(p->frame);
            EXPECT_NE(f->frame.topLeft(), stored) << "frame at " << text(f->frame);
        } else {
            EXPECT_EQ(f->frame.topLeft(), stored) << "frame at " << text(f->frame);
            EXPECT_FALSE(f->frame.intersects(p->frame))
                << "the frame at " << text(f->frame) << " covers the pages at " << text(p->frame);
        }
    }
}
