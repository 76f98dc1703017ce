// The board screen: the carousel holds the boards owned or on sale (hidden ones once owned), opens on the played
// board, scales its icons by distance; the action button's faces; the board counter counting a pack up.

#include "ui/HelmScreen.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "progression/TasksData.h"
#include "ui/CenterOnChild.h"
#include "ui/HelmetPopup.h"
#include "ui/HelmetSelectButton.h"
#include "ui/ScrollingTextLabel.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"

namespace {

using H = Helmets::HelmType;
using U = Helmets::UnlockType;

class HelmScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        // Fixed because the tests compare with English texts such as "Selected" and "Level 10".
        Strings::SetLanguage("english");
        // In display order: normal (always), bouncer (500 coins), star (hidden until owned), monster (30 keys, level
        // 10), miami (200 coins).
        auto db = std::make_shared<RailvaneBase::Data::HelmetDatabase>();
        // The order of this list is the carousel's order, and the prices and the level 10 of
        // monster are the numbers the action button test expects on its faces.
        db->Helmets = {profiletest::board(H::normal, U::alwaysUnlocked, 0),
                       profiletest::board(H::bouncer, U::coins, 500),
                       profiletest::board(H::star, U::hiddenUntillUnlocked, 0),
                       profiletest::board(H::monster, U::keys, 30, 10), profiletest::board(H::miami, U::coins, 200)};
        // The normal board is given a name key here so that the name label can be checked both
        // with a text and, on miami, empty.
        db->Helmets[0]->Name = LanguageKey::BOARDS_BOARD;
        HelmetManager::Instance().SetDatabase(db);
        screens = object("Screens")->AddComponent<UIScreenController>();
        // Plain UIBaseScreen objects under the names the tests push or look for. They are switched
        // off before they are registered, so none shows until the controller opens it.
        for (const char* name : {"FrontUI", "CelebrationPopup", "NotEnoughCurencyPopup"}) {
            engine::GameObject* go = object(name, screens->transform());
            go->SetActive(false);
            auto* s = go->AddComponent<UIBaseScreen>();
            s->screenName = name;
            screens->RegisterScreen(s);
        }
        screens->PushScreen("FrontUI");
    }
    void TearDown() override {
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Steps two frames so the screen is built and laid out before a test reads it. The result is
    // null if the cached screen is missing or of another type.
    HelmScreen* Open() {
        screens->PushScreen(HelmScreen::ScreenName);
        step(2);
        return dynamic_cast<HelmScreen*>(screens->GetScreenFromCache(HelmScreen::ScreenName));
    }
    // Keeps the order of helmList, so comparing the result checks the boards' order as well as
    // which ones are there.
    static std::vector<H> shown(const HelmScreen& s) {
        std::vector<H> out;
        for (const auto& [type, record] : s.helmList)
            out.push_back(type);
        return out;
    }
    // A tap at the middle of the screen, where the centred icon stands.
    static void tapMiddle(HelmScreen& s) { s.ScrollClicked({360, 300}); }

    UIScreenController* screens = nullptr;
};

TEST_F(HelmScreenTest, BoardsHiddenUntilUnlockedJoinTheCarouselOnceOwnedAndSwipesStepOverTheShownOnly) {
    HelmScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(*screen), (std::vector<H>{H::normal, H::bouncer, H::monster, H::miami}));
    ASSERT_EQ(screen->m_OrderedItemViews.size(), 4u);
    // The number in the name is the place among the shown boards: monster is fourth in the
    // catalogue but third here, hence 002.
    EXPECT_EQ(screen->m_OrderedItemViews[2]->gameObject()->name(), "002monster");
    // Set by hand so that the first swipe starts at bouncer, whose neighbour in the catalogue is
    // the hidden star.
    screen->currentHelmShown = H::bouncer;
    screen->OnHandleDir(SwipeDir::Left);
    step();
    EXPECT_EQ(screen->currentHelmShown, H::monster) << "the hidden board is stepped over";
    screen->OnHandleDir(SwipeDir::Left);
    screen->OnHandleDir(SwipeDir::Left); // past the last: ignored
    step();
    EXPECT_EQ(screen->currentHelmShown, H::miami);
    // One swipe back from miami has to land on monster, which also shows that the ignored swipe
    // past the end was not kept for later.
    screen->OnHandleDir(SwipeDir::Right);
    step();
    EXPECT_EQ(screen->currentHelmShown, H::monster);

    // Owned, the hidden board has its place in the display order (a newly loaded screen).
    profile().UnlockHelmet(H::star);
    auto* cached = screens->GetScreenFromCache(HelmScreen::ScreenName);
    // The cached screen holds the carousel built before star was owned. Destroying it makes Open
    // load a new one; until then the screen pointer must not be used.
    engine::DestroyImmediate(cached->gameObject());
    screens->PushScreen("FrontUI");
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(*screen), (std::vector<H>{H::normal, H::bouncer, H::star, H::monster, H::miami}));
}

TEST_F(HelmScreenTest, ItOpensOnThePlayedBoardAndATapOnTheCentredOwnedBoardPlaysIt) {
    profile().UnlockHelmet(H::miami);
    // Both calls come before Open, because the screen picks its starting board from the profile as
    // it opens.
    profile().SetCurrentHelmet(H::miami);
    HelmScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentHelmShown, H::miami);
    ASSERT_NE(screen->centerer.get(), nullptr);
    EXPECT_EQ(screen->centerer->centeredObject(), screen->m_OrderedItemViews[3]->gameObject());
    EXPECT_TRUE(screen->m_OrderedItemViews[3]->m_SelectedIndicator->activeSelf());
    EXPECT_FALSE(screen->m_OrderedItemViews[0]->m_SelectedIndicator->activeSelf());
    EXPECT_EQ(screen->nameLabel->text(), "") << "miami has no name key in this catalogue";

    // The normal board, owned but not played: a tap on it once centred makes it the played one.
    for (int i = 0; i < 3; ++i) {
        // Three steps back from index 3: miami, monster, bouncer, normal.
        screen->OnHandleDir(SwipeDir::Right);
        step();
    }
    ASSERT_EQ(screen->currentHelmShown, H::normal);
    EXPECT_EQ(screen->nameLabel->text(), Strings::Get(LanguageKey::BOARDS_BOARD));
    // currentHelmShown changes within a frame of the swipe, but the tap goes by position, so the
    // icon needs time to come to rest in the middle.
    step(60);
    tapMiddle(*screen);
    EXPECT_EQ(profile().currentHelmet(), H::normal);

    // A locked board, centred and tapped, changes nothing.
    screen->OnHandleDir(SwipeDir::Left);
    step(60);
    ASSERT_EQ(screen->currentHelmShown, H::bouncer);
    tapMiddle(*screen);
    EXPECT_EQ(profile().currentHelmet(), H::normal);
}

// The table calls UpdateSelectState on one button for one board after another, without moving the
// carousel, so each case also checks that the previous face was put away. The purchase and the
// selection then run on that same button and depend on the coins and boards left by the steps
// before them.
TEST_F(HelmScreenTest, TheActionButtonFacesAndWhatTheyDo) {
    HelmScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    HelmetSelectButton& button = *screen->selectBtn;
    struct Case {
        const char* what;
        H board;
        int level;
        HelmetSelectButton::State state;
        // Whether the button takes a press. The level face stays pressable; the face of the played
        // board does not.
        bool pressable;
        std::string text; // of the face shown
        bool coinIcon, keyIcon;
    };
    const Case cases[] = {
        {"the played board", H::normal, 1, HelmetSelectButton::State::select, false, "Selected", false, false},
        {"a board for coins", H::bouncer, 1, HelmetSelectButton::State::buy, true, "500", true, false},
        {"a board for keys under its level", H::monster, 9, HelmetSelectButton::State::level, true, "Level 10", false,
         false},
        {"a board for keys at its level", H::monster, 10, HelmetSelectButton::State::buy, true, "30", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Monster asks for level 10, so levels 9 and 10 are the two sides of the limit: the same
        // board shows "Level 10" at 9 and its price of 30 keys at 10.
        profile().SetAmountOfLevel(c.level);
        button.UpdateSelectState(c.board);
        EXPECT_EQ(button.activeState, c.state);
        EXPECT_EQ(button.col->enabled(), c.pressable);
        EXPECT_EQ(button.buyGo->activeSelf(), c.state == HelmetSelectButton::State::buy);
        EXPECT_EQ(button.select->activeSelf(), c.state == HelmetSelectButton::State::select);
        EXPECT_EQ(button.level->activeSelf(), c.state == HelmetSelectButton::State::level);
        // The label is picked by the expected state, so a button in the wrong state fails on its
        // text as well as on activeState.
        const widgets::UILabel* face = c.state == HelmetSelectButton::State::buy      ? button.buypriceSprite.get()
                                       : c.state == HelmetSelectButton::State::select ? button.selectLabel.get()
                                                                                      : button.levelLabel.get();
        EXPECT_EQ(face->text(), c.text);
        if (c.state == HelmetSelectButton::State::buy) {
            EXPECT_EQ(button.buycoinSprite->gameObject()->activeSelf(), c.coinIcon);
            EXPECT_EQ(button.buykeySprite->gameObject()->activeSelf(), c.keyIcon);
        }
    }

    // Buying: too few coins buys nothing; enough unlocks, plays and celebrates the board, and the screen shows it
    // owned when it has the focus again.
    profile().SetAmountOfLevel(1);
    // One coin short of the price of 500; the second attempt has exactly 500 and ends at 0.
    profile().SetAmountOfCoins(499);
    // The button is told its board by argument, so the screen's own board is set to match before
    // the two work together in GainFocus.
    screen->currentHelmShown = H::bouncer;
    button.UpdateSelectState(H::bouncer);
    button.OnClick();
    EXPECT_FALSE(HelmetManager::Instance().isHelmetUnlocked(H::bouncer));
    // The refused purchase must clear this flag, since the same button is pressed again below with
    // enough coins.
    EXPECT_FALSE(button.purchaseInProgress);
    screens->CloseAllPopups();
    profile().SetAmountOfCoins(500);
    button.OnClick();
    EXPECT_EQ(profile().amountOfCoins(), 0);
    EXPECT_TRUE(HelmetManager::Instance().isHelmetUnlocked(H::bouncer));
    EXPECT_EQ(profile().currentHelmet(), H::bouncer);
    EXPECT_TRUE(screens->IsPopupActive("CelebrationPopup"));
    screens->CloseAllPopups();
    step();
    // Buying does not by itself promise redrawn icons; the focus call does. Bouncer at index 1
    // then has the owned background while miami at index 3 keeps the locked one.
    screen->GainFocus();
    EXPECT_EQ(screen->m_OrderedItemViews[1]->m_BackgroundSprite->spriteName(), "but_bg_4");
    EXPECT_EQ(screen->m_OrderedItemViews[3]->m_BackgroundSprite->spriteName(), "but_bg_locked");
    EXPECT_EQ(button.selectLabel->text(), "Selected");

    // Selecting an owned board that is not played.
    button.UpdateSelectState(H::normal);
    // 1 while a press would make the board the played one; back to 0 once it is, when the collider
    // is off too.
    EXPECT_EQ(button.selectInt, 1);
    button.OnClick();
    EXPECT_EQ(profile().currentHelmet(), H::normal);
    EXPECT_EQ(button.selectInt, 0);
    EXPECT_FALSE(button.col->enabled());
}

TEST_F(HelmScreenTest, IconsShrinkWithTheirDistanceFromTheMiddle) {
    HelmScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The expected scales below are worked out for this spacing, so another cell width stops the
    // test here.
    ASSERT_FLOAT_EQ(screen->cellWidth, 170);
    // Panel at 0, index 1: t = 170 / 255 = 0.667, s = 0.741, scale = 0.7 x 0.741 + 0.259 = 0.778.
    // Panel at -85, index 1: t = 0.333, s = 0.259, scale = 0.922. At index 2, t would be 340 / 255
    // = 1.33; it is held at 1, which gives the smallest scale of 0.7, the same as at index 4.
    struct Case {
        float panelX;
        int index;
        float scale;
    };
    // t = |  |x| - 170 i | / 255, s = 3t^2 - 2t^3, scale = 0.7 s + 1 (1 - s).
    for (const Case& c : {Case{0, 0, 1.0f}, Case{0, 1, 0.7778f}, Case{-170, 1, 1.0f}, Case{-85, 1, 0.9222f},
                          Case{0, 2, 0.7f}, Case{0, 4, 0.7f}})
        EXPECT_NEAR(screen->ScaleFor(c.panelX, c.index), c.scale, 1e-4f) << c.panelX << " " << c.index;
    // Built and scaled at once, the panel's place remembered.
    EXPECT_NEAR(screen->uiHelmsTransforms[0]->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(screen->uiHelmsTransforms[1]->localScale().x, 0.7778f, 1e-4f);
    // The remembered place equals the panel's present one right after opening, so the scales just
    // checked belong to where the panel now stands.
    EXPECT_FLOAT_EQ(screen->m_LastScrollPos.x, screen->scrollPanel->transform()->localPosition().x);
}

TEST_F(HelmScreenTest, APackCountsTheBoardCounterUpOneByOneAtThePriceShown) {
    Upgrade boards;
    boards.pricesRaw = {500};
    boards.levelPriceMultiplyer = 40;
    Upgrades::upgrades[PropType::helmet] = boards;
    // Two storyline sets reached: the upgrade's listed price has a surcharge the pack is not charged.
    TasksData::singleuseTasks.resize(4);
    profile().InitCurrentTaskSet(2, 0, true);
    // 500 plus 2 sets x 40. It is asserted so that the pack's price means something: three boards
    // at 500 cost 1500, while three at 580 would cost 1740.
    ASSERT_EQ(Upgrades::upgrades[PropType::helmet].getPrice(0), 580);
    // Set before the screen opens, so the counter starts at 2 and has three steps to go to reach
    // 5.
    profile().SetUpgradeAmount(PropType::helmet, 2);
    HelmScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* counter = screen->transform()->Find("Boards/Counter")->gameObject()->GetComponent<UIHelmetUpdateLabel>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->amountLabel->text(), "2");

    screens->PushPopup(HelmetPopup::ScreenName);
    auto* popup = dynamic_cast<HelmetPopup*>(screens->GetScreenFromCache(HelmetPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    auto* pack = popup->GetComponentInChildren<BuyHelmetButton>(false);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(popup->helmetAmountLabel->text(), "2");
    profile().SetAmountOfCoins(2000);
    // Copied before the purchase, so the charge is compared with what the label said at the moment
    // of the press.
    const std::string priceShown = pack->priceLabel->text();
    pack->OnBuyClick();
    EXPECT_EQ(priceShown, "1500");
    EXPECT_EQ(std::to_string(2000 - profile().amountOfCoins()), priceShown) << "the price shown is the price charged";
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), 5);
    // The popup's own label shows the new total at once, while the counter on the screen behind it
    // is still counting.
    EXPECT_EQ(popup->helmetAmountLabel->text(), "5");

    // One board a step, each with its "+1", a step taking a quarter second and a tenth.
    std::vector<std::string> seen{counter->amountLabel->text()};
    // Taken before any frame is stepped. The counter already shows 3 with one floating label,
    // because the first of the three steps happens within the purchase itself.
    std::vector<size_t> floating{counter->GetComponentsInChildren<ScrollingTextLabel>(true).size()};
    int frames = 0;
    // The limit of 120 frames ends the loop if the count never stops; the expected length is about
    // 63. A sample is recorded only when the text changes, so the two lists stay in step with each
    // other.
    for (; frames < 120 && counter->countUpCoroutineRunning; ++frames) {
        step();
        if (seen.back() == counter->amountLabel->text()) continue;
        seen.push_back(counter->amountLabel->text());
        floating.push_back(counter->GetComponentsInChildren<ScrollingTextLabel>(true).size());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(floating, (std::vector<size_t>{1, 2, 3}));
    // 3 x 0.35 s = 1.05 s, or 63 frames at 60 a second. The tolerance of 3 covers rounding to
    // whole frames in each step.
    EXPECT_NEAR(frames, 63, 3) << "three steps of 0.35 s";
    EXPECT_FALSE(counter->countUpCoroutineRunning);

    // A lower amount is shown at once.
    profile().UseUpgrade(PropType::helmet);
    // No frame is stepped after the board is used, so the drop from 5 to 4 reaches the label
    // inside the call.
    EXPECT_EQ(counter->amountLabel->text(), "4");
}

} // namespace
