#pragma once
// The upgrade table: per power-up its prices per tier, durations, speeds and spawn settings.

#include "progression/PropType.h"

#include <map>
#include <vector>

// One entry of the upgrade table.
class Upgrade {
public:
    int numberOfTiers = 0;
    // Seconds per tier.
    std::vector<float> durations;
    float speed = 0;
    float landSpeed = 0;
    int spawnProbability = 0;
    int minimumMeters = 0;
    // Base price in coins per tier index.
    std::vector<int> pricesRaw;
    // Coins added per storyline mission set reached.
    int levelPriceMultiplyer = 0;

    // -1 when the tier has no price; else the base price plus the mission-progress surcharge.
    int getPrice(int tier) const;
};

// Static upgrade table, replaced whole by each load.
class Upgrades {
public:
    static std::map<PropType, Upgrade> upgrades;

    // Replaces the table with "Text/Upgrades" (PropType name -> upgrade text); a missing or unreadable table logs
    // an error and leaves the table as it was.
    static void LoadFile();
};
