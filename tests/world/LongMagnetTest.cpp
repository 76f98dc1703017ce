/*
 * Checks what the long magnet does with things that enter its volume: coins fly to the runner,
 * other pickups are collected at once, and some are left alone. Entries are simulated by raising
 * the volume's OnEnter with a collider, so the magnet must be active and subscribed first.
 * Stepping the engine then moves the coins.
 */
#include "WorldFixture.h"

#include "engine/physics/BoxCollider.h"
#include "world/BoundJumpPickup.h"
#include "world/Coin.h"
#include "world/Flypack.h"
#include "world/GemPickup.h"

using namespace worldtest;

namespace {

class LongMagnetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        eng.Step(); // Start: references and subscriptions
    }
    engine::Collider* trigger() { return longVolume->GetComponent<engine::Collider>(); }
    // Arms the pickup last, after its trigger is wired, so a later CanPickup shows whether the
    // magnet took it.
    template <class P> P* pickupWithTrigger(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("pickup");
        go->transform()->SetPosition(at);
        go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        P* p = go->AddComponent<P>();
        p->pickupCollider = box;
        p->OnActivate();
        return p;
    }
};

TEST_F(LongMagnetTest, HoldersSwitchTheSuctionAndANewRunClearsThem) {
    longMagnet->Activate();
    // Activations do not add up: after two of them a single Deactivate ends the suction and
    // removes the listener from the volume.
    longMagnet->Activate();
    EXPECT_TRUE(trigger()->enabled());
    longMagnet->Deactivate();
    EXPECT_FALSE(longMagnet->IsSucking());
    EXPECT_FALSE(trigger()->enabled());
    EXPECT_TRUE(longVolume->OnEnter.empty());

    // Switched on again so that the new run has something to clear.
    longMagnet->Activate();
    game->IsInGame.SetValue(true);
    EXPECT_FALSE(longMagnet->IsSucking());
    EXPECT_FALSE(trigger()->enabled());
}

TEST_F(LongMagnetTest, CoinsArePulledToTheRunnersFeetOtherPickupsAreTakenAtOnce) {
    // The run has to start before the magnet is switched on, because starting it clears the
    // suction.
    game->IsInGame.SetValue(true);
    longMagnet->Activate();
    character->transform()->SetPosition({0, 10, 0});
    TrackObject* coinObject = lendCoinAt({20, 10, 80});
    Coin* coin = coinObject->GetComponent<Coin>();
    longVolume->OnEnter.Raise(*coin->pickupCollider);
    // The coin is switched off as soon as it is caught, so it cannot also be picked up on the way.
    // It is counted within the second of steps that follows.
    EXPECT_FALSE(coin->pickupCollider->enabled());
    EXPECT_FALSE(coin->meshRenderer->enabled());
    for (int i = 0; i < 60; ++i)
        eng.Step();
    EXPECT_EQ(GameStats::Instance().coins(), 1);
    EXPECT_EQ(GameStats::Instance().coinsCoinMagnet(), 0); // the long magnet counts no magnet coins
    EXPECT_LT(engine::Vector3::Distance(coin->pivot->position(),
                                        controller->transform()->position() + engine::Vector3{0, -6, 0}),
              1e-3f);

    auto* key = pickupWithTrigger<GemPickup>({0, 10, 100});
    longVolume->OnEnter.Raise(*key->pickupCollider);
    EXPECT_EQ(GameStats::Instance().saveMeSymbolPickup(), 1);
    auto* bound = pickupWithTrigger<BoundJumpPickup>({0, 10, 100});
    longVolume->OnEnter.Raise(*bound->pickupCollider);
    // A bound jump is the exception: the magnet leaves it armed.
    EXPECT_TRUE(bound->CanPickup());
}

TEST_F(LongMagnetTest, DuringTheJetpackFlightItIgnoresEverything) {
    auto* flypackGo = engine::GameObject::Create("Flypack");
    game->flypack = flypackGo->AddComponent<Flypack>();
    game->characterState = game->flypack.get();
    longMagnet->Activate();
    Coin* coin = lendCoinAt({0, 90, 80})->GetComponent<Coin>();
    longVolume->OnEnter.Raise(*coin->pickupCollider);
    // Still enabled means the coin was never caught; outside a flight the same event disables it
    // at once.
    EXPECT_TRUE(coin->pickupCollider->enabled());
    auto* key = pickupWithTrigger<GemPickup>({0, 90, 100});
    longVolume->OnEnter.Raise(*key->pickupCollider);
    EXPECT_TRUE(key->CanPickup());
}

} // namespace
