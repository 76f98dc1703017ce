/*
 * Plays the looping roar and lowers the in-run music for as long as it lasts. Awake builds the
 * audio source, with a synthesised clip if the scene gave none. Play and Stop then work as a pair
 * around musicLowered_, which records whether the music level is currently halved, and each hands
 * the actual fading to the music loop's own fader routine.
 */
#include "world/FlybackLoop.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "foundation/IngameLoop.h"
#include "foundation/SoundManager.h"

ENGINE_REGISTER_COMPONENT(FlybackLoop);

namespace {
// A seamless jet roar: filtered noise over a low saw rumble.
constexpr const char* kRecipe = R"({
  "name": "flypack_loop", "channels": 1, "loop": true, "length": 2.0, "peak": 0.5,
  "layers": [
    {"wave": "noise", "duration": 2.5, "envelope": [0.001, 0, 1, 0.001], "lowpass": 900, "highpass": 120},
    {"wave": "saw", "freq": 70, "duration": 2.5, "gain": 0.25, "envelope": [0.001, 0, 1, 0.001], "lowpass": 400}
  ]
})";

std::shared_ptr<engine::AudioClip> DefaultClip() {
    // The recipe is registered only while the library lacks the name, so further instances share
    // one entry.
    if (!engine::AudioClipLibrary::Contains(FlybackLoop::DefaultClipName))
        if (auto recipe = engine::SynthRecipe::FromText(kRecipe, "FlybackLoop"))
            engine::AudioClipLibrary::RegisterRecipe(*recipe);
    return engine::AudioClipLibrary::Find(FlybackLoop::DefaultClipName);
}
} // namespace

void FlybackLoop::describe(engine::Fields& f) {
    f("flypackLoop", flypackLoop)("flypackVolume", flypackVolume)("pauseTime", pauseTime)("fadeUpTime", fadeUpTime);
}

void FlybackLoop::Awake() {
    if (!flypackLoop) flypackLoop = DefaultClip();
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    // The source stays silent until Play is called.
    source->playOnAwake = false;
    source->SetClip(flypackLoop);
    source->volume = flypackVolume;
    source->loop = true;
    source->spatialBlend = 0;
    flypackSource = source;
}

// The sound manager's own loop comes first; the scene search is the fallback when there is no
// manager or it holds no loop. The result can be null, which both callers handle.
IngameLoop* FlybackLoop::Music() const {
    if (SoundManager* sounds = SoundManager::Instance())
        if (sounds->ingame) return sounds->ingame.get();
    return engine::FindObjectOfType<IngameLoop>(true);
}

void FlybackLoop::Play() {
    if (flypackSource) flypackSource->Play();
    IngameLoop* music = Music();
    if (!music) return;
    // Repeated plays halve the level only once: 0.8 becomes 0.4, a second Play leaves 0.4, and
    // Stop restores 0.8.
    if (!musicLowered_) {
        music->ingameMusicVolume *= 0.5f;
        musicLowered_ = true;
    }
    StartRoutine(music->MusicFader(fadeUpTime, pauseTime));
}

void FlybackLoop::Stop() {
    // The roar is stopped before the music is looked up, so it ends even when no music loop
    // exists. In that case musicLowered_ stays set, and a later Play does not halve the level
    // again.
    if (flypackSource && flypackSource->isPlaying()) flypackSource->Stop();
    IngameLoop* music = Music();
    // Only a level that Play halved is doubled back, so stray stops leave the music alone.
    if (!music || !musicLowered_) return;
    music->ingameMusicVolume *= 2.0f;
    musicLowered_ = false;
    StartRoutine(music->MusicFader(fadeUpTime));
}
