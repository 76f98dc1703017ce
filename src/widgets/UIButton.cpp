/*
 * Gives a button its state sprites and its click on top of the tinting in UIButtonColor. Awake
 * notes the target's sprite as the normal one, SetState tints through the base and then picks a
 * sprite by state, and OnClick runs the bindings while current() names the button.
 */
#include "widgets/UIButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UICollider.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIButton, "UIButton");

namespace widgets {

namespace {
UIButton* g_current = nullptr;
}

UIButton* UIButton::current() {
    return g_current;
}

void UIButton::describe(engine::Fields& f) {
    UIButtonColor::describe(f);
    f("hoverSprite", hoverSprite)("pressedSprite", pressedSprite)("disabledSprite", disabledSprite);
    f("onClick", onClick);
}

void UIButton::Awake() {
    UIButtonColor::Awake();
    if (auto* s = target()->GetComponent<UISprite>()) normalSprite_ = s->spriteName();
}

bool UIButton::isEnabled() const {
    return UIButtonColor::isEnabled();
}

void UIButton::SetIsEnabled(bool on) {
    if (auto* c = GetComponent<UICollider>())
        c->SetEnabled(on);
    else
        SetEnabled(on);
    SetState(on ? UIButtonState::Normal : UIButtonState::Disabled, false);
}

void UIButton::SetNormalSprite(const std::string& s) {
    normalSprite_ = s;
    if (state_ == UIButtonState::Normal)
        if (auto* sp = target()->GetComponent<UISprite>()) sp->SetSpriteName(s);
}

void UIButton::SetState(UIButtonState s, bool instant) {
    UIButtonColor::SetState(s, instant);
    auto* sp = target() ? target()->GetComponent<UISprite>() : nullptr;
    if (!sp) return;
    // An empty state name falls back to normalSprite_: with only pressedSprite filled, Hover shows
    // the normal sprite. If that is empty too, the sprite is left as it is.
    const std::string* name = &normalSprite_;
    if (s == UIButtonState::Hover && !hoverSprite.empty()) name = &hoverSprite;
    if (s == UIButtonState::Pressed && !pressedSprite.empty()) name = &pressedSprite;
    if (s == UIButtonState::Disabled && !disabledSprite.empty()) name = &disabledSprite;
    if (!name->empty()) sp->SetSpriteName(*name);
}

void UIButton::OnClick() {
    // g_current also blocks re-entry: a click on any button raised from inside a binding is
    // dropped.
    if (!isEnabled() || g_current) return;
    g_current = this;
    EventDelegate::Execute(onClick, gameObject());
    g_current = nullptr;
}

} // namespace widgets
