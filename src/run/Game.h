#pragma once
// The run controller: owns the current character state and steps it once per frame, ramps the speed, keeps the run
// clocks, recognises swipes and double taps, switches the power-up modes and raises the run's events.

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SwipeDir.h"
#include "foundation/Variable.h"
#include "run/Character.h"
#include "run/CharacterAttachmentCollection.h"
#include "run/Swipe.h"
#include "world/Helmets.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class Boss;
class BoundJump;
class CharacterCamera;
class CharacterRendering;
class CharacterState;
class Die;
class Flypack;
class GameStats;
class Raft;
class Running;
class SpeedUp;
class SpringJump;
class TopMenuAnimations;
class TrackController;
class TraversingCity;
class Wall;
class WallWalking;

namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

namespace engine {
class CharacterController;
}

// The scene's single run controller (Game::Instance).
class Game : public engine::Behaviour {
public:
    // The speed ramp, in world units per second.
    struct SpeedInfo {
        float min = 110;
        float max = 220;
        float rampUpDuration = 200;
        void describe(engine::Fields& f);
    };
    // The shortest swipe, in world units between the touch points projected to depth 2 before the main camera.
    struct SwipeInfo {
        float distanceMin = 0.1f;
        void describe(engine::Fields& f);
    };

    // The controller of the loaded scenes, found on first use and cached; null when the scenes hold none.
    static Game* Instance();

    bool isDead = false;
    float currentSpeed = 0;
    float currentLevelSpeed = 30;
    float distancePerMeter = 8;
    SwipeInfo swipe;
    SpeedInfo speed;
    float backToCheckpointDelayTime = 0.7f;
    float backToCheckpointZoomTime = 1;
    float introProtectionTime = 2;
    // Run distance that also ends the intro protection when above 0.
    float introProtectionDistance = 0;
    engine::Event<> OnProtectionZoneEnded;
    std::unique_ptr<CharacterAttachmentCollection> attachment;
    engine::Ref<::Character> character;
    engine::Ref<TrackController> trackController;
    // The companion follower, off on the menu stage and on at run start.
    engine::Ref<engine::Behaviour> followZ;
    bool firstStart = false;
    engine::Event<bool> OnPauseChange;
    engine::Event<> OnStageMenuSequence;
    engine::Event<> OnIntroRun;
    Variable<bool> IsInGame{false};
    Variable<bool> IsInTopMenu{false};
    bool awakeDone = false;
    bool isReadyForSlideinPowerups = false;
    bool wasButtonClicked = false;
    engine::Ref<TopMenuAnimations> topMenu;
    bool Paused = false;
    bool _game_paused = false;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> characterAnimation;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<::CharacterState> characterState;
    std::optional<::Swipe> currentSwipe;
    engine::StepRoutine currentThread;
    engine::Ref<Boss> boss;
    bool goingBackToCheckpoint = false;
    float internalStartTime = 0;
    int mRunSecond = 0;
    int mLastRunSecond = 0;
    engine::Event<> OnGameEnded;
    engine::Event<> OnGameStarted;
    engine::Event<> OnMenuScreenShown;
    engine::Ref<::Running> running;
    engine::Ref<Flypack> flypack;
    engine::Ref<::SpringJump> springJump;
    engine::Ref<BoundJump> boundJump;
    engine::Ref<SpeedUp> speedup;
    engine::Ref<TraversingCity> traversingCity;
    ::Raft* raft = nullptr;
    engine::Ref<Die> die;
    engine::Ref<WallWalking> wallWalking;
    float startTime = 0;
    float startGameTime = 0;
    GameStats* stats = nullptr;
    bool IsTestChar = false;
    std::string preCharacter;
    int preCharacterSkin = 0;
    bool IsTestHelm = false;
    int preHelmet = 0;
    bool show20sAd = true;
    float showAdTime = -20;
    // The last advert occasion, and whether the waiting popup closes on the advert's events.
    std::string lastShowAd;
    bool closePopupOnAdEvent = true;
    int newPlayerSkipTaskNum = 3;
    int touchCount = 0;
    float doubleTapDelay = 0.5f;
    // Finger movement summed since the last lift.
    engine::Vector2 delta;
    ::Character::CriticalHitType type = ::Character::CriticalHitType::Train;
    engine::Event<float> OnSpeedChanged; // never raised
    engine::Event<> OnTurboHeadstartInput;
    engine::Vector2 mouseSwipeStart;
    bool mouseSwipeActive = false;

    // ---- Read-only properties ----
    ::Character* Character() const { return character.get(); }
    ::Character::CriticalHitType HitType() const { return type; }
    bool HasSuperShoes() const;
    bool IsInFlypackMode() const;
    bool IsInSpringJumpMode() const;
    bool IsInBoundJumpMode() const;
    bool IsInRunningMode() const;
    bool isPaused() const { return _game_paused; }
    Flypack* Jetpack() const { return flypack.get(); }
    ::CharacterState* CharacterState() const { return characterState.get(); }
    ::Raft* Raft() const { return raft; }
    CharacterAttachmentCollection* Attachment() const { return attachment.get(); }
    float NormalizedGameSpeed() const { return currentSpeed / speed.min; }
    float DefaultSpeedForAnimation() const { return 1; }
    ::SpringJump* SpringJump() const { return springJump.get(); }
    ::Running* Running() const { return running.get(); }
    bool GoingBackToCheckpoint() const { return goingBackToCheckpoint; }
    bool IsIntroEnd() const { return isIntroEnd_; }
    // The physics character controller, found by type on first read and cached.
    static engine::CharacterController* Charactercontroller();

    // ---- Component life ----
    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- State switching and per-frame services ----
    // A null state stops the stepping. Safe from inside the current state's own step: the old routine's frame is
    // freed after it yields.
    void ChangeState(::CharacterState* state);
    void PickupFlypack();
    void StartFlypack();
    void Megaheadstart();
    void PickupPogostick(bool willShowPickup);
    void StartSpringJump(bool willShowPickup);
    void PickupBound(float jumpHeight, float jumpDistance, float totalDistance, float startY);
    void StartBoundJump(float jumpHeight, float jumpDistance, float totalDistance, engine::Vector3 position);
    void PickupTransition();
    void StartSpeedUp();
    void OnStartWall(SwipeDir dir, Wall* wall);
    // Touch recognition; called once per frame by the routines of the states that take input.
    void HandleControls();
    void LayTrackChunks();
    void UpdateMeters();
    void ChangeCurrentSpeed(float timeOffset);
    static float Speed(float t, const SpeedInfo& info);
    // Screen-space swipe classification (with the projected length test).
    SwipeDir AnalyzeSwipe(const ::Swipe& swipe) const;
    static SwipeDir AnalyzeMouseSwipe(engine::Vector2 delta);

    // ---- Pause, clocks, level tables, try-out ----
    void TriggerPause(bool pauseGame);
    void Pause(bool active);
    float GetDuration() const;
    float GetStartGameDuration() const;
    float GetNextAdDuration() const;
    static float GetExpCoefficient(int level);
    static float GetExpCoefficient();
    static std::map<int, int> GetTaskLevelRewards(float level);
    void TestCharacter(const std::string& characterType, int themeId);
    void TestHelmet(Helmets::HelmType helmType);
    void ResetTest(bool quit);
    bool IsInTest() const { return IsTestChar || IsTestHelm; }
    bool HandleTap();

    // ---- Run flow: menu stage, start, intro ----
    void StartTopMenu();
    void StageMenuSequence();
    // Bound to the main menu's start tap: a new run, the in-run screen and a fresh revive price.
    void StartGame();
    void StartNewRun(bool duel);
    // The run proper begins (the running state's intro protection ended).
    void GameStart();

    // ---- Crash, dying, revive ----
    void OnCriticalHit(::Character::CriticalHitType hitType);
    void OnStumble(::Character::StumbleType stumbleType, ::Character::StumbleHorizontalHit horizontalHit,
                   ::Character::StumbleVerticalHit verticalHit, const std::string& colliderName);
    // Decides the outcome of a fatal hit in the running state.
    void WillDie();
    void Revive();
    engine::Routine SkipRevive();
    // A run that gains no distance for this many seconds of play is ended (with an error in the log).
    float stallSeconds = 10;
    // The current run was ended because it stalled.
    bool endedByStall = false;
    void ResetEnemy();

private:
    engine::Routine GameIntro();
    engine::Routine TopMenu();
    engine::Routine Intro();
    engine::Routine BackToCheckPointSequence();
    engine::Routine StumbleDeathSequence();
    // Takes the scene singletons (again, when some were missing).
    void Bind();
    // The death itself: the chaser's catch, the run's end event and the dying state.
    void EndRun();
    void WatchForStall(float dt);
    float stallZ_ = 0;
    float stalledFor_ = 0;

    bool isIntroEnd_ = false;
    // Set when a state that ignored hits handed back to running; handled before the next step.
    bool recheckContacts_ = false;
    // A state change requested while a step is running takes effect at once; this tells the step loop.
    engine::Subscriptions subscriptions_;
};
