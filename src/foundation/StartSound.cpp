/*
 * Makes its source once in Awake from the described clip and level, so a later change of
 * startVolume does not reach it; Play and Stop pass that source to the shared sting helpers.
 */
#include "foundation/StartSound.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(StartSound);

void StartSound::describe(engine::Fields& f) {
    f("startSound", startSound)("startVolume", startVolume)("startPuseTime", startPuseTime)("startFadeUpTime",
                                                                                            startFadeUpTime);
}

void StartSound::Awake() {
    startSource = makeSource(startSound, startVolume);
}

void StartSound::Play() {
    playWithDip(startSource.get(), startPuseTime, startFadeUpTime);
}

void StartSound::Stop() {
    stopSource(startSource.get());
}
