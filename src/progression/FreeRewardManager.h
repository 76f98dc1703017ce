#pragma once
// Feeds the free-reward popup "GetFreeRewardPopup". Every reward described here is paid in the same step (the
// profile is marked changed), so the popup only shows what was paid: closing it by any path, or quitting, never
// leaves a recorded claim unpaid.

#include "progression/DailyLandingAwards.h"
#include "progression/RewardType.h"

#include <functional>

// The reward the free-reward popup shows next.
struct FreeRewardPopupData {
    RewardType rewardType = RewardType::notset;
    int num = 0;
    // True when the popup is to pay; the manager pays as it describes, so its rewards leave this false.
    bool payReward = false;
    // Run when the popup has finished.
    std::function<void()> getCallback;
};

// The single owner of the free-reward popup's data.
class FreeRewardManager {
public:
    static constexpr const char* PopupName = "GetFreeRewardPopup";

    static FreeRewardManager& Instance();

    FreeRewardPopupData& GetRewardPopupData() { return popupData; }
    // A reward for watching a video: viewkeys pays freeViewGemReward keys, viewcoins freeViewCoinReward coins
    // (rewardNum is not used).
    void SetFreeViewReward(RewardType type, std::function<void()> callback, int rewardNum = 0);
    // A reward of a kind and amount; doublecoins with amount 0 pays the run's coins.
    void SetFreeRewardType(RewardType type, int amount, std::function<void()> callback);
    // A day of the sign-in cycle: coins as daily coins, keys as daily keys; a chest day queues its chest for
    // the celebration popup.
    void SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback);
    // A reward its caller has paid already (the prize wheel): shown only; inFront shows it over the popup in
    // front instead of after it.
    void SetPaidReward(RewardType type, int amount, std::function<void()> callback, bool inFront = false);

    // Pays amount of a reward kind into the profile (coins are reported as earned).
    static void PayReward(RewardType type, int amount);

    // The video rewards (scene settings of the screens).
    int freeViewCoinReward = 100;
    int freeViewGemReward = 2;

private:
    void describe(RewardType type, int amount, bool pay, std::function<void()> callback, bool inFront = false);
    FreeRewardPopupData popupData;
};
