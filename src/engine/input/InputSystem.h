#pragma once
// The input service: polls the input sources, then applies the queued raw events at the start of each frame.

#include "engine/EngineSystem.h"
#include "engine/Event.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Runs the input poll at EarlyUpdate; a new engine starts with no touch, key or queued event.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The current engine's input system, or null.
    static InputSystem* current();

    void EarlyUpdate() override;
    // Touches and keys are let go when the application is paused: the releases would never arrive.
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

    // Sources are polled in the order added; the system keeps them until removed.
    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource* source);
    size_t sourceCount() const { return sources_.size(); }

    // Every raw event as it is applied, with the frame it takes effect in (the recorder listens here).
    Event<int64_t, const InputEvent&> eventApplied;

private:
    std::vector<std::shared_ptr<InputSource>> sources_;
    // The sources being polled this frame (kept so that polling allocates nothing).
    std::vector<std::shared_ptr<InputSource>> polling_;
};

} // namespace engine
