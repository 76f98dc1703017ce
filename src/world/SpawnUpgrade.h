#pragma once
// A power-up spawn point on a track piece: one ready object per kind of power-up, of which at most one is shown.

#include "engine/Object.h"
#include "foundation/Randomizer.h"

namespace engine {
class GameObject;
}

// Until the spawning manager decides, a spawn point shows none of its objects.
class SpawnUpgrade : public Randomizer {
public:
    engine::Ref<engine::GameObject> doubleScoreMultiplier;
    engine::Ref<engine::GameObject> flypackPickup;
    engine::Ref<engine::GameObject> superShoes;
    engine::Ref<engine::GameObject> magnetBooster;
    engine::Ref<engine::GameObject> gem;

    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void describe(engine::Fields& f) override;
};
