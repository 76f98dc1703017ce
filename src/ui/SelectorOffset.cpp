#include "ui/SelectorOffset.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(SelectorOffset);

void SelectorOffset::RandomOffsets::describe(engine::Fields& f) {
    f("left", left)("mid", mid)("right", right);
}

void SelectorOffset::describe(engine::Fields& f) {
    f("randomOffsets", randomOffsets);
}

void SelectorOffset::ChooseRandomOffset() {
    std::vector<float> offsets;
    if (randomOffsets.left) offsets.push_back(-20);
    if (randomOffsets.mid) offsets.push_back(0);
    if (randomOffsets.right) offsets.push_back(20);
    if (offsets.empty()) return;
    const int k = engine::Random::Range(0, static_cast<int>(offsets.size()));
    engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({offsets[static_cast<size_t>(k)], p.y, p.z});
}
