#include "foundation/RandomizerOne.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RandomizerOne);

void RandomizerOne::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    candidates_.clear();
    for (engine::Transform* child : transform()->children())
        candidates_.push_back(child->gameObject());
    const int k = engine::Random::Range(0, static_cast<int>(candidates_.size()));
    Choose(candidates_, k, objects);
}
