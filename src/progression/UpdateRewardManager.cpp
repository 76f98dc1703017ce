/*
 * Picks two neighbouring entries of a reward cycle by an index kept in the player profile, and
 * credits a given entry to that profile. GetUpdateRewardInfo only reads the stored index; it
 * returns the second entry's index but does not save it. GetReward is static and works from the
 * entry passed in, so paying needs no manager in the scene.
 */
#include "progression/UpdateRewardManager.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"

#include <algorithm>
#include <cstdint>

ENGINE_REGISTER_COMPONENT(UpdateRewardManager);

void UpdateReward::describe(engine::Fields& f) {
    f("rewardType", rewardType)("number", number)("description", description)("icon", icon)("color", color);
}

void UpdateRewardManager::describe(engine::Fields& f) {
    f("updateRewards", updateRewards);
}

UpdateRewardManager* UpdateRewardManager::Instance() {
    return engine::World::exists() ? engine::FindObjectOfType<UpdateRewardManager>(true) : nullptr;
}

int UpdateRewardManager::GetUpdateRewardInfo(const UpdateReward*& one, const UpdateReward*& two) const {
    one = two = nullptr;
    const int n = static_cast<int>(updateRewards.size());
    if (n == 0) return -1;
    // The second modulo brings a negative stored index into range: with n = 3, -1 gives -1 + 3 =
    // 2, and 7 gives 1 + 3 = 4, then 1.
    const int i = ((PlayerInfo::Instance().updateRewardIndex() % n) + n) % n;
    const int next = (i + 1) % n;
    // Both pointers lead into updateRewards, so they hold only until that vector changes. With a
    // single reward, next is 0 and both point to the same entry.
    one = &updateRewards[i];
    two = &updateRewards[next];
    return next;
}

void UpdateRewardManager::GetReward(const UpdateReward* reward, int multiple) {
    // This test leans on the enum's order: a kind added after TurtlefokToken is refused here until
    // the bound moves with it.
    if (!reward || static_cast<int>(reward->rewardType) > static_cast<int>(UpdateRewardType::TurtlefokToken)) return;
    PlayerInfo& p = PlayerInfo::Instance();
    // The product is formed in 64 bits, so it cannot wrap before the clamp; a negative product
    // pays 0.
    const int amount = static_cast<int>(std::clamp<int64_t>(int64_t{reward->number} * multiple, 0, INT32_MAX));
    auto add = [](int have, int more) { return static_cast<int>(std::min<int64_t>(int64_t{have} + more, INT32_MAX)); };
    switch (reward->rewardType) {
    case UpdateRewardType::Coins:
        p.SetAmountOfCoins(add(p.amountOfCoins(), amount));
        TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, amount, -1);
        break;
    case UpdateRewardType::Keys:
        p.SetAmountOfKeys(add(p.amountOfKeys(), amount));
        break;
    case UpdateRewardType::HeadSprint:
        p.IncreaseUpgradeAmount(PropType::headstart2000, amount);
        break;
    case UpdateRewardType::ScoreBooster:
        p.IncreaseUpgradeAmount(PropType::scorebooster, amount);
        break;
    case UpdateRewardType::Helmet:
        p.IncreaseUpgradeAmount(PropType::helmet, amount);
        break;
    case UpdateRewardType::Chest:
        p.IncreaseUpgradeAmount(PropType::chest, amount);
        break;
    case UpdateRewardType::LeeToken:
        p.CollectSymbol("lee", amount);
        break;
    case UpdateRewardType::TurtlefokToken:
        p.CollectSymbol("turtlefok", amount);
        break;
    case UpdateRewardType::Notset:
        break;
    }
}
