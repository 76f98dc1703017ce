#pragma once
// A wall beside an outer lane that the runner can run along.

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/SwipeDir.h"
#include "world/BaseO.h"

namespace engine {
class BoxCollider;
}

// The runner remembers the last touched wall on each side; a swipe towards it starts wall walking.
class Wall : public BaseO {
public:
    int trackIndex = 0;
    // The side of the runner on which the wall stands.
    SwipeDir swipeDir = SwipeDir::Left;
    engine::Ref<engine::BoxCollider> bCollider;
    // Running height on the wall.
    float height = 0;

    engine::BoxCollider* Collider() const { return bCollider.get(); }
    float Height() const { return height; }
    // World bounds of the trigger volume, taken at activation (now, when not yet activated).
    engine::Bounds Bounds() const;
    // The runner's collider touched the wall.
    void OnTrigger() { ++touchCount; }
    int touchCount = 0;

    void describe(engine::Fields& f) override;
    void OnActivate() override;

private:
    engine::Bounds bounds_;
    bool hasBounds_ = false;
};
