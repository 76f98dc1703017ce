#pragma once
// The touch area of an interface object: a rectangle in its local plane (by default the widget's rectangle).

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>

namespace widgets {

class UICollider final : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;

    // With fitWidget (the default) the area follows the widget on the same object; otherwise center and size.
    bool fitWidget = true;
    engine::Vector3 center;
    engine::Vector3 size{100, 100, 0};

    // The area in local units: left, bottom, right, top.
    engine::Vector4 localRect() const;
    std::array<engine::Vector3, 4> worldCorners() const;
};

} // namespace widgets
