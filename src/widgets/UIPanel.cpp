/*
 * Works out which region of space a panel covers and what lies inside it. Panels nest through the
 * transform hierarchy: parentPanel walks upwards to the nearest enabled panel, and alpha and
 * visibility combine along that chain. The region is the base clip region moved by the clip
 * offset, in the panel's local units, so points are converted to each panel's own space before
 * they are compared.
 */
#include "widgets/UIPanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIPanel, "UIPanel");

namespace widgets {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

void UIPanel::describe(engine::Fields& f) {
    f("depth", depth_)("alpha", alpha_)("clipping", clipping_)("clipRegion", baseClipRegion_);
    f("clipOffset", clipOffset_)("clipSoftness", clipSoftness_)("widgetsAreStatic", widgetsAreStatic);
}

float UIPanel::finalAlpha() const {
    UIPanel* p = parentPanel();
    // Recurses up the chain, so a panel at 0.5 inside another at 0.5 gives 0.25. Disabled panels
    // are passed over by Find and do not count.
    return alpha_ * (p ? p->finalAlpha() : 1.0f);
}

void UIPanel::SetClipOffset(Vector2 o) {
    // An unchanged offset raises nothing, so a handler that sets the same offset again does not
    // start a loop.
    if (o == clipOffset_) return;
    clipOffset_ = o;
    onClipMove.Raise(this);
}

Vector4 UIPanel::finalClipRegion() const {
    return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z, baseClipRegion_.w};
}

Vector2 UIPanel::GetViewSize() const {
    if (clipping_ != UIClipping::None) return {baseClipRegion_.z, baseClipRegion_.w};
    UIRoot* root = UIRoot::Find(gameObject());
    float k = root ? root->pixelSizeAdjustment() : 1.0f;
    return {engine::Screen::width() * k, engine::Screen::height() * k};
}

std::array<Vector3, 4> UIPanel::worldCorners() const {
    if (clipping_ != UIClipping::None) {
        Vector4 r = finalClipRegion();
        float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f, y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
        std::array<Vector3, 4> c{Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
        for (auto& p : c)
            p = transform()->TransformPoint(p);
        return c;
    }
    UICamera* cam = UICamera::current();
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Without a camera the corners are plain screen pixels with the origin at the bottom left.
    if (!cam) return {Vector3{0, 0, 0}, Vector3{0, h, 0}, Vector3{w, h, 0}, Vector3{w, 0, 0}};
    return cam->ScreenCornersToWorld();
}

bool UIPanel::IsVisible(Vector3 worldPos) const {
    for (const UIPanel* p = this; p; p = p->parentPanel()) {
        if (!p->hasClipping()) continue;
        Vector3 l = p->transform()->InverseTransformPoint(worldPos);
        Vector4 r = p->finalClipRegion();
        if (std::fabs(l.x - r.x) > r.z * 0.5f || std::fabs(l.y - r.y) > r.w * 0.5f) return false;
    }
    return true;
}

// Rejects a widget only when its bounding box in some clipping panel's space lies wholly outside
// the region. A partly covered widget counts as visible, and so may a rotated one whose box
// reaches in though its shape does not.
bool UIPanel::IsVisible(const UIWidget& w) const {
    auto corners = w.worldCorners();
    for (const UIPanel* p = this; p; p = p->parentPanel()) {
        if (!p->hasClipping()) continue;
        Vector4 r = p->finalClipRegion();
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto& c : corners) {
            Vector3 l = p->transform()->InverseTransformPoint(c);
            x0 = std::min(x0, l.x);
            x1 = std::max(x1, l.x);
            y0 = std::min(y0, l.y);
            y1 = std::max(y1, l.y);
        }
        if (x1 < r.x - r.z * 0.5f || x0 > r.x + r.z * 0.5f || y1 < r.y - r.w * 0.5f || y0 > r.y + r.w * 0.5f)
            return false;
    }
    return true;
}

// Each axis is solved alone. With a region 300 wide centred on 0 and softness 4, the area runs
// from -146 to 146. Content from 0 to 100 with pivot x 0 moves by -146 to the left edge. Content
// from -100 to 300 is wider than the area and leaves a gap on the left, so it moves by -46.
Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max, Vector2 pivot) const {
    Vector4 r = finalClipRegion();
    Vector2 aMin{r.x - r.z * 0.5f, r.y - r.w * 0.5f}, aMax{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    if (clipping_ == UIClipping::SoftClip) {
        aMin += clipSoftness_;
        aMax -= clipSoftness_;
    }
    auto axis = [](float cMin, float cMax, float lo, float hi, float pv) {
        float content = cMax - cMin, area = hi - lo;
        if (content > area) {
            // Larger content must cover the area: no gap at either edge.
            if (cMin > lo) return lo - cMin;
            if (cMax < hi) return hi - cMax;
            return 0.0f;
        }
        // Smaller content rests at the pivot's edge of the area.
        float target = lo + (area - content) * pv;
        return target - cMin;
    };
    return {axis(min.x, max.x, aMin.x, aMax.x, pivot.x), axis(min.y, max.y, aMin.y, aMax.y, pivot.y), 0};
}

UIPanel* UIPanel::parentPanel() const {
    engine::Transform* p = transform()->parent();
    return p ? Find(p) : nullptr;
}

UIPanel* UIPanel::Find(engine::Transform* t) {
    for (; t; t = t->parent())
        if (UIPanel* p = t->GetComponent<UIPanel>(); p && p->enabled()) return p;
    return nullptr;
}

void UIPanel::Refresh() {
    // The search also finds widgets under nested panels; the test leaves those to their own panel.
    for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>(true))
        if (w->panel() == this) w->MarkAsChanged();
}

} // namespace widgets
