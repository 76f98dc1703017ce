/*
 * Draws one of the enabled lateral offsets at random and writes it to the object's local x,
 * leaving y and z alone.
 */
#include "ui/SelectorOffset.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SelectorOffset);

void SelectorOffset::RandomOffsets::describe(engine::Fields& f) {
    f("left", left)("mid", mid)("right", right);
}

void SelectorOffset::describe(engine::Fields& f) {
    f("randomOffsets", randomOffsets);
}

void SelectorOffset::ChooseRandomOffset() {
    float offsets[3];
    int count = 0;
    if (randomOffsets.left) offsets[count++] = -20;
    if (randomOffsets.mid) offsets[count++] = 0;
    if (randomOffsets.right) offsets[count++] = 20;
    if (count == 0) return;
    // Enabled offsets are packed at the front: with only left and right set, count is 2 and k
    // selects -20 or 20.
    const int k = engine::Random::Range(0, count);
    engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({offsets[static_cast<size_t>(k)], p.y, p.z});
}
