#pragma once
// A tab button of the ranking screen (global or friends): lit when its tab is shown.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

class TopRunToggle : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> on_bg;
    engine::Ref<widgets::UISprite> on_icon;
    engine::Ref<widgets::UILabel> titleLbl;
    // The title's own colour, remembered when the component is created.
    engine::Color titleLblColor = engine::Color::white();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Toggle(bool on);
};
