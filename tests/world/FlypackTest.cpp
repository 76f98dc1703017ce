/*
 * Flies the jetpack and the head start through a stepped scene and checks speed, distance, coins,
 * pickups, camera and landing against numbers worked out from the level. The fixture keeps the
 * take-off point and the start and stop events, and the tests measure from these. Tuning values
 * are set on the flypack, the game or the shared upgrade table before the take-off, since a flight
 * lays out its course there. Tests that fly several cases go back to the top menu after each one,
 * so the next run starts from a finished flight.
 */
#include "MovementScene.h"

#include "run/CharacterCamera.h"

#include "engine/render/ParticleSystem.h"
#include "world/IPickup.h"

#include <cmath>
#include <set>

using namespace movetest;

namespace {

class FlypackTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        // The handlers write into this fixture, and subs holds the subscriptions as a member.
        // BuildMovement has to come first, because flypack is used here.
        subs += flypack->OnStart.Subscribe([this](bool head) { starts.push_back(head); });
        subs += flypack->OnStop.Subscribe([this] { ++stops; });
    }
    // Takes off from the running state and makes the take-off step.
    void TakeOff(bool headStart = false) {
        // The origin is read before the pickup and before the step, so distances count from where
        // the runner stood and include the first frame of flight.
        z0 = Z();
        y0 = Y();
        if (headStart)
            game->Megaheadstart();
        else
            game->PickupFlypack();
        eng->Step();
    }
    // Replaces the whole headstart entry in the shared table, so fields that are not set here have
    // the defaults of Upgrade, not the values of an earlier entry.
    static void SetHeadstart(float speed, float duration, float landSpeed) {
        Upgrade u;
        u.speed = speed;
        u.durations = {duration};
        u.landSpeed = landSpeed;
        Upgrades::upgrades[PropType::headstart] = u;
    }
    engine::Subscriptions subs;
    std::vector<bool> starts;
    int stops = 0;
    float z0 = 0, y0 = 0;
};

TEST_F(FlypackTest, TheFlightsNumbersAtSixtyUnitsPerSecond) {
    StartRunOnTheGround();
    TakeOff();
    ASSERT_TRUE(game->IsInFlypackMode());
    EXPECT_TRUE(flypack->isActive);
    EXPECT_FLOAT_EQ(flypack->flypackSpeed, 60); // the level's 30, doubled
    EXPECT_FLOAT_EQ(game->currentSpeed, 60);
    // The climb covers 60 units per second for 1.5 s, which is 90.
    EXPECT_FLOAT_EQ(flypack->flyAheadDistance, 90);
    // The flight ends 50 before the landing piece that the take-off laid.
    ASSERT_GT(LandingZ(), z0);
    EXPECT_NEAR(flypack->flypackDistance, LandingZ() - z0 - 50, 1e-3);
    // The cruise is what remains of the flight time after the climb. A distance of 1200 takes 20 s
    // at 60, which leaves 18.5 s.
    EXPECT_NEAR(flypack->extendedFlyDuration, flypack->flypackDistance / 60 - 1.5f, 1e-4);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);
    // The two switches come back at different times: the collider is on again in the cruise, while
    // detectCollisions is checked as on after the flight has ended.
    EXPECT_FALSE(character->characterCollider->enabled());
    EXPECT_FALSE(character->characterController->detectCollisions);

    // The air coins, one per frame: from 290 ahead of the take-off, 30 apart, at the flight height.
    StepSeconds(1);
    const auto coins = Positions(airCoins->coins);
    // The coin line is 200 shorter than the cruise. A cruise of 18.5 s covers 1110, so the line is
    // 910 long.
    const float length = 60 * flypack->extendedFlyDuration - 200;
    // A coin is placed at each multiple of 30 below the length, the zero included, hence the
    // rounding up: 910 / 30 is 30.3 and gives 31 coins. One second is 60 frames, so at one coin
    // per frame the count can match for lines of up to about 60 coins.
    ASSERT_EQ(static_cast<int>(coins.size()), static_cast<int>(std::ceil(length / 30)));
    std::set<float> lanes;
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_NEAR(coins[i].z, z0 + 290 + 30 * static_cast<float>(i), 1e-2);
        EXPECT_NEAR(coins[i].y, 95, 1e-3);
        // On a lane while the line stays, between lanes only in the 60 after each stay.
        const float along = std::fmod(coins[i].z - (z0 + 290), 120);
        // The line repeats after 120: a stay of 60, then a change of 60. With coins 30 apart, the
        // offsets 0, 30 and 60 are on a lane, and the coin at 90 may be between two.
        if (along <= 60) {
            EXPECT_TRUE(coins[i].x == -20 || coins[i].x == 0 || coins[i].x == 20) << coins[i].x;
            lanes.insert(coins[i].x);
        }
        if (i > 0) {
            EXPECT_LE(std::fabs(coins[i].x - coins[i - 1].x), 20.0f + 1e-3); // never more than a lane
        }
    }
    EXPECT_NEAR(coins.front().x, 0, 1e-3); // the line starts on the centre lane
}

TEST_F(FlypackTest, TheClimbEasesUpToTheFlightHeightAndLaneChangesTakeTheirLength) {
    StartRunOnTheGround();
    TakeOff();
    // The list starts with the height after the take-off step, so it holds one entry more than the
    // frames stepped below.
    std::vector<float> heights{Y()};
    // The margin of 0.001 absorbs rounding at the top, and the limit of 200 ends the loop if the
    // climb never gets there.
    while (Y() < 95 - 1e-3f && heights.size() < 200) {
        eng->Step();
        heights.push_back(Y());
    }
    // 1.5 s of climb: smooth, rising, and half-way at half the time.
    EXPECT_NEAR(static_cast<float>(heights.size() - 1) / 60.0f, 1.5f, 2.0f / 60);
    // Equal neighbours are allowed, since an eased curve is nearly flat at both ends and two
    // frames may round to the same height.
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_GE(heights[i], heights[i - 1]);
    // From a take-off at height 0 the middle entry should be near 47.5.
    EXPECT_NEAR(heights[heights.size() / 2], y0 + (95 - y0) * 0.5f, 2.0f);
    // One frame more takes the flight out of the climb and into the cruise.
    eng->Step();
    EXPECT_TRUE(character->characterCollider->enabled()); // coins are collected in the cruise

    // A lane in 60 of flight: one second at 60.
    flypack->HandleSwipe(SwipeDir::Right);
    EXPECT_EQ(character->trackIndexTarget, 2);
    StepSeconds(0.5f);
    // rolePosX counts from the left lane in steps of 20, so the centre is 20 and the right lane
    // 40. Half of the second gives 30.
    EXPECT_NEAR(character->rolePosX, 30, 2);
    // Together with the first half this makes 1.05 s, a few frames more than the change needs, so
    // the position has settled on the lane.
    StepSeconds(0.55f);
    EXPECT_NEAR(character->rolePosX, 40, 1e-3);
    flypack->HandleSwipe(SwipeDir::Up); // nothing else moves the flight
    EXPECT_FALSE(character->isJumping);
}

TEST_F(FlypackTest, TheLandingHandsBackToRunningAndGivesTheCoinsBack) {
    StartRunOnTheGround();
    TakeOff();
    const float distance = flypack->flypackDistance;
    // Taken right after the take-off. The count must have grown by the landing, otherwise
    // "returned equals lent" would also hold for a flight that lent no coins.
    const int lent = pool->coinsLent;
    // The camera climbs with the take-off and comes down with the landing.
    CharacterCamera* camera = CharacterCamera::Instance();
    ASSERT_NE(camera, nullptr);
    std::vector<CameraFollowMode> modes{camera->CurrentFollowMode};
    ASSERT_TRUE(StepUntil(
        [&] {
            // Only changes are added, so a mode that lasts many frames appears once. The mode is
            // noted before the state is tested, which keeps a change that falls on the final
            // frame.
            if (camera->CurrentFollowMode != modes.back()) modes.push_back(camera->CurrentFollowMode);
            return game->CharacterState() == running;
        },
        60 * 20));
    EXPECT_EQ(modes, (std::vector<CameraFollowMode>{CameraFollowMode::FlyUp, CameraFollowMode::Flying,
                                                    CameraFollowMode::FlyDown}));
    // Landed where the flight was to end: each phase ends on the frame after its time is up.
    EXPECT_GE(character->rolePosZ - z0, distance + 2 - 1e-2);
    // At 60 units per second a frame moves 1 unit. The overshoot of the phases adds up to between
    // two and three frames of travel.
    EXPECT_LT(character->rolePosZ - z0, distance + 3);
    EXPECT_FALSE(flypack->isActive);
    // One flight raises one stop event, although it passes through several phases.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_TRUE(airCoins->coins.empty());
    EXPECT_GT(pool->coinsLent, lent);
    EXPECT_EQ(pool->coinsReturned, pool->coinsLent);
    // The running state brings the character down from the flight height.
    eng->Step();
    ASSERT_TRUE(StepUntil([&] { return character->characterController->isGrounded(); }, 300));
    EXPECT_NEAR(Y(), 0, 0.5f);
    // The doubling ends with the flight, and the run is back at the level's own speed.
    EXPECT_FLOAT_EQ(game->currentSpeed, 30);
}

TEST_F(FlypackTest, AHeadStartFliesAtItsOwnSpeedHangsThreeDifferentPickupsAndShiftsTheRamp) {
    SetHeadstart(120, 6, 0.25f);
    flypack->HeadstartPickupPrefab = engine::Assets::LoadTemplate("templates/powerups/headstart_pickups");
    ASSERT_TRUE(flypack->HeadstartPickupPrefab);
    // The template has to be set before this call. The groups are made here, ahead of the run, and
    // the take-off places and shows them.
    flypack->CreateHeadstartPickups();
    game->speed.rampUpDuration = 200; // min and max stay 30: the shift shows in the ramp's origin only
    StartRunOnTheGround();
    // Read once the run has started and before the flight, so the difference at the end comes from
    // the head start.
    const float rampOrigin = game->internalStartTime;
    TakeOff(true);
    ASSERT_TRUE(game->IsInFlypackMode());
    EXPECT_EQ(starts, std::vector<bool>{true});
    // The speed comes from the upgrade entry; twice the level's speed would give 60.
    EXPECT_FLOAT_EQ(flypack->flypackSpeed, 120);
    EXPECT_FLOAT_EQ(flypack->headStartSpeed, 120);
    // A jetpack counts as a picked-up power-up, a head start does not.
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 0);

    // Over the landing piece: one group per lane, each showing one pickup, three different ones.
    const float landing = LandingZ();
    std::set<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* group = flypack->HeadstartPickups[static_cast<size_t>(i)].get();
        ASSERT_TRUE(group && group->activeSelf());
        const engine::Vector3 p = group->transform()->position();
        // The groups at index 0, 1 and 2 hang at x -20, 0 and 20, a little below the flight height
        // of 95 and 30 before the landing piece.
        EXPECT_EQ(p, engine::Vector3(20.0f * static_cast<float>(i) - 20, 90, landing - 30));
        int active = 0;
        for (const auto& pickup : flypack->pickupLists[static_cast<size_t>(i)])
            if (pickup->gameObject()->activeSelf()) {
                ++active;
                // Names go into a set, so a pickup shown on two lanes would leave fewer than three
                // entries.
                shown.insert(pickup->gameObject()->name());
            }
        EXPECT_EQ(active, 1);
    }
    EXPECT_EQ(shown.size(), 3u);

    ASSERT_TRUE(StepUntilState(running, 60 * 20));
    // The ramp's origin moves back by a share of the ramp's length: 200 * 0.25 puts it 50 earlier,
    // as if the run had already been going that much longer.
    EXPECT_NEAR(game->internalStartTime, rampOrigin - 200 * 0.25f, 1e-3);
}

TEST_F(FlypackTest, APlainJetpackHangsNoPickupsAtItsLanding) {
    // The groups are made here as for a head start, so the check below is about groups that exist
    // and stay hidden.
    flypack->HeadstartPickupPrefab = engine::Assets::LoadTemplate("templates/powerups/headstart_pickups");
    flypack->CreateHeadstartPickups();
    StartRunOnTheGround();
    TakeOff();
    ASSERT_GT(LandingZ(), 0);
    for (const auto& group : flypack->HeadstartPickups)
        EXPECT_FALSE(group->activeSelf());
}

// Faults: a flight without speed, or with no cruise left, still lands, and nothing becomes NaN.
TEST_F(FlypackTest, AFlightWithoutSpeedOrCruiseLandsAtOnce) {
    struct Case {
        const char* name;
        // Runs after the run has started, so the fault meets the take-off and not the start of the
        // run.
        std::function<void()> prepare;
        bool headStart;
        int frames; // after the take-off step, until the running state
    };
    const Case cases[] = {
        {"head start without an upgrade entry", [] { Upgrades::upgrades.erase(PropType::headstart); }, true, 0},
        {"head start of speed 0", [] { SetHeadstart(0, 5, 0); }, true, 0},
        {"jetpack at level speed 0", [this] { game->speed.min = game->speed.max = 0; }, false, 0},
        // The climb's 90 frames, one cruise frame that counts as finished, the landing.
        {"landing nearer than the climb", [this] { flypack->stopBeforeLandingChunkDistance = 100000; }, false, 92},
        {"no climb time",
         [this] {
             // Without the climb its 90 frames fall away from the 92 of the case above. The cruise
             // frame and the landing remain.
             flypack->flyAheadDuration = 0;
             flypack->stopBeforeLandingChunkDistance = 100000;
         },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases change these values, so each round sets them again. The headstart entry
        // needs no such reset: the second case writes its own, and the later ones fly the jetpack.
        game->speed.min = game->speed.max = 30;
        flypack->stopBeforeLandingChunkDistance = 50;
        flypack->flyAheadDuration = 1.5f;
        stops = 0;
        StartRunOnTheGround();
        c.prepare();
        TakeOff(c.headStart);
        int frames = 0;
        // The limit lies well above the longest expected count of 92, so a flight that never lands
        // fails the count instead of hanging the test.
        while (!game->IsInRunningMode() && frames < 200) {
            eng->Step();
            ++frames;
            // Checked on each frame, because a division by a speed or duration of zero would show
            // up in the position as infinity or NaN.
            ASSERT_TRUE(std::isfinite(Y()) && std::isfinite(Z()));
        }
        // A count of 0 means that the flight began and ended inside the take-off step. Even then
        // the stop event is raised once.
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(game->IsInRunningMode());
        EXPECT_FALSE(flypack->isActive);
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(character->characterController->detectCollisions);
        game->StartTopMenu();
        eng->Step();
    }
}

TEST_F(FlypackTest, AJetpackEndsASpringJumpOrABoundJumpThatRuns) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> active;
        // A pointer to the jump's own event, so the loop can subscribe for whichever jump the case
        // starts.
        engine::Event<>* stop;
    };
    const Case cases[] = {
        {"spring jump", [this] { game->PickupPogostick(false); }, [this] { return spring->isActive; }, &spring->OnStop},
        {"bound jump", [this] { game->PickupBound(70, 400, 400, Y()); }, [this] { return bound->isActive; },
         &bound->OnStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunOnTheGround();
        // Declared before the subscription that refers to it, and so destroyed after it.
        int otherStops = 0;
        auto sub = c.stop->Subscribe([&] { ++otherStops; });
        c.start();
        StepSeconds(0.5f);
        // Without this check a jump that never started would pass the test for having been ended.
        ASSERT_TRUE(c.active());
        TakeOff();
        EXPECT_TRUE(game->IsInFlypackMode());
        EXPECT_FALSE(c.active());
        EXPECT_EQ(otherStops, 1);
        ASSERT_TRUE(StepUntilState(running, 60 * 20));
        EXPECT_FALSE(c.active());
        // Still one after the landing: the flight hands over to running and does not take up the
        // old jump again.
        EXPECT_EQ(otherStops, 1);
        game->StartTopMenu();
        eng->Step();
    }
}

TEST_F(FlypackTest, TheMenuStageTakesTheAirCoinsBackAndEndsAFlightLeftBehind) {
    StartRunOnTheGround();
    TakeOff();
    // One second is less than the climb's 1.5 s, so the menu cuts the flight off while it is still
    // rising.
    StepSeconds(1);
    ASSERT_FALSE(airCoins->coins.empty());
    game->StartTopMenu();
    eng->Step();
    EXPECT_TRUE(airCoins->coins.empty());
    EXPECT_EQ(pool->coinsReturned, pool->coinsLent);
    EXPECT_FALSE(flypack->isActive);
    // A flight that is cut off reports its stop like one that lands, so listeners need no separate
    // case for the menu.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(character->characterController->detectCollisions);
}

TEST_F(FlypackTest, AClimbOutOfAnUndergroundSectionBreaksItsCeilingOnce) {
    auto* effectGo = engine::GameObject::Create("Bricks");
    auto* bricks = effectGo->AddComponent<engine::ParticleSystem>();
    // Neither the system nor its object is on at the start, so an active object later on can only
    // have been switched on during the flight.
    bricks->main.playOnAwake = false;
    effectGo->SetActive(false);
    flypack->ceilingBrickExpolsion = bricks;
    for (bool underground : {false, true}) {
        SCOPED_TRACE(underground ? "underground" : "in the open");
        StartRunOnTheGround();
        // Set after the run has started and before the take-off, which is where the flight finds
        // it.
        character->isInsideRailvane = underground;
        effectGo->SetActive(false);
        TakeOff();
        bool broke = false;
        float brokeAt = -1;
        // 100 frames are enough for the climb's 90.
        for (int i = 0; i < 100; ++i) {
            if (!broke && effectGo->activeSelf()) {
                broke = true;
                // The effect is looked at before the next step, so this is the height reached in
                // the frame that switched it on.
                brokeAt = Y();
            }
            eng->Step();
        }
        EXPECT_EQ(broke, underground);
        EXPECT_FALSE(character->isInsideRailvane);
        if (underground) {
            // The climb to 95 in 90 frames rises by about 1 unit a frame on average, so a window
            // of 2 holds the first frames above 10.
            EXPECT_GT(brokeAt, 10);
            EXPECT_LT(brokeAt, 12);
        }
        game->StartTopMenu();
        eng->Step();
    }
}

} // namespace
