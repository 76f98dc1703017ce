/*
 * Runs a board ride from start to end as one coroutine. Begain consumes a board, registers its
 * timer, shows the model and switches on the catalogue abilities, then waits frame by frame until
 * the time runs out or stop_ changes. An expired board just ends, while a stopped one bursts,
 * clears the track ahead and makes the character hop. Coins entering the magnet trigger are pulled
 * by separate routines that may outlast the ride. The runner's parts are cached and may be
 * missing, so the helpers check them before use.
 */
#include "world/Helmet.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"
#include "foundation/CoroutineC.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "services/MySDKManager.h"
#include "ui/myTween.h"
#include "world/Coin.h"
#include "world/CoinMagnet.h"
#include "world/Glow.h"
#include "world/HelmetManager.h"
#include "world/OnTriggerObject.h"
#include "world/PickupParticles.h"
#include "world/TrackController.h"

#include <algorithm>
#include <exception>
#include <functional>

Helmet& Helmet::Instance() {
    static Helmet instance;
    return instance;
}

// The static object cannot be made anew, so its state is put back field by field. The numbers
// repeat the defaults in the class; a change to one of them belongs in both places.
void Helmet::ResetInstance() {
    Helmet& h = Instance();
    h.slowMotionDistance = 90;
    h.WaitForParticlesDelay = 0.14f;
    h.RemoveObstaclesDistance = 250;
    h.pullSpeed = 200;
    h.isInCooldown = false;
    h.isAllowed = true;
    h.Powerup.reset();
    h.current_.reset();
    h.paused_ = false;
    h.stop_ = StopFlag::DONT_STOP;
    h.isActive_ = false;
    h.useMagnet = false;
    h.useMutiplier = false;
    h.helm_ = nullptr;
    h.InvalidateCache();
}

namespace {
void PlaySound(const char* name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, true);
}
} // namespace

// An empty character_ makes the next LazyInitialize read everything again. The shown board model,
// helm_, is not part of the cache and stays referenced.
void Helmet::InvalidateCache() {
    character_ = nullptr;
    characterModel_ = nullptr;
    characterController_ = nullptr;
    coinMagnetCollider_ = nullptr;
    coinEFX_ = nullptr;
    helmetRoot_ = nullptr;
    trackController_ = nullptr;
    game_ = nullptr;
}

void Helmet::LazyInitialize() {
    Character* current = Character::Instance();
    // The cache holds for one pair of character and model. A new model on the same character also
    // fails the test, so the bone and the effects are not taken from the old one.
    if (character_ && character_.get() == current && characterModel_ == character_->characterModel) return;
    InvalidateCache();
    if (!current) {
        engine::Log::Error("[Helmet] LazyInitialize: Character.Instance is null!");
        return;
    }
    character_ = current;
    characterModel_ = current->characterModel;
    if (!characterModel_) {
        engine::Log::Error("[Helmet] LazyInitialize: character.characterModel is null!");
    } else if (engine::Transform* bone = characterModel_->BoneHelmet()) {
        helmetRoot_ = bone->gameObject();
    } else {
        engine::Log::Error("[Helmet] LazyInitialize: the model " + characterModel_->gameObject()->name() +
                           " has no BoneHelmet bone; the board is not shown.");
    }
    characterController_ = current->characterController;
    coinMagnetCollider_ = current->coinMagnetCollider;
    PickupParticles* particles = current->CharacterPickupParticleSystem.get();
    // Both the feedback and its coin effect are optional; without either the reference stays empty
    // and the ride loop leaves the effect alone.
    coinEFX_ = particles && particles->CoinEFX ? particles->CoinEFX->transform() : nullptr;
    if (!coinMagnetCollider_ || !coinEFX_)
        engine::Log::Warning("[Helmet] The magnet effect is unavailable on " +
                             (characterModel_ ? characterModel_->gameObject()->name() : current->name()));
    trackController_ = TrackController::Instance();
    game_ = Game::Instance();
}

void Helmet::ShowHelmetRoot(bool on) {
    if (helmetRoot_) helmetRoot_->SetActive(on);
}

// Switching on replaces all handlers of the trigger, so repeated rides never pull a coin twice
// through stacked handlers. Switching off keeps the handler and only disables the collider.
void Helmet::EnableMagnetTrigger(bool on) {
    if (!coinMagnetCollider_) return;
    if (on) {
        coinMagnetCollider_->OnEnter.Clear();
        coinMagnetCollider_->OnEnter.Add([this](engine::Collider& c) { CoinTriggerHit(c); });
    }
    if (auto* volume = coinMagnetCollider_->GetComponent<engine::Collider>()) volume->SetEnabled(on);
}

engine::ParticleSystem* Helmet::CrashBurst(Character* character) {
    if (!character) return nullptr;
    // Made at the first crash and stored on the character, so later crashes play the same burst. A
    // template that does not load gives null, and the crash goes on without the burst.
    if (!character->helmetCrashParticleSystem) {
        auto t = engine::Assets::LoadTemplate(CrashBurstPath);
        engine::GameObject* go = t ? engine::Instantiate(*t, character->transform()) : nullptr;
        if (go) character->helmetCrashParticleSystem = go->GetComponent<engine::ParticleSystem>();
    }
    return character->helmetCrashParticleSystem.get();
}

void Helmet::ReturnCoinEffect() {
    // The ride loop moves the effect in world space; a local position puts it back relative to its
    // parent.
    if (coinEFX_) coinEFX_->SetLocalPosition(PickupParticles::coinEfxOffset);
}

namespace {
void ShowMagnetMesh(CharacterModel* model, bool on) {
    if (model && model->meshCoinMagnet) model->meshCoinMagnet->SetEnabled(on);
}
} // namespace

void Helmet::SetupAbility() {
    const auto* data = HelmetManager::Instance().GetHelmetData(PlayerInfo::Instance().currentHelmet());
    if (!data) return;
    if (data->UseMagent) {
        // Set even when the coin magnet is already pulling, because the ride loop and
        // ClearAbilities go by this flag and not by who owns the trigger.
        useMagnet = true;
        // The coin magnet already pulls with its own trigger and mesh.
        if (!CoinMagnet::Instance().IsActive()) {
            PlaySound("bmx_magnet_on");
            ShowMagnetMesh(characterModel_.get(), true);
            EnableMagnetTrigger(true);
        }
    }
    if (data->UseMutiplier) {
        useMutiplier = true;
        GameStats::Instance().SetScoreBooster10Activated(true);
    }
}

// Each flag is cleared as its ability goes off, so a second call does nothing. With true, a
// running coin magnet keeps trigger, mesh and effect; with false they are switched off regardless.
void Helmet::ClearAbilities(bool leaveMagnetToCoinMagnet) {
    if (useMagnet) {
        useMagnet = false;
        if (!leaveMagnetToCoinMagnet || !CoinMagnet::Instance().IsActive()) {
            EnableMagnetTrigger(false);
            ShowMagnetMesh(characterModel_.get(), false);
            ReturnCoinEffect();
        }
    }
    if (useMutiplier) {
        useMutiplier = false;
        GameStats::Instance().SetScoreBooster10Activated(false);
    }
}

void Helmet::HideHelm() {
    if (helm_) helm_->SetActive(false);
    // Forgetting the model makes a repeated call harmless; the next ride asks the character model
    // for it again.
    helm_ = nullptr;
}

void Helmet::CoinTriggerHit(engine::Collider& collider) {
    engine::GameObject* go = collider.gameObject();
    Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
    if (!coin) return;
    Glow* glow = go->GetComponentInChildren<Glow>(true);
    Character* character = character_ ? character_.get() : Character::Instance();
    if (!character) return;
    // Checked before the collider is disabled, so a coin in another band stays collectable.
    if (CoinMagnet::HeightBand(character->transform()->position().y) !=
        CoinMagnet::HeightBand(coin->transform()->position().y))
        return;
    // Pulled once: the coin no longer touches anything.
    collider.SetEnabled(false);
    if (CoroutineC* runner = CoroutineC::Instance()) {
        engine::Routine pull = Pull(coin, glow);
        runner->StartCoroutineC(std::move(pull));
    }
}

// Works on references because coin, glow or character can disappear while the tween runs. Start
// positions are taken once, but the target is read at each step, so the coin ends at the moving
// magnet and not where the magnet was at the start.
engine::Routine Helmet::Pull(engine::Ref<Coin> coin, engine::Ref<Glow> glow) {
    if (!coin) co_return;
    const engine::Vector3 p0 = coin->transform()->position();
    const engine::Vector3 g0 = glow ? glow->transform()->position() : engine::Vector3{};
    engine::Ref<Character> character = character_ ? character_ : engine::Ref<Character>(Character::Instance());
    engine::Ref<CharacterModel> model = characterModel_;
    engine::Ref<engine::CharacterController> controller = characterController_;
    // Falls back from the magnet mesh to the controller, then to the character, and last to the
    // coin's own start, which leaves the coin in place.
    auto magnetPosition = [model, controller, character, p0] {
        if (model && model->meshCoinMagnet) return model->meshCoinMagnet->transform()->position();
        if (controller) return controller->transform()->position();
        return character ? character->transform()->position() : p0;
    };
    const engine::Vector3 from = controller ? controller->transform()->position() : magnetPosition();
    const Game* game = game_ ? game_.get() : Game::Instance();
    // The duration is fixed at the start from the distance and game speed of that moment; later
    // speed changes do not alter it.
    const float duration = CoinMagnet::PullDuration(engine::Vector3::Distance(p0, from), pullSpeed,
                                                    game ? game->NormalizedGameSpeed() : 1.0f);
    auto step = [=](float t) {
        // Squaring makes the coin start slowly and speed up: at t = 0.5 it has covered 0.25 of the
        // way, at t = 0.9 0.81. The cap keeps it from passing the magnet.
        const float s = std::min(t * t, 1.0f);
        const engine::Vector3 m = magnetPosition();
        if (coin) coin->transform()->SetPosition(p0 + (m - p0) * s);
        if (glow) glow->transform()->SetPosition(g0 + (m - g0) * s);
    };
    engine::Routine tween = myTween::ToCallable(duration, std::move(step));
    co_await std::move(tween);
    // A coin or character that vanished on the way is neither collected nor counted.
    if (!coin || !character) co_return;
    character->NotifyPickup(coin.get());
    GameStats& stats = GameStats::Instance();
    stats.SetCoinsCoinMagnet(stats.coinsCoinMagnet() + 1);
}

// The caller steps the routine; it passes through preparing, riding and ending. A refused start
// leaves before a board is consumed.
engine::StepRoutine Helmet::Begain() {
    if (!isAllowed || isInCooldown) co_return;
    // Prepare: consume a board, report it and start its timer.
    LazyInitialize();
    // Consuming comes first, so a failure leaves no task progress, no timer and no active board
    // behind.
    try {
        PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Helmet] cannot use a board: ") + e.what());
        co_return;
    }
    TasksManager::Instance().PlayerDidThis(TaskTarget::Helmet, 1, -1);
    Powerup = GameStats::Instance().RegisterPowerup(PropType::helmet);
    paused_ = false;
    Character* character = character_.get();
    if (character && character->isStumbling) character->StopStumble();
    // End and HardReset already cleared the abilities of the last ride.
    isActive_ = true;
    ShowHelmetRoot(true);
    helm_ = characterModel_ ? characterModel_->ShowHelmetModel() : nullptr;
    OnSwitchToHelmet.Raise(helm_.get());
    // A listener of OnSwitchToHelmet may have changed the model. The call returns early if nothing
    // changed; otherwise SetupAbility gets the mesh and trigger of the new one.
    LazyInitialize();
    OnStartHelmet.Raise();
    if (character && character->CharacterPickupParticleSystem)
        character->CharacterPickupParticleSystem->PickedupPowerUp();
    SetupAbility();
    // Clears a stop left from the previous ride, which would otherwise end the loop below before
    // its first frame.
    stop_ = StopFlag::DONT_STOP;
    if (!Powerup) co_return;

    // Ride: the coin effect follows the magnet while the board pulls.
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP) {
        // Repeated each frame because the mesh moves with the runner.
        if (useMagnet && coinEFX_ && characterModel_ && characterModel_->meshCoinMagnet)
            coinEFX_->SetPosition(characterModel_->meshCoinMagnet->transform()->position());
        co_await engine::NextFrame{};
    }

    // End.
    isActive_ = false;
    isInCooldown = true;
    ClearAbilities(true);
    OnEndHelmet.Raise();
    // Read again, since the cached character may have been replaced during the ride.
    character = character_.get();
    Game* game = game_ ? game_.get() : Game::Instance();
    const bool water = game && game->HitType() == Character::CriticalHitType::FallIntoWater;
    // The time ran out without a hit: it counts as an expired board, and the event raised matches
    // whether the character is in the air or on the ground.
    if (stop_ == StopFlag::DONT_STOP) {
        TasksManager::Instance().PlayerDidThis(TaskTarget::HelmetExpire, 1, -1);
        PlaySound("fenwa_Kq_powerDown");
        if (character && (character->isFalling || character->isJumping))
            (water ? OnJumpFromWater : OnJump).Raise();
        else
            OnRun.Raise();
        HideHelm();
    }

    if (stop_ == StopFlag::STOP) {
        // The crash: the board breaks, the track ahead is cleared and the character hops on.
        if (engine::ParticleSystem* burst = CrashBurst(character)) {
            burst->gameObject()->SetActive(true);
            burst->Play();
        }
        PlaySound("fenwa_Kq_H_crash");
        MySDKManager::PhoneVibrateWithCooldown();
        (water ? OnJumpFromWater : OnJump).Raise();
        HideHelm();
        float waited = 0;
        // Adds up whole frames, so the wait ends on the first frame at or past the delay. At 60
        // frames per second eight frames give about 0.133 seconds and the ninth passes 0.14.
        while (waited < WaitForParticlesDelay) {
            co_await engine::NextFrame{};
            waited += engine::Time::deltaTime();
        }
        // Scales both distances to the speed: at 1.5 the cleared stretch is 250 * 1.5 = 375 and
        // the distance below 90 * 1.5 = 135.
        const float normalized = game ? game->NormalizedGameSpeed() : 1;
        // Fetched anew because frames have passed since the hit.
        character = Character::Instance();
        TrackController* track = trackController_ ? trackController_.get() : TrackController::Instance();
        if (track && character) track->LayEmptyPieces(character->rolePosZ, RemoveObstaclesDistance * normalized);
        // A character already jumping keeps its jump; otherwise the hop is set up directly through
        // its state and vertical speed.
        if (character && !character->isJumping) {
            character->inAirJump = false;
            character->isFalling = false;
            character->isJumping = true;
            character->verticalSpeed = character->CalculateJumpVerticalSpeed(10);
        }
        float distance = slowMotionDistance * normalized;
        // Counts down distance, not time, so the wait follows the level speed: 90 units at speed
        // 100 last about 0.9 seconds. Without a game it is skipped and the burst is hidden at
        // once.
        while (distance > 0 && game) {
            co_await engine::NextFrame{};
            distance -= game->currentLevelSpeed * engine::Time::deltaTime();
        }
        if (character && character->helmetCrashParticleSystem)
            character->helmetCrashParticleSystem->gameObject()->SetActive(false);
        co_return;
    }
    paused_ = false;
    isActive_ = false;
    isAllowed = true;
    OnHardReset.Raise();
}

// Hides only the bone object. The timer handle, the abilities and isActive_ stay, so Resume just
// has to show it again.
void Helmet::Pause() {
    paused_ = true;
    ShowHelmetRoot(false);
}

// Makes the runner usable again after a crash: controller and collider on, burst hidden, time at
// normal speed. It does not end the cool-down; HardReset does.
void Helmet::Reset() {
    LazyInitialize();
    if (characterController_) characterController_->SetEnabled(true);
    if (character_ && character_->characterCollider) character_->characterCollider->SetEnabled(true);
    if (character_ && character_->helmetCrashParticleSystem)
        character_->helmetCrashParticleSystem->gameObject()->SetActive(false);
    ShowHelmetRoot(true);
    engine::Time::SetTimeScale(1);
    paused_ = false;
}

void Helmet::Resume() {
    paused_ = false;
    ShowHelmetRoot(true);
}

void Helmet::HardReset() {
    // Passing false drops the magnet parts even while the coin magnet is active.
    ClearAbilities(false);
    // Raised before the flags below change, so listeners still read the state from before the
    // reset.
    OnHardReset.Raise();
    paused_ = false;
    isActive_ = false;
    isInCooldown = false;
    isAllowed = true;
}
