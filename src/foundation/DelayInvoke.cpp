/*
 * Starts delayed actions as routines on one host object, which is created when first needed and
 * survives scene loads. Awake records the host, and the static functions reach it through that
 * record.
 */
#include "foundation/DelayInvoke.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"

ENGINE_REGISTER_COMPONENT(DelayInvoke);

namespace {
engine::Ref<DelayInvoke>& host() {
    static engine::Ref<DelayInvoke> h;
    return h;
}
bool& created() {
    static bool c = false;
    return c;
}
// Evaluated for its side effect: it registers a callback that clears the flag read by hasInit when
// a new run begins.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { created() = false; }), true);
} // namespace

void DelayInvoke::ensureHost() {
    if (host()) return;
    engine::GameObject* go = engine::GameObject::Create("DelayInvoke");
    // The reference is filled by Awake, not here, so delayDo checks it again before starting a
    // routine.
    go->AddComponent<DelayInvoke>();
    engine::GameObject::DontDestroyOnLoad(go);
    created() = true;
}

DelayInvoke* DelayInvoke::instance() {
    ensureHost();
    return host().get();
}

bool DelayInvoke::hasInit() {
    return created();
}

void DelayInvoke::Awake() {
    // Only routines run here; the per-frame step is not needed.
    SetEnabled(false);
    host() = this;
}

engine::RoutineHandle DelayInvoke::delayDo(Action action, float delayTime, bool ignoreTimeScale) {
    ensureHost();
    DelayInvoke* h = host().get();
    if (!h) return {};
    return h->StartRoutine(ignoreTimeScale ? startIgnoreTimeScale(std::move(action), delayTime)
                                           : start(std::move(action), delayTime));
}

// The action is taken by value so that it lives in the routine's own frame during the wait.
engine::Routine DelayInvoke::start(Action action, float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    if (action) action();
}

engine::Routine DelayInvoke::startIgnoreTimeScale(Action action, float delayTime) {
    const float startTime = engine::Time::realtimeSinceStartup();
    // The clock is checked once per frame, so the action runs on the first frame at or after the
    // deadline.
    while (engine::Time::realtimeSinceStartup() < startTime + delayTime)
        co_await engine::NextFrame{};
    if (action) action();
}

void DelayInvoke::stopCoroutine(engine::RoutineHandle& handle) {
    ensureHost();
    if (handle) handle.Stop();
}
