// The menu's free video box: it drops in after a wait counted only while the menu is idle, goes when a run
// starts, and a watched video pays its reward through the free-reward popup; the waiting popup closes itself
// after a time of unpaused play; the cool-down store answers unknown keys safely.

#include "services/WatchFreeViewPopup.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "foundation/LoadScene.h"
#include "progression/FreeRewardManager.h"
#include "services/MySDKManager.h"
#include "ui/MainScreen.h"
#include "ui/OnlineRewardsPopup.h"
#include "ui/PauseScreen.h"
#include "ui/PrizeWheelPopup.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"

namespace {

// Opens the main menu, finds its box and shortens the wait to 2 s. Videos go to a channel set up
// here that answers inside the call, with success or failure chosen by videoWorks, and notes each
// placement. The channel and the reward callback are static and can refer to this test's objects,
// so TearDown clears them.
class FreeViewTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        profile().SetTutorialStep(3);
        profile().SetAmountOfCoins(0);
        DailyLandingAwards::awards = std::vector<DailyLandingAward>(7);
        engine::Preferences::SetInt(MainScreen::NewPlayerShowDailyRewardKey, 1);
        screens = object("Screens")->AddComponent<UIScreenController>();
        MySDKManager::SetVideoChannel([this](const std::string& placement, auto success, auto failure) {
            placements.push_back(placement);
            (videoWorks ? success : failure)();
            return true;
        });
        screens->PushScreen(MainScreen::ScreenName);
        // Popups that opened with the menu would hold up the countdown, so they are closed and two
        // frames are run first.
        screens->CloseAllPopups();
        step(2);
        box = engine::FindObjectOfType<FreeViewBox>();
        ASSERT_NE(box, nullptr);
        box->wait = 2;
        // Hides the box and loads the countdown again, so that the new wait is used instead of the
        // one it started with.
        box->OnIntroRun();
    }
    void TearDown() override {
        MySDKManager::SetVideoChannel(nullptr);
        WatchFreeViewPopup::onRewardSuccess = nullptr;
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    void Seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    // Being shown is not enough: the box must also have dropped below 500, so it is not counted as
    // down at the very start of its fall.
    bool Down() const { return box->isShow && box->transform()->localPosition().y < 500; }

    UIScreenController* screens = nullptr;
    FreeViewBox* box = nullptr;
    std::vector<std::string> placements;
    bool videoWorks = true;
};

TEST_F(FreeViewTest, TheWaitPausesWhileAPopupIsQueuedOrAScreenIsOnTopAndARunHidesTheBox) {
    // Uses up 1 s of the 2 s wait. Each 5 s stretch below would finish the rest if the countdown
    // ran under a popup or another screen.
    Seconds(1);
    screens->QueuePopup("SettingsPopup");
    Seconds(5);
    EXPECT_FALSE(Down()) << "no countdown under a popup";
    screens->CloseAllPopups();
    step();
    screens->PushScreen("AchievementScreen");
    Seconds(5);
    EXPECT_FALSE(Down()) << "no countdown under another screen";
    screens->BackToPrevious();
    step(3);
    // The tolerance covers the few frames in which the menu was on top again.
    EXPECT_NEAR(box->time, 1, 0.1) << "it resumes where it stopped";
    ASSERT_TRUE(box->particlesHelp);
    EXPECT_FALSE(box->particlesHelp->IsPlaying());
    // About 1 s was left, so 1.2 s brings the box down.
    Seconds(1.2f);
    EXPECT_TRUE(Down());
    EXPECT_TRUE(box->particlesHelp->IsPlaying()) << "its landing dust";
    box->OnIntroRun();
    EXPECT_FALSE(Down());
    EXPECT_FALSE(box->particlesHelp->IsPlaying());
    EXPECT_FLOAT_EQ(box->time, box->wait) << "the full wait starts again";
}

TEST_F(FreeViewTest, AWatchedVideoPaysTheBoxsRewardOnceAndAFailedOneNothing) {
    // Before the box is down, a press must not open anything.
    box->OnMouseUpAsButton(); // not down yet
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    Seconds(2.2f);
    ASSERT_TRUE(Down());
    screens->QueuePopup("SettingsPopup");
    box->OnMouseUpAsButton();
    EXPECT_FALSE(screens->IsPopupActive(WatchFreeViewPopup::ScreenName)) << "a queued popup comes first";
    screens->CloseAllPopups();
    step();

    // The failing round goes first and leaves the box down, so the second round can press it
    // again. Coins are still 0 then, and the amount after success is exactly one reward.
    for (bool works : {false, true}) {
        SCOPED_TRACE(works);
        videoWorks = works;
        // Opens the offer popup, which is fetched from the cache after a frame.
        box->OnMouseUpAsButton();
        step();
        auto* popup = dynamic_cast<WatchFreeViewPopup*>(screens->GetScreenFromCache(WatchFreeViewPopup::ScreenName));
        ASSERT_NE(popup, nullptr);
        popup->OnFreeViewClick();
        popup->OnFreeViewClick(); // a second video after the first pays nothing more
        step(3);
        EXPECT_EQ(profile().amountOfCoins(), works ? box->rewardAmount : 0);
        EXPECT_EQ(screens->IsPopupActive(FreeRewardManager::PopupName), works);
        // After a failure the offer stays open so the player can try again. After a success it
        // closes and the free-reward popup is shown in its place.
        EXPECT_EQ(screens->IsPopupActive(WatchFreeViewPopup::ScreenName), !works) << "a failure leaves it open";
        if (!works) screens->CloseAllPopups();
        step();
    }
    EXPECT_EQ(placements.front(), "free_view_0");
    EXPECT_FALSE(Down()) << "paid: the box waits again";
}

TEST_F(FreeViewTest, TheWaitingPopupClosesItselfByNameAfterItsTimeOfUnpausedPlay) {
    screens->PushPopup(VideoLoadingPopup::ScreenName);
    auto* waiting = dynamic_cast<VideoLoadingPopup*>(screens->GetScreenFromCache(VideoLoadingPopup::ScreenName));
    ASSERT_NE(waiting, nullptr);
    // One second keeps the test short: at 0.5 s the popup must still be open, and at 1.2 s it must
    // be closed.
    waiting->maxSeconds = 1;
    // Another popup comes to the front: the waiting popup still closes only itself.
    screens->PushPopup("SettingsPopup");
    Seconds(0.5f);
    EXPECT_TRUE(screens->IsPopupActive(VideoLoadingPopup::ScreenName));
    Seconds(0.7f);
    EXPECT_FALSE(screens->IsPopupActive(VideoLoadingPopup::ScreenName));
    EXPECT_TRUE(screens->IsPopupActive("SettingsPopup"));
}

TEST_F(FreeViewTest, TheCoolDownStoreKeepsTheFirstIntervalAndAnswersUnknownKeys) {
    WatchFreeViewSystem& s = WatchFreeViewSystem::Instance();
    EXPECT_EQ(s.GetCoolingDownTime("nothing"), "");
    EXPECT_FALSE(s.IsCoolingDownOver("nothing"));
    // The first interval for a key stays: the result is 01:30 from 90 s, not 00:05 from the second
    // call.
    s.AddNewTime("offer", 90);
    s.AddNewTime("offer", 5);
    s.SetFreeTime("offer");
    EXPECT_EQ(s.GetCoolingDownTime("offer"), "01:30");
    EXPECT_FALSE(s.IsCoolingDownOver("offer"));
    // The clock is moved by hand to 91 s, just past the 90 s interval, so no real time is spent.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(91));
    EXPECT_TRUE(s.IsCoolingDownOver("offer"));
    // A removed key answers like one never added: its cool-down is not over.
    s.RemoveTime("offer");
    EXPECT_FALSE(s.IsCoolingDownOver("offer"));
}

// Taps at points of the 720x1280 interface (its centre is the origin), as a finger makes them.
TEST_F(FreeViewTest, TheMenuOffersTheWheelThePlayTimeRewardsAndTheBoxAndEachPaysWhatItShows) {
    // Pointer positions count from the bottom left, so half of the 720x1280 interface is added:
    // (-110, 450) becomes (250, 1090). Press and release each get their own frame, and two more
    // frames let the screen they open appear.
    auto tap = [this](float x, float y) {
        for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
            engine::InputEvent e;
            e.type = type;
            e.pointerId = 0;
            e.position = {x + 360, y + 640};
            engine::Input::Push(e);
            step();
        }
        step(2);
    };
    tap(-110, 450);
    EXPECT_TRUE(screens->IsPopupActive(OnlineRewardsPopup::ScreenName));
    screens->CloseAllPopups();
    step(2);

    tap(290, -390);
    auto* wheel = dynamic_cast<PrizeWheelPopup*>(screens->GetScreenFromCache(PrizeWheelPopup::ScreenName));
    ASSERT_TRUE(wheel && screens->IsPopupActive(PrizeWheelPopup::ScreenName));
    // Every prize is turned into coins, so wherever the wheel stops, the amount can be checked
    // against the coin balance.
    for (auto& r : wheel->rewardItems_Selected)
        r.type = WheelRewardType::Coin;
    tap(0, -330); // the free spin
    ASSERT_TRUE(wheel->spinning());
    // The prize is chosen and paid as the spin starts, so it can be read while the wheel is still
    // turning.
    const int prize = wheel->rewardItems_Selected[static_cast<size_t>(wheel->currentId)].count;
    EXPECT_EQ(profile().amountOfCoins(), prize);
    screens->CloseAllPopups();
    step(2);

    // The wait may be partly used already, and a full wait plus a margin covers both cases.
    Seconds(box->wait + 0.2f);
    ASSERT_TRUE(Down());
    Seconds(0.6f); // it has fallen into place
    tap(130, -230);
    ASSERT_TRUE(screens->IsPopupActive(WatchFreeViewPopup::ScreenName));
    tap(0, -160);
    step(2);
    // Wheel and box add up in the same balance, so either one paying twice or not at all would
    // show here.
    EXPECT_EQ(profile().amountOfCoins(), prize + box->rewardAmount);
    EXPECT_TRUE(screens->IsPopupActive(FreeRewardManager::PopupName));
}

} // namespace
