// What the running state makes of an obstacle the runner already touches when a movement power-up hands back.

#include "MovementScene.h"

#include "engine/physics/BoxCollider.h"

using namespace movetest;

namespace {

class PowerupLandingTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
    }
    // A train of the track's size in the runner's lane, its front at frontZ.
    engine::GameObject* TrainAt(float frontZ) {
        auto* go = engine::GameObject::Create("Train");
        go->SetTag("HitTrain");
        go->SetLayer(3);
        go->transform()->SetPosition({character->GetTrackX(), 12, frontZ + 90});
        go->AddComponent<engine::BoxCollider>()->size = {16, 24, 180};
        return go;
    }
};

// Fault: a spring jump that came down into a train's front ignored the hit (the jump is not hurt), and the
// running state after it got no new contact and took the runner, level with the lane's middle and not changing
// lanes, for one beside the train: it stayed pressed against the front for good and the run never ended.
TEST_F(PowerupLandingTest, ASpringJumpComingDownIntoATrainEndsTheRun) {
    StartRunOnTheGround();
    const float z0 = Z();
    std::vector<Character::CriticalHitType> hits;
    engine::Subscriptions subs;
    subs += character->OnCriticalHit.Subscribe([&](Character::CriticalHitType t) { hits.push_back(t); });
    game->PickupPogostick(false);
    eng->Step();
    ASSERT_TRUE(game->IsInSpringJumpMode());
    // The arc ends 800 ahead; the body is already in the front for its last frames.
    TrainAt(z0 + 800 - 2);
    ASSERT_TRUE(StepUntilState(running, 60 * 30));
    EXPECT_TRUE(StepUntil([&] { return game->isDead; }, 60)) << "runner at z " << Z() << ", y " << Y();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back(), Character::CriticalHitType::Train);
}

} // namespace
