/*
 * Switches the chest's mesh, collider and light curtain together with canPickup, and records a
 * collected chest by adding a bit derived from the track's chest index. NotifyPickup ends in
 * OnDeactivate, so a taken chest disappears and counts no more until it is activated again.
 */
#include "world/ChestPickup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "run/GameStats.h"
#include "world/PickupParticles.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(ChestPickup);

void ChestPickup::describe(engine::Fields& f) {
    f("pickupCollider", pickupCollider)("meshRenderer", meshRenderer)("lightCurtain", lightCurtain);
}

void ChestPickup::OnActivate() {
    if (meshRenderer) meshRenderer->SetEnabled(true);
    if (pickupCollider) pickupCollider->SetEnabled(true);
    if (lightCurtain) lightCurtain->SetActive(true);
    canPickup = true;
}

void ChestPickup::OnDeactivate() {
    if (meshRenderer) meshRenderer->SetEnabled(false);
    if (pickupCollider) pickupCollider->SetEnabled(false);
    if (lightCurtain) lightCurtain->SetActive(false);
    canPickup = false;
}

// Index 1 gives bit 0 (value 1) and index 4 gives bit 3 (value 8); from index 33 on the bits
// repeat, starting again at 1.
int32_t ChestPickup::ChestBit(int nextChestIndex) {
    // Before the first chest piece the index is 0, and index - 1 would shift by a negative amount.
    const int exponent = std::max(nextChestIndex - 1, 0) % 32;
    // Bit 31 wraps to the sign bit, as the 32-bit counter always did.
    return static_cast<int32_t>(uint32_t{1} << exponent);
}

void ChestPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    const TrackController* track = TrackController::Instance();
    GameStats& stats = GameStats::Instance();
    // Added as unsigned because signed overflow is undefined in C++, while unsigned arithmetic
    // wraps.
    const uint32_t sum = static_cast<uint32_t>(stats.chestPickups()) +
                         static_cast<uint32_t>(ChestBit(track ? track->nextChestIndex : 0));
    stats.SetChestPickups(static_cast<int32_t>(sum));
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    stats.AddScoreForPickup(PropType::chest);
    OnDeactivate();
}
