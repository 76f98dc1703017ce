#pragma once
// The in-run background music loop: plays from its creation on, louder and clear in a run, dull under the menus,
// and dips around the stings.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "foundation/SoundLoop.h"

#include <memory>

class IngameLoop : public engine::Behaviour, public SoundLoop {
public:
    // ---- designer fields ----
    std::shared_ptr<engine::AudioClip> bgclip;
    float menuMusicVolume = 0.3f;
    // The level in a run and the target of every fade-up (the jetpack halves it and doubles it back).
    float ingameMusicVolume = 0.3f;
    float fadeDownTime = 0.5f;

    // ---- state ----
    engine::Ref<engine::AudioSource> backgroundMusic;
    engine::Ref<engine::AudioLowPassFilter> lowPass;
    bool hasPlayedIntro = false;
    // A fade-down runs; clip changes wait for its end.
    bool infading = false;
    std::shared_ptr<engine::AudioClip> nextClip;
    float musicVolume = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;

    void Play() override;
    void Stop() override;
    void ChangeAudioClip(std::shared_ptr<engine::AudioClip> clip);
    void ResetAudioClip() { ChangeAudioClip(bgclip); }
    void setNextClip();
    // Dip around a sting: fade down, pauseTime of silence, switch to a waiting clip, fade up. Start it on the
    // caller's own object.
    engine::Routine MusicFader(float fadeupTime, float pauseTime);
    // Fade up to ingameMusicVolume.
    engine::Routine MusicFader(float fadeupTime);
    void UpdateBackgroundMusic();
    void SetGameSoundVolume() { UpdateMusicMute(); }
    void UpdateMusicMute();
};
