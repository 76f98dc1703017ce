/*
 * Sends each clip command to a main animation, anim, and mirrors most of them to a second one,
 * follow, so that both play alike. Either may be unset, and null clips are ignored. While
 * introModeActive is set, playing, fading and speed changes are dropped, but clips can still be
 * added and removed.
 */
#include "run/PointAnimationCtrl.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "foundation/AnimatorAdapter.h"

using Framework::AnimationProxy::AnimationStateProxy;

ENGINE_REGISTER_COMPONENT(PointAnimationCtrl);

void PointAnimationCtrl::describe(engine::Fields& f) {
    f("anim", anim)("follow", follow)("introModeActive", introModeActive);
}

// Guards the mirrored calls: follow is only asked for clips it already holds.
bool PointAnimationCtrl::followHas(const Clip& clip) const {
    return follow && clip && follow->GetState(clip->name) != nullptr;
}

AnimationStateProxy* PointAnimationCtrl::operator[](const Clip& clip) {
    if (!anim || !clip) return nullptr;
    return &(*anim)[clip->name];
}

void PointAnimationCtrl::AddClip(const Clip& clip) {
    if (!clip) return;
    if (anim) anim->AddClip(clip, clip->name);
    // A clip follow already has under this name is not added twice.
    if (follow && !followHas(clip)) follow->AddClip(clip);
}

void PointAnimationCtrl::RemoveClip(const Clip& clip) {
    if (!clip) return;
    if (anim) anim->RemoveClip(clip);
    if (followHas(clip)) follow->RemoveClip(clip->name);
}

void PointAnimationCtrl::Play(const Clip& clip) {
    if (introModeActive || !clip) return;
    if (anim) anim->Play(clip->name, 0);
    if (followHas(clip)) follow->Play(clip->name);
}

void PointAnimationCtrl::CrossFade(const Clip& clip, float time) {
    if (introModeActive || !clip) return;
    if (anim) anim->CrossFade(clip->name, time);
    if (followHas(clip)) follow->CrossFade(clip->name, time);
}

void PointAnimationCtrl::CrossFadeQueued(const Clip& clip, float time) {
    if (introModeActive || !clip) return;
    if (anim) anim->CrossFadeQueued(clip->name, time);
    if (followHas(clip)) follow->CrossFadeQueued(clip->name, time);
}

void PointAnimationCtrl::SetSpeed(const Clip& clip, float speed) {
    if (introModeActive || !clip) return;
    if (anim) anim->SetSpeed(clip->name, speed);
    if (followHas(clip)) follow->GetState(clip->name)->speed = speed;
}

bool PointAnimationCtrl::IsEnable(const Clip& clip) {
    if (!anim || !clip) return false;
    return (*anim)[clip->name].enabled();
}

// Acts on anim alone and also works in intro mode; follow keeps playing.
void PointAnimationCtrl::Stop() {
    if (anim) anim->Stop();
}

// Poses anim at one frame and holds it there with speed 0; follow is not posed.
void PointAnimationCtrl::Sample(const Clip& clip, int frame) {
    if (!anim || !clip) return;
    AnimationStateProxy& state = (*anim)[clip->name];
    state.SetEnabled(true);
    state.SetSpeed(0);
    const float span = clip->frameRate * clip->length();
    // The frame as a fraction of the clip: frame 15 of a 2 s clip at 30 frames per second gives 15
    // / 60 = 0.25. An empty clip gives 0 instead of dividing by zero.
    const float t = span > 0 ? frame / span : 0.0f;
    state.time = t;
    anim->Play(clip->name, t);
    anim->Sample();
}
