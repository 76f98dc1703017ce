// The ladder of scores to beat: the first target, skipping close runs, remembering the beaten ones.

#include "foundation/HighestScoreSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

namespace {

class HighestScoreSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = engine::GameObject::Create("HighScores");
        system = go->AddComponent<HighestScoreSystem>();
        system->topRuns_AI = {{"a", 9000, 1}, {"b", 5000, 2}, {"c", 1200, 3}, {"d", 300, 4}};
    }
    engine::Engine eng;
    HighestScoreSystem* system = nullptr;
};

TEST_F(HighestScoreSystemTest, TheLadderIsClimbedWeakestFirst) {
    auto first = system->Init();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->highestScore, 300);
    EXPECT_TRUE(system->isAI());

    struct Case {
        int score, next;
    };
    // At 301, 1200 is far enough ahead; a lead of exactly 100 still is; at 1101 and 1150 it is not and is skipped
    // (but not beaten).
    for (const Case c : {Case{301, 1200}, Case{1100, 1200}, Case{1101, 5000}, Case{1150, 5000}}) {
        system->Init();
        system->SetLastBeatenTopRun(std::nullopt);
        auto next = system->Next(c.score);
        ASSERT_TRUE(next) << c.score;
        EXPECT_EQ(next->highestScore, c.next) << c.score;
        EXPECT_FALSE(system->lastBeatenTopRun()) << c.score;
    }
}

TEST_F(HighestScoreSystemTest, SkippedRunsBelowTheScoreCountAsBeaten) {
    system->Init();
    auto second = system->Next(301);
    ASSERT_TRUE(second);
    // 1200 passed at 4950: 5000 is too close, so 9000 is next; 5000 is not beaten yet.
    auto third = system->Next(4950);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->highestScore, 9000);
    EXPECT_FALSE(system->lastBeatenTopRun());
    // Past the best run the ladder is done; passing a target is recorded by the widget, not here.
    EXPECT_FALSE(system->Next(9500));
    EXPECT_FALSE(system->lastBeatenTopRun());
}

TEST_F(HighestScoreSystemTest, EndSettlesTheLastBeatenRun) {
    system->Init();
    system->SetLastBeatenTopRun(TopRun{"d", 300, 4});
    system->End(6000);
    ASSERT_TRUE(system->lastBeatenTopRun());
    EXPECT_EQ(system->lastBeatenTopRun()->highestScore, 5000);
}

TEST_F(HighestScoreSystemTest, AnEmptyLadderHasNoTarget) {
    system->topRuns_AI.clear();
    EXPECT_FALSE(system->Init());
    EXPECT_FALSE(system->Next(0));
    system->Add("x");
    ASSERT_TRUE(system->topRunList);
    EXPECT_EQ(system->topRunList->size(), 1u);
    system->Request();
    EXPECT_TRUE(system->topRunList->empty());
}

} // namespace
