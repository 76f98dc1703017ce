/*
 * Paints a button's fill and overlay from the colour scheme of its type and moves them between
 * resting, pressed, selected and unavailable looks. Init loads the scheme and records the resting
 * colour, which the other methods return to, so it has to run before them; until then that colour
 * is white. Presses tween the colours, while the state changes set them at once and also switch
 * the collider.
 */
#include "ui/UIButtonOverlayOff.h"

#include "engine/EnumNames.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "widgets/Tweens.h"
#include "widgets/UICollider.h"
#include "widgets/UISprite.h"
#include "widgets/UIWidget.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(UIButtonOverlayOff);

void UIButtonOverlayOff::describe(engine::Fields& f) {
    f("fillWithPrimeColor",
      fillWithPrimeColor)("overlay", overlay)("buttonType", buttonType)("DURATION", DURATION)("fillSprite", fillSprite);
}

engine::Color UIButtonOverlayOff::Darkened(const engine::Color& c) {
    // Channels run from 0 to 1, so 30 steps are about 0.118: 0.5 becomes 0.382, and 0.05 stops at
    // 0.
    auto down = [](float v) { return std::max(0.0f, v - 30.0f / 255.0f); };
    return engine::Color(down(c.r), down(c.g), down(c.b), c.a);
}

void UIButtonOverlayOff::Awake() {
    if (!_initDone) Init();
}

void UIButtonOverlayOff::Init() {
    if (!fillSprite && fillWithPrimeColor) fillSprite = fillWithPrimeColor->GetComponent<widgets::UIWidget>();
    buttonColorScheme = GlobalColors::GetButtonColorScheme(buttonType, gameObject());
    if (widgets::UIWidget* fill = fillSprite.get()) {
        if (buttonColorScheme.original) fill->SetColor(*buttonColorScheme.original);
        // Read back from the widget, so a scheme without an original colour adopts whatever the
        // fill shows at this moment as its resting colour.
        originalFillColor = fill->color();
    }
    if (widgets::UISprite* o = overlay.get()) {
        o->SetEnabled(true);
        if (buttonColorScheme.light) o->SetColor(*buttonColorScheme.light);
    }
    _initDone = true;
}

// Pressing fades the overlay to transparent and darkens the fill; releasing reverses both. The
// targets come from stored colours rather than the current ones, so quick repeated presses do not
// darken the fill further.
void UIButtonOverlayOff::ButtonPressed(bool isPressed) {
    if (!enabled()) return;
    if (widgets::UISprite* o = overlay.get(); o && buttonColorScheme.light) {
        engine::Color c = *buttonColorScheme.light;
        if (isPressed) c.a = 0;
        widgets::TweenColor::Begin(o->gameObject(), DURATION, c);
    }
    if (widgets::UIWidget* fill = fillSprite.get())
        widgets::TweenColor::Begin(fill->gameObject(), DURATION,
                                   isPressed ? Darkened(originalFillColor) : originalFillColor);
}

void UIButtonOverlayOff::SetCollider(bool on) {
    if (auto* c = GetComponent<widgets::UICollider>()) c->SetEnabled(on);
}

void UIButtonOverlayOff::GoToNormalState() {
    if (_buttonStateLocked) return;
    SetCollider(true);
    if (widgets::UIWidget* fill = fillSprite.get()) fill->SetColor(originalFillColor);
    if (widgets::UISprite* o = overlay.get()) o->SetEnabled(true);
}

void UIButtonOverlayOff::GoToNotAvailableState() {
    if (_buttonStateLocked) return;
    SetCollider(false);
    if (widgets::UIWidget* fill = fillSprite.get(); fill && buttonColorScheme.unavailable)
        fill->SetColor(*buttonColorScheme.unavailable);
}

void UIButtonOverlayOff::GoToSelectedState() {
    if (_buttonStateLocked) return;
    SetCollider(false);
    // The collider is already off by now; without a selected colour the fill merely keeps its
    // present one.
    if (!buttonColorScheme.selected) {
        engine::Log::Warning(std::string("No 'selected' color found for button type: ") +
                             std::string(engine::EnumToString(buttonType)));
        return;
    }
    if (widgets::UIWidget* fill = fillSprite.get()) fill->SetColor(*buttonColorScheme.selected);
}

void UIButtonOverlayOff::OnDisable() {
    // Disabling during a press would otherwise leave the fill tinted. A selected or unavailable
    // button whose colour differs is reset as well, collider included, unless the state is locked.
    if (widgets::UIWidget* fill = fillSprite.get(); fill && !(fill->color() == originalFillColor)) GoToNormalState();
}

// Heads for the same colours as ButtonPressed(false), but also works while the component is
// disabled.
void UIButtonOverlayOff::ResetTweens() {
    if (widgets::UISprite* o = overlay.get(); o && buttonColorScheme.light)
        widgets::TweenColor::Begin(o->gameObject(), DURATION, *buttonColorScheme.light);
    if (widgets::UIWidget* fill = fillSprite.get())
        widgets::TweenColor::Begin(fill->gameObject(), DURATION, originalFillColor);
}

void UIButtonOverlayOff::SetButtonType(ButtonType type) {
    buttonType = type;
    // Init comes first so that the release tween below aims at the new type's colours.
    Init();
    ButtonPressed(false);
}
