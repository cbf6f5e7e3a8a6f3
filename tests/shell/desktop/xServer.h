#pragma once
// Reading a window back from a real X server with a window manager: the
// window's id, whether it is mapped, its place and the frame the window
// manager put around it (xwininfo, xprop), and waiting until the window
// manager has answered.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace xServer {

inline QString hex(WId id) { return QStringLiteral("0x") + QString::number(quint64(id), 16); }

inline QString output(const QString& program, const QStringList& args) {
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
inline std::optional<XWindow> onServer(WId id) {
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

inline std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace xServer
