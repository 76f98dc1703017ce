#pragma once
// The rewards waiting to be celebrated: character and board unlocks, chests and a new high score, queued in the
// profile so a reward earned just before the game closes is still celebrated at the next start.

#include "progression/CelebrationReward.h"

#include <vector>

class RewardManager {
public:
    // Whether the celebration popup shows the whole queue or only the reward added last.
    static inline bool canShowMultipleQueuedCelebrations = false;

    static int rewardsToUnlockCount();
    // Queues a fully set reward and saves the profile; a reward without origin or type is refused (logged).
    static void AddRewardToUnlock(CelebrationReward& reward, bool shouldSaveToDisk = true);
    // Queues a reward unless one with its Uid is queued already (a reward without Uid gets a new one); saves
    // only when asked.
    static void AddChestToUnlock(CelebrationReward& reward, bool shouldSaveToDisk);
    // Accepts only the chest origins and records nothing; others log a warning.
    static void AddRewardToUnlock(CelebrationRewardOrigin origin);
    // What the celebration popup shows: the whole queue, or only the reward added last.
    static std::vector<CelebrationReward> GetRewardsToUnlockForCelebration();
    static std::vector<CelebrationReward> GetWeeklyHuntRewardsToUnlock();
    static bool IsRewardChest(const CelebrationReward& reward);
    static void RewardPayedOut(const CelebrationReward& reward);
    // Pays every queued reward that is not a chest through the screen controller, in queue order; each payout
    // takes its reward off the queue.
    static void PayoutNonChestRewards();
    // Queues the celebration popup that opens a queued chest, unless it already shows.
    static void QueueChestCelebration();
    // A new identity for a reward: the clock's ticks plus a random number.
    static int64_t NewUid();
};
