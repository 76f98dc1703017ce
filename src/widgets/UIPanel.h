#pragma once
// A group of widgets drawn together: depth order across screens, alpha, and soft clipping that nests.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Math.h"

#include <array>

namespace engine {
class Transform;
}

namespace widgets {

class UIWidget;

enum class UIClipping { None, SoftClip, ConstrainButDontClip };
ENGINE_ENUM_NAMES(UIClipping, {UIClipping::None, "None"}, {UIClipping::SoftClip, "SoftClip"},
                  {UIClipping::ConstrainButDontClip, "ConstrainButDontClip"})

class UIPanel final : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;

    // Panels draw in depth order (whatever their place in the hierarchy); widgets belong to the nearest panel.
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = engine::Mathf::Clamp01(a); }
    // The alpha times every panel's above.
    float finalAlpha() const;

    UIClipping clipping() const { return clipping_; }
    void SetClipping(UIClipping c) { clipping_ = c; }
    bool hasClipping() const { return clipping_ == UIClipping::SoftClip; }
    bool constrainsContent() const { return clipping_ != UIClipping::None; }
    // The clip region in local units: centre x, centre y, width, height.
    engine::Vector4 baseClipRegion() const { return baseClipRegion_; }
    void SetBaseClipRegion(engine::Vector4 r) { baseClipRegion_ = r; }
    engine::Vector2 clipOffset() const { return clipOffset_; }
    void SetClipOffset(engine::Vector2 o);
    engine::Vector2 clipSoftness() const { return clipSoftness_; }
    void SetClipSoftness(engine::Vector2 s) { clipSoftness_ = s; }
    // The region after the clip offset (scroll views move the panel and the offset in opposite directions).
    engine::Vector4 finalClipRegion() const;
    // The clip region's size, or the screen's in local units for a panel without clipping.
    engine::Vector2 GetViewSize() const;
    // Corners of the clip region (or of the screen) in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector3, 4> worldCorners() const;

    // Whether a world point lies inside the clip region (of this panel and every clipping panel above).
    bool IsVisible(engine::Vector3 worldPos) const;
    bool IsVisible(const UIWidget& w) const;
    // The offset that brings a rectangle (in local units) inside the clip region, keeping the edge named by
    // pivot when the rectangle is smaller than the region.
    engine::Vector3 CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max,
                                             engine::Vector2 pivot = {0, 1}) const;

    // The panel above this one, if any.
    UIPanel* parentPanel() const;
    // The nearest panel at or above a transform.
    static UIPanel* Find(engine::Transform* t);

    // Static panels skip work for widgets that do not change (the toolkit may still move them with the panel).
    bool widgetsAreStatic = false;
    // Raised when the clip offset changes.
    engine::Event<UIPanel*> onClipMove;

    // Marks every widget of the panel as changed.
    void Refresh();

private:
    int depth_ = 0;
    float alpha_ = 1;
    UIClipping clipping_ = UIClipping::None;
    engine::Vector4 baseClipRegion_{0, 0, 300, 200};
    engine::Vector2 clipOffset_;
    engine::Vector2 clipSoftness_{4, 4};
};

} // namespace widgets
