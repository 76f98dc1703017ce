// The game-over tally in a real window after a run of the built-in player: mid count-up the coins and the score are
// drawn in the tally's frame and change from one picture to the next; the player then taps continue and the game
// is back on the main menu with the run's coins banked. Needs a display (Xvfb); skipped without one.

#include "devtools/AutoPlaySession.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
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
#include "services/DesktopServicesLibrary.h"
#include "support/GameWindowTest.h"
#include "ui/GameOverScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string PicturePath(const std::string& name) {
    return ::PicturePath("gameover", name);
}

class GameOverScreenshotTest : public GameWindowTest {
protected:
    GameOverScreenshotTest() { seed_ = 5; }

    Picture ShootNamed(const std::string& name) { return Shoot(PicturePath(name)); }

    // The interstitial the tally asks for covers it for a moment.
    static bool AdvertOpen() {
        return Quorvel::DesktopServicesLibrary::HasInstance() &&
               Quorvel::DesktopServicesLibrary::Instance().openAd().has_value();
    }
};

TEST_F(GameOverScreenshotTest, TheTallyCountsUpOnScreenAndContinueLeadsBackToTheMenu) {
    ASSERT_TRUE(session_.Boot(5));
    PlayerInfo::Instance().SetTutorialStep(2);
    AutoPlayer* player = session_.AttachPlayer();
    ASSERT_NE(player, nullptr);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    // A run that gathers enough coins for a long count-up, then the player stops dodging.
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value() && GameStats::Instance().coins() >= 200; }, 60 * 300));
    player->giveUpAfterSeconds = std::max(0.01f, session_.watcher().runSeconds());
    UIScreenController* screens = UIScreenController::Instance();
    ASSERT_NE(screens, nullptr);
    GameOverScreen* over = nullptr;
    auto counting = [&] {
        over = dynamic_cast<GameOverScreen*>(screens->GetScreenFromCache(GameOverScreen::ScreenName));
        return over && screens->GetTopScreenName() == GameOverScreen::ScreenName && over->IsCountingUpCoins() &&
               over->collectedCoinLabel->text() != "0" && !AdvertOpen();
    };
    ASSERT_TRUE(StepUntil(counting, 60 * 120)) << "the tally never counted up";
    const int coins = GameStats::Instance().coins();
    const int before = PlayerInfo::Instance().amountOfCoins();
    Picture first = ShootNamed("countup");
    const std::string shown = over->collectedCoinLabel->text();
    StepUntil([&] { return over->collectedCoinLabel->text() != shown; }, 30);
    Picture second = ShootNamed("countup-later");
    ASSERT_EQ(first.w, Width);
    ASSERT_EQ(first.h, Height);
    // The tally's middle, where the coins and the score are drawn, changes while they count.
    EXPECT_GT(ChangedPixels(first, second, 0.2f, 0.25f, 0.8f, 0.6f), 20) << "the count-up is not drawn";
    EXPECT_LT(ChangedPixels(first, second, 0, 0, 1, 1), Width * Height / 10) << "only the numbers change";

    ASSERT_TRUE(StepUntil([&] { return AutoPlaySession::OnMenuStage(); }, 60 * 60))
        << "the player did not get back to the menu";
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), before + coins);
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
}

} // namespace
