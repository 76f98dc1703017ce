#pragma once
// Plays named clips on the animation component of its object, for clip events and designer bindings.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/AnimationEvent.h"

#include <string>

namespace engine {
class Animation;
}

// Clip events "Play" (string parameter: the clip) and "Speed" (string: the clip, float: the speed) land here.
class CharacterAnimationControl : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    engine::Ref<engine::Animation> animationComponent;

    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    void Play(const std::string& name);
    void Speed(const std::string& name, float speed);
};
