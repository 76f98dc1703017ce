/*
 * Each toolkit event is compared with the one configured trigger and dropped unless it matches, so
 * a button reacts to a single kind of event and subclasses just override Send.
 */
#include "ui/UIBasicButton.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(UIBasicButton);
ENGINE_REGISTER_COMPONENT(UIButtonSender);

void UIBasicButton::describe(engine::Fields& f) {
    f("trigger", trigger);
}

void UIBasicButton::OnClick() {
    if (trigger == Trigger::OnClick) Send();
}

void UIBasicButton::OnHover(bool isOver) {
    if ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)) Send();
}

void UIBasicButton::OnPress(bool isPressed) {
    if ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)) Send();
}

void UIButtonSender::describe(engine::Fields& f) {
    f("trigger", trigger);
}

void UIButtonSender::OnClick() {
    if (trigger == Trigger::OnClick) Send();
}

void UIButtonSender::OnHover(bool isOver) {
    if ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)) Send();
}

// Calls the bool overload, so an override of the plain Send() does not see presses. OnRelease
// matches nothing here.
void UIButtonSender::OnPress(bool isPressed) {
    if (trigger == Trigger::OnPress) Send(isPressed);
}
