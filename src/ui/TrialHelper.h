#pragma once
// The main menu's trial button: the current offer's icon while the offer lasts, hidden otherwise.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// Sits on an always-active holder; the button itself (buttonGo) is what shows and hides.
class TrialHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> tryIcon;
    engine::Ref<engine::GameObject> buttonGo;
    engine::Ref<widgets::UILabel> tryLabel;
    bool isActive = false;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void Update() override;
    void Refresh();
};
