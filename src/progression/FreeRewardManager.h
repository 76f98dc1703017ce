#pragma once
// Feeds the free-reward popup: what to show and pay, and whom to call back once the player took it.

#include "progression/DailyLandingAwards.h"
#include "progression/RewardType.h"

#include <functional>

// The reward the free-reward popup shows next.
struct FreeRewardPopupData {
    RewardType rewardType = RewardType::notset;
    int num = 0;
    // False when the caller has paid the reward already.
    bool payReward = true;
    std::function<void()> callback;
};

// The single owner of the free-reward popup's data.
class FreeRewardManager {
public:
    static FreeRewardManager& Instance();

    FreeRewardPopupData& GetRewardPopupData() { return popupData; }
    // A day of the sign-in cycle: coins become daily coins, keys daily keys; the popup opens when the
    // screen controller exists.
    void SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback);

private:
    FreeRewardPopupData popupData;
};
