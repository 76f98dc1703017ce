/*
 * Runs the coin magnet power-up as a routine: Begain looks up the runner's parts, SetUp registers
 * the power-up and arms the trigger, and each frame is then checked for the time left or a stop
 * until End switches things off. Coins entering the trigger go through CoinTriggerHit, which
 * starts a separate Pull that flies the coin to the runner and collects it there. The one static
 * instance holds the state and the cached scene references.
 */
#include "world/CoinMagnet.h"

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/AudioPlayer.h"
#include "foundation/CoroutineC.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "ui/myTween.h"
#include "world/Coin.h"
#include "world/Glow.h"
#include "world/Helmet.h"
#include "world/OnTriggerObject.h"
#include "world/PickupParticles.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// The ridden board pulls coins with its own magnet; the coin magnet then keeps off its trigger and mesh.
bool BoardUsesMagnet() {
    const Helmet& board = Helmet::Instance();
    return board.IsActive() && board.useMagnet;
}

void PlaySound(const char* name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, true);
}
} // namespace

CoinMagnet& CoinMagnet::Instance() {
    static CoinMagnet instance;
    return instance;
}

// The instance is a function static that outlives any scene, so its state is put back by hand.
void CoinMagnet::ResetInstance() {
    CoinMagnet& m = Instance();
    m.pullSpeed = 200;
    m.Powerup.reset();
    m.InvalidateCache();
    m.game.reset();
    m.characterAnimation.reset();
    m.current_.reset();
    m.paused_ = false;
    m.stop_ = StopFlag::DONT_STOP;
    m.isActive_ = false;
}

// A distance of 50 at pull speed 200 and game speed 1.25 takes 50 / 250 = 0.2. An unusable game
// speed counts as 1; an unusable pull speed or distance gives 0, and a negative distance counts as
// 0.
float CoinMagnet::PullDuration(float distance, float pullSpeed, float normalizedGameSpeed) {
    if (!std::isfinite(normalizedGameSpeed) || !(normalizedGameSpeed > 0)) normalizedGameSpeed = 1;
    const float speed = pullSpeed * normalizedGameSpeed;
    if (!std::isfinite(speed) || !(speed > 0) || !std::isfinite(distance)) return 0;
    return std::max(distance, 0.0f) / speed;
}

// Splits the height into three bands: below 0, from 0 to just under 70, and from 70 up. So 69.9 is
// band 1 and 70 is band 2.
int CoinMagnet::HeightBand(float y) {
    if (y >= 70) return 2;
    return y >= 0 ? 1 : 0;
}

// Clearing character and characterModel makes the next Begain run LookUp again.
void CoinMagnet::InvalidateCache() {
    character.reset();
    characterController.reset();
    characterModel.reset();
    characterRendering.reset();
    coinEFX.reset();
    coinMagnetCollider.reset();
}

void CoinMagnet::LookUp() {
    character = Character::Instance();
    if (!character) return;
    characterController = character->characterController;
    PickupParticles* particles = character->CharacterPickupParticleSystem.get();
    coinEFX = particles && particles->CoinEFX ? particles->CoinEFX->transform() : nullptr;
    characterRendering = CharacterRendering::Instance();
    // The presentation hands its model to the character; the two always name the same one.
    characterModel = character->characterModel;
    if (characterRendering) characterAnimation = characterRendering->characterAnimation;
    coinMagnetCollider = character->coinMagnetCollider;
    game = Game::Instance();
}

engine::Collider* CoinMagnet::MagnetCollider() const {
    return coinMagnetCollider ? coinMagnetCollider->GetComponent<engine::Collider>() : nullptr;
}

void CoinMagnet::SetMagnetMeshVisible(bool visible) {
    if (characterModel && characterModel->meshCoinMagnet) characterModel->meshCoinMagnet->SetEnabled(visible);
}

void CoinMagnet::SetUp() {
    GameStats& stats = GameStats::Instance();
    stats.SetPickedUpPowerups(stats.pickedUpPowerups() + 1);
    // This handle carries the time left, which Begain polls; the code here does not count it down.
    Powerup = stats.RegisterPowerup(PropType::coinmagnet);
    paused_ = false;
    stop_ = StopFlag::DONT_STOP;
    if (character && character->isStumbling) character->StopStumble();
    PlaySound("bmx_magnet_on");
    if (!BoardUsesMagnet()) {
        SetMagnetMeshVisible(true);
        if (coinMagnetCollider) {
            // Cleared first, because a second pickup would otherwise add a second handler and
            // start two pulls for one coin.
            coinMagnetCollider->OnEnter.Clear();
            coinMagnetCollider->OnEnter.Add([this](engine::Collider& c) { CoinTriggerHit(c); });
            if (engine::Collider* volume = MagnetCollider()) volume->SetEnabled(true);
        }
    }
    isActive_ = true;
    stop_ = StopFlag::DONT_STOP;
}

void CoinMagnet::End() {
    // Asked afresh at the end: if the ridden board uses its magnet by now, the trigger and mesh
    // are left to it.
    if (!BoardUsesMagnet()) {
        if (engine::Collider* volume = MagnetCollider()) volume->SetEnabled(false);
        SetMagnetMeshVisible(false);
        // Begain has been moving the effect to the magnet's mesh, so it goes back to its usual
        // offset.
        if (coinEFX) coinEFX->SetLocalPosition(PickupParticles::coinEfxOffset);
        // Sounds only when the time ran out, not when a stop cut the magnet short with time
        // remaining.
        if (Powerup && Powerup->timeLeft <= 0) PlaySound("bmx_magnet_off");
    }
    isActive_ = false;
}

engine::StepRoutine CoinMagnet::Begain() {
    if (!(character && characterModel)) LookUp();
    // Leaves before SetUp, so without a model no power-up is registered or counted.
    if (!characterModel) co_return;
    SetUp();
    while (true) {
        // Tested before the first wait, so a power-up with no time left is ended in the same step
        // that set it up.
        if (!Powerup || Powerup->timeLeft <= 0 || stop_ != StopFlag::DONT_STOP) {
            End();
            co_return;
        }
        // A pause only stops the effect from following the mesh; the end test above goes on
        // running.
        if (!paused_ && coinEFX && characterModel && characterModel->meshCoinMagnet)
            coinEFX->SetPosition(characterModel->meshCoinMagnet->transform()->position());
        co_await engine::NextFrame{};
    }
}

// Hides the mesh and leaves the trigger and isActive_ as they are.
void CoinMagnet::Pause() {
    paused_ = true;
    SetMagnetMeshVisible(false);
}

void CoinMagnet::Resume() {
    paused_ = false;
    // If the magnet ended during the pause, its mesh stays hidden.
    if (isActive_) SetMagnetMeshVisible(true);
}

void CoinMagnet::CoinTriggerHit(engine::Collider& collider) {
    engine::GameObject* go = collider.gameObject();
    Coin* coin = go->GetComponent<Coin>();
    if (!coin) return;
    Glow* glow = go->GetComponentInChildren<Glow>(true);
    if (!character) character = Character::Instance();
    if (!character) return;
    // Keeps the magnet to the runner's own level: at height 10 it leaves a coin at 75 alone, and
    // the coin's collider stays on.
    if (HeightBand(character->transform()->position().y) != HeightBand(coin->transform()->position().y)) return;
    // Pulled once: the coin no longer touches anything.
    collider.SetEnabled(false);
    // Each coin gets its own routine, so pulls overlap and one already started can finish after
    // the magnet has ended.
    if (CoroutineC* runner = CoroutineC::Instance()) runner->StartCoroutineC(Pull(coin, glow));
}

// The references are taken by value because the routine outlives the call that starts it, and they
// are tested again after the wait.
engine::Routine CoinMagnet::Pull(engine::Ref<Coin> coin, engine::Ref<Glow> glow) {
    if (!coin) co_return;
    const engine::Vector3 p0 = coin->transform()->position();
    const engine::Vector3 g0 = glow ? glow->transform()->position() : engine::Vector3{};
    // Falls back from the magnet's mesh to the controller, then the character, and last to the
    // coin's own start, where the coin stays put.
    auto magnetPosition = [this, p0] {
        if (characterModel && characterModel->meshCoinMagnet)
            return characterModel->meshCoinMagnet->transform()->position();
        if (characterController) return characterController->transform()->position();
        return character ? character->transform()->position() : p0;
    };
    // Serves only to work out the duration; the flight itself aims at the magnet's current
    // position in every step.
    const engine::Vector3 target =
        characterController ? characterController->transform()->position() : magnetPosition();
    const Game* g = game ? game.get() : Game::Instance();
    const float duration =
        PullDuration(engine::Vector3::Distance(p0, target), pullSpeed, g ? g->NormalizedGameSpeed() : 1.0f);
    // Built outside the co_await: a temporary inside it would be destroyed twice by this compiler.
    auto step = [=](float t) {
        // Squaring makes the coin start slowly and speed up: at t = 0.5 it has covered a quarter
        // of the way. At 1 it sits on the magnet, even if the runner has moved meanwhile.
        const float s = std::min(t * t, 1.0f);
        const engine::Vector3 m = magnetPosition();
        if (coin) coin->transform()->SetPosition(p0 + (m - p0) * s);
        if (glow) glow->transform()->SetPosition(g0 + (m - g0) * s);
    };
    engine::Routine tween = myTween::ToCallable(duration, std::move(step));
    co_await std::move(tween);
    // The coin or the runner may have gone during the flight, and then nothing is collected.
    if (!coin || !character) co_return;
    // Collected through the runner like a touched coin; the magnet's own counter comes on top.
    character->NotifyPickup(coin.get());
    GameStats& stats = GameStats::Instance();
    stats.SetCoinsCoinMagnet(stats.coinsCoinMagnet() + 1);
}
