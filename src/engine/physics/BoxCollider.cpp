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
    Vector3 c = pose.position + geom::Rotate(pose.rotation, Vector3::Scale(pose.scale, center));
    out = geom::MakeBox(c, pose.rotation, Vector3::Scale(size, pose.scale) * 0.5f);
}

} // namespace engine
