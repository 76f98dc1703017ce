#pragma once
// A city the run can take place in: its position in the city sequence and the mission set that unlocks it.

#include "engine/Assets.h"

// Designer data of one city.
class City : public engine::DataAsset {
public:
    // Position in the city sequence; 0 is where every run starts.
    int order = 0;
    // The set at which the city unlocks; negative keeps it out of the unlock sequence.
    int lockedTaskSet = 0;

    void describe(engine::Fields& f) override;
};
