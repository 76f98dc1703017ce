/*
 * Enters an enabled listener in the AudioSystem and takes it out when disabled or destroyed;
 * without an AudioSystem it does nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Registry.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::OnEnable() {
    if (auto* s = AudioSystem::instance()) s->RegisterListener(this);
}

void AudioListener::OnDisable() {
    if (auto* s = AudioSystem::instance()) s->UnregisterListener(this);
}

AudioListener::~AudioListener() {
    if (auto* s = AudioSystem::instance()) s->UnregisterListener(this);
}

} // namespace engine
