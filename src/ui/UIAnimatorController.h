#pragma once
// The enter and exit animations of a screen that uses a state-machine animator instead of a single tween, and the
// child animators (list cells) that start one after another once the screen's open animation is far enough along.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
}

// A component beside the screen; the screen's Show calls OnEnter and its TryHide asks OnExit.
class UIAnimatorController : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Animator> self;
    std::vector<engine::Ref<engine::Animator>> animators;
    // Only the first limitCount children animate.
    bool limit = false;
    int limitCount = 5;
    // All children start at once instead of one after another.
    bool immediately = false;
    // Gap between two children, as a fraction of the current child's state length.
    float interval = 0.5f;
    std::string m_OpenStateName = "Open";
    std::string m_CloseStateName = "Close";
    bool m_UseReverseOpenForClose = true;
    // Normalised time of the open state at which the children start.
    float m_TriggerChildNormalizedTime = 0.6f;
    int m_OpenStateHash = 0;
    int m_CloseStateHash = 0;
    Action m_CurrentEnterOnExit;
    Action m_CurrentExitOnExit;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnDisable() override;

    // Plays the open state; enterOnEnter runs once it has reached the children's trigger point, enterOnExit when an
    // exit starts and exitOnExit when it has finished.
    void OnEnter(Action enterOnEnter, Action enterOnExit, Action exitOnExit);
    // False without an own animator (the screen then hides by itself); otherwise starts the exit and returns true.
    bool OnExit();
    // Appends a child unless it is none or already listed.
    void AddAnimator(engine::Animator* anim);
    // For each i whose orders[i] differs from i, swaps the children at i and orders[i], in increasing i.
    void OrderAnimators(const std::vector<int>& orders);
    void PlayAnimators();
    void PlayAnimatorsImmediately();
    void PlayAnimatorsInterval();
    // Resets the children before an enter: switched off, at their start (or their end beyond the limit).
    void WaitForCancel();

private:
    engine::Routine Watch(Action enterOnEnter);
    engine::Routine Interval();
    engine::Routine ReverseExit(float n, float duration, int stateHash);
    engine::Routine CloseExit();
    void FinishExit();
    void HashStates();
};
