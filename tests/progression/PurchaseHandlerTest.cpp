// Every purchase kind against a balance that is exactly enough, short by one and short by more: what is charged,
// what is granted, which missions hear of it and when the not-enough-currency popup is asked for.

#include "ProgressionFixture.h"

#include "progression/InAppManager.h"
#include "progression/PurchaseHandler.h"
#include "services/MySDKManager.h"
#include "world/HelmetManager.h"

#include <functional>

namespace {

using namespace progtest;

// Counts the callbacks instead of setting a flag, so a purchase that answers twice, or with both
// results, is noticed.
struct Sender : IPurchaseHandler {
    int failures = 0, successes = 0;
    void PurchaseFailure() override { ++failures; }
    void PurchaseSuccessful() override { ++successes; }
};

// Prices are looked up by tier, so an upgrade with tiers has a 0 in front for the tier owned from
// the start. An upgrade with 0 tiers is bought again and again at its single price. The last
// argument is the surcharge for each storyline set reached.
Upgrade priced(std::vector<int> prices, int tiers, int perSet = 0) {
    Upgrade u;
    u.pricesRaw = std::move(prices);
    u.numberOfTiers = tiers;
    u.levelPriceMultiplyer = perSet;
    return u;
}

class PurchaseHandlerTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The first tier costs 400 and the second 900. After that there is no next price.
        Upgrades::upgrades[PropType::flypack] = priced({0, 400, 900}, 2, 10);
        Upgrades::upgrades[PropType::headstart2000] = priced({700}, 0, 10);
        Upgrades::upgrades[PropType::helmet] = priced({150}, 0);
        Upgrades::upgrades[PropType::chest] = priced({1500}, 0);
        Upgrades::upgrades[PropType::skiptask2] = priced({600}, 0);
        Chest normal;
        normal.type = ChestType::Normal;
        normal.unlockType = UnlockType::coin;
        normal.price = 800;
        Chest gold = normal;
        gold.type = ChestType::Gold;
        gold.unlockType = UnlockType::key;
        gold.price = 12;
        // Copied from the coin chest, so it keeps the price of 800. Only its unlock type makes it
        // free of charge.
        Chest view = normal;
        view.type = ChestType::View;
        view.unlockType = UnlockType::view;
        ChestsData::chests = {{ChestType::Normal, normal}, {ChestType::Gold, gold}, {ChestType::View, view}};
        auto boards = std::make_shared<RailvaneBase::Data::HelmetDatabase>();
        auto bouncer = std::make_shared<RailvaneBase::Data::HelmetData>();
        bouncer->Type = Helmets::HelmType::bouncer;
        bouncer->UnlockType = Helmets::UnlockType::keys;
        bouncer->Price = 9;
        boards->Helmets = {bouncer};
        HelmetManager::Instance().SetDatabase(boards);
        // Only popups named here exist in the controller, so a popup the tests ask about must be
        // in this list.
        screens = Screens({InAppManager::PopupName, "CelebrationPopup", "GetFreeRewardPopup"});
    }
    void TearDown() override {
        // The base fixture does not know about the helmet database, so it is taken out here.
        HelmetManager::Instance().SetDatabase(nullptr);
        ProgressionTest::TearDown();
    }
    UIScreenController* screens = nullptr;
};

TEST_F(PurchaseHandlerTest, EveryKindChargesExactlyOrAsksForTheMissingCurrency) {
    using T = TaskTarget;
    PurchaseHandler& shop = PurchaseHandler::Instance();
    struct Kind {
        const char* name;
        // True when the price is in coins, false when it is in keys. It also decides which balance
        // is set, which one must stay untouched and which popup text is expected.
        bool coins;
        int price;
        std::function<bool(Sender&)> buy;      // true when the purchase was made
        // Rows that simply return true here are checked through the callback, the balance and the
        // reports alone.
        std::function<bool()> granted;         // what was bought is there
        std::vector<std::pair<T, int>> events; // the missions told, besides nothing else of note
    };
    // Character and outfit purchases answer with their return value and get no Sender, so their
    // callback counts stay at 0. Their second argument is 0 for the character itself and the
    // outfit's number otherwise.
    const std::vector<Kind> kinds = {
        {"jetpack tier",
         true,
         400,
         [&](Sender& s) {
             // The count is read right after the call, so the shop has to call back before it
             // returns.
             shop.PurchaseUpgrade(PropType::flypack, false, &s);
             return s.successes == 1;
         },
         [] { return profile().GetCurrentTier(PropType::flypack) == 1; },
         {{T::SpendCoin, 400}, {T::HaveUpgrades, 1}}},
        {"long head start",
         true,
         700,
         [&](Sender& s) {
             // The only row that passes true as the second argument. The price and what is granted
             // are still expected to be those of an ordinary purchase.
             shop.PurchaseUpgrade(PropType::headstart2000, true, &s);
             return s.successes == 1;
         },
         [] { return profile().GetUpgradeAmount(PropType::headstart2000) == 1; },
         {{T::SpendCoin, 700}, {T::HaveHeadStartLarge, 1}}},
        {"mystery box",
         true,
         1500,
         [&](Sender& s) {
             shop.PurchaseUpgrade(PropType::chest, false, &s);
             return s.successes == 1;
         },
         [&] { return screens->IsPopupActive("CelebrationPopup"); },
         {{T::SpendCoin, 1500}, {T::BuyMysterybox, 1}}},
        {"skip a mission",
         true,
         600,
         [&](Sender& s) {
             shop.PurchaseUpgrade(PropType::skiptask2, false, &s);
             return s.successes == 1;
         },
         [] { return true; },
         {{T::SpendCoin, 600}}},
        {"character for coins",
         true,
         1000,
         [&](Sender&) { return shop.PurchaseCharacter("BananaMonkey", 0, false, {}); },
         [] { return profile().IsCollectionComplete("BananaMonkey"); },
         {{T::SpendCoin, 1000}, {T::Jetpack, 1}, {T::HaveCharacters, 1}}},
        {"character for keys",
         false,
         20,
         [&](Sender&) { return shop.PurchaseCharacter("Tina", 0, false, {}); },
         [] { return profile().IsCollectionComplete("Tina"); },
         {{T::SpendKeys, 20}, {T::HaveCharacters, 1}}},
        {"outfit",
         true,
         300,
         [&](Sender&) { return shop.PurchaseCharacter("WoodMan", 1, false, {}); },
         [] { return profile().IsThemeUnlockedForCharacter("WoodMan", 1); },
         {{T::SpendCoin, 300}}},
        {"board",
         false,
         9,
         [&](Sender& s) {
             shop.PurchaseHelmetTheme(Helmets::HelmType::bouncer, &s);
             return s.successes == 1;
         },
         [] { return HelmetManager::Instance().isHelmetUnlocked(Helmets::HelmType::bouncer); },
         {{T::SpendKeys, 9}}},
        {"three boards",
         true,
         450,
         [&](Sender& s) {
             // Three boards at 150 each make the 450 of this row.
             shop.PurchaseHelmet(3, &s);
             return s.successes == 1;
         },
         [] { return true; },
         {{T::SpendCoin, 450}}},
        {"coin chest",
         true,
         800,
         [&](Sender& s) {
             shop.PurchaseChest(ChestType::Normal, &s);
             return s.successes == 1;
         },
         [] { return true; },
         {{T::SpendCoin, 800}}},
        {"key chest",
         false,
         12,
         [&](Sender& s) {
             shop.PurchaseChest(ChestType::Gold, &s);
             return s.successes == 1;
         },
         [] { return true; },
         {{T::SpendKeys, 12}}},
    };
    // Each kind runs three times. Short by 1 is a case of its own because the popup then uses its
    // singular text, while 5 leads to the plural one.
    for (const Kind& k : kinds)
        for (int shortBy : {0, 1, 5}) {
            SCOPED_TRACE(std::string(k.name) + ", short by " + std::to_string(shortBy));
            // Each case needs a profile that owns nothing yet. The Reports below is made after
            // this reset so that it hears the new TasksManager.
            PlayerInfo::ResetInstance();
            TasksManager::ResetInstance();
            // A popup left open by the previous case would otherwise look as if this purchase had
            // asked for it.
            screens->ClosePopup(InAppManager::PopupName);
            screens->ClosePopup("CelebrationPopup");
            const int balance = k.price - shortBy;
            k.coins ? profile().SetAmountOfCoins(balance) : profile().SetAmountOfKeys(balance);
            // The other currency is read before the purchase and not assumed to be 0, since a new
            // profile decides what it starts with.
            const int other = k.coins ? profile().amountOfKeys() : profile().amountOfCoins();
            Reports reports;
            Sender sender;
            const bool bought = k.buy(sender);
            const int left = k.coins ? profile().amountOfCoins() : profile().amountOfKeys();
            EXPECT_EQ(other, k.coins ? profile().amountOfKeys() : profile().amountOfCoins()) << "the other currency";
            // At most one answer is all that holds for every row. A refusal for lack of money is
            // judged by the balance and the popup, not by a failure callback.
            EXPECT_LE(sender.failures + sender.successes, 1);
            if (shortBy == 0) {
                EXPECT_TRUE(bought);
                // The balance was set to the exact price, so anything other than 0 means a wrong
                // charge.
                EXPECT_EQ(left, 0);
                EXPECT_TRUE(k.granted());
                EXPECT_FALSE(screens->IsPopupActive(InAppManager::PopupName));
                // Only the listed targets are compared. A report of some other target would not
                // fail the row.
                for (auto [target, n] : k.events)
                    EXPECT_EQ(reports.Sum(target), n) << engine::EnumToString(target);
            } else {
                EXPECT_FALSE(bought);
                EXPECT_EQ(left, balance);
                // A refused purchase must not move any mission, not even the spending ones.
                EXPECT_TRUE(reports.seen.empty());
                EXPECT_TRUE(screens->IsPopupActive(InAppManager::PopupName));
                const InAppManagerPopupData& popup = InAppManager::GetPopupData();
                EXPECT_EQ(popup.shortfall, shortBy);
                EXPECT_EQ(popup.isCoins, k.coins);
                // For example, the jetpack tier short by 5 starts with 395 coins: the popup
                // carries a shortfall of 5 and the plural coin text with 5 filled in. Short by 1
                // starts with 399 and takes the singular text.
                const LanguageKey text = shortBy == 1 ? (k.coins ? LanguageKey::PURCHASE_COINS_ONE_NO_INTERNET
                                                                 : LanguageKey::PURCHASE_KEYS_ONE_NO_INTERNET)
                                                      : (k.coins ? LanguageKey::PURCHASE_COINS_MULTIPLE_NO_INTERNET
                                                                 : LanguageKey::PURCHASE_KEYS_MULTIPLE_NO_INTERNET);
                // The expected text is built by replacing the three characters of the placeholder.
                // If the text had no placeholder, find would give npos and replace would throw.
                EXPECT_EQ(popup.popupDescription,
                          Strings::Get(text).replace(Strings::Get(text).find("{0}"), 3, std::to_string(shortBy)));
            }
        }
}

TEST_F(PurchaseHandlerTest, TheGateRefusesWhatIsNotForSaleWithoutChargingOrAPopup) {
    PurchaseHandler& shop = PurchaseHandler::Instance();
    // Both balances cover every price in the tables, so no refusal below can come from a lack of
    // money.
    profile().SetAmountOfCoins(100000);
    profile().SetAmountOfKeys(100);
    Problems problems;
    Sender pastTop, unknown;
    profile().IncreasePowerupTier(PropType::flypack);
    profile().IncreasePowerupTier(PropType::flypack); // the top tier: no price left
    // A price of -1 means that nothing is left to buy. It must not be taken for an amount to
    // charge.
    EXPECT_EQ(Upgrades::GetNextPrice(PropType::flypack), -1);
    shop.PurchaseUpgrade(PropType::flypack, false, &pastTop);
    // The upgrade table filled in SetUp has no entry for this one.
    shop.PurchaseUpgrade(PropType::easteregg, false, &unknown);
    EXPECT_EQ(pastTop.failures, 1);
    EXPECT_EQ(unknown.failures, 1);
    EXPECT_FALSE(shop.PurchaseCharacter("Nobody", 0, false, {}));
    EXPECT_FALSE(shop.PurchaseCharacter("WoodMan", 4, false, {})); // no such outfit
    EXPECT_FALSE(shop.PurchaseCharacter("Girl", 0, false, {}));    // won with tokens, not sold
    // The refusal names the unlock type in the log, which shows that it came from the sale check
    // and not from an unknown name.
    EXPECT_TRUE(problems.Mentions("Cannot buy character with unlocktype: symbols"));
    EXPECT_EQ(profile().amountOfCoins(), 100000);
    EXPECT_EQ(profile().amountOfKeys(), 100);
    EXPECT_EQ(profile().GetCurrentTier(PropType::flypack), 2);
    // The popup is for missing currency only. None was missing here.
    EXPECT_FALSE(screens->IsPopupActive(InAppManager::PopupName));
    // A view chest costs nothing.
    Sender view;
    // One sender serves both calls: the view chest must add the success and the unknown chest the
    // failure.
    shop.PurchaseChest(ChestType::View, &view);
    shop.PurchaseChest(ChestType::Free, &view); // no such chest in this table
    EXPECT_EQ(view.successes, 1);
    EXPECT_EQ(view.failures, 1);
    EXPECT_EQ(profile().amountOfCoins(), 100000);
}

TEST_F(PurchaseHandlerTest, ThePriceShownIsThePriceChargedAndGrowsWithTheStorylineSets) {
    PurchaseHandler& shop = PurchaseHandler::Instance();
    profile().SetAmountOfCoins(5000);
    // Sets reached: none, one, and past the two storyline sets (the surcharge stops there).
    for (auto [set, surcharge] : {std::pair{0, 0}, {1, 10}, {3, 20}}) {
        SCOPED_TRACE(set);
        tasks().SetCurrentTaskSet(set);
        // Read after the set was changed and before the purchase, since the price depends on the
        // current set.
        const int shown = Upgrades::GetNextPrice(PropType::headstart2000);
        EXPECT_EQ(shown, 700 + surcharge);
        const int before = profile().amountOfCoins();
        Sender s;
        shop.PurchaseUpgrade(PropType::headstart2000, false, &s);
        EXPECT_EQ(before - profile().amountOfCoins(), shown);
    }
    std::vector<std::string> tracked;
    // Subscribed after the paid purchases, so only the free upgrades below end up in the list.
    auto sub = MySDKManager::OnTracked().Subscribe([&](const std::string& name, const KVItems& kv) {
        // One string for each event: name, tool, level reached and coins paid. The jetpack is
        // tracked as "airplane", and the first free upgrade reads "Upgrade airplane 1 0".
        tracked.push_back(name + " " + kv.at("tool_id") + " " + kv.at("tool_level") + " " + kv.at("cost_coin"));
    });
    int raised = 0;
    const uint64_t id = shop.AddOnUpgradePurchase([&] { ++raised; });
    shop.PurchaseUpgradeFree(PropType::flypack);
    // The id is what removes the listener. The second upgrade is therefore not heard by it, though
    // it is still tracked.
    shop.RemoveOnUpgradePurchase(id);
    shop.PurchaseUpgradeFree(PropType::flypack);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(tracked, (std::vector<std::string>{"Upgrade airplane 1 0", "Upgrade airplane 2 0"}));
    // The three paid purchases cost 2130 together and leave 2870. The free upgrades take nothing.
    EXPECT_EQ(profile().amountOfCoins(), 5000 - 700 - 710 - 720);
}

} // namespace
