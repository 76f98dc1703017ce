/*
 * Keeps an on/off value, shows it through a sprite's alpha and lets one toggle of a group turn the
 * others off. Set does the work for clicks, code and Start; until Start has run it only stores the
 * value.
 */
#include "widgets/UIToggle.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/Tweens.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIToggle, "UIToggle");

namespace widgets {

namespace {
UIToggle* g_current = nullptr;
}

UIToggle* UIToggle::current() {
    return g_current;
}

void UIToggle::describe(engine::Fields& f) {
    f("group", group)("activeSprite", activeSprite)("startsActive", startsActive)("optionCanBeNone", optionCanBeNone);
    f("instantTween", instantTween)("onChange", onChange);
}

UIToggle* UIToggle::GetActiveToggle(int g) {
    for (UIToggle* t : engine::FindObjectsOfType<UIToggle>())
        if (t->group == g && t->value_) return t;
    return nullptr;
}

void UIToggle::Start() {
    if (started_) return;
    started_ = true;
    bool v = startsActive || value_;
    value_ = !v; // so that Set applies the look
    // Silent: neither this toggle nor the group members it turns off run onChange here.
    Set(v, false);
}

void UIToggle::Set(bool state, bool notify) {
    if (!started_) {
        // Before the first frame the value only waits for Start.
        value_ = state;
        startsActive = state;
        return;
    }
    if (state == value_) return;
    if (state && group != 0) {
        // The others go off before value_ changes, so their callbacks still see this toggle off.
        // One that has not started yet just stores false and comes up off.
        for (UIToggle* t : engine::FindObjectsOfType<UIToggle>())
            if (t != this && t->group == group && t->value_) t->Set(false, notify);
    }
    value_ = state;
    if (UIWidget* w = activeSprite.get()) {
        if (instantTween || !isActiveAndEnabled())
            w->SetAlpha(state ? 1.0f : 0.0f);
        else
            TweenAlpha::Begin(w->gameObject(), 0.15f, state ? 1.0f : 0.0f);
    }
    if (notify) {
        // Restored afterwards, because a callback may set another toggle and run that one's
        // onChange in between.
        UIToggle* before = g_current;
        g_current = this;
        EventDelegate::Execute(onChange, gameObject());
        g_current = before;
    }
}

void UIToggle::OnClick() {
    if (!enabled()) return;
    if (value_ && group != 0 && !optionCanBeNone) return; // a radio option stays on until another is chosen
    Set(!value_);
}

} // namespace widgets
