#pragma once
// A wall beside an outer lane that the runner can run along, with the hint (a slide-in text and an animated arrow)
// that it shows new players the first few times in each city.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SwipeDir.h"
#include "world/BaseO.h"

#include <string>

namespace engine {
class BoxCollider;
class GameObject;
} // namespace engine
class Character;
class Game;

// The runner remembers the last touched wall on each side; a swipe towards it starts wall walking.
class Wall : public BaseO {
public:
    // Child of the main camera that shows the hint arrow.
    static constexpr const char* ArrowName = "Arrow";

    // ---- designer fields ----
    // The lane beside the wall.
    int trackIndex = 0;
    bool displayText = false;
    // Text key of the hint.
    std::string text;
    bool displayMesh = false;
    // Roll angle of the arrow, degrees.
    float meshDir = 0;
    // Seconds of the arrow animation at normal game speed.
    float time = 1;
    // The hint is not armed when the runner is more than this far past the wall's position.
    float maxDistance = 100;
    // The side of the runner on which the wall stands (Left or Right).
    SwipeDir swipeDir = SwipeDir::Left;
    // The trigger volume.
    engine::Ref<engine::BoxCollider> bCollider;
    // Running height on the wall.
    float height = 0;

    // ---- state ----
    engine::Ref<engine::GameObject> _mesh;
    engine::Ref<Game> game;
    engine::Ref<Character> character;
    // Last measured runner z minus wall z.
    float distance = 0;
    // The hint is armed.
    bool willShowMesh = false;
    // The hint has been shown on this activation.
    bool hasShowMesh = false;
    // The city of the track this wall belongs to.
    std::string cityName;
    // Touches by the runner's collider.
    int touchCount = 0;

    engine::BoxCollider* Collider() const { return bCollider.get(); }
    float Height() const { return height; }
    // World bounds of the trigger volume, taken at activation (now, when not yet activated).
    engine::Bounds Bounds() const;
    // The hint arrow, found on first use.
    engine::GameObject* Mesh();

    // The runner's collider touched the wall.
    void OnTrigger();
    // The runner stands on the ground and is bound for the lane beside the wall.
    bool CanSwipe() const;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;

private:
    engine::Routine ShowArrow();
    void HideArrow();

    engine::Bounds bounds_;
    bool hasBounds_ = false;
};
