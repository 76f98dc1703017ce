#pragma once
// The pressed, selected and unavailable looks of a button: a fill painted from the global colour table and an
// optional light overlay, both tweened while the button is held.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/ButtonColorScheme.h"
#include "foundation/GlobalColors.h"
#include "widgets/IUIEventHandler.h"

namespace engine {
class GameObject;
}
namespace widgets {
class UISprite;
class UIWidget;
} // namespace widgets

class UIButtonOverlayOff : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    using ButtonType = GlobalColors::ButtonType;

    // The fill's object when fillSprite is not set.
    engine::Ref<engine::GameObject> fillWithPrimeColor;
    engine::Ref<widgets::UISprite> overlay;
    ButtonType buttonType = ButtonType::Custom;
    bool _buttonStateLocked = false;
    bool _initDone = false;
    ButtonColorScheme buttonColorScheme;
    float DURATION = 0.1f;
    engine::Ref<widgets::UIWidget> fillSprite;
    engine::Color originalFillColor = engine::Color::white();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnDisable() override;
    void OnPress(bool isPressed) override { ButtonPressed(isPressed); }

    void Init();
    void ButtonPressed(bool isPressed);
    void GoToNormalState();
    void GoToNotAvailableState();
    void GoToSelectedState();
    // Freezes the three state operations.
    void LockState(bool locked) { _buttonStateLocked = locked; }
    void ResetTweens();
    void SetButtonType(ButtonType type);

    // The fill while pressed: 30 darker in red, green and blue (not below 0), alpha kept.
    static engine::Color Darkened(const engine::Color& c);

private:
    void SetCollider(bool on);
};
