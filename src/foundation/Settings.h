#pragma once
// The player's three switches (sound, music, vibration), kept in the preference store; the audio player follows them.

#include "engine/Component.h"

#include <string>

// Static switches, loaded once per run on first read (or when the component is created) and written through on
// every change. A missing switch reads as on.
class Settings : public engine::Behaviour {
public:
    static constexpr int OPTION_SOUND_DEFAULT = 1;
    static constexpr int OPTION_MUSIC_DEFAULT = 1;
    static constexpr int OPTION_VIBRATION_DEFAULT = 1;
    static inline const std::string OPTION_SOUND_KEY = "OPTION_SOUND";
    static inline const std::string OPTION_MUSIC_KEY = "OPTION_MUSIC";
    static inline const std::string OPTION_VIBRATION_KEY = "OPTION_VIBRATION";

    static bool optionSound();
    // Stores the switch and makes the audio player apply the sound volume.
    static void SetOptionSound(bool on);
    static bool optionMusic();
    static void SetOptionMusic(bool on);
    static bool optionVibration();
    static void SetOptionVibration(bool on);

    static void LoadOptionsIfNeeded();
    static bool optionsLoaded() { return _optionsLoaded; }
    // The next read loads the switches again (a new run of the application, or another preference store).
    static void Forget() { _optionsLoaded = false; }

    void Awake() override { LoadOptionsIfNeeded(); }

private:
    static void store(const std::string& key, bool on);

    static inline bool _optionsLoaded = false;
    static inline bool _optionSound = true;
    static inline bool _optionMusic = true;
    static inline bool _optionVibration = true;
};
