// The character screen in the real game window, as a person uses it: opened from the menu, swiped through, a
// character bought with coins and then played. Needs a display (CI runs the tests under Xvfb).

#include "devtools/AutoPlayer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "foundation/PlayerInfo.h"
#include "foundation/UIDrag.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "support/GameWindowTest.h"
#include "ui/CelebrationPopup.h"
#include "ui/CharacterScreen.h"
#include "ui/CharacterScreenManager.h"
#include "ui/CharacterScreenSelectButton.h"
#include "ui/UIButtonChangeScreen.h"
#include "ui/UIModelController.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIScreenController.h"
#include "widgets/UICamera.h"
#include "widgets/UICollider.h"
#include "widgets/UIPanel.h"

#include <cstdlib>

namespace {

class CharacterScreenWindowTest : public GameWindowTest {
protected:
    UIScreenController* screens() const { return UIScreenController::Instance(); }
    bool Top(const std::string& name) const { return screens() && screens()->GetTopScreenName() == name; }
    std::string Shown() const { return CharacterScreenManager::Instance()->currenCharacterShown(); }
};

TEST_F(CharacterScreenWindowTest, OpenSwipeBuyAndRunWithTheCharacter) {
    ASSERT_TRUE(BootPastTutorial());
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfCoins(12000);
    profile.SetAmountOfLevel(6);
    ASSERT_TRUE(StepUntil([&] { return Top("FrontUI"); }, 600));

    // The menu's character button.
    engine::GameObject* open = nullptr;
    for (auto* b :
         screens()->GetScreenFromCache("FrontUI")->gameObject()->GetComponentsInChildren<UIButtonChangeScreen>(true))
        if (b->ScreenNameToOpen == CharacterScreen::ScreenName) open = b->gameObject();
    ASSERT_NE(open, nullptr);
    // In the side menu, opened by its arrow when it is folded away.
    if (!StepUntil([&] { return AutoPlayer::ScreenPointOf(open).has_value(); }, 60)) {
        engine::Transform* arrow = open->transform()->parent()->Find("Arrow");
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(Tap(arrow->gameObject()))
            << screens()->GetTopScreenName() << " popups " << screens()->popupQueue().size();
    }
    ASSERT_TRUE(StepUntil([&] { return AutoPlayer::ScreenPointOf(open).has_value(); }, 300));
    ASSERT_TRUE(Tap(open));
    ASSERT_TRUE(StepUntil([&] { return Top(CharacterScreen::ScreenName); }, 300));
    auto* screen = dynamic_cast<CharacterScreen*>(screens()->GetScreenFromCache(CharacterScreen::ScreenName));
    ASSERT_NE(screen, nullptr);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(Shown(), "WoodMan");

    // Two swipes to the left bring the third character to the middle.
    const engine::Vector3 carousel = screen->scrollPanel->transform()->position();
    widgets::UICamera* cam = widgets::UICamera::current();
    ASSERT_NE(cam, nullptr);
    const engine::Vector2 middle = cam->WorldToScreen(carousel);
    for (const char* expected : {"Girl", "BananaMonkey"}) {
        Swipe({middle.x + 60, middle.y}, -110);
        StepUntil([] { return false; }, 90);
        EXPECT_EQ(Shown(), expected);
    }
    // A swipe over the model moves one character along too.
    const engine::Vector2 overModel = cam->WorldToScreen(screen->drag->transform()->position());
    Swipe({overModel.x - 60, overModel.y}, 140);
    StepUntil([] { return false; }, 60);
    EXPECT_EQ(Shown(), "Girl");
    Swipe({overModel.x + 60, overModel.y}, -140);
    StepUntil([] { return false; }, 60);
    EXPECT_EQ(Shown(), "BananaMonkey");

    // The shown character stands as a model over the screen.
    CharacterModel* model = UIModelController::GetCurrentCachedModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->gameObject()->activeInHierarchy());
    Shoot(PicturePath("character", "screen"));

    // Bought with coins through the action button, and selected.
    ASSERT_TRUE(Tap(screen->characterSelectButton->gameObject()));
    EXPECT_TRUE(profile.IsCollectionComplete("BananaMonkey"));
    EXPECT_EQ(profile.amountOfCoins(), 2000);
    EXPECT_EQ(profile.currentCharacter(), "BananaMonkey");

    // The new character is celebrated first, and tapped through.
    auto* celebration = dynamic_cast<CelebrationPopup*>(screens()->GetScreenFromCache(CelebrationPopup::ScreenName));
    if (celebration && celebration->isActive()) {
        ASSERT_TRUE(StepUntil([&] { return celebration->isWaitingForInput; }, 900));
        ASSERT_TRUE(Tap(celebration->openButton->gameObject()));
        ASSERT_TRUE(StepUntil([&] { return !celebration->isActive(); }, 300));
    }

    // Played: the run's runner is the bought character.
    StepUntil([&] { return AutoPlayer::ScreenPointOf(screen->m_PlayGameButton->gameObject()).has_value(); }, 600);
    ASSERT_TRUE(Tap(screen->m_PlayGameButton->gameObject()));
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 900));
    CharacterRendering* runner = CharacterRendering::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->m_CurrentCharacterID, "BananaMonkey");
}

} // namespace
