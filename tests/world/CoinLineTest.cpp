/*
 * Lays coins in lines, jump curves and bound jump arcs, and checks their places, their visibility
 * and their return to the pool. Activating a pattern's TrackObject makes it borrow coins, and
 * deactivating it gives them back, so the pool's lent and returned counts must agree once the
 * patterns are off. Raised patterns also register with a manager, which can show their coins or
 * take them away while the pattern itself stays active.
 */
#include "WorldFixture.h"

#include "world/BoundJumpCoinManager.h"
#include "world/BoundJumpCoins.h"
#include "world/Coin.h"
#include "world/CoinJumpCurve.h"
#include "world/CoinLine.h"
#include "world/CoinLineManager.h"
#include "world/Flypack.h"

#include <cmath>

using namespace worldtest;

namespace {

// Both managers are created before any pattern, so the patterns can register with them when
// activated.
class CoinPatternTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* managers = engine::GameObject::Create("CoinManagers");
        lines = managers->AddComponent<CoinLineManager>();
        arcs = managers->AddComponent<BoundJumpCoinManager>();
    }
    // Makes a pattern that is placed but holds no coins yet; a test sets its fields first and then
    // calls activate.
    template <class P> P* pattern(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Pattern");
        go->transform()->SetPosition(at);
        go->AddComponent<TrackObject>();
        return go->AddComponent<P>();
    }
    static void activate(engine::Component* c) { c->GetComponent<TrackObject>()->Activate(); }
    static void deactivate(engine::Component* c) { c->GetComponent<TrackObject>()->Deactivate(); }
    static bool visible(const engine::Ref<TrackObject>& coin) {
        return coin->GetComponent<Coin>()->meshRenderer->enabled();
    }
    CoinLineManager* lines = nullptr;
    BoundJumpCoinManager* arcs = nullptr;
};

TEST_F(CoinPatternTest, ALineLaysACoinEverySpacingBelowItsLength) {
    struct Case {
        float length, spacing;
        size_t coins;
        float last;
    };
    // Coins lie at 0, 15, 30 and so on, strictly below the length. Length 105 therefore still ends
    // at 90 with 7 coins, while 106 has room for an eighth at 105.
    for (const Case c : {Case{100, 15, 7, 90}, Case{105, 15, 7, 90}, Case{106, 15, 8, 105}, Case{15, 15, 1, 0}}) {
        SCOPED_TRACE(c.length);
        CoinLine* line = pattern<CoinLine>({20, 0, 1000});
        line->length = c.length;
        line->coinSpacing = c.spacing;
        activate(line);
        ASSERT_EQ(line->activeCoins.size(), c.coins);
        EXPECT_EQ(line->activeCoins.back()->transform()->position(), engine::Vector3(20, 0, 1000 + c.last));
        EXPECT_EQ(line->activeCoins.front()->transform()->parent(), line->transform());
        deactivate(line);
        EXPECT_TRUE(line->activeCoins.empty());
    }
    // Every coin borrowed in the four cases has come back.
    EXPECT_EQ(pool->coinsLent, pool->coinsReturned);
}

TEST_F(CoinPatternTest, ALineAlongATurnedAxisFollowsIt) {
    CoinLine* line = pattern<CoinLine>({0, 0, 0});
    // A quarter turn about y points the line's forward axis along +x, so the third coin, 30 along
    // the line, has x = 30 and z = 0.
    line->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    line->length = 31;
    activate(line);
    ASSERT_EQ(line->activeCoins.size(), 3u);
    const engine::Vector3 p = line->activeCoins[2]->transform()->position();
    EXPECT_NEAR(p.x, 30, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
}

TEST_F(CoinPatternTest, ALineWithoutSpacingLaysNothingInsteadOfHanging) {
    CoinLine* line = pattern<CoinLine>({0, 0, 0});
    // With a step of 0 the distance would not grow and the length would not be reached.
    line->coinSpacing = 0;
    activate(line);
    EXPECT_TRUE(line->activeCoins.empty());
}

// Takes raised lines through the stages of a run: runner on the ground, lines toggled on, runner
// up high, jetpack flight and take-off.
TEST_F(CoinPatternTest, RaisedLinesStayHiddenUntilTheRunnerIsUpThere) {
    character->transform()->SetPosition({0, 0, 0});
    CoinLine* raised = pattern<CoinLine>({0, 80, 500});
    activate(raised);
    ASSERT_EQ(lines->topLevelPlaced.size(), 1u);
    for (auto& c : raised->activeCoins)
        EXPECT_FALSE(visible(c));
    // Hidden coins stay collectable.
    EXPECT_TRUE(raised->activeCoins[0]->GetComponent<Coin>()->CanPickup());
    // A spring or bound jump shows them.
    lines->ToggleLines(true);
    for (auto& c : raised->activeCoins)
        EXPECT_TRUE(visible(c));

    // Activated with the runner up there, a line shows at once; not during the jetpack flight.
    character->transform()->SetPosition({0, 90, 0});
    CoinLine* shown = pattern<CoinLine>({0, 80, 900});
    activate(shown);
    EXPECT_TRUE(visible(shown->activeCoins[0]));
    auto* flypackGo = engine::GameObject::Create("Flypack");
    game->flypack = flypackGo->AddComponent<Flypack>();
    // The runner is still at height 90, so the flight state is the only thing that keeps the next
    // line hidden.
    game->characterState = game->flypack.get();
    CoinLine* inFlight = pattern<CoinLine>({0, 80, 1300});
    activate(inFlight);
    EXPECT_FALSE(visible(inFlight->activeCoins[0]));

    // Ground lines are never registered.
    CoinLine* ground = pattern<CoinLine>({0, 0, 100});
    activate(ground);
    // The three raised lines are registered, including the one whose coins were shown at once.
    EXPECT_EQ(lines->topLevelPlaced.size(), 3u);
    EXPECT_TRUE(visible(ground->activeCoins[0]));

    // The jetpack's take-off takes the raised lines' coins; the lines stay active without coins.
    lines->ClearTopLevelLines();
    EXPECT_TRUE(lines->topLevelPlaced.empty());
    EXPECT_TRUE(raised->activeCoins.empty());
    EXPECT_FALSE(ground->activeCoins.empty());
    // Its coins are already back in the pool, so this must not return them a second time; the
    // ground line's coins are the only ones still out.
    deactivate(raised);
    EXPECT_EQ(pool->coinsLent - pool->coinsReturned, static_cast<int>(ground->activeCoins.size()));
}

TEST_F(CoinPatternTest, AJumpCurveFollowsTheRunnersJumpAtTheSpeedOfTheMoment) {
    game->currentLevelSpeed = 110;
    CoinJumpCurve* curve = pattern<CoinJumpCurve>({0, 0, 200});
    const float h = character->jumpHeightNormal;
    const float length = character->JumpLength(110, h); // 2 * 110 * sqrt(2 * 20 * 200) / 200
    ASSERT_NEAR(length, 98.39f, 0.05f);
    activate(curve);
    ASSERT_EQ(curve->coins.size(), 7u); // 0, 15, ... 90
    // The height is a parabola over the jump's length, 0 at both ends and h in the middle. Coin 3
    // lies at d = 45, so r is about 0.457 and the height about 0.99 of h.
    for (size_t i = 0; i < curve->coins.size(); ++i) {
        const float d = 15.0f * static_cast<float>(i);
        const float r = d / length;
        const engine::Vector3 p = curve->coins[i]->transform()->position();
        EXPECT_NEAR(p.z, 200 + d, 1e-3f);
        EXPECT_NEAR(p.y, 4 * r * (1 - r) * h, 1e-3f);
    }
    // With the super shoes the arc is the higher jump.
    curve->superSneakers = true;
    // Starting at ratio 0.5 leaves out the rising half, and the offset of 0.5 moves the curve back
    // by half its length. The first coin is thus at the peak, right at the pattern's own z.
    curve->curveOffset = 0.5f;
    curve->beginRatio = 0.5f;
    // The new settings take effect at the next activation, and without this the second set of
    // coins would join the first.
    deactivate(curve);
    activate(curve);
    const float l2 = character->JumpLength(110, character->jumpHeightSuperShoes);
    const engine::Vector3 top = curve->coins.front()->transform()->position();
    EXPECT_NEAR(top.z, 200, 1e-3f);
    EXPECT_NEAR(top.y, character->jumpHeightSuperShoes, 1e-3f);
    EXPECT_EQ(curve->coins.size(), static_cast<size_t>(std::ceil(l2 * 0.5f / 15)));
}

TEST_F(CoinPatternTest, AJumpCurveHasRoomForItsCoinsAtTheTopSpeedBeforeItIsFirstLaid) {
    // The run reaches its top speed mid-run; the coins' list must not grow then.
    struct Case {
        float min, max, spacing, begin, end;
        bool super;
    };
    // The last case has its minimum above its maximum: room is needed for the larger of the two,
    // 140.
    for (const Case c : {Case{30, 110, 15, 0, 1, false}, Case{30, 220, 15, 0, 1, true},
                         Case{30, 160, 4, 0.25f, 0.9f, false}, Case{140, 60, 10, 0, 1, false}}) {
        SCOPED_TRACE(c.max);
        game->speed.min = c.min;
        game->speed.max = c.max;
        game->currentLevelSpeed = c.min;
        auto* go = engine::GameObject::Create("Pattern");
        // Inactive while it is set up, so the room is reserved from the final settings before the
        // object goes live.
        go->SetActive(false);
        go->AddComponent<TrackObject>();
        auto* curve = go->AddComponent<CoinJumpCurve>();
        curve->coinSpacing = c.spacing;
        curve->beginRatio = c.begin;
        curve->endRatio = c.end;
        curve->superSneakers = c.super;
        curve->RoomForTopSpeed();
        go->SetActive(true);
        // A vector that grows past its capacity moves its elements, so an unchanged data pointer
        // after laying shows that the reserved room was enough.
        const auto* room = curve->coins.data();
        game->currentLevelSpeed = std::max(c.min, c.max);
        activate(curve);
        EXPECT_GT(curve->coins.size(), 3u);
        EXPECT_EQ(curve->coins.data(), room);
        deactivate(curve);
    }
}

// The activations are counted, but the coins are not kept per activation: the first deactivation
// returns both sets.
TEST_F(CoinPatternTest, AJumpCurveActivatedTwiceLaysTwoSetsAndGivesBothBack) {
    CoinJumpCurve* curve = pattern<CoinJumpCurve>({0, 0, 200});
    activate(curve);
    const size_t one = curve->coins.size();
    activate(curve);
    EXPECT_EQ(curve->activation, 2);
    EXPECT_EQ(curve->coins.size(), 2 * one);
    deactivate(curve);
    EXPECT_EQ(curve->activation, 1);
    EXPECT_TRUE(curve->coins.empty());
    EXPECT_EQ(pool->coinsLent, pool->coinsReturned);
    // Three deactivations against two activations: the count goes 2, 1, 0 and stays at 0.
    deactivate(curve);
    deactivate(curve);
    EXPECT_EQ(curve->activation, 0);
}

TEST_F(CoinPatternTest, ABoundJumpArcFillsItsRowsWithOneGap) {
    BoundJumpCoins* arc = pattern<BoundJumpCoins>({0, 0, 600});
    arc->coinX = engine::AnimationCurve::Linear(0, 0, 1, 1);
    arc->deltaX = 20;
    activate(arc);
    ASSERT_EQ(arc->activeobjs.size(), 8u); // rows 3 to 10 of 18
    const engine::Vector3 first = arc->activeobjs.front()->transform()->localPosition();
    // Row 3 of 18 gives r = 1/6: x is 3.33 of 20, the height 4 * 1/6 * 5/6 * 70 = 38.9 and z 66.7
    // of 400.
    const float r = 3.0f / 18;
    EXPECT_NEAR(first.x, r * 20, 1e-3f);
    EXPECT_NEAR(first.y, 4 * r * (1 - r) * 70, 1e-3f);
    EXPECT_NEAR(first.z, r * 400, 1e-3f);
    EXPECT_NEAR(arc->activeobjs.back()->transform()->localPosition().z, 10.0f / 18 * 400, 1e-3f);
    ASSERT_EQ(arcs->topLevelPlaced.size(), 1u);
    deactivate(arc);
    EXPECT_TRUE(arcs->topLevelPlaced.empty());

    // Row 6, at z = 133.3, is left free for a pickup. Its neighbours are 22.2 away, so a tolerance
    // of 1 tells them apart clearly.
    arc->randomPickupPosition = 6;
    activate(arc);
    EXPECT_EQ(arc->activeobjs.size(), 7u);
    for (auto& c : arc->activeobjs)
        EXPECT_GT(std::fabs(c->transform()->localPosition().z - 6.0f / 18 * 400), 1.0f);
    // The jetpack's take-off takes the coins of every arc.
    arcs->ClearTopLevelLines();
    EXPECT_TRUE(arc->activeobjs.empty());
    EXPECT_EQ(pool->coinsLent, pool->coinsReturned);
}

TEST_F(CoinPatternTest, AnArcMadeBeforeThePoolStaysEmptyForGood) {
    engine::DestroyImmediate(pool->gameObject());
    // Clears the counts after the pool is gone, so the one warning expected below comes from
    // making the arc.
    engine::Log::ResetCounts();
    BoundJumpCoins* arc = pattern<BoundJumpCoins>({0, 0, 600});
    EXPECT_EQ(engine::Log::WarningCount(), 1);
    activate(arc);
    EXPECT_TRUE(arc->activeobjs.empty());
}

} // namespace
