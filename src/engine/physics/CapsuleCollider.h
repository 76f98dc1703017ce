#pragma once
// Capsule collision volume.

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z); height includes both rounded ends.
class CapsuleCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};
    ShapeField<float> height{this, 2.0f};
    ShapeField<int> direction{this, 1};

    void describe(Fields& f) override;
    void BuildShape(const geom::Pose& pose, geom::Shape& out) const override;
    void ShapeFields(float out[8]) const override;
};

} // namespace engine
