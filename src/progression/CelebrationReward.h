#pragma once
// A reward won but not yet celebrated and paid: character and board unlocks, chests, a new high score.

#include "engine/EnumNames.h"
#include "progression/PropType.h"
#include "world/Helmets.h"

#include <cstdint>
#include <string>
#include <string_view>

// Why a reward exists.
enum class CelebrationRewardOrigin {
    Notset = 0,
    Chest = 1,
    SuperChest = 2,
    CharacterUnlock = 3,
    HelmetUnlock = 4,
    NewHighScore = 5,
    ChestMini = 6,
};

ENGINE_ENUM_NAMES(CelebrationRewardOrigin, {CelebrationRewardOrigin::Notset, "Notset"},
                  {CelebrationRewardOrigin::Chest, "Chest"}, {CelebrationRewardOrigin::SuperChest, "SuperChest"},
                  {CelebrationRewardOrigin::CharacterUnlock, "CharacterUnlock"},
                  {CelebrationRewardOrigin::HelmetUnlock, "HelmetUnlock"},
                  {CelebrationRewardOrigin::NewHighScore, "NewHighScore"},
                  {CelebrationRewardOrigin::ChestMini, "ChestMini"})

// What the celebration popup reveals.
enum class CelebrationRewardType {
    _notset = 0,
    coins = 1,
    powerup = 2,
    symbol = 3,
    trophy = 4,
    medal = 5,
    keys = 6,
    specialHelm = 7,
    character = 8,
    highscore = 9,
    topRun = 10,
};

ENGINE_ENUM_NAMES(CelebrationRewardType, {CelebrationRewardType::_notset, "_notset"},
                  {CelebrationRewardType::coins, "coins"}, {CelebrationRewardType::powerup, "powerup"},
                  {CelebrationRewardType::symbol, "symbol"}, {CelebrationRewardType::trophy, "trophy"},
                  {CelebrationRewardType::medal, "medal"}, {CelebrationRewardType::keys, "keys"},
                  {CelebrationRewardType::specialHelm, "specialHelm"}, {CelebrationRewardType::character, "character"},
                  {CelebrationRewardType::highscore, "highscore"}, {CelebrationRewardType::topRun, "topRun"})

// One pending reward, saved in the profile in a comma-separated text form.
class CelebrationReward {
public:
    ::CelebrationRewardOrigin CelebrationRewardOrigin = ::CelebrationRewardOrigin::Notset;
    CelebrationRewardType rewardType = CelebrationRewardType::_notset;
    int amount = 0;
    std::string characterType = "WoodMan";
    int characterThemeIndex = 0;
    Helmets::HelmType helmType = Helmets::HelmType::normal;
    PropType powerupType = PropType::_notset;
    int64_t Uid = 0;
    int rank = 1;
    int score = 0;

    void ResetToDefaultValues();
    // Eleven values, each followed by a comma; enumerations by member name.
    std::string ToString() const;
    // The same appended to out (whose storage the caller keeps).
    void AppendTo(std::string& out) const;
    // Resets the record, then fills it from the text form; with fewer than eleven values the defaults stay.
    // Returns false when a value does not parse: the values before it are kept, and the caller decides what
    // becomes of the queue it was reading (the profile's loader empties it).
    bool PopulateFromString(std::string_view text);
    // The match used to remove a reward from the queue.
    bool Find(const CelebrationReward& other) const { return Uid == other.Uid; }
};
