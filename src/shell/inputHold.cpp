#include "shell/inputHold.h"

#include "platform/clock.h"
#include "platform/eventLoop.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"

#include <QDebug>

namespace inputHold {

bool consoleWaits() {
    Shell& s = shell();
    if (s.doEventsRunning || s.prompts().questionsOpen() > 0) return true;
    const EventLoop* loop = s.eventLoop();
    return loop && loop->insideNestedLoop();
}

} // namespace inputHold

InputHoldTurns::InputHoldTurns() = default;
InputHoldTurns::~InputHoldTurns() = default;

void InputHoldTurns::arm() {
    if (!timer) {
        timer = shell().timers().create();
        timer->setInterval(checkIntervalMs);
        timer->onTick = [this] { check(); };
    }
    if (!timer->enabled()) timer->setEnabled(true);
}

bool InputHoldTurns::beginTurn() {
    if (inputHold::consoleWaits()) return false;
    turnEnd = shell().clock().monotonicMs() + turnBudgetMs;
    taken = false;
    return true;
}

bool InputHoldTurns::turnGoesOn() {
    // A handed-on item that asked a question has had its answer by the time
    // the next is taken; one that is still asking further out holds the rest.
    if (inputHold::consoleWaits()) return false;
    if (taken && shell().clock().monotonicMs() >= turnEnd) return false;
    taken = true;
    return true;
}

void InputHoldTurns::check() {
    // The timer fires inside a question's own loop too: there it waits on.
    if (!beginTurn()) return;
    if (!empty()) handOnTurn();
    if (!empty()) return;
    timer->setEnabled(false);
    if (dropped > 0) {
        qWarning("%zu %s came while the console waited for an answer, more than it keeps: they were dropped.",
                 dropped, what());
        dropped = 0;
    }
}
