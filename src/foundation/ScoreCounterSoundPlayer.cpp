/*
 * Plays two sounds through one audio source made in Awake. PlayCoinSound starts a routine that
 * repeats the tick until playScore is cleared, and further calls only change the pitch of the
 * ticks to come.
 */
#include "foundation/ScoreCounterSoundPlayer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(ScoreCounterSoundPlayer);

void ScoreCounterSoundPlayer::describe(engine::Fields& f) {
    f("scoreSound", scoreSound)("vipSound", vipSound)("volume", volume)("stepDelay", stepDelay);
}

void ScoreCounterSoundPlayer::Awake() {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->volume = volume;
    s->SetClip(scoreSound);
    s->playOnAwake = false;
    s->spatialBlend = 0;
    scoreSource = s;
}

void ScoreCounterSoundPlayer::PlayCoinSound(float countFactor) {
    // The source may still hold the vip clip from PlayVipSound.
    if (engine::AudioSource* s = scoreSource.get()) s->SetClip(scoreSound);
    count = countFactor;
    if (!playScore) {
        playScore = true;
        StartRoutine(ScoreSoundTimer());
    }
}

// A count of 0 plays at pitch 1, 0.5 at about 1.41 and 1 at 2. Clearing playScore is noticed only
// after the current wait, and then the closing tick sounds.
engine::Routine ScoreCounterSoundPlayer::ScoreSoundTimer() {
    while (playScore) {
        if (engine::AudioSource* s = scoreSource.get()) {
            s->pitch = std::pow(2.0f, count);
            s->SetTime(0);
            s->Play();
        }
        co_await engine::WaitForSeconds(stepDelay);
    }
    // The closing tick.
    if (engine::AudioSource* s = scoreSource.get()) {
        s->pitch = 2;
        s->SetTime(0);
        s->Play();
    }
}

void ScoreCounterSoundPlayer::PlayVipSound() {
    if (engine::AudioSource* s = scoreSource.get()) {
        s->SetClip(vipSound);
        s->Play();
    }
}

void ScoreCounterSoundPlayer::StopVipSound() {
    if (engine::AudioSource* s = scoreSource.get()) s->Stop();
}
