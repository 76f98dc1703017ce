#pragma once
// A city the run can take place in: its sub-scenes, its position in the city sequence and the level that unlocks it.

#include "engine/Assets.h"
#include "engine/Math.h"
#include "foundation/LanguageKey.h"
#include "world/SubScene.h"

#include <string>
#include <vector>

// Designer data of one city, loaded by "City/" + the track's cityName.
class City : public engine::DataAsset {
public:
    // Text key of the city's display name.
    LanguageKey cityName = LanguageKey::NULL_;
    std::string sceneName;
    // The global shader vector "_Distort" while the city is current.
    engine::Vector4 distort;
    std::vector<SubScene> subScenes;
    // Designer values the game does not read.
    int minLength = 0;
    int minIntervalLength = 0;
    int maxIntervalLength = 0;
    // The runner's snow effect in this city (applied after a city traversal).
    bool allowSnow = false;
    // Position in the city sequence; 0 is where every run starts.
    int order = 0;
    // The player level at which the city unlocks; negative keeps it out of the unlock sequence.
    int lockedTaskSet = 0;
    std::string iconName;
    std::string texturePath;

    void describe(engine::Fields& f) override;
};
