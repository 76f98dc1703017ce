/*
 * Tests the Game controller: its speed ramp and swipe directions as static functions, then touch
 * handling, the run clock, state changes and callbacks on a running engine. For touch, a test
 * schedules events on a ScriptedInput by frame number and calls Run to play the frames; the
 * current state asks Game to handle input, and Game calls back into that state, where
 * RecorderState notes what arrives. Scheduling has to come before Run, since next() names the
 * first frame that Run will play.
 */
#include "RunFixture.h"

#include "progression/LevelExpManager.h"

using namespace runtest;

namespace {

// A state that takes input every frame and records what the controller hands it.
class RecorderState : public CharacterState {
public:
    std::vector<SwipeDir> swipes;
    int doubleTaps = 0;
    int steps = 0;
    std::function<void()> onStep;

    // Each step asks the controller for input, and the controller answers through HandleSwipe and
    // HandleDoubleTap below, so a state that is not stepped records nothing. onStep runs after the
    // input of the same frame.
    engine::StepRoutine Begin() override {
        for (;;) {
            ++steps;
            if (Game* game = Game::Instance()) game->HandleControls();
            if (onStep) onStep();
            co_await engine::NextFrame{};
        }
    }
    void HandleSwipe(SwipeDir dir) override { swipes.push_back(dir); }
    void HandleDoubleTap() override { ++doubleTaps; }
};

// Just the controller and a recording state: no track, character or screens.
class GameInputTest : public RunEnvironment {
protected:
    // The engine has to exist before the input source is added to it. One frame is played before
    // ChangeState, and the tests then start with the recorder as the current state.
    void SetUp() override {
        RunEnvironment::SetUp();
        eng = std::make_unique<engine::Engine>();
        script = std::make_shared<engine::ScriptedInput>();
        eng->GetSystem<engine::InputSystem>()->AddSource(script);
        recorder = engine::GameObject::Create("Recorder")->AddComponent<RecorderState>();
        game = engine::GameObject::Create("Game")->AddComponent<Game>();
        eng->Step();
        game->ChangeState(recorder);
    }
    void TearDown() override {
        eng.reset();
        RunEnvironment::TearDown();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    int64_t next() const { return engine::Time::frameCount() + 1; }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ScriptedInput> script;
    RecorderState* recorder = nullptr;
    Game* game = nullptr;
};

} // namespace

TEST(GameSpeedTest, TheRampClimbsLinearlyToTheTopSpeed) {
    Game::SpeedInfo defaults;
    struct Case {
        float t;
        float min, max, ramp;
        float speed;
    };
    // The speed is min + (max - min) * t / ramp, held at max: 110 + 110 * 100 / 200 = 165, and 110
    // + 110 * 0.9995 = 219.945. A ramp of zero or less gives the top speed at once, even at t = 0.
    const Case cases[] = {
        {0, 110, 220, 200, 110},   {100, 110, 220, 200, 165}, {199.9f, 110, 220, 200, 219.945f},
        {200, 110, 220, 200, 220}, {500, 110, 220, 200, 220}, {0, 110, 220, 0, 220},
        {5, 110, 220, -1, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Game::SpeedInfo info;
        info.min = c.min;
        info.max = c.max;
        info.rampUpDuration = c.ramp;
        EXPECT_NEAR(Game::Speed(c.t, info), c.speed, 1e-3f);
    }
    EXPECT_EQ(defaults.min, 110);
    EXPECT_EQ(defaults.max, 220);
    EXPECT_EQ(defaults.rampUpDuration, 200);
}

TEST(GameSpeedTest, SwipeDirectionsTiesGoVertical) {
    struct Case {
        engine::Vector2 d;
        SwipeDir dir;
    };
    // The longer axis decides, with positive y as Up: (40, -39) is Right by one pixel, while an
    // equal (30, 30) counts as Up. No movement is None.
    const Case cases[] = {
        {{0, 50}, SwipeDir::Up},    {{0, -50}, SwipeDir::Down},  {{-50, 0}, SwipeDir::Left},
        {{50, 0}, SwipeDir::Right}, {{30, 30}, SwipeDir::Up},    {{-30, -30}, SwipeDir::Down},
        {{-30, 30}, SwipeDir::Up},  {{30, -30}, SwipeDir::Down}, {{40, -39}, SwipeDir::Right},
        {{0, 0}, SwipeDir::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
        EXPECT_EQ(Game::AnalyzeMouseSwipe(c.d), c.dir);
    }
}

TEST_F(GameInputTest, SwipesAreRecognisedOncePerTouchAboveTheTapThreshold) {
    struct Case {
        engine::Vector2 delta;
        std::vector<SwipeDir> swipes;
    };
    // The shortest swipe is 0.1 world units at depth 2: about 42 pixels on a 960-pixel-high screen.
    const Case cases[] = {
        {{0, 200}, {SwipeDir::Up}},
        {{0, -200}, {SwipeDir::Down}},
        {{-200, 0}, {SwipeDir::Left}},
        {{200, 0}, {SwipeDir::Right}},
        {{60, 0}, {SwipeDir::Right}},
        {{30, 0}, {}},
        {{0, -35}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
        recorder->swipes.clear();
        game->wasButtonClicked = true;
        // The swipe takes 6 frames and 12 are played, so a single entry also means that the rest
        // of the movement fired nothing more.
        script->Swipe({270, 480}, {270 + c.delta.x, 480 + c.delta.y}, next(), 6);
        Run(12);
        EXPECT_EQ(recorder->swipes, c.swipes);
        // A touch that is no swipe is a tap: it clears the in-run button flag.
        EXPECT_EQ(game->wasButtonClicked, !c.swipes.empty());
        Run(40); // let the double-tap window close
    }
}

TEST_F(GameInputTest, ASwipeFiresWhileTheFingerStillMoves) {
    const int64_t start = next();
    // 400 pixels over 10 frames are 40 a frame: the first move stays under the threshold of about
    // 42 pixels and the second, at 80, passes it.
    script->Swipe({270, 480}, {270, 880}, start, 10);
    Run(3); // down, then two moves of 40 pixels: past the threshold at the second
    EXPECT_EQ(recorder->swipes, std::vector<SwipeDir>{SwipeDir::Up});
    Run(12);
    EXPECT_EQ(recorder->swipes, std::vector<SwipeDir>{SwipeDir::Up});
}

TEST_F(GameInputTest, DoubleTapWithinAndBeyondItsWindow) {
    struct Case {
        int gapFrames;
        int doubleTaps;
    };
    // The window is a fixed 0.25 s from the first touch.
    const Case cases[] = {{4, 1}, {12, 1}, {20, 0}, {40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapFrames);
        recorder->doubleTaps = 0;
        const int64_t first = next();
        script->Tap({270, 480}, first);
        script->Tap({270, 480}, first + c.gapFrames);
        // The extra 40 frames let the window of the last tap run out, so a row cannot pair its
        // first tap with the row before.
        Run(c.gapFrames + 40);
        EXPECT_EQ(recorder->doubleTaps, c.doubleTaps);
    }
}

TEST_F(GameInputTest, AThirdTapStartsANewCount) {
    // All three taps lie within 15 frames of the first. The first two make the double tap and use
    // up the count, so the third stands alone.
    const int64_t first = next();
    script->Tap({270, 480}, first);
    script->Tap({270, 480}, first + 4);
    script->Tap({270, 480}, first + 8);
    Run(40);
    EXPECT_EQ(recorder->doubleTaps, 1);
}

TEST_F(GameInputTest, FingerMovementCancelsADoubleTap) {
    const int64_t first = next();
    script->Down(0, {270, 480}, first);
    // Two pixels are far too little for a swipe but enough to spoil the double tap; the timing
    // alone, 5 frames apart, would allow it.
    script->Move(0, {272, 480}, first + 1);
    script->Up(0, {272, 480}, first + 2);
    script->Tap({270, 480}, first + 5);
    Run(40);
    EXPECT_EQ(recorder->doubleTaps, 0);
}

// The finger movement summed for the double tap belongs to one touch: a swipe's movement must not cancel the
// double tap that follows it, even when the second tap jitters by a fraction of a pixel.
TEST_F(GameInputTest, ADoubleTapRightAfterASwipeWorks) {
    struct Case {
        const char* name;
        bool cancelled;
    };
    for (const Case& c : {Case{"lifted", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        recorder->doubleTaps = 0;
        recorder->swipes.clear();
        int64_t f = next();
        script->Down(0, {270, 480}, f);
        for (int i = 1; i <= 6; ++i)
            script->Move(0, {270.0f + 40.0f * i, 480}, f + i);
        // A touch can end by lifting or by being cancelled, and both must drop the summed
        // movement. Otherwise the swipe's 240 pixels would still be there when the 0.2-pixel
        // jitter is added.
        if (c.cancelled)
            script->Cancel(0, f + 7);
        else
            script->Up(0, {510, 480}, f + 7);
        f += 20;
        script->Down(0, {270, 480}, f);
        script->Move(0, {270.2f, 480}, f + 1);
        script->Up(0, {270.2f, 480}, f + 2);
        script->Tap({270, 480}, f + 5);
        Run(70);
        EXPECT_EQ(recorder->swipes, std::vector<SwipeDir>{SwipeDir::Right});
        EXPECT_EQ(recorder->doubleTaps, 1);
    }
}

TEST_F(GameInputTest, NoInputIsTakenWhilePaused) {
    game->TriggerPause(true);
    script->Swipe({270, 480}, {270, 880}, next(), 3);
    Run(8);
    EXPECT_TRUE(recorder->swipes.empty());
    game->TriggerPause(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameInputTest, ClocksStandStillWhileTheReviveOfferIsOpen) {
    std::vector<int> timeDeath;
    auto sub = TasksManager::Instance().OnPlayerDidThis.Subscribe([&](TaskTarget t, int m) {
        if (t == TaskTarget::TimeDeath) timeDeath.push_back(m);
    });
    // A short ramp makes the speed move visibly: 11 units a second, so about 137.5 after 2.5 s.
    game->speed.rampUpDuration = 10;
    game->startTime = game->internalStartTime = engine::Time::time();
    game->mRunSecond = game->mLastRunSecond = 0;
    Run(150); // 2.5 s
    const float speedBefore = game->currentLevelSpeed;
    const int secondBefore = game->mRunSecond;
    EXPECT_EQ(secondBefore, 2);
    EXPECT_EQ(timeDeath, (std::vector<int>{1, 1}));

    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = true;
    Run(180); // 3 s with the offer open
    EXPECT_EQ(game->currentLevelSpeed, speedBefore);
    EXPECT_EQ(game->mRunSecond, secondBefore);
    EXPECT_EQ(timeDeath.size(), 2u);

    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
    Run(60);
    // The run goes on as if the frozen time had not passed: 3.5 s of run time.
    EXPECT_EQ(game->mRunSecond, 3);
    // 110 + 110 * 3.5 / 10 = 148.5. Had the 3 frozen seconds counted, the speed would be near
    // 181.5, far outside the tolerance.
    EXPECT_NEAR(game->currentLevelSpeed, Game::Speed(3.5f, game->speed), 0.5f);
    EXPECT_EQ(timeDeath, (std::vector<int>{1, 1, 1}));
}

TEST_F(GameInputTest, TwoWholeSecondsInOneFrameGiveOneReportOfTwo) {
    std::vector<int> timeDeath;
    auto sub = TasksManager::Instance().OnPlayerDidThis.Subscribe([&](TaskTarget t, int m) {
        if (t == TaskTarget::TimeDeath) timeDeath.push_back(m);
    });
    game->startTime = engine::Time::time();
    game->mRunSecond = game->mLastRunSecond = 0;
    Run(61);
    ASSERT_EQ(timeDeath, std::vector<int>{1});
    // Moving the start back 2 s takes the run from second 1 to second 3 in one frame, and the
    // report carries the difference.
    game->startTime -= 2;
    Run(1);
    EXPECT_EQ(timeDeath, (std::vector<int>{1, 2}));
}

TEST_F(GameInputTest, AStateReplacedFromInsideItsOwnStep) {
    RecorderState* second = engine::GameObject::Create("Second")->AddComponent<RecorderState>();
    bool ranOn = false;
    // The switch happens while the recorder's own routine is running. Destroying a coroutine that
    // is not suspended is undefined in C++, so this step must be able to finish before the old
    // routine goes; the new state is stepped from the next frame on.
    recorder->onStep = [&] {
        if (game->CharacterState() == recorder) {
            game->ChangeState(second);
            ranOn = true; // the old routine's step goes on after the switch
        }
    };
    const int before = recorder->steps;
    Run(1);
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(game->CharacterState(), second);
    EXPECT_EQ(second->steps, 0); // first stepped in the next frame
    Run(3);
    EXPECT_EQ(second->steps, 3);
    EXPECT_EQ(recorder->steps, before + 1);
}

TEST_F(GameInputTest, HandlersMayChangeTheCallbackListsDuringARaise) {
    int first = 0, late = 0, removed = 0;
    engine::Subscription removedSub = game->OnGameStarted.Subscribe([&] { ++removed; });
    engine::Subscription lateSub;
    // Captures the subscriptions by reference, so it disconnects whatever removedSub holds when
    // the event is raised, including the handler subscribed again below. The connected() test
    // keeps the second raise from adding the late handler anew.
    engine::Subscription firstSub = game->OnGameStarted.Subscribe([&] {
        ++first;
        removedSub.Disconnect();
        if (!lateSub.connected()) lateSub = game->OnGameStarted.Subscribe([&] { ++late; });
    });
    // Reorder: the remover must run before the removed handler.
    removedSub.Disconnect();
    removedSub = game->OnGameStarted.Subscribe([&] { ++removed; });
    game->GameStart();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(late, 0); // added during the raise: from the next one on
    game->GameStart();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(late, 1);
}

TEST_F(GameInputTest, MetresRoundHalvesToEven) {
    Character* character = engine::GameObject::Create("Runner")->AddComponent<Character>();
    game->character = character;
    struct Case {
        float z;
        float meters;
    };
    // The values fit z / 8 with halves going to the even number: 20 is 2.5 and gives 2, 36 is 4.5
    // and gives 4, where rounding halves up would give 3 and 5. The metres follow the position, so
    // they can also fall, as from 28 to 12.
    for (const Case& c : {Case{20, 2}, Case{28, 4}, Case{12, 2}, Case{36, 4}, Case{44, 6}, Case{3, 0}}) {
        character->rolePosZ = c.z;
        game->UpdateMeters();
        EXPECT_EQ(GameStats::Instance().meters, c.meters) << c.z;
    }
}

TEST_F(GameInputTest, LevelBandsAndTheirFallbacks) {
    // The table is static and shared, so it is emptied here and again at the end to leave nothing
    // for other tests.
    LevelExpManager::levelExpDatas.clear();
    EXPECT_EQ(Game::GetExpCoefficient(5), 29);
    EXPECT_TRUE(Game::GetTaskLevelRewards(5).empty());
    // The first two numbers are the lowest and highest level of the band, the third its
    // coefficient.
    LevelExpManager::LevelExpData low{1, 10, 8, 0, {{LevelExpManager::LevelAwardType::Coin, 100}}};
    LevelExpManager::LevelExpData high{10, 20, 12, 0, {{LevelExpManager::LevelAwardType::Exp, 5}}};
    LevelExpManager::levelExpDatas = {{1, low}, {2, high}};
    EXPECT_EQ(Game::GetExpCoefficient(3), 8);
    EXPECT_EQ(Game::GetExpCoefficient(15), 12);
    EXPECT_EQ(Game::GetExpCoefficient(40), 12); // the last band answers for levels no band holds
    EXPECT_EQ(Game::GetTaskLevelRewards(3), (std::map<int, int>{{0, 100}}));
    LevelExpManager::levelExpDatas.clear();
}
