#pragma once
// The clip-name animation interface of every animated actor, on top of the state-machine animator of its object:
// play, cross-fade and queue by name, ask what plays, look up a clip's state.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "foundation/AnimationStateProxy.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::AnimationProxy {

// All names are state names of layer 0. Fade lengths are fractions of the state's length, not seconds.
class AnimatorAdapter : public engine::Behaviour {
public:
    void Awake() override;

    // The proxy of that name, made and kept when missing (never none).
    AnimationStateProxy& operator[](const std::string& name);
    // The proxies in name order.
    std::vector<AnimationStateProxy*> GetEnumerator();

    void AddClip(std::shared_ptr<engine::AnimationClip> clip, const std::string& newName);
    std::shared_ptr<engine::AnimationClip> GetClip(const std::string& name);
    void RemoveClip(const std::shared_ptr<engine::AnimationClip>& clip);
    void RemoveClip(const std::string& name);

    bool HasAnimation(std::string_view name) const { return HasState(name); }
    bool HasState(std::string_view name) const;
    // The name when layer 0 has it (or there is no animator); else the clip playing on layer 0; else "idle".
    std::string_view GetActualPlayName(std::string_view name) const;
    // True for the state last asked for from the moment it is asked for; else what layer 0 plays or fades to.
    bool IsPlaying(std::string_view name) const;
    void Play(std::string_view name, float normalizedTime = 0);
    void CrossFade(std::string_view name, float fadeLength);
    // Cross-fades to the state at the end of the current cycle (fadeLength 0: plays it there).
    void CrossFadeQueued(std::string_view name, float fadeLength);
    void PlayQueued(std::string_view name) { CrossFadeQueued(name, 0); }
    // Ends a waiting queued transition and freezes the pose (speed 0).
    void Stop();
    // The speed of the whole animator (the name is not used).
    void SetSpeed(std::string_view stateName, float speed);
    // Applies a pose set by Play in the same frame.
    void Sample();

    const std::string& lastRequestedState() const { return m_LastRequestedState; }
    bool hasQueuedTransition() const { return m_QueueCoroutine.running(); }

    engine::Ref<engine::Animator> m_Animator;
    engine::RoutineHandle m_QueueCoroutine;
    std::map<std::string, std::unique_ptr<AnimationStateProxy>, std::less<>> m_States;
    std::string m_LastRequestedState;

private:
    engine::Routine QueuedTransition(std::string name, float fadeLength);
    // Kept for the clip queries, which run every frame of a queued transition.
    mutable std::vector<engine::AnimatorClipInfo> clipInfo_;
    bool infoKept_ = false; // a state info is kept for this player's queued transitions
    void endQueued();
};

} // namespace Framework::AnimationProxy
