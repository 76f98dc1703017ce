#include "progression/FreeRewardManager.h"

#include "ui/UIScreenController.h"

FreeRewardManager& FreeRewardManager::Instance() {
    static FreeRewardManager instance;
    return instance;
}

void FreeRewardManager::SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback) {
    popupData.payReward = true;
    switch (award.type) {
    case DailyLandingAward::DailyLandingRewardType::Coins:
        popupData.rewardType = RewardType::dailycoins;
        break;
    case DailyLandingAward::DailyLandingRewardType::Keys:
        popupData.rewardType = RewardType::dailykeys;
        break;
    default:
        break; // a chest day keeps the kind shown before
    }
    popupData.num = award.Amount;
    popupData.callback = std::move(callback);
    if (UIScreenController::isInstanced()) UIScreenController::Instance()->QueuePopup("GetFreeRewardPopup");
}
