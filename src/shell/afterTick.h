#pragma once
// Work the refresh tick leaves for after its own: window updates and file
// writes, so the tick computes and publishes its frame without painting or
// opening a file. A batch of input (the MIDI messages that arrived together)
// is bracketed the same way, so its windows repaint once, not per message.
// The tick's owner brackets its work with begin() and end();
// in between, engines mark what changed and the work is kept: a later mark
// of the same display (owner and what) replaces the earlier one, so the
// windows show the newest state once, however many periods the tick caught
// up on. end() runs what was kept, in the order first marked. Outside a tick
// the work runs at once. One per shell: shell().engine<AfterTick>().

#include <cstdint>
#include <functional>
#include <vector>

class AfterTick {
public:
    void begin() { ++depth; }
    // Runs the kept work once the outermost tick ends.
    void end();
    bool inTick() const { return depth > 0; }

    // A display of `owner` changed; `update` brings it up to date.
    void mark(const void* owner, int what, std::function<void()> update);
    // A piece of work of `owner` that is not coalesced (a log line): run in order.
    void post(const void* owner, std::function<void()> work);
    // The owner is going: its kept work is dropped.
    void forget(const void* owner);

    // Brackets a tick's work, also when it throws.
    struct Scope {
        explicit Scope(AfterTick& a) : after(a) { after.begin(); }
        ~Scope() { after.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        AfterTick& after;
    };
    // Brackets the refresh tick's work. A handler of a batch of input that
    // waits on the operator (a question, a dialog) holds the batch's bracket
    // open while the stage runs on in that wait's loop: there the tick's
    // work, and what the batch kept before it asked, runs at the tick's end
    // all the same, so the windows follow the stage instead of standing
    // still until the answer. The batch's bracket is whole again after it.
    struct TickScope {
        TickScope(AfterTick& a, bool operatorAsked) : after(a), outer(operatorAsked ? a.depth : 0) {
            after.depth -= outer;
            after.begin();
        }
        ~TickScope() {
            after.end();
            after.depth += outer;
        }
        TickScope(const TickScope&) = delete;
        TickScope& operator=(const TickScope&) = delete;
        AfterTick& after;
        int outer;
    };

private:
    struct Kept {
        const void* owner;
        int what; // -1: posted work, never coalesced
        std::function<void()> work;
    };
    std::vector<Kept> kept;
    int depth = 0;
};
