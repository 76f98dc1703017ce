// The upgrade screen's rows (tiers, next price, the top tier, buying with too few coins) and the shop's buy
// button for single-use power-ups with its count-up.

#include "ui/UpgradeScreen.h"
#include "ui/NotEnoughCurencyPopup.h"
#include "ui/ShopFixture.h"
#include "ui/UIShopScreen.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace {

// Tests share the open screen and profile that ShopFixture provides, and read row objects
// directly.
class UpgradeScreenTest : public uitest::ShopFixture {
protected:
    UpgradeScreen* OpenUpgrades() { return Open<UpgradeScreen>(UpgradeScreen::ScreenName); }
    // Counts the enabled sprites among a row's active slots. The starting tier has no slot, so the
    // count equals the tier: 0 lit at tier 0, 4 at the top.
    static int Lit(const UpgradeHelper& row) {
        int lit = 0;
        for (auto& s : row.tierHelper->activeSlots)
            lit += s->enabled() ? 1 : 0;
        return lit;
    }
    // Adds to the tier already owned rather than setting it, so a caller that wants a given tier
    // passes the difference. Zero changes nothing.
    void RaiseTier(PropType type, int tiers) {
        for (int i = 0; i < tiers; ++i)
            profile().IncreasePowerupTier(type);
    }
};

TEST_F(UpgradeScreenTest, RowsShowTheTierOwnedAndThePriceOfTheNext) {
    struct Case {
        int tier;
        const char* price; // empty: the top tier, nothing left to buy
        const char* duration;
    };
    // Tiers must ascend, because the loop raises one profile and cannot lower it. Each tier adds
    // two seconds: tier 3 gives 10 + 3 * 2 = 16.
    const Case cases[] = {
        {0, "500", "Time:10s"}, {1, "1000", "Time:12s"}, {3, "4000", "Time:16s"}, {4, "", "Time:18s"}};
    UpgradeScreen* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->cachedUpgradeHelpers.size(), 4u);
    // The reference is taken once and used after every refresh, so RefreshUpgrade has to update
    // the existing rows, not replace them.
    UpgradeHelper& jetpack = *screen->cachedUpgradeHelpers[0];
    EXPECT_EQ(jetpack.titleLbl->text(), "JETPACK");
    EXPECT_EQ(jetpack.powerupIcon->spriteName(), "icon_upgrades_flypack");
    EXPECT_EQ(screen->cachedUpgradeHelpers[3]->type, PropType::doubleMultiplier);
    // Five tiers: the first is owned from the start, the four above it have a slot each.
    ASSERT_EQ(jetpack.tierHelper->slots.size(), 4u);
    // Slots stand 71 units apart from zero, which puts the fourth at 213.
    EXPECT_FLOAT_EQ(jetpack.tierHelper->slots[3]->transform()->localPosition().x, 3 * 71.0f);
    int owned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier);
        // The steps passed are 0, 1, 2 and 1, which bring the profile to tiers 0, 1, 3 and 4.
        RaiseTier(PropType::flypack, c.tier - owned);
        owned = c.tier;
        screen->RefreshUpgrade();
        BuyButtonIngame& button = *jetpack.button;
        EXPECT_EQ(Lit(jetpack), c.tier);
        EXPECT_EQ(jetpack.durationLbl->text(), c.duration);
        const bool top = *c.price == '\0';
        // At the top tier the two objects swap and the collider goes off, so the row can no longer
        // be bought.
        EXPECT_EQ(button.hideGo->activeSelf(), top);
        EXPECT_EQ(button.showGo->activeSelf(), !top);
        EXPECT_EQ(button.btnCollider->enabled(), !top);
        if (!top) EXPECT_EQ(button.priceLbl->text(), c.price);
    }
    EXPECT_EQ(Lit(*screen->cachedUpgradeHelpers[1]), 0) << "other rows keep their own tier";
}

TEST_F(UpgradeScreenTest, ATapBuysTheNextTierAndTooFewCoinsOnlyOpenTheNotEnoughPopup) {
    // Enough for the first tier at 500 but not for the second at 1000, so one amount covers both
    // outcomes.
    profile().SetAmountOfCoins(600);
    UpgradeScreen* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    UpgradeHelper& magnet = *screen->cachedUpgradeHelpers[2];
    Tap(magnet.button->gameObject());
    EXPECT_EQ(profile().GetCurrentTier(PropType::coinmagnet), 1);
    EXPECT_EQ(profile().amountOfCoins(), 100);
    EXPECT_FLOAT_EQ(profile().GetPowerupDuration(PropType::coinmagnet), 12) << "the next run's magnet lasts longer";
    EXPECT_EQ(magnet.button->priceLbl->text(), "1000");
    EXPECT_EQ(magnet.durationLbl->text(), "Time:12s");
    EXPECT_EQ(Lit(magnet), 1);
    EXPECT_FALSE(screens->isShowingPopup());

    // With 100 coins left against a price of 1000, the tap must leave both tier and coins as they
    // were.
    Tap(magnet.button->gameObject());
    EXPECT_EQ(profile().GetCurrentTier(PropType::coinmagnet), 1);
    EXPECT_EQ(profile().amountOfCoins(), 100);
    auto* popup = Cached<NotEnoughCurencyPopup>(NotEnoughCurencyPopup::ScreenName);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(screens->IsPopupActive(NotEnoughCurencyPopup::ScreenName));
    EXPECT_EQ(popup->popupTitle->text(), "Not enough coins");
    // The shortfall is the price less the coins held: 1000 - 100 = 900.
    EXPECT_EQ(popup->popupDescription->text(), "You need 900 more coins. Keep running to collect them!");
    EXPECT_EQ(popup->amountLbl->text(), "400");
    // The row under the popup takes no taps, and takes them again once it has gone.
    EXPECT_FALSE(magnet.button->btnCollider->enabled());
    Tap(popup->transform()->Find("Frame/Cancel")->gameObject());
    EXPECT_FALSE(screens->isShowingPopup());
    EXPECT_TRUE(magnet.button->btnCollider->enabled());
}

TEST_F(UpgradeScreenTest, TheShopsSingleUseButtonBuysOneAndCountsUp) {
    profile().SetAmountOfCoins(300);
    auto* shop = Open<UIShopScreen>(UIShopScreen::ScreenName);
    ASSERT_NE(shop, nullptr);
    UIUpgradeButton& board = *shop->uiUpgradeButtons[0];
    ASSERT_EQ(board.type, PropType::helmet);
    EXPECT_EQ(board.priceLbl->text(), "500");
    // Read from the profile instead of assumed, so the later checks hold whatever amount the
    // player starts with.
    const int owned = profile().GetUpgradeAmount(PropType::helmet);
    EXPECT_EQ(board.haveLbl->text(), "You have " + std::to_string(owned));
    int purchases = 0;
    // The callback writes to a local by reference, so the counter is declared before the
    // subscription and outlives it.
    auto counted = PurchaseHandler::Instance().onUpgradePurchase.Subscribe([&] { ++purchases; });

    // 300 coins do not cover the price of 500.
    board.OnClick();
    EXPECT_TRUE(screens->IsPopupActive(NotEnoughCurencyPopup::ScreenName));
    EXPECT_EQ(purchases, 0) << "a shortfall never reaches the purchase";
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), owned);
    screens->CloseAllPopups();

    // The first purchase leaves 700, still enough for another at 500. The second click below is
    // therefore refused because of the count-up, not for lack of coins.
    profile().SetAmountOfCoins(1200);
    board.OnClick();
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(profile().amountOfCoins(), 700);
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), owned + 1);
    EXPECT_TRUE(board.isAnimating);
    board.OnClick(); // ignored while counting
    EXPECT_EQ(purchases, 1);
    // Adding zero leaves the amount as it is, so only the label's handling of the notice is
    // tested. It keeps the old number until the animation sets the new one.
    profile().IncreaseUpgradeAmount(PropType::helmet, 0); // an amount notice while counting leaves the label alone
    EXPECT_EQ(board.haveLbl->text(), "You have " + std::to_string(owned));
    // Forty steps are enough for the count-up to end, with the label at the new amount and back at
    // its normal size.
    step(40);
    EXPECT_FALSE(board.isAnimating);
    EXPECT_EQ(board.haveLbl->text(), "You have " + std::to_string(owned + 1));
    EXPECT_FLOAT_EQ(board.haveLbl->transform()->localScale().x, 1);

    struct Frame {
        float p;
        int value; // counting 0 -> 10
        float scale;
    };
    // Neither curve is linear: halfway through, the value is already 7 of 10. The scale starts
    // below normal size, overshoots it and settles at 1.
    for (const Frame& f : {Frame{0, 0, 0.8f}, Frame{0.35f, 5, 1.25f}, Frame{0.5f, 7, 1.14394f}, Frame{1, 10, 1}}) {
        SCOPED_TRACE(f.p);
        EXPECT_EQ(UIUpgradeButton::CountUpValue(0, 10, f.p), f.value);
        EXPECT_NEAR(UIUpgradeButton::CountUpScale(f.p), f.scale, 1e-4);
    }
}

} // namespace
