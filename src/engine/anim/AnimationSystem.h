#pragma once
// The animation service: advances every enabled Animator and Animation once per frame, after Update and the
// routines and before LateUpdate; bone poses are written only while pose evaluation is on.

#include "engine/EngineSystem.h"

#include <cstddef>

namespace engine {

class AnimationDriver;

// Steps the players in the animation phase of the frame and holds the pose-evaluation switch.
class AnimationSystem : public EngineSystem {
public:
    void AnimationUpdate() override;
    void OnShutdown() override;

    // Writing bone transforms is for drawing: the window backend turns it on; headless runs keep time,
    // states and events but leave the transforms alone unless a test turns it on.
    static void SetPoseEvaluation(bool on);
    static bool poseEvaluation();

    // Players in the update list (enabled and active ones, in the order they were enabled).
    static size_t playerCount();

    // Players join while enabled and active.
    static void Register(AnimationDriver* d);
    static void Unregister(AnimationDriver* d);
};

} // namespace engine
