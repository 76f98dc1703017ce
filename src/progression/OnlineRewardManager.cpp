/*
 * Holds the shared set of play-time zones, tells how long each one still has to run and pays its
 * rewards. Instance loads the data on first use and falls back to empty zones, and SetInstance
 * swaps in another set; OnLoaded then puts the fixed deadlines over the loaded ones. Whether a
 * zone has been claimed is kept in PlayerInfo, not here.
 */
#include "progression/OnlineRewardManager.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "progression/PropType.h"
#include "progression/TasksManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

ENGINE_REGISTER_DATA_AS(OnlineRewardManager, "OnlineRewardManager");

namespace {
// The one owning pointer, shared by Instance and SetInstance. Replacing it releases this hold on
// the old manager, so do not keep a reference from Instance across SetInstance.
std::shared_ptr<OnlineRewardManager>& instance() {
    static std::shared_ptr<OnlineRewardManager> m;
    return m;
}
// Seconds of play by zone index: 3, 10, 20 and 30 minutes.
constexpr int kDeadlines[OnlineRewardManager::NUMBER_OF_ONLINEZONE] = {180, 600, 1200, 1800};
int add(int have, int amount) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{have} + amount, 0, INT32_MAX));
}
} // namespace

void OnlineReward::describe(engine::Fields& f) {
    f("rewardType", rewardType)("number", number)("icon", icon);
}

void OnlineZone::describe(engine::Fields& f) {
    f("deadline", deadline)("rewards", rewards);
}

OnlineRewardManager& OnlineRewardManager::Instance() {
    auto& m = instance();
    if (!m) {
        m = engine::Assets::Load<OnlineRewardManager>("Data/OnlineRewardManager");
        if (!m) {
            engine::Log::Warning("The play-time rewards Data/OnlineRewardManager are missing; the zones are empty");
            m = std::make_shared<OnlineRewardManager>();
            // An object made by hand has not been through loading, so OnLoaded is called here to
            // create the zones and set their deadlines.
            m->OnLoaded();
        }
    }
    return *m;
}

void OnlineRewardManager::SetInstance(std::shared_ptr<OnlineRewardManager> manager) {
    if (!manager) manager = std::make_shared<OnlineRewardManager>();
    manager->OnLoaded();
    instance() = std::move(manager);
}

void OnlineRewardManager::describe(engine::Fields& f) {
    f("zones", zones);
}

void OnlineRewardManager::OnLoaded() {
    if (zones.empty()) zones.resize(NUMBER_OF_ONLINEZONE);
    // Both bounds matter: data with fewer zones keeps its shorter list, and zones past the fourth
    // keep their own deadlines.
    for (size_t i = 0; i < zones.size() && i < NUMBER_OF_ONLINEZONE; ++i)
        zones[i].deadline = kDeadlines[i];
}

int OnlineRewardManager::SecondsLeft(int zone, int onlineTime) const {
    if (zone < 0 || static_cast<size_t>(zone) >= zones.size()) return 0;
    // For zone 1 (600 seconds), 450 seconds played leave 150, and 700 leave 0. An index outside
    // the list also answers 0, so 0 alone does not prove that the zone exists.
    return std::max(0, zones[static_cast<size_t>(zone)].deadline - onlineTime);
}

bool OnlineRewardManager::PayZone(int zone) {
    PlayerInfo& p = PlayerInfo::Instance();
    // The index is tested before the profile is asked about it. Play time is not examined here;
    // that is SecondsLeft's part.
    if (zone < 0 || static_cast<size_t>(zone) >= zones.size() || p.GetOnlineZonePayedOut(zone)) return false;
    for (const OnlineReward& r : zones[static_cast<size_t>(zone)].rewards) {
        switch (r.rewardType) {
        case OnlineRewardType::Coins:
            p.SetAmountOfCoins(add(p.amountOfCoins(), r.number));
            TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, r.number, -1);
            break;
        case OnlineRewardType::Keys:
            p.SetAmountOfKeys(add(p.amountOfKeys(), r.number));
            break;
        case OnlineRewardType::HeadSprint:
            p.IncreaseUpgradeAmount(PropType::headstart2000, r.number);
            break;
        case OnlineRewardType::ScoreBooster:
            p.IncreaseUpgradeAmount(PropType::scorebooster, r.number);
            break;
        case OnlineRewardType::Notset:
            break;
        }
    }
    // Marked once for the whole bundle, after all its rewards; a zone with no rewards is marked
    // and answers true too.
    p.SetOnlineZonePayedOut(zone, true);
    return true;
}

std::string OnlineRewardManager::FormatSeconds(int seconds) {
    seconds = std::max(0, seconds);
    char buf[32];
    // Exactly 3600 seconds still prints as "60:00"; 3661 prints as "01:01:01", and a negative
    // count as "00:00".
    if (seconds > 3600)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}
