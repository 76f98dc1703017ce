/*
 * Gathers the direct children, draws one index among them and lets Choose keep that child.
 */
#include "foundation/RandomizerOne.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RandomizerOne);

void RandomizerOne::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    Candidates candidates;
    for (engine::Transform* child : transform()->children())
        candidates.list.push_back(child->gameObject());
    const int k = engine::Random::Range(0, static_cast<int>(candidates.list.size()));
    // Without children Choose has nothing to loop over, so k is never used.
    Choose(candidates.list, k, objects);
}
