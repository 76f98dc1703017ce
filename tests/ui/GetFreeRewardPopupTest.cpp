// The free-reward popup: taking a reward flies its icon into the box's counter of its kind, then counts the box up
// and calls the caller back once; closed during the flight, nothing more runs.

#include "ui/GetFreeRewardPopup.h"
#include "foundation/LoadScene.h"
#include "ui/CoinBoxSizer.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "world/FlyHelper.h"

namespace {

// Each test hands a reward to the manager or straight to the popup, presses the take button, steps
// frames, and then reads the balance, the box's labels and the callback count. The popup is looked
// up in the screen cache and keeps answering there after it has closed, which the tests use to
// look at it afterwards. The profile starts at 100 coins and 3 keys, so a reward of 20 ends at 120
// or 23.
class GetFreeRewardPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // This flag is static and outlives the test, so TearDown puts it back to false.
        LoadScene::finished = true;
        screens = object("Screens")->AddComponent<UIScreenController>();
        profile().SetAmountOfCoins(100);
        profile().SetAmountOfKeys(3);
    }
    void TearDown() override {
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Returns null when the cache has no popup of this type, so callers assert on the result. The
    // two frames let the queued popup come up before it is looked up.
    GetFreeRewardPopup* Open(RewardType type, int amount) {
        FreeRewardManager::Instance().SetFreeRewardType(type, amount, [this] { ++callbacks; });
        step(2);
        auto* popup = dynamic_cast<GetFreeRewardPopup*>(screens->GetScreenFromCache(GetFreeRewardPopup::ScreenName));
        return popup;
    }
    UIScreenController* screens = nullptr;
    // Open adds to this count through its callback and does not zero it; a test that opens several
    // rewards resets it for each one.
    int callbacks = 0;
};

TEST_F(GetFreeRewardPopupTest, TheRewardFliesIntoItsCounterThenTheBoxCountsUp) {
    struct Case {
        RewardType type;
        const char* icon;
        bool toKeys;
    };
    for (const Case c : {Case{RewardType::coins, "jinbi", false}, Case{RewardType::keys, "diamond", true}}) {
        SCOPED_TRACE(c.icon);
        callbacks = 0;
        GetFreeRewardPopup* popup = Open(c.type, 20);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->flyHelper.get(), nullptr);
        ASSERT_NE(popup->coinBoxSizer.get(), nullptr);
        popup->GetBtnOnClick();
        // This pointer is still read after the popup has closed, so the check relies on closing to
        // hide the popup's objects and not destroy them.
        engine::Transform* item = popup->flyHelper->item.get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->gameObject()->activeSelf());
        EXPECT_EQ(item->GetComponent<widgets::UISprite>()->spriteName(), c.icon);
        CoinBoxSizer& box = *popup->coinBoxSizer;
        engine::GameObject* target = c.toKeys ? box._keysParent.get() : box._coinsParent.get();
        ASSERT_EQ(popup->flyHelper->end.get(), target->transform());
        // Read after the tap, so the later comparison holds the label still from the tap through
        // the first 20 frames of flight.
        const std::string before = (c.toKeys ? box.keyAmountLabel : box.coinAmountLabel)->text();
        step(20); // in the air: the box has not counted yet
        EXPECT_EQ((c.toKeys ? box.keyAmountLabel : box.coinAmountLabel)->text(), before);
        EXPECT_EQ(callbacks, 0);
        step(120);
        EXPECT_FALSE(item->gameObject()->activeSelf());
        EXPECT_NEAR(item->position().x, target->transform()->position().x, 0.5f);
        EXPECT_EQ((c.toKeys ? box.keyAmountLabel : box.coinAmountLabel)->text(), c.toKeys ? "23" : "120");
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(screens->IsPopupActive(GetFreeRewardPopup::ScreenName));
        step(2);
    }
}

TEST_F(GetFreeRewardPopupTest, ClosedDuringTheFlightItCallsBackOnceAndCountsNothingMore) {
    GetFreeRewardPopup* popup = Open(RewardType::coins, 20);
    ASSERT_NE(popup, nullptr);
    popup->GetBtnOnClick();
    step(10);
    screens->ClosePopup(GetFreeRewardPopup::ScreenName);
    EXPECT_EQ(callbacks, 1);
    // Longer than the 140 frames the full flight and count get in the test above, so a late second
    // callback would show up here.
    step(150);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(profile().amountOfCoins(), 120); // paid once, when taken
}

TEST_F(GetFreeRewardPopupTest, TheTakeButtonPaysOnceHoweverOftenItIsTapped) {
    // The popup pays a reward handed to it unpaid; one the manager paid as it described it is not paid again.
    for (const bool popupPays : {true, false}) {
        SCOPED_TRACE(popupPays);
        profile().SetAmountOfCoins(10);
        callbacks = 0;
        if (popupPays) {
            // The third value, true, marks the reward as unpaid, which leaves the payment to the
            // popup.
            FreeRewardManager::Instance().GetRewardPopupData() = {RewardType::coins, 50, true, [this] { ++callbacks; }};
            screens->QueuePopup(GetFreeRewardPopup::ScreenName);
        } else {
            FreeRewardManager::Instance().SetFreeRewardType(RewardType::coins, 50, [this] { ++callbacks; });
        }
        // No frame is stepped before this lookup, so in both branches the popup has to be cached
        // as soon as it is queued.
        auto* popup = dynamic_cast<GetFreeRewardPopup*>(screens->GetScreenFromCache(GetFreeRewardPopup::ScreenName));
        ASSERT_NE(popup, nullptr);
        // The taps come with no frame between them. From 10 coins one payment gives 60, while
        // three would give 160.
        for (int i = 0; i < 3; ++i)
            popup->GetBtnOnClick();
        step(180);
        EXPECT_EQ(profile().amountOfCoins(), 60);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(screens->IsPopupActive(GetFreeRewardPopup::ScreenName));
        popup->GetBtnOnClick();
        EXPECT_EQ(profile().amountOfCoins(), 60);
        step(2);
    }
}

} // namespace
