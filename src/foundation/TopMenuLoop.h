#pragma once
// The menu loop: puts its clip on the in-run loop while the menus show, and gives the loop its own clip back.

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "foundation/SoundLoop.h"

#include <memory>

class TopMenuLoop : public engine::Behaviour, public SoundLoop {
public:
    std::shared_ptr<engine::AudioClip> topmenuLoop;

    void describe(engine::Fields& f) override;
    void Play() override;
    void Stop() override;
};
