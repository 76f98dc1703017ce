#pragma once
// The pool of copies of one sound, so that the sound can overlap itself (up to max copies).

#include "foundation/AbsRecycle.h"
#include "foundation/AudioRecycleItem.h"

class AudioSoundRecycle : public AbsRecycle<AudioRecycleItem> {
public:
    std::unique_ptr<AudioRecycleItem> NewRecycleItem(engine::GameObject* newGo) override;
    // Fills the pool at once with copies under the pool's object; nothing plays.
    void WarmUp() override;
    // Pause or stop every copy.
    virtual void Pause();
    virtual void Stop();
};
