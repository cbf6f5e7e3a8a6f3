#pragma once
// The window event loop, as far as long work run from inside it needs it: a
// folder copy or a long load lets pending events through now and then so the
// windows stay live. Missing where no loop runs (engine tests, tools).

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Lets the events pending now run once, then returns. The operator's
    // keys and clicks wait until the work is done: they would enter the
    // windows' handlers in the middle of it (a page half built).
    virtual void processPendingEvents() = 0;
    // True while an event loop runs inside the console's own (a question, a
    // dialog, a menu waiting for the operator).
    virtual bool insideNestedLoop() const { return false; }
};

class QtEventLoop final : public EventLoop {
public:
    void processPendingEvents() override;
    bool insideNestedLoop() const override;
};
