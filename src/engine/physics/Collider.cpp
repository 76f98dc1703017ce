#include "engine/physics/Collider.h"

#include "engine/Fields.h"
#include "engine/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Collider::~Collider() {
    if (proxy_ >= 0 || hasIgnores_)
        if (PhysicsSystem* s = PhysicsSystem::current()) s->Forget(*this);
}

Bounds Collider::bounds() const {
    // Look-ahead queries ask for the bounds of hundreds of colliders a frame, most of them standing still.
    const uint64_t stamp = transform()->placementStamp();
    if (stamp != boundsStamp_) {
        geom::Shape s;
        BuildShape(geom::WorldPose(transform()), s);
        bounds_.center = (s.min + s.max) * 0.5f;
        bounds_.extents = (s.max - s.min) * 0.5f;
        boundsStamp_ = stamp;
    }
    return bounds_;
}

void Collider::describe(Fields& f) {
    f("isTrigger", isTrigger)("center", center);
}

void Collider::ShapeFieldChanged() {
    // The physics system follows this transform, so its notice brings every collider on it into the next sync.
    transform()->Notice();
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->Unregister(*this);
}

} // namespace engine
