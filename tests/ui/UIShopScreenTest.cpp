// The shop: the chest cells' faces, the free chest's cool-down, chests a player cannot pay, the chest preview's
// cards and buttons, and the automatic scroll.

#include "ui/UIShopScreen.h"
#include "ui/BoxPreviewPopup.h"
#include "ui/CoinBoxSizer.h"
#include "ui/NotEnoughCurencyPopup.h"
#include "ui/OpenBoxPopup.h"
#include "ui/PauseScreen.h"
#include "ui/ShopFixture.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"

#include <cmath>

namespace {

// Opens the shop, taps chest cells and preview buttons, and checks faces, balances and popups.
// Tapping a cell the player can afford opens the preview. The preview has a chest button of its
// own, and tapping that one pays, plays a video or takes the free chest before the box opens. The
// free chest's cool-down follows the UTC clock, while the cells catch up as frames are stepped.
// Between cases, CloseAllPopups and a step bring the test back to the bare shop.
class UIShopScreenTest : public uitest::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        shop = Open<UIShopScreen>(UIShopScreen::ScreenName);
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->uiChestButtons.size(), 5u);
    }
    // Returns a reference, so a missing cell cannot be reported as null. It throws instead, and
    // gtest turns the exception into a failure of the running test.
    UIChestButton& Cell(ChestType type) {
        for (auto& c : shop->uiChestButtons)
            if (c->chestType == type) return *c;
        throw std::runtime_error("no cell");
    }
    // The popup object outlives its closing, so a pointer taken once still serves when the preview
    // is opened for another chest.
    BoxPreviewPopup* Preview() { return Cached<BoxPreviewPopup>(BoxPreviewPopup::ScreenName); }
    bool Shown(const char* popup) { return screens->IsPopupActive(popup); }
    // Moves the UTC clock without running a frame, so a cell needs a step afterwards before its
    // face can be checked.
    void PassSeconds(double s) { engine::Clock::SetFixedUtc(engine::Clock::UtcNow().AddSeconds(s)); }

    UIShopScreen* shop = nullptr;
};

TEST_F(UIShopScreenTest, EachChestCellShowsHowItsChestIsObtained) {
    struct Case {
        ChestType chest;
        int face;
        const char* icon;
        const char* price; // the buy face's price and currency, when it buys
        const char* currency;
        const char* name;
    };
    const Case cases[] = {
        {ChestType::Normal, UIChestButton::Buy, "icon_bx_1", "1500", "jinbi", "Chest"},
        {ChestType::Sliver, UIChestButton::Buy, "icon_bx_2", "4500", "jinbi", "Silver chest"},
        {ChestType::Gold, UIChestButton::Buy, "icon_bx_3", "20", "diamond", "Gold chest"},
        {ChestType::View, UIChestButton::Video, "icon_bx_5", nullptr, nullptr, "Video chest"},
        {ChestType::Free, UIChestButton::FreeReady, "icon_bx_4", nullptr, nullptr, "Free chest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.chest));
        UIChestButton& cell = Cell(c.chest);
        EXPECT_EQ(cell.type, c.face);
        EXPECT_EQ(cell.chestIcon->spriteName(), c.icon);
        EXPECT_EQ(cell.description->text(), c.name);
        // A cell shows exactly one of its three faces, so all three objects are compared with the
        // same expected value; a face left on would lie over the right one.
        EXPECT_EQ(cell.buyGo->activeSelf(), c.face == UIChestButton::Buy);
        EXPECT_EQ(cell.viewGo->activeSelf(), c.face == UIChestButton::Video);
        EXPECT_EQ(cell.freeGo->activeSelf(), c.face == UIChestButton::FreeReady);
        EXPECT_TRUE(cell.boxCollider->enabled());
        if (c.price) {
            EXPECT_EQ(cell.buyPrice->text(), c.price);
            EXPECT_EQ(cell.buyIcon->spriteName(), c.currency);
        }
    }
    UIChestButton& view = Cell(ChestType::View);
    EXPECT_EQ(view.viewLbl->text(), "Watch");
    view.viewSprs.clear(); // a video cell drawn without the video sign says it is free
    view.Refresh();
    EXPECT_EQ(view.viewLbl->text(), "Free");
    EXPECT_EQ(Cell(ChestType::Free).freeLbl->text(), "Free");
}

TEST_F(UIShopScreenTest, TheFreeChestTurnsReadyWithinASecondOfItsCoolDownAndTakingItRestartsIt) {
    // Starts the three-hour cool-down by hand; showing the shop makes the cell take it up.
    ShopManager::Instance().SetNewTime();
    shop->Show();
    UIChestButton& free = Cell(ChestType::Free);
    EXPECT_EQ(free.type, UIChestButton::FreeCooling);
    EXPECT_EQ(free.timeLbl->text(), "03:00:00");
    EXPECT_EQ(free.freeLbl->text(), "");
    // With the collider off, a tap cannot take the chest while it is cooling down.
    EXPECT_FALSE(free.boxCollider->enabled());
    // Three hours less 1.5 s leaves 1.5 s, shown as 00:00:01. The 61 frames are one more than a
    // second's worth, enough for a cell that looks at the clock once a second.
    PassSeconds(3 * 3600 - 1.5);
    step(61);
    EXPECT_EQ(free.type, UIChestButton::FreeCooling);
    EXPECT_EQ(free.timeLbl->text(), "00:00:01");
    // 2 s on from 1.5 s left is 0.5 s past the end of the cool-down.
    PassSeconds(2);
    step(60); // a second of frames
    EXPECT_EQ(free.type, UIChestButton::FreeReady);
    EXPECT_EQ(free.freeLbl->text(), "Free");
    EXPECT_EQ(free.timeLbl->text(), "");
    EXPECT_TRUE(free.boxCollider->enabled());
    shop->Show(); // shown again while ready, it is ready at once
    EXPECT_EQ(free.type, UIChestButton::FreeReady);
    EXPECT_EQ(free.freeLbl->text(), "Free");

    Tap(free.gameObject());
    BoxPreviewPopup* preview = Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(Shown(BoxPreviewPopup::ScreenName));
    EXPECT_EQ(preview->chestType, ChestType::Free);
    EXPECT_EQ(preview->chestButton->type, UIChestButton::FreeReady);
    Tap(preview->chestButton->gameObject());
    EXPECT_TRUE(Shown("Box_Open"));
    EXPECT_FALSE(Shown(BoxPreviewPopup::ScreenName));
    EXPECT_EQ(ShopManager::Instance().chestType, ChestType::Free);
    // Taking the chest restarts the wait at its full length. The cell in the shop, behind the
    // popups, is then given a second of frames to follow.
    EXPECT_FALSE(ShopManager::Instance().IsCoolingDownOver());
    EXPECT_EQ(ShopManager::Instance().GetCoolingDownTime(), "03:00:00");
    step(61);
    EXPECT_EQ(free.type, UIChestButton::FreeCooling) << "the shop's cell counts down again";
}

TEST_F(UIShopScreenTest, AChestThePlayerCannotPayAsksForTheCurrencyInsteadOfThePreview) {
    struct Case {
        ChestType chest;
        bool keys;
        const char* title;
        const char* icon;
        const char* amount;
    };
    for (const Case& c : {Case{ChestType::Gold, true, "Not enough keys", "diamond", "2"},
                          Case{ChestType::Sliver, false, "Not enough coins", "jinbi", "400"}}) {
        SCOPED_TRACE(engine::EnumToString(c.chest));
        // Each balance is one below a price: 19 of 20 keys, 4499 of 4500 coins. Both are short at
        // once, so the popup has to pick its currency by the chest that was tapped. They are set
        // anew in each pass because the pass before ends with enough of both.
        profile().SetAmountOfKeys(19);
        profile().SetAmountOfCoins(4499);
        Tap(Cell(c.chest).gameObject());
        // Asks about the whole queue and not just the front: a preview waiting behind this popup
        // would come up as soon as it closed.
        EXPECT_FALSE(screens->IsPopupAlreadyQueued(BoxPreviewPopup::ScreenName));
        ASSERT_TRUE(Shown(NotEnoughCurencyPopup::ScreenName));
        auto* popup = Cached<NotEnoughCurencyPopup>(NotEnoughCurencyPopup::ScreenName);
        EXPECT_EQ(popup->popupTitle->text(), c.title);
        EXPECT_EQ(popup->iconSpr->spriteName(), c.icon);
        // The amount is not the shortfall: one key short shows 2, and one coin short shows 400.
        EXPECT_EQ(popup->amountLbl->text(), c.amount);
        EXPECT_EQ(profile().amountOfKeys(), 19);
        EXPECT_EQ(profile().amountOfCoins(), 4499);
        screens->CloseAllPopups();
        step();
        // Enough now: the preview opens.
        profile().SetAmountOfKeys(20);
        // Exactly the price is enough; nothing has to be left over.
        profile().SetAmountOfCoins(4500);
        Tap(Cell(c.chest).gameObject());
        EXPECT_TRUE(Shown(BoxPreviewPopup::ScreenName));
        EXPECT_FALSE(Shown(NotEnoughCurencyPopup::ScreenName));
        screens->CloseAllPopups();
        step();
    }
}

TEST_F(UIShopScreenTest, ThePreviewShowsTheRangesAndACardPerKindOfPrize) {
    // A chest advertising five kinds of prizes needs three cards beyond the template's two.
    ChestsData::chestTemplates[ChestType::Sliver].features = {PrizeEntryType::Coin, PrizeEntryType::Key,
                                                              PrizeEntryType::LeeSymbol, PrizeEntryType::Helmet,
                                                              PrizeEntryType::LEB};
    struct Case {
        ChestType chest;
        const char* one;
        const char* two;
        std::vector<std::string> icons; // of the cards shown, in order
    };
    // The order makes the row of cards shrink and then grow: four, three, five. A card left
    // visible from Gold would turn up as a fourth icon for Normal.
    const Case cases[] = {
        {ChestType::Gold, "300-1600", "2-8", {"jinbi2", "diamond1", "Unlock_t", "exp_large"}},
        {ChestType::Normal, "50-300", "1-1", {"jinbi2", "diamond1", "exp_small"}},
        {ChestType::Sliver, "100-800", "1-4", {"jinbi2", "diamond1", "Unlock_l", "icon_upgrades_helmet", "exp_large"}},
    };
    // Covers the price of all three chests; otherwise a tap would bring up the not-enough popup
    // instead of the preview.
    profile().SetAmountOfKeys(100);
    profile().SetAmountOfCoins(10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.chest));
        Tap(Cell(c.chest).gameObject());
        BoxPreviewPopup* preview = Preview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(Shown(BoxPreviewPopup::ScreenName));
        EXPECT_EQ(preview->oneLbl->text(), c.one);
        EXPECT_EQ(preview->twoLbl->text(), c.two);
        EXPECT_EQ(preview->rewardLbl->text(), "Possible rewards");
        EXPECT_EQ(preview->chestIconSpr->spriteName(), UIChestButton::GetChestSpriteName(c.chest));
        std::vector<std::string> shown;
        for (auto& card : preview->features)
            if (card && card->gameObject()->activeSelf()) {
                shown.push_back(card->icon->spriteName());
                EXPECT_EQ(card->bg->spriteName(), "prize_bg_small");
            }
        EXPECT_EQ(shown, c.icons);
        screens->CloseAllPopups();
        step();
    }
    BoxPreviewPopup* preview = Preview();
    ASSERT_EQ(preview->features.size(), 5u);
    // The template's two cards set the spacing for the added ones. If they stood at -50 and 50,
    // the gap would be 100 and indices 2, 3 and 4 would belong at 150, 250 and 350.
    const float gap =
        preview->features[1]->transform()->localPosition().x - preview->features[0]->transform()->localPosition().x;
    for (size_t i = 2; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Names count from 1, so index 2 is "3Card".
        EXPECT_EQ(preview->features[i]->gameObject()->name(), std::to_string(i + 1) + "Card");
        EXPECT_FLOAT_EQ(preview->features[i]->transform()->localPosition().x,
                        preview->features[1]->transform()->localPosition().x + gap * static_cast<float>(i - 1));
    }
}

TEST_F(UIShopScreenTest, ThePreviewsButtonPaysOrPlaysAVideoAndOpensTheChest) {
    profile().SetAmountOfCoins(2000);
    Tap(Cell(ChestType::Normal).gameObject());
    BoxPreviewPopup* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->chestButton->buyPrice->text(), "1500");
    Tap(preview->chestButton->gameObject());
    // 2000 - 1500 = 500: the price is taken by the preview's button, and the box then opens in the
    // preview's place.
    EXPECT_EQ(profile().amountOfCoins(), 500);
    EXPECT_TRUE(Shown("Box_Open"));
    EXPECT_FALSE(Shown(BoxPreviewPopup::ScreenName));
    EXPECT_EQ(ShopManager::Instance().chestType, ChestType::Normal);
    screens->CloseAllPopups();
    step();

    // A video that does not work must open no box and leave the preview up; one that works
    // replaces the preview with the box.
    for (bool works : {false, true}) {
        SCOPED_TRACE(works);
        videoWorks = works;
        videos.clear();
        Tap(Cell(ChestType::View).gameObject());
        ASSERT_TRUE(Shown(BoxPreviewPopup::ScreenName));
        EXPECT_EQ(preview->chestButton->type, UIChestButton::Video);
        Tap(preview->chestButton->gameObject());
        // The whole string is compared, so a second request in the same pass would show. That is
        // why it is emptied before each pass.
        EXPECT_EQ(videos, "shop_chest ");
        EXPECT_EQ(Shown("Box_Open"), works);
        EXPECT_EQ(Shown(BoxPreviewPopup::ScreenName), !works);
        screens->CloseAllPopups();
        step();
    }
    // Still the 500 left from the bought chest: the video chest costs no coins.
    EXPECT_EQ(profile().amountOfCoins(), 500);
}

TEST_F(UIShopScreenTest, TheAutomaticScrollEndsWithinHalfAPixelOfItsTarget) {
    widgets::UIScrollView* view = shop->scrollView.get();
    widgets::UIPanel* panel = view->panel();
    const float top = panel->clipOffset().y;
    EXPECT_FLOAT_EQ(top, shop->origin);
    // A long way, a fractional distance, and a short one on the other side of the top: the scroll
    // has to settle from both directions.
    for (float away : {-900.0f, -37.3f, 3.2f}) {
        SCOPED_TRACE(away);
        view->MoveRelative({0, away, 0});
        shop->ResetScrollViewSmooth();
        ASSERT_TRUE(shop->autoMove);
        int frames = 0;
        // The frame limit keeps a scroll that never settles from hanging the test; at 60 frames a
        // second, 120 are two seconds.
        while (shop->autoMove && frames < 120) {
            step();
            ++frames;
        }
        EXPECT_FALSE(shop->autoMove) << "still moving after two seconds";
        EXPECT_NEAR(panel->clipOffset().y, top, 0.5f);
    }
    // The coin box's plus, tapped in the shop, brings the list back to its top.
    view->MoveRelative({0, -600, 0});
    CoinBoxSizer* box = shop->GetComponentInChildren<CoinBoxSizer>();
    ASSERT_NE(box, nullptr);
    Tap(box->coinAdd->gameObject());
    EXPECT_TRUE(shop->autoMove);
    // The 600 have to be covered in 90 frames, a second and a half.
    step(90);
    EXPECT_FALSE(shop->autoMove);
    EXPECT_NEAR(panel->clipOffset().y, top, 0.5f);
    EXPECT_EQ(screens->GetTopScreenName(), UIShopScreen::ScreenName);
}

// With the game's own chest opener: a chest bought in the shop is opened and its prizes are paid.
class ShopWithOpenBoxTest : public uitest::ShopFixture {
protected:
    // gtest constructs the fixture before it calls SetUp, so the flag is already set when
    // ShopFixture::SetUp runs.
    ShopWithOpenBoxTest() { realOpenBox = true; }
};

TEST_F(ShopWithOpenBoxTest, AChestBoughtInTheShopIsOpenedAndPaid) {
    auto* shop = Open<UIShopScreen>(UIShopScreen::ScreenName);
    ASSERT_NE(shop, nullptr);
    profile().SetAmountOfCoins(2000);
    // The starting number of keys is not set here, so it is remembered and the win is checked as a
    // difference.
    const int keys = profile().amountOfKeys();
    UIChestButton* normal = shop->uiChestButtons[2].get();
    // The cell was picked by its position, so its type is confirmed before anything is bought.
    ASSERT_EQ(normal->chestType, ChestType::Normal);
    Tap(normal->gameObject());
    auto* preview = Cached<BoxPreviewPopup>(BoxPreviewPopup::ScreenName);
    ASSERT_NE(preview, nullptr);
    Tap(preview->chestButton->gameObject());
    auto* box = Cached<OpenBoxPopup>(OpenBoxPopup::ScreenName);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(screens->IsPopupActive(OpenBoxPopup::ScreenName));
    EXPECT_EQ(box->_chestType, ChestType::Normal);
    ASSERT_EQ(box->countedPrizes().size(), 3u);
    // The expected totals are read from the box's own list, where min holds the amount of a
    // counted prize. Prizes of other kinds are passed over, as they change neither balance. With a
    // coin prize of 120 and a key prize of 1, the player ends with 500 + 120 = 620 coins and one
    // key more than before.
    int coins = 0, keysWon = 0;
    for (const PrizeEntry& p : box->countedPrizes()) {
        if (p.itemType == PrizeEntryType::Coin) coins += p.min;
        if (p.itemType == PrizeEntryType::Key) keysWon += p.min;
    }
    EXPECT_EQ(profile().amountOfCoins(), 500 + coins);
    EXPECT_EQ(profile().amountOfKeys(), keys + keysWon);
}

} // namespace
