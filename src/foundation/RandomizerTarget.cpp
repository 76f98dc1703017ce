#include "foundation/RandomizerTarget.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RandomizerTarget);

void RandomizerTarget::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    candidates_.clear();
    for (const auto& t : Targets)
        candidates_.push_back(t.get());
    const int k = engine::Random::Range(0, static_cast<int>(candidates_.size()));
    Choose(candidates_, k, objects);
}

void RandomizerTarget::describe(engine::Fields& f) {
    f("Targets", Targets);
}
