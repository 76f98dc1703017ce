#pragma once
// A condition on the keepsakes of a city; never met in this game.

#include "world/ICondition.h"

#include <string>

// A data asset that answers false.
class AllKeepsakeCollected : public ICondition {
public:
    std::string city;

    void describe(engine::Fields& f) override;
    bool IfMeet() override { return false; }
};
