#include "MovementScene.h"

using namespace movetest;

namespace {

class SpeedUpTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        speedUp->maxSpeed = 90;
        speedUp->speedupAheadDuration = 1;
        speedUp->totalDuration = 3;
        speedUp->speedCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
        subs += speedUp->OnStart.Subscribe([this] { events.push_back("start"); });
        subs += speedUp->OnStop.Subscribe([this] { events.push_back("stop"); });
    }
    // A speed-up zone on every lane from ahead of the character over length.
    engine::GameObject* Zone(float ahead, float length) {
        auto* go = engine::GameObject::Create("SpeedUp");
        go->SetTag("Speedup");
        go->transform()->SetPosition({0, 0, Z() + ahead});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {60, 10, length};
        box->center = {0, 5, length / 2};
        return go;
    }
    // Distance covered in the next frame.
    float Frame() {
        const float z = character->rolePosZ;
        eng->Step();
        return character->rolePosZ - z;
    }
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

TEST_F(SpeedUpTest, TheDashHoldsItsFullSpeedInsideALongZoneAndEndsAtOnceWhenItIsOver) {
    StartRunOnTheGround();
    events.clear(); // the menu stage before the run ends any dash
    Zone(10, 600);  // 600 at 120: five seconds, longer than the whole dash
    ASSERT_TRUE(StepUntilState(speedUp, 60));
    EXPECT_TRUE(speedUp->isActive);
    const float zoneEnd = Z() + 600;
    int frames = 0;
    while (game->CharacterState() == speedUp && frames < 600) {
        const float moved = Frame();
        ++frames;
        if (game->CharacterState() != speedUp) break; // the frame that ends the dash moves no further
        EXPECT_NEAR(moved, 120.0f / 60, 1e-3);
        EXPECT_FLOAT_EQ(speedUp->extraSpeed, 90);
        EXPECT_NEAR(Y(), 0, 1e-3); // kept on the track surface
    }
    // Out of the zone with its time long over: no easing, back to running at once.
    EXPECT_GT(frames, 3 * 60);
    EXPECT_NEAR(character->rolePosZ, zoneEnd, 10); // when the body has left the zone
    EXPECT_TRUE(game->IsInRunningMode());
    EXPECT_FALSE(speedUp->isActive);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(SpeedUpTest, AfterAShortZoneTheExtraSpeedEasesOffAlongTheCurve) {
    StartRunOnTheGround();
    events.clear(); // the menu stage before the run ends any dash
    Zone(10, 20);
    ASSERT_TRUE(StepUntilState(speedUp, 60));
    const int64_t started = frame();
    StepSeconds(1.5f);
    // Half-way through the dash the curve gives half the extra speed.
    EXPECT_NEAR(speedUp->extraSpeed, 45, 2);
    EXPECT_NEAR(Frame(), (30 + speedUp->extraSpeed) / 60, 0.05f);
    ASSERT_TRUE(StepUntilState(running, 2 * 60));
    EXPECT_NEAR(static_cast<float>(frame() - started) / 60, 3, 2.0f / 60); // the dash's whole length
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
}

// An attachment of the kind that the high modes pause, counting its steps.
struct Rider : ICharacterAttachment {
    int steps = 0;
    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
    void Pause() override { SetPaused(true); }
    void Reset() override { SetPaused(false); }
    void Resume() override { SetPaused(false); }
};

TEST_F(SpeedUpTest, OnlyLaneChangesAndTheTimedPowerupsRunOn) {
    StartRunOnTheGround();
    events.clear(); // the menu stage before the run ends any dash
    Rider rider;
    game->attachment->Add(&rider);
    const auto shoes = GameStats::Instance().RegisterPowerup(PropType::supershoes); // frozen only in the high modes
    const float timeLeft = shoes->timeLeft;
    Zone(10, 200);
    ASSERT_TRUE(StepUntilState(speedUp, 60));
    speedUp->HandleSwipe(SwipeDir::Up);
    speedUp->HandleSwipe(SwipeDir::Down);
    EXPECT_FALSE(character->isJumping);
    EXPECT_FALSE(character->isRolling);
    speedUp->HandleSwipe(SwipeDir::Right);
    EXPECT_EQ(character->trackIndexTarget, 2);
    const int steps = rider.steps;
    StepSeconds(0.5f);
    EXPECT_FALSE(rider.Paused());
    EXPECT_EQ(rider.steps, steps + 30);
    EXPECT_LT(shoes->timeLeft, timeLeft - 0.5f);
    game->attachment->StopWithNoEnding();
    game->attachment->Reset();
}

TEST_F(SpeedUpTest, AnotherZoneStartsTheDashAgain) {
    StartRunOnTheGround();
    events.clear(); // the menu stage before the run ends any dash
    Zone(10, 20);
    ASSERT_TRUE(StepUntilState(speedUp, 60));
    StepSeconds(1.5f);
    Zone(5, 20);
    ASSERT_TRUE(StepUntil([&] { return speedUp->extraSpeed == 90; }, 60));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start"}));
    EXPECT_TRUE(game->CharacterState() == speedUp);
}

} // namespace

namespace {

// The dash keeps the runner at track height through whatever stands there; ending inside a footbridge's deck, the
// runner goes on on its top instead of being pressed down through the ground.
TEST_F(SpeedUpTest, ADashEndingInsideSomethingSolidLeavesTheRunnerOnItsTop) {
    StartRunOnTheGround();
    const float z0 = Z();
    auto* deck = engine::GameObject::Create("Deck");
    deck->transform()->SetPosition({0, 0, z0 + 120});
    auto* box = deck->AddComponent<engine::BoxCollider>();
    box->size = {64, 25, 800};
    box->center = {0, 12.5f, 400};
    Zone(10, 30);
    ASSERT_TRUE(StepUntilState(speedUp, 60));
    ASSERT_TRUE(StepUntil([&] { return game->CharacterState() != speedUp; }, 600));
    ASSERT_GT(Z(), z0 + 130) << "the dash ends inside the deck";
    StepSeconds(0.5f);
    EXPECT_NEAR(Y(), 25, 1);
    EXPECT_TRUE(game->IsInRunningMode());
}

} // namespace
