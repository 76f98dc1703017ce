/*
 * Places the chaser template behind a runner and checks how the chasers copy jumps, close in, fall
 * back, catch and follow. Runner events and direct calls on Boss begin each action, and engine
 * steps carry out the timed parts. Results are read from the guard's last requested clip, the
 * audio source, Boss's public state and the events it raises. Timings are counted in frames of
 * 1/60 s.
 */
#include "PresentationFixture.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "foundation/AnimatorAdapter.h"
#include "progression/TasksManager.h"
#include "run/Boss.h"
#include "run/Character.h"
#include "run/Game.h"

using namespace engine;
using presentation::Fixture;

namespace {

// The chaser of the assets behind a bare runner, with a run controller for its speed.
class BossTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        // A fixed seed makes the random choices drawn from it repeat from run to run.
        Random::InitState(11);
        GameObject* runnerGo = GameObject::Create("Character");
        runnerGo->AddComponent<CharacterController>();
        character = runnerGo->AddComponent<Character>();
        GameObject* chaser = spawn("templates/run/Chaser");
        ASSERT_NE(chaser, nullptr);
        boss = chaser->GetComponent<Boss>();
        ASSERT_NE(boss, nullptr);
        // The run controller is created after the chaser, so the check that follows also shows
        // that Boss gets hold of it in this order.
        game = GameObject::Create("Game")->AddComponent<Game>();
        ASSERT_TRUE(boss->game);
        game->currentSpeed = 20;
        guard = boss->guardAnimation.get();
        ASSERT_NE(guard, nullptr);
        subs += TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int n) {
            if (t == TaskTarget::GuardJump) guardJumps += n;
        });
    }
    void TearDown() override {
        // The handler writes to this fixture, so it is dropped before the engine and the base
        // fixture go.
        subs.Clear();
        eng.reset();
        Fixture::TearDown();
    }
    // Seconds until the guard starts his jump clip after the runner's jump.
    float jumpCopyDelay() {
        // Without this request a jump clip left by an earlier call would end the wait in the first
        // frame.
        guard->Play("Guard_run", 0);
        character->NotifyOnJump();
        // Gives up after 599 frames, just under 10 s. The -1 returned then matches no expected
        // delay, so a missing copy fails the test.
        for (int frame = 1; frame < 600; ++frame) {
            eng->Step();
            if (guard->lastRequestedState() == "Guard_jump") return frame / 60.0f;
        }
        return -1;
    }
    // A missing source reads as -1, which cannot be mistaken for silence at 0.
    float volume() const { return boss->audioSource ? boss->audioSource->volume : -1; }

    std::unique_ptr<Engine> eng;
    Character* character = nullptr;
    Boss* boss = nullptr;
    Game* game = nullptr;
    Framework::AnimationProxy::AnimatorAdapter* guard = nullptr;
    Subscriptions subs;
    int guardJumps = 0;
};

TEST_F(BossTest, TheGuardCopiesAJumpAfterTheTimeHisDistanceTakes) {
    struct Row {
        bool close;
        float delay;
        // Expected GuardJump count: a far guard still jumps, but his copy is not reported as a
        // task.
        int reports;
    };
    for (const Row r : {Row{true, 0.5f, 1}, Row{false, 2.5f, 0}}) {
        guardJumps = 0;
        boss->Restart(r.close);
        // The delay is measured in whole frames, so one and a half of them, 0.025 s, are allowed
        // either way.
        EXPECT_NEAR(jumpCopyDelay(), r.delay, 1.5f / 60) << (r.close ? "close" : "far");
        EXPECT_EQ(guardJumps, r.reports);
        EXPECT_GT(boss->verticalSpeed, 0);
    }
}

TEST_F(BossTest, CatchingUpAndFallingBackFollowTheirDurations) {
    // Starts far away and hidden, so the close and shown flags checked below must come from
    // CatchUp.
    boss->Restart(false);
    boss->ShowEnemies(false);
    boss->CatchUp();
    EXPECT_TRUE(boss->closeToCharacter);
    EXPECT_TRUE(boss->isShowing);
    EXPECT_EQ(guard->lastRequestedState(), "Guard_catchup");
    EXPECT_TRUE(boss->audioSource->isPlaying());
    eng->Run(21); // 0.35 s: half way by the smooth step
    // The far distance is 50 and the close one 10, which puts the middle at 30.
    EXPECT_NEAR(boss->distanceToCharacter, 30, 1.5f);
    // Makes 43 frames in all, about 0.72 s, after which the distance rests exactly on its end
    // value.
    eng->Run(22);
    EXPECT_FLOAT_EQ(boss->distanceToCharacter, 10);
    EXPECT_FLOAT_EQ(volume(), boss->guardProximityLoopVolume);
    // A second stumble while close does not start it again.
    boss->distanceToCharacter = 12;
    // The distance was moved off its resting value by hand, so a call that set it to either end
    // would show.
    boss->CatchUp();
    EXPECT_FLOAT_EQ(boss->distanceToCharacter, 12);
    // Put back by hand, so that the fall-back begins at the normal close distance.
    boss->distanceToCharacter = 10;

    boss->ResetCatchUp();
    EXPECT_FALSE(boss->closeToCharacter);
    // One frame more than 1.5 s: the distance has arrived, while the sound is still fading and the
    // chasers stay shown.
    eng->Run(91); // 1.5 s
    EXPECT_FLOAT_EQ(boss->distanceToCharacter, 50);
    EXPECT_GT(volume(), 0);
    EXPECT_TRUE(boss->isShowing);
    eng->Run(91); // 3 s: silent, stopped and gone
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FALSE(boss->audioSource->isPlaying());
    EXPECT_FALSE(boss->isShowing);
}

TEST_F(BossTest, AFallBackWhileTheRunnerIsDeadKeepsTheChasersShown) {
    boss->Restart(true);
    boss->ShowEnemies(true);
    game->isDead = true;
    boss->ResetCatchUp(0.5f);
    // About 1.17 s, more than twice the 0.5 passed to the fall-back. With a living runner the
    // chasers are hidden at the end of a fall-back, as the test before shows.
    eng->Run(70);
    EXPECT_TRUE(boss->isShowing);
}

TEST_F(BossTest, ACatchPicksTheSetOfTheRunnersDeathClip) {
    // A runner adapter that plays a death clip.
    GameObject* model = spawn("templates/characters/WoodMan");
    auto* runnerAnim = model->GetComponent<Framework::AnimationProxy::AnimatorAdapter>();
    std::string caughtClip;
    float catchTime = -1;
    subs += boss->OnCatchPlayer.Subscribe([&](std::string c, float t, float) { caughtClip = c, catchTime = t; });

    // CatchPlayer chooses its set by the clip the runner is playing, so this must come first.
    runnerAnim->Play("hitUpper", 0);
    boss->ShowEnemies(true);
    boss->CatchPlayer(runnerAnim);
    EXPECT_TRUE(boss->caught);
    EXPECT_EQ(caughtClip, "caught");
    EXPECT_NEAR(catchTime, 14 / 25.0f, 1e-5f);
    EXPECT_EQ(guard->lastRequestedState(), "Guard_catch");

    // No set answers the clip: the chasers are hidden instead.
    caughtClip.clear();
    boss->ShowEnemies(true);
    runnerAnim->Play("run", 0);
    boss->CatchPlayer(runnerAnim);
    EXPECT_TRUE(caughtClip.empty());
    EXPECT_FALSE(boss->isShowing);
    // The first catch had set the flag, so this also shows that it does not stay set when no set
    // is found.
    EXPECT_FALSE(boss->caught);

    // A forced set wins whatever the runner plays.
    boss->debugCatchAnimationToPlay = 3;
    // The runner still plays the clip that found no set a moment ago, so only the forced index can
    // bring about this catch. The different time, 0.4 instead of 0.56, tells that another set was
    // used.
    boss->CatchPlayer(runnerAnim);
    EXPECT_EQ(caughtClip, "caught");
    EXPECT_NEAR(catchTime, 10 / 25.0f, 1e-5f);
}

TEST_F(BossTest, LaneChangesAreCopiedOnlyFromTheGround) {
    guard->Play("Guard_run", 0);
    character->isJumping = true;
    boss->OnChangeTrack(Character::OnChangeTrackDirection::Left);
    EXPECT_EQ(guard->lastRequestedState(), "Guard_run");
    // A copy could be requested at once or wait behind the running clip, so both are ruled out.
    EXPECT_FALSE(guard->hasQueuedTransition());
}

TEST_F(BossTest, AResumeStartsTheNoiseEvenWhenItWasStoppedBeforeThePause) {
    boss->MuteProximityLoop();
    EXPECT_FALSE(boss->audioSource->isPlaying());
    boss->HandleOnPauseChange(true);
    boss->HandleOnPauseChange(false);
    EXPECT_TRUE(boss->audioSource->isPlaying());
    EXPECT_FALSE(boss->isPaused);
}

TEST_F(BossTest, TheChasersFollowTheRunnerAtTheirDistance) {
    boss->SetEnabled(true);
    boss->Restart(true);
    character->transform()->SetPosition({20, 0, 300});
    eng->Run(60);
    const Vector3 p = boss->transform()->position();
    // The close distance is 10, so a runner at z 300 puts the chasers at 290. Sideways the check
    // allows a wider margin.
    EXPECT_NEAR(p.z, 290, 0.01f);
    EXPECT_NEAR(p.x, 20, 0.5f);
}

TEST(BossClips, ARandomPickOfNoListIsEmpty) {
    EXPECT_EQ(Boss::ReturnRandomAnimations({}), "");
}

} // namespace
