/*
 * Builds one audio source from the clip and volume in Awake, then starts and stops it through the
 * shared sting helpers.
 */
#include "foundation/ReviveLoop.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ReviveLoop);

void ReviveLoop::describe(engine::Fields& f) {
    f("reviveSound", reviveSound)("reviveVolume", reviveVolume)("revivePauseTime", revivePauseTime)("reviveFadeUpTime",
                                                                                                    reviveFadeUpTime);
}

void ReviveLoop::Awake() {
    reviveSource = makeSource(reviveSound, reviveVolume);
}

void ReviveLoop::Play() {
    // The pause and fade times are read at each call, unlike the volume.
    playWithDip(reviveSource.get(), revivePauseTime, reviveFadeUpTime);
}

void ReviveLoop::Stop() {
    stopSource(reviveSource.get());
}
