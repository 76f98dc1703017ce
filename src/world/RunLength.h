#pragma once
// A condition on the length of a run; never met in this game.

#include "world/ICondition.h"

// A data asset that answers false.
class RunLength : public ICondition {
public:
    int target = 0;

    void describe(engine::Fields& f) override;
    bool IfMeet() override { return false; }
};
