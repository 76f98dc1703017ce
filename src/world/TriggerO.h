#pragma once
// A track object that reacts when the runner enters a trigger volume placed a fixed time ahead of it.

#include "engine/Event.h"
#include "engine/Object.h"
#include "world/BaseO.h"

#include <string>

namespace engine {
class Animation;
class Collider;
} // namespace engine
class OnTriggerObject;

// At activation the volume is moved interval seconds (at the current speed) ahead of the object.
class TriggerO : public BaseO {
public:
    engine::Ref<OnTriggerObject> onTrigger;
    engine::Ref<engine::Animation> anim;
    std::string idleClip;
    // Seconds before the runner reaches the object at which the volume is entered.
    float interval = 0;

    virtual void TriggerOnEnter(engine::Collider&) {}

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    // Colliders of the runner only.
    static bool IsRunner(const engine::Collider& c);

private:
    engine::Subscription enter_;
};
