/*
 * Drives a screen through its life on the root object: Init gathers colliders, Show activates and
 * animates, TryHide animates back, and Hide does the real switch-off and runs Closed. Collider is
 * the shared step beneath focus, show and hide, and works on three lists that Init fills in
 * parallel, so index i means the same collider in each. Init has to run before the first
 * Collider(false), or there is nothing to switch off. Animation callbacks lead back into
 * AfterShow, PrepareHide and Hide.
 */
#include "ui/UIBaseScreen.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "ui/CoinBoxSizer.h"
#include "ui/UIAnimatorController.h"
#include "ui/UIScreenController.h"
#include "widgets/UIAnchor.h"
#include "widgets/UIButtonColor.h"
#include "widgets/UICollider.h"
#include "widgets/UITweener.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(UIBaseScreen);

namespace {
// Constructors and destructors of screens keep this list, so it holds raw pointers without owning
// them. Making or destroying a screen while walking it changes the vector and invalidates the
// iterators.
std::vector<UIBaseScreen*>& existing() {
    static std::vector<UIBaseScreen*> screens;
    return screens;
}
} // namespace

UIBaseScreen::UIBaseScreen() {
    existing().push_back(this);
}

UIBaseScreen::~UIBaseScreen() {
    auto& all = existing();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<UIBaseScreen*>& UIBaseScreen::Existing() {
    return existing();
}

void UIBaseScreen::describe(engine::Fields& f) {
    f("dynamicallyLoadedElements", dynamicallyLoadedElements)("animatorCtrl",
                                                              animatorCtrl)("tween", tween)("screenName", screenName);
}

void UIBaseScreen::GainFocus() {
    focused_ = true;
    Collider(true);
}

void UIBaseScreen::LooseFocus() {
    focused_ = false;
    Collider(false);
}

void UIBaseScreen::Init() {
    // The elements are created before the colliders are gathered, so that their colliders are
    // covered and restored with the rest. Every call creates them anew.
    for (const auto& element : dynamicallyLoadedElements)
        if (element) engine::Instantiate(element, transform());
    colliders.clear();
    uiButtonColors.clear();
    collidersActivate.clear();
    // Inactive descendants are left out: what a screen hides stays as it is.
    for (widgets::UICollider* c : gameObject()->GetComponentsInChildren<widgets::UICollider>(false)) {
        colliders.emplace_back(c);
        collidersActivate.push_back(c->enabled());
        // Pushed even when the object has no button, which keeps the three lists aligned.
        uiButtonColors.emplace_back(c->gameObject()->GetComponent<widgets::UIButtonColor>());
    }
    _hasSetCollidersFalse = false;
    initialized_ = true;
}

// Example: colliders A on and B off are remembered as {true, false}. Covering switches both off,
// and Collider(true) brings back A alone. If a second cover read the states again, it would store
// {false, false} and the screen would stay dead to touch, hence the flag. Collider(true) without a
// cover before it reapplies the older remembered states, undoing changes made to the colliders
// since.
void UIBaseScreen::Collider(bool active) {
    if (colliders.empty()) return;
    if (collidersActivate.size() < colliders.size()) collidersActivate.resize(colliders.size(), false);
    if (uiButtonColors.size() < colliders.size()) uiButtonColors.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) {
        widgets::UICollider* c = colliders[i].get();
        if (!c) continue;
        if (active) {
            c->SetEnabled(collidersActivate[i]);
            if (collidersActivate[i])
                if (widgets::UIButtonColor* button = uiButtonColors[i].get())
                    button->SetState(widgets::UIButtonState::Normal, true);
        } else if (!_hasSetCollidersFalse) {
            collidersActivate[i] = c->enabled();
            c->SetEnabled(false);
        }
    }
    // A second defocus keeps the states the first one remembered.
    _hasSetCollidersFalse = active ? false : true;
}

void UIBaseScreen::Show() {
    focused_ = true;
    Collider(true);
    gameObject()->SetActive(true);
    isActive_ = true;
    if (UIAnimatorController* ctrl = animatorCtrl.get()) {
        // The callbacks hold a Ref and test it when they run, because the animation may finish
        // after the screen is gone. With neither controller nor tween, AfterShow is not called.
        engine::Ref<UIBaseScreen> self(this);
        ctrl->OnEnter(
            [self] {
                if (UIBaseScreen* s = self.get()) s->AfterShow();
            },
            [self] {
                if (UIBaseScreen* s = self.get()) s->PrepareHide();
            },
            [self] {
                if (UIBaseScreen* s = self.get()) s->Hide();
            });
    }
    if (widgets::UITweener* t = tween.get()) {
        engine::Ref<UIBaseScreen> self(this);
        t->AddOnFinished(
            [self] {
                if (UIBaseScreen* s = self.get()) s->AfterShow();
            },
            true);
        t->PlayForward();
    }
}

void UIBaseScreen::TryHide() {
    // Touch goes off first, so the screen takes no taps while its closing animation plays. The
    // colliders come back with the next Collider(true), normally from Show.
    Collider(false);
    if (UIAnimatorController* ctrl = animatorCtrl.get()) {
        // The controller runs PrepareHide now and Hide when its close animation ends.
        if (ctrl->OnExit()) return;
    } else if (widgets::UITweener* t = tween.get()) {
        PrepareHide();
        engine::Ref<UIBaseScreen> self(this);
        t->AddOnFinished(
            [self] {
                if (UIBaseScreen* s = self.get()) s->Hide();
            },
            true);
        t->PlayReverse();
        return;
    }
    // Reached without any animation, or when the controller declines the exit; the tween is not
    // tried in that second case.
    PrepareHide();
    Hide();
}

void UIBaseScreen::Hide() {
    gameObject()->SetActive(false);
    isActive_ = false;
    focused_ = false;
    shownHandlers_.clear();
    // Taken out first: the continuation may ask this screen to hide again.
    std::function<void()> closed = std::move(Closed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
    // continuation from running twice.
    Closed = nullptr;
    if (closed) closed();
}

// Asks the object itself, so an inactive parent makes this false while isActive() still says true.
bool UIBaseScreen::isShowing() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

CoinBoxSizer* UIBaseScreen::InitializeCoinbox(bool fundsEnabled, bool coinsEnabled, bool keysEnabled,
                                              bool updateAutomatically) {
    auto box = engine::Assets::LoadTemplate(CoinboxTemplate);
    if (!box) return nullptr;
    engine::GameObject* go = engine::Instantiate(box, transform());
    if (!go) return nullptr;
    // The sizer is looked for on inactive objects too, while the anchors below are taken from
    // active ones.
    CoinBoxSizer* sizer = go->GetComponentInChildren<CoinBoxSizer>(true);
    if (sizer) sizer->Init(fundsEnabled, coinsEnabled, keysEnabled, updateAutomatically);
    UIScreenController* screens = UIScreenController::Instance();
    const bool notch = screens && screens->curDeviceType == UIScreenController::DeviceType::iPhoneX;
    for (widgets::UIAnchor* anchor : go->GetComponentsInChildren<widgets::UIAnchor>(false))
        anchor->pixelOffset.y = notch ? -132.0f : 0.0f;
    return sizer;
}

bool UIBaseScreen::IsOutOfProportion(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The cast avoids integer division. 1080x1920 gives exactly the 16:9 limit and is false;
    // 1125x2436 gives about 2.17 and is true.
    return static_cast<float>(height) / static_cast<float>(width) > 1.7777778f;
}

bool UIBaseScreen::IsOutOfProportion() {
    return IsOutOfProportion(engine::Screen::width(), engine::Screen::height());
}
