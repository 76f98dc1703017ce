/*
 * Turns hover, press and drag events into a button state and shows that state as a colour on the
 * target's widget, at once or through a TweenColor. The widget's own colour serves as the resting
 * one, so init() has to read it before the first tint. SetState is virtual, so the events handled
 * here also drive what a derived class adds to it.
 */
#include "widgets/UIButtonColor.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/Tweens.h"
#include "widgets/UICollider.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIButtonColor, "UIButtonColor");

namespace widgets {

void UIButtonColor::describe(engine::Fields& f) {
    f("tweenTarget", tweenTarget)("hover", hover)("pressed", pressed)("disabledColor", disabledColor);
    f("duration", duration);
}

engine::GameObject* UIButtonColor::target() const {
    return tweenTarget ? tweenTarget.get() : gameObject();
}

// Runs once, because a later reading could take a tinted colour for the resting one. A target
// without a UIWidget leaves defaultColor_ white.
void UIButtonColor::init() {
    if (initDone_) return;
    initDone_ = true;
    if (auto* w = target()->GetComponent<UIWidget>()) defaultColor_ = w->color();
}

void UIButtonColor::Awake() {
    init();
}

void UIButtonColor::OnEnable() {
    init();
    hovered_ = false;
    SetState(isEnabled() ? UIButtonState::Normal : UIButtonState::Disabled, true);
}

void UIButtonColor::OnDisable() {
    if (!initDone_ || !target()) return;
    // A disabled button shows its resting colour, not a half-finished press.
    if (auto* tc = target()->GetComponent<TweenColor>()) {
        tc->SetValue(defaultColor_);
        tc->SetEnabled(false);
    } else if (auto* w = target()->GetComponent<UIWidget>()) {
        w->SetColor(defaultColor_);
    }
    // Set directly rather than through SetState, which would also run overrides; OnEnable picks
    // the state afresh.
    state_ = UIButtonState::Normal;
}

engine::Color UIButtonColor::defaultColor() {
    init();
    return defaultColor_;
}

void UIButtonColor::SetDefaultColor(const engine::Color& c) {
    init();
    defaultColor_ = c;
    if (state_ == UIButtonState::Normal) SetState(UIButtonState::Normal, true);
}

// Takes the colour the widget shows at this moment, so call it while no tint or tween is on it.
void UIButtonColor::ResetDefaultColor() {
    initDone_ = false;
    init();
}

bool UIButtonColor::isEnabled() const {
    if (!enabled()) return false;
    auto* c = GetComponent<UICollider>();
    return !c || c->enabled();
}

engine::Color UIButtonColor::colorOf(UIButtonState s) {
    switch (s) {
    case UIButtonState::Hover:
        return hover;
    case UIButtonState::Pressed:
        return pressed;
    case UIButtonState::Disabled:
        return disabledColor;
    default:
        return defaultColor_;
    }
}

void UIButtonColor::SetState(UIButtonState s, bool instant) {
    init();
    // Repeating a state does nothing unless instant is set, which is how SetDefaultColor reapplies
    // Normal with a new colour.
    if (s == state_ && !instant) return;
    state_ = s;
    engine::GameObject* t = target();
    UIWidget* w = t ? t->GetComponent<UIWidget>() : nullptr;
    if (!w) return;
    if (instant || duration <= 0) {
        // A tween still running would write over the colour set below.
        if (auto* tc = t->GetComponent<TweenColor>()) tc->SetEnabled(false);
        w->SetColor(colorOf(s));
        return;
    }
    TweenColor::Begin(t, duration, colorOf(s));
}

void UIButtonColor::OnHover(bool over) {
    hovered_ = over;
    // During a press the hover is only remembered; OnPress(false) then reads hovered_ to choose
    // between Hover and Normal.
    if (!isEnabled() || state_ == UIButtonState::Pressed) return;
    SetState(over ? UIButtonState::Hover : UIButtonState::Normal, false);
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!isEnabled()) return;
    SetState(isPressed ? UIButtonState::Pressed : (hovered_ ? UIButtonState::Hover : UIButtonState::Normal), false);
}

void UIButtonColor::OnDragStart() {
    // A drag (of a list under the button) is not a press of the button.
    if (isEnabled() && state_ == UIButtonState::Pressed) SetState(UIButtonState::Normal, false);
}

} // namespace widgets
