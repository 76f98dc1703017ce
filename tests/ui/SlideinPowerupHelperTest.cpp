// The power-up offer column and the board button of the in-run display: only owned kinds slide in, the column
// leaves after five seconds, a tap uses one and only a shown button takes taps, the revive offer sends the column
// away at once, and the board button reverses from where it stands.

#include "InRunFixture.h"

#include "ui/HelmetButtonHelp.h"
#include "ui/SlideinPowerupHelper.h"
#include "widgets/UILabel.h"

namespace {

// Builds the in-run screen from its prefab and drives two controls on it by stepped time: the
// offer column and the board button. The tests set the owned amounts in the shared PlayerInfo, ask
// a control to show, step, and then read its position, collider and amount label. Taps are made by
// calling Send directly, so it is the button's own state that must refuse them. The used amount
// and the activated booster are read back from PlayerInfo and GameStats.
class SlideinPowerupHelperTest : public InRunFixture {
protected:
    void SetUp() override {
        InRunFixture::SetUp();
        screenGo = Build("Prefabs/screens/IngameUI");
        ASSERT_NE(screenGo, nullptr);
        offer = Find<SlideinPowerupHelper>(screenGo, "BottomLeft/Offer");
        // A fatal assertion here ends SetUp and keeps the test body from running, so the tests can
        // use these pointers unchecked.
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->powerupButtons.size(), 2u);
        // The buttons are told apart by their place in the list: the head start comes first, the
        // booster second.
        headstart = offer->powerupButtons[0].get();
        booster = offer->powerupButtons[1].get();
        Step();
    }
    static float X(SlideinPowerupButton* b) { return b->transform()->localPosition().x; }
    int Owned(PropType t) { return PlayerInfo::Instance().GetUpgradeAmount(t); }

    engine::GameObject* screenGo = nullptr;
    SlideinPowerupHelper* offer = nullptr;
    SlideinPowerupButton* headstart = nullptr;
    SlideinPowerupButton* booster = nullptr;
};

TEST_F(SlideinPowerupHelperTest, OnlyOwnedKindsSlideInAndLeaveAfterFiveSeconds) {
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::scorebooster, 2);
    offer->ShowPowerups();
    StepSeconds(1);
    EXPECT_NEAR(X(booster), offer->positionOn.x, 1);
    EXPECT_TRUE(booster->colliderOn());
    EXPECT_EQ(booster->amount->text(), "2");
    EXPECT_FLOAT_EQ(X(headstart), offer->positionOff.x);
    EXPECT_FALSE(headstart->colliderOn());
    // This makes 4.9 s since the column was shown, just short of the five-second limit.
    StepSeconds(3.9f);
    EXPECT_TRUE(booster->colliderOn());
    // At 6.4 s the limit has passed and the slide out has had time to finish.
    StepSeconds(1.5f);
    EXPECT_FALSE(booster->colliderOn());
    EXPECT_NEAR(X(booster), offer->positionOff.x, 1);
}

TEST_F(SlideinPowerupHelperTest, TapUsesOneOnlyWhileTheButtonIsShown) {
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::scorebooster, 2);
    booster->Send(); // not shown yet
    EXPECT_EQ(Owned(PropType::scorebooster), 2);
    EXPECT_FALSE(GameStats::Instance().scoreBooster5Activated());

    int raised = 0;
    // The subscription is held in a local so that it lasts until the end of the test.
    engine::Subscription s = SlideinPowerupHelper::OnScoreBoostActivated().Subscribe([&] { ++raised; });
    offer->ShowPowerups();
    // One frame is enough for the button to accept a tap; it need not have finished sliding in.
    Step();
    booster->Send();
    EXPECT_EQ(Owned(PropType::scorebooster), 1);
    EXPECT_EQ(booster->amount->text(), "1");
    EXPECT_TRUE(GameStats::Instance().scoreBooster5Activated());
    EXPECT_EQ(raised, 1);
    // The collider goes off within Send itself, before another frame runs, which is what blocks a
    // quick second tap.
    EXPECT_FALSE(booster->colliderOn());
    booster->Send(); // sliding out: no second use
    EXPECT_EQ(Owned(PropType::scorebooster), 1);
    StepSeconds(1);
    EXPECT_NEAR(X(booster), offer->positionOff.x, 1);
}

TEST_F(SlideinPowerupHelperTest, ReviveOfferSendsTheColumnAwayAtOnce) {
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::scorebooster, 1);
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::headstart2000, 1);
    offer->ShowPowerups();
    StepSeconds(1);
    offer->ScreenDidChange("SaveMePopup");
    // No frame is stepped before these checks, so the column has to jump to its off position
    // inside ScreenDidChange instead of sliding there.
    for (SlideinPowerupButton* b : {headstart, booster}) {
        EXPECT_FLOAT_EQ(X(b), offer->positionOff.x);
        EXPECT_FALSE(b->colliderOn());
    }
    // One more frame shows that no slide still under way pulls the button back.
    Step();
    EXPECT_FLOAT_EQ(X(booster), offer->positionOff.x);
}

TEST_F(SlideinPowerupHelperTest, BoardButtonReversesFromWhereItStands) {
    auto* board = Find<HelmetButtonHelp>(screenGo, "BottomRight/Board");
    ASSERT_NE(board, nullptr);
    board->Init();
    PlayerInfo::Instance().SetTutorialStep(1);
    // Spends whatever boards the profile starts with, so that the first Show finds none and must
    // leave the button inactive.
    while (Owned(PropType::helmet) > 0)
        PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    board->Show();
    EXPECT_FALSE(board->IsActive); // no boards owned
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::helmet, 3);
    board->Show();
    ASSERT_TRUE(board->IsActive);
    EXPECT_EQ(board->amountLbl->text(), "3");
    StepSeconds(0.25f);
    const float halfway = board->target->localPosition().x;
    // A quarter of a second is about half the slide, so the button should stand near the midpoint
    // of its two positions, give or take 15 units.
    EXPECT_NEAR(halfway, (board->onScreen.x + board->offScreen.x) / 2, 15);
    board->AnimatOut();
    EXPECT_EQ(board->animatingState, HelmetButtonHelp::AnimatingState::AnimatingOut);
    Step();
    // One frame's move back, no jump to the end.
    EXPECT_NEAR(board->target->localPosition().x, halfway, 12);
    // Only about half the way is left to travel back, so half a second is ample.
    StepSeconds(0.5f);
    EXPECT_EQ(board->animatingState, HelmetButtonHelp::AnimatingState::OffScreen);
    EXPECT_FLOAT_EQ(board->target->localPosition().x, board->offScreen.x);
    // The last board used: the button stays out.
    board->AnimatIn();
    StepSeconds(0.6f);
    // Uses up the three boards granted above. The button is not told to leave: it has to notice
    // the zero amount while frames are stepped.
    PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    StepSeconds(0.6f);
    EXPECT_EQ(board->animatingState, HelmetButtonHelp::AnimatingState::OffScreen);
    EXPECT_EQ(board->amountLbl->text(), "0");
}

} // namespace
