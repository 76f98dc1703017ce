/*
 * Collects its direct children once, then on each activation multiplies their local x by a random
 * sign.
 */
#include "world/Mirror.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(Mirror);

void Mirror::Awake() {
    children.clear();
    for (engine::Transform* c : transform()->children())
        children.emplace_back(c);
    BaseO::Awake();
}

void Mirror::OnActivate() {
    const int k = engine::Random::Range(0, 2);
    // Maps 0 to -1 and 1 to 1. The sign applies to the current x, so a second -1 brings a child
    // back from -5 to 5.
    const float sign = static_cast<float>(2 * k - 1);
    for (auto& c : children)
        if (c) {
            engine::Vector3 p = c->localPosition();
            c->SetLocalPosition({p.x * sign, p.y, p.z});
        }
}
