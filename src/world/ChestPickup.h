#pragma once
// The in-run chest on a chest track piece.

#include "engine/Object.h"
#include "world/BaseO.h"

#include <cstdint>

namespace engine {
class Collider;
class Fields;
class GameObject;
class MeshRenderer;
} // namespace engine
class PickupParticles;

// Not a pickup of the common kind: the runner's collider finds it by its own type.
class ChestPickup : public BaseO {
public:
    engine::Ref<engine::Collider> pickupCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> lightCurtain;
    bool canPickup = true;

    // The bit the chest adds to GameStats::chestPickups: that of the chest piece laid last. A chest taken before
    // any chest piece was laid counts as the first.
    static int32_t ChestBit(int nextChestIndex);

    void describe(engine::Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Counts the chest once, with the power-up feedback and the pickup score.
    void NotifyPickup(PickupParticles* pickupParticles);
};
