#pragma once
// A collectible keepsake of a city and the condition that unlocks it.

#include "engine/Assets.h"
#include "world/ICondition.h"

#include <memory>
#include <string>

// A data asset; met exactly when its condition is.
class Keepsake : public engine::DataAsset {
public:
    std::string sakeName;
    std::string iconName;
    std::string city;
    std::string tip;
    std::shared_ptr<ICondition> condition;

    void describe(engine::Fields& f) override;
    // False without a condition.
    bool IfMeet() { return condition && condition->IfMeet(); }
};
