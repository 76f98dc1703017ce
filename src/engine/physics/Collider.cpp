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
    Vector3 mn, mx;
    const PhysicsSystem* sys = proxy_ >= 0 ? PhysicsSystem::current() : nullptr;
    if (!sys || !sys->CurrentBounds(*this, mn, mx)) {
        geom::Shape s;
        BuildShape(geom::WorldPose(transform()), s);
        mn = s.min;
        mx = s.max;
    }
    Bounds b;
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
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
