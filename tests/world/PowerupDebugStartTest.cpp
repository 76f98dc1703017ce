/*
 * Checks the debug option that starts a movement mode by name, from reading the name to the
 * running game being in that mode. The last test builds the full run scene for each case, requests
 * the mode, starts the game from the menu and steps until the expected state is current.
 * Singletons outlive an engine, so the old engine is destroyed and the coin manager reset before
 * the next one is built.
 */
#include "run/RunFixture.h"

#include "progression/Upgrades.h"
#include "run/GameScene.h"
#include "world/InAirCoinsManager.h"
#include "world/JumpCoinsManager.h"
#include "world/MovementModeLooks.h"
#include "world/PowerupDebugStart.h"

using namespace runtest;

namespace {

class PowerupDebugStartTest : public RunEnvironment {
protected:
    void SetUp() override {
        RunEnvironment::SetUp();
        JumpCoinsManager::ResetInstance();
        Upgrades::LoadFile(); // the game's own table
        PlayerInfo::Instance().SetTutorialStep(2);
    }
    void TearDown() override {
        // The engine goes first, while the singletons that its objects may still use exist.
        eng.reset();
        JumpCoinsManager::ResetInstance();
        RunEnvironment::TearDown();
    }
    // Tests the condition before each step, so a condition that already holds costs no frame. It
    // is evaluated once more for the result, so a condition with side effects must bear being
    // called again after it has held.
    template <class P> bool StepUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            eng->Step();
        return pred();
    }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(PowerupDebugStartTest, NamesAreReadWithoutRegardToCase) {
    using Mode = PowerupDebugStart::Mode;
    const std::pair<const char*, std::optional<Mode>> cases[] = {
        {"jetpack", Mode::Jetpack},
        {"Flypack", Mode::Jetpack},
        {"HEADSTART", Mode::Headstart},
        {"springJump", Mode::SpringJump},
        {"pogo", Mode::SpringJump},
        {"boundjump", Mode::BoundJump},
        {"SpeedUp", Mode::SpeedUp},
        {"wallwalk", Mode::WallWalking},
        {"WallWalking", Mode::WallWalking},
        {"magnet", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(PowerupDebugStart::Parse(name), mode) << name;
}

TEST_F(PowerupDebugStartTest, AnUnknownNameIsReportedAndStartsNothing) {
    eng = std::make_unique<engine::Engine>();
    GameScene::CreateRunScene();
    // Taken after the scene is built, so that only the unknown name can account for the one extra
    // error.
    const int errors = engine::Log::ErrorCount();
    EXPECT_FALSE(DebugStartPowerup("teleport"));
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    EXPECT_EQ(engine::FindObjectOfType<PowerupDebugStart>(true), nullptr);
}

// The command line's option: in the window build's scene every mode is entered early in each run.
TEST_F(PowerupDebugStartTest, EveryModeIsEnteredInTheWindowBuildsScene) {
    struct Case {
        const char* name;
        // A function rather than a pointer, since the game it reads from is created anew for each
        // case. Jetpack and headstart lead to the same state and are told apart later by its
        // headStart flag.
        std::function<CharacterState*(Game&)> state;
    };
    const Case cases[] = {
        {"jetpack", [](Game& g) { return static_cast<CharacterState*>(g.flypack.get()); }},
        {"headstart", [](Game& g) { return static_cast<CharacterState*>(g.flypack.get()); }},
        {"springjump", [](Game& g) { return static_cast<CharacterState*>(g.springJump.get()); }},
        {"boundjump", [](Game& g) { return static_cast<CharacterState*>(g.boundJump.get()); }},
        {"speedup", [](Game& g) { return static_cast<CharacterState*>(g.speedup.get()); }},
        {"wallwalk", [](Game& g) { return static_cast<CharacterState*>(g.wallWalking.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the old engine explicitly. Assigning a new one directly would construct it
        // while the old one still existed.
        eng.reset();
        JumpCoinsManager::ResetInstance();
        eng = std::make_unique<engine::Engine>();
        GameScene::CreateRunScene();
        ASSERT_TRUE(DebugStartPowerup(c.name));
        Game* game = Game::Instance();
        ASSERT_NE(game, nullptr);
        EXPECT_NE(InAirCoinsManager::Instance(), nullptr);
        EXPECT_NE(engine::FindObjectOfType<MovementModeLooks>(true), nullptr);
        // The run starts as soon as the menu stage is up.
        ASSERT_TRUE(StepUntil(
            [&] {
                // Runs on each check, but starts the game only when the menu is up and no run is
                // under way. The limit is 480 frames, so a mode that is never entered fails the
                // test instead of hanging it.
                if (game->IsInTopMenu.Value() && !game->IsInGame.Value()) game->StartGame();
                return game->CharacterState() == c.state(*game);
            },
            60 * 8));
        // The trial's wall is its own long one beside lane 0, not a short wall of the track.
        if (std::string(c.name) == "wallwalk") {
            EXPECT_EQ(game->wallWalking->lastWallDir, SwipeDir::Left);
            // The wall must still reach more than 400 beyond the runner when the mode begins.
            EXPECT_GT(game->wallWalking->endZ - Character::Instance()->rolePosZ, 400);
        }
        const bool head = std::string(c.name) == "headstart";
        if (head || std::string(c.name) == "jetpack") {
            EXPECT_EQ(game->flypack->headStart, head);
        }
    }
}

} // namespace
