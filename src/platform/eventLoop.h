#pragma once
// The window event loop, as far as long work run from inside it needs it: a
// folder copy or a long load lets pending events through now and then so the
// windows stay live. Missing where no loop runs (engine tests, tools).

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Lets the events pending now run once, then returns.
    virtual void processPendingEvents() = 0;
};

class QtEventLoop final : public EventLoop {
public:
    void processPendingEvents() override;
};
