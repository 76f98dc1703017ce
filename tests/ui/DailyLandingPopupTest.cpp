// The daily popup marks the days before today, today and the days after, claims today's reward once and doubles it
// for a video.

#include "ui/DailyLandingPopup.h"
#include "engine/Assets.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "services/MySDKManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace {

// Opens the real daily popup on a profile with two landings in a row and a seven-day table paying
// 10 coins times the day, so day 3 is today's and worth 30. The video channel is replaced by one
// that answers inside the call, with success or failure by videoWorks, so a test can check coins
// and streak right after a click. The table and the streak have to be set before the popup is
// pushed, since the tests read its cells without a refresh.
class DailyLandingPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        screens = object("Screens")->AddComponent<UIScreenController>();
        DailyLandingAwards::awards.clear();
        for (int d = 1; d <= 7; ++d) {
            DailyLandingAward a;
            a.Amount = 10 * d;
            DailyLandingAwards::awards.push_back(a);
        }
        profile().SetDailyLandingInRow(2); // day 3 is next
        profile().SetAmountOfCoins(0);
        MySDKManager::SetVideoChannel([this](const std::string&, auto success, auto failure) {
            (videoWorks ? success : failure)();
            return true;
        });
        screens->PushPopup(DailyLandingPopup::ScreenName);
        popup = dynamic_cast<DailyLandingPopup*>(screens->GetScreenFromCache(DailyLandingPopup::ScreenName));
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        // The channel's lambda holds this fixture, so it must go before the fixture does.
        MySDKManager::SetVideoChannel(nullptr);
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Per day: 'v' claimed before, 'T' today's (claimable), 't' today's (claimed), '-' later.
    std::string Days() const {
        std::string s;
        for (auto& h : popup->helps) {
            const bool check = h->checkMskSpr->enabled();
            // Today is told by the cell's label and wins over the check mark, so a checked cell
            // for today still reads 'T' or 't' and not 'v'.
            const bool today = h->dayLbl->text() == Strings::Get("DAILY_CHALLENGE_TODAY_2");
            s += today ? (h->IsTodayClaimable() ? 'T' : 't') : check ? 'v' : '-';
        }
        return s;
    }
    UIScreenController* screens = nullptr;
    DailyLandingPopup* popup = nullptr;
    bool videoWorks = true;
};

TEST_F(DailyLandingPopupTest, TheCellsShowThePastTodayAndTheDaysToCome) {
    EXPECT_EQ(Days(), "vvT----");
    EXPECT_EQ(popup->helps[3]->rewardLbl->text(), "40");
    EXPECT_TRUE(popup->getGo->activeSelf());
    popup->OnReceiceClick();
    popup->Refresh();
    EXPECT_EQ(Days(), "vvt----");
    EXPECT_EQ(profile().amountOfCoins(), 30);
    EXPECT_FALSE(popup->getGo->activeSelf());
    EXPECT_TRUE(popup->viewGo->activeSelf()) << "doubling is still offered";
    // A click on a cell claims nothing more.
    popup->OnReceiceClick();
    popup->OnHelpClick(popup->helps[2].get());
    EXPECT_EQ(profile().amountOfCoins(), 30);
}

TEST_F(DailyLandingPopupTest, DoublingPaysTwiceBeforeTheClaimAndOnceMoreAfterIt) {
    struct Case {
        bool claimFirst;
        bool video;
        int coins;
        int nextDay;
    };
    // Today's reward is 30. Doubling first pays 2 * 30 and moves the streak on to 3; after a claim
    // it adds a second 30, which also makes 60. A failed video pays nothing: 0 with the streak
    // still at 2, or just the 30 claimed before.
    const Case cases[] = {{false, true, 60, 3}, {true, true, 60, 3}, {false, false, 0, 2}, {true, false, 30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claimFirst) + std::to_string(c.video));
        PlayerInfo::ResetInstance();
        profile().SetDailyLandingInRow(2);
        profile().SetAmountOfCoins(0);
        popup->m_IsReceiving = false;
        videoWorks = c.video;
        if (c.claimFirst) {
            popup->OnReceiceClick();
            popup->m_IsReceiving = false; // the free-reward popup has closed
        }
        popup->OnDoubleClick();
        EXPECT_EQ(profile().amountOfCoins(), c.coins);
        EXPECT_EQ(profile().dailyLandingInRow(), c.nextDay);
        EXPECT_EQ(profile().dailyLandingDoublePayedOut(), c.video);
        EXPECT_EQ(popup->m_IsReceiving, c.video) << "a failed video ends the claim under way";
        // Doubled once a day.
        popup->m_IsReceiving = false;
        videoWorks = true;
        popup->OnDoubleClick();
        // The second press pays only where the first video failed: 0 + 60 without a claim, 30 + 30
        // with one, so each row ends at 60.
        EXPECT_EQ(profile().amountOfCoins(), c.video ? c.coins : c.coins + (c.claimFirst ? 30 : 60));
    }
}

} // namespace
