// Where windows open: inside the screen, clear of the top bar and the band
// unless they have a place of their own, and back where the operator left
// them.

#include "shell/ui/windowPlaces.h"
#include "support/fakePlatform.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The top bar and the console band as top-level windows of their names.
struct Bars {
    QWidget top, band;
    Bars(int topHeight, int bandTop, int bandHeight) {
        const QRect area = windowPlaces::availableArea();
        top.setObjectName(QStringLiteral("frmTop"));
        band.setObjectName(QStringLiteral("Main"));
        top.setGeometry(area.left(), area.top(), area.width(), topHeight);
        band.setGeometry(area.left(), bandTop, area.width(), bandHeight);
        top.show();
        band.show();
        QApplication::processEvents();
    }
    int bottom() const { return windowPlaces::frameOf(&band).bottom() + 1; }
};

// The bars in place and the rules installed, as the console has them.
struct PlacedDesk {
    TestShell t;
    const QRect area = windowPlaces::availableArea();
    Bars bars{60, area.top() + 62, 100};
    QObject rules;
    PlacedDesk() { windowPlaces::install(&rules); }
};

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

// A frame is taken only where the client stands inside it; what the window
// manager shows of a frame it is still making (the client at its corner,
// the whole decoration below and right, or a 1x1 stub) is not known yet,
// so the window is placed with the frame of a window already framed.
TEST(WindowPlaces, aFrameIsTakenOnlyWhereTheClientStandsInIt) {
    const QRect client(1195, 395, 170, 368);
    struct Case {
        const char* what;
        QRect frame;
        QMargins expected;
    };
    for (const Case& c : {
             Case{"a title bar and borders", QRect(1194, 375, 172, 393), QMargins(1, 20, 1, 5)},
             Case{"a title bar alone", QRect(1195, 371, 170, 392), QMargins(0, 24, 0, 0)},
             Case{"a border alone", QRect(1193, 393, 174, 372), QMargins(2, 2, 2, 2)},
             Case{"no frame", client, QMargins()},
             Case{"the client at the corner of the frame being made", QRect(1195, 395, 172, 393), QMargins()},
             Case{"the frame being made still a stub", QRect(1195, 395, 1, 1), QMargins()},
             Case{"a frame beside the client", QRect(1000, 375, 172, 393), QMargins()},
         })
        EXPECT_EQ(windowPlaces::marginsAround(c.frame, client), c.expected) << c.what;
}

TEST(WindowPlaces, theToolAreaIsTheScreenBelowTheTopBarAndTheBand) {
    TestShell t;
    const QRect area = windowPlaces::availableArea();
    EXPECT_EQ(windowPlaces::toolArea(), area) << "nothing across the top";
    {
        Bars bars(60, area.top() + 62, 100);
        EXPECT_EQ(windowPlaces::toolArea(), QRect(area.left(), bars.bottom(), area.width(), area.bottom() + 1 - bars.bottom()));
    }
    {
        // The band moved to the screen's bottom leaves the room above it.
        Bars bars(60, area.bottom() - 100, 80);
        EXPECT_EQ(windowPlaces::toolArea().top(), windowPlaces::frameOf(&bars.top).bottom() + 1);
    }
    {
        // Bars that leave less than a third of the screen give the whole of it.
        Bars bars(area.height() / 4, area.top() + area.height() / 4 + 2, area.height() / 2);
        EXPECT_EQ(windowPlaces::toolArea(), area);
    }
}

TEST(WindowPlaces, aWindowIsMovedOrShrunkOntoTheArea) {
    TestShell t;
    const QRect area(100, 50, 400, 300);
    struct Case {
        const char* name;
        QRect before;
        QSize least;
        QRect after;
    } cases[] = {
        {"inside", QRect(150, 60, 100, 100), QSize(), QRect(150, 60, 100, 100)},
        {"past the right and the bottom", QRect(450, 320, 100, 100), QSize(), QRect(400, 250, 100, 100)},
        {"above and left of it", QRect(0, 0, 100, 100), QSize(), QRect(100, 50, 100, 100)},
        {"larger", QRect(120, 60, 600, 500), QSize(), QRect(100, 50, 400, 300)},
        {"larger even at its least size", QRect(120, 60, 600, 500), QSize(450, 320), QRect(100, 50, 450, 320)},
    };
    for (const Case& c : cases) {
        QWidget w;
        if (c.least.isValid()) w.setMinimumSize(c.least);
        w.setGeometry(c.before);
        windowPlaces::holdInside(&w, area);
        EXPECT_EQ(w.geometry(), c.after) << c.name << ": " << text(w.geometry());
    }
}

TEST(WindowPlaces, anUnplacedWindowOpensInTheRoomAndComesBackWhereTheOperatorLeftIt) {
    TestShell t;
    QObject rules;
    windowPlaces::install(&rules);
    const QRect area = windowPlaces::availableArea();
    Bars bars(60, area.top() + 62, 100);
    const QRect room = windowPlaces::toolArea();

    auto tool = std::make_unique<QWidget>();
    tool->setObjectName(QStringLiteral("Probe"));
    tool->resize(200, 120);
    tool->show();
    const QRect opened = windowPlaces::frameOf(tool.get());
    EXPECT_TRUE(room.contains(opened)) << text(opened);
    EXPECT_NEAR(opened.center().x(), room.center().x(), 1);
    EXPECT_NEAR(opened.center().y(), room.center().y(), 1);

    // Moved, closed, unloaded: the next one opens where this one was left.
    tool->move(room.left() + 10, room.top() + 20);
    const QPoint left = tool->pos();
    tool->hide();
    EXPECT_TRUE(t.placement().values.contains(QStringLiteral("varneldmx/Startup/Probe")));
    tool.reset();
    QWidget again;
    again.setObjectName(QStringLiteral("Probe"));
    again.show();
    EXPECT_EQ(again.pos(), left);
    EXPECT_EQ(again.size(), QSize(200, 120));

    // A dialog opens in the middle of the room each time.
    QDialog dialog;
    dialog.resize(160, 90);
    dialog.show();
    EXPECT_NEAR(windowPlaces::frameOf(&dialog).center().y(), room.center().y(), 1);

    // A window placed by its own rule keeps it, held on the screen: below
    // the band it stays below the band; over the top bar it is moved just
    // below it, where it fits.
    QWidget low, high;
    low.setGeometry(area.left() + 30, area.bottom() - 20, 300, 150);
    high.setGeometry(area.left() + 30, area.top(), 300, 150);
    low.show();
    high.show();
    EXPECT_TRUE(room.contains(windowPlaces::frameOf(&low))) << text(windowPlaces::frameOf(&low));
    EXPECT_EQ(low.geometry().x(), area.left() + 30);
    EXPECT_EQ(high.geometry().x(), area.left() + 30);
    EXPECT_GT(windowPlaces::belowTopBar().top(), area.top());
    EXPECT_EQ(windowPlaces::frameOf(&high).top(), windowPlaces::belowTopBar().top()) << "below the top bar";
}

// A question opens over the window that asks (its parent, or the window
// the operator works or last worked in), at the size it shows at, a message box too, which
// takes its size only while it is shown; one the top bar asks stands just
// below the top bar and the band, as does a dialog of no window.
TEST(WindowPlaces, aQuestionOpensOverTheWindowThatAsks) {
    PlacedDesk d;
    const QRect& area = d.area;
    Bars& bars = d.bars;
    const QRect room = windowPlaces::toolArea();
    const auto near = [](const QRect& a, const QRect& b) {
        return std::abs(a.center().x() - b.center().x()) <= 1 && std::abs(a.center().y() - b.center().y()) <= 1;
    };

    QWidget asking;
    asking.setObjectName(QStringLiteral("Asking"));
    asking.setGeometry(area.right() - 400, room.top() + 150, 380, 260);
    asking.show();
    QApplication::setActiveWindow(&asking);
    QApplication::processEvents();
    const QRect by = windowPlaces::frameOf(&asking);
    ASSERT_FALSE(near(by, room)) << "the asking window stands off the room's middle";

    QDialog child(&asking);
    child.resize(160, 90);
    child.show();
    EXPECT_TRUE(near(windowPlaces::frameOf(&child), by)) << text(windowPlaces::frameOf(&child));

    QMessageBox box;
    box.setText(QStringLiteral("CmdPAges:A page of that name exists already."));
    box.setWindowModality(Qt::ApplicationModal); // as the prompts ask
    box.show();
    const QRect shown = windowPlaces::frameOf(&box);
    EXPECT_TRUE(near(shown, by)) << text(shown) << " over " << text(by);
    QApplication::processEvents();
    EXPECT_EQ(windowPlaces::frameOf(&box), shown) << "settled where it was shown";
    box.hide();
    // The next question, asked when no window is active (the one before has
    // just closed), belongs to the window the operator worked in.
    QApplication::setActiveWindow(nullptr);
    QMessageBox next;
    next.setText(QStringLiteral("The next one"));
    next.setWindowModality(Qt::ApplicationModal);
    next.show();
    EXPECT_TRUE(near(windowPlaces::frameOf(&next), by)) << text(windowPlaces::frameOf(&next));
    next.hide();

    QDialog fromBar(&bars.top);
    fromBar.resize(160, 90);
    fromBar.show();
    const QRect under = windowPlaces::frameOf(&fromBar);
    EXPECT_EQ(under.top(), room.top()) << text(under);
    EXPECT_NEAR(under.center().x(), windowPlaces::frameOf(&bars.top).center().x(), 1);

    QDialog ofNoWindow;
    ofNoWindow.resize(160, 90);
    ofNoWindow.show();
    EXPECT_TRUE(near(windowPlaces::frameOf(&ofNoWindow), room)) << text(windowPlaces::frameOf(&ofNoWindow));
}

// A window taller than the room below the band at its least size opens
// below the top bar, over the band; only one taller than that too stands
// over the top bar, on the screen.
TEST(WindowPlaces, aWindowTooTallForTheRoomCoversTheBandNotTheTopBar) {
    PlacedDesk d;
    const QRect& area = d.area;
    const QRect clear = windowPlaces::belowTopBar();
    struct Case {
        const char* what;
        int least;
        QRect inside;
    } cases[] = {{"taller than the room", windowPlaces::toolArea().height() + 40, clear},
                 {"taller than the screen below the top bar", clear.height() + 40, area}};
    for (const Case& c : cases) {
        QWidget tall;
        tall.setObjectName(QStringLiteral("Tall"));
        tall.setMinimumHeight(c.least);
        tall.resize(300, std::max(c.least, clear.height() - 2)); // as tall as the screen below the top bar
        tall.show();
        const QRect f = windowPlaces::frameOf(&tall);
        EXPECT_TRUE(c.inside.contains(f)) << c.what << ": " << text(f);
    }
}

// A shown window that grows after it was placed (a taller page, a wider
// list) comes back onto the screen: below the band it moves up, never over
// the band; at the right edge it moves left; taller than the room at its
// least size it may cover the band but stays on the screen.
TEST(WindowPlaces, aShownWindowGrownPastTheScreenComesBackOntoIt) {
    TestShell t;
    QObject rules;
    windowPlaces::keepGrownWindowsOnScreen(&rules);
    const QRect area = windowPlaces::availableArea();
    Bars bars(60, area.top() + 62, 100);
    const QRect room = windowPlaces::toolArea();
    // Shows a window at `before`, grows it to `grown` as its layout does
    // (its least size raised) and answers its frame.
    auto grow = [](const QRect& before, QSize grown) {
        QWidget w;
        w.setGeometry(before);
        w.show();
        QApplication::processEvents();
        w.setMinimumSize(grown);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), grown);
        return windowPlaces::frameOf(&w);
    };
    QRect f = grow(QRect(40, room.top() + 90, 300, 200), QSize(300, room.height() - 20));
    EXPECT_EQ(f.bottom(), area.bottom()) << "taller, below the band: " << text(f);
    EXPECT_GE(f.top(), room.top()) << "taller, below the band: " << text(f);
    EXPECT_EQ(f.left() , 40 - (f.width() - 300) / 2);
    f = grow(QRect(area.right() + 1 - 170, room.top() + 10, 170, 200), QSize(390, 200));
    EXPECT_EQ(f.right(), area.right()) << "wider, at the right edge: " << text(f);
    f = grow(QRect(40, room.top() + 10, 300, 200), QSize(300, room.height() + 40));
    EXPECT_TRUE(area.contains(f)) << "taller than the room even at its least size: " << text(f);
    f = grow(QRect(40, room.top() + 10, 300, 200), QSize(320, 220));
    EXPECT_EQ(f.top(), room.top() + 10 - (f.height() - 220) / 2) << "still inside, left where it was: " << text(f);
}

// A window manager frames a window a moment after it is shown. A window
// shown before that is placed as if it had no frame; once its frame is
// known it is held on the screen again, its bottom border too, unless it
// was moved since (Qt may set a window elsewhere while it is framed, and
// the window's own rule may move it): then it is left where it was moved.
TEST(WindowPlaces, aWindowShownBeforeItIsFramedIsHeldOnTheScreenOnceItIs) {
    TestShell t;
    QObject rules;
    windowPlaces::install(&rules);
    const QRect area = windowPlaces::availableArea();
    bool framed = false; // a title bar of 30 and borders of 4 from then on
    const windowPlaces::FrameReading lateFrames(
        [&framed](const QWidget* w) { return framed ? w->geometry().adjusted(-4, -30, 4, 4) : w->geometry(); });
    const auto letRun = [](int ms) {
        QElapsedTimer passed;
        passed.start();
        while (passed.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    };
    struct Case {
        const char* what;
        bool movedMeanwhile;
    };
    for (const Case& c : {Case{"left where it was placed", false}, Case{"moved while it was framed", true}}) {
        SCOPED_TRACE(c.what);
        framed = false;
        // Its client area down to the screen's bottom edge.
        QWidget w;
        w.setGeometry(area.left() + 50, area.bottom() + 1 - 200, 300, 200);
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.geometry().bottom(), area.bottom()) << "no frame known: placed as it is";
        const QRect moved(area.left() + 80, area.bottom() + 1 - 200, 300, 200);
        if (c.movedMeanwhile) w.setGeometry(moved);
        letRun(100);
        framed = true;
        letRun(300);
        if (c.movedMeanwhile)
            EXPECT_EQ(w.geometry(), moved) << text(w.geometry());
        else
            EXPECT_TRUE(area.contains(windowPlaces::frameOf(&w))) << text(windowPlaces::frameOf(&w));
    }
}
