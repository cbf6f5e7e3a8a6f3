#include "shell/inputHold.h"

#include "platform/clock.h"
#include "platform/eventLoop.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"

#include <QDebug>
#include <cstring>
#include <iterator>

namespace inputHold {

bool consoleWaits() {
    Shell& s = shell();
    if (s.doEventsRunning || s.prompts().questionsOpen() > 0) return true;
    const EventLoop* loop = s.eventLoop();
    return loop && loop->insideNestedLoop();
}

} // namespace inputHold

// ---- The queue ------------------------------------------------------------------------------

HeldInput::HeldInput() = default;
HeldInput::~HeldInput() = default;

bool HeldInput::holds(int64_t at) const {
    return inputHold::consoleWaits() || (!queue.empty() && queue.front().at <= at);
}

void HeldInput::add(const Entry& e) {
    // Input comes in time order and lands at the end; only a GO press, due
    // later than it was queued, has input that came before it fall due
    // queued behind it.
    auto place = queue.end();
    while (place != queue.begin() && std::prev(place)->at > e.at) --place;
    queue.insert(place, e);
    if (!timer) {
        timer = shell().timers().create();
        timer->setInterval(checkIntervalMs);
        timer->onTick = [this] { check(); };
    }
    if (!timer->enabled()) timer->setEnabled(true);
}

bool HeldInput::take(InputHoldKind& kind, void* item, size_t size) {
    if (queue.empty() || queue.front().kind != &kind) return false;
    const int64_t now = shell().clock().monotonicMs();
    if (queue.front().at > now) return false;
    // The first item of a turn goes whatever it costs; the others while the
    // turn's time lasts.
    if (taken && now >= turnEnd) return false;
    taken = true;
    std::memcpy(item, queue.front().item.data(), size);
    queue.pop_front();
    --kind.count;
    ++handedOn;
    return true;
}

void HeldInput::forget(const InputHoldKind& kind) {
    std::erase_if(queue, [&](const Entry& e) { return e.kind == &kind; });
    std::erase(dropping, &kind);
}

void HeldInput::dropped(InputHoldKind& kind) {
    if (kind.droppedItems++ == 0) dropping.push_back(&kind);
}

void HeldInput::check() {
    // The timer fires inside a question's own loop too: there it waits on.
    if (inputHold::consoleWaits()) return;
    turnEnd = shell().clock().monotonicMs() + turnBudgetMs;
    taken = false;
    // Each kind takes its items while they come first; a kind that takes
    // none has met the end of the turn, or the first item is not due yet.
    while (!queue.empty()) {
        const uint64_t before = handedOn;
        queue.front().kind->handOnTurn();
        if (handedOn == before) break;
    }
    if (!queue.empty()) return;
    timer->setEnabled(false);
    for (InputHoldKind* kind : dropping) {
        qWarning("%zu %s came while the console waited for an answer, more than it keeps: they were dropped.",
                 kind->droppedItems, kind->what);
        kind->droppedItems = 0;
    }
    dropping.clear();
}

// ---- One kind -------------------------------------------------------------------------------

InputHoldKind::~InputHoldKind() {
    if (!hasShell()) return;
    if (HeldInput* held = shell().loadedEngine<HeldInput>()) held->forget(*this);
}

int64_t InputHoldKind::now() { return shell().clock().monotonicMs(); }

void InputHoldKind::clear() {
    if (HeldInput* held = shell().loadedEngine<HeldInput>()) held->forget(*this);
    count = 0;
    droppedItems = 0;
}

bool InputHoldKind::keepBytes(const void* item, size_t size, int64_t at) {
    HeldInput& held = shell().engine<HeldInput>();
    if (!held.holds(at)) return false;
    if (count >= HeldInput::kept) {
        held.dropped(*this);
        return true;
    }
    HeldInput::Entry e{this, at, {}};
    std::memcpy(e.item.data(), item, size);
    held.add(e);
    ++count;
    return true;
}

bool InputHoldKind::nextBytes(void* item, size_t size) {
    HeldInput* held = shell().loadedEngine<HeldInput>();
    return held && held->take(*this, item, size);
}
