// The open-box popup: it pays and lays out the prizes counted (a run chest only those of its picked chests' bits,
// never past what was rolled), the cards stand at their points, and one tap closes it once.

#include "ui/OpenBoxPopup.h"
#include "devtools/AutoPlayer.h"
#include "engine/input/Input.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "progression/ShopManager.h"
#include "run/GameStats.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"

#include <optional>

namespace {

// A chest whose pools each hold one prize of a fixed amount.
Chest FixedChest(ChestType type, const std::vector<PrizeEntry>& prizes) {
    // Each pool has a single entry, so nothing is left to the draw within it, and entryCount
    // equals the number of pools. The prize with index i therefore belongs to bit i of the
    // pickups.
    Chest c;
    c.type = type;
    c.entryCount = static_cast<int>(prizes.size());
    for (const PrizeEntry& p : prizes)
        c.PrizeEntryses.push_back(PrizeEntryPool{{p}});
    return c;
}

// Opens the popup over a bare game-over screen with known chests and an empty purse. The popup
// takes its input from shared state, the chest type in ShopManager and the pickup bits in
// GameStats, so Open sets both before queueing it. TearDown restores the chests and resets the
// other shared values.
class OpenBoxPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage(GlobalInit::English);
        // Copied before LoadFile and the two replacements below change the shared table, so
        // TearDown can put back what was there.
        saved = ChestsData::chests;
        ChestsData::LoadFile();
        const std::vector<PrizeEntry> prizes{
            {PrizeEntryType::Coin, 1, 100, 100}, {PrizeEntryType::Key, 1, 2, 2}, {PrizeEntryType::Coin, 1, 300, 300}};
        ChestsData::chests[ChestType::Game] = FixedChest(ChestType::Game, prizes);
        ChestsData::chests[ChestType::Gold] = FixedChest(ChestType::Gold, prizes);
        // Not the very first run chest, which holds a fixed prize.
        profile().SetAmountOfGameChestesOpened(1);
        profile().SetAmountOfCoins(0);
        profile().SetAmountOfKeys(0);
        screens = object("Screens")->AddComponent<UIScreenController>();
        engine::GameObject* go = object("GameoverUI", screens->transform());
        // Kept inactive until the screen has its name and is registered; the push then shows it by
        // that name.
        go->SetActive(false);
        auto* over = go->AddComponent<UIBaseScreen>();
        over->screenName = "GameoverUI";
        screens->RegisterScreen(over);
        screens->PushScreen("GameoverUI");
        // Registered but not pushed. It waits for the test that queues a second popup behind the
        // open-box one.
        engine::GameObject* next = object("NextPopup", screens->transform());
        next->SetActive(false);
        auto* probe = next->AddComponent<UIBaseScreen>();
        probe->screenName = "NextPopup";
        screens->RegisterScreen(probe);
    }
    void TearDown() override {
        ChestsData::chests = saved;
        GameStats::Instance().SetChestPickups(0);
        ShopManager::Instance().chestType = ChestType::Normal;
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    OpenBoxPopup* Open(ChestType type, int pickups) {
        ShopManager::Instance().chestType = type;
        GameStats::Instance().SetChestPickups(pickups);
        screens->QueuePopup(OpenBoxPopup::ScreenName);
        step();
        return dynamic_cast<OpenBoxPopup*>(screens->GetScreenFromCache(OpenBoxPopup::ScreenName));
    }
    // The points the shown cards stand at, in card order.
    std::vector<int> CardPoints(OpenBoxPopup* popup) {
        std::vector<int> out;
        UIFinishPanel* panel = popup->finishPanel.get();
        for (auto& card : panel->uiChestRewards) {
            if (!card || !card->gameObject()->activeSelf()) continue;
            // A card belongs to a point when their world positions agree to within 0.0001. A shown
            // card that stands at no point adds nothing, so the list comes out too short and the
            // comparison fails.
            for (size_t k = 0; k < panel->points.size(); ++k)
                if ((panel->points[k]->position() - card->transform()->position()).magnitude() < 1e-4f)
                    out.push_back(static_cast<int>(k));
        }
        return out;
    }

    std::map<ChestType, Chest> saved;
    UIScreenController* screens = nullptr;
};

TEST_F(OpenBoxPopupTest, PaysAndShowsOnlyThePrizesCounted) {
    struct Case {
        ChestType type;
        int pickups;
        int coins, keys;
        // The cards spread around point 2: one card stands there, two take 1 and 3, and three take
        // 0, 2 and 4.
        std::vector<int> points;
    };
    // Bits 0 and 2; bit 1 alone; a bit past the three prizes rolled is ignored; a bought chest counts them all.
    for (const Case& c : {Case{ChestType::Game, 0b101, 400, 0, {1, 3}}, Case{ChestType::Game, 0b10, 0, 2, {2}},
                          Case{ChestType::Game, 0b1001, 100, 0, {2}}, Case{ChestType::Gold, 0, 400, 2, {0, 2, 4}}}) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.type)) + " " + std::to_string(c.pickups));
        // Prizes are added to what the profile already holds, so both amounts go back to zero
        // before each popup opens and pays.
        profile().SetAmountOfCoins(0);
        profile().SetAmountOfKeys(0);
        OpenBoxPopup* popup = Open(c.type, c.pickups);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(screens->IsPopupActive(OpenBoxPopup::ScreenName));
        // Payment is checked before the tap: the prizes are paid on opening, not on closing. Bits
        // 0 and 2 give 100 + 300 = 400 coins, while 0b1001 gives only 100 because bit 3 has no
        // prize.
        EXPECT_EQ(profile().amountOfCoins(), c.coins);
        EXPECT_EQ(profile().amountOfKeys(), c.keys);
        EXPECT_EQ(popup->_openCount, static_cast<int>(c.points.size()));
        EXPECT_EQ(CardPoints(popup), c.points);
        EXPECT_EQ(popup->finishPanel->okLbl->text(), "Show all");
        popup->OnReleased();
        step(3);
        EXPECT_FALSE(screens->IsPopupActive(OpenBoxPopup::ScreenName));
    }
}

TEST_F(OpenBoxPopupTest, ACardNeverStandsPastThePanelsPoints) {
    std::vector<PrizeEntry> many(6, PrizeEntry{PrizeEntryType::Coin, 1, 10, 10});
    ChestsData::chests[ChestType::Gold] = FixedChest(ChestType::Gold, many);
    ShopManager::Instance().chestType = ChestType::Gold;
    screens->QueuePopup(OpenBoxPopup::ScreenName);
    auto* popup = dynamic_cast<OpenBoxPopup*>(screens->GetScreenFromCache(OpenBoxPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    // Six prizes need points up to 7; with only 7 points the sixth card stays hidden.
    popup->finishPanel->points.resize(7);
    popup->finishPanel->InitUIChestRewards(popup->countedPrizes());
    // Five cards fit, the last at point 6. The sixth would need index 7, but seven points end at
    // index 6.
    EXPECT_EQ(CardPoints(popup), (std::vector<int>{0, 2, 4, 5, 6}));
    // All six prizes of 10 are paid, the one without a visible card included, and laying the cards
    // out a second time pays nothing more.
    EXPECT_EQ(profile().amountOfCoins(), 60);
}

TEST_F(OpenBoxPopupTest, OneTapClosesItOnceAndTheNextPopupStays) {
    OpenBoxPopup* popup = Open(ChestType::Gold, 0);
    ASSERT_NE(popup, nullptr);
    screens->QueuePopup("NextPopup");
    const engine::Transform* ok = popup->transform()->Find("FinishPanel/Ok");
    ASSERT_NE(ok, nullptr);
    // The tap is aimed at the button's real place on screen, so it passes through the same hit
    // test as a player's finger. An empty result would mean there is no point to tap.
    const std::optional<engine::Vector2> at = AutoPlayer::ScreenPointOf(ok->gameObject());
    ASSERT_TRUE(at);
    using T = engine::InputEvent::Type;
    // Two full taps, each followed by a direct OnReleased, ask for the close again and again. If a
    // repeated request closed whatever is on top, NextPopup would vanish from the queue.
    for (int i = 0; i < 2; ++i) {
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerDown, 0, *at));
        step();
        engine::Input::Push(engine::InputEvent::Pointer(T::PointerUp, 0, *at));
        step();
        popup->OnReleased();
    }
    step(3);
    EXPECT_FALSE(screens->IsPopupActive(OpenBoxPopup::ScreenName));
    EXPECT_EQ(screens->popupQueue(), std::vector<std::string>{"NextPopup"});
}

TEST_F(OpenBoxPopupTest, AnIconFitsTheCardByItsTighterSide) {
    struct Case {
        int fillW, fillH;
        // Width divided by height. At 2.0 the full height of 132 would need a width of 264, so the
        // width of 108 decides and the height is 54. At 0.5 the full width would need a height of
        // 216, so the height of 132 decides and the width is 66.
        float aspect;
        std::pair<int, int> size;
    };
    // 0.6 of a 180 x 220 fill is 108 x 132: a wide icon takes the width, a tall one the height.
    for (const Case& c :
         {Case{180, 220, 2.0f, {108, 54}}, Case{180, 220, 0.5f, {66, 132}}, Case{180, 220, 1.0f, {108, 108}}})
        EXPECT_EQ(UIChestReward::FitIcon(c.fillW, c.fillH, c.aspect), c.size) << c.aspect;
}

} // namespace
