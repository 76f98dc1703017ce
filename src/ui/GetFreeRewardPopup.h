#pragma once
// The free-reward popup: shows a one-off reward, lets the player take it and counts the currency box up to it.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/FreeRewardManager.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets
class CoinBoxSizer;
class FlyHelper;

// "GetFreeRewardPopup", fed by FreeRewardManager.
class GetFreeRewardPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "GetFreeRewardPopup";

    engine::Ref<engine::GameObject> hideGo, ItemGo;
    engine::Ref<widgets::UILabel> getLbl, amountOfItemLbl;
    engine::Ref<widgets::UISprite> targetRewardIcon;
    engine::Ref<FlyHelper> flyHelper;
    engine::Ref<engine::ParticleSystem> bgPs, coinPs, keyPs, propPs, coinBoomPs, keyBoomPs, propBoomPs;
    engine::Ref<engine::Transform> anchor;
    float fly_duration = 1;
    bool isRewardShowing = false;
    FreeRewardPopupData popupData;
    engine::Ref<CoinBoxSizer> coinBoxSizer;
    int m_StartRollAmount = 0;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void GetBtnOnClick();
    void PayReward();

    static bool IsCoins(RewardType t);
    static bool IsKeys(RewardType t);

private:
    engine::Routine TakeAndCount();
    engine::Routine CountUp();
    // The flight's particles and its end in the currency box, by the reward's kind.
    void SelectFlight();
    void StopBackground();
};
