// The game as a person plays it: start-up with the real city scenes, the menu stage that waits for a tap, a run
// with the selected character, its pickups and the chaser, game over and back to the menu stage.

#include "RunFixture.h"

#include "engine/Assets.h"
#include "engine/Screen.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "run/CharacterModel.h"
#include "run/GameStats.h"
#include "run/RunAutostart.h"
#include "run/RunFixtureScene.h"
#include "run/TopMenuAnimations.h"
#include "world/CoinPool.h"

#include <functional>

using namespace runtest;

namespace {

class RunAutostartTest : public RunEnvironment {
protected:
    void SetUp() override {
        RunEnvironment::SetUp();
        // The real catalogue: the runner's model comes from it.
        Characters::SetDatabase(nullptr);
        eng = std::make_unique<engine::Engine>();
        script = std::make_shared<engine::ScriptedInput>();
        eng->GetSystem<engine::InputSystem>()->AddSource(script);
        errorsBefore = engine::Log::ErrorCount();
        LoadScene::finished = false;
        ASSERT_TRUE(GlobalInit::Boot());
        ASSERT_TRUE(StepUntil([] { return LoadScene::finished; }, 60 * 30));
    }
    void TearDown() override {
        eng.reset();
        LoadScene::finished = false;
        RunEnvironment::TearDown();
    }
    // A returning player (the tutorial done) unless the runs are unattended smoke runs, which skip it themselves.
    void Build(bool byThemselves) {
        if (!byThemselves) PlayerInfo::Instance().SetTutorialStep(2);
        ASSERT_NE(RunFixtureScene::BuildPlayable(byThemselves), nullptr);
        game = Game::Instance();
        autostart = engine::FindObjectOfType<RunAutostart>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(autostart, nullptr);
    }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            eng->Step();
        return pred();
    }
    bool OnMenuStage() const { return game->IsInTopMenu.Value() && !game->IsInGame.Value(); }
    // Nobody steers: the run ends in a crash and the offer lapses (or is declined); back on the menu stage.
    void PlayUntilGameOver() {
        ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 120)) << "the run never ended";
        ASSERT_TRUE(StepUntil([&] { return OnMenuStage(); }, 60 * 15)) << "no way back to the menu stage";
    }
    void TapCentre() {
        script->Tap({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f}, engine::Time::frameCount() + 1);
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ScriptedInput> script;
    Game* game = nullptr;
    RunAutostart* autostart = nullptr;
    int errorsBefore = 0;
};

} // namespace

// The run scene carries the real content: the catalogue's character (with its board bone), the chaser, the menu
// stage, coins on the laid track, the pickup parts, and no error on the way.
TEST_F(RunAutostartTest, TheRunSceneCarriesTheRealContent) {
    Build(false);
    ASSERT_TRUE(StepUntil([&] { return OnMenuStage(); }, 30));
    Character* character = Character::Instance();
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->characterModel);
    EXPECT_NE(character->characterModel->BoneHelmet(), nullptr);
    EXPECT_TRUE(character->coinMagnetCollider);
    EXPECT_TRUE(character->coinMagnetLongCollider);
    EXPECT_NE(Boss::Instance(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<TopMenuAnimations>(true), nullptr);
    ASSERT_NE(CoinPool::Instance(), nullptr);
    EXPECT_FLOAT_EQ(CoinPool::Instance()->cleanupIntervalInSeconds, 60);
    ASSERT_NE(TrackController::Instance(), nullptr);

    eng->RunSeconds(0.5);
    TapCentre();
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode(); }, 60 * 5));
    // The real city drives the run and lays its coin lines.
    ASSERT_TRUE(TrackController::Instance()->currentTrack);
    EXPECT_TRUE(TrackController::Instance()->currentTrack->GetCity());
    EXPECT_TRUE(StepUntil([&] { return CoinPool::Instance()->coinsLent > 0; }, 60 * 5));
    // The metres run turn into score once the run proper has begun, not only the pickups.
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 120));
    const float meters = GameStats::Instance().meters;
    EXPECT_GT(meters, 5);
    EXPECT_GE(GameStats::Instance().score(), static_cast<int>(meters) - 5);
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore);
}

// A run starts only on a tap (a click is the mouse's finger) or the space key, and after game over the game waits
// on the menu stage for the next one.
TEST_F(RunAutostartTest, ARunStartsOnATapOrSpaceAndGameOverLeadsBackToTheMenu) {
    Build(false);
    struct Way {
        const char* name;
        std::function<void()> start;
    };
    const Way ways[] = {
        {"tap", [&] { TapCentre(); }},
        {"space", [&] { script->Press(engine::KeyCode::Space, engine::Time::frameCount() + 1); }},
    };
    int runs = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Left alone, and under the arrows' swipes, the menu stage stays.
        script->Press(engine::KeyCode::Left, engine::Time::frameCount() + 1);
        eng->RunSeconds(3);
        ASSERT_TRUE(OnMenuStage());
        EXPECT_EQ(autostart->runsStarted, runs);
        way.start();
        ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 5));
        EXPECT_EQ(autostart->runsStarted, ++runs);
        PlayUntilGameOver();
    }
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore);
}

// Headless smoke runs: the runs start by themselves, one after the other.
TEST_F(RunAutostartTest, SmokeRunsStartByThemselves) {
    Build(true);
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 120));
    EXPECT_GT(PlayerInfo::Instance().tutorialStep(), 0);
    PlayUntilGameOver();
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 120));
    EXPECT_EQ(autostart->runsStarted, 2);
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore);
}
