#pragma once
// The ordinary running state: intro protection, forward movement, controls, the camera's height hand-off and the
// bookkeeping of what the character stands on.

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

class Character;
class CharacterCamera;
class CharacterRendering;
class Game;

namespace engine {
class CharacterController;
class Collider;
class Transform;
} // namespace engine

// Scene singleton (Running::Instance).
class Running : public CharacterState {
public:
    // What the character stands on.
    enum class RunPositions {
        ground = 0,
        station = 1,
        train = 2,
        movingTrain = 3,
        bus = 4,
        movingBus = 5,
        car = 6,
        movingCar = 7,
        flowerBed = 8,
        air = 9
    };

    static Running* Instance();

    // Intro phase: no forward movement, no controls.
    bool intro = false;
    float m_ProtectionTimer = 0;
    float m_ProtectionStartDistance = 0;
    // Swipes and double taps are ignored.
    bool m_ProtectionActive = false;
    float transitionTimeFlypack = 1;
    float transitionTimeMax = 1.2f;
    // The lane change lasts characterChangeTrackLength / Game::currentSpeed seconds.
    float characterChangeTrackLength = 30;
    float speedupTransitionTime = 6;
    float speedupTransitionTimeLow = 10;
    RunPositions currentRunPosition = RunPositions::ground;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<Game> game;
    bool inStair = false;
    bool transitionFromHeight = false;
    // Set by the spring-jump state when it ends.
    bool transitionFromPogostick = false;
    bool lastOnGrounded = false;
    engine::Vector3 tunnelStartPos;
    float slopeOfTunnel = 1;
    float tunnelTotalDistance = 300;
    // The routine idles while set (the tutorial's checkpoint return).
    bool Pause = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    bool PauseActiveModifiers() const override { return false; }
    engine::StepRoutine Begin() override;
    void HandleCriticalHit(bool isShake) override;
    void HandleDoubleTap() override;
    void HandleSwipe(SwipeDir swipeDir) override;

    // Arms the intro protection (Game::OnIntroRun).
    void OnIntroRun();
    // Ground classification on every landing (Character::OnLanding).
    void UpdateGroundTag(engine::Transform* characterTransform);
    void LandedOnTrain(engine::Collider* trainCollider);
    void StartTunnel(float tunnelLength);
    void StartUpstair(float stairLength, float slopeOfTunnel);
    void StartDownstair(float stairLength, float slopeOfTunnel);
    void EndUpstair();
    void EndDownstair();
    float GetStairYAtZ(float z) const;
    void UpdateInAirRunPosition();

private:
    // Takes the references when they are still missing (the character may wake after this state).
    void Bind();
    engine::Subscriptions subscriptions_;
    bool bound_ = false;
    // The routine's own transition values.
    bool transitionWithRoll = false;
    bool fastTransition = false;
    float transitionTimeLength = 0;
    float transitionTime = 0;
};

ENGINE_ENUM_NAMES(Running::RunPositions, {Running::RunPositions::ground, "ground"},
                  {Running::RunPositions::station, "station"}, {Running::RunPositions::train, "train"},
                  {Running::RunPositions::movingTrain, "movingTrain"}, {Running::RunPositions::bus, "bus"},
                  {Running::RunPositions::movingBus, "movingBus"}, {Running::RunPositions::car, "car"},
                  {Running::RunPositions::movingCar, "movingCar"}, {Running::RunPositions::flowerBed, "flowerBed"},
                  {Running::RunPositions::air, "air"})
