// The character screen from its template: the action button's face and action for each kind of character, a
// purchase, the portraits' scale by distance, and a carousel that never goes past the portraits it holds.

#include "ui/CharacterScreen.h"

#include "engine/Assets.h"
#include "engine/Transform.h"
#include "foundation/LoadScene.h"
#include "progression/CharacterThemes.h"
#include "ui/CenterOnChild.h"
#include "ui/CharacterScreenManager.h"
#include "ui/CharacterScreenSelectButton.h"
#include "ui/UIFixture.h"
#include "ui/UIModelController.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIScreenController.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"

#include <nlohmann/json.hpp>

namespace {

using State = CharacterScreenSelectButton::ButtonStates;
using U = Characters::UnlockType;

// Sets the unlock type and price and leaves the theme's other fields at their defaults.
CharacterTheme Outfit(U type, int price) {
    CharacterTheme t;
    t.unlockType = type;
    t.price = price;
    return t;
}

// Opening the screen is left to the tests, through Open(), so each can first arrange the profile,
// the catalogue or a trial. The manager and the player profile are singletons reached through
// static calls, so state written by one test has to be cleared before the next.
class CharacterScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        // The manager outlives a single test, so it is reset here and again in TearDown. Otherwise
        // the character shown last in one test could still be set when the next one opens the
        // screen.
        CharacterScreenManager::Instance()->Reset();
        screens = object("Screens")->AddComponent<UIScreenController>();
        engine::GameObject* v = object("Viewer");
        viewer = v->AddComponent<UIModelController>();
        viewer->CharacterAnchor = object("Anchor", v->transform());
        viewer->ModelPrefab = std::make_shared<engine::Template>(
            nlohmann::json::parse(R"({"name": "Model", "components": [{"type": "CharacterModel"}]})"), "test");
        // WoodMan (free) has a coins outfit and a token outfit; Frank (coins, level 5) one for keys.
        CharacterThemes::characterCustomThemes = {{"WoodMan", {Outfit(U::coins, 5000), Outfit(U::symbols, 30)}},
                                                  {"Frank", {Outfit(U::keys, 15)}}};
    }
    // Undoes this fixture's own changes before the base class takes down what it set up.
    void TearDown() override {
        CharacterScreenManager::Instance()->Reset();
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Pushes the screen, fetches the instance the controller cached and takes the action button
    // from it. It returns void because the ASSERT macros need that. Until it has run, screen and
    // button are null, so the helpers below that read them must not be called earlier.
    void Open() {
        screens->PushScreen(CharacterScreen::ScreenName);
        screen = dynamic_cast<CharacterScreen*>(screens->GetScreenFromCache(CharacterScreen::ScreenName));
        ASSERT_NE(screen, nullptr);
        button = screen->characterSelectButton.get();
        ASSERT_NE(button, nullptr);
        step();
    }
    std::string Text(const char* path) const {
        engine::Transform* t = button->transform()->Find(path);
        auto* l = t ? t->GetComponent<widgets::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Asks for activeInHierarchy, so a mark inside a hidden face counts as hidden even if its own
    // flag is on. A path that isn't found also reads as hidden.
    bool Shown(const char* path) const {
        engine::Transform* t = button->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    float PortraitScale(size_t i) const { return screen->portraits()[i]->transform()->localScale().x; }
    widgets::UIPanel* Carousel() const { return screen->scrollPanel.get(); }
    CharacterScreenManager* manager() const { return CharacterScreenManager::Instance(); }
    // Steps for at most 120 frames while a popup is showing, so a popup that never closes fails
    // the test instead of hanging it. One more frame then runs before the result is read, giving
    // the screen below a frame without the popup.
    bool StepUntilClosed() {
        for (int i = 0; i < 120 && screens->isShowingPopup(); ++i)
            step();
        step();
        return !screens->isShowingPopup();
    }

    // Plain pointers that own nothing: the objects belong to the engine's scene.
    UIScreenController* screens = nullptr;
    UIModelController* viewer = nullptr;
    CharacterScreen* screen = nullptr;
    CharacterScreenSelectButton* button = nullptr;
};

TEST_F(CharacterScreenTest, TheButtonFaceFollowsWhatTheShownCharacterNeeds) {
    struct Case {
        const char* what;
        std::function<void(PlayerInfo&)> arrange;
        const char* id;
        // Outfit 0 is the character itself, and higher numbers count from 1 into its list of
        // custom themes. For WoodMan, 1 is the 5000 coins outfit and 2 the one for 30 tokens.
        int outfit;
        State state;
        const char* fill;
        bool touchable;
        const char* label; // path below the button
        const char* text;
    };
    // The select state has two looks: but_2 with the collider off for the character being played,
    // but_3 with it on for something owned but not in use. The level cases sit on both sides of
    // Frank's limit: 4 gives the level face, 5 the price.
    const Case cases[] = {
        {"the free character being played", [](PlayerInfo&) {}, "WoodMan", 0, State::select, "but_2", false,
         "select/SelectedLabel", "Selected"},
        {"an owned token character", [](PlayerInfo& p) { p.CollectSymbol("Girl", 50); }, "Girl", 0, State::select,
         "but_3", true, "select/SelectedLabel", "Select"},
        {"tokens still to find", [](PlayerInfo& p) { p.CollectSymbol("Girl", 20); }, "Girl", 0, State::lockedSymbol,
         "but_1", true, "lockedSymbol/Progress", "20/50"},
        {"a coins character above the player's level", [](PlayerInfo& p) { p.SetAmountOfLevel(4); }, "Frank", 0,
         State::level, "but_1", true, "Level/LevelLbl", "Level 5"},
        {"a coins character within reach", [](PlayerInfo& p) { p.SetAmountOfLevel(5); }, "Frank", 0, State::buy,
         "but_3", true, "buy/Price", "1000"},
        {"a keys character", [](PlayerInfo&) {}, "Tina", 0, State::buy, "but_3", true, "buy/Price", "20"},
        {"a coins outfit of an owned character", [](PlayerInfo&) {}, "WoodMan", 1, State::buy, "but_3", true,
         "buy/Price", "5000"},
        {"a token outfit of an owned character", [](PlayerInfo&) {}, "WoodMan", 2, State::lockedSymbol, "but_1", true,
         "lockedSymbol/Progress", "0/30"},
        {"an outfit of a character not owned", [](PlayerInfo& p) { p.SetAmountOfLevel(9); }, "Frank", 1,
         State::lockedTheme, "but_1", true, "lockedTheme/Amount", "15"},
        {"an owned outfit", [](PlayerInfo& p) { p.UnlockTheme("WoodMan", 1); }, "WoodMan", 1, State::select, "but_3",
         true, "select/SelectedLabel", "Select"},
    };
    Open();
    // Runs parallel to owners below: faces[f] must be visible exactly when the state is owners[f].
    // A new face needs an entry in both arrays and a larger bound in the loop that walks them.
    const char* faces[] = {"buy", "select", "lockedTheme", "lockedSymbol", "Level"};
    const State owners[] = {State::buy, State::select, State::lockedTheme, State::lockedSymbol, State::level};
    for (const Case& c : cases) {
        // Each case needs a fresh profile, because tokens add up: Girl's 50 from the second case
        // plus the 20 of the third would leave her owned instead of showing 20/50. The arranging
        // comes before the character is shown, since that call is what brings the face up to date.
        PlayerInfo::ResetInstance();
        c.arrange(profile());
        screen->ChangeCurrentCharacterShow(c.id, c.outfit);
        EXPECT_EQ(button->activeState(), c.state) << c.what;
        EXPECT_EQ(button->fill->spriteName(), c.fill) << c.what;
        EXPECT_EQ(button->col->enabled(), c.touchable) << c.what;
        EXPECT_EQ(Text(c.label), c.text) << c.what;
        for (size_t f = 0; f < 5; ++f)
            EXPECT_EQ(Shown(faces[f]), owners[f] == c.state) << c.what << ": face " << faces[f];
    }
    // The currency marks follow the unlock type.
    screen->ChangeCurrentCharacterShow("Tina", 0);
    EXPECT_TRUE(Shown("buy/Key"));
    EXPECT_FALSE(Shown("buy/Coin"));
    // The last case left a fresh profile below level 5. Without this, Frank would show the level
    // face, and the coin mark inside the hidden buy face would read as hidden.
    profile().SetAmountOfLevel(5);
    screen->ChangeCurrentCharacterShow("Frank", 0);
    EXPECT_TRUE(Shown("buy/Coin"));
    EXPECT_FALSE(Shown("buy/Key"));
}

TEST_F(CharacterScreenTest, BuyingSelectsTheCharacterAndQueuesItsCelebration) {
    // Level 5 is what Frank needs to be for sale at all. His price is 1000, so 1500 coins leave
    // the 500 checked below.
    profile().SetAmountOfLevel(5);
    profile().SetAmountOfCoins(1500);
    profile().SetTutorialStep(1);
    TrialInfo trial;
    trial.characterType = "Frank";
    TrialManager::Instance().currentTrialInfo = trial;
    Open();
    screen->ChangeCurrentCharacterShow("Frank", 0);
    ASSERT_EQ(button->activeState(), State::buy);
    EXPECT_EQ(button->tryState(), 2) << "a character on trial can be tried";
    // No frame is stepped between the click and the checks, so the whole purchase, from payment to
    // the repainted button and portrait, has to finish inside this call.
    button->OnClick();

    EXPECT_EQ(profile().amountOfCoins(), 500);
    EXPECT_TRUE(profile().IsCollectionComplete("Frank"));
    EXPECT_EQ(profile().currentCharacter(), "Frank");
    EXPECT_EQ(profile().tutorialStep(), 2);
    EXPECT_FALSE(manager()->isPurchaseInProgress());
    EXPECT_FALSE(TrialManager::Instance().currentTrialInfo.has_value()) << "a bought character's trial ends";
    EXPECT_EQ(button->tryState(), 0);
    // Asserted rather than expected, because the next lines index the first reward.
    ASSERT_EQ(profile().pendingRewards().size(), 1u);
    EXPECT_EQ(profile().pendingRewards()[0].rewardType, CelebrationRewardType::character);
    EXPECT_EQ(profile().pendingRewards()[0].characterType, "Frank");
    // The face turns to the played one, and the portrait to an owned one.
    EXPECT_EQ(button->activeState(), State::select);
    EXPECT_EQ(button->fill->spriteName(), "but_2");
    // Frank is the fourth character of the fixture's catalogue, hence index 3.
    auto* portrait = screen->portraits()[3]->GetComponent<widgets::UISprite>();
    EXPECT_EQ(portrait->spriteName(), "but_bg_4");
}

TEST_F(CharacterScreenTest, TheOtherFacesBuyNothing) {
    struct Case {
        const char* what;
        std::function<void(PlayerInfo&)> arrange;
        const char* id;
        int outfit;
    };
    // Each case leaves a single thing in the way. 999 coins at level 5 is one short of Frank's
    // 1000, 5000 coins are plenty but the level is too low, and 100 keys would cover the 15 for
    // his outfit if he were owned.
    const Case cases[] = {
        {"too few coins",
         [](PlayerInfo& p) {
             p.SetAmountOfLevel(5);
             p.SetAmountOfCoins(999);
         },
         "Frank", 0},
        {"below the level", [](PlayerInfo& p) { p.SetAmountOfCoins(5000); }, "Frank", 0},
        {"tokens missing", [](PlayerInfo& p) { p.SetAmountOfCoins(5000); }, "Girl", 0},
        {"an outfit of a character not owned", [](PlayerInfo& p) { p.SetAmountOfKeys(100); }, "Frank", 1},
    };
    Open();
    for (const Case& c : cases) {
        PlayerInfo::ResetInstance();
        c.arrange(profile());
        // Read after arrange, which sets these amounts, so the comparison below sees just what the
        // click changed.
        const int coins = profile().amountOfCoins(), keys = profile().amountOfKeys();
        screen->ChangeCurrentCharacterShow(c.id, c.outfit);
        // Calls the handler directly, past the collider, so the refusal has to come from the
        // button's own logic.
        button->OnClick();
        EXPECT_EQ(profile().amountOfCoins(), coins) << c.what;
        EXPECT_EQ(profile().amountOfKeys(), keys) << c.what;
        EXPECT_FALSE(profile().IsCollectionComplete(c.id)) << c.what;
        EXPECT_EQ(profile().currentCharacter(), "WoodMan") << c.what;
        EXPECT_TRUE(profile().pendingRewards().empty()) << c.what;
        EXPECT_FALSE(manager()->isPurchaseInProgress()) << c.what;
    }
    // Selecting an owned character makes it the played one.
    profile().CollectSymbol("Girl", 50);
    screen->ChangeCurrentCharacterShow("Girl", 0);
    button->OnClick();
    EXPECT_EQ(profile().currentCharacter(), "Girl");
    EXPECT_EQ(button->fill->spriteName(), "but_2");
}

TEST_F(CharacterScreenTest, PortraitsGrowTowardsTheMiddle) {
    Open();
    ASSERT_EQ(screen->portraits().size(), 5u);
    EXPECT_EQ(manager()->currenCharacterShown(), "WoodMan");
    struct Case {
        float x; // the carousel's position
        std::vector<float> scales;
    };
    // Cells are 180 apart: the centred portrait is drawn at 1.2, one cell away at 0.904, 1.5 cells or more at 0.8.
    const Case cases[] = {{0, {1.2f, 0.904f, 0.8f, 0.8f, 0.8f}},
                          {-90, {1.096f, 1.096f, 0.8f, 0.8f, 0.8f}},
                          {-360, {0.8f, 0.904f, 1.2f, 0.904f, 0.8f}}};
    // The expected scales fit 1.2 - 0.4 * (3t² - 2t³), where t is the distance from the middle
    // divided by 270, capped at 1. At x = -90 the first two portraits are both 90 away: t = 1/3,
    // the bracket is 0.259 and the scale 1.096. One cell away, t = 2/3 gives 0.741 and 0.904.
    for (const Case& c : cases) {
        engine::Vector3 p = Carousel()->transform()->localPosition();
        Carousel()->transform()->SetLocalPosition({c.x, p.y, p.z});
        screen->ScaleScrollModels();
        for (size_t i = 0; i < c.scales.size(); ++i)
            EXPECT_NEAR(PortraitScale(i), c.scales[i], 0.001f) << c.x << " portrait " << i;
    }
    // Only a move rescales.
    screen->portraits()[0]->transform()->SetLocalScale({5, 5, 5});
    screen->ScaleScrollModels();
    EXPECT_EQ(PortraitScale(0), 5);
}

TEST_F(CharacterScreenTest, SwipesAndCentringStayWithinThePortraits) {
    auto db = std::make_shared<CharacterDatabase>();
    // Eleven characters against the nine portraits expected below, so the catalogue runs past the
    // end of the carousel.
    for (int i = 0; i < 11; ++i)
        db->characters.push_back(profiletest::character("C" + std::to_string(i), U::coins, 100));
    db->characters[0].unlockType = U::free;
    // The played character and the catalogue must be in place before Open, which builds the
    // portraits and centres on that character.
    profile().SetCurrentCharacter("C0");
    Characters::SetDatabase(db);
    Open();
    ASSERT_EQ(screen->portraits().size(), 9u);
    auto centred = [&] { return manager()->currenCharacterShown(); };
    EXPECT_EQ(centred(), "C0");
    // A swipe to the right goes back to the previous portrait, one to the left on to the next.
    screen->OnHandleDir(SwipeDir::Right);
    step();
    EXPECT_EQ(centred(), "C0") << "nothing before the first";
    for (int i = 1; i < 9; ++i) {
        screen->OnHandleDir(SwipeDir::Left);
        step();
        EXPECT_EQ(centred(), "C" + std::to_string(i));
    }
    screen->OnHandleDir(SwipeDir::Left);
    step();
    EXPECT_EQ(centred(), "C8") << "nothing after the last portrait, though the catalogue goes on";
    screen->OnHandleDir(SwipeDir::Up);
    step();
    EXPECT_EQ(centred(), "C8");

    // A character without a portrait is centred on the last one.
    profiletest::LogWatch log;
    // C8 is still centred from the swipes. Clearing it first means the final check can pass only
    // if the call below centres the last portrait itself. C10 has index 10, beyond the nine
    // portraits, which brings the warning.
    screen->centeringHelper()->ClearCenterObject();
    screen->CenterScrollOnCharacterType("C10");
    step();
    EXPECT_TRUE(log.sawWarning("is bigger or equal than character indices count: 9"));
    EXPECT_EQ(screen->centeringHelper()->centeredObject(), screen->portraits()[8].get());
}

TEST_F(CharacterScreenTest, AnEmptyCatalogueGivesNothingToCentre) {
    Characters::SetDatabase(std::make_shared<CharacterDatabase>());
    Open();
    EXPECT_TRUE(screen->portraits().empty());
    // Centring, swiping and tapping each have to cope with an empty row; the frames stepped
    // afterwards give any delayed centring a chance to show.
    screen->CenterScrollOnCharacterType("WoodMan");
    screen->OnHandleDir(SwipeDir::Left);
    screen->ScrollClicked({360, 300});
    step(3);
    EXPECT_EQ(screen->centeringHelper()->centeredObject(), nullptr);
}

} // namespace

namespace {

TEST_F(CharacterScreenTest, ATapOnTheCentredPortraitPlaysIt) {
    // 50 tokens complete Girl, so the second tap can make her the played character.
    profile().CollectSymbol("Girl", 50);
    Open();
    auto* centre = screen->centeringHelper();
    EXPECT_EQ(centre->centeredObject(), screen->portraits()[0].get()) << "the played character is centred";

    // The next portrait: only centred.
    screen->ScrollClicked({360 + 180, 300});
    // Gives the carousel time to come to rest, so that the next tap at 360 lands on the portrait
    // now in the middle.
    step(120);
    EXPECT_EQ(manager()->currenCharacterShown(), "Girl");
    EXPECT_EQ(profile().currentCharacter(), "WoodMan");
    // Tapped again in the middle: played.
    screen->ScrollClicked({360, 300});
    EXPECT_EQ(profile().currentCharacter(), "Girl");
    EXPECT_EQ(button->fill->spriteName(), "but_2");

    // Another outfit shown than the one last chosen: the tap only centres.
    screen->ScrollClicked({360 - 180, 300});
    step(120);
    // WoodMan is owned and centred again, but the outfit now shown is one he hasn't bought, so the
    // tap must leave Girl as the played character.
    screen->ChangeCurrentCharacterShow("WoodMan", 1);
    screen->ScrollClicked({360, 300});
    EXPECT_EQ(profile().currentCharacter(), "Girl");
}

TEST_F(CharacterScreenTest, APopupHidesTheModelAndLocksPlayUntilItCloses) {
    Open();
    engine::GameObject* anchor = screen->characterAnchor.get();
    ASSERT_NE(anchor, nullptr);
    // Tina is what must come back at the end, so she has to be shown before the popup opens.
    screen->ChangeCurrentCharacterShow("Tina", 0);
    screens->PushPopup("SettingsPopup");
    step(2);
    EXPECT_TRUE(screen->isPopupActive());
    EXPECT_FALSE(anchor->activeSelf());
    EXPECT_TRUE(screen->m_PlayGameButton->m_IsLocked);
    // Something else shown meanwhile gives way to what was shown before the popup.
    screen->ChangeCurrentCharacterShow("Frank", 0);
    screens->CloseAllPopups();
    // The extra frame in this helper matters here: the model, the play button's lock and the shown
    // character are restored once the popup is gone, and the checks below read them straight away.
    ASSERT_TRUE(StepUntilClosed());
    ASSERT_TRUE(screen->gameObject()->activeInHierarchy()) << screens->GetTopScreenName();
    ASSERT_TRUE(screen->enabled());
    EXPECT_FALSE(screen->isPopupActive());
    EXPECT_TRUE(anchor->activeSelf());
    EXPECT_FALSE(screen->m_PlayGameButton->m_IsLocked);
    EXPECT_EQ(manager()->currenCharacterShown(), "Tina");
}

} // namespace
