#include "MovementScene.h"

#include <cmath>
#include <limits>

using namespace movetest;

namespace {

class BoundJumpTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        subs += bound->OnStart.Subscribe([this] { events.push_back("start"); });
        subs += bound->OnStop.Subscribe([this] { events.push_back("stop"); });
    }
    // Leaps from where the character is, with the pickup at height startY, and makes the first step.
    void Leap(float height, float distance, float total, float startY) {
        z0 = Z();
        game->PickupBound(height, distance, total, startY);
        eng->Step();
    }
    // The character's heights by run distance from the leap's start until the leap ends.
    std::vector<std::pair<float, float>> Follow() {
        std::vector<std::pair<float, float>> path{{character->rolePosZ - z0, Y()}};
        while (game->IsInBoundJumpMode() && path.size() < 60 * 60) {
            eng->Step();
            if (game->IsInBoundJumpMode()) path.push_back({character->rolePosZ - z0, Y()});
        }
        return path;
    }
    static float At(const std::vector<std::pair<float, float>>& path, float d) {
        float best = std::numeric_limits<float>::max(), y = 0;
        for (auto [z, h] : path)
            if (std::fabs(z - d) < best) {
                best = std::fabs(z - d);
                y = h;
            }
        return y;
    }
    engine::Subscriptions subs;
    std::vector<std::string> events;
    float z0 = 0;
};

TEST_F(BoundJumpTest, ThePickupsArcPeaksAtItsHeightAndComesBackAboveTheStart) {
    StartRunOnTheGround();
    Leap(70, 400, 400, 0);
    ASSERT_TRUE(game->IsInBoundJumpMode());
    EXPECT_TRUE(bound->isActive);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);
    EXPECT_EQ(GameStats::Instance().powerJumperPickups(), 1);
    const auto path = Follow();
    EXPECT_NEAR(At(path, 200), 71, 0.05f);
    EXPECT_NEAR(At(path, 400), 1, 0.5f);
    // Then it falls on in the running state, at the speed of a fall from 1 above the start.
    EXPECT_TRUE(game->IsInRunningMode());
    EXPECT_FALSE(bound->isActive);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
    EXPECT_TRUE(character->isFalling);
    EXPECT_NEAR(character->verticalSpeed, std::min(character->verticalFallSpeedLimit, -std::sqrt(2.0f * 200)) - 1,
                1e-3);
}

TEST_F(BoundJumpTest, ALongerLeapSinksBelowTheStartAndFallsAtTheLimit) {
    StartRunOnTheGround();
    Leap(70, 400, 500, 0);
    const auto path = Follow();
    EXPECT_LT(At(path, 480), 0); // below the start height near its end
    EXPECT_FLOAT_EQ(character->verticalSpeed, character->verticalFallSpeedLimit - 1);
}

TEST_F(BoundJumpTest, AHighCharacterJoinsTheArcPartWayUp) {
    StartRunOnTheGround();
    character->transform()->SetPosition(character->transform()->position() + engine::Vector3{0, 30, 0});
    const float y = Y();
    Leap(70, 400, 400, 0);
    // Joined at the arc's own height (plus its offset), not dropped to the pickup's height.
    EXPECT_NEAR(bound->startPosition.z, z0 - ObliqueMotion::CalcTB(y / 70) * 400, 1e-3);
    EXPECT_NEAR(Y(), y + 1, 0.5f);
}

// Fault: the join height is clamped, so no start above the peak or arc without height gives NaN.
TEST_F(BoundJumpTest, TheJoinHeightIsClampedSoNothingBecomesNaN) {
    struct Case {
        const char* name;
        float lift, height, distance;
        float joinedAt; // progress along the arc where the leap starts
    };
    const Case cases[] = {
        {"above the peak", 100, 70, 400, 0.5f},
        {"below the start", -0.5f, 70, 400, 0},
        {"no height", 10, 0, 400, 0},
        {"no length", 0, 70, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunOnTheGround();
        character->transform()->SetPosition(character->transform()->position() + engine::Vector3{0, c.lift, 0});
        Leap(c.height, c.distance, 400, 0);
        EXPECT_TRUE(std::isfinite(bound->startPosition.z));
        EXPECT_NEAR(bound->startPosition.z, z0 - c.joinedAt * c.distance, 1e-3);
        for (auto [z, y] : Follow())
            ASSERT_TRUE(std::isfinite(y) && std::isfinite(z));
        EXPECT_TRUE(game->IsInRunningMode());
        EXPECT_TRUE(std::isfinite(character->verticalSpeed));
        game->StartTopMenu();
        eng->Step();
    }
}

TEST_F(BoundJumpTest, OnlyLaneSwipesAreTaken) {
    StartRunOnTheGround();
    Leap(70, 400, 400, 0);
    bound->HandleSwipe(SwipeDir::Down);
    bound->HandleSwipe(SwipeDir::Up);
    EXPECT_TRUE(game->IsInBoundJumpMode());
    EXPECT_FALSE(character->isRolling);
    bound->HandleSwipe(SwipeDir::Left);
    EXPECT_EQ(character->trackIndexTarget, 0);
    StepSeconds(2.05f); // 60 of track at 30
    EXPECT_NEAR(character->rolePosX, 0, 1e-3);
}

} // namespace
