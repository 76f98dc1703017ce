// The trial popup: the offer's price, skills, slots and time; a try after a video starts the trial and leaving
// it gives the selection back; buying grants, selects and celebrates once, and ends the offer.

#include "ui/TrialPopup.h"

#include "engine/GameObject.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "services/MySDKManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>

namespace {

using H = Helmets::HelmType;

// Opens the trial popup on a schedule of one offer and follows its buttons through to the profile.
// This helper builds the offer, with a fixed length of three days; the fixture's Open installs it
// in a fresh TrialManager, initialises that and pushes the popup. The tests then call the popup's
// handlers directly and read the results from the profile, the trial manager and the screen
// controller. The video channel answers at once, with success or failure as the test chooses, so
// no frames need stepping. The other screens the popup may lead to are bare ones that merely
// answer to their names.
TrialInfo offer(TrialType type, const std::string& character, int theme, H board, int aim) {
    TrialInfo t;
    t.type = type;
    t.characterType = character;
    t.characterThemeId = theme;
    t.helmetType = board;
    t.days = 3;
    t.aim = aim;
    t.taskAim = 100;
    return t;
}

class TrialPopupTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage("english");
        screens = object("Screens")->AddComponent<UIScreenController>();
        for (const char* name : {"FrontUI", "CelebrationPopup", "NotEnoughCurencyPopup"}) {
            engine::GameObject* go = object(name, screens->transform());
            // Keeps the screen inactive until it has its name and is registered.
            go->SetActive(false);
            auto* s = go->AddComponent<UIBaseScreen>();
            s->screenName = name;
            screens->RegisterScreen(s);
        }
        screens->PushScreen("FrontUI");
        MySDKManager::SetVideoChannel([this](const std::string& placement, auto success, auto failure) {
            // Placements are recorded so that a test can check which one the popup asked for.
            placements.push_back(placement);
            (videoWorks ? success : failure)();
            return true;
        });
    }
    void TearDown() override {
        MySDKManager::SetVideoChannel(nullptr);
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // The schedule holds one offer, current from today on.
    TrialPopup* Open(const TrialInfo& info) {
        // Each call replaces the manager, so no trial or dropped offer carries over from an
        // earlier case. The instance is set before Init runs, and the popup is pushed last, since
        // it shows the current offer.
        auto m = std::make_shared<TrialManager>();
        m->infos = {info};
        m->orders = {0, 0, 0};
        TrialManager::SetInstance(m);
        m->Init();
        screens->PushPopup(TrialPopup::ScreenName);
        return dynamic_cast<TrialPopup*>(screens->GetScreenFromCache(TrialPopup::ScreenName));
    }
    // A popup that waits behind another counts as shown too, so the checks do not depend on which
    // of them is on top.
    bool shown(const std::string& popup) {
        return screens->IsPopupActive(popup) || screens->IsPopupAlreadyQueued(popup);
    }
    // Counts the celebrations waiting in the profile by their origin; a count of exactly one
    // proves that a purchase queued its reward and did not queue it twice.
    int unlocksQueued(CelebrationRewardOrigin origin) {
        const auto& q = profile().pendingRewards();
        return static_cast<int>(std::count_if(
            q.begin(), q.end(), [&](const CelebrationReward& r) { return r.CelebrationRewardOrigin == origin; }));
    }

    UIScreenController* screens = nullptr;
    bool videoWorks = true;
    std::vector<std::string> placements;
};

TEST_F(TrialPopupTest, TheOfferShowsItsPriceSkillsAndTimeLeft) {
    // Tina sells for keys and revives twice for free; Girl's first outfit sells for 700 coins.
    auto db = profiletest::catalogue();
    // Changes a copy of the test catalogue before it is installed, so that the character case has
    // a skill text to show.
    for (CharacterData& c : db->characters)
        if (c.characterID == "Tina") c.freeReviveCount = 2;
    Characters::SetDatabase(db);
    // The outfit carries its own price and currency. It is the sole entry in Girl's list, and the
    // case below reaches it with theme id 1.
    CharacterTheme outfit;
    outfit.price = 700;
    outfit.unlockType = Characters::UnlockType::coins;
    CharacterThemes::characterCustomThemes["Girl"] = {outfit};
    struct Case {
        const char* what;
        TrialInfo info;
        const char* price;
        const char* priceIcon;
        LanguageKey title;
        std::string skill1;
        bool skill2;
    };
    // The cases differ in where the price comes from and in how many skills there are: two for the
    // board, one for Tina, none for the outfit.
    const Case cases[] = {
        {"a board for coins", offer(TrialType::Helmet, "", 0, H::bouncer, 3), "500", "jinbi",
         LanguageKey::UI_POPUP_TRY_BOARD_TITLE_H, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL1_H), true},
        {"a character for keys with free revives", offer(TrialType::Character, "Tina", 0, H::normal, 3), "20",
         "diamond", LanguageKey::UI_POPUP_TRY_BOARD_TITLE_R, "2 free revives every run", false},
        {"an outfit priced by its own record", offer(TrialType::Character, "Girl", 1, H::normal, 3), "700", "jinbi",
         LanguageKey::UI_POPUP_TRY_BOARD_TITLE_R, "", false},
    };
    // The time label is the same for each case: from 18:05 on the 7th to midnight at the start of
    // the 10th is 2 days, 5 hours and 55 minutes, and the minutes are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrialPopup* popup = Open(c.info);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->priceLbl->text(), c.price);
        EXPECT_EQ(popup->buyIcon->spriteName(), c.priceIcon);
        EXPECT_EQ(popup->titleLbl->text(), Strings::Get(c.title));
        EXPECT_EQ(popup->skill1Lbl->text(), c.skill1);
        // An empty skill text must hide the icon as well, or it would stand beside nothing.
        EXPECT_EQ(popup->skill1Icon->gameObject()->activeSelf(), !c.skill1.empty());
        EXPECT_EQ(popup->skill2Icon->gameObject()->activeSelf(), c.skill2);
        // The 3 in the message is the offer's aim, not its number of days, which is also 3.
        EXPECT_EQ(popup->messageLbl->text(), "Try it 3 times to keep it for good.");
        // Offered on 7 March at 18:05 for three days: it ends at the start of the 10th.
        EXPECT_EQ(popup->timeLbl->text(), "2days 5hours");
        screens->CloseAllPopups();
    }
    // A time already past gives dashes, not a negative count.
    EXPECT_EQ(TrialPopup::TimeLeftText(engine::TimeSpan::FromSeconds(-1)), "----");
}

TEST_F(TrialPopupTest, SlotsShowTheLevelsWonAgainstTheAim) {
    TrialPopup* popup = Open(offer(TrialType::Helmet, "", 0, H::bouncer, 3));
    ASSERT_NE(popup, nullptr);
    // The popup has five slots whatever the aim is, so those beyond the aim have to be hidden.
    ASSERT_EQ(popup->slots.size(), 5u);
    struct Case {
        int level, aim;
        const char* faces; // per slot: F filled, E empty, - hidden
    };
    // For level 1 of 3 the first slot is filled, the next two are empty and the last two hidden.
    // The run goes from three slots to five on one popup, so slots hidden earlier must come back.
    for (const Case& c : {Case{0, 3, "EEE--"}, Case{1, 3, "FEE--"}, Case{3, 3, "FFF--"}, Case{2, 5, "FFEEE"}}) {
        popup->SetSlots(c.level, c.aim);
        std::string faces;
        // Hidden is tested first, because a hidden slot may still carry either sprite.
        for (auto& slot : popup->slots)
            faces += !slot->gameObject()->activeSelf() ? '-' : slot->spriteName() == "Try_h_h_slot2" ? 'F' : 'E';
        EXPECT_EQ(faces, c.faces) << c.level << "/" << c.aim;
        EXPECT_EQ(popup->sliderLbl->text(), std::to_string(c.level) + "/" + std::to_string(c.aim));
    }
}

TEST_F(TrialPopupTest, ATryAfterAVideoPlaysTheOfferAndEndingGivesTheSelectionBack) {
    struct Case {
        const char* what;
        TrialInfo info;
    };
    for (const Case& c : {Case{"board", offer(TrialType::Helmet, "", 0, H::bouncer, 3)},
                          Case{"character", offer(TrialType::Character, "Tina", 0, H::normal, 3)}}) {
        SCOPED_TRACE(c.what);
        // Sets a known selection before the offer opens; it differs from both offers, so the
        // return to it after the trial can be told apart from no change.
        profile().SetCurrentCharacter("WoodMan");
        profile().SetCurrentHelmet(H::normal);
        TrialPopup* popup = Open(c.info);
        ASSERT_NE(popup, nullptr);
        videoWorks = false;
        // A failed video must leave the popup open and the offer in place, since the same popup is
        // clicked again below.
        popup->OnTryClick();
        TrialManager& trials = TrialManager::Instance();
        EXPECT_FALSE(trials.IsInTest()) << "a failed video changes nothing";
        EXPECT_TRUE(shown(TrialPopup::ScreenName));
        videoWorks = true;
        popup->OnTryClick();
        EXPECT_EQ(placements.back(), "trial");
        EXPECT_FALSE(shown(TrialPopup::ScreenName));
        // The trial puts on the offered item for the time being; the flag that is set depends on
        // the kind of offer.
        if (c.info.type == TrialType::Helmet) {
            EXPECT_TRUE(trials.IsTestHelm);
            EXPECT_EQ(profile().currentHelmet(), H::bouncer);
        } else {
            EXPECT_TRUE(trials.IsTestChar);
            EXPECT_EQ(profile().currentCharacter(), "Tina");
        }
        // Ending must restore both the board and the character, whichever of them was on trial.
        trials.End();
        EXPECT_FALSE(trials.IsInTest());
        EXPECT_EQ(profile().currentHelmet(), H::normal);
        EXPECT_EQ(profile().currentCharacter(), "WoodMan");
    }
}

TEST_F(TrialPopupTest, BuyingABoardGrantsSelectsCelebratesAndEndsTheOffer) {
    TrialPopup* popup = Open(offer(TrialType::Helmet, "", 0, H::bouncer, 3));
    ASSERT_NE(popup, nullptr);
    // One coin short of the price of 500, so the purchase must be refused with nothing spent,
    // granted or dropped.
    profile().SetAmountOfCoins(499);
    popup->OnBuyClick();
    // The flag has to be down again after a refusal, or the second attempt below could not go
    // through.
    EXPECT_FALSE(popup->_purchaseInProgress);
    EXPECT_FALSE(HelmetManager::Instance().isHelmetUnlocked(H::bouncer));
    EXPECT_EQ(profile().amountOfCoins(), 499);
    EXPECT_TRUE(TrialManager::Instance().currentTrialInfo.has_value());
    // Clears whatever the refused purchase left on the screen and opens the offer again. The
    // pointer from the first Open stays in use, which relies on the cache keeping the same popup.
    screens->CloseAllPopups();
    screens->PushPopup(TrialPopup::ScreenName);

    profile().SetAmountOfCoins(600);
    popup->OnBuyClick();
    // 600 less the price of 500 leaves 100, so the coins were taken once.
    EXPECT_EQ(profile().amountOfCoins(), 100);
    EXPECT_TRUE(HelmetManager::Instance().isHelmetUnlocked(H::bouncer));
    EXPECT_EQ(profile().currentHelmet(), H::bouncer);
    EXPECT_EQ(unlocksQueued(CelebrationRewardOrigin::HelmetUnlock), 1);
    EXPECT_TRUE(shown("CelebrationPopup"));
    EXPECT_FALSE(shown(TrialPopup::ScreenName));
    // The offer ends with the purchase, so an owned board is not offered again as this trial.
    EXPECT_FALSE(TrialManager::Instance().currentTrialInfo.has_value());
}

TEST_F(TrialPopupTest, BuyingACharacterCelebratesItOnce) {
    TrialPopup* popup = Open(offer(TrialType::Character, "Tina", 0, H::normal, 3));
    ASSERT_NE(popup, nullptr);
    // Tina costs 20 keys, so 5 are left; this purchase goes through the key balance, not the
    // coins.
    profile().SetAmountOfKeys(25);
    popup->OnBuyClick();
    EXPECT_EQ(profile().amountOfKeys(), 5);
    EXPECT_TRUE(profile().IsCollectionComplete("Tina"));
    EXPECT_EQ(profile().currentCharacter(), "Tina");
    // A character can also be completed through its collection, so the count guards against a
    // second celebration for the same unlock.
    EXPECT_EQ(unlocksQueued(CelebrationRewardOrigin::CharacterUnlock), 1);
    EXPECT_TRUE(shown("CelebrationPopup"));
    EXPECT_FALSE(shown(TrialPopup::ScreenName));
    EXPECT_FALSE(TrialManager::Instance().currentTrialInfo.has_value());
}

} // namespace
