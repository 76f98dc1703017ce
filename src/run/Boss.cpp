/*
 * Runs the guard that chases the runner: where it stands, what it plays, and how it reacts to a
 * catch, water or a train. LateUpdate places it distanceToCharacter behind the runner, while
 * CatchUp and ResetCatchUp only tween that distance and the noise volume. Runner events subscribed
 * in OnEnable become delayed jumps and dives, which act by setting verticalSpeed for LateUpdate to
 * use. Initialize must run first to collect the renderers, start positions and audio source the
 * other methods use. StopAllRoutines in CatchUp, Restart and CatchPlayer drops pending moves and
 * fades.
 */
#include "run/Boss.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Renderer.h"
#include "foundation/AnimatorAdapter.h"
#include "progression/TaskTarget.h"
#include "progression/TasksManager.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "run/TopMenuAnimations.h"
#include "ui/myTween.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;
using Framework::AnimationProxy::AnimatorAdapter;

ENGINE_REGISTER_COMPONENT(Boss);

namespace {

// Eases in and out, with zero slope at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 3 * t * t - 2 * t * t * t;
}

float lerp(float a, float b, float u) {
    return a + u * (b - a);
}

// The guard's running noise comes with the chaser when its source has none set.
constexpr const char* kNoiseCatalogue = "audio/chaser";
constexpr const char* kNoiseClip = "guard_proximity_loop";

} // namespace

void Boss::DefaultAnimations::describe(engine::Fields& f) {
    f("introGuard", introGuard)("runGuard", runGuard)("jumpGuard", jumpGuard)("dodgeLeftGuard", dodgeLeftGuard);
    f("dodgeRigthGuard", dodgeRigthGuard)("rollGuard", rollGuard)("catchupGuard", catchupGuard);
}

void Boss::CatchAnimationSet::describe(engine::Fields& f) {
    f("death", death)("avatar", avatar)("guard", guard)("catchAvatarAnimationPlayOffset",
                                                        catchAvatarAnimationPlayOffset);
    f("waitTimeBeforeScreen", waitTimeBeforeScreen);
}

Boss* Boss::Instance() {
    return SceneInstance<Boss>();
}

void Boss::describe(engine::Fields& f) {
    f("defaultAnimations", defaultAnimations)("distanceToCharacterMin", distanceToCharacterMin);
    f("distanceToCharacterMax", distanceToCharacterMax)("catchUpDuration", catchUpDuration);
    f("resetCatchUpDuration", resetCatchUpDuration)("lastGroundedSmoothTime", lastGroundedSmoothTime);
    f("xSmoothTime", xSmoothTime)("gravity", gravity)("guardAnimation", guardAnimation)("caughtSets", caughtSets);
    f("debugCatchAnimationToPlay", debugCatchAnimationToPlay)("enemies", enemies);
    f("guardProximityLoopVolume", guardProximityLoopVolume);
}

// An empty list or an unset clip gives an empty name, which callers take as nothing to play. The
// result is a reference into the clip, so it is valid only while that clip lives.
const std::string& Boss::ReturnRandomAnimations(const ClipList& guardAnimations) {
    static const std::string none;
    if (guardAnimations.empty()) return none;
    const auto& c = guardAnimations[engine::Random::Range(0, static_cast<int>(guardAnimations.size()))];
    return c ? c->name : none;
}

// Fills only the references that are still empty, so it can be called again until the game and the
// runner exist.
void Boss::bind() {
    if (!game) game = Game::Instance();
    if (!characterController) characterController = Game::Charactercontroller();
    if (!character) character = Character::Instance();
    if (!characterTransform && character) characterTransform = character->transform();
}

void Boss::Initialize() {
    bind();
    enemyRenderers.clear();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        enemyRenderers.push_back(r);
    enemiesStartPos.clear();
    // An unset enemy still takes a slot, so index i means the same in both lists when
    // ResetModelRootPosition reads them.
    for (auto& e : enemies)
        enemiesStartPos.push_back(e ? e->localPosition() : Vector3());
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource && !audioSource->clip()) {
        if (!engine::AudioClipLibrary::Contains(kNoiseClip)) engine::AudioClipLibrary::LoadCatalogue(kNoiseCatalogue);
        audioSource->SetClip(engine::AudioClipLibrary::Find(kNoiseClip));
    }
    x = SmoothDampFloat(0, xSmoothTime);
    if (audioSource) audioSource->volume = guardProximityLoopVolume;
    if (game) pauseEvent_ = game->OnPauseChange.Subscribe([this](bool p) { HandleOnPauseChange(p); });
    initialized_ = true;
    // A catch collects at most one index per set, so this capacity lets CatchPlayer fill the list
    // without allocating.
    matching_.reserve(caughtSets.size());
}

void Boss::OnEnable() {
    bind();
    lastGroundedVelocity = 0;
    // Height and sideways position start on the runner, so the guard does not glide in from stale
    // values after being enabled.
    lastGroundedSmooth = y = character ? character->lastGroundedY : 0.0f;
    x.SetValue(characterTransform ? characterTransform->position().x : 0.0f);
    verticalSpeed = 0;
    closeToCharacter = true;
    distanceToCharacter = distanceToCharacterMin;
    // Old subscriptions go first; otherwise a second enable would make one jump of the runner
    // trigger two of the guard's.
    runnerEvents_.Clear();
    if (character) {
        runnerEvents_ += character->OnJump.Subscribe([this] { OnJump(); });
        // The two roll events are split: OnRollGuard plays the guard's roll clip, while OnRoll
        // only pulls the guard down.
        runnerEvents_ += character->OnRollGuard.Subscribe([this] { OnRoll(); });
        runnerEvents_ += character->OnRoll.Subscribe([this] { OnRollNoAnimation(); });
        runnerEvents_ +=
            character->OnChangeTrack.Subscribe([this](Character::OnChangeTrackDirection d) { OnChangeTrack(d); });
    }
}

void Boss::OnDisable() {
    // Only the runner's events are dropped; the pause subscription stays until OnDestroy, so a
    // disabled guard still pauses its noise.
    runnerEvents_.Clear();
}

void Boss::OnDestroy() {
    runnerEvents_.Clear();
    pauseEvent_.Disconnect();
}

float Boss::runnerJumpSpeed() const {
    return character ? character->CalculateJumpVerticalSpeed() : 0.0f;
}

float Boss::currentSpeed() const {
    return game ? game->currentSpeed : 0.0f;
}

void Boss::playGuard(const std::string& name) {
    if (guardAnimation && !name.empty()) guardAnimation->Play(name, 0);
}

void Boss::LateUpdate() {
    if (!character || !characterTransform) return;
    const float dt = engine::Time::deltaTime();
    x.SetTarget(characterTransform->position().x);
    x.Update();
    Running* running = game ? game->Running() : nullptr;
    if (character->isStairing() && running) {
        y = transform()->position().y;
        // On stairs the floor is looked up at the guard's own place, not the runner's: a runner at
        // 100 with a distance of 10 asks for the height at 90. No smoothing is applied here.
        lastGroundedSmooth = running->GetStairYAtZ(character->rolePosZ - distanceToCharacter);
        if (lastGroundedSmooth < y) verticalSpeed -= gravity * dt;
    } else {
        // Off stairs the floor glides towards the runner's last grounded height, so a change of
        // level reaches the guard gradually.
        lastGroundedSmooth = engine::Mathf::SmoothDamp(lastGroundedSmooth, character->lastGroundedY,
                                                       lastGroundedVelocity, lastGroundedSmoothTime, dt);
        if (lastGroundedSmooth < y) verticalSpeed -= gravity * dt;
        // The smoothed height is next frame's input, so a NaN left in it would carry on.
        if (std::isnan(lastGroundedSmooth)) lastGroundedSmooth = 0;
    }
    // The floor wins over the fall: from y = 2 at speed -30, a 0.1 s frame would reach -1, but a
    // floor at 0 holds the guard at 0.
    y = std::max(y + verticalSpeed * dt, lastGroundedSmooth);
    transform()->SetPosition({x.Value(), y, characterTransform->position().z - distanceToCharacter});
}

void Boss::ShowEnemies(bool vis) {
    for (auto& r : enemyRenderers)
        if (r) r->gameObject()->SetActive(vis);
    isShowing = vis;
    // Cleared when hiding as well as when showing, so track changes get a dodge again after either
    // call.
    caught = false;
}

void Boss::CatchUp(float duration) {
    // A guard that is already close ignores the call, so a caller that wants the run-up regardless
    // must clear the flag first, as Run does.
    if (closeToCharacter) return;
    const float d0 = distanceToCharacter;
    ShowEnemies(true);
    // Ends a ResetCatchUp still under way, whose last steps would stop the noise and hide the
    // guard again. Pending jumps and dives are dropped too, so this comes before the new tweens
    // start.
    StopAllRoutines();
    playGuard(ReturnRandomAnimations(defaultAnimations.catchupGuard));
    if (guardAnimation) {
        const std::string& run = ReturnRandomAnimations(defaultAnimations.runGuard);
        if (!run.empty()) guardAnimation->PlayQueued(run);
    }
    if (audioSource) {
        const int at = audioSource->timeSamples();
        // Starts from a random sample no later than the source's present one; a source at its
        // beginning starts at 0.
        audioSource->SetTimeSamples(at > 0 ? engine::Random::Range(0, at) : 0);
        audioSource->Play();
        audioSource->pitch = engine::Random::Range(0.9f, 1.05f);
    }
    // Starting from the distance held at the call lets a catch-up begin halfway through a retreat
    // without a jump in position.
    StartRoutine(myTween::To(
        duration, [this, d0](float t) { distanceToCharacter = lerp(d0, distanceToCharacterMin, smooth(t)); }));
    StartRoutine(myTween::To(duration, [this](float t) {
        if (audioSource) audioSource->volume = guardProximityLoopVolume * smooth(t);
    }));
    // Set at the start of the approach, not its end, so a second CatchUp during the tween does
    // nothing and a ResetCatchUp can already turn it round.
    closeToCharacter = true;
}

void Boss::ResetCatchUp(float duration) {
    StartRoutine(ResetCatchUpRoutine(duration));
}

engine::Routine Boss::ResetCatchUpRoutine(float duration) {
    if (!closeToCharacter) co_return;
    const float d0 = distanceToCharacter;
    // Cleared before the tweens run, so a CatchUp is accepted during the retreat.
    closeToCharacter = false;
    StartRoutine(myTween::To(
        duration, [this, d0](float t) { distanceToCharacter = lerp(d0, distanceToCharacterMax, smooth(t)); }));
    // Built before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Routine tween = myTween::To(duration * 2, [this](float t) {
        if (audioSource) audioSource->volume = guardProximityLoopVolume * (1 - smooth(t));
    });
    co_await std::move(tween);
    if (audioSource) audioSource->Stop();
    // Once the runner is dead the guard stays visible, so a late fade does not remove it from the
    // death scene.
    if (!(game && game->isDead)) ShowEnemies(false);
}

// Sets the distance at once, with no tween, sound or change of visibility. After a close restart,
// CatchUp is ignored until the flag is cleared.
void Boss::Restart(bool close) {
    StopAllRoutines();
    closeToCharacter = close;
    distanceToCharacter = close ? distanceToCharacterMin : distanceToCharacterMax;
}

void Boss::PlayIntro() {
    const std::string& intro = ReturnRandomAnimations(defaultAnimations.introGuard);
    if (!intro.empty()) playGuard(intro);
    bind();
    if (game && game->topMenu) {
        // The earlier handler is removed first, so playing the intro twice does not leave two that
        // both call Run.
        game->topMenu->RemoveEnemyOnStopEvent(introStopId_);
        introStopId_ = game->topMenu->AddEnemyOnStopEvent([this] { Run(); });
    }
}

void Boss::Run() {
    // OnEnable and a close restart leave this flag set, and CatchUp would then return without
    // doing anything.
    closeToCharacter = false;
    CatchUp(catchUpDuration);
    if (game && game->topMenu) game->topMenu->RemoveEnemyOnStopEvent(introStopId_);
    introStopId_ = 0;
}

void Boss::Jump(float delay) {
    // The task counts only when the guard is fully caught up, and at the runner's jump rather than
    // after the delay.
    if (distanceToCharacter <= distanceToCharacterMin)
        TasksManager::Instance().PlayerDidThis(TaskTarget::GuardJump, 1, -1);
    StartRoutine(DelayedJump(delay));
}

engine::Routine Boss::DelayedJump(float delay) {
    co_await engine::WaitForSeconds(delay);
    JumpAnimation();
    // The guard leaves the ground with 0.7 of the runner's jump speed, 14 for a runner's 20.
    // LateUpdate then brings it down.
    verticalSpeed = 0.7f * runnerJumpSpeed();
}

void Boss::JumpAnimation() {
    playGuard(ReturnRandomAnimations(defaultAnimations.jumpGuard));
    if (guardAnimation) {
        const std::string& run = ReturnRandomAnimations(defaultAnimations.runGuard);
        if (!run.empty()) guardAnimation->CrossFadeQueued(run, 0.2f);
    }
}

void Boss::OnJump() {
    const float speed = currentSpeed();
    // The delay is the time the guard needs to reach the place where the runner jumped: 10 units
    // behind at speed 20 is 0.5 s. A speed of 0 gives no delay instead of a division by zero.
    Jump(speed > 0 ? distanceToCharacter / speed : 0.0f);
}

void Boss::OnRoll() {
    if (!guardAnimation) return;
    const std::string& roll = ReturnRandomAnimations(defaultAnimations.rollGuard);
    if (!roll.empty()) {
        auto& state = (*guardAnimation)[roll];
        // Rewound and set to normal speed, so a roll that was cut short starts from its first
        // frame.
        state.time = 0;
        state.SetSpeed(1);
        guardAnimation->CrossFade(roll, 0.1f);
    }
    const std::string& run = ReturnRandomAnimations(defaultAnimations.runGuard);
    if (!run.empty()) guardAnimation->CrossFadeQueued(run, 0.2f);
}

void Boss::OnRollNoAnimation() {
    const float speed = currentSpeed();
    StartRoutine(DelayedDive(speed > 0 ? distanceToCharacter / speed : 0.0f));
}

engine::Routine Boss::DelayedDive(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The downward speed cuts a jump short. On the ground it has no visible effect, as LateUpdate
    // keeps the guard at floor height.
    verticalSpeed = -runnerJumpSpeed();
}

void Boss::OnChangeTrack(Character::OnChangeTrackDirection direction) {
    if (caught || !guardAnimation) return;
    // The runner's contact with the ground decides, not the guard's; in the air the sidestep gets
    // no dodge clip.
    if (characterController && characterController->isGrounded()) {
        const std::string& dodge = ReturnRandomAnimations(direction == Character::OnChangeTrackDirection::Left
                                                              ? defaultAnimations.dodgeLeftGuard
                                                              : defaultAnimations.dodgeRigthGuard);
        if (!dodge.empty()) {
            (*guardAnimation)[dodge].SetSpeed(game ? game->NormalizedGameSpeed() : 1.0f);
            guardAnimation->CrossFade(dodge, 0.1f);
        }
    }
    // During a jump no run clip is queued here, since JumpAnimation queues one itself.
    if (character && character->IsJumping()) return;
    const std::string& run = ReturnRandomAnimations(defaultAnimations.runGuard);
    if (!run.empty()) guardAnimation->CrossFadeQueued(run, 0.1f);
}

void Boss::CatchPlayer(AnimatorAdapter* characterAnimation) {
    // Written before the mode test, so it reads "catch" even when the call then returns without a
    // catch.
    lastReaction = "catch";
    if (game && (game->IsInFlypackMode() || game->IsInSpringJumpMode() || game->IsInBoundJumpMode())) return;
    MuteProximityLoop();
    // Stops the distance tweens and any waiting jump or dive, so none of them plays into the
    // catch.
    StopAllRoutines();
    caught = true;
    int index = -1;
    // A valid debug index forces its set; any other value, such as -1, leaves the choice to the
    // matching below.
    if (debugCatchAnimationToPlay >= 0 && debugCatchAnimationToPlay < static_cast<int>(caughtSets.size())) {
        index = debugCatchAnimationToPlay;
    } else {
        std::vector<int>& matching = matching_;
        matching.clear();
        for (size_t i = 0; i < caughtSets.size(); ++i) {
            const auto& death = caughtSets[i].death;
            // A set qualifies when its death clip is the one the runner is playing, so the guard's
            // part fits that death. The caller must therefore start the death clip before this
            // call.
            if (death && characterAnimation && characterAnimation->IsPlaying(death->name))
                matching.push_back(static_cast<int>(i));
        }
        if (matching.empty()) {
            // With no fitting set the guard disappears and OnCatchPlayer is not raised;
            // ShowEnemies also takes back the caught flag set above.
            ShowEnemies(false);
            return;
        }
        index = matching[engine::Random::Range(0, static_cast<int>(matching.size()))];
    }
    const CatchAnimationSet& set = caughtSets[index];
    if (guardAnimation && set.guard) guardAnimation->CrossFade(set.guard->name, 0.2f);
    // Dividing by 25 turns the set's offset into seconds, so 50 gives 2 s. The same time goes to
    // the listeners and sets how long the models take to reach the runner.
    const float catchTime = set.catchAvatarAnimationPlayOffset / 25.0f;
    OnCatchPlayer.Raise(set.avatar ? set.avatar->name : std::string(), catchTime, set.waitTimeBeforeScreen);
    const Vector3 runner = characterTransform ? characterTransform->position() : transform()->position();
    StartRoutine(MoveModelsToward(runner, catchTime));
}

engine::Routine Boss::MoveModelsToward(Vector3 point, float duration) {
    // Built before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Routine tween = myTween::ToCallable(duration, [this, point](float t) {
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Each step starts from where the model is now, so the pull builds up: steps at t = 0.25
        // and 0.5 cover 0.25 and then half of the remaining 0.75, 0.625 in all. At t = 1 the model
        // is exactly on the point.
        for (auto& e : enemies)
            if (e) e->SetPosition(e->position() + (point - e->position()) * u);
    });
    co_await std::move(tween);
}

void Boss::FallIntoWater() {
    lastReaction = "water";
    StartRoutine(FallIntoWaterRoutine());
}

engine::Routine Boss::FallIntoWaterRoutine() {
    MuteProximityLoop();
    const Vector3 runner = characterTransform ? characterTransform->position() : transform()->position();
    // The target is taken once, five units back from the runner, and the clip below waits until
    // the 0.5 s move is over.
    co_await MoveModelsToward(runner - Vector3::forward() * 5, 0.5f);
    playGuard("FallIntoWater");
}

void Boss::HitByTrainSequence() {
    lastReaction = "train";
    StartRoutine(HitByTrainRoutine());
}

engine::Routine Boss::HitByTrainRoutine() {
    MuteProximityLoop();
    const Vector3 runner = characterTransform ? characterTransform->position() : transform()->position();
    co_await MoveModelsToward(runner, 0.2f);
    // Together with the 0.2 s move, the death clip starts about 0.6 s after the hit.
    co_await engine::WaitForSeconds(0.4f);
    playGuard("Guard_death_moving");
}

void Boss::MuteProximityLoop() {
    if (audioSource) audioSource->Stop();
}

void Boss::ResetModelRootPosition() {
    for (size_t i = 0; i < enemies.size(); ++i)
        if (enemies[i]) {
            // Undoes what MoveModelsToward did to the models. An enemy without a recorded start,
            // as before Initialize, goes to the local origin.
            enemies[i]->SetLocalPosition(i < enemiesStartPos.size() ? enemiesStartPos[i] : Vector3());
            enemies[i]->SetLocalRotation(engine::Quaternion::identity());
        }
}

void Boss::HandleOnPauseChange(bool pause) {
    if (pause) {
        if (audioSource && audioSource->isPlaying()) audioSource->Pause();
        isPaused = true;
    } else {
        // An unpause that follows no pause leaves the sound as it is.
        if (isPaused && audioSource) audioSource->Play();
        isPaused = false;
    }
}
