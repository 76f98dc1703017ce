/*
 * Builds a capsule from a pose by placing its segment along the chosen local axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/physics/Geometry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::describe(Fields& f) {
    Collider::describe(f);
    f("radius", radius)("height", height)("direction", direction);
}

void CapsuleCollider::BuildShape(const geom::Pose& pose, geom::Shape& out) const {
    // Any other direction falls back to y.
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    Vector3 axes[3];
    geom::Axes(pose.rotation, axes);
    Vector3 c = Vector3::Scale(pose.scale, center);
    c = pose.position + axes[0] * c.x + axes[1] * c.y + axes[2] * c.z;
    Vector3 s = geom::Abs(pose.scale);
    // The larger scale across the axis widens the radius; for y those are z and x.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Height 2 and radius 0.5 at unit scale give 0.5; a height below the diameter gives 0, a
    // sphere.
    float half = std::max(0.0f, std::fabs(height) * s[axis] * 0.5f - r);
    Vector3 d = axes[axis] * half;
    out = geom::MakeCapsule(c - d, c + d, r);
}

void CapsuleCollider::ShapeFields(float out[8]) const {
    out[0] = center->x, out[1] = center->y, out[2] = center->z;
    out[3] = radius, out[4] = height, out[5] = static_cast<float>(direction);
}

} // namespace engine
