#pragma once
// Spins a pickup about the up axis, in phase with its place along the track; stepped by the coin pool.

#include "engine/Object.h"
#include "world/BaseO.h"

namespace engine {
class Fields;
class Transform;
} // namespace engine

// Enabled (and listed with the pool) while its track object is active.
class PickupRotate : public BaseO {
public:
    engine::Ref<engine::Transform> target;
    // Degrees per second.
    float speed = 180;
    // Degrees of phase per unit of world z.
    float rotatePhase = 0.9f;
    // World z when last activated.
    float z = 0;
    float Z() const { return z; }

    // Turns the target to (time x speed + z x rotatePhase) degrees about the up axis.
    void PhasedRotate(float time);

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
