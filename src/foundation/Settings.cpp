/*
 * Caches three switches in static fields in front of the preference store. Each getter and setter
 * loads the cache first, and setters then update the field, save it and, for sound and music, tell
 * the audio player.
 */
#include "foundation/Settings.h"

#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "foundation/ApplicationRun.h"
#include "foundation/AudioPlayer.h"

ENGINE_REGISTER_COMPONENT(Settings);

namespace {
// Registered during static initialisation; the comma expression only gives the constant a value.
// Forget clears just the loaded flag, so the next access reads the store again.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { Settings::Forget(); }), true);
} // namespace

void Settings::LoadOptionsIfNeeded() {
    if (_optionsLoaded) return;
    _optionSound = engine::Preferences::GetInt(OPTION_SOUND_KEY, OPTION_SOUND_DEFAULT) != 0;
    _optionMusic = engine::Preferences::GetInt(OPTION_MUSIC_KEY, OPTION_MUSIC_DEFAULT) != 0;
    _optionVibration = engine::Preferences::GetInt(OPTION_VIBRATION_KEY, OPTION_VIBRATION_DEFAULT) != 0;
    // Set before the player is called, so that a volume update reading a switch back returns at
    // once instead of loading again.
    _optionsLoaded = true;
    if (AudioPlayer* player = AudioPlayer::Instance()) {
        player->UpdateSoundVolume();
        player->UpdateMusicVolume();
    }
}

void Settings::store(const std::string& key, bool on) {
    engine::Preferences::SetInt(key, on ? 1 : 0);
    // Saved on every change, not gathered up for later.
    engine::Preferences::Save();
}

bool Settings::optionSound() {
    LoadOptionsIfNeeded();
    return _optionSound;
}

void Settings::SetOptionSound(bool on) {
    LoadOptionsIfNeeded();
    _optionSound = on;
    store(OPTION_SOUND_KEY, on);
    if (AudioPlayer* player = AudioPlayer::Instance()) player->UpdateSoundVolume();
}

bool Settings::optionMusic() {
    LoadOptionsIfNeeded();
    return _optionMusic;
}

void Settings::SetOptionMusic(bool on) {
    LoadOptionsIfNeeded();
    _optionMusic = on;
    store(OPTION_MUSIC_KEY, on);
    if (AudioPlayer* player = AudioPlayer::Instance()) player->UpdateMusicVolume();
}

bool Settings::optionVibration() {
    LoadOptionsIfNeeded();
    return _optionVibration;
}

void Settings::SetOptionVibration(bool on) {
    LoadOptionsIfNeeded();
    _optionVibration = on;
    store(OPTION_VIBRATION_KEY, on);
}
