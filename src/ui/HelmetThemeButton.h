#pragma once
// A board button tinted in a board's colours, with a selected mark and an owned mark.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {
class GameObject;
}
namespace widgets {
class UISprite;
}

class HelmetThemeButton : public engine::Behaviour {
public:
    using OnPressEvent = engine::Event<int>;

    engine::Ref<widgets::UISprite> background, icon;
    engine::Ref<engine::GameObject> selectedSprite, ownedSprite;
    int index = 0;
    OnPressEvent OnPress;

    void describe(engine::Fields& f) override;
    void InitButton(const std::string& iconName, engine::Color32 bgColor, engine::Color32 iconColor, int index);
    // 2: selected, 1: owned, 0: neither; other values change nothing.
    void SetButtonState(int newState);
    void ButtonPressed() { OnPress.Raise(index); }
    int ThemeIndex() const { return index; }
};
