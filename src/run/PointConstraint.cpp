/*
 * Copies the master's x and z onto this object in LateUpdate, with height zeroed in world and then
 * local space.
 */
#include "run/PointConstraint.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PointConstraint);

void PointConstraint::describe(engine::Fields& f) {
    f("master", master);
}

void PointConstraint::Awake() {
    transformCached = transform();
}

void PointConstraint::LateUpdate() {
    if (!master || !transformCached) return;
    engine::Vector3 p = master->position();
    transformCached->SetPosition({p.x, 0, p.z});
    // The local write comes last, so under a raised parent it decides.
    engine::Vector3 local = transformCached->localPosition();
    transformCached->SetLocalPosition({local.x, 0, local.z});
}
