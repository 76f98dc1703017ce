#pragma once
// A condition on the score multiplier; never met in this game.

#include "world/ICondition.h"

// A data asset that answers false.
class ScoreMultiplier : public ICondition {
public:
    int target = 0;

    void describe(engine::Fields& f) override;
    bool IfMeet() override { return false; }
};
