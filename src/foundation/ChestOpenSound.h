#pragma once
// The sting of a chest opening, with a dip of the in-run music.

#include "engine/Object.h"
#include "foundation/SoundSting.h"

class ChestOpenSound : public SoundSting {
public:
    std::shared_ptr<engine::AudioClip> chestOpenSound;
    float chestVolume = 1.0f;
    float pauseTime = 3.0f;
    float fadeUpTime = 4.0f;
    engine::Ref<engine::AudioSource> chestSource;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Play() override;
    void Stop() override;
};
