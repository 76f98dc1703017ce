#pragma once
// Sphere collision volume.

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};

    void describe(Fields& f) override;
    void BuildShape(const geom::Pose& pose, geom::Shape& out) const override;
    void ShapeFields(float out[8]) const override;
};

} // namespace engine
