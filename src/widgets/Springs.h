#pragma once
// Springs: a position, or a scroll panel, eased towards a target with a strength, then a finish callback.

#include "engine/Component.h"
#include "engine/Math.h"
#include "widgets/EventDelegate.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace widgets {

// The fraction of the remaining distance a spring of this strength covers in dt seconds.
float SpringLerp(float strength, float dt);

class SpringPosition : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Update() override;

    engine::Vector3 target;
    float strength = 10;
    bool worldSpace = false;
    bool ignoreTimeScale = true;
    std::function<void()> onFinished;
    std::vector<EventDelegate> onFinishedDelegates;

    static SpringPosition* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);
};

// Moves a clipped panel (and its clip offset the other way) so that its content slides under a fixed window.
class SpringPanel : public engine::Behaviour {
public:
    void Update() override;

    engine::Vector3 target; // the panel's local position
    float strength = 10;
    std::function<void()> onFinished;

    static SpringPanel* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);
};

} // namespace widgets
