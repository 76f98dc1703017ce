/*
 * Exercises the revive offer from the crash that opens it to the revive or game over that ends it.
 * A scene test starts in a run already under way, causes a crash, waits for the popup, then
 * presses a button, answers a video request or lets the clock run out. Outcomes are read from the
 * popup stack, the event log and the static price and purchase flags of SaveMeManager. Those
 * statics and the video channel are shared state outside the fixture's members, so the order in
 * which a test sets them matters.
 */
#include "RunFixture.h"
#include "services/DesktopServicesLibrary.h"

using namespace runtest;

namespace {

// A rewarded-video channel that keeps the callbacks so that a test answers when it likes.
struct HeldVideo {
    MySDKManager::VideoCallback success, failure;
    int requests = 0;
    // The channel keeps a pointer to this object, so the object must stay alive for as long as a
    // video can be requested. Installing another HeldVideo replaces the channel.
    void Install() {
        MySDKManager::SetVideoChannel(
            [this](const std::string& placement, MySDKManager::VideoCallback ok, MySDKManager::VideoCallback fail) {
                EXPECT_EQ(placement, "revive_play");
                ++requests;
                success = std::move(ok);
                failure = std::move(fail);
                return true;
            });
    }
};

class SaveMePopupTest : public RunScene {
protected:
    // No boxes are passed to Build, so the hits in these tests come from Crash(). The run is taken
    // past its intro first, because a crash opens the offer only from the running state.
    void SetUp() override {
        RunScene::SetUp();
        Build();
        StartRunAndRun();
    }
    // Searches the log instead of the current state, so it stays true after one revive until the
    // log is cleared.
    bool Revived() const { return log.Has("track Game game_action=revive start_times=1"); }
};

} // namespace

// Needs no scene, since the price is static. For the same reason it is reset at both ends, so that
// a price of 32 or the like does not reach another test.
TEST(SaveMeManagerTest, ThePriceStartsAtTwoAndDoublesWithEveryPaidRevive) {
    SaveMeManager::ResetSaveMeForNewRun();
    std::vector<int> prices;
    for (int i = 0; i < 4; ++i) {
        prices.push_back(SaveMeManager::GetNumberOfKeysToSaveMe());
        SaveMeManager::IncrementNumberOfUsedKeys();
    }
    EXPECT_EQ(prices, (std::vector<int>{2, 4, 8, 16}));
    // Doubling zero would leave the price at zero for good; an increment from 0 has to give the
    // starting price of 2 instead.
    SaveMeManager::_numberOfUsedKeysInCurrentRun = 0;
    SaveMeManager::IncrementNumberOfUsedKeys();
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    SaveMeManager::ResetSaveMeForNewRun();
}

TEST_F(SaveMePopupTest, TheOfferOpensHalfASecondAfterTheFallAndFreezesTheRun) {
    Crash();
    const int64_t crashFrame = frame();
    ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 200));
    // Already on the ground: straight to the 0.5 s pause, then the popup.
    EXPECT_NEAR(static_cast<float>(frame() - crashFrame) / 60.0f, 0.5f, 0.05f);
    EXPECT_TRUE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
    EXPECT_TRUE(log.Has("track UI scene=revive_panel ui_action=show"));
    EXPECT_FALSE(ingame->pauseButtonVisible());
    EXPECT_EQ(clock->shownSeconds(), 10);
    const float speed = game->currentLevelSpeed;
    const int second = game->mRunSecond;
    // The run stands still but the offer's own clock does not: 10 s less these 3 leaves 7.
    StepSeconds(3);
    EXPECT_EQ(game->currentLevelSpeed, speed);
    EXPECT_EQ(game->mRunSecond, second);
    EXPECT_NEAR(popup->timeLeft, 7, 0.05f);
}

TEST_F(SaveMePopupTest, TheOfferLapsesAfterTenSecondsAndAFifth) {
    CrashAndWaitForTheOffer();
    const int64_t opened = frame();
    // The 10.2 s are 612 frames at 60 per second, well within the limit of 1000. The clock already
    // reads 0 when the offer closes.
    ASSERT_TRUE(StepUntil([&] { return !OfferOpen(); }, 1000));
    EXPECT_NEAR(static_cast<float>(frame() - opened) / 60.0f, 10.2f, 0.05f);
    EXPECT_EQ(clock->shownSeconds(), 0);
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
    // Declined: 0.1 s later the dying state takes the road to the game-over screen.
    ASSERT_TRUE(StepUntil([&] { return screens->GetTopScreenName() == "GameoverUI"; }, 30));
    EXPECT_FALSE(Revived());
}

// The offer closes its own popup (and the key top-up above it), never whichever popup is in front.
TEST_F(SaveMePopupTest, ALapsingOfferClosesOnlyItsOwnPopups) {
    struct Case {
        const char* front;
        bool frontStays;
    };
    engine::GameObject* other = engine::GameObject::Create("Other", screens->transform());
    auto* otherScreen = other->AddComponent<UIBaseScreen>();
    otherScreen->screenName = "OtherPopup";
    other->SetActive(false);

    CrashAndWaitForTheOffer();
    // The foreign popup sits between the offer and the top-up. Closing whatever is in front twice
    // would remove the top-up and OtherPopup and leave the offer, so only closing by name gives
    // the expected stack. The offer also has to lapse while covered.
    screens->PushPopup("OtherPopup");
    screens->PushPopup("NotEnoughCurencyPopup");
    ASSERT_EQ(screens->activePopups(),
              (std::vector<std::string>{"SaveMePopup", "OtherPopup", "NotEnoughCurencyPopup"}));
    ASSERT_TRUE(StepUntil([&] { return !popup->isOpen(); }, 1000));
    EXPECT_EQ(screens->activePopups(), std::vector<std::string>{"OtherPopup"});
    EXPECT_TRUE(otherScreen->isShowing());
    EXPECT_FALSE(currencyPopup->isShowing());
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME);
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
}

TEST_F(SaveMePopupTest, CancelWorksFromOneSecondOnAndClearsThePurchaseFlags) {
    CrashAndWaitForTheOffer();
    StepSeconds(0.5f);
    cancelButton->OnClick();
    EXPECT_TRUE(OfferOpen()); // too early
    StepSeconds(0.6f);
    SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = true; // as after a top-up that was abandoned
    // The price is still 2 at this point, so without a raised value the check after the cancel
    // could not show that declining resets it.
    SaveMeManager::_numberOfUsedKeysInCurrentRun = 8;
    cancelButton->OnClick();
    EXPECT_FALSE(OfferOpen());
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME);
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    EXPECT_TRUE(log.Has("track UI scene=revive_panel ui_action=click_hide"));
    ASSERT_TRUE(StepUntil([&] { return screens->GetTopScreenName() == "GameoverUI"; }, 30));
}

TEST_F(SaveMePopupTest, TooFewKeysOpenTheTopUpOverTheOffer) {
    PlayerInfo::Instance().SetAmountOfKeys(1);
    CrashAndWaitForTheOffer();
    keysButton->OnClick();
    EXPECT_TRUE(OfferOpen());
    EXPECT_TRUE(screens->IsPopupActive("NotEnoughCurencyPopup"));
    // The first price is 2 and the player holds 1 key, which leaves 1 to buy. The key is not spent
    // until the whole price can be paid.
    EXPECT_EQ(InAppManager::GetPopupData().shortfall, 1);
    EXPECT_TRUE(SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME);
    EXPECT_EQ(engine::Time::timeScale(), 0); // the offer lost the focus
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), 1);
    StepSeconds(0.5f);
    EXPECT_FALSE(Revived());
    EXPECT_TRUE(game->isDead);
}

TEST_F(SaveMePopupTest, AVideoRevivesWithoutChangingThePrice) {
    HeldVideo video;
    video.Install();
    CrashAndWaitForTheOffer();
    popup->OnWatchVideoClicked();
    popup->OnWatchVideoClicked(); // a result is awaited: nothing
    EXPECT_EQ(video.requests, 1);
    const float left = popup->timeLeft;
    StepSeconds(2);
    EXPECT_EQ(popup->timeLeft, left); // the clock stands while the video plays
    video.success();
    EXPECT_FALSE(OfferOpen());
    EXPECT_TRUE(Revived());
    // Only a revive paid with keys doubles the price; here it stays at 2.
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode(); }, 30));
    EXPECT_FALSE(game->isDead);
}

TEST_F(SaveMePopupTest, AFailedVideoLeavesTheOfferOpen) {
    HeldVideo video;
    video.Install();
    CrashAndWaitForTheOffer();
    popup->OnWatchVideoClicked();
    video.failure();
    EXPECT_TRUE(OfferOpen());
    EXPECT_FALSE(popup->m_IsReceiving);
    // The clock stood while the result was awaited, so a falling value shows that the failure set
    // it going again.
    const float left = popup->timeLeft;
    StepSeconds(1);
    EXPECT_LT(popup->timeLeft, left);
    // The services layer with no video ready: the notice, and the offer stays.
    MySDKManager::SetVideoChannel(nullptr);
    Quorvel::DesktopServicesLibrary::Instance().script().videoReady = false;
    popup->OnWatchVideoClicked();
    EXPECT_TRUE(OfferOpen());
    EXPECT_FALSE(popup->m_IsReceiving);
}

// A video result that arrives after the offer was declined, has lapsed or has timed out does not revive.
TEST_F(SaveMePopupTest, ALateVideoResultIsIgnored) {
    struct Case {
        const char* name;
        std::function<void(SaveMePopupTest&, HeldVideo&)> end;
        bool offerStaysOpen;
    };
    const Case cases[] = {
        {"declined",
         [](SaveMePopupTest& t, HeldVideo&) {
             // The request stopped the clock right after the offer opened, when cancel still does
             // nothing. Setting it to 5 puts the offer past its first second.
             t.popup->timeLeft = 5;
             t.cancelButton->OnClick();
         },
         false},
        {"failed, then lapsed",
         [](SaveMePopupTest& t, HeldVideo& video) {
             // A confused channel: a failure first, a success long after.
             video.failure();
             ASSERT_TRUE(t.StepUntil([&] { return !t.OfferOpen(); }, 1000));
         },
         false},
        {"timed out", [](SaveMePopupTest& t, HeldVideo&) { t.StepSeconds(SaveMePopup::AD_TIMEOUT + 0.5f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldVideo video;
        video.Install();
        // A case that keeps the offer open also leaves the runner dead, so a case placed after it
        // would go on with that same offer instead of crashing again.
        if (!game->isDead) CrashAndWaitForTheOffer();
        popup->OnWatchVideoClicked();
        c.end(*this, video);
        // The late answer comes only after the case has ended its request, and must find nothing
        // left to revive.
        video.success();
        EXPECT_FALSE(Revived());
        StepSeconds(0.5f);
        EXPECT_FALSE(game->IsInRunningMode());
        EXPECT_EQ(OfferOpen(), c.offerStaysOpen);
        if (c.offerStaysOpen) {
            // The clock runs again and a new request may be made.
            EXPECT_TRUE(popup->m_AdTimedOut);
            EXPECT_FALSE(popup->m_IsReceiving);
            continue;
        }
        // Next case: a new run and a new crash.
        ASSERT_TRUE(StepUntil([&] { return game->IsInTopMenu.Value(); }, 60));
        game->StartGame();
        // The protection lasts about 2 s, or 120 frames, and has to be over before the next crash.
        ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd(); }, 200));
    }
}

TEST_F(SaveMePopupTest, FreeRevivesComeFirst) {
    CrashAndWaitForTheOffer();
    // The buttons can still be checked after closing, because activeSelf reads their own flag
    // whether or not the popup is shown.
    popup->CloseOffer(); // the offer of a character without free revives: video and keys
    EXPECT_FALSE(popup->FreeBtn->activeSelf());
    EXPECT_TRUE(popup->UseKeysBtn->activeSelf());
    EXPECT_TRUE(popup->WatchVideoBtn->activeSelf());

    // The count is set before the next crash because the offer chooses its buttons when it opens.
    GameStats::Instance().SetReviveCount(1);
    game->Revive();
    StepSeconds(0.1f);
    CrashAndWaitForTheOffer();
    EXPECT_TRUE(popup->FreeBtn->activeSelf());
    EXPECT_FALSE(popup->UseKeysBtn->activeSelf());
    EXPECT_FALSE(popup->WatchVideoBtn->activeSelf());
    freeButton->OnFreeReviveClick();
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(GameStats::Instance().reviveCount(), 0);
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    EXPECT_TRUE(ingame->pauseButtonVisible());
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode(); }, 30));
    StepSeconds(0.1f);
    // The single free revive is used up, 1 down to 0, so this third offer must drop the free
    // button again.
    CrashAndWaitForTheOffer();
    EXPECT_FALSE(popup->FreeBtn->activeSelf());
}
