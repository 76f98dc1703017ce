#pragma once
// The revive sting, with a dip of the in-run music.

#include "engine/Object.h"
#include "foundation/SoundSting.h"

class ReviveLoop : public SoundSting {
public:
    std::shared_ptr<engine::AudioClip> reviveSound;
    float reviveVolume = 1.0f;
    float revivePauseTime = 1.0f;
    float reviveFadeUpTime = 2.0f;
    engine::Ref<engine::AudioSource> reviveSource;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Play() override;
    void Stop() override;
};
