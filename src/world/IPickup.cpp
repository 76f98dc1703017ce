/*
 * Keeps a pickup's trigger, look and collectable flag in step, whether the track, a placer or a
 * collection changes them. Each reference is tested before use, so a pickup may lack any of the
 * three.
 */
#include "world/IPickup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "world/Glow.h"

void IPickup::describe(engine::Fields& f) {
    f("pickupCollider", pickupCollider)("meshRenderer", meshRenderer)("glow", glow);
}

void IPickup::SetColliderEnabled(bool on) {
    if (pickupCollider) pickupCollider->SetEnabled(on);
}

void IPickup::SetVisible(bool visible) {
    if (meshRenderer) meshRenderer->SetEnabled(visible);
    if (glow) glow->SetVisible(visible);
}

void IPickup::OnActivate() {
    SetColliderEnabled(true);
    SetVisible(true);
    canPickup = true;
}

void IPickup::OnDeactivate() {
    SetVisible(false);
    SetColliderEnabled(false);
    canPickup = false;
}

void IPickup::Activate() {
    gameObject()->SetActive(true);
    OnActivate();
}

void IPickup::Deactivate() {
    OnDeactivate();
    gameObject()->SetActive(false);
}

void IPickup::NotifyPickup(PickupParticles*) {
    // Unlike Deactivate, this leaves the game object active; OnActivate makes it collectable
    // again.
    SetColliderEnabled(false);
    SetVisible(false);
    canPickup = false;
}
