#pragma once
// The colours of the interface's button kinds.

#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "foundation/ButtonColorScheme.h"

#include <map>

namespace engine {
class GameObject;
}

class GlobalColors {
public:
    // The kinds of overlay button (the interface's button class names its kind with this).
    enum class ButtonType { Custom = 0, Primary = 1, Tertiary = 2, Footer_shop = 3 };

    static constexpr engine::Color PRIMARY_ACTION_COLOR = engine::Color::FromBytes(70, 157, 43, 255);
    static constexpr engine::Color PRIMARY_ACTION_COLOR_LIGHT = engine::Color::FromBytes(139, 194, 62, 255);
    static constexpr engine::Color PRIMARY_ACTION_COLOR_SELECTED = engine::Color::FromBytes(54, 137, 190, 255);
    static constexpr engine::Color PRIMARY_ACTION_COLOR_UNAVAILABLE = engine::Color::FromBytes(118, 118, 118, 255);
    static constexpr engine::Color TERTIARY_ACTION_COLOR = engine::Color::FromBytes(54, 137, 190, 255);
    static constexpr engine::Color TERTIARY_ACTION_COLOR_LIGHT = engine::Color::FromBytes(183, 227, 245, 112);
    static constexpr engine::Color TERTIARY_ACTION_COLOR_SELECTED = engine::Color::FromBytes(54, 137, 190, 255);
    static constexpr engine::Color TERTIARY_ACTION_COLOR_UNAVAILABLE = engine::Color::FromBytes(118, 118, 118, 255);
    static constexpr engine::Color FOOTER_ACTION_COLOR = engine::Color::FromBytes(239, 239, 239, 255);
    static constexpr engine::Color FOOTER_ACTION_COLOR_LIGHT = engine::Color::FromBytes(255, 255, 255, 255);
    static constexpr engine::Color FOOTER_ACTION_COLOR_SELECTED = engine::Color::FromBytes(255, 174, 0, 255);
    static constexpr engine::Color FOOTER_ACTION_COLOR_UNAVAILABLE = engine::Color::FromBytes(118, 118, 118, 255);

    static const std::map<ButtonType, ButtonColorScheme>& buttonColorData();

    // The scheme of a kind; an unknown kind logs an error naming the kind and the button and gives Custom's.
    static ButtonColorScheme GetButtonColorScheme(ButtonType type, const engine::GameObject* button);
};

ENGINE_ENUM_NAMES(GlobalColors::ButtonType, {GlobalColors::ButtonType::Custom, "Custom"},
                  {GlobalColors::ButtonType::Primary, "Primary"}, {GlobalColors::ButtonType::Tertiary, "Tertiary"},
                  {GlobalColors::ButtonType::Footer_shop, "Footer_shop"})
