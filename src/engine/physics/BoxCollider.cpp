/*
 * Adds the size to the common collider fields and builds the box from a pose.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/physics/Geometry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::describe(Fields& f) {
    Collider::describe(f);
    f("size", size);
}

void BoxCollider::BuildShape(const geom::Pose& pose, geom::Shape& out) const {
    // Half extents are passed: a size of 2 becomes 1.
    geom::MakeBox(pose, center, size * 0.5f, out);
}

void BoxCollider::ShapeFields(float out[8]) const {
    out[0] = center->x, out[1] = center->y, out[2] = center->z;
    out[3] = size->x, out[4] = size->y, out[5] = size->z;
}

} // namespace engine
