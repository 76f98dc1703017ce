/*
 * Gives rewards an identity, adds them to the player's queue of pending rewards, and hands that
 * queue to whoever celebrates or pays it. The list lives in PlayerInfo and no copy is kept here
 * between calls. A reward enters through AddChestToUnlock, is read back for the celebration, and
 * leaves through RewardPayedOut.
 */
#include "progression/RewardManager.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/PlayerInfo.h"
#include "ui/UIScreenController.h"

#include <cstdint>

int RewardManager::rewardsToUnlockCount() {
    return static_cast<int>(PlayerInfo::Instance().pendingRewards().size());
}

int64_t RewardManager::NewUid() {
    // The random part keeps rewards made at the same clock reading apart in all but rare cases.
    return engine::Clock::Now().ticks + engine::Random::Range(0, INT32_MAX);
}

void RewardManager::AddRewardToUnlock(CelebrationReward& reward, bool) {
    if (reward.CelebrationRewardOrigin == CelebrationRewardOrigin::Notset ||
        reward.rewardType == CelebrationRewardType::_notset) {
        engine::Log::Warning("RewardManager You can't add a not set reward to unlock");
        return;
    }
    AddChestToUnlock(reward, true);
}

void RewardManager::AddChestToUnlock(CelebrationReward& reward, bool shouldSaveToDisk) {
    PlayerInfo& profile = PlayerInfo::Instance();
    bool exists = false;
    for (const CelebrationReward& r : profile.pendingRewards())
        exists = exists || r.Find(reward);
    // A reward not yet queued gets a new Uid even if it came with one; a queued one keeps its
    // positive Uid and is not added twice. The number is written to the caller's object.
    if (reward.Uid <= 0 || !exists) reward.Uid = NewUid();
    if (exists) return;
    profile.AddPendingReward(reward);
    if (shouldSaveToDisk) profile.SaveIfDirty();
}

void RewardManager::AddRewardToUnlock(CelebrationRewardOrigin origin) {
    if (origin != CelebrationRewardOrigin::Chest && origin != CelebrationRewardOrigin::SuperChest &&
        origin != CelebrationRewardOrigin::ChestMini)
        engine::Log::Warning("RewardManger Use this method for unknown prize only: MB, SMB,WCMB,WCSMB and MMB.");
}

std::vector<CelebrationReward> RewardManager::GetRewardsToUnlockForCelebration() {
    const PlayerInfo& profile = PlayerInfo::Instance();
    // With no reward marked as added last, the whole queue is returned whatever the setting.
    if (!profile.lastAddedReward() || canShowMultipleQueuedCelebrations) return profile.pendingRewards();
    return {*profile.lastAddedReward()};
}

std::vector<CelebrationReward> RewardManager::GetWeeklyHuntRewardsToUnlock() {
    return PlayerInfo::Instance().pendingRewards();
}

bool RewardManager::IsRewardChest(const CelebrationReward& reward) {
    // ChestMini is not counted here, so PayoutNonChestRewards pays a reward of that origin
    // directly.
    return reward.CelebrationRewardOrigin == CelebrationRewardOrigin::Chest ||
           reward.CelebrationRewardOrigin == CelebrationRewardOrigin::SuperChest;
}

void RewardManager::RewardPayedOut(const CelebrationReward& reward) {
    PlayerInfo::Instance().RemovePendingReward(reward);
}

void RewardManager::PayoutNonChestRewards() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    // A copy: each payout changes the queue.
    const std::vector<CelebrationReward> queued = PlayerInfo::Instance().pendingRewards();
    for (const CelebrationReward& reward : queued)
        if (!IsRewardChest(reward)) screens->PayoutCelebrationReward(reward);
}

void RewardManager::QueueChestCelebration() {
    UIScreenController* screens = UIScreenController::Instance();
    // Without a screen controller the reward simply stays queued.
    if (!screens || screens->IsPopupActive("CelebrationPopup")) return;
    screens->QueuePopup("CelebrationPopup");
}
