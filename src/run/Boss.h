#pragma once
// The chasing guard: shown behind the runner during a run, closes in on a stumble and catches the runner on a
// crash.

#include "engine/Component.h"

namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

// Scene singleton (Boss::Instance, Game::boss). This holds the chaser's state that the run drives; its models,
// animations and movement come with the chaser itself.
class Boss : public engine::Behaviour {
public:
    static Boss* Instance();

    // The enemies are shown.
    bool isShowing = false;
    // Closing in on the runner (a stumble, the run start).
    bool isCatchingUp = false;
    bool proximityLoopMuted = false;
    // The last reaction to a crash: "", "catch", "water".
    const char* lastReaction = "";

    void Initialize() {}
    void ShowEnemies(bool show) { isShowing = show; }
    void MuteProximityLoop() { proximityLoopMuted = true; }
    void PlayIntro() { proximityLoopMuted = false; }
    void CatchUp() { isCatchingUp = true; }
    void ResetCatchUp() { isCatchingUp = false; }
    void ResetModelRootPosition() {}
    // Back behind the runner, close when asked.
    void Restart(bool closeToCharacter) { isCatchingUp = closeToCharacter; }
    void CatchPlayer(Framework::AnimationProxy::AnimatorAdapter*) { lastReaction = "catch"; }
    void FallIntoWater() { lastReaction = "water"; }
};
