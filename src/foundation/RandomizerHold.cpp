/*
 * Picks a child by position along the track instead of by a fresh draw, so all holds in one band
 * share an index.
 */
#include "foundation/RandomizerHold.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(RandomizerHold);

void RandomizerHold::Initialize() {
    startIndex = engine::Random::Range(0, static_cast<int>(randomIndices.size()));
}

// With startIndex 5, z = 7500 falls in band 2, giving slot (2 + 10) % 21 = 12 and child index 3.
int RandomizerHold::IndexAt(float z) {
    const auto band = static_cast<long long>(std::floor(z / distance));
    const long long n = static_cast<long long>(randomIndices.size());
    // The track never goes below z = 0, but a stray object there must not index outside the table.
    const long long slot = ((band + 2LL * startIndex) % n + n) % n;
    return randomIndices[static_cast<size_t>(slot)];
}

void RandomizerHold::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    const int k = IndexAt(transform()->position().z);
    Candidates candidates;
    for (const auto& c : children)
        candidates.list.push_back(c.get());
    // The table holds values up to 5, so a shorter child list can end up with nothing kept.
    Choose(candidates.list, k, objects);
}

void RandomizerHold::describe(engine::Fields& f) {
    f("children", children);
}
