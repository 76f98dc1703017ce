/*
 * Plays the background music on one looping source and changes its level, clarity and clip. The
 * wanted level lives in musicVolume and reaches the source only through UpdateBackgroundMusic, so
 * each change is followed by that call. The faders are coroutines that do this frame by frame, and
 * ChangeAudioClip holds a new clip back while a fade-down is running.
 */
#include "foundation/IngameLoop.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/AudioPlayer.h"
#include "foundation/Settings.h"

ENGINE_REGISTER_COMPONENT(IngameLoop);

namespace {
float fadeStep(float seconds) {
    // The share of a fade covered by one frame: 0.1 seconds of a 0.5 second fade is 0.2. A time of
    // zero or less completes the fade in one step.
    return seconds > 0 ? engine::Time::deltaTime() / seconds : 1.0f;
}
} // namespace

void IngameLoop::describe(engine::Fields& f) {
    f("bgclip", bgclip)("menuMusicVolume", menuMusicVolume)("ingameMusicVolume", ingameMusicVolume);
    f("fadeDownTime", fadeDownTime);
}

void IngameLoop::Awake() {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    auto* filter = gameObject()->AddComponent<engine::AudioLowPassFilter>();
    backgroundMusic = s;
    lowPass = filter;
    s->SetClip(bgclip);
    musicVolume = ingameMusicVolume;
    // Level and mute setting are applied before playback starts, so a player with music off hears
    // nothing at the start.
    UpdateBackgroundMusic();
    s->loop = true;
    s->playOnAwake = true;
    s->spatialBlend = 0;
    s->bypassEffects = true;
    if (bgclip) s->Play();
    infading = false;
}

void IngameLoop::UpdateBackgroundMusic() {
    if (engine::AudioSource* s = backgroundMusic.get()) {
        s->volume = musicVolume;
        s->mute = !Settings::optionMusic();
    }
}

void IngameLoop::UpdateMusicMute() {
    if (engine::AudioSource* s = backgroundMusic.get()) s->mute = !Settings::optionMusic();
}

void IngameLoop::Play() {
    engine::AudioSource* s = backgroundMusic.get();
    // The first run carries on with the music already playing since Awake; later runs rewind it.
    if (hasPlayedIntro) {
        if (s) s->SetTimeSamples(0);
    } else {
        hasPlayedIntro = true;
    }
    if (s) s->bypassEffects = true;
    musicVolume = ingameMusicVolume;
    UpdateBackgroundMusic();
    ChangeAudioClip(bgclip);
}

void IngameLoop::Stop() {
    // Before the first run the music stays clear and at its level.
    if (!hasPlayedIntro) return;
    // Heard through the low-pass filter under the menus.
    if (engine::AudioSource* s = backgroundMusic.get()) s->bypassEffects = false;
    musicVolume = menuMusicVolume;
    UpdateBackgroundMusic();
}

void IngameLoop::ChangeAudioClip(std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource* s = backgroundMusic.get();
    if (!s || s->clip() == clip) return;
    // Only the latest request is kept; MusicFader switches to it once the sound is down.
    if (infading) {
        nextClip = std::move(clip);
        return;
    }
    nextClip.reset();
    s->SetClip(std::move(clip));
    s->Play();
}

void IngameLoop::setNextClip() {
    engine::AudioSource* s = backgroundMusic.get();
    if (!s || !nextClip || nextClip == s->clip()) return;
    s->SetClip(nextClip);
    s->Play();
    nextClip.reset();
}

engine::Routine IngameLoop::MusicFader(float fadeupTime, float pauseTime) {
    // Runs on the caller's object: the loop may go first.
    engine::Ref<IngameLoop> self(this);
    const float s = musicVolume;
    float f = 0;
    infading = true;
    while (f < 1) {
        self->musicVolume = s * (1 - AudioPlayer::Smooth(f));
        self->UpdateBackgroundMusic();
        f += fadeStep(self->fadeDownTime);
        co_await engine::NextFrame{};
        // The loop may have been destroyed during the wait, so self is tested before each further
        // use.
        if (!self) co_return;
    }
    self->musicVolume = 0;
    self->UpdateBackgroundMusic();
    // Cleared before the pause: a clip change arriving during the silence is made at once, unheard
    // at volume 0.
    self->infading = false;
    co_await engine::WaitForSeconds(pauseTime);
    if (!self) co_return;
    self->setNextClip();
    f = 0;
    for (;;) {
        f += fadeStep(fadeupTime);
        if (f >= 1) break;
        self->musicVolume = self->ingameMusicVolume * AudioPlayer::Smooth(f);
        self->UpdateBackgroundMusic();
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // The loop leaves before drawing its last step, so the exact target is set here.
    self->musicVolume = self->ingameMusicVolume;
    self->UpdateBackgroundMusic();
}

engine::Routine IngameLoop::MusicFader(float fadeupTime) {
    engine::Ref<IngameLoop> self(this);
    float f = 0;
    for (;;) {
        f += fadeStep(fadeupTime);
        if (f >= 1) break;
        // Each step starts from the level already reached, so the rise is quicker than a straight
        // line. From 0 to 0.3 in steps of 0.25 it gives 0.075, 0.1875, about 0.272, then 0.3.
        self->musicVolume = engine::Mathf::Lerp(self->musicVolume, self->ingameMusicVolume, engine::Mathf::Clamp01(f));
        self->UpdateBackgroundMusic();
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    self->musicVolume = self->ingameMusicVolume;
    self->UpdateBackgroundMusic();
}
