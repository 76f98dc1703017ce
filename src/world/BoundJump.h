#pragma once
// The bound-jump mode: a long parabolic leap set off by a pickup on the track, with the arc the pickup carries; at
// its end the character drops into a fall that runs on into the running state.

#include "engine/Math.h"
#include "world/ArcJumpState.h"

// Scene singleton (BoundJump::Instance). Game::StartBoundJump stores the arc with SetBoundJumpData and makes it the
// current state.
class BoundJump : public ArcJumpState {
public:
    static BoundJump* Instance();

    // ---- designer fields ----
    float characterChangeTrackLength = 60;
    // Progress over which the height blends in.
    float fadeInPosition = 0.1f;
    // Added to every height of the arc.
    float yOffset = 1;

    // ---- the arc of the current leap (set per leap) ----
    // Peak height of the parabola above its start.
    float jumpHeight = 95;
    // Length of one full parabola.
    float jumpDistance = 800;
    // Length of the leap (may differ from jumpDistance).
    float totalDistance = 800;
    // Where the arc starts; its z is moved back when the character joins the arc part-way up.
    engine::Vector3 startPosition;

    // ---- state (the shared part is in ArcJumpState) ----
    bool TransitionDownFirstUpdate = false;

    void SetBoundJumpData(float jumpHeight, float jumpDistance, float totalDistance, engine::Vector3 position);
    void SetBoundJumpData(float height, float distance, float total, float x, float y, float z) {
        SetBoundJumpData(height, distance, total, {x, y, z});
    }
    // Where on the rising side of the unit parabola a character at height y joins this leap's arc (0..0.5).
    float JoinProgress(float y) const;

    void describe(engine::Fields& f) override;
    void Awake() override;

    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    void HookGame(Game& g) override;
    void OnStageMenuSequence();
};
