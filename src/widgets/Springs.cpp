/*
 * Eases a transform or a panel towards a target, covering a share of the remaining distance in
 * each Update. Begin reuses or adds the component, sets the target and enables it. Update snaps to
 * the target once it is within 0.01, disables the component and then reports the end.
 */
#include "widgets/Springs.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::SpringPosition, "SpringPosition");
ENGINE_REGISTER_COMPONENT_AS(widgets::SpringPanel, "SpringPanel");

namespace widgets {

using engine::Vector3;

// Exponential easing makes progress depend on elapsed time, not on frame count: strength 10 over
// 0.1 seconds covers about 63 percent, in one step or in several. Time is clamped to between 0 and
// 1 second.
float SpringLerp(float strength, float dt) {
    dt = std::min(std::max(dt, 0.0f), 1.0f);
    return 1.0f - std::exp(-strength * dt);
}

void SpringPosition::describe(engine::Fields& f) {
    f("target", target)("strength", strength)("worldSpace", worldSpace)("ignoreTimeScale", ignoreTimeScale);
    f("onFinished", onFinishedDelegates);
}

void SpringPosition::Update() {
    float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    engine::Transform* t = transform();
    Vector3 p = worldSpace ? t->position() : t->localPosition();
    Vector3 next = p + (target - p) * SpringLerp(strength, dt);
    bool done = (next - target).sqrMagnitude() < 0.01f * 0.01f;
    if (done) next = target;
    if (worldSpace)
        t->SetPosition(next);
    else
        t->SetLocalPosition(next);
    if (!done) return;
    // Disabled before the callbacks run, so that one of them can call Begin again without the new
    // movement being switched off afterwards.
    SetEnabled(false);
    if (onFinished) {
        // Begin clears onFinished, so the copy keeps the running function alive if it starts a new
        // spring.
        auto cb = onFinished;
        engine::World::GuardCall("SpringPosition.onFinished", this, [&] { cb(); });
    }
    EventDelegate::Execute(onFinishedDelegates, gameObject());
}

SpringPosition* SpringPosition::Begin(engine::GameObject* go, Vector3 pos, float strength) {
    auto* s = go->GetComponent<SpringPosition>();
    if (!s) s = go->AddComponent<SpringPosition>();
    s->target = pos;
    s->strength = strength;
    // Set onFinished after Begin, which drops the previous callback. The delegates in
    // onFinishedDelegates stay.
    s->onFinished = nullptr;
    s->SetEnabled(true);
    return s;
}

void SpringPanel::Update() {
    auto* panel = GetComponent<UIPanel>();
    if (!panel) {
        SetEnabled(false);
        return;
    }
    engine::Transform* t = transform();
    Vector3 before = t->localPosition();
    Vector3 after = before + (target - before) * SpringLerp(strength, engine::Time::unscaledDeltaTime());
    bool done = (after - target).sqrMagnitude() < 0.01f * 0.01f;
    if (done) after = target;
    // Computed after the snap, so the last step lands exactly on the target.
    Vector3 d = after - before;
    if (auto* sv = GetComponent<UIScrollView>()) {
        sv->MoveRelative(d);
        sv->UpdateScrollbars(false);
    } else {
        t->SetLocalPosition(after);
        // The clip offset moves against the transform by the same amount, so the visible region
        // stays in place while the contents move.
        panel->SetClipOffset(panel->clipOffset() - engine::Vector2{d.x, d.y});
    }
    if (!done) return;
    SetEnabled(false);
    if (onFinished) {
        auto cb = onFinished;
        engine::World::GuardCall("SpringPanel.onFinished", this, [&] { cb(); });
    }
}

SpringPanel* SpringPanel::Begin(engine::GameObject* go, Vector3 pos, float strength) {
    auto* s = go->GetComponent<SpringPanel>();
    if (!s) s = go->AddComponent<SpringPanel>();
    s->target = pos;
    s->strength = strength;
    s->onFinished = nullptr;
    s->SetEnabled(true);
    return s;
}

} // namespace widgets
