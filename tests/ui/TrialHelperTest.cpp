// The menu's trial button: shown with the offer's icon while the offer lasts, hidden (and the offer dropped)
// once it is over or when no offer remains.

#include "ui/TrialHelper.h"

#include "engine/GameObject.h"
#include "progression/TrialManager.h"
#include "ui/UIFixture.h"
#include "widgets/UISprite.h"

namespace {

class TrialHelperTest : public uitest::UIFixture {};

TEST_F(TrialHelperTest, TheButtonShowsWhileTheOfferLasts) {
    TrialInfo info;
    info.type = TrialType::Helmet;
    info.helmetType = Helmets::HelmType::bouncer;
    info.days = 2;
    info.icon = "icon_board_bouncer";
    auto m = std::make_shared<TrialManager>();
    m->infos = {info};
    m->orders = {0, 0, 0};
    TrialManager::SetInstance(m);
    m->Init();

    engine::GameObject* holder = object("Trial");
    engine::GameObject* button = object("Button", holder->transform());
    auto* icon = object("Icon", button->transform())->AddComponent<widgets::UISprite>();
    holder->SetActive(false);
    auto* helper = holder->AddComponent<TrialHelper>();
    helper->buttonGo = button;
    helper->tryIcon = icon;
    holder->SetActive(true);
    EXPECT_TRUE(helper->isActive);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(icon->spriteName(), "icon_board_bouncer");

    engine::Clock::SetFixedUtc(engine::Clock::UtcNow().AddDays(3));
    step();
    EXPECT_FALSE(helper->isActive);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(m->currentTrialInfo.has_value()) << "an offer that is over is dropped";

    // No offer left at all: the button stays hidden.
    m->Check();
    m->nothingElse = true;
    step();
    EXPECT_FALSE(button->activeSelf());
}

} // namespace
