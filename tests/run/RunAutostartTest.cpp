#include "RunFixture.h"

#include "run/RunAutostart.h"

using namespace runtest;

namespace {

class RunAutostartTest : public RunEnvironment {
protected:
    void SetUp() override {
        RunEnvironment::SetUp();
        eng = std::make_unique<engine::Engine>();
        RunAutostart::CreateRunScene();
        game = Game::Instance();
        autostart = engine::FindObjectOfType<RunAutostart>();
    }
    void TearDown() override {
        eng.reset();
        RunEnvironment::TearDown();
    }
    template <class P> bool StepUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            eng->Step();
        return pred();
    }

    std::unique_ptr<engine::Engine> eng;
    Game* game = nullptr;
    RunAutostart* autostart = nullptr;
};

} // namespace

// The window build: a run starts right after start-up, and the next one after each game over.
TEST_F(RunAutostartTest, StartsARunAfterStartUpAndTheNextAfterGameOver) {
    ASSERT_NE(game, nullptr);
    ASSERT_NE(autostart, nullptr);
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 120));
    EXPECT_EQ(autostart->runsStarted, 1);

    // Nobody steers: the runner meets the first box, the offer lapses, the game is over.
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 15));
    ASSERT_TRUE(StepUntil([&] { return game->IsInTopMenu.Value(); }, 60 * 13));
    ASSERT_TRUE(StepUntil([&] { return game->IsInGame.Value(); }, 120));
    EXPECT_EQ(autostart->runsStarted, 2);
    EXPECT_FALSE(game->isDead);
}

TEST_F(RunAutostartTest, TheKeyboardAnswersTheReviveOffer) {
    auto script = std::make_shared<engine::ScriptedInput>();
    eng->GetSystem<engine::InputSystem>()->AddSource(script);
    PlayerInfo::Instance().SetAmountOfKeys(2);
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 15));
    auto* offer = dynamic_cast<SaveMePopup*>(UIScreenController::Instance()->GetScreenFromCache("SaveMePopup"));
    ASSERT_TRUE(StepUntil([&] { return offer && offer->isOpen(); }, 120));
    script->Press(engine::KeyCode::Return, engine::Time::frameCount() + 1);
    ASSERT_TRUE(StepUntil([&] { return !offer->isOpen(); }, 5));
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), 0);
    ASSERT_TRUE(StepUntil([&] { return game->IsInRunningMode(); }, 60));

    // The second crash: too few keys now; the back key declines from one second on.
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 20));
    ASSERT_TRUE(StepUntil([&] { return offer->isOpen(); }, 120));
    eng->RunSeconds(1.2);
    script->Press(engine::KeyCode::Escape, engine::Time::frameCount() + 1);
    ASSERT_TRUE(StepUntil([&] { return !offer->isOpen(); }, 5));
    ASSERT_TRUE(StepUntil([&] { return game->IsInTopMenu.Value(); }, 30));
}
