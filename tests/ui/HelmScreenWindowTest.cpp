// The board screen and the trial offer in the real game window, as a person uses them: the board screen opened
// from the menu's side menu, swiped to the next board, which is bought with coins and becomes the played one; the
// menu's trial button opening the offer. Needs a display (CI runs the tests under
// Xvfb).

#include "devtools/AutoPlayer.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/TrialManager.h"
#include "support/GameWindowTest.h"
#include "ui/CenterOnChild.h"
#include "ui/HelmScreen.h"
#include "ui/HelmetSelectButton.h"
#include "ui/TrialHelper.h"
#include "ui/TrialPopup.h"
#include "ui/UIButtonChangeScreen.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "world/HelmetManager.h"

#include <cstdlib>

namespace {

class HelmScreenWindowTest : public GameWindowTest {
protected:
    UIScreenController* screens() const { return UIScreenController::Instance(); }
    bool Top(const std::string& name) const { return screens() && screens()->GetTopScreenName() == name; }
};

TEST_F(HelmScreenWindowTest, OpenSwipeAndBuyABoard) {
    // The game's own board catalogue (other tests in this program put small ones in its place).
    HelmetManager::Instance().SetDatabase(
        engine::Assets::Load<RailvaneBase::Data::HelmetDatabase>("Data/HelmetDatabase"));
    ASSERT_TRUE(BootPastTutorial());
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfCoins(9000);
    ASSERT_TRUE(StepUntil([&] { return Top("FrontUI"); }, 600));

    engine::GameObject* open = nullptr;
    for (auto* b :
         screens()->GetScreenFromCache("FrontUI")->gameObject()->GetComponentsInChildren<UIButtonChangeScreen>(true))
        if (b->ScreenNameToOpen == HelmScreen::ScreenName) open = b->gameObject();
    ASSERT_NE(open, nullptr);
    if (!StepUntil([&] { return AutoPlayer::ScreenPointOf(open).has_value(); }, 60)) {
        engine::Transform* arrow = open->transform()->parent()->Find("Arrow");
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(Tap(arrow->gameObject()));
    }
    ASSERT_TRUE(StepUntil([&] { return AutoPlayer::ScreenPointOf(open).has_value(); }, 300));
    ASSERT_TRUE(Tap(open));
    ASSERT_TRUE(StepUntil([&] { return Top(HelmScreen::ScreenName); }, 300));
    auto* screen = dynamic_cast<HelmScreen*>(screens()->GetScreenFromCache(HelmScreen::ScreenName));
    ASSERT_NE(screen, nullptr);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(screen->currentHelmShown, Helmets::HelmType::normal);

    // A swipe to the left over the carousel brings the next board to the middle.
    const engine::Vector2 middle =
        widgets::UICamera::current()->WorldToScreen(screen->scrollPanel->transform()->position());
    Swipe({middle.x + 40, middle.y}, -100);
    StepUntil([] { return false; }, 90);
    EXPECT_EQ(screen->currentHelmShown, Helmets::HelmType::bouncer);
    Shoot(PicturePath("board", "screen"));

    // Bought with coins through the action button, and played.
    ASSERT_EQ(screen->selectBtn->activeState, HelmetSelectButton::State::buy);
    ASSERT_TRUE(Tap(screen->selectBtn->gameObject()));
    EXPECT_TRUE(HelmetManager::Instance().isHelmetUnlocked(Helmets::HelmType::bouncer));
    EXPECT_EQ(profile.amountOfCoins(), 1000);
    EXPECT_EQ(profile.currentHelmet(), Helmets::HelmType::bouncer);
}

} // namespace

namespace {

class TrialPopupWindowTest : public HelmScreenWindowTest {};

TEST_F(TrialPopupWindowTest, TheMenusTrialButtonOpensTheOfferWithItsModel) {
    HelmetManager::Instance().SetDatabase(
        engine::Assets::Load<RailvaneBase::Data::HelmetDatabase>("Data/HelmetDatabase"));
    TrialManager::SetInstance(engine::Assets::Load<TrialManager>("Data/TrialManager"));
    TrialManager::Instance().Init();
    ASSERT_TRUE(BootPastTutorial());
    ASSERT_TRUE(StepUntil([&] { return Top("FrontUI"); }, 600));
    TrialHelper* helper = screens()->GetScreenFromCache("FrontUI")->GetComponentInChildren<TrialHelper>(true);
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(StepUntil([&] { return AutoPlayer::ScreenPointOf(helper->buttonGo.get()).has_value(); }, 300));
    Shoot(PicturePath("trial", "menu-button"));
    ASSERT_TRUE(Tap(helper->buttonGo.get()));
    ASSERT_TRUE(StepUntil([&] { return screens()->IsPopupActive(TrialPopup::ScreenName); }, 120));
    StepUntil([] { return false; }, 60);
    Shoot(PicturePath("trial", "popup"));
    auto* popup = dynamic_cast<TrialPopup*>(screens()->GetScreenFromCache(TrialPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleLbl->text(), Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_TITLE_H));
    EXPECT_NE(UIModelController::GetCurrentCachedModel(), nullptr) << "the offer stands as a model in the popup";
}

} // namespace
