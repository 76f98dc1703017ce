/*
 * Checks the feedback for collected pickups: the coin's pitch, the sounds, the vibration and the
 * flash. Pitch depends on earlier coins, with separate counts for coins on the ground and in
 * flight, so the order of calls within a test matters. The fixture supplies the particles object,
 * the engine and the count of sounds played.
 */
#include "WorldFixture.h"

#include "engine/render/Material.h"
#include "foundation/Shaders.h"
#include "services/MySDKManager.h"
#include "world/Coin.h"
#include "world/Flypack.h"

#include <cmath>

using namespace worldtest;

namespace {

// Twelve semitones give the normal pitch: 2 x 0.5 = 1. So 13 is the first step above it, about
// 1.059, and 28 is about 2.52.
float semitones(int s) {
    return std::pow(2.0f, s / 12.0f) * 0.5f;
}

class PickupParticlesTest : public WorldTest {};

TEST_F(PickupParticlesTest, CoinPitchClimbsASemitoneAlongARunAndRestartsAtRestHeights) {
    // One coin at a rest height, then coins at other heights: 13, 14, 15 ... semitones, held at 28.
    struct Step {
        float y;
        float pitch;
    };
    // The heights 0, 8.8, 10, 29 and 35 play the normal pitch and restart the climb. Other heights
    // climb one step per coin, whether higher or lower than the last; 9.5 lies between two rest
    // heights and still climbs.
    const std::vector<Step> ladder = {
        {0, 1.0f},
        {5, semitones(13)},
        {12, semitones(14)},
        {40, semitones(15)},
        {8.8f, 1.0f},
        {5, semitones(13)},
        {10, 1.0f},
        {29, 1.0f},
        {35, 1.0f},
        {50, semitones(13)},
        {9.5f, semitones(14)},
    };
    for (size_t i = 0; i < ladder.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(particles->NextCoinPitch(ladder[i].y), ladder[i].pitch, 1e-4f);
    }
    // Starts from a rest height again. The 16th coin after it reaches 12 + 16 = 28, and the 17th
    // to 20th stay there.
    particles->NextCoinPitch(0);
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(particles->NextCoinPitch(5), semitones(12 + std::min(i, 16)), 1e-4f);
    }
}

TEST_F(PickupParticlesTest, FlightCoinsFollowTheCurveByTheirCountInTheFlight) {
    // With a straight curve, coin n of a flight, counted from 0, gets 2 to the power n / 48, a
    // quarter of a semitone per coin.
    particles->compressCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_NEAR(particles->NextCoinPitch(90), 1.0f, 1e-4f);
    EXPECT_NEAR(particles->NextCoinPitch(90), std::pow(2.0f, 1.0f / 48), 1e-4f);
    EXPECT_NEAR(particles->NextCoinPitch(90), std::pow(2.0f, 2.0f / 48), 1e-4f);
    EXPECT_EQ(particles->coinStairway, 0);
    // A coin below 80 ends the count, and so does the end of a flight.
    particles->NextCoinPitch(5);
    EXPECT_NEAR(particles->NextCoinPitch(90), 1.0f, 1e-4f);
    particles->NextCoinPitch(90);
    particles->OnFlypackStop();
    EXPECT_NEAR(particles->NextCoinPitch(90), 1.0f, 1e-4f);
    // A flight coin also starts the ground climb again.
    particles->NextCoinPitch(5);
    particles->NextCoinPitch(90);
    EXPECT_NEAR(particles->NextCoinPitch(5), semitones(13), 1e-4f);
}

// The flypack has to exist before the step, as the subscription is made in Start. Raising the
// event before that would reach nobody.
TEST_F(PickupParticlesTest, TheJetpackStopRestartsTheFlightCount) {
    auto* go = engine::GameObject::Create("Flypack");
    Flypack* flypack = go->AddComponent<Flypack>();
    eng.Step(); // Start subscribes
    particles->flyCount = 7;
    flypack->OnStop.Raise();
    EXPECT_EQ(particles->flyCount, 0);
}

TEST_F(PickupParticlesTest, ACoinChimesAtItsPlaceAndAPowerUpSoundsVibratesAndFlashes) {
    auto* flash = engine::GameObject::Create("Flash", particles->transform());
    flash->AddComponent<engine::MeshFilter>();
    auto* quad = flash->AddComponent<engine::MeshRenderer>();
    // The flash gets a material of its own, because the fade is read back from the shared material
    // at the end.
    quad->SetSharedMaterial(engine::Material::Create("Unlit"));
    quad->SetEnabled(false);
    particles->powerupEffect.target = flash->transform();
    particles->powerupEffect.duration = 0.1f;
    particles->powerupEffect.scaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 3);
    int vibrations = 0;
    auto sub = MySDKManager::OnVibrated().Subscribe([&](const std::string& ms) {
        EXPECT_EQ(ms, "50");
        ++vibrations;
    });
    // The vibration depends on the player's option, so it is switched on before the power-up is
    // collected.
    Settings::SetOptionVibration(true);

    particles->PickedupPowerUp();
    EXPECT_EQ(count("fenwa_Kq_powerUp"), 1);
    EXPECT_EQ(vibrations, 1);
    EXPECT_TRUE(quad->enabled());
    eng.Step();
    eng.Step();
    EXPECT_GT(flash->transform()->localScale().x, 1.0f);
    // Enough further frames to outlast the duration of 0.1. The scale then rests at the curve's
    // last value, 3, and the quad is hidden again.
    for (int i = 0; i < 10; ++i)
        eng.Step();
    EXPECT_FALSE(quad->enabled());
    EXPECT_NEAR(flash->transform()->localScale().x, 3.0f, 1e-4f);
    // White faded to black.
    EXPECT_NEAR(quad->sharedMaterial()->GetColor(Shaders::Instance().MainColor).r, 0.0f, 1e-4f);

    TrackObject* coin = lendCoinAt({20, 0, 100});
    particles->PickedupCoin(coin->GetComponent<Coin>());
    EXPECT_EQ(count("fenwa_Kq_coin"), 1);
}

} // namespace
