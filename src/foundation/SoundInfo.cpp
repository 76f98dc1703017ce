/*
 * Runs one reusable voice of the sound manager. The clip overload of Play renames the entry and
 * hands over to the other, a routine that marks it busy, plays, waits and frees it. The manager
 * picks entries by the available flag, so both ends of the routine set it back to true.
 */
#include "foundation/SoundInfo.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "foundation/SoundManager.h"

SoundInfo::SoundInfo(SoundManager* manager) : _manager(manager) {
    engine::GameObject* go = engine::GameObject::Create(_name, manager ? manager->transform() : nullptr);
    gameObject = go;
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    audioSource = s;
}

engine::Routine SoundInfo::Play(std::shared_ptr<engine::AudioClip> audioClip, engine::AudioRolloffMode rolloff,
                                float minVolume, float maxVolume, float minPitch, float maxPitch,
                                engine::Vector3 position) {
    if (audioClip) {
        _name = audioClip->name();
        if (gameObject) gameObject->SetName(_name);
        if (audioSource) audioSource->SetClip(audioClip);
    }
    return Play(rolloff, minVolume, maxVolume, minPitch, maxPitch, position);
}

engine::Routine SoundInfo::Play(engine::AudioRolloffMode rolloff, float minVolume, float maxVolume, float minPitch,
                                float maxPitch, engine::Vector3 position) {
    // The entry may leave the list while it plays; keep it alive until the routine ends.
    std::shared_ptr<SoundInfo> self = shared_from_this();
    available = false;
    engine::AudioSource* s = audioSource.get();
    if (!s) {
        available = true;
        co_return;
    }
    if (gameObject) gameObject->transform()->SetPosition(position);
    s->rolloffMode = rolloff;
    s->volume = engine::Random::Range(minVolume, maxVolume);
    s->pitch = engine::Random::Range(minPitch, maxPitch);
    s->SetTime(0);
    s->Play();
    // A 2 s clip waits 2.1 s; without a clip the entry is busy for 0.1 s.
    const float wait = (s->clip() ? s->clip()->length() : 0.0f) + 0.1f;
    co_await engine::WaitForSeconds(wait);
    if (engine::AudioSource* src = self->audioSource.get()) src->Stop();
    // DestroySelf drops the list's share of the entry; self keeps it valid for the write to
    // available below.
    if (self->destroyAfterPlay) self->DestroySelf();
    self->available = true;
}

void SoundInfo::DestroySelf() {
    // The list may hold the last share, so without this one removeSound could free the entry
    // before gameObject is read.
    std::shared_ptr<SoundInfo> keep = shared_from_this();
    if (SoundManager* m = _manager.get()) m->removeSound(this);
    if (engine::GameObject* go = gameObject.get()) engine::Destroy(go);
}
