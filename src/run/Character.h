#pragma once
// The runner's motion controller: lanes, jumps, rolls, gravity, stumbles, checkpoint moves, and the handling and
// classification of everything the runner's body touches.

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SwipeDir.h"
#include "foundation/Variable.h"
#include "foundation/VariableBool.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class CapsuleCollider;
class CharacterController;
class Collider;
class ParticleSystem;
class Transform;
} // namespace engine

class Boss;
class CharacterCamera;
class CharacterModel;
class ChestPickup;
class Game;
class Helmet;
class IPickup;
class Layers;
class OnTriggerObject;
class PickupParticles;
class Revive;
class Running;
class SuperShoes;
class TrackController;
class Wall;

// The runner's motion controller; the current run state calls its motion steps once per frame.
class Character : public engine::Behaviour {
public:
    enum class CriticalHitType {
        Train = 0,
        Barrier = 1,
        MovingTrain = 2,
        FallIntoWater = 3,
        Bus = 4,
        MovingBus = 5,
        Car = 6,
        MovingCar = 7,
        FlowerBed = 8,
        None = 9
    };
    enum class ObstacleType { JumpHighBarrier = 0, RollBarrier = 1, JumpBarrier = 2, None = 3 };
    enum class ImpactX { Left = 0, Middle = 1, Right = 2 };
    enum class ImpactY { Upper = 0, Middle = 1, Lower = 2 };
    enum class ImpactZ { Before = 0, Middle = 1, After = 2 };
    enum class StumbleType { Normal = 0, Bush = 1, Side = 2 };
    enum class StumbleHorizontalHit { Left = 0, LeftCorner = 1, Center = 2, RightCorner = 3, Right = 4 };
    enum class StumbleVerticalHit { Upper = 0, Middle = 1, Lower = 2 };
    enum class OnChangeTrackDirection { Left = 0, Right = 1 };

    // The running super-shoes jump: where it began and how far forward its curve reaches.
    struct JumpCurveData {
        float z_start = 0;
        float z_length = 0;
        float z_end = 0;
        float y_start = 0;
    };

    // Colliders counted by identity; a volume flag stays set until the last of its kind is left.
    // Nodes from the block pools: touching a volume adds one, leaving it gives it back.
    using ColliderSet = std::map<uint64_t, engine::Ref<engine::Collider>, std::less<uint64_t>,
                                 engine::BlockAllocator<std::pair<const uint64_t, engine::Ref<engine::Collider>>>>;

    // The cached scene instance, or the first one found; null when the scenes hold none.
    static Character* Instance();

    // --- fields, in declaration order ---
    engine::Ref<engine::Transform> characterRoot;
    engine::Ref<engine::CapsuleCollider> characterCollider;
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    engine::Ref<OnTriggerObject> coinMagnetLongCollider;
    float characterAngle = 45;
    engine::Ref<engine::ParticleSystem> helmetCrashParticleSystem;
    engine::Ref<PickupParticles> CharacterPickupParticleSystem;
    float ColliderTrackWidth = 17;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<OnTriggerObject> characterColliderTrigger;
    engine::Ref<CharacterModel> characterModel;
    engine::Ref<CharacterCamera> characterCamera;
    // The board and super-shoes power-ups are plain single instances.
    Helmet* helmet = nullptr;
    SuperShoes* superShoes = nullptr;
    engine::Ref<Running> running;
    int trackIndex = 0;
    float rolePosX = 0;
    float rolePosZ = 0;
    float verticalSpeed = 0;
    float lastGroundedY = 0;
    float railvaneMaxY = 0;
    float jumpHeight = 20;
    float gravity = 200;
    float jumpHeightNormal = 20;
    float jumpHeightSuperShoes = 40;
    float verticalFallSpeedLimit = -1;
    float stumbleCornerTolerance = 15;
    // Frames the runner may stand held against an obstacle it touches before that contact is judged again.
    static constexpr int kBlockedFramesBeforeRecheck = 3;
    float stumbleDecayTime = 5;
    bool inAirJump = false;
    Variable<bool> IsGrounded{false};
    engine::AnimationCurve superSneakersJumpCurve;
    float superShoesJumpApexRatio = 0.5f;
    bool stopColliding = false;
    float sameLaneTimeStamp = 0;
    engine::Vector3 characterColliderCenter;
    float characterColliderHeight = 0;
    engine::Vector3 characterControllerCenter;
    float characterControllerHeight = 0;
    float characterRotation = 0;
    engine::Ref<Game> game;
    engine::Ref<Boss> boss;
    int initialTrackIndex = 1;
    bool isFalling = false;
    bool isJumping = false;
    bool isJumpingWithSuperShoes = false;
    bool isJumpingHigher = false;
    bool isRolling = false;
    bool isStumbling = false;
    std::string lastHitTag;
    int onewayId = -1;
    int lastObstacleTriggerTrackIndex = 0;
    ObstacleType lastObstacleTriggerType = ObstacleType::None;
    Layers* layers = nullptr;
    engine::Ref<Revive> revive;
    VariableBool squeezeCollider;
    bool startedJumpFromGround = false;
    ColliderSet railvaneColliders;
    bool isInsideRailvane = false;
    ColliderSet underpassColliders;
    bool isInsideUnderpass = false;
    std::array<engine::Ref<Wall>, 2> walls;
    ColliderSet onewayColliders;
    bool isInOneway = false;
    ColliderSet speedupColliders;
    bool isInspeedup = false;
    // Obstacles the body touches now (entered and not yet left).
    ColliderSet obstacleContacts;
    bool forceToOneway = false;
    std::optional<JumpCurveData> superShoesJump;
    engine::Ref<TrackController> trackController;
    float trackIndexPosition = 0;
    int trackIndexTarget = 0;
    int trackMovement = 0;
    int trackMovementNext = 0;
    bool trainJump = false;
    bool busJump = false;
    bool carJump = false;
    float trainJumpSampleLength = 10;
    float trainJumpSampleZ = 0;
    float verticalSpeed_jumpTolerance = -30;

    // --- events, raised in subscription order ---
    engine::Event<OnChangeTrackDirection> OnChangeTrack;
    engine::Event<CriticalHitType> OnCriticalHit;
    engine::Event<> OnJumpRoll;
    engine::Event<> OnHangtime;
    engine::Event<> OnHitByTrain;
    engine::Event<> OnFallIntoWater;
    engine::Event<> OnJump;
    engine::Event<> OnJumpIfHitByTrain;
    engine::Event<> OnJumpOverTrain;
    engine::Event<> OnJumpOverBus;
    engine::Event<> OnJumpOverCar;
    engine::Event<engine::Transform*> OnLanding;
    engine::Event<ObstacleType> OnPassedObstacle;
    engine::Event<> OnRoll;
    engine::Event<> OnRollGuard;
    // The collider's name by reference: handed to every handler without a copy.
    engine::Event<StumbleType, StumbleHorizontalHit, StumbleVerticalHit, const std::string&> OnStumble;
    engine::Event<float> OnTutorialMoveBackToCheckPoint;
    engine::Event<> OnTutorialStartFromCheckPoint;
    engine::Event<int> OnHandleWaterBoard;

    // --- properties ---
    int TrackIndex() const { return trackIndex; }
    int TrackIndexTarget() const { return trackIndexTarget; }
    bool IsFalling() const { return isFalling; }
    void SetIsFalling(bool v) { isFalling = v; }
    bool IsJumping() const { return isJumping; }
    void SetIsJumping(bool v) { isJumping = v; }
    bool IsJumpingHigher() const { return isJumpingHigher; }
    void SetIsJumpingHigher(bool v) { isJumpingHigher = v; }
    bool IsStumbling() const { return isStumbling; }
    void SetIsStumbling(bool v) { isStumbling = v; }
    bool IsRolling() const { return isRolling; }
    bool IsInspeedup() const { return isInspeedup; }
    bool IsInsideRailvane() const { return isInsideRailvane; }
    // The running state's stairs flag.
    bool isStairing() const;
    // World y above 20.
    bool IsAboveGround() const;
    bool InSuperShoesJump() const { return isJumpingHigher || superShoesJump.has_value() || isJumpingWithSuperShoes; }

    // --- motion (Part of the run states' frame) ---
    // Wiring, once, by the run controller when it wakes up.
    void Initialize();
    // Per-run reset at every run start.
    void Restart();
    void ApplyGravity();
    void MoveForward();
    void CheckInAirJump();
    // The dying state's straight fall.
    void MoveWithGravity();
    void Jump();
    void Roll();
    void EndRoll();
    // A lane change of one lane (movement -1 or +1), duration in seconds per lane; queued in the direction of a
    // move in progress, reversed at once against it.
    void ChangeTrack(int movement, float duration);
    // Restarts the lane-change routine at once (stops every routine of the character first).
    void ForceChangeTrack(int movement, float duration, bool force);
    bool IsRunningOnGround() const;
    // World x of the settled lane.
    float GetTrackX() const;
    float CalculateJumpVerticalSpeed() const { return CalculateJumpVerticalSpeed(jumpHeight); }
    float CalculateJumpVerticalSpeed(float height) const;
    float JumpLength(float speed, float height) const;
    void StartStumble();
    void StopStumble();
    void HandleStumble(StumbleType stumbleType, StumbleHorizontalHit horizontalHit, StumbleVerticalHit verticalHit,
                       const std::string& colliderName);
    // Glide back to the last tutorial checkpoint over zoomTime seconds.
    void SetBackToCheckPoint(float zoomTime);
    // Jump ahead to the next checkpoint (nothing when there is none).
    void SetFrontToCheckPoint();
    void ForceLeaveRailvane();
    // High hop out of water (listener of the board's event).
    void OnJumpFromWater();

    // --- event raisers ---
    void NotifyOnJump() { OnJump.Raise(); }
    void NotifyOnRoll() { OnRoll.Raise(); }
    void NotifyOnLanding(engine::Transform* t) { OnLanding.Raise(t); }
    void NotifyOnHangtime() { OnHangtime.Raise(); }
    void NotifyOnJumpRoll() { OnJumpRoll.Raise(); }
    void NotifyOnJumpOverTrain() { OnJumpOverTrain.Raise(); }
    void NotifyOnJumpOverBus() { OnJumpOverBus.Raise(); }
    void NotifyOnJumpOverCar() { OnJumpOverCar.Raise(); }
    void NotifyOnChangeTrack(OnChangeTrackDirection d) { OnChangeTrack.Raise(d); }
    void NotifyOnCriticalHit(CriticalHitType t) { OnCriticalHit.Raise(t); }
    void NotifyOnStumble(StumbleType s, StumbleHorizontalHit h, StumbleVerticalHit v, const std::string& name) {
        OnStumble.Raise(s, h, v, name);
    }
    void NotifyOnHitByTrain() { OnHitByTrain.Raise(); }
    void NotifyOnJumpIfHitByTrain() { OnJumpIfHitByTrain.Raise(); }
    void NotifyOnFallIntoWater() { OnFallIntoWater.Raise(); }
    void NotifyOnTutorialMoveBackToCheckPoint(float duration) { OnTutorialMoveBackToCheckPoint.Raise(duration); }
    void NotifyOnTutorialStartFromCheckPoint() { OnTutorialStartFromCheckPoint.Raise(); }
    void HandleWaterBoard() { OnHandleWaterBoard.Raise(trackIndexTarget); }

    // --- collisions and hit classification ---
    void OnCharacterColliderEnter(engine::Collider& collider);
    void OnCharacterColliderExit(engine::Collider& collider);
    // The obstacles the body still touches are met again as if just entered. A state that ignored hits (a spring
    // jump landing at a train's front, say) hands back to running this way; otherwise the runner would stay
    // pressed against the obstacle with no new contact to end the run.
    void RecheckObstacleContacts();
    // The obstacles the body touches just ahead while the runner is held in place, judged as a new contact.
    void JudgeHoldingObstacles();
    void NotifyCriticalHit();
    void HitByTrainSequence();
    void FallIntoWater();
    void NotifyPickup(IPickup* pickup);
    void NotifyPickupCheck(ChestPickup* chest);
    static ObstacleType ObstacleTypeByTag(std::string_view tag);
    static CriticalHitType CriticalHitTypeByTag(std::string_view tag);
    ImpactX GetImpactX(const engine::Collider& collider) const;
    ImpactY GetImpactY(const engine::Collider& collider) const;
    ImpactZ GetImpactZ(const engine::Collider& collider) const;
    Wall* CanWallWithSwipeDir(SwipeDir dir) const;
    void WallEndWithSwipeDir(SwipeDir dir);
    void ResetWalls();
    void ResetOneway();

    // --- component ---
    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    engine::Routine ChangeTrackCoroutine(int movement, float duration, bool force);
    engine::Routine MoveCharacterToPosition(float newX, float newZ, float time);
    engine::Routine StumbleDecay();
    void OnSqueezeChanged(bool squeezed);
    void OnIsInGameChanged(bool inGame);
    void OnRevive();
    bool InHighMode() const; // jetpack, spring jump or bound jump
    bool InJetpackMode() const;
    bool OnTutorialTrack() const;
    engine::Behaviour* StumbleHost();
    void ObstacleHit(engine::Collider& collider);
    // Puts back what a checkpoint glide's end puts back, when the glide was stopped before its end.
    void CutGlide();
    struct GlideRestore;

    bool initialized_ = false;
    bool gliding_ = false;
    int glideGeneration_ = 0;
    bool warnedTrackHeight_ = false;
    int blockedFrames_ = 0;
    engine::Subscriptions subscriptions_;
    engine::Ref<engine::Behaviour> stumbleHostFallback_;
    // What JudgeHoldingObstacles finds and keeps, from frame to frame.
    std::vector<engine::Collider*> holdingFound_;
    std::vector<engine::Ref<engine::Collider>> holding_;
};

ENGINE_ENUM_NAMES(Character::CriticalHitType, {Character::CriticalHitType::Train, "Train"},
                  {Character::CriticalHitType::Barrier, "Barrier"},
                  {Character::CriticalHitType::MovingTrain, "MovingTrain"},
                  {Character::CriticalHitType::FallIntoWater, "FallIntoWater"},
                  {Character::CriticalHitType::Bus, "Bus"}, {Character::CriticalHitType::MovingBus, "MovingBus"},
                  {Character::CriticalHitType::Car, "Car"}, {Character::CriticalHitType::MovingCar, "MovingCar"},
                  {Character::CriticalHitType::FlowerBed, "FlowerBed"}, {Character::CriticalHitType::None, "None"})
ENGINE_ENUM_NAMES(Character::ObstacleType, {Character::ObstacleType::JumpHighBarrier, "JumpHighBarrier"},
                  {Character::ObstacleType::RollBarrier, "RollBarrier"},
                  {Character::ObstacleType::JumpBarrier, "JumpBarrier"}, {Character::ObstacleType::None, "None"})
ENGINE_ENUM_NAMES(Character::StumbleType, {Character::StumbleType::Normal, "Normal"},
                  {Character::StumbleType::Bush, "Bush"}, {Character::StumbleType::Side, "Side"})
ENGINE_ENUM_NAMES(Character::StumbleHorizontalHit, {Character::StumbleHorizontalHit::Left, "Left"},
                  {Character::StumbleHorizontalHit::LeftCorner, "LeftCorner"},
                  {Character::StumbleHorizontalHit::Center, "Center"},
                  {Character::StumbleHorizontalHit::RightCorner, "RightCorner"},
                  {Character::StumbleHorizontalHit::Right, "Right"})
ENGINE_ENUM_NAMES(Character::StumbleVerticalHit, {Character::StumbleVerticalHit::Upper, "Upper"},
                  {Character::StumbleVerticalHit::Middle, "Middle"}, {Character::StumbleVerticalHit::Lower, "Lower"})
