#pragma once
// The one component through which the game plays its short sounds and its music, by clip name.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AudioSoundRecycle;

// Every catalogue entry becomes a named source below the player ("Sound/<name>", "Music/<name>"). Sounds obey the
// sound switch (a sound asked for by name does not play while it is off), music the music switch (muted).
// Plays at a world position take a copy from a pool of up to 20 per sound so that a sound can overlap itself.
class AudioPlayer : public engine::Behaviour {
public:
    // One catalogue entry.
    struct AudioClipInfo {
        std::shared_ptr<engine::AudioClip> Clip;
        // The name callers use; empty means the clip's own name.
        std::string clipName;
        float minPitch = 0.8f, maxPitch = 1.1f;
        float minVolume = 0.5f, maxVolume = 0.7f;
        bool playOnAwake = false;
        bool loop = false;
        engine::AudioRolloffMode Rollof = engine::AudioRolloffMode::Linear;

        // clipName, or the clip's name when that is empty.
        std::string name() const;
        void describe(engine::Fields& f);
    };

    static AudioPlayer* Instance();

    // ---- designer fields ----
    std::vector<AudioClipInfo> musics;
    std::vector<AudioClipInfo> sounds;
    // Recipe catalogues (resource paths) whose every clip becomes an entry after the listed ones, with the
    // recipe's volume and pitch ranges and loop flag.
    std::string soundCatalogue;
    std::string musicCatalogue;

    // ---- state ----
    std::vector<engine::Ref<engine::AudioSource>> musicSrcs;
    std::vector<engine::Ref<engine::AudioSource>> soundSrcs;
    std::unordered_map<std::string, engine::Ref<engine::AudioSource>> m_SoundDict;
    std::vector<engine::Ref<AudioSoundRecycle>> audioSoundRecycles;
    std::unordered_map<std::string, engine::Ref<AudioSoundRecycle>> m_RecycleDict;
    engine::Ref<engine::AudioSource> currentMusicAudioSource;
    bool isFading = false;
    float currentMusicMaxVolume = 0;
    bool audioPlayPaused = false;
    float currentMusicAudioSourceTime = 0;
    // Name of the current music; empty while none is current.
    std::string currentMusic;

    // Every sound and music asked for by name (switch on or off), for listeners such as the developer tools.
    engine::Event<const std::string&> OnSoundPlayed;
    engine::Event<const std::string&> OnMusicPlayed;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // ---- sounds ----
    void PlaySound(const std::string& name, bool restart = true);
    // The same for a name written in the code (through a kept text: a long name would reach the heap each call).
    void PlaySound(const char* name, bool restart = true);
    void PlaySound(engine::AudioSource* audioSource, bool restart = true);
    void PlaySound(const std::string& name, float delay, bool restart);
    void PlaySoundDelay(engine::AudioSource* audioSource, float delay, bool restart);
    // Plays the sound and ducks the music around it: fade down, silence, fade up.
    void PlaySound(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime);
    void PlaySoundFade(engine::AudioSource* audioSource, float fadeDownTime, float pauseTime, float fadeupTime);
    // A pooled copy at a world position, with the source's pitch or the given one.
    void PlaySound(const std::string& name, engine::Vector3 position);
    void PlaySoundASR(engine::AudioSource* audioSource, engine::Vector3 position);
    void PlaySound(const std::string& name, float pitch, engine::Vector3 position);
    void PlaySoundASR(engine::AudioSource* audioSource, float pitch, engine::Vector3 position);
    void PlaySound(const std::string& name, float delay, float pitch, engine::Vector3 position);
    void PlaySoundASRDelay(engine::AudioSource* audioSource, float delay, float pitch, engine::Vector3 position);
    void StopSound(const std::string& name);
    void StopSound(engine::AudioSource* audioSource);
    // Stops the source once delay seconds of frame time have passed.
    void StopSoundDelay(engine::AudioSource* audioSource, float delay);
    void PauseSound(const std::string& name);
    void PauseSound(engine::AudioSource* audioSource);
    bool IsPlaying(const std::string& name);
    bool IsPlaying(engine::AudioSource* audioSource);
    // Sets the loop flag of the sound's source.
    virtual void Loop(const std::string& name);

    // The sound's source: by catalogue name, else the first source whose object bears the name; null for none.
    engine::AudioSource* GetAudioSource(const std::string& name);
    engine::AudioSource* GetAudioSource(const std::string& soundName,
                                        const std::vector<engine::Ref<engine::AudioSource>>& sources);

    // ---- pools ----
    AudioSoundRecycle* GetAudioSourceRecycle(const std::string& name);
    AudioSoundRecycle* AddAudioSourceRecycle(engine::AudioSource* audioSource);
    AudioSoundRecycle* AddAudioSourceRecycle(const std::string& name);
    AudioSoundRecycle* GetOrNewAudioSourceRecycle(const std::string& name);
    AudioSoundRecycle* GetOrNewAudioSourceRecycle(engine::AudioSource* audioSource);
    // Fills the sound's pool at once.
    void WarmUp(const std::string& name);

    // ---- music ----
    // Switches at once; the new music goes on at the level the old one had reached.
    void PlayMusic(const std::string& name, bool restart);
    void PlayMusic(engine::AudioSource* music, bool restart);
    // Fade down, silence, switch, silence, fade up.
    void PlayMusic(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime);
    void PlayMusicFade(engine::AudioSource* audioSource, float fadeDownTime, float pauseTime, float fadeupTime);
    // Stops the old music at once and fades the new one in.
    void PlayMusic(const std::string& name, float fadeupTime);
    void PlayMusicFade(engine::AudioSource* audioSource, float fadeupTime);
    engine::AudioSource* GetMusicSource(const std::string& name);

    // Re-read the switches of the settings.
    void UpdateSoundVolume();
    void UpdateMusicVolume();

    // 3x² - 2x³ of x clamped to [0, 1].
    static float Smooth(float x);

private:
    std::string nameScratch_;
    engine::AudioSource* Warmup(const AudioClipInfo& info, engine::Transform* parent);
    void appendCatalogue(const std::string& path, std::vector<AudioClipInfo>& into);
    engine::Transform* childOrNew(const char* name);

    engine::Routine StopTimer(engine::Ref<engine::AudioSource> source, float length);
    engine::Routine DelayedPlay(engine::Ref<engine::AudioSource> source, float delay, bool restart);
    engine::Routine Ducking(engine::Ref<engine::AudioSource> source, float fadeDownTime, float pauseTime,
                            float fadeupTime);
    engine::Routine Positional(engine::Ref<engine::AudioSource> source, float delay, bool ownPitch, float pitch,
                               engine::Vector3 position);
    engine::Routine MusicSwitch(engine::Ref<engine::AudioSource> source, float fadeDownTime, float pauseTime,
                                float fadeupTime);
    engine::Routine MusicFadeIn(engine::Ref<engine::AudioSource> source, float fadeupTime);
    // Starts from the beginning (also a paused source), with a stop timer unless it loops.
    void startWithTimer(engine::AudioSource* source);
};
