/*
 * Awake makes the source that Play and Stop pass on, so it comes first. The clip and volume are
 * taken once, there, while pauseTime and fadeUpTime are read at each Play.
 */
#include "foundation/ChestShowSound.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ChestShowSound);

void ChestShowSound::describe(engine::Fields& f) {
    f("chestRewardShowSound",
      chestRewardShowSound)("chestRewardVolume", chestRewardVolume)("pauseTime", pauseTime)("fadeUpTime", fadeUpTime);
}

void ChestShowSound::Awake() {
    chestRewardSource = makeSource(chestRewardShowSound, chestRewardVolume);
}

void ChestShowSound::Play() {
    playWithDip(chestRewardSource.get(), pauseTime, fadeUpTime);
}

void ChestShowSound::Stop() {
    stopSource(chestRewardSource.get());
}
