/*
 * Builds a sting's source and plays it while the in-run music dips; without a manager or in-run
 * loop the sting sounds alone.
 */
#include "foundation/SoundSting.h"

#include "engine/GameObject.h"
#include "foundation/IngameLoop.h"
#include "foundation/SoundManager.h"

engine::AudioSource* SoundSting::makeSource(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->SetClip(clip);
    s->volume = volume;
    s->playOnAwake = false;
    s->spatialBlend = 0.5f;
    return s;
}

void SoundSting::playWithDip(engine::AudioSource* source, float pauseTime, float fadeUpTime) {
    if (source) {
        // Rewinding makes a repeated call start the sting from its beginning.
        source->SetTime(0);
        source->Play();
    }
    SoundManager* manager = SoundManager::Instance();
    IngameLoop* loop = manager ? manager->ingame.get() : nullptr;
    // MusicFader takes the fade-up time first and the pause second, the reverse of this method's
    // order.
    if (loop) StartRoutine(loop->MusicFader(fadeUpTime, pauseTime));
}

void SoundSting::stopSource(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}
