#pragma once
// Forwards the trigger contacts of its object's volume to listeners.

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class Collider;
}

// Every OnEnter handler gets the collider that entered the volume, every OnExit handler the one that left.
class OnTriggerObject : public engine::Behaviour {
public:
    engine::Event<engine::Collider&> OnEnter;
    engine::Event<engine::Collider&> OnExit;

    void OnTriggerEnter(engine::Collider& other) override { OnEnter.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { OnExit.Raise(other); }
};
