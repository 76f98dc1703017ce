// The celebration popup over the reward queue: a chest reward waits for its tap, counts its coins up and pays at
// fixed moments; the video offer by top screen and reward kind; the back key as open, skip and close; doubling
// pays only the extra once and a late or pending video answer changes nothing it should not.

#include "ui/CelebrationPopup.h"
#include "devtools/AutoPlayer.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/Statistics.h"
#include "foundation/Strings.h"
#include "progression/RewardManager.h"
#include "services/MySDKManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <functional>
#include <optional>

namespace {

using Origin = CelebrationRewardOrigin;
using Type = CelebrationRewardType;

// Runs the celebration popup through the real reward queue, screen controller and input, and
// checks what the player sees and is paid. A test queues rewards built by this helper, opens the
// popup over a chosen screen, then steps frames and sends taps or the back key until the popup
// waits to be closed. Video requests are caught by the fixture, which lets a test give the answer
// at any moment, or twice. The queue, time scale and video channel are shared by the whole
// program, so the fixture restores what it changes.
CelebrationReward Reward(Origin origin, Type type, int amount, const std::string& character = "WoodMan") {
    CelebrationReward r;
    r.CelebrationRewardOrigin = origin;
    r.rewardType = type;
    r.amount = amount;
    r.characterType = character;
    return r;
}

class CelebrationPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage(GlobalInit::English);
        // While this is false, a popup takes only one of the queued rewards. The doubling test
        // turns it on for itself.
        RewardManager::canShowMultipleQueuedCelebrations = false;
        auto db = profiletest::catalogue();
        for (CharacterData& c : db->characters)
            if (c.characterID == "Girl") {
                c.displayName = "Tia";
                c.symbolDisplayName = "Tia token";
            }
        Characters::SetDatabase(db);
        screens = object("Screens")->AddComponent<UIScreenController>();
        // Two plain screens for the popup to open over: which one is on top decides whether a
        // video is offered. Each stays inactive while its name is set and it is registered.
        for (const char* name : {"FrontUI", "GameoverUI"}) {
            engine::GameObject* go = object(name, screens->transform());
            go->SetActive(false);
            auto* s = go->AddComponent<UIBaseScreen>();
            s->screenName = name;
            screens->RegisterScreen(s);
        }
        // Videos answer when the test says so.
        MySDKManager::SetVideoChannel([this](const std::string& placement, auto success, auto failure) {
            // Each request is recorded, and its two callbacks are folded into one function taking
            // the result. A new request replaces that function, but it can be called repeatedly,
            // which is how the tests make repeated and late answers.
            placements.push_back(placement);
            answer = [success, failure](bool ok) { (ok ? success : failure)(); };
            return true;
        });
        // Starting from nothing, the balances in the tests equal the rewards paid.
        profile().SetAmountOfCoins(0);
        profile().SetAmountOfKeys(0);
    }
    void TearDown() override {
        // The channel's function holds a pointer to this fixture, so it must be removed before the
        // fixture is destroyed.
        MySDKManager::SetVideoChannel(nullptr);
        RewardManager::canShowMultipleQueuedCelebrations = false;
        // Skipping with the back key speeds time up, and a test that stops halfway would leave it
        // so for the next one.
        engine::Time::SetTimeScale(1);
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Hands the reward back so that a test can recognise it in the queue later by its Uid.
    CelebrationReward Queue(CelebrationReward r) {
        RewardManager::AddChestToUnlock(r, false);
        return r;
    }
    CelebrationPopup* Open(const char* over) {
        // The screen goes first, since the popup's video offer depends on the screen under it. The
        // result is null when no popup of this type is in the cache, so tests check it before use.
        screens->PushScreen(over);
        screens->QueuePopup(CelebrationPopup::ScreenName);
        return dynamic_cast<CelebrationPopup*>(screens->GetScreenFromCache(CelebrationPopup::ScreenName));
    }
    // Turns seconds into steps at 60 a second, rounded to the nearest: 2.5 s is 150 steps.
    void Seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    // A finger down and up on the button, as a person taps it.
    bool Tap(const engine::GameObject* button) {
        const std::optional<engine::Vector2> at = AutoPlayer::ScreenPointOf(button);
        // Without a point on the screen where the button can be tapped, no event is sent and the
        // result is false.
        if (!at) return false;
        using T = engine::InputEvent::Type;
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerDown, 0, *at));
        // Down and up each get a frame of their own, so the press is seen before the release.
        step();
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerUp, 0, *at));
        step();
        return true;
    }
    void TapAnywhere() {
        using T = engine::InputEvent::Type;
        // A fixed point instead of a button's place, for taps that should count wherever they
        // land.
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerDown, 0, {100, 100}));
        step();
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerUp, 0, {100, 100}));
        step();
    }
    void Back() {
        engine::Input::Push(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape));
        step();
        engine::Input::Push(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape));
        step();
    }
    // Steps until the popup waits for its closing tap (at most 12 s).
    bool RunToClosingWait(CelebrationPopup* popup) {
        for (int i = 0; i < 720 && !popup->isWaitingForInput; ++i)
            step();
        // Read again after the loop, so running out of steps gives false.
        return popup->isWaitingForInput;
    }
    bool Showing() { return screens->IsPopupActive(CelebrationPopup::ScreenName); }

    UIScreenController* screens = nullptr;
    std::vector<std::string> placements;
    std::function<void(bool)> answer;
};

TEST_F(CelebrationPopupTest, AChestWaitsForItsTapThenCountsUpAndPaysAtItsMoments) {
    const CelebrationReward reward = Queue(Reward(Origin::Chest, Type::coins, 1000));
    int earned = 0;
    // Adds up every report of earned coins, so a second report of the same reward would show as
    // 2000.
    auto watch = TasksManager::Instance().OnPlayerDidThis.Subscribe([&](TaskTarget t, int n) {
        if (t == TaskTarget::EarnCoin) earned += n;
    });
    CelebrationPopup* popup = Open("FrontUI");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Showing());
    ASSERT_EQ(popup->slots.size(), 1u);
    ASSERT_TRUE(popup->IsTwoStepsCelebration(0));
    ASSERT_TRUE(popup->tapToStartLabel);
    EXPECT_EQ(popup->tapToStartLabel->text(), "Tap to open");
    // Nothing happens without the tap; the box bobs in its slot.
    const float y0 = popup->slots[0]->transform()->localPosition().y;
    Seconds(3);
    EXPECT_FALSE(popup->celebrationHasStarted);
    EXPECT_NE(popup->slots[0]->transform()->localPosition().y, y0);
    EXPECT_EQ(profile().amountOfCoins(), 0);

    ASSERT_TRUE(Tap(popup->openButton->gameObject()));
    ASSERT_TRUE(popup->celebrationHasStarted);
    ASSERT_NE(popup->rewardObject(), nullptr);
    // The lid is half open after 0.3 s, the label comes 1.8 s later and the coins 0.5 s after it, all at once; the
    // count-up (1.525 s) starts 0.5 s after that.
    Seconds(2.5f);
    // The coins are due 0.3 + 1.8 + 0.5 = 2.6 s after the tap: at 2.5 s there must be none, at 2.7
    // s the whole amount.
    EXPECT_EQ(profile().amountOfCoins(), 0);
    Seconds(0.2f);
    EXPECT_EQ(profile().amountOfCoins(), 1000);
    // The profile has the coins before the tasks hear of them. The count-up begins at 2.6 + 0.5 =
    // 3.1 s and ends at about 4.63 s, and only then is the amount reported.
    EXPECT_EQ(earned, 0);
    Seconds(2.0f); // 4.7 s: the count-up has ended and is reported; the reward still waits to be paid
    EXPECT_EQ(earned, 1000);
    ASSERT_TRUE(popup->celPopLabelTemple);
    EXPECT_EQ(popup->celPopLabelTemple->bigLabel->text(), "1,000 coins");
    // The coins are in the profile, but the reward stays in the queue until its payout, so the two
    // have to be checked apart.
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    Seconds(0.5f); // 5.2 s: paid out and off the queue, coins not paid twice
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 0);
    EXPECT_EQ(profile().amountOfCoins(), 1000);
    EXPECT_EQ(profile().stats()[Stat::ChestesOpened], 1);

    ASSERT_TRUE(RunToClosingWait(popup));
    EXPECT_EQ(popup->tapToStartLabel->text(), "Tap to continue");
    EXPECT_FALSE(popup->watchDoublePrefab->activeSelf()); // no video over the menu
    TapAnywhere();
    step(3);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(profile().amountOfCoins(), 1000);
    EXPECT_EQ(earned, 1000);
}

TEST_F(CelebrationPopupTest, CoinsCountForOneAndAHalfSecondsPlusUpToTwoAndAHalfMore) {
    struct Case {
        int amount;
        float seconds;
    };
    // The values fit 1.5 s plus 2.5 s for each 100,000 coins, with the extra held at 2.5 s: 50,000
    // gives 1.5 + 1.25 = 2.75 s, while 100,000 and 2,000,000 both give 4 s.
    for (const Case& c :
         {Case{0, 1.5f}, Case{1000, 1.525f}, Case{50000, 2.75f}, Case{100000, 4.0f}, Case{2000000, 4.0f}})
        EXPECT_FLOAT_EQ(CelebrationPopup::CountUpSeconds(c.amount), c.seconds) << c.amount;
}

TEST_F(CelebrationPopupTest, TheVideoOfferDependsOnTheTopScreenAndTheRewardKind) {
    struct Case {
        const char* over;
        Origin origin;
        Type type;
        bool offered;
    };
    // The last case repeats the first one's reward over the other screen, so only the screen can
    // account for the missing offer. The two unlocks are refused over the same screen that offers
    // a video for chests.
    for (const Case& c : {Case{"GameoverUI", Origin::Chest, Type::keys, true},
                          Case{"GameoverUI", Origin::ChestMini, Type::powerup, true},
                          Case{"GameoverUI", Origin::CharacterUnlock, Type::character, false},
                          Case{"GameoverUI", Origin::HelmetUnlock, Type::specialHelm, false},
                          Case{"FrontUI", Origin::Chest, Type::keys, false}}) {
        SCOPED_TRACE(std::string(c.over) + " " + std::string(engine::EnumToString(c.type)));
        Queue(Reward(c.origin, c.type, 3));
        CelebrationPopup* popup = Open(c.over);
        ASSERT_NE(popup, nullptr);
        // Two-step rewards wait to be opened, and the back key does that here. The others start by
        // themselves.
        if (popup->IsTwoStepsCelebration(0)) Back();
        ASSERT_TRUE(RunToClosingWait(popup));
        EXPECT_EQ(popup->watchDoublePrefab->activeSelf(), c.offered);
        EXPECT_EQ(popup->canDoubleReward.has_value(), c.offered);
        // The continue button is enabled just when there is no offer, yet a tap elsewhere closes
        // the popup in both cases.
        EXPECT_EQ(popup->continueButton->enabled(), !c.offered);
        TapAnywhere();
        step(3);
        EXPECT_FALSE(Showing());
        // The queue must be empty again, or this reward would still be there for the next case.
        EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 0);
    }
}

TEST_F(CelebrationPopupTest, TheBackKeyOpensSkipsAndCloses) {
    Queue(Reward(Origin::SuperChest, Type::keys, 2));
    CelebrationPopup* popup = Open("FrontUI");
    ASSERT_NE(popup, nullptr);
    Seconds(0.5f);
    Back();
    EXPECT_TRUE(popup->celebrationHasStarted);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Seconds(0.5f);
    // Skipping is allowed only from some point after the opening, so this is checked before the
    // second press.
    ASSERT_TRUE(popup->_maySetTimeScale);
    Back();
    // During the celebration the back key does not close the popup but runs time at four times the
    // speed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 4);
    ASSERT_TRUE(RunToClosingWait(popup));
    // Normal speed must be back by the time the popup waits, and the skipped celebration must
    // still have paid its keys.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(profile().amountOfKeys(), 2);
    Back();
    step(3);
    EXPECT_FALSE(Showing());
}

TEST_F(CelebrationPopupTest, DoublingPaysOnlyTheExtraOnceAndKeepsTheNextChest) {
    // Both rewards must go into the same popup, so that the second is still waiting while the
    // first is doubled.
    RewardManager::canShowMultipleQueuedCelebrations = true;
    Queue(Reward(Origin::Chest, Type::keys, 5));
    const CelebrationReward next = Queue(Reward(Origin::Chest, Type::coins, 300));
    CelebrationPopup* popup = Open("GameoverUI");
    ASSERT_NE(popup, nullptr);
    Back();
    ASSERT_TRUE(RunToClosingWait(popup));
    EXPECT_EQ(profile().amountOfKeys(), 5);
    // The first chest has been paid and taken off the queue. The one left is the coin chest, which
    // doubling must not touch.
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    ASSERT_TRUE(Tap(popup->watchDoubleButton->gameObject()));
    ASSERT_EQ(placements, std::vector<std::string>{"celebration_double"});
    // A second tap while the video runs asks for nothing more.
    Tap(popup->watchDoubleButton->gameObject());
    EXPECT_EQ(placements.size(), 1u);
    answer(true);
    step();
    // The first 5 keys were already paid, so doubling adds 5 more to make 10, while the label
    // shows the total.
    EXPECT_EQ(profile().amountOfKeys(), 10);
    ASSERT_TRUE(popup->celPopLabelTemple);
    EXPECT_EQ(popup->celPopLabelTemple->bigLabel->text(), "10 keys");
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    // Comparing the Uid proves that the entry left in the queue is the coin chest itself, not
    // merely that one entry remains.
    EXPECT_EQ(profile().pendingRewards()[0].Uid, next.Uid);
    EXPECT_FALSE(popup->watchDoublePrefab->activeSelf());
    // A repeated answer pays nothing more.
    answer(true);
    EXPECT_EQ(profile().amountOfKeys(), 10);

    TapAnywhere();
    // With another reward waiting, the closing tap moves on to it: the popup stays up and its
    // index goes from 0 to 1.
    Seconds(0.5f);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(popup->_currentReward, 1);
    // The second chest needs an opening of its own.
    Back();
    ASSERT_TRUE(RunToClosingWait(popup));
    EXPECT_EQ(profile().amountOfCoins(), 300);
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 0);
}

TEST_F(CelebrationPopupTest, APendingVideoHoldsTheClosingTapAndALateAnswerPaysNothing) {
    Queue(Reward(Origin::Chest, Type::keys, 4));
    CelebrationPopup* popup = Open("GameoverUI");
    ASSERT_NE(popup, nullptr);
    Back();
    ASSERT_TRUE(RunToClosingWait(popup));
    ASSERT_TRUE(Tap(popup->watchDoubleButton->gameObject()));
    ASSERT_TRUE(popup->videoPending);
    // While the answer is pending, neither a tap nor the back key may close the popup.
    TapAnywhere();
    Back();
    step(3);
    EXPECT_TRUE(popup->isWaitingForInput);
    EXPECT_TRUE(Showing());
    // A failed video only lets the taps through again.
    answer(false);
    // The 4 keys are the chest's own payout. After a failure the offer stands, so the same button
    // can ask again.
    EXPECT_EQ(profile().amountOfKeys(), 4);
    ASSERT_TRUE(Tap(popup->watchDoubleButton->gameObject()));
    ASSERT_TRUE(popup->videoPending);
    // The popup is closed from outside before the answer comes.
    screens->CloseAllPopups();
    step(3);
    ASSERT_FALSE(Showing());
    // The callback outlives the popup's time on screen, and even a success must then add nothing
    // to the 4 keys.
    answer(true);
    EXPECT_EQ(profile().amountOfKeys(), 4);
}

TEST_F(CelebrationPopupTest, OneStepRewardsStartAtOnceAndOnlyTheLastAddedShowsUnlessSeveralAreAllowed) {
    Queue(Reward(Origin::Chest, Type::coins, 50));
    Queue(Reward(Origin::CharacterUnlock, Type::character, 0, "Girl"));
    CelebrationPopup* popup = Open("FrontUI");
    ASSERT_NE(popup, nullptr);
    // Two rewards are queued but the popup takes one, the character added last.
    ASSERT_EQ(popup->rewardsToUnlock.size(), 1u);
    EXPECT_TRUE(popup->celebrationHasStarted);
    EXPECT_FALSE(popup->IsTwoStepsCelebration(0));
    ASSERT_TRUE(RunToClosingWait(popup));
    EXPECT_EQ(popup->celPopLabelTemple->bigLabel->text(), "Tia joins the crew!");
    TapAnywhere();
    step(3);
    EXPECT_FALSE(Showing());
    // The chest that was not shown is neither lost nor paid: it stays in the queue and its 50
    // coins are still owed.
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    EXPECT_EQ(profile().amountOfCoins(), 0);
}

TEST_F(CelebrationPopupTest, LabelsNameTheAmountsAndTheTokensStillMissing) {
    using L = CelebrationPopupLabelTemplate;
    EXPECT_EQ(L::_GetCoinsLabel(1234567), "1,234,567 coins");
    EXPECT_EQ(L::_GetCoinsLabel(0), "0 coins");
    EXPECT_EQ(L::_GetKeysLabel(1), "1 key");
    EXPECT_EQ(L::_GetKeysLabel(2), "2 keys");
    // Girl costs 50 tokens.
    profile().CollectSymbol("Girl", 40);
    EXPECT_EQ(L::_GetSymbolLabel("Girl", 9), "9 x Tia token");
    // The label counts the 40 tokens owned plus the amount in the reward: 40 + 9 = 49 leaves 1
    // missing, and 40 + 10 reaches the price exactly, which already unlocks. Making a label
    // collects nothing, so the second call still starts from 40.
    EXPECT_EQ(L::_GetSymbolSubLabel("Girl", 9), "Collect 1 more tokens to unlock Tia");
    EXPECT_EQ(L::_GetSymbolSubLabel("Girl", 10), "You unlocked Tia!");
}

TEST_F(CelebrationPopupTest, TokensThatCrossThePriceCountOneOwnedCharacter) {
    // The total goes 30, 60, 90. The second reward crosses the price of 50, and the third, past it
    // already, must not count the character again.
    for (int amount : {30, 30, 30}) {
        Queue(Reward(Origin::ChestMini, Type::symbol, amount, "Girl"));
        CelebrationPopup* popup = Open("FrontUI");
        ASSERT_NE(popup, nullptr);
        Back();
        ASSERT_TRUE(RunToClosingWait(popup));
        TapAnywhere();
        step(3);
    }
    EXPECT_EQ(profile().GetCollectedSymbols("Girl"), 90);
    EXPECT_EQ(profile().stats()[Stat::OwnCharacters], 1);
}

TEST_F(CelebrationPopupTest, NonChestRewardsArePaidWithoutTheChests) {
    Queue(Reward(Origin::Chest, Type::coins, 100));
    Queue(Reward(Origin::Notset, Type::keys, 3));
    Queue(Reward(Origin::ChestMini, Type::coins, 70));
    RewardManager::PayoutNonChestRewards();
    EXPECT_EQ(profile().amountOfKeys(), 3);
    // Only the origin Chest is held back. ChestMini is paid along with the rewards that have no
    // chest, so the 70 coins arrive and the 100 stay queued.
    EXPECT_EQ(profile().amountOfCoins(), 70);
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), 1);
    EXPECT_EQ(profile().pendingRewards()[0].amount, 100);
}

} // namespace

namespace {

TEST_F(CelebrationPopupTest, StripesRiseAndComeBackFromTheBottomUntilTheBackgroundIsReset) {
    Queue(Reward(Origin::CharacterUnlock, Type::character, 0, "Girl"));
    CelebrationPopup* popup = Open("FrontUI");
    ASSERT_NE(popup, nullptr);
    popup->StartStripes();
    ASSERT_EQ(popup->stripes().size(), 12u);
    // Checked before the first step, so these are the ranges of the starting places and opacities.
    for (const auto& s : popup->stripes()) {
        ASSERT_TRUE(s);
        const engine::Vector3 p = s->transform()->localPosition();
        EXPECT_TRUE(p.x >= -150 && p.x <= 150 && p.y >= -225 && p.y <= 700) << p.x << " " << p.y;
        EXPECT_TRUE(s->alpha() >= 0.3f && s->alpha() <= 0.9f);
    }
    // At 600 units a second or more every stripe has wrapped round within two seconds.
    std::vector<float> lowest(12, 1e9f);
    // Keeps the lowest height seen for each stripe. Crossing the 925 units from -225 to 700 at 600
    // units a second takes about 1.54 s, which fits into these 120 frames.
    for (int f = 0; f < 120; ++f) {
        step();
        for (size_t i = 0; i < 12; ++i)
            lowest[i] = std::min(lowest[i], popup->stripes()[i]->transform()->localPosition().y);
    }
    // Stripes only rise, so one that started higher can get below -200 only by coming back in at
    // the bottom.
    for (float y : lowest)
        EXPECT_LT(y, -200);
    // The reset must both stop the movement and hide the stripes, not leave them standing still on
    // the screen.
    popup->ResetBackgroundToNormal();
    EXPECT_FALSE(popup->stripesRunning());
    for (const auto& s : popup->stripes())
        EXPECT_FALSE(s->gameObject()->activeSelf());
}

} // namespace
