#pragma once
// The base of everything the toolkit draws: depth, colour and alpha, size and pivot, corners and geometry.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "widgets/UIGeometry.h"

#include <array>
#include <functional>
#include <memory>

namespace engine {
class Material;
class Texture2D;
class Transform;
} // namespace engine

namespace widgets {

class UIPanel;
struct UIDrawCall;

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENGINE_ENUM_NAMES(UIPivot, {UIPivot::TopLeft, "TopLeft"}, {UIPivot::Top, "Top"}, {UIPivot::TopRight, "TopRight"},
                  {UIPivot::Left, "Left"}, {UIPivot::Center, "Center"}, {UIPivot::Right, "Right"},
                  {UIPivot::BottomLeft, "BottomLeft"}, {UIPivot::Bottom, "Bottom"},
                  {UIPivot::BottomRight, "BottomRight"})

// Where a pivot sits in a rectangle: (0, 0) bottom-left, (1, 1) top-right.
engine::Vector2 PivotOffset(UIPivot p);

class UIWidget : public engine::Behaviour {
public:
    UIWidget() = default;
    void describe(engine::Fields& f) override;
    void Awake() override { MarkAsChanged(); }
    void OnEnable() override { MarkAsChanged(); }

    // Draw order inside the widget's panel: higher depths draw later (on top).
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    const engine::Color& color() const { return color_; }
    void SetColor(const engine::Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    // The alpha as drawn: the widget's times every panel's above it.
    float finalAlpha() const;

    int width() const { return width_; }
    int height() const { return height_; }
    void SetWidth(int w) { SetDimensions(w, height_); }
    void SetHeight(int h) { SetDimensions(width_, h); }
    virtual void SetDimensions(int w, int h);
    engine::Vector2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    virtual int minWidth() const { return 2; }
    virtual int minHeight() const { return 2; }

    UIPivot pivot() const { return pivot_; }
    // Changing the pivot keeps the rectangle where it is on screen (the object moves to the new pivot).
    void SetPivot(UIPivot p);
    engine::Vector2 pivotOffset() const { return PivotOffset(pivot_); }

    // The rectangle in local units: left, bottom, right, top.
    engine::Vector4 localRect() const;
    // The part of the rectangle the geometry fills (the rectangle narrowed by the draw region).
    engine::Vector4 drawingDimensions() const;
    // Corners bottom-left, top-left, top-right, bottom-right, in local and world space.
    std::array<engine::Vector3, 4> localCorners() const;
    std::array<engine::Vector3, 4> worldCorners() const;

    // The part of the rectangle that is drawn, as fractions (x0, y0, x1, y1); progress bars shrink it.
    const engine::Vector4& drawRegion() const { return drawRegion_; }
    void SetDrawRegion(engine::Vector4 r);

    // The panel that draws this widget (the nearest one above it, or none).
    UIPanel* panel() const;

    // Sets the size from the content (a sprite's pixels, a label's text) and snaps the position to whole units.
    virtual void MakePixelPerfect();
    // Asks for the geometry to be made again before the next draw.
    void MarkAsChanged() { geometryDirty_ = true; }

    // The texture and material the geometry is drawn with (null: the toolkit's own).
    virtual engine::Texture2D* mainTexture() const { return nullptr; }
    virtual engine::Material* material() const { return nullptr; }
    // Whether the glyph corners are snapped to whole screen pixels (labels).
    virtual bool pixelSnap() const { return false; }
    // Screen pixels per local unit of the interface the widget was last drawn in (its root's scale).
    float pixelDensity() const;

    // Called with the draw call's material each time the widget is drawn (null: the toolkit's material).
    std::function<void(engine::Material*)> onRender;

    // The widget was drawn in the last frame (not clipped away, not transparent).
    bool isVisible() const;
    // The render queue of the draw call that drew the widget in the last frame, or -1.
    int drawCallRenderQueue() const;
    const UIDrawCall* drawCall() const;

    // The geometry in local units, made again when marked as changed.
    const UIGeometry& geometry();

    // Bounds of every active widget under content, in the space of relativeTo (both may be the same).
    static engine::Bounds CalculateRelativeBounds(engine::Transform* relativeTo, engine::Transform* content,
                                                  bool includeInactive = false);

protected:
    // Fills the geometry in local units, corners as UIGeometry expects; the widget's colour is applied by the fill.
    virtual void OnFill(UIGeometry&) {}
    // The colour each vertex gets: the widget's colour with its alpha.
    engine::Color drawingColor() const { return color_; }

    int depth_ = 0;
    engine::Color color_ = engine::Color::white();
    int width_ = 100, height_ = 100;
    UIPivot pivot_ = UIPivot::Center;
    engine::Vector4 drawRegion_{0, 0, 1, 1};

private:
    friend class WidgetSystem;
    UIGeometry geometry_;
    bool geometryDirty_ = true;
    int64_t drawnFrame_ = -1;
    int drawCallIndex_ = -1;
    float pixelDensity_ = 0;
};

} // namespace widgets
