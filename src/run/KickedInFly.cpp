/*
 * Turns a touch by the runner into a timed flight: the touch switches the collider off, plays the
 * sound and starts a routine that places the object along an arc frame by frame. Awake stores the
 * local pose, and OnActivate restores it with the collider on, so the object can be kicked again.
 */
#include "run/KickedInFly.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/AudioPlayer.h"
#include "world/MovingO.h"

ENGINE_REGISTER_COMPONENT(KickedInFly);

using engine::Quaternion;
using engine::Vector3;

void KickedInFly::describe(engine::Fields& f) {
    f("kickedClip", kickedClip);
}

void KickedInFly::Awake() {
    originLPos = transform()->localPosition();
    originLQuat = transform()->localRotation();
    col = GetComponent<engine::Collider>();
    BaseO::Awake();
}

void KickedInFly::OnActivate() {
    SetEnabled(true);
    transform()->SetLocalPosition(originLPos);
    transform()->SetLocalRotation(originLQuat);
    if (col) col->SetEnabled(true);
}

bool KickedInFly::BeTouched() {
    // Off before the flight starts, so the flying object makes no further contact.
    if (col) col->SetEnabled(false);
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(kickedClip);
    StartRoutine(BeKickedOff_C());
    return true;
}

Vector3 KickedInFly::ArcPosition(float x0, float z0, float r) {
    const float z = z0 + r * (2000 - z0);
    // x = z * (x0/z + (0.05 - x0/z) * r) without dividing by z, which may be 0.
    const float x = x0 + (0.05f * z - x0) * r;
    return {x, z * 0.2f * r, z};
}

engine::Routine KickedInFly::BeKickedOff_C() {
    if (auto* moving = GetComponent<MovingO>()) moving->SetEnabled(false);
    const Vector3 start = transform()->position();
    const Quaternion q0 = transform()->rotation();
    const Quaternion q1 = q0 * Quaternion::Euler(-30, 0, 90);
    float rate = 0;
    while (rate < 1) {
        const float r = engine::Mathf::Clamp01(rate);
        transform()->SetPosition(ArcPosition(start.x, start.z, r));
        transform()->SetRotation(Quaternion::Lerp(q0, q1, rate).normalized());
        // A frame of 0.16 s adds 0.1, so the flight lasts FlightTime whatever the frame rate.
        rate += engine::Time::deltaTime() / FlightTime;
        co_await engine::NextFrame{};
    }
    OnDeactivate();
}
