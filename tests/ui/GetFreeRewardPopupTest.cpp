// The free-reward popup's take button pays once however often it is tapped, and a reward paid as it was
// described is not paid again.

#include "ui/GetFreeRewardPopup.h"
#include "foundation/LoadScene.h"
#include "progression/FreeRewardManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"

namespace {

class GetFreeRewardPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        profile().SetAmountOfCoins(10);
        screens = object("Screens")->AddComponent<UIScreenController>();
    }
    void TearDown() override {
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    GetFreeRewardPopup* Popup() {
        return dynamic_cast<GetFreeRewardPopup*>(screens->GetScreenFromCache(GetFreeRewardPopup::ScreenName));
    }
    UIScreenController* screens = nullptr;
};

TEST_F(GetFreeRewardPopupTest, TheTakeButtonPaysOnceHoweverOftenItIsTapped) {
    struct Case {
        bool popupPays;
        int coins;
    };
    for (const Case c : {Case{true, 60}, Case{false, 60}}) {
        SCOPED_TRACE(c.popupPays);
        profile().SetAmountOfCoins(10);
        int done = 0;
        if (c.popupPays) {
            FreeRewardManager::Instance().GetRewardPopupData() = {RewardType::coins, 50, true, [&done] { ++done; }};
            screens->QueuePopup(GetFreeRewardPopup::ScreenName);
        } else {
            FreeRewardManager::Instance().SetFreeRewardType(RewardType::coins, 50, [&done] { ++done; });
        }
        GetFreeRewardPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 3; ++i)
            popup->GetBtnOnClick();
        step(120);
        EXPECT_EQ(profile().amountOfCoins(), c.coins);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(screens->IsPopupActive(GetFreeRewardPopup::ScreenName));
        popup->GetBtnOnClick();
        EXPECT_EQ(profile().amountOfCoins(), c.coins);
    }
}

} // namespace
