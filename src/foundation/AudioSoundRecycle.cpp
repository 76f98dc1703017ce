/*
 * Fills a sound's pool with copies of its template object and pauses or stops them together, each
 * copy being wrapped in an item that holds its audio source.
 */
#include "foundation/AudioSoundRecycle.h"

#include "engine/Assets.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AudioSoundRecycle);

std::unique_ptr<AudioRecycleItem> AudioSoundRecycle::NewRecycleItem(engine::GameObject* newGo) {
    auto* source = newGo ? newGo->GetComponent<engine::AudioSource>() : nullptr;
    auto item = std::make_unique<AudioRecycleItem>(source);
    item->isUsing = false;
    return item;
}

void AudioSoundRecycle::WarmUp() {
    engine::GameObject* templateGo = origGo.get();
    if (!templateGo) return;
    // Items already present count towards max, so a repeated call adds just the missing copies:
    // with max 20 and 5 present it makes 15.
    while (static_cast<int>(recycleItems.size()) < max) {
        engine::GameObject* copy = engine::Instantiate(templateGo, transform());
        if (!copy) {
            engine::Log::Error("AudioSoundRecycle.WarmUp: the sound could not be copied", gameObject());
            return;
        }
        recycleItems.push_back(NewRecycleItem(copy));
    }
}

void AudioSoundRecycle::Pause() {
    for (auto& item : recycleItems)
        if (auto* s = item->audio.get()) s->Pause();
}

// isUsing stays as it was, so a lent copy still counts as lent until its Release.
void AudioSoundRecycle::Stop() {
    for (auto& item : recycleItems)
        if (auto* s = item->audio.get()) s->Stop();
}
