#pragma once
// The main menu's collapsible side menu: its buttons slide between their shown places and the menu's corner, its
// background follows, and whether it is open is kept in the profile.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UICollider;
class UISprite;
} // namespace widgets

class MenuSlider : public engine::Behaviour {
public:
    enum class ScrollDirection { Up = 0, Down = 1, Left = 2, Right = 3, Stationary = 4 };
    struct MenuTween {
        engine::Ref<engine::Transform> tween;
        engine::Vector3 showLocalPos;
        engine::Vector3 hideLocalPos;
        void describe(engine::Fields& f);
    };

    ScrollDirection direction = ScrollDirection::Down;
    engine::Ref<widgets::UISprite> menuBg;
    engine::Ref<widgets::UISprite> menuArrow;
    engine::Ref<widgets::UICollider> _menuMask;
    engine::Ref<engine::GameObject> menuTip;
    std::vector<MenuTween> tweens;
    float menuBgHideValue = 2;
    float duration = 2;
    int menuBgInitialValue = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Toggles the menu (the arrow button).
    void Show();
    // t from 0 to 1: closing, and opening.
    void TweenIn(float t);
    void TweenOut(float t);

private:
    void Snap();
    void SetBg(float value);
    bool vertical() const { return direction == ScrollDirection::Up || direction == ScrollDirection::Down; }
    engine::RoutineHandle slide_;
};

ENGINE_ENUM_NAMES(MenuSlider::ScrollDirection, {MenuSlider::ScrollDirection::Up, "Up"},
                  {MenuSlider::ScrollDirection::Down, "Down"}, {MenuSlider::ScrollDirection::Left, "Left"},
                  {MenuSlider::ScrollDirection::Right, "Right"},
                  {MenuSlider::ScrollDirection::Stationary, "Stationary"})
