/*
 * Exercises the coin pool inside a stepped engine: lending, parking, trimming and spinning. Coins
 * leave through GetCoin and come back through Put, which queues them as idle; a timed pass trims
 * that queue from its end, while a separate list holds the pickups that turn. The engine, pool and
 * character come from the WorldTest base, and the tests move the runner by writing
 * character->rolePosZ. Pickups turn only where a device draws, so the tests about rotation call
 * draw() first, except the one that tests this very rule.
 */
#include "WorldFixture.h"

#include "engine/render/RenderSettings.h"
#include "support/ShowingDevice.h"

#include "world/Coin.h"
#include "world/CoinPlaceholder.h"
#include "world/PickupRotate.h"

using namespace worldtest;

namespace {

class CoinPoolTest : public WorldTest {
protected:
    void draw() { testsupport::Show(eng.GetSystem<engine::RenderSystem>()); }
    // Makes n coins and gives them all back, so that n lie idle.
    void stock(int n) {
        // All n are borrowed before one is returned. Returned one by one, the same coin would be
        // lent again each time and a single coin would lie idle instead of n.
        std::vector<TrackObject*> lent;
        for (int i = 0; i < n; ++i)
            lent.push_back(pool->GetCoin());
        for (TrackObject* c : lent)
            pool->Put(c);
    }
};

TEST_F(CoinPoolTest, AnEmptyPoolMakesACoinBelowTheTrackAndLendsItAtOnce) {
    ASSERT_EQ(pool->idleCount(), 0);
    TrackObject* coin = pool->GetCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->position(), engine::Vector3(0, -1000, 0));
    EXPECT_EQ(coin->transform()->parent(), pool->transform());
    EXPECT_EQ(pool->idleCount(), 0);
    EXPECT_EQ(pool->coinsCreated, 1);
}

TEST_F(CoinPoolTest, ReturnedCoinsAreParkedActiveUnderThePoolAndLentFirstInFirstOut) {
    TrackObject* a = lendCoinAt({20, 5, 300});
    TrackObject* b = lendCoinAt({-20, 5, 310});
    a->Deactivate();
    pool->Put(a);
    b->Deactivate();
    pool->Put(b);
    // Parking changes only the height: x 20 and z 300 stay, y goes from 5 to -1000.
    EXPECT_EQ(a->transform()->position(), engine::Vector3(20, -1000, 300));
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    // The track object was deactivated, yet its game object stays active, so parking hides a coin
    // by depth and not by switching it off.
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetCoin(), a);
    EXPECT_EQ(pool->GetCoin(), b);
    EXPECT_EQ(pool->coinsCreated, 2);
}

TEST_F(CoinPoolTest, ACoinIsNeverTakenBackTwiceNorLentTwice) {
    TrackObject* a = pool->GetCoin();
    pool->Put(a);
    pool->Put(a); // a holder that gives back twice
    EXPECT_EQ(pool->idleCount(), 1);
    TrackObject* first = pool->GetCoin();
    // The second Put added no entry, so the queue is empty after the first loan and this call has
    // to make a new coin.
    TrackObject* second = pool->GetCoin();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    pool->Put(nullptr);
    EXPECT_EQ(pool->idleCount(), 0);
}

TEST_F(CoinPoolTest, ACoinDestroyedWhileIdleIsNeverLent) {
    stock(2);
    // The front entry is the next to be lent, so destroying it puts a dead reference exactly where
    // GetCoin looks first.
    engine::GameObject* doomed = pool->coins.front()->gameObject();
    engine::DestroyImmediate(doomed);
    TrackObject* coin = pool->GetCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->alive());
    // Both entries are gone from the queue: the dead one was dropped on the way and the live one
    // was lent.
    EXPECT_EQ(pool->idleCount(), 0);
}

TEST_F(CoinPoolTest, CleanupPassesDestroyOneMoreThanTheirSizeFromTheEnd) {
    struct Case {
        int idle, left;
    };
    // A pass takes five coins at most. Ten leave 5 and six leave 1, while five or three leave
    // none, so a queue shorter than a pass must simply run empty.
    for (const Case c : {Case{3, 0}, Case{10, 5}, Case{5, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.idle);
        pool->coins.clear();
        stock(c.idle);
        // The survivors are noted from the front before the pass, to prove that the coins next in
        // line are kept, in their order, and that the trimming eats from the back.
        std::vector<TrackObject*> firstOnes;
        for (int i = 0; i < c.left; ++i)
            firstOnes.push_back(pool->coins[i].get());
        // A pass runs when the pool is enabled.
        pool->SetEnabled(false);
        pool->SetEnabled(true);
        ASSERT_EQ(pool->idleCount(), c.left);
        for (int i = 0; i < c.left; ++i)
            EXPECT_EQ(pool->coins[i].get(), firstOnes[i]);
    }
}

TEST_F(CoinPoolTest, TheNextPassComesAfterTheIntervalAndStopsWithThePool) {
    pool->cleanupIntervalInSeconds = 1;
    // Switching off and on restarts the schedule with the one-second interval set above; the pass
    // at enabling must come before stock(12), or it would already take five of the twelve.
    pool->SetEnabled(false);
    pool->SetEnabled(true); // the first pass: nothing idle yet
    stock(12);
    eng.RunSeconds(0.5);
    EXPECT_EQ(pool->idleCount(), 12);
    // 1.1 seconds have now gone by since enabling, just past the interval, so one more pass has
    // run: 12 - 5 = 7.
    eng.RunSeconds(0.6);
    EXPECT_EQ(pool->idleCount(), 7);
    pool->SetEnabled(false);
    // Two seconds would hold at least one further pass if the timer outlived the disabling.
    eng.RunSeconds(2);
    EXPECT_EQ(pool->idleCount(), 7);
}

TEST_F(CoinPoolTest, APlaceholderBorrowsOneCoinAndGivesItBack) {
    auto* go = engine::GameObject::Create("Slot");
    go->AddComponent<TrackObject>();
    auto* slot = go->AddComponent<CoinPlaceholder>();
    go->transform()->SetPosition({20, 3, 400});
    go->GetComponent<TrackObject>()->Activate();
    ASSERT_TRUE(slot->coin);
    Coin* coin = slot->coin->GetComponent<Coin>();
    EXPECT_EQ(coin->transform()->position(), engine::Vector3(20, 3, 400));
    EXPECT_EQ(coin->transform()->parent(), go->transform());
    EXPECT_TRUE(coin->CanPickup());
    // A second activation keeps one coin out, not two.
    go->GetComponent<TrackObject>()->Activate();
    // The counters are compared by their difference, so this holds whether the second activation
    // kept the coin or swapped it for another.
    EXPECT_EQ(pool->coinsLent - pool->coinsReturned, 1);
    go->GetComponent<TrackObject>()->Deactivate();
    // The second Deactivate finds no coin in the slot; were it to give one back again, returned
    // would exceed lent.
    go->GetComponent<TrackObject>()->Deactivate();
    EXPECT_FALSE(slot->coin);
    EXPECT_EQ(pool->coinsLent, pool->coinsReturned);
    EXPECT_EQ(pool->idleCount(), 1);
    EXPECT_FALSE(coin->CanPickup());
}

TEST_F(CoinPoolTest, SpinningPickupsTurnInPhaseAndStopWhenLeftBehind) {
    draw();
    TrackObject* near = lendCoinAt({0, 0, 100});
    TrackObject* far = lendCoinAt({0, 0, 110});
    auto* a = near->GetComponent<PickupRotate>();
    auto* b = far->GetComponent<PickupRotate>();
    ASSERT_EQ(pool->activeRotatePickups.size(), 2u);
    // Adding a pickup that is already listed must leave the list as it is, or it would be visited
    // twice in a pass.
    pool->AddActiveRotatePickups(a);
    EXPECT_EQ(pool->activeRotatePickups.size(), 2u);
    EXPECT_FLOAT_EQ(a->Z(), 100);

    eng.Step();
    const float t = engine::Time::time();
    auto yaw = [](PickupRotate* p) { return p->target->localRotation(); };
    // The yaw is absolute: 180 degrees per second of game time plus 0.9 degrees per unit of z. At
    // z 100 that adds 90, at z 110 it adds 99, so neighbours keep a fixed 9 degrees between them
    // however long each has been turning.
    EXPECT_TRUE(engine::Quaternion::Angle(yaw(a), engine::Quaternion::AngleAxis(t * 180 + 90, {0, 1, 0})) < 0.01f);
    EXPECT_TRUE(engine::Quaternion::Angle(yaw(b), engine::Quaternion::AngleAxis(t * 180 + 99, {0, 1, 0})) < 0.01f);

    // The first pickup is 151 - 100 = 51 behind and drops out; the second is 151 - 110 = 41 behind
    // and goes on.
    character->rolePosZ = 151; // more than 50 beyond the first
    eng.Step();
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(b->enabled());
    // Left behind, it leaves the list: the pass no longer visits it.
    EXPECT_EQ(pool->activeRotatePickups.size(), 1u);
    const engine::Quaternion held = yaw(a);
    eng.Step();
    EXPECT_EQ(yaw(a), held);

    // The pickup left the list when it fell behind, so neither deactivating it nor removing it by
    // hand may take out the other one.
    near->Deactivate();
    EXPECT_EQ(pool->activeRotatePickups.size(), 1u);
    pool->RemoveActiveRotatePickups(a);
    EXPECT_EQ(pool->activeRotatePickups.size(), 1u);
    // Laid again further on, it records its new z and turns again.
    near->transform()->SetPosition({0, 0, 400});
    near->Activate();
    EXPECT_FLOAT_EQ(a->Z(), 400);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(pool->activeRotatePickups.size(), 2u);
}

TEST_F(CoinPoolTest, InTheFogEachPickupTurnsOnAFrameInFourOfItsOwnAndAlwaysInPhase) {
    draw();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 200;
    engine::RenderSettings::fogEndDistance = 500;
    character->rolePosZ = 0;
    std::vector<PickupRotate*> spinning;
    // Laid out of order: one short of the fog, four in it.
    for (float z : {310.0f, 100.0f, 300.0f, 330.0f, 320.0f})
        spinning.push_back(lendCoinAt({0, 0, z})->GetComponent<PickupRotate>());
    // Puts the pickup at z 100 at index 0, so that the later loops can treat every index above 0
    // as lying in the fog.
    std::swap(spinning[0], spinning[1]);
    // Beyond the fog's end nothing of a turn shows: these never turn there.
    std::vector<PickupRotate*> beyond;
    for (float z : {520.0f, 510.0f})
        beyond.push_back(lendCoinAt({0, 0, z})->GetComponent<PickupRotate>());
    // Compares with the angle due at the current time. A pickup skipped in this frame still holds
    // an older angle and fails the tolerance, while one that turns after a pause jumps straight to
    // the due angle.
    auto turnedNow = [](PickupRotate* p) {
        const float t = engine::Time::time();
        return engine::Quaternion::Angle(p->target->localRotation(),
                                         engine::Quaternion::AngleAxis(t * 180 + p->Z() * 0.9f, {0, 1, 0})) < 0.01f;
    };
    std::vector<int> turns(spinning.size());
    for (int frame = 0; frame < 8; ++frame) {
        eng.Step();
        int farTurns = 0;
        for (size_t i = 0; i < spinning.size(); ++i)
            if (turnedNow(spinning[i])) {
                ++turns[i];
                farTurns += i > 0;
            }
        // Four pickups share the fog and one of them turns per frame, so the work is spread out
        // instead of falling on every fourth frame.
        EXPECT_EQ(farTurns, 1) << "frame " << frame;
        for (PickupRotate* p : beyond)
            EXPECT_FALSE(turnedNow(p)) << p->Z() << " frame " << frame;
    }
    EXPECT_EQ(turns[0], 8); // short of the fog: every frame
    for (size_t i = 1; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], 2) << "pickup " << i;

    // Come within the fog's end, those beyond turn in the fog's way: each twice in eight frames.
    character->rolePosZ = 20;
    std::vector<int> beyondTurns(beyond.size());
    for (int frame = 0; frame < 8; ++frame) {
        eng.Step();
        for (size_t i = 0; i < beyond.size(); ++i)
            beyondTurns[i] += turnedNow(beyond[i]);
    }
    for (size_t i = 0; i < beyond.size(); ++i)
        EXPECT_EQ(beyondTurns[i], 2) << beyond[i]->Z();
    // Come near, they turn every frame again; without fog, so do the far ones.
    character->rolePosZ = 150;
    eng.Step();
    for (PickupRotate* p : spinning)
        EXPECT_TRUE(turnedNow(p)) << p->Z();
    character->rolePosZ = 0;
    engine::RenderSettings::fog = false;
    eng.Step();
    for (PickupRotate* p : spinning)
        EXPECT_TRUE(turnedNow(p)) << p->Z();
    // The fog settings are static and would otherwise carry over into later tests.
    engine::RenderSettings::Reset();
}

TEST_F(CoinPoolTest, WhereNothingDrawsNoPickupTurnsYetEachIsStillLeftBehindAndTurnsOnceADeviceDraws) {
    PickupRotate* a = lendCoinAt({0, 0, 100})->GetComponent<PickupRotate>();
    PickupRotate* b = lendCoinAt({0, 0, 300})->GetComponent<PickupRotate>();
    // One starting rotation serves for both coins, since neither has turned yet.
    const engine::Quaternion still = a->target->localRotation();
    for (int frame = 0; frame < 3; ++frame)
        eng.Step();
    EXPECT_EQ(a->target->localRotation(), still);
    EXPECT_EQ(b->target->localRotation(), still);
    character->rolePosZ = 151;
    eng.Step();
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(pool->activeRotatePickups.size(), 1u);

    draw();
    eng.Step();
    const float t = engine::Time::time();
    // The first pickup was dropped before the device came, so drawing does not bring it back; the
    // second takes up the due angle at once, with 300 * 0.9 = 270 degrees from its z.
    EXPECT_EQ(a->target->localRotation(), still);
    EXPECT_LT(engine::Quaternion::Angle(b->target->localRotation(),
                                        engine::Quaternion::AngleAxis(t * 180 + 300 * 0.9f, {0, 1, 0})),
              0.01f);
}

} // namespace
