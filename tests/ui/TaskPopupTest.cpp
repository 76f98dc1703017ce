// The mission popup: claimable over the main menu only, a claim pays the set's level band once and flies it off,
// and the cool-down face counts down and is skipped by a video.

#include "ui/TaskPopup.h"
#include "foundation/LoadScene.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "services/MySDKManager.h"
#include "ui/TaskList.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "world/FlyHelper.h"

namespace {

// Runs the mission popup over a real screen controller with a small reward band, so that exact
// payouts can be checked. SetUp loads the tasks, resets the task manager, installs the band and
// hands out a first set in which task 0 is finished. Open pushes a base screen and then the popup,
// and returns its task list, whose handlers the tests call directly. The task tables, the reward
// bands, the manager and the video channel are shared by the whole program, so TearDown clears
// them again.
class TaskPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        TasksData::LoadFiles();
        // The reset follows the loading, so the new manager instance draws on the tables just
        // read.
        TasksManager::ResetInstance();
        // Sets handed out at levels 1-9 pay 100 coins and 10 experience per task.
        LevelExpManager::LevelExpData band;
        band.minLevel = 1;
        band.maxLevel = 10;
        band.expCoefficient = 29;
        band.levelAwardAmount = 2;
        band.levelAwards = {{LevelExpManager::LevelAwardType::Coin, 100}, {LevelExpManager::LevelAwardType::Exp, 10}};
        LevelExpManager::levelExpDatas = {{0, band}};
        // With a wait still running, the list would show its cool-down face instead of the task
        // rows.
        LevelExpManager::Instance().ForceCoolingDownOver();
        screens = object("Screens")->AddComponent<UIScreenController>();
        for (const char* name : {"FrontUI", "PauseUI"}) {
            engine::GameObject* go = object(name, screens->transform());
            // Inactive before the component is added, so the screen has its name and is registered
            // before it is first shown.
            go->SetActive(false);
            auto* s = go->AddComponent<UIBaseScreen>();
            s->screenName = name;
            screens->RegisterScreen(s);
        }
        // The callback runs before the channel returns, so a test can check the outcome straight
        // after the click, without stepping.
        MySDKManager::SetVideoChannel([this](const std::string&, auto success, auto failure) {
            (videoWorks ? success : failure)();
            return true;
        });
        // Starting from zero lets the claim test compare balances with the bare reward.
        profile().SetAmountOfCoins(0);
        profile().SetAmountOfExp(0);
        TasksManager::Instance().currentTaskSet(); // the first set is handed out
        const TaskInfo first = TasksManager::Instance().GetTaskInfo(0);
        // Progress equal to the aim makes task 0 finished; the other tasks are left short of
        // theirs. The set has to be handed out first, since the aim is read from it.
        profile().SetCurrentTaskProgress(0, first.task.aim);
    }
    void TearDown() override {
        MySDKManager::SetVideoChannel(nullptr);
        LevelExpManager::levelExpDatas.clear();
        TasksData::singleuseTasks.clear();
        TasksData::repeatableTasks.clear();
        TasksManager::ResetInstance();
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // The screen beneath must be pushed first, because it decides whether a finished task can be
    // claimed. Returns null when the popup is not in the cache or has another type.
    TaskList* Open(const char* over) {
        screens->PushScreen(over);
        screens->PushPopup(TaskPopup::ScreenName);
        auto* popup = dynamic_cast<TaskPopup*>(screens->GetScreenFromCache(TaskPopup::ScreenName));
        return popup ? popup->taskList.get() : nullptr;
    }
    bool videoWorks = true;
    UIScreenController* screens = nullptr;
};

TEST_F(TaskPopupTest, AFinishedTaskIsClaimableOverTheMenuAndOnlyFullElsewhere) {
    struct Case {
        const char* over;
        bool claimButton;
        bool barShown;
    };
    // The same finished task is opened twice: over the pause screen it shows a full bar, over the
    // main menu a claim button in place of the bar.
    for (const Case& c : {Case{"PauseUI", false, true}, Case{"FrontUI", true, false}}) {
        SCOPED_TRACE(c.over);
        TaskList* list = Open(c.over);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getRewardButtons[0]->activeSelf(), c.claimButton);
        EXPECT_EQ(list->taskProgressSilders[0]->gameObject()->activeSelf(), c.barShown);
        if (c.barShown) EXPECT_FLOAT_EQ(list->taskProgressSilders[0]->value(), 1);
        EXPECT_FALSE(list->getRewardButtons[1]->activeSelf()) << "an unfinished task has no claim";
        EXPECT_EQ(list->taskReward_Coin[1]->text(), "100");
        EXPECT_EQ(list->taskReward_Exp[2]->text(), "10");
        // Takes the popup down so the next case opens it afresh over the other screen.
        screens->CloseAllPopups();
    }
}

TEST_F(TaskPopupTest, AClaimPaysTheBandOnce) {
    TaskList* list = Open("FrontUI");
    ASSERT_NE(list, nullptr);
    list->OnClickGetReward(list->getRewardButtons[0].get());
    EXPECT_EQ(profile().amountOfCoins(), 100);
    EXPECT_EQ(profile().amountOfExp(), 10);
    EXPECT_TRUE(profile().GetIndexTaskRewardPayedOut(0));
    // A repeated claim and a claim on an unfinished task must both leave the balance at 100, even
    // though the handler is called without a visible button.
    list->OnClickGetReward(list->getRewardButtons[0].get());
    list->OnClickGetReward(list->getRewardButtons[1].get()); // unfinished
    EXPECT_EQ(profile().amountOfCoins(), 100);
    // The reward flies from the claimed row; the list settles once it has landed.
    ASSERT_NE(list->fly.get(), nullptr);
    EXPECT_EQ(list->fly->transform()->localPosition(), (engine::Vector3{185, 40, 250}));
    step(10);
    // Ten frames in, the reward is still in flight and the list reports a claim in progress,
    // though the coins were paid at the click.
    EXPECT_TRUE(list->fly->item->gameObject()->activeSelf());
    EXPECT_TRUE(list->claiming());
    // Seventy frames after the claim the flight is over, and the row has changed from its claim
    // button to the completed mark.
    step(60);
    EXPECT_FALSE(list->fly->item->gameObject()->activeSelf());
    EXPECT_FALSE(list->claiming());
    EXPECT_FALSE(list->getRewardButtons[0]->activeSelf());
    EXPECT_TRUE(list->CompleteGameObjs[0]->activeSelf());
}

TEST_F(TaskPopupTest, TheCoolDownFaceCountsDownAndAVideoSkipsIt) {
    // Starts a new wait before the popup opens; with the clock fixed, the label reads the full
    // four hours.
    LevelExpManager::Instance().SetNewTime();
    TaskList* list = Open("FrontUI");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->showsWait());
    EXPECT_FALSE(list->taskRows[0]->activeSelf());
    EXPECT_EQ(list->waitNextTaskTime->text(), "04:00:00");
    // Four hours less 61 seconds is 03:58:59, so the minute and the hour both have to borrow.
    engine::Clock::SetFixedUtc(engine::Clock::UtcNow().AddSeconds(61));
    // Stepping frames gives the open list the chance to redraw its countdown; setting the clock
    // does not touch the label.
    step(70);
    EXPECT_EQ(list->waitNextTaskTime->text(), "03:58:59");

    videoWorks = false;
    list->OnClickSkipWaitTime();
    EXPECT_TRUE(list->showsWait()) << "a failed video leaves the wait";
    videoWorks = true;
    // The wait ends within the click, and the task rows return without a further frame.
    list->OnClickSkipWaitTime();
    EXPECT_FALSE(list->showsWait());
    EXPECT_TRUE(list->taskRows[0]->activeSelf());
}

} // namespace
