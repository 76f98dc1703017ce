/*
 * Holds what drawn widgets share: size, pivot, colour and a geometry cache that is filled on
 * demand. Setters compare first and mark the cache dirty only on a real change; geometry() then
 * calls the derived OnFill. The widget system writes the drawn frame, draw call index and pixel
 * density back into the widget, and the visibility and draw call queries read them.
 */
#include "widgets/UIWidget.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/WidgetSystem.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIWidget, "UIWidget");

namespace widgets {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Vector2 PivotOffset(UIPivot p) {
    switch (p) {
    case UIPivot::TopLeft:
        return {0, 1};
    case UIPivot::Top:
        return {0.5f, 1};
    case UIPivot::TopRight:
        return {1, 1};
    case UIPivot::Left:
        return {0, 0.5f};
    case UIPivot::Center:
        return {0.5f, 0.5f};
    case UIPivot::Right:
        return {1, 0.5f};
    case UIPivot::BottomLeft:
        return {0, 0};
    case UIPivot::Bottom:
        return {0.5f, 0};
    case UIPivot::BottomRight:
        return {1, 0};
    }
    return {0.5f, 0.5f};
}

void UIWidget::describe(engine::Fields& f) {
    // The alpha field is bound to the colour's own alpha, not to a separate value.
    f("depth", depth_)("color", color_)("alpha", color_.a)("width", width_)("height", height_)("pivot", pivot_);
    f("drawRegion", drawRegion_);
    // Reading writes the members directly, past the setters, so the geometry has to be marked
    // here.
    if (f.reading()) MarkAsChanged();
}

void UIWidget::SetColor(const engine::Color& c) {
    if (c == color_) return;
    color_ = c;
    MarkAsChanged();
}

void UIWidget::SetAlpha(float a) {
    a = engine::Mathf::Clamp01(a);
    if (a == color_.a) return;
    color_.a = a;
    MarkAsChanged();
}

float UIWidget::finalAlpha() const {
    UIPanel* p = panel();
    return color_.a * (p ? p->finalAlpha() : 1.0f);
}

void UIWidget::SetDimensions(int w, int h) {
    w = std::max(w, minWidth());
    h = std::max(h, minHeight());
    // Compared after the minimum is applied: asking for 1 x 1 on a widget already at a 2 x 2
    // minimum changes nothing.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    MarkAsChanged();
}

void UIWidget::SetPivot(UIPivot p) {
    if (p == pivot_) return;
    Vector2 before = PivotOffset(pivot_), after = PivotOffset(p);
    // From Center to TopLeft at 100 x 100 the shift is (-50, 50) in local units. TransformVector
    // turns it into world space, and the new pivot then offsets the rectangle by the opposite
    // amount, leaving the corners in place.
    Vector3 shift{(after.x - before.x) * width_, (after.y - before.y) * height_, 0};
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->TransformVector(shift));
    pivot_ = p;
    MarkAsChanged();
}

Vector4 UIWidget::localRect() const {
    Vector2 po = pivotOffset();
    float x0 = -po.x * width_, y0 = -po.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

Vector4 UIWidget::drawingDimensions() const {
    Vector4 r = localRect();
    float w = r.z - r.x, h = r.w - r.y;
    // A centred widget 100 wide with the region (0, 0, 0.5, 1) fills x from -50 to 0.
    return {r.x + drawRegion_.x * w, r.y + drawRegion_.y * h, r.x + drawRegion_.z * w, r.y + drawRegion_.w * h};
}

std::array<Vector3, 4> UIWidget::localCorners() const {
    Vector4 r = localRect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.w, 0}, Vector3{r.z, r.w, 0}, Vector3{r.z, r.y, 0}};
}

std::array<Vector3, 4> UIWidget::worldCorners() const {
    auto c = localCorners();
    for (auto& p : c)
        p = transform()->TransformPoint(p);
    return c;
}

void UIWidget::SetDrawRegion(Vector4 r) {
    if (r == drawRegion_) return;
    drawRegion_ = r;
    MarkAsChanged();
}

UIPanel* UIWidget::panel() const {
    return UIPanel::Find(transform());
}

float UIWidget::pixelDensity() const {
    // Zero until a draw list has reached the widget; until then the root's scale stands in, or 1
    // without a root.
    if (pixelDensity_ > 0) return pixelDensity_;
    UIRoot* root = UIRoot::Find(gameObject());
    return root ? root->pixelsPerUnit() : 1.0f;
}

void UIWidget::MakePixelPerfect() {
    engine::Transform* t = transform();
    Vector3 p = t->localPosition();
    t->SetLocalPosition({std::round(p.x), std::round(p.y), p.z});
}

bool UIWidget::isVisible() const {
    WidgetSystem* ws = WidgetSystem::Instance();
    if (!ws) return false;
    // Asked first: a list left for its readers is built here.
    const int64_t built = ws->lastBuildFrame();
    // Both must name the same frame: a widget that the latest build skipped keeps an older number,
    // and -1 means not drawn yet.
    return drawnFrame_ >= 0 && drawnFrame_ == built;
}

const UIDrawCall* UIWidget::drawCall() const {
    if (!isVisible() || drawCallIndex_ < 0) return nullptr;
    WidgetSystem* ws = WidgetSystem::Instance();
    if (!ws || drawCallIndex_ >= static_cast<int>(ws->drawList().calls.size())) return nullptr;
    // Points into the draw list's own storage, so it must not be kept past the next build.
    return &ws->drawList().calls[static_cast<size_t>(drawCallIndex_)];
}

int UIWidget::drawCallRenderQueue() const {
    const UIDrawCall* dc = drawCall();
    return dc ? dc->renderQueue : -1;
}

const UIGeometry& UIWidget::geometry() {
    if (geometryDirty_) {
        // Cleared before the fill, so a mark set during OnFill survives for the next call, while a
        // fill that fails is not tried again until something marks the widget.
        geometryDirty_ = false;
        geometry_.Clear();
        // A widget of the game's own that fails to fill is logged and drawn empty.
        engine::World::GuardCall("OnFill", this, [&] { OnFill(geometry_); });
    }
    return geometry_;
}

engine::Bounds UIWidget::CalculateRelativeBounds(engine::Transform* relativeTo, engine::Transform* content,
                                                 bool includeInactive) {
    engine::Bounds b;
    bool any = false;
    if (!relativeTo || !content) return b;
    for (UIWidget* w : content->gameObject()->GetComponentsInChildren<UIWidget>(includeInactive)) {
        if (!includeInactive && !w->enabled()) continue;
        for (auto& c : w->worldCorners()) {
            Vector3 p = relativeTo->InverseTransformPoint(c);
            if (!any) {
                // The first corner starts the box; growing a default one would pull in a point no
                // widget covers.
                b = engine::Bounds(p, Vector3{});
                any = true;
            } else {
                b.Encapsulate(p);
            }
        }
    }
    // With no widget found the result is a box of zero size at content's position.
    if (!any) b = engine::Bounds(relativeTo->InverseTransformPoint(content->position()), Vector3{});
    return b;
}

} // namespace widgets
