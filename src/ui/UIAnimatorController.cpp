/*
 * Plays a screen's open and close animations on one main animator and starts a list of child
 * animators along the way. OnEnter resets the children, plays the open state and leaves Watch to
 * start them once that state has run far enough. OnExit plays the close state, or the current
 * state backwards, and both ways end in FinishExit. The stored callbacks and the running routines
 * are shared by both directions, so each start stops the routines of the one before.
 */
#include "ui/UIAnimatorController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

ENGINE_REGISTER_COMPONENT(UIAnimatorController);

namespace {
bool Alive(engine::Animator* a) {
    return a && a->gameObject()->activeInHierarchy();
}
// A state this short counts as half a second, so that a close always shows.
float Playable(float length) {
    return length <= 0.001f ? 0.5f : length;
}
} // namespace

void UIAnimatorController::describe(engine::Fields& f) {
    f("self", self)("animators", animators)("limit", limit)("limitCount", limitCount)("immediately", immediately)(
        "interval", interval)("m_OpenStateName", m_OpenStateName)("m_CloseStateName", m_CloseStateName)(
        "m_UseReverseOpenForClose", m_UseReverseOpenForClose)("m_TriggerChildNormalizedTime",
                                                              m_TriggerChildNormalizedTime);
}

void UIAnimatorController::HashStates() {
    m_OpenStateHash = engine::Animator::StringToHash(m_OpenStateName);
    m_CloseStateHash = engine::Animator::StringToHash(m_CloseStateName);
}

void UIAnimatorController::Awake() {
    HashStates();
}

void UIAnimatorController::OnDisable() {
    // An exit cut short leaves the animator frozen.
    if (engine::Animator* a = self.get())
        if (a->speed == 0) a->speed = 1;
}

// Puts the children in their starting poses and leaves them disabled until PlayAnimators. With
// five children, limitCount 3 and both limit and immediately set, the first three are advanced by
// 0 and the last two by a full second. In interval mode all of them start at 0.
void UIAnimatorController::WaitForCancel() {
    int c = static_cast<int>(animators.size());
    if (limit && immediately) c = std::min(limitCount, c);
    for (int i = 0; i < static_cast<int>(animators.size()); ++i) {
        engine::Animator* a = animators[i].get();
        if (!a) continue;
        a->SetEnabled(false);
        a->Update(i < c ? 0.0f : 1.0f);
    }
}

void UIAnimatorController::OnEnter(Action enterOnEnter, Action enterOnExit, Action exitOnExit) {
    WaitForCancel();
    engine::Animator* a = self.get();
    if (!a) return;
    // Zero means the state names have not been hashed yet, as when a screen is entered before
    // Awake.
    if (m_OpenStateHash == 0) HashStates();
    a->SetEnabled(true);
    a->speed = 1;
    m_CurrentEnterOnExit = std::move(enterOnExit);
    m_CurrentExitOnExit = std::move(exitOnExit);
    // Ends an exit still under way, which would otherwise reach FinishExit and call the callback
    // just stored for this enter.
    StopAllRoutines();
    a->Play(m_OpenStateHash, 0, 0.0f);
    StartRoutine(Watch(std::move(enterOnEnter)));
}

engine::Routine UIAnimatorController::Watch(Action enterOnEnter) {
    for (;;) {
        co_await engine::NextFrame{};
        engine::Animator* a = self.get();
        if (!Alive(a)) co_return;
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // The hash is checked too, because the normalized time of some other state says nothing
        // about the opening.
        if (info.shortNameHash == m_OpenStateHash && info.normalizedTime >= m_TriggerChildNormalizedTime) break;
    }
    if (enterOnEnter) enterOnEnter();
    PlayAnimators();
}

void UIAnimatorController::PlayAnimators() {
    if (animators.empty()) return;
    if (immediately)
        PlayAnimatorsImmediately();
    else
        PlayAnimatorsInterval();
}

void UIAnimatorController::PlayAnimatorsImmediately() {
    int c = static_cast<int>(animators.size());
    if (limit) c = std::min(limitCount, c);
    for (int i = 0; i < static_cast<int>(animators.size()); ++i) {
        engine::Animator* a = animators[i].get();
        if (!a) continue;
        a->SetEnabled(true);
        // Beyond the limit a child shows its end pose at once.
        if (i >= c) a->Update(1.0f);
    }
}

void UIAnimatorController::PlayAnimatorsInterval() {
    StartRoutine(Interval());
}

engine::Routine UIAnimatorController::Interval() {
    int m = static_cast<int>(animators.size());
    if (limit) m = std::min(limitCount, m);
    for (int i = 0; i < m; ++i) {
        engine::Animator* a = i < static_cast<int>(animators.size()) ? animators[i].get() : nullptr;
        if (!a) continue;
        a->SetEnabled(true);
        // A state of 0.4 seconds with interval 0.5 holds the next child back for 0.2 seconds. The
        // wait adds up unscaled time, so a paused or slowed game does not stretch it.
        const float wait = a->GetCurrentAnimatorStateInfo(0).length * interval;
        float waited = 0;
        while (waited < wait) {
            co_await engine::NextFrame{};
            waited += engine::Time::unscaledDeltaTime();
        }
    }
    // Children beyond the limit start together, after the last limited child's wait.
    for (int i = m; i < static_cast<int>(animators.size()); ++i)
        if (engine::Animator* a = animators[i].get()) a->SetEnabled(true);
}

// False means there is no animator: nothing was started and no exit callback will follow.
bool UIAnimatorController::OnExit() {
    engine::Animator* a = self.get();
    if (!a) return false;
    if (m_OpenStateHash == 0) HashStates();
    if (m_CurrentEnterOnExit) m_CurrentEnterOnExit();
    // Also stops a Watch still waiting, so the children and enterOnEnter cannot start once the
    // close has begun.
    StopAllRoutines();
    if (m_UseReverseOpenForClose) {
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // Speed 0 keeps the animator from advancing by itself; ReverseExit sets each pose with
        // Play and Update(0), then restores the speed.
        a->speed = 0;
        // A finished or looping state can report more than 1. Clamped, 3.0 becomes 1.0 and the
        // reverse lasts one state length, not three.
        const float n = std::min(info.normalizedTime, 1.0f);
        a->Play(info.fullPathHash, 0, n);
        a->Update(0);
        StartRoutine(ReverseExit(n, Playable(info.length), info.fullPathHash));
    } else {
        a->Play(m_CloseStateHash, 0, 0.0f);
        StartRoutine(CloseExit());
    }
    return true;
}

engine::Routine UIAnimatorController::ReverseExit(float n, float duration, int stateHash) {
    while (Alive(self.get()) && n > 0) {
        co_await engine::NextFrame{};
        engine::Animator* a = self.get();
        if (!Alive(a)) break;
        // With a duration of 0.5 seconds, a frame of 0.1 seconds takes 0.2 off n. A close begun
        // halfway through the opening therefore needs only 0.25 seconds.
        n -= engine::Time::unscaledDeltaTime() / duration;
        a->Play(stateHash, 0, std::max(n, 0.0f));
        a->Update(0);
    }
    if (engine::Animator* a = self.get()) a->speed = 1;
    FinishExit();
}

engine::Routine UIAnimatorController::CloseExit() {
    // The length is read one frame after Play, to get that of the close state and not of the state
    // before it.
    co_await engine::NextFrame{};
    float left = 0;
    if (engine::Animator* a = self.get()) left = Playable(a->GetCurrentAnimatorStateInfo(0).length);
    // An animator that goes inactive ends the wait early, and FinishExit still runs.
    while (left > 0 && Alive(self.get())) {
        co_await engine::NextFrame{};
        left -= engine::Time::unscaledDeltaTime();
    }
    FinishExit();
}

void UIAnimatorController::FinishExit() {
    if (m_CurrentExitOnExit) {
        // Taken out first: hiding may start another enter.
        Action done = m_CurrentExitOnExit;
        done();
    } else if (engine::Animator* a = self.get()) {
        a->gameObject()->SetActive(false);
    }
}

// Null and animators already listed are ignored, so no child is started twice.
void UIAnimatorController::AddAnimator(engine::Animator* anim) {
    if (!anim) return;
    for (const auto& a : animators)
        if (a.get() == anim) return;
    animators.emplace_back(anim);
}

void UIAnimatorController::OrderAnimators(const std::vector<int>& orders) {
    const int n = static_cast<int>(animators.size());
    for (int i = 0; i < static_cast<int>(orders.size()); ++i) {
        const int j = orders[i];
        if (j == i || i >= n || j < 0 || j >= n) continue;
        std::swap(animators[i], animators[j]);
    }
}
