/*
 * Draws one index over the Targets list and lets Choose keep that entry.
 */
#include "foundation/RandomizerTarget.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RandomizerTarget);

void RandomizerTarget::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    Candidates candidates;
    // Empty references stay in the list, so drawing one keeps nothing while the other targets go
    // off.
    for (const auto& t : Targets)
        candidates.list.push_back(t.get());
    const int k = engine::Random::Range(0, static_cast<int>(candidates.list.size()));
    Choose(candidates.list, k, objects);
}

void RandomizerTarget::describe(engine::Fields& f) {
    f("Targets", Targets);
}
