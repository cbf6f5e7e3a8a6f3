#pragma once
// DMX input (external control): its window. The base has none.

class DmxInputService {
public:
    virtual ~DmxInputService() = default;
    // Shows the DMX input window above the others.
    virtual void showDmxInput() {}
};
