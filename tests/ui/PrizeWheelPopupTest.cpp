// The prize wheel draws a segment by weight, pays it before the wheel turns, and stops inside that segment
// whichever way it turns and wherever it starts; a free spin comes every four hours, paid spins cost coins.

#include "ui/PrizeWheelPopup.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "progression/FreeRewardManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"

#include <cmath>

namespace {

// Checks the weighted draw on its own first, then a live wheel opened through the screen
// controller. The draw is tested with fixed values and with a seeded run of 4000 draws. The wheel
// tests share a fixture that opens the popup with an empty purse and very high speeds; each then
// starts a spin, by GoTo or by the button, and steps frames until it ends. A finished spin raises
// the prize popup, which has to be closed before the wheel is free again.
TEST(PrizeWheelPickTest, TheFirstSegmentOfWeightWhoseRunningTotalReachesTheDrawIsPicked) {
    struct Case {
        std::vector<float> weights;
        float r;
        int picked;
    };
    const Case cases[] = {{{0, 0, 0}, 0, 0},    {{}, 0, 0},     {{1, 3}, 1, 0},    {{1, 3}, 1.001f, 1},
                          {{1, 3}, 4, 1},       {{1, 3}, 0, 0}, {{0, 5, 0}, 0, 1}, {{0, 5, 0}, 5, 1},
                          {{2, 0, 2}, 2.5f, 2}, {{1, 1}, 9, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PrizeWheelPopup::Pick(c.weights, c.r), c.picked) << c.r;

    engine::Random::InitState(7);
    int first = 0;
    for (int i = 0; i < 4000; ++i)
        first += PrizeWheelPopup::Get({1, 3, 0}) == 0;
    EXPECT_NEAR(first / 4000.0, 0.25, 0.03);
}

class PrizeWheelTest : public uitest::UIFixture {
protected:
    // The purse starts at zero, so a coin balance after a free spin is the prize alone. The wheel
    // is opened through the controller because the tests also close and reopen popups there.
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage("english");
        engine::Random::InitState(42);
        profile().SetAmountOfCoins(0);
        screens = object("Screens")->AddComponent<UIScreenController>();
        screens->PushPopup(PrizeWheelPopup::ScreenName);
        wheel = dynamic_cast<PrizeWheelPopup*>(screens->GetScreenFromCache(PrizeWheelPopup::ScreenName));
        ASSERT_NE(wheel, nullptr);
        ASSERT_GT(wheel->total, 0);
        // A quick wheel: the motion's shape, not its length, is under test.
        wheel->targetVelocity = wheel->acc = wheel->dec = 3600;
        step();
    }
    // The flag is static and would carry over into the next test, so it is put back here.
    void TearDown() override {
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // The frame cap turns a wheel that never stops into a failed assertion instead of a hang.
    void SpinToTheEnd() {
        for (int i = 0; i < 2000 && wheel->spinning(); ++i)
            step();
        ASSERT_FALSE(wheel->spinning());
    }
    // Where the pointer stands inside the drawn segment, in display units from its start.
    float Inside(int id) const { return wheel->PositionUnderPointer() - static_cast<float>(wheel->SegmentStart(id)); }
    int Coins() { return profile().amountOfCoins(); }

    UIScreenController* screens = nullptr;
    PrizeWheelPopup* wheel = nullptr;
};

TEST_F(PrizeWheelTest, TheWheelStopsInsideTheDrawnSegmentFromAnyStartInEitherDirection) {
    const int segments = static_cast<int>(wheel->rewardDisplayWeights.size());
    engine::RandomGenerator starts(3);
    for (bool clockwise : {true, false}) {
        wheel->isClockWise = clockwise;
        for (int i = 0; i < 40; ++i) {
            const int id = i % segments;
            // The division is done in float, so starts fall on half units: a remainder of 12345
            // gives 6172.5 - 5000 = 1172.5. Negative starts and starts beyond a full turn both
            // occur.
            const float start = static_cast<float>(starts.Next() % 20000) / 2 - 5000;
            SCOPED_TRACE(std::to_string(clockwise) + " from " + std::to_string(start) + " to " + std::to_string(id));
            wheel->SetWheelAngle(start);
            // The draw is bypassed here, so the drawn segment is set by hand together with the
            // target.
            wheel->currentId = id;
            wheel->GoTo(id);
            SpinToTheEnd();
            const float inside = Inside(id);
            // The pointer must keep 2 units from both borders, with a little room for float error:
            // in a segment 60 wide it may stand from 2 to 58.
            EXPECT_GE(inside, 2 - 1e-3f);
            EXPECT_LE(inside, wheel->rewardDisplayWeights[static_cast<size_t>(id)] - 2 + 1e-3f);
            // The same wheel serves all the spins, so the prize popup of this one is closed before
            // the next begins.
            screens->ClosePopup(FreeRewardManager::PopupName);
            step();
        }
    }
}

TEST_F(PrizeWheelTest, TheFreeSpinPaysAtOnceAndTheNextComesFourHoursLater) {
    LotteryButtonHelp* button = wheel->button.get();
    ASSERT_EQ(button->type, LotteryButtonHelp::TypeFree);
    button->OnClick();
    ASSERT_TRUE(wheel->spinning());
    // Read after the click, since the click draws the segment. For a prize other than coins only
    // the dirty profile shows the payment.
    const WheelReward prize = wheel->rewardItems_Selected[static_cast<size_t>(wheel->currentId)];
    // Paid before the wheel has turned: quitting now loses only the animation.
    if (prize.type == WheelRewardType::Coin) {
        EXPECT_EQ(Coins(), prize.count);
    }
    EXPECT_TRUE(profile().IsDirty());
    SpinToTheEnd();
    const float inside = Inside(wheel->currentId);
    EXPECT_GE(inside, 2 - 1e-3f);
    EXPECT_TRUE(screens->IsPopupActive(FreeRewardManager::PopupName)) << "the prize is shown";
    EXPECT_FALSE(FreeRewardManager::Instance().GetRewardPopupData().payReward) << "and not paid again";
    EXPECT_TRUE(wheel->mask->activeSelf()) << "no spin while the prize shows";
    screens->ClosePopup(FreeRewardManager::PopupName);
    step(2);
    EXPECT_FALSE(wheel->mask->activeSelf());
    EXPECT_EQ(button->type, LotteryButtonHelp::TypePaid);
    EXPECT_TRUE(button->nextFreeTimeGo->activeSelf());
    EXPECT_EQ(button->timeLbl->text(), "04:00:00");
    // One second more than the wait, so the check does not hang on the exact boundary.
    engine::Clock::Advance(engine::TimeSpan::FromHours(4) + engine::TimeSpan::FromSeconds(1));
    step(2);
    EXPECT_EQ(button->type, LotteryButtonHelp::TypeFree);
    EXPECT_FALSE(button->nextFreeTimeGo->activeSelf());
}

TEST_F(PrizeWheelTest, APaidSpinNeedsThePriceAndSpendsExactlyIt) {
    LotteryButtonHelp* button = wheel->button.get();
    // Using up the free spin first makes the button ask for coins after the next frame.
    profile().UseLotteryFree();
    step();
    ASSERT_EQ(button->type, LotteryButtonHelp::TypePaid);
    // Only coin prizes, so the balance after the spin is the price's remainder plus the prize.
    for (auto& r : wheel->rewardItems_FrontUI)
        r.type = WheelRewardType::Coin;
    // One coin short: the click must neither turn the wheel nor touch the balance.
    profile().SetAmountOfCoins(button->amount - 1);
    button->OnClick();
    EXPECT_FALSE(wheel->spinning());
    EXPECT_EQ(Coins(), button->amount - 1);
    EXPECT_TRUE(screens->isShowingPopup()) << "the not-enough-coins popup";
    // This closes the wheel too, so it is pushed again below; the wheel and button pointers taken
    // earlier stay in use.
    screens->CloseAllPopups();
    step();
    screens->PushPopup(PrizeWheelPopup::ScreenName);
    step();
    profile().SetAmountOfCoins(button->amount);
    button->OnClick();
    ASSERT_TRUE(wheel->spinning());
    // The purse held exactly the price, so after paying it is at zero and the balance equals the
    // prize.
    EXPECT_EQ(Coins(), wheel->rewardItems_Selected[static_cast<size_t>(wheel->currentId)].count);
    EXPECT_EQ(wheel->coinLabel->text(), std::to_string(Coins()));
    SpinToTheEnd();
}

} // namespace
