#include "foundation/AudioRecycleItem.h"

#include "engine/GameObject.h"

void AudioRecycleItem::Release() {
    if (engine::AudioSource* s = audio.get()) s->Stop();
    isUsing = false;
}

void AudioRecycleItem::Retain() {
    isUsing = true;
    engine::AudioSource* s = audio.get();
    if (!s) return;
    // A copy made while its template was switched off must still sound when lent.
    if (!s->gameObject()->activeSelf()) s->gameObject()->SetActive(true);
    s->SetTime(0);
    s->Play();
}
