/*
 * Places an object by taking an area in world space, picking a point of its bounding box by side,
 * adding the offsets and writing x and y to the transform. The area comes from the container, else
 * from a camera, else from a default view round the root. Start and LateUpdate both run Apply,
 * which for screen placement first asks unmoved whether everything recorded in placed_ still
 * holds. LookUp refreshes root_ and cameras_ when change counters differ, and Apply reaches it
 * through Camera, so Camera has to run before root_ is read.
 */
#include "widgets/UIAnchor.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "widgets/UICamera.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"
#include "widgets/WidgetSystem.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIAnchor, "UIAnchor");

namespace widgets {

using engine::Vector3;

void UIAnchor::describe(engine::Fields& f) {
    f("side", side)("container", container)("relativeOffset", relativeOffset)("pixelOffset", pixelOffset);
    f("runOnlyOnce", runOnlyOnce);
}

bool UIAnchor::LookUp() {
    WidgetSystem* ws = WidgetSystem::Instance();
    const uint64_t parents = engine::Transform::parentChanges();
    const uint64_t roots = ws ? ws->rootsAndCamerasChanges() : 0;
    // An empty root_ alone could mean that no root was ever found; hasRoot_ tells that apart from
    // a root that has since been destroyed.
    bool gone = hasRoot_ && !root_;
    for (const auto& c : cameras_)
        gone = gone || !c;
    // The seen counters start at the largest uint64_t, so the first call does not match and goes
    // on to search.
    if (!gone && parents == seenParents_ && roots == seenRoots_ && ws == seenSystem_) return true;
    seenParents_ = parents;
    seenRoots_ = roots;
    seenSystem_ = ws;
    UIRoot* root = UIRoot::Find(gameObject());
    root_ = root;
    hasRoot_ = root != nullptr;
    cameras_.clear();
    // With no root above the object, root is null and this gathers the cameras that have no root
    // either.
    if (ws)
        for (UICamera* c : ws->cameras())
            if (UIRoot::Find(c->gameObject()) == root) cameras_.emplace_back(c);
    return false;
}

// The first active camera under the object's root, else the current one.
UICamera* UIAnchor::Camera() {
    LookUp();
    for (const auto& c : cameras_)
        if (c && c->isActiveAndEnabled()) return c.get();
    // May be null; Apply then falls back to the root's default view.
    return UICamera::current();
}

bool UIAnchor::unmoved() {
    if (!placed_.valid || engine::Screen::width() != placed_.width || engine::Screen::height() != placed_.height)
        return false;
    if (side != placed_.side || relativeOffset != placed_.relativeOffset || pixelOffset != placed_.pixelOffset)
        return false;
    // The cameras listed with the system are the enabled ones, so the one chosen stays while nothing was added,
    // taken away or given another parent (a camera going away is disabled first, which the system counts).
    const WidgetSystem* ws = WidgetSystem::Instance();
    // Compares without storing. Updating the seen values here would make the LookUp that follows
    // take its old lists for current.
    if (ws != seenSystem_ || engine::Transform::parentChanges() != seenParents_ ||
        (ws && ws->rootsAndCamerasChanges() != seenRoots_) || (hasRoot_ && !root_))
        return false;
    // The recorded camera is a raw pointer, so it is followed only after the counters above have
    // matched.
    if (const UICamera* cam = placed_.camera) {
        if (cam->transform()->placementStamp() != placed_.viewStamp) return false;
        // The scale is compared apart from the placement stamp, as it converts pixelOffset to
        // world units.
        if (cam->pixelsPerWorldUnit() != placed_.pixelsPerUnit) return false;
    } else if (const UIRoot* root = root_.get(); root != placed_.root) {
        return false;
    } else if (root && root->transform()->placementStamp() != placed_.viewStamp) {
        return false;
    }
    // Also catches other code moving the object, which then gets placed again.
    return transform()->placementStamp() == placed_.selfStamp;
}

void UIAnchor::Apply() {
    engine::GameObject* c = container.get();
    // A container is measured afresh each time, because placed_ records nothing about it.
    if (!c && unmoved()) {
        if (runOnlyOnce) SetEnabled(false);
        return;
    }
    // Stays false after a container placement, so clearing the container later forces a fresh
    // screen placement.
    placed_.valid = false;
    std::array<Vector3, 4> corners{};
    bool have = false;
    // A container with neither a widget nor a clipped panel leaves have false, and the screen is
    // used instead.
    if (c) {
        if (auto* w = c->GetComponent<UIWidget>()) {
            corners = w->worldCorners();
            have = true;
        } else if (auto* p = c->GetComponent<UIPanel>(); p && p->clipping() != UIClipping::None) {
            corners = p->worldCorners();
            have = true;
        }
    }
    // Needed with a container too, for the pixel scale below.
    UICamera* cam = Camera();
    if (!have) {
        float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        if (cam) {
            corners = cam->ScreenCornersToWorld();
        } else {
            // No camera: the root's default view, centred on the root.
            UIRoot* root = root_.get();
            Vector3 o = root ? root->transform()->position() : Vector3{};
            // The default view is 2 units high: at 800 by 600, k is 1/300 and the corners lie at x
            // ±1.33 and y ±1 from the root.
            float k = 2.0f / std::max(h, 1.0f);
            corners = {o + Vector3{-w * 0.5f * k, -1, 0}, o + Vector3{-w * 0.5f * k, 1, 0},
                       o + Vector3{w * 0.5f * k, 1, 0}, o + Vector3{w * 0.5f * k, -1, 0}};
        }
    }
    // A rotated container counts as its axis-aligned bounding box.
    float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    float x1 = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    float y0 = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    // Sides that set just one of these stay centred on the other axis; Center keeps both.
    float fx = 0.5f, fy = 0.5f;
    switch (side) {
    case UIAnchorSide::BottomLeft:
        fx = 0;
        fy = 0;
        break;
    case UIAnchorSide::Left:
        fx = 0;
        break;
    case UIAnchorSide::TopLeft:
        fx = 0;
        fy = 1;
        break;
    case UIAnchorSide::Top:
        fy = 1;
        break;
    case UIAnchorSide::TopRight:
        fx = 1;
        fy = 1;
        break;
    case UIAnchorSide::Right:
        fx = 1;
        break;
    case UIAnchorSide::BottomRight:
        fx = 1;
        fy = 0;
        break;
    case UIAnchorSide::Bottom:
        fy = 0;
        break;
    default:
        break;
    }
    float wpp = cam ? 1.0f / cam->pixelsPerWorldUnit() : 2.0f / std::max(engine::Screen::height(), 1);
    Vector3 p = transform()->position();
    // With x from -1 to 3, side Right and a relative offset of -0.25, this gives -1 + 4 * 0.75 = 2
    // before the pixel offset.
    float nx = x0 + (x1 - x0) * (fx + relativeOffset.x) + pixelOffset.x * wpp;
    float ny = y0 + (y1 - y0) * (fy + relativeOffset.y) + pixelOffset.y * wpp;
    if (nx != p.x || ny != p.y) transform()->SetPosition({nx, ny, p.z});
    if (!c) {
        UIRoot* root = root_.get();
        const engine::Transform* view = cam ? cam->transform() : root ? root->transform() : nullptr;
        // The object's own stamp is read after SetPosition, so this move is not mistaken for an
        // outside one next time. Values follow the member order of Placed.
        placed_ = {true,
                   cam,
                   root,
                   view ? view->placementStamp() : 0,
                   transform()->placementStamp(),
                   cam ? cam->pixelsPerWorldUnit() : 0,
                   engine::Screen::width(),
                   engine::Screen::height(),
                   side,
                   relativeOffset,
                   pixelOffset};
    }
    if (runOnlyOnce) SetEnabled(false);
}

} // namespace widgets
