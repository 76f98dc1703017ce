// The raft: ridden until stopped, then it ends.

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

TEST_F(RaftTest, RiddenUntilStopped) {
    Raft& raft = Raft::Instance();
    int ends = 0;
    auto b = raft._OnEndRaft.Subscribe([&] { ++ends; });
    game->attachment->Add(&raft);
    game->attachment->Update();
    ASSERT_TRUE(raft.IsActive());
    EXPECT_EQ(reportsOf(TaskTarget::Raft), 1);
    runSeconds(1);
    EXPECT_TRUE(raft.IsActive());

    raft.SetStop(StopFlag::STOP);
    runFrame();
    EXPECT_FALSE(raft.IsActive());
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace worldtest
