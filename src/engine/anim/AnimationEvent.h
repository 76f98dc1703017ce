#pragma once
// Clip events: a named call at a time of a clip, and the interface of the components that receive them.

#include "engine/anim/AnimatorStateInfo.h"

#include <string>

namespace engine {

class Animation;
class AnimationState;
class Animator;
class Fields;

// An event of a clip. The authored part is time, functionName and the parameters; the rest is filled in
// when the event is delivered and is valid for the duration of that call only.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    // Set on delivery by the clip-list component.
    Animation* animation = nullptr;
    AnimationState* animationState = nullptr;
    // Set on delivery by an Animator.
    Animator* animator = nullptr;
    int layer = 0;
    AnimatorStateInfo animatorStateInfo;

    bool isFiredByLegacy() const { return animation != nullptr; }
    bool isFiredByAnimator() const { return animator != nullptr; }

    void describe(Fields& f);
};

// Implemented by components that want the events of the clips played on their object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

} // namespace engine
