#include "engine/render/ParticleSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* make(bool playOnAwake = false) {
        auto* go = GameObject::Create("fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = 1;
        ps->main.startSpeed = 0;
        ps->emission.rateOverTime = 0;
        ps->shape.enabled = false; // born exactly at the emitter
        go->SetActive(true);
        return ps;
    }
    Engine eng;
};

TEST_F(ParticleSystemTest, BurstsRateAndLifetime) {
    ParticleSystem* ps = make();
    ps->emission.bursts = {{0, 20}, {0.5f, 5}};
    ps->main.duration = 2;
    ps->main.loop = false;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    eng.Step();
    EXPECT_EQ(ps->particleCount(), 20);
    eng.Run(30); // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 25);
    eng.Run(40); // the first burst has lived its second
    EXPECT_EQ(ps->particleCount(), 5);

    ParticleSystem* rate = make();
    rate->emission.rateOverTime = 30;
    rate->main.startLifetime = 10;
    rate->Play();
    eng.Run(60);
    EXPECT_NEAR(rate->particleCount(), 30, 1);
    rate->Stop();
    EXPECT_FALSE(rate->isPlaying());
    eng.Run(10);
    EXPECT_NEAR(rate->particleCount(), 30, 1); // stopping only ends emission
    rate->Stop(true, true);
    EXPECT_EQ(rate->particleCount(), 0);
    EXPECT_TRUE(rate->isStopped());
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndLoopingRepeatsBursts) {
    ParticleSystem* once = make();
    once->main.duration = 0.5f;
    once->main.loop = false;
    once->emission.bursts = {{0, 3}};
    once->Play();
    eng.Run(40);
    EXPECT_FALSE(once->isEmitting());
    ParticleSystem* loop = make();
    loop->main.duration = 0.5f;
    loop->main.startLifetime = 100;
    loop->emission.bursts = {{0, 3}};
    loop->Play();
    eng.Run(61); // a little over two cycles of 0.5 s: bursts at 0, 0.5, 1.0
    EXPECT_EQ(loop->particleCount(), 9);
}

TEST_F(ParticleSystemTest, SimulateGravityAndSimulationSpace) {
    ParticleSystem* ps = make();
    ps->main.gravityModifier = 1;
    ps->main.startLifetime = 5;
    ps->Emit(1);
    ps->Simulate(1, true, false);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.15f);
    EXPECT_TRUE(ps->isPaused());

    // Local particles move with their object, world ones stay where they were born.
    ParticleSystem* local = make();
    ParticleSystem* world = make();
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    local->Emit(1);
    world->Emit(1);
    local->transform()->SetPosition({10, 0, 0});
    world->transform()->SetPosition({10, 0, 0});
    Bounds lb, wb;
    ASSERT_TRUE(local->worldBounds(lb));
    ASSERT_TRUE(world->worldBounds(wb));
    EXPECT_NEAR(lb.center.x, 10, 1e-3f);
    EXPECT_NEAR(wb.center.x, 0, 1e-3f);

    std::vector<ParticleSystem::Particle> buf;
    EXPECT_EQ(world->GetParticles(buf), 1);
    buf[0].position = {1, 2, 3};
    world->SetParticles(buf);
    EXPECT_EQ(world->particles()[0].position, (Vector3{1, 2, 3}));
}

TEST_F(ParticleSystemTest, DrawnAsOneCameraFacingBatch) {
    auto* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>();
    ParticleSystem* ps = make();
    ps->transform()->SetPosition({0, 0, 10});
    ps->Emit(7);
    eng.Step();
    auto* rs = eng.GetSystem<RenderSystem>();
    EXPECT_EQ(rs->stats().drawCalls, 1);
    EXPECT_EQ(rs->stats().triangles, 14);
    const DrawItem& d = rs->lastPasses()[0].items[0];
    EXPECT_EQ(d.material->shader()->name(), "Transparent");
    // The quads face the camera (their normals point back along the view axis).
    EXPECT_EQ(d.mesh->normals[0], Vector3::back());
}

} // namespace
