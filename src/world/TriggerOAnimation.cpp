/*
 * Plays a one-off clip and an optional sound when the runner enters the volume that the base class
 * has placed. A missing clip is logged and skips the sound too.
 */
#include "world/TriggerOAnimation.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"

ENGINE_REGISTER_COMPONENT(TriggerOAnimation);

void TriggerOAnimation::describe(engine::Fields& f) {
    TriggerO::describe(f);
    f("triggerClip", triggerClip)("triggerAudio", triggerAudio);
}

void TriggerOAnimation::TriggerOnEnter(engine::Collider& collider) {
    if (!IsRunner(collider)) return;
    if (triggerClip.empty() || !anim || !anim->GetClip(triggerClip)) {
        engine::Log::Error("triggerClip is null Or " + gameObject()->name() + "'s animation has not triggerClip.",
                           gameObject());
        return;
    }
    // OnDeactivate disables the animation and OnActivate enables it only for a valid idle clip, so
    // it may still be off here.
    anim->SetEnabled(true);
    anim->CrossFade(triggerClip, 0.2f);
    const std::string sound = triggerAudio.name();
    if (!sound.empty())
        if (AudioPlayer* player = AudioPlayer::Instance()) player->PlaySound(sound, true);
}
