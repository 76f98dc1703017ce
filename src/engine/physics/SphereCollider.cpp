/*
 * Places a sphere in the world as a capsule whose two ends coincide, with centre offset scaled,
 * then rotated, then moved.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/physics/Geometry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::describe(Fields& f) {
    Collider::describe(f);
    f("radius", radius);
}

void SphereCollider::BuildShape(const geom::Pose& pose, geom::Shape& out) const {
    Vector3 c = pose.position + geom::Rotate(pose.rotation, Vector3::Scale(pose.scale, center));
    Vector3 s = geom::Abs(pose.scale);
    // The largest absolute scale axis wins: scale (1, -2, 0.5) with radius 0.5 gives 1.
    out = geom::MakeCapsule(c, c, radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::ShapeFields(float out[8]) const {
    out[0] = center->x, out[1] = center->y, out[2] = center->z, out[3] = radius;
}

} // namespace engine
