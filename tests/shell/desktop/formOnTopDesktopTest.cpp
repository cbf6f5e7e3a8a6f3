// Keeping a window above the others on a real desktop: an X server with a
// window manager (tests/app/withWindowManager.sh starts both). What is
// checked is read back from the X server with xwininfo and xprop: the
// window's id, whether it is mapped, its place and the frame the window
// manager put around it, and the window manager's _NET_WM_STATE.

#include "shell/ui/Formontop.h"
#include "xServer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace xServer;

// Counts the times a window is hidden.
struct Hides : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++count;
        return false;
    }
};

} // namespace

// A shown, framed window set on top and released again stays the same X
// window, shown where it was, frame for frame; the window manager keeps it
// above the others and then no longer. Closed and opened again, or set while
// hidden, it comes back where it was, with the flag, under the id the widget
// names.
TEST(FormOnTopOnTheDesktop, AShownWindowKeepsItsXWindowAndItsPlace) {
    QWidget w;
    w.setWindowTitle(QStringLiteral("Kept on top"));
    w.setGeometry(240, 180, 320, 200);
    w.show();
    WId id = w.winId();
    const std::optional<XWindow> first = settled(id, [](const XWindow& x) { return x.viewable; });
    ASSERT_TRUE(first && first->viewable) << "the window never came up framed";
    ASSERT_FALSE(first->above);
    Hides hides;
    w.installEventFilter(&hides);

    struct Step {
        const char* what;
        int position; // 0: no change of the flag
        bool whileHidden;
    };
    bool onTop = false;
    for (const Step& step : {Step{"set on top", -1, false}, Step{"released", -2, false},
                             Step{"closed and opened again", 0, true}, Step{"set on top while hidden", -1, true},
                             Step{"released while hidden", -2, true}}) {
        SCOPED_TRACE(step.what);
        if (step.whileHidden) {
            w.hide();
            settled(id, [](const XWindow& x) { return !x.viewable; });
        }
        const int hidesBefore = hides.count;
        if (step.position) {
            Formontop::setFormOnTop(&w, step.position);
            onTop = step.position == -1;
        }
        EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        if (step.whileHidden) {
            w.show();
        } else {
            EXPECT_EQ(hides.count, hidesBefore) << "hidden while its flag changed";
            EXPECT_EQ(w.winId(), id) << "made anew while shown";
        }
        // Shown again, the window may be a new X window, but the widget names it.
        id = w.winId();
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->winId(), id);
        const std::optional<XWindow> now =
            settled(id, [onTop](const XWindow& x) { return x.viewable && x.above == onTop; });
        ASSERT_TRUE(now) << "no framed X window " << hex(id).toStdString();
        EXPECT_TRUE(now->viewable);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(now->above, onTop) << "_NET_WM_STATE_ABOVE";
        EXPECT_EQ(now->frame, first->frame) << text(now->frame) << " was " << text(first->frame);
    }
}

// A window not shown yet whose client area was placed (as a stored place is
// read back) and then set on top comes up with its client area there, not
// its frame, and above the others.
TEST(FormOnTopOnTheDesktop, APlaceSetBeforeShowingStaysTheClientArea) {
    QWidget w;
    w.setWindowTitle(QStringLiteral("Placed, then kept on top"));
    const QRect client(300, 240, 280, 160);
    w.setGeometry(client);
    Formontop::setFormOnTop(&w, -1);
    w.show();
    const std::optional<XWindow> x = settled(w.winId(), [](const XWindow& s) { return s.viewable && s.above; });
    ASSERT_TRUE(x && x->viewable) << "the window never came up framed";
    EXPECT_TRUE(x->above) << "_NET_WM_STATE_ABOVE";
    EXPECT_EQ(x->client.topLeft(), client.topLeft())
        << "client area at " << text(x->client) << ": the frame, not the client area, was put at the place";
}

// On the X server the run names (DISPLAY), not offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
