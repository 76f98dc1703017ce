/*
 * Awake builds one audio source from the clip and volume; Play and Stop then hand that same source
 * to the shared helpers, Play with the dip's two times.
 */
#include "foundation/ChestOpenSound.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ChestOpenSound);

void ChestOpenSound::describe(engine::Fields& f) {
    f("chestOpenSound", chestOpenSound)("chestVolume", chestVolume)("pauseTime", pauseTime)("fadeUpTime", fadeUpTime);
}

void ChestOpenSound::Awake() {
    chestSource = makeSource(chestOpenSound, chestVolume);
}

void ChestOpenSound::Play() {
    playWithDip(chestSource.get(), pauseTime, fadeUpTime);
}

void ChestOpenSound::Stop() {
    stopSource(chestSource.get());
}
