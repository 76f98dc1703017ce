/*
 * Plays spring jumps in a movement scene and checks the arc, its coins, the reward box and the
 * clean-up. PickupPogostick starts a jump 800 units long; its coins go into a shared manager,
 * while the one box belongs to the latest jump, as BoxOwner tells. A jump is cleaned up about 100
 * units past its end, or at once when the run is left for the menu. CreateMysteryBox builds the
 * weighted list from weightList and the upgrade weights, so both have to be written before it is
 * called.
 */
#include "MovementScene.h"

#include "world/IPickup.h"

#include <cmath>

using namespace movetest;

namespace {

class SpringJumpTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        // A weight is the number of places a pickup gets in the weighted list: 3, 2 and 1 give six
        // places, half of them for the shoes.
        for (auto [type, weight] :
             {std::pair{PropType::supershoes, 3}, {PropType::coinmagnet, 2}, {PropType::doubleMultiplier, 1}})
            Upgrades::upgrades[type].spawnProbability = weight;
        // Five rows divide the 800 units into steps of 160. Rows 1 and 5 get no coins, which
        // leaves rows 2 to 4.
        spring->rows = 5;
        spring->startRowPosition = 1;
        spring->endRowPosition = 5;
        spring->weightList = {{"SuperShoes", PropType::supershoes},
                              {"CoinMagnet", PropType::coinmagnet},
                              {"DoubleScore", PropType::doubleMultiplier}};
        spring->mysteryBoxPrefab = engine::Assets::LoadTemplate("templates/powerups/mystery_box");
        spring->CreateMysteryBox();
        subs += spring->OnStart.Subscribe([this] { events.push_back("start"); });
        subs += spring->OnHangtime.Subscribe([this] { events.push_back("hangtime"); });
        subs += spring->OnStop.Subscribe([this] { events.push_back("stop"); });
    }
    void Jump(bool showPickup = true) {
        // Taken before the step, which already moves the runner; the distances in the tests count
        // from here.
        z0 = Z();
        game->PickupPogostick(showPickup);
        eng->Step();
    }
    // One active pickup means that a draw has been made and shown; all three active is the state
    // between draws.
    int ActivePickups() const {
        int n = 0;
        for (const auto& p : spring->list)
            n += p->gameObject()->activeSelf();
        return n;
    }
    engine::Subscriptions subs;
    std::vector<std::string> events;
    float z0 = 0;
};

TEST_F(SpringJumpTest, TheArcsCoinRowsAndTheRewardBoxOverTheLanding) {
    StartRunOnTheGround();
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "with the reward" : "without the reward");
        Jump(show);
        ASSERT_TRUE(game->IsInSpringJumpMode());
        EXPECT_TRUE(spring->isActive);
        // Rows 2, 3 and 4 of 5: 320, 480 and 640 ahead, across the three lanes, at the arc's height there.
        const auto coins = Positions(JumpCoinsManager::Instance().coins);
        ASSERT_EQ(coins.size(), 9u);
        for (int row = 0; row < 3; ++row)
            for (int lane = 0; lane < 3; ++lane) {
                const engine::Vector3 c = coins[static_cast<size_t>(row * 3 + lane)];
                EXPECT_NEAR(c.z, z0 + 320 + 160 * static_cast<float>(row), 1e-3);
                EXPECT_NEAR(c.x, -20 + 20 * static_cast<float>(lane), 1e-3);
                // The arguments are shares of the arc: the first coin row lies at 320 of 800,
                // which is 0.4, and the next two at 0.6 and 0.8.
                EXPECT_NEAR(c.y, spring->Height(0.4f + 0.2f * static_cast<float>(row)), 1e-3);
            }
        if (show) {
            ASSERT_TRUE(spring->mysteryBox->activeSelf());
            const engine::Vector3 box = spring->mysteryBox->transform()->position();
            // The lane is left to chance, so each of the three is accepted.
            EXPECT_TRUE(box.x == -20 || box.x == 0 || box.x == 20);
            EXPECT_NEAR(box.y, spring->Height(1), 1e-3);
            EXPECT_NEAR(box.z, z0 + 800 + 20, 1e-3);
            EXPECT_EQ(ActivePickups(), 1);
        } else {
            EXPECT_FALSE(spring->mysteryBox->activeSelf());
        }
        EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);              // counted per run
        EXPECT_EQ(GameStats::Instance().powerJumperPickups(), show ? 1 : 2); // not reset with the run
        ASSERT_TRUE(StepUntilState(running, 60 * 30));
        // The menu stage gives back what the jump left behind. Without it the next pass could find
        // coins of this jump among its own nine.
        game->StartTopMenu();
        eng->Step();
        StartRunOnTheGround();
    }
}

TEST_F(SpringJumpTest, TheCharacterFollowsTheCurveAndFallsIntoTheRunningState) {
    StartRunOnTheGround();
    Jump();
    float peak = 0;
    while (game->IsInSpringJumpMode()) {
        peak = std::max(peak, Y());
        const float t = (character->rolePosZ - z0) / 800;
        // The height is compared from 80 to 792 units into the arc; its two ends are left out.
        if (t > 0.1f && t < 0.99f) {
            EXPECT_NEAR(Y(), spring->Height(t), 1e-2);
        }
        eng->Step();
    }
    EXPECT_NEAR(peak, 95, 0.5f);
    // The whole list is compared, so an event sent twice or out of order fails too.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "hangtime", "stop"}));
    EXPECT_TRUE(running->transitionFromPogostick); // the running state eases the camera down from the arc
    EXPECT_FALSE(spring->isActive);
    // Collisions have to be on after the landing, or the run would go on through obstacles.
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_GE(character->rolePosZ, z0 + 800);
}

TEST_F(SpringJumpTest, ADownSwipeEndsTheJumpWhereItIsAndRolls) {
    StartRunOnTheGround();
    Jump();
    StepSeconds(3);
    const float y = Y();
    // Makes sure that the swipe comes high in the air, where a jump that ended by itself could not
    // be mistaken for it.
    ASSERT_GT(y, 20);
    spring->HandleSwipe(SwipeDir::Down);
    EXPECT_TRUE(game->IsInRunningMode());
    EXPECT_TRUE(character->isRolling);
    EXPECT_FALSE(spring->isActive);
    // No frame has passed since the swipe, so it may change the state but not move the runner;
    // coming down is left to the running state.
    EXPECT_NEAR(Y(), y, 1e-3);
    EXPECT_EQ(events.back(), "stop");
    spring->HandleSwipe(SwipeDir::Left); // the next swipes are the running state's
}

// Fault: the weighted list holds only what was written into it, so every draw shows a pickup.
TEST_F(SpringJumpTest, TheWeightedListHoldsOnlyMatchingPickups) {
    spring->weightList = {{"NoSuchPickup", PropType::supershoes},
                          {"CoinMagnet", PropType::coinmagnet},
                          {"DoubleScore", PropType::_notset}}; // no upgrade entry: never drawn
    spring->CreateMysteryBox();
    // CoinMagnet has weight 2 and fills both places. The name without a pickup and the type
    // without an upgrade entry add none, not even an empty one.
    ASSERT_EQ(spring->weightedList.size(), 2u);
    for (const auto& p : spring->weightedList) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->gameObject()->name(), "CoinMagnet");
    }
    StartRunOnTheGround();
    // The draw is random, so it is repeated; the menu stage between the jumps resets the box.
    for (int i = 0; i < 5; ++i) {
        Jump();
        EXPECT_EQ(ActivePickups(), 1);
        game->StartTopMenu();
        eng->Step();
        StartRunOnTheGround();
    }
}

// Fault: a jump's clean-up gives back its own coins and the box only while that jump still owns it.
TEST_F(SpringJumpTest, ASecondJumpKeepsItsCoinsAndBoxWhenTheFirstCleansUp) {
    StartRunOnTheGround();
    Jump();
    // Kept now, because the second Jump overwrites z0.
    const float firstEnd = z0 + 800;
    StepSeconds(2);
    Jump(); // a second spring before the first one's clean-up
    const int secondJump = spring->BoxOwner();
    ASSERT_EQ(JumpCoinsManager::Instance().coins.size(), 18u);
    // One unit past the first jump's clean-up point, while the second jump's own point is still
    // ahead.
    ASSERT_TRUE(StepUntil([&] { return character->rolePosZ >= firstEnd + 101; }, 60 * 30));
    EXPECT_EQ(JumpCoinsManager::Instance().coins.size(), 9u); // the first jump's coins only went back
    // The second jump's first row lies 320 past its start, so a coin nearer than that would be one
    // of the first jump's.
    for (const auto& c : Positions(JumpCoinsManager::Instance().coins))
        EXPECT_GE(c.z, z0 + 320 - 1e-3);
    EXPECT_TRUE(spring->mysteryBox->activeSelf());
    EXPECT_EQ(spring->BoxOwner(), secondJump);
    ASSERT_TRUE(StepUntil([&] { return character->rolePosZ >= z0 + 800 + 101; }, 60 * 30));
    EXPECT_TRUE(JumpCoinsManager::Instance().coins.empty());
    EXPECT_FALSE(spring->mysteryBox->activeSelf());
    EXPECT_EQ(ActivePickups(), 3); // ready for the next draw
}

TEST_F(SpringJumpTest, NoCleanUpWaitsIntoTheNextRun) {
    StartRunOnTheGround();
    Jump();
    const float firstEnd = z0 + 800;
    StepSeconds(1);
    game->StartTopMenu(); // left for the menu mid-jump
    eng->Step();
    // Leaving for the menu has to clean up by itself, since the runner never gets to the clean-up
    // point of this jump.
    EXPECT_TRUE(JumpCoinsManager::Instance().coins.empty());
    EXPECT_FALSE(spring->mysteryBox->activeSelf());
    EXPECT_FALSE(spring->isActive);
    EXPECT_TRUE(character->characterController->detectCollisions);

    StartRunOnTheGround();
    ASSERT_TRUE(StepUntil([&] { return character->rolePosZ >= 300; }, 60 * 30));
    Jump(); // ends at z0 + 800, well past the old jump's clean-up point
    ASSERT_EQ(JumpCoinsManager::Instance().coins.size(), 9u);
    // A clean-up left over from the first run would have come due by now at about firstEnd + 100.
    // The new jump started at 300 or later and its own is due some 900 units after that, so its
    // coins and box must still be there.
    ASSERT_TRUE(StepUntil([&] { return character->rolePosZ >= firstEnd + 150; }, 60 * 30));
    EXPECT_EQ(JumpCoinsManager::Instance().coins.size(), 9u);
    EXPECT_TRUE(spring->mysteryBox->activeSelf());
}

} // namespace
