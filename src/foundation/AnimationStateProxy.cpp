/*
 * Ties a named state to its adapter: play queries and speed changes go there when one is set, and
 * the clip starts as a new one of that name.
 */
#include "foundation/AnimationStateProxy.h"

#include "foundation/AnimatorAdapter.h"

namespace Framework::AnimationProxy {

AnimationStateProxy::AnimationStateProxy(AnimatorAdapter* adapter, std::string stateName)
    : m_Adapter(adapter), name(std::move(stateName)), clip(std::make_shared<engine::AnimationClip>(name)) {}

bool AnimationStateProxy::enabled() const {
    return m_enabled || (m_Adapter && m_Adapter->IsPlaying(name));
}

void AnimationStateProxy::SetSpeed(float value) {
    if (m_Adapter) m_Adapter->SetSpeed(name, value);
}

} // namespace Framework::AnimationProxy
