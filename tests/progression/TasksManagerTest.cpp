// The coins-in-the-air missions start again when the runner lands on the ground.

#include "run/RunFixture.h"

namespace {

using runtest::RunScene;

class TasksManagerTest : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        Build();
        // A mission counting coins in the air within one run, and one counting coins, which landings leave alone.
        std::vector<MissionTask> tasks(3);
        for (MissionTask& t : tasks)
            t.aim = 50;
        std::vector<TaskTemplate> templates(3);
        templates[0].taskTarget = TaskTarget::EarnCoinWithoutTouchingGround;
        templates[0].singleRun = true;
        templates[1].taskTarget = TaskTarget::EarnCoin;
        PlayerInfo::Instance().InitCurrentTaskSet(0, 3, true);
        TasksManager::Instance().SetCombinedEntries(tasks, templates);
        StartRunAndRun();
        TasksManager::Instance().SetInRun(true); // as the in-run display does at the start of a run
    }
    static int Progress(int i) { return TasksManager::Instance().GetTaskInfo(i).progress; }
    // Three coins taken in the air.
    static void CoinsInTheAir() {
        for (int i = 0; i < 3; ++i) {
            GameStats::Instance().SetCoinsInAir(GameStats::Instance().coinsInAir() + 1);
            TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, 1);
        }
    }
};

TEST_F(TasksManagerTest, AJumpThatLandsOnTheGroundClearsTheCoinsTakenInTheAir) {
    character->Jump();
    eng->Step();
    ASSERT_TRUE(character->isJumping);
    CoinsInTheAir();
    ASSERT_EQ(Progress(0), 3);
    ASSERT_EQ(Progress(1), 3);
    ASSERT_TRUE(StepUntil([&] { return !character->isJumping; }, 200));
    EXPECT_EQ(Progress(0), 0);
    EXPECT_EQ(Progress(1), 3);
}

TEST_F(TasksManagerTest, OnlyALandingBelowHeightOneCountsAsTouchingTheGround) {
    struct Case {
        float height;
        bool cleared;
    };
    // On a train roof the run in the air goes on.
    const Case cases[] = {{0, true}, {0.99f, true}, {1, false}, {30, false}, {-5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TasksManager::Instance().RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
        CoinsInTheAir();
        engine::Vector3 p = character->transform()->localPosition();
        p.y = c.height;
        character->transform()->SetLocalPosition(p);
        character->NotifyOnLanding(character->transform());
        EXPECT_EQ(Progress(0), c.cleared ? 0 : 3);
    }
}

} // namespace
