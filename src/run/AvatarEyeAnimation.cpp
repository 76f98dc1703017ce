/*
 * Shows and hides a closed-eyes mesh on a timer. scheduleNext sets two moments, the end of the
 * wait and the end of the blink, and Update compares the clock with them, showing the lids between
 * the two and then scheduling again. ForceBlink only moves these moments, so it shows nothing
 * unless the animation is running.
 */
#include "run/AvatarEyeAnimation.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(AvatarEyeAnimation);

void AvatarEyeAnimation::describe(engine::Fields& f) {
    f("closedEyes", closedEyes)("blinkTime", blinkTime)("blinkWaitTimeMax", blinkWaitTimeMax);
    f("blinkWaitTimeMin", blinkWaitTimeMin);
}

void AvatarEyeAnimation::showLids(bool on) {
    if (closedEyes && closedEyes->enabled() != on) closedEyes->SetEnabled(on);
}

void AvatarEyeAnimation::scheduleNext(float now) {
    const float w = engine::Random::Range(blinkWaitTimeMin, blinkWaitTimeMax);
    waitForBlinkEndTime = now + w;
    // With a blinkTime of 0.1, a wait of 2 drawn at time 10 closes the eyes at 12 and opens them
    // at 12.1.
    blinkEndTime = now + w + blinkTime;
}

void AvatarEyeAnimation::StartAnimatingEyes() {
    animating = true;
    scheduleNext(engine::Time::time());
}

void AvatarEyeAnimation::StopAnimatingEyes() {
    animating = false;
    showLids(false);
}

void AvatarEyeAnimation::ForceBlink() {
    const float now = engine::Time::time();
    waitForBlinkEndTime = now;
    blinkEndTime = now + blinkTime;
}

void AvatarEyeAnimation::ChangeMat(std::shared_ptr<engine::Material> material) {
    if (closedEyes) closedEyes->SetSharedMaterial(std::move(material));
}

void AvatarEyeAnimation::Update() {
    if (!animating) {
        // Repeated while idle, so lids enabled from elsewhere are hidden again.
        showLids(false);
        return;
    }
    if (!closedEyes) return;
    if (blinkWaitTimeMax < blinkWaitTimeMin) {
        engine::Log::Error(
            "AvatarEyeAnimation: You need to make blinkWaitTimeMax larger then or equal blinkWaitTimeMin",
            gameObject());
        return;
    }
    const float now = engine::Time::time();
    if (now < waitForBlinkEndTime) return;
    if (now < blinkEndTime) {
        showLids(true);
        return;
    }
    showLids(false);
    // The next wait counts from now, not from the planned end, so a long frame cannot set off a
    // run of overdue blinks; one that jumps past both moments skips that blink.
    scheduleNext(now);
}
