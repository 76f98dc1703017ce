#pragma once
// The daily sign-in cycle: one award per day of the streak, in order.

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
};

// Static table of the sign-in cycle.
class DailyLandingAwards {
public:
    static std::vector<DailyLandingAward> awards;

    // Replaces the cycle with "Text/dailyLanding" (a list of award texts); false when the table is missing, empty
    // or not a list.
    static bool LoadFile();
};
