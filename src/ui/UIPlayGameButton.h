#pragma once
// The play button: pushes the in-run screen and starts the run once the screen it was on has closed.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBasicButton.h"

#include <string>

namespace widgets {
class UICollider;
}

class UIPlayGameButton : public UIBasicButton {
public:
    // The "scene" of its analytics event; no event when empty.
    std::string sourceScreenName;
    bool m_IsLocked = false;
    engine::Ref<widgets::UICollider> m_CachedCollider;
    // A start transition runs (shared by every play button).
    static inline bool s_IsTransitioningToGame = false;
    // Seconds of real time after which a transition stops waiting for the old screen to close.
    static constexpr float TransitionTimeout = 3.0f;

    void describe(engine::Fields& f) override;
    // Locking switches the button's collider off.
    void SetLocked(bool locked);
    void Send() override;

private:
    static engine::Routine Transition();
};
