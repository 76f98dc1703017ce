#pragma once
// A tunnel or stair volume: tells the running state about the tunnel or the slope while the runner is inside, and
// dims or brightens the sky on the stairs.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Game;

// The volume is the trigger collider on the same object; start and end mark the slope, fadeInOut the fade.
class Tunnel : public engine::Behaviour {
public:
    enum class TunnelType { Tunnel = 0, Upstair = 1, Downstair = 2, None = 3 };

    TunnelType type = TunnelType::Tunnel;
    engine::Ref<Game> game;
    float tunnelLength = 0;
    float slope = 1;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::Transform> fadeInOut;
    float fadeDistance = 0;
    float startZ = 0;
    bool inTunnel = false;

    // slope x z + the start's height while z < tunnelLength, else the end's height.
    float GetYFromZ(float z) const;
    float GetDeltaY(float deltaZ) const { return slope * deltaZ; }
    float GetEndY() const;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine FadeInOut(float from, float to, float distance);
    engine::RoutineHandle fade_;
};

ENGINE_ENUM_NAMES(Tunnel::TunnelType, {Tunnel::TunnelType::Tunnel, "Tunnel"}, {Tunnel::TunnelType::Upstair, "Upstair"},
                  {Tunnel::TunnelType::Downstair, "Downstair"}, {Tunnel::TunnelType::None, "None"})
