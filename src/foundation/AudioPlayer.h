#pragma once
// Plays the game's short sounds and its music by name.

#include "engine/Component.h"
#include "engine/Event.h"

#include <string>

// Scene component (AudioPlayer::Instance). Here the named plays the run makes; the catalogues, sources and pools
// come with the audio player itself.
class AudioPlayer : public engine::Behaviour {
public:
    static AudioPlayer* Instance();

    std::string currentMusic;
    // Every named play, for listeners such as the sound log of the developer tools.
    engine::Event<const std::string&> OnSoundPlayed;
    engine::Event<const std::string&> OnMusicPlayed;

    void PlaySound(const std::string& name, bool restart = true);
    // Plays a sound and ducks the music around it.
    void PlaySound(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime);
    // Switches the music without fade.
    void PlayMusic(const std::string& name, bool restart);
    void PlayMusic(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime);
};
