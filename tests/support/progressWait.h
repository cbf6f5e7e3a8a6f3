#pragma once
// Waits of tests that move data through a real socket or server. A loaded
// machine moves the data slowly, not never: such a wait gives up only when
// nothing has moved for a while, however long the whole takes, so a slow
// run still passes and a stuck one still ends. `progress` tells how far
// the data has come (bytes arrived, datagrams read, connections taken): any
// value that changes while it moves and can be compared with `!=`.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace progressWait {

// How long nothing may move before a wait gives up.
constexpr int stillMs = 10000;

// Runs `turn` until `done()`, or until `progress()` has not changed for
// `still` ms. Returns whether `done()` came.
template <typename Done, typename Progress, typename Turn>
bool whileMoving(Done&& done, Progress&& progress, Turn&& turn, int still = stillMs) {
    auto seen = progress();
    QDeadlineTimer quiet(still);
    for (;;) {
        if (done()) return true;
        const auto now = progress();
        if (now != seen) {
            seen = now;
            quiet.setRemainingTime(still);
        } else if (quiet.hasExpired()) {
            return done();
        }
        turn();
    }
}

// The same, turning the event loop.
template <typename Done, typename Progress>
bool pumpWhileMoving(Done&& done, Progress&& progress, int still = stillMs) {
    return whileMoving(done, progress, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }, still);
}

} // namespace progressWait
