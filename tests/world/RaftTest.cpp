// The raft: its model mounts on the runner, it is ridden until stopped, then the runner hops off; its pickup
// starts it once.

#include "world/Raft.h"

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "run/CharacterModels.h"
#include "world/RaftPickup.h"

namespace worldtest {
namespace {

class RaftTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        raftBone = engine::GameObject::Create("BoneRaft", model->transform())->transform();
        model->raftRoot = raftBone;
        boardBone = engine::GameObject::Create("BoneHelmet", model->transform());
        model->helmetRoot = boardBone->transform();
        subs += raft().OnSwitchToRoft.Subscribe([this](engine::GameObject* r) { mounted = r; });
        subs += raft()._OnEndRaft.Subscribe([this] { ++ends; });
    }
    void TearDown() override {
        subs.Clear();
        Raft::ResetInstance();
        WorldTest::TearDown();
    }
    static Raft& raft() { return Raft::Instance(); }

    engine::Transform* raftBone = nullptr;
    engine::GameObject* boardBone = nullptr;
    engine::GameObject* mounted = nullptr;
    int ends = 0;
    engine::Subscriptions subs;
};

TEST_F(RaftTest, TheModelMountsAndTheRunnerHopsOffWhenStopped) {
    game->attachment->Add(&raft());
    game->attachment->Update();
    ASSERT_TRUE(raft().IsActive());
    EXPECT_EQ(reportsOf(TaskTarget::Raft), 1);
    // No model was assigned: it is made from its template and mounted at the raft bone's origin.
    ASSERT_TRUE(raft().raft);
    EXPECT_EQ(mounted, raft().raft.get());
    EXPECT_EQ(raft().raft->transform()->parent(), raftBone);
    EXPECT_EQ(raft().raft->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_TRUE(raft().raft->activeInHierarchy());
    EXPECT_TRUE(raft().raft->GetComponent<RaftModelBuilder>());
    EXPECT_TRUE(boardBone->activeSelf());

    // Paused by a high mode: the bone object is hidden, and shown again on resume.
    game->attachment->PauseInFlypackMode();
    EXPECT_FALSE(boardBone->activeSelf());
    game->attachment->Resume();
    EXPECT_TRUE(boardBone->activeSelf());

    runSeconds(1);
    EXPECT_TRUE(raft().IsActive());
    EXPECT_EQ(ends, 0);

    character->isJumping = false;
    character->isFalling = true;
    character->verticalSpeed = -5;
    raft().SetStop(StopFlag::STOP);
    game->attachment->Update();
    EXPECT_FALSE(raft().IsActive());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(game->attachment->IsActive(&raft()));
    EXPECT_TRUE(character->isJumping);
    EXPECT_FALSE(character->isFalling);
    EXPECT_FLOAT_EQ(character->verticalSpeed, character->CalculateJumpVerticalSpeed(10));
    // Off the bone and out of sight.
    ASSERT_TRUE(raft().raft);
    EXPECT_NE(raft().raft->transform()->parent(), raftBone);
    EXPECT_FALSE(raft().raft->activeSelf());

    // A second ride mounts the same model again.
    engine::GameObject* first = raft().raft.get();
    game->attachment->Add(&raft());
    game->attachment->Update();
    EXPECT_EQ(raft().raft.get(), first);
    EXPECT_EQ(first->transform()->parent(), raftBone);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(RaftTest, ThePickupStartsTheRaftOnce) {
    auto* go = engine::GameObject::Create("RaftPickup");
    go->AddComponent<TrackObject>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    auto* pickup = go->AddComponent<RaftPickup>();
    pickup->pickupCollider = box;
    pickup->OnActivate();
    ASSERT_TRUE(pickup->CanPickup());

    for (int touch = 0; touch < 2; ++touch) {
        character->NotifyPickup(pickup);
        game->attachment->Update();
    }
    EXPECT_TRUE(raft().IsActive());
    EXPECT_EQ(reportsOf(TaskTarget::Raft), 1);
    EXPECT_FALSE(pickup->CanPickup());
    EXPECT_FALSE(box->enabled());
}

} // namespace
} // namespace worldtest
