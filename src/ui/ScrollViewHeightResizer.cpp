/*
 * Fits a scroll area to the height left over once the fixed parts of the screen are subtracted,
 * resizing the clip region, drag area and scroll bar together. RearrangeWidgets does the work; it
 * runs from Start, from Update when the rearrange flag is set, and from the two getters if they
 * are called before a layout has succeeded. isCalculated records that first success and also
 * ensures the blocking colliders are created only once.
 */
#include "ui/ScrollViewHeightResizer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "ui/UIScreenController.h"
#include "widgets/UICollider.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollBar.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT(ScrollViewHeightResizer);

using engine::Vector3;

void ScrollViewHeightResizer::describe(engine::Fields& f) {
    f("scrollBar", scrollBar)("scrollCollider", scrollCollider)("scrollPanel", scrollPanel)("grid", grid);
    f("staticObjectsHeight", staticObjectsHeight)("centerOffset", centerOffset)("addTopCollider", addTopCollider);
    f("addBottomcollider", addBottomcollider)("zDepth", zDepth)("rearrange", rearrange);
}

void ScrollViewHeightResizer::Start() {
    // The layout is done right here, so a request already pending would only repeat it in the
    // first Update.
    rearrange = false;
    if (!scrollBar) engine::Log::Error("ScrollBar not set in ScrollViewHeightResizer", gameObject());
    if (!scrollCollider) engine::Log::Error("ScrollCollider not set in ScrollViewHeightResizer", gameObject());
    if (!scrollPanel) engine::Log::Error("ScrollPanel not set in ScrollViewHeightResizer", gameObject());
    if (!grid) engine::Log::Error("Grid not set in ScrollViewHeightResizer", gameObject());
    RearrangeWidgets();
}

void ScrollViewHeightResizer::Update() {
    if (!rearrange) return;
    engine::Log::Info("ScrollViewResizer update (rearrange)" + gameObject()->name(), gameObject());
    RearrangeWidgets();
    rearrange = false;
}

void ScrollViewHeightResizer::RearrangeWidgets() {
    UIScreenController* controller = UIScreenController::Instance();
    widgets::UIRoot* root = controller ? controller->root.get() : nullptr;
    // Leaves isCalculated false, so the getters try the layout again on their next call.
    if (!root) {
        engine::Log::Warning("Root is not set in the UIScreenController", gameObject());
        return;
    }
    const int H = root->manualHeight;
    // A manualHeight of 1280 with 300 units of static objects leaves 980 for the list.
    const float h = static_cast<float>(H) - staticObjectsHeight;
    if (widgets::UIPanel* p = scrollPanel.get()) {
        engine::Vector4 clip = p->baseClipRegion();
        p->SetBaseClipRegion({clip.x, clip.y, clip.z, h});
        Vector3 lp = p->transform()->localPosition();
        // The panel's position and its clip offset cancel each other, which keeps the visible
        // window in place whatever the scroll offset is.
        p->transform()->SetLocalPosition({lp.x, -p->clipOffset().y, lp.z});
    }
    if (engine::GameObject* g = grid.get()) {
        Vector3 lp = g->transform()->localPosition();
        g->transform()->SetLocalPosition({lp.x, 0, lp.z});
    }
    if (engine::GameObject* area = scrollCollider.get()) {
        engine::Transform* t = area->transform();
        Vector3 lp = t->localPosition(), ls = t->localScale();
        t->SetLocalPosition({lp.x, centerOffset + static_cast<float>(H / 2), lp.z});
        // The height goes into the scale, not a size field; AddColliders reads it back from there
        // as the height of the area.
        t->SetLocalScale({ls.x, h, ls.z});
    }
    if (engine::GameObject* barObject = scrollBar.get()) {
        const int rounded = engine::Mathf::RoundToInt(h);
        if (auto* bar = barObject->GetComponent<widgets::UIScrollBar>()) {
            if (widgets::UIWidget* fg = bar->foregroundWidget.get()) fg->SetHeight(rounded);
            if (widgets::UIWidget* bg = bar->backgroundWidget.get()) bg->SetHeight(rounded);
        }
        Vector3 lp = barObject->transform()->localPosition();
        // Integer division drops the half unit: a bar 981 high is placed at 490.
        barObject->transform()->SetLocalPosition({lp.x, static_cast<float>(rounded / 2), lp.z});
    }
    // Comes after the drag area is placed, because the blockers are measured from it, and before
    // the flag is set, because AddColliders returns at once when it is.
    if (!isCalculated) AddColliders();
    isCalculated = true;
}

void ScrollViewHeightResizer::AddColliders() {
    if (isCalculated || !scrollCollider) return;
    engine::Transform* area = scrollCollider->transform();
    const float cy = area->localPosition().y, sy = area->localScale().y;
    const float S = static_cast<float>(engine::Screen::height()), W = static_cast<float>(engine::Screen::width());
    const float z = transform()->localPosition().z;
    // Creates a child whose collider is one unit in size and is stretched by the object's scale to
    // the full width and the given height.
    auto blocker = [&](const char* name, float y, float height) {
        engine::GameObject* go = engine::GameObject::Create(name, transform());
        auto* c = go->AddComponent<widgets::UICollider>();
        c->fitWidget = false;
        c->center = {0, 0, zDepth};
        c->size = {1, 1, 0};
        go->transform()->SetLocalPosition({0, y, z});
        go->transform()->SetLocalScale({W, height, 1});
    };
    // Heights are measured from the bottom. With S 1280, cy 640 and sy 980 the area ends at 1130,
    // so the top blocker is 150 high and centred at 1205.
    if (addTopCollider) {
        const float t = S - (cy + sy * 0.5f);
        blocker("TopScrollBlocker", S - t * 0.5f, t);
    }
    // In the same example the area begins at 150, so the bottom blocker is 150 high and centred at
    // 75.
    if (addBottomcollider) {
        const float b = cy - sy * 0.5f;
        blocker("BottomScrollBlocker", b * 0.5f, b);
    }
}

// May be called before Start: it does the layout first if none has succeeded yet. Without a panel
// the result is a default vector, as it is in scrollPanelPosition.
engine::Vector4 ScrollViewHeightResizer::clipping() {
    if (!isCalculated) RearrangeWidgets();
    return scrollPanel ? scrollPanel->finalClipRegion() : engine::Vector4{};
}

Vector3 ScrollViewHeightResizer::scrollPanelPosition() {
    if (!isCalculated) RearrangeWidgets();
    return scrollPanel ? scrollPanel->transform()->localPosition() : Vector3{};
}
