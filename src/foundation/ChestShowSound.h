#pragma once
// The sting that shows the reward of a chest, with a dip of the in-run music.

#include "engine/Object.h"
#include "foundation/SoundSting.h"

class ChestShowSound : public SoundSting {
public:
    std::shared_ptr<engine::AudioClip> chestRewardShowSound;
    float chestRewardVolume = 1.0f;
    float pauseTime = 3.0f;
    float fadeUpTime = 4.0f;
    engine::Ref<engine::AudioSource> chestRewardSource;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Play() override;
    void Stop() override;
};
