#pragma once
// The daily sign-in cycle: one award per day of the streak, in order.

#include "progression/ChestsData.h"

#include <string>
#include <vector>

// One day of the sign-in cycle.
class DailyLandingAward {
public:
    enum class DailyLandingRewardType { Coins = 0, Chest = 1, Keys = 2 };

    DailyLandingAward() = default;
    DailyLandingAward(const DailyLandingAward&) = default;
    DailyLandingAward& operator=(const DailyLandingAward&) = default;

    DailyLandingRewardType type = DailyLandingRewardType::Coins;
    int Amount = 1;
    ChestType chestType = ChestType::Normal;

    // {"type": name, "Amount": n, "chestType": name}; a name outside its enumeration logs the day's text
    // followed by "Parse Error." and keeps the default.
    DailyLandingAward& Parse(const std::string& json);
    std::string ToJson() const;
};

ENGINE_ENUM_NAMES(DailyLandingAward::DailyLandingRewardType,
                  {DailyLandingAward::DailyLandingRewardType::Coins, "Coins"},
                  {DailyLandingAward::DailyLandingRewardType::Chest, "Chest"},
                  {DailyLandingAward::DailyLandingRewardType::Keys, "Keys"})

// Static table of the sign-in cycle.
class DailyLandingAwards {
public:
    static constexpr const char* path = "Text/dailyLanding";
    static std::vector<DailyLandingAward> awards;

    // Replaces the cycle with "Text/dailyLanding" (a list of award texts); false when the table is missing, empty
    // or not a list.
    static bool LoadFile();
    static bool ParseText(const std::string& text);
    static std::string ToText();
    // Authoring only: writes "dailyLanding.txt" under dir.
    static bool SaveFile(const std::string& dir);
    // The award of day dayId (from 1); null for 0 or less or past the cycle.
    static const DailyLandingAward* GetDailyLandingAwardByID(int dayId);
};
