#pragma once
// The notice shown once to a player migrated to the level system: the level and experience bar it starts from.

#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

#include <vector>

namespace widgets {
class UILabel;
class UIProgressBar;
class UITexture;
class UISprite;
} // namespace widgets

// "NewLevelVersionTip", queued by the main menu.
class NewLevelVersionTip : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "NewLevelVersionTip";

    engine::Ref<widgets::UILabel> levelLabel, expLabel, expPlanLabel, titleLabel, scoreMulite;
    engine::Ref<widgets::UIProgressBar> expSlider;
    std::vector<engine::Ref<widgets::UISprite>> scoreMultiple;
    engine::Ref<widgets::UITexture> headTexture;

    void describe(engine::Fields& f) override;
    void Show() override;
};
