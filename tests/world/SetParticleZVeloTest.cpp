// Particles whose start speed follows the run, and the component that removes itself without particles.

#include "WorldFixture.h"

#include "engine/render/ParticleSystem.h"
#include "world/SetParticleZVelo.h"

using namespace worldtest;

namespace {

class SetParticleZVeloTest : public WorldTest {};

TEST_F(SetParticleZVeloTest, StartSpeedFollowsTheRunAndTheFrameStaysUpright) {
    auto* parent = engine::GameObject::Create("Runner");
    // The parent is turned a quarter about y, so the upright rotation checked below cannot simply
    // be inherited.
    parent->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* go = engine::GameObject::Create("Dust", parent->transform());
    go->SetActive(false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    auto* velo = go->AddComponent<SetParticleZVelo>();
    velo->_speedMultiplier = 0.5f;
    go->SetActive(true);

    // Half of 220 is 110 and half of 300 is 150; the second round shows that the speed is read
    // again while running. Equal ends of the range leave no random spread.
    for (float speed : {220.0f, 300.0f}) {
        game->currentSpeed = speed;
        eng.Step();
        EXPECT_FLOAT_EQ(ps->main.startSpeed.min, speed * 0.5f);
        EXPECT_FLOAT_EQ(ps->main.startSpeed.max, speed * 0.5f);
        const engine::Quaternion q = go->transform()->rotation();
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is
        // no turn.
        EXPECT_NEAR(std::abs(q.w), 1, 1e-5f);
    }
}

TEST_F(SetParticleZVeloTest, RemovesItselfWithoutParticles) {
    auto* go = engine::GameObject::Create("Empty");
    auto* velo = go->AddComponent<SetParticleZVelo>();
    // The handle can be asked after the step whether the component still exists; the raw pointer
    // could not.
    engine::Ref<SetParticleZVelo> handle(velo);
    eng.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(go->GetComponent<SetParticleZVelo>(), nullptr);
}

} // namespace
