#pragma once
// A prop that plays an animation (and a sound) when the runner passes its trigger.

#include "foundation/AudioPlayer.h"
#include "world/TriggerO.h"

#include <string>

// Cross-fades to triggerClip when the runner enters the volume.
class TriggerOAnimation : public TriggerO {
public:
    std::string triggerClip;
    AudioPlayer::AudioClipInfo triggerAudio;

    void TriggerOnEnter(engine::Collider& collider) override;
    void describe(engine::Fields& f) override;
};
