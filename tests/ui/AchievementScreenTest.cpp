// The achievement screen lists claimable achievements first, then unfinished, then claimed, and a claim pays once.

#include "ui/AchievementScreen.h"
#include "engine/Assets.h"
#include "progression/Achievements.h"
#include "progression/TasksData.h"
#include "ui/UIFixture.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace {

// Builds the achievement screen from its template under the fixture's UI root and checks the order
// of its rows and the payout of a claim. The task and achievement tables are loaded before the
// screen is instantiated and initialised, because the tests read aims and rewards from them. A
// test sets progress in the player's profile, calls Show, then reads the resulting order from the
// scroll view and its cells. The tables are static, so TearDown empties them and resets the task
// manager before the base fixture goes down.
class AchievementScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        TasksData::LoadFiles();
        Achievements::LoadFile();
        TasksManager::ResetInstance();
        engine::GameObject* go =
            engine::Instantiate(engine::Assets::LoadTemplate("Prefabs/screens/AchievementScreen"), root->transform());
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        screen = go->GetComponent<AchievementScreen>();
        ASSERT_NE(screen, nullptr);
        screen->Init();
    }
    void TearDown() override {
        TasksData::singleuseTasks.clear();
        TasksData::repeatableTasks.clear();
        Achievements::achievementArray.reset();
        Achievements::achievementInfos.reset();
        TasksManager::ResetInstance();
        UIFixture::TearDown();
    }
    // The achievement shown on each row in view, top down.
    std::vector<int> Rows() {
        std::vector<int> rows;
        AchievementScrollView* v = screen->scrollView.get();
        // The list can be longer than the set of cells, so the loop stops at whichever runs out
        // first.
        for (int r = 0; r < v->count() && r < v->MaxCellCount(); ++r)
            rows.push_back(v->orders()[static_cast<size_t>(r)]);
        return rows;
    }
    static void Complete(int achievement) {
        // Progress for an achievement is kept three slots further on: Complete(4) writes the aim
        // of achievement 4 into slot 7. Progress equal to the aim is enough to make it claimable.
        PlayerInfo::Instance().SetCurrentTaskProgress(achievement + 3,
                                                      (*Achievements::achievementArray)[achievement].aim);
    }
    AchievementScreen* screen = nullptr;
};

TEST_F(AchievementScreenTest, ClaimableComeFirstThenUnfinishedThenClaimed) {
    Complete(4);
    Complete(1);
    Complete(7);
    // Achievement 7 is both complete and already rewarded, so it must go to the end and not to the
    // front with 1 and 4.
    profile().SetCurrentAchivementReward(7, true);
    screen->Show();
    AchievementScrollView* v = screen->scrollView.get();
    ASSERT_EQ(v->count(), 20);
    std::vector<int> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    // 4 was completed before 1, yet 1 comes first: within a group the index decides. The first
    // unfinished one is then 0, in the third row.
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 4);
    EXPECT_EQ(rows[2], 0);
    EXPECT_EQ(v->orders()[19], 7) << "claimed last";
    AchievementCell* top = v->monos[0].get();
    EXPECT_EQ(top->index, 1);
    EXPECT_TRUE(top->getRewardBtn->activeSelf());
    EXPECT_FALSE(top->hasGetReward->activeSelf());
    EXPECT_EQ(top->getRewardBtn->GetComponent<widgets::UISprite>()->spriteName(), "Ux_yellowBtn");
    // The third row holds the unfinished achievement 0, whose button is grey.
    EXPECT_EQ(v->monos[2]->getRewardBtn->GetComponent<widgets::UISprite>()->spriteName(), "Ux_grayBtn");
}

TEST_F(AchievementScreenTest, AClaimPaysOnceAndTheRowShowsItClaimed) {
    Complete(1);
    screen->Show();
    AchievementCell* top = screen->scrollView->monos[0].get();
    ASSERT_EQ(top->index, 1);
    const AchievementInfo& info = (*Achievements::achievementInfos)[1];
    const int coins = profile().amountOfCoins(), keys = profile().amountOfKeys();
    top->OnClick();
    // The second click must change nothing: the balances below allow for one rewardAmount only.
    top->OnClick();
    const bool paysKeys = info.rewardType == RewardType::keys;
    // A reward pays in one currency, so both balances are checked and the other one must stay as
    // it was.
    EXPECT_EQ(profile().amountOfCoins(), coins + (paysKeys ? 0 : info.rewardAmount));
    EXPECT_EQ(profile().amountOfKeys(), keys + (paysKeys ? info.rewardAmount : 0));
    EXPECT_TRUE(top->hasGetReward->activeSelf());
    EXPECT_FALSE(top->getRewardBtn->activeSelf());
    EXPECT_EQ(top->rewardLbl->text(), "");
    // Shown again, it sorts last.
    screen->Show();
    // It is the only claimed achievement here, so it takes the last of the 20 places.
    EXPECT_EQ(screen->scrollView->orders()[19], 1);
}

} // namespace
