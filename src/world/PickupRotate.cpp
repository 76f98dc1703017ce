/*
 * Computes a pickup's spin afresh from the time passed in rather than adding up steps, so a
 * skipped frame causes no drift. Activation stores the world z that sets the phase and puts the
 * pickup on the coin pool's list; deactivation takes it off again.
 */
#include "world/PickupRotate.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "world/CoinPool.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(PickupRotate);

void PickupRotate::describe(engine::Fields& f) {
    f("target", target)("speed", speed)("rotatePhase", rotatePhase);
}

void PickupRotate::Awake() {
    BaseO::Awake();
    SetEnabled(false);
}

void PickupRotate::OnActivate() {
    z = transform()->position().z;
    if (CoinPool* pool = CoinPool::Instance()) pool->AddActiveRotatePickups(this);
    SetEnabled(true);
}

void PickupRotate::OnDeactivate() {
    if (CoinPool* pool = CoinPool::Instance()) pool->RemoveActiveRotatePickups(this);
    SetEnabled(false);
}

void PickupRotate::PhasedRotate(float time) {
    if (!target) return;
    // Quaternion::AngleAxis about the up axis, which needs no normalising (the same values, every pickup every frame).
    const float h = (time * speed + z * rotatePhase) * engine::Mathf::Deg2Rad * 0.5f;
    // A quaternion takes half the turn, hence the 0.5 in h: with the default fields, time 1 and z
    // 100 give 180 + 90 = 270 degrees, so h is about 2.36 radians.
    const float s = std::sin(h);
    target->SetLocalRotation(engine::Quaternion(0.0f * s, s, 0.0f * s, std::cos(h)));
}
