#pragma once
// The play-time rewards popup "OnlineRewardsPopup" (a row per zone with its countdown and claim button) and the
// menu's online button with its countdown to the next reward.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// One reward icon of a row.
class OnLineRewardHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> icon;
    engine::Ref<widgets::UILabel> number;

    void describe(engine::Fields& f) override;
    // Shows the number; the icon is set in the template.
    void SetIcomAndNumber(const std::string& iconName, int amount);
};

// One row of the popup: a zone's rewards, its countdown and its claim button.
class OnlineRewardLine : public engine::Behaviour {
public:
    int index = 0;
    engine::Ref<widgets::UISprite> gotSpr;
    std::vector<engine::Ref<OnLineRewardHelper>> rewardHelpers;
    engine::Ref<widgets::UILabel> getLbl, timeLbl;
    engine::Ref<engine::GameObject> getBtn, unGetBtn;

    void describe(engine::Fields& f) override;
    void Init();
    void Show();
    void RefreshSign();
    void RefreshCountdown();
    void RefreshButton();
    void OnGetClick();

    int deadline() const;
};

class OnlineRewardsPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "OnlineRewardsPopup";

    std::vector<engine::Ref<OnlineRewardLine>> rewardLines;
    engine::Ref<widgets::UILabel> time, titleLbl, timeLbl;
    int onlineTime = 0;
    int lastIndex = 0;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void Update() override;
};

// The menu's entry to the popup: a red dot while a reward waits, the countdown to the next one, a wiggle.
class OnlineButton : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> tip;
    engine::Ref<widgets::UILabel> countdownLabel;
    engine::Ref<engine::Transform> iconWheel;
    int onlineTime = 0;
    int lastIndex = 0;
    // -1 nothing shown yet, -2 the empty label (all paid), -3 the get text.
    int lastRemainingTime = -1;
    engine::Vector3 iconOriginalScale = engine::Vector3::one(), labelOriginalScale = engine::Vector3::one();
    engine::Quaternion iconOriginalRotation, labelOriginalRotation;
    float animTimer = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void UpdateCountdownLabel();
    void UpdateUIAnimation(bool hasReward);
    // Opens the popup (bound to the button).
    void OnClick();
};
