#pragma once
// Shows what the movement power-ups look like on a runner that has no model of its own for them: the jetpack with
// its flames and the cloud layer in flight, the pogo stick under the spring and bound jumps, the streaks of the
// speed-up dash; and puts the speed stripes and the wall hint arrow before the main camera when the scene has none.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class SpeedStripes;

// One per run scene, anywhere; it finds the states, the runner and the camera before its first frame.
class MovementModeLooks : public engine::Behaviour {
public:
    // Height of the cloud layer below the flight height.
    float cloudDepth = 38;
    // How far ahead of the runner the cloud layer's middle lies.
    float cloudAhead = 250;

    engine::Ref<engine::GameObject> jetpackLook;
    engine::Ref<engine::GameObject> pogoLook;
    engine::Ref<engine::GameObject> dashLook;
    engine::Ref<engine::GameObject> cloudLayer;
    engine::Ref<SpeedStripes> stripes;
    engine::Ref<engine::GameObject> arrow;

    // The scene's looks, or a new object carrying them under parent.
    static MovementModeLooks* Ensure(engine::Transform* parent = nullptr);

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void HideAll();
    // The runner's model brings its own jetpack (the presentation shows it).
    bool ModelHasJetpack() const;

    std::vector<engine::Ref<engine::Transform>> flames_;
    engine::Subscriptions subscriptions_;
    bool built_ = false;
};
