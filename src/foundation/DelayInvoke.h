#pragma once
// Runs an action after a delay in scaled game time or in real time, on a persistent host object.

#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>

// The host of delayed actions; plain code reaches it through the static functions.
class DelayInvoke : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Makes sure the host exists, starts the waiting routine on it and returns its handle.
    static engine::RoutineHandle delayDo(Action action, float delayTime, bool ignoreTimeScale = false);
    // A routine (not started) that waits delayTime seconds of scaled time, then calls the action.
    static engine::Routine start(Action action, float delayTime);
    // A routine (not started) that waits delayTime seconds of real time, then calls the action; a delay of 0 or
    // less calls it at the first step.
    static engine::Routine startIgnoreTimeScale(Action action, float delayTime);
    // Makes sure the host exists and stops the routine of the handle on it (nothing for an empty handle).
    static void stopCoroutine(engine::RoutineHandle& handle);

    // The host, made on first use (also by delayDo and stopCoroutine).
    static DelayInvoke* instance();
    static bool hasInit();

    void Awake() override;

private:
    static void ensureHost();
};
