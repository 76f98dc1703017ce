/*
 * Moves the icon from start to end along designer curves, then plays a burst and calls back.
 * Selecte must come before Flying: it stores the two particle systems, puts the icon at the start
 * and shows it, and Flight then works from those members. Progress and the final wait use unscaled
 * time.
 */
#include "world/FlyHelper.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"

ENGINE_REGISTER_COMPONENT(FlyHelper);

void FlyHelper::describe(engine::Fields& f) {
    f("item", item)("start", start)("end", end)("curveY", curveY)("curveScale", curveScale)("duration", duration);
}

void FlyHelper::Selecte(engine::ParticleSystem* flyPs, engine::ParticleSystem* boomPs) {
    currentFlyPs = flyPs;
    currentBoomPs = boomPs;
    if (!item) return;
    if (start) item->SetPosition(start->position());
    item->SetLocalScale({1, 1, 0});
    // The flight particles are a separate object, so they are placed on the icon here and again
    // after every step.
    if (flyPs) flyPs->transform()->SetPosition(item->position());
    item->gameObject()->SetActive(true);
}

void FlyHelper::Flying(float d, std::function<void()> action) {
    duration = d;
    StartRoutine(Flight(std::move(action)));
}

engine::Routine FlyHelper::Flight(std::function<void()> action) {
    AudioPlayer* audio = AudioPlayer::Instance();
    if (currentFlyPs) currentFlyPs->Play();
    if (audio) audio->PlaySound("prop_fly", false);
    co_await engine::NextFrame{};

    const engine::Vector3 p0 = start ? start->localPosition() : engine::Vector3{};
    // The end point is converted into this object's local space, while the start point is read in
    // its own parent's space. The two agree when start and the icon are direct children of this
    // object.
    const engine::Vector3 p1 = end ? transform()->InverseTransformPoint(end->position()) : p0;
    float f = 0;
    // If the icon disappears in mid-flight the loop ends early, but the burst and the callback
    // still follow.
    while (f < 1 && item) {
        // A duration of 0 or less arrives at once.
        f = duration > 0 ? f + engine::Time::unscaledDeltaTime() / duration : 1.0f;
        const float x = p0.x + (p1.x - p0.x) * engine::Mathf::Clamp01(f);
        // The curve receives the raw f and its result is clamped, so the height stays between the
        // two endpoints whatever the curve returns.
        const float y = p0.y + (p1.y - p0.y) * engine::Mathf::Clamp01(curveY.Evaluate(f));
        item->SetLocalPosition({x, y, 0});
        item->SetLocalScale(engine::Vector3{1, 1, 0} * curveScale.Evaluate(f));
        if (currentFlyPs) currentFlyPs->transform()->SetPosition(item->position());
        co_await engine::NextFrame{};
    }

    // Frames have passed since the player was first fetched, so it is looked up again.
    if ((audio = AudioPlayer::Instance())) audio->StopSound("prop_fly");
    if (item) {
        item->SetLocalPosition(p1);
        item->gameObject()->SetActive(false);
    }
    if (currentBoomPs) {
        if (end) currentBoomPs->transform()->SetPosition(end->position());
        currentBoomPs->Play();
    }
    if (audio) audio->PlaySound("prop_boom", true);
    // Waits for the burst's start lifetime before calling back; without a burst the wait is 0.
    co_await engine::WaitForSecondsRealtime(currentBoomPs ? currentBoomPs->main.startLifetimeMultiplier() : 0.0f);

    if (currentFlyPs) {
        currentFlyPs->Stop();
        // The flight particles return to the start point, ready for the next flight.
        if (start) currentFlyPs->transform()->SetPosition(start->position());
    }
    if (action) action();
}
