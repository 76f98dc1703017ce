#pragma once
// Tints a target widget by the state of a touchable object: normal, hover, pressed and disabled colours.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

namespace engine {
class GameObject;
}

namespace widgets {

enum class UIButtonState { Normal, Hover, Pressed, Disabled };
ENGINE_ENUM_NAMES(UIButtonState, {UIButtonState::Normal, "Normal"}, {UIButtonState::Hover, "Hover"},
                  {UIButtonState::Pressed, "Pressed"}, {UIButtonState::Disabled, "Disabled"})

class UIButtonColor : public engine::Behaviour, public IUIEventHandler {
public:
    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The object whose widget is tinted (empty: this object).
    engine::Ref<engine::GameObject> tweenTarget;
    engine::Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
    engine::Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;

    UIButtonState state() const { return state_; }
    // Shows the colour of a state (instant skips the tween).
    virtual void SetState(UIButtonState s, bool instant);
    // The colour of the normal state (taken from the target when the button wakes).
    engine::Color defaultColor();
    void SetDefaultColor(const engine::Color& c);
    void ResetDefaultColor();
    // Pressable: the component is enabled and its collider (if any) too.
    virtual bool isEnabled() const;

    void OnHover(bool over) override;
    void OnPress(bool isPressed) override;
    void OnDragStart() override;

protected:
    engine::GameObject* target() const;
    void init();
    engine::Color colorOf(UIButtonState s);
    UIButtonState state_ = UIButtonState::Normal;
    engine::Color defaultColor_ = engine::Color::white();
    bool initDone_ = false;
    bool hovered_ = false;
};

} // namespace widgets
