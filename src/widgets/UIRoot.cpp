/*
 * Ties a widget tree to the screen: activeHeight picks a virtual height from the scaling fields
 * and the screen size, and UpdateScale turns it into the root's local scale. That runs again on
 * Awake, OnEnable and each Update, so a changed screen size is followed. Roots stay listed in
 * WidgetSystem from constructor to destructor, enabled or not, and Find uses that list to pass
 * over objects cheaply.
 */
#include "widgets/UIRoot.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "widgets/WidgetSystem.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIRoot, "UIRoot");

namespace widgets {

// Every root made, alive or not (Find asks the object's components for the one that counts).
UIRoot::UIRoot() {
    if (auto* ws = WidgetSystem::Instance()) {
        ws->allRoots_.push_back(this);
        ++ws->rootsAndCameras_;
    }
}

UIRoot::~UIRoot() {
    if (auto* ws = WidgetSystem::Instance()) {
        std::erase(ws->allRoots_, this);
        // Goes up here too: it counts changes to the set, not the roots alive.
        ++ws->rootsAndCameras_;
    }
}

void UIRoot::describe(engine::Fields& f) {
    f("scalingStyle", scalingStyle)("manualWidth", manualWidth)("manualHeight", manualHeight);
    f("minimumHeight", minimumHeight)("maximumHeight", maximumHeight)("fitWidth", fitWidth)("fitHeight", fitHeight);
}

void UIRoot::OnEnable() {
    UpdateScale();
    if (auto* ws = WidgetSystem::Instance()) ws->Add(this);
}

void UIRoot::OnDisable() {
    if (auto* ws = WidgetSystem::Instance()) ws->Remove(this);
}

int UIRoot::activeHeight() const {
    int sw = std::max(engine::Screen::width(), 1), sh = std::max(engine::Screen::height(), 1);
    if (scalingStyle == UIScaling::Flexible)
        return std::clamp(sh, std::max(minimumHeight, 1), std::max(maximumHeight, 1));
    int mw = std::max(manualWidth, 1), mh = std::max(manualHeight, 1);
    float screenAspect = static_cast<float>(sw) / sh, designAspect = static_cast<float>(mw) / mh;
    // With the default 720 x 1280 design (aspect 0.5625), a 1080 x 2400 screen has aspect 0.45 and
    // gets 720 / 0.45 = 1600 units, so the full width still fits; a 1536 x 2048 screen is wider
    // and gets 1280.
    if (fitWidth && fitHeight) {
        // Whichever dimension is tighter decides.
        if (screenAspect < designAspect) return static_cast<int>(std::lround(mw / screenAspect));
        return mh;
    }
    if (fitWidth) return static_cast<int>(std::lround(mw / screenAspect));
    return mh;
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / std::max(engine::Screen::height(), 1);
}

float UIRoot::pixelsPerUnit() const {
    return static_cast<float>(std::max(engine::Screen::height(), 1)) / std::max(activeHeight(), 1);
}

void UIRoot::UpdateScale() {
    float s = 2.0f / std::max(activeHeight(), 1);
    engine::Vector3 want{s, s, s};
    // Writes only a changed scale, since Update comes here every frame; 1280 units give 2 / 1280 =
    // 0.0015625.
    if (!(transform()->localScale() == want)) transform()->SetLocalScale(want);
}

UIRoot* UIRoot::Find(engine::GameObject* go) {
    // Widgets ask every frame: objects without a root are passed over by address, not by their components' types.
    const WidgetSystem* ws = WidgetSystem::Instance();
    const std::vector<UIRoot*>* made = ws ? &ws->allRoots_ : nullptr;
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        // Without a WidgetSystem there is no list, and each ancestor is asked for the component.
        if (made && std::none_of(made->begin(), made->end(),
                                 [t](const UIRoot* r) { return r->gameObject() == t->gameObject(); }))
            continue;
        if (UIRoot* r = t->GetComponent<UIRoot>()) return r;
    }
    return nullptr;
}

} // namespace widgets
