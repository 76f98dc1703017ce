#pragma once
// Ticks a rising coin sound while a score is counted up on a screen.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>

class ScoreCounterSoundPlayer : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> scoreSound;
    std::shared_ptr<engine::AudioClip> vipSound;
    float volume = 0.3f;
    // Seconds between ticks.
    float stepDelay = 0.0625f;
    // The last count factor; a tick plays at pitch 2 to its power.
    float count = 0;
    bool playScore = false;
    engine::Ref<engine::AudioSource> scoreSource;

    void describe(engine::Fields& f) override;
    void Awake() override;

    void PlayCoinSound(float countFactor);
    void StopScoreSound() { playScore = false; }
    void PlayVipSound();
    void StopVipSound();
    engine::Routine ScoreSoundTimer();
};
