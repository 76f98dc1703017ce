#pragma once
// The rewards of a designer-set cycle offered after a game update: two are shown, the player's pick is paid.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"

#include <string>
#include <vector>

enum class UpdateRewardType {
    Coins = 0,
    Keys = 1,
    HeadSprint = 2,
    ScoreBooster = 3,
    Helmet = 4,
    Chest = 5,
    LeeToken = 6,
    TurtlefokToken = 7,
    Notset = 8,
};
ENGINE_ENUM_NAMES(UpdateRewardType, {UpdateRewardType::Coins, "Coins"}, {UpdateRewardType::Keys, "Keys"},
                  {UpdateRewardType::HeadSprint, "HeadSprint"}, {UpdateRewardType::ScoreBooster, "ScoreBooster"},
                  {UpdateRewardType::Helmet, "Helmet"}, {UpdateRewardType::Chest, "Chest"},
                  {UpdateRewardType::LeeToken, "LeeToken"}, {UpdateRewardType::TurtlefokToken, "TurtlefokToken"},
                  {UpdateRewardType::Notset, "Notset"})

struct UpdateReward {
    UpdateRewardType rewardType = UpdateRewardType::Notset;
    int number = 0;
    std::string description;
    std::string icon;
    // Of the amount in the reward's cell.
    engine::Color color = engine::Color::white();

    void describe(engine::Fields& f);
};

// Scene component found on first use.
class UpdateRewardManager : public engine::Behaviour {
public:
    static UpdateRewardManager* Instance();

    void describe(engine::Fields& f) override;

    // With n rewards and the profile's index i: one = reward i mod n, two = the one after it (wrapping);
    // returns two's index, -1 (both null) for an empty cycle.
    int GetUpdateRewardInfo(const UpdateReward*& one, const UpdateReward*& two) const;
    // Pays number x multiple of the reward (coins are reported as earned); nothing for none or a kind past
    // the tokens.
    static void GetReward(const UpdateReward* reward, int multiple);

    std::vector<UpdateReward> updateRewards;
};
