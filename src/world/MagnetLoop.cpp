/*
 * Builds its own audio source in Awake from the configured clip and volume, then starts it at a
 * new random pitch on each Play and halts it on Stop.
 */
#include "world/MagnetLoop.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/audio/AudioSource.h"

ENGINE_REGISTER_COMPONENT(MagnetLoop);

void MagnetLoop::describe(engine::Fields& f) {
    f("magnetLoop", magnetLoop)("magnetVolume", magnetVolume)("magnetMinPitch", magnetMinPitch);
    f("magnetMaxPitch", magnetMaxPitch);
}

void MagnetLoop::Awake() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    // Keeps the loop silent until Play is called.
    source->playOnAwake = false;
    source->SetClip(magnetLoop);
    source->volume = magnetVolume;
    source->loop = true;
    source->spatialBlend = 0.5f;
    magnetSource = source;
}

void MagnetLoop::Play() {
    // Without a source, as before Awake, both Play and Stop do nothing.
    if (!magnetSource) return;
    magnetSource->pitch = engine::Random::Range(magnetMinPitch, magnetMaxPitch);
    magnetSource->Play();
}

void MagnetLoop::Stop() {
    if (magnetSource && magnetSource->isPlaying()) magnetSource->Stop();
}
