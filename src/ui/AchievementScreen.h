#pragma once
// The achievement screen: every achievement on a recycling list, claimable ones first, then unfinished, then
// claimed.

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/ScrollViewRecycle.h"
#include "ui/UIBaseScreen.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Template;
} // namespace engine
namespace widgets {
class UILabel;
class UIProgressBar;
class UISprite;
class UICollider;
class UITweener;
} // namespace widgets

// One row of the list; shows the achievement of `index`.
class AchievementCell : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> getRewardLbl, context, progressLabel, hasGetRewardLbl, rewardLbl;
    engine::Ref<widgets::UISprite> fillWhilte, fillGreen, iconSpr, checkMark, rewardIconSpr, rewardFillSpr;
    engine::Ref<engine::GameObject> getRewardBtn, hasGetReward;
    engine::Ref<widgets::UIProgressBar> progressSlider;
    engine::Color unColor{0.5f, 0.5f, 0.5f, 1}, getColor{1, 1, 1, 1};
    engine::Color unConcentColor{0.2f, 0.22f, 0.3f, 1}, getContentColor{0.25f, 0.5f, 0.25f, 1};
    engine::Ref<widgets::UITweener> ts;
    int index = -1;

    void describe(engine::Fields& f) override;
    void RefreshUI(int index);
    void ResetBtn();
    void OnClick();
};

// The list of achievement indices.
class AchievementScrollView : public ScrollViewRecycle<AchievementCell, int> {
public:
    void RefreshUI(int cellIndex, const int& item) override;
};

// "AchievementScreen".
class AchievementScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "AchievementScreen";

    engine::Ref<widgets::UILabel> titleLbl;
    engine::Ref<AchievementScrollView> scrollView;
    std::shared_ptr<engine::Template> achievementCellPrefab;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void RefreshOrder();
    static int GetState(int index);
};
