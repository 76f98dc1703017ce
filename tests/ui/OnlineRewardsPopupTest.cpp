// Play-time rewards: the rows count down to each zone, a zone is paid once from its deadline, a new UTC day
// starts over, and the menu's button counts down, wiggles while a reward waits and goes once all are paid.

#include "ui/OnlineRewardsPopup.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "progression/OnlineRewardManager.h"
#include "progression/PropType.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace {

// Checks play-time rewards from three sides: the popup's rows, the payment into the profile and
// the menu's countdown button. All of them work from one OnlineRewardManager, which the fixture
// fills with four zones and installs before any popup opens, and from the play time the profile
// counts. Play moves engine::Clock forward, and a following step lets the popup or the button
// refresh. TearDown removes the manager, so its zones do not reach other tests.
OnlineReward reward(OnlineRewardType t, int n) {
    OnlineReward r;
    r.rewardType = t;
    r.number = n;
    return r;
}

class OnlineRewardsTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage("english");
        auto m = std::make_shared<OnlineRewardManager>();
        // Zones 1 to 3 are given rewards but no deadline, since the game's own deadlines apply:
        // the tests below expect 3, 10 and 30 minutes for zones 0, 1 and 3. Zone 3 holds two
        // rewards to show that one claim pays both.
        m->zones.resize(4);
        m->zones[0].deadline = 7; // fixed to 180 by the game
        m->zones[0].rewards = {reward(OnlineRewardType::Coins, 200)};
        m->zones[1].rewards = {reward(OnlineRewardType::Keys, 1)};
        m->zones[2].rewards = {reward(OnlineRewardType::HeadSprint, 1)};
        m->zones[3].rewards = {reward(OnlineRewardType::ScoreBooster, 2), reward(OnlineRewardType::Coins, 5)};
        OnlineRewardManager::SetInstance(m);
        profile().SetAmountOfCoins(0);
        // Opens the online day, so the play time counts from 0 and the seconds given to Play can
        // be compared with the deadlines directly.
        profile().CheckOnlineNewDayOpen();
        screens = object("Screens")->AddComponent<UIScreenController>();
    }
    void TearDown() override {
        OnlineRewardManager::SetInstance(nullptr);
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    void Play(int seconds) { engine::Clock::Advance(engine::TimeSpan::FromSeconds(seconds)); }
    OnlineRewardsPopup* Open() {
        screens->PushPopup(OnlineRewardsPopup::ScreenName);
        auto* p = dynamic_cast<OnlineRewardsPopup*>(screens->GetScreenFromCache(OnlineRewardsPopup::ScreenName));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // The row's state: "wait", "get", "got" or "none", and its time text.
    static std::string State(OnlineRewardLine* l) {
        // The first match wins, in the order wait, get, got, so a row showing two of them at once
        // is reported by the earlier one.
        const bool wait = l->unGetBtn->activeSelf(), get = l->getBtn->activeSelf(), got = l->gotSpr->enabled();
        return std::string(wait ? "wait" : get ? "get" : got ? "got" : "none") + " " + l->timeLbl->text();
    }
    UIScreenController* screens = nullptr;
};

TEST_F(OnlineRewardsTest, RowsCountDownToEachZoneAndOfferTheClaimFromItsDeadline) {
    EXPECT_EQ(OnlineRewardManager::Instance().Zones()[0].deadline, 180) << "the deadlines are the game's";
    struct Case {
        int played;
        std::string zone0, zone3;
    };
    // The times are totals since the start. After 179 s zone 0 has 180 - 179 = 1 s left and zone 3
    // has 1800 - 179 = 1621 s, shown as 27:01. At exactly 180 s the claim is already offered.
    const Case cases[] = {{0, "wait 03:00", "wait 30:00"},
                          {179, "wait 00:01", "wait 27:01"},
                          {180, "get Every 3 minutes", "wait 27:00"},
                          {1800, "get Every 3 minutes", "get Every 30 minutes"}};
    int played = 0;
    OnlineRewardsPopup* popup = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // The clock only moves by the difference to the case before, so going from 179 to 180 adds
        // one second.
        Play(c.played - played);
        played = c.played;
        step();
        EXPECT_EQ(State(popup->rewardLines[0].get()), c.zone0);
        EXPECT_EQ(State(popup->rewardLines[3].get()), c.zone3);
    }
    EXPECT_EQ(popup->time->text(), "30:00");
    // Hours appear only above 3600 s; a full hour is still written as 60 minutes.
    EXPECT_EQ(OnlineRewardManager::FormatSeconds(3600), "60:00");
    EXPECT_EQ(OnlineRewardManager::FormatSeconds(3601), "01:00:01");
}

TEST_F(OnlineRewardsTest, EachZonePaysOnceFromItsDeadlineAndANewUtcDayStartsOver) {
    OnlineRewardsPopup* popup = Open();
    OnlineRewardLine* first = popup->rewardLines[0].get();
    OnlineRewardLine* last = popup->rewardLines[3].get();
    last->OnGetClick(); // before its time
    EXPECT_EQ(profile().amountOfCoins(), 0);
    Play(1800);
    step();
    first->OnGetClick();
    first->OnGetClick();
    last->OnGetClick();
    // The second click on zone 0 adds nothing: 200 from zone 0 and 5 from zone 3 make 205. The two
    // score boosters come from the same claim on zone 3.
    EXPECT_EQ(profile().amountOfCoins(), 205);
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::scorebooster), 2);
    EXPECT_TRUE(profile().IsDirty());
    screens->ClosePopup(OnlineRewardsPopup::ScreenName);
    step();
    popup = Open();
    // After reopening, the claimed zone is still marked as claimed, while zone 1, due but not yet
    // claimed, keeps its offer.
    EXPECT_EQ(State(popup->rewardLines[0].get()), "got Every 3 minutes");
    EXPECT_EQ(State(popup->rewardLines[1].get()), "get Every 10 minutes");

    // 18:35:09 now: a start the next day begins it at 0; midnight passing in a running game counts from midnight.
    Play(24 * 3600);
    profile().CheckOnlineNewDayOpen();
    EXPECT_EQ(profile().GetOnlineTime(), 0);
    EXPECT_FALSE(profile().GetOnlineZonePayedOut(0));
    // The play time is back at 0, so this click comes before the deadline and must not mark the
    // zone as paid.
    first->OnGetClick();
    // 18:35:09 plus 5 h 24 min is 23:59:09, and 61 s more is 00:00:10. CheckOnlineNewDayOpen is
    // not called this time, so GetOnlineTime has to notice midnight itself and return 10.
    Play(5 * 3600 + 24 * 60 + 61); // 00:00:10
    EXPECT_EQ(profile().GetOnlineTime(), 10);
    EXPECT_FALSE(profile().GetOnlineZonePayedOut(0));
}

TEST_F(OnlineRewardsTest, TheMenuButtonCountsDownWigglesWhileARewardWaitsAndGoesOnceAllArePaid) {
    engine::GameObject* go = object("Online");
    engine::GameObject* icon = object("Icon", go->transform());
    engine::GameObject* label = object("Countdown", go->transform());
    engine::GameObject* dot = object("Dot", go->transform());
    auto* button = go->AddComponent<OnlineButton>();
    button->iconWheel = icon->transform();
    button->countdownLabel = label->AddComponent<widgets::UILabel>();
    button->tip = dot->AddComponent<widgets::UISprite>();
    // Called by hand once the icon, the label and the dot are assigned, so that it runs with all
    // three in place.
    button->Awake();
    struct Case {
        int played;
        const char* text;
    };
    // 180 - 55 = 125 s reads 2:05 and 180 - 121 = 59 s reads 0:59. Unlike the popup's rows, the
    // button writes minutes without a leading zero.
    const Case cases[] = {{55, "2:05"}, {121, "0:59"}, {180, "Collect"}};
    int played = 0;
    for (const Case& c : cases) {
        Play(c.played - played);
        played = c.played;
        step();
        EXPECT_EQ(button->countdownLabel->text(), c.text) << c.played;
    }
    EXPECT_TRUE(button->tip->enabled());
    // A reward waits: 0.25 s into a cycle the icon stands enlarged, a second later at rest.
    button->animTimer = 0.25f - engine::Time::unscaledDeltaTime();
    step();
    EXPECT_GT(icon->transform()->localScale().x, 1.1f);
    button->animTimer = 1.0f;
    step();
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 1.0f);

    OnlineRewardManager::Instance().PayZone(0);
    step();
    EXPECT_FALSE(button->tip->enabled()) << "the dot follows the claim";
    // With zone 0 paid, the button counts to zone 1 at 10 minutes: 600 - 180 = 420 s.
    EXPECT_EQ(button->countdownLabel->text(), "7:00");
    // Brings the total to 1980 s, past the last deadline of 1800, before the other zones are paid.
    Play(1800);
    for (int z = 1; z < 4; ++z)
        OnlineRewardManager::Instance().PayZone(z);
    step();
    EXPECT_FALSE(go->activeSelf());
}

} // namespace
