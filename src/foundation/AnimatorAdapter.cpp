#include "foundation/AnimatorAdapter.h"

#include "engine/Registry.h"

using Framework::AnimationProxy::AnimatorAdapter;

ENGINE_REGISTER_COMPONENT_AS(AnimatorAdapter, "AnimatorAdapter");

void AnimatorAdapter::Play(std::string_view name, float) {
    m_LastRequestedState = std::string(name);
}

void AnimatorAdapter::CrossFade(std::string_view name, float) {
    m_LastRequestedState = std::string(name);
}

bool AnimatorAdapter::IsPlaying(std::string_view name) const {
    return !name.empty() && m_LastRequestedState == name;
}
