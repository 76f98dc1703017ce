#include "world/Wall.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/physics/BoxCollider.h"

ENGINE_REGISTER_COMPONENT(Wall);

void Wall::describe(engine::Fields& f) {
    f("trackIndex", trackIndex)("swipeDir", swipeDir)("bCollider", bCollider)("height", height);
}

void Wall::OnActivate() {
    if (bCollider) {
        bounds_ = bCollider->bounds();
        hasBounds_ = true;
    }
}

engine::Bounds Wall::Bounds() const {
    if (hasBounds_) return bounds_;
    return bCollider ? bCollider->bounds() : engine::Bounds{};
}
