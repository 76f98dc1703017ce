#include "foundation/RandomizerOne.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RandomizerOne);

void RandomizerOne::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : transform()->children())
        children.push_back(child->gameObject());
    const int k = engine::Random::Range(0, static_cast<int>(children.size()));
    Choose(children, k, objects);
}
