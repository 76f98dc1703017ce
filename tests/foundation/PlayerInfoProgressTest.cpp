// The profile's missions, achievements, trials, pending rewards, runs and hint popups.

#include "ProfileFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UIScreenController.h"
#include "world/City.h"
#include "world/Track.h"
#include "world/TrackController.h"

using namespace profiletest;
using H = Helmets::HelmType;

namespace {

// Takes the profile through the steps of play and checks what they leave behind: progress,
// unlocks, queued rewards, events and the dirty flag. Mission indices 0 to 2 are followed by the
// achievements, so achievement n is addressed as 3 + n. A trial needs two parts that startTrial()
// sets together: the index of the profile's progress slot and the TrialManager entry with the
// goals. Where an action must save by itself, IsDirty() has to be false afterwards, and some tests
// also read the profile back with reload().
class PlayerInfoProgressTest : public ProfileTest {
protected:
    // aim is the number of levels to finish and taskAim the amount to gather for each. Both a
    // character and a helmet are filled in; the type decides which one is the prize.
    TrialInfo trial(TrialType type, int aim, int taskAim) {
        TrialInfo t;
        t.type = type;
        t.aim = aim;
        t.taskAim = taskAim;
        t.characterType = "BananaMonkey";
        t.helmetType = H::bouncer;
        return t;
    }
    void startTrial(const TrialInfo& t, int index = 0) {
        profile().SetCurrentTrialIndex(index);
        TrialManager::Instance().currentTrialInfo = t;
    }
    // The Uid is what the queue tells rewards apart by, so the tests choose it by hand.
    CelebrationReward reward(CelebrationRewardOrigin origin, int64_t uid) {
        CelebrationReward r;
        r.CelebrationRewardOrigin = origin;
        r.rewardType = CelebrationRewardType::coins;
        r.Uid = uid;
        return r;
    }
    // Reduces the queue to its Uids, so that one comparison checks both content and order.
    std::vector<int64_t> queue() {
        std::vector<int64_t> out;
        for (auto& r : profile().pendingRewards())
            out.push_back(r.Uid);
        return out;
    }
};

// ---- Missions and achievements ----

TEST_F(PlayerInfoProgressTest, StartingAMissionSetPicksTheCityItUnlocks) {
    engine::Engine engine;
    // Inactive objects: only the city registry is wanted here, not the track's own start-up.
    engine::GameObject* holder = engine::GameObject::Create("Tracks");
    // The holder is deactivated before the component is added, so the controller never sits on an
    // active object.
    holder->SetActive(false);
    auto* controller = holder->AddComponent<TrackController>();
    // Each pair is a city's order and the mission set that unlocks it.
    const std::pair<int, int> cities[] = {{0, 0}, {1, 6}, {2, 10}};
    for (auto [order, locked] : cities) {
        auto* track = engine::GameObject::Create("City", holder->transform())->AddComponent<Track>();
        track->city = std::make_shared<City>();
        track->city->order = order;
        track->city->lockedTaskSet = locked;
        controller->trackDict.emplace_back("City" + std::to_string(order), track);
    }

    PlayerInfo& p = profile();
    p.Save();
    int raised = 0;
    auto sub = p.onScoreMultiplierChanged.Subscribe([&] { ++raised; });
    p.InitCurrentTaskSet(5, 3, true);
    EXPECT_EQ(p.currentTaskProgress(), (std::vector<int>{0, 0, 0}));
    // The city is looked up by the set after the one started: 5 + 1 = 6 belongs to order 1.
    // Starting set 6 looks for 7, and the city at 10 is not taken in its place, so the result is
    // -1.
    EXPECT_EQ(p.forceNextCityOrder(), 1);
    EXPECT_EQ(p.rawMultiplier(), 6);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(p.IsDirty());

    // Saved first, so that a clean flag after the repeated call proves that nothing was written.
    p.Save();
    p.InitCurrentTaskSet(5, 3, true); // the current set: nothing at all
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(p.IsDirty());
    p.InitCurrentTaskSet(6, 3, false); // no city for set 7
    EXPECT_EQ(p.forceNextCityOrder(), -1);
}

TEST_F(PlayerInfoProgressTest, MissionAndAchievementProgress) {
    PlayerInfo& p = profile();
    EXPECT_EQ(p.GetCurrentTaskProgress(1), 0); // no list yet
    // Reading without a list gives 0, but writing throws, so a mission set has to be started
    // before progress is stored.
    EXPECT_THROW(p.SetCurrentTaskProgress(1, 3), std::out_of_range);
    p.InitCurrentTaskSet(0, 3, true);
    p.SetCurrentTaskProgress(1, 3);
    EXPECT_EQ(p.GetCurrentTaskProgress(1), 3);
    EXPECT_EQ(p.GetCurrentTaskProgress(7), 0); // beyond the missions: 0
    // The second argument is the goal. Progress goes from 3 to 4, then to 5, and only the call
    // that reaches the goal returns true. The third call leaves it at 5, so a completion is
    // announced once.
    EXPECT_FALSE(p.IncrementCurrentTaskProgress(1, 5));
    EXPECT_TRUE(p.IncrementCurrentTaskProgress(1, 5));
    EXPECT_FALSE(p.IncrementCurrentTaskProgress(1, 5));
    EXPECT_EQ(p.GetCurrentTaskProgress(1), 5);

    // With three missions, index 3 + 4 is achievement 4. Its progress is kept apart from the
    // mission list, and an index past the achievements throws.
    p.SetCurrentTaskProgress(3 + 4, 9);
    EXPECT_EQ(p.GetCurrentTaskProgress(3 + 4), 9);
    EXPECT_THROW(p.GetCurrentTaskProgress(3 + 20), std::out_of_range);

    EXPECT_TRUE(p.IsNewUser());
    EXPECT_EQ(p.taskCompletedSum(), 1); // 0 means not yet counted: set + 1
    p.InitCurrentTaskSet(1, 3, true);
    EXPECT_FALSE(p.IsNewUser());
}

TEST_F(PlayerInfoProgressTest, RewardFlags) {
    PlayerInfo& p = profile();
    EXPECT_FALSE(p.TaskRewardAllPayed());
    for (int i = 0; i < 3; ++i)
        p.SetCurrentTaskReward(i, true);
    // Writing to an index outside the three rewards is ignored, whereas reading one, as at the end
    // of this block, throws.
    p.SetCurrentTaskReward(3, true); // outside: nothing
    EXPECT_TRUE(p.TaskRewardAllPayed());
    p.Save();
    p.ResetTaskReward();
    EXPECT_EQ(p.taskRewardPayedOut(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(p.IsDirty());
    EXPECT_THROW(p.GetIndexTaskRewardPayedOut(3), std::out_of_range);

    // An achievement complete in the mission system and not yet paid lights the badge.
    std::vector<MissionTask> tasks(3);
    // The three default entries take the mission indices, so the entry pushed next is achievement
    // 0, the one marked as paid further down.
    std::vector<TaskTemplate> templates(3);
    tasks.push_back(MissionTask(TaskType::Jump, 2));
    templates.push_back(TaskTemplate{.taskTarget = TaskTarget::Jump});
    TasksManager::Instance().SetCombinedEntries(tasks, templates);
    EXPECT_FALSE(p.GetAllAchievementAward());
    // Five jumps exceed the goal of 2, which completes the achievement. The badge stays lit until
    // its reward is marked as paid.
    TasksManager::Instance().PlayerDidThis(TaskTarget::Jump, 5, -1);
    EXPECT_TRUE(p.GetAllAchievementAward());
    p.SetCurrentAchivementReward(0, true);
    EXPECT_FALSE(p.GetAllAchievementAward());
    EXPECT_FALSE(p.GetCurrentAchievementAward(25));
}

// ---- Trials ----

TEST_F(PlayerInfoProgressTest, BoardTrialGathersCoinsUpToItsGoals) {
    PlayerInfo& p = profile();
    // Two levels of 100 coins each. The first ends at 60 + 50 = 110, and the 10 coins over the
    // goal are not carried into the next.
    startTrial(trial(TrialType::Helmet, 2, 100));
    p.IncreaseTrialProgress(60);
    EXPECT_EQ(p.CurrentTrialInfoProgress(), 60);
    p.IncreaseTrialProgress(50);
    // The slot holds the gathered amount times 100 plus the level: 60 coins were stored as 6000,
    // and a fresh level 1 is plain 1.
    EXPECT_EQ(p.currentTrialProgress()[0], 1); // level 1, gathering again from 0
    EXPECT_EQ(p.CurrentTrialInfoLevel(), 1);
    p.IncreaseTrialProgress(60);
    p.IncreaseTrialProgress(50);
    EXPECT_EQ(p.CurrentTrialInfoLevel(), 2);
    EXPECT_EQ(p.helmetUnlockStatus().at(H::bouncer), true);
    EXPECT_EQ(p.currentHelmet(), H::bouncer);
    // Finishing the last level ends the trial after handing out the prize: the helmet is unlocked,
    // put on and queued for celebration.
    EXPECT_FALSE(TrialManager::Instance().currentTrialInfo.has_value());
    EXPECT_FALSE(p.IsDirty()); // saved
    ASSERT_EQ(p.pendingRewards().size(), 1u);
    EXPECT_EQ(p.pendingRewards()[0].CelebrationRewardOrigin, CelebrationRewardOrigin::HelmetUnlock);
    EXPECT_EQ(reload().currentHelmet(), H::bouncer);
}

TEST_F(PlayerInfoProgressTest, CharacterTrialCountsSecondsOfRunning) {
    PlayerInfo& p = profile();
    startTrial(trial(TrialType::Character, 1, 30), 2);
    // The goal is given in seconds and the progress in milliseconds, so 30 means 30,000 and this
    // call stops one short of it.
    p.IncreaseTrialProgress(29'999);
    EXPECT_EQ(p.CurrentTrialInfoLevel(), 0);
    p.IncreaseTrialProgress(1);
    // The prize: the character, saturated tokens, the unlock queued and the character selected.
    EXPECT_EQ(p.GetCollectedSymbols("BananaMonkey"), 2'147'483'647);
    EXPECT_TRUE(p.IsCollectionComplete("BananaMonkey"));
    EXPECT_EQ(p.currentCharacter(), "BananaMonkey");
    ASSERT_EQ(p.pendingRewards().size(), 1u);
    EXPECT_EQ(p.pendingRewards()[0].characterType, "BananaMonkey");
    EXPECT_FALSE(p.IsDirty());
}

TEST_F(PlayerInfoProgressTest, TrialPrizeOfAnOutfitAndTheDeveloperShortcut) {
    PlayerInfo& p = profile();
    TrialInfo outfit = trial(TrialType::Character, 2, 30);
    outfit.characterType = "Girl";
    outfit.characterThemeId = 1;
    startTrial(outfit);
    p.NextTrialLevel(); // level 1 of 2: no prize, the trial is over all the same
    EXPECT_FALSE(TrialManager::Instance().currentTrialInfo.has_value());
    // The trial index is untouched, so the slot still holds level 1. Putting the same trial back
    // lets the next call reach level 2 and the prize.
    TrialManager::Instance().currentTrialInfo = outfit;
    p.NextTrialLevel();
    EXPECT_TRUE(p.IsThemeUnlockedForCharacter("Girl", 1));
    // An outfit prize unlocks the theme and leaves the character's tokens at 0, unlike a character
    // prize, which saturates them.
    EXPECT_EQ(p.GetCollectedSymbols("Girl"), 0);
    EXPECT_FALSE(p.IsDirty()); // saved after a character prize
    // The prize ended the trial, and moving on without a current one throws.
    EXPECT_THROW(p.NextTrialLevel(), std::logic_error);
}

TEST_F(PlayerInfoProgressTest, TrialProgressSaturatesOnLongRuns) {
    PlayerInfo& p = profile();
    startTrial(trial(TrialType::Character, 5, 2'000'000));
    p.NextTrialLevel();
    // NextTrialLevel() ended the trial, so it is started again to gather at level 1.
    startTrial(trial(TrialType::Character, 5, 2'000'000));
    p.IncreaseTrialProgress(30'000'000); // over eight hours in milliseconds
    // The gathered amount stops at its largest value; the level digits stay intact.
    EXPECT_EQ(p.CurrentTrialInfoProgress(), 21'474'835);
    EXPECT_EQ(p.CurrentTrialInfoLevel(), 1);
    p.IncreaseTrialProgress(30'000'000);
    // 21,474,835 * 100 + 1: the second call adds nothing, and level 1 is still readable in the
    // last two digits.
    EXPECT_EQ(p.currentTrialProgress()[0], 2'147'483'501);
    EXPECT_TRUE(TrialManager::Instance().currentTrialInfo.has_value()); // the goal is out of reach
}

TEST_F(PlayerInfoProgressTest, NextTrialWraps) {
    PlayerInfo& p = profile();
    // The first call gives index 0 and not 1, so a new profile stands before the first trial.
    // After index 2 the count returns to 0.
    EXPECT_EQ(p.NextTrial(), 0);
    EXPECT_EQ(p.NextTrial(), 1);
    EXPECT_EQ(p.NextTrial(), 2);
    EXPECT_EQ(p.NextTrial(), 0);
}

// ---- Pending rewards ----

TEST_F(PlayerInfoProgressTest, PendingRewardsKeepTheHighScoreLast) {
    PlayerInfo& p = profile();
    using O = CelebrationRewardOrigin;
    p.AddPendingReward(reward(O::Chest, 1));
    p.AddPendingReward(reward(O::CharacterUnlock, 2));
    p.AddPendingReward(reward(O::NewHighScore, 3));
    // A reward added after the high score is inserted in front of it, so 4 comes before 3.
    p.AddPendingReward(reward(O::HelmetUnlock, 4));
    EXPECT_EQ(queue(), (std::vector<int64_t>{1, 2, 4, 3}));
    p.AddPendingReward(reward(O::SuperChest, 5));
    EXPECT_EQ(queue(), (std::vector<int64_t>{1, 2, 4, 5, 3}));
    p.AddPendingReward(reward(O::NewHighScore, 6)); // replaces the queued one
    EXPECT_EQ(queue(), (std::vector<int64_t>{1, 2, 4, 5, 6}));
    // The Uid alone decides whether a reward is known: this one is a chest, while the queued
    // reward 2 is a character unlock.
    p.AddPendingReward(reward(O::Chest, 2)); // a known Uid: remembered, not queued
    EXPECT_EQ(queue().size(), 5u);
    EXPECT_EQ(p.lastAddedReward()->CelebrationRewardOrigin, O::Chest);

    // Removal looks for the Uid first. The fallback by origin exists for chests and takes the
    // first in the queue, Uid 1; the super chest with Uid 5 stays.
    p.RemovePendingReward(reward(O::Chest, 99)); // no such Uid: the first chest goes
    EXPECT_EQ(queue(), (std::vector<int64_t>{2, 4, 5, 6}));
    p.RemovePendingReward(reward(O::CharacterUnlock, 99)); // not a chest: nothing
    EXPECT_EQ(queue().size(), 4u);
    // The Uid is enough here too: the origin does not match, yet reward 2 leaves the queue.
    p.RemovePendingReward(reward(O::Notset, 2)); // the last added shares the Uid: forgotten
    EXPECT_FALSE(p.lastAddedReward().has_value());
    EXPECT_EQ(queue(), (std::vector<int64_t>{4, 5, 6}));
}

// ---- Runs and hints ----

TEST_F(PlayerInfoProgressTest, PlayStartedCountsAndSaves) {
    PlayerInfo& p = profile();
    p.PlayStarted();
    EXPECT_EQ(p.numberOfRuns(), 1);
    EXPECT_FALSE(p.IsDirty());
    // Reading the profile back shows that the run count was really written and not just the flag
    // cleared.
    EXPECT_EQ(reload().numberOfRuns(), 1);
}

TEST_F(PlayerInfoProgressTest, EveryFifthRunChecksTheHints) {
    struct Case {
        int taskSet;
        // missionHintSettled means the mission hint counts as shown without having been scheduled,
        // as happens at set 4, where the menu hint is due instead.
        bool missionHintDue, missionHintSettled, menuHintDue;
    };
    const Case cases[] = {{2, true, false, false}, {4, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taskSet);
        // The reset gives each row a run counter of 0. The reference is taken after it, because
        // one from before would belong to the old instance.
        PlayerInfo::ResetInstance();
        PlayerInfo& p = profile();
        p.InitCurrentTaskSet(c.taskSet, 3, true);
        for (int i = 0; i < 4; ++i)
            p.RunCompleted();
        EXPECT_FALSE(p.shouldShowTask1Popup());
        EXPECT_EQ(p.numberOfRunsSinceLastGuideline(), 4);
        // The fifth run makes the check and sets the counter back to 0, so the next check is five
        // runs away.
        p.RunCompleted();
        EXPECT_EQ(p.numberOfRunsSinceLastGuideline(), 0);
        EXPECT_EQ(p.shouldShowTask1Popup(), c.missionHintDue);
        EXPECT_EQ(p.hasShownTask1Popup(), c.missionHintSettled);
        EXPECT_EQ(p.shouldShowPlayerMenuPopup(), c.menuHintDue);
    }
}

TEST_F(PlayerInfoProgressTest, RunCompletedSchedulesTheDailyPopup) {
    PlayerInfo& p = profile();
    p.RunCompleted();
    EXPECT_TRUE(p.shouldShowDailyLandingPopup());
    // Records a sign-in for the current local day. The next run then withdraws the scheduled popup
    // and marks it as shown.
    p.SetDailyLandingLastPayoutDayOfYear(engine::Clock::Now().DayOfYear());
    p.RunCompleted();
    EXPECT_TRUE(p.hasShowDailyLandingPopup());
    EXPECT_FALSE(p.shouldShowDailyLandingPopup());
}

TEST_F(PlayerInfoProgressTest, WallWalkingHintsPerCity) {
    PlayerInfo& p = profile();
    for (int i = 0; i < 9; ++i)
        p.AddWallWalkingTutorial("Harbour");
    // Nine hints still allow another one; the tenth closes the hint for this city and leaves other
    // cities unaffected.
    EXPECT_TRUE(p.CheckWallWalkingTutorial("Harbour"));
    p.AddWallWalkingTutorial("Harbour");
    EXPECT_FALSE(p.CheckWallWalkingTutorial("Harbour"));
    EXPECT_TRUE(p.CheckWallWalkingTutorial("Depot"));
    // Asking about a city not seen before enters it with a count of 0; without that entry, at()
    // would throw here.
    EXPECT_EQ(p.wallWalkTutorialCount().at("Depot"), 0);
}

} // namespace
