#pragma once
// The clip-name animation interface of every animated actor: play, cross-fade and ask what plays, by name.

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace Framework::AnimationProxy {

// Scene component beside the actor's animator. Here the part the run relies on: the state last asked for counts
// as playing from the moment it is asked.
class AnimatorAdapter : public engine::Behaviour {
public:
    void Play(std::string_view name, float normalizedTime = 0);
    // The fade length is a fraction of the state's length, not seconds.
    void CrossFade(std::string_view name, float fadeLength);
    bool IsPlaying(std::string_view name) const;
    const std::string& lastRequestedState() const { return m_LastRequestedState; }

private:
    std::string m_LastRequestedState;
};

} // namespace Framework::AnimationProxy
