#pragma once
// Base of the track objects whose body moves relative to their fixed anchor as a function of the runner's distance
// (trains that come toward the runner, animals that run at it), so that their motion keeps pace with the run.

#include "engine/Math.h"
#include "engine/Object.h"
#include "world/BaseO.h"

#include <limits>
#include <vector>

namespace engine {
class BoxCollider;
class CharacterController;
class Collider;
class Transform;
} // namespace engine
class Game;

// Switched on by its piece; its one child is the moving body. Disabled (no per-frame step) while off.
class MovingO : public BaseO {
public:
    // The moving objects that are switched on.
    static std::vector<engine::Ref<MovingO>>& activeMovings();
    // The runner's character controller, taken when the first moving object is created.
    static inline engine::Ref<engine::CharacterController> characterController;
    // Objects whose collider begins less than this far ahead of the runner freeze when it dies.
    static inline float autoPilotActivationDistance = 200;
    // A body whose collider ends this far behind the runner is left where it is while it would only move further
    // back: nothing there reads it, and a moving collider costs the physics step every frame.
    static inline float leaveBehindDistance = 150;

    // Speed factor relative to the runner.
    float speed = 1;
    engine::Ref<Game> game;
    // Frozen: the per-frame step no longer moves the body.
    bool autoPilot = false;
    engine::Ref<engine::BoxCollider> Collider;
    engine::Ref<engine::Transform> child;
    engine::Ref<engine::Transform> curTrans;
    // Last local position given to the body.
    engine::Vector3 position;

    virtual float Distance() const { return distance_; }
    virtual float Speed() { return speed_; }
    virtual void Init() {}

    // Freezes every switched-on object whose collider begins less than 200 units ahead of the runner.
    static void ActivateAutoPilot();
    // The world z of the runner's character controller (0 without one).
    static float RunnerZ();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override { Step(); }
    void OnDestroy() override;

protected:
    // The per-frame step: the body sits Distance x Speed ahead of the anchor.
    virtual void Step();
    float ownZ() const;

private:
    // Whether the body is left behind where it stands (see leaveBehindDistance).
    bool LeftBehind(float runnerZ) const;
    // The body's one collider (none when its part holds several or none: such a body always moves).
    engine::Ref<engine::Collider> bodyCollider_;
    // The runner's z when the body was first found left behind where it stands (infinity while it moves).
    float leftBehindAt_ = std::numeric_limits<float>::infinity();
    float distance_ = 0;
    float speed_ = 1;
};
