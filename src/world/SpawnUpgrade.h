#pragma once
// A power-up spawn point on a track piece: one ready object per kind of power-up, of which at most one is shown.

#include "engine/Object.h"
#include "foundation/Randomizer.h"

namespace engine {
class GameObject;
}

// The run-wide SpawnUpgradeManager decides which object (if any) is shown when the piece is laid.
class SpawnUpgrade : public Randomizer {
public:
    engine::Ref<engine::GameObject> doubleScoreMultiplier;
    engine::Ref<engine::GameObject> flypackPickup;
    engine::Ref<engine::GameObject> superShoes;
    engine::Ref<engine::GameObject> magnetBooster;
    engine::Ref<engine::GameObject> gem;

    // Appends the chosen object to objects (the population pass switches it on) and switches the others off.
    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void describe(engine::Fields& f) override;
};
