#pragma once
// Keeps one of a designer-set list of objects, chosen uniformly.

#include "engine/Object.h"
#include "foundation/Randomizer.h"

class RandomizerTarget : public Randomizer {
public:
    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void describe(engine::Fields& f) override;

    std::vector<engine::Ref<engine::GameObject>> Targets;
};
