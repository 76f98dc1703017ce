#pragma once
// A crocodile whose body slides from its start to its anchor as the runner closes in, once the runner has
// passed its trigger.

#include "engine/Object.h"
#include "world/TriggerO.h"

#include <string>

class Character;

// Enabled by the trigger; after the transition clip its body keeps pace with the runner.
class TriggerOMoveOCrocodile : public TriggerO {
public:
    std::string transitionClip;
    std::string triggerClip;
    engine::Ref<engine::Transform> child;
    float delayTime = 0;
    float time = 0;
    float originLPosZForChild = 0;
    float rate = 0;
    engine::Ref<Character> character;
    bool moveFirstUpdate = false;

    void TriggerOnEnter(engine::Collider& collider) override;
    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;
};
