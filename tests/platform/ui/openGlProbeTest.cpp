// Whether the display offers OpenGL is found once a process: every view that
// asks shares the one probe's answer, told in a turn of the event loop of its
// own, and a view gone before its answer is told nothing.

#include "platform/ui/openGlProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace {

void pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(OpenGlProbe, runsOnceAndTellsEveryViewItsAnswer) {
    std::atomic<int> formatsAsked{0};
    const auto format = [&formatsAsked] {
        ++formatsAsked;
        return QSurfaceFormat();
    };
    QObject first, second;
    std::optional<bool> firstTold, secondTold;
    OpenGlProbe::ask(format, &first, [&](bool available) { firstTold = available; });
    OpenGlProbe::ask(format, &second, [&](bool available) { secondTold = available; });
    pumpUntil([&] { return firstTold && secondTold; });
    ASSERT_TRUE(firstTold && secondTold);
    EXPECT_EQ(*firstTold, *secondTold);

    // Asked once the answer is known: told in a later turn, by the same probe.
    std::optional<bool> laterTold, goneTold;
    QObject later;
    OpenGlProbe::ask(format, &later, [&](bool available) { laterTold = available; });
    EXPECT_FALSE(laterTold);
    {
        QObject gone;
        OpenGlProbe::ask(format, &gone, [&](bool available) { goneTold = available; });
    }
    pumpUntil([&] { return laterTold.has_value(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(laterTold, firstTold);
    EXPECT_FALSE(goneTold);
    EXPECT_EQ(QCoreApplication::instance()->findChildren<OpenGlProbe*>().size(), 1);
    // The format is asked for on the probe's thread, once a plain context
    // could be made: never more than once a process.
    EXPECT_LE(formatsAsked.load(), 1);
}
