#pragma once
// Something that feeds raw input events each frame (a script, a replay), polled by the input system.

#include <cstdint>

namespace engine {

// Polled at every input poll, before the queued events are applied; pushes its due events with Input::Push.
class InputSource {
public:
    virtual ~InputSource() = default;
    // `frame` is Time::frameCount() of the frame that is starting.
    virtual void Poll(int64_t frame) = 0;
};

} // namespace engine
