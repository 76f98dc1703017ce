#pragma once
// Base of every pickup on the track (coins, keys, power-ups, chests of the super kind, jumps).

#include "engine/Object.h"
#include "world/BaseO.h"

namespace engine {
class Collider;
class Fields;
class MeshRenderer;
} // namespace engine
class Glow;
class PickupParticles;

// Shows and hides the pickup, arms and disarms its trigger, and collects it once through NotifyPickup.
class IPickup : public BaseO {
public:
    // The trigger the runner touches, the look and an optional glow; each may be absent.
    engine::Ref<engine::Collider> pickupCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<Glow> glow;

    void describe(engine::Fields& f) override;

    // The track object was switched on: trigger on, visible, collectable.
    void OnActivate() override;
    // Put away: hidden, trigger off, not collectable.
    void OnDeactivate() override;
    virtual void SetVisible(bool visible);
    // For placers that show and hide pickups themselves: the object on (then as OnActivate) / as OnDeactivate
    // (then the object off).
    virtual void Activate();
    virtual void Deactivate();
    // The base collection: trigger off, hidden, not collectable. The kinds apply their effect first.
    virtual void NotifyPickup(PickupParticles* pickupParticles);

    bool CanPickup() const { return canPickup; }

protected:
    void SetColliderEnabled(bool on);
    bool canPickup = true;
};
