// The raft: mounted on start, ridden until stopped, then a hop off.

#include "world/Raft.h"

#include "WorldFixture.h"

namespace worldtest {
namespace {

class RaftTest : public WorldTest {
protected:
    void TearDown() override {
        Raft::ResetInstance();
        WorldTest::TearDown();
    }
};

TEST_F(RaftTest, RiddenUntilStoppedThenHopsOff) {
    Raft& raft = Raft::Instance();
    int ends = 0;
    auto b = raft._OnEndRaft.Subscribe([&] { ++ends; });
    game->attachment->Add(&raft);
    game->attachment->Update();
    ASSERT_TRUE(raft.IsActive());
    ASSERT_NE(raft.raft.get(), nullptr);
    engine::GameObject* mounted = raft.raft.get();
    EXPECT_TRUE(mounted->activeSelf());
    EXPECT_EQ(reportsOf(TaskTarget::Raft), 1);
    runSeconds(1);
    EXPECT_TRUE(raft.IsActive());

    character->isJumping = false;
    raft.SetStop(StopFlag::STOP);
    runFrame();
    EXPECT_FALSE(raft.IsActive());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(character->isJumping);
    EXPECT_GT(character->verticalSpeed, 0);
    EXPECT_FALSE(mounted->activeSelf());
}

} // namespace
} // namespace worldtest
