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
    geom::Shape s;
    BuildShape(geom::WorldPose(transform()), s);
    Bounds b;
    b.center = (s.min + s.max) * 0.5f;
    b.extents = (s.max - s.min) * 0.5f;
    return b;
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
