/*
 * Drives a run from the ground onto a wall, along it and off again, checking position, state and
 * event order at each stage. ToTheWall starts the run, lays a wall ahead, steps until the runner
 * is inside its volume and swipes left; most tests carry on from there. The handlers connected in
 * SetUp write into one shared list, so the sequence of start, leap, on wall and leave can be
 * compared as a whole. The last test lays track layouts instead and covers walls on both sides.
 */
#include "MovementScene.h"

#include "engine/render/MeshRenderer.h"
#include "world/Wall.h"

#include <functional>

using namespace movetest;

namespace {

class WallWalkingTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        character->initialTrackIndex = 0; // runs start beside the left wall
        // At the level speed of 30 a leap of 0.3 seconds covers 9 units, a figure the short-wall
        // test relies on.
        wallWalking->aheadDuration = 0.3f;
        subs += wallWalking->OnStartWall.Subscribe([this](SwipeDir) { events.push_back("start"); });
        subs += wallWalking->OnJumpAheadStart.Subscribe([this](SwipeDir) { events.push_back("leap"); });
        subs += wallWalking->OnJumpAheadEnd.Subscribe([this](SwipeDir) { events.push_back("on wall"); });
        subs += wallWalking->OnLeaveWall.Subscribe([this](SwipeDir) { events.push_back("leave"); });
    }
    // A wall beside lane 0 from z over length, its volume reaching over the lane; 20 high.
    Wall* MakeWall(float z, float length) {
        // The previous wall goes at once, so its volume can't hold the runner of the next run when
        // a test loops over several cases.
        if (wall) engine::DestroyImmediate(wall->gameObject());
        auto* go = engine::GameObject::Create("Wall", track->transform());
        go->transform()->SetPosition({0, 0, z});
        auto* trackObject = go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {16, 24, length};
        // The near face lies at the object's own z and the far face at z + length, which is why
        // endZ can be compared with wallZ + length. Across the track the volume spans x -30 to
        // -14, around the lane centre at -20.
        box->center = {-22, 12, length / 2};
        wall = go->AddComponent<Wall>();
        wall->trackIndex = 0;
        wall->swipeDir = SwipeDir::Left;
        wall->bCollider = box;
        wall->height = 20;
        // Activation comes after the lane, swipe direction, collider and height are set, so the
        // wall is complete when it is switched on.
        trackObject->Activate();
        return wall;
    }
    // A new run beside a wall from a little ahead over length, until the runner is swipeAt into it; then the swipe.
    void ToTheWall(float length = 400, float swipeAt = 10) {
        // Returns void because the ASSERT macros leave the function they stand in with a plain
        // return.
        StartRunOnTheGround();
        // Cleared after the run has started, so the list holds just what this wall causes.
        events.clear();
        wallZ = character->rolePosZ + 20;
        MakeWall(wallZ, length);
        ASSERT_TRUE(StepUntil([&] { return character->rolePosZ >= wallZ + swipeAt; }, 600));
        ASSERT_EQ(character->CanWallWithSwipeDir(SwipeDir::Left), wall);
        // Read before the swipe, since the leap lifts the runner and the tests compare heights
        // with the ground level.
        startY = Y();
        running->HandleSwipe(SwipeDir::Left);
        ASSERT_EQ(game->CharacterState(), wallWalking);
        EXPECT_EQ(wallWalking->endZ, wallZ + length);
    }
    engine::Subscriptions subs;
    std::vector<std::string> events;
    Wall* wall = nullptr;
    float startY = 0;
    float wallZ = 0;
};

TEST_F(WallWalkingTest, TheLeapShiftsTheRunnerOntoTheWallLineAtTheWallsHeight) {
    ToTheWall();
    eng->Step();
    EXPECT_TRUE(wallWalking->IsActive());
    EXPECT_FALSE(character->characterController->detectCollisions);
    // Together with the step above this runs just past the 0.3 seconds of the leap, so the runner
    // has arrived on the wall.
    StepSeconds(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "leap", "on wall"}));
    // 7.2 from the lane centre: 0.36 of a lane.
    EXPECT_NEAR(character->trackIndexPosition, -0.36f, 1e-5);
    EXPECT_NEAR(character->rolePosX, -7.2f, 1e-4);
    // rolePosX is the offset from the lane centre, while the transform holds the world x: lane 0
    // is centred on -20, and -20 - 7.2 = -27.2.
    EXPECT_NEAR(character->transform()->position().x, -27.2f, 1e-3);
    EXPECT_NEAR(Y(), startY + 20, 1e-3);
    const float z = character->rolePosZ;
    StepSeconds(1);
    EXPECT_NEAR(character->rolePosZ - z, 30, 0.01f); // the level speed
    EXPECT_NEAR(Y(), startY + 20, 1e-3);
}

TEST_F(WallWalkingTest, AtTheWallsEndTheRunnerComesBackToItsLane) {
    ToTheWall(100);
    ASSERT_TRUE(StepUntilState(running, 60 * 10));
    EXPECT_GE(character->rolePosZ, wallZ + 100);
    EXPECT_EQ(events.back(), "leave");
    EXPECT_FALSE(wallWalking->IsActive());
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_EQ(wallWalking->endZ, -1);
    EXPECT_EQ(character->walls[0].get(), nullptr); // forgotten
    // The way back takes 2 * 0.3 seconds per full lane. The runner is 0.36 of a lane out, so it
    // needs 0.216 seconds; 0.05 is margin.
    StepSeconds(2 * 0.3f * 0.36f + 0.05f);
    EXPECT_NEAR(character->trackIndexPosition, 0, 1e-4);
    EXPECT_NEAR(character->rolePosX, 0, 1e-3);
}

TEST_F(WallWalkingTest, EndingInsideTheLeapWaitsForTheLeapToComplete) {
    ToTheWall(20, 15); // the wall ends 5 ahead, inside the 9 of the leap
    // The loop ends when the state changes, and the cap on events stops it if they keep repeating.
    // While the state is still wall walking, "leave" must not have been sent.
    while (game->CharacterState() == wallWalking && events.size() < 10) {
        EXPECT_TRUE(events.empty() || events.back() != "leave");
        eng->Step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start", "leap", "on wall", "leave"}));
    // The leap started 15 into the wall and covers 9, so the runner gets to about 24, beyond the
    // wall's end at 20. The 0.5 allows for frame steps.
    EXPECT_GE(character->rolePosZ, wallZ + 15 + 0.3f * 30 - 0.5f);
}

TEST_F(WallWalkingTest, SwipesOnTheWall) {
    struct Case {
        SwipeDir swipe;
        bool leaves;
        std::function<void()> check;
    };
    const Case cases[] = {
        {SwipeDir::Up, true, [this] { EXPECT_TRUE(character->isJumping); }},
        {SwipeDir::Down, true, [this] { EXPECT_TRUE(character->isRolling); }},
        {SwipeDir::Right, true,
         [this] {
             EXPECT_TRUE(character->isJumping);
             EXPECT_EQ(character->trackIndexTarget, 1); // away from the wall
         }},
        {SwipeDir::Left, false, [this] { EXPECT_EQ(character->trackIndexTarget, 0); }}, // into the wall: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.swipe));
        ToTheWall();
        // Longer than the leap of 0.3 seconds, so the swipe meets a runner already on the wall.
        StepSeconds(0.4f);
        wallWalking->HandleSwipe(c.swipe);
        EXPECT_EQ(game->CharacterState() == wallWalking, !c.leaves);
        EXPECT_EQ(wallWalking->IsActive(), !c.leaves);
        c.check();
        if (c.leaves) {
            EXPECT_EQ(events.back(), "leave");
            EXPECT_TRUE(character->characterController->detectCollisions);
        }
        // Ends this run before the next case starts its own, including the case where the runner
        // is still on the wall.
        game->StartTopMenu();
        eng->Step();
    }
}

TEST_F(WallWalkingTest, AnUpSwipeGoesBackToTheLaneCentreInHalfASecond) {
    ToTheWall();
    StepSeconds(0.4f);
    wallWalking->HandleSwipe(SwipeDir::Up);
    // Half a second per full lane makes 0.18 seconds for 0.36 of a lane, plus a margin.
    StepSeconds(0.5f * 0.36f + 0.05f);
    EXPECT_NEAR(character->rolePosX, 0, 1e-3);
    EXPECT_NEAR(character->trackIndexPosition, 0, 1e-4);
}

TEST_F(WallWalkingTest, TheTracksWallLayoutsStartWallWalkingFromTheirLane) {
    // The layouts as the city pieces hold them: a piece at x 0, the wall on its lane. The runner either runs into
    // the wall or is already beside it when the piece's objects are switched on (the volume appears around it).
    struct Case {
        const char* layout;
        int lane;
        SwipeDir towards;
        float wallZ;      // of the wall in the layout
        float runnerInto; // the runner's distance into the wall when the layout appears (negative: still before it)
    };
    const Case cases[] = {
        {"templates/layouts/wall_320", 0, SwipeDir::Left, 40, -30},
        {"templates/layouts/wall_right_400", 2, SwipeDir::Right, 60, -30},
        {"templates/layouts/wall_320", 0, SwipeDir::Left, 40, 50},
        {"templates/layouts/wall_right_400", 2, SwipeDir::Right, 60, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.runnerInto < 0 ? " ahead" : " around the runner"));
        character->initialTrackIndex = c.lane;
        StartRunOnTheGround();
        ASSERT_EQ(character->trackIndex, c.lane);
        events.clear();
        // Places the piece so that the wall starts runnerInto behind the runner. With a wall at 40
        // and -30, the piece lies 10 behind the runner and the wall begins 30 ahead; with 50, the
        // piece lies 90 behind and the wall began 50 ago.
        const float pieceZ = character->rolePosZ - c.runnerInto - c.wallZ;
        engine::GameObject* layout = LayLayout(c.layout, pieceZ);
        ASSERT_NE(layout, nullptr);
        Wall* found = layout->GetComponentInChildren<Wall>();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->trackIndex, c.lane);
        EXPECT_EQ(found->swipeDir, c.towards);
        ASSERT_TRUE(StepUntil([&] { return character->CanWallWithSwipeDir(c.towards) == found; }, 120))
            << "the wall's volume never held the runner in its lane";
        // The wall stands beyond the wall line, beside the lane.
        const engine::Bounds look = found->transform()->Find("Look")->GetComponent<engine::MeshRenderer>()->bounds();
        // Lanes 0, 1 and 2 are centred on x -20, 0 and 20.
        const float laneX = -20.0f + 20.0f * static_cast<float>(c.lane);
        const float side = c.towards == SwipeDir::Left ? -1.0f : 1.0f;
        // Distance from the lane centre out to the nearest face of the visible wall, positive on
        // either side. A left wall whose largest x is -28 gives -1 * (-28 + 20) = 8.
        const float innerFace = side * ((side < 0 ? look.max().x : look.min().x) - laneX);
        // The runner's line is 7.2 out, so the face must lie beyond it, but less than 12 out to
        // leave no wide gap.
        EXPECT_GT(innerFace, 7.2f);
        EXPECT_LT(innerFace, 12.0f);

        running->HandleSwipe(c.towards);
        ASSERT_EQ(game->CharacterState(), wallWalking);
        StepSeconds(0.4f);
        EXPECT_EQ(events, (std::vector<std::string>{"start", "leap", "on wall"}));
        EXPECT_NEAR(character->transform()->position().x, laneX + side * 7.2f, 1e-3); // on the wall line
        // The walls in these layouts are 200 long: one that starts at 40 ends at 240 in the piece.
        EXPECT_NEAR(wallWalking->endZ, pieceZ + c.wallZ + 200, 0.01f);
        game->StartTopMenu();
        eng->Step();
        engine::DestroyImmediate(layout);
    }
}

} // namespace
