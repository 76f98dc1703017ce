/*
 * Keeps a value from 0 to 1 and shows it on a foreground widget and a thumb. Both setters pass the
 * value through snap and then call ForceUpdate; SetValue also runs onChange, and only for a real
 * change. ScreenToValue goes the other way, from a screen point to a value, and leaves the
 * snapping to the setters.
 */
#include "widgets/UIProgressBar.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UICamera.h"
#include "widgets/UISprite.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIProgressBar, "UIProgressBar");

namespace widgets {

using engine::Vector2;
using engine::Vector3;

namespace {
UIProgressBar* g_current = nullptr;
}

UIProgressBar* UIProgressBar::current() {
    return g_current;
}

void UIProgressBar::describe(engine::Fields& f) {
    f("foregroundWidget", foregroundWidget)("backgroundWidget", backgroundWidget)("thumb", thumb);
    f("fillDirection", fillDirection)("numberOfSteps", numberOfSteps)("value", value_)("onChange", onChange);
}

float UIProgressBar::snap(float v) const {
    v = engine::Mathf::Clamp01(v);
    // Both ends count as steps, so 5 steps give 0, 0.25, 0.5, 0.75 and 1: 0.3 * 4 is 1.2, which
    // rounds to 1 and gives 0.25.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void UIProgressBar::SetValueSilently(float v) {
    value_ = snap(v);
    ForceUpdate();
}

void UIProgressBar::SetValue(float v) {
    v = snap(v);
    // Compared after snapping, so movement within one step runs no handlers.
    if (v == value_) return;
    value_ = v;
    ForceUpdate();
    // A handler may set another bar's value, so the previous current bar is put back rather than
    // null.
    UIProgressBar* before = g_current;
    g_current = this;
    EventDelegate::Execute(onChange, gameObject());
    g_current = before;
}

float UIProgressBar::alpha() const {
    if (auto* fg = foregroundWidget.get()) return fg->alpha();
    if (auto* bg = backgroundWidget.get()) return bg->alpha();
    return 1;
}

void UIProgressBar::SetAlpha(float a) {
    if (auto* fg = foregroundWidget.get()) fg->SetAlpha(a);
    if (auto* bg = backgroundWidget.get()) bg->SetAlpha(a);
    if (auto* th = thumb.get())
        if (auto* w = th->GetComponent<UIWidget>()) w->SetAlpha(a);
}

void UIProgressBar::ForceUpdate() {
    if (UIWidget* fg = foregroundWidget.get()) {
        auto* s = dynamic_cast<UISprite*>(fg);
        if (s && s->type() == UISpriteType::Filled) {
            // Only straight fills are turned to match the bar; a sprite with another fill
            // direction keeps it.
            if (s->fillDirection() == UIFillDirection::Horizontal || s->fillDirection() == UIFillDirection::Vertical)
                s->SetFillDirection(isHorizontal() ? UIFillDirection::Horizontal : UIFillDirection::Vertical);
            s->SetInvert(isInverted());
            s->SetFillAmount(value_);
        } else {
            switch (fillDirection) {
            case UIProgressFill::LeftToRight:
                fg->SetDrawRegion({0, 0, value_, 1});
                break;
            case UIProgressFill::RightToLeft:
                // The region holds the left, bottom, right and top edges as fractions, so 0.3
                // shows from 0.7 to 1.
                fg->SetDrawRegion({1 - value_, 0, 1, 1});
                break;
            case UIProgressFill::BottomToTop:
                fg->SetDrawRegion({0, 0, 1, value_});
                break;
            case UIProgressFill::TopToBottom:
                fg->SetDrawRegion({0, 1 - value_, 1, 1});
                break;
            }
        }
    }
    if (engine::Transform* th = thumb.get()) {
        UIWidget* w = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
        if (w) {
            auto c = w->worldCorners();
            float t = isInverted() ? 1 - value_ : value_;
            // The thumb moves between the midpoints of the two end edges, so it follows a rotated
            // bar too. Its own z is kept.
            Vector3 p = isHorizontal() ? (c[0] + c[1]) * 0.5f + ((c[3] + c[2]) * 0.5f - (c[0] + c[1]) * 0.5f) * t
                                       : (c[0] + c[3]) * 0.5f + ((c[1] + c[2]) * 0.5f - (c[0] + c[3]) * 0.5f) * t;
            p.z = th->position().z;
            th->SetPosition(p);
        }
    }
}

float UIProgressBar::ScreenToValue(Vector2 screen) const {
    UIWidget* w = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
    UICamera* cam = UICamera::current();
    if (!w || !cam) return value_;
    Vector3 p = cam->ScreenToWorld(screen);
    auto c = w->worldCorners();
    Vector3 axis = isHorizontal() ? c[3] - c[0] : c[1] - c[0];
    float len2 = Vector3::Dot(axis, axis);
    if (len2 <= 1e-12f) return value_;
    // Projects the point onto the bar's axis, so distance across the bar has no effect. On an axis
    // 200 long, a point 50 along gives 10000 / 40000 = 0.25, or 0.75 when inverted. The length
    // check above prevents a division by zero.
    float t = Vector3::Dot(p - c[0], axis) / len2;
    return engine::Mathf::Clamp01(isInverted() ? 1 - t : t);
}

} // namespace widgets
