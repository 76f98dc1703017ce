// The game-over tally: the run's coins counted up after what the run won was revealed, banked once by continue or
// multiplied by a video, the new best score, the rating prompt, the interstitial and the way back to the menu.

#include "ui/GameOverScreen.h"
#include "engine/Time.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "progression/RewardManager.h"
#include "progression/ShopManager.h"
#include "progression/TasksManager.h"
#include "run/GameStats.h"
#include "services/MySDKManager.h"
#include "services/TrackPoint.h"
#include "ui/GetFreeRewardPopup.h"
#include "ui/PauseScreen.h"
#include "ui/ScreenFixture.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UIToggle.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the real tally on stepped engine time, with probes in place of the menu and three of the
// popups. GameOver() puts coins and score into GameStats and then pushes the screen, which takes
// them from there; the tests go on to close popups, press buttons or step until the continue
// button shows. Video requests, interstitials and task events are recorded in the fixture, and a
// video stays unanswered until the test calls answer. The hooks outlive a single test and hold the
// fixture, so TearDown has to take them out before it goes.
class GameOverScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        GameStats::ResetInstance();
        TrackPoint::ResetInstance();
        screens = object("Screens")->AddComponent<UIScreenController>();
        for (const char* name : {"FrontUI", "CelebrationPopup", "Box_Open", "RatingPopup"})
            Probe(name);
        MySDKManager::SetVideoChannel([this](const std::string& placement, auto success, auto failure) {
            placements.push_back(placement);
            // videoWorks is read when the answer is called, not when the video is asked for, so a
            // test can press the button first and choose the outcome afterwards.
            answer = [this, success, failure] { (videoWorks ? success : failure)(); };
            return true;
        });
        GameOverScreen::showInterstitial = [this](const std::string& placement) {
            interstitials.push_back({placement, engine::Time::time()});
        };
        events = TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int amount) {
            heard.push_back({t, amount});
        });
        // No new best score unless a test wants one.
        profile().ResetHighestScoreTo(1'000'000);
        profile().SetAmountOfCoins(0);
    }
    void TearDown() override {
        events.Disconnect();
        GameOverScreen::showInterstitial = nullptr;
        MySDKManager::SetVideoChannel(nullptr);
        TrackPoint::ResetInstance();
        GameStats::ResetInstance();
        RewardManager::canShowMultipleQueuedCelebrations = false;
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    void Probe(const std::string& name) {
        engine::GameObject* go = object(name, screens->transform());
        go->SetActive(false);
        auto* p = go->AddComponent<uitest::Probe>();
        p->screenName = name;
        screens->RegisterScreen(p);
    }
    // The run ends with these coins and this score.
    GameOverScreen* GameOver(int coins, int score = 1000) {
        GameStats::Instance().SetCoins(coins);
        GameStats::Instance().SetScore(score);
        screens->PushScreen(GameOverScreen::ScreenName);
        auto* s = dynamic_cast<GameOverScreen*>(screens->GetScreenFromCache(GameOverScreen::ScreenName));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // One step is a sixtieth of a second. The added half rounds to the nearest step, so 0.2 s
    // gives 12 steps even if the float product falls just short of 12.
    void Seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    // Steps until the continue button shows (at most 10 s); the seconds it took.
    float UntilContinue(GameOverScreen* s) {
        const float start = engine::Time::time();
        for (int i = 0; i < 600 && !s->confirmBtnGo->activeSelf(); ++i)
            step();
        return engine::Time::time() - start;
    }
    void LoadConfig(int interDelay, int buttonDelay) {
        auto config = std::make_shared<NewFireBase>();
        // Both delays are in milliseconds: 2000 holds the interstitial for 2 s and 1500 the button
        // for 1.5 s.
        config->inter_delay = interDelay;
        config->button_delay = buttonDelay;
        TrackPoint::firebaseData = config;
        TrackPoint::Instance().firebaseNum = 2;
    }
    int Heard(TaskTarget t) const {
        int n = 0;
        // Adds up the amounts and not the events, so 100 coins read 100 whether told in one event
        // or in many.
        for (auto& [target, amount] : heard)
            if (target == t) n += amount;
        return n;
    }
    std::string Label(const engine::Ref<widgets::UILabel>& l) const { return l ? l->text() : "?"; }

    UIScreenController* screens = nullptr;
    std::vector<std::string> placements;
    std::function<void()> answer;
    bool videoWorks = true;
    std::vector<std::pair<std::string, float>> interstitials;
    std::vector<std::pair<TaskTarget, int>> heard;
    engine::Subscription events;
};

TEST_F(GameOverScreenTest, CountUpLastsByTheRunsCoinsAndEndsOnTheExactTotals) {
    EXPECT_FLOAT_EQ(GameOverScreen::CountUpSeconds(100), 1.65f);
    EXPECT_FLOAT_EQ(GameOverScreen::CountUpSeconds(200), 3.0f);
    // 5000 coins last no longer than 200: the count-up is capped at 3 s.
    EXPECT_FLOAT_EQ(GameOverScreen::CountUpSeconds(5000), 3.0f);
    EXPECT_EQ(GameOverScreen::CountUpValue(0, 100, 0.5f), 50);
    EXPECT_EQ(GameOverScreen::CountUpValue(0, 1, 0.5f), 0) << "a half goes to the even neighbour";
    // Half of 3 is 1.5 and its even neighbour is 2, so a half can go up as well as down.
    EXPECT_EQ(GameOverScreen::CountUpValue(0, 3, 0.5f), 2);
    struct Case {
        int coins;
        float seconds; // from the tally's show to the continue button (template delay 0.5 s)
    };
    // Show animation 0.35 s, pause 0.2 s, the count, the button's delay.
    for (const Case& c :
         {Case{0, 0.35f + 0.5f}, Case{100, 0.35f + 0.2f + 1.65f + 0.5f}, Case{1000, 0.35f + 0.2f + 3.0f + 0.5f}}) {
        // The rows come to 0.85 s, 2.7 s and 4.05 s; without coins both the pause and the count
        // are left out.
        SCOPED_TRACE(c.coins);
        heard.clear();
        screens->SwitchScreen("FrontUI");
        GameOverScreen* s = GameOver(c.coins, 700);
        const int finalScore = 700 + GameStats::CoinToScoreConversion(c.coins);
        EXPECT_EQ(Label(s->scoreLabel), "700");
        EXPECT_TRUE(s->showGo->activeSelf()) << "nothing to reveal: the tally shows at once";
        // Half a second is past the 0.35 s show animation but still inside the 0.2 s pause, which
        // ends at 0.55 s, so a run with coins already reads as counting up before the first number
        // moves. It is also before the earliest continue button, at 0.85 s.
        step(30);
        EXPECT_EQ(s->IsCountingUpCoins(), c.coins > 0);
        const float took = UntilContinue(s) + 0.5f;
        EXPECT_NEAR(took, c.seconds, 3.0f / 60);
        EXPECT_FALSE(s->IsCountingUpCoins());
        EXPECT_EQ(Label(s->scoreLabel), std::to_string(c.coins ? finalScore : 700));
        EXPECT_EQ(Label(s->collectedCoinLabel), std::to_string(c.coins));
        EXPECT_EQ(Heard(TaskTarget::GetExactlyAmountOfCoins), c.coins) << "none for a run without coins";
    }
}

TEST_F(GameOverScreenTest, ContinueBanksTheRunOnceAndTheProfileKeepsItWithTheBestScore) {
    // A score above 0 beats this best, which brings the celebration in front of the tally.
    profile().ResetHighestScoreTo(0);
    profile().SetAmountOfCoins(40);
    GameOverScreen* s = GameOver(250, 3000);
    const int finalScore = 3000 + GameStats::CoinToScoreConversion(250);
    // A new best score is celebrated first.
    EXPECT_EQ(screens->GetCurrentPopupName(), "CelebrationPopup");
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    EXPECT_EQ(profile().pendingRewards().back().rewardType, CelebrationRewardType::highscore);
    EXPECT_EQ(Heard(TaskTarget::BeatOwnHighscore), 1);
    EXPECT_FALSE(s->showGo->activeSelf());
    screens->ClosePopup("CelebrationPopup");
    // Closing the celebration shows the tally within the same call; no step runs in between.
    EXPECT_TRUE(s->showGo->activeSelf());
    UntilContinue(s);
    s->OnConfirmClick(nullptr);
    // 40 + 250 is 290. A second payment would make it 540, and the late press on the double button
    // must not even ask for a video.
    s->OnConfirmClick(nullptr);
    s->OnDoubleClick(nullptr);
    EXPECT_TRUE(placements.empty());
    EXPECT_EQ(profile().amountOfCoins(), 290);
    // Taking the plain coins counts as one declined video, and one decline lifts the next offer
    // that day for 100 coins from x2 to x3.
    EXPECT_EQ(profile().donotClickGameOverDoubleCoinViewCount(), 1);
    Seconds(0.2f);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    PlayerInfo& again = reload();
    EXPECT_EQ(again.amountOfCoins(), 290);
    // The kept best includes the points the coins turn into, although the celebration came up
    // before the count-up had run.
    EXPECT_EQ(again.highestScore(), finalScore);
    EXPECT_EQ(again.gameOverFullAdCount(), 1);
}

TEST_F(GameOverScreenTest, AScoreEqualToTheBestIsNoNewBest) {
    // Without coins the score stays at 1000 and meets the best exactly; a comparison that let
    // equal scores pass would queue a highscore reward.
    profile().ResetHighestScoreTo(1000);
    GameOver(0, 1000);
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 0);
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    EXPECT_EQ(Heard(TaskTarget::BeatOwnHighscore), 0);
}

TEST_F(GameOverScreenTest, TheVideoPaysTheRunsCoinsTimesTheDaysMultiple) {
    struct Case {
        int declines;
        int accepted;
        int coins;
        int multiple;
    };
    // Each row is declines, accepted videos, coins and the multiple. Declines raise the offer from
    // 2 to 3, 5 and 10, while a large run lowers it again: after three declines 400 coins get x10,
    // 1000 get x5 and 2000 get x3. Two accepted videos bring 400 coins down from x10 to x2.
    const Case cases[] = {{0, 0, 100, 2},  {1, 0, 100, 3},  {2, 0, 400, 5},  {2, 0, 600, 3},
                          {3, 0, 400, 10}, {3, 0, 1000, 5}, {3, 0, 2000, 3}, {3, 2, 400, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.declines) + "/" + std::to_string(c.accepted) + "/" + std::to_string(c.coins));
        screens->CloseAllPopups();
        screens->SwitchScreen("FrontUI");
        profile().SetAmountOfCoins(0);
        // A date of today keeps the counts set below; with one from the day before, the screen
        // starts the declines again from 0.
        profile().SetLastGameOverDoubleCoinViewDate(engine::Clock::UtcNow());
        profile().SetDonotClickGameOverDoubleCoinViewCount(c.declines);
        profile().SetGameOverDoubleCoinViewCycleCount(c.accepted);
        GameOverScreen* s = GameOver(c.coins);
        EXPECT_EQ(s->gameOverDoubleCoinViewRate, c.multiple);
        EXPECT_EQ(Label(s->doubleLbl), "Coins x" + std::to_string(c.multiple));
        s->OnDoubleClick(nullptr);
        ASSERT_TRUE(answer);
        answer();
        EXPECT_EQ(profile().amountOfCoins(), c.coins * c.multiple) << "the plain coins are not added as well";
        EXPECT_EQ(profile().donotClickGameOverDoubleCoinViewCount(), 0);
        EXPECT_EQ(profile().gameOverDoubleCoinViewCycleCount(), c.accepted + 1);
        EXPECT_EQ(screens->GetCurrentPopupName(), GetFreeRewardPopup::ScreenName);
        // Emptied so that the check on answer in the next round proves a new request was made.
        answer = nullptr;
    }
    EXPECT_EQ(placements, std::vector<std::string>(std::size(cases), "double_coins"));
}

TEST_F(GameOverScreenTest, ANewUtcDayStartsAgainAtTwo) {
    // Both the offer and the stored count go back: five declines from yesterday are worth nothing
    // today.
    profile().SetLastGameOverDoubleCoinViewDate(engine::Clock::UtcNow().AddDays(-1));
    profile().SetDonotClickGameOverDoubleCoinViewCount(5);
    EXPECT_EQ(GameOver(100)->gameOverDoubleCoinViewRate, 2);
    EXPECT_EQ(profile().donotClickGameOverDoubleCoinViewCount(), 0);
}

TEST_F(GameOverScreenTest, AFailedVideoLeavesTheScreenUsableAndAPendingOneTakesNoSecondPress) {
    GameOverScreen* s = GameOver(100);
    UntilContinue(s);
    const int multiple = s->gameOverDoubleCoinViewRate;
    s->OnDoubleClick(nullptr);
    s->OnDoubleClick(nullptr);
    // Continue is locked too while the video is out; banking here and paying for the video later
    // would count the run twice.
    s->OnConfirmClick(nullptr);
    EXPECT_EQ(placements.size(), 1u) << "one request while it is out";
    videoWorks = false;
    answer();
    answer(); // a second answer changes nothing
    EXPECT_FALSE(s->interactionLocked);
    EXPECT_EQ(s->gameOverDoubleCoinViewRate, multiple);
    EXPECT_EQ(profile().amountOfCoins(), 0);
    EXPECT_EQ(profile().gameOverDoubleCoinViewCycleCount(), 0);
    s->OnConfirmClick(nullptr);
    EXPECT_EQ(profile().amountOfCoins(), 100);
}

TEST_F(GameOverScreenTest, AVideoForARunWithoutCoinsLeavesAtOnceAndCountsAsAccepted) {
    GameOverScreen* s = GameOver(0);
    s->OnDoubleClick(nullptr);
    answer();
    EXPECT_EQ(profile().gameOverDoubleCoinViewCycleCount(), 1);
    EXPECT_TRUE(screens->IsPopupQueueEmpty()) << "no free-reward popup for nothing";
    Seconds(0.2f);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
}

TEST_F(GameOverScreenTest, TheRatingPromptComesOnlyAtTheSecondRun) {
    for (int runs : {1, 2, 3}) {
        SCOPED_TRACE(runs);
        // Takes away the prompt queued in the round before, which would otherwise still be found
        // at the third run.
        screens->CloseAllPopups();
        screens->SwitchScreen("FrontUI");
        profile().SetNumberOfRuns(runs);
        GameOver(10);
        Seconds(0.5f);
        EXPECT_EQ(screens->IsPopupAlreadyQueued("RatingPopup"), runs == 2);
    }
}

TEST_F(GameOverScreenTest, ARunWithChestsGoesThroughTheCelebrationAndTheOpenBoxBeforeTheTally) {
    profile().ResetHighestScoreTo(0);
    GameStats::Instance().SetChestPickups(5);
    // Starts as another type so that the switch to Game, made by the time the box is queued, can
    // be seen.
    ShopManager::Instance().chestType = ChestType::Normal;
    GameOverScreen* s = GameOver(30);
    EXPECT_EQ(screens->popupQueue(), std::vector<std::string>{"CelebrationPopup"});
    // Time alone moves nothing on; each stage starts when the popup before it is closed.
    Seconds(1);
    EXPECT_FALSE(s->showGo->activeSelf());
    screens->ClosePopup("CelebrationPopup");
    EXPECT_EQ(screens->popupQueue(), std::vector<std::string>{"Box_Open"});
    EXPECT_EQ(ShopManager::Instance().chestType, ChestType::Game);
    EXPECT_FALSE(s->showGo->activeSelf());
    screens->ClosePopup("Box_Open");
    EXPECT_TRUE(s->showGo->activeSelf());
    // The second stage runs once per game over.
    heard.clear();
    s->SetupAfterChest();
    // Run twice, the stage would report the run's 30 coins here again.
    EXPECT_EQ(Heard(TaskTarget::GetExactlyAmountOfCoins), 0);
    UntilContinue(s);
    s->OnConfirmClick(nullptr);
    Seconds(0.2f);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    EXPECT_EQ(profile().amountOfCoins(), 30);
}

TEST_F(GameOverScreenTest, TheInterstitialWaitsForTheConfiguredDelay) {
    struct Case {
        bool loaded;
        int interDelay;
        float at; // seconds after the screen shows
    };
    // Without a loaded config the interstitial comes at once, the same as with a delay of 0.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 2000, 2}}) {
        SCOPED_TRACE(std::to_string(c.loaded) + " " + std::to_string(c.interDelay));
        interstitials.clear();
        TrackPoint::ResetInstance();
        if (c.loaded) LoadConfig(c.interDelay, 0);
        screens->SwitchScreen("FrontUI");
        const float shown = engine::Time::time();
        GameOver(10);
        Seconds(c.at + 0.1f);
        ASSERT_EQ(interstitials.size(), 1u);
        EXPECT_EQ(interstitials[0].first, "end");
        EXPECT_NEAR(interstitials[0].second - shown, c.at, 2.0f / 60);
    }
    // Leaving first stops the wait.
    interstitials.clear();
    LoadConfig(2000, 0);
    screens->SwitchScreen("FrontUI");
    GameOver(10);
    Seconds(1);
    screens->SwitchScreen("FrontUI");
    // This ends 3 s after the show, well past the 2 s at which the wait would have run out.
    Seconds(2);
    EXPECT_TRUE(interstitials.empty());
}

TEST_F(GameOverScreenTest, TheConfiguredButtonDelayReplacesTheTemplates) {
    struct Case {
        bool loaded;
        int buttonDelay;
        float delay;
    };
    // A loaded 0 is taken as no delay and does not fall back to the template's 0.5 s, so with the
    // show animation the rows give 0.85 s, 0.35 s and 1.85 s.
    for (const Case& c : {Case{false, 0, 0.5f}, Case{true, 0, 0}, Case{true, 1500, 1.5f}}) {
        SCOPED_TRACE(std::to_string(c.loaded) + " " + std::to_string(c.buttonDelay));
        TrackPoint::ResetInstance();
        if (c.loaded) LoadConfig(0, c.buttonDelay);
        screens->SwitchScreen("FrontUI");
        GameOverScreen* s = GameOver(0);
        // No coins: the button's delay starts when the show animation ends.
        EXPECT_NEAR(UntilContinue(s), 0.35f + c.delay, 3.0f / 60);
    }
}

TEST_F(GameOverScreenTest, LeavingThroughTheNewCityPopupReachesTheMenuWithAnEmptyQueue) {
    // With a city order forced, leaving goes through one more popup: the reward's button puts the
    // new-city popup in the queue, and only closing that one leads to the menu.
    profile().SetForceNextCityOrder(2);
    GameOverScreen* s = GameOver(100);
    UntilContinue(s);
    s->OnDoubleClick(nullptr);
    answer();
    auto* reward = dynamic_cast<GetFreeRewardPopup*>(screens->GetScreenFromCache(GetFreeRewardPopup::ScreenName));
    ASSERT_NE(reward, nullptr);
    reward->GetBtnOnClick();
    Seconds(2);
    // The reward popup closed itself, not the new-city popup its callback put in front.
    EXPECT_EQ(screens->popupQueue(), std::vector<std::string>{UnlockNewScreenPopup::ScreenName});
    EXPECT_EQ(screens->GetTopScreenName(), GameOverScreen::ScreenName);
    auto* city = dynamic_cast<UnlockNewScreenPopup*>(screens->GetScreenFromCache(UnlockNewScreenPopup::ScreenName));
    ASSERT_NE(city, nullptr);
    city->OnCloseClick();
    Seconds(0.5f);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    EXPECT_EQ(profile().amountOfCoins(), 100 * s->gameOverDoubleCoinViewRate);
}

} // namespace

TEST_F(GameOverScreenTest, TheConfirmPopupSwitchesItsFlagOnAtItsFirstShowAndItsCheckBoxWritesIt) {
    screens->PushPopup(GameOverDoubleConfirmPopup::ScreenName);
    auto* popup =
        dynamic_cast<GameOverDoubleConfirmPopup*>(screens->GetScreenFromCache(GameOverDoubleConfirmPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(profile().firstGameOverNoRemind());
    EXPECT_TRUE(profile().gameOverDoubleConfirmNoRemind());
    EXPECT_TRUE(popup->toggle->value());
    EXPECT_EQ(Label(popup->reminderLbl), "Don't ask again");
    step();
    popup->toggle->OnClick();
    EXPECT_FALSE(profile().gameOverDoubleConfirmNoRemind());
    popup->OnDoubleClick(nullptr);
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    // Later shows keep what the player chose.
    screens->PushPopup(GameOverDoubleConfirmPopup::ScreenName);
    // The box was switched off before, so a second show that set the default again would find it
    // checked.
    EXPECT_FALSE(popup->toggle->value());
}
