#pragma once
// A testing aid: every run enters a chosen movement power-up soon after the run proper begins (the command line's
// power-up option).

#include "engine/Component.h"
#include "engine/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class Wall;

// Put beside the run scene by DebugStartPowerup; it waits for each run's intro protection to end.
class PowerupDebugStart : public engine::Behaviour {
public:
    enum class Mode { Jetpack, Headstart, SpringJump, BoundJump, SpeedUp, WallWalking };

    // "jetpack" (or "flypack"), "headstart", "springjump" (or "pogo"), "boundjump", "speedup", "wallwalk" (or
    // "wallwalking"); case does not matter. Nothing for another name.
    static std::optional<Mode> Parse(std::string_view name);
    static const char* Names() { return "jetpack, headstart, springjump, boundjump, speedup, wallwalk"; }

    // What the scene needs for every mode to be entered and seen, where it has none of its own: the models, the
    // air-coin placer, the coin pool and the looks (the states' designer values come with the run scene).
    static void EnsureContent(engine::Transform* parent = nullptr);

    Mode mode = Mode::Jetpack;
    // Seconds of the run proper before the power-up starts.
    float delay = 0.5f;

    void Update() override;

private:
    // One step towards the mode; true once it has been entered.
    bool Trigger();
    bool StartWallWalking();
    float waited_ = 0;
    bool done_ = false;
    bool wasRunning_ = false;
    engine::Ref<Wall> wall_;
    engine::Ref<engine::GameObject> strip_;
};

// Starts every run with the named movement power-up. False (and an error in the log) for an unknown name.
bool DebugStartPowerup(const std::string& name);
