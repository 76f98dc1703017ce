#pragma once
// Track objects that react when the runner's body touches them.

// Implemented by track components (kicked objects, the water board); the runner ignores the result.
class ITouchByCharacter {
public:
    virtual ~ITouchByCharacter() = default;
    virtual bool BeTouched() = 0;
};
