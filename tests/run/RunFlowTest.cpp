// A scripted headless run through the same input path a person uses: from the menu stage through the intro and its
// protection, a fatal hit on a fixture box, the revive offer after its delay, a revive paid with keys, a second
// crash, a decline, the game over and back to the menu stage; and the same start with a board absorbing the hit.

#include "RunFixture.h"

#include "world/MovingTrain.h"
#include "world/TrackObject.h"

using namespace runtest;

namespace {

class RunFlowTest : public RunScene {
protected:
    // Lane 1 holds a box at z = 600 and one at z = 1300; lane 0 one at z = 2000.
    void SetUp() override {
        RunScene::SetUp();
        Build({{1, 600}, {1, 1300}, {0, 2000}});
    }
    bool Running() const { return game->IsInRunningMode(); }
    float Z() const { return character->transform()->position().z; }
};

} // namespace

TEST_F(RunFlowTest, CrashReviveWithKeysCrashDeclineGameOverAndBackToTheMenu) {
    PlayerInfo::Instance().SetAmountOfKeys(5);

    // Start-up: the menu stage with the main menu.
    eng->Step();
    EXPECT_TRUE(game->IsInTopMenu.Value());
    EXPECT_FALSE(game->IsInGame.Value());
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnStageMenuSequence", "track UI scene=main_panel ui_action=show",
                                                   "OnMenuScreenShown"}));
    EXPECT_EQ(game->CharacterState(), nullptr);

    // The start tap: the in-run screen, the intro, the running state in protection.
    log.Clear();
    game->StartGame();
    EXPECT_EQ(screens->GetTopScreenName(), "IngameUI");
    EXPECT_TRUE(game->IsInGame.Value());
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnIntroRun", "track UI scene=main_panel ui_action=click_hide"}));
    EXPECT_TRUE(UIScreenController::isGetBtnPressed);

    // A swipe during the protection does nothing; the run proper begins after 2 s.
    ScriptSwipe({-200, 0}, next() + 30);
    const int64_t startFrame = frame();
    ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd(); }, 200));
    EXPECT_NEAR(static_cast<float>(frame() - startFrame) / 60.0f, 2.0f, 0.05f);
    EXPECT_EQ(character->trackIndexTarget, 1);
    EXPECT_EQ(log.Count("OnGameStarted"), 1);
    EXPECT_TRUE(log.Has("track Game game_action=start start_times=1"));

    // Straight into the box in lane 1: a fatal hit, the dying state, the offer 0.5 s after the landing pause.
    log.Clear();
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 600));
    const int64_t crashFrame = frame();
    EXPECT_EQ(game->HitType(), Character::CriticalHitType::Train);
    EXPECT_EQ(game->CharacterState(), game->die.get());
    EXPECT_TRUE(GameStats::Instance().PAUSEPOWERUPS());
    EXPECT_FALSE(boss->enabled());
    EXPECT_LT(log.Find("vibrate 200"), log.Find("OnGameEnded"));
    EXPECT_NEAR(Z(), 600 - 10, 8);
    ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 200));
    EXPECT_NEAR(static_cast<float>(frame() - crashFrame) / 60.0f, 0.5f, 0.1f);
    EXPECT_TRUE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
    EXPECT_TRUE(keysButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(freeButton->gameObject()->activeInHierarchy());

    // The run clocks stand while the offer is open.
    const int runSecond = game->mRunSecond;
    StepSeconds(1.5f);
    EXPECT_EQ(game->mRunSecond, runSecond);

    // A revive paid with keys at the first price of the run: 2.
    log.Clear();
    keysButton->OnClick();
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), 3);
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 4);
    EXPECT_FALSE(OfferOpen());
    EXPECT_FALSE(SaveMeManager::IS_PURCHASE_RUNNING_INGAME);
    EXPECT_TRUE(ingame->pauseButtonVisible());
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"track Game game_action=revive start_times=1",
                                        "track UI scene=revive_panel ui_action=click_hide", "task SpendKeys 2"}));
    ASSERT_TRUE(StepUntil([&] { return Running(); }, 30));
    // The 0.5 s pause, the 1.5 s with the offer open, then the revive particles.
    EXPECT_NEAR(static_cast<float>(frame() - crashFrame) / 60.0f, 0.5f + 1.5f + 0.144f, 0.05f);
    EXPECT_FALSE(game->isDead);
    EXPECT_TRUE(Cleared(boxes[0])); // the track ahead is cleared
    EXPECT_FALSE(Cleared(boxes[1]));
    EXPECT_EQ(log.Find("OnRevive") + 1, log.Find("OnSwitchToRunning"));
    EXPECT_FALSE(running->intro); // no second intro
    eng->Step();
    EXPECT_TRUE(ingame->countingDown()); // the resume countdown counts 3, 2, 1 in about 1.71 s of real time
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const float zPaused = Z();
    StepSeconds(1.6f);
    EXPECT_NEAR(Z(), zPaused, 0.01f);
    StepSeconds(0.2f);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The revive hops the runner 15 units up before it runs on.
    float top = 0;
    for (int i = 0; i < 40; ++i) {
        eng->Step();
        top = std::max(top, character->transform()->position().y);
    }
    EXPECT_NEAR(top, 15, 2);

    // The second box: a second crash and an offer at the doubled price, declined.
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 900));
    EXPECT_NEAR(Z(), 1300 - 10, 8);
    ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 200));
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 4);
    StepSeconds(1.2f);
    log.Clear();
    cancelButton->OnClick();
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(SaveMeManager::GetNumberOfKeysToSaveMe(), 2);
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), 3);

    // Declined: 0.1 s, then the game-over screen, and the menu stage behind it in the frame after.
    ASSERT_TRUE(StepUntil([&] { return screens->GetTopScreenName() == "GameoverUI"; }, 30));
    EXPECT_FALSE(game->IsInTopMenu.Value());
    eng->Step();
    EXPECT_TRUE(game->IsInTopMenu.Value());
    EXPECT_FALSE(game->IsInGame.Value());
    EXPECT_EQ(game->CharacterState(), nullptr);
    EXPECT_EQ(screens->GetTopScreenName(), "GameoverUI"); // the main menu is shown only at start-up
    EXPECT_TRUE(log.Has("OnStageMenuSequence"));
    EXPECT_FALSE(log.Has("track Game game_action=revive start_times=1"));

    // The next start tap begins a fresh run: the cleared boxes are back.
    game->StartGame();
    EXPECT_FALSE(Cleared(boxes[0]));
    EXPECT_EQ(GameStats::Instance().PAUSEPOWERUPS(), false);
}

TEST_F(RunFlowTest, AnActiveBoardAbsorbsTheHit) {
    PlayerInfo::Instance().SetUpgradeAmount(PropType::helmet, 1);
    PlayerInfo::Instance().SetTutorialStep(1);
    StartRunAndRun();

    // A double tap rides the board.
    const int64_t f = next();
    script->Tap({270, 480}, f);
    script->Tap({270, 480}, f + 5);
    StepSeconds(0.2f);
    ASSERT_TRUE(Helmet::Instance().IsActive());
    ASSERT_TRUE(game->attachment->IsActive(&Helmet::Instance()));
    EXPECT_EQ(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet), 0);
    EXPECT_TRUE(log.Has("task Helmet 1"));

    // The box in lane 1: the board breaks and the run goes on.
    log.Clear();
    ASSERT_TRUE(StepUntil([&] { return log.Has("vibrate 200"); }, 600));
    EXPECT_TRUE(Running());
    EXPECT_FALSE(game->isDead);
    EXPECT_FALSE(log.Has("OnGameEnded"));
    EXPECT_EQ(Helmet::Instance().Stop(), StopFlag::STOP);
    EXPECT_FALSE(boss->isCatchingUp);
    EXPECT_FALSE(character->isStumbling);
    const auto& timers = GameStats::Instance().GetActivePowerups();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_LE(timers[0]->timeLeft, 0.0f); // into its cool-down

    // After the crash burst the obstacle ahead is gone and the character runs on past it.
    ASSERT_TRUE(StepUntil([&] { return Cleared(boxes[0]); }, 30));
    ASSERT_TRUE(StepUntil([&] { return Z() > 620; }, 120));
    EXPECT_FALSE(Helmet::Instance().IsActive());
    EXPECT_TRUE(Helmet::Instance().isInCooldown);

    // The cool-down ends 5.14 s after the crash with a hard reset; the timer is gone.
    StepSeconds(5.3f);
    EXPECT_FALSE(Helmet::Instance().isInCooldown);
    EXPECT_TRUE(GameStats::Instance().GetActivePowerups().empty());
}

// A second stumble while the first still holds kills the runner; one after the first has worn off does not.
TEST_F(RunFlowTest, ASecondStumbleKillsOnlyWhileTheFirstHolds) {
    using ST = Character::StumbleType;
    using SH = Character::StumbleHorizontalHit;
    using SV = Character::StumbleVerticalHit;
    struct Case {
        float secondsBetween;
        bool dies;
    };
    for (const Case& c : {Case{1, true}, Case{character->stumbleDecayTime + 1, false}}) {
        SCOPED_TRACE(c.secondsBetween);
        StartRunAndRun();
        // Lane 2 is clear of the fixture's boxes.
        character->ChangeTrack(1, 0.2f);
        StepSeconds(0.5f);
        character->HandleStumble(ST::Normal, SH::Left, SV::Middle, "first");
        StepSeconds(0.5f);
        ASSERT_FALSE(game->isDead);
        StepSeconds(c.secondsBetween - 0.5f);
        character->HandleStumble(ST::Normal, SH::Left, SV::Middle, "second");
        StepSeconds(0.5f);
        EXPECT_EQ(game->isDead, c.dies);
        TearDown();
        SetUp();
    }
}

// On the tutorial track a crash glides the runner back to the last checkpoint; a crash during that return starts
// no second one, and the run never ends.
TEST_F(RunFlowTest, OnTheTutorialTrackACrashReturnsToTheCheckpointOnce) {
    StartRunAndRun();
    trackController->SetIsRunningOnTutorialTrack(true);
    int returns = 0;
    engine::Subscription s = character->OnTutorialMoveBackToCheckPoint.Subscribe([&](float) { ++returns; });
    Crash();
    StepSeconds(0.1f);
    EXPECT_TRUE(game->GoingBackToCheckpoint());
    Crash();
    StepSeconds(2.5f);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(game->isDead);
    EXPECT_FALSE(game->GoingBackToCheckpoint());
    EXPECT_FALSE(log.Has("OnGameEnded"));
}

// A run that gains no distance (held by a solid wall that is no obstacle) ends after 10 s with an error in the log.
TEST_F(RunFlowTest, AStalledRunEndsWithALoggedError) {
    engine::GameObject* wall = engine::GameObject::Create("wall", piece->transform());
    wall->transform()->SetPosition({0, 20, 305});
    wall->AddComponent<engine::BoxCollider>()->size = {16, 40, 10};
    std::vector<std::string> errors;
    const int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
    });
    StartRunAndRun();
    ASSERT_TRUE(StepUntil([&] { return Z() > 290; }, 600));
    const int64_t held = frame();
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 12));
    engine::Log::Unsubscribe(sub);
    EXPECT_NEAR(static_cast<float>(frame() - held) / 60.0f, 10.0f, 0.6f);
    EXPECT_TRUE(game->endedByStall);
    EXPECT_TRUE(log.Has("OnGameEnded"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no distance"), std::string::npos);
}

TEST_F(RunFlowTest, AFatalHitFreezesTheMovingObstaclesJustAheadAndLeavesFartherOnesMoving) {
    StartRunAndRun();
    // Two trains on the right lane, coming on at the runner's speed: one begins 150 ahead, one 250 ahead.
    auto makeTrain = [this](float ahead) {
        engine::GameObject* go = engine::GameObject::Create("MovingTrain");
        go->SetActive(false);
        go->transform()->SetPosition({20, 0, Z() + ahead});
        go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {4, 4, 4};
        box->center = {0, 2, 2};
        engine::GameObject::Create("Body", go->transform());
        auto* train = go->AddComponent<MovingTrain>();
        train->type = MovingTrain::Type::Across;
        go->SetActive(true);
        go->GetComponent<TrackObject>()->Activate();
        return train;
    };
    MovingTrain* near = makeTrain(150);
    MovingTrain* far = makeTrain(250);
    eng->Step();
    ASSERT_FALSE(near->autoPilot || far->autoPilot);
    Crash();
    ASSERT_TRUE(game->isDead);
    EXPECT_TRUE(near->autoPilot);
    EXPECT_FALSE(far->autoPilot);
}
