#pragma once
// A menu-stage walker's animation channel: the actor's adapter, mirrored onto an optional clip-list component.

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace engine {
class Animation;
class AnimationClip;
} // namespace engine
namespace Framework::AnimationProxy {
class AnimationStateProxy;
class AnimatorAdapter;
} // namespace Framework::AnimationProxy

// While introModeActive is set, Play, CrossFade, CrossFadeQueued and SetSpeed do nothing.
class PointAnimationCtrl : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AnimationClip>;

    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> anim;
    engine::Ref<engine::Animation> follow;
    bool introModeActive = false;

    void describe(engine::Fields& f) override;

    // The clip's state on the adapter; null without an adapter or a clip.
    Framework::AnimationProxy::AnimationStateProxy* operator[](const Clip& clip);
    void AddClip(const Clip& clip);
    void RemoveClip(const Clip& clip);
    void Play(const Clip& clip);
    void CrossFade(const Clip& clip, float time);
    void CrossFadeQueued(const Clip& clip, float time);
    // Sets the whole actor's speed (the adapter has one speed).
    void SetSpeed(const Clip& clip, float speed);
    bool IsEnable(const Clip& clip);
    void Stop();
    // Poses the actor at a frame of the clip and freezes it there.
    void Sample(const Clip& clip, int frame);

private:
    bool followHas(const Clip& clip) const;
};
