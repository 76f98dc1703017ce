/*
 * Slides a side menu open and shut by blending button positions, background size and arrow angle
 * with one progress value from 0 to 1. Awake records the open layout, and TweenIn and TweenOut
 * work from those records. Show animates the change over time, while Snap jumps to the end state
 * stored in PlayerInfo.
 */
#include "ui/MenuSlider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "ui/myTween.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UISprite.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(MenuSlider);
WIDGETS_REGISTER_METHOD(MenuSlider, Show);

void MenuSlider::MenuTween::describe(engine::Fields& f) {
    f("tween", tween)("showLocalPos", showLocalPos)("hideLocalPos", hideLocalPos);
}

void MenuSlider::describe(engine::Fields& f) {
    f("direction", direction)("menuBg", menuBg)("menuArrow", menuArrow)("_menuMask", _menuMask)("menuTip", menuTip);
    f("tweens", tweens)("menuBgHideValue", menuBgHideValue)("duration", duration);
}

// Takes the buttons' current places as the open layout and the local origin as the closed one,
// replacing described values. It has to run before the first Snap, which moves the buttons and
// resizes the background.
void MenuSlider::Awake() {
    if (_menuMask) _menuMask->SetEnabled(false);
    for (MenuTween& t : tweens) {
        if (t.tween) t.showLocalPos = t.tween->localPosition();
        t.hideLocalPos = {0, 0, 0};
    }
    if (menuBg) menuBgInitialValue = vertical() ? menuBg->height() : menuBg->width();
}

void MenuSlider::Start() {
    Snap();
}

// Show stores the new state as soon as the slide begins, so a slide cut off here ends where it was
// heading.
void MenuSlider::OnDisable() {
    slide_.Stop();
    Snap();
}

void MenuSlider::Snap() {
    if (PlayerInfo::Instance().menuSliderShow())
        TweenOut(1);
    else
        TweenIn(1);
}

// Changes only the size along the sliding axis; fractions are cut off, so 150.9 becomes 150.
void MenuSlider::SetBg(float value) {
    if (!menuBg) return;
    if (vertical())
        menuBg->SetDimensions(menuBg->width(), static_cast<int>(value));
    else
        menuBg->SetDimensions(static_cast<int>(value), menuBg->height());
}

// Closes the menu. With an open size of 300 and a hidden size of 2, t = 0.5 gives 151, and the
// arrow stands at 90 degrees.
void MenuSlider::TweenIn(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (MenuTween& m : tweens)
        if (m.tween) m.tween->SetLocalPosition(m.showLocalPos + (m.hideLocalPos - m.showLocalPos) * t);
    SetBg(static_cast<float>(menuBgInitialValue) + t * (menuBgHideValue - static_cast<float>(menuBgInitialValue)));
    if (menuArrow) menuArrow->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 180 - 180 * t));
    // The mask and the tip change only at the end of the slide. The tip appears on a closed menu,
    // and only if GetAllAchievementAward returns true.
    if (t < 1) return;
    if (_menuMask) _menuMask->SetEnabled(false);
    if (menuTip && !menuTip->activeSelf() && PlayerInfo::Instance().GetAllAchievementAward()) menuTip->SetActive(true);
}

void MenuSlider::TweenOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (MenuTween& m : tweens)
        if (m.tween) m.tween->SetLocalPosition(m.hideLocalPos + (m.showLocalPos - m.hideLocalPos) * t);
    SetBg(menuBgHideValue + t * (static_cast<float>(menuBgInitialValue) - menuBgHideValue));
    if (menuArrow) menuArrow->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 180 * t));
    if (t < 1) return;
    if (_menuMask) _menuMask->SetEnabled(false);
    if (menuTip && menuTip->activeSelf()) menuTip->SetActive(false);
}

// The mask stays on during the slide and is released by the tween's last step, or by Snap.
void MenuSlider::Show() {
    if (_menuMask) _menuMask->SetEnabled(true);
    PlayerInfo& p = PlayerInfo::Instance();
    // Read before the profile is flipped below, and captured by value so the running slide keeps
    // its direction.
    const bool open = p.menuSliderShow();
    slide_.Stop();
    slide_ = StartRoutine(myTween::To(duration, [this, open](float t) {
        if (open)
            TweenIn(t);
        else
            TweenOut(t);
    }));
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("chilun", true);
    p.SetMenuSliderShow(!open);
}
