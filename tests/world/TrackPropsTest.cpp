// The props the cities' pieces carry, run through: the footbridge's stairs, kickable boxes, level crossings, the
// lurking crocodile and the bound jump's arc of coins.

#include "MovementScene.h"

#include "engine/anim/AnimationSystem.h"
#include "run/KickedInFly.h"

#include <algorithm>

using namespace movetest;

namespace {

// Plays the props in a running game: each test starts the run, places a prop ahead of the runner
// and steps until the runner has reached or passed it. Distances are taken from Z() after the
// start, so they hold wherever the run begins.
class TrackPropsTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
    }
    // Puts a prop straight onto the track. Nothing lays it as part of a piece, so its TrackObjects
    // are activated here; without that, components waiting for the activation would stay idle. The
    // result may be null, which the callers assert against.
    engine::GameObject* Place(const char* path, engine::Vector3 at) {
        engine::GameObject* go = engine::Instantiate(engine::Assets::LoadTemplate(path), at,
                                                     engine::Quaternion::identity(), track->transform());
        if (go)
            for (TrackObject* o : go->GetComponentsInChildren<TrackObject>())
                o->Activate();
        return go;
    }
};

TEST_F(TrackPropsTest, TheFootbridgeTakesTheRunnerUpItsStepsAndDownAgain) {
    StartRunOnTheGround();
    const float z0 = Z() + 100;
    ASSERT_NE(LayLayout("templates/layouts/stairs_400", z0), nullptr);
    float top = 0;
    bool onStairs = false, cameraClimbed = false, cameraDescended = false;
    // The stair flag and the camera modes hold only for a while, so they are latched at every step
    // and not read at the end. Death also ends the wait, which is why isDead is checked separately
    // afterwards.
    ASSERT_TRUE(StepUntil(
        [&] {
            top = std::max(top, Y());
            onStairs = onStairs || running->inStair;
            cameraClimbed = cameraClimbed || camera->CurrentFollowMode == CameraFollowMode::StairUp;
            cameraDescended = cameraDescended || camera->CurrentFollowMode == CameraFollowMode::StairDown;
            return game->isDead || Z() > z0 + 400;
        },
        60 * 30));
    EXPECT_FALSE(game->isDead);
    EXPECT_NEAR(top, 25, 2.5f) << "along the deck";
    EXPECT_TRUE(onStairs);
    EXPECT_TRUE(cameraClimbed);
    EXPECT_TRUE(cameraDescended);
    EXPECT_LT(Y(), 1.5f) << "back on the ground";
    EXPECT_FALSE(running->inStair);
}

TEST_F(TrackPropsTest, AKickedBoxFliesOffAndTheRunGoesOn) {
    StartRunOnTheGround();
    const float z = Z() + 60;
    engine::GameObject* box = Place("templates/obstacles/kickbox", {0, 0, z});
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Z() > z + 20 || game->isDead; }, 600));
    // Waits out the flight before looking at the height, so the box must still be up when its
    // flight time has passed.
    StepSeconds(KickedInFly::FlightTime);
    EXPECT_FALSE(game->isDead);
    EXPECT_FALSE(character->IsStumbling());
    EXPECT_GT(box->transform()->position().y, 50) << "kicked into the air";
}

TEST_F(TrackPropsTest, ACrossingLiftsItsArmBeforeTheRunnerReachesIt) {
    // Pose evaluation is a global switch and the arm's rotation is read from the evaluated pose,
    // so it is turned on before the run and off again at the end.
    engine::AnimationSystem::SetPoseEvaluation(true);
    StartRunOnTheGround();
    const float z = Z() + 200;
    engine::GameObject* crossing = Place("templates/obstacles/crossing", {-38, 0, z});
    ASSERT_NE(crossing, nullptr);
    engine::Transform* arm = crossing->transform()->Find("Arm");
    ASSERT_NE(arm, nullptr);
    // Euler angles may come back as 0 to 360. The remainder folds them around zero, so an arm
    // resting at 359.5 reads as -0.5 and passes as down.
    auto lift = [&] { return std::remainder(arm->localRotation().eulerAngles().z, 360.0f); };
    ASSERT_TRUE(StepUntil([&] { return Z() > z - 60; }, 600));
    EXPECT_NEAR(lift(), 0, 1) << "down until the runner comes near";
    // The whole lift has to happen within the last 60 units: level at z - 60, above 60 degrees at
    // z.
    ASSERT_TRUE(StepUntil([&] { return Z() >= z; }, 600));
    EXPECT_GT(lift(), 60);
    engine::AnimationSystem::SetPoseEvaluation(false);
}

TEST_F(TrackPropsTest, TheBoundJumpsArcOfCoinsLiesOnItsLeap) {
    StartRunOnTheGround();
    // The coin count belongs to a shared instance, so only the difference over this run counts.
    // Requiring 11 of the 13 leaves room for two missed coins.
    const int before = GameStats::Instance().coins();
    const float z0 = Z() + 100;
    ASSERT_NE(LayLayout("templates/layouts/bound_400", z0), nullptr);
    bool leapt = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The jump is over by the time the wait ends, so the mode is latched while it lasts.
            leapt = leapt || game->IsInBoundJumpMode();
            return game->isDead || Z() > z0 + 460;
        },
        60 * 30));
    EXPECT_TRUE(leapt);
    // The arc's 13 coins, nearly all taken in the air (the lane's coin line lies elsewhere).
    EXPECT_GE(GameStats::Instance().coins() - before, 11);
}

TEST_F(TrackPropsTest, ALurkingCrocodileRisesAndReachesItsMarkWithTheRunner) {
    engine::AnimationSystem::SetPoseEvaluation(true);
    StartRunOnTheGround();
    const float z = Z() + 250;
    // Beside the runner's lane, so that it only shows its move.
    engine::GameObject* croc = Place("templates/obstacles/crocodile_lurking", {20, 0, z});
    ASSERT_NE(croc, nullptr);
    engine::Transform* body = croc->transform()->Find("Body");
    engine::Transform* look = croc->transform()->Find("Body/Look");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(look, nullptr);
    // The body's local z is its remaining distance to the mark, which is the prop's own origin. It
    // is read before the first step after placing, and the check below it makes sure there is a
    // real way to go.
    const float start = body->localPosition().z;
    ASSERT_GT(start, 20);
    ASSERT_TRUE(StepUntil([&] { return Z() > z - 120; }, 600));
    EXPECT_NEAR(body->localPosition().z, start, 1e-3f) << "it waits until the runner comes near";
    EXPECT_LT(look->localPosition().y, -1) << "lying low";
    // Five units before the runner arrives, at most a fifth of the way may remain: a start of 50
    // would have to be below 10.
    ASSERT_TRUE(StepUntil([&] { return Z() >= z - 5; }, 600));
    EXPECT_LT(body->localPosition().z, 0.2f * start) << "nearly on its mark as the runner arrives";
    EXPECT_NEAR(look->localPosition().y, 0, 0.1f) << "risen";
    EXPECT_FALSE(game->isDead);
    engine::AnimationSystem::SetPoseEvaluation(false);
}

} // namespace
