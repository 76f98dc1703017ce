/*
 * Checks that each movement mode shows its look on the runner and hides it when the mode ends,
 * then pictures the modes in a real window. The first fixture steps a built scene and compares
 * active flags after the game enters and leaves a mode. The second boots the game as the runner
 * does, enters a mode by its option name and saves a screenshot. It is skipped without a display.
 */
#include "MovementScene.h"
#include "support/WindowEngine.h"

#include "engine/render/MeshRenderer.h"
#include "run/CharacterModel.h"
#include "world/MovementModeLooks.h"
#include "world/SpeedStripes.h"
#include "world/Wall.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "progression/Upgrades.h"
#include "run/GameScene.h"
#include "ui/UIScreenController.h"
#include "world/PowerupDebugStart.h"

#include <cstdlib>
#include <filesystem>

using namespace movetest;

namespace {

class MovementModeLooksTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        // Tagged before the looks are built, since the stripes and the arrow are attached to the
        // main camera.
        camera->gameObject()->SetTag("MainCamera");
        looks = MovementModeLooks::Ensure();
        eng->Step(); // built before its first frame
    }
    // A null reference counts as not shown, so a look that was never built would pass a check for
    // hidden. The first test therefore asserts that the looks exist.
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
    MovementModeLooks* looks = nullptr;
};

TEST_F(MovementModeLooksTest, EachModeShowsItsLookOnTheRunnerWhileItLasts) {
    ASSERT_TRUE(looks->jetpackLook && looks->pogoLook && looks->dashLook && looks->cloudLayer);
    EXPECT_EQ(looks->jetpackLook->transform()->parent(), character->transform());
    EXPECT_EQ(MovementModeLooks::Ensure(), looks); // one per scene
    // The stripes and the hint arrow go before the main camera, hidden.
    ASSERT_TRUE(looks->stripes && looks->arrow);
    EXPECT_EQ(looks->arrow->transform()->parent(), camera->transform());
    EXPECT_EQ(looks->arrow->name(), Wall::ArrowName);
    EXPECT_FALSE(looks->arrow->activeSelf());

    StartRunOnTheGround();
    game->PickupFlypack();
    // The looks follow the state on a frame, so a step is needed after each change of mode before
    // the flags are read.
    eng->Step();
    EXPECT_TRUE(Shown(looks->jetpackLook));
    EXPECT_TRUE(Shown(looks->cloudLayer));
    StepSeconds(2);
    EXPECT_NEAR(looks->cloudLayer->transform()->position().y, flypack->flyHeight - looks->cloudDepth, 1e-3);
    EXPECT_LT(looks->cloudLayer->transform()->position().y, Y()); // under the flight
    // The limit is in frames: 60 * 20 is 20 seconds at 60 frames a second. The looks are checked
    // only once the runner is back in the running state.
    ASSERT_TRUE(StepUntilState(running, 60 * 20));
    EXPECT_FALSE(Shown(looks->jetpackLook));
    EXPECT_FALSE(Shown(looks->cloudLayer));

    StartRunOnTheGround();
    game->PickupPogostick(false);
    eng->Step();
    EXPECT_TRUE(Shown(looks->pogoLook));
    ASSERT_TRUE(StepUntilState(running, 60 * 40));
    EXPECT_FALSE(Shown(looks->pogoLook));

    // The bound jump shares the pogo look, which the check just above has seen hidden, so it must
    // be shown afresh here.
    game->PickupBound(70, 400, 400, Y());
    eng->Step();
    EXPECT_TRUE(Shown(looks->pogoLook));
    ASSERT_TRUE(StepUntilState(running, 60 * 20));
    EXPECT_FALSE(Shown(looks->pogoLook));

    game->StartSpeedUp();
    eng->Step();
    EXPECT_TRUE(Shown(looks->dashLook));
    game->StartTopMenu(); // the menu stage hides everything
    eng->Step();
    EXPECT_FALSE(Shown(looks->dashLook));
}

// A model that lists its own jetpack meshes suppresses the added jetpack look, but the cloud layer
// still appears.
TEST_F(MovementModeLooksTest, ARunnerModelWithItsOwnJetpackKeepsIt) {
    auto* modelGo = engine::GameObject::Create("Model", character->transform());
    auto* model = modelGo->AddComponent<CharacterModel>();
    auto* tanks = engine::GameObject::Create("Tanks", modelGo->transform());
    model->meshFlypack.push_back(tanks->AddComponent<engine::MeshRenderer>());
    character->characterModel = model;
    StartRunOnTheGround();
    game->PickupFlypack();
    eng->Step();
    EXPECT_FALSE(Shown(looks->jetpackLook));
    EXPECT_TRUE(Shown(looks->cloudLayer));
}

// Each mode in a real window, entered the way the command line's option does it, saved as a picture (for the
// eye: RUNNER_SCREENSHOT_DIR keeps them).
class MovementModeLooksWindowTest : public runtest::RunEnvironment, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the pictures need an X server (Xvfb)";
        RunEnvironment::SetUp();
        JumpCoinsManager::ResetInstance();
        Upgrades::LoadFile();
        PlayerInfo::Instance().SetTutorialStep(2);
    }
    void TearDown() override {
        // The test framework calls TearDown even when SetUp skipped, so the same condition keeps
        // it from taking down an environment that was never set up.
        if (!std::getenv("DISPLAY")) return;
        JumpCoinsManager::ResetInstance();
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        RunEnvironment::TearDown();
    }
    // The TEST_P class overrides this with the real body; the empty one keeps the fixture itself
    // from being abstract.
    void TestBody() override {}
};

TEST_P(MovementModeLooksWindowTest, TheModeIsEnteredAndPictured) {
    const std::string mode = GetParam();
    engine::EngineOptions opt;
    opt.width = 540;
    opt.height = 960;
    WindowEngine window = OpenWindowEngine(opt);
    ASSERT_TRUE(window.eng) << window.failure;
    engine::Engine& eng = *window.eng;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    // As the runner does it: start-up and the cities, then the playable scene, then the option.
    LoadScene::finished = false;
    ASSERT_TRUE(GlobalInit::Boot());
    // Loading is limited by real time, 60 seconds, and not by game time as the waits further down.
    const float deadline = engine::Time::realtimeSinceStartup() + 60;
    while (!LoadScene::finished && engine::Time::realtimeSinceStartup() < deadline)
        eng.Step();
    ASSERT_TRUE(LoadScene::finished);
    GameScene::BuildPlayable();
    ASSERT_TRUE(DebugStartPowerup(mode));
    Game* game = Game::Instance();
    // The run starts as soon as the menu stage is up.
    auto inMode = [&] {
        // This check also acts: polled every frame, it starts the run once the menu is up, and
        // reports true only after the runner has left the running state within a run.
        if (game->IsInTopMenu.Value() && !game->IsInGame.Value()) game->StartGame();
        return game->CharacterState() && !game->IsInRunningMode() && game->IsInGame.Value();
    };
    // The window steps by the measured frame time: waits are in game time.
    auto stepFor = [&](float seconds, const std::function<bool()>& until) {
        const float end = engine::Time::time() + seconds;
        // The condition is tested before each step, so one that already holds costs no frame, and
        // a null one waits the full time. The cap of 60 * 120 = 7200 frames ends the loop if game
        // time stands still.
        for (int frames = 0; engine::Time::time() < end && !(until && until()) && frames < 60 * 120; ++frames) {
            eng.Step();
        }
    };
    stepFor(30, inMode);
    ASSERT_TRUE(inMode());
    // Well into the mode: the climb done, the arc high, the dash on, the runner on the wall.
    stepFor(mode == "jetpack" || mode == "headstart" ? 2.2f : mode == "speedup" ? 0.4f : 0.8f, nullptr);
    // Checked again because a short mode could have ended during the wait, and the picture would
    // then show plain running.
    ASSERT_TRUE(inMode());
    const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR");
    const std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path().string();
    const std::string path = (base / ("runner-mode-" + mode + ".png")).string();
    // A picture left by an earlier run would satisfy the exists check below, so it is removed
    // first.
    std::filesystem::remove(path);
    rs->RequestScreenshot(path);
    // The request is only carried out by a rendered frame, so one step has to follow it.
    eng.Step();
    EXPECT_EQ(rs->lastScreenshot(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
    eng.Shutdown();
}

// Each name serves as the start option, selects the wait before the picture and goes into the file
// name, as in runner-mode-jetpack.png. A name not listed in the wait expression gets 0.8 seconds.
INSTANTIATE_TEST_SUITE_P(Modes, MovementModeLooksWindowTest,
                         ::testing::Values("jetpack", "headstart", "springjump", "boundjump", "speedup", "wallwalk"));

} // namespace
