#include "world/PickupRotate.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "world/CoinPool.h"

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
    if (target)
        target->SetLocalRotation(engine::Quaternion::AngleAxis(time * speed + z * rotatePhase, engine::Vector3::up()));
}
