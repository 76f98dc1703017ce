// The in-run display in a real window while the built-in player runs: score, coins, multiplier, two power-up
// timers, the board button and a notice sliding in are drawn where the template puts them. Each is found by drawing the
// same still frame twice, once with the display and the notices faded out. Needs a display (Xvfb); skipped without one.

#include "devtools/AutoPlaySession.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "support/GameWindowTest.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "ui/UISlideIn.h"
#include "ui/UISliderInController.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string PicturePath(const std::string& name) {
    return ::PicturePath("ingame", name);
}

class IngameScreenshotTest : public GameWindowTest {};

TEST_F(IngameScreenshotTest, RunShowsScoreCoinsMultiplierPowerupTimersAndANotice) {
    ASSERT_TRUE(session_.Boot(3));
    PlayerInfo::Instance().SetTutorialStep(2);
    AutoPlayer* player = session_.AttachPlayer();
    ASSERT_NE(player, nullptr);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            return game->IsInGame.Value() && !game->isDead && game->IsIntroEnd() &&
                   session_.watcher().runSeconds() >= 5;
        },
        60 * 60));
    UIScreenController* screens = UIScreenController::Instance();
    ASSERT_NE(screens, nullptr);
    auto* ingame = dynamic_cast<IngameScreen*>(screens->GetScreenFromCache("IngameUI"));
    ASSERT_NE(ingame, nullptr);
    UISliderInController* notices = UISliderInController::Instance();
    ASSERT_NE(notices, nullptr);

    // Two power-up timers and a mission notice; the notice springs in within half a second of real time.
    GameStats::Instance().RegisterPowerup(PropType::coinmagnet);
    GameStats::Instance().RegisterPowerup(PropType::supershoes);
    notices->OnTaskCompleted("Collect 50 coins");
    UISlideIn* notice = notices->taskHelperSlide.get();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(StepUntil([&] { return (notice->transform()->localPosition() - notice->posOn).magnitude() < 2; }, 600));
    // Held on screen while the pictures are taken: a loaded machine may take seconds of real time per frame.
    notice->_slideOutTimer = 1000;

    engine::Time::SetTimeScale(0);
    player->SetEnabled(false);
    eng_->Step();
    const Picture with = Shoot(PicturePath("run"));
    ASSERT_EQ(with.w, Width);
    ASSERT_EQ(with.h, Height);
    EXPECT_EQ(ingame->scoreLabel->text(), IngameScreen::ScoreText(GameStats::Instance().score()));
    EXPECT_EQ(ingame->coinLabel->text(), std::to_string(GameStats::Instance().coins()));
    EXPECT_EQ(notices->taskHelperSlide->line1->text(), "Collect 50 coins");

    widgets::UIPanel* displayPanel = ingame->panel.get();
    auto* noticePanel = notices->GetComponent<widgets::UIPanel>();
    ASSERT_NE(displayPanel, nullptr);
    ASSERT_NE(noticePanel, nullptr);
    displayPanel->SetAlpha(0);
    noticePanel->SetAlpha(0);
    const Picture without = Shoot(PicturePath("run-hidden"));
    displayPanel->SetAlpha(1);
    noticePanel->SetAlpha(1);

    struct Region {
        const char* what;
        float x0, y0, x1, y1;
        int atLeast;
    };
    // Where the template places each part (fractions of the 540x960 picture, y from the top).
    const Region regions[] = {
        {"the score", 0.55f, 0.0f, 1.0f, 0.07f, 300},       {"the coins", 0.62f, 0.075f, 1.0f, 0.13f, 200},
        {"the multiplier", 0.15f, 0.0f, 0.35f, 0.08f, 150}, {"the pause button", 0.0f, 0.0f, 0.15f, 0.09f, 300},
        {"the newest timer", 0.0f, 0.86f, 0.5f, 1.0f, 300}, {"the older timer", 0.5f, 0.86f, 1.0f, 1.0f, 300},
        {"the notice", 0.1f, 0.18f, 0.9f, 0.3f, 5000},      {"the board button", 0.75f, 0.6f, 1.0f, 0.75f, 300},
    };
    for (const Region& r : regions)
        EXPECT_GE(ChangedPixels(with, without, r.x0, r.y0, r.x1, r.y1), r.atLeast) << r.what << " is not drawn";
    // The middle of the picture is the run itself.
    EXPECT_LT(ChangedPixels(with, without, 0.25f, 0.35f, 0.7f, 0.85f), 100);
}

} // namespace
