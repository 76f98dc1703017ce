/*
 * Scrolls by moving the panel's own transform and shifting its clip offset the other way, which
 * MoveRelative does for drags, coasting, scroll bars and instant corrections alike. Press and Drag
 * turn touches into offsets and build up momentum; LateUpdate spends that momentum after the
 * release and raises onStoppedMoving once coasting and spring are over. RestrictWithinBounds
 * brings content back inside, at once or through a SpringPanel. Scroll bars work in both
 * directions: UpdateScrollbars writes the position to them, and OnScrollBar reads it back, with
 * ignoreBars_ keeping the two apart.
 */
#include "widgets/UIScrollView.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "widgets/Springs.h"
#include "widgets/UICamera.h"
#include "widgets/UIPanel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UIScrollBar.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIScrollView, "UIScrollView");

namespace widgets {

using engine::Vector2;
using engine::Vector3;

void UIScrollView::describe(engine::Fields& f) {
    f("movement", movement)("dragEffect", dragEffect)("restrictWithinPanel", restrictWithinPanel);
    f("disableDragIfFits", disableDragIfFits)("elasticEdges", elasticEdges);
    f("momentumAmount", momentumAmount)("dampenStrength", dampenStrength)("customMovement", customMovement);
    f("contentPivot", contentPivot)("horizontalScrollBar", horizontalScrollBar);
    f("verticalScrollBar", verticalScrollBar)("showScrollBars", showScrollBars);
}

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

void UIScrollView::Awake() {
    if (!panel()) engine::Log::Warning("UIScrollView needs a UIPanel on the same object", gameObject());
}

void UIScrollView::Start() {
    auto hook = [this](engine::Ref<UIProgressBar>& bar) {
        if (!bar) return;
        // The handler holds a Ref and tests it on each call instead of using a bare this, because
        // the bar's event may outlive this view.
        engine::Ref<UIScrollView> self(this);
        EventDelegate::Add(bar->onChange, [self] {
            if (self) self->OnScrollBar();
        });
    };
    hook(horizontalScrollBar);
    // One bar may serve both axes; hooking it twice would run OnScrollBar twice for each change.
    if (verticalScrollBar != horizontalScrollBar) hook(verticalScrollBar);
    UpdateScrollbars(true);
}

Vector2 UIScrollView::pivotOffset() const {
    return PivotOffset(contentPivot);
}

engine::Bounds UIScrollView::bounds() {
    int64_t frame = engine::Time::frameCount();
    if (!boundsValid_ || boundsFrame_ != frame) {
        // Measured relative to the view's own transform, so scrolling leaves the result unchanged
        // and MoveRelative need not invalidate it. Content that changes within a frame does need
        // InvalidateBounds.
        bounds_ = UIWidget::CalculateRelativeBounds(transform(), transform());
        boundsValid_ = true;
        boundsFrame_ = frame;
    }
    return bounds_;
}

bool UIScrollView::canMoveHorizontally() {
    bool axis = movement == UIScrollMovement::Horizontal || movement == UIScrollMovement::Unrestricted ||
                (movement == UIScrollMovement::Custom && customMovement.x != 0);
    if (!axis) return false;
    if (!disableDragIfFits) return true;
    UIPanel* p = panel();
    // The soft border on both sides doesn't count as usable view: with a view 600 wide and
    // softness 10, content must be wider than 580 to move.
    return !p || bounds().size().x > p->GetViewSize().x - 2 * (p->hasClipping() ? p->clipSoftness().x : 0);
}

bool UIScrollView::canMoveVertically() {
    bool axis = movement == UIScrollMovement::Vertical || movement == UIScrollMovement::Unrestricted ||
                (movement == UIScrollMovement::Custom && customMovement.y != 0);
    if (!axis) return false;
    if (!disableDragIfFits) return true;
    UIPanel* p = panel();
    return !p || bounds().size().y > p->GetViewSize().y - 2 * (p->hasClipping() ? p->clipSoftness().y : 0);
}

bool UIScrollView::shouldMove() {
    return canMoveHorizontally() || canMoveVertically();
}

Vector3 UIScrollView::filter(Vector3 o) {
    switch (movement) {
    case UIScrollMovement::Horizontal:
        o.y = 0;
        break;
    case UIScrollMovement::Vertical:
        o.x = 0;
        break;
    case UIScrollMovement::Custom:
        o.x *= customMovement.x;
        o.y *= customMovement.y;
        break;
    default:
        break;
    }
    o.z = 0;
    return o;
}

void UIScrollView::MoveRelative(Vector3 relative) {
    UIPanel* p = panel();
    engine::Transform* t = transform();
    t->SetLocalPosition(t->localPosition() + relative);
    // The opposite shift keeps the visible window where it is while the content slides under it:
    // moving by (0, 50) raises the transform by 50 and lowers the clip offset by 50.
    if (p) p->SetClipOffset(p->clipOffset() - Vector2{relative.x, relative.y});
    UpdateScrollbars(false);
}

void UIScrollView::MoveAbsolute(Vector3 absolute) {
    engine::Transform* parent = transform()->parent();
    // MoveRelative adds to localPosition, which is in the parent's space, so the world offset is
    // converted to that space first.
    Vector3 local = parent ? parent->worldToLocalMatrix().MultiplyVector(absolute) : absolute;
    MoveRelative(local);
}

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    UIPanel* p = panel();
    if (!p) return false;
    engine::Bounds b = bounds();
    Vector3 c = p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y}, pivotOffset());
    // Only along the axes the view scrolls.
    bool axisH = movement == UIScrollMovement::Horizontal || movement == UIScrollMovement::Unrestricted ||
                 (movement == UIScrollMovement::Custom && customMovement.x != 0);
    bool axisV = movement == UIScrollMovement::Vertical || movement == UIScrollMovement::Unrestricted ||
                 (movement == UIScrollMovement::Custom && customMovement.y != 0);
    // Tests the movement setting itself, not canMoveHorizontally, which can also be false because
    // the content fits. With the default arguments, content that fits is therefore still pulled
    // into place.
    if (!horizontal || !axisH) c.x = 0;
    if (!vertical || !axisV) c.y = 0;
    // Corrections of up to 0.1 unit count as being inside, so rounding doesn't start a spring or
    // cancel momentum.
    if (c.sqrMagnitude() <= 0.1f * 0.1f) return false;
    // Only MomentumAndSpring uses the spring; with the other effects the content jumps into place
    // even when instant is false.
    if (!instant && dragEffect == UIDragEffect::MomentumAndSpring) {
        SpringPanel::Begin(gameObject(), transform()->localPosition() + c, 13);
    } else {
        // A spring still running has its own target and would pull against the direct move.
        DisableSpring();
        MoveRelative(c);
    }
    return true;
}

void UIScrollView::DisableSpring() {
    if (auto* s = GetComponent<SpringPanel>()) s->SetEnabled(false);
}

void UIScrollView::UpdateScrollbars(bool recalculateBounds) {
    if (!horizontalScrollBar && !verticalScrollBar) return;
    UIPanel* p = panel();
    if (!p) return;
    if (recalculateBounds) InvalidateBounds();
    engine::Bounds b = bounds();
    engine::Vector4 clip = p->finalClipRegion();
    Vector2 soft = p->hasClipping() ? p->clipSoftness() : Vector2{};
    ignoreBars_ = true;
    auto update = [&](UIProgressBar* bar, float contentMin, float contentMax, float viewMin, float viewMax,
                      bool fromMax) {
        // Content 1000 long in a view of 400 gives a thumb of 0.4 and 600 of free travel; a view
        // starting 150 past the content's start gives 150 / 600 = 0.25. Content that fits gives 0.
        float content = contentMax - contentMin, view = viewMax - viewMin;
        float size = content > 1e-4f ? engine::Mathf::Clamp01(view / content) : 1.0f;
        float free = content - view;
        float v = free > 1e-4f ? (fromMax ? contentMax - viewMax : viewMin - contentMin) / free : 0.0f;
        // Only a UIScrollBar has a thumb to size; other progress bars get just the value.
        if (auto* sb = dynamic_cast<UIScrollBar*>(bar)) sb->SetBarSize(size);
        bar->SetValueSilently(engine::Mathf::Clamp01(v));
    };
    if (UIProgressBar* h = horizontalScrollBar.get())
        update(h, b.min().x, b.max().x, clip.x - clip.z * 0.5f + soft.x, clip.x + clip.z * 0.5f - soft.x, false);
    // Measured from the maximum, because y runs upwards while a vertical value of 0 means the top.
    if (UIProgressBar* v = verticalScrollBar.get())
        update(v, b.min().y, b.max().y, clip.y - clip.w * 0.5f + soft.y, clip.y + clip.w * 0.5f - soft.y, true);
    ignoreBars_ = false;
}

void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    UIPanel* p = panel();
    if (!p) return;
    DisableSpring();
    engine::Bounds b = bounds();
    if (b.min().x == b.max().x || b.min().y == b.max().y) return;
    engine::Vector4 clip = p->finalClipRegion();
    float hx = clip.z * 0.5f, hy = clip.w * 0.5f;
    // These are the positions of the view's centre at which it touches each edge of the content.
    // For content from 0 to 1000 and a view 400 wide, left is 200 and right 800, so x = 0.5
    // centres the view on 500.
    float left = b.min().x + hx, right = b.max().x - hx, bottom = b.min().y + hy, top = b.max().y - hy;
    if (p->hasClipping()) {
        // Lets the view go past each edge by the softness, so that content at the edge clears the
        // soft border.
        left -= p->clipSoftness().x;
        right += p->clipSoftness().x;
        bottom -= p->clipSoftness().y;
        top += p->clipSoftness().y;
    }
    float ox = left + (right - left) * x, oy = top + (bottom - top) * y;
    Vector3 d;
    // The content moves against the view: with the clip centre at 200 and a target of 500, it
    // shifts by -300. An axis that can't move keeps its position.
    if (canMoveHorizontally()) d.x = clip.x - ox;
    if (canMoveVertically()) d.y = clip.y - oy;
    if (d.sqrMagnitude() > 0) MoveRelative(d);
    // MoveRelative has already refreshed the bars if anything moved; this call matters when
    // nothing did.
    if (updateScrollbars) UpdateScrollbars(false);
}

void UIScrollView::ResetPosition() {
    InvalidateBounds();
    Vector2 pv = pivotOffset();
    // The pivot's y counts from the bottom and the drag amount's from the top, hence the flip.
    SetDragAmount(pv.x, 1 - pv.y, true);
    momentum_ = {};
}

void UIScrollView::UpdatePosition() {
    InvalidateBounds();
    // Corrects at once, whatever dragEffect says, using the bounds just invalidated above.
    if (restrictWithinPanel) RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
    UpdateScrollbars(false);
}

void UIScrollView::OnScrollBar() {
    // Values that UpdateScrollbars is writing itself must not come back as a scroll request.
    if (ignoreBars_) return;
    float x = horizontalScrollBar ? horizontalScrollBar->value() : 0;
    float y = verticalScrollBar ? verticalScrollBar->value() : 0;
    ignoreBars_ = true;
    SetDragAmount(x, y, false);
    ignoreBars_ = false;
}

void UIScrollView::Press(bool pressed) {
    if (!enabled() || !panel()) return;
    if (pressed) {
        InvalidateBounds();
        // A refused press leaves pressed_ false, so the drags and the release that follow it are
        // ignored too.
        if (!shouldMove()) return;
        pressed_ = true;
        dragStarted_ = false;
        // Touching content that coasts or springs back catches it where it is.
        momentum_ = {};
        DisableSpring();
        return;
    }
    if (!pressed_) return;
    // Both flags are cleared before the event below, so its handlers already see isDragging() as
    // false.
    pressed_ = false;
    bool wasDragging = dragStarted_;
    dragStarted_ = false;
    if (restrictWithinPanel && panel()->constrainsContent()) {
        // If the content had to be brought back, leftover momentum would carry it out again
        // against the correction.
        if (RestrictWithinBounds(dragEffect == UIDragEffect::None, canMoveHorizontally(), canMoveVertically()))
            momentum_ = {};
    }
    if (wasDragging) onDragFinished.Raise();
}

void UIScrollView::Drag(Vector2 screenDelta) {
    if (!enabled() || !pressed_) return;
    if (!dragStarted_) {
        dragStarted_ = true;
        onDragStarted.Raise();
    }
    moving_ = true;
    UICamera* cam = UICamera::current();
    // Without a camera, assumes a view two world units high, as the root's scale does. On a screen
    // 1280 high that is 640 pixels per world unit, so 64 pixels are 0.1 world units, or 64 local
    // units under a root scaled by 2 / 1280.
    float ppw = cam ? cam->pixelsPerWorldUnit() : engine::Screen::height() * 0.5f;
    Vector3 world{screenDelta.x / ppw, screenDelta.y / ppw, 0};
    engine::Transform* parent = transform()->parent();
    Vector3 offset = filter(parent ? parent->worldToLocalMatrix().MultiplyVector(world) : world);
    if (dragEffect == UIDragEffect::MomentumAndSpring && elasticEdges && restrictWithinPanel) {
        // Past an edge the content follows the finger half as far.
        engine::Bounds b = bounds();
        Vector3 c = panel()->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y}, pivotOffset());
        // Checked before the move, so the resistance begins once the content is already more than
        // half a unit out.
        if (std::fabs(c.x) > 0.5f) offset.x *= 0.5f;
        if (std::fabs(c.y) > 0.5f) offset.y *= 0.5f;
    }
    // Each drag adds to the momentum: at the default amount of 35 the factor is 0.2345, so an
    // offset of 10 adds 2.345. LateUpdate's damping keeps the sum from growing without end.
    momentum_ = momentum_ + offset * (0.01f * momentumAmount * 0.67f);
    MoveRelative(offset);
    // Without the spring effect the content can't be pulled past an edge, so each drag is
    // corrected right away.
    if (restrictWithinPanel && panel()->constrainsContent() && dragEffect != UIDragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::LateUpdate() {
    UIPanel* p = panel();
    if (!p) return;
    float dt = engine::Time::unscaledDeltaTime();
    if (horizontalScrollBar || verticalScrollBar) {
        bool show = showScrollBars == UIScrollBarVisibility::Always ||
                    (showScrollBars == UIScrollBarVisibility::OnlyIfNeeded && shouldMove()) ||
                    (showScrollBars == UIScrollBarVisibility::WhenDragging && (pressed_ || moving_));
        float a = show ? 1.0f : 0.0f;
        if (UIProgressBar* h = horizontalScrollBar.get()) h->SetAlpha(a);
        if (UIProgressBar* v = verticalScrollBar.get()) v->SetAlpha(a);
    }
    // The share of momentum left after dt; as an exponential it decays alike at any frame rate. At
    // strength 9 and 1/60 s it is about 0.861. The step below is the distance covered during that
    // decay, so momentum 2 moves 120 * 0.139 / 9, about 1.86 units, in that frame.
    float keep = std::exp(-dampenStrength * dt);
    if (pressed_) {
        // Holding still bleeds the momentum away.
        momentum_ = momentum_ * keep;
        return;
    }
    if (momentum_.sqrMagnitude() > 1e-4f && dragEffect != UIDragEffect::None) {
        moving_ = true;
        // The content coasts at 60 x momentum units per second, slowing down at dampenStrength.
        Vector3 step = momentum_ * (60.0f * (1 - keep) / std::max(dampenStrength, 0.01f));
        momentum_ = momentum_ * keep;
        MoveRelative(step);
        onMomentumMove.Raise();
        if (restrictWithinPanel && p->constrainsContent()) {
            engine::Bounds b = bounds();
            Vector3 c = p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y}, pivotOffset());
            if (!canMoveHorizontally()) c.x = 0;
            if (!canMoveVertically()) c.y = 0;
            // More than half a unit outside ends the coasting, and the content snaps or springs
            // back, depending on dragEffect.
            if (c.sqrMagnitude() > 0.25f) {
                momentum_ = {};
                RestrictWithinBounds(dragEffect != UIDragEffect::MomentumAndSpring, canMoveHorizontally(),
                                     canMoveVertically());
            }
        }
        return;
    }
    momentum_ = {};
    // A spring may still be moving the content after the momentum is gone, so the event waits for
    // it. Clearing moving_ first makes it fire once per movement.
    if (moving_) {
        auto* spring = GetComponent<SpringPanel>();
        if (!spring || !spring->enabled()) {
            moving_ = false;
            onStoppedMoving.Raise();
        }
    }
}

} // namespace widgets
