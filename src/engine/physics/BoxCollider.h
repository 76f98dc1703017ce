#pragma once
// Box collision volume.

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box.
class BoxCollider : public Collider {
public:
    ShapeField<Vector3> size{this, Vector3::one()};

    void describe(Fields& f) override;
    void BuildShape(const geom::Pose& pose, geom::Shape& out) const override;
    void ShapeFields(float out[8]) const override;
};

} // namespace engine
