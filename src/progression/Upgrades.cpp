#include "progression/Upgrades.h"

#include "foundation/PlayerInfo.h"
#include "progression/TasksData.h"

#include <algorithm>
#include <cstdint>

std::map<PropType, Upgrade> Upgrades::upgrades;

int Upgrade::getPrice(int tier) const {
    if (tier < 0 || static_cast<size_t>(tier) >= pricesRaw.size()) return -1;
    const int storyCount = static_cast<int>(TasksData::singleuseTasks.size());
    const int reached = std::clamp(PlayerInfo::Instance().currentTaskSet(), 0, storyCount);
    const int64_t price = int64_t{pricesRaw[tier]} + int64_t{reached} * levelPriceMultiplyer;
    return static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}
