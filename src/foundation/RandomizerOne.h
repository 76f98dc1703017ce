#pragma once
// Keeps one of its object's direct children, chosen uniformly.

#include "foundation/Randomizer.h"

class RandomizerOne : public Randomizer {
public:
    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
};
