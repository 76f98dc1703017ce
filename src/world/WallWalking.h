#pragma once
// The wall-walking mode: the runner leaps sideways onto a wall beside the outer lane and runs along it at the
// wall's height until the wall ends or the player swipes away, up or down.

#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

class Character;
class CharacterCamera;
class Game;
class TrackController;

// Scene singleton (WallWalking::Instance). Game::OnStartWall hands it the wall's data (SetData) and switches to it.
class WallWalking : public CharacterState {
public:
    static WallWalking* Instance();

    // ---- designer fields ----
    // Sideways distance from the lane centre to the wall line.
    float deltaX = 7.2f;
    // Seconds of the leap onto the wall.
    float aheadDuration = 0.3f;
    // Height profile of the leap over normalised time (times the wall's running height).
    engine::AnimationCurve jumpAC{{0, 0, 0, 2.5f}, {0.6f, 1, 0, 0}, {1, 1, 0, 0}};
    // Lane-change length when leaving sideways.
    float characterChangeTrackLength = 30;

    // ---- state ----
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;
    // The wall's running height.
    float jumpHeight = 0;
    // The wall's side.
    SwipeDir lastWallDir = SwipeDir::None;
    // Where the wall ends (-1 once left).
    float endZ = -1;

    // Each with the wall's side.
    engine::Event<SwipeDir> OnStartWall;
    engine::Event<SwipeDir> OnLeaveWall;
    engine::Event<SwipeDir> OnJumpAheadStart;
    engine::Event<SwipeDir> OnJumpAheadEnd;

    bool IsActive() const { return isActive_; }
    // The wall's side, running height and far end.
    void SetData(SwipeDir dir, float height, float endZ);
    bool CanNotLeaveWall(SwipeDir dir) const { return dir == lastWallDir; }
    // Back to running, falling from the wall.
    void EndWallWalking();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    void Bind();
    void OnStageMenuSequence();

    engine::Subscriptions subscriptions_;
    bool gameHooked_ = false;
    bool isActive_ = false;
};
