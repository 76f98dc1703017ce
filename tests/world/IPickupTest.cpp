/*
 * Builds pickups of different kinds on bare track objects and checks what a touch changes:
 * counters, profile, sounds, attachments, and whether the pickup is still armed. Most tests go
 * through makePickup, arm the result with OnActivate and then call NotifyPickup directly, so no
 * physics contact is needed. State lives in singletons such as GameStats and PlayerInfo, which is
 * why some checks compare with a value read just before the touch, while others expect the count
 * to start at zero.
 */
#include "WorldFixture.h"

#include "engine/physics/BoxCollider.h"
#include "world/BoundJumpPickup.h"
#include "world/CoinMagnetPickup.h"
#include "world/DoubleScoreMultiplierPickup.h"
#include "world/Flypack.h"
#include "world/FlypackPickup.h"
#include "world/GemPickup.h"
#include "world/PickupSuperChest.h"
#include "world/SpringJump.h"
#include "world/SpringJumpPickup.h"
#include "world/SuperChestPickup.h"
#include "world/SuperShoesPickup.h"

#include <functional>

using namespace worldtest;

namespace {

// A pickup on a track object, with a trigger and a look.
template <class P> P* makePickup(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<TrackObject>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    go->AddComponent<engine::MeshFilter>();
    auto* look = go->AddComponent<engine::MeshRenderer>();
    P* p = go->AddComponent<P>();
    // The references are wired after AddComponent returns, so the pickup has neither collider nor
    // look while it is being added. Arm it only after this point if the test checks that both are
    // switched.
    p->pickupCollider = box;
    p->meshRenderer = look;
    return p;
}

// One row of the table test. Both callables are std::function because the counters capture the
// stats reference, which a plain function pointer could not hold.
struct KindCase {
    const char* name;
    std::function<IPickup*()> make;
    // Read before and after the touch, never as an absolute value, because rows can share a
    // counter.
    std::function<int()> counter;
    // Whether the kind gives the power-up feedback.
    bool powerUpSound;
};

class PickupKindsTest : public WorldTest {};

TEST_F(PickupKindsTest, EachKindTouchedTwiceAppliesOnceAndEndsHiddenAndDisarmed) {
    GameStats& stats = GameStats::Instance();
    // Both super chest rows read superChestPickups, and spring jump and bound jump both read
    // powerJumperPickups. If the first chest row takes its counter from 0 to 1, the second must
    // take it from 1 to 2.
    const std::vector<KindCase> cases = {
        {"key", [] { return makePickup<GemPickup>("key"); }, [&] { return stats.saveMeSymbolPickup(); }, true},
        {"super chest", [] { return makePickup<SuperChestPickup>("chest"); }, [&] { return stats.superChestPickups; },
         true},
        {"super chest (old name)", [] { return makePickup<PickupSuperChest>("chest2"); },
         [&] { return stats.superChestPickups; }, true},
        {"magnet", [] { return makePickup<CoinMagnetPickup>("magnet"); }, [&] { return stats.coinMagnetsPickups(); },
         true},
        {"double score", [] { return makePickup<DoubleScoreMultiplierPickup>("x2"); },
         [&] { return stats.doubleMultiplierPickups(); }, true},
        {"super shoes", [] { return makePickup<SuperShoesPickup>("shoes"); }, [&] { return stats.superShoesPickups(); },
         true},
        {"jetpack", [] { return makePickup<FlypackPickup>("jetpack"); }, [&] { return stats.flypackPickups(); }, true},
        {"spring jump", [] { return makePickup<SpringJumpPickup>("spring"); },
         [&] { return stats.powerJumperPickups(); }, true},
        {"bound jump", [] { return makePickup<BoundJumpPickup>("bound"); }, [&] { return stats.powerJumperPickups(); },
         true},
    };
    for (const KindCase& c : cases) {
        // Names the row in a failure message, since the expectations below are the same lines for
        // every kind.
        SCOPED_TRACE(c.name);
        IPickup* p = c.make();
        p->OnActivate();
        // Taken after OnActivate and before the first touch, so the difference covers just the two
        // notifications.
        const int before = c.counter();
        const int sounds = count("fenwa_Kq_powerUp");
        p->NotifyPickup(particles);
        // The second touch must be swallowed: the first one disarms the pickup, so the counter
        // ends at before + 1 and not before + 2, and the sound is not played again.
        p->NotifyPickup(particles);
        EXPECT_EQ(c.counter(), before + 1);
        EXPECT_EQ(count("fenwa_Kq_powerUp"), sounds + (c.powerUpSound ? 1 : 0));
        EXPECT_FALSE(p->CanPickup());
        EXPECT_FALSE(p->meshRenderer->enabled());
        EXPECT_FALSE(p->pickupCollider->enabled());
        // Laid again, it is armed and shown again.
        p->OnActivate();
        EXPECT_TRUE(p->CanPickup());
        EXPECT_TRUE(p->meshRenderer->enabled());
        EXPECT_TRUE(p->pickupCollider->enabled());
    }
}

TEST_F(PickupKindsTest, KeyAddsAKeyAndTheLifetimeCountButNoScore) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // The profile may already hold keys, so the balance is compared with this value, whereas the
    // lifetime statistic below must start at zero for this test.
    const int keys = profile.amountOfKeys();
    auto* key = makePickup<GemPickup>("key");
    key->OnActivate();
    key->NotifyPickup(particles);
    EXPECT_EQ(profile.amountOfKeys(), keys + 1);
    EXPECT_EQ(profile.stats()[Stat::KeysCollected], 1);
    EXPECT_EQ(GameStats::Instance().score(), 0);
    EXPECT_EQ(reportsOf(TaskTarget::PickupKeys), 1);
}

TEST_F(PickupKindsTest, PowerUpPickupsStartTheirAttachment) {
    auto* magnet = makePickup<CoinMagnetPickup>("magnet");
    auto* x2 = makePickup<DoubleScoreMultiplierPickup>("x2");
    auto* shoes = makePickup<SuperShoesPickup>("shoes");
    // The list type is spelled out because the three pointers have different types and a bare
    // braced list could not be deduced.
    for (IPickup* p : std::initializer_list<IPickup*>{magnet, x2, shoes}) {
        p->OnActivate();
        p->NotifyPickup(particles);
    }
    // The attachments are looked up by the address of their singleton. All three are checked after
    // the loop, so starting a later one must not have ended an earlier one.
    EXPECT_TRUE(game->attachment->IsActive(&CoinMagnet::Instance()));
    EXPECT_TRUE(game->attachment->IsActive(&DoubleScoreMultiplier::Instance()));
    EXPECT_TRUE(game->attachment->IsActive(&SuperShoes::Instance()));
    EXPECT_EQ(reportsOf(TaskTarget::Magnets), 1);
    EXPECT_EQ(reportsOf(TaskTarget::DoubleMultiplier), 1);
    EXPECT_EQ(reportsOf(TaskTarget::SuperSneakers), 1);
}

// A refused touch must not use the pickup up: it stays armed and visible, and neither the counter
// nor the sound moves.
TEST_F(PickupKindsTest, JumpPickupsDuringTheJetpackFlightDoNothingAndStayArmed) {
    auto* flypackGo = engine::GameObject::Create("Flypack");
    game->flypack = flypackGo->AddComponent<Flypack>();
    // The flight is faked by setting the state directly, without running a take-off.
    game->characterState = game->flypack.get();
    // Stops the test here if the faked state is not recognised, because the touches below would
    // then be ordinary ones.
    ASSERT_TRUE(game->IsInFlypackMode());
    auto* spring = makePickup<SpringJumpPickup>("spring");
    auto* bound = makePickup<BoundJumpPickup>("bound");
    for (IPickup* p : std::initializer_list<IPickup*>{spring, bound}) {
        p->OnActivate();
        p->NotifyPickup(particles);
        EXPECT_TRUE(p->CanPickup());
        EXPECT_TRUE(p->meshRenderer->enabled());
    }
    EXPECT_EQ(GameStats::Instance().powerJumperPickups(), 0);
    EXPECT_EQ(count("fenwa_Kq_powerUp"), 0);
}

// Neither pickupCollider nor meshRenderer is set here, so every call has to cope with both being
// null.
TEST_F(PickupKindsTest, APickupWithoutColliderOrLookCanBeShownHiddenAndCollected) {
    auto* go = engine::GameObject::Create("bare");
    go->AddComponent<TrackObject>();
    auto* key = go->AddComponent<GemPickup>();
    key->Deactivate();
    // With no collider or look to switch, the effect is visible on the game object itself.
    EXPECT_FALSE(go->activeSelf());
    key->Activate();
    EXPECT_TRUE(go->activeSelf());
    key->SetVisible(false);
    // Passing null for the particles must still let the pickup count, as the last line confirms
    // with a count of 1.
    key->NotifyPickup(nullptr);
    EXPECT_FALSE(key->CanPickup());
    EXPECT_EQ(GameStats::Instance().saveMeSymbolPickup(), 1);
}

// Nothing is called on the pickup itself: switching the track object alone has to disarm it and
// arm it again, together with its collider and look.
TEST_F(PickupKindsTest, TheTrackObjectSwitchesThePickup) {
    auto* p = makePickup<GemPickup>("key");
    auto* track = p->GetComponent<TrackObject>();
    track->Deactivate();
    EXPECT_FALSE(p->CanPickup());
    EXPECT_FALSE(p->pickupCollider->enabled());
    track->Activate();
    EXPECT_TRUE(p->CanPickup());
    EXPECT_TRUE(p->meshRenderer->enabled());
}

} // namespace
