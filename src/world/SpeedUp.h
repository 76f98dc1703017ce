#pragma once
// The speed-up mode: a short dash on the ground from a speed-up zone of the track, at the normal speed plus an extra
// speed that eases off along a curve; only lane changes are allowed.

#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

namespace engine {
class CharacterController;
class Transform;
} // namespace engine
class Character;
class CharacterCamera;
class Game;
class TrackController;

// Scene singleton (SpeedUp::Instance). The character's collider starts it through Game::StartSpeedUp when it enters
// a collider tagged "Speedup"; entering another zone starts it again from the beginning.
class SpeedUp : public CharacterState {
public:
    static SpeedUp* Instance();

    // ---- designer fields (the scene sets them; these stand in for a scene that does not) ----
    float characterChangeTrackLength = 30;
    // Extra-speed factor over the whole dash, progress 0..1; the easing reads it from the end of the full phase.
    engine::AnimationCurve speedCurve{{0, 1, 0, 0}, {0.4f, 1, 0, 0}, {1, 0, 0, 0}};
    // The full extra speed, in world units per second.
    float maxSpeed = 110;
    // Seconds of full extra speed (at least; a long zone holds it).
    float speedupAheadDuration = 1;
    // Seconds of the whole dash.
    float totalDuration = 2.5f;

    // ---- state ----
    bool isActive = false;
    // The extra speed of the current frame.
    float extraSpeed = 0;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;

    engine::Event<> OnStart;
    engine::Event<> OnStop;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool PauseActiveModifiers() const override { return false; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    void Bind();
    // Forward at speed on the track surface, with the camera, metres and track; then the frame's time is counted.
    void MoveStep(float speed, float dt);
    // The dash runs at track height through everything; ending inside something solid (a train, a footbridge)
    // the runner would be pressed down through the ground, so it stands on the highest solid top there.
    void StandOnSolids();
    void OnStageMenuSequence();

    engine::Subscriptions subscriptions_;
    bool gameHooked_ = false;
};
