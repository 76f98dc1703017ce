/*
 * Flies rewards across the screen in three ways: an effect that moves its own object, a helper
 * that moves an icon along curves, and a swarm of particles that gathers at a target. Each flight
 * is started, the engine is run past its expected end, and the end state is read: position,
 * callbacks, sounds or particle count.
 */
#include "WorldFixture.h"

#include "engine/render/ParticleSystem.h"
#include "world/Fly.h"
#include "world/FlyEffect.h"
#include "world/FlyHelper.h"

using namespace worldtest;

namespace {

class RewardFlightTest : public WorldTest {
protected:
    engine::ParticleSystem* particleSystem(const char* name, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // Neither playing on waking nor emitting over time, so the system shows nothing until the
        // code under test starts it or emits.
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 1;
        ps->emission.rateOverTime = 0;
        return ps;
    }
};

TEST_F(RewardFlightTest, AVeryShortFlightEndsExactlyAtItsEndAndCallsBackOnce) {
    // Zero and one millisecond end within a single frame, where a progress value could divide by
    // zero or overshoot; half a second takes the ordinary path over many frames.
    for (float duration : {0.0f, 0.001f, 0.5f}) {
        SCOPED_TRACE(duration);
        auto* go = engine::GameObject::Create("CoinFlight");
        auto* effect = go->AddComponent<FlyEffect>();
        effect->particleSystems.emplace_back(particleSystem("sparks", go->transform()));
        int calls = 0;
        effect->Flying(-100, 200, 150, -50, duration, [&] { ++calls; });
        // Read before the first step: the start position is set by the call itself.
        EXPECT_EQ(go->transform()->position(), engine::Vector3(-100, 200, 0));
        // Half a second of flight plus the one-second particle lifetime fit into this, so the
        // longest case is over too.
        eng.RunSeconds(1.5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(go->transform()->position(), engine::Vector3(150, -50, 0));
        EXPECT_FALSE(effect->particleSystems[0]->isEmitting());
    }
}

TEST_F(RewardFlightTest, TheHelperFliesWhileTheGameIsPausedAndEndsWithABurst) {
    auto* root = engine::GameObject::Create("FreeReward");
    auto* helper = root->AddComponent<FlyHelper>();
    helper->item = engine::GameObject::Create("Icon", root->transform())->transform();
    helper->start = engine::GameObject::Create("Start", root->transform())->transform();
    helper->end = engine::GameObject::Create("End", root->transform())->transform();
    helper->start->SetLocalPosition({-50, -50, 0});
    helper->end->SetLocalPosition({80, 120, 0});
    // The height follows progress evenly from 0 to 1 and the scale stays at 1, so the item ends
    // exactly on the end point.
    helper->curveY = engine::AnimationCurve::Linear(0, 0, 1, 1);
    helper->curveScale = engine::AnimationCurve::Constant(0, 1, 1);
    engine::ParticleSystem* flyPs = particleSystem("fly", root->transform());
    engine::ParticleSystem* boomPs = particleSystem("boom", root->transform());
    helper->Selecte(flyPs, boomPs);
    EXPECT_TRUE(helper->item->gameObject()->activeSelf());
    // With game time standing still, the flight can finish only if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    int calls = 0;
    helper->Flying(0.5f, [&] { ++calls; });
    eng.RunSeconds(2);
    // The scale is static and has to be put back for whatever runs next.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(helper->item->gameObject()->activeSelf());
    EXPECT_EQ(helper->item->localPosition(), engine::Vector3(80, 120, 0));
    EXPECT_EQ(count("prop_fly"), 1);
    EXPECT_EQ(count("prop_boom"), 1);
    EXPECT_EQ(flyPs->transform()->position(), helper->start->position());
}

TEST_F(RewardFlightTest, ASwarmWithoutStartOrEndSystemsRunsEveryPhaseAndGathers) {
    auto* target = engine::GameObject::Create("TaskIcon");
    target->transform()->SetPosition({10, 20, 0});
    auto* go = engine::GameObject::Create("Swarm");
    Fly* fly = go->AddComponent<Fly>();
    fly->fly = particleSystem("swarm", go->transform());
    // Ten seconds outlast the whole flight, so the count can reach 0 only because the routine
    // clears the particles.
    fly->fly->main.startLifetime = 10;
    fly->target = target->transform();
    fly->count = 12;
    fly->maxVelocityFrame = 3;
    fly->slowVelocityFrame = 4;
    fly->minVelocityFrame = 2;
    // At sixty frames a second this makes 0.25 * 60 = 15 frames of gathering.
    fly->duration = 0.25f;
    eng.Step(); // Start
    engine::RoutineHandle flight = go->GetComponent<Fly>()->StartRoutine(fly->Begain());
    // No step has run since the start, so the routine emits the swarm before its first wait.
    EXPECT_EQ(fly->fly->particleCount(), 12);
    // 3 + 4 + 2 frames of flight, 15 of gathering, one more to clear.
    int frames = 0;
    // The cap makes a routine that never ends fail the test instead of hanging it.
    while (flight.running() && frames < 60) {
        eng.Step();
        ++frames;
    }
    // 3 + 4 + 2 + 15 + 1 = 25 frames are expected, with a little room for rounding of the timed
    // phase.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 27);
    EXPECT_FALSE(flight.running());
    EXPECT_EQ(fly->fly->particleCount(), 0);
}

} // namespace
