/*
 * Pays rewards into the profile and hands their description to a popup through one shared record,
 * popupData. The public setters settle the kind and amount, then go through describe, which fills
 * the record, pays if asked and requests the popup. A chest day takes another path: it goes to
 * RewardManager's celebration queue and its callback runs at once.
 */
#include "progression/FreeRewardManager.h"

#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "progression/RewardManager.h"
#include "progression/TasksManager.h"
#include "run/GameStats.h"
#include "ui/UIScreenController.h"

#include <algorithm>
#include <cstdint>

namespace {
// Adds in 64 bits and clamps, so a balance neither wraps nor goes negative: 2147483647 + 5 stays
// 2147483647, and 3 + -10 gives 0.
int add(int have, int amount) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{have} + amount, 0, INT32_MAX));
}
} // namespace

FreeRewardManager& FreeRewardManager::Instance() {
    static FreeRewardManager instance;
    return instance;
}

// Several kinds share one payment because they differ only in where the reward came from; notset
// pays nothing. Coins are also reported to the missions, with the amount asked for rather than the
// amount left after clamping.
void FreeRewardManager::PayReward(RewardType type, int amount) {
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (type) {
    case RewardType::keys:
    case RewardType::viewkeys:
    case RewardType::dailykeys:
        profile.SetAmountOfKeys(add(profile.amountOfKeys(), amount));
        break;
    case RewardType::coins:
    case RewardType::viewcoins:
    case RewardType::dailycoins:
    case RewardType::doublecoins:
        profile.SetAmountOfCoins(add(profile.amountOfCoins(), amount));
        TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, amount, -1);
        break;
    case RewardType::headstart2000:
        profile.IncreaseUpgradeAmount(PropType::headstart2000, amount);
        break;
    case RewardType::scorebooster:
        profile.IncreaseUpgradeAmount(PropType::scorebooster, amount);
        break;
    case RewardType::helmet:
        profile.IncreaseUpgradeAmount(PropType::helmet, amount);
        break;
    case RewardType::leeSymbol:
        profile.CollectSymbol("lee", amount);
        break;
    case RewardType::turtlefokSymbol:
        profile.CollectSymbol("turtlefok", amount);
        break;
    case RewardType::notset:
        break;
    }
}

// The record is filled before the popup is requested, so the popup finds its data however soon it
// opens. Without a screen controller the reward is still paid, but the callback stays stored and
// is not run here.
void FreeRewardManager::describe(RewardType type, int amount, bool pay, std::function<void()> callback, bool inFront) {
    popupData.rewardType = type;
    popupData.num = amount;
    popupData.payReward = false;
    popupData.getCallback = std::move(callback);
    if (pay) PayReward(type, amount);
    if (UIScreenController* screens = UIScreenController::Instance()) {
        if (inFront)
            screens->PushPopup(PopupName);
        else
            screens->QueuePopup(PopupName);
    }
}

void FreeRewardManager::SetFreeViewReward(RewardType type, std::function<void()> callback, int) {
    int amount = 0;
    // The amount comes from the two settings, by kind; a kind other than these two keeps amount 0.
    if (type == RewardType::viewkeys) amount = freeViewGemReward;
    if (type == RewardType::viewcoins) amount = freeViewCoinReward;
    describe(type, amount, true, std::move(callback));
}

void FreeRewardManager::SetFreeRewardType(RewardType type, int amount, std::function<void()> callback) {
    // An amount of 0 stands for the coins of the run, read at the moment of the call; an explicit
    // amount is used as given.
    if (type == RewardType::doublecoins && amount == 0) amount = GameStats::Instance().coins();
    describe(type, amount, true, std::move(callback));
}

void FreeRewardManager::SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback) {
    using T = DailyLandingAward::DailyLandingRewardType;
    switch (award.type) {
    case T::Coins:
        describe(RewardType::dailycoins, award.Amount, true, std::move(callback));
        return;
    case T::Keys:
        describe(RewardType::dailykeys, award.Amount, true, std::move(callback));
        return;
    case T::Chest: {
        // The day's chest waits in the celebration queue (saved with the profile) and opens there.
        CelebrationReward chest;
        chest.CelebrationRewardOrigin =
            award.chestType == ChestType::Gold ? CelebrationRewardOrigin::SuperChest : CelebrationRewardOrigin::Chest;
        chest.rewardType = CelebrationRewardType::powerup;
        chest.powerupType = award.chestType == ChestType::Gold ? PropType::superchest : PropType::chest;
        // A chest day gives at least one chest: an Amount of 0 becomes 1, while 3 stays 3.
        chest.amount = std::max(1, award.Amount);
        // The chest is added before the celebration is requested, so that it is already waiting
        // when the celebration looks for it.
        RewardManager::AddChestToUnlock(chest, false);
        popupData = FreeRewardPopupData{RewardType::notset, chest.amount, false, std::move(callback)};
        RewardManager::QueueChestCelebration();
        // Nothing for the free-reward popup to show: the celebration shows the chest, so the caller hears
        // at once that the day is settled.
        if (popupData.getCallback) {
            // The callback is moved out and the field cleared before the call, because the
            // callback may come back to this manager and describe another reward; clearing
            // afterwards would wipe that reward's callback.
            auto done = std::move(popupData.getCallback);
            popupData.getCallback = nullptr;
            done();
        }
        return;
    }
    }
}

void FreeRewardManager::SetPaidReward(RewardType type, int amount, std::function<void()> callback, bool inFront) {
    // Passing false for pay is what keeps a reward the caller has already paid from being paid
    // twice.
    describe(type, amount, false, std::move(callback), inFront);
}
