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
#include "support/StbImage.h"
#include "support/WindowEngine.h"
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

constexpr int Width = 540;
constexpr int Height = 960;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture Load(const std::string& path) {
    Picture pic;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4)) {
        pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
        stbi_image_free(data);
    }
    return pic;
}

// Pixels that differ inside a rectangle (fractions of the picture, y from the top).
int Changed(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
    if (a.w != b.w || a.h != b.h || a.w == 0) return 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * a.h); y < static_cast<int>(y1 * a.h); ++y)
        for (int x = static_cast<int>(x0 * a.w); x < static_cast<int>(x1 * a.w); ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++n;
        }
    return n;
}

std::string PicturePath(const std::string& name) {
    const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR");
    const std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path().string();
    return (base / ("runner-gameover-" + name + ".png")).string();
}

class GameOverScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the pictures need an X server (Xvfb)";
        char pattern[] = "/tmp/gameover_shot_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::Files::SetUserDataPath(dir_);
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        Strings::Reset();
        engine::AudioClipLibrary::Clear();
        engine::AnimationSystem::SetPoseEvaluation(true);
        engine::EngineOptions opt;
        opt.width = Width;
        opt.height = Height;
        opt.seed = 5;
        opt.hasSeed = true;
        opt.dataDir = dir_;
        WindowEngine window = OpenWindowEngine(opt);
        if (!window.eng) GTEST_SKIP() << window.failure;
        eng_ = std::move(window.eng);
        rs_ = eng_->GetSystem<engine::RenderSystem>();
    }
    void TearDown() override {
        if (eng_) eng_->Shutdown();
        eng_.reset();
        engine::Time::SetTimeScale(1);
        engine::AnimationSystem::SetPoseEvaluation(false);
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        PlayerInfo::ResetInstance();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            if (UIScreenController* screens = UIScreenController::Instance())
                if (screens->GetTopScreenName() == "PauseUI") screens->SwitchScreen("IngameUI");
            eng_->Step();
            session_.watcher().Poll();
        }
        return pred();
    }
    Picture Shoot(const std::string& name) {
        const std::string path = PicturePath(name);
        std::filesystem::remove(path);
        rs_->RequestScreenshot(path);
        eng_->Step();
        return Load(path);
    }

    // The interstitial the tally asks for covers it for a moment.
    static bool AdvertOpen() {
        return Quorvel::DesktopServicesLibrary::HasInstance() &&
               Quorvel::DesktopServicesLibrary::Instance().openAd().has_value();
    }

    std::string dir_;
    std::unique_ptr<engine::Engine> eng_;
    engine::RenderSystem* rs_ = nullptr;
    AutoPlaySession session_;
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
    Picture first = Shoot("countup");
    const std::string shown = over->collectedCoinLabel->text();
    StepUntil([&] { return over->collectedCoinLabel->text() != shown; }, 30);
    Picture second = Shoot("countup-later");
    ASSERT_EQ(first.w, Width);
    ASSERT_EQ(first.h, Height);
    // The tally's middle, where the coins and the score are drawn, changes while they count.
    EXPECT_GT(Changed(first, second, 0.2f, 0.25f, 0.8f, 0.6f), 20) << "the count-up is not drawn";
    EXPECT_LT(Changed(first, second, 0, 0, 1, 1), Width * Height / 10) << "only the numbers change";

    ASSERT_TRUE(StepUntil([&] { return AutoPlaySession::OnMenuStage(); }, 60 * 60))
        << "the player did not get back to the menu";
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), before + coins);
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
}

} // namespace
