/*
 * Checks the runner's effects rig: which snow system is picked, how snow and flames follow the
 * runner and the model, and how the phases switch. Each test spawns a fresh rig, calls its methods
 * directly and reads the resulting object states. Following is done during the engine's Step, and
 * its position part is skipped while nothing is being shown; show() installs a device that counts
 * as showing, so a test can look at both sides of that rule.
 */
#include "PresentationFixture.h"

#include "engine/render/ParticleSystem.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRenderingEffects.h"
#include "support/ShowingDevice.h"

using namespace engine;
using presentation::Fixture;
using Device = CharacterRenderingEffects::DeviceClass;

namespace {

class CharacterRenderingEffectsTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
    }
    // The engine goes before the base fixture is torn down, the reverse of the order in SetUp.
    void TearDown() override {
        eng.reset();
        Fixture::TearDown();
    }
    // Gives null when the template cannot be spawned or has no effects component.
    CharacterRenderingEffects* rig() {
        GameObject* go = spawn("templates/run/CharacterRenderingEffects");
        return go ? go->GetComponent<CharacterRenderingEffects>() : nullptr;
    }
    void show() { testsupport::Show(eng->GetSystem<RenderSystem>()); }
    std::unique_ptr<Engine> eng;
};

TEST_F(CharacterRenderingEffectsTest, TheSnowIsChosenByTheDeviceClass) {
    struct Row {
        Device device;
        bool showSnow;
        const char* current;
        bool denseActive, lightActive;
    };
    // A medium device that should show snow still gets the light system as current, yet neither
    // object is active; turning snow off gives the same result on the other classes. So
    // _currentSnow is set in each row, even where nothing falls.
    const std::vector<Row> rows = {
        {Device::Low, true, "SnowLow", false, true},     {Device::High, true, "Snow", true, false},
        {Device::Medium, true, "SnowLow", false, false}, {Device::High, false, "SnowLow", false, false},
        {Device::Low, false, "SnowLow", false, false},
    };
    for (const Row& r : rows) {
        CharacterRenderingEffects* fx = rig();
        ASSERT_NE(fx, nullptr);
        // Both systems are switched on first, so an inactive one afterwards proves that ChooseSnow
        // turned it off.
        fx->_snow->gameObject()->SetActive(true);
        fx->_snowLow->gameObject()->SetActive(true);
        fx->_showSnow = r.showSnow;
        fx->ChooseSnow(r.device);
        EXPECT_EQ(fx->_currentSnow->gameObject()->name(), r.current);
        EXPECT_EQ(fx->_snow->gameObject()->activeSelf(), r.denseActive);
        EXPECT_EQ(fx->_snowLow->gameObject()->activeSelf(), r.lightActive);
        // The remembered rate belongs to the chosen system. It is what the snow returns to after a
        // tunnel, so taking it from the other system would change the density.
        EXPECT_FLOAT_EQ(fx->_originalEmissionRate, fx->_currentSnow->emission.rateOverTime.constant());
        // Playing an inactive system shows nothing, and a second start does not restart it.
        fx->ActivateSnow();
        EXPECT_TRUE(fx->_snowActive);
        // Moves the system one second on. A restart by the second ActivateSnow would put the time
        // back to zero and be noticed.
        fx->_currentSnow->Simulate(1.0f, true, true);
        const float t = fx->_currentSnow->time();
        fx->ActivateSnow();
        EXPECT_FLOAT_EQ(fx->_currentSnow->time(), t);
        // Removed at once, so the next row starts with its own rig and no leftover.
        DestroyImmediate(fx->gameObject());
    }
}

TEST_F(CharacterRenderingEffectsTest, SnowTravelsWithTheRunnerAndStopsFallingInTunnels) {
    // The rig is never handed this object, and Initialize below gets no model either: the rig
    // finds the character by itself. It therefore has to exist before Initialize.
    auto* runner = GameObject::Create("Character")->AddComponent<Character>();
    CharacterRenderingEffects* fx = rig();
    fx->_showSnow = true;
    fx->ChooseSnow(Device::High);
    fx->Initialize(nullptr);
    const float rate = fx->_originalEmissionRate;
    // With a rate of zero the tunnel checks below would pass without proving anything.
    ASSERT_GT(rate, 0);
    fx->ActivateSnow();
    runner->rolePosZ = 500;
    // Nothing shows: the snow stays put, but still stops falling in a tunnel.
    const float parked = fx->_currentSnow->transform()->position().z;
    runner->isInsideRailvane = true;
    eng->Step();
    EXPECT_FLOAT_EQ(fx->_currentSnow->transform()->position().z, parked);
    EXPECT_FLOAT_EQ(fx->_currentSnow->emission.rateOverTime.constant(), 0);
    runner->isInsideRailvane = false;
    show();
    eng->Step();
    // The first step after show() moves the snow to the runner's position plus the offset: 500 +
    // _zOffset.
    EXPECT_FLOAT_EQ(fx->_currentSnow->transform()->position().z, 500 + fx->_zOffset);
    EXPECT_FLOAT_EQ(fx->_currentSnow->emission.rateOverTime.constant(), rate);
    runner->isInsideRailvane = true;
    eng->Step();
    EXPECT_FLOAT_EQ(fx->_currentSnow->emission.rateOverTime.constant(), 0);
    runner->isInsideRailvane = false;
    eng->Step();
    EXPECT_FLOAT_EQ(fx->_currentSnow->emission.rateOverTime.constant(), rate);
    fx->DeactivateSnow();
    EXPECT_FALSE(fx->_snowActive);
}

TEST_F(CharacterRenderingEffectsTest, FlamePhasesAndFollowersTrackTheModel) {
    // The model stands at z = 100, far from the rig, so a flame that has not followed is clearly
    // more than 1 away from the cloud point.
    GameObject* model = spawn("templates/characters/WoodMan", {0, 0, 100});
    CharacterRenderingEffects* fx = rig();
    fx->Initialize(model->GetComponent<CharacterModel>());
    fx->FlypackParticles()->SetActive(true);
    // The flame phases exclude each other: entering the middle phase has to switch the start flame
    // off again.
    fx->SetStartParticlesActive();
    EXPECT_TRUE(fx->flypackParticleStart->activeSelf());
    EXPECT_FALSE(fx->flypackParticleIng->activeSelf());
    fx->SetIngParticlesActive();
    EXPECT_FALSE(fx->flypackParticleStart->activeSelf());
    EXPECT_TRUE(fx->flypackParticleIng->activeSelf());
    fx->SetEndParticlesActive();
    EXPECT_TRUE(fx->flypackParticleEnd->activeSelf());
    const Vector3 cloud = model->GetComponent<CharacterModel>()->flypackCloudPosition->position();
    // Headless the flame stays where it was; once something shows, it is at the cloud point on the next frame.
    eng->Step();
    EXPECT_GT((fx->flypackParticleEnd->transform()->position() - cloud).magnitude(), 1.0f);
    show();
    eng->Step();
    EXPECT_LT((fx->flypackParticleEnd->transform()->position() - cloud).magnitude(), 0.01f);
    fx->SetSpeedupActive();
    EXPECT_TRUE(fx->speedup->activeSelf() && fx->follower(CharacterRenderingEffects::Streaks).enabled);
    fx->SetSpeedupDeactive();
    // The negated "or" demands that both are off. A follower left enabled would go on moving an
    // object nobody sees.
    EXPECT_FALSE(fx->speedup->activeSelf() || fx->follower(CharacterRenderingEffects::Streaks).enabled);
    fx->SetJumpRool();
    EXPECT_TRUE(fx->jumpRoolPs->isPlaying());
}

} // namespace
