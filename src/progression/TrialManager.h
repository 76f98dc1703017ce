#pragma once
// The trial schedule: which character or board the player may try and win, and the trial being played.

#include "world/Helmets.h"

#include <optional>
#include <string>
#include <vector>

enum class TrialType { Character = 0, Helmet = 1 };

// One trial offer: what it grants and the goals to reach.
class TrialInfo {
public:
    TrialType type = TrialType::Character;
    std::string characterType;
    // 0 for the character itself, else the outfit won.
    int characterThemeId = 0;
    Helmets::HelmType helmetType = Helmets::HelmType::normal;
    // Goals to reach.
    int aim = 0;
    // Amount per goal: coins for a board trial, seconds for a character trial.
    int taskAim = 0;
    // Clips the menu model plays for the offer.
    std::string idel;
    std::string alert;
};

// The single trial manager.
class TrialManager {
public:
    static constexpr int NUMBER_OF_TRIALS = 3;

    static TrialManager& Instance();

    // The trial order's slot for the profile's trial index; -1 when the index is outside the order.
    int CurrentTrialIndex() const;

    // The running or offered trial, none when there is none.
    std::optional<TrialInfo> currentTrialInfo;
    // Slots of the profile's trial progress list, in the order the trials are offered.
    std::vector<int> trialOrder{0, 1, 2};
};
