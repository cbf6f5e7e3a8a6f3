#pragma once
// Input from outside (MIDI messages and the GO presses they arm, the keys
// bound on the pages, presses of the web remote) waits while the console
// waits: while a question is open (a message box, an input box, a file,
// colour or font dialog), while any other event loop runs inside the
// console's own (a modal dialog, a context menu) or while pending events are
// let through in the middle of a piece of work (a page being built). A
// handler that asks a question is thus never entered again by the next note
// or press before it has its answer: the window it asks from, the file it
// saves and the page it builds stay as they are until it is done.
//
// What came meanwhile waits in one queue, every kind together in the order
// it came, and once the wait is over it is handed on in that order, each
// item by its own kind's handler, from the event loop, in turns that leave
// the refresh tick its time, none lost (up to `HeldInput::kept` of a kind;
// more, from a flood while a question stays open, is dropped and logged).
// Input that comes while anything still waits queues behind it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TickTimer;
class InputHoldKind;

namespace inputHold {
// True while the console waits, as above.
bool consoleWaits();
} // namespace inputHold

// The held input of every kind, in the order it came (or, for a GO press,
// fell due): one per shell, shell().engine<HeldInput>().
class HeldInput {
public:
    // How many items of one kind wait at most (a flood beyond is dropped).
    static constexpr size_t kept = 65536;
    // The longest turn of handing on (milliseconds), well under a refresh
    // period; what is left waits for the next turn.
    static constexpr int64_t turnBudgetMs = 4;
    // How often a wait is looked at while input is held (milliseconds).
    static constexpr int checkIntervalMs = 10;
    // The room an item has in the queue.
    static constexpr size_t itemBytes = 12;

    HeldInput();
    ~HeldInput();
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // Items of every kind waiting now.
    size_t waiting() const { return queue.size(); }

private:
    friend class InputHoldKind;
    struct Entry {
        InputHoldKind* kind;
        int64_t at; // when it came, or falls due (monotonic milliseconds)
        std::array<unsigned char, itemBytes> item;
    };
    // Whether an item that comes (or falls due) at `at` is to wait: the
    // console waits, or something that came before it still waits.
    bool holds(int64_t at) const;
    // Queues the entry after everything that came no later.
    void add(const Entry& e);
    // Takes the first item when it is of `kind`, is due, and the turn goes on.
    bool take(InputHoldKind& kind, void* item, size_t size);
    // What waits of `kind` is no longer wanted.
    void forget(const InputHoldKind& kind);
    void dropped(InputHoldKind& kind);
    void check();

    std::deque<Entry> queue;
    std::unique_ptr<TickTimer> timer;
    std::vector<InputHoldKind*> dropping; // kinds that dropped input since the queue was last empty
    int64_t turnEnd = 0;
    bool taken = false;
    uint64_t handedOn = 0; // items taken so far
};

// One kind of held input: what it keeps goes into the shell's queue, and its
// handler takes it back out, in its place among the other kinds'.
class InputHoldKind {
public:
    explicit InputHoldKind(const char* what) : what(what) {}
    virtual ~InputHoldKind();
    InputHoldKind(const InputHoldKind&) = delete;
    InputHoldKind& operator=(const InputHoldKind&) = delete;

    // Items of this kind waiting now.
    size_t waiting() const { return count; }
    // What waits of this kind is no longer wanted (its input was closed).
    void clear();

protected:
    // Now, on the console's monotonic clock.
    static int64_t now();
    bool keepBytes(const void* item, size_t size, int64_t at);
    bool nextBytes(void* item, size_t size);

private:
    friend class HeldInput;
    // Hands on this kind's items with next(), as long as they come first.
    virtual void handOnTurn() = 0;
    const char* what; // what the log calls this kind of input
    size_t count = 0;
    size_t droppedItems = 0;
};

// Input of one kind held while the console waits. `handOn` takes the items
// with next() until it answers false and handles each as it would have
// handled it when it came (never through keep() again); the queue then
// goes on with the next kind.
template <typename T> class InputHold final : public InputHoldKind {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= HeldInput::itemBytes,
                  "a held item is a few bytes copied as they are");

public:
    InputHold(const char* kind, std::function<void(InputHold&)> handOn)
        : InputHoldKind(kind), handOn(std::move(handOn)) {}

    // True when `item`, coming now, is to wait, and keeps it: the console
    // waits, or input that came before it still waits (the order is kept).
    // False: handle it now.
    bool keep(const T& item) { return keepBytes(&item, sizeof item, now()); }
    // The same for an item that falls due at `at` (a GO press due 20 ms after
    // its message): it takes its place after what came by then.
    bool keepDue(const T& item, int64_t at) { return keepBytes(&item, sizeof item, at); }
    // The next item to hand on; false when the next in the queue is another
    // kind's or not due yet, the turn's time is up, or none is left.
    bool next(T& item) { return nextBytes(&item, sizeof item); }

private:
    void handOnTurn() override { handOn(*this); }
    std::function<void(InputHold&)> handOn;
};
