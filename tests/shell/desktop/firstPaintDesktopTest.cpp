// A window's first paint on the X desktop, its store's pages written a slice
// a turn beforehand: the turns between the slices are the event loop's (a
// zero-interval timer, standing for the refresh tick, runs in each of them),
// the window paints nothing until every page is written and then paints.

#include "shell/ui/firstPaint.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct Painted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Runs the event loop until `done` or 10 s.
template <typename F> bool pumpUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

TEST(FirstPaintOnTheDesktop, TheTickRunsBetweenTheSlicesAndTheWindowPaintsOnceTheyAreDone) {
    Painted w;
    w.setGeometry(20, 20, 1000, 700);
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start();

    firstPaint::show(&w);
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(w.updatesEnabled());
    // The store is made at the window's size at once: the first paint makes
    // no other.
    ASSERT_NE(w.backingStore(), nullptr);
    EXPECT_EQ(w.backingStore()->size(), w.size());
    const auto* image = static_cast<const QImage*>(w.backingStore()->paintDevice());
    const qsizetype pages = image->sizeInBytes() / qsizetype(sysconf(_SC_PAGESIZE));
    const int slices = int((pages + firstPaint::pagesPerTurn - 1) / firstPaint::pagesPerTurn);
    ASSERT_GT(slices, 4) << "the window is too small to need slices";

    const int ticksAtShow = ticks;
    int paintsWhileHeld = 0;
    ASSERT_TRUE(pumpUntil([&] {
        if (!w.updatesEnabled()) paintsWhileHeld = w.paints;
        return w.updatesEnabled();
    }));
    EXPECT_EQ(paintsWhileHeld, 0);
    // A turn of the loop between each slice and the next.
    EXPECT_GE(ticks - ticksAtShow, slices - 1);
    EXPECT_TRUE(pumpUntil([&] { return w.paints > 0; }));
}

// Where nothing is gained the window shows as show() shows it, and updates
// held by someone else stay held.
TEST(FirstPaintOnTheDesktop, AWindowMadeBeforeOrOffSharedMemoryShowsAtOnce) {
    struct Row {
        const char* what;
        bool shownBefore, sharedStore, heldByCaller;
    };
    for (const Row& r : {Row{"shown and hidden before", true, true, false}, Row{"store not shared", false, false, false},
                         Row{"updates held by the caller", false, true, true}})
    {
        SCOPED_TRACE(r.what);
        Painted w;
        w.setGeometry(20, 20, 1000, 700);
        if (r.shownBefore) {
            w.show();
            pumpUntil([&] { return w.paints > 0; });
            w.hide();
        }
        if (r.heldByCaller) w.setUpdatesEnabled(false);
        firstPaint::show(&w, r.sharedStore);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.updatesEnabled(), !r.heldByCaller);
        QApplication::processEvents();
        EXPECT_EQ(w.updatesEnabled(), !r.heldByCaller);
    }
}
