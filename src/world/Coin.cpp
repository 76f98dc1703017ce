/*
 * Runs one pooled coin through its loan: Awake remembers where the pivot and glow rest, OnActivate
 * puts them back, and NotifyPickup counts the coin and hides it. The counting reads the runner,
 * the helmet and the power-ups at the moment of the touch and writes to the shared GameStats.
 */
#include "world/Coin.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/InitAssets.h"
#include "foundation/PlayerInfo.h"
#include "run/Character.h"
#include "run/GameStats.h"
#include "world/Flypack.h"
#include "world/Glow.h"
#include "world/Helmet.h"
#include "world/PickupParticles.h"
#include "world/SpringJump.h"

ENGINE_REGISTER_COMPONENT(Coin);

void Coin::Awake() {
    character = Character::Instance();
    if (transform()->childCount() > 0) {
        // The resting positions are taken once, before anything has moved the parts; a magnet pull
        // drags the glow away, and OnActivate relies on these values to undo it.
        pivot = transform()->GetChild(0);
        initialPivotPosition = pivot->localPosition();
    }
    BaseO::Awake();
    if (glow) initialGlowPosition = glow->transform()->localPosition();
}

void Coin::Start() {
    // The theme is optional here (tests, tools): no theme, no lookup error for every coin.
    static engine::Ref<InitAssets> theme;
    // Shared by all coins, so the scene search repeats only while no theme has been found.
    if (!theme) theme = engine::FindObjectOfType<InitAssets>(true);
    if (!theme) return;
    engine::Renderer* renderers[2];
    // Counts the slots really filled, so a coin without a mesh or glow passes a shorter span and
    // no null entries.
    size_t n = 0;
    if (meshRenderer) renderers[n++] = meshRenderer.get();
    if (glow && glow->meshRenderer) renderers[n++] = glow->meshRenderer.get();
    theme->NotifyInitMaterials(std::span<engine::Renderer* const>(renderers, n));
}

void Coin::OnActivate() {
    IPickup::OnActivate();
    if (pivot) pivot->SetLocalPosition(initialPivotPosition);
    if (glow) glow->transform()->SetLocalPosition(initialGlowPosition);
}

void Coin::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    // Coins made before the runner existed look it up now.
    if (!character) character = Character::Instance();
    GameStats& stats = GameStats::Instance();

    // Double coins raise only this total; the counters below go up by one per coin. A single coin
    // can raise several of them, such as the helmet, in-air and lane counters together.
    stats.SetCoins(stats.coins() + (PlayerInfo::Instance().hasDoubleCoins() ? 2 : 1));
    if (Helmet::Instance().IsActive()) stats.SetCoinsWithHelmet(stats.coinsWithHelmet() + 1);
    if (character && character->IsAboveGround()) stats.SetCoinsInAir(stats.coinsInAir() + 1);
    if (Flypack* flypack = Flypack::Instance(); flypack && flypack->isActive)
        stats.SetCoinsWithFlypack(stats.coinsWithFlypack() + 1);
    if (SpringJump* springJump = SpringJump::Instance(); springJump && springJump->isActive)
        stats.SetCoinsWithSpringJump(stats.coinsWithSpringJump() + 1);
    // Without a runner the index is -1, which falls to the default and counts for no lane.
    switch (character ? character->trackIndex : -1) {
    case 0:
        stats.SetCoinsCollectedOnLeftTrack(stats.coinsCollectedOnLeftTrack() + 1);
        break;
    case 1:
        stats.SetCoinsCollectedOnCenterTrack(stats.coinsCollectedOnCenterTrack() + 1);
        break;
    case 2:
        stats.SetCoinsCollectedOnRightTrack(stats.coinsCollectedOnRightTrack() + 1);
        break;
    default:
        break;
    }

    if (pickupParticles) pickupParticles->PickedupCoin(this);
    SetVisible(false);
    canPickup = false;
}
