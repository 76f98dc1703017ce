#include "engine/render/ParticleSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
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

// A quad wholly outside the view adds no pixel, so it is left out of the draw; one that reaches into the view
// stays. The draw keeps its place among the transparent ones: the middle of all the quads, seen or not.
TEST_F(ParticleSystemTest, OnlyQuadsThatReachIntoTheViewAreDrawn) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    const CameraView view = cam->BuildView();
    const Vector3 leftEdge = cam->ViewportToWorldPoint({0, 0.5f, 10});
    struct Case {
        const char* what;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"far to the side", {100, 0, 10}, false},
        {"beyond the far plane", {0, 0, cam->farClipPlane + 5}, false},
        {"centre just outside, corner inside", leftEdge - view.right * 0.3f, true},
        {"outside by more than its half diagonal", leftEdge - view.right * 0.75f, false},
    };
    ParticleSystem* ps = make();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->Emit(1);
    std::vector<ParticleSystem::Particle> buf;
    ps->GetParticles(buf);
    for (const Case& c : cases) {
        buf[0].position = c.at;
        buf[0].startSize = 1;
        ps->SetParticles(buf);
        std::vector<DrawItem> out;
        ps->CollectDraws(view, out);
        const size_t triangles = out.empty() ? 0 : out[0].mesh->GetTriangles(0).size() / 3;
        EXPECT_EQ(triangles, c.drawn ? 2u : 0u) << c.what;
    }

    std::vector<ParticleSystem::Particle> two(2, buf[0]);
    two[0].position = {0, 0, 10};
    two[1].position = {0, 0, -30};
    ps->SetParticles(two);
    std::vector<DrawItem> out;
    ps->CollectDraws(view, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].mesh->GetTriangles(0).size(), 6u);
    EXPECT_NEAR(out[0].depth, -10, 1e-3f);
}

// Headless nothing draws particles, so a system's frames wait until something asks: what it then shows is what
// asking every frame shows, for every kind of emission, with pauses and changes of the time scale in between.
TEST_F(ParticleSystemTest, HeadlessAFrameWaitsUntilAskedAndGivesTheSameParticles) {
    struct Case {
        const char* name;
        bool loop;
        float duration, rate, gravity;
        ParticleSystemSimulationSpace space;
        bool bursts;
        bool clearOnStop;
    };
    const Case cases[] = {
        {"looping rate", true, 1, 40, 0, ParticleSystemSimulationSpace::World, false, false},
        {"non-looping bursts that end", false, 0.8f, 0, 0, ParticleSystemSimulationSpace::World, true, false},
        {"local with gravity", true, 0.5f, 25, 1, ParticleSystemSimulationSpace::Local, true, true},
    };
    for (const Case& c : cases) {
        auto make2 = [&] {
            ParticleSystem* ps = make();
            ps->main.loop = c.loop;
            ps->main.duration = c.duration;
            ps->main.startLifetime = MinMaxFloat(0.3f, 0.9f);
            ps->main.startSpeed = MinMaxFloat(1, 3);
            ps->main.gravityModifier = c.gravity;
            ps->main.simulationSpace = c.space;
            ps->emission.rateOverTime = c.rate;
            if (c.bursts) ps->emission.bursts = {{0, 6}, {0.3f, 4}};
            ps->shape.enabled = true;
            ps->randomSeed = 77;
            ps->transform()->SetRotation(Quaternion::Euler(30, 45, 0));
            ps->Play();
            return ps;
        };
        ParticleSystem* asked = make2();
        ParticleSystem* left = make2();
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 40) {
                asked->Pause();
                left->Pause();
            }
            if (frame == 50) {
                asked->Play();
                left->Play();
            }
            // Changes of play state wait behind the steps, in their place.
            if (frame == 100) {
                asked->Stop(true, c.clearOnStop);
                left->Stop(true, c.clearOnStop);
                EXPECT_GT(left->waitingSteps(), 0) << c.name;
            }
            if (frame == 104) {
                asked->Play();
                left->Play();
            }
            if (frame == 112) {
                asked->Clear();
                left->Clear();
            }
            Time::SetTimeScale(frame >= 70 && frame < 90 ? 0.5f : 1.0f);
            eng.Step();
            (void)asked->particleCount();
            if (frame == 20) EXPECT_EQ(left->waitingSteps(), 21) << c.name;
        }
        Time::SetTimeScale(1);
        EXPECT_EQ(asked->waitingSteps(), 0) << c.name;
        ASSERT_EQ(left->particleCount(), asked->particleCount()) << c.name;
        EXPECT_EQ(left->waitingSteps(), 0) << c.name;
        EXPECT_EQ(left->isEmitting(), asked->isEmitting()) << c.name;
        EXPECT_EQ(left->time(), asked->time()) << c.name;
        for (size_t i = 0; i < asked->particles().size(); ++i) {
            EXPECT_EQ(left->particles()[i].position, asked->particles()[i].position) << c.name << " " << i;
            EXPECT_EQ(left->particles()[i].remainingLifetime, asked->particles()[i].remainingLifetime) << c.name;
        }
        if (std::string(c.name) == "looping rate") EXPECT_GT(asked->particleCount(), 5);
    }
}

// A system nobody asks about keeps only the steps that can still show, and shows what a system stepped all along
// would: as many particles, all alive and fresh.
TEST_F(ParticleSystemTest, HeadlessASystemNobodyAsksAboutKeepsOnlyWhatCanStillShow) {
    ParticleSystem* ps = make();
    ps->main.startLifetime = MinMaxFloat(0.5f, 1);
    ps->main.duration = 1;
    ps->emission.rateOverTime = 60;
    ps->Play();
    eng.Run(600);
    // The longest life, a cycle and a second of margin.
    EXPECT_LE(ps->waitingSteps(), 3 * 60 + 1);
    EXPECT_NEAR(ps->particleCount(), 45, 12);
    for (const auto& p : ps->particles())
        EXPECT_GT(p.remainingLifetime, 0);
    EXPECT_TRUE(ps->isEmitting());

    // The clock went through the steps left out: bursts keep their phase.
    ParticleSystem* left = make();
    ParticleSystem* asked = make();
    for (ParticleSystem* p : {left, asked}) {
        p->main.startLifetime = 0.5f;
        p->main.duration = 1.3f;
        p->emission.bursts = {{0, 5}};
        p->Play();
    }
    for (int i = 0; i < 620; ++i) {
        eng.Step();
        (void)asked->time();
    }
    EXPECT_NEAR(left->time(), asked->time(), 1e-3f);
    EXPECT_EQ(left->particleCount(), asked->particleCount());

    // Stopped just after a burst, left until every particle died, then played again while the stop still waits:
    // the play is not lost with the steps of the dead system.
    auto play = [&](int frames, auto change) {
        for (int i = 0; i < frames; ++i) {
            eng.Step();
            (void)asked->time();
        }
        change(left);
        change(asked);
    };
    play(10, [](ParticleSystem* p) { p->Stop(); });
    EXPECT_GT(left->waitingSteps(), 0);
    play(50, [](ParticleSystem* p) { p->Play(); });
    play(240, [](ParticleSystem*) {});
    EXPECT_TRUE(left->isEmitting());
    EXPECT_NEAR(left->time(), asked->time(), 1e-3f);
    EXPECT_EQ(left->particleCount(), asked->particleCount());
}

} // namespace
