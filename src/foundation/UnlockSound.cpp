/*
 * Plays the unlock clip on a source that Awake creates with the configured volume, so Awake has to
 * come before Play and Stop. Play passes that source on with the pause and fade-up times.
 */
#include "foundation/UnlockSound.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(UnlockSound);

void UnlockSound::describe(engine::Fields& f) {
    f("unlockSound", unlockSound)("unlockSoundVolume", unlockSoundVolume)("pauseTime", pauseTime)("fadeUpTime",
                                                                                                  fadeUpTime);
}

void UnlockSound::Awake() {
    unlockSource = makeSource(unlockSound, unlockSoundVolume);
}

void UnlockSound::Play() {
    playWithDip(unlockSource.get(), pauseTime, fadeUpTime);
}

void UnlockSound::Stop() {
    stopSource(unlockSource.get());
}
