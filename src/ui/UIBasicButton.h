#pragma once
// The base of the game's buttons: turns the toolkit's click, hover and press calls into one message, filtered by
// the trigger set on the button; and the sender variant whose press trigger sends on press and on release.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "widgets/IUIEventHandler.h"

// A component beside the toolkit's button on the touched object.
class UIBasicButton : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };
    Trigger trigger = Trigger::OnClick;

    void describe(engine::Fields& f) override;
    void OnClick() override;
    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    // The message; nothing in the base.
    virtual void Send() {}
};

// Like UIBasicButton, but with trigger OnPress it calls Send(true) on press and Send(false) on release.
class UIButtonSender : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    using Trigger = UIBasicButton::Trigger;
    Trigger trigger = Trigger::OnClick;

    void describe(engine::Fields& f) override;
    void OnClick() override;
    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    virtual void Send() {}
    virtual void Send(bool /*isPressed*/) {}
};

ENGINE_ENUM_NAMES(UIBasicButton::Trigger, {UIBasicButton::Trigger::OnClick, "OnClick"},
                  {UIBasicButton::Trigger::OnMouseOver, "OnMouseOver"},
                  {UIBasicButton::Trigger::OnMouseOut, "OnMouseOut"}, {UIBasicButton::Trigger::OnPress, "OnPress"},
                  {UIBasicButton::Trigger::OnRelease, "OnRelease"})
