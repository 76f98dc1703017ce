#include "foundation/AudioPlayer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(AudioPlayer);

AudioPlayer* AudioPlayer::Instance() {
    static engine::Ref<AudioPlayer> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<AudioPlayer>(true));
    return cached.get();
}

void AudioPlayer::PlaySound(const std::string& name, bool) {
    OnSoundPlayed.Raise(name);
}

void AudioPlayer::PlaySound(const std::string& name, float, float, float) {
    OnSoundPlayed.Raise(name);
}

void AudioPlayer::PlayMusic(const std::string& name, bool restart) {
    if (!restart && currentMusic == name) return;
    currentMusic = name;
    OnMusicPlayed.Raise(name);
}

void AudioPlayer::PlayMusic(const std::string& name, float, float, float) {
    PlayMusic(name, true);
}
