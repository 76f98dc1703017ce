/*
 * Adds a one-time attack to the runner-driven motion of the base. Activation starts the run clip
 * and arms firstPlayAttackClip; the first step with the runner nearer than trigger plays the
 * attack clip and sound, then disarms it.
 */
#include "world/MovingOCrocodile.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "foundation/AudioPlayer.h"

ENGINE_REGISTER_COMPONENT(MovingOCrocodile);

void MovingOCrocodile::describe(engine::Fields& f) {
    MovingO::describe(f);
    f("trigger", trigger)("anim", anim)("runClip", runClip)("attackClip", attackClip)("neck", neck);
    f("audioClip", audioClip);
}

void MovingOCrocodile::Awake() {
    MovingO::Awake();
    // The attack clip only drives the neck, on its own layer above the swim.
    if (anim && !attackClip.empty())
        if (engine::AnimationState* s = anim->GetState(attackClip)) s->layer = 2;
    firstPlayAttackClip = false;
}

void MovingOCrocodile::OnActivate() {
    MovingO::OnActivate();
    if (anim) {
        if (!runClip.empty()) anim->Play(runClip);
        // An attack state left enabled by an earlier activation must not carry over into this one.
        if (engine::AnimationState* s = anim->GetState(attackClip)) s->enabled = false;
    }
    firstPlayAttackClip = true;
}

void MovingOCrocodile::OnDeactivate() {
    MovingO::OnDeactivate();
    if (anim) anim->Stop();
    firstPlayAttackClip = false;
}

void MovingOCrocodile::Step() {
    MovingO::Step();
    temp = Distance();
    // Distance is negative once the runner is past the anchor, which also counts as close. The
    // flag drops even when there is no clip or sound to play.
    if (temp < trigger && firstPlayAttackClip) {
        if (anim && !attackClip.empty()) anim->Play(attackClip);
        if (audioClip)
            if (AudioPlayer* player = AudioPlayer::Instance()) player->PlaySound(audioClip->name(), true);
        firstPlayAttackClip = false;
    }
}
