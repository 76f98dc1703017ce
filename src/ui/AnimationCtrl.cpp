/*
 * Switches clips on objects that carry an engine Animation. AnimationCtrl maps states to clip
 * names in Start, cross-fades in SetState and, for a clip that does not loop, turns further
 * requests away until HoldFor has waited out its length. The activators follow a track object
 * instead: they find their animations in Awake and start or stop them in OnActivate and
 * OnDeactivate.
 */
#include "ui/AnimationCtrl.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(AnimationCtrl);
ENGINE_REGISTER_COMPONENT(AnimationActivator);
ENGINE_REGISTER_COMPONENT(AnimationsActivator);
ENGINE_REGISTER_COMPONENT(AnimationEventDriver);
ENGINE_REGISTER_COMPONENT(AnimationClipSpeed);
ENGINE_REGISTER_DATA(AnimationClipData);

void AnimationCtrl::describe(engine::Fields& f) {
    f("idleName", idleName)("enterName", enterName)("selectName", selectName)("quitName", quitName);
}

// The names are copied into the map here, so a state requested before Start finds no clip, and a
// name changed afterwards does not reach playback.
void AnimationCtrl::Start() {
    _animation = GetComponent<engine::Animation>();
    state2clip[AniState::enter] = enterName;
    state2clip[AniState::quit] = quitName;
    state2clip[AniState::selected] = selectName;
    state2clip[AniState::idle] = idleName;
}

bool AnimationCtrl::Blocked() const {
    return !gameObject()->activeInHierarchy() || !enabled() || isInAnimation;
}

void AnimationCtrl::Play(AniState s) {
    if (Blocked()) return;
    SetState(s);
}

void AnimationCtrl::SetState(AniState newstate) {
    if (Blocked()) return;
    auto it = state2clip.find(newstate);
    if (it == state2clip.end() || it->second.empty()) return;
    engine::Animation* animation = _animation.get();
    if (!animation) return;
    std::shared_ptr<engine::AnimationClip> clip = animation->GetClip(it->second);
    if (!clip) return;
    animation->CrossFade(it->second);
    // During a 0.5 second clip that does not loop, a request 0.3 seconds in is dropped, not
    // queued. A looping clip sets no hold, so another state can replace it at once.
    if (!clip->loops()) {
        isInAnimation = true;
        StartRoutine(HoldFor(clip->length()));
    }
}

engine::Routine AnimationCtrl::HoldFor(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    isInAnimation = false;
}

void AnimationActivator::Awake() {
    anim = GetComponent<engine::Animation>();
    BaseO::Awake();
    // Leaves the animation stopped and disabled until OnActivate. anim must be set by now, since
    // OnDeactivate skips an empty reference.
    OnDeactivate();
}

void AnimationActivator::OnActivate() {
    if (engine::Animation* a = anim.get()) {
        a->SetEnabled(true);
        a->Play();
    }
}

void AnimationActivator::OnDeactivate() {
    if (engine::Animation* a = anim.get()) {
        a->Stop();
        a->SetEnabled(false);
    }
}

void AnimationsActivator::Awake() {
    animations.clear();
    // Gathered once, here; an animation added below this object later is not switched.
    for (engine::Animation* a : gameObject()->GetComponentsInChildren<engine::Animation>(true))
        animations.emplace_back(a);
    BaseO::Awake();
    OnDeactivate();
}

void AnimationsActivator::OnActivate() {
    for (auto& a : animations)
        if (a) {
            a->SetEnabled(true);
            a->Play();
        }
}

void AnimationsActivator::OnDeactivate() {
    for (auto& a : animations)
        if (a) {
            a->Stop();
            a->SetEnabled(false);
        }
}

void AnimationEventDriver::describe(engine::Fields& f) {
    f("ps", ps);
}

void AnimationEventDriver::PlayParticleSystem() {
    if (ps) ps->Play();
}

void AnimationClipData::describe(engine::Fields& f) {
    f("datas", datas);
}

void AnimationClipSpeed::describe(engine::Fields& f) {
    f("speed", speed);
}
