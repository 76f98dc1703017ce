#pragma once
// The second layer of audio: free-standing entries for one-off clips and, below its object, the music loops and
// stings (in-run loop, menu loop, revive, start, unlock and chest stings, jetpack and magnet loops).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AudioClipInfo.h"
#include "foundation/LoopType.h"
#include "foundation/SoundInfo.h"
#include "foundation/SoundLoop.h"

#include <memory>
#include <vector>

class IngameLoop;
class TopMenuLoop;
class ReviveLoop;
class StartSound;
class UnlockSound;
class ChestOpenSound;
class ChestShowSound;

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance();

    // ---- designer fields ----
    int initialCapacity = 5;
    int maxCapacity = 50;

    // ---- found among the children when created ----
    // The jetpack and magnet loops belong to the power-ups; they are found by their registered type names.
    engine::Ref<engine::Component> flyback;
    engine::Ref<engine::Component> magnet;
    engine::Ref<ReviveLoop> revive;
    engine::Ref<ChestOpenSound> chestOpen;
    engine::Ref<UnlockSound> unlock;
    engine::Ref<StartSound> start;
    engine::Ref<ChestShowSound> chestShow;
    engine::Ref<TopMenuLoop> topmenu;
    engine::Ref<IngameLoop> ingame;

    std::vector<std::shared_ptr<SoundInfo>> _soundList;

    void describe(engine::Fields& f) override;
    void Awake() override;

    // The loop chosen by SetLoopState, or null.
    SoundLoop* currentSound() const;
    // The component of that kind becomes current; none leaves it unchanged.
    void SetLoopState(LoopType loop);
    // Stop() of the current loop when stop is set, else its Play().
    void BackgroundSoundChange(bool stop);
    // The component of a kind, or null.
    SoundLoop* GetLoop(LoopType loop) const;

    // Plays the clip on a free entry at the manager's position; null for a record without a clip.
    SoundInfo* PlayAudioClip(const AudioClipInfo& info);
    // Plays the clip on the entry that already holds it, else on an unused one ("empty"), else on the last free
    // one; with every entry busy a new one is made (up to maxCapacity), else the oldest busy one is taken over.
    SoundInfo* PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::AudioRolloffMode rolloff, float minVolume,
                             float maxVolume, float minPitch, float maxPitch, engine::Vector3 position);
    void removeSound(SoundInfo* s);

private:
    SoundInfo* addEntry();
    engine::Ref<engine::Component> currentSound_;
};
