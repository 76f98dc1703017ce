/*
 * Snaps a scroll view so that one direct child of this object sits at the middle of the panel's
 * clip window. Enabling the component or ending a drag picks the child nearest to where the
 * content would have coasted, while other code can name a child or pass a click position. Each of
 * these paths first goes through ready(), which finds the scroll view, then records the selection
 * and either springs the panel or moves it at once.
 */
#include "ui/CenterOnChild.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "ui/UIScreenController.h"
#include "widgets/Springs.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"

#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(CenterOnChild);

using engine::Vector3;

void CenterOnChild::OnEnable() {
    Recenter();
}

// Looks up the scroll view on first use and subscribes to it once. Without one the component
// disables itself; a missing panel only returns false, so a later call can succeed.
bool CenterOnChild::ready() {
    if (!mDrag) {
        mDrag.reset(transform()->GetComponentInParent<widgets::UIScrollView>());
        if (!mDrag) {
            engine::Log::Warning(typeName() + " requires UIScrollView on a parent object in order to work",
                                 gameObject());
            SetEnabled(false);
            return false;
        }
        // The callback holds a Ref and tests it, since the scroll view may outlive this component.
        engine::Ref<CenterOnChild> self(this);
        dragFinished_ = mDrag->onDragFinished.Subscribe([self] {
            if (self) self->OnDragFinished();
        });
    }
    return mDrag->panel() != nullptr;
}

void CenterOnChild::OnDragFinished() {
    // The subscription stays in place while the component is disabled, hence the check.
    if (enabled()) Recenter();
}

Vector3 CenterOnChild::panelCenter() const {
    widgets::UIPanel* p = mDrag->panel();
    engine::Vector4 clip = p->finalClipRegion();
    Vector3 lp = p->transform()->localPosition();
    Vector3 local{clip.x + lp.x, clip.y + lp.y, lp.z};
    engine::Transform* parent = p->transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

// How far the child lies from the window's centre, in the panel's local space, with locked axes
// zeroed so that centring never shifts them.
Vector3 CenterOnChild::offsetTo(engine::Transform* child) {
    engine::Transform* pt = mDrag->panel()->transform();
    Vector3 v = pt->InverseTransformPoint(child->position()) - pt->InverseTransformPoint(panelCenter());
    if (!mDrag->canMoveHorizontally()) v.x = 0;
    if (!mDrag->canMoveVertically()) v.y = 0;
    v.z = 0;
    return v;
}

void CenterOnChild::springTo(engine::Transform* child) {
    engine::Transform* pt = mDrag->panel()->transform();
    // The content moves against the offset: a child 120 units right of centre sends the panel 120
    // to the left.
    widgets::SpringPanel* s = widgets::SpringPanel::Begin(pt->gameObject(), pt->localPosition() - offsetTo(child), 8);
    engine::Ref<CenterOnChild> self(this);
    s->onFinished = [self] {
        if (self) self->OnStringFinished();
    };
}

void CenterOnChild::Recenter() {
    if (!ready()) return;
    Vector3 momentum = mDrag->currentMomentum();
    mDrag->SetCurrentMomentum({});
    // The momentum is in the panel's parent space, like the panel's moves; the picking point is in world space.
    engine::Transform* parent = mDrag->panel()->transform()->parent();
    // With a momentum of 30 and a momentumAmount of 35 the coast is 30 * 3.5 = 105. Content moving
    // right by 105 brings in what now lies 105 left of centre, so the coast is subtracted.
    Vector3 coast = momentum * (mDrag->momentumAmount * 0.1f);
    if (parent) coast = parent->TransformVector(coast);
    Vector3 picking = panelCenter() - coast;
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Transform* child : transform()->children()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        float d = (child->position() - picking).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = child;
        }
    }
    if (!best) {
        mSelectedObject.reset();
        return;
    }
    mSelectedObject.reset(best->gameObject());
    springTo(best);
}

void CenterOnChild::CenterOnTransform(engine::Transform* target, bool instant) {
    if (!target || !ready()) return;
    bool found = false;
    // Only direct children are accepted; another target leaves momentum and selection untouched.
    for (engine::Transform* child : transform()->children())
        if (child == target) found = true;
    if (!found) return;
    mDrag->SetCurrentMomentum({});
    mSelectedObject.reset(target->gameObject());
    if (!instant) {
        springTo(target);
        return;
    }
    widgets::UIPanel* p = mDrag->panel();
    Vector3 v = offsetTo(target);
    mDrag->DisableSpring();
    // The clip offset and the position change by opposite amounts, so the window stays put while
    // the content slides beneath it.
    p->SetClipOffset(p->clipOffset() + engine::Vector2{v.x, v.y});
    p->transform()->SetLocalPosition(p->transform()->localPosition() - Vector3{v.x, v.y, 0});
    mDrag->UpdateScrollbars(true);
}

// Returns true only if the nearest active child was already selected; picking a new one, or
// finding none, gives false.
bool CenterOnChild::CenterOnClosestChildAtPosition(engine::Vector2 click) {
    if (!ready()) return false;
    widgets::UIRoot* root = nullptr;
    if (UIScreenController* c = UIScreenController::Instance()) root = c->root.get();
    if (!root) root = widgets::UIRoot::Find(gameObject());
    float screenWidth = static_cast<float>(engine::Screen::width());
    // On a screen 1080 pixels wide with a manualWidth of 540, a click at x 810 is 270 * 0.5 = 135
    // units right of the clip centre.
    float unitsPerPixel = root && screenWidth > 0 ? static_cast<float>(root->manualWidth) / screenWidth : 1.0f;
    float x = mDrag->panel()->finalClipRegion().x + (click.x - screenWidth * 0.5f) * unitsPerPixel;

    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Transform* child : transform()->children()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        float d = std::fabs(child->localPosition().x - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = child;
        }
    }
    if (!best) return false;
    engine::GameObject* go = best->gameObject();
    if (mSelectedObject.get() == go && mCenteredObject.get() == go) return true;
    mCenteredObject.reset();
    characterWasClicked = true;
    springTo(best);
    if (mSelectedObject.get() == go) return true;
    mSelectedObject.reset(go);
    return false;
}
