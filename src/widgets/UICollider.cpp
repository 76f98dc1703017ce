/*
 * Works out a rectangle in the object's local plane and carries its four corners into world space
 * through the object's transform.
 */
#include "widgets/UICollider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UICollider, "UICollider");

namespace widgets {

using engine::Vector3;
using engine::Vector4;

void UICollider::describe(engine::Fields& f) {
    f("fitWidget", fitWidget)("center", center)("size", size);
}

Vector4 UICollider::localRect() const {
    // With fitWidget set but no widget on the object, center and size still apply.
    if (fitWidget)
        if (UIWidget* w = GetComponent<UIWidget>()) return w->localRect();
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f, center.y + size.y * 0.5f};
}

std::array<Vector3, 4> UICollider::worldCorners() const {
    Vector4 r = localRect();
    // Order: bottom-left, top-left, top-right, bottom-right, at center.z even when the rectangle
    // is the widget's.
    std::array<Vector3, 4> c{Vector3{r.x, r.y, center.z}, Vector3{r.x, r.w, center.z}, Vector3{r.z, r.w, center.z},
                             Vector3{r.z, r.y, center.z}};
    for (auto& p : c)
        p = transform()->TransformPoint(p);
    return c;
}

} // namespace widgets
