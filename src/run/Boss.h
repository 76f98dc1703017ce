#pragma once
// The chasing guard (with the other chaser models of his object): far behind and hidden most of the time, close
// and loud while the runner stumbles, copying the runner's jumps and lane changes, and catching the runner on a
// crash.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SmoothDampFloat.h"
#include "run/Character.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationClip;
class AudioSource;
class CharacterController;
class Renderer;
} // namespace engine
namespace Framework::AnimationProxy {
class AnimatorAdapter;
}
class Game;

// Scene singleton (Boss::Instance, Game::boss).
class Boss : public engine::Behaviour {
public:
    using ClipList = std::vector<std::shared_ptr<engine::AnimationClip>>;

    // The guard's clip lists; a random clip of a list is picked each time.
    struct DefaultAnimations {
        ClipList introGuard, runGuard, jumpGuard, dodgeLeftGuard, dodgeRigthGuard, rollGuard, catchupGuard;
        void describe(engine::Fields& f);
    };
    // A catch: the runner's death clip it answers, the clip the runner then plays, the guard's clip.
    struct CatchAnimationSet {
        std::shared_ptr<engine::AnimationClip> death, avatar, guard;
        // In frames at 25 frames per second.
        float catchAvatarAnimationPlayOffset = 0;
        // Seconds before the game-over screen.
        float waitTimeBeforeScreen = 0;
        void describe(engine::Fields& f);
    };
    using OnCatchPlayerDelegate = std::function<void(std::string, float, float)>;

    static Boss* Instance();

    // ---- designer fields ----
    DefaultAnimations defaultAnimations;
    float distanceToCharacterMin = 10;
    float distanceToCharacterMax = 50;
    float catchUpDuration = 0.7f;
    float resetCatchUpDuration = 1.5f;
    float lastGroundedSmoothTime = 0.3f;
    float xSmoothTime = 0.1f;
    float gravity = 200;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> guardAnimation;
    std::vector<CatchAnimationSet> caughtSets;
    int debugCatchAnimationToPlay = -1;
    std::vector<engine::Ref<engine::Transform>> enemies;
    float guardProximityLoopVolume = 0.9f;

    // ---- state ----
    bool isShowing = false;
    // (currentChartacterCatch, catchUpTime, waitTimeBeforeScreen)
    engine::Event<std::string, float, float> OnCatchPlayer;
    engine::Ref<engine::AudioSource> audioSource;
    bool caught = false;
    engine::Ref<Character> character;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<Game> game;
    bool closeToCharacter = false;
    // The same flag under the name the run's tests first knew it by.
    bool& isCatchingUp = closeToCharacter;
    float distanceToCharacter = 50;
    std::vector<engine::Vector3> enemiesStartPos;
    std::vector<engine::Ref<engine::Renderer>> enemyRenderers;
    bool isPaused = true;
    float lastGroundedSmooth = 0, lastGroundedVelocity = 0;
    float verticalSpeed = 0;
    SmoothDampFloat x;
    float y = 0;
    // The last reaction to a crash ("catch", "water", "train"), for tools and tests.
    const char* lastReaction = "";

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Initialize();
    void ShowEnemies(bool vis);
    void CatchUp() { CatchUp(catchUpDuration); }
    void CatchUp(float duration);
    void ResetCatchUp() { ResetCatchUp(resetCatchUpDuration); }
    // Starts the fall-back routine on the chaser.
    void ResetCatchUp(float duration);
    void Restart(bool close);
    void PlayIntro();
    void Run();
    void CatchPlayer(Framework::AnimationProxy::AnimatorAdapter* characterAnimation);
    void FallIntoWater();
    void HitByTrainSequence();
    void MuteProximityLoop();
    void ResetModelRootPosition();
    void Jump(float delay);
    void JumpAnimation();
    void OnJump();
    void OnRoll();
    void OnRollNoAnimation();
    void OnChangeTrack(Character::OnChangeTrackDirection direction);
    void HandleOnPauseChange(bool pause);
    // The name of a random clip of the list (the clip's own text), "" for none.
    static const std::string& ReturnRandomAnimations(const ClipList& guardAnimations);

private:
    engine::Routine ResetCatchUpRoutine(float duration);
    engine::Routine DelayedJump(float delay);
    engine::Routine DelayedDive(float delay);
    engine::Routine FallIntoWaterRoutine();
    engine::Routine HitByTrainRoutine();
    engine::Routine MoveModelsToward(engine::Vector3 point, float duration);
    void bind();
    float runnerJumpSpeed() const;
    float currentSpeed() const;
    void playGuard(const std::string& name);

    engine::Subscriptions runnerEvents_;
    engine::Subscription pauseEvent_;
    uint64_t introStopId_ = 0;
    bool initialized_ = false;
    std::vector<int> matching_; // CatchPlayer's choices, kept
};
