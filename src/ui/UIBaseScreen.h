#pragma once
// The base of every screen and popup: shown, focused, covered and hidden by the screen controller, with its
// colliders switched off while covered and an optional show/hide animation before it really hides.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine
namespace widgets {
class UIButtonColor;
class UICollider;
class UITweener;
} // namespace widgets
class UIAnimatorController;
class CoinBoxSizer;

// A screen lives on the root object of its template; showing activates the object, hiding deactivates it.
class UIBaseScreen : public engine::Behaviour {
public:
    UIBaseScreen();
    ~UIBaseScreen() override;
    UIBaseScreen(const UIBaseScreen&) = delete;
    UIBaseScreen& operator=(const UIBaseScreen&) = delete;
    // Every screen and popup that exists, in the order made: looking a screen up by name walks these, not the
    // whole world (the controller looks up names that are not loaded yet every frame).
    static const std::vector<UIBaseScreen*>& Existing();

    // Made as children of the screen by Init, in order.
    std::vector<std::shared_ptr<engine::Template>> dynamicallyLoadedElements;
    engine::Ref<UIAnimatorController> animatorCtrl;
    // Played forward on show and in reverse on hide; used for hiding only without an animation controller.
    engine::Ref<widgets::UITweener> tween;
    // The colliders of the screen and its active descendants (gathered by Init), the button on each collider's
    // object, and each collider's enabled state remembered while the screen is covered.
    std::vector<engine::Ref<widgets::UICollider>> colliders;
    std::vector<engine::Ref<widgets::UIButtonColor>> uiButtonColors;
    std::vector<bool> collidersActivate;
    bool _hasSetCollidersFalse = false;
    // Run once when the screen has really been hidden, then cleared; the screen controller sets it before TryHide.
    std::function<void()> Closed;
    // A name slot; the controller keys screens by the name it was asked for (and names screens it loads).
    std::string screenName;
    // The popup that was in front when this popup was shown; empty otherwise.
    std::string parentScreen;

    void describe(engine::Fields& f) override;
    void OnDestroy() override { shownHandlers_.clear(); }

    // In this order: regains the focus; asked to hide (animates, then Hide); about to disappear; hidden; made
    // once before its first show; covered by a popup; shown; after the show animation.
    virtual void GainFocus();
    virtual void TryHide();
    virtual void PrepareHide() {}
    virtual void Hide();
    virtual void Init();
    virtual void LooseFocus();
    virtual void Show();
    virtual void AfterShow() {}

    // true: every collider back to its remembered state; false: remember and switch all off (a second false
    // keeps what the first remembered).
    void Collider(bool active);
    // Adds the shared currency box ("Prefabs/DynamicLoad/CoinboxQuick") as a child, sets it up from the switches
    // and returns it (null when the template or its box is missing).
    CoinBoxSizer* InitializeCoinbox(bool fundsEnabled, bool coinsEnabled, bool keysEnabled, bool updateAutomatically);

    // True from Show until Hide.
    bool isActive() const { return isActive_; }
    bool initialized() const { return initialized_; }
    // Shown and not covered.
    bool hasFocus() const { return isActive_ && focused_; }
    bool isShowing() const;

    // Handlers a screen adds to profile, run or notification events while it is shown: dropped when the screen
    // hides or is destroyed, so nothing is left that could call into a screen that has gone.
    void KeepWhileShown(engine::Subscription s) { shownHandlers_.push_back(std::move(s)); }
    size_t handlersWhileShown() const { return shownHandlers_.size(); }

    // True when the screen is taller than 16:9 (false while either side is 0).
    static bool IsOutOfProportion();
    static bool IsOutOfProportion(int width, int height);

    static constexpr const char* CoinboxTemplate = "Prefabs/DynamicLoad/CoinboxQuick";

private:
    bool initialized_ = false;
    bool isActive_ = false;
    bool focused_ = false;
    std::vector<engine::Subscription> shownHandlers_;
};
