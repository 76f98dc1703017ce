#pragma once
// The upgrade table: per power-up its prices per tier, durations, speeds, spawn settings and display texts.

#include "foundation/LanguageKey.h"
#include "progression/PropType.h"

#include <map>
#include <string>
#include <vector>

// One entry of the upgrade table.
class Upgrade {
public:
    LanguageKey name = LanguageKey::NULL_;
    LanguageKey nameTwoLines = LanguageKey::NULL_;
    LanguageKey description = LanguageKey::NULL_;
    LanguageKey mysteryBoxDescription = LanguageKey::NULL_;
    // 0 for a consumable: every purchase costs the tier-0 price.
    int numberOfTiers = 0;
    // Seconds per tier.
    std::vector<float> durations;
    float speed = 0;
    float landSpeed = 0;
    int spawnProbability = 0;
    int minimumMeters = 0;
    int coinmagnetRange = 0;
    // Base price in coins per tier index.
    std::vector<int> pricesRaw;
    // Coins added per storyline mission set reached.
    int levelPriceMultiplyer = 0;
    std::string iconName;
    int weight = 0;

    // -1 when the tier has no price; else the base price plus the mission-progress surcharge.
    int getPrice(int tier) const;
    // The two-line name where its text is not empty, else the name.
    LanguageKey GetName() const;
};

// Static upgrade table, replaced whole by each load.
class Upgrades {
public:
    static std::map<PropType, Upgrade> upgrades;

    // Replaces the table with "Text/Upgrades" (PropType name -> upgrade text); a missing or unreadable table
    // (an unknown or repeated name) logs an error and leaves the table as it was.
    static void LoadFile();
    static std::map<PropType, Upgrade> ParseText(const std::string& text);
    static std::string ToText(const std::map<PropType, Upgrade>& table);
    // Authoring only: writes "Upgrades.txt" under dir.
    static bool Save(const std::string& dir);

    // The tier index the next purchase of type buys: 0 for a consumable, else the current tier + 1.
    static int GetNextTier(PropType type);
    // The price of the next purchase of type, the one the screens show and the purchase charges; -1 for a
    // type without an entry or a tier past its prices.
    static int GetNextPrice(PropType type);
};
