/*
 * Drives a run from the top menu through intro, play, death and revive. Update advances the speed
 * and the clocks, then steps the routine of the current state; touches become swipes and double
 * taps that go to the same state. A mode change first writes its data into the state object and
 * then calls ChangeState, which asks that state for a fresh routine. WillDie settles a fatal hit
 * by letting the helmet absorb it, returning to a checkpoint or ending the run. Clocks are kept as
 * start times, so moving a start time changes the elapsed time.
 */
#include "run/Game.h"

#include "services/ImageManager.h"

#include "engine/Assets.h"
#include "engine/Blocks.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/AudioPlayer.h"
#include "foundation/InitAssets.h"
#include "foundation/PlayerInfo.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksManager.h"
#include "run/Boss.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/CharacterModels.h"
#include "run/CharacterRendering.h"
#include "run/CharacterState.h"
#include "run/Die.h"
#include "run/FollowZ.h"
#include "run/GameStats.h"
#include "run/Revive.h"
#include "run/Running.h"
#include "run/SaveMeManager.h"
#include "run/SceneInstance.h"
#include "run/TopMenuAnimations.h"
#include "services/ImageManager.h"
#include "services/MySDKManager.h"
#include "ui/CharacterScreenManager.h"
#include "ui/UIScreenController.h"
#include "world/BoundJump.h"
#include "world/CoinJumpCurve.h"
#include "world/Flypack.h"
#include "world/Helmet.h"
#include "world/InAirCoinsManager.h"
#include "world/JumpCoinsManager.h"
#include "world/MovingO.h"
#include "world/PickupParticles.h"
#include "world/Raft.h"
#include "world/SpawnUpgradeManager.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/SuperShoes.h"
#include "world/TrackController.h"
#include "world/TraversingCity.h"
#include "world/Wall.h"
#include "world/WallWalking.h"

#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(Game);

namespace {
float now() {
    return engine::Time::time();
}

// The point at depth 2 in front of the main camera under a screen position. Without a camera the engine's default
// perspective (60 degrees over the screen height) stands in, so swipe lengths keep their meaning.
engine::Vector3 ProjectToDepth2(const engine::Vector3& screen) {
    if (engine::Camera* cam = engine::Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 2});
    const float h = static_cast<float>(engine::Screen::height() > 0 ? engine::Screen::height() : 960);
    const float w = static_cast<float>(engine::Screen::width() > 0 ? engine::Screen::width() : 540);
    // The view at depth 2 is 2 * 2 * tan(30 degrees) = 2.31 units high, so on a 960 pixel screen
    // one pixel is about 0.0024 units.
    const float unitsPerPixel = 2.0f * 2.0f * std::tan(30.0f * engine::Mathf::Deg2Rad) / h;
    return {(screen.x - w / 2) * unitsPerPixel, (screen.y - h / 2) * unitsPerPixel, 2};
}
} // namespace

void Game::SpeedInfo::describe(engine::Fields& f) {
    f("min", min)("max", max)("rampUpDuration", rampUpDuration);
}

void Game::SwipeInfo::describe(engine::Fields& f) {
    f("distanceMin", distanceMin);
}

Game* Game::Instance() {
    return SceneInstance<Game>();
}

engine::CharacterController* Game::Charactercontroller() {
    static engine::Ref<engine::CharacterController> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<engine::CharacterController>(true));
    return cached.get();
}

void Game::describe(engine::Fields& f) {
    f("currentLevelSpeed", currentLevelSpeed)("distancePerMeter", distancePerMeter)("swipe", swipe)("speed", speed)(
        "backToCheckpointDelayTime", backToCheckpointDelayTime)("backToCheckpointZoomTime", backToCheckpointZoomTime)(
        "introProtectionTime", introProtectionTime)("introProtectionDistance", introProtectionDistance)(
        "followZ", followZ)("topMenu", topMenu)("newPlayerSkipTaskNum", newPlayerSkipTaskNum);
}

// ---- Properties ----

bool Game::HasSuperShoes() const {
    return attachment && attachment->SuperShoes() && attachment->SuperShoes()->IsActive();
}

bool Game::IsInFlypackMode() const {
    // The mode is decided by comparing pointers. The null test matters: with no current state and
    // no jetpack bound, two null pointers would compare equal and report the mode as active.
    return characterState && characterState == flypack.get();
}

bool Game::IsInSpringJumpMode() const {
    return characterState && characterState == springJump.get();
}

bool Game::IsInBoundJumpMode() const {
    return characterState && characterState == boundJump.get();
}

bool Game::IsInRunningMode() const {
    return characterState && characterState == running.get();
}

// ---- Component life ----

void Game::Bind() {
    // Each reference is looked up just while it is empty, so Bind can be repeated from Start, the
    // menu and a new run to pick up what was missing before. The subscriptions sit inside this
    // check so that repeated calls do not deliver a crash or stumble twice.
    if (!character) {
        character.reset(::Character::Instance());
        if (character) {
            character->Initialize();
            subscriptions_ += character->OnStumble.Subscribe(
                [this](::Character::StumbleType s, ::Character::StumbleHorizontalHit h,
                       ::Character::StumbleVerticalHit v, const std::string& name) { OnStumble(s, h, v, name); });
            subscriptions_ +=
                character->OnCriticalHit.Subscribe([this](::Character::CriticalHitType t) { OnCriticalHit(t); });
        }
    }
    if (!characterRendering) {
        characterRendering.reset(CharacterRendering::Instance());
        // Copied when the rendering is first found; StageMenuSequence later points it at the
        // current model's animation.
        if (characterRendering) characterAnimation = characterRendering->characterAnimation;
    }
    if (!trackController) trackController.reset(TrackController::Instance());
    if (!characterCamera) characterCamera.reset(CharacterCamera::Instance());
    if (!running) running.reset(::Running::Instance());
    if (!flypack) flypack.reset(Flypack::Instance());
    if (!raft) raft = &::Raft::Instance();
    if (!die) die.reset(Die::Instance());
    if (!wallWalking) wallWalking.reset(WallWalking::Instance());
    if (!springJump) springJump.reset(::SpringJump::Instance());
    if (!boundJump) boundJump.reset(BoundJump::Instance());
    if (!speedup) speedup.reset(SpeedUp::Instance());
    if (!traversingCity) traversingCity.reset(TraversingCity::Instance());
    if (!boss) {
        boss.reset(Boss::Instance());
        if (boss) boss->Initialize();
    }
    if (!topMenu) topMenu.reset(engine::FindObjectOfType<TopMenuAnimations>(true));
    if (!followZ) followZ.reset(engine::FindObjectOfType<FollowZ>(true));
}

void Game::Awake() {
    Bind();
    attachment = std::make_unique<CharacterAttachmentCollection>();
    // Without a ramp the run begins at top speed, which agrees with what Speed returns for a
    // duration of zero.
    currentLevelSpeed = speed.rampUpDuration > 0 ? speed.min : speed.max;
    stats = &GameStats::Instance();
    show20sAd = true;
    showAdTime = 0;
    startGameTime = now();
    awakeDone = true;
    ImageManager::Instance().Load();
    // What a run first needs mid-run is read now: the raft's and the crash burst's templates and the raft's mesh.
    // Their objects are still made at first use, so every object keeps its id.
    for (const char* path : {::Raft::RaftModelPath, Helmet::CrashBurstPath})
        if (engine::Resources::Exists(path)) engine::Assets::LoadTemplate(path);
    RaftModelBuilder::PlankMesh();
    // The laid pieces' coin arcs were made before the run's speeds were known: room for their longest now.
    for (CoinJumpCurve* curve : engine::FindObjectsOfType<CoinJumpCurve>(true))
        curve->RoomForTopSpeed();
}

void Game::Start() {
    // Objects made after the controller (in code-built scenes) are taken now.
    Bind();
    StartRoutine(GameIntro());
    PlayerInfo::Instance();
}

void Game::OnDisable() {
    // Puts tried-on items back before the save below, so that the profile is written with the
    // player's own choice.
    ResetTest(true);
    if (PlayerInfo::HasInstance()) PlayerInfo::Instance().SaveIfDirty();
}

void Game::OnDestroy() {
    // The handlers capture this object, so they must be gone before it is.
    subscriptions_.Clear();
}

void Game::Update() {
    const float dt = engine::Time::deltaTime();
    const bool tutorial = trackController && trackController->IsRunningOnTutorialTrack();
    // Moving the start times along with the frame freezes the elapsed times. A purchase of 3
    // seconds shifts each start by 3 seconds, so the run's duration, its speed ramp and its
    // counted seconds continue where they stood.
    if (SaveMeManager::IS_PURCHASE_RUNNING_INGAME || tutorial) {
        startTime += dt;
        startGameTime += dt;
        internalStartTime += dt;
    } else {
        currentLevelSpeed = Speed(now() - internalStartTime, speed);
        mRunSecond = static_cast<int>(now() - startTime);
        // Progress is reported in whole seconds. Going from 12.9 to 13.1 reports 1; a long frame
        // from 12 to 15 reports 3 in one call, so no second is lost.
        if (mRunSecond > mLastRunSecond) {
            TasksManager::Instance().PlayerDidThis(TaskTarget::TimeDeath, mRunSecond - mLastRunSecond, -1);
            mLastRunSecond = mRunSecond;
        }
    }
    // Only set while the running state is current (every state change writes it); the character checks the run.
    if (recheckContacts_) {
        recheckContacts_ = false;
        if (character) character->RecheckObstacleContacts();
    }
    // The state may replace itself (or be replaced by a handler) inside its step; the routine that was running
    // finishes its step safely and the new one is first stepped in the next frame.
    if (characterState && currentThread) currentThread.step();
    // Attachments update after the state's step, so they see a mode change made in this frame.
    // With no current state they do not update here, which is why the menu and the intro call
    // Update on them by hand.
    if (!Paused && !_game_paused && characterState && attachment) attachment->Update();
    GameStats::Instance().UpdatePowerupTimes(dt);
    WatchForStall(dt);
}

void Game::WatchForStall(float dt) {
    // These are the conditions under which the runner is expected to move. In the menu, the intro,
    // a pause, a checkpoint return or the dying state, the timer stays at zero and the reference
    // position follows the runner.
    const bool playing = IsInGame.Value() && !isDead && isIntroEnd_ && !Paused && !_game_paused &&
                         !goingBackToCheckpoint && character && characterState.get() != die.get();
    if (!playing) {
        stalledFor_ = 0;
        if (character) stallZ_ = character->transform()->position().z;
        return;
    }
    // Any move along the track, forward or back (a checkpoint return), counts as progress.
    if (const float z = character->transform()->position().z; std::fabs(z - stallZ_) > 1) {
        stallZ_ = z;
        stalledFor_ = 0;
        return;
    }
    // The reference position moves only after more than 1 unit of travel, so slow progress still
    // counts. At 0.4 units a frame the third frame reaches 1.2 and clears the timer.
    stalledFor_ += dt;
    if (stalledFor_ < stallSeconds) return;
    stalledFor_ = 0;
    const engine::Vector3 p = character->transform()->position();
    engine::Log::Error("The run gained no distance in " + std::to_string(static_cast<int>(stallSeconds)) +
                           " s (runner at z " + std::to_string(static_cast<int>(p.z)) + ", height " +
                           std::to_string(static_cast<int>(p.y)) + ", state " +
                           (characterState ? characterState->typeName() : std::string("none")) + "); it ends here.",
                       gameObject());
    endedByStall = true;
    // Goes past WillDie on purpose of the flow: neither the helmet nor a tutorial checkpoint can
    // keep a stalled run alive.
    EndRun();
}

// ---- State switching ----

void Game::ChangeState(::CharacterState* state) {
    ::CharacterState* previous = characterState.get();
    // True when a movement mode gives way to running, such as jetpack to running. Starting from no
    // state, coming back from the dying state or selecting running again leaves it false.
    recheckContacts_ = state && state == running.get() && previous && previous != state && previous != die.get();
    characterState.reset(state);
    // With a null state the old routine stays in currentThread, but Update does not step it
    // because it tests characterState first.
    if (state) {
        currentThread = state->Begin();
        currentThread.context = state->gameObject() ? state->gameObject()->name() : std::string("state");
    }
}

void Game::PickupFlypack() {
    if (Game* game = Instance()) game->StartFlypack();
    GameStats::Instance().SetFlypackPickups(GameStats::Instance().flypackPickups() + 1);
}

void Game::StartFlypack() {
    if (!flypack) return;
    // The jetpack state also serves the head start, so both fields are rewritten before every
    // switch. Otherwise a pickup after a head start would still be marked as one.
    flypack->headStart = false;
    flypack->powerType = PropType::flypack;
    ChangeState(flypack.get());
}

void Game::Megaheadstart() {
    // There are three outcomes: a jetpack without an active head start switches to it and raises
    // the event, the same case with a dead runner does nothing, and an already active head start
    // or a missing jetpack just raises the event.
    if (flypack && !flypack->activateHeadstart) {
        if (isDead) return;
        flypack->headStart = true;
        flypack->powerType = PropType::headstart;
        ChangeState(flypack.get());
    }
    OnTurboHeadstartInput.Raise();
}

void Game::PickupPogostick(bool willShowPickup) {
    StartSpringJump(willShowPickup);
    GameStats::Instance().SetPowerJumperPickups(GameStats::Instance().powerJumperPickups() + 1);
}

void Game::StartSpringJump(bool willShowPickup) {
    if (!springJump) return;
    springJump->powerType = PropType::springJump;
    springJump->willShowPickup = willShowPickup;
    ChangeState(springJump.get());
}

void Game::PickupBound(float jumpHeight, float jumpDistance, float totalDistance, float startY) {
    // The bound starts at the runner's x and z but at the height the caller gives, so the runner's
    // own height at the pickup does not shift the arc.
    engine::Vector3 p = character ? character->transform()->position() : engine::Vector3::zero();
    StartBoundJump(jumpHeight, jumpDistance, totalDistance, {p.x, startY, p.z});
    GameStats::Instance().SetPowerJumperPickups(GameStats::Instance().powerJumperPickups() + 1);
}

void Game::StartBoundJump(float jumpHeight, float jumpDistance, float totalDistance, engine::Vector3 position) {
    if (!boundJump) return;
    boundJump->SetBoundJumpData(jumpHeight, jumpDistance, totalDistance, position);
    ChangeState(boundJump.get());
}

void Game::PickupTransition() {
    ChangeState(traversingCity.get());
}

void Game::StartSpeedUp() {
    ChangeState(speedup.get());
}

void Game::OnStartWall(SwipeDir dir, Wall* wall) {
    if (!wallWalking || !wall) return;
    const engine::Bounds b = wall->Bounds();
    // The last argument is the z at which the wall ends: a centre at 100 with an extent of 15
    // gives 115.
    wallWalking->SetData(dir, wall->height, b.center.z + b.extents.z);
    ChangeState(wallWalking.get());
}

void Game::LayTrackChunks() {
    if (!trackController || !character) return;
    trackController->ChangeBackgroundMusic(character->rolePosZ);
    trackController->LayTrackPieces(character->rolePosZ);
}

void Game::UpdateMeters() {
    // A zero distance per metre would divide by zero, so the previous figure is kept. With 10
    // units per metre, z 25 gives 2.5 and is stored as 2, while z 35 gives 3.5 and is stored as 4.
    if (!character || distancePerMeter == 0) return;
    // Halves go to the even neighbour.
    GameStats::Instance().meters = std::nearbyint(character->rolePosZ / distancePerMeter);
}

void Game::ChangeCurrentSpeed(float timeOffset) {
    // An earlier start means more elapsed time on the speed ramp. At 20 seconds an offset of 5
    // makes the ramp read 25, and a negative offset slows the run; the distance and duration
    // clocks are untouched.
    internalStartTime -= timeOffset;
}

float Game::Speed(float t, const SpeedInfo& info) {
    // A straight ramp: from 100 to 200 over 50 seconds, t = 25 gives 150. Once t reaches the
    // duration the maximum holds, so a duration of zero is not divided by for any t from zero up.
    if (t < info.rampUpDuration) return info.min + (info.max - info.min) * t / info.rampUpDuration;
    return info.max;
}

// ---- Touch recognition ----

void Game::HandleControls() {
    // Counts down before the early return below, so the double-tap window also closes while no
    // finger is on the screen. Once it has run out, an earlier tap is forgotten.
    if (doubleTapDelay <= 0) {
        touchCount = 0;
        doubleTapDelay = 0;
    } else {
        doubleTapDelay -= engine::Time::deltaTime();
    }
    if (Paused || _game_paused || engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 pos{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        currentSwipe = ::Swipe{pos, pos, now(), now()};
        // The first touch opens a window of 0.25 seconds. A second one at 0.2 seconds fires the
        // double tap as the finger lands, and the count returns to zero so that a third touch
        // begins a new pair.
        if (touchCount == 0) {
            doubleTapDelay = 0.25f;
            touchCount = 1;
        } else {
            touchCount += 1;
            if (touchCount >= 2) {
                touchCount = 0;
                if (characterState) characterState->HandleDoubleTap();
            }
        }
        break;
    case engine::TouchPhase::Moved:
        delta = delta + touch.deltaPosition;
        // The limit applies to the squared length, so about 0.32 of summed movement is enough. A
        // sum of (0.3, 0.2) gives 0.13 and drops the pending tap, which keeps a swipe from
        // counting as half of a double tap.
        if (delta.x * delta.x + delta.y * delta.y > 0.1f) touchCount = 0;
        break;
    default:
        break;
    }
    const bool lifted = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    // The movement sum belongs to one touch: every lift and cancel clears it, also when the touch's swipe has
    // already fired, so that a double tap right after a swipe is not taken for movement.
    if (lifted) delta = engine::Vector2::zero();
    // The swipe is tested while the finger still moves, so it fires as soon as it is long enough
    // and does not wait for the lift.
    if (currentSwipe && (touch.phase == engine::TouchPhase::Moved || lifted)) {
        currentSwipe->endTime = now();
        currentSwipe->end = pos;
        const SwipeDir dir = AnalyzeSwipe(*currentSwipe);
        if (dir != SwipeDir::None) {
            // Dropped before the state is told, so the rest of this touch cannot fire a second
            // swipe.
            currentSwipe.reset();
            if (characterState) characterState->HandleSwipe(dir);
        }
    }
    // A swipe still held at this point was too short throughout, so the touch is a tap. A
    // cancelled touch is left out.
    if (touch.phase == engine::TouchPhase::Ended && currentSwipe) {
        currentSwipe->endTime = now();
        currentSwipe->end = pos;
        if (AnalyzeSwipe(*currentSwipe) == SwipeDir::None && characterState) HandleTap();
    }
    if (lifted) currentSwipe.reset();
}

SwipeDir Game::AnalyzeSwipe(const ::Swipe& s) const {
    // The length is compared in world units at a fixed depth and not in pixels, so the minimum
    // does not grow or shrink with the screen's resolution.
    const engine::Vector3 a = ProjectToDepth2(s.start);
    const engine::Vector3 b = ProjectToDepth2(s.end);
    if ((b - a).magnitude() < swipe.distanceMin) return SwipeDir::None;
    // The direction needs no projection, because only the proportions of the movement matter.
    return AnalyzeMouseSwipe({s.end.x - s.start.x, s.end.y - s.start.y});
}

SwipeDir Game::AnalyzeMouseSwipe(engine::Vector2 d) {
    SwipeDir best = SwipeDir::None;
    // Starting at zero with a strict comparison makes a movement of zero return None and gives
    // ties to the earlier entry. A movement of (-30, 12) scores 12 for Up and 30 for Left, so Left
    // wins; (10, 10) gives Up.
    float score = 0;
    const std::pair<SwipeDir, float> scores[] = {
        {SwipeDir::Up, d.y}, {SwipeDir::Down, -d.y}, {SwipeDir::Left, -d.x}, {SwipeDir::Right, d.x}};
    for (const auto& [dir, value] : scores)
        if (value > score) {
            best = dir;
            score = value;
        }
    return best;
}

bool Game::HandleTap() {
    wasButtonClicked = false;
    return false;
}

// ---- Pause, clocks, level tables, try-out ----

void Game::TriggerPause(bool pauseGame) {
    // Kept apart from the Paused flag: this path notifies listeners, while Pause also mutes the
    // sound. Touches and attachments stop for either flag.
    _game_paused = pauseGame;
    engine::Time::SetTimeScale(pauseGame ? 0.0f : 1.0f);
    OnPauseChange.Raise(_game_paused);
}

void Game::Pause(bool active) {
    engine::Log::Info(std::string("Game.Pause ") + (active ? "true" : "false"));
    Paused = active;
    engine::Time::SetTimeScale(active ? 0.0f : 1.0f);
    engine::AudioListener::volume = active ? 0.0f : 1.0f;
}

float Game::GetDuration() const {
    // Measured from the start of the intro, without the time spent in purchases or on the tutorial
    // track, because Update moves startTime along during those.
    return now() - startTime;
}

float Game::GetStartGameDuration() const {
    // GameStart stamps this clock again, so from then on the intro is not counted.
    return now() - startGameTime;
}

float Game::GetNextAdDuration() const {
    // Unlike the two durations above, this one is not held back by Update, so purchases and the
    // tutorial count towards it.
    return now() - showAdTime;
}

namespace {
const LevelExpManager::LevelExpData* FindLevelBand(float level) {
    const int count = static_cast<int>(LevelExpManager::levelExpDatas.size());
    for (const auto& [key, band] : LevelExpManager::levelExpDatas) {
        // The lower bound belongs to the band and the upper one does not. With bands 1 to 5 and 5
        // to 10, level 5 falls into the second.
        if (static_cast<float>(band.minLevel) <= level && level < static_cast<float>(band.maxLevel)) return &band;
        // A key that reaches the number of bands marks a catch-all. With two bands keyed 1 and 2
        // and visited in that order, level 40 misses both ranges and takes the second. The result
        // is null when no range fits and no key reaches the count, as in an empty table.
        if (key >= count) return &band;
    }
    return nullptr;
}
} // namespace

float Game::GetExpCoefficient(int level) {
    const LevelExpManager::LevelExpData* band = FindLevelBand(static_cast<float>(level));
    return band ? static_cast<float>(band->expCoefficient) : 29.0f;
}

float Game::GetExpCoefficient() {
    return GetExpCoefficient(PlayerInfo::Instance().amountOfLevel());
}

std::map<int, int> Game::GetTaskLevelRewards(float level) {
    std::map<int, int> rewards;
    // Without a band the map stays empty. Two awards of the same type do not add up; the later one
    // replaces the earlier.
    if (const LevelExpManager::LevelExpData* band = FindLevelBand(level))
        for (const auto& award : band->levelAwards)
            rewards[static_cast<int>(award.levelAwardType)] = award.awardNum;
    return rewards;
}

void Game::TestCharacter(const std::string& characterType, int themeId) {
    IsTestChar = true;
    PlayerInfo& profile = PlayerInfo::Instance();
    // Read before the selection below, since ResetTest needs the player's own choice to put it
    // back.
    preCharacter = profile.currentCharacter();
    preCharacterSkin = profile.currentThemeIndex();
    if (CharacterScreenManager* manager = CharacterScreenManager::Instance())
        manager->SelectCharacter(characterType, themeId);
}

void Game::TestHelmet(Helmets::HelmType helmType) {
    IsTestHelm = true;
    PlayerInfo& profile = PlayerInfo::Instance();
    preHelmet = static_cast<int>(profile.currentHelmet());
    profile.SetCurrentHelmet(helmType);
}

void Game::ResetTest(bool quit) {
    if (IsTestChar) {
        IsTestChar = false;
        CharacterScreenManager* manager = CharacterScreenManager::Instance();
        // In normal use the screen manager makes the selection again. On quitting, or without a
        // manager, the values go straight into the profile, and a missing profile is not created
        // just for this.
        if (!quit && manager) {
            manager->SelectCharacter(preCharacter, preCharacterSkin);
        } else if (PlayerInfo::HasInstance()) {
            PlayerInfo::Instance().SetCurrentCharacter(preCharacter);
            PlayerInfo::Instance().SetCurrentThemeIndex(preCharacterSkin);
        }
    }
    if (IsTestHelm) {
        IsTestHelm = false;
        if (PlayerInfo::HasInstance())
            PlayerInfo::Instance().SetCurrentHelmet(static_cast<Helmets::HelmType>(preHelmet));
    }
}

// ---- Run flow ----

engine::Routine Game::GameIntro() {
    // Makes the first TopMenu show the main menu screen; later returns to the menu skip that call.
    firstStart = true;
    ChangeState(nullptr);
    StartRoutine(TopMenu());
    co_await engine::NextFrame{};
}

void Game::StartTopMenu() {
    ChangeState(nullptr);
    StartRoutine(TopMenu());
}

engine::Routine Game::TopMenu() {
    Bind();
    // Checked together before anything changes, so a scene that lacks one of them is not left half
    // way between run and menu.
    if (!boss || !trackController || !characterCamera || !flypack || !springJump || !attachment || !character) {
        engine::Log::Warning("TopMenu: one or more references are null, skipping TopMenu.", gameObject());
        co_return;
    }
    IsInGame.SetValue(false);
    IsInTopMenu.SetValue(true);
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlayMusic("Start_station_bg", true);
    if (followZ) followZ->SetEnabled(false);
    boss->MuteProximityLoop();
    trackController->DeactivateTrackPieces();
    // Every attachment ends in this frame, without its ending effects.
    attachment->Resume();
    attachment->StopWithNoEnding();
    // Update runs by hand because the menu has no current state, and Game::Update leaves the
    // attachments alone without one. The stop requested above would otherwise wait for the next
    // run.
    attachment->Update();
    GameStats::Instance().ClearPowerups();
    // The coins the jetpack and the spring jump placed in the air go back to their pools.
    if (flypack && flypack->coinsManager) flypack->coinsManager->ReleaseCoins();
    if (springJump && springJump->coinsManager) springJump->coinsManager->ReleaseCoins();
    StageMenuSequence();
    characterCamera->SetCameraToTopMenu();
    if (firstStart) {
        firstStart = false;
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ShowMainMenu();
    }
    OnMenuScreenShown.Raise();
    co_await engine::NextFrame{};
}

void Game::StageMenuSequence() {
    if (boss) {
        boss->ShowEnemies(false);
        boss->ResetModelRootPosition();
        // The boss is stopped as well as disabled, so that a routine begun during the run does not
        // go on behind the menu.
        boss->StopAllRoutines();
        boss->SetEnabled(false);
    }
    if (character) character->StopAllRoutines();
    // The model may have been exchanged since the last run, so its animation is taken afresh. The
    // one held by the rendering is used when there is no model.
    if (CharacterModel* model = character ? character->characterModel.get() : nullptr) {
        model->HideBlobShadow();
        if (auto* animation = model->GetAnimation()) characterAnimation = animation;
    } else if (characterRendering && characterRendering->characterAnimation) {
        characterAnimation = characterRendering->characterAnimation;
    }
    if (topMenu) topMenu->StartPlayIdleRummagesAnimation();
    if (characterCamera) {
        characterCamera->SetEnabled(false);
        // Dividing by the aspect widens the vertical angle on narrow screens: an aspect of 0.5
        // gives 86 degrees, an aspect of 1 gives 43. Intro later blends from this value to the
        // run's own.
        if (engine::Camera* cam = characterCamera->Camera()) cam->fieldOfView = 43.0f / cam->aspect();
    }
    OnStageMenuSequence.Raise();
    if (HasSuperShoes()) {
        // HasSuperShoes has already checked the attachments and the shoes for null. The jump flag
        // on the character is cleared separately below.
        attachment->SuperShoes()->StopUse();
        if (character) character->isJumpingHigher = false;
    }
    Helmet::Instance().HardReset();
    // Left set, it would make the next Megaheadstart raise its event without switching to the
    // jetpack.
    if (flypack) flypack->activateHeadstart = false;
    GameStats::Instance().ClearPowerups();
    // Takes back the hold that EndRun placed on the power-ups, for a run that ended without a
    // revive.
    GameStats::Instance().SetPAUSEPOWERUPS(false);
}

void Game::StartGame() {
    StartNewRun(false);
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushScreen("IngameUI");
    SaveMeManager::ResetSaveMeForNewRun();
}

void Game::StartNewRun(bool) {
    Bind();
    if (characterRendering) characterRendering->RefreshCharacterIfNeeded();
    // A flag left set would freeze the new run's clocks and speed in Update.
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
    IsInTopMenu.SetValue(false);
    IsInGame.SetValue(true);
    static const std::string startSound = "ChristmasGameStart"; // longer than a short text's room
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(startSound, 0.5f, 1.0f, 1.0f);
    // No state is current until Intro selects running at its end, so swipes and double taps have
    // no receiver and critical hits are ignored during the camera pan.
    ChangeState(nullptr);
    StartRoutine(Intro());
}

engine::Routine Game::Intro() {
    GameStats::Instance().Reset();
    if (attachment) {
        // As in the menu, no state is current here, so the stop is carried through by the explicit
        // Update.
        attachment->Stop();
        attachment->Update();
    }
    isIntroEnd_ = false;
    if (boss) boss->MuteProximityLoop();
    isDead = false;
    endedByStall = false;
    if (character && character->CharacterPickupParticleSystem)
        if (engine::GameObject* coinEfx = character->CharacterPickupParticleSystem->CoinEFX.get())
            coinEfx->transform()->SetLocalPosition(PickupParticles::coinEfxOffset);
    if (boss) {
        boss->ShowEnemies(true);
        boss->PlayIntro();
    }
    if (trackController) {
        // The track is reset before its first pieces are laid from z 0, and both happen before the
        // character restarts.
        trackController->Restart();
        trackController->LayTrackPieces(0);
    }
    currentLevelSpeed = speed.rampUpDuration > 0 ? speed.min : speed.max;
    startTime = now();
    mLastRunSecond = 0;
    mRunSecond = 0;
    // This clock feeds the speed ramp. It starts before the camera pan, so the pan already uses up
    // part of the ramp outside the tutorial.
    internalStartTime = now();
    if (character) character->Restart();
    SpawnUpgradeManager::Instance().Restart();
    // The camera's pan clip: without one the pan takes no time.
    float panLength = 0;
    engine::Camera* cam = characterCamera ? characterCamera->Camera() : nullptr;
    if (characterCamera && characterCamera->Animation()) {
        if (engine::AnimationState* pan = characterCamera->Animation()->GetState("startPan")) {
            pan->speed = 0.6f;
            panLength = pan->length();
            characterCamera->Animation()->Play("startPan");
        }
    }
    if (topMenu) topMenu->OnNewGameStart();
    // Scenes without the theme assets (tests, the fixture scene) keep their colours.
    if (engine::FindObjectOfType<InitAssets>(true))
        if (InitAssets* assets = InitAssets::Instance()) assets->ApplyFogColors(1);
    UIScreenController::isGetBtnPressed = true;
    OnIntroRun.Raise();
    // The clip plays at 0.6 of its speed, so 1.5 seconds of clip take 2.5 seconds. Without a clip
    // the end time is now, and the loop below is skipped.
    const float endTime = now() + panLength / 0.6f;
    const float fovStart = cam ? cam->fieldOfView : 0;
    const float fovEnd = cam && characterCamera
                             ? characterCamera->currentCameraFollowPlayerConfig.NormalConfig.cameraFOV / cam->aspect()
                             : 0;
    while (now() < endTime) {
        // The clamp holds the starting angle until the last 0.6 seconds and then blends evenly.
        // With 1.2 seconds left the factor is 1; with 0.3 left it is 0.5, so a blend from 86 to 60
        // stands at 73.
        if (cam)
            cam->fieldOfView =
                fovEnd + (fovStart - fovEnd) * engine::Mathf::Clamp((endTime - now()) / 0.6f, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
    // The last frame of the loop ends slightly short of the target, so the exact angle is set
    // here. It also serves the case without a pan.
    if (cam && fovEnd > 0) cam->fieldOfView = fovEnd;
    if (characterCamera && character)
        characterCamera->StartRun(character->transform()->position(), engine::Quaternion::identity());
    // The menu switched off both the boss and the z follower; they come back once the pan is over.
    if (boss) boss->SetEnabled(true);
    if (followZ) followZ->SetEnabled(true);
    if (topMenu) topMenu->Continue();
    const bool tutorial = trackController && trackController->IsRunningOnTutorialTrack();
    if (tutorial && boss) boss->ResetCatchUp();
    isReadyForSlideinPowerups = !tutorial;
    // The run's start made and dropped a lot: room again for what the run first needs mid-way.
    engine::KeepBlockRoom(engine::kWorldBlockRoom);
    // Comes last, so the running state begins with the track, character and camera already in
    // place.
    ChangeState(running.get());
    co_await engine::NextFrame{};
}

void Game::GameStart() {
    // Opens the stall watch, which ignores the run until this is set.
    isIntroEnd_ = true;
    startGameTime = now();
    UIScreenController::isGetBtnPressed = false;
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.PlayStarted();
    MySDKManager::TrackGameEvent("start", {{"start_times", std::to_string(profile.numberOfRuns())}});
    OnGameStarted.Raise();
}

// ---- Crash, dying, revive ----

void Game::OnCriticalHit(::Character::CriticalHitType hitType) {
    // Without a current state, as in the menu or the intro, a hit has no receiver and is dropped
    // along with its sound and vibration.
    if (!characterState) return;
    // Kept because WillDie and Revive later need to know whether the runner fell into water.
    type = hitType;
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_death", true);
    MySDKManager::PhoneVibrate("200");
    // The flag is true for every kind of hit except a fall into water.
    characterState->HandleCriticalHit(hitType != ::Character::CriticalHitType::FallIntoWater);
}

void Game::OnStumble(::Character::StumbleType, ::Character::StumbleHorizontalHit, ::Character::StumbleVerticalHit,
                     const std::string&) {
    if (character && character->isStumbling && characterState) StartRoutine(StumbleDeathSequence());
}

engine::Routine Game::StumbleDeathSequence() {
    currentSpeed = speed.min;
    co_await engine::WaitForSeconds(0.2f);
    // Things may have changed during the 0.2 seconds: the run may be over, or a pickup may have
    // lifted the runner into a flying or jumping mode, where the stumble no longer kills.
    if (IsInGame.Value() && !IsInFlypackMode() && !IsInSpringJumpMode() && !IsInBoundJumpMode()) {
        if (characterAnimation) characterAnimation->CrossFade("death_bounce", 0.2f);
        if (characterState) characterState->HandleCriticalHit(true);
    }
}

void Game::WillDie() {
    Helmet& board = Helmet::Instance();
    // The helmet is asked first, so an active board is used up even on the tutorial track, before
    // the checkpoint return is considered.
    if (attachment && attachment->IsActive(&board)) {
        // The board absorbs the hit and the run goes on.
        if (boss) boss->Restart(true);
        board.SetStop(StopFlag::STOP);
        if (boss) {
            boss->MuteProximityLoop();
            boss->ResetCatchUp();
        }
        if (character) character->StopStumble();
        GameStats::Instance().RemoveHoverHelmPowerup();
        // After a fall into water the runner is moved to a checkpoint, since going on from the
        // same spot would leave it in the water.
        if (type == ::Character::CriticalHitType::FallIntoWater && character) character->SetFrontToCheckPoint();
        return;
    }
    if (trackController && trackController->IsRunningOnTutorialTrack()) {
        // A second hit during the return must not start a second sequence over the first.
        if (!goingBackToCheckpoint) StartRoutine(BackToCheckPointSequence());
        return;
    }
    EndRun();
}

void Game::EndRun() {
    GameStats::Instance().SetPAUSEPOWERUPS(true);
    MovingO::ActivateAutoPilot();
    if (boss) {
        boss->SetEnabled(false);
        if (boss->isShowing) {
            // The death clip being played picks the chasers' ending: death_moving hides them,
            // intoWater sends them into the water, and with any other clip they catch the player.
            if (characterAnimation && characterAnimation->IsPlaying("death_moving"))
                boss->ShowEnemies(false);
            else if (characterAnimation && characterAnimation->IsPlaying("intoWater"))
                boss->FallIntoWater();
            else
                boss->CatchPlayer(characterAnimation.get());
        }
    }
    // Set before the event, so listeners that ask already find the runner dead. It also blocks a
    // late head start.
    isDead = true;
    OnGameEnded.Raise();
    // Ends pending sequences, such as a stumble death still waiting, so that they cannot act on
    // the run after it has ended.
    StopAllRoutines();
    ChangeState(die.get());
}

engine::Routine Game::BackToCheckPointSequence() {
    goingBackToCheckpoint = true;
    if (running) running->Pause = true;
    co_await engine::WaitForSeconds(backToCheckpointDelayTime);
    if (running) running->Pause = false;
    // The run may have ended during the delay, in which case the character is left where it is.
    // Otherwise the second wait covers the zoom, and until it is over the stall watch stays off
    // and further hits start no new return.
    if (IsInGame.Value() && character) {
        character->SetBackToCheckPoint(backToCheckpointZoomTime);
        co_await engine::WaitForSeconds(backToCheckpointZoomTime);
    }
    goingBackToCheckpoint = false;
}

void Game::Revive() {
    ResetEnemy();
    if (character) {
        character->StopStumble();
        character->ResetWalls();
    }
    GameStats::Instance().SetPAUSEPOWERUPS(false);
    IsInGame.SetValue(true);
    // Routines left from the death must not carry on into the revived run.
    StopAllRoutines();
    if (characterCamera) characterCamera->Revive();
    if (type == ::Character::CriticalHitType::FallIntoWater && character) character->SetFrontToCheckPoint();
    // Because the previous state is the dying one, ChangeState leaves the contact recheck off.
    ChangeState(running.get());
    isDead = false;
}

engine::Routine Game::SkipRevive() {
    co_await engine::WaitForSeconds(0.1f);
    // Sets the flag that the dying state's routine polls; that routine then goes on to the
    // game-over screen.
    if (Die* d = die.get() ? die.get() : Die::Instance()) d->SkipRevive(true);
}

void Game::ResetEnemy() {
    if (!boss) return;
    // The boss is switched on again but its enemies end up hidden, so after a revive the chase
    // starts over out of sight.
    boss->SetEnabled(true);
    boss->MuteProximityLoop();
    boss->ResetCatchUp();
    boss->ResetModelRootPosition();
    boss->ShowEnemies(false);
}
