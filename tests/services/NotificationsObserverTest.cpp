// The menu badges light for what waits for the player and go dark once it is claimed.

#include "services/NotificationsObserver.h"
#include "progression/LevelExpManager.h"
#include "services/Notification.h"
#include "services/NotificationController.h"
#include "ui/UIFixture.h"
#include "widgets/UISprite.h"

#include <functional>
#include <vector>

namespace {

// Sets up one badge with three dots and a player for whom nothing is waiting, so that a dot lit
// later comes from what the test arranged. The observer is a shared instance that outlives each
// test, which is why the badge is registered in SetUp and taken out in TearDown.
class NotificationsObserverTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        NotificationController::RegisterChecks();
        // Three missions and one achievement, each with a goal of 10.
        profile().InitCurrentTaskSet(0, 3, true);
        // Entries 0 to 2 are the missions and entry 3 is the achievement. Its progress is set by
        // index 3, but its reward flag by index 0, because achievements are counted separately
        // there.
        std::vector<MissionTask> tasks(4);
        for (MissionTask& t : tasks)
            t.aim = 10;
        TasksManager::Instance().SetCombinedEntries(tasks, std::vector<TaskTemplate>(4));
        // At rest: today's sign-in claimed, this task set looked at.
        profile().SetDailyLandingLastPayoutDayOfYear(engine::Clock::Now().DayOfYear());
        profile().SetDailyLandingPayedOut(true);
        // A remembered set equal to the current one counts as seen. Any other number would light
        // the mission dot once no cool-down is running.
        engine::Preferences::SetInt(NotificationController::TipTaskSetKey, profile().currentTaskSet());
        // Dot 0 shows achievements, dot 1 achievements or missions, dot 2 the sign-in.
        engine::GameObject* go = object("Menu");
        badge = go->AddComponent<Notification>();
        for (int k = 0; k < 3; ++k)
            badge->dots.emplace_back(object("Dot", go->transform())->AddComponent<widgets::UISprite>());
        // The ids combine kinds as bits: 33 is 1 + 32, achievements and missions together.
        badge->ids = {1, 33, 2};
        NotificationsObserver::Instance().RegisterNotificationAction(go);
        NotificationsObserver::Instance().RegisterNotificationAction(go);
    }
    void TearDown() override {
        // This must come before the base TearDown, while the badge and its object still exist.
        NotificationsObserver::Instance().UnregisterNotificationAction(badge->gameObject());
        UIFixture::TearDown();
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (auto& d : badge->dots)
            lit.push_back(d->enabled());
        return lit;
    }
    Notification* badge = nullptr;
};

TEST_F(NotificationsObserverTest, DotsLightForWhatWaitsAndGoDarkWhenItIsClaimed) {
    using Lights = std::vector<bool>;
    // Each case makes something wait, names the dots it lights, and then claims it, which must
    // bring the badge back to rest.
    struct Case {
        const char* what;
        std::function<void(PlayerInfo&)> arrange;
        Lights lit;
        std::function<void(PlayerInfo&)> claim;
    };
    const Case cases[] = {
        {"a claimable achievement",
         [](PlayerInfo& p) { p.SetCurrentTaskProgress(3, 10); },
         {true, true, false},
         [](PlayerInfo& p) { p.SetCurrentAchivementReward(0, true); }},
        {"an unpaid mission",
         [](PlayerInfo& p) { p.SetCurrentTaskProgress(1, 10); },
         {false, true, false},
         [](PlayerInfo& p) { p.SetCurrentTaskReward(1, true); }},
        {"a task set whose cool-down ended",
         [](PlayerInfo& p) {
             LevelExpManager::Instance().ForceCoolingDownOver();
             engine::Preferences::SetInt(NotificationController::TipTaskSetKey, p.currentTaskSet() + 7);
         },
         {false, true, false},
         [](PlayerInfo& p) {
             // Opening the mission popup remembers the set and re-checks the kind.
             engine::Preferences::SetInt(NotificationController::TipTaskSetKey, p.currentTaskSet());
             // Writing the preference does not re-check anything, so this notification is what
             // turns the dot off.
             NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::TaskReward);
         }},
        {"a new day",
         [](PlayerInfo&) { engine::Clock::SetFixedUtc(profiletest::utc(2024, 3, 8, 9)); },
         {false, false, true},
         [](PlayerInfo& p) {
             // The payout needs an award table to read, and seven default entries are enough.
             DailyLandingAwards::awards = std::vector<DailyLandingAward>(7);
             p.ReceiveDailyLandingPayout(1, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one profile, so each starts from what the last one left, and this check
        // shows that its claim was complete. The new day stands last because it moves the fixed
        // clock forward.
        NotificationsObserver::Instance().NotifyNotificationDataChange();
        ASSERT_EQ(Lit(), (Lights{false, false, false}));
        c.arrange(profile());
        NotificationsObserver::Instance().NotifyNotificationDataChange(); // the menu shows
        EXPECT_EQ(Lit(), c.lit);
        c.claim(profile());
        // No general notification is sent between claim and check, so the claim itself has to
        // refresh the dots.
        EXPECT_EQ(Lit(), (Lights{false, false, false}));
    }
}

TEST_F(NotificationsObserverTest, ARunningCoolDownHidesANewTaskSetButNotAnUnpaidMission) {
    // Starts the cool-down. The set remembered below differs from the current one and would light
    // the dot if no cool-down were running.
    LevelExpManager::Instance().SetNewTime();
    engine::Preferences::SetInt(NotificationController::TipTaskSetKey, profile().currentTaskSet() + 1);
    NotificationsObserver::Instance().NotifyNotificationDataChange();
    EXPECT_FALSE(NotificationsObserver::Instance().GetValueByNotificationType(NotificationType::TaskReward));
    // Mission 2 reaches its goal of 10 unpaid, and that counts even during the cool-down.
    profile().SetCurrentTaskProgress(2, 10);
    NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::TaskReward);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false}));
    // Re-evaluating one kind leaves the dots of other kinds alone.
    badge->dots[2]->SetEnabled(true);
    NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::TaskReward);
    EXPECT_TRUE(badge->dots[2]->enabled());
}

TEST_F(NotificationsObserverTest, DestroyedBadgesArePrunedAndUnknownDotsIgnored) {
    NotificationsObserver::Instance().NotifyNotificationDataChange();
    // The badge has dots 0 to 2, so 5 and -1 lie outside at either end and must be passed over.
    badge->SetNotification(5, true);
    badge->SetNotification(-1, true);
    // SetUp registered the same object twice, and it is held once.
    EXPECT_EQ(NotificationsObserver::Instance().registeredCount(), 1u);
    engine::GameObject* other = object("Other");
    other->AddComponent<Notification>()->ids = {1};
    NotificationsObserver::Instance().RegisterNotificationAction(other);
    EXPECT_EQ(NotificationsObserver::Instance().registeredCount(), 2u);
    // The object goes without being unregistered, so the next notification meets the dead entry
    // and has to drop it.
    engine::DestroyImmediate(other);
    NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::AchiementFinished, true);
    EXPECT_EQ(NotificationsObserver::Instance().registeredCount(), 1u);
    // The value handed in is used as given, though no achievement is finished. Dots 0 and 1 both
    // include that kind and light together.
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    // Clears the forced value again, as the observer lives on after this test.
    NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::AchiementFinished, false);
}

} // namespace
