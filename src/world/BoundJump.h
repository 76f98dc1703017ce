#pragma once
// The bound-jump mode: a long parabolic leap set off by a pickup on the track, with the arc the pickup carries; at
// its end the character drops into a fall that runs on into the running state.

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

namespace engine {
class CharacterController;
class Transform;
} // namespace engine
class Character;
class CharacterCamera;
class CoinLineManager;
class Game;
class TrackController;

// Scene singleton (BoundJump::Instance). Game::StartBoundJump stores the arc with SetBoundJumpData and makes it the
// current state.
class BoundJump : public CharacterState {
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

    // ---- state ----
    bool isActive = false;
    bool TransitionDownFirstUpdate = false;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::Transform> characterCameraTransform;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<CoinLineManager> coinLineManager;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;

    engine::Event<> OnStart;
    engine::Event<> OnStop;

    void SetBoundJumpData(float jumpHeight, float jumpDistance, float totalDistance, engine::Vector3 position);
    void SetBoundJumpData(float height, float distance, float total, float x, float y, float z) {
        SetBoundJumpData(height, distance, total, {x, y, z});
    }
    // Forgets the character-side references (the character model was replaced).
    void InvalidateCache();
    // Ends the leap where it is (the jetpack takes over the state).
    void Stop();
    // Where on the rising side of the unit parabola a character at height y joins this leap's arc (0..0.5).
    float JoinProgress(float y) const;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    void Bind();
    bool BindCharacter();
    void OnStageMenuSequence();

    engine::Subscriptions subscriptions_;
    bool gameHooked_ = false;
};
