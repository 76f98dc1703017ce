#pragma once
// A clipped panel whose content is dragged: momentum (readable and writable), spring back inside the panel,
// drag amount, scroll bars, and events when dragging starts, ends and the content stops.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/UIWidget.h"

namespace widgets {

class UIPanel;
class UIProgressBar;

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted, Custom };
ENGINE_ENUM_NAMES(UIScrollMovement, {UIScrollMovement::Horizontal, "Horizontal"},
                  {UIScrollMovement::Vertical, "Vertical"}, {UIScrollMovement::Unrestricted, "Unrestricted"},
                  {UIScrollMovement::Custom, "Custom"})
enum class UIDragEffect { None, Momentum, MomentumAndSpring };
ENGINE_ENUM_NAMES(UIDragEffect, {UIDragEffect::None, "None"}, {UIDragEffect::Momentum, "Momentum"},
                  {UIDragEffect::MomentumAndSpring, "MomentumAndSpring"})
enum class UIScrollBarVisibility { Always, OnlyIfNeeded, WhenDragging };
ENGINE_ENUM_NAMES(UIScrollBarVisibility, {UIScrollBarVisibility::Always, "Always"},
                  {UIScrollBarVisibility::OnlyIfNeeded, "OnlyIfNeeded"},
                  {UIScrollBarVisibility::WhenDragging, "WhenDragging"})

// Lives on the object of a clipped UIPanel; the content is the widgets below it. Touches reach it through
// UIDragScrollView components on the colliders of the content (or of a drag area).
class UIScrollView : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    UIScrollMovement movement = UIScrollMovement::Horizontal;
    UIDragEffect dragEffect = UIDragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    // Dragging beyond the edges moves the content half as far (with MomentumAndSpring).
    bool elasticEdges = true;
    float momentumAmount = 35;
    float dampenStrength = 9;
    engine::Vector2 customMovement{1, 0};
    // The corner of the view that content smaller than the view rests against.
    UIPivot contentPivot = UIPivot::TopLeft;
    engine::Ref<UIProgressBar> horizontalScrollBar;
    engine::Ref<UIProgressBar> verticalScrollBar;
    UIScrollBarVisibility showScrollBars = UIScrollBarVisibility::OnlyIfNeeded;

    engine::Event<> onDragStarted;
    engine::Event<> onDragFinished;
    engine::Event<> onMomentumMove;
    engine::Event<> onStoppedMoving;

    UIPanel* panel() const;
    bool isDragging() const { return pressed_ && dragStarted_; }
    bool isPressed() const { return pressed_; }

    // The content's bounds in the panel's local space (cached until invalidated or the next frame).
    virtual engine::Bounds bounds();
    void InvalidateBounds() { boundsValid_ = false; }
    bool canMoveHorizontally();
    bool canMoveVertically();
    bool shouldMove();

    // Coasting speed: what the content still moves after a release (local units; see LateUpdate).
    engine::Vector3 currentMomentum() const { return momentum_; }
    void SetCurrentMomentum(engine::Vector3 m) { momentum_ = m; }

    // Brings the content back inside the panel: at once, or with a spring. True when it had to move.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
    void DisableSpring();
    void UpdateScrollbars(bool recalculateBounds = true);
    // Places the content: (0, 0) shows its top-left edge, (1, 1) its bottom-right edge.
    void SetDragAmount(float x, float y, bool updateScrollbars = true);
    // Back to the content pivot's corner.
    void ResetPosition();
    void UpdatePosition();

    // Moves the content by an offset in the panel's space (the panel moves, its clip offset the other way).
    virtual void MoveRelative(engine::Vector3 relative);
    // Moves the content by a world-space offset.
    void MoveAbsolute(engine::Vector3 absolute);

    // Touch routing (called by UIDragScrollView).
    void Press(bool pressed);
    void Drag(engine::Vector2 screenDelta);
    // A scroll bar was moved by the player.
    void OnScrollBar();

protected:
    engine::Vector2 pivotOffset() const;

private:
    engine::Vector3 filter(engine::Vector3 offset);
    engine::Bounds bounds_;
    bool boundsValid_ = false;
    int64_t boundsFrame_ = -1;
    engine::Vector3 momentum_;
    bool pressed_ = false;
    bool dragStarted_ = false;
    bool moving_ = false;
    bool ignoreBars_ = false;
};

} // namespace widgets
