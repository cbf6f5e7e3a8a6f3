// Keeping a window above the others on a real desktop: an X server with a
// window manager (tests/app/withWindowManager.sh starts both). What is
// checked is read back from the X server with xwininfo and xprop: the
// window's id, whether it is mapped, its place and the frame the window
// manager put around it, and the window manager's _NET_WM_STATE.

#include "shell/ui/Formontop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString hex(WId id) { return QStringLiteral("0x") + QString::number(quint64(id), 16); }

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) ADD_FAILURE() << program.toStdString() << " did not answer";
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// An X window as the server and the window manager have it.
struct XWindow {
    bool viewable = false;
    QRect client;
    QRect frame; // the client area grown by the window manager's frame
    bool above = false; // _NET_WM_STATE_ABOVE
    bool operator==(const XWindow&) const = default;
};

// None when the server knows no such window, or it has no frame yet.
std::optional<XWindow> onServer(WId id) {
    const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(id)});
    if (!info.contains(QStringLiteral("Window id:"))) return std::nullopt;
    const auto number = [&info](const QString& name) {
        return QRegularExpression(name + QStringLiteral(":\\s*(-?\\d+)")).match(info).captured(1).toInt();
    };
    const QString props = output(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(id), QStringLiteral("_NET_FRAME_EXTENTS"),
                                                          QStringLiteral("_NET_WM_STATE")});
    const QRegularExpressionMatch extents = QRegularExpression(
        QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)")).match(props);
    if (!extents.hasMatch()) return std::nullopt;
    const auto extent = [&extents](int n) { return extents.captured(n).toInt(); }; // left, right, top, bottom
    XWindow w;
    w.viewable = info.contains(QStringLiteral("IsViewable"));
    w.client = QRect(number(QStringLiteral("Absolute upper-left X")), number(QStringLiteral("Absolute upper-left Y")),
                     number(QStringLiteral("Width")), number(QStringLiteral("Height")));
    w.frame = w.client.adjusted(-extent(1), -extent(3), extent(2), extent(4));
    w.above = props.section(QStringLiteral("_NET_WM_STATE("), 1).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    return w;
}

// The window once it is what `done` wants and has stayed so over a few
// reads (the window manager answers in its own time); the last read when it
// never gets there.
template <typename Done> std::optional<XWindow> settled(WId id, Done done) {
    std::optional<XWindow> last;
    int same = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && same < 3) {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 40) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        const std::optional<XWindow> now = onServer(id);
        same = now && done(*now) && now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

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
