#pragma once
// Input from outside (MIDI messages, the keys bound on the pages, presses of
// the web remote) waits while the console waits: while a question is open
// (a message box, an input box, a file, colour or font dialog, or any other
// event loop run inside the console's own, such as a dialog or a menu) or
// pending events are let through in the middle of a piece of work (a page
// being built). A handler that asks a question is thus never entered again
// by the next note or press before it has its answer: the window it asks
// from, the file it saves and the page it builds stay as they are until it
// is done. What came meanwhile is handed on in the order it came once the
// wait is over, from the event loop, in turns that leave the refresh tick
// its time, none lost (up to `InputHold::kept` a kind; more, from a flood
// while a question stays open, is dropped and logged).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class TickTimer;

namespace inputHold {
// True while the console waits, as above.
bool consoleWaits();
} // namespace inputHold

// The state shared by every kind of held input: the timer that hands it on
// and the turn's time budget.
class InputHoldTurns {
public:
    // How many items of one kind wait at most (a flood beyond is dropped).
    static constexpr size_t kept = 65536;
    // The longest turn of handing on (milliseconds), well under a refresh
    // period; what is left waits for the next turn.
    static constexpr int64_t turnBudgetMs = 4;
    // How often a wait is looked at while input is held (milliseconds).
    static constexpr int checkIntervalMs = 10;

    InputHoldTurns();
    virtual ~InputHoldTurns();
    InputHoldTurns(const InputHoldTurns&) = delete;
    InputHoldTurns& operator=(const InputHoldTurns&) = delete;

protected:
    // Something waits: the timer looks at the wait from now on.
    void arm();
    // A turn of handing on begins; false while the console still waits.
    bool beginTurn();
    // True while the turn may take one more item.
    bool turnGoesOn();
    void countDropped() { ++dropped; }
    virtual bool empty() const = 0;
    // Hands on what waits, with next(), as far as the turn goes.
    virtual void handOnTurn() = 0;
    // What the log calls this kind of input.
    virtual const char* what() const = 0;

private:
    void check();
    std::unique_ptr<TickTimer> timer;
    int64_t turnEnd = 0;
    bool taken = false;
    size_t dropped = 0;
};

// Input of one kind held while the console waits. `handOn` takes the items
// with next() until it answers false and handles each as it would have
// handled it when it came (never through keep() again).
template <typename T> class InputHold final : public InputHoldTurns {
public:
    InputHold(const char* kind, std::function<void(InputHold&)> handOn) : kind(kind), handOn(std::move(handOn)) {}

    // True when `item` is to wait, and keeps it: the console waits, or input
    // that came before it still waits (the order is kept). False: handle it
    // now.
    bool keep(const T& item) {
        if (items.empty() && !inputHold::consoleWaits()) return false;
        if (items.size() >= kept) {
            countDropped();
        } else {
            items.push_back(item);
            arm();
        }
        return true;
    }
    // The next item to hand on; false when none is left, the turn's time is
    // up, or a handled item asked a question (the rest waits again).
    bool next(T& item) {
        if (items.empty() || !turnGoesOn()) return false;
        item = items.front();
        items.pop_front();
        return true;
    }
    size_t waiting() const { return items.size(); }
    // What waits is no longer wanted (its input was closed).
    void clear() { items.clear(); }

private:
    bool empty() const override { return items.empty(); }
    void handOnTurn() override { handOn(*this); }
    const char* what() const override { return kind; }

    const char* kind;
    std::function<void(InputHold&)> handOn;
    std::deque<T> items;
};
