/*
 * Plays one looping or still pose on a character through an animator adapter, and switches
 * blinking on and off with it. The three Start methods run initNames, then hand their list of clip
 * names to showPose, which sets the flags that Update reads. Only the unlock pose sets
 * useUnlockIdles, so only it turns the model. StopIdleAnimations clears the flags and the blinking
 * but leaves the adapter's clip alone.
 */
#include "run/AvatarAnimations.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"
#include "run/AvatarEyeAnimation.h"

using Framework::AnimationProxy::AnimatorAdapter;

ENGINE_REGISTER_COMPONENT(AvatarAnimations);

namespace {
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
    std::vector<std::string> out;
    out.reserve(clips.size());
    // An empty slot becomes an empty name, so positions match the clip list and showPose can see
    // that the first slot is unset.
    for (const auto& c : clips)
        out.push_back(c ? c->name : std::string());
    return out;
}
} // namespace

void AvatarAnimations::describe(engine::Fields& f) {
    f("Celebrate", Celebrate)("Breath", Breath)("startClip", startClip)("Idles", Idles);
    f("HighscorePopup", HighscorePopup)("UnlockPopup", UnlockPopup);
}

void AvatarAnimations::initNames() {
    // Names and references are gathered once; clips put into the lists later are not picked up.
    if (_hasInited) return;
    eyeAnimation = GetComponent<AvatarEyeAnimation>();
    Target = nullptr;
    for (engine::Transform* t = transform(); t && !Target; t = t->parent())
        Target = t->GetComponent<AnimatorAdapter>();
    HighscoreName = namesOf(HighscorePopup);
    IdlesName = namesOf(Idles);
    UnlockPopupName = namesOf(UnlockPopup);
    // Set even when no adapter was found, so the search and the error below are not repeated on
    // later calls.
    _hasInited = true;
    if (!Target) engine::Log::Error("AvatarAnimations: No animation component for avatar animations", gameObject());
}

void AvatarAnimations::showPose(const std::vector<std::string>& names, bool unlock) {
    PlayIdleAnimations = true;
    Paused = false;
    useUnlockIdles = unlock;
    if (Target) {
        // Only the first clip of a list is ever played; an empty list or slot falls back to "idle".
        Target->Play(names.empty() || names.front().empty() ? std::string("idle") : names.front(), 0);
    }
    // Eyes that already blink are left alone, because starting them again would draw a new waiting
    // time.
    if (eyeAnimation && !eyeAnimation->IsAnimating()) eyeAnimation->StartAnimatingEyes();
}

void AvatarAnimations::StartIdleAnimations() {
    initNames();
    showPose(IdlesName, false);
}

void AvatarAnimations::StartHighscoreAnimations() {
    initNames();
    showPose(HighscoreName, false);
}

void AvatarAnimations::StartUnlockAnimations() {
    initNames();
    showPose(UnlockPopupName, true);
}

void AvatarAnimations::StopIdleAnimations() {
    PlayIdleAnimations = false;
    useUnlockIdles = false;
    if (eyeAnimation && eyeAnimation->IsAnimating()) eyeAnimation->StopAnimatingEyes();
}

void AvatarAnimations::Update() {
    if (!PlayIdleAnimations || Paused || !useUnlockIdles || !Target) return;
    // The adapter's object is turned, which may be an ancestor of this one. Scaling by frame time
    // keeps the speed steady: a 0.02 s frame turns it 1 degree.
    Target->transform()->Rotate({0, UnlockTurnSpeed * engine::Time::deltaTime(), 0});
}
