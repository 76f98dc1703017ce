#include "RunFixture.h"

using namespace runtest;

namespace {

class RunningTest : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        Build();
    }
};

} // namespace

TEST_F(RunningTest, IntroProtectionIgnoresInputAndStartsTheGameOnce) {
    int started = 0, zoneEnded = 0;
    auto s1 = game->OnGameStarted.Subscribe([&] { ++started; });
    auto s2 = game->OnProtectionZoneEnded.Subscribe([&] { ++zoneEnded; });
    StartRun();
    // Without a camera pan the intro hands over to the running state in its first step.
    ASSERT_TRUE(game->IsInRunningMode());
    eng->Step();
    EXPECT_TRUE(running->intro);
    const int runsBefore = PlayerInfo::Instance().numberOfRuns();
    const float z = character->transform()->position().z;
    ScriptSwipe({-200, 0}, next());
    ScriptSwipe({0, 200}, next() + 20);
    StepSeconds(1.5f);
    EXPECT_EQ(character->trackIndexTarget, 1);
    EXPECT_FALSE(character->isJumping);
    EXPECT_NEAR(character->transform()->position().z, z, 0.01f); // no forward movement in the intro
    EXPECT_EQ(started, 0);
    EXPECT_EQ(PlayerInfo::Instance().numberOfRuns(), runsBefore);

    ASSERT_TRUE(StepUntil([&] { return started > 0; }, 60));
    EXPECT_NEAR(running->m_ProtectionTimer, game->introProtectionTime, 1.0f / 60);
    EXPECT_FALSE(running->intro);
    EXPECT_FALSE(running->m_ProtectionActive);
    EXPECT_FALSE(character->isStumbling);
    EXPECT_EQ(PlayerInfo::Instance().numberOfRuns(), runsBefore + 1);
    EXPECT_EQ(log.Count("track Game game_action=start start_times=1"), 1);
    EXPECT_FALSE(UIScreenController::isGetBtnPressed);

    StepSeconds(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(zoneEnded, 1);
    EXPECT_GT(character->transform()->position().z, z + 100); // running at about 110 per second
    ScriptSwipe({-200, 0}, next());
    StepSeconds(0.5f);
    EXPECT_EQ(character->trackIndexTarget, 0); // input is taken now
}

TEST_F(RunningTest, ProtectionAlsoEndsByDistance) {
    game->introProtectionDistance = 1;
    StartRun();
    eng->Step();
    // Nothing moves the character forward during the intro, so only the timer can end it here.
    StepSeconds(1);
    EXPECT_FALSE(game->IsIntroEnd());
    character->transform()->SetPosition(character->transform()->position() + engine::Vector3{0, 0, 5});
    eng->Step();
    EXPECT_TRUE(game->IsIntroEnd());
}

TEST_F(RunningTest, ADoubleTapStartsTheBoardOnlyWhenOwnedAndPastTheFirstTutorialStep) {
    struct Case {
        const char* name;
        int boards;
        int tutorialStep;
        bool starts;
    };
    const Case cases[] = {
        {"no board", 0, 1, false},
        {"tutorial step 0", 2, 0, false},
        {"owned", 2, 1, true},
    };
    StartRunAndRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfo::Instance().SetUpgradeAmount(PropType::helmet, c.boards);
        PlayerInfo::Instance().SetTutorialStep(c.tutorialStep);
        running->HandleDoubleTap();
        eng->Step();
        EXPECT_EQ(game->attachment->IsActive(&Helmet::Instance()), c.starts);
        EXPECT_EQ(Helmet::Instance().IsActive(), c.starts);
    }
    EXPECT_EQ(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet), 1); // one board used
}

TEST_F(RunningTest, AFatalHitOutsideTheRunningStateChangesNoState) {
    StartRunAndRun();
    // A state with the base reaction to hits, as every state but running has.
    auto* other = engine::GameObject::Create("Other")->AddComponent<CharacterState>();
    game->ChangeState(other);
    log.Clear();
    Crash();
    EXPECT_EQ(game->CharacterState(), other);
    EXPECT_FALSE(game->isDead);
    // The controller still plays its crash sound and vibration.
    EXPECT_TRUE(log.Has("vibrate 200"));
    StepSeconds(0.5f);
    EXPECT_EQ(game->CharacterState(), other);
    EXPECT_FALSE(game->isDead);
}

TEST_F(RunningTest, AFatalHitOnTheMenuStageIsIgnored) {
    eng->Step();
    ASSERT_TRUE(game->IsInTopMenu.Value());
    Crash();
    EXPECT_FALSE(log.Has("vibrate 200"));
    EXPECT_EQ(game->CharacterState(), nullptr);
}

TEST_F(RunningTest, AFallIntoWaterShakesNothingAndSkipsTheFall) {
    StartRunAndRun();
    Crash("FallIntoWater");
    EXPECT_EQ(game->HitType(), Character::CriticalHitType::FallIntoWater);
    EXPECT_EQ(game->CharacterState(), game->die.get());
    const int64_t crashed = frame();
    ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 200));
    // 0.5 s in the water, then the 0.5 s pause.
    EXPECT_NEAR(static_cast<float>(frame() - crashed) / 60.0f, 1.0f, 0.05f);
}

// What the runner lands on: a vehicle's roof counts towards the landing mission, the ground ends the streak.
TEST_F(RunningTest, LandingsOnVehiclesReportTheStreakAndTheGroundDropsIt) {
    StartRunAndRun();
    std::vector<std::string> reports;
    engine::Subscriptions subs;
    subs += TasksManager::Instance().OnPlayerDidThis.Subscribe([&](TaskTarget t, int n) {
        if (t == TaskTarget::LandOnTrainInRow) reports.push_back("landed " + std::to_string(n));
    });
    subs += TasksManager::Instance().OnRemoveProgressForThis.Subscribe([&](TaskTarget t) {
        if (t == TaskTarget::LandOnTrainInRow) reports.push_back("dropped");
    });
    struct Case {
        const char* tag;
        Running::RunPositions position;
        const char* report; // nullptr: none
    };
    const Case cases[] = {
        {"HitTrain", Running::RunPositions::train, "landed 1"},
        {"HitMovingBus", Running::RunPositions::movingBus, "landed 1"},
        {"HitCar", Running::RunPositions::car, "landed 1"},
        {"HitFlowerBed", Running::RunPositions::flowerBed, nullptr},
        {"Ground", Running::RunPositions::ground, "dropped"},
    };
    // A roof far off the track, under a probe the landing is judged from.
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    probe->transform()->SetPosition({500, 20, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::GameObject* roof = engine::GameObject::Create("Roof");
        roof->SetTag(c.tag);
        roof->transform()->SetPosition({500, 5, 500});
        roof->AddComponent<engine::BoxCollider>()->size = {10, 2, 10};
        eng->Step();
        reports.clear();
        running->UpdateGroundTag(probe->transform());
        EXPECT_EQ(running->currentRunPosition, c.position);
        EXPECT_EQ(reports, c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
        engine::DestroyImmediate(roof);
    }
}
