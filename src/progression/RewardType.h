/*
 * Numbers the kinds of reward and ties each one to a text name for the engine's enum conversions.
 */
#pragma once
// The reward kinds shared by the free-reward popup, the achievements and the daily cycle.

#include "engine/EnumNames.h"

enum class RewardType {
    notset = 0,
    coins = 1,
    keys = 2,
    viewcoins = 3,
    viewkeys = 4,
    dailycoins = 5,
    dailykeys = 6,
    doublecoins = 7,
    headstart2000 = 8,
    scorebooster = 9,
    leeSymbol = 10,
    turtlefokSymbol = 11,
    helmet = 12,
};

// The names are listed by hand, so a new kind needs its entry here as well as in the enum. They
// match the enumerators letter for letter, upper and lower case included.
ENGINE_ENUM_NAMES(RewardType, {RewardType::notset, "notset"}, {RewardType::coins, "coins"}, {RewardType::keys, "keys"},
                  {RewardType::viewcoins, "viewcoins"}, {RewardType::viewkeys, "viewkeys"},
                  {RewardType::dailycoins, "dailycoins"}, {RewardType::dailykeys, "dailykeys"},
                  {RewardType::doublecoins, "doublecoins"}, {RewardType::headstart2000, "headstart2000"},
                  {RewardType::scorebooster, "scorebooster"}, {RewardType::leeSymbol, "leeSymbol"},
                  {RewardType::turtlefokSymbol, "turtlefokSymbol"}, {RewardType::helmet, "helmet"})
