/*
 * Moves the runner: forward along the track, sideways between lanes, up and down through jumps,
 * rolls and gravity, and to checkpoints. Initialize links the partners and subscribes to their
 * events, and Restart resets the state for a run. The wanted place lives in rolePosX and rolePosZ,
 * which lane changes and glides write over time. MoveForward turns it, with verticalSpeed or the
 * super-shoes curve, into a move of the character controller and reads the reached z back.
 * Stumbles set a flag, call the chaser closer and end after a delay.
 */
#include "run/Character.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Layers.h"
#include "foundation/pMath.h"
#include "progression/TasksManager.h"
#include "run/Boss.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/DesignerValues.h"
#include "run/Game.h"
#include "run/Revive.h"
#include "run/Running.h"
#include "ui/myTween.h"
#include "world/Helmet.h"
#include "world/OnTriggerObject.h"
#include "world/PickupParticles.h"
#include "world/SuperShoes.h"
#include "world/TrackController.h"
#include "world/Wall.h"

#include <cmath>
#include <functional>

ENGINE_REGISTER_COMPONENT(Character);

using engine::Vector3;

// Lives in the glide routine's frame: a glide stopped before its end (its frame destroyed) still gets the
// controller and contacts back, unless a newer glide has started since.
struct Character::GlideRestore {
    engine::Ref<Character> character;
    int generation = 0;
    ~GlideRestore() {
        // After a glide that ended normally gliding_ is already false, so CutGlide does nothing.
        if (character && character->glideGeneration_ == generation) character->CutGlide();
    }
};

// The runner found is cached and looked up again once the reference is empty.
Character* Character::Instance() {
    static engine::Ref<Character> instance;
    if (!engine::World::exists()) return nullptr;
    if (!instance) instance.reset(engine::FindObjectOfType<Character>(true));
    return instance.get();
}

void Character::describe(engine::Fields& f) {
    f("characterCollider", characterCollider)("coinMagnetCollider", coinMagnetCollider);
    f("coinMagnetLongCollider", coinMagnetLongCollider)("characterAngle", characterAngle);
    f("helmetCrashParticleSystem", helmetCrashParticleSystem)("ColliderTrackWidth", ColliderTrackWidth);
    f("characterModel", characterModel)("gravity", gravity)("jumpHeightNormal", jumpHeightNormal);
    f("jumpHeightSuperShoes", jumpHeightSuperShoes)("verticalFallSpeedLimit", verticalFallSpeedLimit);
    f("stumbleCornerTolerance", stumbleCornerTolerance)("stumbleDecayTime", stumbleDecayTime);
    f("superSneakersJumpCurve", superSneakersJumpCurve)("superShoesJumpApexRatio", superShoesJumpApexRatio);
    f("trainJumpSampleLength", trainJumpSampleLength)("verticalSpeed_jumpTolerance", verticalSpeed_jumpTolerance);
    f("initialTrackIndex", initialTrackIndex);
}

void Character::Awake() {
    // The jump length divides by gravity and the curve jump by its apex share.
    EnsurePositive(gravity, 1.0f, "Character.gravity", gameObject());
    EnsurePositive(superShoesJumpApexRatio, 0.01f, "Character.superShoesJumpApexRatio", gameObject());
    // Without an authored rise the super-shoes jump would stay on the ground: climb to the top, flat at the apex.
    if (superSneakersJumpCurve.length() == 0)
        superSneakersJumpCurve = engine::AnimationCurve{{0, 0, 2, 2}, {1, 1, 0, 0}};
    jumpHeight = jumpHeightNormal;
    // The holding check comes rarely, mid-run: its lists get their room now.
    holdingFound_.reserve(32);
    holding_.reserve(16);
}

// Stops an endless fall: below -200 the runner is put back to -199, keeping x and z.
void Character::Update() {
    Vector3 p = transform()->position();
    if (p.y < -200) transform()->SetPosition({p.x, -199, p.z});
}

// ---------------------------------------------------------------- wiring

void Character::Initialize() {
    // A second call would subscribe the handlers again and double their effect.
    if (initialized_) return;
    initialized_ = true;
    layers = &Layers::Instance();
    game = Game::Instance();
    if (game) subscriptions_ += game->IsInGame.OnChange.Subscribe([this](bool on) { OnIsInGameChanged(on); });
    subscriptions_ += squeezeCollider.OnChange.Subscribe([this](bool on) { OnSqueezeChanged(on); });
    trackController = TrackController::Instance();
    characterController = Game::Charactercontroller();
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    running = Running::Instance();
    revive = Revive::Instance();
    if (revive) subscriptions_ += revive->OnRevive.Subscribe([this] { OnRevive(); });
    if (CharacterRendering* rendering = CharacterRendering::Instance()) rendering->Initialize();
    superShoes = &SuperShoes::Instance();
    if (characterModel) characterRoot = characterModel->transform();
    helmet = &Helmet::Instance();
    subscriptions_ += helmet->OnJumpFromWater.Subscribe([this] { OnJumpFromWater(); });
    characterCamera = CharacterCamera::Instance();
    boss = Boss::Instance();
    CharacterPickupParticleSystem = GetComponentInChildren<PickupParticles>(true);
    if (characterCollider) {
        auto* trigger = characterCollider->GetComponent<OnTriggerObject>();
        if (!trigger) trigger = characterCollider->gameObject()->AddComponent<OnTriggerObject>();
        characterColliderTrigger = trigger;
        subscriptions_ += trigger->OnEnter.Subscribe([this](engine::Collider& c) { OnCharacterColliderEnter(c); });
        subscriptions_ += trigger->OnExit.Subscribe([this](engine::Collider& c) { OnCharacterColliderExit(c); });
        // The authored shape is kept because OnSqueezeChanged overwrites it and later restores it
        // from these values.
        characterColliderCenter = characterCollider->center;
        characterColliderHeight = characterCollider->height;
    } else {
        engine::Log::Error("Character has no body collider; contacts will not be handled.", gameObject());
    }
    if (characterController) {
        characterControllerCenter = characterController->center;
        characterControllerHeight = characterController->height;
    } else {
        engine::Log::Error("Character has no character controller.", gameObject());
    }
    subscriptions_ +=
        OnLanding.Subscribe([](engine::Transform* t) { TasksManager::Instance().OnChangeIsCharacterOnGround(t); });
}

// Leaving play ends lane changes and glides at once. The controller is enabled whether or not a
// glide was running.
void Character::OnIsInGameChanged(bool inGame) {
    if (inGame) return;
    StopAllRoutines();
    gliding_ = false;
    if (characterController) characterController->SetEnabled(true);
    stopColliding = false;
}

// The stumble decay runs on another object, so stopping the runner's routines does not end the
// stumble; StopStumble does.
void Character::OnRevive() {
    StopAllRoutines();
    CutGlide();
    StopStumble();
}

// Without a glide this does nothing, so a controller disabled for another reason stays disabled.
void Character::CutGlide() {
    if (!gliding_) return;
    gliding_ = false;
    if (characterController) characterController->SetEnabled(true);
    stopColliding = false;
}

void Character::OnSqueezeChanged(bool squeezed) {
    auto* cc = characterController.get();
    auto* body = characterCollider.get();
    if (squeezed) {
        if (cc) {
            // The controller now spans heights 0 to 4 and the body collider 2 to 6; both keep
            // their authored z centre.
            cc->height = 4;
            cc->center = {0, 2, characterControllerCenter.z};
        }
        if (body) {
            body->height = 4;
            body->center = {0, 4, characterColliderCenter.z};
        }
    } else {
        if (cc) {
            cc->height = characterControllerHeight;
            cc->center = characterControllerCenter;
        }
        if (body) {
            body->height = characterColliderHeight;
            body->center = characterColliderCenter;
        }
    }
}

// ---------------------------------------------------------------- queries

bool Character::isStairing() const {
    return running && running->inStair;
}

bool Character::IsAboveGround() const {
    return transform()->position().y > 20;
}

bool Character::IsRunningOnGround() const {
    return running && running->currentRunPosition == Running::RunPositions::ground;
}

float Character::GetTrackX() const {
    if (!trackController) return 0;
    // During a lane change trackIndex is still the lane being left, since it is updated after the
    // tween.
    return trackController->GetPosition(trackController->GetTrackX(trackIndex), 0).x;
}

// Launch speed that reaches the height under constant gravity: height 16 and gravity 200 give
// sqrt(6400) = 80. The stronger gravity on stairs is not counted.
float Character::CalculateJumpVerticalSpeed(float height) const {
    return std::sqrt(2 * height * gravity);
}

// Forward speed times the time in the air back to the starting height: height 16 and gravity 200
// give 0.8 seconds, so speed 100 covers 80 units.
float Character::JumpLength(float speed, float height) const {
    return 2 * speed * std::sqrt(2 * height * gravity) / gravity;
}

bool Character::InJetpackMode() const {
    return game && game->IsInFlypackMode();
}

bool Character::InHighMode() const {
    return game && (game->IsInFlypackMode() || game->IsInSpringJumpMode() || game->IsInBoundJumpMode());
}

bool Character::OnTutorialTrack() const {
    return trackController && trackController->IsRunningOnTutorialTrack();
}

// ---------------------------------------------------------------- per-run reset

void Character::Restart() {
    trackIndex = trackIndexTarget = initialTrackIndex;
    rolePosX = trackController ? trackController->GetTrackX(trackIndex) : 0;
    rolePosZ = 0;
    trackMovement = trackMovementNext = 0;
    trackIndexPosition = static_cast<float>(trackIndex);
    squeezeCollider.Clear();
    if (characterController && characterController->enabled()) characterController->Move(Vector3::down() * 5);
    verticalSpeed = 0;
    superShoesJump.reset();
    inAirJump = false;
    jumpHeight = jumpHeightNormal;
    isJumping = isJumpingWithSuperShoes = isRolling = false;
    IsGrounded.SetValue(false);
    lastGroundedY = 0;
    if (boss) boss->Restart(true);
    // The run opens in a stumble, with the chaser called close except on the tutorial track.
    // StartStumble is called directly, so OnStumble is not raised.
    StartStumble();
    startedJumpFromGround = false;
    sameLaneTimeStamp = engine::Time::time();
    railvaneColliders.clear();
    underpassColliders.clear();
    onewayColliders.clear();
    speedupColliders.clear();
    obstacleContacts.clear();
    walls = {};
    isInsideRailvane = isInsideUnderpass = isInOneway = isInspeedup = forceToOneway = false;
    onewayId = -1;
}

// ---------------------------------------------------------------- vertical motion

void Character::ApplyGravity() {
    auto* cc = characterController.get();
    const bool grounded = cc && cc->isGrounded();
    const float dt = engine::Time::deltaTime();
    // Downward speed is required, so a jump's first frame, with the controller perhaps still
    // grounded, is not taken for a landing.
    if (verticalSpeed < 0 && grounded) {
        if (startedJumpFromGround) {
            if (trainJump && IsRunningOnGround()) OnJumpOverTrain.Raise();
            // The flag is read again because listeners of the event before run in between and can
            // change it.
            if (startedJumpFromGround && busJump && IsRunningOnGround()) OnJumpOverBus.Raise();
            if (startedJumpFromGround && carJump && IsRunningOnGround()) OnJumpOverCar.Raise();
        }
        if (!running || running->currentRunPosition != Running::RunPositions::air) startedJumpFromGround = false;
        // Speed is cleared on each grounded step and gravity added below, so a standing runner
        // holds a small downward speed, -4 with gravity 200 and a 0.02 s frame. That brings the
        // next call into this branch again.
        verticalSpeed = 0;
        IsGrounded.SetValue(true);
        if (isJumping || isFalling) {
            isJumpingWithSuperShoes = isFalling = isJumping = false;
            IsGrounded.SetValue(true);
            OnLanding.Raise(transform());
            const bool boardActive = helmet && helmet->IsActive();
            if (!boardActive && isRolling && IsRunningOnGround()) OnJumpRoll.Raise();
        }
    } else if (startedJumpFromGround && trainJumpSampleZ < rolePosZ) {
        // Looks straight down to learn what is being jumped over; the result is reported when he
        // lands. A train hit moves the next sample on by trainJumpSampleLength.
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(transform()->position(), Vector3::down(), hit) && hit.collider) {
            const std::string& tag = hit.collider->gameObject()->tag();
            if (tag == "HitMovingTrain" || tag == "HitTrain") {
                trainJump = true;
                trainJumpSampleZ += trainJumpSampleLength;
            } else if (tag == "HitMovingBus" || tag == "HitBus") {
                busJump = true;
            } else if (tag == "HitMovingCar" || tag == "HitCar") {
                carJump = true;
            }
        }
    }
    const float g = isStairing() ? gravity * 1.5f : gravity;
    verticalSpeed -= dt * g;
    // The limit is compared with the signed speed, so a fall begins once the downward speed is
    // past it, not on the first ungrounded frame. isFalling keeps OnHangtime to one raise per
    // fall.
    if (!grounded && !isFalling && verticalSpeed < verticalFallSpeedLimit && !isRolling && !isStairing()) {
        isFalling = true;
        OnHangtime.Raise();
        IsGrounded.SetValue(false);
    }
}

// Builds one displacement: x from rolePosX, z from the game speed, and height from the jump curve,
// the stairs or verticalSpeed. Speed 100 and a 0.02 s frame ask for 2 units of z.
void Character::MoveForward() {
    const float dt = engine::Time::deltaTime();
    const Vector3 p = transform()->position();
    const float speed = game ? game->currentSpeed : 0;
    const float zNext = rolePosZ + speed * dt;
    Vector3 target{rolePosX, 0, zNext};
    if (trackController) target = trackController->GetPosition(rolePosX, zNext);
    // The move below adds the track's height as a displacement, so the track must lie at height 0.
    if (target.y != 0) {
        if (!warnedTrackHeight_) {
            engine::Log::Error("The track's lane markers must lie at height 0; their height is ignored.", gameObject());
            warnedTrackHeight_ = true;
        }
        target.y = 0;
    }
    Vector3 m;
    if (superShoesJump) {
        const JumpCurveData& j = *superShoesJump;
        if (j.z_end > rolePosZ) {
            // u is the share of the curve's length covered after this step: z_start 100, length 80
            // and zNext 140 give 0.5. The curve yields a height, so the current y is subtracted to
            // get a displacement.
            const float u = j.z_length > 0 ? (zNext - j.z_start) / j.z_length : 1.0f;
            m = Vector3::up() * (j.y_start + superSneakersJumpCurve.Evaluate(u) * jumpHeightSuperShoes - p.y);
        } else {
            superShoesJump.reset();
            // ApplyGravity does not pause for the curve; without this reset he would drop at the
            // speed built up meanwhile.
            verticalSpeed = 0;
        }
    } else {
        m = Vector3::up() * (verticalSpeed * dt);
    }
    // On stairs a large push down replaces other vertical motion, and collision with the steps
    // stops it, so he follows them closely.
    if (isStairing() && !isJumping) m = Vector3::down() * 100;
    auto* cc = characterController.get();
    if (cc && cc->enabled())
        cc->Move({target.x - p.x + m.x, target.y + m.y, target.z - p.z + m.z});
    else
        transform()->SetPosition(p + Vector3{target.x - p.x, target.y, target.z - p.z});
    // The reached z is read back, not assumed, so the target does not run ahead of a runner held
    // by an obstacle.
    rolePosZ = transform()->position().z;
    if (cc && cc->isGrounded()) lastGroundedY = p.y;
    // Held by an obstacle it touches: the contact is judged again, so the runner stumbles, hops or crashes rather
    // than standing pressed against it for good.
    const float wanted = zNext - p.z;
    // Blocked means less than a tenth of the wanted way was made: of 2 units, 0.15 counts and 0.3
    // does not. The frames must follow one another, as a free one resets the count.
    if (wanted > 0.01f && rolePosZ - p.z < wanted * 0.1f) {
        if (++blockedFrames_ >= kBlockedFramesBeforeRecheck) {
            blockedFrames_ = 0;
            JudgeHoldingObstacles();
        }
    } else {
        blockedFrames_ = 0;
    }
}

void Character::CheckInAirJump() {
    // Carries out a jump asked for during a fall, once grounded. The request is dropped even if
    // Jump refuses it inside an underpass.
    if (characterController && characterController->isGrounded() && inAirJump) {
        Jump();
        inAirJump = false;
    }
}

void Character::MoveWithGravity() {
    auto* cc = characterController.get();
    if (!cc || !cc->enabled()) return;
    const float dt = engine::Time::deltaTime();
    // Capping at 0 cancels remaining upward speed, so this step can only lower the runner.
    verticalSpeed = std::min(verticalSpeed - gravity * dt, 0.0f);
    cc->Move(Vector3::up() * (verticalSpeed * dt));
}

void Character::Jump() {
    if (isInsideUnderpass) return;
    const bool grounded = characterController && characterController->isGrounded();
    const bool inTransition = running && running->transitionFromHeight;
    // A jump still works shortly after running off an edge, while the speed is above the signed
    // tolerance. For example, tolerance -30 and gravity 200 allow about 0.15 s from speed 0.
    const bool justLeftEdge =
        !isJumping && verticalSpeed <= 0 && verticalSpeed > verticalSpeed_jumpTolerance && !inTransition;
    if (grounded || justLeftEdge) {
        const Vector3 p = transform()->position();
        isFalling = false;
        isJumping = true;
        IsGrounded.SetValue(false);
        if (isJumpingHigher) {
            isJumpingWithSuperShoes = true;
            const float speed = game ? game->currentSpeed : 0;
            // The curve covers only the apex share of the jump's length; past it gravity takes
            // over. With share 0.5 and jump length 200, a start at z 300 ends the curve at 400.
            const float length = superShoesJumpApexRatio * JumpLength(speed, jumpHeightSuperShoes);
            superShoesJump = JumpCurveData{p.z, length, p.z + length, p.y};
            verticalSpeed = 0;
        } else {
            verticalSpeed = CalculateJumpVerticalSpeed();
            OnJump.Raise();
        }
        if (IsRunningOnGround()) {
            trainJump = busJump = carJump = false;
            startedJumpFromGround = true;
            trainJumpSampleZ = rolePosZ + trainJumpSampleLength;
        }
    } else if (verticalSpeed < 0) {
        // Too late to jump now: CheckInAirJump does it on landing. A request made while rising is
        // dropped.
        inAirJump = true;
    }
}

void Character::Roll() {
    if (isRolling) return;
    // A roll in the air breaks off the curve jump, which would otherwise keep setting the height
    // against the dive.
    superShoesJump.reset();
    // Until EndRoll or Restart undoes this, the colliders stay squeezed and further rolls return
    // at once.
    squeezeCollider.Add(this);
    const bool inTransition = running && running->transitionFromHeight;
    verticalSpeed = inTransition ? -250.0f : -CalculateJumpVerticalSpeed();
    isRolling = true;
    OnRoll.Raise();
}

void Character::EndRoll() {
    squeezeCollider.Remove(this);
    isRolling = false;
}

void Character::OnJumpFromWater() {
    isFalling = false;
    isJumping = true;
    // The launch speed for a height of 60, since 120 is twice that, whatever jumpHeight is.
    verticalSpeed = std::sqrt(120 * gravity);
}

// ---------------------------------------------------------------- lanes

void Character::ChangeTrack(int movement, float duration) {
    const float now = engine::Time::time();
    // The time in the lane, cut to whole seconds (3.9 gives 3), is reported before the progress is
    // removed.
    TasksManager::Instance().PlayerDidThis(TaskTarget::StayInOneLane, static_cast<int>(now - sameLaneTimeStamp), -1);
    TasksManager::Instance().RemoveProgressForThis(TaskTarget::StayInOneLane);
    sameLaneTimeStamp = now;
    // A new direction interrupts the current change; the same direction is queued and starts when
    // the current change ends.
    if (movement != trackMovement)
        ForceChangeTrack(movement, duration, false);
    else
        trackMovementNext = movement;
}

void Character::ForceChangeTrack(int movement, float duration, bool force) {
    // The change broken off leaves trackIndexPosition and rolePosX where they were, and the new
    // one starts from there.
    StopAllRoutines();
    CutGlide();
    StartRoutine(ChangeTrackCoroutine(movement, duration, force));
}

engine::Routine Character::ChangeTrackCoroutine(int movement, float duration, bool force) {
    // Inside a one-way section the lane is not changed; the stumble's side depends on where the
    // target lane lies relative to onewayId.
    if (isInOneway) {
        if (trackIndexTarget > onewayId)
            HandleStumble(StumbleType::Side, StumbleHorizontalHit::Right, StumbleVerticalHit::Middle, "side");
        else if (trackIndexTarget < onewayId)
            HandleStumble(StumbleType::Side, StumbleHorizontalHit::Left, StumbleVerticalHit::Middle, "side");
        co_return;
    }
    trackMovementNext = 0;
    trackMovement = movement;
    // Counted from the target lane, not the last one reached: turning back on the way from lane 1
    // to 2 gives 2 - 1 = 1.
    const int newIndex = trackIndexTarget + movement;
    const float posBegin = trackIndexPosition;
    const float startX = rolePosX;
    const float endX = trackController ? trackController->GetTrackX(newIndex) : 20.0f * newIndex;
    const float dir = newIndex - trackIndexTarget >= 0 ? 1.0f : -1.0f;
    const float startRotation = characterRotation;
    if (newIndex < 0) {
        HandleStumble(StumbleType::Side, StumbleHorizontalHit::Left, StumbleVerticalHit::Middle, "side");
        co_return;
    }
    const int lanes = trackController ? trackController->NumberOfTracks() : 3;
    if (newIndex >= lanes) {
        HandleStumble(StumbleType::Side, StumbleHorizontalHit::Right, StumbleVerticalHit::Middle, "side");
        co_return;
    }
    if (!force) OnChangeTrack.Raise(movement >= 0 ? OnChangeTrackDirection::Right : OnChangeTrackDirection::Left);
    trackIndexTarget = newIndex;
    HandleWaterBoard();

    // duration is the time for one full lane, so the sideways speed stays the same: turning back
    // to lane 1 from 1.4 takes 0.4 of it.
    const float length = std::fabs(static_cast<float>(newIndex) - posBegin) * duration;
    engine::Ref<Character> self(this);
    // Built before the await: a temporary in a co_await operand is destroyed twice by this compiler.
    engine::Routine tween =
        myTween::ToCallable(length, [self, posBegin, newIndex, startX, endX, dir, startRotation](float t) {
            Character* c = self.get();
            if (!c) return;
            const float a = engine::Mathf::Clamp01(t);
            c->trackIndexPosition = posBegin + a * (static_cast<float>(newIndex) - posBegin);
            c->rolePosX = startX + a * (endX - startX);
            // An angle left by an interrupted change fades out beside the new turn: half of it
            // remains at t = 0.5.
            c->characterRotation = pMath::Bell(t) * dir * c->characterAngle + startRotation * (1 - a);
            if (c->characterRoot)
                c->characterRoot->SetLocalRotation(engine::Quaternion::Euler(0, c->characterRotation, 0));
        });
    co_await std::move(tween);

    trackMovement = 0;
    trackIndex = newIndex;
    if (trackMovementNext != 0) StartRoutine(ChangeTrackCoroutine(trackMovementNext, duration, force));
}

// ---------------------------------------------------------------- stumbles

void Character::HandleStumble(StumbleType stumbleType, StumbleHorizontalHit horizontalHit,
                              StumbleVerticalHit verticalHit, const std::string& colliderName) {
    if (InHighMode()) return;
    // Raised before the flag is set: a stumble while stumbling is the run controller's cue for a death.
    OnStumble.Raise(stumbleType, horizontalHit, verticalHit, colliderName);
    StartStumble();
}

// ForceChangeTrack stops the runner's own routines, so the decay runs on another object; otherwise
// a lane change would leave him stumbling.
engine::Behaviour* Character::StumbleHost() {
    if (boss) return boss.get();
    // Without a chaser the decay still must outlive the character's own routines.
    if (!stumbleHostFallback_) stumbleHostFallback_ = gameObject()->AddComponent<engine::Behaviour>();
    return stumbleHostFallback_.get();
}

void Character::StartStumble() {
    isStumbling = true;
    if (!OnTutorialTrack() && boss) boss->CatchUp();
    StumbleHost()->StartRoutine(StumbleDecay());
}

engine::Routine Character::StumbleDecay() {
    // The routine belongs to another object, so the runner can be gone after the wait; the
    // reference is then empty.
    engine::Ref<Character> self(this);
    co_await engine::WaitForSeconds(stumbleDecayTime);
    if (self) self->StopStumble();
}

void Character::StopStumble() {
    if (boss) boss->ResetCatchUp();
    isStumbling = false;
}

// ---------------------------------------------------------------- checkpoints

void Character::SetBackToCheckPoint(float zoomTime) {
    const float newZ = trackController ? trackController->GetLastCheckPoint(rolePosZ) : 0;
    // The lane state jumps to the starting lane at once, while rolePosX and rolePosZ glide there
    // over zoomTime.
    trackIndex = trackIndexTarget = initialTrackIndex;
    trackIndexPosition = static_cast<float>(initialTrackIndex);
    const float newX = trackController ? trackController->GetTrackX(initialTrackIndex) : 0;
    trackMovement = trackMovementNext = 0;
    StartRoutine(MoveCharacterToPosition(newX, newZ, zoomTime));
}

engine::Routine Character::MoveCharacterToPosition(float newX, float newZ, float time) {
    const Vector3 p = transform()->position();
    // The glide runs at the height last stood on, since he may be in mid-jump or falling.
    transform()->SetPosition({p.x, lastGroundedY, p.z});
    stopColliding = true;
    if (characterController) characterController->SetEnabled(false);
    gliding_ = true;
    // From here, leaving the routine early restores the controller too. The raised generation
    // makes the guard of an older glide leave this one alone.
    GlideRestore restore{engine::Ref<Character>(this), ++glideGeneration_};
    OnTutorialMoveBackToCheckPoint.Raise(time);
    const float oldX = rolePosX;
    const float oldZ = rolePosZ;
    engine::Ref<Character> self(this);
    // Built before the await: a temporary in a co_await operand is destroyed twice by this compiler.
    engine::Routine tween = myTween::ToCallable(time, [self, oldX, oldZ, newX, newZ](float t) {
        Character* c = self.get();
        if (!c) return;
        const float u = engine::Mathf::Clamp01(t);
        // Eases in and out: a quarter of the time gives 0.15625 of the way, so from z 500 to 300
        // he is at 468.75.
        const float s = 3 * u * u - 2 * u * u * u;
        c->rolePosX = oldX + s * (newX - oldX);
        c->rolePosZ = oldZ + s * (newZ - oldZ);
    });
    co_await std::move(tween);
    gliding_ = false;
    if (characterController) characterController->SetEnabled(true);
    // Listeners run with the controller back on but stopColliding still set.
    OnTutorialStartFromCheckPoint.Raise();
    stopColliding = false;
    ResetWalls();
}

void Character::SetFrontToCheckPoint() {
    if (!trackController) return;
    auto point = trackController->GetNextCheckPoint(rolePosZ);
    // With no checkpoint ahead nothing is changed.
    if (!point) return;
    trackIndex = trackIndexTarget = initialTrackIndex;
    trackIndexPosition = static_cast<float>(initialTrackIndex);
    trackMovement = trackMovementNext = 0;
    rolePosX = trackController->GetTrackX(initialTrackIndex);
    // This is a jump in one step, so role position, transform and camera are all set here; an old
    // rolePosZ would pull him back on the next move.
    rolePosZ = point->Z;
    const Vector3 position = trackController->GetPosition(rolePosX, rolePosZ) + Vector3::up() * point->y;
    transform()->SetPosition(position);
    if (characterCamera) characterCamera->ResetCamera(position, engine::Quaternion::identity(), true);
}
