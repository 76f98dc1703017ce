// The mission rule: how reports advance plain, single-run, complete-if-less and exact-amount entries, in and
// outside a run; the run's end; achievements in a run; and the task sets following each other.

#include "ProgressionFixture.h"

#include "progression/RewardManager.h"

namespace {

using namespace progtest;

// Exercises the mission rules through the shared TasksManager and the player profile. A typical
// test puts three entries in place with Missions, sends reports with PlayerDidThis, opens or
// closes a run with SetInRun, and compares the stored progress with the number of notices its
// subscription counted. Manager and profile are singletons that carry state along, so the table
// tests reset both between cases. ClaimAll and NextSet serve the later tests, where a claimed set
// leads to the next one or to a wait; the rest covers achievement claims and levels gained from
// experience.
class TasksManagerRulesTest : public ProgressionTest {};

// The checks run while a run opened by the last report is still open. A single-run entry that
// reaches its aim must therefore be stored at once, without waiting for the run to end.
TEST_F(TasksManagerRulesTest, ReportsAdvanceEachKindOfEntryByItsRule) {
    struct Report {
        int magnitude;
        bool inRun;
    };
    struct Case {
        const char* name;
        TaskTemplate t;
        TaskTarget target;
        int aim;
        std::vector<Report> reports;
        int stored;      // stored progress after the reports
        int completions; // completion notices
    };
    const TaskTemplate plain = tmpl(TaskTarget::Jump);
    const TaskTemplate single = tmpl(TaskTarget::Jump, true);
    const TaskTemplate less = tmpl(TaskTarget::Jump, false, true);
    const TaskTemplate singleLess = tmpl(TaskTarget::Jump, true, true);
    const TaskTemplate equal = tmpl(TaskTarget::Jump, false, false, true);
    // It has the same flags as the entry above, but the target changes the rule: after a report of
    // 60, both reports of 100 match the aim and raise a notice, so completion does not close this
    // entry.
    const TaskTemplate exact = tmpl(TaskTarget::GetExactlyAmountOfCoins, false, false, true);
    // Plain and single-run entries stop at the aim: 48 + 3 is stored as 50, and 3 + 3 within a run
    // as 5. A complete-if-less entry jumps to its aim on completion and keeps adding: 4 is under
    // 10 and stores 10, then 3 more makes 13 without a second notice. An exact amount looks at the
    // single report, so 3 followed by 7 meets an aim of 7, while 3 followed by 5 leaves nothing
    // stored.
    const Case cases[] = {
        {"plain goal reached once", plain, TaskTarget::Jump, 50, {{48, false}, {3, false}, {9, true}}, 50, 1},
        {"plain goal counts in and out of a run", plain, TaskTarget::Jump, 50, {{20, true}, {20, false}}, 40, 0},
        {"single run ignored outside a run", single, TaskTarget::Jump, 5, {{9, false}}, 0, 0},
        {"single run counts within the run only", single, TaskTarget::Jump, 5, {{3, true}, {3, true}}, 5, 1},
        {"single run below its aim stores nothing", single, TaskTarget::Jump, 5, {{4, true}}, 0, 0},
        {"complete if less at the first report under the aim", less, TaskTarget::Jump, 10, {{4, false}}, 10, 1},
        {"complete if less stays complete above the aim", less, TaskTarget::Jump, 10, {{4, false}, {3, false}}, 13, 1},
        {"complete if less over the aim at once", less, TaskTarget::Jump, 10, {{11, false}}, 11, 0},
        {"single run complete if less fails past the aim", singleLess, TaskTarget::Jump, 10, {{11, true}}, 0, 0},
        {"exact amount hit by one report", equal, TaskTarget::Jump, 7, {{3, false}, {7, false}}, 7, 1},
        {"exact amount missed keeps nothing", equal, TaskTarget::Jump, 7, {{3, false}, {5, false}}, 0, 0},
        {"exact coins whatever the stored progress, every time",
         exact,
         TaskTarget::GetExactlyAmountOfCoins,
         100,
         {{60, false}, {100, false}, {100, false}},
         100,
         2},
        {"another target is not counted", plain, TaskTarget::Roll, 5, {{9, false}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without both resets, progress and completion from the previous case would count in this
        // one.
        TasksManager::ResetInstance();
        PlayerInfo::ResetInstance();
        // The two fillers have no target, so the notices counted below can come from entry 0
        // alone.
        Missions({{c.t, c.aim}, {tmpl(TaskTarget::none), 1}, {tmpl(TaskTarget::none), 1}});
        int notices = 0;
        auto sub = tasks().onTaskComplete.Subscribe([&](const std::string& text) {
            ++notices;
            EXPECT_NE(text.find(std::to_string(c.aim)), std::string::npos) << text;
        });
        for (const Report& r : c.reports) {
            // The run state is switched only when it differs from the report's. Two reports in a
            // row with inRun set thus belong to one run, which the case of 3 + 3 reaching 5
            // depends on.
            if (r.inRun != tasks().inRun()) tasks().SetInRun(r.inRun);
            tasks().PlayerDidThis(c.target, r.magnitude);
        }
        EXPECT_EQ(Stored(0), c.stored);
        EXPECT_EQ(notices, c.completions);
        tasks().SetInRun(false);
    }
}

// A listener that completes another mission from inside a notice: the listeners after it still get the outer
// mission's text, not the inner one's.
TEST_F(TasksManagerRulesTest, AMissionCompletedInsideANoticeLeavesTheOuterTextWhole) {
    // The aims 3 and 4 double as markers: the digit found in a notice tells which mission it
    // belongs to.
    Missions({{tmpl(TaskTarget::Jump), 3}, {tmpl(TaskTarget::Roll), 4}, {tmpl(TaskTarget::none), 1}});
    // This listener has to subscribe before the recording one, so that the nested completion
    // happens while the outer notice has yet to reach the recorder. The inner text holds no 3, so
    // the listener does not report again.
    auto inner = tasks().onTaskComplete.Subscribe([&](const std::string& text) {
        if (text.find('3') != std::string::npos) tasks().PlayerDidThis(TaskTarget::Roll, 4);
    });
    std::vector<std::string> seen;
    auto record = tasks().onTaskComplete.Subscribe([&](const std::string& text) { seen.push_back(text); });
    tasks().PlayerDidThis(TaskTarget::Jump, 3);
    ASSERT_EQ(seen.size(), 2u);
    // The nested notice is recorded first, because it is delivered in full before the outer one
    // moves on to its second listener.
    EXPECT_NE(seen[0].find('4'), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find('3'), std::string::npos) << seen[1];
    EXPECT_EQ(seen[1].find('4'), std::string::npos) << seen[1];
}

TEST_F(TasksManagerRulesTest, TheIgnoredEntryAndClearedProgressAreLeftOut) {
    Missions({{tmpl(TaskTarget::SpendCoin), 100}, {tmpl(TaskTarget::SpendCoin), 100}, {tmpl(TaskTarget::Jump), 5}});
    // The last argument is the index of the entry to pass over: both entries count spent coins,
    // yet only entry 0 receives the 30.
    tasks().PlayerDidThis(TaskTarget::SpendCoin, 30, 1);
    EXPECT_EQ(Stored(0), 30);
    EXPECT_EQ(Stored(1), 0);
    tasks().PlayerDidThis(TaskTarget::Jump, 5);
    tasks().RemoveProgressForThis(TaskTarget::SpendCoin);
    tasks().RemoveProgressForThis(TaskTarget::Jump); // complete: kept
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(Stored(2), 5);
    // Clearing the progress leaves entry 0 open, so its target is still wanted, whereas the only
    // Jump entry is complete.
    EXPECT_TRUE(tasks().IsTaskTargetActive(TaskTarget::SpendCoin));
    EXPECT_FALSE(tasks().IsTaskTargetActive(TaskTarget::Jump));
    EXPECT_FALSE(tasks().IsTaskTargetActive(TaskTarget::Score)); // nobody listens
}

// For these entries the end of the run decides: an entry still under its aim at that moment
// completes, even if it was sent no report at all.
TEST_F(TasksManagerRulesTest, ARunUnderTheGoalCompletesASingleRunCompleteIfLessEntryOnceOnly) {
    Missions({{tmpl(TaskTarget::TimeDeath, true, true), 20},
              {tmpl(TaskTarget::TimeDeath, true, true), 20},
              {tmpl(TaskTarget::none), 1}});
    int notices = 0;
    auto sub = tasks().onTaskComplete.Subscribe([&](const std::string&) { ++notices; });
    tasks().SetInRun(true);
    tasks().PlayerDidThis(TaskTarget::TimeDeath, 25, 1); // the first run lasted too long for entry 0
    EXPECT_EQ(tasks().GetTaskInfo(0).progress, 25);
    tasks().SetInRun(false);
    // With 25 against an aim of 20, entry 0 has failed for this run, and nothing of the run's
    // progress is stored.
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(Stored(1), 20); // entry 1 heard nothing and stayed under its goal
    EXPECT_EQ(notices, 1);
    // Complete (and later claimed): a short run no longer completes it again.
    profile().SetCurrentTaskReward(1, true);
    // These runs send no reports, so both entries stay at 0, under 20. Entry 0 completes in the
    // first and is then complete but unclaimed, entry 1 is complete and claimed; neither state may
    // raise a further notice.
    for (int run = 0; run < 3; ++run) {
        tasks().SetInRun(true);
        tasks().SetInRun(false);
    }
    EXPECT_EQ(Stored(0), 20);
    EXPECT_EQ(Stored(1), 20);
    EXPECT_EQ(notices, 2); // entry 0 on the first short run only, entry 1 never again
}

TEST_F(TasksManagerRulesTest, ARunLeftFromThePauseScreenCompletesNothing) {
    UIScreenController* screens = Screens({});
    engine::GameObject* pause = engine::GameObject::Create("PauseUI", screens->transform());
    pause->AddComponent<UIBaseScreen>()->screenName = "PauseUI";
    // The screen starts inactive, so it is the switch below that brings it to the top.
    pause->SetActive(false);
    Missions({{tmpl(TaskTarget::TimeDeath, true, true), 20}, {tmpl(TaskTarget::none), 1}, {tmpl(TaskTarget::none), 1}});
    tasks().SetInRun(true);
    screens->SwitchScreen("PauseUI"); // no run controller here, which the push asks for
    // The result depends on which screen is on top when the run ends, so the test stops here if
    // the switch did not work.
    ASSERT_EQ(screens->GetTopScreenName(), "PauseUI");
    tasks().SetInRun(false);
    // Progress 0 is under the aim of 20 and would complete at a normal end of a run, as in the
    // test before. With the pause screen on top it must not, though the run itself is still
    // closed.
    EXPECT_EQ(Stored(0), 0);
    EXPECT_FALSE(tasks().inRun());
}

TEST_F(TasksManagerRulesTest, AnAchievementProgressesSilentlyInARunAndIsClaimedOnce) {
    int notices = 0;
    auto sub = tasks().onAchievementComplete.Subscribe([&](const std::string&) { ++notices; });
    tasks().SetInRun(true);
    tasks().PlayerDidThis(TaskTarget::Jump, 12);
    EXPECT_EQ(notices, 0);
    // Index 3 is the first entry after the three missions. GetTaskInfo and GetAchievementInfo use
    // this combined numbering, while the Achievements calls below count from 0.
    EXPECT_TRUE(tasks().GetTaskInfo(3).complete);
    tasks().SetInRun(false);
    tasks().PlayerDidThis(TaskTarget::Roll, 2);
    EXPECT_EQ(notices, 1); // outside a run the notice is raised
    ASSERT_NE(tasks().GetAchievementInfo(3), nullptr);
    EXPECT_EQ(tasks().GetAchievementInfo(2), nullptr);

    EXPECT_EQ(Achievements::GetState(0), Achievements::Claimable);
    EXPECT_EQ(Achievements::GetState(5), Achievements::Missing);
    const int coins = profile().amountOfCoins();
    bool called = false;
    EXPECT_TRUE(Achievements::ClaimReward(0, [&] { called = true; }));
    // Paid and recorded in the same step, before any popup was seen.
    EXPECT_EQ(profile().amountOfCoins(), coins + 250);
    EXPECT_TRUE(profile().GetCurrentAchievementAward(0));
    EXPECT_TRUE(profile().IsDirty());
    // The coins were already added by the claim, so the popup shows 250 but must not pay them
    // again.
    EXPECT_FALSE(FreeRewardManager::Instance().GetRewardPopupData().payReward);
    EXPECT_EQ(FreeRewardManager::Instance().GetRewardPopupData().num, 250);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Achievements::ClaimReward(0)); // claimed
    EXPECT_EQ(profile().amountOfCoins(), coins + 250);
    // The claimed achievement moves behind the one that can still be claimed.
    EXPECT_EQ(Achievements::ListOrder(), (std::vector<int>{1, 0}));
    const int keys = profile().amountOfKeys();
    EXPECT_TRUE(Achievements::ClaimReward(1));
    EXPECT_EQ(profile().amountOfKeys(), keys + 3);
    // Saved and read back: the claims stay claimed.
    profile().Save();
    // Dropping the profile in memory makes the states below come from what Save wrote.
    PlayerInfo::ResetInstance();
    EXPECT_EQ(Achievements::GetState(0), Achievements::Claimed);
    EXPECT_FALSE(Achievements::ClaimReward(1));
}

// Claims the three rewards of the current set and asks for the next one.
struct NextSet {
    // Stays true once a callback has asked for a wait, even if a later call passes false.
    bool waited = false;
    bool refreshed = false;
};

// Each task is completed by skipping it and then marked as claimed, which is what CheckGetNextTask
// needs to leave the set. Both callbacks write into the local result, so it shows what was
// reported by the time that call returned.
NextSet ClaimAll(TasksManager& t) {
    for (int i = 0; i < 3; ++i)
        t.SkipTask(i), PlayerInfo::Instance().SetCurrentTaskReward(i, true);
    NextSet r;
    t.CheckGetNextTask([&](bool wait) { r.waited = r.waited || wait; }, [&] { r.refreshed = true; });
    return r;
}

TEST_F(TasksManagerRulesTest, TaskSetsFollowEachOtherAndTheRepeatableOnesCycleWithASuperChest) {
    Reports reports;
    EXPECT_EQ(tasks().currentTaskSet(), 0); // a new profile starts the first set
    EXPECT_EQ(tasks().taskSetCount(), 4);
    EXPECT_EQ(tasks().taskSetStoryCount(), 2);
    // Sets 0 and 1 are the story sets and are played once; after set 3 the sequence returns to 2,
    // the first repeatable one.
    const std::vector<int> expected = {1, 2, 3, 2, 3};
    for (size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE(step);
        LevelExpManager::Instance().ForceCoolingDownOver();
        const int before = RewardManager::rewardsToUnlockCount();
        const int previous = tasks().currentTaskSet();
        // This is taken before claiming, because the super chest depends on the set being finished
        // and not on the one that follows. Here the previous sets 2, 3 and 2 earn one.
        const bool repeatable = previous >= tasks().taskSetStoryCount();
        NextSet r = ClaimAll(tasks());
        if (r.waited) {
            // Past the first sets the list shows the wait; the next set follows once it is over.
            EXPECT_TRUE(r.refreshed);
            // Starting the cool-down anew lets the next request show that the set is held back;
            // once the cool-down is forced to end, the same request moves on.
            LevelExpManager::Instance().SetNewTime();
            EXPECT_TRUE(profile().levelTaskComplete());
            NextSet again;
            tasks().CheckGetNextTask([&](bool w) { again.waited = w; }, [] {});
            EXPECT_EQ(tasks().currentTaskSet(), previous) << "the cool-down runs";
            LevelExpManager::Instance().ForceCoolingDownOver();
            tasks().CheckGetNextTask([](bool) {}, [] {});
        }
        EXPECT_EQ(tasks().currentTaskSet(), expected[step]);
        EXPECT_EQ(Stored(0), 0) << "a new set starts afresh";
        EXPECT_FALSE(profile().levelTaskComplete());
        // The requests repeated during a wait must not add a second chest for the same set.
        EXPECT_EQ(RewardManager::rewardsToUnlockCount(), before + (repeatable ? 1 : 0));
    }
    // Five finished sets give a sum of 5 for both targets, so requests made while waiting report
    // nothing extra.
    EXPECT_EQ(reports.Sum(TaskTarget::TaskSet), 5);
    EXPECT_EQ(reports.Sum(TaskTarget::ReachTaskSet), 5);
    EXPECT_EQ(profile().pendingRewards().back().CelebrationRewardOrigin, CelebrationRewardOrigin::SuperChest);
}

TEST_F(TasksManagerRulesTest, ANewPlayersNextSetFollowsAtOnceLaterTheWaitStarts) {
    // Sets finished so far, and whether the third claim leads to a wait.
    const std::pair<int, bool> cases[] = {{1, false}, {3, false}, {4, true}, {9, true}};
    for (auto [finished, waits] : cases) {
        SCOPED_TRACE(finished);
        PlayerInfo::ResetInstance();
        TasksManager::ResetInstance();
        profile().SetTaskCompletedSum(finished);
        LevelExpManager::Instance().ForceCoolingDownOver();
        const NextSet r = ClaimAll(tasks());
        EXPECT_EQ(r.waited, waits);
        EXPECT_EQ(r.refreshed, waits);
        // The fresh profile is on set 0, and a wait leaves it there.
        EXPECT_EQ(tasks().currentTaskSet(), waits ? 0 : 1);
    }
}

TEST_F(TasksManagerRulesTest, ExperienceClimbsSeveralLevelsWithOneLevelUpAndTheTopLevelHolds) {
    UIScreenController* screens = Screens({"LevelUpPopup"});
    // 45 is exactly the price of the first two levels together, so the player goes from 1 to 3
    // with nothing left over.
    profile().SetAmountOfExp(45);
    tasks().CheckPlayerLevel();
    EXPECT_EQ(profile().amountOfLevel(), 3);
    EXPECT_EQ(profile().amountOfExp(), 0);
    EXPECT_EQ(tasks().lastLevelUpOldLevel, 1);
    EXPECT_TRUE(screens->IsPopupActive("LevelUpPopup"));
    // A second series before the popup was seen still counts from the first old level.
    profile().SetAmountOfExp(TasksManager::ExpNeeded(3) + 5);
    tasks().CheckPlayerLevel();
    EXPECT_EQ(profile().amountOfLevel(), 4);
    EXPECT_EQ(profile().amountOfExp(), 5);
    EXPECT_EQ(tasks().lastLevelUpOldLevel, 1);

    profile().SetAmountOfLevel(999);
    screens->ClosePopup("LevelUpPopup");
    // The popup and the old level left by the climbs above are cleared, so the last two checks can
    // only fail because of the call below.
    tasks().lastLevelUpOldLevel = -1;
    const int need = TasksManager::ExpNeeded(999);
    // Three times the need plus 7 leaves 7: at the top level the full amounts are taken off, but
    // no level is gained and no popup opens.
    profile().SetAmountOfExp(need * 3 + 7);
    tasks().CheckPlayerLevel();
    EXPECT_EQ(profile().amountOfLevel(), 999);
    EXPECT_EQ(profile().amountOfExp(), 7);
    EXPECT_EQ(tasks().lastLevelUpOldLevel, -1);
    EXPECT_FALSE(screens->IsPopupActive("LevelUpPopup"));
}

} // namespace
