#pragma once
// The sting at the start of a run, with a dip of the in-run music.

#include "engine/Object.h"
#include "foundation/SoundSting.h"

class StartSound : public SoundSting {
public:
    std::shared_ptr<engine::AudioClip> startSound;
    float startVolume = 1.0f;
    float startPuseTime = 1.0f;
    float startFadeUpTime = 2.0f;
    engine::Ref<engine::AudioSource> startSource;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Play() override;
    void Stop() override;
};
