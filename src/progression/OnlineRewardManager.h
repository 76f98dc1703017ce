#pragma once
// The play-time rewards of a UTC day: four zones, each a bundle of rewards unlocked after so many seconds of play.

#include "engine/Assets.h"
#include "engine/EnumNames.h"

#include <memory>
#include <string>
#include <vector>

enum class OnlineRewardType {
    Coins = 0,
    Keys = 1,
    HeadSprint = 2,
    ScoreBooster = 3,
    Notset = 4,
};
ENGINE_ENUM_NAMES(OnlineRewardType, {OnlineRewardType::Coins, "Coins"}, {OnlineRewardType::Keys, "Keys"},
                  {OnlineRewardType::HeadSprint, "HeadSprint"}, {OnlineRewardType::ScoreBooster, "ScoreBooster"},
                  {OnlineRewardType::Notset, "Notset"})

struct OnlineReward {
    OnlineRewardType rewardType = OnlineRewardType::Notset;
    int number = 0;
    std::string icon;

    void describe(engine::Fields& f);
};

struct OnlineZone {
    // Seconds of play needed today.
    int deadline = 0;
    std::vector<OnlineReward> rewards;

    void describe(engine::Fields& f);
};

// Designer data "Data/OnlineRewardManager", loaded on first use.
class OnlineRewardManager : public engine::DataAsset {
public:
    static constexpr int NUMBER_OF_ONLINEZONE = 4;

    static OnlineRewardManager& Instance();
    // Tests and tools: replaces the zones (null: four empty ones).
    static void SetInstance(std::shared_ptr<OnlineRewardManager> manager);

    void describe(engine::Fields& f) override;
    // The deadlines are fixed whatever the data says.
    void OnLoaded() override;

    const std::vector<OnlineZone>& Zones() const { return zones; }
    // Pays the zone's bundle and marks it claimed; a claimed zone, or one past the list, pays nothing.
    bool PayZone(int zone);
    // Seconds of play until the zone's deadline (0 once reached).
    int SecondsLeft(int zone, int onlineTime) const;

    // "{0:D2}:{1:D2}:{2:D2}" above an hour, else "{0:D2}:{1:D2}".
    static std::string FormatSeconds(int seconds);

    std::vector<OnlineZone> zones;
    // Zones reached and not yet claimed, counted by the menu's online button.
    int PayedOut = 0;
};
