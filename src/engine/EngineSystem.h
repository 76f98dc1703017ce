#pragma once
// A service of the engine (input, physics, rendering, audio...) with the frame phases it takes part in.

#include <memory>
#include <vector>

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Input poll, before anything else of the frame.
    virtual void EarlyUpdate() {}
    // Contacts from the positions at the end of the last frame, before Start and Update.
    virtual void PhysicsUpdate() {}
    // After Update and the routines, before LateUpdate: animators advance and fire their clip events.
    virtual void AnimationUpdate() {}
    // After LateUpdate and the deferred destroys.
    virtual void Render() {}
    virtual void AudioUpdate() {}
    virtual void OnApplicationPause(bool) {}
    // Before the world is torn down.
    virtual void OnShutdown() {}
};

// Services register themselves; every engine made afterwards creates one of each, lowest priority first.
// Priorities used: input 100, physics 200, animation 300, rendering 400, audio 500.
class SystemRegistry {
public:
    using Factory = std::unique_ptr<EngineSystem> (*)();
    static bool Register(int priority, const char* name, Factory f);
    struct Entry {
        int priority;
        const char* name;
        Factory factory;
    };
    static const std::vector<Entry>& entries();
};

} // namespace engine

#define ENGINE_REGISTER_SYSTEM(T, PRIORITY)                                                                          \
    static const bool ENGINE_SYSTEM_CONCAT(engineSystem_, __LINE__) = ::engine::SystemRegistry::Register(            \
        PRIORITY, #T, []() -> std::unique_ptr<::engine::EngineSystem> { return std::make_unique<T>(); })
#define ENGINE_SYSTEM_CONCAT_INNER(a, b) a##b
#define ENGINE_SYSTEM_CONCAT(a, b) ENGINE_SYSTEM_CONCAT_INNER(a, b)
