// The playable scene without the city scenes (as tools and tests build it): a tap on the main menu's play button
// starts the run, the runner changes lanes, jumps and rolls on the keyboard's virtual finger, and the camera follows
// behind and above.

#include "RunFixture.h"

#include "devtools/AutoPlayer.h"
#include "engine/Screen.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "run/FollowZ.h"
#include "run/GameScene.h"
#include "run/Revive.h"
#include "ui/UIPlayGameButton.h"
#include "world/Flypack.h"
#include "world/SpringJump.h"

using engine::Vector3;

namespace {

// Builds the playable scene and plays it through scripted input, as a player would. The fixture
// creates the engine, adds the input script, loads the characters and then builds the scene, whose
// singletons the tests use. StartRun waits for the menu and taps its play button; after that the
// tests step until a state is reached and check the runner, camera, horizon, revive effect or
// designer values. Waits are bounded in frames, so a state that fails to arrive ends in a failed
// check and not in an endless loop.
class PlayableScene : public runtest::RunEnvironment {
protected:
    void SetUp() override {
        RunEnvironment::SetUp();
        eng = std::make_unique<engine::Engine>();
        AsAfterLoading();
        script = std::make_shared<engine::ScriptedInput>();
        eng->GetSystem<engine::InputSystem>()->AddSource(script);
        // The real catalogue: the runner's model comes from it.
        Characters::LoadFile();
        root = GameScene::BuildPlayable();
        // The singletons are read after the scene is built, because building it is what brings
        // them into being.
        character = Character::Instance();
        camera = CharacterCamera::Instance();
        // A returning player: no tutorial.
        PlayerInfo::Instance().SetTutorialStep(2);
    }
    // Taps the main menu's play button once the menu is up.
    void StartRun() {
        Game* game = Game::Instance();
        ASSERT_NE(game, nullptr);
        UIScreenController* screens = UIScreenController::Instance();
        ASSERT_NE(screens, nullptr);
        ASSERT_TRUE(
            StepUntil([&] { return game->IsInTopMenu.Value() && screens->GetTopScreenName() == "FrontUI"; }, 30));
        // One more frame passes after the menu is on top before its button is looked up and its
        // place on the screen is taken.
        eng->Step();
        auto* play = engine::FindObjectOfType<UIPlayGameButton>();
        ASSERT_NE(play, nullptr);
        const auto at = AutoPlayer::ScreenPointOf(play->gameObject());
        ASSERT_TRUE(at);
        // Input is scheduled by frame number, and the next frame is the earliest that the coming
        // step can still process.
        script->Tap(*at, engine::Time::frameCount() + 1);
        ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 10));
    }
    void TearDown() override {
        // The engine goes first, so the scene is gone before the base class clears the environment
        // it was built in.
        eng.reset();
        RunEnvironment::TearDown();
    }
    // Tests before each step and once more after the last one, so a condition that already holds
    // costs no frame and one met by the final step still counts. With maxFrames at 0 it is a plain
    // check.
    template <class P> bool StepUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            eng->Step();
        }
        return pred();
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ScriptedInput> script;
    engine::GameObject* root = nullptr;
    Character* character = nullptr;
    CharacterCamera* camera = nullptr;
};

} // namespace

TEST_F(PlayableScene, ARunStartsAndTheCameraFollowsBehindAndAbove) {
    ASSERT_NE(root, nullptr);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(camera, nullptr);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    // Nothing starts without a tap.
    eng->RunSeconds(3);
    ASSERT_FALSE(game->IsInGame.Value());
    StartRun();
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode(); }, 600));
    // Past the intro protection the runner moves forward.
    ASSERT_TRUE(StepUntil([&] { return character->transform()->position().z > 150; }, 600));
    const Vector3 runner = character->transform()->position();
    const Vector3 cam = camera->transform()->position();
    // Behind means a smaller z, since the runner moves towards larger values. The limits leave
    // room for the camera's lag and smoothing.
    EXPECT_LT(cam.z, runner.z - 20);
    EXPECT_GT(cam.y, runner.y + 15);
    EXPECT_NEAR(cam.x, runner.x, 5);
    EXPECT_NE(character->characterRoot.get(), nullptr);
    EXPECT_NE(camera->CameraShakeController.get(), nullptr);
}

TEST_F(PlayableScene, TheKeyboardChangesLanesJumpsAndRolls) {
    Game* game = Game::Instance();
    StartRun();
    // Keys are pressed once the intro is over, when the runner is in normal play. From the middle
    // lane, one press to the right should lead to index 2.
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode() && game->IsIntroEnd(); }, 900));
    const int64_t f = engine::Time::frameCount();
    script->Press(engine::KeyCode::Right, f + 1);
    ASSERT_TRUE(StepUntil([&] { return character->trackIndex == 2; }, 120));
    script->Press(engine::KeyCode::Up, engine::Time::frameCount() + 1);
    ASSERT_TRUE(StepUntil([&] { return character->isJumping; }, 60));
    // Landing is awaited before the next key, so that the roll starts on the ground and not as a
    // dive out of the jump.
    ASSERT_TRUE(StepUntil([&] { return !character->isJumping; }, 120));
    script->Press(engine::KeyCode::Down, engine::Time::frameCount() + 1);
    EXPECT_TRUE(StepUntil([&] { return character->isRolling; }, 60));
}

namespace {

TEST_F(PlayableScene, TheHorizonKeepsLevelWithTheRunnerOnlyWhileARunLasts) {
    auto* horizon = engine::FindObjectOfType<FollowZ>(true);
    ASSERT_NE(horizon, nullptr);
    // Taken before the run starts, because this is the place the horizon must return to when the
    // run ends.
    const float atRest = horizon->transform()->position().z;
    Game* game = Game::Instance();
    StartRun();
    ASSERT_TRUE(StepUntil([&] { return character->transform()->position().z > 300; }, 900));
    EXPECT_NEAR(horizon->transform()->position().z, character->transform()->position().z + horizon->zOffset, 1);
    // Going back to the menu must switch the follower off, which puts the horizon back at its
    // resting z; one step is allowed for it.
    game->StartTopMenu(); // back to the menu
    eng->Step();
    EXPECT_NEAR(horizon->transform()->position().z, atRest, 1e-3f);
}

TEST_F(PlayableScene, TheReviveLightsItsBurstOnTheRunnerForAMoment) {
    Revive* revive = Revive::Instance();
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(revive->reviveParticle.get(), nullptr);
    engine::GameObject* burst = revive->reviveParticle->gameObject();
    // As a child of the runner the burst moves along with it and needs no placing when a revive
    // happens.
    EXPECT_TRUE(burst->transform()->IsChildOf(character->transform()));
    EXPECT_FALSE(burst->activeSelf());
    StartRun();
    ASSERT_TRUE(StepUntil([&] { return Game::Instance()->IsIntroEnd(); }, 900));
    revive->SendRevive();
    eng->Step();
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_TRUE(revive->reviveParticle->isPlaying());
    // Half a second is enough for the effect to finish and for its object to be switched off
    // again, ready for another revive.
    eng->RunSeconds(0.5f);
    EXPECT_FALSE(burst->activeSelf());
}

TEST_F(PlayableScene, TheStatesComeWithTheirDesignerValues) {
    SpringJump* spring = SpringJump::Instance();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->weightList.size(), 3u);
    EXPECT_NE(spring->mysteryBoxPrefab, nullptr);
    // A difference of more than 1 leaves space for several rows between the first and the last.
    EXPECT_GT(spring->endRowPosition, spring->startRowPosition + 1) << "the arc carries coin rows";
    ASSERT_NE(Flypack::Instance(), nullptr);
    EXPECT_NE(Flypack::Instance()->HeadstartPickupPrefab, nullptr);
}

} // namespace
